#include "net/GameLink.h"

#include "net/BattleLines.h"
#include "ports/Checked16.h"
#include "ports/GameError.h"
#include "ports/LineKeyword.h"
#include "ports/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

namespace {

// A line of the link: its word, what follows it, and the line's end.
std::string Line(std::string_view word, const std::string& rest = "") {
    return std::string(word) + rest + LineEnd;
}

} // namespace

std::string PositionMessage(float left) {
    return Line(LinkWords::Friend, NumberToText(left));
}

std::string PlayerLaserMessage(float left) {
    return Line(LinkWords::PlayerLaser, NumberToText(left));
}

std::string CreateMessage(int16_t kind, float left, int16_t slot) {
    return Line(LinkWords::Create,
                NumberToText(kind) + "," + NumberToText(left) + "#" + NumberToText(slot));
}

std::string StartMessage() {
    return Line(LinkWords::Start);
}

std::string DeathMessage() {
    return Line(LinkWords::Died);
}

std::string EnemyLaserMessage(int slot) {
    return Line(LinkWords::EnemyLaser, NumberToText(slot));
}

std::string HostWaitingLine(int port, const std::vector<std::string>& addresses) {
    std::string at;
    for (const std::string& address : addresses)
        at += (at.empty() ? " at " : ", ") + address;
    return "Waiting for a player to join on port " + std::to_string(port) + at +
           " \u2014 Esc to leave";
}

std::string GuestConnectingLine(const std::string& address) {
    return "Connecting to " + address + "\u2026";
}

void TellPeer(Game& game, const std::string& message) {
    IgnoreFailure([&] { game.sckNet.SendData(message); });
}

void CloseLink(Game& game) {
    game.sckNet.Close();
    game.sckServ.Close();
    game.world.link = {};
}

void ForEachPeerLine(Game& game, const std::function<void(const std::string&)>& act) {
    HeldBackText& held = game.world.link.heldBack;
    std::string& text = held.text;
    const std::string arrived = game.sckNet.GetData();
    if (!arrived.empty())
        game.world.link.silentTicks = 0;
    text += arrived;
    if (!held.SkipDroppedLine(LineEnd))
        return;
    size_t from = 0;
    for (size_t end; (end = text.find(LineEnd, from)) != std::string::npos; from = end + 1) {
        const std::string line = text.substr(from, end + 1 - from);
        IgnoreFailure([&] { act(line); });
    }
    text.erase(0, from);
    held.Limit(MaxHeldBackText); // no message is that long
}

void EndLink(Game& game, const std::string& reason) {
    LinkState& link = game.world.link;
    game.sckNet.Close();
    link.up = false;
    link.peerSpeaksBattle = false; // each side plays on by itself
    link.heldBack = {};
    game.wndMain.SetWaitingLine("");
    game.wndNetError.SetReason(reason);
    game.wndNetError.Create();
}

void LinkFailed(Game& game, int errorNumber) {
    EndLink(game, LinkErrorReason(errorNumber, game.world.link.up));
}

std::string PeerLeftReason() {
    return "The other player left the game.";
}

std::string PeerSilentReason() {
    return "No answer from the other player.";
}

std::string HostBusyReason() {
    return "That game already has a player.";
}

std::string LinkErrorReason(int errorNumber, bool wasUp) {
    if (wasUp)
        return "The connection to the other player was lost.";
    switch (errorNumber) {
    case ConnectionRefused:
        return "No game is waiting at that address.";
    case HostNotFound:
        return "No computer of that name was found.";
    case HostUnreachable:
        return "The network cannot reach that address.";
    case TimedOut:
        return "No answer from that address.";
    default:
        return "The game at that address closed the connection.";
    }
}

JoinAddress ReadJoinAddress(const std::string& typed, int defaultPort) {
    const auto notBlank = [](unsigned char c) { return !std::isspace(c); };
    const auto first = std::find_if(typed.begin(), typed.end(), notBlank);
    const auto last = std::find_if(typed.rbegin(), typed.rend(), notBlank).base();
    const std::string address = first < last ? std::string(first, last) : std::string();
    const size_t close = address.find(']');
    if (address.empty() || address[0] != '[' || close == std::string::npos)
        return {address, defaultPort};
    JoinAddress join{address.substr(1, close - 1), defaultPort};
    const std::string rest = address.substr(close + 1);
    if (rest.size() > 1 && rest.size() <= 6 && rest[0] == ':' &&
        std::all_of(rest.begin() + 1, rest.end(),
                    [](unsigned char c) { return std::isdigit(c); })) {
        const int port = std::stoi(rest.substr(1));
        if (port >= 1 && port <= 65535)
            join.port = port;
    }
    return join;
}
