#pragma once

#include <string>

class Timer;

// What the rules ask of the game's windows. The Qt windows implement these; tests use fakes.

class GameWindowView {
public:
    virtual ~GameWindowView() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // A disabled window stays on the screen but takes no input.
    virtual void SetEnabled(bool enabled) = 0;
    // Black, at 0, 0, the size of the whole screen.
    virtual void CoverScreen() = 0;
    // Its height in twips: enemies below it are not yet in view.
    virtual float Height() const = 0;
    // One quiet line while a network game waits for its peer; empty, none.
    virtual void SetWaitingLine(const std::string& line) = 0;
    // What the radio says, shown for as long as its clip plays: a new one replaces it.
    virtual void ShowSubtitle(const std::string& words, int milliseconds) = 0;
};

class StartupView {
public:
    virtual ~StartupView() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // A disabled startup window stays on the screen but takes no input.
    virtual void SetEnabled(bool enabled) = 0;
    // The news label over the title picture: its text as the server sent it, and whether it shows.
    virtual std::string NewsText() const = 0;
    virtual void SetNewsText(const std::string& text) = 0;
    virtual void ShowNews() = 0;
};

// The about box.
class AboutView {
public:
    virtual ~AboutView() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

// The choice between creating and joining a network game.
class NetworkDialogView {
public:
    virtual ~NetworkDialogView() = default;
    // True when this showing loaded the window: its first in a run, or the first after the player
    // closed it.
    virtual bool Show() = 0;
    // Goes once the player has chosen, as when they close it: its next showing loads it afresh.
    virtual void Close() = 0;
};

// The host's address, typed by a joining player.
class ConnectDialogView {
public:
    virtual ~ConnectDialogView() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual std::string Address() const = 0;
};

// The notice that the game link failed: shown centred on the game, and left up for the rest of
// that game.
class NetErrorView {
public:
    virtual ~NetErrorView() = default;
    // The plain line under the title: why the link ended.
    virtual void SetReason(const std::string& reason) = 0;
    virtual void Create() = 0;
    virtual void Hide() = 0;
};

// The interlude between levels.
class InterludeView {
public:
    virtual ~InterludeView() = default;
    virtual void SetCaption(const std::string& text) = 0;
    virtual float Width() const = 0; // twips
    virtual float Height() const = 0;
    virtual void Move(float left, float top) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual Timer& msgTimer() = 0;
};
