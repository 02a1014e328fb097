#pragma once

#include "core/Views.h"

#include <QLabel>
#include <QWidget>

// The notice that the game link failed: a small borderless window, centred on the screen and left
// up, with no task bar entry.
class WndNetError : public QWidget, public NetErrorView {
    Q_OBJECT
public:
    WndNetError();
    void Create() override;

private:
    QLabel* lblNetError_;
};
