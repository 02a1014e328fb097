#pragma once

#include "GameFileBytes.h"
#include "core/Game.h"
#include "core/Views.h"
#include "core/World.h"
#include "platform/GameError.h"
#include "platform/Ports.h"
#include "platform/Socket.h"

#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <string>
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

class FakeMessageBoxes : public MessageBoxes {
public:
    std::vector<std::string> shown;
    bool answer = true;
    std::function<void(const std::string&)> whileOpen; // runs while a box is "open"
    void Ok(const std::string& text) override {
        shown.push_back(text);
        if (whileOpen)
            whileOpen(text);
    }
    bool YesNo(const std::string& text) override {
        Ok(text);
        return answer;
    }
};

// Plays back scripted values, then a fixed one; counts every draw.
class ScriptedRandom : public Random {
public:
    std::deque<double> script;
    double afterScript = 0.5;
    int draws = 0;
    int reseeds = 0;
    double Next() override {
        ++draws;
        if (script.empty())
            return afterScript;
        const double value = script.front();
        script.pop_front();
        return value;
    }
    void ReseedFromTime() override { ++reseeds; }
};

class FakeAudio : public AudioPlayer {
public:
    std::vector<std::string> played;
    void Play(const std::string& path) override { played.push_back(path); }
};

class FakeProgram : public Program {
public:
    std::string folder = "/nonexistent";
    int endedWith = -1;
    std::string Folder() const override { return folder; }
    [[noreturn]] void End(int exitCode) override {
        endedWith = exitCode;
        throw ProgramEnded{exitCode};
    }
};

class FakeSocket : public Socket {
public:
    std::vector<std::string> calls; // "Connect host:port", "Listen", "Accept id", "Close"
    std::vector<std::string> sent;
    bool connected = false;
    std::string received;
    void Connect(const std::string& host, int port) override {
        calls.push_back("Connect " + host + ":" + std::to_string(port));
    }
    void Listen() override { calls.push_back("Listen"); }
    void Accept(int requestId) override { calls.push_back("Accept " + std::to_string(requestId)); }
    void SendData(const std::string& text) override {
        if (!connected)
            throw PlatformError("Wrong protocol or connection state");
        sent.push_back(text);
    }
    std::string GetData() override { return std::exchange(received, {}); }
    void Close() override { calls.push_back("Close"); }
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
};

class FakeStartup : public StartupView {
public:
    bool visible = false;
    void Show() override { visible = true; }
};

class FakeInterlude : public InterludeView {
public:
    std::string caption;
    float left = 0, top = 0;
    bool visible = false;
    int shows = 0;
    FakeTimer timer;
    void SetCaption(const std::string& text) override { caption = text; }
    float Width() const override { return 4860; }
    float Height() const override { return 945; }
    void Move(float l, float t) override { left = l, top = t; }
    void Show() override { visible = true, ++shows; }
    void Hide() override { visible = false; }
    Timer& msgTimer() override { return timer; }
};

// A fresh world wired to fakes, with a program folder of its own that holds a small valid
// arcade.dat (one level without instructions) until the test writes another.
struct TestGame {
    QTemporaryDir folder;
    std::unique_ptr<World> worldPtr = std::make_unique<World>();
    World& world = *worldPtr;
    FakeScreen screen;
    FakeMessageBoxes boxes;
    ScriptedRandom random;
    FakeAudio audio;
    FakeProgram program;
    FakeTimer MainAutomation;
    FakeSocket sckNet;
    FakeSocket sckServ;
    FakeGameWindow wndMain;
    FakeStartup wndStartup;
    FakeInterlude wndNextLevel;
    Game game{world};

    TestGame() {
        game.screen = &screen;
        game.boxes = &boxes;
        game.random = &random;
        game.audio = &audio;
        game.program = &program;
        game.MainAutomation = &MainAutomation;
        game.sckNet = &sckNet;
        game.sckServ = &sckServ;
        game.wndMain = &wndMain;
        game.wndStartup = &wndStartup;
        game.wndNextLevel = &wndNextLevel;
        program.folder = folder.path().toStdString();
        WriteGameFile(GameFileBytes({{}}));
    }

    void WriteProgramFile(const QString& name, const std::string& bytes) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
                static_cast<qint64>(bytes.size()))
            throw std::runtime_error("cannot write the test's " + name.toStdString());
    }
    void WriteGameFile(const std::string& bytes) { WriteProgramFile("arcade.dat", bytes); }
    TestGame(const TestGame&) = delete;
};
