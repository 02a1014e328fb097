// The TCP stream socket, for real on the loopback interface.

#include "Fakes.h"
#include "PeerLeaving.h"
#include "platform/StreamSocket.h"
#include "ports/GameError.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Every QTRY wait and every qWaitFor in this file uses this limit.
constexpr int kWaitMs = 3000;
const std::string kLoopback = "127.0.0.1";

// A loopback port where nobody listens: the probe frees it again on return.
int UnusedLoopbackPort() {
    // Port 0 lets the system pick a free port. If listening fails, 0 is returned, and callers
    // reject it with port > 0.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    // The port is read while the probe still listens; the probe's destructor then closes it.
    return probe.serverPort();
}

// Everything a socket receives, taken with GetData inside each data arrival event as the game does.
std::shared_ptr<QByteArray> Collect(StreamSocket& socket) {
    // The buffer is shared so the slot can append to it after this function has returned. The
    // connection has the socket as its context, so it ends when the socket is destroyed.
    auto received = std::make_shared<QByteArray>();
    QObject::connect(&socket, &StreamSocket::dataArrival, &socket, [&socket, received] {
        *received += QByteArray::fromStdString(socket.GetData());
    });
    return received;
}

// Sends an empty string as a probe. A PlatformError means the socket refuses to send; any other
// exception passes on to the caller.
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
    // For example, Payload(200, 2) gives 200 text lines followed by the 256 byte values twice,
    // that is 512 bytes.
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
    // A maxPiece of 0 would make piece % maxPiece divide by zero below, so it is handled first.
    if (maxPiece == 0) {
        socket.SendData(payload.toStdString());
        return;
    }
    // With maxPiece 3, the piece sizes go 1, 2, 3, 1, 2, 3 and so on, because 3 % 3 + 1 is 1. mid
    // cuts the last piece short at the end of the payload.
    for (qsizetype at = 0, piece = 1; at < payload.size();
         at += piece, piece = piece % maxPiece + 1)
        socket.SendData(payload.mid(at, piece).toStdString());
}

// Four sockets and the moves that set them up, for the real sockets on loopback and for the fakes
// alike: the table of cases below runs against both, so that the fake cannot drift away.
struct SocketRig {
    virtual ~SocketRig() = default;
    virtual Socket& Listener() = 0;
    virtual Socket& Client() = 0;
    virtual Socket& Accepter() = 0;
    virtual Socket& Spare() = 0;
    virtual int Port() = 0;
    // The listener listens (if it does not yet) and the client is left connecting to it.
    virtual void StartConnect(const std::string& host) = 0;
    // The client connected through the listener, and the accepter took the request.
    virtual bool LinkUp() = 0;
    // A request announced by the listener and left waiting; requestId names it.
    virtual bool AnnounceRequest() = 0;
    // A second socket listens on the listener's port.
    virtual void ListenOnTheSamePort() = 0;
    // Once linked, the client closes its end, and the accepter has heard of it.
    virtual bool ClientLeaves() = 0;
    // Set by LinkUp and AnnounceRequest. The accepting cases in SocketCases read it afterwards.
    int requestId = 0;
};

// A listener, a client that connects through it and the socket that accepts the connection.
struct RealSockets : SocketRig {
    // All four sockets share one ConnectionRequests. This lets an id announced by the listener be
    // accepted by the accepter or the spare.
    ConnectionRequests requests;
    StreamSocket listener{requests};
    StreamSocket client{requests};
    StreamSocket accepter{requests};
    StreamSocket spare{requests};

    Socket& Listener() override { return listener; }
    Socket& Client() override { return client; }
    Socket& Accepter() override { return accepter; }
    Socket& Spare() override { return spare; }
    int Port() override { return listener.ListeningPort(); }

    // The accepter takes the request inside the request event, the way the game does it.
    bool LinkUp() override {
        // A failed Accept is caught inside the slot, so LinkUp then fails by timing out instead of
        // throwing from inside the event.
        bool accepted = false;
        // The slot has the accepter as its context, so the connection ends if the accepter is
        // destroyed first.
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
        StartConnect(kLoopback);
        // Both sides must be up: the accepter took the id, and the client reported connected
        // exactly once.
        const bool linked =
            QTest::qWaitFor([&] { return accepted && connected.count() == 1; }, kWaitMs);
        // Once disconnected, later requests, such as the one from AnnounceRequest after
        // ClientLeaves, are left waiting instead of being accepted at once.
        QObject::disconnect(accept);
        return linked;
    }

    bool AnnounceRequest() override {
        QSignalSpy announced(&listener, &StreamSocket::connectionRequest);
        StartConnect(kLoopback);
        if (!QTest::qWaitFor([&] { return announced.count() == 1; }, kWaitMs))
            return false;
        // The first argument of the first connectionRequest signal is the request id.
        requestId = announced.at(0).at(0).toInt();
        return true;
    }

    void StartConnect(const std::string& host) override {
        // Listen is only called on a closed listener, because listening twice throws the
        // "listening" error tested in SocketCases.
        if (listener.State() == SocketState::Closed)
            listener.Listen();
        client.Connect(host, listener.ListeningPort());
    }

    void ListenOnTheSamePort() override {
        ConnectionRequests others;
        // A temporary socket with its own ConnectionRequests asks to listen on the port in use.
        // The "listen on a port in use" case expects the error code 10048 from this call.
        StreamSocket(others, listener.ListeningPort()).Listen();
    }

    bool ClientLeaves() override {
        // The spy is made before Close, so the accepter's error event cannot be missed.
        QSignalSpy errors(&accepter, &StreamSocket::errorOccurred);
        client.Close();
        return QTest::qWaitFor([&] { return errors.count() == 1; }, kWaitMs);
    }
};

struct FakeSockets : SocketRig {
    // The fake listener is made on this fixed port, and Port() reports it, so Connect and the
    // cases all use the same number.
    static constexpr int ListenerPort = 5000;
    FakeNetwork network;
    FakeSocket listener{network, ListenerPort};
    FakeSocket client{network};
    FakeSocket accepter{network};
    FakeSocket spare{network};

    Socket& Listener() override { return listener; }
    Socket& Client() override { return client; }
    Socket& Accepter() override { return accepter; }
    Socket& Spare() override { return spare; }
    int Port() override { return ListenerPort; }

    bool LinkUp() override {
        StartConnect(kLoopback);
        // Establish gives the request id. A failing Accept here throws straight out of LinkUp,
        // whereas the real rig catches it.
        requestId = client.Establish();
        accepter.Accept(requestId);
        return true;
    }
    bool AnnounceRequest() override {
        StartConnect(kLoopback);
        requestId = client.Establish();
        // An id of 0 is taken to mean no request was announced.
        return requestId != 0;
    }
    void StartConnect(const std::string& host) override {
        if (listener.State() == SocketState::Closed)
            listener.Listen();
        client.Connect(host, ListenerPort);
    }
    void ListenOnTheSamePort() override { FakeSocket(network, ListenerPort).Listen(); }
    // The accepter is made to Refuse right after the client closes. After that, its SendData fails
    // with "not connected", as the case table expects of both rigs.
    bool ClientLeaves() override {
        client.Close();
        accepter.Refuse();
        return true;
    }
};

// real picks loopback sockets; otherwise the fakes on a FakeNetwork are used.
std::unique_ptr<SocketRig> MakeRig(bool real) {
    if (real)
        return std::make_unique<RealSockets>();
    return std::make_unique<FakeSockets>();
}

// A call, what leads up to it, and a word its error must mention; no word: it must succeed.
struct SocketCase {
    // Used as the data row name, together with "socket" or "fake".
    const char* name;
    // Returns false if the setup could not be reached, and the row then fails before act runs.
    std::function<bool(SocketRig&)> prepare;
    std::function<void(SocketRig&)> act;
    // nullptr means act must not throw. Otherwise the PlatformError text must contain this word.
    const char* mentions;
};

bool Nothing(SocketRig&) {
    return true;
}

const std::vector<SocketCase>& SocketCases() {
    // The table is static, so the _data function and the test function see the same vector, and an
    // index keeps naming the same case. Several prepare lambdas use the comma operator to run a
    // void call and then yield true.
    static const std::vector<SocketCase> cases = {
        {"send before any connection", Nothing, [](SocketRig& s) { s.Client().SendData("hi"); },
         "not connected"},
        {"send while connecting", [](SocketRig& s) { return s.StartConnect("localhost"), true; },
         [](SocketRig& s) { s.Client().SendData("hi"); }, "not connected"},
        {"send after closing",
         [](SocketRig& s) { return s.LinkUp() && (s.Client().Close(), true); },
         [](SocketRig& s) { s.Client().SendData("hi"); }, "not connected"},
        {"send after the peer left", [](SocketRig& s) { return s.LinkUp() && s.ClientLeaves(); },
         [](SocketRig& s) { s.Accepter().SendData("hi"); }, "not connected"},
        {"send from a listener", [](SocketRig& s) { return s.Listener().Listen(), true; },
         [](SocketRig& s) { s.Listener().SendData("hi"); }, "not connected"},
        {"listen on a port in use", [](SocketRig& s) { return s.Listener().Listen(), true; },
         [](SocketRig& s) { s.ListenOnTheSamePort(); }, "10048"},
        {"listen while listening", [](SocketRig& s) { return s.Listener().Listen(), true; },
         [](SocketRig& s) { s.Listener().Listen(); }, "listening"},
        {"connect while listening", [](SocketRig& s) { return s.Listener().Listen(), true; },
         [](SocketRig& s) { s.Listener().Connect(kLoopback, s.Port()); }, "listening"},
        // A host name keeps the real socket busy looking it up.
        {"connect while connecting", [](SocketRig& s) { return s.StartConnect("localhost"), true; },
         [](SocketRig& s) { s.Client().Connect(kLoopback, s.Port()); }, "connecting"},
        {"connect while connected", [](SocketRig& s) { return s.LinkUp(); },
         [](SocketRig& s) { s.Client().Connect(kLoopback, s.Port()); }, "connected"},
        {"connect to port 0", Nothing, [](SocketRig& s) { s.Client().Connect(kLoopback, 0); },
         "port number 0"},
        {"accept an id never announced", Nothing, [](SocketRig& s) { s.Spare().Accept(-1); }, "-1"},
        {"accept an id already accepted", [](SocketRig& s) { return s.LinkUp(); },
         [](SocketRig& s) { s.Spare().Accept(s.requestId); }, "no pending"},
        {"accept into a listening socket", [](SocketRig& s) { return s.AnnounceRequest(); },
         [](SocketRig& s) { s.Listener().Accept(s.requestId); }, "listening"},
        {"accept into a connected socket", [](SocketRig& s) { return s.LinkUp(); },
         [](SocketRig& s) { s.Client().Accept(s.requestId); }, "connected"},
        {"send both ways once linked", [](SocketRig& s) { return s.LinkUp(); },
         [](SocketRig& s) { s.Client().SendData("up"), s.Accepter().SendData("down"); }, nullptr},
        {"accept a waiting request", [](SocketRig& s) { return s.AnnounceRequest(); },
         [](SocketRig& s) { s.Spare().Accept(s.requestId); }, nullptr},
        {"connect again after closing",
         [](SocketRig& s) { return s.LinkUp() && (s.Client().Close(), true); },
         [](SocketRig& s) { s.Client().Connect(kLoopback, s.Port()); }, nullptr},
        {"accept again after the peer left",
         [](SocketRig& s) { return s.LinkUp() && s.ClientLeaves() && s.AnnounceRequest(); },
         [](SocketRig& s) { s.Accepter().Accept(s.requestId); }, nullptr},
        {"listen again after closing",
         [](SocketRig& s) { return s.Listener().Listen(), s.Listener().Close(), true; },
         [](SocketRig& s) { s.Listener().Listen(); }, nullptr},
    };
    return cases;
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
    void socketAndFakeAgreeOnEveryCall_data();
    void socketAndFakeAgreeOnEveryCall();
    void socketAndFakeAgreeOnTheStates_data();
    void socketAndFakeAgreeOnTheStates();
    void waitingRequestKeepsItsBytesUntilAccepted();
    void closeDeliversPendingBytesAndClientReconnects();
    void peerThatLeavesRaisesTheErrorEvent_data();
    void peerThatLeavesRaisesTheErrorEvent();
    void closedListenerRefusesAndListensAgain();
};

void TestStreamSocket::listenerHandsOverConnectionsAndKeepsListening_data() {
    QTest::addColumn<QString>("host");
    // A host name makes Connect go through a name lookup; the dotted address does not.
    QTest::newRow("dotted address") << QString::fromStdString(kLoopback);
    QTest::newRow("host name") << QStringLiteral("localhost");
}

void TestStreamSocket::listenerHandsOverConnectionsAndKeepsListening() {
    QFETCH(QString, host);
    ConnectionRequests held;
    // All sockets share the held requests, so an id from the listener can be accepted by either
    // accepter.
    StreamSocket listener(held), first(held), second(held), firstAccepter(held),
        secondAccepter(held);
    listener.Listen();
    // With no port given, Listen picks one, and ListeningPort reports it.
    QVERIFY(listener.ListeningPort() > 0);
    QSignalSpy requests(&listener, &StreamSocket::connectionRequest);
    QSignalSpy firstConnected(&first, &StreamSocket::connected);
    QSignalSpy secondConnected(&second, &StreamSocket::connected);

    first.Connect(host.toStdString(), listener.ListeningPort());
    // The id only exists once the request signal has come, so Accept waits for it.
    QTRY_COMPARE_WITH_TIMEOUT(requests.count(), 1, kWaitMs);
    firstAccepter.Accept(requests.at(0).at(0).toInt());
    QTRY_COMPARE_WITH_TIMEOUT(firstConnected.count(), 1, kWaitMs);

    second.Connect(host.toStdString(), listener.ListeningPort());
    QTRY_COMPARE_WITH_TIMEOUT(requests.count(), 2, kWaitMs);
    // Two requests must get different ids, or the second Accept could take the first connection.
    QVERIFY(requests.at(1).at(0).toInt() != requests.at(0).at(0).toInt());
    secondAccepter.Accept(requests.at(1).at(0).toInt());
    QTRY_COMPARE_WITH_TIMEOUT(secondConnected.count(), 1, kWaitMs);

    // Each accepted socket carries its own conversation, both ways.
    auto atFirst = Collect(firstAccepter);
    auto atSecond = Collect(secondAccepter);
    auto backAtSecond = Collect(second);
    // first sends to firstAccepter only and second to secondAccepter only. Each collector must see
    // only its own text.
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
    // The first row sends 200 lines in pieces of 1 to 7 bytes. The other rows send 50 lines plus
    // 1024 rounds of 256 bytes in one SendData, from either side.
    QTest::newRow("lines in small pieces") << Payload(200, 2) << 7 << false;
    QTest::newRow("one big blob") << Payload(50, 1024) << 0 << false;
    QTest::newRow("one big blob from the accepting side") << Payload(50, 1024) << 0 << true;
}

void TestStreamSocket::bytesArriveInOrderAndUnchanged() {
    QFETCH(QByteArray, payload);
    QFETCH(int, maxPiece);
    QFETCH(bool, fromAccepter);
    RealSockets s;
    QVERIFY(s.LinkUp());
    // fromAccepter swaps the roles, so both directions of one link are checked.
    StreamSocket& sender = fromAccepter ? s.accepter : s.client;
    StreamSocket& receiver = fromAccepter ? s.client : s.accepter;
    auto received = Collect(receiver);

    SendInPieces(sender, payload, maxPiece);

    // Waiting on the size first lets all bytes arrive before the content is compared.
    QTRY_COMPARE_WITH_TIMEOUT(received->size(), payload.size(), kWaitMs);
    QCOMPARE(*received, payload);
    // Each GetData inside an arrival event took everything received so far, so nothing is left.
    QCOMPARE(receiver.GetData(), std::string());
}

void TestStreamSocket::refusedConnectionRaisesErrorEventLater() {
    // The port is free when probed, so connecting to it is expected to be refused.
    const int port = UnusedLoopbackPort();
    QVERIFY(port > 0);
    ConnectionRequests requests;
    StreamSocket client(requests);
    QSignalSpy errors(&client, &StreamSocket::errorOccurred);
    QSignalSpy connected(&client, &StreamSocket::connected);

    client.Connect(kLoopback, port);
    // Events never run inside the call that caused them.
    QCOMPARE(errors.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kWaitMs);
    // The first argument of errorOccurred must be the code 10061, and the second a non-empty
    // message.
    QCOMPARE(errors.at(0).at(0).toInt(), 10061);
    QVERIFY(!errors.at(0).at(1).toString().isEmpty());
    QCOMPARE(connected.count(), 0);
    // The failed socket is closed again, so it may listen.
    client.Listen();
    // Listening succeeds and gets a port, so the failed Connect left the socket closed.
    QVERIFY(client.ListeningPort() > 0);
}

void TestStreamSocket::socketAndFakeAgreeOnEveryCall_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("real");
    // Each case gets two rows, the fake first and then the socket, named for example "connect to
    // port 0, fake".
    for (size_t index = 0; index < SocketCases().size(); ++index)
        for (bool real : {false, true})
            QTest::addRow("%s, %s", SocketCases()[index].name, real ? "socket" : "fake")
                << static_cast<int>(index) << real;
}

void TestStreamSocket::socketAndFakeAgreeOnEveryCall() {
    QFETCH(int, index);
    QFETCH(bool, real);
    const SocketCase& call = SocketCases()[static_cast<size_t>(index)];
    auto rig = MakeRig(real);
    // A setup that fails stops the row before act runs.
    QVERIFY(call.prepare(*rig));
    try {
        call.act(*rig);
        // Reaching this line means act did not throw, which passes only when no error word was
        // expected.
        QVERIFY2(call.mentions == nullptr, "the call was carried out");
    } catch (const PlatformError& error) {
        QVERIFY2(call.mentions != nullptr, error.what());
        // The error must name the expected word; for codes such as 10048, the number appears in
        // the text.
        QVERIFY2(QString(error.what()).contains(call.mentions), error.what());
    }
}

void TestStreamSocket::socketAndFakeAgreeOnTheStates_data() {
    QTest::addColumn<bool>("real");
    QTest::newRow("fake") << false;
    QTest::newRow("socket") << true;
}

void TestStreamSocket::socketAndFakeAgreeOnTheStates() {
    QFETCH(bool, real);
    auto rig = MakeRig(real);
    QCOMPARE(rig->Client().State(), SocketState::Closed);
    // StartConnect also puts the listener into listening. The host name keeps the real client
    // connecting long enough to read the state.
    rig->StartConnect("localhost");
    QCOMPARE(rig->Listener().State(), SocketState::Listening);
    QCOMPARE(rig->Client().State(), SocketState::Connecting);
    // The client is closed while still connecting, then reused by LinkUp below.
    rig->Client().Close();
    QCOMPARE(rig->Client().State(), SocketState::Closed);
    QVERIFY(rig->LinkUp());
    QCOMPARE(rig->Client().State(), SocketState::Connected);
    QCOMPARE(rig->Accepter().State(), SocketState::Connected);
    // StartConnect inside LinkUp only listens on a closed listener, so this is the same listen as
    // before.
    QCOMPARE(rig->Listener().State(), SocketState::Listening); // it keeps listening
    rig->Accepter().Close();
    rig->Listener().Close();
    QCOMPARE(rig->Accepter().State(), SocketState::Closed);
    QCOMPARE(rig->Listener().State(), SocketState::Closed);
}

void TestStreamSocket::waitingRequestKeepsItsBytesUntilAccepted() {
    RealSockets s;
    QVERIFY(s.LinkUp());
    // A second client talks at once; its request is offered first to a socket that is busy.
    StreamSocket secondClient(s.requests);
    QSignalSpy requests(&s.listener, &StreamSocket::connectionRequest);
    QSignalSpy connected(&secondClient, &StreamSocket::connected);
    secondClient.Connect(kLoopback, s.listener.ListeningPort());
    QTRY_COMPARE_WITH_TIMEOUT(requests.count(), 1, kWaitMs);
    // The client reports connected even though its request is still waiting.
    QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, kWaitMs);
    secondClient.SendData("sent while waiting");
    // The short wait gives the bytes time to reach the waiting connection before it is accepted.
    QTest::qWait(50);
    const int id = requests.at(0).at(0).toInt();
    // The accepter is already connected by LinkUp, so it cannot take the id.
    QVERIFY_THROWS_EXCEPTION(PlatformError, s.accepter.Accept(id));

    auto received = Collect(s.spare);
    // The spare, which is still closed, takes the request, and the bytes sent while waiting must
    // reach it.
    s.spare.Accept(id);
    // The bytes raise their event from the event loop, not inside Accept.
    QVERIFY(received->isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(*received, QByteArray("sent while waiting"), kWaitMs);
}

void TestStreamSocket::closeDeliversPendingBytesAndClientReconnects() {
    RealSockets s;
    QVERIFY(s.LinkUp());
    auto atAccepter = Collect(s.accepter);
    // -1 marks that the error event has not come yet.
    qsizetype receivedAtTheError = -1;
    QSignalSpy accepterErrors(&s.accepter, &StreamSocket::errorOccurred);
    // The error slot is connected after the collector's slot and records how many bytes had
    // arrived when the error came.
    QObject::connect(&s.accepter, &StreamSocket::errorOccurred, &s.accepter,
                     [&] { receivedAtTheError = atAccepter->size(); });
    // About a megabyte, so the bytes are still on their way when the client closes.
    const QByteArray farewell = Payload(10, 4096);

    s.client.SendData(farewell.toStdString());
    s.client.Close();

    // The accepting side hears of the hang-up as the link's end, after every byte.
    QTRY_COMPARE_WITH_TIMEOUT(accepterErrors.count(), 1, kWaitMs);
    // A hang-up from the other end reports the code 10054.
    QCOMPARE(accepterErrors.at(0).at(0).toInt(), 10054);
    // Every byte must arrive before the error event, not after it.
    QCOMPARE(receivedAtTheError, farewell.size());
    QCOMPARE(*atAccepter, farewell);
    QVERIFY(!CanSend(s.accepter));

    // The accepter must be closed again before LinkUp can accept the new connection into it. The
    // listener is still listening, so LinkUp only reconnects the client.
    s.accepter.Close();
    QVERIFY(s.LinkUp());
    auto atClient = Collect(s.client);
    s.accepter.SendData("again");
    QTRY_COMPARE_WITH_TIMEOUT(*atClient, QByteArray("again"), kWaitMs);
}

// A raw peer that resets the connection, or closes it, breaks the link of the socket that
// connected to it, whichever way it leaves.
void TestStreamSocket::peerThatLeavesRaisesTheErrorEvent_data() {
    // Leaving and Leave come from PeerLeaving.h; each row leaves the connection in one of two
    // ways.
    QTest::addColumn<Leaving>("how");
    QTest::newRow("the peer closes") << Leaving::Closes;
    QTest::newRow("the peer resets") << Leaving::Resets;
}

void TestStreamSocket::peerThatLeavesRaisesTheErrorEvent() {
    QFETCH(Leaving, how);
    QTcpServer peerListener;
    QVERIFY(peerListener.listen(QHostAddress::LocalHost, 0));
    ConnectionRequests requests;
    StreamSocket client(requests);
    QSignalSpy connected(&client, &StreamSocket::connected);
    QSignalSpy errors(&client, &StreamSocket::errorOccurred);
    client.Connect(kLoopback, peerListener.serverPort());
    // Both sides are awaited: the client reports connected, and the raw listener holds the
    // connection.
    QTRY_VERIFY_WITH_TIMEOUT(connected.count() == 1 && peerListener.hasPendingConnections(),
                             kWaitMs);
    // nextPendingConnection hands over a QTcpSocket, which unique_ptr deletes at the end of the
    // test.
    std::unique_ptr<QTcpSocket> peer(peerListener.nextPendingConnection());

    Leave(*peer, how);

    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kWaitMs);
    // Either way of leaving gives the same code, 10054, and the client ends up closed.
    QCOMPARE(errors.at(0).at(0).toInt(), 10054);
    QCOMPARE(client.State(), SocketState::Closed);
}

void TestStreamSocket::closedListenerRefusesAndListensAgain() {
    const int port = UnusedLoopbackPort();
    QVERIFY(port > 0);
    ConnectionRequests held;
    // The listener is given the probed port, so the test knows the number before Listen.
    StreamSocket listener(held, port), client(held);
    listener.Listen();
    QCOMPARE(listener.ListeningPort(), port);
    listener.Close();

    QSignalSpy errors(&client, &StreamSocket::errorOccurred);
    // The listener is closed, so the port refuses, with the same code as a port where nobody ever
    // listened.
    client.Connect(kLoopback, port);
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kWaitMs);
    QCOMPARE(errors.at(0).at(0).toInt(), 10061);

    // The same listener listens again on the same port.
    listener.Listen();
    QSignalSpy requests(&listener, &StreamSocket::connectionRequest);
    // The client failed before, so it is closed and may connect again.
    client.Connect(kLoopback, port);
    QTRY_COMPARE_WITH_TIMEOUT(requests.count(), 1, kWaitMs);
}

QTEST_GUILESS_MAIN(TestStreamSocket)
#include "tst_streamsocket.moc"
