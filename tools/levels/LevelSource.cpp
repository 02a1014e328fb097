#include "LevelSource.h"

#include "ScriptVariables.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <sstream>
#include <vector>

SourceError::SourceError(const std::string& fileName, int line, const std::string& message)
    : std::runtime_error(fileName + ":" + std::to_string(line) + ": " + message), line_(line) {}

namespace {

std::vector<std::string> SplitWords(std::string text) {
    text = text.substr(0, text.find('#'));
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

// The words of one source line, taken from left to right; every complaint names the line.
class LineWords {
public:
    LineWords(std::vector<std::string> words, const std::string& fileName, int line)
        : words_(std::move(words)), fileName_(fileName), line_(line) {}

    bool AtEnd() const { return next_ == words_.size(); }
    const std::string& Peek() const { return words_[next_]; }

    std::string Take(const std::string& what) {
        if (AtEnd()) {
            Fail("missing " + what);
        }
        return words_[next_++];
    }

    void Expect(const std::string& keyword) {
        const std::string word = Take("'" + keyword + "'");
        if (word != keyword) {
            Fail("expected '" + keyword + "' but found '" + word + "'");
        }
    }

    void ExpectEnd() {
        if (!AtEnd()) {
            Fail("unexpected '" + Peek() + "' at the end of the line");
        }
    }

    long long Integer(const std::string& what, long long low, long long high) {
        const std::string word = Take(what);
        long long value = 0;
        const char* end = word.data() + word.size();
        const auto [stop, error] = std::from_chars(word.data(), end, value);
        if (stop != end || (error != std::errc() && error != std::errc::result_out_of_range)) {
            Fail("'" + word + "' is not a number (" + what + ")");
        }
        if (error == std::errc::result_out_of_range || value < low || value > high) {
            Fail(what + " " + word + " is out of range: it runs from " + std::to_string(low) +
                 " to " + std::to_string(high));
        }
        return value;
    }

    int32_t Int32(const std::string& what) {
        return static_cast<int32_t>(Integer(what, std::numeric_limits<int32_t>::min(),
                                            std::numeric_limits<int32_t>::max()));
    }

    uint8_t Byte(const std::string& what) { return static_cast<uint8_t>(Integer(what, 0, 255)); }

    [[noreturn]] void Fail(const std::string& message) const {
        throw SourceError(fileName_, line_, message);
    }

private:
    std::vector<std::string> words_;
    size_t next_ = 0;
    const std::string& fileName_;
    int line_;
};

const char* const VariableNameList =
    "kill-count, enemies-fire, enemy-kinds, triple-shot, lives, flag0 to flag9, var10";

class SourceParser {
public:
    explicit SourceParser(const std::string& fileName) : fileName_(fileName) {}

    LevelSet Parse(std::istream& source) {
        for (std::string text; std::getline(source, text);) {
            ++line_;
            LineWords words(SplitWords(text), fileName_, line_);
            if (!words.AtEnd()) {
                ParseLine(words);
            }
        }
        CheckComplete();
        return std::move(levels_);
    }

private:
    void ParseLine(LineWords& words) {
        const std::string first = words.Take("a word");
        if (first == "level") {
            ParseLevel(words);
        } else if (first == "start" || first == "kill" || first == "record") {
            AddInstruction(words, ParseInstruction(first, words));
        } else if (first == "forbidden") {
            ParseForbidden(words);
        } else if (first == "reserved") {
            ParseReserved(words);
        } else {
            words.Fail("unknown word '" + first +
                       "': a line begins with level, start, kill, record, forbidden or reserved");
        }
    }

    // "level N" opens a level of its own; "level N like level K" and "level N to M like level K"
    // play an earlier level again, as many times over as the range says.
    void ParseLevel(LineWords& words) {
        const long long first = words.Integer("level number", 1, MaxLevelNumber);
        const auto expected = static_cast<long long>(levels_.levels.size() + 1);
        if (first != expected) {
            words.Fail("level " + std::to_string(first) + " is out of order: the next level is " +
                       std::to_string(expected));
        }
        if (words.AtEnd()) {
            levels_.levels.emplace_back();
            place_ = Place::InLevel;
            return;
        }
        long long last = first;
        if (words.Peek() == "to") {
            words.Take("'to'");
            last = words.Integer("last level number", first, MaxLevelNumber);
            if (words.AtEnd()) {
                words.Fail("levels " + std::to_string(first) + " to " + std::to_string(last) +
                           " need 'like level N': only levels played again come as a range");
            }
        }
        LevelBlock block;
        block.playsAgain = ParsePlayedAgain(words, first);
        levels_.levels.insert(levels_.levels.end(), static_cast<size_t>(last - first + 1), block);
        place_ = Place::AfterLevelPlayedAgain;
    }

    // "like level K" after level `first`: the level with records of its own that K stands for.
    int32_t ParsePlayedAgain(LineWords& words, long long first) const {
        words.Expect("like");
        words.Expect("level");
        const long long earlier = words.Integer("level played again", 1, MaxLevelNumber);
        words.ExpectEnd();
        if (earlier >= first) {
            words.Fail("level " + std::to_string(first) + " can only play an earlier level " +
                       "again, not level " + std::to_string(earlier));
        }
        const LevelBlock& named = levels_.levels[static_cast<size_t>(earlier - 1)];
        // Naming the level with the records leaves no chain to follow.
        const int32_t own =
            named.playsAgain != 0 ? named.playsAgain : static_cast<int32_t>(earlier);
        if (levels_.RecordsOf(static_cast<size_t>(own)).empty()) {
            words.Fail("level " + std::to_string(earlier) +
                       " has no instructions to play again: a level without any is 'level N'");
        }
        return own;
    }

    ScriptInstr ParseInstruction(const std::string& first, LineWords& words) {
        ScriptInstr instr;
        if (first == "record") {
            ParseRecord(words, instr);
        } else {
            instr.kind = first == "start" ? StartInstruction : KillInstruction;
            if (instr.kind == KillInstruction) {
                instr.trigger = words.Int32("kill count");
            }
            ParseOperation(words, instr);
        }
        words.ExpectEnd();
        return instr;
    }

    // The raw form: every field as stored, for records no other form describes.
    static void ParseRecord(LineWords& words, ScriptInstr& instr) {
        words.Expect("kind");
        instr.kind = words.Byte("kind");
        words.Expect("trigger");
        instr.trigger = words.Int32("trigger");
        words.Expect("action");
        instr.action = words.Byte("action");
        words.Expect("variable");
        instr.variable = words.Byte("variable");
        words.Expect("value");
        instr.value = words.Int32("value");
    }

    static void ParseOperation(LineWords& words, ScriptInstr& instr) {
        const std::string word = words.Take("what the instruction does");
        if (word == "advance") {
            instr.action = AdvanceLevelAction;
        } else if (word == "action") {
            instr.action = words.Byte("action");
        } else if (word == "variable") {
            instr.variable = words.Byte("variable number");
            instr.value =
                ParseValue(words, instr.variable, "variable " + std::to_string(instr.variable));
        } else if (const auto number = VariableByName(word)) {
            instr.variable = *number;
            instr.value = ParseValue(words, *number, word);
            const std::string problem = NamedValueProblem(instr.kind, *number, instr.value);
            if (!problem.empty()) {
                words.Fail(problem);
            }
        } else {
            words.Fail("unknown word '" + word + "': expected advance, action N, variable N or a " +
                       "variable name (" + VariableNameList + ")");
        }
    }

    static int32_t ParseValue(LineWords& words, uint8_t variable, const std::string& name) {
        if (!words.AtEnd() && (words.Peek() == "on" || words.Peek() == "off")) {
            const bool on = words.Take("value") == "on";
            if (!IsSwitchVariable(variable)) {
                words.Fail("on and off fit only flags, enemies-fire and triple-shot, not " + name);
            }
            return on ? 1 : 0;
        }
        return words.Int32("value for " + name);
    }

    void AddInstruction(LineWords& words, const ScriptInstr& instr) {
        switch (place_) {
        case Place::BeforeLevels:
            words.Fail("instruction before the first level: begin with 'level 1'");
        case Place::AfterLevelPlayedAgain:
            words.Fail("instruction for a level played again, which has only the instructions of "
                       "the level it plays: begin a level of its own with 'level N'");
        case Place::AfterForbiddenList:
            words.Fail("instruction after the forbidden list: begin a level with 'level N'");
        case Place::InLevel:
            break;
        }
        auto& records = levels_.levels.back().records;
        if (records.size() == MaxLevelInstructions) {
            words.Fail("more than " + std::to_string(MaxLevelInstructions) +
                       " instructions in one level: the game cannot count them");
        }
        records.push_back(instr);
    }

    void ParseForbidden(LineWords& words) {
        place_ = Place::AfterForbiddenList;
        do {
            const int32_t code = words.Int32("forbidden code");
            if (levels_.forbiddenCodes.size() == MaxForbiddenCodes) {
                words.Fail("more than " + std::to_string(MaxForbiddenCodes) +
                           " forbidden codes: the game cannot count them");
            }
            levels_.forbiddenCodes.push_back(code);
        } while (!words.AtEnd());
    }

    void ParseReserved(LineWords& words) {
        if (reservedSeen_) {
            words.Fail("reserved is given twice");
        }
        levels_.reserved = words.Int32("reserved value");
        words.ExpectEnd();
        reservedSeen_ = true;
    }

    void CheckComplete() const {
        const int lastLine = std::max(line_, 1);
        if (levels_.levels.empty()) {
            throw SourceError(fileName_, lastLine, "no levels: the file needs at least 'level 1'");
        }
        if (levels_.forbiddenCodes.empty()) {
            throw SourceError(fileName_, lastLine,
                              "no forbidden codes: the game needs at least one to start");
        }
    }

    const std::string& fileName_;
    LevelSet levels_;
    int line_ = 0;
    // Where an instruction line would go.
    enum class Place { BeforeLevels, InLevel, AfterLevelPlayedAgain, AfterForbiddenList };
    Place place_ = Place::BeforeLevels;
    bool reservedSeen_ = false;
};

} // namespace

LevelSet ParseLevelSource(std::istream& source, const std::string& fileName) {
    return SourceParser(fileName).Parse(source);
}
