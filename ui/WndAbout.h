#pragma once

#include "core/Game.h"
#include "core/Views.h"
#include "platform/HandlerGuard.h"
#include "platform/QtTimer.h"
#include "platform/ScenePainter.h"
#include "ui/AboutAnimation.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

// The about box: the title, the build, the credits, and a short film of the game's own sprites.
// OK hides it; the film plays once per run, on unseen if need be.
class WndAbout : public QWidget, public AboutView {
    Q_OBJECT
public:
    WndAbout(Game& game, HandlerGuard& guard);

    void Show() override;
    void Hide() override { hide(); }

    AboutScene& Film() { return film_; }
    Timer& aboutTmr() { return aboutTmr_; }

    QLabel* lA0;
    QLabel* lABuild;
    QLabel* lA1;
    QLabel* lA2;
    QPushButton* btnOK;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* Label(const char* text, double left, double top, double width, double height);
    void Load();

    Game& game_;
    HandlerGuard& guard_;
    AboutScene film_;
    QtTimer aboutTmr_;
    PictureCache pictures_;
    bool loaded_ = false;
};
