#include "Fakes.h"
#include "PlacedEnemy.h"
#include "core/Combat.h"
#include "core/Enemy.h"
#include "core/Tick.h"
#include "level/LevelFlow.h"
#include "platform/QtFiles.h"
#include "sound/ClipWords.h"
#include "sound/Conversation.h"
#include "sound/SoundTable.h"
#include "world/GameOdds.h"

#include <QtTest>

namespace {

// A single-player game whose clips are files of the given sizes (44100 bytes to the second),
// every other clip empty.
struct Sounding : TestGame {
    explicit Sounding(const std::map<std::string, int>& clipBytes = {}) {
        for (const auto& [name, bytes] : clipBytes)
            WriteClip(name, bytes);
        Begin(0.5);
    }
    std::string Clip(const std::string& name) const { return program.folder + "/" + name; }
    // What the player should have heard: the named clip of sound/, or nothing.
    std::vector<std::string> Played(const QString& clip) const {
        if (clip.isEmpty())
            return {};
        return {Clip("sound/" + clip.toStdString() + ".wav")};
    }
    void Ticks(int count) {
        for (int i = 0; i < count; ++i)
            GameTick(game);
    }
};

} // namespace

// The sound table, its measuring and the playback gate, and the clips the game asks for.
class SoundTableTest : public QObject {
    Q_OBJECT
private slots:
    void clipsAreMeasuredAt44100BytesASecond_data() {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("gateMs");
        QTest::newRow("one second") << 44100 << 1000;
        QTest::newRow("a byte short of it") << 44099 << 999;
        QTest::newRow("45 bytes") << 45 << 1;
        QTest::newRow("a bare header") << 44 << 0;
        QTest::newRow("too long for the gate") << 44100 * 33 << 32767;
    }
    void clipsAreMeasuredAt44100BytesASecond() {
        QFETCH(int, bytes);
        QFETCH(int, gateMs);
        Sounding s({{"sound/die.wav", bytes}});
        QVERIFY(PlaySoundId(s.game, Die, SoundRequest::NotForced));
        QCOMPARE(s.audio.played, std::vector<std::string>{s.Clip("sound/die.wav")});
        QCOMPARE(int(s.world.sound.SoundBusyMs), gateMs);
    }

    // What the radio says stands on the screen for as long as its clip plays; a refused request
    // shows nothing. Every clip of the game has its words.
    void theRadioIsSubtitledForTheClipsLength() {
        Sounding s({{"sound/youarealldeadmeat.wav", 44100 * 2}});
        QVERIFY(PlaySoundId(s.game, AllDeadMeat, SoundRequest::NotForced));
        QVERIFY(!PlaySoundId(s.game, GotThem, SoundRequest::NotForced)); // the gate is held
        const std::vector<std::pair<std::string, int>> shown{
            {"Sunhawk: You are all dead meat!", 2000}};
        QCOMPARE(s.wndMain.subtitles, shown);
        for (const std::string& clip : TestGame::ClipNames())
            QVERIFY2(!ClipWords(s.Clip(clip)).empty(), clip.c_str());
        QCOMPARE(ClipWords(s.Clip("sound/unknown.wav")), std::string());
    }

    void everyClipIsReadiedAtTheLevelStart() {
        Sounding s;
        for (const std::string& clip : TestGame::ClipNames())
            QVERIFY2(s.audio.preloaded.count(s.Clip(clip)), clip.c_str());
        QCOMPARE(s.world.sound.Sounds(16).path, std::string()); // no line 2-6
        QCOMPARE(s.world.sound.Sounds(36).path, s.Clip("sound/conversation/4-6.wav"));
        QCOMPARE(s.world.sound.Sounds(53).path, s.Clip("sound/argh2.wav"));
    }

    // A 1000 ms clip holds the gate for 20 ticks; one of 1234 ms for 25, leaving -16.
    void gateOpensTheTickTheClipEnds_data() {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("ticksHeld");
        QTest::addColumn<int>("left");
        QTest::newRow("1000 ms") << 44100 << 20 << 0;
        QTest::newRow("1234 ms") << 54420 << 25 << -16;
    }
    void gateOpensTheTickTheClipEnds() {
        QFETCH(int, bytes);
        QFETCH(int, ticksHeld);
        QFETCH(int, left);
        Sounding s({{"sound/gotthem.wav", bytes}});
        QVERIFY(PlaySoundId(s.game, GotThem, SoundRequest::NotForced));
        s.Ticks(ticksHeld - 1);
        QVERIFY(!PlaySoundId(s.game, SaveUs, SoundRequest::NotForced));
        QVERIFY(!PlaySoundId(s.game, ConversationLineId(0, 1),
                             SoundRequest::Forced)); // forced: still busy
        s.Ticks(1);
        QCOMPARE(int(s.world.sound.SoundBusyMs), left);
        QVERIFY(PlaySoundId(s.game, SaveUs, SoundRequest::NotForced));
        QCOMPARE(s.audio.played.size(), size_t(2));
    }

    void aRunningConversationHoldsBackEveryOtherClip() {
        Sounding s;
        StartConversation(s.world.sound.Conversation);
        QVERIFY(!PlaySoundId(s.game, GotThem, SoundRequest::NotForced)); // the gate itself is open
        QVERIFY(PlaySoundId(s.game, ConversationLineId(0, 2), SoundRequest::Forced));
        QCOMPARE(s.audio.played, std::vector<std::string>{s.Clip("sound/conversation/1-2.wav")});
    }

    void idsWithoutAClipAreAcceptedInSilence() {
        Sounding s({{"sound/everseenlevel2.wav", 44100 * 2}});
        s.world.sound.SoundBusyMs = -20;
        QVERIFY(PlaySoundId(s.game, 7, SoundRequest::NotForced));
        QVERIFY(s.audio.played.empty());
        QCOMPARE(s.world.sound.SoundBusyMs, int16_t(0));
        // From level 2 on, "ever seen level 2?" is silent but holds the gate as long as ever.
        s.world.Level = 2;
        s.random.otherwise = 0.5;
        StartLevel(s.game);
        QVERIFY(PlaySoundId(s.game, EverSeenLevel2, SoundRequest::NotForced));
        QVERIFY(s.audio.played.empty());
        QCOMPARE(s.world.sound.SoundBusyMs, int16_t(2000));
    }

    void missingClipEndsTheGameStartNamingIt() {
        TestGame t;
        t.files.contents.erase(t.ProgramFile("sound/conversation/3-2.wav"));
        t.random.otherwise = 0.5;
        t.guard.Run([&] { StartGame(t.game); });
        QCOMPARE(t.boxes.shown.size(), size_t(1));
        QVERIFY2(QString::fromStdString(t.boxes.shown[0]).endsWith("/sound/conversation/3-2.wav"),
                 t.boxes.shown[0].c_str());
        QCOMPARE(t.program.endedWith, 1);
    }

    // A ship's death: a roll of 3 picks the cry. A kill: a roll of 20, of which five speak.
    void deathsAndKillsAreAnsweredByVoices_data() {
        QTest::addColumn<bool>("death");
        QTest::addColumn<double>("roll");
        QTest::addColumn<QString>("clip"); // empty: nothing plays
        const auto cry = [](int face) { return DrawForFace(face, DeathCrySides); };
        const auto remark = [](int face) { return DrawForFace(face, KillRemarkSides); };
        QTest::newRow("death, roll 0") << true << cry(0) << "argh1";
        QTest::newRow("death, roll 2") << true << cry(2) << "argh3";
        QTest::newRow("kill, roll 0") << false << remark(0) << "gotthem";
        QTest::newRow("kill, roll 1") << false << remark(1) << "";
        QTest::newRow("kill, roll 4") << false << remark(4) << "die";
        QTest::newRow("kill, roll 8") << false << remark(8) << "saveus";
        QTest::newRow("kill, roll 12") << false << remark(12) << "youarealldeadmeat";
        QTest::newRow("kill, roll 16") << false << remark(16) << "ihaveawifeandchildren";
        QTest::newRow("kill, roll 19") << false << remark(19) << "";
        // Both edges of every face, for a die of 3 and of 20: a die one side larger or smaller
        // moves one of them onto another face.
        const char* const cries[] = {"argh1", "argh2", "argh3"};
        for (int face = 0; face < 3; ++face) {
            QTest::addRow("death, first of %d", face)
                << true << FirstDrawForFace(face, 3) << cries[face];
            QTest::addRow("death, last of %d", face)
                << true << LastDrawForFace(face, 3) << cries[face];
        }
        const char* const remarks[] = {"gotthem", "die", "saveus", "youarealldeadmeat",
                                       "ihaveawifeandchildren"};
        for (int face = 0; face < 20; face += 4) {
            const char* clip = remarks[face / 4];
            QTest::addRow("kill, first of %d", face) << false << FirstDrawForFace(face, 20) << clip;
            QTest::addRow("kill, last of %d", face) << false << LastDrawForFace(face, 20) << clip;
            if (face > 0)
                QTest::addRow("kill, last of %d", face - 1)
                    << false << LastDrawForFace(face - 1, 20) << "";
            QTest::addRow("kill, first of %d", face + 1)
                << false << FirstDrawForFace(face + 1, 20) << "";
        }
    }
    void deathsAndKillsAreAnsweredByVoices() {
        QFETCH(bool, death);
        QFETCH(double, roll);
        QFETCH(QString, clip);
        Sounding s;
        s.random.script = {roll};
        if (death) {
            s.world.Players(0).lives = 3;
            KillPlayer(s.game, 0);
        } else {
            PlaceEnemy(s.world, PlacedEnemy().Slot(1));
            DestroyEnemy(s.game, 1);
        }
        QCOMPARE(s.audio.played, s.Played(clip));
    }

    // A kill in the tick speaks only when its roll says so and the gate is open.
    void killInTheTickSpeaksOnlyThroughAnOpenGate_data() {
        QTest::addColumn<int>("busyMs");
        QTest::addColumn<double>("roll");
        QTest::addColumn<bool>("speaks");
        QTest::newRow("gate open, roll 0") << 0 << DrawForFace(0, KillRemarkSides) << true;
        QTest::newRow("gate open, roll 1") << 0 << DrawForFace(1, KillRemarkSides) << false;
        QTest::newRow("gate held, roll 0") << 500 << DrawForFace(0, KillRemarkSides) << false;
    }
    void killInTheTickSpeaksOnlyThroughAnOpenGate() {
        QFETCH(int, busyMs);
        QFETCH(double, roll);
        QFETCH(bool, speaks);
        Sounding s;
        // The level's third enemy: the enemy pass runs.
        PlaceEnemy(s.world, PlacedEnemy().Slot(3).Left(5000).Top(8000));
        SpawnPlayerLaser(s.world, 5300, 8200);
        s.world.sound.SoundBusyMs = static_cast<int16_t>(busyMs);
        s.random.script = {roll};
        s.Ticks(1);
        QCOMPARE(s.world.KillCount, int16_t(1));
        QCOMPARE(s.audio.played.size(), size_t(speaks ? 1 : 0));
    }

    // An enemy over a ship rolls 1 in 500 for chatter or the start of a conversation.
    // Rows by the face of the roll, drawn in the middle of the face and at both its edges; the
    // faces beside a speaking one are drawn at the edge that touches it.
    void chatterRoll_data() {
        QTest::addColumn<double>("draw");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<bool>("talk");
        const auto middle = [](int face) { return DrawForFace(face, ChatterSides); };
        QTest::newRow("98") << middle(ChatterShootThem) << "shootthem" << false;
        QTest::newRow("10") << middle(ChatterEverSeenLevel2) << "everseenlevel2" << false;
        QTest::newRow("20") << middle(ChatterLensFlare) << "doyoulikethelensflare" << false;
        QTest::newRow("100") << middle(ChatterConversation) << "" << true;
        QTest::newRow("99") << middle(99) << "" << false;
        const struct {
            int face;
            const char* clip;
            bool talk;
        } speaking[] = {{98, "shootthem", false},
                        {10, "everseenlevel2", false},
                        {20, "doyoulikethelensflare", false},
                        {100, "", true}};
        for (const auto& s : speaking) {
            QTest::addRow("first of %d", s.face)
                << FirstDrawForFace(s.face, 500) << s.clip << s.talk;
            QTest::addRow("last of %d", s.face) << LastDrawForFace(s.face, 500) << s.clip << s.talk;
            QTest::addRow("last of %d", s.face - 1)
                << LastDrawForFace(s.face - 1, 500) << "" << false;
            QTest::addRow("first of %d", s.face + 1)
                << FirstDrawForFace(s.face + 1, 500) << "" << false;
        }
    }
    void chatterRoll() {
        QFETCH(double, draw);
        QFETCH(QString, clip);
        QFETCH(bool, talk);
        Sounding s;
        // The level's third enemy, its centre over the ship, below it.
        PlaceEnemy(s.world, PlacedEnemy().Slot(3).Left(400).Top(9000));
        s.random.script = {draw};
        s.Ticks(1);
        QCOMPARE(s.audio.played, s.Played(clip));
        QCOMPARE(s.world.sound.Conversation.active, talk);
    }

    void shippedClipsAreAllThereAndShort() {
        TestGame t;
        QtFiles disk; // the clips as they ship, beside the built game
        GamePorts ports = t.ports;
        ports.files = &disk;
        Game game(t.world, ports, t.views);
        t.program.folder = ORVANE_PROGRAM_FOLDER;
        t.world.Level = 1;
        LoadSoundTable(game);
        int clips = 0;
        for (int id = 1; id <= 62; ++id) {
            const SoundRec& entry = t.world.sound.Sounds(id);
            if (entry.path.empty())
                continue;
            ++clips;
            QVERIFY2(entry.durationMs > 200 && entry.durationMs < 3000, entry.path.c_str());
        }
        QCOMPARE(clips, 36);
        QVERIFY(disk.Length(std::string(ORVANE_PROGRAM_FOLDER) + "/sound/calls/1.wav") > 44100);
    }
};

QTEST_GUILESS_MAIN(SoundTableTest)
#include "tst_soundtable.moc"
