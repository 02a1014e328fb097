#pragma once

#include "core/WndMain.h"
#include "level/WndNextLevel.h"
#include "net/WndNetError.h"
#include "net/WndNetwork.h"
#include "net/frmConnect.h"
#include "platform/QtAudioPlayer.h"
#include "platform/QtDesktop.h"
#include "platform/QtDialogs.h"
#include "platform/QtFiles.h"
#include "platform/QtScreen.h"
#include "platform/SystemRandom.h"
#include "ports/HandlerGuard.h"
#include "ui/WndAbout.h"
#include "ui/WndStartup.h"
#include "world/Game.h"
#include "world/World.h"

#include <memory>

// The one world of the program, the platform's Qt ports, the handler guard and the windows, wired
// into one Game.
class Orvane {
public:
    Orvane();
    // Loads and shows the startup window, then runs the event loop; returns the exit code.
    int Run();

private:
    // The title window and the dialogs that belong to it.
    void CreateFrontEnd();

    World world_;
    QtScreen screen_;
    QtMessageBoxes boxes_;
    SystemRandom random_;
    QtAudioPlayer audio_;
    QtBrowser browser_;
    QtProgram program_;
    QtFiles files_;
    HandlerGuard guard_{boxes_, program_};
    Game game_{world_};
    // Each window after the window it belongs to, so that it goes first when the program ends.
    std::unique_ptr<WndMain> wndMain_;
    std::unique_ptr<WndNextLevel> wndNextLevel_;
    std::unique_ptr<WndNetError> wndNetError_;
    std::unique_ptr<WndStartup> wndStartup_;
    std::unique_ptr<WndAbout> wndAbout_;
    std::unique_ptr<WndNetwork> wndNetwork_;
    std::unique_ptr<frmConnect> frmConnect_;
};
