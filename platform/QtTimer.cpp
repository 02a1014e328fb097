#include "QtTimer.h"

#include <algorithm>

QtTimer::QtTimer(HandlerGuard& guard, std::function<void()> handler)
    : guard_(guard), handler_(std::move(handler)) {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
}

// A running timer given a new interval starts over.
void QtTimer::SetInterval(int milliseconds) {
    timer_.setInterval(milliseconds);
    if (timer_.isActive())
        startedAt_ = clock_->Milliseconds();
}

void QtTimer::SetEnabled(bool enabled) {
    if (enabled && !timer_.isActive()) {
        startedAt_ = clock_->Milliseconds();
        timer_.start();
    } else if (!enabled) {
        timer_.stop();
    }
}

double QtTimer::MillisecondsLeft() const {
    if (!timer_.isActive())
        return 0;
    return std::max(0.0, timer_.interval() - (clock_->Milliseconds() - startedAt_));
}

void QtTimer::Tick() {
    startedAt_ = clock_->Milliseconds(); // the next interval runs from here
    if (inHandler_)
        return;
    inHandler_ = true;
    guard_.Run(handler_);
    inHandler_ = false;
}
