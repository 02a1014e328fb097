#include "level/Interlude.h"

#include "level/LevelFlow.h"
#include "ports/GameError.h"
#include "ports/NumberText.h"
#include "sound/SoundEffects.h"
#include "sound/SoundTable.h"
#include "world/KeyCodes.h"

namespace {
constexpr int LongInterludeMs = 16000; // before level 2 the commander's call plays in full
constexpr int ShortInterludeMs = 3000;

// The commander's call before level 2 plays outside the gate, over the interlude. Its words show
// for its length; a call that cannot be measured plays without them.
void CommanderCalls(Game& game) {
    const std::string call = ProgramPath(game.program, "\\sound\\calls\\1.wav");
    double lengthMs = 0;
    IgnoreFailure([&] { lengthMs = ClipMs(game.files, call); });
    SayClip(game, call, lengthMs);
}
} // namespace

std::string InterludeCaption(int16_t level) {
    return "Well done! You're good enough for level " + NumberToText(level) + " !";
}

void CreateInterlude(Game& game) {
    World& world = game.world;
    InterludeView& interlude = game.wndNextLevel;
    game.wndMain.SetEnabled(false);
    game.MainAutomation.SetEnabled(false);
    interlude.msgTimer().SetEnabled(false);
    interlude.SetCaption(InterludeCaption(world.Level));
    interlude.Move((game.screen.Width() - interlude.Width()) / 2,
                   (game.screen.Height() - interlude.Height()) / 2);
    interlude.Show();
    PlayEffect(game, SoundEffect::LevelEnd);
    ClearLevel(world);
    if (world.Level == 2) {
        interlude.msgTimer().SetInterval(LongInterludeMs);
        CommanderCalls(game);
    } else {
        interlude.msgTimer().SetInterval(ShortInterludeMs);
    }
    interlude.msgTimer().SetEnabled(true);
}

void ResumeAfterInterlude(Game& game) {
    game.wndNextLevel.Hide();
    game.wndNextLevel.msgTimer().SetEnabled(false);
    game.wndMain.Show();
    game.wndMain.SetEnabled(true);
    game.MainAutomation.SetEnabled(true);
    StartLevel(game);
}

void InterludeKeyPress(Game& game, int characterCode) {
    if (characterCode == KeyEscape)
        game.program.End(0);
}
