#pragma once

#include <stdexcept>
#include <string>

// Every failure the game's rules know about. Routines that must keep playing (the tick, clearing
// a level, loading a level's scripts) swallow exactly these and nothing else.
class GameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Misuse of a platform facility: an unloaded sprite, a socket that is not connected, a bad file.
class PlatformError : public GameError {
public:
    using GameError::GameError;
};

// A number that does not fit the 16 bits it is stored in.
class OverflowError : public GameError {
public:
    OverflowError() : GameError("Overflow") {}
};

// Thrown by Program::End so that nothing after the call runs. It is not a GameError: no
// statement-by-statement rule may swallow the end of the program.
struct ProgramEnded {
    int exitCode = 0;
};

// Runs one statement of a routine that ignores failures statement by statement.
template <class Statement> void IgnoreFailure(Statement&& statement) {
    try {
        statement();
    } catch (const GameError&) {
    }
}
