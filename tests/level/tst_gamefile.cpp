#include "Fakes.h"
#include "LevelSource.h"
#include "core/GameStart.h"
#include "level/GameFile.h"
#include "level/LevelFlow.h"
#include "level/Scripts.h"
#include "sound/Conversation.h"

#include <QtTest>
#include <fstream>

namespace {

// The 57-byte file: level 1 starts with three enemy kinds and ends at its 10th kill; level 2's
// entry lies past the end of the file.
std::string FiftySevenBytes() {
    return HeaderBytes(50, 46, 1) + RecordBytes(StartSet(14, 3)) + RecordBytes(KillAdvance(10)) +
           Int32LE(777) + Int32LE(24) + Int32LE(2);
}

std::vector<std::string> Boxes(const TestGame& t) {
    return t.boxes.shown;
}

// kind, trigger, action, variable, value
QString Described(const ScriptInstr& instr) {
    return QString("%1 %2 %3 %4 %5")
        .arg(instr.kind)
        .arg(instr.trigger)
        .arg(instr.action)
        .arg(instr.variable)
        .arg(instr.value);
}

QByteArray Bytes(const std::string& bytes) {
    return QByteArray::fromStdString(bytes);
}

// The filed instructions, start ones first, as "start VAR=VALUE" and "kill TRIGGER".
QStringList Filed(const ScriptState& scripts) {
    QStringList filed;
    for (int n = 1; n <= scripts.InitScriptCount; ++n)
        filed << QString("start %1=%2")
                     .arg(scripts.InitScripts(n).variable)
                     .arg(scripts.InitScripts(n).value);
    for (int n = 1; n <= scripts.KillScriptCount; ++n)
        filed << QString("kill %1").arg(scripts.KillScripts(n).trigger);
    return filed;
}

} // namespace

// Reading arcade.dat: the header and its check, the level table and records, the forbidden codes.
class GameFileTest : public QObject {
    Q_OBJECT
private slots:
    void fiftySevenByteFilePlaysItsFirstLevel() {
        TestGame t;
        t.WriteGameFile(FiftySevenBytes());
        t.Begin(0.5);
        QCOMPARE(t.world.EnemyKinds, int16_t(3));
        QCOMPARE(t.world.scripts.InitScriptCount, int16_t(1));
        QCOMPARE(t.world.scripts.KillScriptCount, int16_t(1));
        QCOMPARE(t.world.scripts.KillScripts(1).trigger, 10);
        QCOMPARE(t.world.sound.ForbiddenCodes(1), 777);

        t.world.Level = 2;
        LoadLevelScripts(t.game);
        QCOMPARE(t.world.scripts.InitScriptCount, int16_t(0));
        QCOMPARE(t.world.scripts.KillScriptCount, int16_t(0));
    }

    void magicMustMatchExactly_data() {
        QTest::addColumn<QByteArray>("magic");
        QTest::newRow("seventh character not a blank") << QByteArray("KQGAMEX");
        QTest::newRow("lower case") << QByteArray("kqgame ");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("six bytes only") << QByteArray("KQGAME");
    }
    void magicMustMatchExactly() {
        QFETCH(QByteArray, magic);
        TestGame t;
        // A seven-character magic keeps the rest of a good file; shorter ones are the whole file.
        const std::string rest = magic.size() == 7 ? FiftySevenBytes().substr(7) : "";
        t.WriteGameFile(magic.toStdString() + rest);
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, StartGame(t.game));
        QCOMPARE(Boxes(t), std::vector<std::string>{"Corrupt game file!"});
        QCOMPARE(t.program.endedWith, 1);
        QVERIFY(t.wndMain.visible); // the game window is already up
    }

    void missingFileIsCreatedEmptyAndRejected() {
        TestGame t;
        t.files.contents.erase(t.ProgramFile("arcade.dat"));
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, StartGame(t.game));
        QCOMPARE(Boxes(t), std::vector<std::string>{"Corrupt game file!"});
        QCOMPARE(t.files.contents.at(t.ProgramFile("arcade.dat")), std::string());
    }

    // Each file is read as level `level`; the instructions filed are given as "start VAR=VALUE"
    // and "kill TRIGGER" in table order.
    void levelRecordsAreReadAsTheGameReadsThem_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("filed");
        const std::string record = RecordBytes(StartSet(14, 5));
        const int32_t table = GameFileHeaderSize + 1 + ScriptInstrSize;
        QTest::newRow("level 3's entry 16 bytes into the table")
            << Bytes(HeaderBytes(table, 1, 1) + record + Int32LE(0) + Int32LE(0) + Int32LE(0) +
                     Int32LE(0) + Int32LE(GameFileHeaderSize + 1) + Int32LE(1))
            << 3 << QStringList{"start 14=5"};
        const ScriptInstr junk{0, 99, 0, 14, 2};
        const ScriptInstr strange{200, 1, 0, 14, 2};
        QTest::newRow("other kinds skipped")
            << Bytes(GameFileBytes({{junk, StartSet(14, 4), strange, KillAdvance(3)}})) << 1
            << QStringList{"start 14=4", "kill 3"};
        // The entry is read at position 1, from the magic's own bytes; its offset points far past
        // the end, so every record reads as zeros and is skipped.
        QTest::newRow("table position 0") << Bytes(HeaderBytes(0, 1, 1)) << 1 << QStringList{};
        QTest::newRow("records at position 0 follow the entry")
            << Bytes(HeaderBytes(GameFileHeaderSize + 1, 1, 1) + Int32LE(0) + Int32LE(1) +
                     RecordBytes(StartSet(13, 1)))
            << 1 << QStringList{"start 13=1"};
        QTest::newRow("table past the end")
            << Bytes(HeaderBytes(1000000, 1, 1)) << 1 << QStringList{};
        QTest::newRow("a record cut short by the end, its missing bytes zeros")
            << Bytes(HeaderBytes(24, 1, 1) + Int32LE(32) + Int32LE(1) +
                     RecordBytes(StartSet(14, 0x105)).substr(0, ScriptInstrSize - 3))
            << 1 << QStringList{"start 14=5"};
        QTest::newRow("two billion records, one in the file")
            << Bytes(HeaderBytes(24, 1, 1) + Int32LE(32) + Int32LE(2000000000) +
                     RecordBytes(StartSet(14, 2)))
            << 1 << QStringList{"start 14=2"};
    }
    void levelRecordsAreReadAsTheGameReadsThem() {
        QFETCH(QByteArray, file);
        QFETCH(int, level);
        QFETCH(QStringList, filed);
        TestGame t;
        t.WriteGameFile(file.toStdString());
        ReadGameFile(t.game, "arcade.dat");
        t.world.Level = static_cast<int16_t>(level);
        LoadLevelScripts(t.game);
        QCOMPARE(Filed(t.world.scripts), filed);
    }

    void forbiddenCodesMustBeReadable_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("named");
        QTest::newRow("no codes") << 46 << 0 << "0 forbidden";
        QTest::newRow("negative count") << 46 << -5 << "-5 forbidden";
        QTest::newRow("more than 32767") << 46 << 32768 << "32768 forbidden";
        QTest::newRow("offset below 1") << 0 << 1 << "position 0";
    }
    void forbiddenCodesMustBeReadable() {
        QFETCH(int, offset);
        QFETCH(int, count);
        QFETCH(QString, named);
        TestGame t;
        std::string bytes = FiftySevenBytes();
        bytes.replace(15, 8, Int32LE(offset) + Int32LE(count));
        t.WriteGameFile(bytes);
        t.random.otherwise = 0.5;
        try {
            StartGame(t.game);
            QFAIL("the game must not start");
        } catch (const GameError& error) {
            QVERIFY2(QString(error.what()).contains(named), error.what());
        }
        QVERIFY(!t.MainAutomation.enabled);
    }

    void forbiddenCodesPastTheEndReadAsZero() {
        TestGame t;
        std::string bytes = FiftySevenBytes();
        bytes.replace(19, 4, Int32LE(4)); // four codes from position 46: three in the file
        t.WriteGameFile(bytes);
        t.Begin(0.5);
        QCOMPARE(t.world.sound.ForbiddenCodes(1), 777);
        QCOMPARE(t.world.sound.ForbiddenCodes(2), 24); // the level entry's bytes
        QCOMPARE(t.world.sound.ForbiddenCodes(3), 2);
        QCOMPARE(t.world.sound.ForbiddenCodes(4), 0);
    }

    // The arcade.dat the build ships, read by the game as its level source says: the levels of
    // their own, the last of them played again by the levels after it, and the forbidden radio
    // codes.
    void shippedFileReadsAsItsSourceSays() {
        std::ifstream sourceFile(ORVANE_SHIPPED_LEVELS);
        const LevelSet source = ParseLevelSource(sourceFile, "arcade.levels");
        QVERIFY(!source.levels.empty());
        QFile shipped(ORVANE_SHIPPED_DATA);
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        TestGame t;
        t.WriteGameFile(shipped.readAll().toStdString());
        ReadGameFile(t.game, "arcade.dat");
        InitConversations(t.game);
        // Every level of its own, the first two played again, one in the middle and the last.
        std::vector<size_t> levels;
        size_t own = 0;
        while (own < source.levels.size() && source.levels[own].playsAgain == 0)
            levels.push_back(++own);
        const size_t count = source.levels.size();
        for (size_t again : {own + 1, own + 2, (own + count) / 2, count})
            if (again > own && again <= count)
                levels.push_back(again);
        QVERIFY(levels.size() > own);
        for (size_t level : levels) {
            std::vector<ScriptInstr> starts, kills;
            for (const ScriptInstr& instr : source.RecordsOf(level))
                (instr.kind == StartInstruction ? starts : kills).push_back(instr);
            t.world.Level = static_cast<int16_t>(level);
            LoadLevelScripts(t.game);
            const ScriptState& read = t.world.scripts;
            QCOMPARE(size_t(read.InitScriptCount), starts.size());
            QCOMPARE(size_t(read.KillScriptCount), kills.size());
            for (size_t n = 1; n <= starts.size(); ++n)
                QCOMPARE(Described(read.InitScripts(long(n))), Described(starts[n - 1]));
            for (size_t n = 1; n <= kills.size(); ++n)
                QCOMPARE(Described(read.KillScripts(long(n))), Described(kills[n - 1]));
        }
        // Past the last level played again the table ends: a level without instructions.
        t.world.Level = static_cast<int16_t>(count + 1);
        LoadLevelScripts(t.game);
        QCOMPARE(Filed(t.world.scripts), QStringList{});
        // A level played again costs its 8-byte entry, not a copy of the records.
        QVERIFY2(shipped.size() < 9 * qint64(count), qPrintable(QString::number(shipped.size())));
        QCOMPARE(t.world.sound.ForbiddenCodes.Count(), source.forbiddenCodes.size());
        for (size_t i = 1; i <= source.forbiddenCodes.size(); ++i)
            QCOMPARE(t.world.sound.ForbiddenCodes(long(i)), source.forbiddenCodes[i - 1]);
        // Level 1 as the source has it: one enemy kind, holding fire, three lives, 12 kills.
        t.world.Level = 1;
        LoadLevelScripts(t.game);
        QCOMPARE(Described(t.world.scripts.InitScripts(1)), QString("11 0 0 14 1"));
        QCOMPARE(Described(t.world.scripts.KillScripts(1)), QString("12 12 3 0 0"));
    }
};

QTEST_GUILESS_MAIN(GameFileTest)
#include "tst_gamefile.moc"
