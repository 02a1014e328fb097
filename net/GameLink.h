#pragma once

#include "world/Game.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The game link between host and guest: lines of text ended by a carriage return, each telling
// the peer of one event on this side. Every side runs the whole game on its own world; the link
// carries the local ship's moves, shots and deaths, the host's new enemies and its start signal.

constexpr char LineEnd = '\r';

// The words the lines begin with, as they are written and as they are read.
namespace LinkWords {
constexpr std::string_view Friend = "FRIEND ";
constexpr std::string_view PlayerLaser = "PL_LSR ";
constexpr std::string_view Create = "CREATE ";
constexpr std::string_view Start = "START";
constexpr std::string_view Died = "DIED";
constexpr std::string_view EnemyLaser = "EN_LSR ";
} // namespace LinkWords
// What a peer may send without ending a line before the rest is dropped.
constexpr size_t MaxHeldBackText = 64 * 1024;

// The messages, as sent.
std::string PositionMessage(float left);
std::string PlayerLaserMessage(float left);
std::string CreateMessage(int16_t kind, float left, int16_t slot);
std::string StartMessage();
std::string DeathMessage();
std::string EnemyLaserMessage(int slot);

// The game window's quiet line while a network game waits: the host for its guest, the guest for
// its connection to the host. It goes when the game starts or the link fails.
// The host names the addresses of this computer that a guest may type.
std::string HostWaitingLine(int port, const std::vector<std::string>& addresses = {});
std::string GuestConnectingLine(const std::string& address);

// Sends one message on sckNet. A send that fails (no link, or a broken one) is ignored: play goes
// on, and the peer simply hears nothing more.
void TellPeer(Game& game, const std::string& message);

// Closes the link and the listener of an earlier network game, so a new one can start.
void CloseLink(Game& game);

// Data arrived on sckNet: hands every complete line to `act`, in order. Text after the last line
// end is held back for the next arrival, up to MaxHeldBackText; a line that grows longer is dropped
// whole, up to its line end. A line that `act` cannot apply is dropped, and the lines after it are
// still handed on.
void ForEachPeerLine(Game& game, const std::function<void(const std::string&)>& act);

// sckNet failed to connect or broke, with the socket's error number: close it and show the
// notice with its reason in plain words; play goes on.
void LinkFailed(Game& game, int errorNumber = ConnectionReset);

// The link ends for this reason: sckNet closes and the notice tells why; play goes on.
void EndLink(Game& game, const std::string& reason);

// The plain words under the notice's title, for each way a link ends.
std::string PeerLeftReason();
std::string PeerSilentReason();
std::string HostBusyReason();
// The link's socket failed with this error number; `wasUp`: the game had begun.
std::string LinkErrorReason(int errorNumber, bool wasUp);

// Where a typed host address points: a host name, an IPv4 address, or an IPv6 address bare or in
// brackets, and after brackets a port of its own. Blanks around it do not count.
struct JoinAddress {
    std::string host;
    int port = 0;
};
JoinAddress ReadJoinAddress(const std::string& typed, int defaultPort);
