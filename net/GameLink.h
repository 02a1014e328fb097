#pragma once

#include "world/Game.h"

#include <string>
#include <vector>

// The game link between host and guest: lines of text ended by a carriage return, each telling
// the peer of one event on this side. Every side runs the whole game on its own world; the link
// carries the local ship's moves, shots and deaths, the host's new enemies and its start signal.

constexpr char LineEnd = '\r';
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

// The host's listener announced a guest: take it into sckNet and start the game on both sides. A
// further guest while the link is up is turned away; the first game goes on.
void AcceptGuest(Game& game, int requestId);

// This side's own ship at its start place with five lives, before any peer has joined.
void PlaceOwnNetworkShip(Game& game);

// Both ships of a network game with five lives each, mirrored: the host's on the left quarter and
// the guest's on the right, on both screens; the peer's ship joins the game.
void PlaceNetworkShips(Game& game);

// Data arrived on sckNet: acts on every complete line in order. Text after the last line end is
// held back for the next arrival, up to MaxHeldBackText; a line that grows longer is dropped whole,
// up to its line end. A line that cannot be applied is dropped, and the lines after it are still
// handled.
void ReceiveFromPeer(Game& game);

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

// The peer's ship is at `left` now, as its line says: a peer that speaks the battle lines is
// glided there, tick by tick; one that does not is put there at once.
void SteerPeerShip(Game& game, float left);

// Where a typed host address points: a host name, an IPv4 address, or an IPv6 address bare or in
// brackets, and after brackets a port of its own. Blanks around it do not count.
struct JoinAddress {
    std::string host;
    int port = 0;
};
JoinAddress ReadJoinAddress(const std::string& typed, int defaultPort);
