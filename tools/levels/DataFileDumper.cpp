#include "DataFileDumper.h"

#include "FileBytes.h"
#include "LevelSet.h"
#include "SourceText.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

constexpr int CodesPerLine = 8;

std::string Position(long long position) {
    return std::to_string(position);
}

std::string Counted(long long count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string ByteRange(long long first, long long length) {
    return "bytes " + Position(first) + "-" + Position(first + length - 1);
}

// The magic as it stands, with anything unprintable spelled out.
std::string QuotedText(const std::string& text) {
    std::string quoted = "\"";
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            quoted += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            quoted += escape;
        }
    }
    return quoted + "\"";
}

GameFileHeader ReadHeader(const FileBytes& file) {
    GameFileHeader header;
    for (int position = 1; position <= 7; ++position) {
        header.magic += static_cast<char>(file.Byte(position));
    }
    header.levelTableOffset = file.Int32(8);
    header.reserved = file.Int32(12);
    header.forbiddenOffset = file.Int32(16);
    header.forbiddenCount = file.Int32(20);
    return header;
}

class Dumper {
public:
    Dumper(const FileBytes& file, std::ostream& out)
        : file_(file), header_(ReadHeader(file)), out_(out) {}

    void Dump(const std::string& fileName) {
        PrintHeader(fileName);
        PrintLevels();
        PrintForbidden();
    }

private:
    // The records each level printed, by position, so that an entry read from them is known: the
    // entry's count as well, so that a level reading the same records again is known too.
    struct PrintedRecords {
        int level;
        long long first, last;
        int32_t count;
    };

    // Comments wrap so that a dump reads like a hand-written source.
    void Comment(const std::string& text) {
        std::istringstream words(text);
        std::string line = "#";
        for (std::string word; words >> word;) {
            if (line.size() + 1 + word.size() > 96 && line != "#") {
                out_ << line << '\n';
                line = "#";
            }
            line += " " + word;
        }
        out_ << line << '\n';
    }

    void PrintHeader(const std::string& fileName) {
        Comment(fileName + ": " + std::to_string(file_.Size()) +
                " bytes, printed as level source by orvane-levels.");
        Comment("Header: magic " + QuotedText(header_.magic) + ", level table at " +
                Position(header_.levelTableOffset) + ", reserved " +
                std::to_string(header_.reserved) + ", forbidden list at " +
                Position(header_.forbiddenOffset) + " with " +
                Counted(header_.forbiddenCount, "code") + ".");
        if (file_.Size() < GameFileHeaderSize) {
            Comment("The file is shorter than the 23-byte header: its missing bytes read as 0.");
        }
        if (header_.magic != GameFileMagic) {
            Comment("The magic is not \"KQGAME \": the game says \"Corrupt game file!\" and ends.");
        }
        if (header_.reserved != 0) {
            out_ << "reserved " << header_.reserved << '\n';
        }
    }

    void PrintLevels() {
        for (int level = 1;;) {
            const long long position = EntryPosition(level);
            const long long readAt = ReadPosition(position);
            const std::string end = TableEndAt(level, readAt);
            if (!end.empty()) {
                out_ << '\n';
                Comment(end);
                return;
            }
            const LevelEntry entry = file_.Entry(readAt);
            if (const PrintedRecords* earlier = PrintedEarlier(RecordsRead(readAt, entry))) {
                level = PrintPlayedAgain(level, *earlier);
                continue;
            }
            PrintLevel(level, position, readAt, entry);
            ++level;
        }
    }

    long long EntryPosition(int level) const {
        return header_.levelTableOffset + static_cast<long long>(level - 1) * LevelEntrySize;
    }

    // The game cannot seek below 1 and reads the entry where the file it has just opened stands:
    // at its first byte.
    static long long ReadPosition(long long entryPosition) { return std::max(entryPosition, 1LL); }

    // Where the game reads an entry's records and how many it counts. It cannot seek below 1 and
    // reads on right after the entry instead.
    struct Records {
        long long first;
        int32_t count;
    };
    static Records RecordsRead(long long readAt, const LevelEntry& entry) {
        return {entry.instrOffset < 1 ? readAt + LevelEntrySize : entry.instrOffset,
                entry.instrCount};
    }

    // The earlier level whose printed records the game reads again here, or null.
    const PrintedRecords* PrintedEarlier(const Records& records) const {
        for (const PrintedRecords& printed : printed_) {
            if (printed.first == records.first && printed.count == records.count) {
                return &printed;
            }
        }
        return nullptr;
    }

    // This level and the ones after it that read the same records again, as one line; returns
    // the level after them.
    int PrintPlayedAgain(int first, const PrintedRecords& earlier) {
        int last = first;
        for (int next = first + 1; TableEndAt(next, ReadPosition(EntryPosition(next))).empty();
             ++next) {
            const long long readAt = ReadPosition(EntryPosition(next));
            if (PrintedEarlier(RecordsRead(readAt, file_.Entry(readAt))) != &earlier) {
                break;
            }
            last = next;
        }
        out_ << '\n';
        Comment(std::string(first == last ? "Entry" : "Entries") + " at " +
                Position(ReadPosition(EntryPosition(first))) +
                (first == last ? "" : " to " + Position(ReadPosition(EntryPosition(last)))) +
                ": the records of level " + std::to_string(earlier.level) + " again.");
        out_ << "level " << first;
        if (last != first) {
            out_ << " to " << last;
        }
        out_ << " like level " << earlier.level << '\n';
        return last + 1;
    }

    // Why the level table is taken to end before this entry, or empty when it holds a level.
    // Entries that make no sense (a negative count, records past the end) are still levels the
    // game reads, so they print as levels; the table ends only where the file does, where the
    // forbidden list begins, or where the entries would be read from records printed above.
    std::string TableEndAt(int level, long long position) const {
        const std::string entry =
            "The entry of level " + std::to_string(level) + " at " + Position(position);
        if (level > MaxLevelNumber) {
            return "The dump stops after level 32767, the game's highest level number.";
        }
        if (!file_.Reaches(position)) {
            return "The level table ends with the file: the game reads level " +
                   std::to_string(level) + " as a level without instructions, which never ends.";
        }
        if (!file_.Holds(position, LevelEntrySize)) {
            return entry + " runs past the end of the file, so the table is taken to end there; "
                           "the game reads its missing bytes as 0.";
        }
        if (OverlapsForbiddenList(position)) {
            return entry + " would overlap the forbidden list, so the table is taken to end there.";
        }
        for (const PrintedRecords& records : printed_) {
            if (position <= records.last && records.first <= position + LevelEntrySize - 1) {
                return entry + " lies among the records of level " + std::to_string(records.level) +
                       ", so the table is taken to end there; the game would read those bytes "
                       "as further levels.";
            }
        }
        return {};
    }
    bool OverlapsForbiddenList(long long position) const {
        if (!ForbiddenListReadable()) {
            return false;
        }
        const long long first = header_.forbiddenOffset;
        const long long last = first + 4LL * header_.forbiddenCount - 1;
        return position <= last && first <= position + LevelEntrySize - 1;
    }

    bool ForbiddenListReadable() const {
        return header_.forbiddenOffset >= 1 && header_.forbiddenCount >= 1 &&
               header_.forbiddenCount <= MaxForbiddenCodes;
    }

    void PrintLevel(int level, long long position, long long readAt, const LevelEntry& entry) {
        out_ << "\nlevel " << level << '\n';
        if (position < 1) {
            Comment("The level table puts this entry at " + Position(position) +
                    ", below 1; the game reads it at " + Position(readAt) + ".");
        }
        const std::string at = "Entry at " + Position(readAt) + ": ";
        if (entry.instrCount <= 0) {
            Comment(at + (entry.instrCount == 0 ? std::string("no records.")
                                                : "counts " + std::to_string(entry.instrCount) +
                                                      " records, so the game reads none."));
            return;
        }
        const long long first = RecordsRead(readAt, entry).first;
        if (entry.instrOffset < 1) {
            Comment(at + "records at " + Position(entry.instrOffset) +
                    ", below 1; the game reads them right after the entry.");
        }
        if (!file_.Reaches(first)) {
            Comment(at + Counted(entry.instrCount, "record") +
                    " that points past the end of the file, to " + Position(first) +
                    ": the game reads them as zeros, kind 0, and skips them.");
            return;
        }
        PrintRecords(level, readAt, first, entry.instrCount);
    }

    void PrintRecords(int level, long long entryPosition, long long first, long long count) {
        const long long read = std::min<long long>(count, MaxLevelInstructions);
        const long long shown = std::min(read, file_.ItemsStartingFrom(first, ScriptInstrSize));
        Comment("Entry at " + Position(entryPosition) + ": " + Counted(count, "record") + " in " +
                ByteRange(first, count * ScriptInstrSize) + ".");
        if (count > read) {
            Comment("That is more records than the 32767 the game reads; the dump prints those "
                    "32767 and stops there.");
        }
        for (long long i = 0; i < shown; ++i) {
            out_ << InstructionLine(file_.Record(first + i * ScriptInstrSize)) << '\n';
        }
        if (shown > 0) {
            printed_.push_back(
                {level, first, first + shown * ScriptInstrSize - 1, static_cast<int32_t>(count)});
        }
        if (shown > 0 && !file_.Holds(first + (shown - 1) * ScriptInstrSize, ScriptInstrSize)) {
            Comment("The last record above runs past the end of the file; its missing bytes read "
                    "as 0.");
        }
        if (read > shown) {
            Comment(std::to_string(read - shown) +
                    " more of the records the game reads lie past the end of the file and are "
                    "not printed: the game reads them as zeros, kind 0, and skips them.");
        }
    }

    void PrintForbidden() {
        out_ << '\n';
        if (header_.forbiddenOffset < 1 || header_.forbiddenCount < 1) {
            Comment("The forbidden list cannot be read: the game ends at the start of a game.");
            return;
        }
        const long long count = header_.forbiddenCount;
        const long long first = header_.forbiddenOffset;
        const long long shown = std::min(count, file_.ItemsStartingFrom(first, 4));
        Comment("Forbidden codes: " + Counted(count, "code") + " in " +
                ByteRange(first, 4 * count) + ".");
        if (count > MaxForbiddenCodes) {
            Comment("The game counts at most 32767 codes and ends at the start of a game.");
        }
        PrintCodes(first, shown);
        if (count > shown) {
            Comment(std::to_string(count - shown) +
                    " more codes lie past the end of the file "
                    "and are not printed: the game reads them as 0.");
        }
    }

    void PrintCodes(long long first, long long shown) {
        for (long long i = 0; i < shown; ++i) {
            out_ << (i % CodesPerLine == 0 ? "forbidden" : "") << ' ' << file_.Int32(first + 4 * i)
                 << (i % CodesPerLine == CodesPerLine - 1 || i == shown - 1 ? "\n" : "");
        }
    }

    const FileBytes& file_;
    const GameFileHeader header_;
    std::ostream& out_;
    std::vector<PrintedRecords> printed_;
};

} // namespace

void DumpDataFile(const std::vector<uint8_t>& bytes, const std::string& fileName,
                  std::ostream& out) {
    const FileBytes file(bytes);
    Dumper(file, out).Dump(fileName);
}
