#pragma once

#include "ports/HandlerGuard.h"
#include "world/Game.h"
#include "world/Views.h"

#include <QDialog>
#include <QPushButton>

// "Network game": create a game as the host, or join one. It closes once the player has chosen, as
// it does by its close box or Esc, and each opening then loads it afresh with the keyboard on its
// first button. It belongs to the title window, above which it stays and on which it opens
// centred.
class WndNetwork : public QDialog, public NetworkDialogView {
    Q_OBJECT
public:
    WndNetwork(Game& game, HandlerGuard& guard, QWidget* owner = nullptr);

    bool Show() override;
    void Close() override;

    QPushButton* btnNetwork_Create;
    QPushButton* btnNetwork_Join;

    void reject() override { close(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Game& game_;
    HandlerGuard& guard_;
    bool loaded_ = false;
};
