#pragma once

// The game's codes for the keys it knows, as its windows hand them to the rules.
enum KeyCode { KeyEnter = 13, KeyEscape = 27, KeyLeft = 37, KeyRight = 39, KeyP = 80 };
