#pragma once

#include "ports/Socket.h"

#include <QObject>
#include <QPointer>
#include <map>
#include <memory>

class QTcpServer;
class QTcpSocket;

// Connections a listener has announced and no socket has accepted yet. The socket that accepts
// need not be the listener, and the listener may even be closed by then, so the requests belong
// to an object that both sockets share and that outlives them.
class ConnectionRequests {
public:
    ConnectionRequests() = default;
    ConnectionRequests(const ConnectionRequests&) = delete;
    ConnectionRequests& operator=(const ConnectionRequests&) = delete;
    ~ConnectionRequests();

    // Holds a new connection and names it; a connection whose peer leaves meanwhile is dropped.
    int Announce(QTcpSocket* socket);
    // Hands the connection over; an id never announced, or already taken, fails.
    QTcpSocket* Take(int requestId);

private:
    struct Pending {
        QPointer<QTcpSocket> socket;
        QMetaObject::Connection dropWhenGone;
    };
    std::map<int, Pending> pending_;
    int lastRequestId_ = 0;
};

// A TCP stream socket over QTcpSocket / QTcpServer. Events arrive on the UI thread as signals;
// the cut of received bytes into dataArrival events is arbitrary. A listener keeps listening after
// it has handed a request to Accept. A peer that leaves, by closing the connection or resetting
// it, raises the error event after the last of its bytes.
class StreamSocket : public QObject, public Socket {
    Q_OBJECT
public:
    // localPort 0 takes any free port when listening. Requests that a listener announces are held
    // by `requests`, where any socket sharing it may accept them.
    explicit StreamSocket(ConnectionRequests& requests, int localPort = 0,
                          QObject* parent = nullptr);
    ~StreamSocket() override;

    void Connect(const std::string& host, int port) override;
    void Listen() override;
    void Accept(int requestId) override;
    void Reject(int requestId, const std::string& farewell = {}) override;
    void SendData(const std::string& text) override;
    std::string GetData() override;
    void Close() override;
    SocketState State() const override;
    std::vector<std::string> LocalAddresses() const override;

    // The port a listener actually listens on (useful with localPort 0).
    int ListeningPort() const;

signals:
    void connected();
    void connectionRequest(int requestId);
    void dataArrival();
    // number follows the classic socket error codes (10061 refused, 10060 timed out, ...).
    void errorOccurred(int number, const QString& description);

private:
    // Implementation is private to StreamSocket.cpp.
    struct Impl;
    std::unique_ptr<Impl> state_;
};
