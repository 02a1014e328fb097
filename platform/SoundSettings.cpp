#include "SoundSettings.h"

#include <QStandardPaths>
#include <algorithm>

namespace {

QString UsersSettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/orvane/settings.ini";
}

QString OnOff(bool on) {
    return on ? "on" : "off";
}

} // namespace

// Whatever the file holds is read with care: a volume out of range is brought back into it.
SoundSettings::SoundSettings(const QString& file)
    : file_(file.isEmpty() ? UsersSettingsFile() : file, QSettings::IniFormat),
      volume_(std::clamp(file_.value("sound/volume", 100).toInt(), 0, 100)),
      soundOn_(file_.value("sound/on", true).toBool()),
      effectsOn_(file_.value("sound/effects", true).toBool()),
      subtitlesOn_(file_.value("sound/subtitles", true).toBool()) {}

QString SoundSettings::TakeKey(int qtKey) {
    QString said;
    switch (qtKey) {
    case Qt::Key_F2:
        soundOn_ = !soundOn_;
        said = soundOn_ ? QString("Sound on, volume %1%").arg(volume_) : "Sound off";
        break;
    case Qt::Key_F3:
    case Qt::Key_F4:
        volume_ = std::clamp(volume_ + (qtKey == Qt::Key_F3 ? -VolumeStep : VolumeStep), 0, 100);
        soundOn_ = true; // a player turning it up or down wants to hear it
        said = QString("Volume %1%").arg(volume_);
        break;
    case Qt::Key_F5:
        effectsOn_ = !effectsOn_;
        said = "Effects " + OnOff(effectsOn_);
        break;
    case Qt::Key_F6:
        subtitlesOn_ = !subtitlesOn_;
        said = "Subtitles " + OnOff(subtitlesOn_);
        break;
    default:
        return {};
    }
    Save();
    emit changed();
    return said;
}

void SoundSettings::Save() {
    file_.setValue("sound/volume", volume_);
    file_.setValue("sound/on", soundOn_);
    file_.setValue("sound/effects", effectsOn_);
    file_.setValue("sound/subtitles", subtitlesOn_);
    file_.sync();
}
