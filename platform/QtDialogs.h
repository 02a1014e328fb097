#pragma once

#include "ports/Ports.h"

#include <QPointer>

class QWidget;

// Modal boxes captioned with the program's title. While the game window is up, the boxes are
// drawn inside it, so that it stays the only window of ours during play; otherwise each is a
// dialog of its own over the active window (the title window).
class QtMessageBoxes : public MessageBoxes {
public:
    void Ok(const std::string& text) override;
    bool YesNo(const std::string& text) override;

    // The full-screen window that holds the boxes while it is shown.
    void DrawInside(QWidget& gameWindow) { gameWindow_ = &gameWindow; }

private:
    bool Ask(const std::string& text, bool question);

    QPointer<QWidget> gameWindow_;
};
