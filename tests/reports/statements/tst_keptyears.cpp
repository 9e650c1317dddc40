// Windows of several years read their whole years from the totals the engine keeps of the
// ledger lines by year, and only the months at either end from the kept months: every ledger
// figure over such windows is the same to the cent as through the months alone and as from
// every line, after lines of earlier years are added, moved across a year's end, changed and
// deleted; the kept years are read through their tag on a book without planner statistics.

#include "WrittenBook.h"
#include "StatementLog.h"
#include "StatementReading.h"
#include "TestMain.h"

#include "reports/FinancialFigures.h"

#include <QRegularExpression>
#include <QTest>

using namespace reports;
using stmtest::amountsText;
using stmtest::sumsText;
using stmtest::WrittenBook;

namespace {

// The windows: several whole years with months at both ends, whole years only, years from the
// start of the books, before a day, up to a day, and within one year.
QList<DateWindow> windows()
{
    return {DateWindow::period(QDate(2021, 11, 15), QDate(2025, 2, 10)), DateWindow::period(QDate(2022, 1, 1), QDate(2023, 12, 31)),
            DateWindow::period(QDate(2021, 12, 1), QDate(2024, 1, 31)),  DateWindow::before(QDate(2024, 4, 1)),
            DateWindow::upTo(QDate(2025, 3, 31)),                        DateWindow::upTo(QDate(2023, 12, 31)),
            DateWindow::period(QDate(2023, 2, 1), QDate(2023, 11, 30))};
}

QString figures(const db::Database &db)
{
    QStringList out;
    for (const DateWindow &w : windows()) {
        for (const AccountType type : {AccountType::Income, AccountType::Expense}) {
            AccountSelection s;
            s.type = type;
            s.withPrivate = true;
            for (const AmountRule &rule : {AmountRule::summed(), AmountRule::lineByLine(), AmountRule::statementLines(true, true)})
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
    return out.join(QLatin1Char('\n'));
}

void yearsAgree(const db::Database &db, const char *when)
{
    setReadKeptMonths(false);
    const QString lines = figures(db);
    setReadKeptMonths(true);
    setReadKeptYears(false);
    const QString months = figures(db);
    setReadKeptYears(true);
    const QString years = figures(db);
    QVERIFY2(!lines.contains(QLatin1String("failed")), qPrintable(lines));
    QVERIFY2(months == lines, qPrintable(QStringLiteral("%1: months\n%2\nlines\n%3").arg(QLatin1String(when), months, lines)));
    QVERIFY2(years == lines, qPrintable(QStringLiteral("%1: years\n%2\nlines\n%3").arg(QLatin1String(when), years, lines)));
}

bool run(const db::Database &db, const QString &sql)
{
    if (db.exec(sql))
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(db.lastError().toString()));
    return false;
}

}  // namespace

class TestKeptYears : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        setReadKeptMonths(true);
        setReadKeptYears(true);
    }

    void figuresAgreeThroughTheYears()
    {
        WrittenBook book(QStringLiteral("I"));
        book.everyWriter();
        QVERIFY2(book.failures().isEmpty(), qPrintable(book.failures().join(QLatin1Char('\n'))));
        const db::Database &db = book.database();
        // Lines of earlier years, on the first and last days of years and between, cash and
        // banked, partly private, a transfer's line (counted nowhere).
        QVERIFY(run(db, QStringLiteral(
            "INSERT INTO LQACTTR (COYCODE, ACCTCODE, LINKCODE, TRANTYPE, TRANDATE, AMOUNT, BUSAMT, GSTAMT, BNKLINKNO, REASON) VALUES "
            "('1', '200', '1', 'I', '2021-11-20', 115, 115, 15, '0-0-0', ''), "
            "('1', '200', '1', 'I', '2022-01-01', 230.5, 230.5, 30.07, '1-2-3', ''), "
            "('1', '200', '1', 'I', '2022-12-31', 46, 46, 6, '1-2-3', ''), "
            "('1', '400', '', 'E', '2023-06-15', 57.5, 57.5, 7.5, '0-0-0', ''), "
            "('1', '410', '1', 'E', '2023-12-31', 100, 60, 7.83, '1-2-4', ''), "
            "('1', '800', '1', 'I', '2022-07-01', 5000, 5000, 0, '1-2-6', ''), "
            "('1', '410', '1', 'E', '2024-01-15', 80, 48, 6.26, '0-0-0', ''), "
            "('1', '400', '1', 'E', '2022-06-15', 99, 99, 0, '1-2-5', 'TRAN')")));
        yearsAgree(db, "after lines of earlier years were added");

        // A line moved across a year's end and to another account, changed, its sense changed;
        // lines deleted.
        QVERIFY(run(db, QStringLiteral("UPDATE LQACTTR SET TRANDATE = '2023-01-01', ACCTCODE = '210' WHERE AMOUNT = 46 "
                                       "AND TRANDATE = '2022-12-31'")));
        QVERIFY(run(db, QStringLiteral("UPDATE LQACTTR SET AMOUNT = 345, BUSAMT = 345, GSTAMT = 45 WHERE TRANDATE = '2021-11-20'")));
        QVERIFY(run(db, QStringLiteral("UPDATE LQACTTR SET TRANTYPE = 'I' WHERE TRANDATE = '2023-06-15'")));
        QVERIFY(run(db, QStringLiteral("UPDATE LQACTTR SET TRANDATE = '2024-12-31' WHERE TRANDATE = '2023-12-31'")));
        QVERIFY(run(db, QStringLiteral("DELETE FROM LQACTTR WHERE TRANDATE = '2022-01-01'")));
        yearsAgree(db, "after lines were moved, changed and deleted");
    }

    // A window of several years reads its whole years through the kept years' tag, the months
    // at its ends through the kept months', and nothing walks them.
    void yearsReadThroughTheirTag()
    {
        WrittenBook book(QStringLiteral("I"));
        book.everyWriter();
        const db::Database &db = book.database();
        tvtest::StatementLog log(db);
        AccountSelection s;
        s.type = AccountType::Expense;
        QVERIFY(accountAmounts(db, 1, s, AmountRule::summed(), DateWindow::period(QDate(2021, 11, 15), QDate(2025, 2, 10))));
        AccountSetSelection set;
        QVERIFY(accountSetSums(db, 1, set, DateWindow::before(QDate(2024, 4, 1))));
        bool years = false;
        for (const QString &sql : log.take()) {
            if (!sql.contains(QLatin1String("LEDGERYEAR")))
                continue;
            const QStringList plan = tvtest::queryPlan(db, sql);
            const QString all = plan.join(QLatin1String(" | "));
            // The kept tables are read as K; the server's planner picks its own index on a
            // test book's empty tables (see tvtest::usesTag).
            static const QRegularExpression walk(QStringLiteral("^SCAN (K|LEDGERYEAR|LEDGERMONTH|LQACTTR)\\b"));
            for (const QString &step : plan)
                QVERIFY2(!walk.match(step).hasMatch() && !step.startsWith(QLatin1String("no plan")), qPrintable(all));
            QVERIFY2(db.isServer() || all.contains(QLatin1String("INDEX LEDGERYEAR_")), qPrintable(all));
            years = true;
        }
        QVERIFY(years);
    }
};

TV_TEST_CLASS(TestKeptYears)

#include "tst_keptyears.moc"
