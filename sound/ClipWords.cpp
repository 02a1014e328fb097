#include "sound/ClipWords.h"

#include <sstream>
#include <vector>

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

// Each clip's file under sound/ and the subtitle it shows, in the table's order.
struct ClipLine {
    std::string file;
    std::string subtitle;
};

std::vector<ClipLine> ReadClipTable() {
    std::vector<ClipLine> lines;
    std::istringstream table(ClipTable);
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string file, speaker, treatment, words;
        if (!(fields >> file >> speaker >> treatment) || file[0] == '#')
            continue;
        std::getline(fields >> std::ws, words);
        lines.push_back({"/sound/" + file, SpeakerName(speaker) + ": " + words});
    }
    return lines;
}

} // namespace

// The table is built into the program and never changes: it is read once, at the first clip.
std::string ClipWords(const std::string& path) {
    static const std::vector<ClipLine> lines = ReadClipTable();
    for (const ClipLine& line : lines)
        if (EndsWith(path, line.file))
            return line.subtitle;
    return {};
}
