// The front end's Qt windows offscreen: the news check against a small server in this process,
// the news label's text, and the about box with its film.

#include "Fakes.h"
#include "WindowLayout.h"
#include "core/FirstSteps.h"
#include "platform/QtScreen.h"
#include "windows/WndAbout.h"
#include "windows/WndStartup.h"

#include <QApplication>
#include <QMenuBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

constexpr int WaitMs = 5000;

// Answers the first request with these chunks, a little apart, then hangs up.
class NewsServerStandIn : public QObject {
public:
    explicit NewsServerStandIn(QStringList chunks) : chunks_(std::move(chunks)) {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* client = server_.nextPendingConnection();
            connect(client, &QTcpSocket::readyRead, this, [this, client] {
                request += client->readAll();
                if (request.endsWith("\r\n"))
                    Reply(client, 0);
            });
        });
    }
    NewsServer Address() const { return {"127.0.0.1", server_.serverPort()}; }
    QByteArray request;

private:
    void Reply(QTcpSocket* client, int n) {
        if (n == chunks_.size()) {
            client->disconnectFromHost();
            return;
        }
        client->write(chunks_[n].toLatin1());
        client->flush();
        QTimer::singleShot(80, this, [this, client, n] { Reply(client, n + 1); });
    }
    QTcpServer server_;
    QStringList chunks_;
};

int FreePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// A fresh game whose title window and about box are the real ones, the title window loaded with
// its news request going to this server (by default one where nobody listens). Its `game` hides
// the test game's own.
struct WithTitleWindow : TestGame {
    explicit WithTitleWindow(const NewsServer& news = {"127.0.0.1", FreePort()}) {
        startup.Load(news);
    }
    GameViews RealViews() {
        GameViews real = views;
        real.wndStartup = &startup;
        real.sckCheckUpdate = &startup.sckCheckUpdate();
        real.wndAbout = &about;
        return real;
    }

    WndStartup startup{game, guard}; // keeps the game built below
    WndAbout about{game, guard, &startup};
    Game game{world, ports, RealViews()};
};

// The title window with no news server to reach, and its about box opened from the menu.
struct TitleWithAbout : WithTitleWindow {
    TitleWithAbout() {
        startup.Show();
        startup.mi_About_Game->trigger();
    }
};

} // namespace

class FrontEndTest : public QObject {
    Q_OBJECT
private slots:
    void labelsBreakLinesAtEveryLineEnd_data() {
        QTest::addColumn<QByteArray>("caption");
        QTest::addColumn<QString>("shown");
        QTest::newRow("carriage return") << QByteArray("a\rb") << "a\nb";
        QTest::newRow("line feed") << QByteArray("a\nb") << "a\nb";
        QTest::newRow("both together") << QByteArray("a\r\nb") << "a\nb";
        QTest::newRow("empty lines") << QByteArray("a\r\r\rb\r\n\r\nc") << "a\n\n\nb\n\nc";
        QTest::newRow("bytes beyond ASCII") << QByteArray("caf\xe9") << QString::fromUtf8("café");
    }
    void labelsBreakLinesAtEveryLineEnd() {
        QFETCH(QByteArray, caption);
        QFETCH(QString, shown);
        QCOMPARE(LabelText(caption.toStdString()), shown);
    }

    void newsFromTheServerShowsOverThePicture() {
        NewsServerStandIn server({"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nnews.ti",
                                  "tle:\r\nnews.text:New levels <b>soon</b>!\r\n"
                                  "news.text:<img src=http://x.example/a.png>\r\n"
                                  "build.file:dl.example/orvane11.zip\r\nbuild.major: 11\r\n"});
        WithTitleWindow t(server.Address());
        t.boxes.answers = {true};
        WndStartup& startup = t.startup;
        startup.Show();
        QTRY_COMPARE_WITH_TIMEOUT(t.browser.opened.size(), size_t(1), WaitMs);
        QCOMPARE(server.request, QByteArray("GET /config/arcade.config\r\n"));
        QCOMPARE(t.browser.opened[0], std::string("http://dl.example/orvane11.zip"));
        QCOMPARE(t.boxes.asked, std::vector<std::string>{NewerBuildQuestion});
        QLabel& news = startup.lblNews();
        QVERIFY(news.isVisible());
        QCOMPARE(news.textFormat(), Qt::PlainText);
        QCOMPARE(news.text(), QString("Tolvaris Today\n\nNew levels <b>soon</b>!\n"
                                      "<img src=http://x.example/a.png>\n"));
        QVERIFY(news.geometry().intersects(startup.centralWidget()->rect()));
    }

    // The title tells a new player how to start, whole on the screen and clear of the news, and the
    // keys it names do start a game. Once the player has steered and fired, it says nothing.
    void titleTellsANewPlayerHowToStart() {
        WithTitleWindow t;
        WndStartup& startup = t.startup;
        startup.Show();
        QVERIFY(QTest::qWaitForWindowActive(&startup));
        const QString hint = startup.Hint();
        QVERIFY(hint.contains("Single-player game") && hint.contains("Alt+G, N, S"));
        const QLabel* line = nullptr;
        for (const QLabel* label : startup.centralWidget()->findChildren<QLabel*>())
            if (label->text() == hint)
                line = label;
        QVERIFY(line);
        QVERIFY(startup.centralWidget()->rect().contains(line->geometry()));
        QVERIFY(!line->geometry().intersects(startup.lblNews().geometry()));
        QVERIFY(line->fontMetrics().horizontalAdvance(hint) <= line->contentsRect().width());

        QTest::keyClick(&startup, Qt::Key_G, Qt::AltModifier);
        for (const Qt::Key key : {Qt::Key_N, Qt::Key_S}) {
            QTRY_VERIFY(QApplication::activePopupWidget());
            QTest::keyClick(QApplication::activePopupWidget(), key);
        }
        QTRY_VERIFY(t.wndMain.visible);
        QVERIFY(!t.world.Mode.twoPlayersOneComputer && !t.world.Mode.networkGame);

        NoteSteered(t.world);
        NoteFired(t.world);
        startup.Show();
        QCOMPARE(startup.Hint(), QString());
    }

    void withoutAServerTheStartupWindowStaysAsItWas() {
        WithTitleWindow t;
        WndStartup& startup = t.startup;
        startup.Show();
        QTest::qWait(300);
        QVERIFY(!startup.lblNews().isVisible());
        QVERIFY(t.boxes.shown.empty() && t.boxes.asked.empty());
        QVERIFY(startup.TakesInput());
        QCOMPARE(t.program.endedWith, -1);
    }

    void aboutFilmStepByStep() {
        AboutScene about;
        FakeTimer timer;
        timer.enabled = true;
        const Sprite& laser = about.aLaser(0);
        const Sprite& enemy = about.aEnemy(0);
        const Sprite& enemy2 = about.aEnemy2(0);
        for (int tick = 1; tick <= 43; ++tick) {
            AboutStep(about, timer);
            QCOMPARE(enemy.Visible, tick < 12);
            QCOMPARE(enemy2.Visible, tick < 43);
            QCOMPARE(laser.Visible, tick < 12 || (tick >= 33 && tick < 43));
            QCOMPARE(timer.enabled, tick < 43);
            if (tick == 12)
                QCOMPARE(laser.Top, 1110.f);
            if (tick == 32)
                QCOMPARE(enemy2.Left, 80.f);
            if (tick == 33)
                QCOMPARE(laser.Top, 1310.f);
        }
        AboutStep(about, timer); // nothing is left to move
        QVERIFY(!laser.Visible && !enemy.Visible && !enemy2.Visible);
        QCOMPARE(enemy2.Left, 80.f);
        QVERIFY(about.aPlayer(0).Visible);
    }

    void aboutBoxIsLaidOutAndOkLetsTheStartupWindowBack() {
        TitleWithAbout f;
        WndStartup& startup = f.startup;
        WndAbout& about = f.about;
        QVERIFY(!startup.TakesInput() && about.isVisible() && about.isEnabled());
        // Centred on the title window, to the few pixels of a frame.
        QVERIFY((about.geometry().center() - startup.geometry().center()).manhattanLength() <= 4);
        for (const QLabel* label : {about.lA0, about.lABuild, about.lA1, about.lA2})
            QVERIFY2(QFontInfo(label->font()).bold(), qPrintable(label->text()));
        QVERIFY(QFontInfo(about.btnOK->font()).bold());
        QCOMPARE(about.windowTitle(), QString("About the game"));
        QCOMPARE(about.lA0->text(), QString(".:: Orvane ::."));
        QCOMPARE(about.lABuild->text(), QString("build #10"));
        QCOMPARE(about.lA1->text(), QString("Programming\n--\nMira Okafor\n\n\nGame Music\n--\n"
                                            "Tomas Lindqvist\nAna Petrescu\nJun Watanabe\n"
                                            "Lena Hartmann"));
        QCOMPARE(about.lA2->text(), QString("Graphics\n--\nSofia Marquez"));
        VERIFY_LAID_OUT(about); // every name whole, nothing covered
        // The desktop's close (acting as OK) and nothing more: it cannot be minimised and lost.
        QVERIFY(about.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(about.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(about.aboutTmr().Interval(), 50);

        about.btnOK->click(); // during the film
        QVERIFY(startup.TakesInput() && !about.isVisible());
        QVERIFY(about.aboutTmr().Enabled()); // it runs on unseen
        QTRY_VERIFY_WITH_TIMEOUT(!about.aboutTmr().Enabled(), WaitMs);
        startup.mi_About_Game->trigger();
        QVERIFY(about.isVisible());
        QVERIFY(!about.Film().aEnemy2(0).Visible && !about.Film().aLaser(0).Visible);
        QVERIFY(!about.aboutTmr().Enabled());
        QCOMPARE(about.lABuild->text(), QString("build #10"));
    }

    // OK is the box's only way out, and every way the player or the desktop has to close it acts
    // as OK: the title window takes input again.
    void everyWayOutOfTheAboutBoxActsAsOk_data() {
        QTest::addColumn<QString>("way");
        for (const char* way : {"click OK", "Enter", "keypad Enter", "Space", "Esc", "close"})
            QTest::newRow(way) << QString(way);
        // A compositor that leaves the keyboard with the full-screen title (sway): the title
        // hands the keys on to the box.
        QTest::newRow("Enter, with the title keeping the keyboard") << "title Enter";
        QTest::newRow("Esc, with the title keeping the keyboard") << "title Esc";
        QTest::newRow("Space, with the title keeping the keyboard") << "title Space";
    }
    void everyWayOutOfTheAboutBoxActsAsOk() {
        QFETCH(QString, way);
        TitleWithAbout f;
        WndStartup& startup = f.startup;
        WndAbout& about = f.about;
        QVERIFY(QTest::qWaitForWindowActive(&about));
        QCOMPARE(QApplication::focusWidget(), about.btnOK);
        QVERIFY(about.testAttribute(Qt::WA_KeyboardFocusChange)); // the focus is drawn
        if (way == "click OK")
            QTest::mouseClick(about.btnOK, Qt::LeftButton);
        else if (way == "Enter")
            QTest::keyClick(&about, Qt::Key_Return);
        else if (way == "keypad Enter")
            QTest::keyClick(&about, Qt::Key_Enter, Qt::KeypadModifier);
        else if (way == "Space")
            QTest::keyClick(about.btnOK, Qt::Key_Space);
        else if (way == "Esc")
            QTest::keyClick(&about, Qt::Key_Escape);
        else if (way == "title Enter")
            QTest::keyClick(&startup, Qt::Key_Return);
        else if (way == "title Esc")
            QTest::keyClick(&startup, Qt::Key_Escape);
        else if (way == "title Space")
            QTest::keyClick(&startup, Qt::Key_Space);
        else
            about.close(); // the desktop's close button, Alt+F4
        QVERIFY(!about.isVisible());
        QVERIFY(startup.TakesInput());
    }

    void aboutBoxPaintsTheShipAloneOnceTheFilmIsOver() {
        TestGame t;
        WndAbout about(t.game, t.guard);
        FakeTimer stopped;
        for (int tick = 0; tick < 43; ++tick)
            AboutStep(about.Film(), stopped);
        QImage frame(about.size(), QImage::Format_ARGB32);
        about.render(&frame);
        const auto litIn = [&](QRect area) {
            int lit = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    lit += qGray(frame.pixel(x, y)) > 60;
            return lit;
        };
        QVERIFY(litIn(QRect(8, 8, 60, 66)) > 300); // the ship
        QCOMPARE(litIn(QRect(8, 224, 70, 61)), 0); // where the first enemy was
        QCOMPARE(litIn(QRect(6, 208, 50, 66)), 0); // where the second one stopped
    }
};

QTEST_MAIN(FrontEndTest)
#include "tst_frontend.moc"
