#include "windows/frmConnect.h"

#include "platform/QtScreen.h"
#include "platform/QtWindows.h"
#include "ui/NetworkSetup.h"

#include <QCloseEvent>

frmConnect::frmConnect(Game& game, HandlerGuard& guard, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      txtIP(new QLineEdit(this)), Label1(new QLabel("IP-address", this)),
      btnConnect(new QPushButton("Connect", this)), game_(game), guard_(guard) {
    setWindowTitle("Remote server");
    resize(Pixels(4155), Pixels(1500));
    txtIP->setGeometry(PixelRect(1800, 240, 2295, 285));
    Label1->setGeometry(PixelRect(360, 300, 1455, 255));
    btnConnect->setGeometry(PixelRect(360, 960, 1455, 375));
    setTabOrder(txtIP, btnConnect);
    txtIP->setPlaceholderText("address or host name"); // a name works as well as an address
    setSizeGripEnabled(true);
    // Enter in the address box connects, as players expect.
    btnConnect->setDefault(true);
    connect(btnConnect, &QPushButton::clicked, this,
            [this] { guard_.Run([this] { ConnectToHost(game_); }); });
}

void frmConnect::Show() {
    ShowDialog(*this, *txtIP);
    txtIP->selectAll(); // an address kept from the last game is replaced by typing
}

std::string frmConnect::Address() const {
    return txtIP->text().toStdString();
}

void frmConnect::closeEvent(QCloseEvent* event) {
    event->accept();
    txtIP->clear(); // a closed window is made anew when next shown
    guard_.Run([this] { ConnectDialogClosed(game_); });
    if (QWidget* owner = parentWidget(); owner && owner->isVisible())
        owner->activateWindow(); // back to the title, even without a window manager
}
