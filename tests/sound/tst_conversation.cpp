#include "Fakes.h"
#include "core/Tick.h"
#include "sound/Conversation.h"
#include "sound/SoundTable.h"

#include <QtTest>
#include <random>

namespace {

// A single-player game whose data file forbids these codes; its clips are empty files, so every
// line is accepted at once and the gate stays open.
struct Talking : TestGame {
    explicit Talking(const std::vector<int32_t>& forbidden = {99999}) {
        WriteGameFile(GameFileBytes({{}}, forbidden));
        Begin(0.5);
    }
    ConversationState& Talk() { return world.sound.Conversation; }
    // Plays this option at the current step, by the draw that picks it among the allowed ones.
    void Step(double draw) {
        random.script = {draw};
        ConversationStep(game);
    }
    std::vector<std::string> LinesPlayed() const {
        std::vector<std::string> lines;
        const std::string prefix = program.folder + "/sound/conversation/";
        for (const std::string& path : audio.played)
            lines.push_back(path.substr(prefix.size(), path.size() - prefix.size() - 4));
        return lines;
    }
};

// The draw that picks option `option` of `options` when none is forbidden.
double Picking(int option, int options) {
    return (option - 0.5) / options;
}

} // namespace

// Radio conversations: the codes, the forbidden list, and a conversation from start to end.
class ConversationTest : public QObject {
    Q_OBJECT
private slots:
    void codesOfTheExamples() {
        Talking t;
        ConversationState& talk = t.Talk();
        StartConversation(talk);
        t.Step(Picking(2, 4));
        t.Step(Picking(3, 5));
        t.Step(Picking(1, 5));
        QCOMPARE(talk.code, 132);
        QCOMPARE(talk.lastOption, int16_t(1));
        QCOMPARE(talk.step, int16_t(3));
        QCOMPARE(PathCode(talk, 6), 6132);
        QCOMPARE(TransitionCode(talk, 6), 61300);
        QCOMPARE(ConversationLineId(talk.step, 6), int16_t(36));
        talk.step = 2, talk.lastOption = 4;
        QCOMPARE(TransitionCode(talk, 1), 14200); // line 3-1 right after line 2-4
        talk.step = 0;
        QCOMPARE(TransitionCode(talk, 3), 0);
    }

    // Which lines a forbidden list lets follow the lines played so far (given by their options).
    void forbiddenCodesRuleOutLines_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("forbiddenNext");
        QTest::newRow("path 21: 2-2 after 1-1") << 21 << QList<int>{1} << QList<int>{2};
        QTest::newRow("path 21 spares 2-2 after 1-3") << 21 << QList<int>{3} << QList<int>{};
        QTest::newRow("transition 21100: 2-2 after 1-1") << 21100 << QList<int>{1} << QList<int>{2};
        QTest::newRow("path 321: 3-3 after 1-1, 2-2") << 321 << QList<int>{1, 2} << QList<int>{3};
        QTest::newRow("path 321 spares 3-3 after 1-4, 2-2")
            << 321 << QList<int>{4, 2} << QList<int>{};
        QTest::newRow("transition 32200: 3-3 after any 2-2")
            << 32200 << QList<int>{4, 2} << QList<int>{3};
        QTest::newRow("14200: 3-1 never after 2-4") << 14200 << QList<int>{2, 4} << QList<int>{1};
        QTest::newRow("0: no first line at all") << 0 << QList<int>{} << QList<int>{1, 2, 3, 4};
    }
    void forbiddenCodesRuleOutLines() {
        QFETCH(int, code);
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, forbiddenNext);
        Talking t({code});
        ConversationState& talk = t.Talk();
        StartConversation(talk);
        for (int option : before)
            t.Step(Picking(option, talk.optionsPerStep[size_t(talk.step)]));
        QCOMPARE(talk.step, int16_t(before.size()));
        QList<int> forbidden;
        for (int option = 1; option <= talk.optionsPerStep[size_t(talk.step)]; ++option)
            if (!IsChoiceAllowed(t.world.sound, PathCode(talk, option),
                                 TransitionCode(talk, option)))
                forbidden << option;
        QCOMPARE(forbidden, forbiddenNext);
    }

    // Draws pick among the allowed options only: a forbidden line is never played.
    void drawsPickAmongTheAllowedOptions() {
        Talking t({21100, 41100}); // after 1-1 neither 2-2 nor 2-4
        StartConversation(t.Talk());
        t.Step(Picking(1, 4));
        t.Step(0.5); // the middle one of 2-1, 2-3, 2-5
        t.Step(0.0);
        QCOMPARE(t.LinesPlayed(), (std::vector<std::string>{"1-1", "2-3", "3-1"}));
        Talking u({21100, 41100});
        StartConversation(u.Talk());
        u.Step(Picking(1, 4));
        u.Step(0.99);
        QCOMPARE(u.LinesPlayed(), (std::vector<std::string>{"1-1", "2-5"}));
    }

    // A draw picks among the allowed options as a roll of their count: both edges of each
    // option's share, on the first line (four options) and on a second line with three of its
    // five allowed (after 1-1, neither 2-2 nor 2-4).
    void drawsAtTheEdgesOfEachOptionsShare_data() {
        QTest::addColumn<bool>("second");
        QTest::addColumn<double>("draw");
        QTest::addColumn<QString>("line");
        for (int option = 1; option <= 4; ++option) {
            const QString line = QString("1-%1").arg(option);
            QTest::addRow("first of 1-%d", option)
                << false << FirstDrawForFace(option - 1, 4) << line;
            QTest::addRow("last of 1-%d", option)
                << false << LastDrawForFace(option - 1, 4) << line;
        }
        const int allowed[] = {1, 3, 5};
        for (int face = 0; face < 3; ++face) {
            const QString line = QString("2-%1").arg(allowed[face]);
            QTest::addRow("first of 2-%d", allowed[face])
                << true << FirstDrawForFace(face, 3) << line;
            QTest::addRow("last of 2-%d", allowed[face])
                << true << LastDrawForFace(face, 3) << line;
        }
    }
    void drawsAtTheEdgesOfEachOptionsShare() {
        QFETCH(bool, second);
        QFETCH(double, draw);
        QFETCH(QString, line);
        Talking t({21100, 41100});
        StartConversation(t.Talk());
        if (second)
            t.Step(Picking(1, 4));
        t.Step(draw);
        QCOMPARE(QString::fromStdString(t.LinesPlayed().back()), line);
    }

    // At each step in turn every option is forbidden: the conversation ends there, silently.
    void stepWithEveryOptionForbiddenEndsTheConversation_data() {
        QTest::addColumn<int>("step");
        for (int step = 0; step < 5; ++step)
            QTest::addRow("step %d", step) << step;
    }
    void stepWithEveryOptionForbiddenEndsTheConversation() {
        QFETCH(int, step);
        // Option 1 at every step before this one; then every option after option 1.
        std::vector<int32_t> forbidden;
        for (int option = 1; option <= RecordedOptions[size_t(step)]; ++option)
            forbidden.push_back(step == 0 ? 0 : (step + 10 + option * 100) * 100);
        Talking t(forbidden);
        ConversationState& talk = t.Talk();
        StartConversation(talk);
        for (int s = 0; s < step; ++s)
            t.Step(0.0);
        const size_t playedBefore = t.audio.played.size();
        t.random.draws = 0;
        ConversationStep(t.game);
        QVERIFY(!talk.active);
        QCOMPARE(int(talk.step), step);
        QCOMPARE(t.audio.played.size(), playedBefore);
        QCOMPARE(t.random.draws, 0);
    }

    void refusedLineChangesNothingAndTheNextBeatDrawsAfresh() {
        Talking t;
        ConversationState& talk = t.Talk();
        StartConversation(talk);
        t.Step(Picking(3, 4));
        t.world.sound.SoundBusyMs = 100;
        t.Step(Picking(5, 5));
        QCOMPARE(talk.step, int16_t(1));
        QCOMPARE(talk.code, 3);
        QCOMPARE(talk.lastOption, int16_t(3));
        t.world.sound.SoundBusyMs = 0;
        t.Step(Picking(1, 5));
        QCOMPARE(t.LinesPlayed(), (std::vector<std::string>{"1-3", "2-1"}));
    }

    // With nothing to play the lines take no time: one line a beat, five beats, and other clips
    // are refused until the last.
    void conversationRunsOneLineABeatAndHoldsOtherClipsBack() {
        Talking t;
        StartConversation(t.Talk());
        t.random.otherwise = 0.3;
        for (int beat = 1; beat <= 5; ++beat) {
            QVERIFY(!PlaySoundId(t.game, GotThem, SoundRequest::NotForced));
            t.world.play.TickCount = SpawnBeatTicks - 1;
            GameTick(t.game);
            QCOMPARE(int(t.Talk().step), beat);
        }
        QVERIFY(!t.Talk().active);
        QCOMPARE(t.Talk().code, 22222);
        QVERIFY(PlaySoundId(t.game, GotThem, SoundRequest::NotForced));
    }

    void startingAgainWhileTalkingChangesNothing() {
        Talking t;
        StartConversation(t.Talk());
        t.Step(0.0);
        StartConversation(t.Talk());
        QCOMPARE(t.Talk().step, int16_t(1));
        QCOMPARE(t.Talk().code, 1);
    }

    // A conversation that has run to its end leaves its path code behind; the next one starts
    // from 0, so a forbidden beginning is still forbidden and the codes count from its own lines.
    void secondConversationStartsFromACleanPathCode() {
        Talking t({1}); // no conversation begins with 1-1
        StartConversation(t.Talk());
        t.random.otherwise = 0.0;
        while (t.Talk().active)
            t.Step(0.0);
        QCOMPARE(t.Talk().code, 11112);
        t.audio.played.clear();
        StartConversation(t.Talk());
        QCOMPARE(t.Talk().code, 0);
        QCOMPARE(t.Talk().step, int16_t(0));
        t.Step(0.0);
        QCOMPARE(t.LinesPlayed(), std::vector<std::string>{"1-2"});
        QCOMPARE(t.Talk().code, 2);
        t.Step(0.0);
        QCOMPARE(t.LinesPlayed(), (std::vector<std::string>{"1-2", "2-1"}));
        QCOMPARE(t.Talk().code, 12);
    }

    // The shipped forbidden list, over many conversations with real random draws: no forbidden
    // pair is ever heard, every conversation runs to its fifth line, and every line is heard.
    void shippedConversationsNeverPlayAForbiddenPair() {
        QFile shipped(ORVANE_SHIPPED_DATA);
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        Talking t;
        t.WriteGameFile(shipped.readAll().toStdString());
        t.Begin(0.5);
        const TableFrom1<int32_t>& codes = t.world.sound.ForbiddenCodes;
        QVERIFY(codes.Count() > 1);
        std::mt19937 rng(7);
        std::set<std::string> heard;
        for (int conversation = 0; conversation < 500; ++conversation) {
            t.audio.played.clear();
            StartConversation(t.Talk());
            while (t.Talk().active)
                t.Step(std::uniform_real_distribution<double>(0, 1)(rng));
            const std::vector<std::string> lines = t.LinesPlayed();
            QCOMPARE(lines.size(), size_t(5));
            for (size_t k = 1; k < lines.size(); ++k) {
                const int p = lines[k - 1].back() - '0', a = lines[k].back() - '0';
                const int32_t transition = (int32_t(k) + p * 10 + a * 100) * 100;
                for (size_t i = 1; i <= codes.Count(); ++i)
                    QVERIFY2(
                        codes(long(i)) != transition,
                        qPrintable(QString::fromStdString(lines[k - 1] + " then " + lines[k])));
            }
            heard.insert(lines.begin(), lines.end());
        }
        QCOMPARE(heard.size(), size_t(25));
    }
};

QTEST_GUILESS_MAIN(ConversationTest)
#include "tst_conversation.moc"
