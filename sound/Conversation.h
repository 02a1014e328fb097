#pragma once

#include "world/Game.h"

// The radio conversations: five lines, each picked from several recorded options, with a list of
// forbidden codes from the data file that rules out combinations that must not be heard.
//
// Two codes name a choice. The path code of the lines so far has the option of step k in its k-th
// decimal digit (132: options 2, 3, 1); it forbids every conversation that begins that way. The
// transition code (s + p x 10 + a x 100) x 100 forbids option a at step s right after option p;
// at step 0 it is 0.

// At every game start: the option counts of each line, and the forbidden codes.
void InitConversations(Game& game);

// Reads forbiddenCount codes from forbiddenOffset of the data file into ForbiddenCodes(1..n). A
// count outside 1..32767 or an offset below 1 cannot be read and fails.
void ReadForbiddenCodes(Game& game);

// Starts a conversation from its first line, unless one is running.
void StartConversation(ConversationState& conversation);

// On a spawn beat while a conversation runs: draws one of the current line's allowed options and
// asks for it; an accepted line moves the conversation on, a refused one is tried afresh on the
// next beat. A line whose options are all forbidden ends the conversation, silently.
void ConversationStep(Game& game);

// Neither code is in the forbidden list.
bool IsChoiceAllowed(const SoundState& sound, int32_t pathCode, int32_t transitionCode);

// The codes of option a drawn at this point of the conversation.
int32_t PathCode(const ConversationState& conversation, int option);
int32_t TransitionCode(const ConversationState& conversation, int option);
