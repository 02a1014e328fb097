#include "level/GameFile.h"

#include "ports/ByteFile.h"
#include "ports/GameError.h"

#include <algorithm>
#include <memory>

namespace {

// The record in one read: a level may file hundreds.
ScriptInstr ReadInstruction(ByteFile& file) {
    unsigned char bytes[ScriptInstrSize];
    file.Read(bytes, ScriptInstrSize);
    ScriptInstr instr;
    instr.kind = bytes[0];
    instr.trigger = Int32At(bytes + 1);
    instr.action = bytes[5];
    instr.variable = bytes[6];
    instr.value = Int32At(bytes + 7);
    return instr;
}

} // namespace

void ReadGameFile(Game& game, const std::string& fileName) {
    GameFileHeader header;
    {
        ByteFile file(game.files, ProgramPath(game.program, "\\" + fileName));
        file.Seek(1);
        header.magic = file.ReadText(7);
        header.levelTableOffset = file.ReadInt32();
        header.reserved = file.ReadInt32();
        header.forbiddenOffset = file.ReadInt32();
        header.forbiddenCount = file.ReadInt32();
    }
    game.world.header = header;
    if (header.magic != GameFileMagic) {
        game.boxes.Ok("Corrupt game file!");
        game.program.End(1);
    }
}

void ReadLevelInstructions(const Game& game, int level,
                           const std::function<void(const ScriptInstr&)>& onRecord) {
    std::unique_ptr<ByteFile> file;
    IgnoreFailure([&] { file = std::make_unique<ByteFile>(game.files, GameFilePath(game)); });
    if (!file)
        return; // every read of a file that is not open fails
    const long long entryPosition =
        static_cast<long long>(game.world.header.levelTableOffset) + (level - 1LL) * LevelEntrySize;
    LevelEntry entry;
    IgnoreFailure([&] { file->Seek(entryPosition); });
    entry.instrOffset = file->ReadInt32();
    entry.instrCount = file->ReadInt32();
    IgnoreFailure([&] { file->Seek(entry.instrOffset); });
    const int32_t count = std::min(entry.instrCount, MaxLevelInstructions);
    // Past the end every record reads as zeros, of a kind that files nowhere: a count that runs
    // beyond the file reads no further than its end.
    for (int32_t n = 0; n < count && !file->PastEnd(); ++n)
        IgnoreFailure([&] { onRecord(ReadInstruction(*file)); });
}
