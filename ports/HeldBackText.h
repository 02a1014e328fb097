#pragma once

#include <cstddef>
#include <string>

// Text that came after the last complete line of a stream, kept for the next arrival. A line that
// grows beyond any the stream may send is dropped, and what comes of it up to its end with it, so
// that only complete lines ever act.
struct HeldBackText {
    std::string text;
    bool droppingLine = false; // the start of an overlong line was dropped; its end has not come

    // Before reading lines: drops the rest of an overlong line from the front, up to and with its
    // end. False while that end has not come yet, when there is nothing to read.
    bool SkipDroppedLine(char lineEnd);
    // After reading the complete lines: an unended rest longer than most is dropped, and its
    // tail will be.
    void Limit(size_t most);
};
