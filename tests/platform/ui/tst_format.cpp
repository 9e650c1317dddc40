// The display masks of numbers and dates, and the readers of typed numbers and dates.

#include "TestMain.h"

#include "platform/ui/Format.h"

#include <QTest>

#include <optional>

// Feeds tables of inputs and expected text through the formatters and parsers and compares the
// results exactly. Qt Test runs each test slot once for every row that its _data slot adds, and
// the slot fetches the row's cells by column name. The rows are thus the specification: to change
// how a mask behaves, change or add a row. The tests share no members. What they take from outside
// is today's date, for incomplete or short years, and the default locale, which the last test
// switches and restores.
class TestFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void numbers_data()
    {
        // Column names and types must match the QFETCH lines of numbers(); Qt Test checks both
        // when the test runs, not when it is compiled.
        QTest::addColumn<QString>("mask");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        const QString cents = QStringLiteral("0.00");
        // As a double, 2.675 is slightly below 2.675, so rounding the binary value would give
        // 2.67. Expecting 2.68 means rounding on the decimal digits as typed, halves away from
        // zero; 1.005 below is the same case.
        QTest::newRow("2.675") << cents << 2.675 << "2.68";
        QTest::newRow("-2.675") << cents << -2.675 << "-2.68";
        QTest::newRow("0.005") << cents << 0.005 << "0.01";
        QTest::newRow("-0.005") << cents << -0.005 << "-0.01";
        // The sign is decided after rounding: -0.004 becomes 0.00, and a zero carries no minus.
        QTest::newRow("-0.004 is not negative") << cents << -0.004 << "0.00";
        QTest::newRow("1.005") << cents << 1.005 << "1.01";
        QTest::newRow("whole") << cents << 1234.0 << "1234.00";
        QTest::newRow("zero") << cents << 0.0 << "0.00";
        QTest::newRow("sum of tenths") << cents << (0.1 + 0.2) << "0.30";
        const QString total = QStringLiteral("#,##0.00");
        QTest::newRow("grouped") << total << 1234567.891 << "1,234,567.89";
        QTest::newRow("grouped negative") << total << -1234.5 << "-1,234.50";
        QTest::newRow("grouped small") << total << 12.5 << "12.50";
        // Rounding has to come before grouping: 999.995 gains a fourth whole digit only through
        // the carry, and that digit needs the comma.
        QTest::newRow("grouped carry") << total << 999.995 << "1,000.00";
        QTest::newRow("grouped zero") << total << 0.0 << "0.00";
        QTest::newRow("two whole digits") << "00.00" << 5.5 << "05.50";
        // Zeros in the mask set a least number of digits, not a limit: 5.5 is padded to 05.50,
        // while 123.456 keeps all three whole digits.
        QTest::newRow("more whole digits than mask") << "00.00" << 123.456 << "123.46";
        QTest::newRow("four whole digits") << "0000.00" << 12.3 << "0012.30";
        // Halves go away from zero in both directions; rounding to the even neighbour would give 2
        // and -2 here.
        QTest::newRow("whole 2.5") << "0" << 2.5 << "3";
        QTest::newRow("whole -2.5") << "0" << -2.5 << "-3";
        QTest::newRow("whole -0.4") << "0" << -0.4 << "0";
        QTest::newRow("grouped whole") << "#,##0" << 1234.5 << "1,235";
        // A # shows a digit only where there is one to show, so a plain zero leaves an empty text.
        QTest::newRow("hash zero shows nothing") << "#,###" << 0.0 << "";
        QTest::newRow("hash grouped") << "#,###" << 1234567.0 << "1,234,567";
        // With # on the right, trailing zeros vanish, and without a digit place on the left so
        // does a leading zero: 0.5 gives .5. A real whole part is still written, as 1.5 shows.
        QTest::newRow("optional cents half") << ".##" << 0.5 << ".5";
        QTest::newRow("optional cents") << ".##" << 0.255 << ".26";
        QTest::newRow("optional cents none") << ".##" << 0.0 << "";
        QTest::newRow("optional cents whole") << ".##" << 1.5 << "1.5";
        QTest::newRow("hash zero") << "#0.00" << 0.5 << "0.50";
        QTest::newRow("one decimal") << "0.0" << 0.25 << "0.3";
        QTest::newRow("dollar") << "$0.00" << 3.456 << "$3.46";
        QTest::newRow("dollar negative") << "$0.00" << -3.0 << "-$3.00";
        // After a semicolon comes the mask for negative numbers. It gets the number without its
        // minus, so the brackets alone mark -5 as (5.00).
        QTest::newRow("negative section") << "0.00;(0.00)" << -5.0 << "(5.00)";
        QTest::newRow("negative section, positive") << "0.00;(0.00)" << 5.0 << "5.00";
        // The third section is for zero and is chosen on the rounded value: 0.001 is 0.00 at two
        // decimals, hence Nil.
        QTest::newRow("zero section") << "0.00;-0.00;\"Nil\"" << 0.001 << "Nil";
        // Text in single or double quotes is copied as it stands, so this percent sign does not
        // multiply 15 by a hundred.
        QTest::newRow("quoted text") << "0.00' %'" << 15.0 << "15.00 %";
        QTest::newRow("no mask") << "" << 2.5 << "2.5";
    }
    void numbers()
    {
        QFETCH(QString, mask);
        QFETCH(double, value);
        QFETCH(QString, shown);
        QCOMPARE(ui::formatNumber(value, mask), shown);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("shown");
        // Day and month are different single digits, so missing padding or a swapped order shows
        // up in the result.
        const QDate d(2024, 3, 5);
        QTest::newRow("dd mmm yyyy") << "dd mmm yyyy" << d << "05 Mar 2024";
        QTest::newRow("d mmmm yyyy") << "d mmmm yyyy" << d << "5 March 2024";
        QTest::newRow("dd mmmm yyyy") << "dd mmmm yyyy" << d << "05 March 2024";
        QTest::newRow("five y") << "dd mmmm yyyyy" << d << "05 March 2024";
        QTest::newRow("dd/mm/yyyy") << "dd/mm/yyyy" << d << "05/03/2024";
        QTest::newRow("d/m/yy") << "d/m/yy" << d << "5/3/24";
        QTest::newRow("mmmm yyyy") << "mmmm yyyy" << QDate(2023, 12, 31) << "December 2023";
        // Four d's give the weekday's name and no day number; the number needs its own d or dd, as
        // in the next row.
        QTest::newRow("dddd mmmm yyyy") << "dddd mmmm yyyy" << d << "Tuesday March 2024";
        QTest::newRow("dddd dd mmmm yyyy") << "dddd dd mmmm yyyy" << d << "Tuesday 05 March 2024";
        QTest::newRow("ddd") << "ddd d mmm" << QDate(2024, 9, 1) << "Sun 1 Sep";
        QTest::newRow("upper case letters") << "DD MMM YYYY" << d << "05 Mar 2024";
        // Five d's stand for a whole short date, with the day unpadded and the month padded.
        QTest::newRow("short date") << "ddddd" << d << "5/03/2024";
        QTest::newRow("quoted") << "\"Week of\" d mmm" << d << "Week of 5 Mar";
        QTest::newRow("empty date") << "dd mmm yyyy" << QDate() << "";
        QTest::newRow("early year") << "dd/mm/yy" << QDate(2005, 1, 9) << "09/01/05";
    }
    void dates()
    {
        QFETCH(QString, mask);
        QFETCH(QDate, date);
        QFETCH(QString, shown);
        QCOMPARE(ui::formatDate(date, mask), shown);
    }

    void times_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("shown");
        QTest::newRow("hh:nn:ss") << "hh:nn:ss" << QTime(9, 5, 7) << "09:05:07";
        // The letter m means months unless it follows the hours, where it means minutes as nn
        // does.
        QTest::newRow("m after h is minutes") << "h:mm" << QTime(14, 30) << "14:30";
        // An am/pm marker switches to the twelve-hour clock, 14 becoming 2, and the marker's own
        // case and length are kept in the output.
        QTest::newRow("am/pm") << "h:nn am/pm" << QTime(14, 30) << "2:30 pm";
        QTest::newRow("AM/PM noon") << "hh:nn AM/PM" << QTime(12, 0) << "12:00 PM";
        // Hour 0 is written as 12 on the twelve-hour clock.
        QTest::newRow("midnight a/p") << "h:nna/p" << QTime(0, 15) << "12:15a";
    }
    void times()
    {
        QFETCH(QString, mask);
        QFETCH(QTime, time);
        QFETCH(QString, shown);
        QCOMPARE(ui::formatTime(time, mask), shown);
    }

    void dateAndTimeInOneMask()
    {
        // One mask uses m in both senses: mmm before the hours is the month, mm after them the
        // minutes. The second mask has no time letters, so the time is left out.
        const QDateTime at(QDate(2024, 11, 30), QTime(16, 45, 0));
        QCOMPARE(ui::formatDateTime(at, QStringLiteral("dd mmm yyyy hh:mm")), QStringLiteral("30 Nov 2024 16:45"));
        QCOMPARE(ui::formatDateTime(at, QStringLiteral("d mmmm yyyy")), QStringLiteral("30 November 2024"));
    }

    void parsesNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "12.50" << true << 12.5;
        QTest::newRow("blanks") << "  7 " << true << 7.0;
        QTest::newRow("negative") << "-0.75" << true << -0.75;
        QTest::newRow("plus") << "+3" << true << 3.0;
        QTest::newRow("point first") << ".5" << true << 0.5;
        // Commas are accepted where they split the whole part into threes; 12,34 in the next row
        // is refused, not read as 1234.
        QTest::newRow("grouped") << "1,234,567.89" << true << 1234567.89;
        QTest::newRow("bad grouping") << "12,34" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("minus inside") << "12-3" << false << 0.0;
        QTest::newRow("letters") << "12a" << false << 0.0;
        // Refused rows carry 0.0 because the value column is also what numberOrZero must return
        // for them.
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("sign only") << "-" << false << 0.0;
        QTest::newRow("point only") << "." << false << 0.0;
        QTest::newRow("exponent") << "1e5" << false << 0.0;
    }
    void parsesNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        const std::optional<double> got = ui::parseNumber(text);
        // This check comes first because reading an empty optional is undefined; a mismatch ends
        // the row here.
        QCOMPARE(got.has_value(), valid);
        if (valid)
            QCOMPARE(*got, value);
        QCOMPARE(ui::numberOrZero(text), value);
    }

    void parsesDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        // Taken at run time because "1/4" below has no year and is completed with the current one.
        // The day comes first, so it means 1 April.
        const int year = QDate::currentDate().year();
        QTest::newRow("slashes") << "25/12/2024" << QDate(2024, 12, 25);
        QTest::newRow("short") << "5/3/24" << QDate(2024, 3, 5);
        QTest::newRow("dashes") << "05-03-2024" << QDate(2024, 3, 5);
        QTest::newRow("dots") << "5.3.2024" << QDate(2024, 3, 5);
        QTest::newRow("short month") << "5 Mar 2024" << QDate(2024, 3, 5);
        QTest::newRow("long month") << "5 march 2024" << QDate(2024, 3, 5);
        QTest::newRow("iso") << "2024-03-05" << QDate(2024, 3, 5);
        QTest::newRow("this year") << "1/4" << QDate(year, 4, 1);
        QTest::newRow("leap day") << "29/02/2024" << QDate(2024, 2, 29);
        // A day missing from the calendar gives an invalid date and does not roll over to 1 March.
        QTest::newRow("not a leap day") << "29/02/2023" << QDate();
        QTest::newRow("month 13") << "1/13/2024" << QDate();
        QTest::newRow("month first") << "March 5 2024" << QDate();
        QTest::newRow("three-digit year") << "1/1/202" << QDate();
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("words") << "tomorrow" << QDate();
    }
    void parsesDates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(ui::parseDate(text), date);
    }

    void twoDigitYearsStayNearToday()
    {
        const int year = QDate::currentDate().year();
        // In 2030 this is 40 and must be read as 2040, while old becomes (2030 - 40 + 100) % 100 =
        // 90 and must be read as 1990. Padding to two digits keeps a year such as 05 from being
        // typed as 5.
        const int yy = (year + 10) % 100;
        QCOMPARE(ui::parseDate(QStringLiteral("1/1/%1").arg(yy, 2, 10, QLatin1Char('0'))).year(), year + 10);
        const int old = (year - 40 + 100) % 100;
        QCOMPARE(ui::parseDate(QStringLiteral("1/1/%1").arg(old, 2, 10, QLatin1Char('0'))).year(), year - 40);
    }

    void namesAreEnglishWhateverTheLocale()
    {
        // A default-constructed QLocale takes on the current default, so it must be made before
        // the switch. The default belongs to the whole process and would otherwise stay French for
        // later tests.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QCOMPARE(ui::formatDate(QDate(2024, 8, 1), QStringLiteral("dddd d mmmm yyyy")),
                 QStringLiteral("Thursday 1 August 2024"));
        // French conventions would put a comma before the decimals and a space between the
        // thousands.
        QCOMPARE(ui::formatNumber(1234.5, QStringLiteral("#,##0.00")), QStringLiteral("1,234.50"));
        QLocale::setDefault(saved);
    }
};

// The moc output defines the members that Q_OBJECT declares, so for a class in a source file it is
// included after the class body.
TV_TEST_CLASS(TestFormat)
#include "tst_format.moc"
