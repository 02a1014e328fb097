#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The game's sound as one stream: the voice clip of the moment and the battle's effects, mixed
// sample by sample at one rate, mono, 16 bits. The sound server asks for the stream ahead of time
// and plays it later, by however much latency it has; because the mix is one stream, what the
// server holds is always played whole, and a clip that follows another starts where the other
// ended, never over its tail.
//
// Each sound starts at a place in the stream, counted in samples from the stream's start: the
// player puts a sound asked for between two of the server's reads as far into the next read as it
// came after the last one, so the stream keeps the spacing in time of what the game asked for (a
// clip asked for once the one before has had its length starts after that one's last sample) and
// the sounds of many quick shots never pile up at the start of one read.
//
// One voice at a time: a new voice takes the place of the one still sounding from its start on,
// as a new clip stops the old one. Effects sound beside the voice, at most
// MostEffects at once (a further one drops the oldest), ducked while a voice sounds so that the
// radio stays clear. The sum is limited softly, so that many sounds at once never wrap or crack.
class AudioMixer {
public:
    using Samples = std::shared_ptr<const std::vector<int16_t>>;
    static constexpr int Rate = 22050;
    static constexpr size_t MostEffects = 8;
    // The effects' share while a voice sounds, and how fast it moves there and back, per sample.
    static constexpr float DuckedGain = 0.35f;
    static constexpr float DuckStep = 1.0f / 1200; // about 55 ms from full to ducked

    // `at`: where in the stream the sound starts; one already passed starts at the next sample.
    void PlayVoice(Samples clip, uint64_t at);
    void PlayEffect(Samples clip, uint64_t at);
    void PlayVoice(Samples clip) { PlayVoice(std::move(clip), position_); }
    void PlayEffect(Samples clip) { PlayEffect(std::move(clip), position_); }

    // The stream's samples so far: where the next one mixed stands.
    uint64_t Position() const { return position_; }

    // The player's settings: the volume of everything (0 to 1), and the effects on or off.
    void SetVolume(float volume);
    void SetEffectsOn(bool on) { effectsOn_ = on; }

    // The next `count` samples of the stream.
    void Mix(int16_t* out, size_t count);

    // Whether anything is still to be played, or waits to start.
    bool Sounding() const {
        return voice_.clip != nullptr || !effects_.empty() || !waiting_.empty();
    }

private:
    struct Playing {
        Samples clip;
        size_t at = 0;
    };
    struct Waiting {
        Samples clip;
        uint64_t at;
        bool voice;
    };
    static float Next(Playing& playing);
    void Start(Waiting& sound);
    void StartWhatIsDue();
    void LetEndedEffectsGo();
    float MixOne();

    Playing voice_;
    std::vector<Playing> effects_; // oldest first
    std::vector<Waiting> waiting_; // in the order asked for, which is the order of `at`
    uint64_t position_ = 0;
    float volume_ = 1;
    bool effectsOn_ = true;
    float effectsGain_ = 1; // moves towards DuckedGain while a voice sounds
};
