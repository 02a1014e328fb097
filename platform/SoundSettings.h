#pragma once

#include <QObject>
#include <QSettings>
#include <QString>

// The player's sound settings, kept across runs in a settings file of the user's configuration
// folder: the volume, the sound on or off, the battle's effects on or off, and the radio's
// subtitles on or off. Function keys change them during play (letters belong to the typed codes):
// F2 sound on or off, F3 quieter, F4 louder, F5 effects, F6 subtitles.
class SoundSettings : public QObject {
    Q_OBJECT
public:
    static constexpr int VolumeStep = 10; // percent

    // `file`: the settings file; empty for the user's own (orvane/settings.ini in their
    // configuration folder).
    explicit SoundSettings(const QString& file = {});

    int Volume() const { return volume_; } // 0 to 100
    bool SoundOn() const { return soundOn_; }
    bool EffectsOn() const { return effectsOn_; }
    bool SubtitlesOn() const { return subtitlesOn_; }
    // What the sound comes out at, from 0 to 1.
    float Loudness() const { return soundOn_ ? volume_ / 100.0f : 0.0f; }

    // Acts on one of its keys and says what it changed ("Volume 60%"); anything else is left
    // alone and answered with nothing.
    QString TakeKey(int qtKey);

signals:
    void changed();

private:
    void Save();

    QSettings file_;
    int volume_;
    bool soundOn_, effectsOn_, subtitlesOn_;
};
