#pragma once

#include "FrameClock.h"
#include "ports/HandlerGuard.h"
#include "ports/Ports.h"

#include <QTimer>
#include <functional>

// A window's timer. A modal box opened inside the handler runs a nested event loop; ticks that
// arrive meanwhile are dropped, so the handler never re-enters while other timers keep ticking.
class QtTimer : public Timer {
public:
    QtTimer(HandlerGuard& guard, std::function<void()> handler);

    void SetInterval(int milliseconds) override;
    int Interval() const override { return timer_.interval(); }
    void SetEnabled(bool enabled) override;
    bool Enabled() const override { return timer_.isActive(); }

    // How long until it next fires, by the clock it runs on, counted from when it was enabled or
    // last fired; 0 once that time is past, and while it is disabled. The tests set the clock.
    double MillisecondsLeft() const;
    void UseClock(const FrameClock& clock) { clock_ = &clock; }

private:
    void Tick();

    HandlerGuard& guard_;
    QTimer timer_;
    std::function<void()> handler_;
    bool inHandler_ = false;
    SteadyFrameClock steadyClock_;
    const FrameClock* clock_ = &steadyClock_;
    double startedAt_ = 0;
};
