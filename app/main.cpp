#include "app/Orvane.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Orvane");
    Orvane orvane;
    const int exitCode = orvane.Run();
    // The game is over and every window gone; it keeps nothing between runs. Qt's PulseAudio back
    // end was seen to abort while it was torn down just after a clip had played (Esc during the
    // call before level 2): end here, leaving the sockets and the audio stream to the system.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
