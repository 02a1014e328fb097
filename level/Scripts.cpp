#include "level/Scripts.h"

#include "level/GameFile.h"
#include "level/Interlude.h"
#include "ports/Checked16.h"
#include "ports/GameError.h"

namespace {

void File(TableFrom1<ScriptInstr>& table, int16_t& count, const ScriptInstr& instr) {
    count = Add16(count, 1);
    if (count > 1)
        table.Append(instr); // the table grows to count entries, keeping the earlier ones
    else
        table(1) = instr;
}

} // namespace

void LoadLevelScripts(Game& game) {
    ScriptState& scripts = game.world.scripts;
    // Each table starts over with one zeroed entry.
    scripts.InitScripts.Resize(1);
    scripts.KillScripts.Resize(1);
    scripts.InitScriptCount = 0;
    scripts.KillScriptCount = 0;
    scripts.ScriptVar10 = 0;
    ReadLevelInstructions(game, game.world.Level,
                          [&](const ScriptInstr& instr) { AddScript(game.world, instr); });
}

void AddScript(World& world, const ScriptInstr& instr) {
    ScriptState& scripts = world.scripts;
    if (instr.kind == StartInstruction)
        File(scripts.InitScripts, scripts.InitScriptCount, instr);
    else if (instr.kind == KillInstruction)
        File(scripts.KillScripts, scripts.KillScriptCount, instr);
}

void RunScript(Game& game, const ScriptInstr& instr) {
    switch (instr.action) {
    case SetVariableAction:
        SetScriptVar(game, instr.variable, instr.value);
        break;
    case AdvanceLevelAction:
        game.world.Level = Add16(game.world.Level, 1);
        CreateInterlude(game);
        break;
    default:
        game.boxes.Ok("Unknown instruction #" + std::to_string(instr.action));
    }
}

void SetScriptVar(Game& game, int16_t number, int32_t value) {
    World& world = game.world;
    if (number >= 0 && number <= LastScriptFlag) {
        world.scripts.ScriptFlags(number) = value != 0;
        return;
    }
    switch (number) {
    case ScriptVar10Number:
        world.scripts.ScriptVar10 = ToInt16(value);
        break;
    case KillCountVariable:
        world.KillCount = ToInt16(value);
        break;
    case EnemiesFireVariable:
        world.EnemiesFire = value != 0;
        break;
    case EnemyKindsVariable:
        world.EnemyKinds = ToInt16(value);
        break;
    case TripleShotVariable:
        world.TripleShot = value != 0;
        break;
    case LivesVariable: {
        const int16_t lives = ToInt16(value);
        world.Players(0).lives = lives;
        world.Players(1).lives = lives;
        break;
    }
    default:
        break; // numbers without a variable change nothing
    }
}

void RunKillScripts(Game& game) {
    ScriptState& scripts = game.world.scripts;
    const int16_t count = scripts.KillScriptCount;
    for (int n = 1; n <= count; ++n) {
        const ScriptInstr instr = scripts.KillScripts(n);
        if (static_cast<int32_t>(game.world.KillCount) == instr.trigger)
            RunScript(game, instr);
    }
}

std::optional<int16_t> NextAdvanceKill(const ScriptState& scripts, int16_t killCount) {
    std::optional<int16_t> next;
    const long long filed = static_cast<long long>(scripts.KillScripts.Count());
    for (long long n = 1; n <= scripts.KillScriptCount && n <= filed; ++n) {
        const ScriptInstr& instr = scripts.KillScripts(n);
        if (instr.action != AdvanceLevelAction || instr.trigger <= killCount ||
            instr.trigger > INT16_MAX)
            continue;
        if (!next || instr.trigger < *next)
            next = static_cast<int16_t>(instr.trigger);
    }
    return next;
}
