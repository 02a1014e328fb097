#pragma once

#include "ports/Sprite.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Where the sprites of a scene are drawn between two ticks. The rules move everything once a tick,
// 20 times a second; the screen shows more pictures than that, and each picture draws a sprite that
// the last tick moved part of the way from where the tick found it to where it left it, as far as
// the time since the tick has come. The drawing lags the rules by that part of a tick, and never
// runs ahead of them.
//
// Only a move slides. A sprite that the tick loaded, showed or placed (ports/Sprite.h counts the
// placements), and one that anything else has changed since the tick (the player's steering, a
// line from the network peer, a level start), is drawn where it is, at once.
class SceneMotion {
public:
    // Where every loaded sprite stands as the tick begins.
    void BeforeTick(const Scene& scene);
    // Where the tick left them, and which of them it moved there.
    void AfterTick(const Scene& scene);

    // How far the pictures from now on are from the tick's start (0) to its end (1).
    void SetProgress(double progress);
    double Progress() const { return progress_; }
    // More pictures would show more of the last tick's moves.
    bool Moving() const { return moved_ && progress_ < 1; }
    // Every sprite drawn where it is until the next tick.
    void Forget();

    // The sprite `index` of the scene's pool `pool`, which is `now`, as the pictures draw it.
    Sprite Drawn(size_t pool, int index, const Sprite& now) const;

private:
    struct Step {
        float fromLeft = 0, fromTop = 0;
        float toLeft = 0, toTop = 0;
        std::uint32_t placements = 0;
        std::uint32_t before = 0; // the tick whose start this sprite was seen at, shown
        std::uint32_t moved = 0;  // the tick that moved it from there
    };
    Step* StepOf(size_t pool, int index, bool make);

    std::vector<std::vector<Step>> pools_; // by pool, by element, as far as elements were seen
    std::uint32_t tick_ = 0; // the tick the steps are of; 0 is no tick, so no step has moved in it
    bool moved_ = false;
    double progress_ = 1;
};
