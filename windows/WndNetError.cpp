/*
 * Builds the network-failure notice as a fixed-size panel inside the game window, hidden until
 * Create centres it on its parent and raises it. SetReason fits the panel around an optional
 * reason line under the title, and sizes are given in twips and turned into pixels.
 */
#include "windows/WndNetError.h"

#include "platform/PanelColours.h"
#include "platform/QtScreen.h"

#include <QFontMetrics>
#include <algorithm>

namespace {
constexpr double NoticeWidth = 2475, NoticeHeight = 585; // twips
constexpr double ReasonTop = 540, ReasonMargin = 240;    // twips
} // namespace

WndNetError::WndNetError(QWidget* gameWindow)
    : GamePanel(gameWindow), lblNetError_(new QLabel("Network Error", this)),
      lblReason_(new QLabel(this)) {
    setFixedSize(Pixels(NoticeWidth), Pixels(NoticeHeight));
    // It says something and asks nothing: the mouse ship steers on under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    lblNetError_->setGeometry(PixelRect(240, 120, 2100, 350));
    lblNetError_->setFont(LabelFont(13.5, true));
    ShrinkToFit(*lblNetError_);
    lblReason_->setTextFormat(Qt::PlainText);
    lblReason_->setFont(LabelFont(10, false));
    SetLetterColour(*lblReason_, PanelColours::HintLetters);
    // The reason line stays hidden until SetReason gives it text.
    lblReason_->hide();
    hide();
}

// The panel grows below its title to hold the line, and wide enough for it.
void WndNetError::SetReason(const std::string& reason) {
    const QString text = QString::fromStdString(reason);
    lblReason_->setText(text);
    // An empty reason hides the line and restores the base size, so a cleared reason never leaves
    // the panel enlarged.
    lblReason_->setVisible(!text.isEmpty());
    if (text.isEmpty()) {
        setFixedSize(Pixels(NoticeWidth), Pixels(NoticeHeight));
        return;
    }
    const QFontMetrics metrics(lblReason_->font());
    const int margin = Pixels(ReasonMargin);
    // Width is the larger of the base width and the text's advance plus a margin on each side, so
    // a short reason never makes the panel narrower than its title needs.
    const int width = std::max(Pixels(NoticeWidth), metrics.horizontalAdvance(text) + 2 * margin);
    lblReason_->setGeometry(margin, Pixels(ReasonTop), width - 2 * margin, metrics.height());
    // The height ends half a margin below the reason line.
    setFixedSize(width, Pixels(ReasonTop) + metrics.height() + margin / 2);
}

void WndNetError::Create() {
    const QRect area = parentWidget() ? parentWidget()->rect() : QRect();
    // Centring uses the current size, so SetReason must come before Create for a long reason to be
    // centred correctly.
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    show();
    raise();
}
