#pragma once

#include "core/Game.h"
#include "core/Views.h"
#include "platform/QtTimer.h"

#include <QLabel>
#include <QWidget>

// The interlude between levels: a small borderless window with a congratulation, centred on the
// screen, that hands play back to the game window when its timer fires.
class WndNextLevel : public QWidget, public InterludeView {
    Q_OBJECT
public:
    explicit WndNextLevel(Game& game);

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

private:
    Game& game_;
    QLabel* lblWelldone_;
    QtTimer msgTimer_;
};
