// The main window's cash summary reads what customers owe and what suppliers are owed from the
// totals the engine keeps per company, and the range's income, expenses and receipts from the
// kept months with the part-months' rows: its figures are those of every row read, to the cent,
// for ranges beginning and ending mid-month, after rows are added, changed, moved between months
// and companies, deleted and rolled back, and on an older book whose totals its first opening
// fills. No read walks the cash journal, the debtors, the receipts or the charges of a company.

#include "AppDatabase.h"
#include "CashFixture.h"
#include "ServerBooks.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "data/CashSummary.h"
#include "data/KeptMonths.h"

#include "platform/db/Transaction.h"

#include <QRegularExpression>
#include <QTest>

using tvtest::AppDatabase;

namespace {

const char *const kKept[] = {"JOURNALMONTH", "RECEIVEDMONTH", "DEBTORTOTAL", "CREDITORTOTAL"};

// The ranges compared: a financial year, ranges beginning and ending mid-month, one within a
// month, one whole month, from a month's last day to the next but one's first, from a month's
// last day, one before the books, and one ending before it begins.
const QList<std::pair<QDate, QDate>> &ranges()
{
    static const QList<std::pair<QDate, QDate>> list{
        {QDate(2024, 4, 1), QDate(2025, 3, 31)},  {QDate(2024, 6, 15), QDate(2025, 2, 10)},
        {QDate(2024, 9, 3), QDate(2024, 9, 27)},  {QDate(2024, 10, 1), QDate(2024, 10, 31)},
        {QDate(2024, 4, 30), QDate(2024, 6, 1)},  {QDate(2024, 12, 31), QDate(2025, 3, 30)},
        {QDate(2020, 1, 1), QDate(2020, 12, 31)}, {QDate(2025, 1, 10), QDate(2024, 12, 1)},
        {QDate(2023, 1, 1), QDate(2026, 12, 31)}};
    return list;
}

// Every figure of the summary of companies 1 and 2 for a range, as text.
QString summaryText(const db::Database &db, const QDate &from, const QDate &to)
{
    QStringList out;
    for (const int coy : {1, 2}) {
        data::CashSummary s;
        db::Error error;
        if (!data::computeCashSummary(db, coy, from, to, &s, &error))
            return QStringLiteral("failed: ") + error.text;
        QStringList f;
        for (const double v : {s.bankTotal, s.income, s.incomeGst, s.expenses, s.expensesGst, s.net, s.owedByCustomers,
                               s.receivedFromCustomers, s.owedToSuppliers})
            f << QString::number(v, 'f', 2);
        out << f.join(QLatin1Char(' '));
    }
    return out.join(QStringLiteral(" | "));
}

// The summaries of every range read through the kept totals and from every row agree.
void keptAgreeWithRows(const db::Database &db, const char *when)
{
    for (const auto &[from, to] : ranges()) {
        data::setReadKeptMonths(false);
        const QString rows = summaryText(db, from, to);
        data::setReadKeptMonths(true);
        const QString kept = summaryText(db, from, to);
        QVERIFY2(!rows.startsWith(QLatin1String("failed")), qPrintable(rows));
        QVERIFY2(kept == rows, qPrintable(QStringLiteral("%1, %2 to %3:\n kept %4\n rows %5")
                                              .arg(QString::fromLatin1(when), from.toString(Qt::ISODate),
                                                   to.toString(Qt::ISODate), kept, rows)));
    }
}

bool run(const db::Database &db, const QString &sql)
{
    if (db.exec(sql))
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(db.lastError().toString()));
    return false;
}

// Rows over three years of two companies: lines of both senses on months' first, middle and
// last days, with another sense, no sense, no amount and no date; customers' and suppliers'
// receipts; debtor rows and charges with every part of their balances.
void addBook(AppDatabase &app)
{
    tvtest::addCashFixture(app);
    const db::Database &db = app.database();
    QVERIFY(run(db, QStringLiteral(
        "INSERT INTO LQACTTR (COYCODE, TRANTYPE, TRANDATE, AMOUNT, GSTAMT) VALUES "
        "('1', 'I', '2023-05-14', 460, 60), ('1', 'E', '2024-03-31', 23, 3), ('1', 'I', '2024-06-01', 115.05, 15.01), "
        "('1', 'I', '2024-06-14', 11.5, 1.5), ('1', 'I', '2024-06-15', 0.01, 0), ('1', 'E', '2024-06-30', 345, 45), "
        "('1', 'E', '2024-09-03', 57.49, 7.49), ('1', 'I', '2024-09-27', 0.004, 0), ('1', 'E', '2024-10-01', 99.99, 13.04), "
        "('1', 'E', '2024-10-31', 1.01, 0.13), ('1', 'I', '2024-12-31', 230, 30), ('1', 'I', '2025-02-10', 17.25, 2.25), "
        "('1', 'E', '2025-02-11', 80.5, 10.5), ('1', 'I', '2025-03-30', 5, 0.65), ('1', 'E', '2025-03-31', 6, 0.78), "
        "('1', 'X', '2024-07-07', 1000, 130), ('1', '', '2024-07-08', 2000, 260), ('1', 'I', '2024-07-09', 0, 0), "
        "('1', 'I', NULL, 3000, 391.3), ('2', 'E', '2024-07-07', 64, 8.35), ('2', 'I', '2024-11-30', 128, 16.7), "
        "('1', 'I', '2026-01-15', 44, 5.74)")));
    QVERIFY(run(db, QStringLiteral(
        "INSERT INTO TRANJOU (COYCODE, PAYEE, PAY_DATE, AMOUNT) VALUES "
        "('1', 'C', '2023-06-01', 70), ('1', 'C', '2024-06-15', 33.33), ('1', 'C', '2024-06-30', 66.67), "
        "('1', 'S', '2024-07-01', 12), ('1', '', '2024-07-02', 13), ('1', 'C', '2024-10-01', 45.5), "
        "('1', 'C', '2025-02-10', 19.99), ('1', 'C', '2025-02-11', 21), ('1', 'C', NULL, 500), ('1', 'C', '2024-08-08', 0), "
        "('2', 'C', '2024-09-09', 9.09)")));
    QVERIFY(run(db, QStringLiteral(
        "INSERT INTO DEBTORS (COYCODE, ENTRYDATE, AMOUNT, TOTDEBIT, AMTPAID, TOTCREDIT, WROFF, REFUND) VALUES "
        "('1', '2023-07-01', 1150, 0, 1150, 0, 0, 0), ('1', '2024-08-01', 575.55, 11.11, 100, 22.22, 0, 5.05), "
        "('1', '2024-11-11', 230, 0, 0, 0, 50, 0), ('2', '2024-05-05', 99.95, 0, 0, 0, 0, 0)")));
    QVERIFY(run(db, QStringLiteral(
        "INSERT INTO CREDITORS (COYCODE, ENTRYDATE, AMOUNT, TOTCREDIT, TOTDEBIT, AMTPAID) VALUES "
        "('1', '2023-08-01', 805, 0, 0, 805), ('1', '2024-09-09', 1234.56, 34.56, 10.01, 600), "
        "('1', '2025-01-20', 45, 0, 0, 0), ('2', '2024-05-05', 17.17, 0, 0, 0)")));
}

}  // namespace

class TestKeptSummary : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { data::setReadKeptMonths(true); }

    void figuresAgreeThroughEveryWrite()
    {
        AppDatabase app;
        addBook(app);
        const db::Database &db = app.database();
        keptAgreeWithRows(db, "as written");
        // The fixture's own figures, read through the kept totals.
        data::CashSummary s;
        db::Error error;
        QVERIFY(data::computeCashSummary(db, 1, QDate(2024, 4, 1), QDate(2024, 4, 30), &s, &error));
        QCOMPARE(s.income, 345.10);
        QCOMPARE(s.expenses, 57.50);
        QCOMPARE(s.receivedFromCustomers, 100.0);
        // A date box left empty: the range holds nothing; the totals stand.
        for (const auto &[from, to] : {std::pair{QDate(), QDate(2025, 3, 31)}, std::pair{QDate(2024, 4, 1), QDate()}}) {
            data::CashSummary empty;
            QVERIFY(data::computeCashSummary(db, 1, from, to, &empty, &error));
            QCOMPARE(empty.income + empty.incomeGst + empty.expenses + empty.expensesGst + empty.receivedFromCustomers, 0.0);
            QCOMPARE(empty.owedByCustomers, s.owedByCustomers);
            QCOMPARE(empty.owedToSuppliers, s.owedToSuppliers);
        }

        // Changed amounts, lines moved to other months, to the other sense, to another company,
        // out of the senses and out of the dates; receipts changed to a supplier's and back,
        // moved and deleted; debtor rows and charges paid, moved to another company and deleted.
        QVERIFY(run(db, QStringLiteral("UPDATE LQACTTR SET AMOUNT = 116.15, GSTAMT = 15.15 WHERE TRANDATE = '2024-06-01'")));
        QVERIFY(run(db, QStringLiteral("UPDATE LQACTTR SET TRANDATE = '2024-11-15' WHERE TRANDATE = '2024-06-30'")));
        QVERIFY(run(db, QStringLiteral("UPDATE LQACTTR SET TRANDATE = '2024-09-30' WHERE TRANDATE = '2024-10-01'")));
        QVERIFY(run(db, QStringLiteral("UPDATE LQACTTR SET TRANTYPE = 'E' WHERE TRANDATE = '2024-12-31'")));
        QVERIFY(run(db, QStringLiteral("UPDATE LQACTTR SET COYCODE = '2' WHERE TRANDATE = '2025-02-10'")));
        QVERIFY(run(db, QStringLiteral("UPDATE LQACTTR SET TRANTYPE = 'I' WHERE TRANTYPE = 'X'")));
        QVERIFY(run(db, QStringLiteral("UPDATE LQACTTR SET TRANTYPE = 'X' WHERE TRANDATE = '2025-03-30'")));
        QVERIFY(run(db, QStringLiteral("UPDATE LQACTTR SET TRANDATE = NULL WHERE TRANDATE = '2025-03-31'")));
        QVERIFY(run(db, QStringLiteral("UPDATE LQACTTR SET TRANDATE = '2024-08-20' WHERE TRANDATE IS NULL AND AMOUNT = 3000")));
        QVERIFY(run(db, QStringLiteral("DELETE FROM LQACTTR WHERE TRANDATE IN ('2024-06-14', '2024-10-31')")));
        QVERIFY(run(db, QStringLiteral("UPDATE TRANJOU SET PAYEE = 'S' WHERE PAY_DATE = '2024-06-30'")));
        QVERIFY(run(db, QStringLiteral("UPDATE TRANJOU SET PAYEE = 'C' WHERE PAY_DATE = '2024-07-01'")));
        QVERIFY(run(db, QStringLiteral("UPDATE TRANJOU SET PAY_DATE = '2024-12-01', AMOUNT = 46.5 WHERE PAY_DATE = '2024-10-01'")));
        QVERIFY(run(db, QStringLiteral("UPDATE TRANJOU SET AMOUNT = 8 WHERE PAY_DATE = '2024-08-08'")));
        QVERIFY(run(db, QStringLiteral("DELETE FROM TRANJOU WHERE PAY_DATE = '2025-02-11'")));
        QVERIFY(run(db, QStringLiteral("UPDATE DEBTORS SET AMTPAID = 300, WROFF = 10 WHERE ENTRYDATE = '2024-08-01'")));
        QVERIFY(run(db, QStringLiteral("UPDATE DEBTORS SET COYCODE = '2' WHERE ENTRYDATE = '2024-11-11'")));
        QVERIFY(run(db, QStringLiteral("DELETE FROM DEBTORS WHERE ENTRYDATE = '2023-07-01'")));
        QVERIFY(run(db, QStringLiteral("UPDATE CREDITORS SET AMTPAID = 1210.01 WHERE ENTRYDATE = '2024-09-09'")));
        QVERIFY(run(db, QStringLiteral("UPDATE CREDITORS SET COYCODE = '2', TOTDEBIT = 1.5 WHERE ENTRYDATE = '2025-01-20'")));
        QVERIFY(run(db, QStringLiteral("DELETE FROM CREDITORS WHERE ENTRYDATE = '2023-08-01'")));
        keptAgreeWithRows(db, "after rows were changed, moved and deleted");

        // The program's own writes through a table cursor move the totals as SQL does.
        app.insert(QStringLiteral("LQACTTR"), {{"COYCODE", "1"}, {"TRANTYPE", "E"}, {"AMOUNT", 12.34}, {"GSTAMT", 1.61},
                                               {"TRANDATE", QDate(2024, 10, 16)}});
        app.insert(QStringLiteral("TRANJOU"), {{"COYCODE", "1"}, {"PAYEE", "C"}, {"AMOUNT", 56.78},
                                               {"PAY_DATE", QDate(2024, 10, 16)}});
        app.insert(QStringLiteral("DEBTORS"), {{"COYCODE", "1"}, {"AMOUNT", 90.12}, {"AMTPAID", 0.12}});
        app.insert(QStringLiteral("CREDITORS"), {{"COYCODE", "1"}, {"AMOUNT", 34.56}, {"TOTCREDIT", 4.56}});
        app.update(QStringLiteral("DEBTORS"), QStringLiteral("AMOUNT = ?"), {90.12}, {{"AMTPAID", 90.12}});
        keptAgreeWithRows(db, "after the program's writes");

        // A unit that rolls back leaves the totals as they were.
        const QString before = summaryText(db, QDate(2024, 6, 15), QDate(2025, 2, 10));
        {
            db::Transaction tx(db);
            QVERIFY(tx.isActive());
            QVERIFY(run(db, QStringLiteral("UPDATE LQACTTR SET AMOUNT = AMOUNT * 2, TRANDATE = '2024-07-15'")));
            QVERIFY(run(db, QStringLiteral("DELETE FROM TRANJOU WHERE PAYEE = 'C'")));
            QVERIFY(run(db, QStringLiteral("UPDATE DEBTORS SET AMOUNT = 1")));
            QVERIFY(run(db, QStringLiteral("DELETE FROM CREDITORS")));
            QVERIFY(summaryText(db, QDate(2024, 6, 15), QDate(2025, 2, 10)) != before);
        }
        QCOMPARE(summaryText(db, QDate(2024, 6, 15), QDate(2025, 2, 10)), before);
        keptAgreeWithRows(db, "after a rollback");
    }

    // An older book, kept by a program without these totals, gets them made and filled on its
    // first opening.
    void anOlderBookIsFilledWhenItOpens()
    {
        AppDatabase app;
        addBook(app);
        const db::Database &db = app.database();
        for (const char *table : kKept) {
            const QString name = QString::fromLatin1(table);
            for (const char *on : {"_ON_INSERT", "_ON_DELETE", "_ON_UPDATE"})
                QVERIFY(run(db, tvtest::onServer()
                                    ? QStringLiteral("DROP FUNCTION ") + name + QString::fromLatin1(on) + QStringLiteral("() CASCADE")
                                    : QStringLiteral("DROP TRIGGER ") + name + QString::fromLatin1(on)));
            QVERIFY(run(db, QStringLiteral("DROP TABLE ") + name));
        }
        // Written while nothing was kept.
        QVERIFY(run(db, QStringLiteral("UPDATE LQACTTR SET AMOUNT = AMOUNT + 1 WHERE TRANDATE BETWEEN '2024-07-01' AND '2024-12-31'")));
        QVERIFY(run(db, QStringLiteral("UPDATE TRANJOU SET AMOUNT = AMOUNT + 1")));
        QVERIFY(run(db, QStringLiteral("UPDATE DEBTORS SET AMTPAID = 0")));
        QVERIFY(run(db, QStringLiteral("UPDATE CREDITORS SET AMTPAID = 0")));
        data::setReadKeptMonths(false);
        const QString rows = summaryText(db, QDate(2024, 6, 15), QDate(2025, 2, 10));
        db::Database reopened = db::Database::open(app.dataFolder(), db::Schema::application(), false);
        QVERIFY(reopened.isOpen());
        for (const char *table : kKept)
            QVERIFY2(reopened.tableExists(QString::fromLatin1(table)), table);
        data::setReadKeptMonths(true);
        QCOMPARE(summaryText(reopened, QDate(2024, 6, 15), QDate(2025, 2, 10)), rows);
        // And kept from then on.
        QVERIFY(run(reopened, QStringLiteral("UPDATE DEBTORS SET AMTPAID = 1")));
        QVERIFY(run(reopened, QStringLiteral("DELETE FROM LQACTTR WHERE TRANDATE = '2024-09-03'")));
        keptAgreeWithRows(reopened, "after the first opening");
    }

    // On a book without planner statistics the summary reads the kept totals by their groups'
    // tag and the part-months' rows through the company's dates: nothing walks a table or a
    // company's rows.
    void readsWalkNoCompany()
    {
        AppDatabase app;
        addBook(app);
        const db::Database &db = app.database();
        tvtest::StatementLog log(db);
        for (const auto &[from, to] : ranges())
            QVERIFY(!summaryText(db, from, to).startsWith(QLatin1String("failed")));
        const QStringList statements = log.take();
        const QStringList walks = tvtest::companyWalks(db, statements);
        QVERIFY2(walks.isEmpty(), qPrintable(walks.join(QLatin1Char('\n'))));
        const QRegularExpression walk(QStringLiteral("^SCAN (LQACTTR|DEBTORS|TRANJOU|CREDITORS|%1)\\b")
                                          .arg(QStringList{std::begin(kKept), std::end(kKept)}.join(QLatin1Char('|'))));
        QStringList tags;
        for (const QString &sql : statements) {
            if (!sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
                continue;
            QVERIFY2(!sql.contains(QLatin1String("FROM DEBTORS")) && !sql.contains(QLatin1String("FROM CREDITORS")),
                     qPrintable(sql));
            for (const QString &step : tvtest::queryPlan(db, sql)) {
                QVERIFY2(!walk.match(step).hasMatch(), qPrintable(step + QStringLiteral(" in ") + sql));
                tags << step;
            }
        }
        if (db.isServer())
            return;
        const QString plans = tags.join(QLatin1Char('\n'));
        for (const char *used : {"JOURNALMONTH_GROUP (COYCODE=? AND MONTH>? AND MONTH<?)", "RECEIVEDMONTH_GROUP (COYCODE=? AND MONTH>? AND MONTH<?)",
                                 "DEBTORTOTAL_GROUP (COYCODE=?)", "CREDITORTOTAL_GROUP (COYCODE=?)",
                                 "LQACTTR_COYDATE (COYCODE=? AND TRANDATE>? AND TRANDATE<?)",
                                 "TRANJOU_COYPAYDATE (COYCODE=? AND PAY_DATE>? AND PAY_DATE<?)"})
            QVERIFY2(plans.contains(QLatin1String(used)), qPrintable(QString::fromLatin1(used) + QStringLiteral(" not in\n") + plans));
    }
};

TV_TEST_CLASS(TestKeptSummary)
#include "tst_keptsummary.moc"
