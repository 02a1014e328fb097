#include "ui/NewsCheck.h"

#include "ports/GameError.h"
#include "ports/LineKeyword.h"
#include "ports/NumberText.h"

namespace {

// The build number at the start of `text` is newer than ours. A number too large to hold names no
// build: it asks nothing.
bool IsNewerBuild(const Game& game, std::string_view text) {
    try {
        return TextToNumber(text) > game.world.BuildNumber;
    } catch (const OverflowError&) {
        return false;
    }
}

// The line of `chunk` from `from` to its line feed at `end`. A build number may run on past the
// line into the rest of the chunk.
void ReadNewsLine(Game& game, const std::string& chunk, size_t from, size_t end,
                  std::string& location) {
    StartupView& startup = game.wndStartup;
    const std::string line = chunk.substr(from, end + 1 - from);
    if (const auto file = AfterKeyword(line, "build.file:"))
        location = *file;
    // The build number is read from the chunk, not the line: it may run on past the line end.
    const auto major = AfterKeyword(std::string_view(chunk).substr(from), "build.major:");
    if (major && IsNewerBuild(game, *major) && game.boxes.YesNo(NewerBuildQuestion))
        game.browser.Open(DownloadAddress(location));
    if (StartsWith(line, "news.title:"))
        startup.SetNewsText(NewsHeading);
    if (const auto text = AfterKeyword(line, "news.text:")) {
        if (startup.NewsText().size() < MaxNewsText)
            startup.SetNewsText(startup.NewsText() + std::string(*text));
        startup.ShowNews();
    }
}

// Clears the reading flag however the parse ends.
class Reading {
public:
    explicit Reading(NewsState& news) : news_(news) { news_.reading = true; }
    ~Reading() { news_.reading = false; }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

private:
    NewsState& news_;
};

} // namespace

void StartNewsCheck(Game& game, const NewsServer& server) {
    IgnoreFailure([&] { game.sckCheckUpdate.Connect(server.host, server.port); });
}

void NewsConnected(Game& game) {
    IgnoreFailure([&] { game.sckCheckUpdate.SendData(NewsRequest); });
}

void NewsArrived(Game& game) {
    NewsState& news = game.world.news;
    if (news.reading) { // a question box is up inside the parse: read this after it
        news.moreArrived = true;
        return;
    }
    Reading reading(news);
    do {
        news.moreArrived = false;
        HeldBackText& held = news.heldBack;
        held.text += game.sckCheckUpdate.GetData();
        if (held.SkipDroppedLine('\n'))
            held.text = ReadNewsChunk(game, held.text);
        held.Limit(MaxNewsHeldBack); // no line of news is that long
    } while (news.moreArrived);
}

std::string ReadNewsChunk(Game& game, const std::string& chunk) {
    // The location outlives its chunk: how the network cuts the reply must not lose it.
    std::string& location = game.world.news.downloadLocation;
    size_t from = 0;
    for (size_t end; (end = chunk.find('\n', from)) != std::string::npos; from = end + 1)
        ReadNewsLine(game, chunk, from, end, location);
    return chunk.substr(from);
}

std::string DownloadAddress(const std::string& location) {
    std::string address = "http://" + location;
    while (!address.empty() && (address.back() == '\n' || address.back() == '\r'))
        address.pop_back();
    return address;
}
