#pragma once

// The game's codes for the keys it knows, as its windows hand them to the rules.
// KeyNone stands for every other key.
enum KeyCode : int {
    KeyNone = 0,
    KeyEnter = 13,
    KeyEscape = 27,
    KeyLeft = 37,
    KeyRight = 39,
    KeyP = 80
};
