// The figures of the company operations window's cash summary, and which company it shows.

#include "AppDatabase.h"
#include "TestMain.h"

#include "platform/ini/IniFile.h"
#include "platform/ini/Paths.h"
#include "startup/ActiveCompany.h"
#include "startup/CashSummary.h"

#include <QTest>

using tvtest::AppDatabase;

namespace tvtest {

// One company with two bank accounts, cash-journal lines inside and outside April 2024,
// invoices, receipts and supplier charges, and rows of company 2 that must not count.
void addCashFixture(AppDatabase &app)
{
    // The account ending 01 goes in before the one ending 00, yet the summary is expected to list
    // 00 first, so the order checked is by account number and not by insertion.
    app.insert("LQBNKACT", {{"COYCODE", "1"}, {"ACCTNO", "12-3456-01"}, {"DESC", "Cheque"}, {"CURRBAL", 1200.10}});
    // The half cent tests rounding. This balance comes back as -200.06, and the expected total is
    // 1200.10 - 200.06 = 1000.04, the sum of rounded balances; the raw sum would be 1000.045.
    app.insert("LQBNKACT", {{"COYCODE", "1"}, {"ACCTNO", "12-3456-00"}, {"DESC", "Savings"}, {"CURRBAL", -200.055}});
    app.insert("LQBNKACT", {{"COYCODE", "2"}, {"ACCTNO", "99-0000-00"}, {"CURRBAL", 5000.0}});

    // in1 and in2 are the two end days of the range, before and after the days just outside it, so
    // a range that left out an end day would change the figures.
    const QDate in1(2024, 4, 1), in2(2024, 4, 30), before(2024, 3, 31), after(2024, 5, 1);
    auto line = [&](const char *coy, const char *type, double amount, double gst, QDate date) {
        app.insert("LQACTTR", {{"COYCODE", coy}, {"TRANTYPE", type}, {"AMOUNT", amount}, {"GSTAMT", gst},
                               {"TRANDATE", date}});
    };
    // Income is 115.00 + 230.10 = 345.10 and its GST 15.00 + 30.01 = 45.01. The one expense in the
    // range is 57.50.
    line("1", "I", 115.00, 15.00, in1);
    line("1", "I", 230.10, 30.01, in2);
    line("1", "E", 57.50, 7.50, in2);
    line("1", "I", 1000.00, 130.43, before);
    line("1", "E", 999.00, 130.30, after);
    line("2", "I", 500.00, 65.22, in1);

    // Debits add to what is owed and the other amounts reduce it, REFUND included: 300 + 20 - 100
    // - 10 - 5 - 2.50 = 202.50. The next row adds 50.00, which makes 252.50.
    app.insert("DEBTORS", {{"COYCODE", "1"}, {"AMOUNT", 300.0}, {"TOTDEBIT", 20.0}, {"AMTPAID", 100.0},
                           {"TOTCREDIT", 10.0}, {"WROFF", 5.0}, {"REFUND", 2.5}});
    app.insert("DEBTORS", {{"COYCODE", "1"}, {"AMOUNT", 50.0}});
    app.insert("DEBTORS", {{"COYCODE", "2"}, {"AMOUNT", 70.0}});
    // This is the one receipt that counts: the next is a day late, the third has another PAYEE and
    // the last belongs to company 2.
    app.insert("TRANJOU", {{"COYCODE", "1"}, {"PAYEE", "C"}, {"AMOUNT", 100.0}, {"PAY_DATE", in2}});
    app.insert("TRANJOU", {{"COYCODE", "1"}, {"PAYEE", "C"}, {"AMOUNT", 40.0}, {"PAY_DATE", after}});
    app.insert("TRANJOU", {{"COYCODE", "1"}, {"PAYEE", "S"}, {"AMOUNT", 25.0}, {"PAY_DATE", in1}});
    app.insert("TRANJOU", {{"COYCODE", "2"}, {"PAYEE", "C"}, {"AMOUNT", 80.0}, {"PAY_DATE", in1}});

    // The signs are those of the debtors: 400 - 50 + 10 - 100 = 260.00.
    app.insert("CREDITORS", {{"COYCODE", "1"}, {"AMOUNT", 400.0}, {"TOTCREDIT", 50.0}, {"TOTDEBIT", 10.0},
                             {"AMTPAID", 100.0}});
    app.insert("CREDITORS", {{"COYCODE", "2"}, {"AMOUNT", 90.0}});
}

}  // namespace tvtest

class TestCashSummary : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void figuresOfOneCompanyInTheRange()
    {
        AppDatabase app;
        tvtest::addCashFixture(app);
        startup::CashSummary s;
        db::Error error;
        QVERIFY(startup::computeCashSummary(app.database(), 1, QDate(2024, 4, 1), QDate(2024, 4, 30), &s, &error));
        QCOMPARE(s.banks.size(), 2);
        QCOMPARE(s.banks[0].acctNo, QStringLiteral("12-3456-00"));
        QCOMPARE(s.banks[0].desc, QStringLiteral("Savings"));
        QCOMPARE(s.banks[0].currBal, -200.06);
        QCOMPARE(s.banks[1].currBal, 1200.10);
        QCOMPARE(s.bankTotal, 1000.04);
        QCOMPARE(s.income, 345.10);
        QCOMPARE(s.incomeGst, 45.01);
        QCOMPARE(s.expenses, 57.50);
        QCOMPARE(s.expensesGst, 7.50);
        // Net is taken from the amounts with their GST still in them: 345.10 - 57.50.
        QCOMPARE(s.net, 287.60);
        QCOMPARE(s.owedByCustomers, 252.50);
        QCOMPARE(s.receivedFromCustomers, 100.0);
        QCOMPARE(s.owedToSuppliers, 260.0);
    }

    void emptyCompanyIsAllZero()
    {
        AppDatabase app;
        tvtest::addCashFixture(app);
        startup::CashSummary s;
        db::Error error;
        // The fixture has no rows for company 3. That is a result of zeros and not a failure, so
        // the call still returns true.
        QVERIFY(startup::computeCashSummary(app.database(), 3, QDate(2024, 4, 1), QDate(2024, 4, 30), &s, &error));
        QVERIFY(s.banks.isEmpty());
        QCOMPARE(s.bankTotal, 0.0);
        QCOMPARE(s.income, 0.0);
        QCOMPARE(s.owedByCustomers, 0.0);
        QCOMPARE(s.owedToSuppliers, 0.0);
    }

    void financialYearStart_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("start");
        QTest::newRow("January") << QDate(2025, 1, 15) << QDate(2024, 4, 1);
        // This row and the next are the two sides of the year change: 31 March 2025 still belongs
        // to the year begun in April 2024.
        QTest::newRow("31 March") << QDate(2025, 3, 31) << QDate(2024, 4, 1);
        QTest::newRow("1 April") << QDate(2025, 4, 1) << QDate(2025, 4, 1);
        QTest::newRow("December") << QDate(2025, 12, 31) << QDate(2025, 4, 1);
    }

    void financialYearStart()
    {
        QFETCH(QDate, day);
        QFETCH(QDate, start);
        QCOMPARE(startup::financialYearStart(day), start);
    }

    void activeCompany()
    {
        AppDatabase app;
        app.setCompany({{"BUSNAME", "Alpha"}});
        app.setCompany({{"BUSNAME", "Beta"}}, 2);
        QCOMPARE(startup::activeCompany(app.database()), 1);
        QVERIFY(startup::rememberActiveCompany(2));
        QCOMPARE(ini::IniFile(paths::kdwCashIni()).readString("LQCoyOpsForm", "ActiveCoy"), QStringLiteral("2"));
        // The remembered number is used because company 2 exists in this database.
        QCOMPARE(startup::activeCompany(app.database()), 2);
        // A remembered company that is gone falls back to the first.
        QVERIFY(startup::rememberActiveCompany(5));
        QCOMPARE(startup::activeCompany(app.database()), 1);
    }
};

TV_TEST_CLASS(TestCashSummary)
#include "tst_cashsummary.moc"
