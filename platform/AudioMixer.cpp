#include "AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace {

// Up to this level the sum passes untouched; above it, it bends smoothly towards full scale and
// never past it.
constexpr float KneeLevel = 0.8f;

float Limited(float sum) {
    const float size = std::fabs(sum);
    if (size <= KneeLevel)
        return sum;
    const float room = 1 - KneeLevel;
    const float bent = KneeLevel + room * std::tanh((size - KneeLevel) / room);
    return std::copysign(bent, sum);
}

} // namespace

void AudioMixer::PlayVoice(Samples clip, uint64_t at) {
    // A voice asked for before one still waiting starts no later than it: the order stands.
    if (!waiting_.empty())
        at = std::max(at, waiting_.back().at);
    waiting_.push_back({std::move(clip), std::max(at, position_), true});
}

void AudioMixer::PlayEffect(Samples clip, uint64_t at) {
    if (!effectsOn_ || !clip || clip->empty())
        return;
    if (!waiting_.empty())
        at = std::max(at, waiting_.back().at);
    waiting_.push_back({std::move(clip), std::max(at, position_), false});
}

void AudioMixer::Start(Waiting& sound) {
    if (sound.voice) {
        voice_ = {std::move(sound.clip), 0};
        if (voice_.clip && voice_.clip->empty())
            voice_.clip.reset();
        return;
    }
    LetEndedEffectsGo(); // only those still sounding count towards the most at once
    if (effects_.size() >= MostEffects)
        effects_.erase(effects_.begin());
    effects_.push_back({std::move(sound.clip), 0});
}

void AudioMixer::StartWhatIsDue() {
    size_t due = 0;
    while (due < waiting_.size() && waiting_[due].at <= position_)
        Start(waiting_[due++]);
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(due));
}

void AudioMixer::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

// One sample of a clip, from -1 to 1; a clip played to its end lets go of its samples.
float AudioMixer::Next(Playing& playing) {
    if (!playing.clip)
        return 0;
    const float sample = (*playing.clip)[playing.at] / 32768.0f;
    if (++playing.at >= playing.clip->size())
        playing.clip.reset();
    return sample;
}

float AudioMixer::MixOne() {
    const bool speaking = voice_.clip != nullptr;
    float sum = Next(voice_);
    const float duck = speaking ? DuckedGain : 1;
    effectsGain_ += std::clamp(duck - effectsGain_, -DuckStep, DuckStep);
    float effects = 0;
    for (Playing& effect : effects_)
        effects += Next(effect);
    sum += effectsOn_ ? effects * effectsGain_ : 0;
    return Limited(sum * volume_);
}

void AudioMixer::Mix(int16_t* out, size_t count) {
    for (size_t i = 0; i < count; ++i, ++position_) {
        if (!waiting_.empty() && waiting_.front().at <= position_)
            StartWhatIsDue();
        out[i] = static_cast<int16_t>(std::lround(MixOne() * 32767));
    }
    LetEndedEffectsGo();
}

void AudioMixer::LetEndedEffectsGo() {
    effects_.erase(std::remove_if(effects_.begin(), effects_.end(),
                                  [](const Playing& effect) { return !effect.clip; }),
                   effects_.end());
}
