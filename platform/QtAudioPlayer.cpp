#include "QtAudioPlayer.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <cstdio>

QtAudioPlayer::QtAudioPlayer() : silent_(QMediaDevices::audioOutputs().isEmpty()) {
    if (silent_)
        std::fputs("Orvane: no audio output found; the game plays on without sound.\n", stderr);
}

QtAudioPlayer::~QtAudioPlayer() = default;

QSoundEffect& QtAudioPlayer::Effect(const std::string& path) {
    std::unique_ptr<QSoundEffect>& effect = effects_[path];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        // Loads in the background; a file it cannot play simply stays silent.
        effect->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    }
    return *effect;
}

void QtAudioPlayer::Preload(const std::string& path) {
    if (!silent_)
        Effect(path);
}

void QtAudioPlayer::Play(const std::string& path) {
    if (silent_)
        return;
    QSoundEffect& effect = Effect(path);
    if (playing_ != nullptr)
        playing_->stop();
    playing_ = &effect;
    effect.play(); // a clip still loading starts as soon as it is ready
}
