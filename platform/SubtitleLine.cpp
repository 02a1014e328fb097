#include "SubtitleLine.h"

#include "GamePanel.h"
#include "PanelColours.h"
#include "QtScreen.h"

namespace {

// The line's bottom edge stands this share of the window's height above the window's own, clear
// of the status corner's line below it; its words wrap within this share of the window's width.
constexpr double BottomShare = 0.09;
constexpr double WidestShare = 0.6;

} // namespace

SubtitleLine::SubtitleLine(QWidget* window) : QLabel(window) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setFont(LabelFont(15, true));
    // White on a dark veil, legible over stars and sprites alike.
    setStyleSheet(QString("color: %1; background: %2; border-radius: 6px; padding: 6px 14px;")
                      .arg(StyleColour(PanelColours::Letters), StyleColour(PanelColours::Veil)));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    shown_.setSingleShot(true);
    connect(&shown_, &QTimer::timeout, this, &QWidget::hide);
}

void SubtitleLine::Say(const QString& words, int milliseconds) {
    if (words.isEmpty() || milliseconds <= 0)
        return;
    setText(words);
    PlaceInWindow();
    show();
    raise();
    shown_.start(milliseconds);
}

void SubtitleLine::PlaceInWindow() {
    const QWidget* window = parentWidget();
    if (!window)
        return;
    const int widest = static_cast<int>(window->width() * WidestShare);
    setMaximumWidth(widest);
    const QSize size = sizeHint().boundedTo(QSize(widest, window->height()));
    const int height =
        heightForWidth(size.width()) > 0 ? heightForWidth(size.width()) : size.height();
    const int bottom = window->height() - static_cast<int>(window->height() * BottomShare);
    setGeometry((window->width() - size.width()) / 2, bottom - height, size.width(), height);
}
