#include "FramePacer.h"

#include <algorithm>
#include <cmath>

namespace {

// Where the screen tells no refresh rate, or one past belief, pictures come at 60 a second.
constexpr double DefaultPicturesPerSecond = 60;
constexpr double FewestPicturesPerSecond = 20;
constexpr double MostPicturesPerSecond = 500;

// The longest the timer waits for a picture, whatever the clock says.
constexpr double LongestWaitMs = 1000;

} // namespace

double FramePacer::PeriodMs(double refreshRate) {
    const bool believable =
        refreshRate >= FewestPicturesPerSecond && refreshRate <= MostPicturesPerSecond;
    return 1000 / (believable ? refreshRate : DefaultPicturesPerSecond);
}

const SceneMotion& FramePacer::MotionAt(double nowMs) {
    motion_.SetProgress((nowMs - tickAtMs_) / tickMs_);
    return motion_;
}

// Pictures between two ticks fall on the display's beat counted from the tick, so that at 60 a
// second each shows a third more of the tick's way.
std::optional<double> FramePacer::PictureTaken(double nowMs, double periodMs, bool arrowHeld) {
    lastPictureAtMs_ = nowMs;
    std::optional<double> next;
    if (motion_.Moving()) {
        const double beats = std::max(1.0, std::floor((nowMs - tickAtMs_) / periodMs) + 1);
        next = tickAtMs_ + beats * periodMs;
        if (*next > tickAtMs_ + tickMs_ - periodMs / 2)
            next = tickAtMs_ + tickMs_ + periodMs / 2;
    }
    if (arrowHeld)
        next = std::min(next.value_or(nowMs + periodMs), nowMs + periodMs);
    return next;
}

std::optional<int> FramePacer::Ask(double atMs, double nowMs) {
    if (dueMs_ && *dueMs_ <= atMs)
        return std::nullopt;
    dueMs_ = atMs;
    return static_cast<int>(std::ceil(std::clamp(atMs - nowMs, 0.0, LongestWaitMs)));
}
