// The player's sound settings: the function keys that change them, and the settings file that
// keeps them across runs, read with care.

#include "platform/SoundSettings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class SoundSettingsTest : public QObject {
    Q_OBJECT
private slots:
    // Each key changes one setting and says so; the next run finds them as they were left.
    void keysChangeTheSettingsAndTheyLastAcrossRuns() {
        QTemporaryDir folder;
        const QString file = folder.filePath("orvane/settings.ini");
        {
            SoundSettings settings(file);
            QCOMPARE(settings.Loudness(), 1.0f); // everything on at first
            QVERIFY(settings.EffectsOn() && settings.SubtitlesOn());
            QSignalSpy changed(&settings, &SoundSettings::changed);
            const QList<std::pair<int, QString>> presses = {
                {Qt::Key_F2, "Sound off"},
                {Qt::Key_F2, "Sound on, volume 100%"},
                {Qt::Key_F4, "Volume 100%"},
                {Qt::Key_F3, "Volume 90%"},
                {Qt::Key_F3, "Volume 80%"},
                {Qt::Key_F5, "Effects off"},
                {Qt::Key_F6, "Subtitles off"},
                {Qt::Key_F2, "Sound off"},
                {Qt::Key_P, ""},
                {Qt::Key_F1, ""},
            };
            for (const auto& [key, said] : presses)
                QCOMPARE(settings.TakeKey(key), said);
            QCOMPARE(changed.count(), 8); // the keys that are not its own change nothing
            QCOMPARE(settings.Loudness(), 0.0f);
        }
        SoundSettings again(file);
        QCOMPARE(again.Volume(), 80);
        QVERIFY(!again.SoundOn() && !again.EffectsOn() && !again.SubtitlesOn());
        QCOMPARE(again.TakeKey(Qt::Key_F4), QString("Volume 90%")); // turning it up turns it on
        QCOMPARE(again.Loudness(), 0.9f);
    }

    // A settings file edited by hand, or broken, never gives a volume out of range.
    void aBrokenFileGivesSaneSettings_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("volume");
        QTest::newRow("too loud") << QByteArray("[sound]\nvolume=900\n") << 100;
        QTest::newRow("below silence") << QByteArray("[sound]\nvolume=-5\n") << 0;
        QTest::newRow("no number") << QByteArray("[sound]\nvolume=loud\n") << 0;
        QTest::newRow("not a settings file") << QByteArray("\x01\x02garbage\xff") << 100;
    }
    void aBrokenFileGivesSaneSettings() {
        QFETCH(QByteArray, text);
        QFETCH(int, volume);
        QTemporaryDir folder;
        QFile file(folder.filePath("settings.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        file.close();
        SoundSettings settings(file.fileName());
        QCOMPARE(settings.Volume(), volume);
    }
};

QTEST_GUILESS_MAIN(SoundSettingsTest)
#include "tst_soundsettings.moc"
