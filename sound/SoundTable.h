#pragma once

#include "world/Game.h"

// The voice clips by sound id, and the one gate every clip of the table goes through: one clip
// at a time, judged by the measured length of the clip started last, and while a radio
// conversation runs only its own lines. A refused request is dropped, never queued.

// Sound ids of the remarks and the chatter.
enum SoundId : int16_t {
    DeathCry1 = 52, // 52, 53, 54: a pilot's last words
    EverSeenLevel2 = 55,
    GotThem = 56,
    ShootThem = 57,
    Die = 58,
    SaveUs = 59,
    AllDeadMeat = 60,
    LensFlare = 61,
    WifeAndChildren = 62,
};

// The id of option `option` (from 1) of the conversation line at `step` (from 0).
inline int16_t ConversationLineId(int step, int option) {
    return static_cast<int16_t>(step * 10 + option);
}

// At each level start: the clips' paths for the current level, every clip measured and readied.
// A clip the table names that cannot be opened fails, naming the file.
void LoadSoundTable(Game& game);

// Int(length / 44100 x 1000) of the whole file; an entry without a path keeps its length.
void MeasureSound(Files& files, SoundRec& entry);
double ClipMs(Files& files, const std::string& path);

// Plays a voice clip and shows its words for its length.
void SayClip(Game& game, const std::string& path, double durationMs);

// Only the radio conversation's own lines are forced: while it runs, every other request is
// refused.
enum class SoundRequest { NotForced, Forced };

// Plays a clip if the gate lets it through and takes the gate for the clip's length; true when
// the request was accepted, even when the entry has no clip to play.
bool PlaySoundId(Game& game, int16_t id, SoundRequest request);
