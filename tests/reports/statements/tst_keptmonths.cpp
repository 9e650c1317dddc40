// The statements' sums read whole months from the totals the engine keeps of the ledger lines,
// bank transactions, debtor rows, receipts and refunds to customers, and their part-months from
// the rows: the figures are the same to the
// cent as those of every line read, for periods beginning and ending mid-month, after lines are
// added, changed, moved between accounts and months, deleted and rolled back, and on an older
// book whose months its first opening fills. The reads find the kept months and the part-months'
// lines through tags.

#include "WrittenBook.h"
#include "StatementReading.h"
#include "StatementLog.h"
#include "ServerBooks.h"
#include "TestMain.h"

#include "reports/FinancialFigures.h"
#include "reports/FinancialStatements.h"
#include "ledger/AssetRecords.h"

#include "platform/db/Transaction.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <QTest>

using namespace reports;
using stmtest::amountsText;
using stmtest::readAll;
using stmtest::sumsText;
using stmtest::WrittenBook;

namespace {

// Every figure the statements read over ledger lines and bank transactions for one period, and
// the statements themselves, as text.
QString figures(const db::Database &db, const QDate &from, const QDate &to)
{
    QStringList out;
    const DateWindow windows[] = {DateWindow::period(from, to), DateWindow::upTo(to), DateWindow::before(from)};
    for (const DateWindow &w : windows) {
        for (const AccountType type : {AccountType::Income, AccountType::Expense}) {
            AccountSelection s;
            s.type = type;
            s.withPrivate = true;
            for (const AmountRule &rule : {AmountRule::summed(), AmountRule::lineByLine(),
                                           AmountRule::statementLines(true, true), AmountRule::statementLines(false, false),
                                           AmountRule{AmountRule::Base::Whole, true, AmountRule::Counted::WithBusiness,
                                                      AmountRule::Shown::BusinessNotZero}})
                out << amountsText(accountAmounts(db, 1, s, rule, w));
        }
        for (const bool cash : {false, true}) {
            AccountSetSelection set;
            set.cashLinesOnly = cash;
            const auto sums = accountSetSums(db, 1, set, w);
            out << (sums ? sumsText(sums->income) + QLatin1Char(' ') + sumsText(sums->expense) : QStringLiteral("failed"));
        }
        for (const char *code : {"200", "410", "800"})
            out << sumsText(codeSums(db, 1, QString::fromLatin1(code), w));
        const auto moves = moneyMoves(db, 1, w);
        out << (moves ? QStringLiteral("%1/%2").arg(moves->cash, 0, 'f', 2).arg(moves->drawings, 0, 'f', 2)
                      : QStringLiteral("failed"));
    }
    const auto cash = cashBalance(db, 1, from, to);
    out << (cash ? QStringLiteral("%1/%2").arg(cash->prior, 0, 'f', 2).arg(cash->period, 0, 'f', 2) : QStringLiteral("failed"));
    for (const QDate &day : {from.addDays(-1), to}) {
        const auto r = receivables(db, 1, day);
        out << (r ? QStringLiteral("owing %1/%2 receipts %3/%4 refunds %5/%6 credits %7/%8 debits %9/%10")
                        .arg(r->invoices.amount, 0, 'f', 2).arg(r->invoices.gst, 0, 'f', 2)
                        .arg(r->receipts.amount, 0, 'f', 2).arg(r->receipts.gst, 0, 'f', 2)
                        .arg(r->customerRefunds.amount, 0, 'f', 2).arg(r->customerRefunds.gst, 0, 'f', 2)
                        .arg(r->customerCredits.amount, 0, 'f', 2).arg(r->customerCredits.gst, 0, 'f', 2)
                        .arg(r->customerDebits.amount, 0, 'f', 2).arg(r->customerDebits.gst, 0, 'f', 2)
                  : QStringLiteral("failed"));
    }
    const auto gst = periodGst(db, 1, from, to);
    out << (gst ? QStringLiteral("%1/%2").arg(gst->expense, 0, 'f', 2).arg(gst->income, 0, 'f', 2) : QStringLiteral("failed"));
    for (const BankBalanceRule rule : {BankBalanceRule::TrialBalance, BankBalanceRule::AsAt}) {
        const auto banks = bankBalances(db, 1, from, to, rule);
        if (!banks) {
            out << QStringLiteral("failed");
            continue;
        }
        for (const BankBalance &b : *banks)
            out << QStringLiteral("%1 %2/%3/%4").arg(b.acctNo).arg(b.prior, 0, 'f', 2).arg(b.period, 0, 'f', 2).arg(b.balance, 0, 'f', 2);
    }
    const auto control = ledger::readDepreciationControl(db, 1);
    const auto carried = openingPosition(db, 1, from, control ? control->capital.assetSales : QString(),
                                         BankBalanceRule::TrialBalance);
    const auto tb = carried ? trialBalance(db, 1, from, to, carried->total()) : std::nullopt;
    const auto bs = balanceSheet(db, 1, from, to);
    const auto is = incomeStatement(db, 1, from, to);
    const auto rs = revenueStatement(db, 1, from, to, RevenueOptions{});
    out << (tb ? readAll(tb->lines) : QStringLiteral("no trial balance")) << (bs ? readAll(bs->lines) : QStringLiteral("no balance sheet"))
        << (is ? readAll(is->lines) : QStringLiteral("no income statement")) << (rs ? readAll(rs->lines) : QStringLiteral("no revenue statement"));
    return out.join(QLatin1Char('\n'));
}

// The periods the figures are compared over: the year, periods beginning and ending mid-month,
// one within a month, one of a single whole month, one before the books.
const QList<std::pair<QDate, QDate>> &periods()
{
    static const QList<std::pair<QDate, QDate>> list{
        {stmtest::kYearFrom, stmtest::kYearTo},          {QDate(2024, 6, 15), QDate(2025, 2, 10)},
        {QDate(2024, 9, 3), QDate(2024, 9, 27)},         {QDate(2024, 10, 1), QDate(2024, 10, 31)},
        {QDate(2024, 4, 30), QDate(2024, 6, 1)},         {QDate(2023, 4, 1), QDate(2024, 3, 31)},
        {QDate(2024, 12, 31), QDate(2025, 3, 30)}};
    return list;
}

// The figures of every period read through the kept months and from every line agree.
void keptAgreeWithLines(const db::Database &db, const char *when)
{
    for (const auto &[from, to] : periods()) {
        setReadKeptMonths(false);
        const QString lines = figures(db, from, to);
        setReadKeptMonths(true);
        const QString kept = figures(db, from, to);
        QVERIFY2(!lines.contains(QLatin1String("failed")) && !lines.contains(QLatin1String("no ")), qPrintable(lines));
        if (kept != lines) {
            const QStringList a = kept.split(QLatin1Char('\n')), b = lines.split(QLatin1Char('\n'));
            for (int i = 0; i < std::min(a.size(), b.size()); ++i)
                if (a[i] != b[i])
                    QFAIL(qPrintable(QStringLiteral("%1, %2 to %3: kept %4\nlines %5").arg(QString::fromLatin1(when))
                                         .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate), a[i], b[i])));
            QFAIL(qPrintable(QStringLiteral("%1: %2 lines against %3").arg(QString::fromLatin1(when)).arg(a.size()).arg(b.size())));
        }
    }
}

bool run(const db::Database &db, const QString &sql)
{
    if (db.exec(sql))
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(db.lastError().toString()));
    return false;
}

}  // namespace

class TestKeptMonths : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { setReadKeptMonths(true); }

    void figuresAgreeThroughEveryWrite()
    {
        WrittenBook book(QStringLiteral("I"));
        book.everyWriter();
        QVERIFY2(book.failures().isEmpty(), qPrintable(book.failures().join(QLatin1Char('\n'))));
        const db::Database &db = book.database();
        keptAgreeWithLines(db, "as written");

        // Lines added on a month's first and last days and in its middle, on an account in a
        // department, without a link code or a sense of its own, a transfer's line (counted nowhere).
        QVERIFY(run(db, QStringLiteral(
            "INSERT INTO LQACTTR (COYCODE, ACCTCODE, LINKCODE, TRANTYPE, TRANDATE, AMOUNT, BUSAMT, GSTAMT, BNKLINKNO, REASON) VALUES "
            "('1', '200', '1', 'I', '2024-09-01', 115, 115, 15, '0-0-0', ''), "
            "('1', '200', '1', 'I', '2024-09-30', 230.5, 230.5, 30.07, '1-2-3', ''), "
            "('1', '400', '', 'E', '2024-09-15', 57.5, 57.5, 7.5, '0-0-0', ''), "
            "('1', '410', '1', '', '2025-02-10', 100, 60, 7.83, '1-2-4', ''), "
            "('1', '410', '1', 'E', '2025-02-11', 0.004, 0.004, 0, '0-0-0', ''), "
            "('1', '400', '1', 'E', '2024-06-15', 99, 99, 0, '1-2-5', 'TRAN')")));
        keptAgreeWithLines(db, "after lines were added");

        // Changed amounts, a line moved to another account and month, a line's sense and its
        // cash mark changed, a transfer no longer one, lines deleted.
        QVERIFY(run(db, QStringLiteral("UPDATE LQACTTR SET AMOUNT = 345, BUSAMT = 345, GSTAMT = 45 WHERE TRANDATE = '2024-09-01' "
                                       "AND AMOUNT = 115")));
        QVERIFY(run(db, QStringLiteral("UPDATE LQACTTR SET ACCTCODE = '210', TRANDATE = '2025-01-31' WHERE AMOUNT = 230.5")));
        QVERIFY(run(db, QStringLiteral("UPDATE LQACTTR SET TRANTYPE = 'I', BNKLINKNO = '9-9-9' WHERE AMOUNT = 57.5")));
        QVERIFY(run(db, QStringLiteral("UPDATE LQACTTR SET REASON = 'CSH' WHERE REASON = 'TRAN' AND AMOUNT = 99")));
        QVERIFY(run(db, QStringLiteral("UPDATE LQACTTR SET TRANDATE = NULL WHERE TRANDATE = '2025-02-11'")));
        QVERIFY(run(db, QStringLiteral("DELETE FROM LQACTTR WHERE ROWID IN (SELECT ROWID FROM LQACTTR WHERE COYCODE = '1' "
                                       "AND ACCTCODE = '200' ORDER BY TRANDATE LIMIT 3)")));
        QVERIFY(run(db, QStringLiteral("DELETE FROM LQBNKTR WHERE ROWID = (SELECT MIN(ROWID) FROM LQBNKTR)")));
        QVERIFY(run(db, QStringLiteral("UPDATE LQBNKTR SET TRANDATE = '2024-06-15' WHERE ROWID = (SELECT MAX(ROWID) FROM LQBNKTR)")));
        // Debtor rows, receipts and refunds to customers: added mid-month, moved, changed from
        // a customer's to a supplier's, deleted.
        QVERIFY(run(db, QStringLiteral("INSERT INTO DEBTORS (COYCODE, CLICODE, ENTRYDATE, AMOUNT, GSTAMOUNT) VALUES "
                                       "('1', 'SMITH', '2024-06-20', 460, 60), ('1', 'SMITH', '2025-02-10', 115, 15)")));
        QVERIFY(run(db, QStringLiteral("UPDATE DEBTORS SET ENTRYDATE = '2024-09-03' WHERE AMOUNT = 460")));
        QVERIFY(run(db, QStringLiteral("DELETE FROM DEBTORS WHERE ROWID = (SELECT MIN(ROWID) FROM DEBTORS)")));
        QVERIFY(run(db, QStringLiteral("INSERT INTO TRANJOU (COYCODE, CLICODE, SUPPCOY, PAY_DATE, AMOUNT, GSTAMT) VALUES "
                                       "('1', 'SMITH', '', '2024-06-15', 230, 30), ('1', '', 'ACME-1', '2024-06-16', 50, 6.52)")));
        QVERIFY(run(db, QStringLiteral("UPDATE TRANJOU SET SUPPCOY = 'ACME-1' WHERE ROWID = (SELECT MIN(ROWID) FROM TRANJOU)")));
        QVERIFY(run(db, QStringLiteral("UPDATE TRANJOU SET PAY_DATE = '2025-02-01', AMOUNT = 231 WHERE AMOUNT = 230")));
        QVERIFY(run(db, QStringLiteral("INSERT INTO LQCHHDR (COYCODE, CLICODE, CHQDATE, AMOUNT, BUSAMT, GSTAMT) VALUES "
                                       "('1', 'SMITH', '2024-10-15', 23, 23, 3), ('1', '', '2024-10-16', 40, 40, 0)")));
        QVERIFY(run(db, QStringLiteral("UPDATE LQCHHDR SET CLICODE = 'SMITH' WHERE CHQDATE = '2024-10-16' AND AMOUNT = 40")));
        QVERIFY(run(db, QStringLiteral("DELETE FROM LQCHHDR WHERE CHQDATE = '2024-10-15' AND AMOUNT = 23")));
        // Customers' notes: credits and debits added on a month's first and last days, a
        // supplier's note (counted nowhere here), a note moved to another month, turned from a
        // credit into a debit, given to a supplier, deleted.
        QVERIFY(run(db, QStringLiteral("INSERT INTO LQNOTES (COYCODE, CLICODE, SUPPCODE, CRDR, CRDR_DATE, CRDRAMOUNT, GSTAMT) VALUES "
                                       "('1', 'SMITH', '', 'CR', '2024-06-01', 57.5, 7.5), "
                                       "('1', 'SMITH', '', 'DR', '2024-06-30', 23, 3), "
                                       "('1', 'JONES', '', 'CR', '2025-02-10', 11.5, 1.5), "
                                       "('1', 'JONES', '', 'DR', '2024-09-15', 46, 6), "
                                       "('1', '', 'ACME', 'CR', '2024-09-15', 115, 15)")));
        QVERIFY(run(db, QStringLiteral("UPDATE LQNOTES SET CRDR_DATE = '2025-01-31' WHERE CRDRAMOUNT = 57.5")));
        QVERIFY(run(db, QStringLiteral("UPDATE LQNOTES SET CRDR = 'DR' WHERE CRDRAMOUNT = 11.5")));
        QVERIFY(run(db, QStringLiteral("UPDATE LQNOTES SET CLICODE = '', SUPPCODE = 'ACME' WHERE CRDRAMOUNT = 46")));
        QVERIFY(run(db, QStringLiteral("UPDATE LQNOTES SET CLICODE = 'SMITH', SUPPCODE = '' WHERE CRDRAMOUNT = 115")));
        QVERIFY(run(db, QStringLiteral("DELETE FROM LQNOTES WHERE CRDRAMOUNT = 23")));
        keptAgreeWithLines(db, "after lines were changed, moved and deleted");

        // A unit that rolls back leaves the months as they were.
        setReadKeptMonths(true);
        const QString before = figures(db, stmtest::kYearFrom, stmtest::kYearTo);
        {
            db::Transaction tx(db);
            QVERIFY(tx.isActive());
            QVERIFY(run(db, QStringLiteral("UPDATE LQACTTR SET AMOUNT = AMOUNT * 2, BUSAMT = BUSAMT * 2, ACCTCODE = '400'")));
            QVERIFY(run(db, QStringLiteral("DELETE FROM LQBNKTR")));
            QVERIFY(run(db, QStringLiteral("DELETE FROM DEBTORS")));
            QVERIFY(run(db, QStringLiteral("UPDATE TRANJOU SET AMOUNT = 1")));
            QVERIFY(run(db, QStringLiteral("DELETE FROM LQNOTES")));
        }
        QCOMPARE(figures(db, stmtest::kYearFrom, stmtest::kYearTo), before);
        keptAgreeWithLines(db, "after a rollback");
    }

    // An older book, kept by a program without the months, gets them filled on its first
    // opening.
    void anOlderBookIsFilledWhenItOpens()
    {
        WrittenBook book(QStringLiteral("P"));
        book.everyWriter();
        QVERIFY2(book.failures().isEmpty(), qPrintable(book.failures().join(QLatin1Char('\n'))));
        setReadKeptMonths(false);
        const QString lines = figures(book.database(), QDate(2024, 6, 15), QDate(2025, 2, 10));
        for (const char *table : {"LEDGERMONTH", "DEBTORMONTH", "RECEIPTMONTH", "REFUNDMONTH", "CUSTNOTEMONTH"}) {
            const QString name = QString::fromLatin1(table);
            // Each trigger on SQLite; on the server, each trigger's function with its trigger.
            for (const char *on : {"_ON_INSERT", "_ON_DELETE", "_ON_UPDATE"})
                QVERIFY(run(book.database(), tvtest::onServer()
                                                 ? QStringLiteral("DROP FUNCTION ") + name + QString::fromLatin1(on) + QStringLiteral("() CASCADE")
                                                 : QStringLiteral("DROP TRIGGER ") + name + QString::fromLatin1(on)));
            QVERIFY(run(book.database(), QStringLiteral("DROP TABLE ") + name));
        }
        // Written while no months were kept.
        QVERIFY(run(book.database(), QStringLiteral("UPDATE LQACTTR SET AMOUNT = AMOUNT + 1, BUSAMT = BUSAMT + 1 "
                                                    "WHERE TRANDATE BETWEEN '2024-07-01' AND '2024-07-31'")));
        QVERIFY(run(book.database(), QStringLiteral("UPDATE DEBTORS SET AMOUNT = AMOUNT + 1 WHERE ENTRYDATE < '2024-07-31'")));
        QVERIFY(run(book.database(), QStringLiteral("UPDATE TRANJOU SET AMOUNT = AMOUNT + 1")));
        QVERIFY(run(book.database(), QStringLiteral("INSERT INTO LQNOTES (COYCODE, CLICODE, CRDR, CRDR_DATE, CRDRAMOUNT, GSTAMT) "
                                                    "VALUES ('1', 'SMITH', 'CR', '2024-06-01', 57.5, 7.5)")));
        const QString changed = figures(book.database(), QDate(2024, 6, 15), QDate(2025, 2, 10));
        QVERIFY(changed != lines);
        db::Database reopened = db::Database::open(book.dataFolder(), db::Schema::application(), false);
        QVERIFY(reopened.isOpen());
        for (const char *table : {"LEDGERMONTH", "DEBTORMONTH", "RECEIPTMONTH", "REFUNDMONTH", "CUSTNOTEMONTH"})
            QVERIFY(reopened.tableExists(QString::fromLatin1(table)));
        setReadKeptMonths(true);
        QCOMPARE(figures(reopened, QDate(2024, 6, 15), QDate(2025, 2, 10)), changed);
    }

    // A run reads the partly private GST claim of a window once, and its figures are those of
    // reads made alone: the claim of the run's profit-and-loss and balance-sheet accounts
    // sorted apart, a run's reads forgotten when it ends.
    void aRunReadsThePrivateClaimOnce()
    {
        WrittenBook book(QStringLiteral("I"));
        book.everyWriter();
        QVERIFY2(book.failures().isEmpty(), qPrintable(book.failures().join(QLatin1Char('\n'))));
        const db::Database &db = book.database();
        const auto claimReads = [](const QStringList &statements) {
            return int(std::count_if(statements.cbegin(), statements.cend(),
                                     [](const QString &sql) { return sql.contains(QLatin1String("GSTCLAIM(")); }));
        };
        for (const auto &[from, to] : periods()) {
            const QString alone = figures(db, from, to);
            tvtest::StatementLog log(db);
            QString inRun;
            {
                FiguresRun run;
                inRun = figures(db, from, to);
            }
            QCOMPARE(inRun, alone);
            // Three windows: the period, up to its end and before it.
            QCOMPARE(claimReads(log.take()), 3);
        }
        {
            tvtest::StatementLog log(db);
            const auto tb = trialBalance(db, 1, stmtest::kYearFrom, stmtest::kYearTo, 0.0);
            QVERIFY(tb.has_value());
            QCOMPARE(claimReads(log.take()), 1);
        }
        // A partly private balance-sheet expense whose lines store the whole GST: its claim
        // counts in the balance-sheet sums, not in the profit-and-loss ones, in a run too.
        AccountSetSelection pl;
        pl.use = AccountUse::ProfitAndLoss;
        const auto plBefore = accountSetSums(db, 1, pl, DateWindow::period(stmtest::kYearFrom, stmtest::kYearTo));
        QVERIFY(plBefore.has_value());
        QVERIFY(run(db, QStringLiteral(
            "INSERT INTO LQACCDET (COYCODE, ACCTCODE, FULLCODE, DESCR, LINKCODE, TYPECODE, INCLPL, GSTAPPLIES, DOMESTIC, "
            "ALLOCPER, ACTACTIVE) VALUES ('1', '870', '0-870', 'Vehicle (part private)', '0', 'EXP', 0, 1, 1, 40, 1)")));
        QVERIFY(run(db, QStringLiteral(
            "INSERT INTO LQACTTR (COYCODE, ACCTCODE, LINKCODE, TRANTYPE, TRANDATE, AMOUNT, BUSAMT, GSTAMT, BNKLINKNO, REASON) VALUES "
            "('1', '870', '0', 'E', '2024-08-12', 230, 138, 30, '0-0-0', ''), "
            "('1', '870', '0', 'E', '2024-11-03', 115, 69, 15, '1-2-9', '')")));
        for (const bool inRun : {false, true}) {
            std::optional<FiguresRun> figuresRun;
            if (inRun)
                figuresRun.emplace();
            AccountSelection bs;
            bs.type = AccountType::Expense;
            bs.use = AccountUse::BalanceSheet;
            const DateWindow year = DateWindow::period(stmtest::kYearFrom, stmtest::kYearTo);
            const auto gst = periodGst(db, 1, stmtest::kYearFrom, stmtest::kYearTo);
            const auto plAfter = accountSetSums(db, 1, pl, year);
            const auto amounts = accountAmounts(db, 1, bs, AmountRule::statementLines(true, true), year);
            QVERIFY(gst && plAfter && amounts);
            QCOMPARE(plAfter->expense.gst, plBefore->expense.gst);
            QCOMPARE(plAfter->expense.business, plBefore->expense.business);
            // 40% private: the business claims 60% of the GST stored, $18 and $9 of $30 and $15.
            const auto vehicle = std::find_if(amounts->cbegin(), amounts->cend(),
                                              [](const AccountAmount &a) { return a.acctCode == QLatin1String("870"); });
            QVERIFY(vehicle != amounts->cend());
            QCOMPARE(vehicle->amount, 138.0 + 69.0 - 18.0 - 9.0);
        }
        // A partly private line changed after a run is read by the next.
        const QString before = figures(db, stmtest::kYearFrom, stmtest::kYearTo);
        QVERIFY(run(db, QStringLiteral("UPDATE LQACTTR SET GSTAMT = GSTAMT + 10 WHERE ACCTCODE IN "
                                       "(SELECT ACCTCODE FROM LQACCDET WHERE ALLOCPER BETWEEN 1 AND 99) "
                                       "AND TRANDATE BETWEEN '2024-06-01' AND '2024-06-30'")));
        QVERIFY(figures(db, stmtest::kYearFrom, stmtest::kYearTo) != before);
        keptAgreeWithLines(db, "after a partly private line changed");
    }

    // The kept months are found by the account's codes and the months (the group's unique tag),
    // the company's months by the company and the months, and the part-months' lines by the
    // tags on the account's or the company's dates: nothing walks the ledger.
    void readsUseTheirTags()
    {
        WrittenBook book(QStringLiteral("I"));
        book.everyWriter();
        const db::Database &db = book.database();
        tvtest::StatementLog log(db);
        QVERIFY(!figures(db, QDate(2024, 6, 15), QDate(2025, 2, 10)).contains(QLatin1String("failed")));
        const QStringList statements = log.take();
        const QRegularExpression walk(
            QStringLiteral("^SCAN (LQACTTR|LEDGERMONTH|LQBNKTR|BANKMONTH|DEBTORS|DEBTORMONTH|TRANJOU|RECEIPTMONTH|LQCHHDR|REFUNDMONTH|"
                           "LQNOTES|CUSTNOTEMONTH)\\b"));
        const QRegularExpression afterOnly(QStringLiteral("^SEARCH (DEBTORS|LQINVOICE|TRANJOU|LQCHHDR|LQNOTES)\\b"));
        bool months = false, companyMonths = false, bankMonths = false, debtorMonths = false;
        for (const QString &sql : statements) {
            if (!sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
                continue;
            const QStringList plan = tvtest::queryPlan(db, sql);
            for (const QString &step : plan) {
                QVERIFY2(!walk.match(step).hasMatch(), qPrintable(step + QStringLiteral(" in ") + sql));
                // On the server, which of the indexes that narrow a read an empty book's planner
                // takes is a tie that a grown book's statistics settle (tvtest::usesTag): there
                // every read goes through an index and the kept months are read; the tags and
                // their conditions are SQLite's.
                if (db.isServer()) {
                    QVERIFY2(!step.startsWith(QLatin1String("SCAN ")) && !step.startsWith(QLatin1String("no plan")),
                             qPrintable(step + QStringLiteral(" in ") + sql));
                    months |= step.contains(QLatin1String("INDEX LEDGERMONTH_"));
                    companyMonths = months;
                    bankMonths |= step.contains(QLatin1String("INDEX BANKMONTH_"));
                    debtorMonths |= step.contains(QLatin1String("INDEX DEBTORMONTH_"));
                    continue;
                }
                // Debtor rows and invoices are read by their dates only after a day or within a
                // month (the part-months and the corrections for rows dated after the day),
                // never the books up to it.
                if (afterOnly.match(step).hasMatch())
                    QVERIFY2(!step.contains(QLatin1String("DATE<")) || step.contains(QLatin1String("DATE>")),
                             qPrintable(step + QStringLiteral(" in ") + sql));
                if (step.contains(QLatin1String("LQACTTR")) && step.startsWith(QLatin1String("SEARCH")))
                    QVERIFY2(step.contains(QLatin1String("TRANDATE>")) || step.contains(QLatin1String("TRANDATE<")),
                             qPrintable(step + QStringLiteral(" in ") + sql));
                months |= step.contains(QLatin1String("LEDGERMONTH_GROUP (COYCODE=? AND ACCTCODE=? AND MONTH>? AND MONTH<?)"));
                companyMonths |= step.contains(QLatin1String("LEDGERMONTH_COYMONTH (COYCODE=? AND MONTH>? AND MONTH<?)"));
                bankMonths |= step.contains(QLatin1String("BANKMONTH"));
                debtorMonths |= step.contains(QLatin1String("DEBTORMONTH_GROUP (COYCODE=? AND MONTH<?)"));
            }
        }
        QVERIFY(months);
        QVERIFY(companyMonths);
        QVERIFY(bankMonths);
        QVERIFY(debtorMonths);
    }
};

TV_TEST_CLASS(TestKeptMonths)

#include "tst_keptmonths.moc"
