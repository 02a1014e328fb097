#pragma once

#include "platform/QtTimer.h"
#include "platform/ScenePainter.h"
#include "ports/HandlerGuard.h"
#include "ui/AboutAnimation.h"
#include "world/Game.h"
#include "world/Views.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

// The about box: the title, the build, the credits, and a short film of the game's own sprites.
// OK hides it; the film plays once per run, on unseen if need be. It belongs to the title window,
// above which it stays and on which it opens centred. OK is its only way out: Enter, Esc and
// whatever the desktop offers to close it all act as OK.
class WndAbout : public QDialog, public AboutView {
    Q_OBJECT
public:
    WndAbout(Game& game, HandlerGuard& guard, QWidget* owner = nullptr);

    void Show() override;
    void Hide() override { hide(); }

    AboutScene& Film() { return film_; }
    Timer& aboutTmr() { return aboutTmr_; }

    QLabel* lA0;
    QLabel* lABuild;
    QLabel* lA1;
    QLabel* lA2;
    QPushButton* btnOK;

    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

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
