#pragma once

#include "LevelSet.h"

#include <istream>
#include <stdexcept>
#include <string>

// A mistake in a level source, placed at its line: what() reads "file:line: message".
class SourceError : public std::runtime_error {
public:
    SourceError(const std::string& fileName, int line, const std::string& message);
    int line() const { return line_; }

private:
    int line_;
};

// Reads a level source: "#" comments, one "level N" block per level in order, one instruction
// a line ("start ...", "kill N ...", "record ..."), "level N like level K" or "level N to M like
// level K" for levels that play an earlier one again, and "forbidden" lines with the codes.
// Throws SourceError at the first mistake.
LevelSet ParseLevelSource(std::istream& source, const std::string& fileName);
