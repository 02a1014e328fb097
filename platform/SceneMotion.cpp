#include "SceneMotion.h"

#include <algorithm>
#include <cmath>

namespace {

float Between(float from, float to, double progress) {
    return static_cast<float>(from + (static_cast<double>(to) - from) * progress);
}

} // namespace

SceneMotion::Step* SceneMotion::StepOf(size_t pool, int index, bool make) {
    if (index < 0)
        return nullptr;
    if (make && pools_.size() <= pool)
        pools_.resize(pool + 1);
    if (pool >= pools_.size())
        return nullptr;
    std::vector<Step>& steps = pools_[pool];
    const size_t at = static_cast<size_t>(index);
    if (make && steps.size() <= at)
        steps.resize(at + 1); // only as far as the highest element loaded so far
    return at < steps.size() ? &steps[at] : nullptr;
}

void SceneMotion::BeforeTick(const Scene& scene) {
    // A number of its own for every tick; 0 never comes round again before 2^32 ticks, 6.8 years.
    tick_ = tick_ + 1 == 0 ? 1 : tick_ + 1;
    moved_ = false;
    progress_ = 1;
    for (size_t p = 0; p < scene.Pools().size(); ++p) {
        const SpritePool& pool = *scene.Pools()[p];
        for (const int i : pool.LoadedIndices()) {
            const Sprite& sprite = pool(i);
            if (!sprite.Visible)
                continue; // one that comes into view is drawn where it shows
            Step& step = *StepOf(p, i, true);
            step.fromLeft = sprite.Left;
            step.fromTop = sprite.Top;
            step.placements = sprite.placements;
            step.before = tick_;
        }
    }
}

void SceneMotion::AfterTick(const Scene& scene) {
    for (size_t p = 0; p < scene.Pools().size(); ++p) {
        const SpritePool& pool = *scene.Pools()[p];
        for (const int i : pool.LoadedIndices()) {
            const Sprite& sprite = pool(i);
            Step* step = StepOf(p, i, false);
            if (!step || step->before != tick_ || !sprite.Visible ||
                step->placements != sprite.placements)
                continue; // new, newly shown, placed, or gone from the screen
            if (sprite.Left == step->fromLeft && sprite.Top == step->fromTop)
                continue;
            step->toLeft = sprite.Left;
            step->toTop = sprite.Top;
            step->moved = tick_;
            moved_ = true;
        }
    }
    progress_ = 0;
}

void SceneMotion::SetProgress(double progress) {
    // Past the tick's end the sprites stay where it left them; no number at all shows the end.
    progress_ = std::isnan(progress) ? 1 : std::clamp(progress, 0.0, 1.0);
}

void SceneMotion::Forget() {
    moved_ = false;
    progress_ = 1;
    tick_ = tick_ + 1 == 0 ? 1 : tick_ + 1; // no step was moved in this one
}

Sprite SceneMotion::Drawn(size_t pool, int index, const Sprite& now) const {
    if (pool >= pools_.size() || index < 0 || static_cast<size_t>(index) >= pools_[pool].size())
        return now;
    const Step& step = pools_[pool][static_cast<size_t>(index)];
    // Changed since the tick in any way: drawn as it is now.
    if (step.moved != tick_ || step.placements != now.placements || now.Left != step.toLeft ||
        now.Top != step.toTop)
        return now;
    Sprite drawn = now;
    drawn.Left = Between(step.fromLeft, step.toLeft, progress_);
    drawn.Top = Between(step.fromTop, step.toTop, progress_);
    return drawn;
}
