#include "DataFileDumper.h"
#include "DataFileWriter.h"
#include "Fakes.h"
#include "LevelSource.h"
#include "level/GameFile.h"
#include "level/Scripts.h"
#include "sound/Conversation.h"

#include <QProcess>
#include <QtTest>
#include <sstream>

namespace {

QByteArray Compile(const QByteArray& source) {
    std::istringstream stream(source.toStdString());
    const std::vector<uint8_t> bytes = WriteDataFile(ParseLevelSource(stream, "source.levels"));
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

QByteArray Dump(const QByteArray& file) {
    std::ostringstream text;
    DumpDataFile(std::vector<uint8_t>(file.begin(), file.end()), "arcade.dat", text);
    return QByteArray::fromStdString(text.str());
}

QByteArray Bytes(const std::string& bytes) {
    return QByteArray::fromStdString(bytes);
}

QByteArray Int32(qint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Overwrites the int32 at a position counted from 1, as the file's offsets count.
QByteArray Patched(QByteArray file, int position, qint32 value) {
    return file.replace(position - 1, 4, Int32(value));
}

// Header 1-23, the code 14200 at 24, two records at 28-49, the level table {28, 2} at 50-57.
const QByteArray GoodSource = "level 1\nstart enemy-kinds 3\nkill 10 advance\nforbidden 14200\n";
constexpr int TablePosition = 50;

const QByteArray EveryForm = R"(reserved -9
level 1
start enemy-kinds 1
start enemies-fire on
start variable 15 1    # undone by the level start, but stored as written
start variable 14 9
start variable 200 -3
start action 7
start advance
kill 0 kill-count -1
kill -1 flag3 2
kill 4 var10 -32768
record kind 11 trigger 5 action 0 variable 16 value 3
record kind 12 trigger 1 action 3 variable 2 value 0
record kind 0 trigger 0 action 0 variable 0 value 0
record kind 12 trigger 2 action 200 variable 0 value 1
level 2
level 3
kill 2147483647 lives 32767
forbidden 0 1 2 3 4 5 6 7 8
forbidden -2147483648
)";

// Levels played again, in runs and alone, between levels of their own; one plays a level that
// plays another in turn.
const QByteArray PlayedAgain = R"(level 1
start enemy-kinds 2
kill 10 advance
level 2 to 4 like level 1
level 5
kill 3 advance
level 6 like level 5
level 7 to 8 like level 2
level 9
forbidden 1
)";

// What the game reads of each level up to `levels`, and its forbidden codes, one line each.
QStringList GameReads(const QByteArray& file, int levels) {
    TestGame t;
    t.WriteGameFile(file.toStdString());
    ReadGameFile(t.game, "arcade.dat");
    InitConversations(t.game);
    QStringList read;
    for (int level = 1; level <= levels; ++level) {
        t.world.Level = static_cast<int16_t>(level);
        LoadLevelScripts(t.game);
        QString line = QString("level %1:").arg(level);
        const ScriptState& scripts = t.world.scripts;
        for (int n = 1; n <= scripts.InitScriptCount; ++n)
            line += QString(" s%1=%2")
                        .arg(scripts.InitScripts(n).variable)
                        .arg(scripts.InitScripts(n).value);
        for (int n = 1; n <= scripts.KillScriptCount; ++n) {
            const ScriptInstr& k = scripts.KillScripts(n);
            line +=
                QString(" k%1:%2/%3=%4").arg(k.trigger).arg(k.action).arg(k.variable).arg(k.value);
        }
        read << line;
    }
    QString codes = "codes:";
    for (size_t i = 1; i <= t.world.sound.ForbiddenCodes.Count(); ++i)
        codes += " " + QString::number(t.world.sound.ForbiddenCodes(long(i)));
    return read << codes;
}

QByteArray ShippedSource() {
    QFile file(ORVANE_SHIPPED_LEVELS);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The dump: compiled files print back to the same bytes, and damaged ones print sensibly.
class LevelDumpTest : public QObject {
    Q_OBJECT
private slots:
    void dumpCompilesBackToTheSameBytes_data() {
        QTest::addColumn<QByteArray>("source");
        QTest::newRow("shipped levels") << ShippedSource();
        QTest::newRow("every form") << EveryForm;
        QTest::newRow("small") << GoodSource;
        QTest::newRow("levels played again") << PlayedAgain;
    }
    void dumpCompilesBackToTheSameBytes() {
        QFETCH(QByteArray, source);
        QVERIFY(!source.isEmpty());
        const QByteArray bytes = Compile(source);
        const QByteArray dumped = Dump(bytes);
        QCOMPARE(Compile(dumped), bytes);
    }

    void dumpNamesWhatItCan() {
        const QByteArray dumped = Dump(Compile(EveryForm));
        for (const char* line :
             {"\nstart enemies-fire on\n", "\nstart variable 15 1\n", "\nstart variable 14 9\n",
              "\nstart action 7\n", "\nkill -1 flag3 2\n", "\nkill 2147483647 lives 32767\n",
              "\nrecord kind 12 trigger 1 action 3 variable 2 value 0\n", "\nreserved -9\n",
              "\nforbidden 0 1 2 3 4 5 6 7\nforbidden 8 -2147483648\n"}) {
            QVERIFY2(dumped.contains(line), line);
        }
    }

    // A run of entries that read an earlier level's records prints as one line naming the level
    // that printed them, and the game reads the compiled dump as it reads the file.
    void dumpSaysWhichLevelsPlayAnotherAgain() {
        const QByteArray bytes = Compile(PlayedAgain);
        const QByteArray dumped = Dump(bytes);
        for (const char* line : {"\nlevel 2 to 4 like level 1\n", "\nlevel 6 like level 5\n",
                                 "\nlevel 7 to 8 like level 1\n", "\nlevel 9\n"}) {
            QVERIFY2(dumped.contains(line), dumped.constData());
        }
        QCOMPARE(dumped.count("\nkill 10 advance\n"), 1);
        QCOMPARE(GameReads(Compile(dumped), 10), GameReads(bytes, 10));

        // Entries laid out by hand: level 3 reads level 1's records again, level 2 others.
        const int32_t table = GameFileHeaderSize + 1 + 4 * ScriptInstrSize;
        const QByteArray file = Bytes(HeaderBytes(table, table + 24, 1) +
                                      RecordBytes(StartSet(14, 2)) + RecordBytes(KillAdvance(4)) +
                                      RecordBytes(KillAdvance(6)) + RecordBytes(KillAdvance(8))) +
                                Int32(24) + Int32(2) + Int32(46) + Int32(2) + Int32(24) + Int32(2) +
                                Int32(14200);
        const QByteArray handDumped = Dump(file);
        QVERIFY2(handDumped.contains("\nlevel 3 like level 1\n"), handDumped.constData());
        QCOMPARE(GameReads(Compile(handDumped), 4), GameReads(file, 4));
    }

    // The example layout of the game's own documents: table last, forbidden list before it.
    void readsAFileLaidOutByHand() {
        const QByteArray file =
            QByteArray::fromHex("4B5147414D4520  32000000  00000000  2E000000  01000000"
                                "0B 00000000 00 0E 03000000"
                                "0C 0A000000 03 00 00000000"
                                "63000000"
                                "18000000 02000000");
        QCOMPARE(file.size(), 57);
        std::istringstream dumped(Dump(file).toStdString());
        const LevelSet levels = ParseLevelSource(dumped, "dump");
        QCOMPARE(levels.levels.size(), size_t(1));
        QCOMPARE(levels.forbiddenCodes, std::vector<int32_t>{99});
        const auto& records = levels.levels[0].records;
        QCOMPARE(records.size(), size_t(2));
        QCOMPARE(records[0].kind, StartInstruction);
        QCOMPARE(records[0].variable, uint8_t(14));
        QCOMPARE(records[0].value, 3);
        QCOMPARE(records[1].kind, KillInstruction);
        QCOMPARE(records[1].trigger, 10);
        QCOMPARE(records[1].action, AdvanceLevelAction);
    }

    void damagedFilesDumpQuicklyAndSensibly_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("mentions");
        QTest::addColumn<int>("levels"); // in the dump; -1 when it cannot compile back

        const QByteArray good = Compile(GoodSource);
        QTest::newRow("seven bytes")
            << QByteArray("KQGAME ")
            << QStringList{"shorter than the 23-byte header", "runs past the end of the file",
                           "cannot be read"}
            << -1;
        QTest::newRow("wrong magic") << QByteArray(good).replace(0, 7, "KQGAMe ")
                                     << QStringList{"\"KQGAMe \"", "Corrupt game file!"} << 1;
        QTest::newRow("level table past the end")
            << Patched(good, 8, 5000) << QStringList{"ends with the file", "reads level 1"} << -1;
        QTest::newRow("two billion records")
            << Patched(good, TablePosition + 4, 2000000000)
            << QStringList{"2000000000 records", "more records than the 32767 the game reads",
                           "32764 more of the records the game reads lie past the end"}
            << 1;
        QTest::newRow("two billion codes")
            << Patched(good, 20, 2000000000)
            << QStringList{"at most 32767 codes", "1999999991 more codes lie past the end"} << 1;
        QTest::newRow("records past the end")
            << Patched(good, TablePosition, 100000)
            << QStringList{"points past the end of the file, to 100000"} << 1;
        QTest::newRow("last record cut off")
            << Patched(good, TablePosition + 4, 3)
            << QStringList{"runs past the end of the file; its missing bytes read as 0"} << 1;
        QTest::newRow("records below position 1")
            << QByteArray("KQGAME ") + Int32(24) + Int32(0) + Int32(43) + Int32(1) + Int32(0) +
                   Int32(1) + QByteArray::fromHex("0C 03000000 03 00 00000000") + Int32(14200)
            << QStringList{"right after the entry", "\nkill 3 advance\n"} << 1;
    }
    void damagedFilesDumpQuicklyAndSensibly() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, mentions);
        QFETCH(int, levels);

        const QByteArray dumped = Dump(file);
        QVERIFY(dumped.size() < 10000); // a stored count is never walked beyond the file
        const QByteArray unwrapped = QByteArray(dumped).replace("\n# ", " ");
        for (const QString& mention : mentions) {
            QVERIFY2(unwrapped.contains(mention.toUtf8()), qPrintable(mention + "\n" + dumped));
        }
        std::istringstream source(dumped.toStdString());
        if (levels < 0) {
            QVERIFY_THROWS_EXCEPTION(SourceError, ParseLevelSource(source, "dump"));
        } else {
            QCOMPARE(ParseLevelSource(source, "dump").levels.size(), size_t(levels));
        }
    }

    // The shipped game: every level of its own ends, each later than the one before and within
    // the 500 enemies a level spawns; the last of them then plays again, level after level, up
    // to the last level the game can advance from.
    void shippedLevelsEndAndTheLastStandPlaysOn() {
        std::istringstream source(ShippedSource().toStdString());
        const LevelSet levels = ParseLevelSource(source, "arcade.levels");
        QVERIFY(!levels.forbiddenCodes.empty());
        size_t own = 0;
        int32_t lastEnd = 0;
        for (size_t level = 1; level <= levels.levels.size(); ++level) {
            const LevelBlock& block = levels.levels[level - 1];
            if (block.playsAgain != 0) {
                QCOMPARE(size_t(block.playsAgain), own);
                continue;
            }
            QCOMPARE(level, own + 1); // no level of its own among the ones played again
            own = level;
            std::vector<int32_t> ends;
            for (const ScriptInstr& instr : block.records) {
                if (instr.kind == KillInstruction && instr.action == AdvanceLevelAction) {
                    ends.push_back(instr.trigger);
                }
            }
            QCOMPARE(ends.size(), size_t(1));
            QVERIFY2(ends[0] > lastEnd && ends[0] <= 500, qPrintable(QString::number(level)));
            lastEnd = ends[0];
        }
        QVERIFY(own >= 10);
        // Level 32767 cannot advance: the game's level number stops there.
        QCOMPARE(levels.levels.size(), size_t(MaxLevelNumber - 1));
    }

    // Entries that make no sense are levels the game still reads: the walk goes on past them.
    void oddEntriesDoNotEndTheTable() {
        const QByteArray records =
            Bytes(RecordBytes(StartSet(14, 2)) + RecordBytes(KillAdvance(4)));
        const int32_t table = GameFileHeaderSize + 1 + 22;
        const QByteArray file = Bytes(HeaderBytes(table, table + 24, 1)) + records + Int32(1) +
                                Int32(-5) +                // level 1 counts -5 records
                                Int32(900000) + Int32(3) + // level 2's records lie past the end
                                Int32(24) + Int32(2) +     // level 3 is sound
                                Int32(14200);
        const QByteArray dumped = Dump(file);
        QVERIFY2(dumped.contains("counts -5 records, so the game reads none"), dumped.constData());
        QVERIFY2(dumped.contains("points past the end of the file, to 900000"), dumped.constData());
        QVERIFY2(dumped.contains("level 3\n"), dumped.constData());
        std::istringstream source(dumped.toStdString());
        QCOMPARE(ParseLevelSource(source, "dump").levels.size(), size_t(3));
        QCOMPARE(GameReads(Compile(dumped), 4), GameReads(file, 4));
    }

    // A level table placed below position 1 is read where the file stands, at its first byte, so
    // levels 1 to 3 come from the header's own bytes and level 4's entry is the header's reserved
    // field and forbidden offset: 40000 records, of which the game reads 32767.
    void dumpOfAFileLaidOutByHandReadsTheSameInTheGame() {
        QByteArray records;
        records += Bytes(RecordBytes(KillSet(8388608, 14, 2))); // an entry read here is empty
        for (int i = 1; i < 40000; ++i)
            records += Bytes(RecordBytes(i % 3 == 0   ? StartSet(14, 1 + i % 5)
                                         : i % 3 == 1 ? KillSet(i, 16, i % 100)
                                                      : KillSet(i, 13, i % 2)));
        const QByteArray file =
            Bytes(HeaderBytes(-12, 40000, 1)).replace(11, 4, Int32(24)) + records;
        const QByteArray dumped = Dump(file);
        QVERIFY2(dumped.contains("below 1; the game reads it at 1"), dumped.left(3000).constData());
        QVERIFY(QByteArray(dumped).replace("\n# ", " ").contains("prints those 32767 and stops"));
        QCOMPARE(dumped.count("\nkill ") + dumped.count("\nstart ") + dumped.count("\nrecord "),
                 32767);
        const QByteArray compiled = Compile(dumped);
        QCOMPARE(GameReads(compiled, 6), GameReads(file, 6));
    }

    void unreadableSourcesAreSaidToBeUnreadable_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("compile a folder") << "compile";
        QTest::newRow("dump a folder") << "dump";
    }
    void unreadableSourcesAreSaidToBeUnreadable() {
        QFETCH(QString, command);
        QTemporaryDir folder;
        QProcess tool;
        const QString output = folder.filePath("arcade.dat");
        tool.start(ORVANE_LEVELS_TOOL, command == "compile"
                                           ? QStringList{"compile", folder.path(), "-o", output}
                                           : QStringList{"dump", folder.path()});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 1);
        const QString said = tool.readAllStandardError();
        QVERIFY2(said.contains("cannot open it for reading"), qPrintable(said));
        QVERIFY(!QFile::exists(output));
    }
};

QTEST_GUILESS_MAIN(LevelDumpTest)
#include "tst_leveldump.moc"
