// The real audio back end: a clip played through the game's audio port is heard on the audio
// server's null sink, and without any audio server the game is told once and plays on.

#include "platform/QtAudioPlayer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>
#include <cmath>
#include <cstring>

namespace {

constexpr const char* SilentChild = "--play-without-audio-server";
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

} // namespace

class AudioTest : public QObject {
    Q_OBJECT
private slots:
    // scripts/test starts an audio server with a null sink and says so in ORVANE_AUDIO_SINK.
    void clipIsHeardOnTheAudioServer() {
        const QByteArray sink = qgetenv("ORVANE_AUDIO_SINK");
        if (sink.isEmpty())
            QSKIP("no audio server was started for the tests (scripts/test starts one)");
        QtAudioPlayer player;
        player.Preload(Clip.toStdString());
        QProcess recorder;
        recorder.start("parec", {"-d", sink + ".monitor", "--latency-msec=50", "--raw",
                                 "--format=s16le", "--rate=22050", "--channels=1"});
        QVERIFY2(recorder.waitForStarted(), "parec is missing");
        QTest::qWait(500); // the clip loads meanwhile
        const QByteArray before = recorder.readAllStandardOutput();
        player.Play(Clip.toStdString());
        // An idle null sink sends little; a playing one a second of sound a second.
        QByteArray during;
        QTRY_VERIFY_WITH_TIMEOUT((during += recorder.readAllStandardOutput()).size() >= 44100,
                                 8000);
        recorder.terminate();
        QVERIFY(recorder.waitForFinished());
        qInfo("loudness before the clip %.4f, while it plays %.4f", Rms(before), Rms(during));
        QVERIFY(Rms(before) < 0.01);
        QVERIFY(Rms(during) > 0.03);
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

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], SilentChild) == 0)
        return PlayWithoutAudioServer();
    AudioTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_audio.moc"
