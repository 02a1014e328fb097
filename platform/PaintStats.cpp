#include "PaintStats.h"

#include <cstdio>

PaintStats::PaintStats() : enabled_(qEnvironmentVariableIsSet("ORVANE_PAINT_STATS")) {}

PaintStats::~PaintStats() {
    if (enabled_)
        std::fprintf(stderr, "paint stats: %lld frames, %lld pixels in %.3f s\n", frames_,
                     pixels_, static_cast<double>(lastMs_) / 1000);
}

// The time counts from the first frame to the last.
void PaintStats::Painted(const QRegion& region) {
    if (!clock_.isValid())
        clock_.start();
    lastMs_ = clock_.elapsed();
    ++frames_;
    for (const QRect& rect : region)
        pixels_ += static_cast<long long>(rect.width()) * rect.height();
}
