/*
 * Pins the checked 16-bit conversions and the number-text rules with data tables. ToInt16 rounds
 * ties to even and throws OverflowError outside -32768 to 32767. Numbers become text with a
 * leading blank where a minus would stand. Text is read past blanks up to the first character that
 * cannot continue a number, and it overflows only beyond double's range.
 */
#include "ports/Checked16.h"
#include "ports/GameError.h"
#include "ports/NumberText.h"

#include <QtTest>

// The 16-bit conversions and the number <-> text rules shared by captions, the link and the news.
class NumbersTest : public QObject {
    Q_OBJECT
private slots:
    void toInt16RoundsHalfToEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        // Both 1.5 and 2.5 go to 2: ties go to the even neighbour, not away from zero.
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("2.6") << 2.6 << 3;
        QTest::newRow("32767.4") << 32767.4 << 32767;
        // -32768.5 ties to the even -32768 and stays in range, while 32767.5 ties to 32768 and
        // overflows in the table below.
        QTest::newRow("-32768.5") << -32768.5 << -32768;
    }
    void toInt16RoundsHalfToEven() {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(int(ToInt16(value)), expected);
    }

    void toInt16FailsOutsideRange_data() {
        QTest::addColumn<double>("value");
        QTest::newRow("32767.5") << 32767.5;
        QTest::newRow("32768") << 32768.0;
        QTest::newRow("-32769") << -32769.0;
        // NaN has no nearest integer, so it is refused like a value out of range.
        QTest::newRow("NaN") << std::nan("");
        QTest::newRow("huge") << 1e300;
    }
    void toInt16FailsOutsideRange() {
        QFETCH(double, value);
        QVERIFY_THROWS_EXCEPTION(OverflowError, ToInt16(value));
    }

    void integerSumsAreChecked() {
        QCOMPARE(int(Add16(32766, 1)), 32767);
        QVERIFY_THROWS_EXCEPTION(OverflowError, Add16(32767, 1));
        // The 64-bit overload is checked as well; 2000000000 is far beyond 32767.
        QVERIFY_THROWS_EXCEPTION(OverflowError, ToInt16(2000000000LL));
    }

    void numberToText_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("single");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << false << " 0";
        QTest::newRow("level 2") << 2.0 << false << " 2";
        QTest::newRow("negative") << -450.0 << false << "-450";
        QTest::newRow("single with fraction") << 1234.5 << true << " 1234.5";
        // No zero is written before the point: 0.25 becomes " .25".
        QTest::newRow("below one") << 0.25 << true << " .25";
        // The float overload keeps seven significant digits of 1/3.
        QTest::newRow("single keeps 7 digits") << 1.0 / 3 << true << " .3333333";
    }
    void numberToText() {
        QFETCH(double, value);
        QFETCH(bool, single);
        QFETCH(QString, expected);
        const std::string text =
            single ? NumberToText(static_cast<float>(value)) : NumberToText(value);
        QCOMPARE(QString::fromStdString(text), expected);
    }

    void integersAsText() {
        QCOMPARE(NumberToText(17), std::string(" 17"));
        QCOMPARE(NumberToText(-32768), std::string("-32768"));
    }

    void textToNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("leading blank") << " 360\r" << 360.0;
        // The comma ends the number, so only 2 is read and the rest is ignored.
        QTest::newRow("stops at comma") << " 2, 900#17" << 2.0;
        // Blanks, tabs and newlines between digits are skipped, and 'x' ends the number, giving
        // 1234.
        QTest::newRow("blanks inside digits") << "1 2\t3\n4x" << 1234.0;
        QTest::newRow("negative fraction") << "-450.5" << -450.5;
        // Text with no number gives 0 instead of failing.
        QTest::newRow("no number") << "FRIEND" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("lone sign") << "-" << 0.0;
        QTest::newRow("exponent") << "1E3z" << 1000.0;
        // An E with no digits after it is dropped, leaving 12.
        QTest::newRow("dangling exponent") << "12E" << 12.0;
        QTest::newRow("near the largest number") << "1.7e308" << 1.7e308;
        // Underflow quietly becomes 0, unlike overflow, which throws.
        QTest::newRow("too small to tell from 0") << "1e-400" << 0.0;
    }
    void textToNumber() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(TextToNumber(text.toStdString()), expected);
    }

    // A number beyond every value the game can hold overflows, however it is written.
    void textBeyondAnyNumberOverflows_data() {
        QTest::addColumn<QString>("text");
        // 400 nines is about 1e400, beyond the largest double of about 1.8e308.
        QTest::newRow("400 digits") << QString(400, '9');
        QTest::newRow("400 digits, negative") << "-" + QString(400, '9');
        QTest::newRow("exponent") << "1e400";
        // 999e306 is 9.99e308, too large even though the digits and the exponent each fit alone.
        QTest::newRow("digits and exponent") << "999e306";
    }
    void textBeyondAnyNumberOverflows() {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(OverflowError, TextToNumber(text.toStdString()));
    }
};

QTEST_GUILESS_MAIN(NumbersTest)
#include "tst_numbers.moc"
