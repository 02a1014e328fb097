#include "sound/ClipWords.h"

#include <sstream>

namespace {

constexpr const char* ClipTable =
#include "ClipTable.inc"
    ;

// The speakers as the subtitles name them.
std::string SpeakerName(const std::string& speaker) {
    if (speaker == "enemy")
        return "Enemy pilot";
    std::string name = speaker;
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

// The table is short and clips are few a minute: it is read afresh each time.
std::string ClipWords(const std::string& path) {
    std::istringstream table(ClipTable);
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string file, speaker, treatment, words;
        if (!(fields >> file >> speaker >> treatment) || file[0] == '#')
            continue;
        std::getline(fields >> std::ws, words);
        if (EndsWith(path, "/sound/" + file))
            return SpeakerName(speaker) + ": " + words;
    }
    return {};
}
