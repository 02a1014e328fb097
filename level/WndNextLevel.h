#pragma once

#include "platform/QtTimer.h"
#include "ports/HandlerGuard.h"
#include "world/Game.h"
#include "world/Views.h"

#include <QLabel>
#include <QWidget>

// The interlude between levels: a small panel with a congratulation, drawn inside the game window
// and centred on it, that hands play back to the game window when its timer fires. Living inside
// the game window, it stays above the game under any window manager and on Wayland, where a
// window of its own could be stacked under the full-screen game or placed anywhere. While it is
// up, the game window hands it every key.
class WndNextLevel : public QWidget, public InterludeView {
    Q_OBJECT
public:
    WndNextLevel(Game& game, HandlerGuard& guard, QWidget* gameWindow);

    void SetCaption(const std::string& text) override;
    float Width() const override;
    float Height() const override;
    void Move(float left, float top) override;
    void Show() override;
    void Hide() override { hide(); }
    Timer& msgTimer() override { return msgTimer_; }

    QString Caption() const { return lblWelldone_->text(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Game& game_;
    HandlerGuard& guard_;
    QLabel* lblWelldone_;
    QtTimer msgTimer_;
};
