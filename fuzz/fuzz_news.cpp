// The news reply, any bytes in any chunks, with the player answering Yes to every question.

#include "FuzzFixture.h"
#include "ui/NewsCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFixture fixture;
    Pieces pieces(data, size);
    TestGame t;
    t.world.BuildNumber = GameBuild;
    t.boxes.otherwiseAnswer = true;
    t.sckCheckUpdate.Connect("news", 80);
    t.sckCheckUpdate.Establish();
    NewsConnected(t.game);
    while (!pieces.Done()) {
        t.sckCheckUpdate.received = pieces.Next();
        NewsArrived(t.game);
        if (t.world.news.heldBack.text.size() > MaxNewsHeldBack ||
            t.wndStartup.news.size() > MaxNewsText + MaxNewsHeldBack + size)
            __builtin_trap(); // what is kept must stay bounded
    }
    return 0;
}
