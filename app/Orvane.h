#pragma once

#include "platform/QtAudioPlayer.h"
#include "platform/QtDesktop.h"
#include "platform/QtDialogs.h"
#include "platform/QtFiles.h"
#include "platform/QtScreen.h"
#include "platform/SoundSettings.h"
#include "platform/SystemRandom.h"
#include "ports/HandlerGuard.h"
#include "windows/WndAbout.h"
#include "windows/WndMain.h"
#include "windows/WndNetError.h"
#include "windows/WndNetwork.h"
#include "windows/WndNextLevel.h"
#include "windows/WndStartup.h"
#include "windows/frmConnect.h"
#include "world/Game.h"
#include "world/World.h"

// The one world of the program, the platform's Qt ports, the handler guard, the windows, and the
// game built complete from them.
class Orvane {
public:
    Orvane();
    // Loads and shows the startup window, then runs the event loop; returns the exit code.
    int Run();

private:
    GameViews Views();
    static int LinkPort();
    static int AudioBufferMs();

    const int linkPort_ = LinkPort();
    World world_;
    QtScreen screen_;
    QtMessageBoxes boxes_;
    SystemRandom random_;
    QtAudioPlayer audio_{AudioBufferMs()};
    SoundSettings soundSettings_;
    QtBrowser browser_;
    QtProgram program_;
    QtFiles files_;
    HandlerGuard guard_{boxes_, program_};

    // The windows come before the game they show and only keep a reference to it until their
    // first event; each comes after the window it belongs to, so that it goes first at the end.
    // The interlude and the notice are drawn inside the game window.
    WndMain wndMain_{game_, guard_, linkPort_};
    WndNextLevel wndNextLevel_{game_, guard_, &wndMain_};
    WndNetError wndNetError_{&wndMain_};
    WndStartup wndStartup_{game_, guard_};
    WndAbout wndAbout_{game_, guard_, &wndStartup_};
    WndNetwork wndNetwork_{game_, guard_, &wndStartup_};
    frmConnect frmConnect_{game_, guard_, &wndStartup_};

    Game game_{world_,
               {&screen_, &boxes_, &random_, &audio_, &program_, &files_, &browser_},
               Views(),
               linkPort_};
};
