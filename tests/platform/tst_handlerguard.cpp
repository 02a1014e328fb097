/*
 * Runs handlers through the guard with the test fakes and checks what the player is shown. It
 * covers the exit code and whether the guard still runs later handlers after nothing, an overflow,
 * a platform error, an empty error or the program's end escapes. A last case re-enters the guard
 * while the first error's box is open.
 */
#include "Fakes.h"
#include "ports/HandlerGuard.h"

#include <QtTest>

// The guard at every handler: what escapes a handler, what the player sees and how the program
// ends. Each case has a fresh guard, so the cases run in any order.
class HandlerGuardTest : public QObject {
    Q_OBJECT
private slots:
    void whatEscapesAHandler_data() {
        QTest::addColumn<int>("escaping");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<int>("exitCode"); // -1: the program goes on
        QTest::newRow("nothing") << 0 << QStringList{} << -1;
        QTest::newRow("an overflow") << 1 << QStringList{"Overflow"} << 1;
        QTest::newRow("a platform error") << 2 << QStringList{"Subscript out of range: 9"} << 1;
        QTest::newRow("an error without text") << 3 << QStringList{"Unexpected error"} << 1;
        QTest::newRow("the end of the program") << 4 << QStringList{} << 0;
    }
    void whatEscapesAHandler() {
        QFETCH(int, escaping);
        QFETCH(QStringList, boxes);
        QFETCH(int, exitCode);
        // t bundles the guard, the boxes fake and the program fake that the checks read.
        TestGame t;
        t.guard.Run([&] {
            // Row 0 matches no case, so the handler simply returns.
            switch (escaping) {
            case 1:
                throw OverflowError();
            case 2:
                throw PlatformError("Subscript out of range: 9");
            case 3:
                // An error with empty text is shown as "Unexpected error" rather than as a blank
                // box.
                throw GameError("");
            case 4:
                t.program.End(0);
            }
        });
        QStringList shown;
        for (const std::string& text : t.boxes.shown)
            shown << QString::fromStdString(text);
        QCOMPARE(shown, boxes);
        QCOMPARE(t.program.endedWith, exitCode);
        bool ranAfter = false;
        // After any ending the guard refuses later handlers; only when nothing ended (-1) does
        // this one run.
        t.guard.Run([&] { ranAfter = true; });
        QCOMPARE(ranAfter, exitCode < 0);
    }

    void nothingRunsBehindTheReportAndASecondErrorShowsNoSecondBox() {
        TestGame t;
        bool ranBehind = false;
        // whileOpen runs while the first box is still open, so both nested Run calls happen behind
        // the report; neither handler may run, and the overflow may add no second box.
        t.boxes.whileOpen = [&](const std::string&) {
            t.guard.Run([&] { ranBehind = true; });
            t.guard.Run([] { throw OverflowError(); });
        };
        t.guard.Run([] { throw PlatformError("first"); });
        QVERIFY(!ranBehind);
        QCOMPARE(t.boxes.shown, std::vector<std::string>{"first"});
        QCOMPARE(t.program.endedWith, 1);
    }
};

QTEST_GUILESS_MAIN(HandlerGuardTest)
#include "tst_handlerguard.moc"
