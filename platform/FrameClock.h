#pragma once

#include <QElapsedTimer>

// A monotonic clock in milliseconds, by which a window times its pictures between two ticks and a
// timer tells how long it has left. The tests set the time themselves, to take a picture exactly
// halfway or to read the interlude's countdown at a given second.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual double Milliseconds() const = 0;
};

// The system's monotonic clock, from when it was made.
class SteadyFrameClock : public FrameClock {
public:
    SteadyFrameClock() { clock_.start(); }
    double Milliseconds() const override {
        return static_cast<double>(clock_.nsecsElapsed()) / 1e6;
    }

private:
    QElapsedTimer clock_;
};
