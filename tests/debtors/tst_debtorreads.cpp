// The debtor reads a user meets most, run through their routines on a book without planner
// statistics (as a young book is, and as any book is where a table grew since it was analysed):
// what one customer's statement reads stays on that customer's rows, and the company-wide
// reports find each row they join by its key, never by walking the company again per row.

#include "DebtorFixture.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "debtors/CustomerDebt.h"
#include "debtors/DebtorAgeing.h"
#include "debtors/OutstandingInvoices.h"
#include "debtors/Statements.h"

#include <QTest>

using tvtest::DebtorFixture;

namespace {

const QDate kStatementDate(2025, 3, 31);

QString joined(const QStringList &lines) { return lines.join(QLatin1Char('\n')); }

// Every plan line of the statements, one text.
QString plansOf(const db::Database &db, const QStringList &statements)
{
    QStringList out;
    for (const QString &sql : statements)
        out << tvtest::queryPlan(db, sql);
    return joined(out);
}

// Whether the statements read through the tag. On SQLite the tag is named in their plans. On the
// server, where an empty test book's planner weighs every index that narrows a read the same
// (which one it takes is a tie that a grown book's statistics settle), every statement with a
// plan goes through an index and walks no whole table (tvtest::usesTag).
bool readsThrough(const db::Database &db, const QStringList &statements, const QString &tag)
{
    if (!db.isServer())
        return plansOf(db, statements).contains(QStringLiteral("INDEX ") + tag);
    for (const QString &sql : statements) {
        const QString head = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
        if (head != QLatin1String("SELECT") && head != QLatin1String("WITH"))
            continue;
        if (!tvtest::usesTag(db, tvtest::queryPlan(db, sql), tag))
            return false;
    }
    return true;
}

}  // namespace

class TestDebtorReads : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Previewed, printed or e-mailed, a statement reads its customer and that customer's
    // invoices, receipts, write-offs and notes through the tags on company, customer and date.
    void oneStatementReadsOneCustomer_data()
    {
        QTest::addColumn<bool>("itemise");
        QTest::addColumn<bool>("after");
        QTest::newRow("to the date") << false << false;
        QTest::newRow("to the date, itemised") << true << false;
        QTest::newRow("after the date, itemised") << true << true;
    }
    void oneStatementReadsOneCustomer()
    {
        QFETCH(bool, itemise);
        QFETCH(bool, after);
        DebtorFixture app;
        app.addJones();
        tvtest::StatementLog log(app.database());
        debtors::StatementCustomer customer;
        debtors::CustomerDebt debt;
        db::Error error;
        QVERIFY(debtors::readStatementCustomer(app.database(), 1, QStringLiteral("JONES"), customer, &error));
        QVERIFY(customer.found);
        QStringList statements = log.take();
        QVERIFY2(debtors::readCustomerDebt(app.database(), {1, QStringLiteral("JONES"), kStatementDate, after}, itemise,
                                           debt, &error),
                 qPrintable(error.toString()));
        QVERIFY(!debt.invoices.isEmpty());
        const QStringList debtStatements = log.take();
        // The debt is read in date order from the tags themselves.
        const QString debtPlans = plansOf(app.database(), debtStatements);
        QVERIFY2(!debtPlans.contains(QStringLiteral("TEMP B-TREE")), qPrintable(debtPlans));
        statements << debtStatements;
        const QStringList walks = tvtest::companyWalks(app.database(), statements);
        QVERIFY2(walks.isEmpty(), qPrintable(walks.join(QLatin1Char('\n'))));
        const QString plans = plansOf(app.database(), statements);
        QStringList tags{"CLIENTS_COYCLICODE", "CLIWIP_CLIENTCOY", "DEBTORS_COYCLIDUE", "LQINVOICE_INVCLICOY",
                         "TRANJOU_COYCLIPAY"};
        if (itemise)
            tags << "WRITEOFF_COYCLIDATE" << "LQNOTES_COYCLIDATE";
        for (const QString &tag : std::as_const(tags))
            QVERIFY2(readsThrough(app.database(), statements, tag), qPrintable(tag + QLatin1Char('\n') + plans));
    }

    // The outstanding invoices report walks the company's debtor rows once in due-date order and
    // finds each row's customer by the customer key.
    void outstandingReportFindsNamesByKey()
    {
        DebtorFixture app;
        app.addJones();
        tvtest::StatementLog log(app.database());
        QList<debtors::OutstandingInvoice> rows;
        QVERIFY(debtors::readOutstandingInvoices(app.database(), 1, rows));
        QVERIFY(!rows.isEmpty());
        const QString plans = plansOf(app.database(), log.take());
        QVERIFY2(plans.contains(QStringLiteral("INDEX DEBTORS_COYDUEDATE (COYCODE=?)")), qPrintable(plans));
        QVERIFY2(plans.contains(QStringLiteral("INDEX CLIENTS_CLIENTCOY (CLIENTCOY=?)")), qPrintable(plans));
        QVERIFY2(!plans.contains(QStringLiteral("CLIENTS_COYCODE")), qPrintable(plans));
        QVERIFY2(!plans.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plans));
    }

    // The aged run reads the company's debtor rows and receipts by their company-and-date tags,
    // finds the invoice a receipt pays by its key, and its customers by their codes.
    void ageingRunReadsEachTableOnce()
    {
        DebtorFixture app;
        app.addJones();
        tvtest::StatementLog log(app.database());
        QString key;
        QVERIFY(debtors::buildAgedDebtorsRun(app.database(), 1, kStatementDate, debtors::AgeingDate::DueDate, &key));
        const QStringList statements = log.take();
        const QString plans = plansOf(app.database(), statements);
        for (const char *tag : {"DEBTORS_COYDUEDATE", "TRANJOU_COYPAYDATE", "DEBTORS_INVCLILNK"})
            QVERIFY2(readsThrough(app.database(), statements, QLatin1String(tag)), qPrintable(tag + QLatin1Char('\n') + plans));
        // Nothing but the company's debtor rows and receipts walks the company: on SQLite through
        // their two tags, on the server through a tag of their company (a tie, as above).
        for (const QString &walk : tvtest::companyWalks(app.database(), statements))
            QVERIFY2(walk.contains(QStringLiteral("COYDUEDATE")) || walk.contains(QStringLiteral("COYPAYDATE"))
                         || (app.database().isServer()
                             && (walk.startsWith(QLatin1String("SEARCH D USING INDEX DEBTORS_"))
                                 || walk.startsWith(QLatin1String("SEARCH P USING INDEX TRANJOU_")))),
                     qPrintable(walk));
    }
};

TV_TEST_CLASS(TestDebtorReads)
#include "tst_debtorreads.moc"
