#pragma once

#include "Ports.h"

#include <memory>

class QSoundEffect;

// One clip at a time: a new clip stops the one still playing. With no audio output the player
// stays silent, and nothing waits for a clip that never ends.
class QtAudioPlayer : public AudioPlayer {
public:
    QtAudioPlayer();
    ~QtAudioPlayer() override;
    void Play(const std::string& path) override;

private:
    std::unique_ptr<QSoundEffect> effect_;
};
