#pragma once

#include "ports/Ports.h"

#include <QAudioFormat>
#include <QBuffer>
#include <QByteArray>
#include <map>
#include <memory>
#include <string>

class QAudioSink;

// Voice clips through Qt's audio output, one clip at a time: a new clip stops the one still
// playing. Each clip's samples are read once and kept, so a request plays without reading its
// file, and each play gets a fresh output stream: a stream reused clip after clip was seen to
// fall silent or stutter after a few minutes. With no audio output the player stays silent,
// says so once, and nothing waits for a clip that never ends.
class QtAudioPlayer : public AudioPlayer {
public:
    QtAudioPlayer();
    ~QtAudioPlayer() override;
    void Preload(const std::string& path) override;
    void Play(const std::string& path) override;

private:
    struct Clip {
        QAudioFormat format; // invalid when the file is no wave file we can play
        QByteArray samples;
    };
    const Clip& Loaded(const std::string& path);
    void Stop();

    bool silent_ = false;
    std::map<std::string, Clip> clips_;
    std::unique_ptr<QAudioSink> playing_;
    QBuffer playingSamples_;
};

// Reads a RIFF wave file of 8- or 16-bit PCM; an empty format when it is anything else.
QAudioFormat ReadWave(const QByteArray& file, QByteArray& samples);
