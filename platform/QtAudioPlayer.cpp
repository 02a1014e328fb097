#include "QtAudioPlayer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>
#include <QtEndian>
#include <algorithm>
#include <cstdio>

namespace {

// Little-endian numbers byte by byte: the callers have checked that the bytes are there.
quint32 Le32(const QByteArray& bytes, qsizetype at) {
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}
quint16 Le16(const QByteArray& bytes, qsizetype at) {
    return static_cast<quint16>(static_cast<unsigned char>(bytes.at(at)) |
                                static_cast<unsigned char>(bytes.at(at + 1)) << 8);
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

std::vector<int16_t> MixSamples(const QAudioFormat& format, const QByteArray& samples) {
    const int channels = format.channelCount();
    const int bytes = format.bytesPerSample();
    if (channels < 1 || bytes < 1 || format.sampleRate() < 1)
        return {};
    const qsizetype frames = samples.size() / (channels * bytes);
    const auto* data = reinterpret_cast<const unsigned char*>(samples.constData());
    // One frame as a sample from -32768 to 32767, its channels averaged.
    const auto frame = [&](qsizetype f) {
        int sum = 0;
        for (int c = 0; c < channels; ++c) {
            const unsigned char* at = data + (f * channels + c) * bytes;
            sum += bytes == 1 ? (at[0] - 128) * 256 : qFromLittleEndian<qint16>(at);
        }
        return sum / channels;
    };
    // To the mix's rate, each sample the nearest frame's: our own clips are at that rate already.
    const double step = double(format.sampleRate()) / AudioMixer::Rate;
    const auto count = static_cast<qsizetype>(double(frames) / step);
    std::vector<int16_t> mixed(static_cast<size_t>(std::max<qsizetype>(count, 0)));
    for (qsizetype i = 0; i < count; ++i)
        mixed[static_cast<size_t>(i)] =
            static_cast<int16_t>(frame(std::min(frames - 1, static_cast<qsizetype>(i * step))));
    return mixed;
}

qint64 QtAudioPlayer::MixStream::readData(char* data, qint64 length) {
    const qint64 samples = length / 2;
    silentSamples = mixer_.Sounding() ? 0 : silentSamples + samples;
    mixer_.Mix(reinterpret_cast<int16_t*>(data), static_cast<size_t>(samples));
    lastReadAtMs = clock ? clock->nsecsElapsed() / 1e6 : 0;
    readEnd = mixer_.Position();
    return samples * 2;
}

QtAudioPlayer::QtAudioPlayer(int bufferMs)
    : bufferMs_(bufferMs), silent_(QMediaDevices::audioOutputs().isEmpty()) {
    if (silent_)
        std::fputs("Orvane: no audio output found; the game plays on without sound.\n", stderr);
    clock_.start();
    stream_.clock = &clock_;
    idleCheck_.setInterval(1000);
    QObject::connect(&idleCheck_, &QTimer::timeout, [this] { StopWhenDone(); });
}

QtAudioPlayer::~QtAudioPlayer() {
    if (sink_)
        sink_->stop();
}

AudioMixer::Samples QtAudioPlayer::Loaded(const std::string& path) {
    auto found = clips_.find(path);
    if (found != clips_.end())
        return found->second;
    QByteArray samples;
    QFile file(QString::fromStdString(path));
    QAudioFormat format;
    if (file.open(QIODevice::ReadOnly))
        format = ReadWave(file.readAll(), samples);
    // A file it cannot play stays silent.
    auto clip = std::make_shared<const std::vector<int16_t>>(
        format.isValid() ? MixSamples(format, samples) : std::vector<int16_t>());
    return clips_.emplace(path, std::move(clip)).first->second;
}

void QtAudioPlayer::Preload(const std::string& path) {
    if (!silent_)
        Loaded(path);
}

void QtAudioPlayer::Play(const std::string& path) {
    if (silent_)
        return;
    const AudioMixer::Samples clip = Loaded(path);
    mixer_.PlayVoice(clip, VoiceStartPlace(clip->size()));
    Run();
}

void QtAudioPlayer::PlayEffect(const std::string& path) {
    if (silent_)
        return;
    mixer_.PlayEffect(Loaded(path), StartPlace());
    Run();
}

// A sound asked for now starts as far into the stream's next read as now is past the last one: the
// server reads the stream a good part of a second at a time, and a sound put at the start of the
// next read instead would start up to one read early against the one before it, cutting its tail,
// and the shots of a read would all sound at once. A stream not yet running starts with the sound.
uint64_t QtAudioPlayer::StartPlace() const {
    constexpr double LongestWaitMs = 2000; // should the server stop reading, sounds wait no longer
    if (!sink_ || stream_.readEnd == 0)
        return mixer_.Position();
    const double sinceMs =
        std::clamp(clock_.nsecsElapsed() / 1e6 - stream_.lastReadAtMs, 0.0, LongestWaitMs);
    return stream_.readEnd + static_cast<uint64_t>(sinceMs * AudioMixer::Rate / 1000);
}

// A voice asked for once the one before has had its whole length, as the game's gate counts it,
// starts no sooner than that one's last sample, wherever the server's reads fell meanwhile. One
// asked for sooner than that is meant to cut the one before, and does, where it is asked for.
uint64_t QtAudioPlayer::VoiceStartPlace(size_t samples) {
    constexpr double TickMs = 50; // the game's gate counts in ticks
    const double nowMs = clock_.nsecsElapsed() / 1e6;
    uint64_t at = StartPlace();
    const double lastLengthMs = lastVoice_.samples * 1000.0 / AudioMixer::Rate;
    if (lastVoice_.samples > 0 && nowMs - lastVoice_.askedAtMs >= lastLengthMs - TickMs)
        at = std::max(at, lastVoice_.at + lastVoice_.samples);
    lastVoice_ = {nowMs, at, samples};
    return at;
}

// The stream starts with the first sound and then runs on, silent between sounds, so that what
// follows joins it without a gap or a cut.
void QtAudioPlayer::Run() {
    if (sink_ || !mixer_.Sounding())
        return;
    QAudioFormat format;
    format.setSampleRate(AudioMixer::Rate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    sink_ = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
    if (bufferMs_ > 0)
        sink_->setBufferSize(format.bytesForDuration(qint64(bufferMs_) * 1000));
    stream_.silentSamples = 0;
    stream_.readEnd = 0;
    stream_.open(QIODevice::ReadOnly);
    sink_->start(&stream_); // the sink pulls the mix as it plays; nothing waits
    idleCheck_.start();
}

// A stream silent for longer than any server holds its sound has been heard whole: it stops, and
// costs nothing until the next sound.
void QtAudioPlayer::StopWhenDone() {
    constexpr qint64 QuietSamples = 4 * AudioMixer::Rate;
    if (!sink_ || stream_.silentSamples < QuietSamples)
        return;
    sink_->stop();
    sink_.reset();
    stream_.close();
    idleCheck_.stop();
}
