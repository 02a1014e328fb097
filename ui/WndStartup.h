#pragma once

#include "core/Game.h"
#include "core/Views.h"
#include "platform/HandlerGuard.h"
#include "platform/ScenePainter.h"

#include <QLabel>
#include <QMainWindow>

class Browser;
class QAction;

// The first window of the program: a borderless full-screen title picture under the menu bar
// from which every game, the about window and the maker's web site are reached. It stays loaded
// for the whole run; closing it ends the program.
class WndStartup : public QMainWindow, public StartupView {
    Q_OBJECT
public:
    WndStartup(Game& game, Browser& browser, HandlerGuard& guard);

    void Show() override;
    void Hide() override { hide(); }
    void SetEnabled(bool enabled) override { setEnabled(enabled); }

    // The menu entries, by their names in the game.
    QAction* mi_Standalone_1PL = nullptr;
    QAction* mi_Standalone_2PL = nullptr;
    QAction* mi_Network = nullptr;
    QAction* mi_Quit = nullptr;
    QAction* mi_About_Game = nullptr;
    QAction* mi_About_Tolvaris = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void FillScreen();
    void StartGameInMode(bool twoPlayersOneComputer);

    Game& game_;
    Browser& browser_;
    HandlerGuard& guard_;
    QLabel* imgWizard_ = nullptr;
    QLabel* lblNews_ = nullptr;
};
