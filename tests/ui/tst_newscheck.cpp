/*
 * Tests the startup window's news and update check against fakes. The `Reading` helper connects
 * the fake socket, calls `NewsConnected`, then hands each chunk to `NewsArrived` in turn, with the
 * player's Yes/No answers queued beforehand. Each case then checks four results: how many
 * newer-build questions were asked, which addresses the browser opened, the news text, and whether
 * it was shown. Further cases split a reply at every byte, overrun the held-back limit, and let
 * more of the reply arrive while a question is still open.
 */
#include "Fakes.h"
#include "ui/NewsCheck.h"

#include <QtTest>

namespace {

// The startup window's news check with the server's reply arriving in these chunks, and the
// Yes/No answers the player gives, in order.
struct Reading : TestGame {
    // The answers are queued before any chunk is read because a question can be asked from inside
    // `NewsArrived`. The connection must be established and reported before the first chunk
    // arrives.
    Reading(const QStringList& chunks, const QList<bool>& answers) {
        world.BuildNumber = GameBuild;
        for (bool answer : answers)
            boxes.answers.push_back(answer);
        sckCheckUpdate.Connect("news", 80);
        sckCheckUpdate.Establish();
        NewsConnected(game);
        for (const QString& chunk : chunks) {
            // Each chunk replaces the received buffer rather than adding to it, so a line cut
            // between chunks has to be held back by the news check itself.
            sckCheckUpdate.received = chunk.toStdString();
            NewsArrived(game);
        }
    }
};

} // namespace

// The news and update check over fakes: every case of the reply's lines and chunks.
class NewsCheckTest : public QObject {
    Q_OBJECT
private slots:
    void requestIsSentOnceConnected() {
        TestGame t;
        StartNewsCheck(t.game, NewsServer{});
        // `calls.back()` is the fake socket's most recent call, so this checks that starting the
        // check connects with the default `NewsServer`.
        QCOMPARE(t.sckCheckUpdate.calls.back(), std::string("Connect www.tolvaris.example:80"));
        t.sckCheckUpdate.Establish();
        NewsConnected(t.game);
        // The request goes out only after the connection is reported, and exactly once.
        QCOMPARE(t.sckCheckUpdate.sent, std::vector<std::string>{"GET /config/arcade.config\r\n"});
    }

    // Columns: `asked` is the number of newer-build questions, `opened` the addresses given to the
    // browser, `news` the text the startup window holds, and `shown` whether it is displayed.
    void replies_data() {
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QString>("news");
        QTest::addColumn<bool>("shown");
        // A `news.title` line sets the news to this heading, whatever the title's value.
        const QString heading = "Tolvaris Today\r\n\r\n";
        QTest::newRow("our own build asks nothing")
            << QStringList{"build.major: 10\n"} << QList<bool>{} << 0 << QStringList{} << ""
            << false;
        QTest::newRow("a newer build asks; No opens nothing")
            << QStringList{"build.file:dl.example/orvane11.zip\nbuild.major: 11\n"}
            << QList<bool>{false} << 1 << QStringList{} << "" << false;
        QTest::newRow("a newer build asks; Yes opens its address")
            << QStringList{"build.file:dl.example/orvane11.zip\nbuild.major: 11\n"}
            << QList<bool>{true} << 1 << QStringList{"http://dl.example/orvane11.zip"} << ""
            << false;
        // A fractional build such as 10.5 still counts as newer.
        QTest::newRow("half a build newer asks")
            << QStringList{"build.major: 10.5\n"} << QList<bool>{false} << 1 << QStringList{} << ""
            << false;
        // The question is asked as soon as `build.major` is read, while the file is still empty,
        // so Yes opens the bare scheme.
        QTest::newRow("the build before its file opens http:// alone")
            << QStringList{"build.major: 11\nbuild.file:dl.example/a.zip\n"} << QList<bool>{true}
            << 1 << QStringList{"http://"} << "" << false;
        QTest::newRow("a file from an earlier chunk still counts")
            << QStringList{"build.file:dl.example/a.zip\n", "build.major: 11\n"}
            << QList<bool>{true} << 1 << QStringList{"http://dl.example/a.zip"} << "" << false;
        QTest::newRow("two newer builds ask twice")
            << QStringList{"build.major: 11\nbuild.major: 12\n"} << QList<bool>{false, true} << 2
            << QStringList{"http://"} << "" << false;
        QTest::newRow("texts under the heading")
            << QStringList{"news.title:\nnews.text:One\nnews.text:Two\n"} << QList<bool>{} << 0
            << QStringList{} << heading + "One\nTwo\n"
            << true;
        // The title resets the news to the heading, dropping "One".
        QTest::newRow("a title after texts replaces them")
            << QStringList{"news.text:One\nnews.title:x\n"} << QList<bool>{} << 0 << QStringList{}
            << heading << true;
        // A heading with no text under it is stored but stays hidden.
        QTest::newRow("a title alone stays hidden") << QStringList{"news.title:\n"} << QList<bool>{}
                                                    << 0 << QStringList{} << heading << false;
        QTest::newRow("texts without a title")
            << QStringList{"news.text:Hello\n"} << QList<bool>{} << 0 << QStringList{} << "Hello\n"
            << true;
        // Keys match only at the very start of a line and only in lower case, so none of these
        // four lines counts.
        QTest::newRow("a blank before a key, or other letters, count for nothing")
            << QStringList{" news.text:x\nNEWS.TEXT:y\nBuild.major: 99\n build.major: 99\n"}
            << QList<bool>{} << 0 << QStringList{} << "" << false;
        QTest::newRow("CR LF line ends stay in the texts and leave the address")
            << QStringList{"news.title:\r\nnews.text:Hi\r\nbuild.file:dl.example/b\r\n"
                           "build.major: 11\r\n"}
            << QList<bool>{true} << 1 << QStringList{"http://dl.example/b"} << heading + "Hi\r\n"
            << true;
        // Servers write the key's value with or without a blank after the colon, and end their
        // lines with LF or CR LF; the value starts right after the colon.
        QTest::newRow("no blank after the colon, LF")
            << QStringList{"build.file:dl.example/c\nbuild.major:11\nnews.text:Hi\n"}
            << QList<bool>{true} << 1 << QStringList{"http://dl.example/c"} << "Hi\n"
            << true;
        QTest::newRow("no blank after the colon, CR LF")
            << QStringList{"build.file:dl.example/c\r\nbuild.major:11\r\nnews.text:Hi\r\n"}
            << QList<bool>{true} << 1 << QStringList{"http://dl.example/c"} << "Hi\r\n"
            << true;
        QTest::newRow("a blank after the colon stays in the texts and the address")
            << QStringList{"build.file: dl.example/c\r\nbuild.major: 11\r\nnews.text: Hi\r\n"}
            << QList<bool>{true} << 1 << QStringList{"http:// dl.example/c"} << " Hi\r\n"
            << true;
        // The expected question shows that the value reads as 11, with the digit after the line
        // feed appended.
        QTest::newRow("digits on the next line belong to the number")
            << QStringList{"build.major: 1\n1\n"} << QList<bool>{false} << 1 << QStringList{} << ""
            << false;
        // A build number of 400 nines is expected to be ignored without stopping the read, so the
        // news text after it still arrives.
        QTest::newRow("a build number too large to hold asks nothing")
            << QStringList{"build.major: " + QString(400, '9') + "\nnews.text:Hi\n"}
            << QList<bool>{} << 0 << QStringList{} << "Hi\n"
            << true;
        QTest::newRow("a line cut by the network counts once")
            << QStringList{"news.text:Hel", "lo\nnews.te", "xt:World\n"} << QList<bool>{} << 0
            << QStringList{} << "Hello\nWorld\n"
            << true;
        // Lines that match no key, such as the HTTP status and headers, are skipped.
        QTest::newRow("a status line and header lines are passed over")
            << QStringList{"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 40\r\n"
                           "\r\nnews.text:Hi\r\nbuild.major: 10\r\n"}
            << QList<bool>{} << 0 << QStringList{} << "Hi\r\n"
            << true;
        QTest::newRow("markup is text like any other")
            << QStringList{"news.text:<img src=http://x.example/y.png><a href=z>click</a>\n"}
            << QList<bool>{} << 0 << QStringList{}
            << "<img src=http://x.example/y.png><a href=z>click</a>\n"
            << true;
        // "news.text:B" has no line feed yet, so only "A\n" is applied.
        QTest::newRow("a last line without its line feed waits")
            << QStringList{"news.text:A\nnews.text:B"} << QList<bool>{} << 0 << QStringList{}
            << "A\n"
            << true;
    }
    // Runs one row of `replies_data` through `Reading` and compares every observable result.
    void replies() {
        QFETCH(QStringList, chunks);
        QFETCH(QList<bool>, answers);
        QFETCH(int, asked);
        QFETCH(QStringList, opened);
        QFETCH(QString, news);
        QFETCH(bool, shown);
        Reading r(chunks, answers);
        QCOMPARE(int(r.boxes.asked.size()), asked);
        for (const std::string& question : r.boxes.asked)
            QCOMPARE(question, std::string(NewerBuildQuestion));
        QStringList browsed;
        for (const std::string& url : r.browser.opened)
            browsed << QString::fromStdString(url);
        QCOMPARE(browsed, opened);
        QCOMPARE(QString::fromStdString(r.wndStartup.news), news);
        QCOMPARE(r.wndStartup.newsShown, shown);
        // No plain OK box may appear in any of these cases.
        QVERIFY(r.boxes.shown.empty());
    }

    // A reply as servers write it, cut by the network into two arrivals at every byte: a key,
    // a value, or a CR LF split between them reads as the whole reply does.
    void aReplyCutAnywhereReadsAsAWhole_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("news");
        QTest::newRow("LF, no blanks")
            << "news.title:\nbuild.file:dl.example/d.zip\nbuild.major:11\nnews.text:Hi\n"
            << "http://dl.example/d.zip" << QString(NewsHeading) + "Hi\n";
        QTest::newRow("HTTP headers, CR LF, blanks")
            << "HTTP/1.1 200 OK\r\nServer: x\r\n\r\nnews.title: \r\nbuild.file: dl.example/d.zip"
               "\r\nbuild.major: 11\r\nnews.text: Hi\r\n"
            << "http:// dl.example/d.zip" << QString(NewsHeading) + " Hi\r\n";
    }
    void aReplyCutAnywhereReadsAsAWhole() {
        QFETCH(QString, reply);
        QFETCH(QString, opened);
        QFETCH(QString, news);
        // The loop runs from 0 to the full length inclusive. Cut 0 sends an empty first chunk and
        // the last cut an empty second chunk, so both edge arrivals are covered.
        for (int cut = 0; cut <= reply.size(); ++cut) {
            // Each reply holds one newer build, so a single Yes answer is enough.
            Reading r({reply.left(cut), reply.mid(cut)}, {true});
            const QByteArray where = "cut at " + QByteArray::number(cut);
            QVERIFY2(r.boxes.asked.size() == 1, where);
            QVERIFY2(r.browser.opened == std::vector<std::string>{opened.toStdString()}, where);
            QVERIFY2(r.wndStartup.news == news.toStdString(), where);
            QVERIFY2(r.wndStartup.newsShown, where);
        }
    }

    // Only complete lines count: the start of an overlong line goes, and so does its rest, even
    // when that rest looks like a line of its own.
    void aLineTooLongIsDroppedAndTheNextOneCounts_data() {
        QTest::addColumn<QStringList>("chunks");
        // The prefix plus `MaxNewsHeldBack` characters exceeds what may be held back for one
        // unfinished line.
        const QString overlong = QString("news.text:") + QString(int(MaxNewsHeldBack), 'x');
        QTest::newRow("its end comes at once") << QStringList{overlong, "\nnews.text:ok\n"};
        // "news.text:Tail" is the remainder of the overlong line, so only "ok" may survive.
        QTest::newRow("its rest comes later")
            << QStringList{overlong, "news.text:Tail\nnews.text:ok\n"};
    }
    void aLineTooLongIsDroppedAndTheNextOneCounts() {
        QFETCH(QStringList, chunks);
        Reading r(chunks, {});
        QCOMPARE(r.wndStartup.news, std::string("ok\n"));
    }

    // While the question waits for its answer, more of the reply may arrive: it is read after
    // the chunk that asked, in order.
    void replyArrivingDuringTheQuestionIsReadAfterIt() {
        TestGame t;
        t.world.BuildNumber = GameBuild;
        t.boxes.answers = {false};
        t.sckCheckUpdate.Connect("news", 80);
        t.sckCheckUpdate.Establish();
        // This runs while the question is open. The appended text completes the "ne" left at the
        // end of the first chunk into "news.text:Late".
        t.boxes.whileOpen = [&](const std::string&) {
            t.sckCheckUpdate.received += "ws.text:Late\n";
            NewsArrived(t.game);
            // Inside the nested arrival "Early" is not applied yet, because lines after the one
            // that asked wait until the answer is given.
            QVERIFY(t.wndStartup.news.empty()); // not yet
        };
        // `build.major` comes first, so the question is asked before "Early" is read.
        t.sckCheckUpdate.received = "build.major: 11\nnews.text:Early\nne";
        NewsArrived(t.game);
        // Both texts end up in arrival order after the answer returns.
        QCOMPARE(t.wndStartup.news, std::string("Early\nLate\n"));
    }
};

// No widgets are created, so a GUI-less test main is enough.
QTEST_GUILESS_MAIN(NewsCheckTest)
#include "tst_newscheck.moc"
