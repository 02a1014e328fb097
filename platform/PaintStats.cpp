#include "PaintStats.h"

#include <cstdio>

PaintStats::PaintStats() : enabled_(qEnvironmentVariableIsSet("ORVANE_PAINT_STATS")) {
    clock_.start();
}

PaintStats::~PaintStats() {
    if (enabled_)
        std::fprintf(stderr, "paint stats: %lld frames, %lld pixels in %.3f s\n", frames_, pixels_,
                     static_cast<double>(clock_.elapsed()) / 1000);
}

void PaintStats::Painted(const QRegion& region) {
    ++frames_;
    for (const QRect& rect : region)
        pixels_ += static_cast<long long>(rect.width()) * rect.height();
}
