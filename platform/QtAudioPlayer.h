#pragma once

#include "Ports.h"

#include <map>
#include <memory>
#include <string>

class QSoundEffect;

// Voice clips through Qt's sound effects, one clip at a time: a new clip stops the one still
// playing. Each clip is loaded once and kept, so a request plays without reading its file. With
// no audio output the player stays silent, says so once, and nothing waits for a clip that never
// ends.
class QtAudioPlayer : public AudioPlayer {
public:
    QtAudioPlayer();
    ~QtAudioPlayer() override;
    void Preload(const std::string& path) override;
    void Play(const std::string& path) override;

private:
    QSoundEffect& Effect(const std::string& path);

    bool silent_ = false;
    std::map<std::string, std::unique_ptr<QSoundEffect>> effects_;
    QSoundEffect* playing_ = nullptr;
};
