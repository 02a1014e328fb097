#include "DataFileDumper.h"
#include "DataFileWriter.h"
#include "LevelSource.h"

#include <QElapsedTimer>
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
        const auto& records = levels.levels[0];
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
            << QStringList{"shorter than the 23-byte header", "no levels", "cannot be read"} << -1;
        QTest::newRow("wrong magic") << QByteArray(good).replace(0, 7, "KQGAMe ")
                                     << QStringList{"\"KQGAMe \"", "Corrupt game file!"} << 1;
        QTest::newRow("level table past the end")
            << Patched(good, 8, 5000) << QStringList{"ends with the file", "reads level 1"} << -1;
        QTest::newRow("two billion records")
            << Patched(good, TablePosition + 4, 2000000000)
            << QStringList{"2000000000 records", "more records than the 32767",
                           "1999999997 more records lie past the end"}
            << 1;
        QTest::newRow("two billion codes")
            << Patched(good, 20, 2000000000)
            << QStringList{"at most 32767 codes", "1999999991 more codes lie past the end"} << 1;
        QTest::newRow("records past the end")
            << Patched(good, TablePosition, 100000)
            << QStringList{"points past the end of the file, to 100000"} << -1;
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

        QElapsedTimer clock;
        clock.start();
        const QByteArray dumped = Dump(file);
        QVERIFY2(clock.elapsed() < 2000, "the dump must not walk the stored counts");
        QVERIFY(dumped.size() < 10000);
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

    // The shipped game: every level but the last ends, each later than the one before.
    void shippedLevelsEndAtGrowingKillCounts() {
        std::istringstream source(ShippedSource().toStdString());
        const LevelSet levels = ParseLevelSource(source, "arcade.levels");
        QVERIFY(levels.levels.size() >= 10);
        QVERIFY(!levels.forbiddenCodes.empty());
        int32_t lastEnd = 0;
        for (size_t level = 0; level < levels.levels.size(); ++level) {
            std::vector<int32_t> ends;
            for (const ScriptInstr& instr : levels.levels[level]) {
                if (instr.kind == KillInstruction && instr.action == AdvanceLevelAction) {
                    ends.push_back(instr.trigger);
                }
            }
            if (level + 1 == levels.levels.size()) {
                QVERIFY2(ends.empty(), "the last level never ends");
                continue;
            }
            QCOMPARE(ends.size(), size_t(1));
            QVERIFY2(ends[0] > lastEnd && ends[0] <= 500, qPrintable(QString::number(level + 1)));
            lastEnd = ends[0];
        }
    }
};

QTEST_GUILESS_MAIN(LevelDumpTest)
#include "tst_leveldump.moc"
