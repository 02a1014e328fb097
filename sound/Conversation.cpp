#include "sound/Conversation.h"

#include "level/GameFile.h"
#include "platform/ByteFile.h"
#include "platform/GameError.h"

void InitConversations(Game& game) {
    game.world.sound.Conversation.optionsPerStep = {4, 5, 5, 6, 5};
    ReadForbiddenCodes(game);
}

void ReadForbiddenCodes(Game& game) {
    const GameFileHeader& header = game.world.header;
    if (header.forbiddenCount < 1 || header.forbiddenCount > MaxForbiddenCodes)
        throw GameError("The game file holds " + std::to_string(header.forbiddenCount) +
                        " forbidden radio codes; it must hold 1 to 32767.");
    if (header.forbiddenOffset < 1)
        throw GameError("The game file's forbidden radio codes lie at position " +
                        std::to_string(header.forbiddenOffset) + "; positions start at 1.");
    TableFrom1<int32_t>& codes = game.world.sound.ForbiddenCodes;
    codes.Resize(static_cast<size_t>(header.forbiddenCount));
    ByteFile file(GameFilePath(game));
    file.Seek(header.forbiddenOffset);
    for (int32_t i = 1; i <= header.forbiddenCount; ++i)
        codes(i) = file.ReadInt32();
}
