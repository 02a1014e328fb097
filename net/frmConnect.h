#pragma once

#include "core/Game.h"
#include "core/Views.h"
#include "platform/HandlerGuard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// "Remote server": the host's address, a host name or an IPv4 or IPv6 address. Hiding keeps the
// typed address for the next game; closing the window forgets it.
class frmConnect : public QWidget, public ConnectDialogView {
    Q_OBJECT
public:
    frmConnect(Game& game, HandlerGuard& guard);

    void Show() override;
    void Hide() override { hide(); }
    std::string Address() const override;

    QLineEdit* txtIP;
    QLabel* Label1;
    QPushButton* btnConnect;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Game& game_;
    HandlerGuard& guard_;
};
