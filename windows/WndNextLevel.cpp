#include "windows/WndNextLevel.h"

#include "level/Interlude.h"
#include "platform/PanelColours.h"
#include "platform/QtScreen.h"

#include <QKeyEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr float LabelMargin = 120; // twips
// The countdown's row under the congratulation's label, which the panel grows by downwards: the
// rules centre the panel by its size without it.
constexpr float CountdownRow = 450; // twips
// The countdown stands for the interlude's last five seconds, or all of a shorter one.
constexpr double CountdownMs = 5000;
// While the interlude is up its countdown looks at the timer as each second turns, and at least
// this often.
constexpr int CountdownLookMs = 250;

// "Level 2 in 5": the level to come and the seconds left, counted up to the whole second.
QString CountdownWords(int level, double millisecondsLeft) {
    if (millisecondsLeft > CountdownMs)
        return {};
    const int seconds = std::max(1, static_cast<int>(std::ceil(millisecondsLeft / 1000)));
    return QString("Level %1 in %2").arg(level).arg(seconds);
}

} // namespace

WndNextLevel::WndNextLevel(Game& game, HandlerGuard& guard, QWidget* gameWindow)
    : GamePanel(gameWindow), game_(game), guard_(guard), lblWelldone_(new QLabel(this)),
      lblCountdown_(new QLabel(this)), msgTimer_(guard, [this] { ResumeAfterInterlude(game_); }) {
    setWindowTitle(ProgramCaption);
    setFixedSize(Pixels(InterludeWidth), Pixels(InterludeHeight + CountdownRow));
    // The caption keeps the same margin from every edge, so whatever font stands in for the
    // game's own breaks the line inside the panel instead of clipping it.
    lblWelldone_->setGeometry(PixelRect(LabelMargin, LabelMargin, InterludeWidth - 2 * LabelMargin,
                                        InterludeHeight - 2 * LabelMargin));
    lblWelldone_->setFont(LabelFont(13.5, true));
    lblWelldone_->setWordWrap(true);
    lblWelldone_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblCountdown_->setGeometry(PixelRect(LabelMargin, InterludeHeight - LabelMargin,
                                         InterludeWidth - 2 * LabelMargin, CountdownRow));
    lblCountdown_->setFont(LabelFont(11, true));
    lblCountdown_->setAlignment(Qt::AlignCenter);
    SetLetterColour(*lblCountdown_, PanelColours::HintLetters);
    countdownLook_.setSingleShot(true);
    countdownLook_.setTimerType(Qt::PreciseTimer);
    connect(&countdownLook_, &QTimer::timeout, this, &WndNextLevel::ShowCountdown);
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
    countdownLook_.start(0); // once the interlude's timer is set
}

void WndNextLevel::Hide() {
    hide();
    countdownLook_.stop();
    lblCountdown_->clear();
}

// The count is only shown: the interlude's timer alone ends it.
void WndNextLevel::ShowCountdown() {
    if (isHidden())
        return;
    const double left = msgTimer_.MillisecondsLeft();
    lblCountdown_->setText(msgTimer_.Enabled() ? CountdownWords(game_.world.Level, left)
                                               : QString());
    const int toNextSecond = static_cast<int>(std::fmod(left, 1000.0)) + 1;
    countdownLook_.start(std::clamp(toNextSecond, 1, CountdownLookMs));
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
