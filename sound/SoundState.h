#pragma once

#include "platform/Table.h"

#include <array>
#include <cstdint>

// A radio conversation of five lines, each picked from several recorded options.
struct ConversationState {
    bool active = false;
    int16_t step = 0;                        // 0-based line to play next; 5 once the last started
    std::array<int16_t, 5> optionsPerStep{}; // recorded options of each line
    int16_t lastOption = 0;                  // option (from 1) of the line that played last
    int32_t code = 0;                        // path code of the lines played so far
};

struct SoundState {
    // Milliseconds the clip started last is still taken to be playing; the gate is open at 0 or
    // below.
    int16_t SoundBusyMs = 0;
    ConversationState Conversation;
    TableFrom1<int32_t> ForbiddenCodes;
};
