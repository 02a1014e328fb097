#include "net/BattleLines.h"

#include "net/GameLink.h"
#include "ports/Checked16.h"
#include "ports/GameError.h"
#include "ports/LineKeyword.h"
#include "ports/NumberText.h"

#include <algorithm>
#include <initializer_list>

namespace {

struct Word {
    BattleWord word;
    std::string_view keyword;
    size_t numbers;
};

// Keywords with numbers end in a blank, as the older lines' do.
constexpr Word Words[] = {
    {BattleWord::Hello, "BATTLE ", 1}, {BattleWord::Enemy, "ENEMY ", 7},
    {BattleWord::Killed, "KILL ", 2},  {BattleWord::Fires, "FIRE ", 2},
    {BattleWord::Shot, "SHOT ", 2},    {BattleWord::Struck, "STRUCK ", 2},
    {BattleWord::Ping, "PING ", 1},    {BattleWord::Pong, "PONG ", 2},
    {BattleWord::SkyTurns, "SKY ", 1}, {BattleWord::Leaving, "BYE", 0},
    {BattleWord::Busy, "BUSY", 0},
};

std::string_view KeywordOf(BattleWord word) {
    for (const Word& w : Words)
        if (w.word == word)
            return w.keyword;
    return {};
}

std::string Line(BattleWord word, std::initializer_list<double> numbers) {
    std::string line(KeywordOf(word));
    const char* separator = "";
    for (const double number : numbers) {
        line += separator + NumberToText(number);
        separator = ",";
    }
    return line + LineEnd;
}

} // namespace

std::string BattleHelloMessage() {
    return Line(BattleWord::Hello, {BattleVersion});
}

std::string EnemyStateMessage(int32_t tick, int slot, int16_t kind, float left, float top,
                              int16_t speed, int16_t hitPoints) {
    std::string line(KeywordOf(BattleWord::Enemy));
    line += NumberToText(static_cast<long long>(tick)) + "," + NumberToText(slot) + "," +
            NumberToText(kind) + "," + NumberToText(left) + "," + NumberToText(top) + "," +
            NumberToText(speed) + "," + NumberToText(hitPoints);
    return line + LineEnd;
}

std::string EnemyKilledMessage(int32_t tick, int slot) {
    return Line(BattleWord::Killed, {double(tick), double(slot)});
}

std::string EnemyFiresMessage(int32_t tick, int slot) {
    return Line(BattleWord::Fires, {double(tick), double(slot)});
}

std::string ShipShotMessage(int32_t tick, float left) {
    std::string line(KeywordOf(BattleWord::Shot));
    return line + NumberToText(static_cast<long long>(tick)) + "," + NumberToText(left) + LineEnd;
}

std::string ShipStruckMessage(int32_t tick, int outcome) {
    return Line(BattleWord::Struck, {double(tick), double(outcome)});
}

std::string PingMessage(int32_t tick) {
    return Line(BattleWord::Ping, {double(tick)});
}

std::string PongMessage(int32_t asked, int32_t tick) {
    return Line(BattleWord::Pong, {double(asked), double(tick)});
}

std::string SkyTurnsMessage(int32_t tick) {
    return Line(BattleWord::SkyTurns, {double(tick)});
}

std::string LeavingMessage() {
    return Line(BattleWord::Leaving, {});
}

std::string BusyMessage() {
    return Line(BattleWord::Busy, {});
}

std::optional<BattleLine> ReadBattleLine(std::string_view line) {
    for (const Word& w : Words) {
        const auto rest = AfterKeyword(line, w.keyword);
        if (!rest)
            continue;
        BattleLine read;
        read.word = w.word;
        if (w.numbers == 0) {
            if (*rest != std::string_view(&LineEnd, 1))
                throw PlatformError("The peer's line has more than its word");
            return read;
        }
        size_t from = 0;
        for (size_t n = 0; n < w.numbers; ++n) {
            read.numbers[n] = TextToNumber(*rest, from);
            const size_t comma = rest->find(',', from);
            const bool last = n + 1 == w.numbers;
            if (last != (comma == std::string_view::npos))
                throw PlatformError("The peer's line has not the numbers its word takes");
            from = comma + 1;
        }
        return read;
    }
    return std::nullopt;
}

int32_t TickOf(double number) {
    if (!(number >= 0))
        throw PlatformError("The peer named a tick before the game began");
    return ToInt32(number);
}

int EnemySlotOf(double number) {
    const int32_t slot = ToInt32(number);
    if (slot < 1 || slot > EnemySlots - 1)
        throw PlatformError("The peer named no enemy slot: " + std::to_string(slot));
    return slot;
}

int32_t HostTickNow(const World& world) {
    const LinkState& link = world.link;
    if (world.Mode.isHost)
        return link.tick;
    return static_cast<int32_t>(
        std::clamp<long long>(static_cast<long long>(link.tick) + link.hostAhead, 0, INT32_MAX));
}

int TicksLate(const World& world, int32_t hostTick) {
    const long long late = static_cast<long long>(HostTickNow(world)) - hostTick;
    return static_cast<int>(std::clamp<long long>(late, 0, MostTicksLate));
}
