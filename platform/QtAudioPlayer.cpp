#include "QtAudioPlayer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>
#include <QtEndian>
#include <cstdio>

namespace {

quint32 Le32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}
quint16 Le16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

} // namespace

QAudioFormat ReadWave(const QByteArray& file, QByteArray& samples) {
    QAudioFormat format;
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return {};
    // Chunks follow one another, each an id, a length and its bytes padded to an even length.
    for (qsizetype at = 12; at + 8 <= file.size();) {
        const QByteArray id = file.mid(at, 4);
        const qsizetype length = Le32(file, at + 4);
        const qsizetype body = at + 8;
        if (length > file.size() - body)
            return {}; // a chunk that runs past the end of the file
        if (id == "fmt " && length >= 16) {
            const quint16 encoding = Le16(file, body), channels = Le16(file, body + 2);
            const quint32 rate = Le32(file, body + 4);
            const quint16 bits = Le16(file, body + 14);
            if (encoding != 1 || channels < 1 || channels > 2 || rate < 1000 || rate > 192000 ||
                (bits != 8 && bits != 16))
                return {};
            format.setSampleRate(static_cast<int>(rate));
            format.setChannelCount(channels);
            format.setSampleFormat(bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
        } else if (id == "data" && format.isValid()) {
            samples = file.mid(body, length);
            return format;
        }
        at = body + length + (length & 1);
    }
    return {};
}

QtAudioPlayer::QtAudioPlayer() : silent_(QMediaDevices::audioOutputs().isEmpty()) {
    if (silent_)
        std::fputs("Orvane: no audio output found; the game plays on without sound.\n", stderr);
}

QtAudioPlayer::~QtAudioPlayer() {
    Stop();
}

const QtAudioPlayer::Clip& QtAudioPlayer::Loaded(const std::string& path) {
    auto found = clips_.find(path);
    if (found != clips_.end())
        return found->second;
    Clip clip;
    QFile file(QString::fromStdString(path));
    if (file.open(QIODevice::ReadOnly))
        clip.format = ReadWave(file.readAll(), clip.samples);
    return clips_.emplace(path, std::move(clip)).first->second;
}

void QtAudioPlayer::Preload(const std::string& path) {
    if (!silent_)
        Loaded(path);
}

void QtAudioPlayer::Stop() {
    if (playing_)
        playing_->stop();
    playing_.reset();
    playingSamples_.close();
}

void QtAudioPlayer::Play(const std::string& path) {
    if (silent_)
        return;
    Stop();
    const Clip& clip = Loaded(path);
    if (!clip.format.isValid())
        return; // a file it cannot play stays silent
    playingSamples_.setData(clip.samples);
    playingSamples_.open(QIODevice::ReadOnly);
    playing_ = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), clip.format);
    playing_->start(&playingSamples_); // the sink pulls the samples as it plays; nothing waits
}
