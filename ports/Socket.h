#pragma once

#include "GameError.h"

#include <string>
#include <vector>

// Where a stream socket stands. A socket connects, listens or accepts only when closed.
enum class SocketState { Closed, Listening, Connecting, Connected };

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
    // Closes a connection another socket's request event announced, without taking it; the
    // farewell, if any, is sent on it first.
    virtual void Reject(int requestId, const std::string& farewell = {}) = 0;
    // The text's characters as 8-bit bytes, in order, nothing added.
    virtual void SendData(const std::string& text) = 0;
    // Everything received and not yet taken, one character per byte.
    virtual std::string GetData() = 0;
    // Closes the socket; it may connect or accept again afterwards.
    virtual void Close() = 0;
    virtual SocketState State() const = 0;
    // The addresses of this computer that another may connect to, the most useful first.
    virtual std::vector<std::string> LocalAddresses() const = 0;
};

// Listening on a port that another program holds. No misuse of the socket: another copy of the
// game hosting on the same computer is an everyday situation, and the caller may tell the player.
class AddressInUseError : public PlatformError {
public:
    explicit AddressInUseError(int port);
    const int port;
};

// The refusals every socket makes, in the same words, so that a socket and its stand-in in the
// tests cannot drift apart.
void RequireClosed(SocketState state, const std::string& action);
void RequireConnected(SocketState state);
void RequireValidPort(int port, int lowest);
[[noreturn]] void FailNoPendingRequest(int requestId);
[[noreturn]] void FailAddressInUse(int port);

// The classic socket error numbers that the game's rules compare and show.
enum SocketErrorNumber {
    AccessDenied = 10013,
    AddressInUse = 10048,
    AddressNotAvailable = 10049,
    ConnectionAborted = 10053,
    ConnectionReset = 10054,
    NoBufferSpace = 10055,
    TimedOut = 10060,
    ConnectionRefused = 10061,
    HostUnreachable = 10065,
    HostNotFound = 11001,
};
