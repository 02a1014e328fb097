#include "PaintStats.h"

#include <cstdio>

PaintStats::PaintStats() : enabled_(qEnvironmentVariableIsSet("ORVANE_PAINT_STATS")) {}

PaintStats::~PaintStats() {
    if (enabled_)
        std::fprintf(stderr,
                     "paint stats: %lld frames, %lld pixels in %.3f s; %lld ticks, %lld shown\n",
                     frames_, pixels_, static_cast<double>(lastMs_) / 1000, ticks_, ticksShown_);
}

// The time counts from the first frame to the last.
void PaintStats::Painted(const QRegion& region) {
    if (!clock_.isValid())
        clock_.start();
    lastMs_ = clock_.elapsed();
    ++frames_;
    if (tickWaiting_)
        ++ticksShown_, tickWaiting_ = false;
    for (const QRect& rect : region)
        pixels_ += static_cast<long long>(rect.width()) * rect.height();
}
