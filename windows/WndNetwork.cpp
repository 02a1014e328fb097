/*
 * Runs the network-game dialog, whose two buttons each start a network setup action through the
 * handler guard. The loaded_ flag records whether the dialog is open, so Show can report a fresh
 * opening.
 */
#include "windows/WndNetwork.h"

#include "platform/QtScreen.h"
#include "platform/QtWindows.h"
#include "ui/NetworkSetup.h"

#include <QCloseEvent>

WndNetwork::WndNetwork(Game& game, HandlerGuard& guard, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      btnNetwork_Create(new QPushButton("&Create network game", this)),
      btnNetwork_Join(new QPushButton("&Join existing network game", this)), game_(game),
      guard_(guard) {
    setWindowTitle("Network game");
    setWindowIcon(QIcon(":/art/icon.svg"));
    setFixedSize(Pixels(3015), Pixels(1260));
    btnNetwork_Create->setGeometry(PixelRect(120, 120, 2775, 375));
    btnNetwork_Join->setGeometry(PixelRect(120, 720, 2775, 375));
    setTabOrder(btnNetwork_Create, btnNetwork_Join);
    connect(btnNetwork_Create, &QPushButton::clicked, this,
            [this] { guard_.Run([this] { CreateNetworkGame(game_); }); });
    connect(btnNetwork_Join, &QPushButton::clicked, this,
            [this] { guard_.Run([this] { JoinNetworkGame(game_); }); });
}

bool WndNetwork::Show() {
    // This returns true only for the first Show since the last close, and false when the dialog
    // was already open.
    const bool loading = !loaded_;
    loaded_ = true;
    ShowDialog(*this, *btnNetwork_Create);
    return loading;
}

void WndNetwork::Close() {
    hide();
    // Hiding does not raise closeEvent, so closing from the game does not report
    // NetworkDialogClosed back to it.
    loaded_ = false;
}

void WndNetwork::closeEvent(QCloseEvent* event) {
    event->accept();
    // The close box and Esc (reject calls close) also clear loaded_ before the game is told.
    loaded_ = false;
    guard_.Run([this] { NetworkDialogClosed(game_); });
}
