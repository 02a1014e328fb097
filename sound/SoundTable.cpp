#include "sound/SoundTable.h"

#include "ports/ByteFile.h"
#include "ports/Checked16.h"
#include "sound/ClipWords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double BytesPerSecond = 44100;
constexpr double LongestGateMs = 32767; // the busy time is 16 bits

// The relative path of a clip, or empty for an id that never has one; entry 55 is the level's.
// Option o of conversation line L is "L-o.wav", with the id 10 x (L - 1) + o.
std::string MakeClipPath(int id) {
    if (id <= 45) {
        const int step = id / 10, option = id % 10;
        if (option < 1 || option > RecordedOptions[static_cast<size_t>(step)])
            return {};
        return "\\sound\\conversation\\" + std::to_string(step + 1) + "-" + std::to_string(option) +
               ".wav";
    }
    switch (id) {
    case DeathCry1:
    case DeathCry1 + 1:
    case DeathCry1 + 2:
        return "\\sound\\argh" + std::to_string(id - DeathCry1 + 1) + ".wav";
    case GotThem:
        return "\\sound\\gotthem.wav";
    case ShootThem:
        return "\\sound\\shootthem.wav";
    case Die:
        return "\\sound\\die.wav";
    case SaveUs:
        return "\\sound\\saveus.wav";
    case AllDeadMeat:
        return "\\sound\\youarealldeadmeat.wav";
    case LensFlare:
        return "\\sound\\doyoulikethelensflare.wav";
    case WifeAndChildren:
        return "\\sound\\ihaveawifeandchildren.wav";
    default:
        return {};
    }
}

// The relative paths by sound id, made once: the table is loaded at every level start.
const std::string& ClipPath(int id) {
    static const std::array<std::string, 63> paths = [] {
        std::array<std::string, 63> made;
        for (int id = 1; id <= LastSoundId; ++id)
            made[static_cast<size_t>(id)] = MakeClipPath(id);
        return made;
    }();
    return paths[static_cast<size_t>(id)];
}

} // namespace

void LoadSoundTable(Game& game) {
    SoundState& sound = game.world.sound;
    const std::string folder = game.program.Folder();
    for (int id = 1; id <= LastSoundId; ++id) {
        if (id == EverSeenLevel2)
            continue;
        const std::string& relative = ClipPath(id);
        if (!relative.empty())
            AssignProgramPath(sound.Sounds(id).path, folder, relative);
    }
    // "Ever seen level 2?" is heard only in level 1; from level 2 on its entry stays empty.
    if (game.world.Level == 1)
        AssignProgramPath(sound.Sounds(EverSeenLevel2).path, folder, "\\sound\\everseenlevel2.wav");
    else if (game.world.Level == 2)
        sound.Sounds(EverSeenLevel2).path.clear();
    for (int id = 1; id <= LastSoundId; ++id)
        MeasureSound(game.files, sound.Sounds(id));
    for (int id = 1; id <= LastSoundId; ++id)
        if (!sound.Sounds(id).path.empty())
            game.audio.Preload(sound.Sounds(id).path);
}

void MeasureSound(Files& files, SoundRec& entry) {
    if (!entry.path.empty())
        entry.durationMs = ClipMs(files, entry.path);
}

double ClipMs(Files& files, const std::string& path) {
    const double length = static_cast<double>(files.Length(path));
    return std::floor(length / BytesPerSecond * 1000);
}

void SayClip(Game& game, const std::string& path, double durationMs) {
    game.audio.Play(path);
    const double shownMs = std::clamp(durationMs, 0.0, double(std::numeric_limits<int>::max()));
    game.wndMain.ShowSubtitle(ClipWords(path), static_cast<int>(shownMs));
}

bool PlaySoundId(Game& game, int16_t id, SoundRequest request) {
    SoundState& sound = game.world.sound;
    if (request != SoundRequest::Forced && sound.Conversation.active)
        return false;
    if (sound.SoundBusyMs > 0)
        return false;
    const SoundRec& entry = sound.Sounds(id);
    if (!entry.path.empty())
        SayClip(game, entry.path, entry.durationMs);
    // A clip too long for the 16-bit busy time holds the gate for as long as it can.
    sound.SoundBusyMs = ToInt16(std::min(entry.durationMs, LongestGateMs));
    return true;
}
