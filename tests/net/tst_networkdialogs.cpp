#include "Fakes.h"
#include "WindowLayout.h"
#include "core/Input.h"
#include "ui/NetworkSetup.h"
#include "windows/WndNetError.h"
#include "windows/WndNetwork.h"
#include "windows/frmConnect.h"

#include <QtTest>

namespace {

// The next control that Tab reaches from this one.
QWidget* NextTabStop(QWidget* from) {
    QWidget* next = from->nextInFocusChain();
    while (next != from && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

struct AtTheMenu : TestGame {
    AtTheMenu() {
        wndStartup.visible = true;
        random.otherwise = 0.5; // the host's spawn table
    }
};

// Centred on its owner, to the few pixels of a frame.
bool CentredOn(const QWidget& dialog, const QWidget& owner) {
    return (dialog.geometry().center() - owner.geometry().center()).manhattanLength() <= 4;
}

// The network dialogs for real over a stand-in title window; the rest of the game is fakes. Its
// `game` hides the test game's own, so the rules show and hide the real dialogs.
struct RealDialogs : TestGame {
    RealDialogs() {
        title.setGeometry(0, 0, 1920, 1080);
        title.show();
    }
    GameViews DialogViews() {
        GameViews real = views;
        real.wndNetwork = &network;
        real.frmConnect = &connect;
        return real;
    }

    QWidget title;
    WndNetwork network{game, guard, &title};   // keeps the game built below
    ::frmConnect connect{game, guard, &title}; // the type, not the test game's fake
    Game game{world, ports, DialogViews()};
};

} // namespace

// Setting up a network game: the dialogs' flow over fakes, then the real windows offscreen.
class NetworkDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void firstOpeningLeavesTheStartupWindowUsable() {
        AtTheMenu m;
        OpenNetworkDialog(m.game);
        QVERIFY(m.wndNetwork.visible);
        QVERIFY(m.wndStartup.enabled); // the dialog's load enabled it again
    }

    // The choice closes the dialog, so reopening it loads it afresh and the startup window is
    // usable again at once; it is so after the dialogs go, however they go.
    void startupWindowIsUsableAgainHoweverTheDialogsGo_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("the choice closed") << 0;
        QTest::newRow("the address dialog closed") << 1;
        QTest::newRow("a game left with Esc") << 2;
    }
    void startupWindowIsUsableAgainHoweverTheDialogsGo() {
        QFETCH(int, how);
        AtTheMenu m;
        OpenNetworkDialog(m.game);
        JoinNetworkGame(m.game);
        QVERIFY(!m.wndNetwork.visible && !m.wndNetwork.loaded);
        m.wndStartup.enabled = false;
        OpenNetworkDialog(m.game);
        QVERIFY(m.wndStartup.enabled);
        m.wndStartup.enabled = false;
        if (how == 0) {
            m.wndNetwork.Close();
            NetworkDialogClosed(m.game);
        } else if (how == 1) {
            ConnectDialogClosed(m.game);
        } else {
            CreateNetworkGame(m.game);
            KeyDown(m.game, KeyEscape);
        }
        QVERIFY(m.wndStartup.enabled && m.wndStartup.visible);
    }

    void createMakesThisSideTheHost() {
        AtTheMenu m;
        OpenNetworkDialog(m.game);
        CreateNetworkGame(m.game);
        QVERIFY(m.world.Mode.networkGame && m.world.Mode.isHost);
        QVERIFY(!m.wndNetwork.visible);
        QVERIFY(m.wndStartup.visible); // behind the full-screen game window
        QVERIFY(m.wndMain.visible);
        QCOMPARE(m.sckServ.State(), SocketState::Listening);
    }

    void connectJoinsTheTypedAddress() {
        AtTheMenu m;
        m.world.Mode.twoPlayersOneComputer = true; // left over from an earlier game
        OpenNetworkDialog(m.game);
        JoinNetworkGame(m.game);
        QVERIFY(m.frmConnect.visible && !m.wndNetwork.visible);
        m.frmConnect.typed = "fe80::1";
        ConnectToHost(m.game);
        QVERIFY(m.world.Mode.networkGame && !m.world.Mode.isHost);
        QVERIFY(!m.world.Mode.twoPlayersOneComputer);
        QVERIFY(!m.wndStartup.visible && !m.frmConnect.visible && !m.wndNetwork.visible);
        QCOMPARE(m.sckNet.calls.back(), std::string("Connect fe80::1:1200"));
    }

    // Each text fits its control in the font it is drawn with, no control covers another and each
    // window holds its controls; Tab goes from one control to the next.
    void windowsShowTheirControlsWhole() {
        TestGame t;
        WndNetwork network(t.game, t.guard);
        QCOMPARE(network.windowTitle(), QString("Network game"));
        QCOMPARE(network.btnNetwork_Create->text(), QString("&Create network game"));
        QCOMPARE(network.btnNetwork_Join->text(), QString("&Join existing network game"));
        VERIFY_LAID_OUT(network);
        QCOMPARE(NextTabStop(network.btnNetwork_Create), network.btnNetwork_Join);
        QVERIFY(!(network.windowFlags() & Qt::WindowMinMaxButtonsHint));

        frmConnect connect(t.game, t.guard);
        QCOMPARE(connect.windowTitle(), QString("Remote server"));
        QCOMPARE(connect.Label1->text(), QString("IP-address"));
        QCOMPARE(connect.btnConnect->text(), QString("Connect"));
        VERIFY_LAID_OUT(connect);
        // The label stands on the line of the box it names, left of it.
        QVERIFY(Drawn(connect.Label1).right() < connect.txtIP->geometry().left());
        QVERIFY(connect.Label1->geometry().top() <= connect.txtIP->geometry().bottom() &&
                connect.txtIP->geometry().top() <= connect.Label1->geometry().bottom());
        // The longest IPv4 address shows whole in the box.
        const int frame = connect.txtIP->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        QVERIFY(connect.txtIP->fontMetrics().horizontalAdvance("255.255.255.255") + 2 * frame + 4 <=
                connect.txtIP->width());
        QCOMPARE(NextTabStop(connect.txtIP), connect.btnConnect);
        QCOMPARE(connect.Label1->focusPolicy(), Qt::NoFocus);

        QWidget gameWindow;
        gameWindow.setGeometry(0, 0, 1920, 1080);
        gameWindow.show();
        WndNetError notice(&gameWindow);
        QVERIFY(!notice.isWindow()); // drawn inside the game window, above the game
        notice.Create();
        QVERIFY(notice.isVisible());
        QVERIFY((notice.geometry().center() - gameWindow.rect().center()).manhattanLength() <= 1);
        const QLabel* caption = notice.findChild<QLabel*>();
        QCOMPARE(caption->text(), QString("Network Error"));
        VERIFY_LAID_OUT(notice);
        // It asks nothing of the mouse: the pointer over it still steers the game's ship.
        QCOMPARE(gameWindow.childAt(notice.geometry().center()), nullptr);
    }

    void dialogsLoadOnceAndForgetWhenClosed() {
        TestGame t;
        WndNetwork network(t.game, t.guard);
        QVERIFY(network.Show());
        QVERIFY(!network.Show()); // still up
        network.Close();          // a choice was made
        QVERIFY(network.Show());
        t.wndStartup.enabled = false; // as the menu item left it
        network.close();
        QVERIFY(t.wndStartup.enabled);
        QVERIFY(network.Show());

        frmConnect connect(t.game, t.guard);
        connect.Show();
        QTest::keyClicks(connect.txtIP, "192.0.2.5");
        connect.Hide();
        connect.Show();
        QCOMPARE(connect.Address(), std::string("192.0.2.5"));
        t.wndStartup.enabled = false;
        connect.close();
        QVERIFY(t.wndStartup.enabled);
        connect.Show();
        QCOMPARE(connect.Address(), std::string());
    }

    // The keys a player uses: Enter on the focused button, which shows its focus; Esc and the
    // desktop's close; a kept address selected, so typing replaces it. Each dialog opens centred
    // on the window it belongs to.
    void keysWorkTheDialogs() {
        RealDialogs t;
        QWidget& title = t.title;
        WndNetwork& network = t.network;
        frmConnect& connect = t.connect;
        network.Show();
        QVERIFY(QTest::qWaitForWindowActive(&network));
        QVERIFY(CentredOn(network, title));
        QVERIFY(network.testAttribute(Qt::WA_KeyboardFocusChange)); // the focus is drawn
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), network.btnNetwork_Join);
        QTest::keyClick(network.btnNetwork_Join, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(connect.isVisible() && !network.isVisible());
        QVERIFY(CentredOn(connect, title));
        QTest::keyClicks(connect.txtIP, "192.0.2.5");
        connect.Hide();
        connect.Show();
        QCOMPARE(connect.txtIP->selectedText(), QString("192.0.2.5"));
        t.wndStartup.enabled = false;
        QTest::keyClick(connect.txtIP, Qt::Key_Escape); // as its close box
        QVERIFY(!connect.isVisible() && t.wndStartup.enabled);
        QTRY_VERIFY(title.isActiveWindow()); // back to the title
        // Opened again, it is as at its first opening: the keys on its first button.
        network.Show();
        QVERIFY(QTest::qWaitForWindowActive(&network));
        QTRY_COMPARE(QApplication::focusWidget(), network.btnNetwork_Create);
        t.wndStartup.enabled = false;
        QTest::keyClick(&network, Qt::Key_Escape);
        QVERIFY(!network.isVisible() && t.wndStartup.enabled);
    }

    // The choice through its access keys and the pointer, as the player reaches it: Alt+C hosts,
    // Alt+J asks for the address, and a click on Connect joins what was typed.
    void accessKeysAndClicksWorkTheChoice_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("hosting");
        QTest::addColumn<bool>("joining");
        QTest::newRow("Alt+C") << "Alt+C" << true << false;
        QTest::newRow("Alt+J, a click on Connect") << "Alt+J" << false << true;
        QTest::newRow("a click on Create") << "click Create" << true << false;
        QTest::newRow("Alt+X") << "Alt+X" << false << false;
    }
    void accessKeysAndClicksWorkTheChoice() {
        QFETCH(QString, way);
        QFETCH(bool, hosting);
        QFETCH(bool, joining);
        RealDialogs t;
        t.random.otherwise = 0.5;
        WndNetwork& network = t.network;
        frmConnect& connect = t.connect;
        network.Show();
        QVERIFY(QTest::qWaitForWindowActive(&network));
        if (way == "click Create")
            QTest::mouseClick(network.btnNetwork_Create, Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(way.back().unicode()),
                            Qt::AltModifier);
        // An access key presses its button as a click would, drawn pressed for a moment first.
        QTRY_COMPARE(t.sckServ.State(), hosting ? SocketState::Listening : SocketState::Closed);
        QTRY_COMPARE(connect.isVisible(), joining);
        QCOMPARE(network.isVisible(), !hosting && !joining); // a choice closes it
        if (joining) {
            QVERIFY(QTest::qWaitForWindowActive(&connect));
            QTest::keyClicks(QApplication::focusWidget(), "localhost"); // the box has the focus
            QTest::mouseClick(connect.btnConnect, Qt::LeftButton);
            QVERIFY(!connect.isVisible());
        }
        QCOMPARE(t.sckNet.State(), joining ? SocketState::Connecting : SocketState::Closed);
    }

    void buttonsRunTheirSteps() {
        RealDialogs t;
        t.random.otherwise = 0.5;
        WndNetwork& network = t.network;
        frmConnect& connect = t.connect;
        network.Show();
        network.btnNetwork_Join->click();
        QVERIFY(connect.isVisible());
        connect.txtIP->setText("localhost");
        QTest::keyClick(connect.txtIP, Qt::Key_Return);
        QVERIFY(!connect.isVisible());
        QCOMPARE(t.sckNet.State(), SocketState::Connecting);
        network.Show();
        network.btnNetwork_Create->click();
        QVERIFY(!network.isVisible());
        QCOMPARE(t.sckServ.State(), SocketState::Listening);
        QCOMPARE(t.sckNet.State(), SocketState::Closed); // the guest's attempt was closed
    }
};

QTEST_MAIN(NetworkDialogsTest)
#include "tst_networkdialogs.moc"
