/*
 * Maps each SoundEffect to its wave file under the program folder and hands it to the audio port,
 * either to sound beside the voice clips or to be readied ahead of use.
 */
#include "sound/SoundEffects.h"

#include <array>

namespace {

// Each effect's file in the program folder, in the order of SoundEffect.
constexpr std::array<const char*, 6> EffectFiles = {
    "\\sound\\effects\\shot_player.wav",     "\\sound\\effects\\shot_enemy.wav",
    "\\sound\\effects\\hit_ship.wav",        "\\sound\\effects\\death_ship.wav",
    "\\sound\\effects\\explosion_enemy.wav", "\\sound\\effects\\level_end.wav",
};
// Keeps the file list and the enum in step: an effect added without its file stops the build.
static_assert(EffectFiles.size() == static_cast<size_t>(SoundEffect::LevelEnd) + 1);

} // namespace

void PlayEffect(Game& game, SoundEffect effect) {
    // at() throws for a value outside the enum instead of reading past the array.
    game.audio.PlayEffect(ProgramPath(game.program, EffectFiles.at(static_cast<size_t>(effect))));
}

void PreloadEffects(Game& game) {
    for (const char* file : EffectFiles)
        game.audio.Preload(ProgramPath(game.program, file));
}
