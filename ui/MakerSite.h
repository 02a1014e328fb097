#pragma once

// The maker's home page and its web server. Both names are reserved for examples and never reach
// a stranger.
constexpr const char* MakerHomePage = "http://www.tolvaris.example/";
constexpr const char* MakerWebServer = "www.tolvaris.example";
