#include "windows/WndMain.h"

#include "core/GameStart.h"
#include "core/Input.h"
#include "core/NetworkPlay.h"
#include "core/SharedBattle.h"
#include "core/Status.h"
#include "core/Tick.h"
#include "net/GameLink.h"
#include "platform/GamePanel.h"
#include "platform/PanelColours.h"
#include "platform/QtScreen.h"
#include "platform/QtWindows.h"
#include "windows/GameFrame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <optional>

namespace {

// The mouse steers its ship sideways and the ship is centred on the pointer, so the hot spot is the
// diamond between the pointer's two arrows, in the middle of its 32 x 32 drawing. The pointer is
// drawn for the screen's pixel ratio, sharp on dense screens.
constexpr QPoint PointerHotSpot(16, 16);

// How long a changed sound setting is told at the bottom of the screen.
constexpr int SettingShownMs = 1500;

QCursor GamePointer(PictureCache& pictures, qreal pixelRatio) {
    return PicturePointer(pictures.Natural(":/art/pointer.svg", pixelRatio), PointerHotSpot);
}

// The game's key codes for the keys it steers with.
KeyCode GameKeyCode(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyEnter;
    case Qt::Key_Escape:
        return KeyEscape;
    case Qt::Key_Left:
        return KeyLeft;
    case Qt::Key_Right:
        return KeyRight;
    case Qt::Key_P:
        return KeyP;
    default:
        return KeyNone;
    }
}

bool IsArrow(KeyCode code) {
    return code == KeyLeft || code == KeyRight;
}

} // namespace

WndMain::WndMain(Game& game, HandlerGuard& guard, int linkPort)
    : QWidget(nullptr, Qt::FramelessWindowHint), game_(game), guard_(guard),
      MainAutomation_(guard, [this] { MainAutomation_Timer(); }), sckNet_(requests_),
      sckServ_(requests_, linkPort), pacer_(TickMs) {
    setWindowTitle(ProgramCaption);
    setWindowIcon(QIcon(":/art/icon.svg"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(GamePointer(pictures_, devicePixelRatioF()));
    awayCheck_.setSingleShot(true);
    awayCheck_.setInterval(0);
    connect(&awayCheck_, &QTimer::timeout, this, [this] { PauseIfLeft(); });
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { Frame(); });
    BuildWaitingLine();
    subtitle_ = new SubtitleLine(this);
    AskFullScreen(*this);
    KeepOutOfTaskbar(*this);
    ConnectGameLink();
}

// The link's events reach the rules through the guard; what they change is painted at once.
void WndMain::ConnectGameLink() {
    connect(&sckServ_, &StreamSocket::connectionRequest, this,
            [this](int requestId) { guard_.Run([&] { AcceptGuest(game_, requestId); }); });
    connect(&sckNet_, &StreamSocket::dataArrival, this, [this] {
        guard_.Run([&] { ReceiveFromPeer(game_); });
        FrameSoon();
    });
    connect(&sckNet_, &StreamSocket::errorOccurred, this,
            [this](int number) { guard_.Run([&] { LinkFailed(game_, number); }); });
    // A player who quits the program leaves the network game: the peer is told.
    connect(qApp, &QCoreApplication::aboutToQuit, this,
            [this] { guard_.Run([&] { LeaveNetworkGame(game_); }); });
}

// Pale blue on the night sky, as the ships' glow, below the middle of the screen: the ships keep
// the top, and the link's notice takes the middle if the peer never comes.
void WndMain::BuildWaitingLine() {
    waitingLine_ = new QLabel(this);
    waitingLine_->setTextFormat(Qt::PlainText); // it may quote a typed address
    waitingLine_->setAlignment(Qt::AlignCenter);
    waitingLine_->setWordWrap(true);
    waitingLine_->setFont(LabelFont(14, true));
    waitingLine_->setStyleSheet(
        QString("color: %1; background: transparent;").arg(StyleColour(PanelColours::HintLetters)));
    waitingLine_->setAttribute(Qt::WA_TransparentForMouseEvents);
    waitingLine_->hide();
}

void WndMain::SetWaitingLine(const std::string& line) {
    const QString text = QString::fromStdString(line);
    const QFontMetrics metrics(waitingLine_->font());
    // Two lines at most: the host's addresses may make it long, a typed address longer still.
    waitingLine_->setText(metrics.elidedText(text, Qt::ElideMiddle, width() * 9 / 10 * 2));
    waitingLine_->setGeometry(0, height() * 5 / 8, width(), metrics.height() * 2);
    waitingLine_->setVisible(!line.empty());
}

void WndMain::ShowSubtitle(const std::string& words, int milliseconds) {
    if (!soundSettings_ || soundSettings_->SubtitlesOn())
        subtitle_->Say(QString::fromStdString(words), milliseconds);
}

void WndMain::Show() {
    hadKeyboard_ = false;
    AskFullScreen(*this); // a window manager may have dropped it when the window was last hidden
    frame_.Forget();
    pacer_.Forget();     // nothing slides in from where the last showing left it
    RefreshStatusSoon(); // a game or a level is being set up: what it says is known once it is
    show();
    raise();
    activateWindow();
}

// The next showing starts without the status, not with the last game's.
void WndMain::Hide() {
    guard_.Run([&] { LetGoArrows(game_); });
    hide();
    status_.Forget();
    StopFrames();
}

// A window that takes no input hands its keys to the interlude, which keeps their letting go.
void WndMain::SetEnabled(bool enabled) {
    takesInput_ = enabled;
    if (!enabled)
        guard_.Run([&] { LetGoArrows(game_); });
}

bool WndMain::ArrowHeld() const {
    return game_.world.play.arrows.newest != 0;
}

void WndMain::CoverScreen() {
    AskFullScreen(*this);
}

float WndMain::Height() const {
    return static_cast<float>(height() * TwipsPerPixel());
}

// The tick moves the world one step; the pictures until the next one show the way there.
void WndMain::MainAutomation_Timer() {
    SteerHeldArrow(game_, clock_->Milliseconds());
    TellHeldArrowMoves(game_);
    pacer_.Tick(game_.world.sprites.scene, *clock_, [this] { GameTick(game_); });
    if (Frame())
        paintStats_.Ticked();
}

void WndMain::RefreshStatusSoon() {
    QTimer::singleShot(0, this, [this] { FrameSoon(); });
}

// Only what moved, appeared or vanished since the last picture is painted again, and the status
// where it changed.
QRegion WndMain::TakePicture() {
    const SceneMotion& motion = pacer_.MotionAt(clock_->Milliseconds());
    const QRegion status = status_.Show(StatusOf(game_.world), size());
    return frame_.Take(game_.world.sprites.scene, motion, TwipsPerPixel(), rect()) + status;
}

// The pacer says when the next picture is due: while the last tick's moves are on their way or an
// arrow is held. The next tick takes the picture that would fall on it.
bool WndMain::Frame() {
    StopFrames();
    if (!isVisible())
        return false; // the next showing takes a whole picture
    const double now = clock_->Milliseconds();
    guard_.Run([&] { SteerHeldArrow(game_, now); });
    const QRegion changed = TakePicture();
    paintStats_.Taken(!changed.isEmpty(), pacer_.Moving());
    if (!changed.isEmpty()) {
        if (wholeFrames_)
            update();
        else
            update(changed);
    }
    if (const std::optional<double> next = pacer_.PictureTaken(now, FramePeriodMs(), ArrowHeld()))
        ScheduleFrame(*next);
    return !changed.isEmpty();
}

void WndMain::FrameSoon() {
    if (!isVisible())
        return;
    const double due = pacer_.FreeAtMs(FramePeriodMs());
    if (clock_->Milliseconds() >= due)
        Frame();
    else
        ScheduleFrame(due);
}

void WndMain::ScheduleFrame(double atMs) {
    if (const std::optional<int> wait = pacer_.Ask(atMs, clock_->Milliseconds()))
        frameTimer_.start(*wait);
}

void WndMain::StopFrames() {
    frameTimer_.stop();
    pacer_.Stop();
}

double WndMain::FramePeriodMs() const {
    const QScreen* shown = screen();
    return FramePacer::PeriodMs(shown ? shown->refreshRate() : 0);
}

void WndMain::paintEvent(QPaintEvent* event) {
    // Shown or resized, and no picture taken since: take it now, and whatever this paint leaves
    // out comes next.
    if (frame_.Forgotten()) {
        const QRegion rest = TakePicture() - event->region();
        if (!rest.isEmpty())
            update(rest);
    }
    QPainter painter(this);
    PaintGameFrame(painter, frame_, game_.world, pictures_, event->region(), size(),
                   devicePixelRatioF());
    status_.Paint(painter, pictures_, event->region());
    paintStats_.Painted(event->region());
}

// The status is laid out afresh for the new size; until then it is not drawn at the old place.
void WndMain::resizeEvent(QResizeEvent*) {
    frame_.Forget();
    status_.Forget();
    RefreshStatusSoon();
}

void WndMain::keyPressEvent(QKeyEvent* event) {
    if (!takesInput_)
        return;
    if (soundSettings_) {
        const QString changed = soundSettings_->TakeKey(event->key());
        if (!changed.isEmpty()) {
            subtitle_->Say(changed, SettingShownMs);
            return;
        }
    }
    const KeyCode code = GameKeyCode(event->key());
    guard_.Run([&] {
        if (IsArrow(code)) {
            if (!event->isAutoRepeat())
                HoldArrow(game_, code, clock_->Milliseconds());
        } else if (code != KeyNone) {
            KeyDown(game_, code);
        }
    });
    const QString text = event->text();
    if (text.size() == 1 && text.at(0).unicode() < 128)
        guard_.Run([&] { KeyPress(game_, static_cast<char>(text.at(0).unicode())); });
    FrameSoon();
}

// A key let go counts whether or not the window takes input: a held arrow must not steer on.
void WndMain::keyReleaseEvent(QKeyEvent* event) {
    const KeyCode code = GameKeyCode(event->key());
    if (!IsArrow(code) || event->isAutoRepeat())
        return;
    guard_.Run([&] { LetGoArrow(game_, code, clock_->Milliseconds()); });
    FrameSoon();
}

void WndMain::mouseMoveEvent(QMouseEvent* event) {
    if (!takesInput_)
        return;
    guard_.Run(
        [&] { MouseMove(game_, static_cast<float>(event->position().x() * TwipsPerPixel())); });
    FrameSoon();
}

void WndMain::mousePressEvent(QMouseEvent*) {
    if (!takesInput_)
        return;
    guard_.Run([&] { MouseDown(game_); });
    FrameSoon();
}

// The player went to another program or minimised the game: play must not go on unseen.
void WndMain::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        hadKeyboard_ = true;
    // Keys let go in another program never reach us.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        guard_.Run([&] { LetGoArrows(game_); });
    // Looked at once the desktop's events are through, once for all of them.
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange)
        awayCheck_.start();
}

// The pause is drawn inside the game window, so it never takes the keyboard from the program the
// player went to; it waits for them when they come back.
void WndMain::PauseIfLeft() {
    const bool away = isMinimized() || (hadKeyboard_ && !isActiveWindow());
    if (isVisible() && takesInput_ && away)
        guard_.Run([&] { PauseWhileAway(game_); });
}

// Whatever the desktop offers to close the game window ends the program, as closing the title
// window does: a host's listener must not stay open behind it.
void WndMain::closeEvent(QCloseEvent* event) {
    event->accept();
    guard_.Run([&] { game_.program.End(0); });
}
