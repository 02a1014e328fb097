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

    // A frame was painted; `playing`: the game ticks. The gaps between two frames painted in play
    // time the pictures of play, leaving out the pauses and interludes when nothing moves.
    void Painted(const QRegion& region, bool playing);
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
    bool lastPlaying_ = false;
    long long playGaps_ = 0;
    qint64 playNs_ = 0;
    qint64 worstGapNs_ = 0;
    long long ticks_ = 0;
    long long ticksShown_ = 0;
    bool tickWaiting_ = false;
    QElapsedTimer clock_;
};
