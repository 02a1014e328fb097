#pragma once

#include "ports/Ports.h"
#include "ports/Sprite.h"

#include <cstdint>
#include <string>

// The about box's little film: the ship fires down at an enemy below it, then a second enemy
// slides in from the right under the ship and is shot too. Positions in twips.
struct AboutScene {
    AboutScene();
    AboutScene(const AboutScene&) = delete;
    AboutScene& operator=(const AboutScene&) = delete;

    Scene scene;
    SpritePool aPlayer;
    SpritePool aLaser;
    SpritePool aEnemy;
    SpritePool aEnemy2;
};

// One step, a tick of the game long; the last one stops the timer.
void AboutStep(AboutScene& about, Timer& aboutTmr);

// "build #10"
std::string BuildText(int16_t buildNumber);

// The credits, lines broken by a single carriage return.
extern const char* const ProgrammingAndMusicCredits;
extern const char* const GraphicsCredits;
