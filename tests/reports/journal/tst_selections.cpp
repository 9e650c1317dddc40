// What each journal-entry report selects and sums, read without a report, on the small book of
// JournalBook.h: every account finds its own lines (two departments sharing a code, a
// company-level account, another company's account of the same code), the section totals are
// the sums of the listed accounts, journal adjustments, private accounts, cash lines and the
// window are taken as each report says, and the routing table of the dialog.

#include "JournalBook.h"
#include "TestMain.h"

#include "data/LedgerLines.h"

#include "platform/db/Query.h"

#include <QRegularExpression>
#include <QTest>

using journal::ReportKind;
using journaltest::JournalBook;
using journaltest::windowSelection;

namespace {

// Gives amount, GST and business amount with two decimals each, as in "422.50/52.50/422.50".
// Comparing this text instead of the doubles keeps binary rounding in the last places from failing
// a test, and a failure prints all three figures.
QString sums(const journal::Sums &s)
{
    return QStringLiteral("%1/%2/%3").arg(s.amount, 0, 'f', 2).arg(s.gst, 0, 'f', 2).arg(s.busAmt, 0, 'f', 2);
}

// "code descr amount/gst/business (lines)" per account.
QStringList accounts(const journal::EntrySection &section)
{
    QStringList out;
    // The accounts stay in the order the report gives them, so a comparison with this list also
    // checks the sorting.
    for (const journal::AccountEntries &a : section.accounts)
        out << QStringLiteral("%1 %2 %3 (%4)").arg(a.acctCode, a.descr, sums(a.total)).arg(a.total.lines);
    return out;
}

QStringList descs(const QList<journal::EntryLine> &lines)
{
    QStringList out;
    for (const journal::EntryLine &l : lines)
        out << l.desc;
    return out;
}

// The lines of all accounts run together, account after account, with no mark where one ends. An
// account without lines adds nothing, so a section that carries only totals gives an empty list.
QStringList lineDescs(const journal::EntrySection &section)
{
    QStringList out;
    for (const journal::AccountEntries &a : section.accounts)
        out << descs(a.lines);
    return out;
}

// The section total agrees with the accounts listed above it.
void checkAddsUp(const journal::EntrySection &section)
{
    // Relies on += carrying the line count along with the three amounts. The count also shows an
    // account missed or added twice when its amounts are 0.
    journal::Sums listed;
    for (const journal::AccountEntries &a : section.accounts)
        listed += a.total;
    // QCOMPARE returns from this helper only. After a failure the test is marked as failed, but
    // its own statements after checkAddsUp() still run.
    QCOMPARE(sums(section.total), sums(listed));
    QCOMPARE(section.total.lines, listed.lines);
}

// Turns a failed read into default data and writes the cause to the test log. The test then fails
// at a comparison, with the cause printed above it, instead of reading an empty optional.
journal::SectionReportData readSections(const db::Database &db, ReportKind kind, const journal::ReportSelection &s)
{
    db::Error error;
    const auto data = journal::readSectionReport(db, kind, s, &error);
    if (!data)
        qWarning() << error.cause();
    return data.value_or(journal::SectionReportData{});
}

// Works as readSections() does, for the reports that come as one list of lines instead of two
// sections.
journal::LineListData readLines(const db::Database &db, ReportKind kind, const journal::ReportSelection &s)
{
    db::Error error;
    const auto data = journal::readLineList(db, kind, s, &error);
    if (!data)
        qWarning() << error.cause();
    return data.value_or(journal::LineListData{});
}

}  // namespace

// Qt Test runs each private slot as a test. Those that read the database start from a new
// JournalBook, so the expected figures need not allow for rows another test has added. Q_OBJECT in
// a .cpp file needs the .moc include at the end.
class TestJournalSelections : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Retail's 365.00 is Shop sales 115.00, Cash sales 230.00 and the adjustment of 20.00, with
    // GST of 15.00, 30.00 and 0.00. The tests below count the same lines in other combinations, so
    // a changed amount in JournalBook changes their figures too.
    void allEntriesTakeEachAccountsOwnLines()
    {
        JournalBook book;
        const auto data = readSections(book.database(), ReportKind::AllEntries, windowSelection());
        QCOMPARE(data.companyName, QStringLiteral("Kauri Traders"));
        // The two accounts 400 each show their own department's lines, not each other's, and
        // the company-level rent account shows the line carrying the company number.
        QCOMPARE(accounts(data.income), (QStringList{"400 Sales 365.00/45.00/365.00 (3)",
                                                     "400 Workshop sales 57.50/7.50/57.50 (1)"}));
        // Retail's three lines come first and then Workshop's one, although both accounts have the
        // code 400.
        QCOMPARE(lineDescs(data.income), (QStringList{"Shop sales", "Cash sales", "Stock take adj", "Workshop sales"}));
        // The third figure is the business part. Materials has 102.00 of its 125.00 and the home
        // phone 0.00 of its 46.00, while amount and GST are still shown whole.
        QCOMPARE(accounts(data.expenses), (QStringList{"500 Rent 460.00/60.00/460.00 (1)",
                                                       "510 Materials 125.00/15.00/102.00 (2)",
                                                       "600 Home phone 46.00/6.00/0.00 (1)"}));
        checkAddsUp(data.income);
        checkAddsUp(data.expenses);
        // Fixed figures catch what checkAddsUp() cannot, an account missing from the list and the
        // total alike: 365.00 + 57.50 = 422.50 here, and 460.00 + 125.00 + 46.00 = 631.00 below.
        QCOMPARE(sums(data.income.total), QStringLiteral("422.50/52.50/422.50"));
        QCOMPARE(sums(data.expenses.total), QStringLiteral("631.00/81.00/562.00"));
    }

    // A line that moves against its account's type counts against it: a supplier's refund
    // lowers the expense it refunds, in its line, its account's total and the section's.
    void aRefundLowersItsExpense()
    {
        JournalBook book;
        // The amounts are given as positive. The final "I" on the expense account 510 is what
        // makes the line count against it; an ordinary expense line has "E".
        book.addLine(QStringLiteral("510"), QStringLiteral("1-200"), QDate(2025, 5, 20), QStringLiteral("Refund"), 23.0,
                     3.0, 23.0, false, false, QStringLiteral("1"), QStringLiteral("I"));
        const auto data = readSections(book.database(), ReportKind::AllEntries, windowSelection());
        // Account 510 goes from 125.00/15.00/102.00 to 102.00/12.00/79.00, which is 23.00, 3.00
        // and 23.00 less, while its line count rises from 2 to 3. The section falls by the same
        // amounts, from 631.00 to 608.00.
        QCOMPARE(accounts(data.expenses), (QStringList{"500 Rent 460.00/60.00/460.00 (1)",
                                                       "510 Materials 102.00/12.00/79.00 (3)",
                                                       "600 Home phone 46.00/6.00/0.00 (1)"}));
        checkAddsUp(data.expenses);
        QCOMPARE(sums(data.expenses.total), QStringLiteral("608.00/78.00/539.00"));
    }

    void departmentReportCountsAllItsEntriesEverywhere()
    {
        JournalBook book;
        journal::ReportSelection s = windowSelection();
        s.sLinkCode = QStringLiteral("1-100");
        const auto data = readSections(book.database(), ReportKind::Department, s);
        QCOMPARE(data.departmentName, QStringLiteral("Retail"));
        // The journal adjustment is listed and counted in the account and in the section alike.
        QCOMPARE(accounts(data.income), QStringList{"400 Sales 365.00/45.00/365.00 (3)"});
        QCOMPARE(accounts(data.expenses), QStringList{"600 Home phone 46.00/6.00/0.00 (1)"});
        checkAddsUp(data.income);
        checkAddsUp(data.expenses);
        // business(false) is the business amount with its GST, business(true) the same without it:
        // 365.00 - 45.00 = 320.00.
        QCOMPARE(data.income.total.business(false), 365.0);
        QCOMPARE(data.income.total.business(true), 320.0);
        // The home phone has a business amount of 0.00 but GST of 6.00, so without GST it comes to
        // 0.00 - 6.00. The negative figure is the expected one.
        QCOMPARE(data.expenses.total.business(true), -6.0);
    }

    void summaryLeavesOutPrivateAccountsAndJournalAdjustments()
    {
        JournalBook book;
        journal::ReportSelection s = windowSelection();
        auto data = readSections(book.database(), ReportKind::Summary, s);
        // The adjustment of 20.00 has no GST, so Sales falls from 365.00 to 345.00 while its GST
        // stays at 45.00.
        QCOMPARE(accounts(data.income), (QStringList{"400 Sales 345.00/45.00/345.00 (2)",
                                                     "400 Workshop sales 57.50/7.50/57.50 (1)"}));
        // Account 600 is left out as private, and 510 loses the accrual of 10.00: 125.00 becomes
        // 115.00 and the business part 102.00 becomes 92.00.
        QCOMPARE(accounts(data.expenses), (QStringList{"500 Rent 460.00/60.00/460.00 (1)",
                                                       "510 Materials 115.00/15.00/92.00 (1)"}));
        // The counts in brackets above are still 2 and 1, because they come from total.lines and
        // not from the length of the line list.
        QCOMPARE(lineDescs(data.income), QStringList{});  // the summary prints no lines
        checkAddsUp(data.income);
        checkAddsUp(data.expenses);

        // The flag and the link code together narrow the summary to one department, the case that
        // the routing table below calls "Summary for department".
        s.bForDept = true;
        s.sLinkCode = QStringLiteral("1-200");
        data = readSections(book.database(), ReportKind::Summary, s);
        QCOMPARE(data.departmentName, QStringLiteral("Workshop"));
        QCOMPARE(accounts(data.income), QStringList{"400 Workshop sales 57.50/7.50/57.50 (1)"});
        QCOMPARE(accounts(data.expenses), QStringList{"510 Materials 115.00/15.00/92.00 (1)"});
        checkAddsUp(data.expenses);
    }

    void cashOnlyTakesTheLinesNotBanked()
    {
        JournalBook book;
        const auto data = readSections(book.database(), ReportKind::CashOnly, windowSelection());
        // Journal adjustments count as not banked and stay in this report, unlike in the summary.
        // Income is 230.00 + 20.00 = 250.00 and expenses are 115.00 + 10.00 = 125.00.
        QCOMPARE(lineDescs(data.income), (QStringList{"Cash sales", "Stock take adj"}));
        QCOMPARE(lineDescs(data.expenses), (QStringList{"Timber", "Materials accrual"}));
        QCOMPARE(sums(data.income.total), QStringLiteral("250.00/30.00/250.00"));
        QCOMPARE(sums(data.expenses.total), QStringLiteral("125.00/15.00/102.00"));
    }

    void sectionsWithoutAccountsOrLines()
    {
        JournalBook book;
        journal::ReportSelection s = windowSelection();
        // A window without lines: the lists stand, no account has lines, the totals are 0.
        s.dFromDate = QDate(2025, 8, 1);
        // The end lies before the start, so no date can fall in the window, whatever the book
        // holds.
        s.dToDate = QDate(2025, 7, 1);
        auto data = readSections(book.database(), ReportKind::AllEntries, s);
        // listed says that there are accounts of the section's type, even when none has lines in
        // the window; the accounts list holds only those that have some.
        QVERIFY(data.income.listed && data.expenses.listed);
        QVERIFY(data.income.accounts.isEmpty() && data.expenses.accounts.isEmpty());
        QCOMPARE(sums(data.income.total), QStringLiteral("0.00/0.00/0.00"));

        // A department without income accounts still has its expense section.
        book.insert("LQCOY", {{"COYCODE", 1}, {"LINKCODE", "1-300"}, {"DEPTCODE", "300"}, {"BUSNAME", "Office"}});
        book.insert("LQACCDET", {{"COYCODE", "1"}, {"ACCTCODE", "700"}, {"FULLCODE", "1-300-700"}, {"DESCR", "Stationery"},
                                 {"LINKCODE", "1-300"}, {"TYPECODE", "EXP"}});
        book.addLine("700", "1-300", QDate(2025, 6, 1), "Paper", 23, 3, 23, false, false, "1", "E");
        s = windowSelection();
        s.sLinkCode = QStringLiteral("1-300");
        data = readSections(book.database(), ReportKind::Department, s);
        // Department 1-300 has the single account 700 of type EXP. Its income section is therefore
        // not listed at all, where the empty window above still gave a listed section with no
        // accounts.
        QVERIFY(!data.income.listed);
        QVERIFY(data.expenses.listed);
        QCOMPARE(accounts(data.expenses), QStringList{"700 Stationery 23.00/3.00/23.00 (1)"});
    }

    void withoutFromDateTheWindowStartsIn1900()
    {
        JournalBook book;
        journal::ReportSelection s = windowSelection();
        s.bFromDate = false;
        s.dFromDate = QDate(2025, 6, 1);  // not used
        s.dToDate = QDate(2025, 12, 31);
        QCOMPARE(s.startDate(), QDate(1900, 1, 1));
        const auto data = readSections(book.database(), ReportKind::AllEntries, s);
        // This is the window's 365.00 with 45.00 GST plus one line of 1000.00 with 130.00 GST that
        // windowSelection() leaves out, hence four lines instead of three.
        QCOMPARE(accounts(data.income).first(), QStringLiteral("400 Sales 1365.00/175.00/1365.00 (4)"));
    }

    void auditsListEveryLineOnce()
    {
        JournalBook book;
        auto data = readLines(book.database(), ReportKind::AllJournalAudit, windowSelection());
        // The list goes by account code over both types. The four lines of code 400 are not split
        // by department, and those of 500, 510 and 600 follow.
        QCOMPARE(descs(data.lines), (QStringList{"Shop sales", "Cash sales", "Workshop sales", "Stock take adj",
                                                 "Rent April", "Timber", "Materials accrual", "Home phone"}));
        QCOMPARE(data.lines.first().tranNum, 1001);
        QCOMPARE(data.lines.first().reason, QStringLiteral("DEP"));
        QCOMPARE(data.lines[3].ref, QStringLiteral("JNL-100000"));
        // The two balances have to equal the section totals of the all-entries report, as both
        // cover the same lines.
        QCOMPARE(sums(data.income), QStringLiteral("422.50/52.50/422.50"));
        QCOMPARE(sums(data.expenses), QStringLiteral("631.00/81.00/562.00"));

        // An account of another type is listed but counts in neither balance.
        book.insert("LQACCDET", {{"COYCODE", "1"}, {"ACCTCODE", "800"}, {"FULLCODE", "1-100-800"}, {"DESCR", "Loan"},
                                 {"LINKCODE", "1-100"}, {"TYPECODE", "LIA"}});
        book.addLine("800", "1-100", QDate(2025, 6, 2), "Loan drawn", 500, 0, 500, true);
        data = readLines(book.database(), ReportKind::AllJournalAudit, windowSelection());
        // Code 800 sorts after 600, so the loan closes the list.
        QCOMPARE(descs(data.lines).last(), QStringLiteral("Loan drawn"));
        QCOMPARE(sums(data.income), QStringLiteral("422.50/52.50/422.50"));

        // One department's lines, each once although two accounts carry the code 400.
        journal::ReportSelection s = windowSelection();
        s.sLinkCode = QStringLiteral("1-200");
        data = readLines(book.database(), ReportKind::DeptAudit, s);
        QCOMPARE(data.departmentName, QStringLiteral("Workshop"));
        // Matching lines to accounts by code alone would list "Workshop sales" twice, once for
        // each account 400, and make the income 115.00 instead of 57.50.
        QCOMPARE(descs(data.lines), (QStringList{"Workshop sales", "Timber", "Materials accrual"}));
        QCOMPARE(sums(data.income), QStringLiteral("57.50/7.50/57.50"));
        QCOMPARE(sums(data.expenses), QStringLiteral("125.00/15.00/102.00"));
    }

    void accountReportsTakeTheFoundCode()
    {
        JournalBook book;
        journal::ReportSelection s = windowSelection();
        s.sAcctCode = QStringLiteral("400");
        auto data = readLines(book.database(), ReportKind::Account, s);
        // Both departments' lines of the code, by date; never the other company's.
        QCOMPARE(descs(data.lines), (QStringList{"Shop sales", "Cash sales", "Workshop sales", "Stock take adj"}));
        // Two accounts share the code, and the description given is that of Retail's account, not
        // "Workshop sales".
        QCOMPARE(data.accountDescr, QStringLiteral("Sales"));
        QCOMPARE(sums(data.printed), QStringLiteral("422.50/52.50/422.50"));

        s.sLinkCode = QStringLiteral("1-100");
        // With the link code added, "Workshop sales" and its 57.50 drop out, and 422.50 becomes
        // 365.00.
        data = readLines(book.database(), ReportKind::AccountAndDept, s);
        QCOMPARE(data.departmentName, QStringLiteral("Retail"));
        QCOMPARE(descs(data.lines), (QStringList{"Shop sales", "Cash sales", "Stock take adj"}));
        QCOMPARE(sums(data.printed), QStringLiteral("365.00/45.00/365.00"));

        // A code is a value, never SQL.
        s.sAcctCode = QStringLiteral("400' OR '1'='1");
        QVERIFY(readLines(book.database(), ReportKind::Account, s).lines.isEmpty());
    }

    void linesAndTotalsComeFromOneSnapshot()
    {
        JournalBook book;
        // A report read inside a transaction of its caller neither ends it nor nests one.
        QVERIFY(book.database().exec(QStringLiteral("BEGIN")));
        // SQLite refuses a BEGIN inside an open transaction, so a reader that started its own
        // without checking would fail here.
        QVERIFY(journal::readLineList(book.database(), ReportKind::AllJournalAudit, windowSelection()).has_value());
        // COMMIT fails when no transaction is open, so its success shows that the report left the
        // caller's transaction running.
        QVERIFY(book.database().exec(QStringLiteral("COMMIT")));
        // After a report the connection holds no transaction: another program can write.
        const auto data = readSections(book.database(), ReportKind::AllEntries, windowSelection());
        QVERIFY(data.income.listed);
        db::Database other = db::Database::open(book.dataFolder(), db::Schema::application(), false);
        // DESC is an SQL keyword and has to be quoted to be read as a column name.
        QVERIFY(other.exec(QStringLiteral("UPDATE LQACTTR SET AMOUNT = 116 WHERE \"DESC\" = 'Shop sales'")));
        // The first connection has to see the other one's change: Shop sales goes from 115.00 to
        // 116.00 and the income from 422.50 to 423.50. left(6) keeps the amount and cuts off GST
        // and business amount.
        QCOMPARE(sums(readSections(book.database(), ReportKind::AllEntries, windowSelection()).income.total).left(6),
                 QStringLiteral("423.50"));
    }

    void auditOfAPeriodReadsOnlyThePeriodsLines()
    {
        JournalBook book;
        // SQLite describes how it would run the statement without running it. The join condition
        // is taken from data::accountLinesSql(), so the test follows any change made there. The
        // alias L has to stay, because the pattern below looks for it.
        db::Query plan(book.database(),
                       QStringLiteral("EXPLAIN QUERY PLAN SELECT L.AMOUNT FROM LQACCDET A JOIN LQACTTR L ON ")
                           + data::accountLinesSql(QStringLiteral("L"), QStringLiteral("A"))
                           + QStringLiteral("WHERE A.COYCODE = :c AND L.TRANDATE BETWEEN :f AND :t"));
        plan.bind(QStringLiteral("c"), QStringLiteral("1"));
        plan.bind(QStringLiteral("f"), journaltest::kFrom);
        plan.bind(QStringLiteral("t"), journaltest::kTo);
        QVERIFY(plan.open());
        QStringList details;
        // open() leaves the query on its first row, so each row is read before next() is called.
        for (; !plan.eof(); plan.next())
            details << plan.str(QStringLiteral("detail"));
        // The lines of the period only, through a tag on company and date (no walk over the
        // company's whole history).
        const QString all = details.join(QStringLiteral(" | "));
        // Either index will do, as the planner may choose between them. What matters is TRANDATE>?
        // inside the brackets: it shows that the start date limits the index search itself and is
        // not just a filter on rows already read.
        QVERIFY2(all.contains(QRegularExpression(QStringLiteral("SEARCH L USING (COVERING )?INDEX LQACTTR_(ACCTLINES|COYDATE) "
                                                                "\\(COYCODE=\\? AND (ACCTCODE=\\? AND )?TRANDATE>\\?"))),
                 qPrintable(all));
        // SQLite writes SCAN for a table or index read from end to end, so this covers the
        // accounts as well as the lines. A failure prints the whole plan.
        QVERIFY2(!all.contains(QStringLiteral("SCAN")), qPrintable(all));
    }

    // Qt Test calls this first and then runs routingTable() once for each row. The column names
    // and types have to match the QFETCH lines there.
    void routingTable_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("report");
        // Bits: 1 audit, 2 cash only, 4 department ticked, 8 department found, 16 details,
        // 32 ledger ticked, 64 ledger found.
        const auto row = [](const char *name, int choice, const char *report) {
            QTest::newRow(name) << choice << QString::fromLatin1(report);
        };
        // The audit comes before everything else: with cash only, details and a found ledger code
        // set as well (1 + 2 + 16 + 32 + 64 = 115) it is still the audit that runs.
        row("audit", 1 | 16 | 32 | 64 | 2, "AllJournalAudit");
        row("audit of a department", 1 | 4 | 8, "DeptAudit");
        // A ticked department that is not found runs nothing, instead of falling back to a report
        // on all departments.
        row("audit of a department not found", 1 | 4, "none");
        row("cash only wins over department and ledger", 2 | 4 | 8 | 16 | 32 | 64, "CashOnly");
        row("account", 32 | 64, "Account");
        row("account, details clear", 32 | 64 | 16, "Account");
        // The ledger code counts only when it is both ticked and found. This row and the next have
        // one half each and give the report chosen without a code.
        row("ledger ticked but not found: all entries", 32 | 16, "AllEntries");
        row("found code with the box clear: all entries", 64 | 16, "AllEntries");
        row("all entries", 16, "AllEntries");
        row("summary", 0, "Summary");
        row("account and department", 4 | 8 | 16 | 32 | 64, "AccountAndDept");
        row("department", 4 | 8 | 16, "Department");
        // The choice is 4 + 8 + 32 + 64 = 108. Adding 16 for details would make it AccountAndDept,
        // as in the row two above.
        row("department summary ignores a valid code", 4 | 8 | 32 | 64, "Summary for department");
        row("department not found", 4 | 16 | 32 | 64, "none");
        row("department not found, no details", 4, "none");
    }

    void routingTable()
    {
        QFETCH(int, choice);
        QFETCH(QString, report);
        journal::RouteChoices c;
        // Each & leaves 0 or the bit itself, and any value but 0 converts to true: 108 & 64 is 64,
        // so ledgerFound is set, while 108 & 16 is 0 and details stays clear.
        c.audit = choice & 1;
        c.cashOnly = choice & 2;
        c.deptTicked = choice & 4;
        c.deptFound = choice & 8;
        c.details = choice & 16;
        c.ledgerTicked = choice & 32;
        c.ledgerFound = choice & 64;
        const journal::Route r = journal::routeOf(c);
        // The list is indexed by int(r.kind), so the names have to stand in the order of the
        // ReportKind values, counted from 0. A kind inserted in the enum needs its name at the
        // same place here.
        static const QStringList names{"AllEntries",      "Department", "Summary", "CashOnly",
                                       "AllJournalAudit", "DeptAudit",  "Account", "AccountAndDept"};
        QString got = r.runs ? names[int(r.kind)] : QStringLiteral("none");
        if (r.forDept)
            got += QStringLiteral(" for department");
        QCOMPARE(got, report);
    }
};

TV_TEST_CLASS(TestJournalSelections)
#include "tst_selections.moc"
