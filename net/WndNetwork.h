#pragma once

#include "core/Game.h"
#include "core/Views.h"
#include "platform/HandlerGuard.h"

#include <QPushButton>
#include <QWidget>

// "Network game": create a game as the host, or join one. Closing it unloads it; hiding keeps it.
class WndNetwork : public QWidget, public NetworkDialogView {
    Q_OBJECT
public:
    WndNetwork(Game& game, HandlerGuard& guard);

    bool Show() override;
    void Hide() override { hide(); }

    QPushButton* btnNetwork_Create;
    QPushButton* btnNetwork_Join;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Game& game_;
    HandlerGuard& guard_;
    bool loaded_ = false;
};
