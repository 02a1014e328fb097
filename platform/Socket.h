#pragma once

#include <string>

// The operations the game's rules call on a TCP stream socket. Every call that cannot be carried
// out (sending while not connected, listening on a port in use, accepting into a busy socket)
// raises PlatformError. Events come back from StreamSocket as Qt signals.
class Socket {
public:
    virtual ~Socket() = default;
    // Returns at once; success arrives as the connected event, failure as the error event.
    virtual void Connect(const std::string& host, int port) = 0;
    // Waits for connection requests on the socket's local port.
    virtual void Listen() = 0;
    // On a closed socket: take over the connection another socket's request event announced.
    virtual void Accept(int requestId) = 0;
    // The text's characters as 8-bit bytes, in order, nothing added.
    virtual void SendData(const std::string& text) = 0;
    // Everything received and not yet taken, one character per byte.
    virtual std::string GetData() = 0;
    // Closes the socket; it may connect or accept again afterwards.
    virtual void Close() = 0;
};
