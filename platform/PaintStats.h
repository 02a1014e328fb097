#pragma once

#include <QElapsedTimer>
#include <QMetaObject>
#include <QRegion>

// Counts the frames a window paints and their pixels, for the benchmarks: with the environment
// variable ORVANE_PAINT_STATS set, the totals go to standard error when the program quits (or the
// window goes, whichever comes first).
class PaintStats {
public:
    PaintStats();
    ~PaintStats();
    PaintStats(const PaintStats&) = delete;
    PaintStats& operator=(const PaintStats&) = delete;

    // A frame was painted; `moreDue`: the window wants another picture after it, as something is
    // on its way on the screen. The gaps after such frames time the pictures of play, leaving out
    // the pauses, the interludes and the moments when nothing moves.
    void Painted(const QRegion& region, bool moreDue);
    // A tick changed what is on the screen; the next frame shows it.
    void Ticked() { ++ticks_, tickWaiting_ = true; }

private:
    void Report();

    bool enabled_;
    bool reported_ = false;
    QMetaObject::Connection atQuit_;
    long long frames_ = 0;
    long long pixels_ = 0;
    qint64 firstNs_ = -1;
    qint64 lastNs_ = 0;
    bool lastMoreDue_ = false;
    long long dueGaps_ = 0; // gaps after a frame that wanted another
    qint64 dueNs_ = 0;
    qint64 worstGapNs_ = 0;
    long long ticks_ = 0;
    long long ticksShown_ = 0;
    bool tickWaiting_ = false;
    QElapsedTimer clock_;
};
