/*
 * Reads the data file's forbidden radio codes and plays a conversation one line at a time.
 * InitConversations must run before any step: it sets the option counts and fills ForbiddenCodes
 * through ReadForbiddenCodes. StartConversation clears the path, then each ConversationStep draws
 * among the options whose path and transition codes are not forbidden, asks for that line, and
 * folds an accepted option into the path code. A refused line leaves the state as it was, so the
 * same step is drawn again on the next call.
 */
#include "sound/Conversation.h"

#include "ports/ByteFile.h"
#include "ports/GameError.h"
#include "sound/SoundTable.h"
#include "world/Randomizer.h"

#include <vector>

namespace {

// ConversationStep reaches this only with steps 0 to 4, giving 1 to 10000.
int32_t PowerOfTen(int exponent) {
    int32_t power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

// The options of the current line that the forbidden list lets through, in ascending order.
std::vector<int> AllowedOptions(const SoundState& sound) {
    const ConversationState& conversation = sound.Conversation;
    std::vector<int> allowed;
    // ConversationStep has already checked that step lies in 0 to ConversationSteps - 1.
    const int options = conversation.optionsPerStep[static_cast<size_t>(conversation.step)];
    for (int option = 1; option <= options; ++option)
        if (IsChoiceAllowed(sound, PathCode(conversation, option),
                            TransitionCode(conversation, option)))
            allowed.push_back(option);
    return allowed;
}

} // namespace

void InitConversations(Game& game) {
    game.world.sound.Conversation.optionsPerStep = RecordedOptions;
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
    // Resize sets every code to 0 first, so codes the file cannot supply stay 0.
    codes.Resize(static_cast<size_t>(header.forbiddenCount));
    ByteFile file(game.files, GameFilePath(game));
    file.Seek(header.forbiddenOffset);
    // The codes past the end of the file read as 0, as they already stand.
    for (int32_t i = 1; i <= header.forbiddenCount && !file.PastEnd(); ++i)
        codes(i) = file.ReadInt32();
}

void StartConversation(ConversationState& conversation) {
    // A running conversation keeps its step and path code.
    if (conversation.active)
        return;
    conversation.step = 0;
    conversation.active = true;
    conversation.code = 0;
}

int32_t PathCode(const ConversationState& conversation, int option) {
    // Example: code 32 at step 2 with option 1 gives 32 + 1 x 100 = 132, the options 2, 3, 1.
    return conversation.code + option * PowerOfTen(conversation.step);
}

int32_t TransitionCode(const ConversationState& conversation, int option) {
    if (conversation.step == 0)
        return 0;
    // Example: step 2 after option 3, drawing option 1, gives (2 + 30 + 100) x 100 = 13200.
    return (conversation.step + conversation.lastOption * 10 + option * 100) * 100;
}

void ConversationStep(Game& game) {
    SoundState& sound = game.world.sound;
    ConversationState& conversation = sound.Conversation;
    // A step out of range ends the conversation rather than indexing optionsPerStep past its end.
    if (conversation.step < 0 || conversation.step >= ConversationSteps) {
        conversation.active = false;
        return;
    }
    // Drawing until an allowed option comes up could never end when every option is forbidden,
    // so one draw picks among the allowed ones: each is equally likely, as it must be.
    const std::vector<int> allowed = AllowedOptions(sound);
    if (allowed.empty()) {
        conversation.active = false;
        return;
    }
    const int option =
        allowed[static_cast<size_t>(DrawInt(game.random, static_cast<int>(allowed.size())))];
    // Only an accepted line moves the conversation on; a refusal changes nothing, and the next
    // call draws afresh.
    if (!PlaySoundId(game, ConversationLineId(conversation.step, option), SoundRequest::Forced))
        return;
    conversation.code = PathCode(conversation, option);
    conversation.lastOption = static_cast<int16_t>(option);
    conversation.step = static_cast<int16_t>(conversation.step + 1);
    // After the fifth line the step stays at 5, the value the state documents for a finished
    // conversation.
    if (conversation.step == ConversationSteps)
        conversation.active = false;
}

bool IsChoiceAllowed(const SoundState& sound, int32_t pathCode, int32_t transitionCode) {
    const TableFrom1<int32_t>& codes = sound.ForbiddenCodes;
    // A linear walk over every code; a match on either code rules the choice out.
    for (size_t i = 1; i <= codes.Count(); ++i)
        if (codes(static_cast<long long>(i)) == pathCode ||
            codes(static_cast<long long>(i)) == transitionCode)
            return false;
    return true;
}
