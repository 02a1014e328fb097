#include "level/WndNextLevel.h"

#include "level/Interlude.h"
#include "platform/QtScreen.h"

#include <QKeyEvent>
#include <QWindow>

namespace {

constexpr float LabelMargin = 120; // twips

} // namespace

WndNextLevel::WndNextLevel(Game& game, HandlerGuard& guard)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint), game_(game),
      guard_(guard), lblWelldone_(new QLabel(this)),
      msgTimer_(guard, [this] { ResumeAfterInterlude(game_); }) {
    setWindowTitle(ProgramCaption);
    setFixedSize(Pixels(InterludeWidth), Pixels(InterludeHeight));
    // The caption keeps the same margin from every edge, so whatever font stands in for the
    // game's own breaks the line inside the window instead of clipping it.
    lblWelldone_->setGeometry(PixelRect(LabelMargin, LabelMargin, InterludeWidth - 2 * LabelMargin,
                                        InterludeHeight - 2 * LabelMargin));
    lblWelldone_->setFont(LabelFont(13.5, true));
    lblWelldone_->setWordWrap(true);
    lblWelldone_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void WndNextLevel::SetCaption(const std::string& text) {
    lblWelldone_->setText(QString::fromStdString(text));
}

float WndNextLevel::Width() const {
    return InterludeWidth;
}
float WndNextLevel::Height() const {
    return InterludeHeight;
}

void WndNextLevel::Move(float left, float top) {
    move(Pixels(left), Pixels(top));
}

void WndNextLevel::Show() {
    show();
    raise();
    activateWindow();
    // Without a window manager, asking for the keyboard before the window is mapped does
    // nothing, and the keys would stay with the disabled game window. Ask again once it is.
    if (QWindow* window = windowHandle()) {
        window->removeEventFilter(this);
        window->installEventFilter(this);
        awaitingExposure_ = true;
    }
}

bool WndNextLevel::eventFilter(QObject* watched, QEvent* event) {
    if (awaitingExposure_ && event->type() == QEvent::Expose && watched == windowHandle() &&
        windowHandle()->isExposed()) {
        awaitingExposure_ = false;
        windowHandle()->requestActivate();
    }
    return QWidget::eventFilter(watched, event);
}

void WndNextLevel::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (text.size() == 1)
        guard_.Run([&] { InterludeKeyPress(game_, text.at(0).unicode()); });
}
