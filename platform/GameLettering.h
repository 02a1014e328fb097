#pragma once

#include <QString>

// The game's own lettering, Play (regular and bold), built into the program. Every label, box and
// status line draws with it, so its words take the same room on every desktop, whatever fonts and
// font size the desktop chose.
//
// The family's name, once the program's copies are known to Qt's font database; asking again
// costs nothing. Where they cannot be loaded, the system's sans-serif stands in.
QString LetteringFamily();
