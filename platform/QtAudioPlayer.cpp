#include "QtAudioPlayer.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

QtAudioPlayer::QtAudioPlayer() {
    if (!QMediaDevices::audioOutputs().isEmpty())
        effect_ = std::make_unique<QSoundEffect>();
}

QtAudioPlayer::~QtAudioPlayer() = default;

void QtAudioPlayer::Play(const std::string& path) {
    if (!effect_)
        return;
    effect_->stop();
    effect_->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    effect_->play(); // starts once the clip is loaded; a file it cannot play stays silent
}
