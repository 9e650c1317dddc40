// The program's frequent reads and what SQLite's planner makes of them. Each case does what the
// program does (opens a window, runs a routine) on a small book, and every statement it runs on
// the case's table must find its rows through an index (a tag or the record number) and never
// scan the table or sort what it read; the tag the case names must be among those used. A
// change that drops a tag, or a read that stops using one, fails here rather than on a large
// book.

#include "BankingFixture.h"
#include "ScreenScript.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "banking/BankEntry.h"
#include "banking/BankRows.h"
#include "banking/BankStatement.h"
#include "banking/LQBankRec.h"
#include "banking/LQBankTran.h"
#include "banking/LQBankTransView.h"
#include "banking/Reconciliation.h"
#include "banking/StatementImport.h"
#include "creditors/AgeingRun.h"
#include "creditors/SupplierOps.h"
#include "data/CashSummary.h"
#include "payments/PaymentHeader.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace bankingtest;

namespace {

struct PlanCase {
    const char *name;
    const char *table;
    QStringList tags;  // each used by some statement on the table
    std::function<void(tvtest::AppDatabase &)> action;
};

// A small book: rows on both accounts, a payment's cheque with its header, a transfer, supplier
// charges, receipts and debtors.
void seedBook(tvtest::AppDatabase &app)
{
    seedCompany(app);
    for (int i = 1; i <= 60; ++i)
        app.insert(QStringLiteral("LQBNKTR"),
                   {{"COYCODE", 1}, {"BANKLINK", kAnzLink}, {"BANKACCT", kAnzAcct}, {"BANKCODE", "ANZ"},
                    {"TRANDATE", QDate(2024, 4, 1).addDays(i)}, {"TRANNUM", 10 + i}, {"TRANTYPE", "DEP"},
                    {"AMOUNT", 10.0 * i}, {"REASON", "Sales"}, {"RECONCILED", i % 2}});
    app.insert(QStringLiteral("LQBNKTR"), {{"COYCODE", 1}, {"BANKLINK", kAnzLink}, {"BANKACCT", kAnzAcct},
                                            {"TRANDATE", QDate(2024, 5, 1)}, {"TRANNUM", 501}, {"TRANTYPE", "CHQ"},
                                            {"AMOUNT", -40.0}, {"REASON", "Cheque No : 501"}});
    app.insert(QStringLiteral("LQCHHDR"), {{"COYCODE", "1"}, {"TRANNUM", 501}, {"ACCTCODE", kAnzAcct}});
    for (const QString &link : {kAnzLink, kAsbLink})
        app.insert(QStringLiteral("LQBNKTR"),
                   {{"COYCODE", 1}, {"BANKLINK", link}, {"TRANDATE", QDate(2024, 5, 2)}, {"TRANNUM", 90},
                    {"TRANTYPE", "TR"}, {"AMOUNT", link == kAnzLink ? -5.0 : 5.0}, {"TRANREF", "ANZ-T90"}});
    app.insert(QStringLiteral("LQSUPP"), {{"COYNO", 1}, {"SUPPCODE", "ACME"}, {"SUPPCOY", "1-ACME"}, {"BUSNAME", "Acme"}});
    app.insert(QStringLiteral("CREDITORS"), {{"INVSUPCOY", "C1-ACME-1"}, {"SUPPCODE", "ACME"}, {"COYCODE", "1"},
                                             {"DUEDATE", QDate(2024, 5, 1)}, {"AMOUNT", 70.0}});
    app.insert(QStringLiteral("TRANJOU"), {{"COYCODE", "1"}, {"PAYEE", "C"}, {"PAY_DATE", QDate(2024, 5, 1)},
                                           {"AMOUNT", 12.0}});
    app.insert(QStringLiteral("DEBTORS"), {{"COYCODE", "1"}, {"AMOUNT", 30.0}});
}

qint64 rowOf(tvtest::AppDatabase &app, qint64 tranNum, const QString &link = kAnzLink)
{
    return recNoOf(app, QStringLiteral("LQBNKTR"), QStringLiteral("BANKLINK = ? AND TRANNUM = ?"), {link, tranNum});
}

// The main window's totals of a range: its whole months from the kept months, the days at
// either end from the rows.
void cashSummary(tvtest::AppDatabase &app)
{
    data::CashSummary s;
    db::Error e;
    QVERIFY(data::computeCashSummary(app.database(), 1, QDate(2024, 4, 15), QDate(2025, 3, 20), &s, &e));
}

const QList<PlanCase> &cases()
{
    static const QList<PlanCase> list{
        {"banking window: last and first page", "LQBNKTR", {"BANKDATE"},
         [](tvtest::AppDatabase &) {
             tvtest::ScreenScript script;
             TLQBankTransViewForm form;
             form.iCoyCode = 1;
             tvtest::showForm(form);
             QTest::keyClick(form.DBGrid1, Qt::Key_Home, Qt::ControlModifier);
             for (int i = 0; i < 55; ++i)
                 form.BankTranTable.next();
         }},
        {"bank transaction window: its pages and a save", "LQBNKTR", {"BANKDATE"},
         [](tvtest::AppDatabase &) {
             tvtest::ScreenScript script;
             TLQBankTranForm form;
             form.iCoyCode = 1;
             tvtest::showForm(form);
             for (int i = 0; i < 55; ++i)
                 form.BankTranTable.prior();
         }},
        {"reconciliation: the list, a tick, a new statement date", "LQBNKTR", {"BANKDATE"},
         [](tvtest::AppDatabase &) {
             tvtest::ScreenScript script;
             TLQBankRecForm form;
             form.iCoyCode = 1;
             tvtest::showForm(form);
             form.StatementDateEdit->setDate(QDate(2024, 5, 31));
             form.TickBtn->click();
             form.StatementDateEdit->setDate(QDate(2024, 5, 20));
         }},
        // The reconciled balance is the account's kept total, not a sum of its ticked rows.
        {"reconciliation: its reconciled balance", "RECONTOTAL", {"GROUP"},
         [](tvtest::AppDatabase &) {
             tvtest::ScreenScript script;
             TLQBankRecForm form;
             form.iCoyCode = 1;
             tvtest::showForm(form);
         }},
        {"a tick confirms its payment", "LQCHHDR", {"COYTRANNUM"},
         [](tvtest::AppDatabase &app) { QVERIFY(banking::setReconciled(app.database(), rowOf(app, 501), true).ok); }},
        {"entries of the same day", "LQBNKTR", {"BANKDATE"},
         [](tvtest::AppDatabase &app) {
             banking::BankEntry e;
             e.coyCode = 1;
             e.bankLink = kAnzLink;
             e.date = QDate(2024, 4, 5);
             e.amount = 40.0;
             e.purpose = QStringLiteral("200");
             banking::checkBankEntry(app.database(), e);
         }},
        {"statement lines already in the account", "LQBNKTR", {"BANKDATE"},
         [](tvtest::AppDatabase &app) {
             banking::ImportLine deposit;
             deposit.line.date = QDate(2024, 4, 5);
             deposit.line.amount = 40.0;
             deposit.line.payee = QStringLiteral("Sales");
             banking::ImportLine cheque = deposit;
             cheque.kind = banking::LineKind::Cheque;
             cheque.chequeNo = 501;
             banking::linesAlreadyIn(app.database(), kAnzLink, {deposit, cheque});
         }},
        {"the other row of a transfer", "LQBNKTR", {"TRANREFCOY"},
         [](tvtest::AppDatabase &app) { banking::deleteRefusal(app.database(), rowOf(app, 90)); }},
        {"a payment's bank row by its number", "LQBNKTR", {"BANKNUM"},
         [](tvtest::AppDatabase &app) {
             payments::PaymentBankEntry e;
             e.coyCode = 1;
             e.bankLink = kAnzLink;
             e.tranNum = 501;
             e.date = QDate(2024, 5, 1);
             e.amount = 40.0;
             e.reason = QStringLiteral("Cheque No : 501");
             QVERIFY(payments::writePaymentBankTransaction(app.database(), e, payments::MissingBankRow::Leave).ok);
         }},
        {"a payment number in use", "LQCHHDR", {"COYTRANNUM"},
         [](tvtest::AppDatabase &app) { QVERIFY(payments::paymentHasNumber(app.database(), 1, 501)); }},
        {"the bank statement of a month", "LQBNKTR", {"ACCTDATE"},
         [](tvtest::AppDatabase &app) {
             banking::computeBankStatement(app.database(), 1, kAnzAcct, QDate(2024, 5, 1), QDate(2024, 5, 31));
         }},
        {"the bank statement's opening months", "BANKMONTH", {"GROUP"},
         [](tvtest::AppDatabase &app) {
             banking::computeBankStatement(app.database(), 1, kAnzAcct, QDate(2024, 5, 10), QDate(2024, 5, 31));
         }},
        {"the main window's income and expenses", "LQACTTR", {"COYDATE"},
         cashSummary},
        {"the main window's receipts", "TRANJOU", {"COYPAYDATE"},
         cashSummary},
        {"the main window's income and expenses: whole months", "JOURNALMONTH", {"GROUP"},
         cashSummary},
        {"the main window's receipts: whole months", "RECEIVEDMONTH", {"GROUP"},
         cashSummary},
        {"the main window's debtors", "DEBTORTOTAL", {"GROUP"},
         cashSummary},
        {"the main window's creditors", "CREDITORTOTAL", {"GROUP"},
         cashSummary},
        {"the aged creditors run: charges", "CREDITORS", {"COYSUPOWING"},
         [](tvtest::AppDatabase &app) {
             QString key;
             QVERIFY(creditors::buildAgedCreditorsRun(app.database(), 1, QDate(2024, 6, 30), &key).ok);
         }},
        {"the aged creditors run: suppliers", "LQSUPP", {"COYSUPP"},
         [](tvtest::AppDatabase &app) {
             QString key;
             QVERIFY(creditors::buildAgedCreditorsRun(app.database(), 1, QDate(2024, 6, 30), &key).ok);
         }},
        {"the supplier control centre", "SUPPLIEROWED", {"GROUP"},
         [](tvtest::AppDatabase &) {
             tvtest::ScreenScript script;
             TSupplierOpsForm form;
             form.iCoyCode = 1;
             tvtest::showForm(form);
             form.close();
         }},
    };
    return list;
}

}  // namespace

class TestQueryPlans : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void frequentReadsUseTheirTags_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < cases().size(); ++i)
            QTest::newRow(cases()[i].name) << i;
    }
    void frequentReadsUseTheirTags()
    {
        QFETCH(int, index);
        const PlanCase &c = cases()[index];
        tvtest::AppDatabase app;
        seedBook(app);
        QStringList statements;
        {
            tvtest::StatementLog log(app.database());
            c.action(app);
            statements = log.take();
        }
        // A cursor's statements name the table as the engine spells it (in lower case on a server).
        const QRegularExpression onTable(QStringLiteral("\\b\"?%1\"?\\b").arg(QLatin1String(c.table)),
                                         QRegularExpression::CaseInsensitiveOption);
        QStringList used;
        QList<QStringList> plans;
        int checked = 0;
        for (const QString &sql : statements) {
            if (!onTable.match(sql).hasMatch() || sql.startsWith(QLatin1String("INSERT")))
                continue;
            ++checked;
            const QStringList plan = tvtest::queryPlan(app.database(), sql);
            const QString why = sql + QStringLiteral("\n  ") + plan.join(QStringLiteral("\n  "));
            // Only a page read from an end of an unranged cursor may walk a table, and it stops
            // after its LIMIT.
            const bool pageFromAnEnd = !sql.contains(QLatin1String(" WHERE ")) && sql.contains(QLatin1String(" LIMIT "));
            // A sum over a subquery's rows (the kept months and the part-months' lines) walks
            // what the subquery read, no table.
            QStringList subqueries;
            static const QRegularExpression subquery(QStringLiteral("^(CO-ROUTINE|MATERIALIZE) (\\S+)"));
            for (const QString &line : plan)
                if (const auto m = subquery.match(line); m.hasMatch())
                    subqueries << QStringLiteral("SCAN ") + m.captured(2);
            for (const QString &line : plan) {
                QVERIFY2(!line.startsWith(QLatin1String("SCAN ")) || pageFromAnEnd || subqueries.contains(line.trimmed()),
                         qPrintable(QStringLiteral("scans: ") + why));
                // A report's read may order rows of equal leading keys among themselves (a few
                // rows at a time); nothing else may sort.
                const bool sortsTies = line.contains(QLatin1String("RIGHT PART OF ORDER BY"))
                                       && !sql.contains(QLatin1String(" LIMIT "));
                QVERIFY2(!line.contains(QLatin1String("TEMP B-TREE")) || sortsTies,
                         qPrintable(QStringLiteral("sorts: ") + why));
            }
            used << plan;
            plans << plan;
            qDebug().noquote() << why;
        }
        QVERIFY2(checked > 0, "the action ran no statement on the table");
        for (const QString &tag : c.tags) {
            const QString index = QLatin1String(c.table) + QLatin1Char('_') + tag;
            QVERIFY2(std::any_of(plans.cbegin(), plans.cend(),
                                 [&](const QStringList &plan) { return tvtest::usesTag(app.database(), plan, index); }),
                     qPrintable(index + QStringLiteral(" is not used:\n") + used.join(QLatin1Char('\n'))));
        }
    }
};

TV_TEST_CLASS(TestQueryPlans)
#include "tst_queryplans.moc"
