#pragma once

#include "platform/FrameClock.h"
#include "platform/FramePacer.h"
#include "platform/PaintStats.h"
#include "platform/QtTimer.h"
#include "platform/ScenePainter.h"
#include "platform/SoundSettings.h"
#include "platform/StreamSocket.h"
#include "platform/SubtitleLine.h"
#include "ports/HandlerGuard.h"
#include "windows/StatusOverlay.h"
#include "world/Game.h"
#include "world/Views.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

// The game window: black, borderless, full screen, with no taskbar entry, painted from the world's
// sprites. It owns the tick timer and the link's sockets; its handlers stay thin and call the
// rules.
class WndMain : public QWidget, public GameWindowView {
    Q_OBJECT
public:
    // Keeps the game, which it first uses in a handler: the game may be built just after it.
    WndMain(Game& game, HandlerGuard& guard, int linkPort = GameLinkPort);

    Timer& MainAutomation() { return MainAutomation_; }
    StreamSocket& sckNet() { return sckNet_; }
    StreamSocket& sckServ() { return sckServ_; }

    void Show() override;
    void Hide() override;
    void SetEnabled(bool enabled) override;
    void CoverScreen() override;
    float Height() const override;
    void SetWaitingLine(const std::string& line) override;
    void ShowSubtitle(const std::string& words, int milliseconds) override;
    // The words shown at the bottom now, if any.
    QString Subtitle() const { return subtitle_->isVisible() ? subtitle_->text() : ""; }
    QRect SubtitleArea() const { return subtitle_->isVisible() ? subtitle_->geometry() : QRect(); }
    // The player's sound settings, which the function keys change; without them those keys do
    // nothing and every subtitle shows.
    void UseSoundSettings(SoundSettings& settings) { soundSettings_ = &settings; }
    // The network game's waiting line as shown now, and where it lies; empty when none is shown.
    QString WaitingLine() const { return waitingLine_->isVisible() ? waitingLine_->text() : ""; }
    QRect WaitingLineArea() const {
        return waitingLine_->isVisible() ? waitingLine_->geometry() : QRect();
    }
    // Where the status corner and the game-over message lie now.
    QRect StatusArea() const { return status_.CornerArea(); }
    QRect GameOverArea() const { return status_.MessageArea(); }
    QRect HintArea() const { return status_.HintArea(); }

    // The pictures between ticks are timed by this clock from now on: the tests set the time.
    void UseClock(FrameClock& clock) { clock_ = &clock; }
    // A picture is due: something on the screen is still on its way between two ticks, or changed
    // and waits for the display's next picture.
    bool PictureDue() const { return frameTimer_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void PauseIfLeft();
    bool ArrowHeld() const;
    void BuildWaitingLine();
    void MainAutomation_Timer();
    void ConnectGameLink();
    // Takes a picture of the world and the status as they are to be drawn now, and asks to paint
    // what changed; true when something did. More pictures follow while sprites are on their way.
    bool Frame();
    // Takes the picture alone; returns what changed.
    QRegion TakePicture();
    // Something changed: the next picture shows it, now if the display has had time for one
    // since the last, else as soon as it has.
    void FrameSoon();
    void ScheduleFrame(double atMs);
    void StopFrames();
    double FramePeriodMs() const;
    // The status is taken afresh once the handler running now is through: a game start, a level
    // start or a new size leaves it stale.
    void RefreshStatusSoon();

    Game& game_;
    HandlerGuard& guard_;
    QtTimer MainAutomation_;
    ConnectionRequests requests_; // handed from the listener sckServ to sckNet
    StreamSocket sckNet_;
    StreamSocket sckServ_;
    PictureCache pictures_;
    FramePacer pacer_;
    SceneFrame frame_;
    StatusOverlay status_;
    SteadyFrameClock steadyClock_;
    FrameClock* clock_ = &steadyClock_;
    QTimer frameTimer_; // the next picture, when the pacer has one due
    // A disabled game window stays on the screen and keeps the keyboard, which it hands to the
    // interlude, but plays no input. (A disabled widget would disable the interlude inside it.)
    bool takesInput_ = true;
    // The player has had the keyboard in this showing: only a player who had the game can leave
    // it. (A game just shown may wait a moment for the desktop to hand it the keyboard.)
    bool hadKeyboard_ = false;
    QTimer awayCheck_;    // whether the player left the game, looked at after the desktop's events
    QLabel* waitingLine_; // one quiet line while a network game waits
    SubtitleLine* subtitle_;
    SoundSettings* soundSettings_ = nullptr;
    PaintStats paintStats_;
    // ORVANE_FULL_REPAINT set: every change repaints the whole window, for the benchmarks' sake.
    const bool wholeFrames_ = qEnvironmentVariableIsSet("ORVANE_FULL_REPAINT");
};
