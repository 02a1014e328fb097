#include "level/LevelFlow.h"

#include "level/Scripts.h"
#include "sound/SoundTable.h"
#include "world/Randomizer.h"

#include <vector>

namespace {

// Unloading what is not loaded (element 0, an empty slot) is passed over.
void UnloadIfLoaded(SpritePool& pool, int index) {
    if (index != 0 && pool.IsLoaded(index))
        pool.Unload(index);
}

void UnloadIfLoaded(const SpriteRef& ref) {
    if (ref.pool)
        UnloadIfLoaded(*ref.pool, ref.index);
}

// Every element but the laid-out element 0: in a pool of one element for each enemy slot, the
// element of every slot.
void UnloadAllButFirst(SpritePool& pool) {
    if (pool.LoadedIndices().size() == 1)
        return;
    const std::vector<int> loaded = pool.LoadedIndices();
    for (int index : loaded)
        UnloadIfLoaded(pool, index);
}

} // namespace

void StartLevel(Game& game) {
    World& world = game.world;
    ClearLevel(world);
    LoadLevelScripts(game);
    const int16_t startInstructions = world.scripts.InitScriptCount;
    for (int n = 1; n <= startInstructions; ++n) {
        const ScriptInstr instr = world.scripts.InitScripts(n);
        RunScript(game, instr);
    }
    BuildSpawnTable(world, game.random);
    LoadSoundTable(game);
    world.FirstLiveEnemy = 1;
    world.SpawnCount = 0;
    world.KillCount = 0;
    world.TripleShot = false;
}

void ClearLevel(World& world) {
    UnloadAllButFirst(world.sprites.img_enExpl);
    // Past the last slot ever changed every record is as made: no picture, no flag set.
    for (long long slot = 0; slot <= world.Enemies.LastChanged(); ++slot) {
        EnemyRec& enemy = world.Enemies(slot);
        UnloadIfLoaded(enemy.image);
        enemy.shown = false;
        enemy.done = false;
        enemy.exploded = false;
    }
    for (int i = world.LasersInUse.First(); i <= world.LasersInUse.Last(); ++i) {
        LaserRec& laser = world.Lasers(i);
        UnloadIfLoaded(laser.image);
        laser.active = false;
    }
    world.LasersInUse.Clear();
}
