// The TCP stream socket, for real on the loopback interface.

#include "platform/GameError.h"
#include "platform/StreamSocket.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kWaitMs = 3000;
const std::string kLoopback = "127.0.0.1";

// A loopback port where nobody listens: the probe frees it again on return.
int UnusedLoopbackPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// Everything a socket receives, taken with GetData inside each data arrival event as the game does.
std::shared_ptr<QByteArray> Collect(StreamSocket& socket) {
    auto received = std::make_shared<QByteArray>();
    QObject::connect(&socket, &StreamSocket::dataArrival, &socket, [&socket, received] {
        *received += QByteArray::fromStdString(socket.GetData());
    });
    return received;
}

bool CanSend(StreamSocket& socket) {
    try {
        socket.SendData("");
        return true;
    } catch (const PlatformError&) {
        return false;
    }
}

// Text lines followed by every byte value (NUL and 0x80..0xFF included) repeated.
QByteArray Payload(int lines, int byteRounds) {
    QByteArray payload;
    for (int line = 1; line <= lines; ++line)
        payload += "line " + QByteArray::number(line) + " of the score table\r\n";
    for (int round = 0; round < byteRounds; ++round)
        for (int value = 0; value < 256; ++value)
            payload += static_cast<char>(value);
    return payload;
}

// Sends the payload in pieces of 1, 2, ... maxPiece bytes, over and over; 0 sends it at once.
void SendInPieces(StreamSocket& socket, const QByteArray& payload, int maxPiece) {
    if (maxPiece == 0) {
        socket.SendData(payload.toStdString());
        return;
    }
    for (qsizetype at = 0, piece = 1; at < payload.size();
         at += piece, piece = piece % maxPiece + 1)
        socket.SendData(payload.mid(at, piece).toStdString());
}

// A listener, a client that connects through it and the socket that accepts the connection.
struct Sockets {
    StreamSocket listener;
    StreamSocket client;
    StreamSocket accepter;
    StreamSocket spare;
    int requestId = 0;

    // Listens if needed and connects the client; the accepter takes the request inside the request
    // event, the way the game does it.
    bool LinkUp() {
        bool accepted = false;
        auto accept = QObject::connect(&listener, &StreamSocket::connectionRequest, &accepter,
                                       [this, &accepted](int id) {
                                           requestId = id;
                                           try {
                                               accepter.Accept(id);
                                               accepted = true;
                                           } catch (const PlatformError&) {
                                           }
                                       });
        QSignalSpy connected(&client, &StreamSocket::connected);
        const bool linked =
            StartConnect(kLoopback) &&
            QTest::qWaitFor([&] { return accepted && connected.count() == 1; }, kWaitMs);
        QObject::disconnect(accept);
        return linked;
    }

    // Leaves a connection request announced but not accepted; requestId names it.
    bool AnnounceRequest() {
        QSignalSpy requests(&listener, &StreamSocket::connectionRequest);
        if (!StartConnect(kLoopback) ||
            !QTest::qWaitFor([&] { return requests.count() == 1; }, kWaitMs))
            return false;
        requestId = requests.at(0).at(0).toInt();
        return true;
    }

    bool StartConnect(const std::string& host) {
        if (listener.ListeningPort() == 0)
            listener.Listen();
        client.Connect(host, listener.ListeningPort());
        return true;
    }
};

// A call that cannot be carried out, what leads up to it, and a word its error must mention.
struct Misuse {
    const char* name;
    std::function<bool(Sockets&)> prepare;
    std::function<void(Sockets&)> act;
    const char* mentions;
};

const std::vector<Misuse>& Misuses() {
    static const std::vector<Misuse> misuses = {
        {"send before any connection", [](Sockets&) { return true; },
         [](Sockets& s) { s.client.SendData("hello"); }, "not connected"},
        {"send after closing", [](Sockets& s) { return s.LinkUp() && (s.client.Close(), true); },
         [](Sockets& s) { s.client.SendData("hello"); }, "not connected"},
        {"listen on a port in use", [](Sockets& s) { return s.listener.Listen(), true; },
         [](Sockets& s) { StreamSocket(s.listener.ListeningPort()).Listen(); }, "10048"},
        {"listen while listening", [](Sockets& s) { return s.listener.Listen(), true; },
         [](Sockets& s) { s.listener.Listen(); }, "listening"},
        {"connect while listening", [](Sockets& s) { return s.listener.Listen(), true; },
         [](Sockets& s) { s.listener.Connect(kLoopback, s.listener.ListeningPort()); },
         "listening"},
        // A host name keeps the first connect busy looking it up.
        {"connect while connecting", [](Sockets& s) { return s.StartConnect("localhost"); },
         [](Sockets& s) { s.client.Connect(kLoopback, s.listener.ListeningPort()); }, "connecting"},
        {"connect while connected", [](Sockets& s) { return s.LinkUp(); },
         [](Sockets& s) { s.client.Connect(kLoopback, s.listener.ListeningPort()); }, "connected"},
        {"accept an id never announced", [](Sockets&) { return true; },
         [](Sockets& s) { s.spare.Accept(-1); }, "-1"},
        {"accept an id already accepted", [](Sockets& s) { return s.LinkUp(); },
         [](Sockets& s) { s.spare.Accept(s.requestId); }, "no pending"},
        {"accept into a listening socket", [](Sockets& s) { return s.AnnounceRequest(); },
         [](Sockets& s) { s.listener.Accept(s.requestId); }, "listening"},
    };
    return misuses;
}

} // namespace

class TestStreamSocket : public QObject {
    Q_OBJECT

private slots:
    void listenerHandsOverConnectionsAndKeepsListening_data();
    void listenerHandsOverConnectionsAndKeepsListening();
    void bytesArriveInOrderAndUnchanged_data();
    void bytesArriveInOrderAndUnchanged();
    void refusedConnectionRaisesErrorEventLater();
    void callsThatCannotBeCarriedOutRaise_data();
    void callsThatCannotBeCarriedOutRaise();
    void waitingRequestKeepsItsBytesUntilAccepted();
    void closeDeliversPendingBytesAndClientReconnects();
    void closedListenerRefusesAndListensAgain();
};

void TestStreamSocket::listenerHandsOverConnectionsAndKeepsListening_data() {
    QTest::addColumn<QString>("host");
    QTest::newRow("dotted address") << QString::fromStdString(kLoopback);
    QTest::newRow("host name") << QStringLiteral("localhost");
}

void TestStreamSocket::listenerHandsOverConnectionsAndKeepsListening() {
    QFETCH(QString, host);
    StreamSocket listener, first, second, firstAccepter, secondAccepter;
    listener.Listen();
    QVERIFY(listener.ListeningPort() > 0);
    QSignalSpy requests(&listener, &StreamSocket::connectionRequest);
    QSignalSpy firstConnected(&first, &StreamSocket::connected);
    QSignalSpy secondConnected(&second, &StreamSocket::connected);

    first.Connect(host.toStdString(), listener.ListeningPort());
    QTRY_COMPARE_WITH_TIMEOUT(requests.count(), 1, kWaitMs);
    firstAccepter.Accept(requests.at(0).at(0).toInt());
    QTRY_COMPARE_WITH_TIMEOUT(firstConnected.count(), 1, kWaitMs);

    second.Connect(host.toStdString(), listener.ListeningPort());
    QTRY_COMPARE_WITH_TIMEOUT(requests.count(), 2, kWaitMs);
    QVERIFY(requests.at(1).at(0).toInt() != requests.at(0).at(0).toInt());
    secondAccepter.Accept(requests.at(1).at(0).toInt());
    QTRY_COMPARE_WITH_TIMEOUT(secondConnected.count(), 1, kWaitMs);

    // Each accepted socket carries its own conversation, both ways.
    auto atFirst = Collect(firstAccepter);
    auto atSecond = Collect(secondAccepter);
    auto backAtSecond = Collect(second);
    first.SendData("one");
    second.SendData("two");
    secondAccepter.SendData("reply");
    QTRY_COMPARE_WITH_TIMEOUT(*atFirst, QByteArray("one"), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(*atSecond, QByteArray("two"), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(*backAtSecond, QByteArray("reply"), kWaitMs);
}

void TestStreamSocket::bytesArriveInOrderAndUnchanged_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("maxPiece");
    QTest::addColumn<bool>("fromAccepter");
    QTest::newRow("lines in small pieces") << Payload(200, 2) << 7 << false;
    QTest::newRow("one big blob") << Payload(50, 1024) << 0 << false;
    QTest::newRow("one big blob from the accepting side") << Payload(50, 1024) << 0 << true;
}

void TestStreamSocket::bytesArriveInOrderAndUnchanged() {
    QFETCH(QByteArray, payload);
    QFETCH(int, maxPiece);
    QFETCH(bool, fromAccepter);
    Sockets s;
    QVERIFY(s.LinkUp());
    StreamSocket& sender = fromAccepter ? s.accepter : s.client;
    StreamSocket& receiver = fromAccepter ? s.client : s.accepter;
    auto received = Collect(receiver);

    SendInPieces(sender, payload, maxPiece);

    QTRY_COMPARE_WITH_TIMEOUT(received->size(), payload.size(), kWaitMs);
    QCOMPARE(*received, payload);
    QCOMPARE(receiver.GetData(), std::string());
}

void TestStreamSocket::refusedConnectionRaisesErrorEventLater() {
    const int port = UnusedLoopbackPort();
    QVERIFY(port > 0);
    StreamSocket client;
    QSignalSpy errors(&client, &StreamSocket::errorOccurred);
    QSignalSpy connected(&client, &StreamSocket::connected);

    client.Connect(kLoopback, port);
    // Events never run inside the call that caused them.
    QCOMPARE(errors.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kWaitMs);
    QCOMPARE(errors.at(0).at(0).toInt(), 10061);
    QVERIFY(!errors.at(0).at(1).toString().isEmpty());
    QCOMPARE(connected.count(), 0);
    // The failed socket is closed again, so it may listen.
    client.Listen();
    QVERIFY(client.ListeningPort() > 0);
}

void TestStreamSocket::callsThatCannotBeCarriedOutRaise_data() {
    QTest::addColumn<int>("index");
    for (size_t index = 0; index < Misuses().size(); ++index)
        QTest::newRow(Misuses()[index].name) << static_cast<int>(index);
}

void TestStreamSocket::callsThatCannotBeCarriedOutRaise() {
    QFETCH(int, index);
    const Misuse& misuse = Misuses()[static_cast<size_t>(index)];
    Sockets s;
    QVERIFY(misuse.prepare(s));
    try {
        misuse.act(s);
        QFAIL("the call was carried out");
    } catch (const PlatformError& error) {
        QVERIFY2(QString(error.what()).contains(misuse.mentions), error.what());
    }
}

void TestStreamSocket::waitingRequestKeepsItsBytesUntilAccepted() {
    Sockets s;
    QVERIFY(s.LinkUp());
    // A second client talks at once; its request is offered first to a socket that is busy.
    StreamSocket secondClient;
    QSignalSpy requests(&s.listener, &StreamSocket::connectionRequest);
    QSignalSpy connected(&secondClient, &StreamSocket::connected);
    secondClient.Connect(kLoopback, s.listener.ListeningPort());
    QTRY_COMPARE_WITH_TIMEOUT(requests.count(), 1, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, kWaitMs);
    secondClient.SendData("sent while waiting");
    QTest::qWait(50);
    const int id = requests.at(0).at(0).toInt();
    QVERIFY_THROWS_EXCEPTION(PlatformError, s.accepter.Accept(id));

    auto received = Collect(s.spare);
    s.spare.Accept(id);
    // The bytes raise their event from the event loop, not inside Accept.
    QVERIFY(received->isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(*received, QByteArray("sent while waiting"), kWaitMs);
}

void TestStreamSocket::closeDeliversPendingBytesAndClientReconnects() {
    Sockets s;
    QVERIFY(s.LinkUp());
    auto atAccepter = Collect(s.accepter);
    QSignalSpy accepterErrors(&s.accepter, &StreamSocket::errorOccurred);
    const QByteArray farewell = Payload(10, 4096);

    s.client.SendData(farewell.toStdString());
    s.client.Close();

    QTRY_COMPARE_WITH_TIMEOUT(atAccepter->size(), farewell.size(), kWaitMs);
    QCOMPARE(*atAccepter, farewell);
    // The accepting side notices the hang-up, which is no error.
    QTRY_VERIFY_WITH_TIMEOUT(!CanSend(s.accepter), kWaitMs);
    QCOMPARE(accepterErrors.count(), 0);

    s.accepter.Close();
    QVERIFY(s.LinkUp());
    auto atClient = Collect(s.client);
    s.accepter.SendData("again");
    QTRY_COMPARE_WITH_TIMEOUT(*atClient, QByteArray("again"), kWaitMs);
}

void TestStreamSocket::closedListenerRefusesAndListensAgain() {
    const int port = UnusedLoopbackPort();
    QVERIFY(port > 0);
    StreamSocket listener(port), client;
    listener.Listen();
    QCOMPARE(listener.ListeningPort(), port);
    listener.Close();

    QSignalSpy errors(&client, &StreamSocket::errorOccurred);
    client.Connect(kLoopback, port);
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kWaitMs);
    QCOMPARE(errors.at(0).at(0).toInt(), 10061);

    listener.Listen();
    QSignalSpy requests(&listener, &StreamSocket::connectionRequest);
    client.Connect(kLoopback, port);
    QTRY_COMPARE_WITH_TIMEOUT(requests.count(), 1, kWaitMs);
}

QTEST_GUILESS_MAIN(TestStreamSocket)
#include "tst_streamsocket.moc"
