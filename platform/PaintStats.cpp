#include "PaintStats.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>

// The program ends without running the destructors of its windows (app/main.cpp), so the totals
// are told as it quits.
PaintStats::PaintStats() : enabled_(qEnvironmentVariableIsSet("ORVANE_PAINT_STATS")) {
    clock_.start();
    if (enabled_ && QCoreApplication::instance())
        atQuit_ = QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                                   [this] { Report(); });
}

PaintStats::~PaintStats() {
    QObject::disconnect(atQuit_);
    Report();
}

void PaintStats::Report() {
    if (!enabled_ || reported_)
        return;
    reported_ = true;
    const double seconds = frames_ ? static_cast<double>(lastNs_ - firstNs_) / 1e9 : 0;
    std::fprintf(stderr,
                 "paint stats: %lld frames, %lld pixels in %.3f s; %lld ticks, %lld shown; "
                 "%lld pictures in %.3f s of motion, worst gap %.1f ms\n",
                 frames_, pixels_, seconds, ticks_, ticksShown_, dueGaps_,
                 static_cast<double>(dueNs_) / 1e9, static_cast<double>(worstGapNs_) / 1e6);
    std::fflush(stderr);
}

// The time counts from the first frame to the last.
void PaintStats::Painted(const QRegion& region) {
    const qint64 now = clock_.nsecsElapsed();
    if (firstNs_ < 0)
        firstNs_ = now;
    lastNs_ = now;
    ++frames_;
    if (tickWaiting_)
        ++ticksShown_, tickWaiting_ = false;
    for (const QRect& rect : region)
        pixels_ += static_cast<long long>(rect.width()) * rect.height();
}

// A picture that wanted another keeps wanting it through pictures that changed nothing, until one
// does or one wants no more.
void PaintStats::Taken(bool changed, bool moreDue) {
    if (!changed) {
        moreDue_ = moreDue_ && moreDue;
        return;
    }
    const qint64 now = clock_.nsecsElapsed();
    if (moreDue_) {
        const qint64 gap = now - lastChangedNs_;
        ++dueGaps_;
        dueNs_ += gap;
        worstGapNs_ = std::max(worstGapNs_, gap);
    }
    lastChangedNs_ = now;
    moreDue_ = moreDue;
}
