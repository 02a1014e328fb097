#include "StreamSocket.h"

#include "GameError.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <map>

namespace {

// The classic socket error numbers; the game's rules compare and show them.
constexpr int kAccessDenied = 10013;
constexpr int kAddressInUse = 10048;
constexpr int kAddressNotAvailable = 10049;
constexpr int kConnectionAborted = 10053;
constexpr int kConnectionReset = 10054;
constexpr int kNoBufferSpace = 10055;
constexpr int kTimedOut = 10060;
constexpr int kConnectionRefused = 10061;
constexpr int kHostUnreachable = 10065;
constexpr int kHostNotFound = 11001;

// The operating system may wait minutes for an unanswered connect; players expect the classic
// twenty-odd seconds before being told.
constexpr int kConnectTimeoutMs = 21000;

int ClassicErrorNumber(QAbstractSocket::SocketError error, bool wasConnected) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return kConnectionRefused;
    case QAbstractSocket::HostNotFoundError:
        return kHostNotFound;
    case QAbstractSocket::SocketTimeoutError:
        return kTimedOut;
    case QAbstractSocket::AddressInUseError:
        return kAddressInUse;
    case QAbstractSocket::SocketAddressNotAvailableError:
        return kAddressNotAvailable;
    case QAbstractSocket::SocketAccessError:
        return kAccessDenied;
    case QAbstractSocket::SocketResourceError:
        return kNoBufferSpace;
    case QAbstractSocket::NetworkError:
        return wasConnected ? kConnectionReset : kHostUnreachable;
    default:
        return kConnectionAborted;
    }
}

void RequireValidPort(int port, int lowest) {
    if (port < lowest || port > 65535)
        throw PlatformError("Invalid port number " + std::to_string(port));
}

// A socket that no StreamSocket owns any more: parked on the application so that it is freed at
// the latest when the program ends.
void Park(QObject* object) {
    object->setParent(QCoreApplication::instance());
}

// Connections a listener has announced and no socket has accepted yet. A socket that accepts need
// not be the listener, and the listener may even be closed by then, so the registry owns them.
struct PendingConnection {
    QPointer<QTcpSocket> socket;
    QMetaObject::Connection dropWhenGone;
};

std::map<int, PendingConnection>& PendingConnections() {
    static std::map<int, PendingConnection> pending;
    return pending;
}

int Announce(QTcpSocket* socket) {
    static int lastRequestId = 0;
    const int id = ++lastRequestId;
    Park(socket);
    // Nobody can use a connection whose peer has already left; free it.
    auto drop = QObject::connect(socket, &QAbstractSocket::disconnected, socket, [id, socket] {
        PendingConnections().erase(id);
        socket->deleteLater();
    });
    PendingConnections()[id] = {socket, drop};
    return id;
}

QTcpSocket* TakePending(int requestId) {
    auto found = PendingConnections().find(requestId);
    QTcpSocket* socket =
        found == PendingConnections().end() ? nullptr : found->second.socket.data();
    if (found != PendingConnections().end()) {
        QObject::disconnect(found->second.dropWhenGone);
        PendingConnections().erase(found);
    }
    if (socket == nullptr)
        throw PlatformError("Cannot accept: no pending connection request has id " +
                            std::to_string(requestId));
    return socket;
}

// Stops a socket from reaching its former owner and frees it; a graceful release first lets it
// deliver what it was given to send.
void Release(QTcpSocket* socket, QObject* formerOwner, bool graceful) {
    QObject::disconnect(socket, nullptr, formerOwner, nullptr);
    Park(socket);
    if (!graceful || socket->state() != QAbstractSocket::ConnectedState) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
}

} // namespace

struct StreamSocket::State {
    enum class Phase { Closed, Listening, Connecting, Connected };

    State(StreamSocket& owner, int localPort) : owner(owner), localPort(localPort) {
        connectTimer.setSingleShot(true);
        connectTimer.setInterval(kConnectTimeoutMs);
    }

    static const char* PhaseText(Phase phase);
    Phase CurrentPhase() const;
    void RequireClosed(const std::string& action) const;
    void Attach(QTcpSocket* newSocket);
    void Reset(bool graceful);
    void Deliver(std::function<void()> event);
    void OnReadyRead();
    void OnConnected();
    void OnError(QAbstractSocket::SocketError error);
    void OnConnectTimeout();
    void OnNewConnection(QTcpServer* listener);

    StreamSocket& owner;
    const int localPort;
    QTcpServer* server = nullptr; // while listening
    QTcpSocket* socket = nullptr; // connecting, connected, or left unconnected by its peer
    bool established = false;
    QByteArray received;
    QTimer connectTimer;
    // Events that Qt raises while the game is inside one of our calls wait for the event loop,
    // so a handler never runs in the middle of the call that caused it. The generation tells a
    // waiting event that its connection has since been closed.
    bool insideCall = false;
    unsigned generation = 0;
};

namespace {

// Marks the time spent inside one of the game's calls (see State::Deliver).
class CallScope {
public:
    explicit CallScope(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~CallScope() { flag_ = previous_; }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    bool& flag_;
    bool previous_;
};

} // namespace

const char* StreamSocket::State::PhaseText(Phase phase) {
    static const char* const texts[] = {"closed", "listening", "connecting", "connected"};
    return texts[static_cast<int>(phase)];
}

StreamSocket::State::Phase StreamSocket::State::CurrentPhase() const {
    if (server != nullptr)
        return Phase::Listening;
    if (socket == nullptr)
        return Phase::Closed;
    switch (socket->state()) {
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        return Phase::Connecting;
    case QAbstractSocket::ConnectedState:
        return Phase::Connected;
    default:
        return Phase::Closed;
    }
}

void StreamSocket::State::RequireClosed(const std::string& action) const {
    const Phase phase = CurrentPhase();
    if (phase != Phase::Closed)
        throw PlatformError("Cannot " + action + ": the socket is already " + PhaseText(phase) +
                            "; close it first");
}

void StreamSocket::State::Attach(QTcpSocket* newSocket) {
    Reset(false);
    socket = newSocket;
    socket->setParent(&owner);
    QObject::connect(socket, &QIODevice::readyRead, &owner, [this] { OnReadyRead(); });
    // Bytes that came just before the peer left are still worth reading.
    QObject::connect(socket, &QAbstractSocket::disconnected, &owner, [this] { OnReadyRead(); });
    QObject::connect(socket, &QAbstractSocket::connected, &owner, [this] { OnConnected(); });
    QObject::connect(socket, &QAbstractSocket::errorOccurred, &owner,
                     [this](QAbstractSocket::SocketError error) { OnError(error); });
}

void StreamSocket::State::Reset(bool graceful) {
    ++generation;
    connectTimer.stop();
    if (server != nullptr) {
        server->close();
        // We may be inside the server's own signal; it must outlive it.
        QObject::disconnect(server, nullptr, &owner, nullptr);
        server->deleteLater();
        server = nullptr;
    }
    if (socket != nullptr)
        Release(socket, &owner, graceful);
    socket = nullptr;
    established = false;
    received.clear();
}

void StreamSocket::State::Deliver(std::function<void()> event) {
    if (!insideCall) {
        event();
        return;
    }
    QTimer::singleShot(0, &owner, [this, event = std::move(event), sent = generation] {
        if (sent == generation)
            event();
    });
}

void StreamSocket::State::OnReadyRead() {
    if (socket->bytesAvailable() <= 0)
        return;
    received += socket->readAll();
    Deliver([this] { emit owner.dataArrival(); });
}

void StreamSocket::State::OnConnected() {
    connectTimer.stop();
    established = true;
    Deliver([this] { emit owner.connected(); });
}

void StreamSocket::State::OnError(QAbstractSocket::SocketError error) {
    connectTimer.stop();
    // A peer that hangs up is the normal end of a conversation, not an error.
    if (error == QAbstractSocket::RemoteHostClosedError)
        return;
    const int number = ClassicErrorNumber(error, established);
    const QString description = socket->errorString();
    Deliver([this, number, description] { emit owner.errorOccurred(number, description); });
}

void StreamSocket::State::OnConnectTimeout() {
    if (CurrentPhase() != Phase::Connecting)
        return;
    Reset(false);
    emit owner.errorOccurred(kTimedOut, QStringLiteral("Connection timed out"));
}

void StreamSocket::State::OnNewConnection(QTcpServer* listener) {
    // A handler may close or even delete this socket while we hand out requests.
    QPointer<StreamSocket> alive(&owner);
    while (alive && listener->hasPendingConnections()) {
        const int id = Announce(listener->nextPendingConnection());
        emit owner.connectionRequest(id);
    }
}

StreamSocket::StreamSocket(int localPort, QObject* parent)
    : QObject(parent), state_(std::make_unique<State>(*this, localPort)) {
    connect(&state_->connectTimer, &QTimer::timeout, this, [this] { state_->OnConnectTimeout(); });
}

StreamSocket::~StreamSocket() {
    state_->Reset(true);
}

void StreamSocket::Connect(const std::string& host, int port) {
    state_->RequireClosed("connect");
    RequireValidPort(port, 1);
    CallScope scope(state_->insideCall);
    state_->Attach(new QTcpSocket);
    state_->connectTimer.start();
    state_->socket->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
}

void StreamSocket::Listen() {
    state_->RequireClosed("listen");
    RequireValidPort(state_->localPort, 0);
    state_->Reset(false);
    auto listener = std::make_unique<QTcpServer>();
    if (!listener->listen(QHostAddress::Any, static_cast<quint16>(state_->localPort))) {
        const std::string port = std::to_string(state_->localPort);
        if (listener->serverError() == QAbstractSocket::AddressInUseError)
            throw PlatformError("Address in use (" + std::to_string(kAddressInUse) + "): port " +
                                port + " is already taken");
        throw PlatformError("Cannot listen on port " + port + ": " +
                            listener->errorString().toStdString());
    }
    // Not our child: a handler may delete us inside the server's own signal.
    QTcpServer* server = listener.release();
    Park(server);
    connect(server, &QTcpServer::newConnection, this,
            [this, server] { state_->OnNewConnection(server); });
    connect(server, &QTcpServer::acceptError, this,
            [this, server](QAbstractSocket::SocketError error) {
                emit errorOccurred(ClassicErrorNumber(error, false), server->errorString());
            });
    state_->server = server;
}

void StreamSocket::Accept(int requestId) {
    state_->RequireClosed("accept");
    QTcpSocket* taken = TakePending(requestId);
    CallScope scope(state_->insideCall);
    state_->Attach(taken);
    state_->established = true;
    // Bytes that arrived while the request waited have raised no event yet.
    state_->OnReadyRead();
}

void StreamSocket::SendData(const std::string& text) {
    if (state_->CurrentPhase() != State::Phase::Connected)
        throw PlatformError("Cannot send: the socket is not connected");
    CallScope scope(state_->insideCall);
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    if (state_->socket->write(bytes) != bytes.size())
        throw PlatformError("Cannot send: " + state_->socket->errorString().toStdString());
}

std::string StreamSocket::GetData() {
    if (state_->socket != nullptr && state_->socket->bytesAvailable() > 0)
        state_->received += state_->socket->readAll();
    std::string text(state_->received.constData(), static_cast<size_t>(state_->received.size()));
    state_->received.clear();
    return text;
}

void StreamSocket::Close() {
    state_->Reset(true);
}

int StreamSocket::ListeningPort() const {
    return state_->server != nullptr ? state_->server->serverPort() : state_->localPort;
}
