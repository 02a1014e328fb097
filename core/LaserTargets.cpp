#include "core/LaserTargets.h"

#include <algorithm>

LaserTargets::LaserTargets(const World& world, float screenWidth)
    : world_(world), columnWidth_(std::max(screenWidth, 1.f) / Columns),
      first_(std::max<int>(world.FirstLiveEnemy, 0)),
      last_(std::min<int>(world.SpawnCount, EnemySlots - 1)) {
    Refresh();
}

int LaserTargets::ColumnOf(float x) const {
    if (!(x > 0)) // also NaN: the tests against it fail anyway
        return 0;
    return static_cast<int>(std::min(x / columnWidth_, static_cast<float>(Columns - 1)));
}

void LaserTargets::Refresh() {
    counts_.fill(0);
    topmost_.fill(std::numeric_limits<float>::infinity());
    for (int i = first_; i <= last_; ++i) {
        const Sprite* sprite = world_.Enemies(i).image.Find();
        if (!sprite || !sprite->Visible)
            continue; // an enemy without a sprite, or hidden, is never hit
        Target& target = targets_[static_cast<size_t>(i)];
        target = {sprite->Top, sprite->Left, sprite->Left + sprite->Width};
        const int from = ColumnOf(target.left);
        const int to = std::max(from, ColumnOf(target.right));
        for (int column = from; column <= to; ++column) {
            float& topmost = topmost_[static_cast<size_t>(column)];
            topmost = std::min(topmost, target.top);
            int16_t& count = counts_[static_cast<size_t>(column)];
            slots_[static_cast<size_t>(column)][static_cast<size_t>(count++)] =
                static_cast<int16_t>(i);
        }
    }
}
