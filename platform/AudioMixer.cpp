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

void AudioMixer::PlayVoice(Samples clip) {
    voice_ = {std::move(clip), 0};
    if (voice_.clip && voice_.clip->empty())
        voice_.clip.reset();
}

void AudioMixer::PlayEffect(Samples clip) {
    if (!effectsOn_ || !clip || clip->empty())
        return;
    if (effects_.size() >= MostEffects)
        effects_.erase(effects_.begin());
    effects_.push_back({std::move(clip), 0});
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

void AudioMixer::Mix(int16_t* out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const bool speaking = voice_.clip != nullptr;
        float sum = Next(voice_);
        const float duck = speaking ? DuckedGain : 1;
        effectsGain_ += std::clamp(duck - effectsGain_, -DuckStep, DuckStep);
        float effects = 0;
        for (Playing& effect : effects_)
            effects += Next(effect);
        sum += effectsOn_ ? effects * effectsGain_ : 0;
        out[i] = static_cast<int16_t>(std::lround(Limited(sum * volume_) * 32767));
    }
    effects_.erase(std::remove_if(effects_.begin(), effects_.end(),
                                  [](const Playing& effect) { return !effect.clip; }),
                   effects_.end());
}
