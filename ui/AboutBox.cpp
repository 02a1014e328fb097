#include "ui/AboutBox.h"

void OpenAbout(Game& game) {
    game.wndStartup.SetEnabled(false);
    game.wndAbout.Show();
}

void CloseAbout(Game& game) {
    game.wndStartup.SetEnabled(true);
    game.wndAbout.Hide();
}
