#pragma once

#include <QTcpSocket>
#include <sys/socket.h>

// How a peer leaves a link: it closes the connection, as a player who quits does, or it resets
// it, as a crash or a pulled cable does (SO_LINGER {1, 0}, then the socket is closed at once).
enum class Leaving { Closes, Resets };

inline void Leave(QTcpSocket& peer, Leaving how) {
    if (how == Leaving::Closes) {
        peer.disconnectFromHost();
        return;
    }
    const linger atOnce{1, 0};
    setsockopt(static_cast<int>(peer.socketDescriptor()), SOL_SOCKET, SO_LINGER, &atOnce,
               sizeof atOnce);
    peer.abort();
}
