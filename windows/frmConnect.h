#pragma once

#include "ports/HandlerGuard.h"
#include "world/Game.h"
#include "world/Views.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// "Remote server": the host's address, a host name or an IPv4 or IPv6 address. Hiding keeps the
// typed address for the next game; closing the window forgets it. It belongs to the title window
// ("Network game" has closed when it opens), above which it stays and on which it opens centred;
// closing it returns there.
class frmConnect : public QDialog, public ConnectDialogView {
    Q_OBJECT
public:
    frmConnect(Game& game, HandlerGuard& guard, QWidget* owner = nullptr);

    void Show() override;
    void Hide() override { hide(); }
    std::string Address() const override;

    QLineEdit* txtIP;
    QLabel* Label1;
    QPushButton* btnConnect;

    void reject() override { close(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Game& game_;
    HandlerGuard& guard_;
};
