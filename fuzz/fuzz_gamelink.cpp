// The game link's receiver, as host or guest, fed any bytes cut into any arrivals, with a tick
// after each arrival so that what the lines created moves and fights. The seeds say BATTLE, so
// that the lines of the shared battle (ENEMY, KILL, FIRE, SHOT, STRUCK, PING, PONG, SKY, BYE,
// BUSY) are tried too.

#include "FuzzFixture.h"
#include "core/NetworkPlay.h"
#include "core/Tick.h"
#include "net/GameLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFixture fixture;
    Pieces pieces(data, size);
    TestGame t;
    const bool host = pieces.Byte() & 1;
    t.world.Mode = GameMode{false, true, host};
    t.game.typedAddress = "host";
    t.random.otherwise = 0.5;
    StartGame(t.game);
    if (host) {
        FakeSocket guest(t.network);
        guest.Connect("guest", GameLinkPort);
        AcceptGuest(t.game, guest.Establish());
    } else {
        t.sckNet.Establish();
    }
    while (!pieces.Done()) {
        t.sckNet.received = pieces.Next();
        ReceiveFromPeer(t.game);
        GameTick(t.game);
        t.sckNet.sent.clear(); // what this side answered is not the target's
        if (t.world.link.heldBack.text.size() > MaxHeldBackText)
            __builtin_trap(); // held-back text must stay bounded
    }
    return 0;
}
