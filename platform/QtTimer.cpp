#include "QtTimer.h"

QtTimer::QtTimer(HandlerGuard& guard, std::function<void()> handler)
    : guard_(guard), handler_(std::move(handler)) {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
}

void QtTimer::SetInterval(int milliseconds) {
    timer_.setInterval(milliseconds);
}

void QtTimer::SetEnabled(bool enabled) {
    if (enabled && !timer_.isActive())
        timer_.start();
    else if (!enabled)
        timer_.stop();
}

void QtTimer::Tick() {
    if (inHandler_)
        return;
    inHandler_ = true;
    guard_.Run(handler_);
    inHandler_ = false;
}
