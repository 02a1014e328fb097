#include "StreamSocket.h"

#include "ports/GameError.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <map>

#ifdef __linux__
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace {

// The operating system may wait minutes for an unanswered connect; players expect the classic
// twenty-odd seconds before being told.
constexpr int kConnectTimeoutMs = 21000;

int ClassicErrorNumber(QAbstractSocket::SocketError error, bool wasConnected) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return ConnectionRefused;
    case QAbstractSocket::HostNotFoundError:
        return HostNotFound;
    case QAbstractSocket::SocketTimeoutError:
        return TimedOut;
    case QAbstractSocket::AddressInUseError:
        return AddressInUse;
    case QAbstractSocket::SocketAddressNotAvailableError:
        return AddressNotAvailable;
    case QAbstractSocket::SocketAccessError:
        return AccessDenied;
    case QAbstractSocket::SocketResourceError:
        return NoBufferSpace;
    case QAbstractSocket::RemoteHostClosedError:
        return ConnectionReset;
    case QAbstractSocket::NetworkError:
        return wasConnected ? ConnectionReset : HostUnreachable;
    default:
        return ConnectionAborted;
    }
}

// A peer that vanished without a word (a pulled cable, a machine that froze) is noticed within
// seconds, not the hours the system waits by default: the link is asked after every 5 quiet
// seconds, and given up after 5 unanswered questions a second apart.
void KeepAsking(QTcpSocket& socket) {
    socket.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
#ifdef __linux__
    const int descriptor = static_cast<int>(socket.socketDescriptor());
    const int idle = 5, interval = 1, count = 5;
    setsockopt(descriptor, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    setsockopt(descriptor, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    setsockopt(descriptor, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
#endif
}

// A socket that no StreamSocket owns any more: parked on the application so that it is freed at
// the latest when the program ends.
void Park(QObject* object) {
    object->setParent(QCoreApplication::instance());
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

struct StreamSocket::Impl {
    Impl(StreamSocket& owner, ConnectionRequests& requests, int localPort)
        : owner(owner), requests(requests), localPort(localPort) {
        connectTimer.setSingleShot(true);
        connectTimer.setInterval(kConnectTimeoutMs);
    }

    SocketState CurrentState() const;
    void Attach(QTcpSocket* newSocket);
    void Reset(bool graceful);
    void Deliver(std::function<void()> event);
    void OnReadyRead();
    void Established();
    void OnConnected();
    void OnError(QAbstractSocket::SocketError error);
    void OnConnectTimeout();
    void OnNewConnection(QTcpServer* listener);

    StreamSocket& owner;
    ConnectionRequests& requests;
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

SocketState StreamSocket::Impl::CurrentState() const {
    if (server != nullptr)
        return SocketState::Listening;
    if (socket == nullptr)
        return SocketState::Closed;
    switch (socket->state()) {
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        return SocketState::Connecting;
    case QAbstractSocket::ConnectedState:
        return SocketState::Connected;
    default:
        return SocketState::Closed;
    }
}

void StreamSocket::Impl::Attach(QTcpSocket* newSocket) {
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

void StreamSocket::Impl::Reset(bool graceful) {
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

void StreamSocket::Impl::Deliver(std::function<void()> event) {
    if (!insideCall) {
        event();
        return;
    }
    QTimer::singleShot(0, &owner, [this, event = std::move(event), sent = generation] {
        if (sent == generation)
            event();
    });
}

void StreamSocket::Impl::OnReadyRead() {
    if (socket->bytesAvailable() <= 0)
        return;
    received += socket->readAll();
    Deliver([this] { emit owner.dataArrival(); });
}

void StreamSocket::Impl::Established() {
    established = true;
    // Game messages are a few bytes each and must not wait in the sender's buffer.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    KeepAsking(*socket);
}

void StreamSocket::Impl::OnConnected() {
    connectTimer.stop();
    Established();
    Deliver([this] { emit owner.connected(); });
}

// A peer that leaves breaks the connection, whether it reset it or closed it: Qt reports both
// alike. What the peer sent before it left is handed over first.
void StreamSocket::Impl::OnError(QAbstractSocket::SocketError error) {
    connectTimer.stop();
    const unsigned before = generation;
    if (error == QAbstractSocket::RemoteHostClosedError)
        OnReadyRead();
    if (generation != before)
        return; // the data's handler closed the connection
    const int number = ClassicErrorNumber(error, established);
    const QString description = socket->errorString();
    Deliver([this, number, description] { emit owner.errorOccurred(number, description); });
}

void StreamSocket::Impl::OnConnectTimeout() {
    if (CurrentState() != SocketState::Connecting)
        return;
    Reset(false);
    emit owner.errorOccurred(TimedOut, QStringLiteral("Connection timed out"));
}

void StreamSocket::Impl::OnNewConnection(QTcpServer* listener) {
    // A handler may close or even delete this socket while we hand out requests.
    QPointer<StreamSocket> alive(&owner);
    while (alive && listener->hasPendingConnections()) {
        const int id = requests.Announce(listener->nextPendingConnection());
        emit owner.connectionRequest(id);
    }
}

StreamSocket::StreamSocket(ConnectionRequests& requests, int localPort, QObject* parent)
    : QObject(parent), state_(std::make_unique<Impl>(*this, requests, localPort)) {
    connect(&state_->connectTimer, &QTimer::timeout, this, [this] { state_->OnConnectTimeout(); });
}

StreamSocket::~StreamSocket() {
    state_->Reset(true);
}

void StreamSocket::Connect(const std::string& host, int port) {
    RequireClosed(State(), "connect");
    RequireValidPort(port, 1);
    CallScope scope(state_->insideCall);
    state_->Attach(new QTcpSocket);
    state_->connectTimer.start();
    state_->socket->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
}

void StreamSocket::Listen() {
    RequireClosed(State(), "listen");
    RequireValidPort(state_->localPort, 0);
    state_->Reset(false);
    auto listener = std::make_unique<QTcpServer>();
    if (!listener->listen(QHostAddress::Any, static_cast<quint16>(state_->localPort))) {
        const std::string port = std::to_string(state_->localPort);
        if (listener->serverError() == QAbstractSocket::AddressInUseError)
            FailAddressInUse(state_->localPort);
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
    RequireClosed(State(), "accept");
    QTcpSocket* taken = state_->requests.Take(requestId);
    CallScope scope(state_->insideCall);
    state_->Attach(taken);
    state_->Established();
    // Bytes that arrived while the request waited have raised no event yet.
    state_->OnReadyRead();
}

void StreamSocket::Reject(int requestId, const std::string& farewell) {
    QTcpSocket* refused = state_->requests.Take(requestId);
    if (farewell.empty() || refused->state() != QAbstractSocket::ConnectedState) {
        refused->abort();
        refused->deleteLater();
        return;
    }
    refused->write(farewell.data(), static_cast<qint64>(farewell.size()));
    Release(refused, this, true); // the farewell is delivered before the connection closes
}

std::vector<std::string> StreamSocket::LocalAddresses() const {
    std::vector<std::string> ipv4, ipv6;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.isLoopback() || address.isLinkLocal() || address.isNull())
            continue;
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            ipv4.push_back(address.toString().toStdString());
        else
            ipv6.push_back("[" + address.toString().toStdString() + "]");
    }
    ipv4.insert(ipv4.end(), ipv6.begin(), ipv6.end());
    return ipv4;
}

void StreamSocket::SendData(const std::string& text) {
    RequireConnected(State());
    CallScope scope(state_->insideCall);
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    if (state_->socket->write(bytes) != bytes.size())
        throw PlatformError("Cannot send: " + state_->socket->errorString().toStdString());
    // On its way at once: a farewell sent as the program quits has no event loop after it.
    state_->socket->flush();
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

SocketState StreamSocket::State() const {
    return state_->CurrentState();
}

int StreamSocket::ListeningPort() const {
    return state_->server != nullptr ? state_->server->serverPort() : state_->localPort;
}

ConnectionRequests::~ConnectionRequests() {
    for (auto& [id, pending] : pending_) {
        QObject::disconnect(pending.dropWhenGone);
        delete pending.socket.data();
    }
}

int ConnectionRequests::Announce(QTcpSocket* socket) {
    const int id = ++lastRequestId_;
    Park(socket);
    // Nobody can use a connection whose peer has already left; free it.
    auto drop =
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, [this, id, socket] {
            pending_.erase(id);
            socket->deleteLater();
        });
    pending_[id] = {socket, drop};
    return id;
}

QTcpSocket* ConnectionRequests::Take(int requestId) {
    auto found = pending_.find(requestId);
    if (found == pending_.end())
        FailNoPendingRequest(requestId);
    QTcpSocket* socket = found->second.socket.data();
    QObject::disconnect(found->second.dropWhenGone);
    pending_.erase(found);
    if (socket == nullptr)
        FailNoPendingRequest(requestId);
    return socket;
}
