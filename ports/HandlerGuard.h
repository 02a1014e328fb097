#pragma once

#include "GameError.h"
#include "Ports.h"

#include <exception>
#include <string>

// Every Qt handler enters the game through one HandlerGuard, so no exception ever crosses the
// event loop. An error that escapes a handler is the error report: a box with the program's
// caption and the error's text, then the program ends with exit code 1. While the box is up the
// world stands still: every handler that arrives meanwhile (a timer tick, a key) does nothing, and
// so does every handler once the program has been asked to end.
class HandlerGuard {
public:
    HandlerGuard(MessageBoxes& boxes, Program& program) : boxes_(boxes), program_(program) {}
    HandlerGuard(const HandlerGuard&) = delete;
    HandlerGuard& operator=(const HandlerGuard&) = delete;

    template <class Handler> void Run(Handler&& handler) {
        if (Paused())
            return;
        try {
            handler();
        } catch (const ProgramEnded&) {
        } catch (const std::exception& error) {
            Report(error.what());
        }
    }

    // The report is up, or the program is ending: handlers do nothing.
    bool Paused() const { return reporting_ || program_.Ended(); }

private:
    void Report(const std::string& text);

    MessageBoxes& boxes_;
    Program& program_;
    bool reporting_ = false;
};
