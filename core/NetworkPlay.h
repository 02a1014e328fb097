#pragma once

#include "world/Game.h"

// A network game on this side: the guest taken in, the ships placed, and what the peer's lines do
// to the world here. The link below carries the lines; the rules here apply them, as this side's
// own events apply to it.

// The host's listener announced a guest: take it into sckNet and start the game on both sides. A
// further guest while the link is up is turned away; the first game goes on.
void AcceptGuest(Game& game, int requestId);

// This side's own ship at its start place with five lives, before any peer has joined.
void PlaceOwnNetworkShip(Game& game);

// Both ships of a network game with five lives each, mirrored: the host's on the left quarter and
// the guest's on the right, on both screens; the peer's ship joins the game.
void PlaceNetworkShips(Game& game);

// Data arrived on sckNet: acts on every complete line in order, as ForEachPeerLine hands them
// on (net/GameLink.h).
void ReceiveFromPeer(Game& game);

// The peer's ship is at `left` now, as its line says: a peer that speaks the battle lines is
// glided there, tick by tick; one that does not is put there at once.
void SteerPeerShip(Game& game, float left);
