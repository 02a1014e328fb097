#pragma once

#include "AudioMixer.h"
#include "ports/Ports.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QElapsedTimer>
#include <QIODevice>
#include <QTimer>
#include <map>
#include <memory>
#include <string>

class QAudioSink;

// The game's sound through Qt's audio output: the voice clips and the battle's effects mixed into
// one stream (AudioMixer), which the sound server plays as it asks for it. A new voice clip stops
// the one still playing where the stream stands, so a clip the game lets follow another is heard
// after the other's last sample, whatever latency the server adds. Each clip's samples are read
// once and kept. The stream runs while there is something to play and stops a few seconds after,
// once the server has had it all. With no audio output the player stays silent and says so once.
class QtAudioPlayer : public AudioPlayer {
public:
    // `bufferMs`: how far ahead of the server the stream is asked for, as the server sets it
    // unless given.
    explicit QtAudioPlayer(int bufferMs = 0);
    ~QtAudioPlayer() override;
    void Preload(const std::string& path) override;
    void Play(const std::string& path) override;
    void PlayEffect(const std::string& path) override;

    // The player's settings: how loud everything is (0 to 1), and whether effects sound.
    void SetVolume(float volume) { mixer_.SetVolume(volume); }
    void SetEffectsOn(bool on) { mixer_.SetEffectsOn(on); }

private:
    // What the sink pulls: the mix, for as long as it asks.
    class MixStream : public QIODevice {
    public:
        explicit MixStream(AudioMixer& mixer) : mixer_(mixer) {}
        bool isSequential() const override { return true; }
        qint64 bytesAvailable() const override { return 1 << 20; }
        // How long the mix has been silent, in samples.
        qint64 silentSamples = 0;
        // When the server last read the stream, on the player's clock, and where the stream
        // ended then.
        double lastReadAtMs = 0;
        uint64_t readEnd = 0;
        const QElapsedTimer* clock = nullptr;

    protected:
        qint64 readData(char* data, qint64 length) override;
        qint64 writeData(const char*, qint64) override { return -1; }

    private:
        AudioMixer& mixer_;
    };

    AudioMixer::Samples Loaded(const std::string& path);
    uint64_t StartPlace() const;
    uint64_t VoiceStartPlace(size_t samples);
    void Run();
    void StopWhenDone();

    const int bufferMs_;
    bool silent_ = false;
    std::map<std::string, AudioMixer::Samples> clips_;
    AudioMixer mixer_;
    QElapsedTimer clock_;
    // The last voice: when it was asked for, where it starts in the stream, and its length.
    struct {
        double askedAtMs = 0;
        uint64_t at = 0;
        size_t samples = 0;
    } lastVoice_;
    MixStream stream_{mixer_};
    std::unique_ptr<QAudioSink> sink_;
    QTimer idleCheck_;
};

// Reads a RIFF wave file of 8- or 16-bit PCM; an empty format when it is anything else.
QAudioFormat ReadWave(const QByteArray& file, QByteArray& samples);

// A wave file's samples as the mix takes them: mono, 16 bits, at the mix's rate.
std::vector<int16_t> MixSamples(const QAudioFormat& format, const QByteArray& samples);
