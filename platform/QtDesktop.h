#pragma once

#include "ports/Ports.h"

// The default browser, through the desktop services (never a shell).
class QtBrowser : public Browser {
public:
    void Open(const std::string& url) override;
};

// The running executable's folder, and the end of the program through the event loop.
class QtProgram : public Program {
public:
    std::string Folder() const override;
    [[noreturn]] void End(int exitCode) override;
    bool Ended() const override { return ended_; }
    int ExitCode() const { return exitCode_; }

private:
    bool ended_ = false;
    int exitCode_ = 0;
};
