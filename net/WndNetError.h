#pragma once

#include "world/Views.h"

#include <QLabel>
#include <QWidget>

// The notice that the game link failed: a small panel drawn inside the game window, centred on it
// and left up. Inside the game window it shows above the game under any window manager, and it
// never takes the keyboard from the player. Under its title a plain line says why.
class WndNetError : public QWidget, public NetErrorView {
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
