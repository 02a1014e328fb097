#include "Fakes.h"
#include "core/GameStart.h"
#include "core/WndMain.h"
#include "level/Interlude.h"
#include "level/WndNextLevel.h"
#include "platform/HandlerGuard.h"
#include "platform/QtDialogs.h"
#include "platform/QtTimer.h"
#include "ui/MakerSite.h"
#include "ui/WndStartup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QtTest>

namespace {

class RecordingBrowser : public Browser {
public:
    std::vector<std::string> opened;
    void Open(const std::string& url) override { opened.push_back(url); }
};

// Clicks a button of the next modal box once it is up.
void AnswerNextBox(QMessageBox::StandardButton button) {
    QTimer::singleShot(50, [button] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(button)->click();
    });
}

QStringList Captions(const QList<QAction*>& actions) {
    QStringList captions;
    for (const QAction* action : actions)
        captions << (action->isSeparator() ? "-" : action->text());
    return captions;
}

} // namespace

// The Qt layer, offscreen on a 1920 x 1080 screen: the windows, the timers and the boxes.
class WindowsTest : public QObject {
    Q_OBJECT
private slots:
    void startupWindowCoversTheScreenUnderItsMenus() {
        TestGame t;
        RecordingBrowser browser;
        WndStartup startup(t.game, browser);
        QCOMPARE(startup.windowTitle(), QString(".:: Orvane ::."));
        QCOMPARE(startup.geometry(), QRect(0, 0, 1920, 1080));
        QCOMPARE(t.world.BuildNumber, int16_t(10));
        const QList<QAction*> bar = startup.menuBar()->actions();
        QCOMPARE(Captions(bar), (QStringList{"&Game", "&About"}));
        const QList<QAction*> game = bar[0]->menu()->actions();
        QCOMPARE(Captions(game), (QStringList{"&New", "-", "&Quit"}));
        const QList<QAction*> fresh = game[0]->menu()->actions();
        QCOMPARE(Captions(fresh), (QStringList{"&Single-player game", "&Multi-player game"}));
        QCOMPARE(Captions(fresh[1]->menu()->actions()),
                 (QStringList{"Play with 2 players on &1 computer", "Play &network game"}));
        QCOMPARE(Captions(bar[1]->menu()->actions()),
                 (QStringList{"About the &game...", "-", "&Tolvaris on the web..."}));
        for (const QAction* action : game + fresh)
            QVERIFY(action->shortcut().isEmpty());
    }

    void menuEntriesStartGamesAndOpenTheSite() {
        TestGame t;
        RecordingBrowser browser;
        WndStartup startup(t.game, browser);
        startup.show();
        startup.mi_Standalone_2PL->trigger();
        QVERIFY(!startup.isVisible());
        QVERIFY(t.world.Mode.twoPlayersOneComputer);
        QVERIFY(t.MainAutomation.enabled && t.wndMain.visible);
        startup.show();
        startup.mi_Standalone_1PL->trigger(); // clears the two-player mode again
        QVERIFY(!t.world.Mode.twoPlayersOneComputer && !t.world.Players(1).inGame);
        startup.mi_About_Tolvaris->trigger();
        QCOMPARE(browser.opened, std::vector<std::string>{MakerHomePage});
        startup.mi_Quit->trigger();
        QCOMPARE(t.program.endedWith, 0);
    }

    void gameWindowPaintsTheShipsOverTheBackground() {
        TestGame t;
        WndMain window(t.game);
        t.game.wndMain = &window;
        StartGame(t.game);
        QCOMPARE(window.geometry(), QRect(0, 0, 1920, 1080));
        QCOMPARE(window.windowTitle(), QString("Arcade game"));
        QImage frame(window.size(), QImage::Format_ARGB32);
        window.render(&frame);
        // The ship sits at Left 360, Top 200 twips: 24, 13 pixels, 60 x 66 pixels.
        int lit = 0;
        for (int y = 13; y < 13 + 66; ++y)
            for (int x = 24; x < 24 + 60; ++x)
                lit += qGray(frame.pixel(x, y)) > 100;
        QVERIFY2(lit > 200, "the ship should be drawn");
        QCOMPARE(frame.pixel(1900, 1060), qRgb(0, 0, 0)); // beyond the background: black
    }

    void interludeIsCentredAndKeysEndTheProgram() {
        TestGame t;
        WndNextLevel interlude(t.game);
        t.game.wndNextLevel = &interlude;
        t.world.Level = 2;
        CreateInterlude(t.game);
        QVERIFY(interlude.isVisible());
        QCOMPARE(interlude.Caption(), QString("Well done! You're good enough for level  2 !"));
        QCOMPARE(interlude.size(), QSize(324, 63));
        QCOMPARE(interlude.pos(), QPoint(798, 509)); // 7627.5 twips rounds to 509 pixels
        QCOMPARE(interlude.msgTimer().Interval(), 16000);
        QTest::keyClick(&interlude, Qt::Key_A);
        QCOMPARE(t.program.endedWith, -1);
        QTest::keyClick(&interlude, Qt::Key_Escape);
        QCOMPARE(t.program.endedWith, 0);
    }

    void timerNeverReentersWhileOthersKeepTicking() {
        int entries = 0, depth = 0, deepest = 0, otherTicks = 0;
        QtTimer other([&] { ++otherTicks; });
        QtTimer timer([&] {
            ++entries;
            deepest = std::max(deepest, ++depth);
            if (entries == 1) { // a modal box would run a nested loop like this one
                QEventLoop nested;
                QTimer::singleShot(150, &nested, &QEventLoop::quit);
                nested.exec();
            }
            --depth;
        });
        timer.SetInterval(10);
        other.SetInterval(10);
        timer.SetEnabled(true);
        other.SetEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(entries >= 3, 2000);
        QCOMPARE(deepest, 1);
        QVERIFY(otherTicks >= 5); // they ticked during the nested loop too
        timer.SetEnabled(false);
        QVERIFY(!timer.Enabled());
    }

    void boxesCarryTheProgramsCaptionAndAnswer() {
        QtMessageBoxes boxes;
        QString caption;
        QTimer::singleShot(50, [&] {
            if (QWidget* box = QApplication::activeModalWidget())
                caption = box->windowTitle();
        });
        AnswerNextBox(QMessageBox::Ok);
        boxes.Ok("PAUSE MODE");
        QCOMPARE(caption, QString("Arcade game"));
        AnswerNextBox(QMessageBox::No);
        QVERIFY(!boxes.YesNo("Download?"));
        AnswerNextBox(QMessageBox::Yes);
        QVERIFY(boxes.YesNo("Download?"));
    }

    // Last: it ends the program's event loop for good.
    void escapingErrorIsReportedAndEndsTheProgram() {
        QString reported;
        bool duringBox = false;
        QTimer::singleShot(50, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                reported = box->text();
                Guarded([&] { duringBox = true; }); // a tick behind the box does nothing
                box->button(QMessageBox::Ok)->click();
            }
        });
        bool after = false;
        Guarded([] { throw OverflowError(); });
        QCOMPARE(reported, QString("Overflow"));
        QVERIFY(!duringBox);
        QVERIFY(ProgramEnding());
        QCOMPARE(ProgramExitCode(), 1);
        Guarded([&] { after = true; }); // handlers arriving later do nothing
        QVERIFY(!after);
    }
};

QTEST_MAIN(WindowsTest)
#include "tst_windows.moc"
