#include "windows/WndStartup.h"

#include "core/FirstSteps.h"
#include "core/GameStart.h"
#include "platform/GamePanel.h"
#include "platform/PanelColours.h"
#include "platform/QtScreen.h"
#include "platform/QtWindows.h"
#include "ui/AboutBox.h"
#include "ui/MakerSite.h"
#include "ui/NetworkSetup.h"
#include "ui/NewsCheck.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>

namespace {

constexpr const char* StartupPicture = ":/art/startup.svg";

} // namespace

WndStartup::WndStartup(Game& game, HandlerGuard& guard)
    : QMainWindow(nullptr, Qt::FramelessWindowHint), game_(game), guard_(guard) {
    setWindowTitle(".:: Orvane ::.");
    setWindowIcon(QIcon(":/art/icon.svg"));
    KeepOutOfTaskbar(*this);
    BuildMenus();

    auto* client = new QWidget(this);
    setCentralWidget(client);
    imgWizard_ = new PictureBox(client);
    lblNews_ = new QLabel(client);
    lblNews_->setGeometry(PixelRect(120, 120, 8895, 3615));
    lblNews_->setStyleSheet("color: rgb(255, 255, 0); background: transparent;");
    lblNews_->setFont(LabelFont(8.25, true));
    lblNews_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblNews_->setWordWrap(true);
    lblNews_->setTextFormat(Qt::PlainText); // the server's text, never markup
    lblNews_->hide();
    BuildHintLine(client);

    ConnectNewsCheck();
    FillScreen();
}

// Once per run, before the window is first shown: our build, the news request, no debug mode.
void WndStartup::Load(const NewsServer& newsServer) {
    game_.world.BuildNumber = GameBuild;
    StartNewsCheck(game_, newsServer);
    game_.world.DebugMode = false;
}

// The exchange's errors and its end have no handler: the news check fails silently.
void WndStartup::ConnectNewsCheck() {
    connect(&sckCheckUpdate_, &StreamSocket::connected, this,
            [this] { guard_.Run([this] { NewsConnected(game_); }); });
    connect(&sckCheckUpdate_, &StreamSocket::dataArrival, this,
            [this] { guard_.Run([this] { NewsArrived(game_); }); });
}

// The menus and the picture take no input; the window itself stays enabled, or the about box and
// the network dialog that belong to it would be disabled with it.
void WndStartup::SetEnabled(bool enabled) {
    menuBar()->setEnabled(enabled);
    centralWidget()->setEnabled(enabled);
    if (enabled && isVisible())
        activateWindow(); // the menu answers the keyboard again, even without a window manager
}

bool WndStartup::TakesInput() const {
    return menuBar()->isEnabled() && centralWidget()->isEnabled();
}

void WndStartup::SetNewsText(const std::string& text) {
    newsText_ = text;
    SetPlainCaption(*lblNews_, text);
}

// One quiet line low on the title picture, over the moor, for a player who has not played yet.
void WndStartup::BuildHintLine(QWidget* client) {
    lblHint_ = new QLabel(client);
    lblHint_->setFont(LabelFont(12, false));
    lblHint_->setAlignment(Qt::AlignCenter);
    lblHint_->setStyleSheet(
        QString("color: %1; background: %2; border-radius: 6px; padding: 6px 16px;")
            .arg(StyleColour(PanelColours::HintLetters), StyleColour(PanelColours::Veil)));
    lblHint_->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblHint_->hide();
}

void WndStartup::ShowHint() {
    const QString hint = QString::fromStdString(TitleHint(game_.world));
    lblHint_->setText(hint);
    lblHint_->adjustSize();
    const QSize area = imgWizard_->size(); // the whole screen, even before it is shown
    lblHint_->move((area.width() - lblHint_->width()) / 2,
                   area.height() - lblHint_->height() - area.height() / 12);
    lblHint_->setVisible(!hint.isEmpty());
}

void WndStartup::Show() {
    ShowHint();
    AskFullScreen(*this); // a window manager may have dropped it when the window was last hidden
    show();
    raise();
    activateWindow(); // the menu answers the keyboard at once, even without a window manager
}

void WndStartup::BuildMenus() {
    QMenu* mnuGame = menuBar()->addMenu("&Game");
    QMenu* mnuoptNew = mnuGame->addMenu("&New");
    mi_Standalone_1PL = mnuoptNew->addAction("&Single-player game");
    QMenu* mi_Multiplayer = mnuoptNew->addMenu("&Multi-player game");
    mi_Standalone_2PL = mi_Multiplayer->addAction("Play with 2 players on &1 computer");
    mi_Network = mi_Multiplayer->addAction("Play &network game");
    mnuGame->addSeparator();
    mi_Quit = mnuGame->addAction("&Quit");
    QMenu* mnuoptAbout = menuBar()->addMenu("&About");
    mi_About_Game = mnuoptAbout->addAction("About the &game...");
    mnuoptAbout->addSeparator();
    mi_About_Tolvaris = mnuoptAbout->addAction("&Tolvaris on the web...");

    connect(mi_Standalone_1PL, &QAction::triggered, this,
            [this] { guard_.Run([this] { StartGameInMode(false); }); });
    connect(mi_Standalone_2PL, &QAction::triggered, this,
            [this] { guard_.Run([this] { StartGameInMode(true); }); });
    connect(mi_Network, &QAction::triggered, this,
            [this] { guard_.Run([this] { OpenNetworkDialog(game_); }); });
    connect(mi_About_Game, &QAction::triggered, this,
            [this] { guard_.Run([this] { OpenAbout(game_); }); });
    connect(mi_Quit, &QAction::triggered, this,
            [this] { guard_.Run([this] { game_.program.End(0); }); });
    connect(mi_About_Tolvaris, &QAction::triggered, this,
            [this] { guard_.Run([this] { game_.browser.Open(MakerHomePage); }); });
}

// The window and the title picture cover the whole screen; the picture is stretched to it, drawn
// from its vector at the screen's size.
void WndStartup::FillScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    setStyleSheet("QMainWindow { background: black; }");
    AskFullScreen(*this);
    imgWizard_->setGeometry(0, 0, area.width(), area.height());
    imgWizard_->SetPicture(StartupPicture);
}

void WndStartup::StartGameInMode(bool twoPlayersOneComputer) {
    GameMode& mode = game_.world.Mode;
    mode.twoPlayersOneComputer = twoPlayersOneComputer;
    mode.networkGame = false;
    mode.isHost = false;
    hide();
    StartGame(game_);
}

// A compositor may leave the keyboard with the full-screen title when a dialog of ours opens over
// it (sway does, while a full-screen window has it): the title hands the keys on to the dialog the
// player sees, as if it had them, so Enter, Space, Esc, Tab and typing work there without a click.
bool WndStartup::HandToOpenDialog(QKeyEvent* event) {
    for (QWidget* dialog : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!dialog->isWindow() || !dialog->isVisible())
            continue;
        QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        QKeyEvent handed(event->type(), event->key(), event->modifiers(), event->text(),
                         event->isAutoRepeat(), static_cast<ushort>(event->count()));
        QCoreApplication::sendEvent(target, &handed);
        return true;
    }
    return false;
}

void WndStartup::keyPressEvent(QKeyEvent* event) {
    if (!HandToOpenDialog(event))
        QMainWindow::keyPressEvent(event);
}

// A button is pressed as its key goes down and clicked as it comes up.
void WndStartup::keyReleaseEvent(QKeyEvent* event) {
    if (!HandToOpenDialog(event))
        QMainWindow::keyReleaseEvent(event);
}

void WndStartup::closeEvent(QCloseEvent* event) {
    event->accept();
    guard_.Run([this] { game_.program.End(0); });
}
