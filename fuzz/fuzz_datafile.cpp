// arcade.dat as anything at all: the header, the instructions of the first levels and the
// forbidden list are read, then each level is started and played for a spawn beat with its scripts
// in force, and every kill instruction's trigger is reached.

#include "FuzzFixture.h"
#include "core/Tick.h"
#include "level/LevelFlow.h"
#include "level/Scripts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFixture fixture;
    TestGame& t = fixture.NewGame();
    t.WriteGameFile(std::string(reinterpret_cast<const char*>(data), size));
    t.random.otherwise = 0.5;
    t.boxes.otherwiseAnswer = true;
    try {
        StartGame(t.game);
        for (int level = 1; level <= 4; ++level) {
            if (level > 1) {
                t.world.Level = static_cast<int16_t>(level);
                StartLevel(t.game);
            }
            t.world.play.TickCount = SpawnBeatTicks - 1;
            GameTick(t.game); // a spawn beat from the level's table
            // Every kill instruction's trigger, reached in turn.
            const ScriptState scripts = t.world.scripts;
            for (int n = 1; n <= scripts.KillScriptCount; ++n) {
                t.world.KillCount = static_cast<int16_t>(scripts.KillScripts(n).trigger);
                RunKillScripts(t.game);
            }
        }
    } catch (const ProgramEnded&) {
        // A file the game refuses ends the program with its message: the game's own rule.
    } catch (const GameError&) {
        // An error that ends the program through the error report, as the game's rules say.
    }
    return 0;
}
