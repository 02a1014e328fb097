#include "level/LevelFlow.h"

#include "level/Scripts.h"
#include "sound/SoundTable.h"
#include "world/Randomizer.h"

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
    for (int i = 0; i < EnemySlots; ++i) {
        EnemyRec& enemy = world.Enemies(i);
        UnloadIfLoaded(world.sprites.img_enExpl, i);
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
