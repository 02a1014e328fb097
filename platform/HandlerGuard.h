#pragma once

#include "GameError.h"

#include <exception>
#include <string>

// Every Qt handler enters the game through Guarded, so no exception ever crosses the event loop.
// An error that escapes a handler is the platform's error report: a box with the program's caption
// and the error's text, then the program ends with a non-zero exit code.

void ReportFatalError(const std::string& text);

// True once the program has been asked to end or an error is being reported; handlers that arrive
// meanwhile do nothing.
bool ProgramEnding();
int ProgramExitCode();
// Asks the event loop (and every nested one) to end with this code.
void RequestProgramEnd(int exitCode);

template <class Handler> void Guarded(Handler&& handler) {
    if (ProgramEnding())
        return;
    try {
        handler();
    } catch (const ProgramEnded&) {
    } catch (const std::exception& error) {
        ReportFatalError(error.what());
    }
}
