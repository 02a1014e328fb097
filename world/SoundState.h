#pragma once

#include "ports/Table.h"

#include <array>
#include <cstdint>
#include <string>

// One voice clip of the sound table.
struct SoundRec {
    std::string path;      // the program folder and the clip's relative path; empty: no clip
    double durationMs = 0; // measured at each level start, at 44100 bytes of file a second
};

constexpr int ConversationSteps = 5;
// The recorded options of each line of a conversation.
constexpr std::array<int16_t, ConversationSteps> RecordedOptions = {4, 5, 5, 6, 5};

// A radio conversation of five lines, each picked from several recorded options.
struct ConversationState {
    bool active = false;
    int16_t step = 0; // 0-based line to play next; 5 once the last started
    std::array<int16_t, ConversationSteps> optionsPerStep{}; // recorded options of each line
    int16_t lastOption = 0; // option (from 1) of the line that played last
    int32_t code = 0;       // path code of the lines played so far
};

// Sound ids run from 1 to the last; the table has an entry for each, with a clip or without.
constexpr int16_t LastSoundId = 62;

struct SoundState {
    Table<SoundRec, LastSoundId, 1> Sounds; // by sound id
    // Milliseconds the clip started last is still taken to be playing; the gate is open at 0 or
    // below.
    int16_t SoundBusyMs = 0;
    ConversationState Conversation;
    TableFrom1<int32_t> ForbiddenCodes;
};
