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

    void Painted(const QRegion& region);
    // The window took a picture of what it shows; `changed`: it differs from the last, so it is
    // painted; `moreDue`: something is still on its way, and another picture is wanted. The gaps
    // from a changed picture that wanted another to the next changed one time the pictures of
    // play, leaving out the pauses, the interludes and the moments when nothing moves.
    void Taken(bool changed, bool moreDue);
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
    qint64 lastChangedNs_ = 0;
    bool moreDue_ = false;
    long long dueGaps_ = 0; // gaps after a picture that wanted another
    qint64 dueNs_ = 0;
    qint64 worstGapNs_ = 0;
    long long ticks_ = 0;
    long long ticksShown_ = 0;
    bool tickWaiting_ = false;
    QElapsedTimer clock_;
};
