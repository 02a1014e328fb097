#pragma once

#include "platform/GamePanel.h"
#include "world/Views.h"

#include <QLabel>

// The notice that the game link failed: one of the game's panels drawn inside the game window,
// centred on it and left up. Inside the game window it shows above the game under any window
// manager, and it never takes the keyboard from the player. Under its title a plain line says why.
class WndNetError : public GamePanel, public NetErrorView {
    Q_OBJECT
public:
    explicit WndNetError(QWidget* gameWindow);
    void SetReason(const std::string& reason) override;
    void Create() override;
    void Hide() override { hide(); }

    QString Reason() const { return lblReason_->text(); }

private:
    QLabel* lblNetError_;
    QLabel* lblReason_;
};
