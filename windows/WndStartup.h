#pragma once

#include "platform/PictureBox.h"
#include "platform/StreamSocket.h"
#include "ports/HandlerGuard.h"
#include "ui/NewsCheck.h"
#include "world/Game.h"
#include "world/Views.h"

#include <QLabel>
#include <QMainWindow>

class QAction;

// The first window of the program: a borderless full-screen title picture under the menu bar
// from which every game, the about window and the maker's web site are reached. It stays loaded
// for the whole run; closing it ends the program.
class WndStartup : public QMainWindow, public StartupView {
    Q_OBJECT
public:
    // Keeps the game, which it first uses in Load.
    WndStartup(Game& game, HandlerGuard& guard);
    // The window's load: the news request goes to this server (the maker's, but in tests).
    void Load(const NewsServer& newsServer = {});

    void Show() override;
    void Hide() override { hide(); }
    void SetEnabled(bool enabled) override;
    // The menus and the picture take input.
    bool TakesInput() const;
    std::string NewsText() const override { return newsText_; }
    void SetNewsText(const std::string& text) override;
    void ShowNews() override { lblNews_->show(); }

    StreamSocket& sckCheckUpdate() { return sckCheckUpdate_; }
    QLabel& lblNews() { return *lblNews_; }
    // The line that tells a new player how to start; empty once they have played.
    QString Hint() const { return lblHint_->isVisibleTo(this) ? lblHint_->text() : ""; }

    // The menu entries, by their names in the game.
    QAction* mi_Standalone_1PL = nullptr;
    QAction* mi_Standalone_2PL = nullptr;
    QAction* mi_Network = nullptr;
    QAction* mi_Quit = nullptr;
    QAction* mi_About_Game = nullptr;
    QAction* mi_About_Tolvaris = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void BuildMenus();
    void ConnectNewsCheck();
    void FillScreen();
    void BuildHintLine(QWidget* client);
    void ShowHint();
    void StartGameInMode(bool twoPlayersOneComputer);
    bool HandToOpenDialog(QKeyEvent* event);

    Game& game_;
    HandlerGuard& guard_;
    PictureBox* imgWizard_ = nullptr;
    QLabel* lblNews_ = nullptr;
    QLabel* lblHint_ = nullptr;
    std::string newsText_;
    ConnectionRequests requests_;
    StreamSocket sckCheckUpdate_{requests_};
};
