#pragma once

#include "platform/FrameClock.h"
#include "platform/GamePanel.h"
#include "platform/QtTimer.h"
#include "ports/HandlerGuard.h"
#include "world/Game.h"
#include "world/Views.h"

#include <QLabel>
#include <QTimer>

// The interlude between levels: one of the game's panels with a congratulation, drawn inside the
// game window and centred on it, that hands play back to the game window when its timer fires.
// Under the congratulation it counts down the last seconds to the next level. Living inside
// the game window, it stays above the game under any window manager and on Wayland, where a
// window of its own could be stacked under the full-screen game or placed anywhere. While it is
// up, the game window hands it every key.
class WndNextLevel : public GamePanel, public InterludeView {
    Q_OBJECT
public:
    WndNextLevel(Game& game, HandlerGuard& guard, QWidget* gameWindow);

    void SetCaption(const std::string& text) override;
    float Width() const override;
    float Height() const override;
    void Move(float left, float top) override;
    void Show() override;
    void Hide() override;
    Timer& msgTimer() override { return msgTimer_; }

    QString Caption() const { return lblWelldone_->text(); }
    // The countdown as it stands under the congratulation, empty while there is none.
    QString Countdown() const { return lblCountdown_->text(); }
    // The clock the countdown reads its timer by; the system's unless a test sets its own.
    void UseClock(const FrameClock& clock) { msgTimer_.UseClock(clock); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCountdown();

    Game& game_;
    HandlerGuard& guard_;
    QLabel* lblWelldone_;
    QLabel* lblCountdown_;
    QtTimer msgTimer_;
    QTimer countdownLook_;
};
