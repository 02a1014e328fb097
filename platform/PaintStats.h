#pragma once

#include <QElapsedTimer>
#include <QRegion>

// Counts the frames a window paints and their pixels, for the benchmarks: with the environment
// variable ORVANE_PAINT_STATS set, the totals go to standard error when the window goes.
class PaintStats {
public:
    PaintStats();
    ~PaintStats();
    PaintStats(const PaintStats&) = delete;
    PaintStats& operator=(const PaintStats&) = delete;

    void Painted(const QRegion& region);
    // A tick changed what is on the screen; the next frame shows it.
    void Ticked() { ++ticks_, tickWaiting_ = true; }

private:
    bool enabled_;
    long long frames_ = 0;
    long long pixels_ = 0;
    qint64 lastMs_ = 0;
    long long ticks_ = 0;
    long long ticksShown_ = 0;
    bool tickWaiting_ = false;
    QElapsedTimer clock_;
};
