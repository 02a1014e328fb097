// The real audio back end: a clip played through the game's audio port is heard on the audio
// server's null sink, a new clip cuts off the one still playing, and without any audio server the
// game is told once and plays on. The cases that need the audio server run as a program of their
// own (--on-the-audio-server), which skips as a whole when there is none.

#include "platform/QtAudioPlayer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr const char* SilentChild = "--play-without-audio-server";
constexpr const char* OnTheAudioServer = "--on-the-audio-server";
const QString Clip = QStringLiteral(ORVANE_PROGRAM_FOLDER "/sound/youarealldeadmeat.wav");

// The loudness of 16-bit samples, from 0 (silence) to 1.
double Rms(const QByteArray& raw) {
    const qsizetype samples = raw.size() / 2;
    if (samples == 0)
        return 0;
    double sum = 0;
    for (qsizetype i = 0; i < samples; ++i) {
        int16_t sample;
        std::memcpy(&sample, raw.constData() + 2 * i, 2);
        sum += double(sample) * sample;
    }
    return std::sqrt(sum / double(samples)) / 32768;
}

// Run as a child with no audio server: one request, and how long it took.
int PlayWithoutAudioServer() {
    QtAudioPlayer player;
    QElapsedTimer clock;
    clock.start();
    player.Preload(Clip.toStdString());
    player.Play(Clip.toStdString());
    std::printf("%lld\n", static_cast<long long>(clock.elapsed()));
    return 0;
}

// A wave file: the RIFF header, the given chunks, and a data chunk of `samples`.
QByteArray Wave(quint16 encoding, quint16 channels, quint32 rate, quint16 bits,
                const QByteArray& samples, const QByteArray& extraChunk = {}) {
    const auto le32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    const auto le16 = [](quint16 v) {
        QByteArray b(2, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    const QByteArray fmt = "fmt " + le32(16) + le16(encoding) + le16(channels) + le32(rate) +
                           le32(rate * channels * bits / 8) + le16(channels * bits / 8) +
                           le16(bits);
    const QByteArray body =
        "WAVE" + fmt + extraChunk + "data" + le32(quint32(samples.size())) + samples;
    return "RIFF" + le32(quint32(body.size())) + body;
}

// `seconds` of a sine tone of the given peak (0 to 1), as our clips are: 22050 Hz, 16 bits, mono.
QByteArray Tone(double seconds, double peak, double hertz) {
    QByteArray samples;
    for (int i = 0; i < int(seconds * 22050); ++i) {
        const auto sample =
            qint16(std::lround(peak * 32767 * std::sin(2 * M_PI * hertz * i / 22050)));
        samples.append(reinterpret_cast<const char*>(&sample), 2);
    }
    return Wave(1, 1, 22050, 16, samples);
}

// How strongly a tone of `hertz` sounds (its peak, 0 to 1) in each tenth of a second of what the
// sink played. Telling the clips apart by pitch, not loudness, leaves the answer to what played,
// whatever the server's mixing and latency did to the levels.
std::vector<double> ToneByTenths(const QByteArray& raw, double hertz) {
    constexpr int TenthSamples = 2205;
    const double coefficient = 2 * std::cos(2 * M_PI * hertz / 22050);
    std::vector<double> strength;
    for (qsizetype at = 0; at + 2 * TenthSamples <= raw.size(); at += 2 * TenthSamples) {
        double previous = 0, beforeThat = 0; // the Goertzel filter's state
        for (int i = 0; i < TenthSamples; ++i) {
            int16_t sample;
            std::memcpy(&sample, raw.constData() + at + 2 * i, 2);
            const double now = sample / 32768.0 + coefficient * previous - beforeThat;
            beforeThat = previous;
            previous = now;
        }
        const double power =
            previous * previous + beforeThat * beforeThat - coefficient * previous * beforeThat;
        strength.push_back(2 * std::sqrt(std::max(power, 0.0)) / TenthSamples);
    }
    return strength;
}

// What the null sink plays, as the audio server's monitor of it records.
struct SinkRecorder {
    SinkRecorder() {
        const QByteArray sink = qgetenv("ORVANE_AUDIO_SINK");
        process.start("parec", {"-d", sink + ".monitor", "--latency-msec=50", "--raw",
                                "--format=s16le", "--rate=22050", "--channels=1"});
    }
    ~SinkRecorder() {
        process.terminate();
        process.waitForFinished();
    }
    QByteArray More() { return process.readAllStandardOutput(); }
    QProcess process;
};

} // namespace

class AudioTest : public QObject {
    Q_OBJECT
private slots:
    void waveFilesAreReadOrRefused_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("rate"); // 0: refused
        QTest::addColumn<int>("sampleBytes");
        const QByteArray pcm(100, '\x10');
        QTest::newRow("our clips: 22050 Hz, 16 bits, mono")
            << Wave(1, 1, 22050, 16, pcm) << 22050 << 100;
        QTest::newRow("8 bits, stereo") << Wave(1, 2, 44100, 8, pcm) << 44100 << 100;
        QTest::newRow("a chunk before the samples")
            << Wave(1, 1, 22050, 16, pcm, "LIST" + QByteArray("\x03\0\0\0abc\0", 8)) << 22050
            << 100;
        QTest::newRow("compressed") << Wave(2, 1, 22050, 16, pcm) << 0 << 0;
        QTest::newRow("24 bits") << Wave(1, 1, 22050, 24, pcm) << 0 << 0;
        QTest::newRow("no sample rate") << Wave(1, 1, 0, 16, pcm) << 0 << 0;
        QTest::newRow("cut short") << Wave(1, 1, 22050, 16, pcm).left(60) << 0 << 0;
        QTest::newRow("not a wave file") << QByteArray("ID3\x04 an mp3, say") << 0 << 0;
        QTest::newRow("empty") << QByteArray() << 0 << 0;
    }
    void waveFilesAreReadOrRefused() {
        QFETCH(QByteArray, file);
        QFETCH(int, rate);
        QFETCH(int, sampleBytes);
        QByteArray samples;
        const QAudioFormat format = ReadWave(file, samples);
        QCOMPARE(format.isValid() ? format.sampleRate() : 0, rate);
        QCOMPARE(format.isValid() ? int(samples.size()) : 0, sampleBytes);
    }

    void withoutAnAudioServerTheGameIsToldOnceAndPlaysOn() {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PULSE_SERVER", "unix:/nonexistent/orvane-no-audio");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {SilentChild});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitCode(), 0);
        const QString said = child.readAllStandardError();
        QCOMPARE(said.count("no audio output"), 1);
        const int requestMs = child.readAllStandardOutput().trimmed().toInt();
        QVERIFY2(requestMs < 100, qPrintable(QString::number(requestMs)));
    }
};

// The cases heard on the audio server's null sink. scripts/test starts an audio server and says so
// in ORVANE_AUDIO_SINK.
class AudioServerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("ORVANE_AUDIO_SINK"))
            QSKIP("no audio server was started for the tests (scripts/test starts one)");
    }

    void clipIsHeardOnTheAudioServer() {
        QtAudioPlayer player;
        player.Preload(Clip.toStdString());
        SinkRecorder recorder;
        QVERIFY2(recorder.process.waitForStarted(), "parec is missing");
        QTest::qWait(500); // the clip loads meanwhile
        const QByteArray before = recorder.More();
        player.Play(Clip.toStdString());
        // An idle null sink sends little; a playing one a second of sound a second.
        QByteArray during;
        QTRY_VERIFY_WITH_TIMEOUT((during += recorder.More()).size() >= 44100, 8000);
        qInfo("loudness before the clip %.4f, while it plays %.4f", Rms(before), Rms(during));
        QVERIFY(Rms(before) < 0.01);
        QVERIFY(Rms(during) > 0.03);
    }

    // A clip asked for once the one before has had its length is heard after that one's last
    // sample, however far ahead of the speaker the server holds the sound: here a second and a
    // half, as a desktop's sound server may. Two seconds at 440 Hz, then half a second at 660 Hz:
    // the first is heard whole, and the second after it.
    void aClipThatFollowsAnotherIsHeardAfterItsTail() {
        constexpr double FirstHz = 440, NextHz = 660, Heard = 0.1;
        QTemporaryDir folder;
        const std::string first = (folder.path() + "/first.wav").toStdString();
        const std::string next = (folder.path() + "/next.wav").toStdString();
        for (const auto& [path, tone] :
             {std::pair{first, Tone(2, 0.4, FirstHz)}, std::pair{next, Tone(0.5, 0.4, NextHz)}}) {
            QFile file(QString::fromStdString(path));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(tone) == tone.size());
        }
        QtAudioPlayer player(1500);
        player.Preload(first);
        player.Preload(next);
        SinkRecorder recorder;
        QVERIFY2(recorder.process.waitForStarted(), "parec is missing");
        QByteArray heard;
        QTRY_VERIFY((heard += recorder.More()).size() > 0); // it records from here on
        player.Play(first);
        QTest::qWait(2050); // its length, as the game's gate counts it
        player.Play(next);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                heard += recorder.More();
                const std::vector<double> tone = ToneByTenths(heard, NextHz);
                return std::count_if(tone.begin(), tone.end(),
                                     [&](double s) { return s > Heard; }) >= 5;
            }(),
            15000);
        const std::vector<double> firstTone = ToneByTenths(heard, FirstHz);
        const std::vector<double> nextTone = ToneByTenths(heard, NextHz);
        const auto loud = [&](double strength) { return strength > Heard; };
        const auto nextBegins =
            std::find_if(nextTone.begin(), nextTone.end(), loud) - nextTone.begin();
        const auto firstHeard =
            std::count_if(firstTone.begin(), firstTone.begin() + nextBegins, loud);
        QVERIFY2(firstHeard >= 19,
                 qPrintable(
                     QString("the first clip was heard for %1 of its 20 tenths").arg(firstHeard)));
    }

    // A long clip at 440 Hz, then a short one at 660 Hz: once the short one is heard the long one
    // is never heard again, though it had seconds left to play.
    void aNewClipCutsOffTheOneStillPlaying() {
        constexpr double LongHz = 440, ShortHz = 660, Heard = 0.1, Gone = 0.03;
        QTemporaryDir folder;
        const std::string longClip = (folder.path() + "/long.wav").toStdString();
        const std::string shortClip = (folder.path() + "/short.wav").toStdString();
        for (const auto& [path, tone] : {std::pair{longClip, Tone(20, 0.4, LongHz)},
                                         std::pair{shortClip, Tone(0.5, 0.4, ShortHz)}}) {
            QFile file(QString::fromStdString(path));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(tone) == tone.size());
        }
        QtAudioPlayer player;
        player.Preload(longClip);
        player.Preload(shortClip);
        SinkRecorder recorder;
        QVERIFY2(recorder.process.waitForStarted(), "parec is missing");
        player.Play(longClip);
        QByteArray heard;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                heard += recorder.More();
                const std::vector<double> tone = ToneByTenths(heard, LongHz);
                return !tone.empty() && tone.back() > Heard;
            }(),
            15000);

        player.Play(shortClip);
        heard.clear();
        // The short clip, then a second after its last tenth.
        const auto shortClipAndASecond = [&] {
            heard += recorder.More();
            const std::vector<double> tone = ToneByTenths(heard, ShortHz);
            const auto last = std::find_if(tone.rbegin(), tone.rend(),
                                           [&](double strength) { return strength > Heard; });
            return last != tone.rend() && last - tone.rbegin() >= 10;
        };
        QTRY_VERIFY_WITH_TIMEOUT(shortClipAndASecond(), 15000);
        const std::vector<double> shortTone = ToneByTenths(heard, ShortHz);
        const std::vector<double> longTone = ToneByTenths(heard, LongHz);
        const size_t first =
            size_t(std::find_if(shortTone.begin(), shortTone.end(),
                                [&](double strength) { return strength > Heard; }) -
                   shortTone.begin());
        // The tenth that holds the switch may hold both; every later one only the short clip.
        for (size_t tenth = first + 1; tenth < longTone.size(); ++tenth)
            QVERIFY2(longTone[tenth] < Gone,
                     qPrintable(QString("the long clip is heard %1 s after the short one began "
                                        "(strength %2)")
                                    .arg(double(tenth - first) / 10)
                                    .arg(longTone[tenth])));
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], SilentChild) == 0)
        return PlayWithoutAudioServer();
    if (argc >= 2 && std::strcmp(argv[1], OnTheAudioServer) == 0) {
        AudioServerTest test;
        argv[1] = argv[0];
        return QTest::qExec(&test, argc - 1, argv + 1);
    }
    AudioTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_audio.moc"
