#pragma once

#include "Socket.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QTcpServer;
class QTcpSocket;

// A TCP stream socket over QTcpSocket / QTcpServer. Events arrive on the UI thread as signals;
// the cut of received bytes into dataArrival events is arbitrary. A listener keeps listening after
// it has handed a request to Accept. A peer that closes the connection raises no event.
class StreamSocket : public QObject, public Socket {
    Q_OBJECT
public:
    // localPort 0 takes any free port when listening.
    explicit StreamSocket(int localPort = 0, QObject* parent = nullptr);
    ~StreamSocket() override;

    void Connect(const std::string& host, int port) override;
    void Listen() override;
    void Accept(int requestId) override;
    void SendData(const std::string& text) override;
    std::string GetData() override;
    void Close() override;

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
    struct State;
    std::unique_ptr<State> state_;
};
