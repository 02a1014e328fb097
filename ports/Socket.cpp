/*
 * Builds the refusals that socket implementations raise as PlatformError, so every check fails in
 * the same words. RequireClosed names the socket's current state through StateText; the other
 * checks report a missing connection, a bad port, an unknown request id or a port already taken.
 */
#include "Socket.h"

#include "GameError.h"

namespace {

const char* StateText(SocketState state) {
    switch (state) {
    case SocketState::Closed:
        return "closed";
    case SocketState::Listening:
        return "listening";
    case SocketState::Connecting:
        return "connecting";
    case SocketState::Connected:
        return "connected";
    }
    // Reached only by a value outside the four named states, such as one cast from an integer.
    return "in an unknown state";
}

} // namespace

void RequireClosed(SocketState state, const std::string& action) {
    if (state != SocketState::Closed)
        throw PlatformError("Cannot " + action + ": the socket is already " + StateText(state) +
                            "; close it first");
}

void RequireConnected(SocketState state) {
    if (state != SocketState::Connected)
        throw PlatformError("Cannot send: the socket is not connected");
}

// Both ends are inclusive: with lowest 1, ports 0 and 65536 fail while 1 and 65535 pass.
void RequireValidPort(int port, int lowest) {
    if (port < lowest || port > 65535)
        throw PlatformError("Invalid port number " + std::to_string(port));
}

void FailNoPendingRequest(int requestId) {
    throw PlatformError("Cannot accept: no pending connection request has id " +
                        std::to_string(requestId));
}

// The message carries the error number AddressInUse beside the port, and the port stays readable
// so the caller can tell the player which one.
AddressInUseError::AddressInUseError(int port)
    : PlatformError("Address in use (" + std::to_string(AddressInUse) + "): port " +
                    std::to_string(port) + " is already taken"),
      port(port) {}

void FailAddressInUse(int port) {
    throw AddressInUseError(port);
}
