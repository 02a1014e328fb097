#pragma once

#include "world/World.h"

#include <array>
#include <cstdint>
#include <limits>

// The unretired enemies as the laser pass sees them. A player laser hits an enemy only when the
// enemy spans the laser's left edge, so the enemies are filed by the screen columns they span, and
// each laser tests only the enemies over its own column, in slot order. Tests outnumber hits by
// far: the boxes are read once per tick, and again after a kill may have changed the world.
class LaserTargets {
public:
    struct Target {
        float top = 0, left = 0, right = 0;
    };

    LaserTargets(const World& world, float screenWidth);

    // Reads the boxes of the visible enemies from FirstLiveEnemy to SpawnCount again.
    void Refresh();

    int ColumnOf(float x) const;
    int CountIn(int column) const { return counts_[static_cast<size_t>(column)]; }
    // The highest top edge filed in a column: a laser whose bottom is not below it hits nothing
    // there.
    float TopmostIn(int column) const { return topmost_[static_cast<size_t>(column)]; }
    // The n-th enemy slot filed in a column, in ascending slot order.
    int SlotIn(int column, int n) const {
        return slots_[static_cast<size_t>(column)][static_cast<size_t>(n)];
    }
    const Target& operator[](int slot) const { return targets_[static_cast<size_t>(slot)]; }

private:
    static constexpr int Columns = 64;

    const World& world_;
    float columnWidth_;
    int first_ = 0;
    int last_ = -1; // the laser pass walks the slots SpawnCount had when it began
    std::array<Target, EnemySlots> targets_{};
    std::array<std::array<int16_t, EnemySlots>, Columns> slots_{};
    std::array<int16_t, Columns> counts_{};
    std::array<float, Columns> topmost_{};
};
