#include "Fakes.h"
#include "RealGameWindow.h"
#include "core/Combat.h"
#include "core/GameStart.h"
#include "core/Input.h"
#include "level/Interlude.h"
#include "net/GameLink.h"
#include "platform/InWindowBox.h"
#include "platform/PanelColours.h"
#include "platform/QtDialogs.h"
#include "platform/QtTimer.h"
#include "platform/SoundSettings.h"
#include "ui/MakerSite.h"
#include "windows/WndMain.h"
#include "windows/WndNetError.h"
#include "windows/WndNextLevel.h"
#include "windows/WndStartup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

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

// The steering keys and typed codes a player sends to the game window, or the pointer's clicks
// where it rests and its move to another point, both well inside the screen.
constexpr QPoint Resting(600, 300);
constexpr QPoint Pointer(500, 300);

// How long a quick tap of a key holds it down.
constexpr double TapMs = 40;

void SendToGameWindow(WndMain& window, const QString& input) {
    if (input == "Left")
        QTest::keyClick(&window, Qt::Key_Left);
    else if (input == "Right")
        QTest::keyClick(&window, Qt::Key_Right);
    else if (input == "Return")
        QTest::keyClick(&window, Qt::Key_Return);
    else if (input == "keypad Enter")
        QTest::keyClick(&window, Qt::Key_Enter, Qt::KeypadModifier);
    else if (input == "P")
        QTest::keyClick(&window, Qt::Key_P);
    else if (input == "Esc")
        QTest::keyClick(&window, Qt::Key_Escape);
    else if (input == "move")
        QTest::mouseMove(&window, Pointer);
    else if (input == "click")
        QTest::mouseClick(&window, Qt::LeftButton, {}, Resting);
    else if (input == "right click")
        QTest::mouseClick(&window, Qt::RightButton, {}, Resting);
    else
        QTest::keyClicks(&window, input); // a typed code
}

float Centre(const Sprite& ship) {
    return ship.Left + ship.Width / 2;
}

// A fresh game whose game window and interlude are the real ones (the tick timer and the sockets
// stay fakes), its spawn tables drawing 0.5. Its `game` hides the test game's own.
struct WithGameWindow : TestGame {
    WithGameWindow() { random.otherwise = 0.5; }
    GameViews RealViews() {
        GameViews real = views;
        real.wndMain = &window;
        real.wndNextLevel = &interlude;
        return real;
    }

    WndMain window{game, guard}; // keeps the game built below
    WndNextLevel interlude{game, guard, &window};
    Game game{world, ports, RealViews()};
};

// A stand-in for the full-screen game window: it holds the keyboard and counts the pointer's moves
// and clicks that reach it.
class GameWindowStandIn : public QWidget {
public:
    GameWindowStandIn() {
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setGeometry(0, 0, 1920, 1080);
    }
    int moves = 0, clicks = 0;
    QList<int> letGo; // the keys let go

protected:
    void keyReleaseEvent(QKeyEvent* event) override { letGo << event->key(); }
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

// The box drawn inside `host` now, the newest when several are up.
InWindowBox* BoxInside(QWidget& host) {
    const QList<InWindowBox*> boxes = host.findChildren<InWindowBox*>();
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

QStringList WordsOf(const QWidget& box) {
    QStringList words;
    for (const QLabel* label : box.findChildren<QLabel*>())
        words << label->text();
    return words;
}

// The colour of a grabbed picture at a point in its widget's own pixels, on any device pixel ratio.
QRgb At(const QImage& picture, QPoint point) {
    return picture.pixel((QPointF(point) * picture.devicePixelRatio()).toPoint());
}

// Whether any pixel of the picture has this colour, as the letters' full strokes have.
bool Shows(const QImage& picture, QRgb colour) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == colour)
                return true;
    return false;
}

// The whole screen in the windows' own pixels: 1920 x 1080, or less where the fonts' DPI scales
// everything up.
QRect ScreenArea() {
    return QGuiApplication::primaryScreen()->geometry();
}

// Our windows on the screen, apart from the stand-in's.
int OtherWindowsShown(const QWidget& host) {
    int shown = 0;
    for (const QWidget* window : QApplication::topLevelWidgets())
        shown += window != &host && window->isVisible();
    return shown;
}

} // namespace

// The Qt layer, offscreen on a 1920 x 1080 screen: the windows, the timers and the boxes.
class WindowsTest : public QObject {
    Q_OBJECT
private slots:
    void startupWindowCoversTheScreenUnderItsMenus() {
        TestGame t;
        WndStartup startup(t.game, t.guard);
        QCOMPARE(startup.windowTitle(), QString(".:: Orvane ::."));
        QCOMPARE(startup.geometry(), ScreenArea());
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
    }

    void menuEntriesStartGamesAndOpenTheSite() {
        TestGame t;
        t.random.otherwise = 0.5; // the spawn tables of both games
        WndStartup startup(t.game, t.guard);
        startup.show();
        startup.mi_Standalone_2PL->trigger();
        QVERIFY(!startup.isVisible());
        QVERIFY(t.world.Mode.twoPlayersOneComputer);
        QVERIFY(t.MainAutomation.enabled && t.wndMain.visible);
        startup.show();
        startup.mi_Standalone_1PL->trigger(); // clears the two-player mode again
        QVERIFY(!t.world.Mode.twoPlayersOneComputer && !t.world.Players(1).inGame);
        startup.mi_About_Tolvaris->trigger();
        QCOMPARE(t.browser.opened, std::vector<std::string>{MakerHomePage});
        startup.mi_Quit->trigger();
        QCOMPARE(t.program.endedWith, 0);
    }

    // The menus through their access keys: Alt and the letter of a menu, then the letters of its
    // entries, as a player without a mouse reaches every game, the about box and the web site.
    void accessKeysReachEveryMenuEntry_data() {
        QTest::addColumn<QString>("keys"); // Alt + the first, then each further one in the menus
        QTest::addColumn<QString>("effect");
        QTest::newRow("single player") << "GNS"
                                       << "single";
        QTest::newRow("two players on one computer") << "GNM1"
                                                     << "two";
        QTest::newRow("network game") << "GNMN"
                                      << "network";
        QTest::newRow("quit") << "GQ"
                              << "quit";
        QTest::newRow("about the game") << "AG"
                                        << "about";
        QTest::newRow("the maker's site") << "AT"
                                          << "site";
    }
    void accessKeysReachEveryMenuEntry() {
        QFETCH(QString, keys);
        QFETCH(QString, effect);
        TestGame t;
        t.random.otherwise = 0.5;                             // the spawn tables
        t.world.Mode.twoPlayersOneComputer = effect != "two"; // each entry sets the mode it plays
        WndStartup startup(t.game, t.guard);
        startup.show();
        QVERIFY(QTest::qWaitForWindowActive(&startup));
        QTest::keyClick(&startup, Qt::Key(keys[0].unicode()), Qt::AltModifier);
        for (const QChar key : keys.mid(1)) {
            QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key(key.unicode()));
        }
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr); // the menus closed
        const bool playing = effect == "single" || effect == "two";
        QCOMPARE(t.wndMain.visible && t.MainAutomation.enabled, playing);
        if (playing)
            QCOMPARE(t.world.Mode.twoPlayersOneComputer, effect == "two");
        QCOMPARE(t.wndNetwork.visible, effect == "network");
        QCOMPARE(t.wndAbout.visible, effect == "about");
        QCOMPARE(t.program.endedWith, effect == "quit" ? 0 : -1);
        QCOMPARE(t.browser.opened.size(), size_t(effect == "site"));
    }

    // Minimising the game pauses a game on one computer as P does; a network game goes on, as
    // the peer cannot wait. (Leaving for another program is tried on real desktops.)
    void minimisingPausesALocalGame_data() {
        QTest::addColumn<bool>("twoPlayers");
        QTest::addColumn<bool>("network");
        QTest::addColumn<bool>("pauses");
        QTest::newRow("single player") << false << false << true;
        QTest::newRow("two players on one computer") << true << false << true;
        QTest::newRow("network game") << false << true << false;
    }
    void minimisingPausesALocalGame() {
        QFETCH(bool, twoPlayers);
        QFETCH(bool, network);
        QFETCH(bool, pauses);
        WithGameWindow t;
        WndMain& window = t.window;
        t.world.Mode.twoPlayersOneComputer = twoPlayers;
        StartGame(t.game);
        t.world.Mode.networkGame = network;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.showMinimized();
        QTest::qWait(100);
        // Paused, and paused again for as long as the window stays minimised.
        QCOMPARE(!t.boxes.shown.empty(), pauses);
        for (const std::string& box : t.boxes.shown)
            QCOMPARE(box, std::string("PAUSE MODE"));
        QVERIFY(t.MainAutomation.enabled); // play goes on once the box is dismissed
    }

    // What each key, typed code, move and click on the game window does to the ships, the lasers,
    // the boxes and the windows; nothing else moves or fires. An arrow tapped moves ship 0 as far
    // as it was held, the pointer centres the mouse ship on itself.
    void inputsOnTheGameWindow_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("twoPlayers");
        QTest::addColumn<int>("mover");   // the ship that moves, or -1
        QTest::addColumn<float>("shift"); // by so many twips, or 0: to the pointer
        QTest::addColumn<int>("shooter"); // the ship a laser leaves, or -1
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("toTitle"); // the title window back, the game window gone
        const QStringList none;
        const float step = HeldArrowTwipsPerSecond * TapMs / 1000;
        QTest::newRow("Left") << "Left" << false << 0 << -step << -1 << none << false;
        QTest::newRow("Right") << "Right" << false << 0 << step << -1 << none << false;
        QTest::newRow("Right, two players") << "Right" << true << 0 << step << -1 << none << false;
        QTest::newRow("Return") << "Return" << false << -1 << 0.f << 0 << none << false;
        QTest::newRow("keypad Enter") << "keypad Enter" << false << -1 << 0.f << 0 << none << false;
        QTest::newRow("Return, two players") << "Return" << true << -1 << 0.f << 0 << none << false;
        QTest::newRow("P") << "P" << false << -1 << 0.f << -1 << QStringList{"PAUSE MODE"} << false;
        QTest::newRow("Esc") << "Esc" << false << -1 << 0.f << -1 << none << true;
        QTest::newRow("a letter") << "x" << false << -1 << 0.f << -1 << none << false;
        QTest::newRow("move") << "move" << false << 0 << 0.f << -1 << none << false;
        QTest::newRow("move, two players") << "move" << true << 1 << 0.f << -1 << none << false;
        QTest::newRow("click") << "click" << false << -1 << 0.f << 0 << none << false;
        QTest::newRow("right click") << "right click" << false << -1 << 0.f << 0 << none << false;
        QTest::newRow("click, two players") << "click" << true << -1 << 0.f << 1 << none << false;
        // The P of the first code is the pause key too.
        QTest::newRow("plumbo") << "plumbo" << false << -1 << 0.f << -1
                                << QStringList{"PAUSE MODE", "Debug mode enabled!"} << false;
        QTest::newRow("sturdyox") << "sturdyox" << false << -1 << 0.f << -1
                                  << QStringList{"CHEATER!"} << false;
        QTest::newRow("hazefy") << "hazefy" << false << -1 << 0.f << -1
                                << QStringList{"Stoned mode enabled!"} << false;
        QTest::newRow("HAZEFY") << "HAZEFY" << false << -1 << 0.f << -1
                                << QStringList{"Stoned mode enabled!"} << false;
    }
    void inputsOnTheGameWindow() {
        QFETCH(QString, input);
        QFETCH(bool, twoPlayers);
        QFETCH(int, mover);
        QFETCH(float, shift);
        QFETCH(int, shooter);
        QFETCH(QStringList, boxes);
        QFETCH(bool, toTitle);
        WithGameWindow t;
        WndMain& window = t.window;
        FakeFrameClock clock; // the key is let go the moment it is pressed
        window.UseClock(clock);
        World& world = t.world;
        world.Mode.twoPlayersOneComputer = twoPlayers;
        StartGame(t.game);
        world.sprites.Unit(1).Left = 13500; // apart from ship 0
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCoreApplication::processEvents();  // the look at a window shown while no window was active
        t.boxes.shown.clear();              // paused it
        QTest::mouseMove(&window, Resting); // where the player left the pointer
        const float before[] = {Centre(world.sprites.Unit(0)), Centre(world.sprites.Unit(1))};
        const int16_t slot = world.play.LaserSlot;

        if (input == "Left" || input == "Right") { // a tap: held a moment, then let go
            const Qt::Key arrow = input == "Left" ? Qt::Key_Left : Qt::Key_Right;
            QTest::keyPress(&window, arrow);
            clock.now += TapMs;
            QTest::keyRelease(&window, arrow);
        } else {
            SendToGameWindow(window, input);
        }

        for (int k = 0; k <= 1; ++k) {
            const float expected = k != mover   ? before[k]
                                   : shift != 0 ? before[k] + shift
                                                : float(Pointer.x() * 15); // 96 DPI
            QCOMPARE(Centre(world.sprites.Unit(k)), expected);
        }
        if (shooter < 0) {
            QCOMPARE(world.play.LaserSlot, slot);
        } else {
            QVERIFY(world.play.LaserSlot != slot);
            const Sprite& laser = world.sprites.img_plLaser(world.play.LaserSlot);
            const Sprite& ship = world.sprites.Unit(shooter);
            QVERIFY(laser.Visible);
            QCOMPARE(laser.Left, std::round(Centre(ship)));   // out of the middle of that ship
            QVERIFY(laser.Top >= ship.Top + ship.Height - 1); // below it, going down the screen
        }
        QStringList shown;
        for (const std::string& box : t.boxes.shown)
            shown << QString::fromStdString(box);
        QCOMPARE(shown, boxes);
        QCOMPARE(t.wndStartup.visible, toTitle);
        QCOMPARE(window.isVisible(), !toTitle);
        QCOMPARE(t.MainAutomation.enabled, !toTitle); // the world stands still on the title
        if (input == "plumbo")
            QVERIFY(world.DebugMode);
        if (input == "sturdyox") // a second ship comes into a single-player game
            QVERIFY(world.sprites.Unit(1).Visible && world.Players(1).alive);
        if (input.toLower() == "hazefy")
            QVERIFY(world.Players(0).swaying && world.Players(1).swaying);
    }

    // Whatever the desktop offers to close the game window ends the program, in every mode.
    void closingTheGameWindowEndsTheProgram() {
        WithGameWindow t;
        WndMain& window = t.window;
        t.world.Mode.networkGame = t.world.Mode.isHost = true;
        StartGame(t.game);
        window.close();
        QCOMPARE(t.program.endedWith, 0);
    }

    void gameWindowPaintsTheShipsOverTheBackground() {
        WithGameWindow t;
        WndMain& window = t.window;
        StartGame(t.game);
        QCOMPARE(window.geometry(), ScreenArea());
        QCOMPARE(window.windowTitle(), QString("Arcade game"));
        QImage frame(window.size(), QImage::Format_ARGB32);
        window.render(&frame);
        // The ship sits at Left 360, Top 200 twips: 24, 13 pixels, 60 x 66 pixels.
        int lit = 0;
        for (int y = 13; y < 13 + 66; ++y)
            for (int x = 24; x < 24 + 60; ++x)
                lit += qGray(frame.pixel(x, y)) > 100;
        QVERIFY2(lit > 200, "the ship should be drawn");
        // The sky reaches every corner of the screen.
        for (const QPoint corner :
             {QPoint(window.width() - 20, window.height() - 20), QPoint(window.width() - 20, 20),
              QPoint(20, window.height() - 20)})
            QVERIFY(frame.pixel(corner) != qRgb(0, 0, 0));
    }

    // The status corner over a game on the screen, the game over in the middle once the last
    // life is gone, and Esc from there to the title as ever.
    void statusCornerAndGameOverOnTheScreen() {
        WithGameWindow t;
        t.WriteGameFile(GameFileBytes({{StartSet(LivesVariable, 1), KillAdvance(12)}}));
        StartGame(t.game);
        QTRY_VERIFY(!t.window.StatusArea().isEmpty()); // taken once the game is set up
        const QRect corner = t.window.StatusArea();
        const QRect screen = ScreenArea();
        QVERIFY2(corner.left() < 20 && corner.bottom() > screen.height() - 20 &&
                     corner.width() < screen.width() / 4,
                 "a small status in the bottom left corner");
        QVERIFY(t.window.GameOverArea().isEmpty());
        const auto near = [](QRgb pixel, QRgb colour) {
            return qAbs(qRed(pixel) - qRed(colour)) + qAbs(qGreen(pixel) - qGreen(colour)) +
                       qAbs(qBlue(pixel) - qBlue(colour)) <
                   60;
        };
        const auto count = [&](const QImage& frame, const QRect& area, QRgb colour) {
            int found = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    found += near(frame.pixel(x, y), colour);
            return found;
        };
        QImage frame(t.window.size(), QImage::Format_ARGB32);
        t.window.render(&frame);
        QVERIFY2(count(frame, corner, qRgb(0x6c, 0xd0, 0xff)) > 30, "the Kestrel's lives in blue");

        KillPlayer(t.game, 0);
        SendToGameWindow(t.window, "x"); // a key: the next picture shows what changed
        QTRY_VERIFY(!t.window.GameOverArea().isEmpty());
        const QRect message = t.window.GameOverArea();
        const QPoint middle = ScreenArea().center();
        QVERIFY(qAbs(message.center().x() - middle.x()) <= 1 &&
                qAbs(message.center().y() - middle.y()) <= 2);
        t.window.render(&frame);
        QVERIFY2(count(frame, message, qRgb(0xff, 0xc8, 0x4a)) > 1000, "GAME OVER in gold");
        QVERIFY2(count(frame, message, PanelColours::HintLetters) > 50, "the way to the title");

        SendToGameWindow(t.window, "Esc");
        QVERIFY(!t.window.isVisible() && t.wndStartup.visible);
        StartGame(t.game); // a new game: its ship is back, and the message is gone
        QTRY_VERIFY(!t.window.StatusArea().isEmpty());
        QVERIFY(t.window.GameOverArea().isEmpty());
    }

    // The host's waiting line sits below the middle; the status stays clear of it on screens
    // small and large.
    void statusStaysClearOfTheWaitingLine_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("the whole screen") << QSize(1920, 1080);
        QTest::newRow("640 x 480") << QSize(640, 480);
        QTest::newRow("800 x 600") << QSize(800, 600);
        QTest::newRow("1280 x 1024") << QSize(1280, 1024);
        QTest::newRow("3840 x 2160") << QSize(3840, 2160);
    }
    void statusStaysClearOfTheWaitingLine() {
        QFETCH(QSize, size);
        WithGameWindow t;
        t.world.Mode = {false, true, true};
        StartGame(t.game);
        if (t.window.size() != size) {
            t.window.setWindowState(Qt::WindowNoState);
            t.window.resize(size);
        }
        QTRY_COMPARE(t.window.size(), size);
        t.window.SetWaitingLine(HostWaitingLine(GameLinkPort)); // laid out on this size
        QTRY_VERIFY(!t.window.StatusArea().isEmpty());
        const QRect status = t.window.StatusArea();
        const QRect line = t.window.WaitingLineArea();
        QVERIFY(!line.isEmpty());
        QVERIFY2(!status.intersects(line), qPrintable(QString("status %1,%2 %3x%4, line at %5-%6")
                                                          .arg(status.x())
                                                          .arg(status.y())
                                                          .arg(status.width())
                                                          .arg(status.height())
                                                          .arg(line.top())
                                                          .arg(line.bottom())));
        QVERIFY(t.window.rect().contains(status));
        QVERIFY(status.bottom() > size.height() * 9 / 10); // laid out on this size
    }

    void interludeIsCentredOnTheGameAndFitsItsCaption() {
        WithGameWindow t;
        t.window.show();
        WndNextLevel& interlude = t.interlude;
        t.world.Level = 2;
        CreateInterlude(t.game);
        QVERIFY(interlude.isVisible());
        QVERIFY(!interlude.isWindow()); // drawn inside the game window, above the game
        QCOMPARE(interlude.Caption(), QString("Well done! You're good enough for level  2 !"));
        // 4860 x 945 twips as the rules centre it, and below that a row for the countdown.
        QCOMPARE(interlude.size(), QSize(324, 93));
        QCOMPARE(interlude.pos(), QPoint(798, 509)); // 7627.5 twips rounds to 509 pixels
        QCOMPARE(interlude.msgTimer().Interval(), 16000);
        // The caption, as laid out in its label, keeps a margin from every edge of the window.
        const QLabel* label = interlude.findChild<QLabel*>();
        const QRect text = label->fontMetrics().boundingRect(
            label->contentsRect(), Qt::TextWordWrap | int(label->alignment()), label->text());
        const QRect inWindow = text.translated(label->pos());
        QVERIFY2(interlude.rect().adjusted(4, 4, -4, -4).contains(inWindow),
                 qPrintable(QString("caption at %1,%2 %3x%4")
                                .arg(inWindow.x())
                                .arg(inWindow.y())
                                .arg(inWindow.width())
                                .arg(inWindow.height())));
    }

    // Under the congratulation the interlude counts the last five seconds to the next level by its
    // timer (all three of a short interlude), starts over with a second level's timer, and the
    // count goes with the interlude.
    void interludeCountsDownToTheNextLevel() {
        WithGameWindow t;
        FakeFrameClock clock;
        WndNextLevel& interlude = t.interlude;
        interlude.UseClock(clock);
        StartGame(t.game);
        t.window.show();
        t.world.Level = 2;
        CreateInterlude(t.game);
        const double start = clock.now;
        clock.now = start + 10900;
        QTest::qWait(300); // the countdown has looked at the time
        QCOMPARE(interlude.Countdown(), QString());
        const QList<std::pair<double, QString>> long_ = {
            {11000, "Level 2 in 5"}, {14500, "Level 2 in 2"}, {15999, "Level 2 in 1"}};
        for (const auto& [after, words] : long_) {
            clock.now = start + after;
            QTRY_COMPARE(interlude.Countdown(), words);
        }
        // Below the congratulation, inside the panel.
        const QLabel* caption = interlude.findChildren<QLabel*>().first();
        const QLabel* countdown = interlude.findChildren<QLabel*>().last();
        const auto drawn = [](const QLabel* label) {
            return label->fontMetrics()
                .boundingRect(label->contentsRect(), Qt::TextWordWrap | int(label->alignment()),
                              label->text())
                .translated(label->pos());
        };
        QCOMPARE(countdown->text(), QString("Level 2 in 1"));
        QVERIFY(drawn(countdown).top() > drawn(caption).bottom());
        QVERIFY(interlude.rect().adjusted(4, 4, -4, -4).contains(drawn(countdown)));

        t.world.Level = 3; // a second advance in the same walk
        CreateInterlude(t.game);
        const double again = clock.now;
        QTRY_COMPARE(interlude.Countdown(), QString("Level 3 in 3"));
        clock.now = again + 1200;
        QTRY_COMPARE(interlude.Countdown(), QString("Level 3 in 2"));
        ResumeAfterInterlude(t.game); // what the interlude's timer does when it fires
        QVERIFY(!interlude.isVisible());
        QCOMPARE(interlude.Countdown(), QString());
        QTest::qWait(300);
        QCOMPARE(interlude.Countdown(), QString());
    }

    void keysOnTheInterlude_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("endedWith");
        QTest::newRow("a letter does nothing") << int(Qt::Key_A) << -1;
        QTest::newRow("Enter does nothing") << int(Qt::Key_Return) << -1;
        QTest::newRow("Esc ends the program") << int(Qt::Key_Escape) << 0;
    }
    // The keys reach the game window, which hands them to the interlude while it is up, also
    // after the player clicked on the game; the game itself plays none of them.
    void keysOnTheInterlude() {
        QFETCH(int, key);
        QFETCH(int, endedWith);
        WithGameWindow t;
        WndMain& window = t.window;
        WndNextLevel& interlude = t.interlude;
        StartGame(t.game);
        t.world.Level = 3;
        CreateInterlude(t.game);
        const int shots = t.world.play.LaserSlot;
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(100, 500));
        QTest::mouseClick(&interlude, Qt::LeftButton);
        QTest::keyClick(&window, Qt::Key(key));
        QCOMPARE(t.program.endedWith, endedWith);
        QCOMPARE(t.world.play.LaserSlot, shots); // neither the clicks nor Enter fired
    }

    void timerNeverReentersWhileOthersKeepTicking() {
        int entries = 0, depth = 0, deepest = 0, otherTicks = 0;
        TestGame t;
        QtTimer other(t.guard, [&] { ++otherTicks; });
        QtTimer timer(t.guard, [&] {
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

    // During play the boxes are drawn inside the game window, centred, with the program's caption:
    // no window of ours but the game window. The player answers them by the keys the game window
    // holds; the pointer's moves and clicks beside the buttons still reach the game.
    void boxesDuringPlayAreDrawnInsideTheGameWindow_data() {
        QTest::addColumn<bool>("question");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("answer");
        QTest::newRow("OK by Enter") << false << QList<int>{Qt::Key_Return} << true;
        QTest::newRow("OK by keypad Enter") << false << QList<int>{Qt::Key_Enter} << true;
        QTest::newRow("OK by Space") << false << QList<int>{Qt::Key_Space} << true;
        QTest::newRow("OK by Esc") << false << QList<int>{Qt::Key_Escape} << true;
        QTest::newRow("a letter does nothing, then Enter")
            << false << QList<int>{Qt::Key_X, Qt::Key_Return} << true;
        QTest::newRow("Yes by Enter") << true << QList<int>{Qt::Key_Return} << true;
        QTest::newRow("No by the arrow, then Enter")
            << true << QList<int>{Qt::Key_Right, Qt::Key_Return} << false;
        QTest::newRow("back to Yes by Tab and Shift+Tab")
            << true << QList<int>{Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Space} << true;
        QTest::newRow("No by Esc") << true << QList<int>{Qt::Key_Escape} << false;
        QTest::newRow("No by its letter") << true << QList<int>{Qt::Key_N} << false;
    }
    void boxesDuringPlayAreDrawnInsideTheGameWindow() {
        QFETCH(bool, question);
        QFETCH(QList<int>, keys);
        QFETCH(bool, answer);
        GameWindowStandIn game;
        game.show();
        QVERIFY(QTest::qWaitForWindowActive(&game));
        QtMessageBoxes boxes;
        boxes.DrawInside(game);
        QRect drawn;
        QStringList words;
        int otherWindows = -1;
        QTimer::singleShot(20, [&] {
            if (InWindowBox* box = BoxInside(game); box && !box->isWindow()) {
                drawn = box->geometry();
                words = WordsOf(*box);
                otherWindows = OtherWindowsShown(game);
                // Over the panel, beside its buttons.
                QTest::mouseMove(&game, drawn.topLeft() + QPoint(4, 4));
                QTest::mouseMove(&game, drawn.topLeft() + QPoint(9, 6));
                QTest::mouseClick(&game, Qt::LeftButton, {}, drawn.topLeft() + QPoint(9, 6));
            }
            for (const int key : keys)
                QTest::keyClick(&game, Qt::Key(key));
        });
        QTimer::singleShot(3000, &game, [&] { game.hide(); }); // should the keys miss it
        const bool answered = question ? boxes.YesNo("Come on?") : (boxes.Ok("Come on?"), true);
        QVERIFY(game.isVisible()); // the keys answered it
        QCOMPARE(answered, answer);
        QVERIFY(!BoxInside(game));
        QVERIFY((drawn.center() - game.rect().center()).manhattanLength() <= 2);
        QCOMPARE(words, (QStringList{"Arcade game", "Come on?"}));
        QCOMPARE(otherWindows, 0);
        QVERIFY(game.moves >= 1);
        QCOMPARE(game.clicks, 1);
    }

    // A key let go while a box is up reaches the game beneath it, so that an arrow held into the
    // pause stops the ship; the keys pressed stay the box's.
    void keysLetGoUnderABoxReachTheGame() {
        GameWindowStandIn game;
        game.show();
        QVERIFY(QTest::qWaitForWindowActive(&game));
        QtMessageBoxes boxes;
        boxes.DrawInside(game);
        QTimer::singleShot(20, [&] {
            QTest::keyRelease(&game, Qt::Key_Right);
            QTest::keyPress(&game, Qt::Key_Return);
        });
        QTimer::singleShot(3000, &game, [&] { game.hide(); }); // should the keys miss it
        boxes.Ok("PAUSE MODE");
        QVERIFY(game.isVisible());
        QCOMPARE(game.letGo, QList<int>{Qt::Key_Right});
    }

    // The boxes, the interlude and the notice are painted in the game's colours whatever colours
    // the desktop hands out: night blue within a pale edge, bright letters, and the chosen button
    // lit as the arrows move the choice.
    void panelsWearTheGamesColoursWhateverTheDesktop() {
        const QPalette desktops = QApplication::palette();
        const auto restore = qScopeGuard([&] { QApplication::setPalette(desktops); });
        QApplication::setPalette(QPalette(Qt::yellow, Qt::red)); // a desktop's loud theme
        using namespace PanelColours;

        GameWindowStandIn game;
        game.show();
        QVERIFY(QTest::qWaitForWindowActive(&game));
        QtMessageBoxes boxes;
        boxes.DrawInside(game);
        QList<QRgb> yesEdge, noEdge;
        QImage box;
        QTimer::singleShot(20, [&] {
            InWindowBox* shown = BoxInside(game);
            const QList<QPushButton*> buttons = shown->findChildren<QPushButton*>();
            const auto look = [&] {
                box = shown->grab().toImage();
                const auto edge = [&](const QPushButton* button) {
                    return At(box, {button->x(), button->geometry().center().y()});
                };
                yesEdge << edge(buttons.at(0));
                noEdge << edge(buttons.at(1));
            };
            look();
            QTest::keyClick(&game, Qt::Key_Right);
            look();
            QTest::keyClick(&game, Qt::Key_Return);
        });
        QTimer::singleShot(3000, &game, [&] { game.hide(); }); // should the keys miss it
        QVERIFY(!boxes.YesNo("Come on?"));
        QCOMPARE(yesEdge, (QList<QRgb>{ChosenButtonEdge, ButtonEdge}));
        QCOMPARE(noEdge, (QList<QRgb>{ButtonEdge, ChosenButtonEdge}));
        QCOMPARE(At(box, {0, 0}), PanelEdge);
        QCOMPARE(At(box, {3, 3}), Panel);
        QVERIFY(Shows(box, Letters));

        WithGameWindow t;
        StartGame(t.game);
        t.window.show();
        t.world.Level = 4;
        CreateInterlude(t.game);
        const QImage interlude = t.interlude.grab().toImage();
        QCOMPARE(At(interlude, {3, 3}), Panel);
        QVERIFY(Shows(interlude, Letters));

        WndNetError notice(&t.window);
        notice.Create();
        const QImage noticed = notice.grab().toImage();
        QCOMPARE(At(noticed, {3, 3}), Panel);
        QVERIFY(Shows(noticed, Letters));
    }

    // A box that opens while another is up (a kill's instruction during "CHEATER!", say) takes the
    // keys; the older one answers once the newer is gone. Hidden, the game window takes its boxes
    // with it.
    void theNewestBoxTakesTheKeysAndBoxesGoWithTheirWindow() {
        GameWindowStandIn game;
        game.show();
        QVERIFY(QTest::qWaitForWindowActive(&game));
        QtMessageBoxes boxes;
        boxes.DrawInside(game);
        QStringList order;
        QTimer::singleShot(20, [&] {
            QTimer::singleShot(20, [&] {
                QCOMPARE(WordsOf(*BoxInside(game)).last(), QString("second"));
                QTest::keyClick(&game, Qt::Key_Return);
            });
            boxes.Ok("second");
            order << "second";
            QCOMPARE(WordsOf(*BoxInside(game)).last(), QString("first"));
            game.hide();
        });
        boxes.Ok("first");
        order << "first";
        QCOMPARE(order, (QStringList{"second", "first"}));
        QVERIFY(!BoxInside(game));
    }

    // Leaving for another program pauses a game the player had; the pause is drawn inside the game
    // window and does not bring it back.
    void leavingTheGamePausesItInPlace() {
        WithGameWindow t;
        StartGame(t.game);
        QVERIFY(QTest::qWaitForWindowActive(&t.window));
        QVERIFY(t.boxes.shown.empty());
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QTRY_COMPARE(t.boxes.shown, std::vector<std::string>{"PAUSE MODE"});
        QVERIFY(elsewhere.isActiveWindow());
    }

    // The radio's words stand at the bottom centre, clear of the status corner, for their clip's
    // length; F6 turns them off, and the game window says so in their place.
    void subtitlesStandAtTheBottomForTheClipsLength() {
        WithGameWindow t;
        QTemporaryDir folder;
        SoundSettings settings(folder.filePath("settings.ini"));
        t.window.UseSoundSettings(settings);
        StartGame(t.game);
        QVERIFY(QTest::qWaitForWindowExposed(&t.window));
        QTRY_VERIFY(!t.window.StatusArea().isEmpty());
        t.window.ShowSubtitle("Kestrel: Got them!", 300);
        QCOMPARE(t.window.Subtitle(), QString("Kestrel: Got them!"));
        const QRect area = t.window.SubtitleArea();
        QVERIFY(qAbs(area.center().x() - t.window.width() / 2) <= 1);
        QVERIFY(area.bottom() > t.window.height() * 3 / 4 && area.bottom() < t.window.height());
        QVERIFY(!area.intersects(t.window.StatusArea()));
        QTRY_COMPARE_WITH_TIMEOUT(t.window.Subtitle(), QString(), 2000);
        QTest::keyClick(&t.window, Qt::Key_F6);
        QCOMPARE(t.window.Subtitle(), QString("Subtitles off"));
        t.window.ShowSubtitle("Kestrel: Got them!", 300);
        QCOMPARE(t.window.Subtitle(), QString("Subtitles off"));
        QVERIFY(t.boxes.shown.empty() && t.world.play.TypedKeys.empty()); // nothing else heard it
    }

    void boxesArePlainWithTheProgramsCaptionAndAnswer() {
        QtMessageBoxes boxes;
        QString caption;
        QMessageBox::Icon icon = QMessageBox::Warning;
        int width = 0, captionWidth = 0;
        QTimer::singleShot(50, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                caption = box->windowTitle();
                icon = box->icon();
                width = box->width();
                captionWidth = box->fontMetrics().horizontalAdvance(caption);
            }
        });
        AnswerNextBox(QMessageBox::Ok);
        boxes.Ok("PAUSE MODE");
        QCOMPARE(caption, QString("Arcade game"));
        // Room for the caption and a window manager's buttons in the title bar.
        QVERIFY2(width >= captionWidth + 150, qPrintable(QString::number(width)));
        QCOMPARE(icon, QMessageBox::NoIcon);
        AnswerNextBox(QMessageBox::No);
        QVERIFY(!boxes.YesNo("Download?"));
        AnswerNextBox(QMessageBox::Yes);
        QVERIFY(boxes.YesNo("Download?"));
    }

    // The real box in front of the guard: the world stands still behind it, the program ends with
    // 1 once it is dismissed, and nothing runs after. A fresh guard and program each time.
    void escapingErrorIsReportedInARealBoxAndEndsTheProgram() {
        for (int round = 1; round <= 2; ++round) {
            QtMessageBoxes boxes;
            FakeProgram program;
            HandlerGuard guard(boxes, program);
            QString reported;
            bool ranBehindTheBox = false;
            QTimer::singleShot(50, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    reported = box->text();
                    guard.Run([&] { ranBehindTheBox = true; }); // a tick behind the box
                    box->button(QMessageBox::Ok)->click();
                }
            });
            guard.Run([] { throw OverflowError(); });
            QCOMPARE(reported, QString("Overflow"));
            QVERIFY(!ranBehindTheBox);
            QCOMPARE(program.endedWith, 1);
            bool after = false;
            guard.Run([&] { after = true; });
            QVERIFY(!after);
        }
    }
};

QTEST_MAIN(WindowsTest)
#include "tst_windows.moc"
