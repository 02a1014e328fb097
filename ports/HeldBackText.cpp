/*
 * Limit clears an overlong unended line and flags it; on a later arrival, SkipDroppedLine cuts the
 * text through that line's end.
 */
#include "HeldBackText.h"

bool HeldBackText::SkipDroppedLine(char lineEnd) {
    if (!droppingLine)
        return true;
    const size_t end = text.find(lineEnd);
    if (end == std::string::npos) {
        text.clear();
        return false;
    }
    text.erase(0, end + 1);
    droppingLine = false;
    return true;
}

void HeldBackText::Limit(size_t most) {
    if (text.size() > most) {
        text.clear();
        droppingLine = true;
    }
}
