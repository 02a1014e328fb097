#include "QtTimer.h"

#include "HandlerGuard.h"

QtTimer::QtTimer(std::function<void()> handler) : handler_(std::move(handler)) {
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
    Guarded(handler_);
    inHandler_ = false;
}
