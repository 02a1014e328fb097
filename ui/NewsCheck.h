#pragma once

#include "ui/MakerSite.h"
#include "world/Game.h"

#include <string>

// The news and update check: at start-up the maker's web server is asked for a short text of
// "key:value" lines. News lines fill the startup window's news label; a newer build than ours
// asks whether to download it. Failures of any kind are silent.

constexpr const char* NewsRequest = "GET /config/arcade.config\r\n";
constexpr const char* NewsHeading = "Tolvaris Today\r\n\r\n";
constexpr const char* NewerBuildQuestion =
    "A new version of the game is online! Do you want to download the new version?";
// What a server may send without ending a line before the rest is dropped, and how much news the
// label takes before further news lines are passed over.
constexpr size_t MaxNewsHeldBack = 64 * 1024;
constexpr size_t MaxNewsText = 64 * 1024;

// The server the news comes from: the maker's web server, unless a test stands in for it.
struct NewsServer {
    std::string host = MakerWebServer;
    int port = 80;
};

// At the startup window's load: ask the server; the rest arrives as socket events.
void StartNewsCheck(Game& game, const NewsServer& server);
// Connected: send the request, once.
void NewsConnected(Game& game);
// Data arrived: read every complete line of what came so far; an unfinished last line waits for
// the next arrival.
void NewsArrived(Game& game);

// Reads the complete lines of one chunk and returns what follows the last line feed.
std::string ReadNewsChunk(Game& game, const std::string& chunk);

// The download address handed to the browser: "http://" and the location, without its line end.
std::string DownloadAddress(const std::string& location);
