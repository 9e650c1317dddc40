// The runs of the cross-tab reports without their dialogs: the month bounds and the dialogs'
// proposals, the month budget found only for a period that is exactly the month, the figures of
// each account (business amounts and GST, the year to date, variance and remaining budget, the
// left-out accounts, two departments with one code, the company-level account's lines written
// with the company number), the twelve months of the actuals up to the end date, and the work
// rows: each run under a key of its own, two desktops' runs interleaved, a failed run leaving
// nothing. Then the pages, read back with pdftotext, and the CSV export read by its reader.

#include "CrossTabBook.h"
#include "Readers.h"
#include "RefusedWrites.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "reports/CrossTabRuns.h"

#include "platform/report/Export.h"
#include "platform/report/Output.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace crosstab;
using crosstabtest::CrossTabBook;

namespace {

// The defaults describe a run for the whole company: March 2017 as the month, with the year to
// date from 1 April 2016 to 31 March 2017. With months = 2 the end date stays 31 March, so April's
// figures fill the second month's columns while the year to date still stops at March. A test that
// needs other dates changes the returned selection before it fills.
BudgetRunSelection marchRun(int months = 1, const QString &dept = QString(), const QString &deptName = QString())
{
    BudgetRunSelection sel;
    sel.scope.coyCode = 1;
    sel.scope.deptLinkCode = dept;
    sel.scope.deptName = deptName;
    sel.firstMonth = QDate(2017, 3, 1);
    sel.months = months;
    sel.yearStart = QDate(2016, 4, 1);
    sel.endDate = QDate(2017, 3, 31);
    return sel;
}

// Both ends can be changed because the begin date decides which month is the first of the twelve
// columns, and the end date can cut a month short. The defaults cover April 2016 to March 2017,
// the same span as marchRun's year to date, so figures of the two reports can be compared.
ActualsRunSelection yearRun(const QDate &begin = QDate(2016, 4, 1), const QDate &end = QDate(2017, 3, 31))
{
    ActualsRunSelection sel;
    sel.scope.coyCode = 1;
    sel.begin = begin;
    sel.end = end;
    return sel;
}

// Calls qFail directly because the QFAIL macro expands to a plain return, which a function
// returning a QString cannot use. qFail records the failure but does not stop the test, so the
// caller goes on with whatever key came back. Tests that expect a refused run therefore call
// fillBudgetRun themselves instead of using this helper.
QString fill(CrossTabBook &book, const BudgetRunSelection &sel)
{
    QString key;
    const data::Outcome made = fillBudgetRun(book.database(), sel, key);
    if (!made)
        QTest::qFail(qPrintable(made.text() + made.error.toString()), __FILE__, __LINE__);
    return key;
}

// The overload is picked by the type of the selection, so a test writes fill(book, marchRun()) or
// fill(book, yearRun()) alike. The key it returns must then be read with RunKind::Actuals and
// removed with removeActualsRun, since the two kinds of run keep their rows in different tables.
QString fill(CrossTabBook &book, const ActualsRunSelection &sel)
{
    QString key;
    const data::Outcome made = fillActualsRun(book.database(), sel, key);
    if (!made)
        QTest::qFail(qPrintable(made.text() + made.error.toString()), __FILE__, __LINE__);
    return key;
}

// Takes the database and not the book, so that the test with two desktops can read through either
// connection. Only a failed read counts as a failure here: a key without a run is a good read that
// leaves found false, and the tests of removed and unknown keys depend on that difference.
RunData read(const db::Database &db, RunKind kind, const QString &key)
{
    RunData data;
    if (!readRun(db, kind, key, data))
        QTest::qFail(qPrintable(db.lastError().toString()), __FILE__, __LINE__);
    return data;
}

// "descr: a1 a2 ..." for each line of a section.
QStringList lines(const QList<RunLine> &section)
{
    // Each amount is fixed to two decimals, so a whole section can be compared as text: tiny
    // binary differences in the doubles disappear, and a mismatch shows the account and all its
    // figures at once. The order of the lines is kept, so these comparisons also check the order
    // of the accounts.
    QStringList out;
    for (const RunLine &l : section) {
        QStringList amounts;
        for (double a : l.amounts)
            amounts << QString::number(a, 'f', 2);
        out << l.descr + QStringLiteral(": ") + amounts.join(QLatin1Char(' '));
    }
    return out;
}

// Searches income, then expenses, then overheads, and gives the first line with that description,
// or null when no section has it; the null is how tests show that an account was left out. The
// pointer leads into data, so it is valid only as long as data is. Calls on the result of read()
// use it within the same expression, before that temporary is gone.
const RunLine *lineOf(const RunData &data, const QString &descr)
{
    for (const QList<RunLine> *section : {&data.income, &data.expenses, &data.overheads})
        for (const RunLine &l : *section)
            if (l.descr == descr)
                return &l;
    return nullptr;
}

// Adds up the rows of the header and line tables of both kinds of run, so a result of 0 proves
// that nothing is left in any of them. A removal that took the lines but forgot the header would
// still give 1.
int workRows(CrossTabBook &book)
{
    int n = 0;
    for (const char *table : {"LQRPTHDR", "XTAB1MTH", "XTAB2MTH", "LQHDRACT", "XTABACT1"})
        n += book.count(QString::fromLatin1(table));
    return n;
}

// An export that fails gives an empty text. A check with contains() then fails as it should, but a
// check that something is absent would pass, so tests look for an expected text first. Each call
// writes the same run.pdf in the given folder, replacing the one before.
QString pdfOf(const report::Report &rpt, const QTemporaryDir &dir)
{
    const QString file = dir.filePath(QStringLiteral("run.pdf"));
    if (!report::exportPdf(rpt.render(), file))
        return {};
    return readers::pdfText(file);
}

}  // namespace

// Each test that needs data builds its own CrossTabBook, so no rows pass from one test to the next
// and the tests can run alone or in any order. The expected figures all rest on the lines and
// budgets that the book starts with; a change to those moves the figures of many tests together.
class TestCrossTabRuns : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void monthBounds_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QDate>("nextFirst");
        QTest::addColumn<QDate>("nextLast");
        // The first day is kept as given and not moved back to the 1st: 15 March gives 15 to 31
        // March. The month after starts on the day following the last one, so it is a full April
        // again.
        QTest::newRow("from the 15th") << QDate(2017, 3, 15) << QDate(2017, 3, 31) << QDate(2017, 4, 1) << QDate(2017, 4, 30);
        QTest::newRow("February of a leap year") << QDate(2016, 2, 1) << QDate(2016, 2, 29) << QDate(2016, 3, 1)
                                                 << QDate(2016, 3, 31);
        QTest::newRow("February of another year") << QDate(2017, 2, 1) << QDate(2017, 2, 28) << QDate(2017, 3, 1)
                                                  << QDate(2017, 3, 31);
        QTest::newRow("December into January") << QDate(2016, 12, 1) << QDate(2016, 12, 31) << QDate(2017, 1, 1)
                                               << QDate(2017, 1, 31);
        // A span may be a single day: from 30 June the first and last day are the same, and the
        // next month still runs from 1 to 31 July.
        QTest::newRow("a 30-day month") << QDate(2017, 6, 30) << QDate(2017, 6, 30) << QDate(2017, 7, 1)
                                        << QDate(2017, 7, 31);
    }
    void monthBounds()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QDate, nextFirst);
        QFETCH(QDate, nextLast);
        const MonthSpan m = monthFrom(first);
        QCOMPARE(m.first, first);
        QCOMPARE(m.last, last);
        // The second span is made from the first one's result, in the way a run with several
        // months steps forward, so an error in the last day would show in the next month as well.
        const MonthSpan next = monthAfter(m);
        QCOMPARE(next.first, nextFirst);
        QCOMPARE(next.last, nextLast);
    }

    void proposals_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("firstMonth");
        QTest::addColumn<QDate>("yearStart");
        QTest::addColumn<QDate>("yearEnd");
        QTest::addColumn<QDate>("actualsBegin");
        QTest::addColumn<QDate>("actualsEnd");
        // The budget run proposes the month before today, and its year is the one holding that
        // month, not today: on 20 April 2017 the month is March 2017, so the year is still the one
        // that began on 1 April 2016.
        QTest::newRow("20 April") << QDate(2017, 4, 20) << QDate(2017, 3, 1) << QDate(2016, 4, 1) << QDate(2017, 3, 31)
                                  << QDate(2016, 4, 1) << QDate(2017, 3, 31);
        // This is the edge for both proposals. The month before is April, the first of the new
        // year, and thirty days before 1 May is exactly 1 April, so the actuals move to the new
        // year on the same day.
        QTest::newRow("1 May") << QDate(2017, 5, 1) << QDate(2017, 4, 1) << QDate(2017, 4, 1) << QDate(2018, 3, 31)
                               << QDate(2017, 4, 1) << QDate(2018, 3, 31);
        // Thirty days before 20 May is in April: the actuals propose this year too.
        QTest::newRow("20 May") << QDate(2017, 5, 20) << QDate(2017, 4, 1) << QDate(2017, 4, 1) << QDate(2018, 3, 31)
                                << QDate(2017, 4, 1) << QDate(2018, 3, 31);
        // Thirty days before 15 April is in March: the year before.
        QTest::newRow("15 April, 2019") << QDate(2019, 4, 15) << QDate(2019, 3, 1) << QDate(2018, 4, 1)
                                        << QDate(2019, 3, 31) << QDate(2018, 4, 1) << QDate(2019, 3, 31);
        // The year's end is the start plus 364 days, not the day before the next 1 April. With 29
        // February 2020 inside, 1 April 2019 plus 364 days is 30 March 2020, one day short of the
        // month's end.
        QTest::newRow("a year with 29 February") << QDate(2019, 6, 1) << QDate(2019, 5, 1) << QDate(2019, 4, 1)
                                                 << QDate(2020, 3, 30) << QDate(2019, 4, 1) << QDate(2020, 3, 30);
    }
    void proposals()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, firstMonth);
        QFETCH(QDate, yearStart);
        QFETCH(QDate, yearEnd);
        QFETCH(QDate, actualsBegin);
        QFETCH(QDate, actualsEnd);
        const BudgetRunDefaults b = budgetRunDefaults(today);
        QCOMPARE(b.firstMonth, firstMonth);
        QCOMPARE(b.yearStart, yearStart);
        QCOMPARE(b.endDate, yearEnd);
        const ActualsRunDefaults a = actualsRunDefaults(today);
        QCOMPARE(a.begin, actualsBegin);
        QCOMPARE(a.end, actualsEnd);
    }

    // The month budget is a period of exactly the month, with a non-zero amount; any period
    // within the year to date counts there.
    void monthBudget_data()
    {
        // Each inner list of periods holds a first day, a last day and two amounts, the second
        // being the private part. bud1 and bud2 are the budgets of the first and second month, and
        // tbud is the budget of the year to date. A one-month row gives bud2 as 0.0, and it is not
        // compared.
        QTest::addColumn<QDate>("firstMonth");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("yearStart");
        QTest::addColumn<QVariantList>("periods");
        QTest::addColumn<double>("bud1");
        QTest::addColumn<double>("bud2");
        QTest::addColumn<double>("tbud");
        const QDate mar1(2017, 3, 1), mar31(2017, 3, 31), y(2016, 4, 1);
        QTest::newRow("the month's own period") << mar1 << 1 << y << QVariantList{QVariantList{mar1, mar31, 500.0, 0.0}}
                                                << 500.0 << 0.0 << 500.0;
        // January to March lies wholly within the year, so its 1500 counts to date, but it is not
        // March alone. The month gets 0 and not a third of the amount: nothing is shared out over
        // the months of a longer period.
        QTest::newRow("a quarterly period") << mar1 << 1 << y
                                            << QVariantList{QVariantList{QDate(2017, 1, 1), mar31, 1500.0, 0.0}} << 0.0
                                            << 0.0 << 1500.0;
        // The first span is 15 to 31 March, which does not match the period of 1 to 31 March, so
        // the first month's budget is 0. April matches and gives 300, but it lies after the end
        // date of 31 March 2017, so the year to date holds March's 500 alone.
        QTest::newRow("first month from the 15th, then April")
            << QDate(2017, 3, 15) << 2 << y
            << QVariantList{QVariantList{mar1, mar31, 500.0, 0.0}, QVariantList{QDate(2017, 4, 1), QDate(2017, 4, 30), 300.0, 0.0}}
            << 0.0 << 300.0 << 500.0;
        QTest::newRow("February of a leap year")
            << QDate(2016, 2, 1) << 1 << QDate(2015, 4, 1)
            << QVariantList{QVariantList{QDate(2016, 2, 1), QDate(2016, 2, 29), 200.0, 20.0}} << 220.0 << 0.0 << 220.0;
        // One day's difference is enough to lose the month budget: the span ends on the 29th and
        // the period on the 28th. The 200 still counts in the year to date, which asks only that
        // the period lies inside it.
        QTest::newRow("a February period that ends on the 28th in a leap year")
            << QDate(2016, 2, 1) << 1 << QDate(2015, 4, 1)
            << QVariantList{QVariantList{QDate(2016, 2, 1), QDate(2016, 2, 28), 200.0, 0.0}} << 0.0 << 0.0 << 200.0;
        // Two periods have the same dates and the first one holds no amount. A search that stopped
        // at the first matching period would give 0 instead of 300.
        QTest::newRow("an empty period is passed over")
            << mar1 << 1 << y << QVariantList{QVariantList{mar1, mar31, 0.0, 0.0}, QVariantList{mar1, mar31, 300.0, 0.0}}
            << 300.0 << 0.0 << 300.0;
        QTest::newRow("the private part counts") << mar1 << 1 << y << QVariantList{QVariantList{mar1, mar31, 400.0, 100.0}}
                                                 << 500.0 << 0.0 << 500.0;
        // A period must lie wholly inside the year to date. This one starts in March but ends on
        // 30 April, past the end date of 31 March, so none of its 900 counts, not even a part for
        // March.
        QTest::newRow("a period beyond the end") << mar1 << 1 << y
                                                 << QVariantList{QVariantList{QDate(2017, 3, 1), QDate(2017, 4, 30), 900.0, 0.0}}
                                                 << 0.0 << 0.0 << 0.0;
    }
    void monthBudget()
    {
        QFETCH(QDate, firstMonth);
        QFETCH(int, months);
        QFETCH(QDate, yearStart);
        QFETCH(QVariantList, periods);
        QFETCH(double, bud1);
        QFETCH(double, bud2);
        QFETCH(double, tbud);
        CrossTabBook book;
        book.addAccount("1", "4900", "1-100", "Grants", "INC", "I");
        QList<QVariantList> rows;
        for (const QVariant &p : periods)
            rows << p.toList();
        book.addBudget("1-100-4900", 5000, rows);
        BudgetRunSelection sel = marchRun(months);
        sel.firstMonth = firstMonth;
        sel.yearStart = yearStart;
        // The same 364 days as in the dialog's proposal. From 1 April 2016 this gives 31 March
        // 2017, but from 1 April 2015 it gives 30 March 2016, because of the leap day. The
        // February periods of those rows lie well before either end.
        sel.endDate = yearStart.addDays(364);
        const QString key = fill(book, sel);
        const RunData data = read(book.database(), months == 2 ? RunKind::TwoMonths : RunKind::OneMonth, key);
        const RunLine *grants = lineOf(data, "Grants");
        QVERIFY(grants);
        // The amounts are read by position, and the positions differ between the two layouts.
        // Index 1 is the first month's budget in both, but index 4 is the year-to-date budget in a
        // one-month run and the second month's budget in a two-month run, where the year-to-date
        // budget moves to index 7.
        QCOMPARE(grants->amounts[1], bud1);
        if (months == 2) {
            QCOMPARE(grants->amounts[4], bud2);
            QCOMPARE(grants->amounts[7], tbud);
        } else {
            QCOMPARE(grants->amounts[4], tbud);
        }
        // The expected name comes from the C locale, so the column headings have to be English
        // whatever the locale of the machine.
        QCOMPARE(data.header.colHdr[0], QLocale::c().monthName(firstMonth.month()));
    }

    void oneMonthFigures()
    {
        CrossTabBook book;
        const QString key = fill(book, marchRun());
        QCOMPARE(key.size(), 5);
        const RunData data = read(book.database(), RunKind::OneMonth, key);
        QVERIFY(data.found);
        QCOMPARE(data.header.busName, QStringLiteral("Company - Business only Actuals vs Budget for:  Kauri Traders"));
        // The two spaces after "From", and those before the name in the title above, belong to the
        // stored text. The page tests look for one space, because the text read back from the PDF
        // has its gaps closed up.
        QCOMPARE(data.header.fromTo, QStringLiteral("From  01/04/2016 to 31/03/2017"));
        QCOMPARE(data.header.current, QStringLiteral("Selected date March 2017"));
        QCOMPARE(data.header.toDate, QStringLiteral("Y.T.D. Figures to 31/03/2017"));
        QCOMPARE(data.header.colHdr[0], QStringLiteral("March"));
        QCOMPARE(data.header.colHdr[1], QString());
        // ACT1 BUD1 DIFF1 TACT TBUD TDIFF REMAINDER. Two departments' 4000 are two rows, each
        // with its own figures; the income account over its total keeps nothing remaining, the
        // expense account goes below it; the partly private account takes its business amount
        // in both columns; the company-level rent takes its line written with the company
        // number; the wholly private overhead and category "X" have no row.
        QCOMPARE(lines(data.income), (QStringList{"Sales: 115.00 500.00 -385.00 345.00 6000.00 -5655.00 6055.00",
                                                  "Workshop sales: 57.50 0.00 57.50 57.50 0.00 57.50 0.00",
                                                  "Commission: 0.00 0.00 0.00 1200.00 1000.00 200.00 0.00"}));
        QCOMPARE(lines(data.expenses), (QStringList{"Purchases: 300.00 250.00 50.00 1200.00 250.00 950.00 -200.00",
                                                    "Vehicle: 57.50 0.00 57.50 57.50 0.00 57.50 0.00"}));
        QCOMPARE(lines(data.overheads), (QStringList{"Rent: 460.00 0.00 460.00 460.00 0.00 460.00 0.00"}));
        // Every account of the set counts in each of the three passes.
        QCOMPARE(lineOf(data, "Sales")->lineNo, 1);
        // The set has 8 accounts, and the counter runs on through the income, expense and overhead
        // passes even for accounts that get no line in a pass. Purchases is fourth in the set and
        // is written in the second pass, hence 8 + 4 = 12; Rent is sixth and comes in the third,
        // hence 16 + 6 = 22.
        QCOMPARE(lineOf(data, "Workshop sales")->lineNo, 2);
        QCOMPARE(lineOf(data, "Purchases")->lineNo, 8 + 4);
        QCOMPARE(lineOf(data, "Rent")->lineNo, 16 + 6);
        const QList<QVariantMap> rows = book.rows("XTAB1MTH", "ACCTCODE = ?", {"4000"});
        QCOMPARE(rows.size(), 2);
        // ACCTKEY is made of the run's key and the account code without the department, so both
        // departments' rows for 4000 carry the same value. It cannot be used to pick out a single
        // row.
        QCOMPARE(rows[0]["ACCTKEY"].toString(), key + QStringLiteral("-4000"));
        QCOMPARE(rows[1]["ACCTKEY"].toString(), key + QStringLiteral("-4000"));

        QVERIFY(removeBudgetRun(book.database(), key));
        QCOMPARE(workRows(book), 0);
    }

    void gstExcludedAndTwoMonths()
    {
        CrossTabBook book;
        BudgetRunSelection sel = marchRun(2);
        // Sales falls from 115.00 to 100.00 for March and from 345.00 to 300.00 to date, while its
        // budgets stay at 500.00 and 6000.00: leaving out GST changes the actuals only.
        sel.excludeGst = true;
        const QString key = fill(book, sel);
        const RunData data = read(book.database(), RunKind::TwoMonths, key);
        QCOMPARE(data.header.colHdr[0], QStringLiteral("March"));
        QCOMPARE(data.header.colHdr[1], QStringLiteral("April"));
        // ACT1 BUD1 DIFF1 ACT2 BUD2 DIFF2 TACT TBUD TDIFF REMAINDER
        QCOMPARE(lines(data.income).first(),
                 QStringLiteral("Sales: 100.00 500.00 -400.00 870.00 500.00 370.00 300.00 6000.00 -5700.00 6100.00"));
        // The business amount with GST was 57.50 and here it is 42.50, so 15.00 came off, the same
        // as for the 115.00 of Sales. The GST is not halved along with the amount, which would
        // have given 50.00.
        QCOMPARE(lines(data.expenses).last(),
                 QStringLiteral("Vehicle: 42.50 0.00 42.50 0.00 0.00 0.00 42.50 0.00 42.50 0.00"));
        QCOMPARE(lines(data.overheads), (QStringList{"Rent: 400.00 0.00 400.00 0.00 0.00 0.00 400.00 0.00 400.00 0.00"}));
        // The number of months decides the table: a two-month run writes its six lines to XTAB2MTH
        // and leaves XTAB1MTH empty. It must therefore be read back with RunKind::TwoMonths.
        QCOMPARE(book.count("XTAB1MTH"), 0);
        QCOMPARE(book.count("XTAB2MTH"), 6);
    }

    void departmentRun()
    {
        CrossTabBook book;
        const QString key = fill(book, marchRun(1, "1-200", "Workshop"));
        const RunData data = read(book.database(), RunKind::OneMonth, key);
        QCOMPARE(data.header.busName, QStringLiteral("Department - Business only Actuals vs Budget for:  Workshop"));
        // The same figures as the Workshop line of the company run. The expenses and overheads are
        // empty because an account outside the chosen department gets no line at all, not a line
        // of zeros.
        QCOMPARE(lines(data.income), (QStringList{"Workshop sales: 57.50 0.00 57.50 57.50 0.00 57.50 0.00"}));
        QVERIFY(data.expenses.isEmpty());
        QVERIFY(data.overheads.isEmpty());
    }

    void actualsTwelveMonths()
    {
        CrossTabBook book;
        // These two lines lie on either side of the begin date, 15 April. The 50 of the 10th must
        // be left out and the 70 of the 20th counted, so April shows 70.00 and the total is 70 +
        // 230 + 115 = 415.00. The first column is thus only part of a month.
        book.addLine("4000", "1-100", QDate(2016, 4, 10), 50, 0, 50);  // before the beginning
        book.addLine("4000", "1-100", QDate(2016, 4, 20), 70, 0, 70);
        const QString key = fill(book, yearRun(QDate(2016, 4, 15), QDate(2017, 3, 31)));
        const RunData data = read(book.database(), RunKind::Actuals, key);
        QCOMPARE(data.header.busName, QStringLiteral("Income/expenditure summary for:  Kauri Traders"));
        QCOMPARE(data.header.fromTo, QStringLiteral("From  15/04/2016 to 31/03/2017"));
        QCOMPARE(data.header.toDate, QStringLiteral("Y.T.D. to 31/03/2017"));
        QCOMPARE(data.header.colHdr, (QStringList{"April", "May", "June", "July", "August", "September", "October",
                                                  "November", "December", "January", "February", "March"}));
        // ACT1 ... ACT12 TOTAL, the whole amount.
        QCOMPARE(lines(data.income),
                 (QStringList{"Sales: 70.00 0.00 230.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 115.00 415.00",
                              "Workshop sales: 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 57.50 57.50",
                              "Commission: 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 1200.00 0.00 1200.00"}));
        // This report takes the whole amount, so Vehicle shows 115.00 where the budget run has its
        // business half of 57.50. For the same reason the wholly private Home has a line here and
        // none there.
        QCOMPARE(lines(data.expenses),
                 (QStringList{"Purchases: 0.00 0.00 0.00 0.00 0.00 900.00 0.00 0.00 0.00 0.00 0.00 300.00 1200.00",
                              "Vehicle: 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 115.00 115.00"}));
        QCOMPARE(lines(data.overheads),
                 (QStringList{"Rent: 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 460.00 460.00",
                              "Home: 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 46.00 46.00"}));
        QCOMPARE(lineOf(data, "Sales")->lineNo, 1);
        // The numbering runs straight on in this report, so Home, an overhead, gets 7. In the
        // budget run the overheads are numbered in the third pass, above 16.
        QCOMPARE(lineOf(data, "Home")->lineNo, 7);
        QVERIFY(!lineOf(data, "Suspense"));
        QVERIFY(removeActualsRun(book.database(), key));
        QCOMPARE(workRows(book), 0);
    }

    // A month counts no line after the end date, so the totals agree with "From ... to".
    void actualsUpToTheEndWithoutGst()
    {
        CrossTabBook book;
        // The end date falls inside March, so the twelfth column stays but counts only the days up
        // to the 12th. Sales keeps its 100.00 for March, which shows that the month is cut short
        // and not dropped.
        ActualsRunSelection sel = yearRun(QDate(2016, 4, 1), QDate(2017, 3, 12));
        sel.excludeGst = true;
        sel.scope.deptLinkCode = "1-100";
        sel.scope.deptName = "Retail";
        const RunData data = read(book.database(), RunKind::Actuals, fill(book, sel));
        QCOMPARE(data.header.busName, QStringLiteral("Income/expenditure summary for:  Retail"));
        QCOMPARE(lines(data.income).first(),
                 QStringLiteral("Sales: 0.00 0.00 200.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 100.00 300.00"));
        // Purchases of 15 March and the vehicle line of 20 March fall after the end.
        QCOMPARE(lines(data.expenses).first(),
                 QStringLiteral("Purchases: 0.00 0.00 0.00 0.00 0.00 900.00 0.00 0.00 0.00 0.00 0.00 0.00 900.00"));
        // An account of the department with no line in the range keeps its row, all zeros. Being
        // left out, as Rent is below, is a matter of department or category and not of amounts.
        QCOMPARE(lines(data.expenses).last(),
                 QStringLiteral("Vehicle: 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00"));
        QVERIFY(!lineOf(data, "Rent"));  // company level, not the department's
    }

    // Two desktops' runs at once: each takes its own key, each report reads only its run's
    // rows, each removal takes only its own run's.
    void interleavedRunsOfTwoDesktops()
    {
        CrossTabBook book;
        // A second connection to the same data folder stands in for the other desktop. Both work
        // on the same tables, so only the key keeps their rows apart.
        db::Database other = db::Database::open(book.dataFolder(), db::Schema::application(), false);
        QVERIFY(other.isOpen());
        QString mine, theirs;
        // All four runs are filled before any is read or removed, so the rows of both desktops lie
        // together in the tables. Reading each run straight after its fill would not show a report
        // that picks up another run's rows.
        QVERIFY(fillBudgetRun(book.database(), marchRun(), mine));
        QVERIFY(fillBudgetRun(other, marchRun(1, "1-200", "Workshop"), theirs));
        QVERIFY(mine != theirs);
        QString mineActuals, theirsActuals;
        QVERIFY(fillActualsRun(book.database(), yearRun(), mineActuals));
        QVERIFY(fillActualsRun(other, yearRun(QDate(2016, 5, 1), QDate(2017, 4, 30)), theirsActuals));
        QVERIFY(mineActuals != theirsActuals);

        const RunData a = read(book.database(), RunKind::OneMonth, mine);
        QCOMPARE(a.income.size(), 3);
        QCOMPARE(a.expenses.size(), 2);
        const RunData b = read(other, RunKind::OneMonth, theirs);
        QCOMPARE(lines(b.income), (QStringList{"Workshop sales: 57.50 0.00 57.50 57.50 0.00 57.50 0.00"}));
        QVERIFY(removeBudgetRun(book.database(), mine));
        // The company run had six lines and one header, the workshop run one of each. A single row
        // left in both tables shows that the removal took the first run whole and touched nothing
        // of the second.
        QCOMPARE(book.count("XTAB1MTH"), 1);
        QCOMPARE(book.count("LQRPTHDR"), 1);
        QCOMPARE(read(other, RunKind::OneMonth, theirs).income.size(), 1);
        QVERIFY(!read(other, RunKind::OneMonth, mine).found);

        // The totals are each run's own.
        QCOMPARE(lineOf(read(other, RunKind::Actuals, theirsActuals), "Sales")->amounts[12], 1345.0);
        QCOMPARE(lineOf(read(book.database(), RunKind::Actuals, mineActuals), "Sales")->amounts[12], 345.0);
        QVERIFY(removeActualsRun(other, theirsActuals));
        // The first count takes the rows under this desktop's key, the second the whole table.
        // Both being 7 means that the other run's rows are gone and that none of this run's went
        // with them.
        QCOMPARE(book.count("XTABACT1", "KEYCODE = ?", {mineActuals}), 7);
        QCOMPARE(book.count("XTABACT1"), 7);
        QVERIFY(removeActualsRun(book.database(), mineActuals));
        QVERIFY(removeBudgetRun(other, theirs));
        QCOMPARE(workRows(book), 0);
    }

    // A key already held by a stored header is never taken again.
    void keysNeverShared()
    {
        CrossTabBook book;
        QSet<QString> keys;
        // None of the runs is removed, so every new key has to differ from all those still stored,
        // up to 39 of them by the last turn.
        for (int i = 0; i < 40; ++i) {
            const QString key = fill(book, marchRun());
            QVERIFY(!keys.contains(key));
            keys.insert(key);
        }
        QCOMPARE(book.count("LQRPTHDR"), 40);
    }

    void aFailedRunLeavesNothing()
    {
        CrossTabBook book;
        // The refusal holds for the row of one account only, so other writes of the run can
        // succeed before it strikes. The run then has to take back what it has already written,
        // which a refusal of every row would not show as well.
        QVERIFY(tvtest::refuseWrites(book.database(),
                                     QStringLiteral("INSERT"), QStringLiteral("XTAB1MTH"), QStringLiteral("refused"),
                                     QStringLiteral("NEW.ACCTCODE = '6000'")));
        QVERIFY(tvtest::refuseWrites(book.database(),
                                     QStringLiteral("INSERT"), QStringLiteral("XTABACT1"), QStringLiteral("refused"),
                                     QStringLiteral("NEW.ACCTCODE = '6100'")));
        QString key;
        const data::Outcome budget = fillBudgetRun(book.database(), marchRun(), key);
        QVERIFY(!budget);
        // The key stays empty after a failure, so a caller has nothing it could read or print by
        // mistake.
        QVERIFY(key.isEmpty());
        QCOMPARE(budget.message, QStringLiteral("The report could not be prepared."));
        const data::Outcome actuals = fillActualsRun(book.database(), yearRun(), key);
        QVERIFY(!actuals);
        // Checked after both failed runs and before the good one, so headers as well as lines of
        // either kind would show here.
        QCOMPARE(workRows(book), 0);
        // The same book without the refusals runs.
        QVERIFY(tvtest::allowWrites(book.database(), QStringLiteral("XTAB1MTH")));
        QVERIFY(fillBudgetRun(book.database(), marchRun(), key));
        // Exactly the six lines of a normal company run, so the failed attempt neither left rows
        // behind nor blocked the next run.
        QCOMPARE(book.count("XTAB1MTH"), 6);
    }

    void oneMonthPages()
    {
        CrossTabBook book;
        const QString key = fill(book, marchRun());
        const RunData data = read(book.database(), RunKind::OneMonth, key);
        const QTemporaryDir dir;
        const auto rpt = runReport(RunKind::OneMonth, data, QDate(2017, 4, 20));
        QCOMPARE(rpt->title(), QStringLiteral("Actual vs budget"));
        const QString text = pdfOf(*rpt, dir);
        QVERIFY2(text.contains("Company - Business only Actuals vs Budget for: Kauri Traders"), qPrintable(text));
        QVERIFY(text.contains("From 01/04/2016 to 31/03/2017"));
        QVERIFY(text.contains("Printed : 20/04/2017"));
        QVERIFY(text.contains("LQYTDAVB1"));
        QVERIFY(text.contains("Page : 1"));
        QVERIFY(text.contains("March Y.T.D. Figures to 31/03/2017"));
        QVERIFY(text.contains("Actuals Budget Variance Actuals Budget Variance Remaining Budget"));
        // The text read back runs on without line breaks, so this checks the order on the page:
        // the last column heading is followed by the section's name and then by its first account.
        // The totals below check in the same way which section comes next.
        QVERIFY(text.contains("Remaining Budget Income Sales"));
        QVERIFY(text.contains("Sales 115.00 500.00 -385.00 345.00 6000.00 -5655.00 6055.00"));
        // The month's 172.50 is 115.00 + 57.50, and the 1602.50 to date adds 1200.00 of Commission
        // to 345.00 + 57.50. The next section's name follows right after the sixth figure, so in
        // the one-month layout the footer has no total for the remaining budget.
        QVERIFY(text.contains("Total Income : 172.50 500.00 -327.50 1602.50 7000.00 -5397.50 Expenses"));
        QVERIFY(text.contains("Total Expenses : 357.50 250.00 107.50 1257.50 250.00 1007.50 Overheads"));
        QVERIFY(text.contains("Total Overheads : 460.00 0.00 460.00 460.00 0.00 460.00 Balances"));
        // Actuals and budgets: income - (expenses + overheads); variances: income -
        // (|expenses| + |overheads|).
        QVERIFY(text.endsWith("Balances -645.00 250.00 -895.00 -115.00 6750.00 -6865.00"));
        QVERIFY(!text.contains("Home"));
        QVERIFY(!text.contains("Suspense"));

        // The CSV export holds the same lines.
        const QString csv = dir.filePath(QStringLiteral("run.csv"));
        QVERIFY(report::exportDocument(rpt->render(), report::ExportFormat::Csv, csv));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        bool ok = false;
        const QList<QStringList> cells = readers::parseCsv(file.readAll(), &ok);
        QVERIFY(ok);
        bool sales = false, balances = false;
        for (const QStringList &row : cells) {
            // Empty cells are dropped and the rest trimmed, so the check does not depend on how
            // many blank columns the layout puts between the figures. What remains must equal the
            // whole row, so an extra or missing figure still fails.
            const QStringList filled = [&] {
                QStringList out;
                for (const QString &c : row)
                    if (!c.trimmed().isEmpty())
                        out << c.trimmed();
                return out;
            }();
            sales = sales || filled == QStringList{"Sales", "115.00", "500.00", "-385.00", "345.00", "6000.00", "-5655.00", "6055.00"};
            balances = balances || filled == QStringList{"Balances", "-645.00", "250.00", "-895.00", "-115.00", "6750.00", "-6865.00"};
        }
        QVERIFY(sales);
        QVERIFY(balances);
    }

    void twoMonthPagesWithoutIncome()
    {
        CrossTabBook book;
        // Moves every income account to a category that belongs to no section, before the run is
        // filled. The accounts and their lines still exist, but the run writes no rows for them.
        book.update("LQACCDET", "RPTCAT = ?", {"I"}, {{"RPTCAT", "Z"}});
        const QString key = fill(book, marchRun(2));
        const RunData data = read(book.database(), RunKind::TwoMonths, key);
        QVERIFY(data.income.isEmpty());
        const QTemporaryDir dir;
        const QString text = pdfOf(*runReport(RunKind::TwoMonths, data, QDate(2017, 5, 2)), dir);
        QVERIFY2(text.contains("LQYTDAVB2"), qPrintable(text));
        QVERIFY(text.contains("March April Y.T.D. Figures to 31/03/2017"));
        QVERIFY(text.contains("Actuals Budget Variance Actuals Budget Variance Actuals Budget Variance Remaining Budget"));
        // Without income rows the other sections and the balances still print; the footers sum
        // the remaining budget too.
        QVERIFY(text.contains("Total Income : 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00"));
        QVERIFY(text.contains("Purchases 300.00 250.00 50.00 0.00 0.00 0.00 1200.00 250.00 950.00 -200.00"));
        QVERIFY(text.contains("Total Expenses : 357.50 250.00 107.50 0.00 0.00 0.00 1257.50 250.00 1007.50 -200.00"));
        QVERIFY(text.contains("Rent 460.00"));
        // With no income the month is 0 - (357.50 + 460.00) = -817.50. The last figure shows the
        // sign rule at work: the expenses' remaining budget is -200.00, and plain subtraction
        // would turn it into 200.00, while taking its absolute value first, as for the variances,
        // gives -200.00.
        QVERIFY(text.contains("Balances -817.50 -250.00 -567.50 0.00 0.00 0.00 -1717.50 -250.00 -1467.50 -200.00"));
    }

    void actualsPages()
    {
        CrossTabBook book;
        const RunData data = read(book.database(), RunKind::Actuals, fill(book, yearRun()));
        const QTemporaryDir dir;
        const auto rpt = runReport(RunKind::Actuals, data, QDate(2017, 4, 20));
        QCOMPARE(rpt->title(), QStringLiteral("Actuals"));
        const QString text = pdfOf(*rpt, dir);
        QVERIFY2(text.contains("Income/expenditure summary for: Kauri Traders"), qPrintable(text));
        QVERIFY(text.contains("From 01/04/2016 to 31/03/2017"));
        QVERIFY(text.contains("LQActRpt"));
        QVERIFY(text.contains("Y.T.D. to 31/03/2017"));
        QVERIFY(text.contains("April May June July August September October November December January February March"));
        QVERIFY(text.contains("Sales 0.00 0.00 230.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 115.00 345.00"));
        QVERIFY(text.contains("Total : 0.00 0.00 230.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 1200.00 172.50 1602.50"));
        // March is 300.00 + 115.00 = 415.00, with the whole of the Vehicle line. The total of
        // 1315.00 is therefore 57.50 above the 1257.50 of the budget report, which takes the
        // business half.
        QVERIFY(text.contains("Total : 0.00 0.00 0.00 0.00 0.00 900.00 0.00 0.00 0.00 0.00 0.00 415.00 1315.00"));
        QVERIFY(text.contains("Total : 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 506.00 506.00"));
        // Column 2 of the balances is column 2's income less its expenses and overheads.
        QVERIFY(text.contains("Balances 0.00 0.00 230.00 0.00 0.00 -900.00 0.00 0.00 0.00 0.00 1200.00 -748.50 -218.50"));
    }

    // Every read of a run goes through a tag: the lines of each account and range through
    // ACCTLINES, the budgets by their link, the work rows by their key; nothing walks a table.
    void readsUseTheirTags()
    {
        CrossTabBook book;
        // The log has to be in place before the first fill, because the lines and budgets are read
        // while a run is filled. Reading the run back afterwards touches only the work rows.
        tvtest::StatementLog log(book.database());
        QString key = fill(book, marchRun(2));
        read(book.database(), RunKind::TwoMonths, key);
        QVERIFY(removeBudgetRun(book.database(), key));
        key = fill(book, yearRun());
        read(book.database(), RunKind::Actuals, key);
        QVERIFY(removeActualsRun(book.database(), key));
        bool linesByTag = false;
        int checked = 0;
        for (const QString &sql : log.take()) {
            if (!sql.startsWith(QLatin1String("SELECT")) && !sql.startsWith(QLatin1String("DELETE")))
                continue;
            ++checked;
            const QStringList plan = tvtest::queryPlan(book.database(), sql);
            // SQLite's query plan begins a step with SCAN when it walks a table and with SEARCH
            // when it looks rows up by an index. One SCAN in any SELECT or DELETE fails the test,
            // and the message gives the statement with its whole plan.
            for (const QString &step : plan)
                QVERIFY2(!step.startsWith(QLatin1String("SCAN")), qPrintable(sql + QLatin1Char('\n') + plan.join('\n')));
            linesByTag = linesByTag || plan.join(' ').contains(QLatin1String("LQACTTR_ACCTLINES"));
        }
        // Without this lower bound the test would pass if the log caught nothing, as the loop
        // would then check no statement. linesByTag guards in the same way against the account
        // lines not being read at all.
        QVERIFY(checked >= 6);
        QVERIFY(linesByTag);
    }

    void aRunNotFoundPrintsNoSections()
    {
        CrossTabBook book;
        const RunData data = read(book.database(), RunKind::OneMonth, QStringLiteral("NONE1"));
        QVERIFY(!data.found);
        const QTemporaryDir dir;
        const QString text = pdfOf(*runReport(RunKind::OneMonth, data, QDate(2017, 4, 20)), dir);
        // The report's own code must be found first: it proves that a page was printed and read
        // back. The check below for the missing balances would also pass on an empty text.
        QVERIFY2(text.contains("LQYTDAVB1"), qPrintable(text));
        QVERIFY(!text.contains("Balances"));
    }
};

TV_TEST_CLASS(TestCrossTabRuns)

#include "tst_runs.moc"
