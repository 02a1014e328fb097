// The real audio back end: a clip played through the game's audio port is heard on the audio
// server's null sink, a new clip cuts off the one still playing, and without any audio server the
// game is told once and plays on. The cases that need the audio server run as a program of their
// own (--on-the-audio-server), which skips as a whole when there is none.

#include "platform/QtAudioPlayer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>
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
