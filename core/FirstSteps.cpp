#include "core/FirstSteps.h"

void NoteSteered(World& world) {
    world.firstSteps.steered = true;
}

void NoteFired(World& world) {
    world.firstSteps.fired = true;
}

bool KnowsTheControls(const World& world) {
    return world.firstSteps.steered && world.firstSteps.fired;
}

// The menus' access keys lead there from the keyboard.
std::string TitleHint(const World& world) {
    if (KnowsTheControls(world))
        return "";
    return "To play: Game \u203a New \u203a Single-player game   (Alt+G, N, S)";
}

std::string PlayHint(const World& world) {
    if (KnowsTheControls(world) || world.Level != 1)
        return "";
    if (world.Mode.twoPlayersOneComputer && !world.Mode.networkGame)
        return "Your ships are at the top; the enemies rise from below\n"
               "Blue: the arrow keys and Enter \u00b7 Gold: the mouse and a click\n";
    return "Your ship is at the top; the enemies rise from below\n"
           "Steer with the arrow keys or the mouse \u00b7 Fire with Enter or a click\n";
}
