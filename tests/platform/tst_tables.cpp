// The block tables: a large table whose entries are made in blocks of 64, each block on the first
// use of one of its entries, read and bounded as a table made in full.

#include "ports/GameError.h"
#include "ports/Table.h"

#include <QtTest>
#include <functional>

namespace {

// What a use of a table raises: its text, or nothing when it raises nothing.
QString FailureOf(const std::function<void()>& use) {
    try {
        use();
    } catch (const PlatformError& error) {
        return error.what();
    }
    return {};
}

} // namespace

class TablesTest : public QObject {
    Q_OBJECT
private slots:
    // Writing an entry makes its block of 64 and no other; a look finds entries only in the
    // blocks made, the last short one as any other.
    void blocksAreMadeOnFirstUse() {
        BlockTable<int> table(16001); // 250 blocks of 64, and one of 1
        QCOMPARE(table.LastIndex(), 16000);
        for (const int index : {0, 63, 64, 16000})
            QVERIFY(!table.Find(index));
        table(70) = 7;
        QCOMPARE(*table.Find(70), 7);
        QVERIFY(table.Find(64) && table.Find(127)); // its whole block, made as in full
        QCOMPARE(*table.Find(127), 0);
        QVERIFY(!table.Find(63) && !table.Find(128));
        table(16000) = 9;
        QCOMPARE(*table.Find(16000), 9);
        QVERIFY(!table.Find(15999));
        QCOMPARE(table(70), 7); // kept while other blocks are made
    }

    // An entry never used reads as made in full, and reading it makes its block: what is written
    // next to it is there on the next read.
    void readingAnEntryNeverUsedMakesItsBlock() {
        BlockTable<int> table(200);
        const BlockTable<int>& read = table;
        QCOMPARE(read(130), 0);
        QVERIFY(read.Find(130) && read.Find(191));
        table(131) = 5;
        QCOMPARE(read(131), 5);
        QCOMPARE(*read.Find(131), 5);
    }

    // An index outside the table fails as every checked table of the game does, for a use, a read
    // and a look alike, and makes nothing.
    void anIndexOutOfRangeFails_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<qlonglong>("index");
        QTest::newRow("below the first") << 100 << -1LL;
        QTest::newRow("one past the last") << 100 << 100LL;
        QTest::newRow("past the last short block") << 65 << 127LL;
        QTest::newRow("far past, beyond 32 bits") << 100 << (1LL << 40);
        QTest::newRow("far below") << 100 << -(1LL << 40);
        QTest::newRow("an empty table") << 0 << 0LL;
    }
    void anIndexOutOfRangeFails() {
        QFETCH(int, count);
        QFETCH(qlonglong, index);
        BlockTable<int> table(count);
        const BlockTable<int>& read = table;
        const QString failure = QString("Subscript out of range: %1").arg(index);
        QCOMPARE(FailureOf([&] { table(index) = 1; }), failure);
        QCOMPARE(FailureOf([&] { (void)read(index); }), failure);
        QCOMPARE(FailureOf([&] { (void)table.Find(index); }), failure);
        QCOMPARE(FailureOf([&] { (void)read.Find(index); }), failure);
        for (int i = 0; i < count; ++i)
            QVERIFY(!read.Find(i));
    }

    // A table indexed from another first index starts its first block there, and fails below it
    // and past its last.
    void aTableIndexedFromAnotherFirst() {
        BlockTable<int, 1> fromOne(64); // 1 to 64: one block
        QCOMPARE(fromOne.LastIndex(), 64);
        fromOne(1) = 1;
        QVERIFY(fromOne.Find(64));
        fromOne(64) = 64;
        QCOMPARE(*fromOne.Find(1), 1);
        QCOMPARE(*fromOne.Find(64), 64);
        QCOMPARE(FailureOf([&] { fromOne(0); }), QString("Subscript out of range: 0"));
        QCOMPARE(FailureOf([&] { fromOne(65); }), QString("Subscript out of range: 65"));

        BlockTable<int, -10> fromBelowZero(70); // -10 to 59: blocks -10..53 and 54..59
        QCOMPARE(fromBelowZero.LastIndex(), 59);
        fromBelowZero(54) = 3;
        QVERIFY(!fromBelowZero.Find(53) && fromBelowZero.Find(59));
        QCOMPARE(fromBelowZero(-10), 0);
        QCOMPARE(FailureOf([&] { fromBelowZero(-11); }), QString("Subscript out of range: -11"));
        QCOMPARE(FailureOf([&] { fromBelowZero(60); }), QString("Subscript out of range: 60"));
    }
};

QTEST_GUILESS_MAIN(TablesTest)
#include "tst_tables.moc"
