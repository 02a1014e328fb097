#include "DataFileWriter.h"
#include "LevelSource.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sstream>

namespace {

LevelSet Parse(const QByteArray& source) {
    std::istringstream stream(source.toStdString());
    return ParseLevelSource(stream, "test.levels");
}

QByteArray Compile(const QByteArray& source) {
    const std::vector<uint8_t> bytes = WriteDataFile(Parse(source));
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

// The compiler: the exact bytes it lays out, and the line it blames for a mistake.
class LevelCompileTest : public QObject {
    Q_OBJECT
private slots:
    void writesTheFileByteForByte() {
        const QByteArray source =
            "# two levels\n"
            "level 1\n"
            "start enemy-kinds 3   # the first three kinds\n"
            "kill 10 advance\n"
            "LEVEL 2\n"
            "kill 5 triple-shot on\n"
            "record kind 200 trigger -2 action 9 variable 250 value 2147483647\n"
            "reserved 7\n"
            "forbidden 14200 -1\n";
        // Written out field by field; fromHex skips the blanks.
        const QByteArray expected = QByteArray::fromHex(
            // header: magic, level table at 76, reserved 7, forbidden list at 24 with 2 codes
            "4B 51 47 41 4D 45 20  4C000000  07000000  18000000  02000000"
            // forbidden codes 14200 and -1 at 24
            "78370000  FFFFFFFF"
            // level 1 at 32: kind 11, trigger 0, action 0, variable 14, value 3
            "0B  00000000  00  0E  03000000"
            // kind 12, trigger 10, action 3, variable 0, value 0
            "0C  0A000000  03  00  00000000"
            // level 2 at 54: kind 12, trigger 5, action 0, variable 15, value 1
            "0C  05000000  00  0F  01000000"
            // the raw record: kind 200, trigger -2, action 9, variable 250, value 2147483647
            "C8  FEFFFFFF  09  FA  FFFFFF7F"
            // level table at 76: {32, 2}, {54, 2}
            "20000000 02000000  36000000 02000000");
        QCOMPARE(Compile(source).toHex(' '), expected.toHex(' '));
    }

    // A level played again is one more entry pointing at the records of the level it plays,
    // through a level that plays another in turn.
    void levelsPlayedAgainShareTheRecords() {
        const QByteArray source = "level 1\n"
                                  "kill 10 advance\n"
                                  "level 2 to 3 like level 1\n"
                                  "level 4 like level 3\n"
                                  "level 5\n"
                                  "forbidden 7\n";
        const QByteArray expected = QByteArray::fromHex(
            // header: magic, level table at 39, reserved 0, forbidden list at 24 with 1 code
            "4B 51 47 41 4D 45 20  27000000  00000000  18000000  01000000"
            "07000000"
            // level 1 at 28: kind 12, trigger 10, action 3
            "0C  0A000000  03  00  00000000"
            // level table at 39: levels 1 to 4 read the record at 28; level 5 has none
            "1C000000 01000000  1C000000 01000000  1C000000 01000000  1C000000 01000000"
            "27000000 00000000");
        QCOMPARE(Compile(source).toHex(' '), expected.toHex(' '));
        const LevelSet levels = Parse(source);
        QCOMPARE(levels.levels.size(), size_t(5));
        QCOMPARE(levels.levels[3].playsAgain, 1);
        QCOMPARE(levels.RecordsOf(4).size(), size_t(1));
        QVERIFY(levels.RecordsOf(5).empty());
    }

    void emptyLevelKeepsItsPlaceInTheTable() {
        const QByteArray bytes = Compile("level 1\nlevel 2\nkill 1 advance\nforbidden 1\n");
        // header 23 + one code 4 + one record 11 = 38, so the table begins at 39; both entries
        // point at 28, where level 2's record begins
        QCOMPARE(bytes.size(), 38 + 16);
        QCOMPARE(bytes.mid(38), QByteArray::fromHex("1C000000 00000000  1C000000 01000000"));
    }

    void namesAndRawFormsMeanTheSameVariable_data() {
        QTest::addColumn<QByteArray>("named");
        QTest::addColumn<QByteArray>("raw");
        QTest::newRow("switch on")
            << QByteArray("kill 1 triple-shot on") << QByteArray("kill 1 variable 15 1");
        QTest::newRow("switch off")
            << QByteArray("start enemies-fire off") << QByteArray("start variable 13 0");
        QTest::newRow("lives") << QByteArray("start lives 4") << QByteArray("start variable 16 4");
        QTest::newRow("flag") << QByteArray("start flag9 -5") << QByteArray("start variable 9 -5");
        QTest::newRow("advance") << QByteArray("kill 7 advance")
                                 << QByteArray(
                                        "record kind 12 trigger 7 action 3 variable 0 value 0");
        QTest::newRow("unknown action")
            << QByteArray("start action 5")
            << QByteArray("record kind 11 trigger 0 action 5 variable 0 value 0");
    }
    void namesAndRawFormsMeanTheSameVariable() {
        QFETCH(QByteArray, named);
        QFETCH(QByteArray, raw);
        const QByteArray frame = "level 1\n%1\nforbidden 1\n";
        QCOMPARE(Compile(QByteArray(frame).replace("%1", named)),
                 Compile(QByteArray(frame).replace("%1", raw)));
    }

    void mistakesNameTheirLine_data() {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("word");
        QTest::newRow("unknown variable")
            << QByteArray("level 1\nstart enemy-kinds 1\nstart bogus 3\n") << 3 << "bogus";
        QTest::newRow("unknown line") << QByteArray("level 1\nspawn 3\n") << 2 << "spawn";
        QTest::newRow("trigger beyond int32")
            << QByteArray("level 1\nkill 3000000000 advance\n") << 2 << "out of range";
        QTest::newRow("value beyond int32")
            << QByteArray("level 1\nstart flag1 -2147483649\n") << 2 << "out of range";
        QTest::newRow("byte beyond 255")
            << QByteArray("level 1\nrecord kind 256 trigger 0 action 0 variable 0 value 0\n") << 2
            << "out of range";
        QTest::newRow("not a number")
            << QByteArray("level 1\nkill ten advance\n") << 2 << "not a number";
        QTest::newRow("level skipped") << QByteArray("level 1\n\nlevel 3\n") << 3 << "out of order";
        QTest::newRow("level 1 missing") << QByteArray("# hello\nlevel 2\n") << 2 << "out of order";
        QTest::newRow("missing value")
            << QByteArray("level 1\nstart lives\n") << 2 << "missing value";
        QTest::newRow("missing record field")
            << QByteArray("level 1\nrecord kind 1 trigger 0 action 0 value 0\n") << 2 << "variable";
        QTest::newRow("word left over")
            << QByteArray("level 1\nkill 5 advance now\n") << 2 << "now";
        QTest::newRow("before any level") << QByteArray("start lives 3\n") << 1 << "level 1";
        QTest::newRow("after the forbidden list")
            << QByteArray("level 1\nforbidden 1\nkill 3 advance\n") << 3 << "forbidden";
        QTest::newRow("triple shot at start")
            << QByteArray("level 1\nstart triple-shot on\n") << 2 << "kill instruction";
        QTest::newRow("too many kinds")
            << QByteArray("level 1\nstart enemy-kinds 6\n") << 2 << "1 to 5";
        QTest::newRow("16-bit overflow")
            << QByteArray("level 1\nkill 2 var10 40000\n") << 2 << "16 bits";
        QTest::newRow("on for a number") << QByteArray("level 1\nstart lives on\n") << 2 << "lives";
        QTest::newRow("reserved twice")
            << QByteArray("reserved 1\nlevel 1\nreserved 2\n") << 3 << "twice";
        QTest::newRow("empty forbidden line")
            << QByteArray("level 1\nforbidden # none\n") << 2 << "forbidden code";
        QTest::newRow("no forbidden codes")
            << QByteArray("level 1\nkill 5 advance\n") << 2 << "no forbidden codes";
        QTest::newRow("range of levels of their own")
            << QByteArray("level 1\nkill 1 advance\nlevel 2 to 3\n") << 3 << "like level";
        QTest::newRow("level playing itself")
            << QByteArray("level 1\nkill 1 advance\nlevel 2 like level 2\n") << 3
            << "earlier level";
        QTest::newRow("level playing a later one")
            << QByteArray("level 1\nkill 1 advance\nlevel 2 to 4 like level 3\n") << 3
            << "earlier level";
        QTest::newRow("range ending before it starts")
            << QByteArray("level 1\nkill 1 advance\nlevel 2 to 1 like level 1\n") << 3
            << "out of range";
        QTest::newRow("range past the highest level")
            << QByteArray("level 1\nkill 1 advance\nlevel 2 to 32768 like level 1\n") << 3
            << "out of range";
        QTest::newRow("like without the word level")
            << QByteArray("level 1\nkill 1 advance\nlevel 2 like 1\n") << 3 << "expected 'level'";
        QTest::newRow("level after a range, out of order")
            << QByteArray("level 1\nkill 1 advance\nlevel 2 to 5 like level 1\nlevel 5\n") << 4
            << "the next level is 6";
        QTest::newRow("playing a level without instructions")
            << QByteArray("level 1\nlevel 2\nkill 1 advance\nlevel 3 like level 1\n") << 4
            << "no instructions";
        QTest::newRow("instruction for a level played again")
            << QByteArray("level 1\nkill 1 advance\nlevel 2 like level 1\nkill 5 advance\n") << 4
            << "played again";
        QTest::newRow("no levels")
            << QByteArray("# nothing yet\nforbidden 1\n") << 2 << "no levels";
    }
    void mistakesNameTheirLine() {
        QFETCH(QByteArray, source);
        QFETCH(int, line);
        QFETCH(QString, word);
        try {
            Parse(source);
            QFAIL("the source was accepted");
        } catch (const SourceError& mistake) {
            QCOMPARE(mistake.line(), line);
            const QString message = mistake.what();
            QVERIFY2(message.startsWith(QString("test.levels:%1: ").arg(line)),
                     qPrintable(message));
            QVERIFY2(message.contains(word), qPrintable(message));
        }
    }

    void toolWritesNothingOnAMistake() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString source = dir.filePath("bad.levels");
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("level 1\nkill 5 advance\nstart bogus 1\nforbidden 1\n");
        file.close();
        const QString output = dir.filePath("arcade.dat");

        QProcess tool;
        tool.start(ORVANE_LEVELS_TOOL, {"compile", source, "-o", output});
        QVERIFY(tool.waitForFinished(10000));
        QCOMPARE_NE(tool.exitCode(), 0);
        QVERIFY(tool.readAllStandardError().contains("bad.levels:3: "));
        QVERIFY(!QFile::exists(output));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"bad.levels"});
    }

    void toolCompilesAGoodSource() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray source = "level 1\nkill 5 advance\nforbidden 1\n";
        QFile file(dir.filePath("good.levels"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(source);
        file.close();
        const QString output = dir.filePath("out/arcade.dat");

        QProcess tool;
        tool.start(ORVANE_LEVELS_TOOL, {"compile", file.fileName(), "-o", output});
        QVERIFY(tool.waitForFinished(10000));
        QCOMPARE(tool.exitCode(), 0);
        QFile result(output);
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(result.readAll(), Compile(source));
    }
};

QTEST_GUILESS_MAIN(LevelCompileTest)
#include "tst_levelcompile.moc"
