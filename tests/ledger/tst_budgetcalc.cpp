// The arithmetic of budgets without a window: statistics months and averages, the history test
// over the account's lines (every kind of account, a company-level account's lines written with
// the company number), the period layout of every break with and without splits, the period
// amounts of every criterion and basis, and the previous-year range of the Actuals basis.

#include "LedgerFixture.h"
#include "TestMain.h"

#include "ledger/BudgetCalc.h"
#include "ledger/BudgetRecords.h"

#include <QTest>

using namespace ledger;
using tvtest::LedgerFixture;

// Feeds fixed dates and figures to the budget functions and compares the results with expected
// values written beside them. A slot with a _data partner runs once per row of that table, and
// QFETCH reads the columns by name, so names and types must agree on both sides. The amount tests
// run on the output of periodLayout, so a layout error shows up there as well. One slot writes
// lines to a database fixture of its own, while the others work on plain values and share no
// state. The enums are declared as metatypes, outside any namespace, because test columns hold
// their values as variants.
Q_DECLARE_METATYPE(ledger::PeriodBreak)
Q_DECLARE_METATYPE(ledger::Criterion)
Q_DECLARE_METATYPE(ledger::Basis)
Q_DECLARE_METATYPE(ledger::AccountKind)

namespace {

// "1 Apr 2025-30 Apr 2025:1" per period, the count of months after the colon.
QStringList layoutText(const QList<PeriodDates> &periods)
{
    // Writing begin, end and months into one string lets a single comparison cover all three, and
    // a failure prints the whole period.
    QStringList out;
    for (const PeriodDates &p : periods)
        out << p.begin.toString(QStringLiteral("d MMM yyyy")) + QLatin1Char('-') + p.end.toString(QStringLiteral("d MMM yyyy"))
                   + QLatin1Char(':') + QString::number(p.months);
    return out;
}

// Inserts one transaction line for company 1. FULLCODE is the link code, a dash and the account
// code, so "1-1" with "400" gives "1-1-400" and "1" with "900" gives "1-900". AMOUNT and BUSAMT
// receive the same figure, so these tests cannot tell which of the two columns a total was summed
// from.
void addLine(LedgerFixture &app, const QString &acct, const QString &link, const QDate &date, double amount)
{
    app.insert(QStringLiteral("LQACTTR"), {{"COYCODE", "1"}, {"ACCTCODE", acct}, {"LINKCODE", link},
                                           {"FULLCODE", link + "-" + acct}, {"TRANDATE", date}, {"AMOUNT", amount},
                                           {"BUSAMT", amount}});
}

}  // namespace

class TestBudgetCalc : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void statisticMonths_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("months");
        // Both end months count: April 2024 to March 2025 is 12, and the 1200.0 used in the test
        // then averages 100.0 a month.
        QTest::newRow("financial year") << QDate(2024, 4, 1) << QDate(2025, 3, 31) << 12;
        QTest::newRow("April to December") << QDate(2024, 4, 1) << QDate(2024, 12, 31) << 9;
        QTest::newRow("one month") << QDate(2024, 4, 1) << QDate(2024, 4, 30) << 1;
        // The result never drops to zero or below for a reversed range, which matters because
        // monthlyAverage divides by it.
        QTest::newRow("to before from counts one") << QDate(2024, 6, 1) << QDate(2024, 3, 31) << 1;
        // The range spans 36 calendar months, yet 12 is expected, so a range longer than a year is
        // not counted in full.
        QTest::newRow("years apart: the year after") << QDate(2022, 4, 1) << QDate(2025, 3, 31) << 12;
    }
    void statisticMonths()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, months);
        // The namespace is spelled out because this slot has the same name and would hide the
        // function inside the class.
        QCOMPARE(ledger::statisticMonths(from, to), months);
        QCOMPARE(monthlyAverage(from, to, 1200.0), 1200.0 / months);
    }

    void defaultDates()
    {
        // A date in February belongs to the financial year that began the April before, so 10 Feb
        // 2025 gives 1 Apr 2024 to 31 Mar 2025.
        const StatisticDates d = defaultStatisticDates(QDate(2025, 2, 10));
        QCOMPARE(d.currentFrom, QDate(2024, 4, 1));
        QCOMPARE(d.currentTo, QDate(2025, 3, 31));
        // 29 Feb 2024 lies inside the 365 days, so counting back from 1 Apr 2024 lands on 2 April,
        // not 1 April.
        QCOMPARE(d.previousFrom, QDate(2023, 4, 2));  // 365 days before a leap-year start
        QCOMPARE(d.previousTo, QDate(2024, 3, 31));
        // 1 April itself already opens the new year, the boundary case of the rule above.
        QCOMPARE(defaultStatisticDates(QDate(2025, 4, 1)).currentFrom, QDate(2025, 4, 1));
    }

    // Every kind of account has statistics and history; the lines of a company-level account
    // written with the company number as link code count, and those of another department do not.
    void statisticsAndHistory()
    {
        LedgerFixture app;
        addLine(app, "400", "1-1", QDate(2024, 5, 10), 120.0);
        // Dated on the first day of the previous range, which checks that the lower bound is
        // inclusive.
        addLine(app, "400", "1-1", QDate(2024, 4, 1), 240.0);
        // The first day of the current range: it must count there and stay out of the previous
        // total.
        addLine(app, "400", "1-1", QDate(2025, 4, 1), 30.0);
        addLine(app, "400", "1-2", QDate(2024, 5, 10), 999.0);  // the same code in another department
        addLine(app, "900", "1", QDate(2024, 6, 1), 60.0);      // company level, written with the company number
        addLine(app, "900", "0", QDate(2024, 7, 1), 40.0);
        StatisticDates dates;
        dates.previousFrom = QDate(2024, 4, 1);
        dates.previousTo = QDate(2025, 3, 31);
        dates.currentFrom = QDate(2025, 4, 1);
        dates.currentTo = QDate(2025, 6, 30);

        Statistics stats;
        // The lookup result is used directly, so the fixture has to hold accounts 400, 900 and 200
        // for company 1.
        QVERIFY(calculateStats(app.database(), 1, findBudgetAccount(app.database(), 1, "400")->account, dates, stats));
        // 120 + 240 = 360, without the 999 of department 1-2. Over the 12 months of the previous
        // range that averages 30.
        QCOMPARE(stats.previousTotal, 360.0);
        QCOMPARE(stats.previousAverage, 30.0);
        QCOMPARE(stats.currentTotal, 30.0);
        // The current range is April to June, three months, so 30 / 3 = 10.
        QCOMPARE(stats.currentAverage, 10.0);
        QVERIFY(hasHistory(stats));

        QVERIFY(calculateStats(app.database(), 1, findBudgetAccount(app.database(), 1, "900")->account, dates, stats));
        // 60 written under link code "1" plus 40 under "0": both spellings belong to the same
        // company-level account.
        QCOMPARE(stats.previousTotal, 100.0);
        QVERIFY(hasHistory(stats));

        // Only this year's lines: history through the current average.
        QVERIFY(calculateStats(app.database(), 1, findBudgetAccount(app.database(), 1, "200")->account, dates, stats));
        // The same stats object still held 100 from account 900, so this also shows that
        // calculateStats overwrites old figures instead of adding to them.
        QCOMPARE(stats.previousTotal, 0.0);
        QVERIFY(!hasHistory(stats));
        addLine(app, "200", "1-1", QDate(2025, 5, 1), 0.004);  // below a cent: nothing
        QVERIFY(calculateStats(app.database(), 1, findBudgetAccount(app.database(), 1, "200")->account, dates, stats));
        QVERIFY(!hasHistory(stats));
        // The 0.004 line is still in the table, so the current total becomes 90.004 and the
        // average about 30, enough to count as history although the previous year is empty.
        addLine(app, "200", "1-1", QDate(2025, 5, 2), 90.0);
        QVERIFY(calculateStats(app.database(), 1, findBudgetAccount(app.database(), 1, "200")->account, dates, stats));
        QVERIFY(hasHistory(stats));
    }

    void stored_codes()
    {
        // Twelve months is written as "12" but must also be recognised from "1", so writing and
        // reading are checked separately here. The criteria below are checked as a round trip
        // instead.
        QCOMPARE(periodBreakCode(PeriodBreak::TwelveMonths), QStringLiteral("12"));
        QCOMPARE(periodBreakFromCode("1"), PeriodBreak::TwelveMonths);
        QCOMPARE(periodBreakFromCode("6"), PeriodBreak::SixMonthly);
        QCOMPARE(periodBreakFromCode("Q"), PeriodBreak::Quarterly);
        QCOMPARE(periodBreakFromCode("M"), PeriodBreak::Monthly);
        for (Criterion c : {Criterion::FlatRate, Criterion::SplitPercent, Criterion::SetAmount, Criterion::ManualEntry})
            QCOMPARE(criterionFromCode(criterionCode(c)), c);
    }

    // Each case names the number of periods and some of them by position ("0=..." the first).
    void layout_data()
    {
        QTest::addColumn<PeriodBreak>("brk");
        QTest::addColumn<Criterion>("criterion");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QList<QDate>>("splits");  // from, to, from, to
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("periods");
        const QList<QDate> none;
        // Two splits that meet without a gap, 30 September to 1 October, and together fill the
        // year from 1 April.
        const QList<QDate> halves{QDate(2025, 4, 1), QDate(2025, 9, 30), QDate(2025, 10, 1), QDate(2026, 3, 31)};
        QTest::newRow("monthly from 1 April")
            << PeriodBreak::Monthly << Criterion::FlatRate << QDate(2025, 4, 1) << none << 12
            << QStringList{"0=1 Apr 2025-30 Apr 2025:1", "1=1 May 2025-31 May 2025:1", "5=1 Sep 2025-30 Sep 2025:1",
                           "9=1 Jan 2026-31 Jan 2026:1", "10=1 Feb 2026-28 Feb 2026:1", "11=1 Mar 2026-31 Mar 2026:1"};
        QTest::newRow("quarterly") << PeriodBreak::Quarterly << Criterion::SetAmount << QDate(2025, 4, 1) << none << 4
                                   << QStringList{"0=1 Apr 2025-30 Jun 2025:3", "1=1 Jul 2025-30 Sep 2025:3",
                                                  "2=1 Oct 2025-31 Dec 2025:3", "3=1 Jan 2026-31 Mar 2026:3"};
        QTest::newRow("six-monthly") << PeriodBreak::SixMonthly << Criterion::ManualEntry << QDate(2025, 4, 1) << none << 2
                                     << QStringList{"0=1 Apr 2025-30 Sep 2025:6", "1=1 Oct 2025-31 Mar 2026:6"};
        QTest::newRow("twelve months") << PeriodBreak::TwelveMonths << Criterion::FlatRate << QDate(2025, 4, 1) << none << 1
                                       << QStringList{"0=1 Apr 2025-31 Mar 2026:12"};
        // Only the first period is shortened. Later ones start on the first of a month, and the
        // part month still counts as one, so twelve periods end on 31 March and not on 14 April.
        QTest::newRow("monthly from the 15th")
            << PeriodBreak::Monthly << Criterion::FlatRate << QDate(2025, 4, 15) << none << 12
            << QStringList{"0=15 Apr 2025-30 Apr 2025:1", "1=1 May 2025-31 May 2025:1", "11=1 Mar 2026-31 Mar 2026:1"};
        // 15 May to 31 July touches three calendar months and counts as 3, the same as a full
        // quarter.
        QTest::newRow("quarterly from the 15th") << PeriodBreak::Quarterly << Criterion::FlatRate << QDate(2025, 5, 15)
                                                 << none << 4
                                                 << QStringList{"0=15 May 2025-31 Jul 2025:3", "3=1 Feb 2026-30 Apr 2026:3"};
        QTest::newRow("February of a leap year") << PeriodBreak::Monthly << Criterion::FlatRate << QDate(2023, 4, 1) << none
                                                 << 12 << QStringList{"10=1 Feb 2024-29 Feb 2024:1"};
        QTest::newRow("February of 2100, not a leap year")
            << PeriodBreak::Monthly << Criterion::FlatRate << QDate(2099, 4, 1) << none << 12
            << QStringList{"10=1 Feb 2100-28 Feb 2100:1"};
        QTest::newRow("quarter ending in a leap February") << PeriodBreak::Quarterly << Criterion::FlatRate
                                                           << QDate(2023, 12, 1) << none << 4
                                                           << QStringList{"0=1 Dec 2023-29 Feb 2024:3"};
        QTest::newRow("split, monthly: six in each")
            << PeriodBreak::Monthly << Criterion::SplitPercent << QDate(2025, 4, 1) << halves << 12
            << QStringList{"0=1 Apr 2025-30 Apr 2025:1", "5=1 Sep 2025-30 Sep 2025:1", "6=1 Oct 2025-31 Oct 2025:1",
                           "11=1 Mar 2026-31 Mar 2026:1"};
        QTest::newRow("split, quarterly: two in each")
            << PeriodBreak::Quarterly << Criterion::SplitPercent << QDate(2025, 4, 1) << halves << 4
            << QStringList{"0=1 Apr 2025-30 Jun 2025:3", "1=1 Jul 2025-30 Sep 2025:3", "2=1 Oct 2025-31 Dec 2025:3",
                           "3=1 Jan 2026-31 Mar 2026:3"};
        QTest::newRow("split, six-monthly: one each")
            << PeriodBreak::SixMonthly << Criterion::SplitPercent << QDate(2025, 4, 1) << halves << 2
            << QStringList{"0=1 Apr 2025-30 Sep 2025:6", "1=1 Oct 2025-31 Mar 2026:6"};
        // One twelve-month period would run across both percentages, so each split yields its own
        // period of 6 months.
        QTest::newRow("split, twelve months: cut at each split's end")
            << PeriodBreak::TwelveMonths << Criterion::SplitPercent << QDate(2025, 4, 1) << halves << 2
            << QStringList{"0=1 Apr 2025-30 Sep 2025:6", "1=1 Oct 2025-31 Mar 2026:6"};
        // The first period begins at the split's own start, 15 April, not at the start date of 1
        // April. Each split is divided separately and its last period is cut at the split's end: 1
        // July to 15 August counts 2 months. August is counted again in 16 August to 31 October,
        // so the five periods add up to 13 months.
        QTest::newRow("split moved to the 15th")
            << PeriodBreak::Quarterly << Criterion::SplitPercent << QDate(2025, 4, 1)
            << QList<QDate>{QDate(2025, 4, 15), QDate(2025, 8, 15), QDate(2025, 8, 16), QDate(2026, 3, 31)} << 5
            << QStringList{"0=15 Apr 2025-30 Jun 2025:3", "1=1 Jul 2025-15 Aug 2025:2", "2=16 Aug 2025-31 Oct 2025:3",
                           "3=1 Nov 2025-31 Jan 2026:3", "4=1 Feb 2026-31 Mar 2026:2"};
        // The second split runs from 1 October back to 1 September and adds nothing, while the
        // first still gives its period.
        QTest::newRow("split whose end comes before its start has no period")
            << PeriodBreak::SixMonthly << Criterion::SplitPercent << QDate(2025, 4, 1)
            << QList<QDate>{QDate(2025, 4, 1), QDate(2025, 9, 30), QDate(2025, 10, 1), QDate(2025, 9, 1)} << 1
            << QStringList{"0=1 Apr 2025-30 Sep 2025:6"};
    }
    void layout()
    {
        QFETCH(PeriodBreak, brk);
        QFETCH(Criterion, criterion);
        QFETCH(QDate, start);
        QFETCH(QList<QDate>, splits);
        QFETCH(int, count);
        QFETCH(QStringList, periods);
        LayoutInput in;
        in.brk = brk;
        in.criterion = criterion;
        in.start = start;
        // Rows without splits pass an empty list, and the four split fields then keep their
        // defaults.
        if (splits.size() == 4) {
            in.split1From = splits[0];
            in.split1To = splits[1];
            in.split2From = splits[2];
            in.split2To = splits[3];
        }
        const QStringList got = layoutText(periodLayout(in));
        // A failed QCOMPARE leaves the slot, so the positions below are looked up only once the
        // count is right.
        QCOMPARE(got.size(), count);
        // "5=1 Sep 2025-30 Sep 2025:1" splits at the equals sign into position 5 and the expected
        // text. A position outside the list yields an empty string and fails the comparison
        // instead of reading out of range.
        for (const QString &expected : periods)
            QCOMPARE(got.value(expected.section('=', 0, 0).toInt()), expected.section('=', 1));
        // Periods follow each other without gaps or overlaps.
        const QList<PeriodDates> dates = periodLayout(in);
        for (int i = 1; i < dates.size(); ++i)
            QCOMPARE(dates[i].begin, dates[i - 1].end.addDays(1));
    }

    void amounts_data()
    {
        QTest::addColumn<Criterion>("criterion");
        QTest::addColumn<Basis>("basis");
        QTest::addColumn<AccountKind>("kind");
        QTest::addColumn<PeriodBreak>("brk");
        // Holds the flat rate or the first split's percentage, but for a set amount it carries the
        // amount itself, as the 500.0 row shows.
        QTest::addColumn<double>("percent1");
        QTest::addColumn<double>("percent2");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("last");
        QTest::addColumn<double>("total");
        const auto plain = AccountKind::NoDomestic;
        // The base is 100 a month, so 10 percent more gives 110 per month: twelve periods of 110
        // make 1320, and four quarters of 330 make the same.
        QTest::newRow("flat rate, monthly") << Criterion::FlatRate << Basis::Average << plain << PeriodBreak::Monthly
                                            << 10.0 << 0.0 << 110.0 << 110.0 << 1320.0;
        QTest::newRow("flat rate, quarterly") << Criterion::FlatRate << Basis::Average << plain << PeriodBreak::Quarterly
                                              << 10.0 << 0.0 << 330.0 << 330.0 << 1320.0;
        QTest::newRow("flat rate, no percent") << Criterion::FlatRate << Basis::Average << plain << PeriodBreak::SixMonthly
                                               << 0.0 << 0.0 << 600.0 << 600.0 << 1200.0;
        // 100 x 1.05 x 12 = 1260: a partly private account does not reduce the flat-rate amount.
        QTest::newRow("flat rate, partly private") << Criterion::FlatRate << Basis::Average << AccountKind::PartlyDomestic
                                                   << PeriodBreak::TwelveMonths << 5.0 << 0.0 << 1260.0 << 1260.0 << 1260.0;
        // Six months at 110 and six at 120: 660 + 720 = 1380. The twelve-month row must reach the
        // same total with just two periods.
        QTest::newRow("split, monthly") << Criterion::SplitPercent << Basis::Average << plain << PeriodBreak::Monthly
                                        << 10.0 << 20.0 << 110.0 << 120.0 << 1380.0;
        QTest::newRow("split, twelve months counts six each")
            << Criterion::SplitPercent << Basis::Average << plain << PeriodBreak::TwelveMonths << 10.0 << 20.0 << 660.0
            << 720.0 << 1380.0;
        // Two quarters of 330 make 660, and the second split's 20 percent is not applied at all
        // for this kind of account.
        QTest::newRow("split, wholly private: second split 0")
            << Criterion::SplitPercent << Basis::Average << AccountKind::WhollyDomestic << PeriodBreak::Quarterly << 10.0
            << 20.0 << 330.0 << 0.0 << 660.0;
        // The monthly base of 100 is left out on this basis, so each period is 0 despite the 10
        // percent.
        QTest::newRow("flat rate on actuals starts at 0") << Criterion::FlatRate << Basis::Actuals << plain
                                                          << PeriodBreak::Monthly << 10.0 << 0.0 << 0.0 << 0.0 << 0.0;
        // The amount applies per period and is not multiplied by its months: 4 x 500 = 2000.
        QTest::newRow("set amount, quarterly") << Criterion::SetAmount << Basis::Average << plain << PeriodBreak::Quarterly
                                               << 500.0 << 0.0 << 500.0 << 500.0 << 2000.0;
        QTest::newRow("manual entry") << Criterion::ManualEntry << Basis::Average << plain << PeriodBreak::Monthly << 0.0
                                      << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void amounts()
    {
        QFETCH(Criterion, criterion);
        QFETCH(Basis, basis);
        QFETCH(AccountKind, kind);
        QFETCH(PeriodBreak, brk);
        QFETCH(double, percent1);
        QFETCH(double, percent2);
        QFETCH(double, first);
        QFETCH(double, last);
        QFETCH(double, total);
        LayoutInput layout;
        layout.brk = brk;
        layout.criterion = criterion;
        layout.start = QDate(2025, 4, 1);
        // The split dates are filled in for all criteria. The flat-rate row over twelve months
        // still expects one period of 1260, so they must have no effect outside the split
        // criterion.
        layout.split1From = QDate(2025, 4, 1);
        layout.split1To = QDate(2025, 9, 30);
        layout.split2From = QDate(2025, 10, 1);
        layout.split2To = QDate(2026, 3, 31);
        AmountInput in;
        in.criterion = criterion;
        in.basis = basis;
        in.kind = kind;
        in.baseMonthly = 100.0;
        in.percent1 = percent1;
        in.percent2 = percent2;
        const QList<PeriodDates> periods = periodLayout(layout);
        double sum = 0;
        // The amount input receives no split dates here, so which percentage applies has to come
        // from the period itself.
        for (const PeriodDates &p : periods)
            sum += periodAmount(in, p);
        QCOMPARE(periodAmount(in, periods.first()), first);
        QCOMPARE(periodAmount(in, periods.last()), last);
        // QCOMPARE allows doubles a tiny relative difference, which absorbs rounding in the sum.
        // Against an expected 0.0 there is no such margin, so those rows need an exact zero.
        QCOMPARE(sum, total);
    }

    void previousYear_data()
    {
        QTest::addColumn<QDate>("begin");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QDate>("earlierBegin");
        QTest::addColumn<QDate>("earlierEnd");
        QTest::newRow("leap February to an ordinary one")
            << QDate(2024, 2, 1) << QDate(2024, 2, 29) << QDate(2023, 2, 1) << QDate(2023, 2, 28);
        // The end of a month has to stay the end of a month: moving 28 Feb 2025 back to 28 Feb
        // 2024 would lose the lines of the 29th.
        QTest::newRow("ordinary February to a leap one")
            << QDate(2025, 2, 1) << QDate(2025, 2, 28) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        // 2023 has no 29 February, so the start falls back to the 28th and does not slip into
        // March.
        QTest::newRow("a period starting on 29 February")
            << QDate(2024, 2, 29) << QDate(2024, 3, 31) << QDate(2023, 2, 28) << QDate(2023, 3, 31);
        QTest::newRow("a quarter") << QDate(2025, 4, 15) << QDate(2025, 6, 30) << QDate(2024, 4, 15) << QDate(2024, 6, 30);
    }
    void previousYear()
    {
        QFETCH(QDate, begin);
        QFETCH(QDate, end);
        QFETCH(QDate, earlierBegin);
        QFETCH(QDate, earlierEnd);
        QCOMPARE(previousYearBegin(begin), earlierBegin);
        QCOMPARE(previousYearEnd(end), earlierEnd);
    }

    void actualFigures()
    {
        // The percentage is applied on top of the actual figure: 200 x 1.10 = 220, and a negative
        // one lowers it, 200 x 0.75 = 150. Zero stays zero whatever the percentage.
        QCOMPARE(actualAmount(0.0, 10.0), 0.0);
        QCOMPARE(actualAmount(200.0, 0.0), 200.0);
        QCOMPARE(actualAmount(200.0, 10.0), 220.0);
        QCOMPARE(actualAmount(200.0, -25.0), 150.0);
    }

    void kinds()
    {
        // With the flag off the 40 is ignored. With it on, 100 is what separates wholly from
        // partly private.
        QCOMPARE(accountKind(false, 40), AccountKind::NoDomestic);
        QCOMPARE(accountKind(true, 40), AccountKind::PartlyDomestic);
        QCOMPARE(accountKind(true, 100), AccountKind::WhollyDomestic);
        // The business share is what remains of 100 after the private percentage: 100 - 40 = 60.
        QCOMPARE(businessPercentOf(AccountKind::PartlyDomestic, 40), 60.0);
        QCOMPARE(businessPercentOf(AccountKind::WhollyDomestic, 100), 0.0);
        QCOMPARE(businessPercentOf(AccountKind::NoDomestic, 0), 100.0);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it, as done below, or its meta-object code would be missing at link time.
TV_TEST_CLASS(TestBudgetCalc)

#include "tst_budgetcalc.moc"
