#include "level/WndNextLevel.h"

#include "level/Interlude.h"
#include "platform/QtScreen.h"

#include <QKeyEvent>

namespace {

constexpr float LabelMargin = 120; // twips

} // namespace

WndNextLevel::WndNextLevel(Game& game, HandlerGuard& guard, QWidget* gameWindow)
    : QWidget(gameWindow), game_(game), guard_(guard), lblWelldone_(new QLabel(this)),
      msgTimer_(guard, [this] { ResumeAfterInterlude(game_); }) {
    setWindowTitle(ProgramCaption);
    setFixedSize(Pixels(InterludeWidth), Pixels(InterludeHeight));
    // The platform's default colours, over the black game.
    setPalette(QPalette());
    setAutoFillBackground(true);
    // The caption keeps the same margin from every edge, so whatever font stands in for the
    // game's own breaks the line inside the panel instead of clipping it.
    lblWelldone_->setGeometry(PixelRect(LabelMargin, LabelMargin, InterludeWidth - 2 * LabelMargin,
                                        InterludeHeight - 2 * LabelMargin));
    lblWelldone_->setFont(LabelFont(13.5, true));
    lblWelldone_->setWordWrap(true);
    lblWelldone_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hide();
    // The keys reach the game window, which holds the keyboard; while the interlude is up they
    // are the interlude's, whatever the player clicked last.
    if (gameWindow)
        gameWindow->installEventFilter(this);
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
}

bool WndNextLevel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != parentWidget() || !isVisible())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

void WndNextLevel::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (text.size() == 1)
        guard_.Run([&] { InterludeKeyPress(game_, text.at(0).unicode()); });
}
