// Budget records without a window: the keys and numbers of new budgets, the one active budget
// of an account through new, edit and delete, the code test, the periods and totals a creation
// writes (both bases, the actual figures of the year before), a period edit, and creations and
// deletions that are one unit (a failure on the last period leaves nothing behind).

#include "LedgerFixture.h"
#include "RefusedWrites.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "ledger/BudgetRecords.h"
#include "ledger/BudgetReports.h"

#include "platform/db/Query.h"

#include <QTest>

using namespace ledger;
using tvtest::LedgerFixture;

namespace {

// A full year from 1 April 2025 at 100 a month plus 10 percent, so the default budget has twelve
// periods of 110 and a total of 1320. The figures expected below rest on these values. Status "T"
// is the default because an account may hold several trial budgets but only one active one.
NewBudget flatRate(const QString &code, const QString &status = QStringLiteral("T"))
{
    NewBudget in;
    in.typedCode = code;
    in.descr = QStringLiteral("Budget ") + code;
    in.status = status;
    in.start = QDate(2025, 4, 1);
    in.finish = QDate(2026, 3, 31);
    in.criterion = Criterion::FlatRate;
    in.basis = Basis::Average;
    in.brk = PeriodBreak::Monthly;
    in.percent1 = 10;
    in.baseMonthly = 100;
    return in;
}

// The account must exist in company 1, because the lookup's result is dereferenced straight away.
qint64 accountRec(LedgerFixture &app, const QString &acct)
{
    return findBudgetAccount(app.database(), 1, acct)->recNo;
}

// Calls qFail directly because the QFAIL macro ends in a bare return, which a function with a
// result cannot use. A refusal is recorded as a failure but does not stop the calling test, which
// goes on with the record number of the refused outcome.
qint64 create(LedgerFixture &app, const QString &acct, const NewBudget &in)
{
    const Outcome made = createBudget(app.database(), 1, accountRec(app, acct), in);
    if (!made.ok)
        QTest::qFail(qPrintable(QStringLiteral("budget refused: ") + made.text()), __FILE__, __LINE__);
    return made.recNo;
}

// An account with no active budget gives an empty string here, and hasBudget gives 0. The tests
// read the two together because a budget made active or taken away has to change both fields.
QString accountLink(LedgerFixture &app, const QString &acct)
{
    return app.value("LQACCDET", "BUDGLINK", "ACCTCODE = ?", {acct}).toString();
}

int hasBudget(LedgerFixture &app, const QString &acct)
{
    return app.value("LQACCDET", "HASBUDGET", "ACCTCODE = ?", {acct}).toInt();
}

// FULLCODE is built from the link and the account, so link "1-1" and account 400 give "1-1-400".
// Both amounts get the same value, so these lines have no private share.
void addLine(LedgerFixture &app, const QString &acct, const QString &link, const QDate &date, double amount)
{
    app.insert(QStringLiteral("LQACTTR"), {{"COYCODE", "1"}, {"ACCTCODE", acct}, {"LINKCODE", link},
                                           {"FULLCODE", link + "-" + acct}, {"TRANDATE", date}, {"AMOUNT", amount},
                                           {"BUSAMT", amount}});
}

// Only the plan is asked for and no rows are fetched, so one dummy value serves for each
// parameter. A name is bound only when the statement contains it, which lets one list of names
// cover all the statements under test.
QStringList planOf(const db::Database &db, const QString &sql)
{
    db::Query q(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    for (const char *name : {"sCoyCode", "sFullCode", "sBudgLink", "dFrom", "dTo", "sLinkCode"})
        if (sql.contains(QLatin1Char(':') + QLatin1String(name)))
            q.bind(QLatin1String(name), QStringLiteral("1"));
    // The error comes back as a plan line, so a statement that does not open shows its cause in
    // the text the failed check prints.
    if (!q.open())
        return {QStringLiteral("failed: ") + q.lastError().toString()};
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.str(QStringLiteral("detail"));
    return out;
}

}  // namespace

// Each test builds its own database, so budget numbers start again at 1. The links written out in
// the tests, such as "A1-1-1-2", end in the number of the creation on that account; adding or
// moving a create call changes the links after it.
class TestBudgetRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keys()
    {
        // The argument is the last number used and the result is the next one, so 0, the state of
        // an account without budgets, gives "1".
        QCOMPARE(budgetNumberText(0), QStringLiteral("1"));
        QCOMPARE(budgetNumberText(41), QStringLiteral("42"));
        QCOMPARE(budgetLink("400", "1-1", 1), QStringLiteral("400-1-1-1"));
        QCOMPARE(budgetLink("900", "0", 3), QStringLiteral("900-0-3"));
        QCOMPARE(budgetLink(" X ", "1-2", 2), QStringLiteral(" X -1-2-2"));  // the code as typed
        // Unlike the link, this key trims the code: " X " gives "X-1" here and " X -1-2-2" above.
        QCOMPARE(budgetCoy(" X ", 1), QStringLiteral("X-1"));
    }

    // The first budget of an account with an empty LASTBNO is number 1; a deleted budget's
    // number is not used again.
    void numbersAndRows()
    {
        LedgerFixture app;
        // The leading space is deliberate. The checks below expect it to survive in BUDGLINK,
        // while BUDGCODE and BUDGCOY hold the trimmed "400".
        const qint64 first = create(app, "400", flatRate(" 400"));
        QCOMPARE(app.value("LQACCDET", "LASTBNO", "ACCTCODE = ?", {"400"}).toInt(), 1);
        const QVariantMap h = app.rows("LQBUDCNTR", "ROWID = ?", {first}).value(0);
        QCOMPARE(h.value("BUDGLINK").toString(), QStringLiteral(" 400-1-1-1"));
        QCOMPARE(h.value("BUDGCODE").toString(), QStringLiteral("400"));
        QCOMPARE(h.value("BUDGCOY").toString(), QStringLiteral("400-1"));
        QCOMPARE(h.value("LINKCODE").toString(), QStringLiteral("1-1"));
        QCOMPARE(h.value("FULLCODE").toString(), QStringLiteral("1-1-400"));
        QCOMPARE(h.value("COYCODE").toString(), QStringLiteral("1"));
        QCOMPARE(h.value("BCRITERIA1").toString(), QStringLiteral("FR"));
        QCOMPARE(h.value("PERIODBRK").toString(), QStringLiteral("M"));
        QCOMPARE(h.value("PERCENT1").toDouble(), 10.0);
        // Twelve periods of 100 plus 10 percent: 12 x 110 = 1320.
        QCOMPARE(h.value("TOTAMOUNT").toDouble(), 1320.0);
        QCOMPARE(h.value("BUSAMOUNT").toDouble(), 1320.0);
        QCOMPARE(h.value("CURRYR").toInt(), 0);
        QVERIFY(h.value("ACCTCODE").toString().isEmpty());
        const QList<QVariantMap> periods = app.rows("LQACCBUD", "BUDGLINK = ?", {" 400-1-1-1"});
        QCOMPARE(periods.size(), 12);
        for (const QVariantMap &p : periods) {
            QCOMPARE(p.value("TAMOUNT").toDouble(), 110.0);
            QCOMPARE(p.value("BAMOUNT").toDouble(), 110.0);
            QCOMPARE(p.value("DAMOUNT").toDouble(), 0.0);
            QCOMPARE(p.value("ACCTCODE").toString(), QStringLiteral("400"));
            QCOMPARE(p.value("BUDGCODE").toString(), QStringLiteral("400"));
        }
        // Deleting the first budget takes its twelve periods with it, which is why the count of
        // LQACCBUD further down can be exactly 1, the single period of the second budget.
        QVERIFY(deleteBudget(app.database(), first).ok);
        NewBudget twelve = flatRate("400");
        twelve.brk = PeriodBreak::TwelveMonths;
        const qint64 second = create(app, "400", twelve);
        // The number is 2 although no other budget is left, because it comes from LASTBNO and not
        // from a count of the stored budgets.
        QCOMPARE(app.value("LQBUDCNTR", "BUDGLINK", "ROWID = ?", {second}).toString(), QStringLiteral("400-1-1-2"));
        // The twelve-month break is stored as "1" where the monthly one is "M"; reading the header
        // back has to turn it into the same enum value.
        QCOMPARE(app.value("LQBUDCNTR", "PERIODBRK", "ROWID = ?", {second}).toString(), QStringLiteral("1"));
        QCOMPARE(readBudgetHeader(app.database(), second)->brk, PeriodBreak::TwelveMonths);
        QCOMPARE(app.value("LQACCDET", "LASTBNO", "ACCTCODE = ?", {"400"}).toInt(), 2);
        QCOMPARE(app.count("LQACCBUD"), 1);
        // A company-level account's link has three parts.
        const qint64 company = create(app, "900", flatRate("S"));
        QCOMPARE(app.value("LQBUDCNTR", "BUDGLINK", "ROWID = ?", {company}).toString(), QStringLiteral("S-0-1"));
    }

    void activeBudgetRule()
    {
        LedgerFixture app;
        // The trial budget takes number 1, so the active one created next is number 2 and its link
        // ends in 2. A trial budget leaves the account's link empty.
        const qint64 trial = create(app, "400", flatRate("T1"));
        QVERIFY(accountLink(app, "400").isEmpty());
        const qint64 active = create(app, "400", flatRate("A1", "A"));
        QCOMPARE(accountLink(app, "400"), QStringLiteral("A1-1-1-2"));
        QCOMPARE(hasBudget(app, "400"), 1);

        // A second active budget, with any code, is refused and writes nothing.
        const Outcome second = createBudget(app.database(), 1, accountRec(app, "400"), flatRate("A1", "A"));
        QVERIFY(!second.ok);
        QCOMPARE(second.message, oneActiveMessage());
        QCOMPARE(app.count("LQBUDCNTR"), 2);
        // The refused creation must not use up a number either, so LASTBNO stays at 2.
        QCOMPARE(app.value("LQACCDET", "LASTBNO", "ACCTCODE = ?", {"400"}).toInt(), 2);
        QVERIFY(otherActiveBudget(app.database(), "1-1-400", QString()));
        // The last argument is the link of the budget to leave out of the search. With its own
        // link given, the active budget does not count against itself, which is what lets it be
        // edited and stay active.
        QVERIFY(!otherActiveBudget(app.database(), "1-1-400", "A1-1-1-2"));
        // The rule holds for edits as well as creations: the trial budget cannot become active
        // while A1 is.
        QCOMPARE(editBudgetHeader(app.database(), trial, "Trial", "A").message, oneActiveMessage());
        // Another account's active budget does not count.
        create(app, "200", flatRate("A1", "A"));

        // Editing the active budget's description and keeping it active keeps the link; trial clears it.
        QVERIFY(editBudgetHeader(app.database(), active, "Renamed", "A").ok);
        QCOMPARE(accountLink(app, "400"), QStringLiteral("A1-1-1-2"));
        QCOMPARE(app.value("LQBUDCNTR", "DESCR", "ROWID = ?", {active}).toString(), QStringLiteral("Renamed"));
        // A1 has to step down to trial first; only then can the edit of T1 to active, refused
        // above, succeed.
        QVERIFY(editBudgetHeader(app.database(), active, "Renamed", "T").ok);
        QVERIFY(accountLink(app, "400").isEmpty());
        QCOMPARE(hasBudget(app, "400"), 0);

        // The trial budget made active now points the account at it.
        QVERIFY(editBudgetHeader(app.database(), trial, "Trial", "A").ok);
        QCOMPARE(accountLink(app, "400"), QStringLiteral("T1-1-1-1"));
        // Deleting a budget that is not active leaves the link.
        QVERIFY(deleteBudget(app.database(), active).ok);
        QCOMPARE(accountLink(app, "400"), QStringLiteral("T1-1-1-1"));
        // Only T1's twelve periods remain, so the deletion took A1's periods and no others of the
        // account.
        QCOMPARE(app.count("LQACCBUD", "FULLCODE = ?", {"1-1-400"}), 12);
        // An active budget that the account's link does not name is deleted without touching it.
        app.update("LQACCDET", "ACCTCODE = ?", {"400"}, {{"BUDGLINK", "OTHER"}});
        QVERIFY(deleteBudget(app.database(), trial).ok);
        QCOMPARE(accountLink(app, "400"), QStringLiteral("OTHER"));
        QCOMPARE(app.count("LQACCBUD", "FULLCODE = ?", {"1-1-400"}), 0);
        // Deleting the active budget the link names clears it.
        const qint64 again = create(app, "400", flatRate("B", "A"));
        // Number 3, because numbers 1 and 2 were used by budgets that are now deleted.
        QCOMPARE(accountLink(app, "400"), QStringLiteral("B-1-1-3"));
        QVERIFY(deleteBudget(app.database(), again).ok);
        QVERIFY(accountLink(app, "400").isEmpty());
        QCOMPARE(hasBudget(app, "400"), 0);
    }

    void codeTest()
    {
        LedgerFixture app;
        create(app, "400", flatRate("X"));
        // LASTBNO lost (an older data folder): the next link would repeat the stored one.
        app.update("LQACCDET", "ACCTCODE = ?", {"400"}, {{"LASTBNO", 0}});
        const BudgetAccount account = *findBudgetAccount(app.database(), 1, "400");
        QVERIFY(codeInUse(app.database(), account, "X"));
        QVERIFY(!codeInUse(app.database(), account, "Y"));
        // A blank code is never reported as in use.
        QVERIFY(!codeInUse(app.database(), account, "   "));
        // Account 200 could be given the same link text, since a link does not contain the
        // account's code. The test for a repeated code therefore looks only at the budgets of the
        // account itself.
        QVERIFY(!codeInUse(app.database(), *findBudgetAccount(app.database(), 1, "200"), "X"));
        const Outcome refused = createBudget(app.database(), 1, account.recNo, flatRate("X"));
        QCOMPARE(refused.message, codeInUseMessage());
        QCOMPARE(app.count("LQBUDCNTR"), 1);
        // A link wider than the fields hold is refused rather than cut.
        app.insert("LQCOY", {{"COYCODE", 1}, {"LINKCODE", "1-1234567"}, {"BRANCH", 1234567}, {"DEPTCODE", "WIDE"}});
        app.addAccount("500", "EXP", true, "1-1234567");
        // With 9 as the last number the next is 10, and its second digit counts towards the width.
        // The ten-letter code below gives 10 + 1 + 9 + 1 + 2 = 23 characters and is refused; the
        // nine-letter one gives 22 and is accepted.
        app.update("LQACCDET", "ACCTCODE = ?", {"500"}, {{"LASTBNO", 9}});
        const Outcome wide = createBudget(app.database(), 1, accountRec(app, "500"), flatRate("ABCDEFGHIJ"));
        QCOMPARE(wide.message, linkTooLongMessage());
        QVERIFY(createBudget(app.database(), 1, accountRec(app, "500"), flatRate("ABCDEFGHI")).ok);
    }

    // A creation made to fail on its last period leaves no header, no period, the number and
    // the account's link as they were.
    void failedCreationLeavesNothing()
    {
        LedgerFixture app;
        // The condition picks out the period that starts on 1 March 2026, the last of the twelve.
        // The header and eleven periods can be written before the failure, so the empty tables
        // below show that they were rolled back.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("INSERT"), QStringLiteral("LQACCBUD"), QStringLiteral("disk full"),
                                     QStringLiteral("NEW.PERIOD_BEG = '2026-03-01'")));
        const Outcome made = createBudget(app.database(), 1, accountRec(app, "400"), flatRate("400", "A"));
        QVERIFY(!made.ok);
        QCOMPARE(made.message, periodsNotSavedMessage());
        QCOMPARE(app.count("LQBUDCNTR"), 0);
        QCOMPARE(app.count("LQACCBUD"), 0);
        QCOMPARE(app.value("LQACCDET", "LASTBNO", "ACCTCODE = ?", {"400"}).toInt(), 0);
        QVERIFY(accountLink(app, "400").isEmpty());
        QCOMPARE(hasBudget(app, "400"), 0);

        // A deletion that fails keeps every period and the header.
        QVERIFY(tvtest::allowWrites(app.database(), QStringLiteral("LQACCBUD")));
        const qint64 kept = create(app, "400", flatRate("400", "A"));
        // The header's deletion is the one refused, so periods removed before it have to come
        // back; the count of twelve shows that they do.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("DELETE"), QStringLiteral("LQBUDCNTR"), QStringLiteral("locked")));
        const Outcome gone = deleteBudget(app.database(), kept);
        QVERIFY(!gone.ok);
        QCOMPARE(gone.message, notDeletedMessage());
        QCOMPARE(app.count("LQACCBUD"), 12);
        // The link ends in 1, so the failed creation above did not use up a number.
        QCOMPARE(accountLink(app, "400"), QStringLiteral("400-1-1-1"));
    }

    // The Actuals basis takes the same period a year earlier (29 February against the 28th), or
    // this year's with "Use current year transactions"; Split Percent switches percent at the
    // second split; Set Amount and Manual Entry.
    void actualsAndOtherCriteria()
    {
        LedgerFixture app;
        // The dates sit on either side of the end of February, so that a period ending on 29
        // February 2024 shows whether its counterpart in 2023 stops at the 28th or runs into
        // March.
        addLine(app, "400", "1-1", QDate(2023, 2, 28), 100.0);  // in February 2023
        addLine(app, "400", "1-1", QDate(2023, 3, 1), 50.0);    // in March 2023
        addLine(app, "400", "1-1", QDate(2023, 4, 10), 200.0);
        addLine(app, "400", "1-1", QDate(2023, 10, 10), 300.0);
        addLine(app, "400", "1-1", QDate(2024, 2, 29), 70.0);   // this year's February
        NewBudget in = flatRate("ACT");
        in.start = QDate(2023, 4, 1);
        in.finish = QDate(2024, 3, 31);
        in.basis = Basis::Actuals;
        // No percentage, so each period equals the actual figure it was taken from.
        in.percent1 = 0;
        const qint64 flat = create(app, "400", in);
        QList<BudgetPeriod> periods;
        QVERIFY(readBudgetPeriods(app.database(), "1-1-400", "ACT-1-1-1", periods));
        QCOMPARE(periods.size(), 12);
        QCOMPARE(periods[10].end, QDate(2024, 2, 29));
        // The period of February 2024 takes 1 to 28 February 2023, which is 100. The 50 of 1 March
        // falls to the next period; counted here it would give 150.
        QCOMPARE(periods[10].bAmount, 100.0);
        QCOMPARE(periods[11].bAmount, 50.0);
        // April 2023 looks back to April 2022, which has no lines. The 200 of April 2023 must not
        // appear, as this budget does not use current year transactions.
        QCOMPARE(periods[0].bAmount, 0.0);
        // Only the 100 and the 50 lie in the year before, so the total is 150.
        QCOMPARE(readBudgetHeader(app.database(), flat)->totAmount, 150.0);

        // The copy keeps the Actuals basis and the finish of 31 March 2024. The twelve periods
        // expected below run from April 2024 over the two split ranges.
        NewBudget split = in;
        split.typedCode = "SPL";
        split.criterion = Criterion::SplitPercent;
        split.start = QDate(2024, 4, 1);
        split.split1From = QDate(2024, 4, 1);
        split.split1To = QDate(2024, 9, 30);
        split.split2From = QDate(2024, 10, 1);
        split.split2To = QDate(2025, 3, 31);
        split.percent1 = 10;
        split.percent2 = 50;
        const qint64 sp = create(app, "400", split);
        QVERIFY(readBudgetPeriods(app.database(), "1-1-400", "SPL-1-1-2", periods));
        QCOMPARE(periods.size(), 12);
        QCOMPARE(periods[0].bAmount, 220.0);   // April 2023 + 10 %
        QCOMPARE(periods[6].bAmount, 450.0);   // October 2023 + 50 %
        QCOMPARE(periods[10].bAmount, 105.0);  // February 2024 (to the 29th) + 50 %
        const QVariantMap h = app.rows("LQBUDCNTR", "ROWID = ?", {sp}).value(0);
        QCOMPARE(h.value("PER1END").toDate(), QDate(2024, 9, 30));
        QCOMPARE(h.value("PER2START").toDate(), QDate(2024, 10, 1));
        QCOMPARE(h.value("PERCENT2").toDouble(), 50.0);
        // 220 + 450 + 105 = 775; the other nine months have no actual figures.
        QCOMPARE(h.value("TOTAMOUNT").toDouble(), 775.0);

        NewBudget current = in;
        current.typedCode = "CUR";
        current.useCurrentYear = true;
        current.percent1 = 10;
        const qint64 cur = create(app, "400", current);
        QVERIFY(readBudgetPeriods(app.database(), "1-1-400", "CUR-1-1-3", periods));
        QCOMPARE(periods[0].bAmount, 220.0);
        // This year's February holds the 70 of the 29th, and 10 percent more makes 77. The
        // year-earlier rule would have given 110.
        QCOMPARE(periods[10].bAmount, 77.0);
        QCOMPARE(app.value("LQBUDCNTR", "CURRYR", "ROWID = ?", {cur}).toInt(), 1);

        NewBudget set = flatRate("SET");
        set.criterion = Criterion::SetAmount;
        set.brk = PeriodBreak::Quarterly;
        // With Set Amount this field carries the amount of each period and not a percentage: four
        // quarters of 500 make the 2000 below.
        set.percent1 = 500;
        const qint64 sa = create(app, "400", set);
        QCOMPARE(app.value("LQBUDCNTR", "TOTAMOUNT", "ROWID = ?", {sa}).toDouble(), 2000.0);
        QCOMPARE(app.value("LQBUDCNTR", "PERCENT2", "ROWID = ?", {sa}).toDouble(), 0.0);
        QCOMPARE(app.count("LQACCBUD", "BUDGLINK = ?", {"SET-1-1-4"}), 4);

        NewBudget manual = flatRate("MAN");
        manual.criterion = Criterion::ManualEntry;
        const qint64 me = create(app, "400", manual);
        QCOMPARE(app.value("LQBUDCNTR", "TOTAMOUNT", "ROWID = ?", {me}).toDouble(), 0.0);
    }

    void periodEdit()
    {
        LedgerFixture app;
        const qint64 plain = create(app, "400", flatRate("P"));
        QList<BudgetPeriod> periods;
        QVERIFY(readBudgetPeriods(app.database(), "1-1-400", "P-1-1-1", periods));
        QVERIFY(editBudgetPeriod(app.database(), plain, periods[3].recNo, 250.5).ok);
        // The list is a copy, so it is read again to see what the edit stored.
        QVERIFY(readBudgetPeriods(app.database(), "1-1-400", "P-1-1-1", periods));
        QCOMPARE(periods[3].bAmount, 250.5);
        QCOMPARE(periods[3].tAmount, 250.5);
        QCOMPARE(periods[3].dAmount, 0.0);
        // The header's total follows the edit: 1320 - 110 + 250.5 = 1460.5.
        QCOMPARE(readBudgetHeader(app.database(), plain)->totAmount, 1460.5);
        QCOMPARE(readBudgetHeader(app.database(), plain)->busAmount, 1460.5);

        // A wholly private account's period becomes 0 whatever is typed.
        NewBudget home = flatRate("H");
        home.criterion = Criterion::SetAmount;
        home.percent1 = 40;
        const qint64 wholly = create(app, "420", home);
        QVERIFY(readBudgetPeriods(app.database(), "1-1-420", "H-1-1-1", periods));
        QVERIFY(editBudgetPeriod(app.database(), wholly, periods[0].recNo, 99).ok);
        QCOMPARE(app.value("LQACCBUD", "TAMOUNT", "ROWID = ?", {periods[0].recNo}).toDouble(), 0.0);
        // Twelve periods of 40 make 480, and the edited one now counts as 0, which leaves 440. The
        // 99 typed appears nowhere.
        QCOMPARE(readBudgetHeader(app.database(), wholly)->totAmount, 440.0);
    }

    void readsUseTheirTags_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("index");
        QTest::newRow("an account's lines of a period") << accountLinesTotalSql() << "LQACTTR_ACCTLINES";
        QTest::newRow("an account's budgets") << accountBudgetsSql() << "LQBUDCNTR_FULLCODE";
        QTest::newRow("a budget's periods") << budgetPeriodsSql() << "LQACCBUD_BUDPERIODS";
        QTest::newRow("a budget's periods with their actual figures")
            << budgetReportPeriodsSql() << "LQACTTR_ACCTLINES";
    }
    void readsUseTheirTags()
    {
        QFETCH(QString, sql);
        QFETCH(QString, index);
        // A plan depends on the tables and indexes and not on ledger data, so the plain
        // application database is enough.
        tvtest::AppDatabase app;
        const QStringList lines = planOf(app.database(), sql);
        const QString plan = lines.join(QStringLiteral(" | "));
        QVERIFY2(tvtest::usesTag(app.database(), lines, index), qPrintable(plan));
        // The index being named is not enough, since a joined statement could still walk another
        // table from end to end; SQLite writes that as SCAN. TEMP B-TREE stands for a separate
        // sort, which an index in the right order makes unnecessary.
        QVERIFY2(!plan.contains(QStringLiteral("SCAN ")), qPrintable(plan));
        QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
    }
};

TV_TEST_CLASS(TestBudgetRecords)

#include "tst_budgetrecords.moc"
