#pragma once

#include "GameFileBytes.h"
#include "core/GameStart.h"
#include "level/Interlude.h"
#include "ports/GameError.h"
#include "ports/HandlerGuard.h"
#include "ports/Ports.h"
#include "ports/Socket.h"
#include "world/Game.h"
#include "world/Views.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// Fakes of the platform's ports and the windows' views, and a fixture that wires a fresh world to
// them. Tests drive the rules through these.

class FakeScreen : public Screen {
public:
    float width = 28800;  // 1920 pixels at 96 DPI
    float height = 16200; // 1080 pixels
    float Width() const override { return width; }
    float Height() const override { return height; }
};

class FakeTimer : public Timer {
public:
    int interval = 0;
    bool enabled = false;
    void SetInterval(int milliseconds) override { interval = milliseconds; }
    int Interval() const override { return interval; }
    void SetEnabled(bool on) override { enabled = on; }
    bool Enabled() const override { return enabled; }
};

// A fake that is asked for something its test did not script fails the test at once, with an
// error that no rule of the game swallows.
struct Unscripted : std::logic_error {
    using std::logic_error::logic_error;
};

// Records each box by kind; a Yes/No box takes the next scripted answer.
class FakeMessageBoxes : public MessageBoxes {
public:
    std::vector<std::string> shown; // OK boxes
    std::vector<std::string> asked; // Yes/No boxes
    std::deque<bool> answers;
    std::optional<bool> otherwiseAnswer;               // when the scripted answers have run out
    std::function<void(const std::string&)> whileOpen; // runs while a box is "open"
    void Ok(const std::string& text) override {
        shown.push_back(text);
        if (whileOpen)
            whileOpen(text);
    }
    bool YesNo(const std::string& text) override {
        asked.push_back(text);
        if (answers.empty() && !otherwiseAnswer)
            throw Unscripted("a Yes/No box nobody answers: " + text);
        const bool answer = answers.empty() ? *otherwiseAnswer : answers.front();
        if (!answers.empty())
            answers.pop_front();
        if (whileOpen)
            whileOpen(text);
        return answer;
    }
};

// Plays back the scripted values, then `otherwise` if the test set one; a draw with neither
// fails the test. Counts every draw.
class ScriptedRandom : public Random {
public:
    explicit ScriptedRandom(std::optional<double> otherwise = std::nullopt)
        : otherwise(otherwise) {}
    std::deque<double> script;
    std::optional<double> otherwise;
    int draws = 0;
    int reseeds = 0;
    double Next() override {
        ++draws;
        if (!script.empty())
            return NextScripted();
        if (!otherwise)
            FailUnscripted();
        return *otherwise;
    }
    void ReseedFromTime() override { ++reseeds; }

private:
    // Out of line, so that the plain draw pays nothing for them: a level start draws 1503.
    [[gnu::noinline]] double NextScripted() {
        const double value = script.front();
        script.pop_front();
        return value;
    }
    [[noreturn, gnu::noinline]] void FailUnscripted() const {
        throw Unscripted("random draw " + std::to_string(draws) + " was not scripted");
    }
};

// The draw that rolls this face of a die of this many sides (world/GameOdds.h): the middle of the
// face's share of [0, 1), clear of its neighbours.
inline double DrawForFace(int face, int sides) {
    return (face + 0.5) / sides;
}

// The first and the last draw that Int(r x sides) maps to this face: a die one side larger or
// smaller moves at least one of them to another face.
inline double FirstDrawForFace(int face, int sides) {
    const auto roll = [sides](double r) { return static_cast<int>(std::floor(r * sides)); };
    double r = static_cast<double>(face) / sides;
    while (roll(r) < face)
        r = std::nextafter(r, 1.0);
    while (r > 0 && roll(std::nextafter(r, 0.0)) >= face)
        r = std::nextafter(r, 0.0);
    return r;
}
inline double LastDrawForFace(int face, int sides) {
    double r = std::nextafter(FirstDrawForFace(face + 1, sides), 0.0);
    while (std::floor(r * sides) > face)
        r = std::nextafter(r, 0.0);
    return r;
}

class FakeAudio : public AudioPlayer {
public:
    std::vector<std::string> played;
    std::vector<std::string> effects;
    std::unordered_set<std::string> preloaded;
    void Preload(const std::string& path) override { preloaded.insert(path); }
    void Play(const std::string& path) override { played.push_back(path); }
    void PlayEffect(const std::string& path) override { effects.push_back(path); }
};

class FakeProgram : public Program {
public:
    std::string folder = "/nonexistent";
    int endedWith = -1;
    std::string Folder() const override { return folder; }
    [[noreturn]] void End(int exitCode) override {
        if (endedWith < 0)
            endedWith = exitCode;
        throw ProgramEnded{endedWith};
    }
    bool Ended() const override { return endedWith >= 0; }
};

// The program folder's files in memory, refusing what the disk refuses: a folder can be neither
// opened nor measured, and a missing file cannot be measured (opening creates it empty).
class FakeFiles : public Files {
public:
    // Looked up by hash: a level start measures every clip, and the fuzz targets start many.
    std::unordered_map<std::string, std::string> contents;
    std::unordered_set<std::string> folders;
    int opened = 0;

    std::unique_ptr<OpenFile> Open(const std::string& path) override {
        RequireFileOrNothing(path);
        ++opened;
        return std::make_unique<InMemory>(contents[path]);
    }
    long long Length(const std::string& path) override {
        RequireFileOrNothing(path);
        const auto found = contents.find(path);
        if (found == contents.end())
            throw PlatformError("File not found: " + path);
        return static_cast<long long>(found->second.size());
    }

private:
    // Keeps a copy, as a file once opened is read as it was.
    class InMemory : public OpenFile {
    public:
        explicit InMemory(std::string bytes) : bytes_(std::move(bytes)) {}
        long long Size() const override { return static_cast<long long>(bytes_.size()); }
        void ReadAt(long long offset, unsigned char* buffer, int length) override {
            if (offset < 0 || offset >= Size())
                return;
            const size_t count =
                std::min(static_cast<size_t>(length), bytes_.size() - size_t(offset));
            std::memcpy(buffer, bytes_.data() + offset, count);
        }

    private:
        std::string bytes_;
    };

    void RequireFileOrNothing(const std::string& path) const {
        if (folders.count(path))
            throw PlatformError("File not found: " + path);
    }
};

class FakeSocket;

// The sockets of one test: which ports are listened on and which connection requests wait.
struct FakeNetwork {
    std::map<int, FakeSocket*> listeners; // by port
    std::set<int> pendingRequests;
    int lastRequestId = 0;
};

// A socket with the states and refusals of the real one. Nothing happens on its own: the test
// plays the other side with Establish, Refuse and Receive.
class FakeSocket : public Socket {
public:
    explicit FakeSocket(FakeNetwork& network, int localPort = 0)
        : network_(network), localPort_(localPort) {}
    ~FakeSocket() override { StopListening(); }

    std::vector<std::string> calls; // "Connect host:port", "Listen", "Accept id", "Close"
    std::vector<std::string> sent;
    std::vector<int> announced; // request ids this listener announced
    std::string received;

    void Connect(const std::string& host, int port) override {
        RequireClosed(state_, "connect");
        RequireValidPort(port, 1);
        calls.push_back("Connect " + host + ":" + std::to_string(port));
        state_ = SocketState::Connecting;
        port_ = port;
    }
    void Listen() override {
        RequireClosed(state_, "listen");
        RequireValidPort(localPort_, 0);
        if (network_.listeners.count(localPort_))
            FailAddressInUse(localPort_);
        calls.push_back("Listen");
        network_.listeners[localPort_] = this;
        state_ = SocketState::Listening;
    }
    void Accept(int requestId) override {
        RequireClosed(state_, "accept");
        if (network_.pendingRequests.erase(requestId) == 0)
            FailNoPendingRequest(requestId);
        calls.push_back("Accept " + std::to_string(requestId));
        state_ = SocketState::Connected;
    }
    void Reject(int requestId, const std::string& farewell = {}) override {
        if (network_.pendingRequests.erase(requestId) == 0)
            FailNoPendingRequest(requestId);
        calls.push_back("Reject " + std::to_string(requestId));
        farewells.push_back(farewell);
    }
    std::vector<std::string> LocalAddresses() const override { return localAddresses; }
    std::vector<std::string> farewells;      // what each rejected connection was told
    std::vector<std::string> localAddresses; // this computer's, as the test says
    void SendData(const std::string& text) override {
        RequireConnected(state_);
        sent.push_back(text);
    }
    std::string GetData() override { return std::exchange(received, {}); }
    void Close() override {
        calls.push_back("Close");
        StopListening();
        state_ = SocketState::Closed;
    }
    SocketState State() const override { return state_; }

    // The other side answers a Connect: this socket is connected, and a fake listener on the port
    // announces a request id for the connection. Returns that id, or 0 when nobody listens there.
    int Establish() {
        if (state_ != SocketState::Connecting)
            throw Unscripted("Establish on a socket that is not connecting");
        state_ = SocketState::Connected;
        const auto listener = network_.listeners.find(port_);
        if (listener == network_.listeners.end())
            return 0;
        const int id = ++network_.lastRequestId;
        network_.pendingRequests.insert(id);
        listener->second->announced.push_back(id);
        return id;
    }
    // The connection fails, as the error event reports it: the socket is closed again.
    void Refuse() { state_ = SocketState::Closed; }

private:
    void StopListening() {
        const auto found = network_.listeners.find(localPort_);
        if (found != network_.listeners.end() && found->second == this)
            network_.listeners.erase(found);
    }

    FakeNetwork& network_;
    const int localPort_;
    SocketState state_ = SocketState::Closed;
    int port_ = 0;
};

class FakeGameWindow : public GameWindowView {
public:
    bool visible = false;
    bool enabled = true;
    bool coversScreen = false;
    float height = 16200;
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    void SetEnabled(bool on) override { enabled = on; }
    void CoverScreen() override { coversScreen = true; }
    float Height() const override { return height; }
    std::string waitingLine;
    void SetWaitingLine(const std::string& line) override { waitingLine = line; }
    std::vector<std::pair<std::string, int>> subtitles; // the words and for how long
    void ShowSubtitle(const std::string& words, int milliseconds) override {
        subtitles.emplace_back(words, milliseconds);
    }
};

class FakeStartup : public StartupView {
public:
    bool visible = false;
    bool enabled = true;
    std::string news;
    bool newsShown = false;
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    void SetEnabled(bool on) override { enabled = on; }
    std::string NewsText() const override { return news; }
    void SetNewsText(const std::string& text) override { news = text; }
    void ShowNews() override { newsShown = true; }
};

class FakeAbout : public AboutView {
public:
    bool visible = false;
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
};

class FakeBrowser : public Browser {
public:
    std::vector<std::string> opened;
    void Open(const std::string& url) override { opened.push_back(url); }
};

class FakeNetError : public NetErrorView {
public:
    int shown = 0;
    bool visible = false;
    std::string reason;
    void SetReason(const std::string& why) override { reason = why; }
    void Create() override { ++shown, visible = true; }
    void Hide() override { visible = false; }
};

class FakeNetworkDialog : public NetworkDialogView {
public:
    bool visible = false;
    bool loaded = false;
    bool Show() override {
        visible = true;
        return !std::exchange(loaded, true);
    }
    void Close() override { visible = loaded = false; }
};

class FakeConnectDialog : public ConnectDialogView {
public:
    bool visible = false;
    std::string typed;
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    std::string Address() const override { return typed; }
};

class FakeInterlude : public InterludeView {
public:
    std::string caption;
    float left = 0, top = 0;
    bool visible = false;
    int shows = 0;
    FakeTimer timer;
    void SetCaption(const std::string& text) override { caption = text; }
    float Width() const override { return InterludeWidth; }
    float Height() const override { return InterludeHeight; }
    void Move(float l, float t) override { left = l, top = t; }
    void Show() override { visible = true, ++shows; }
    void Hide() override { visible = false; }
    Timer& msgTimer() override { return timer; }
};

// A fresh world wired to fakes, with a program folder in memory that holds a small valid
// arcade.dat (one level without instructions) and every clip until the test writes others. Its
// random numbers are the test's to script; a game start alone draws 1503 of them for the spawn
// table.
struct TestGame {
    std::unique_ptr<World> worldPtr = std::make_unique<World>();
    World& world = *worldPtr;
    FakeScreen screen;
    FakeMessageBoxes boxes;
    ScriptedRandom random;
    FakeAudio audio;
    FakeProgram program;
    FakeFiles files;
    HandlerGuard guard{boxes, program};
    FakeTimer MainAutomation;
    FakeNetwork network;
    FakeSocket sckNet{network};
    FakeSocket sckServ{network, GameLinkPort};
    FakeGameWindow wndMain;
    FakeStartup wndStartup;
    FakeInterlude wndNextLevel;
    FakeNetError wndNetError;
    FakeNetworkDialog wndNetwork;
    FakeConnectDialog frmConnect;
    FakeAbout wndAbout;
    FakeBrowser browser;
    FakeSocket sckCheckUpdate{network};
    // The parts the game is built from, for a test that builds one with a real window in place
    // of a fake.
    GamePorts ports{&screen, &boxes, &random, &audio, &program, &files, &browser};
    GameViews views = FakeViews();
    Game game{world, ports, views};

    TestGame() {
        program.folder = "/orvane";
        WriteGameFile(GameFileBytes({{}}));
        WriteClips(0);
    }
    // What a game hands on to the next, for the fuzz targets that play thousands of games a second:
    // making a world, writing the clips and readying them again would cost more than most games.
    // The last thing a game does.
    struct HandedOn {
        std::unique_ptr<World> world;
        FakeFiles folder;
        std::unordered_set<std::string> readiedClips;
    };
    HandedOn HandOn() {
        return {std::move(worldPtr), std::move(files), std::move(audio.preloaded)};
    }
    // A game on what the one before it handed on: its world made new again in place (World::Reset),
    // its program folder's clips kept and readied, arcade.dat written afresh.
    explicit TestGame(HandedOn last)
        : worldPtr(std::move(last.world)), files(std::move(last.folder)) {
        audio.preloaded = std::move(last.readiedClips);
        world.Reset();
        program.folder = "/orvane";
        WriteGameFile(GameFileBytes({{}}));
    }

    GameViews FakeViews() {
        GameViews fakes;
        fakes.wndMain = &wndMain;
        fakes.MainAutomation = &MainAutomation;
        fakes.sckNet = &sckNet;
        fakes.sckServ = &sckServ;
        fakes.wndStartup = &wndStartup;
        fakes.sckCheckUpdate = &sckCheckUpdate;
        fakes.wndNextLevel = &wndNextLevel;
        fakes.wndNetError = &wndNetError;
        fakes.wndNetwork = &wndNetwork;
        fakes.frmConnect = &frmConnect;
        fakes.wndAbout = &wndAbout;
        return fakes;
    }

    // Every clip of the sound table, as a file of this many bytes (44100 to the second). The
    // files hold no sound: the fake player never opens them.
    void WriteClips(int bytes) {
        for (const std::string& name : ClipNames())
            WriteClip(name, bytes);
    }
    void WriteClip(const std::string& relativePath, int bytes) {
        WriteProgramFile(relativePath, std::string(static_cast<size_t>(bytes), '\0'));
    }
    // The sound table's clip files, relative to the program folder.
    static std::vector<std::string> ClipNames() {
        std::vector<std::string> names = {"sound/argh1.wav",
                                          "sound/argh2.wav",
                                          "sound/argh3.wav",
                                          "sound/everseenlevel2.wav",
                                          "sound/gotthem.wav",
                                          "sound/shootthem.wav",
                                          "sound/die.wav",
                                          "sound/saveus.wav",
                                          "sound/youarealldeadmeat.wav",
                                          "sound/doyoulikethelensflare.wav",
                                          "sound/ihaveawifeandchildren.wav"};
        for (int line = 1; line <= 5; ++line)
            for (int option = 1; option <= RecordedOptions[size_t(line - 1)]; ++option)
                names.push_back("sound/conversation/" + std::to_string(line) + "-" +
                                std::to_string(option) + ".wav");
        return names;
    }

    // The full path of a file of the program folder, as the game names it.
    std::string ProgramFile(const std::string& relativePath) const {
        return program.folder + "/" + relativePath;
    }
    void WriteProgramFile(const std::string& relativePath, const std::string& bytes) {
        files.contents[ProgramFile(relativePath)] = bytes;
    }
    void WriteGameFile(const std::string& bytes) { WriteProgramFile("arcade.dat", bytes); }

    // Starts a game whose spawn table (and level-1 start) draws this value throughout. Every draw
    // after that is the test's to script.
    void Begin(double spawnTableDraws) {
        random.otherwise = spawnTableDraws;
        StartGame(game);
        random.otherwise.reset();
    }
    TestGame(const TestGame&) = delete;
};
