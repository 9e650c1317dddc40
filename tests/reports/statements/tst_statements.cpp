// The four statements' lines worked out on the small and first-year books, without a page: the
// trial balance's columns, sections and totals, the balance sheet's halves, the revenue and
// income statements; one of each laid out and read back from its PDF; and the one snapshot the
// figures of a statement come from.

#include "StatementFixture.h"
#include "StatementReading.h"
#include "TestMain.h"

#include "reports/BalanceSheetRpt.h"
#include "reports/FinancialStatements.h"
#include "reports/ReadSnapshot.h"
#include "reports/TrialBalanceRpt.h"

#include "Readers.h"
#include "StatementLog.h"

#include "platform/money/Money.h"
#include "platform/report/Output.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace reports;
using stmtest::findLine;
using stmtest::readAll;
using stmtest::kFrom;
using stmtest::kTo;

class TestStatements : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void trialBalanceLines_data()
    {
        QTest::addColumn<QString>("reads");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("printed");
        // The carried-forward profit on the credit side; each department's 4000 with its own
        // lines; the unpaid sales net of GST; the asset sales with no asset held.
        QTest::newRow("opening") << "Opening balance :" << int(TbCredit) << "2920.00";
        QTest::newRow("sales, main") << "4000 Sales" << int(TbCredit) << "100.00";
        QTest::newRow("sales, exports") << "4000 Export sales" << int(TbCredit) << "200.00";
        QTest::newRow("unpaid sales") << "Credit sales - unpaid:" << int(TbCredit) << "1030.00";
        QTest::newRow("asset sales") << "710 Asset sales :" << int(TbCredit) << "1000.00";
        // An only line of BUSAMT 0 shows 0.00; the payables are still due, less their GST.
        QTest::newRow("odd expense") << "5100 Odd" << int(TbDebit) << "0.00";
        QTest::newRow("late expense") << "5200 Late" << int(TbDebit) << "100.00";
        QTest::newRow("bills to pay") << "Expenses - bills to pay:" << int(TbDebit) << "380.00";
        // Every account's cash lines: the capital and loans paid in cash, the asset sold for cash.
        QTest::newRow("cash") << "Cash balance" << int(TbDebit) << "10090.00";
        QTest::newRow("bank from the first day") << "12-1 Account 12-1" << int(TbDebit) << "200.00";
        QTest::newRow("bank from the day before") << "12-2 Account 12-2" << int(TbDebit) << "650.00";
        QTest::newRow("bank started later") << "12-3 Account 12-3" << int(TbDebit) << "10.00";
        QTest::newRow("capital to the end") << "3000 Capital" << int(TbCredit) << "7000.00";
        QTest::newRow("deposits") << "6000 Deposits" << int(TbDebit) << "300.00";
        QTest::newRow("receivable") << "Accounts receivable :" << int(TbDebit) << "1184.50";
        QTest::newRow("payable") << "Accounts payable :" << int(TbCredit) << "437.00";
        // The period's (the wholly private line claims nothing), the bills' as their charge
        // records it, and the write-off's claim.
        QTest::newRow("GST on expenses") << "G.S.T. on expenses :" << int(TbDebit) << "147.00";
        QTest::newRow("GST on sales") << "G.S.T. on sales/income :" << int(TbCredit) << "349.50";
        // Written off less the GST it claims back.
        QTest::newRow("bad debts") << "Bad debts" << int(TbDebit) << "100.00";
        QTest::newRow("provision") << "Provision for bad debts :" << int(TbCredit) << "115.00";
    }

    void trialBalanceLines()
    {
        QFETCH(QString, reads);
        QFETCH(int, column);
        stmtest::StatementFixture app;
        app.smallBook();
        const auto tb = trialBalance(app.database(), 1, kFrom, kTo, 2920.0);
        QVERIFY(tb);
        const StatementLine *line = findLine(tb->lines, reads);
        QVERIFY2(line, qPrintable(readAll(tb->lines)));
        QTEST(line->amountAt(column).printed(), "printed");
        QVERIFY(line->amountAt(column == TbDebit ? TbCredit : TbDebit).isBlank()
                || reads == QLatin1String("Opening balance :"));
    }

    void trialBalanceSectionsAndTotals()
    {
        stmtest::StatementFixture app;
        app.smallBook();
        const auto tb = trialBalance(app.database(), 1, kFrom, kTo, 2920.0);
        QVERIFY(tb);
        QCOMPARE(tb->debitTotal, 13561.50);
        QCOMPARE(tb->creditTotal, 14701.50);
        const StatementLine *balances = findLine(tb->lines, QStringLiteral("Balances"));
        QVERIFY(balances);
        QCOMPARE(balances->amountAt(TbDebit).printed(), QStringLiteral("13561.50"));
        QCOMPARE(balances->amountAt(TbCredit).printed(), QStringLiteral("14701.50"));
        // Without an asset the fixed-asset section and its asset-sales line are left out, and
        // the accounts without lines, the private account and a zero depreciation print nothing.
        for (const char *absent : {"Fixed assets", "Value of asset sales :", "700 Asset purchases", "5300 Home",
                                      "4200 Swaps", "4000 Sales (second company)"})
            QVERIFY2(!findLine(tb->lines, QString::fromUtf8(absent)), absent);
        QVERIFY(!readAll(tb->lines).contains(QStringLiteral("Depreciation")));

        // A negative opening figure is a debit; an overdrawn cash balance a credit.
        const auto loss = trialBalance(app.database(), 1, kFrom, kTo, -2000.0 - 1890.0 - 5000.0);
        QVERIFY(loss);
        QCOMPARE(findLine(loss->lines, QStringLiteral("Opening balance :"))->amountAt(TbDebit).printed(),
                 QStringLiteral("8890.00"));
        QVERIFY(findLine(loss->lines, QStringLiteral("Opening balance :"))->amountAt(TbCredit).isBlank());
        app.insert(QStringLiteral("LQACTTR"), {{"COYCODE", "1"}, {"ACCTCODE", "5000"}, {"LINKCODE", "1"},
                                               {"TRANTYPE", "E"}, {"TRANDATE", kTo}, {"AMOUNT", 20000.0},
                                               {"BUSAMT", 20000.0}, {"BNKLINKNO", "0-0-0"}});
        const auto overdrawn = trialBalance(app.database(), 1, kFrom, kTo, 0.0);
        QVERIFY(overdrawn);
        QCOMPARE(findLine(overdrawn->lines, QStringLiteral("Cash balance"))->amountAt(TbCredit).printed(),
                 QStringLiteral("9910.00"));
    }

    void companyWithoutAccounts()
    {
        // No ledger account at all: title, the sections that have rows and both totals still print.
        stmtest::StatementFixture app;
        app.insert(QStringLiteral("DEBTORS"), {{"COYCODE", "1"}, {"ENTRYDATE", kFrom}, {"AMOUNT", 115.0}, {"GSTAMOUNT", 15.0}});
        const auto tb = trialBalance(app.database(), 1, kFrom, kTo, 0.0);
        QVERIFY(tb);
        QCOMPARE(findLine(tb->lines, QStringLiteral("Accounts receivable :"))->amountAt(TbDebit).printed(),
                 QStringLiteral("115.00"));
        // What is owed shows its sales and their GST whether or not an income account exists,
        // so the two sides still agree.
        QCOMPARE(findLine(tb->lines, QStringLiteral("Credit sales - unpaid:"))->amountAt(TbCredit).printed(),
                 QStringLiteral("100.00"));
        QVERIFY(!findLine(tb->lines, QStringLiteral("BALANCE SHEET")));
        QCOMPARE(tb->debitTotal, 115.0);
        QCOMPARE(tb->creditTotal, 115.0);
        const auto is = incomeStatement(app.database(), 1, kFrom, kTo);
        QVERIFY(is);
        QCOMPARE(is->incomeTotal, 100.0);
        QVERIFY(findLine(is->lines, QStringLiteral("Net revenue :")));
    }

    void firstYearBalances()
    {
        stmtest::StatementFixture app;
        app.firstYearBook();
        const auto carried = openingPosition(app.database(), 1, kFrom, QStringLiteral("710"), BankBalanceRule::TrialBalance);
        QVERIFY(carried);
        QCOMPARE(carried->total(), 0.0);
        const auto tb = trialBalance(app.database(), 1, kFrom, kTo, carried->total());
        QVERIFY(tb);
        QVERIFY2(money::cents(tb->debitTotal) == money::cents(tb->creditTotal), qPrintable(readAll(tb->lines)));
        QCOMPARE(tb->debitTotal, 9370.0);
        // The asset held: its line, its value, the purchases account left out, depreciation.
        QVERIFY(findLine(tb->lines, QStringLiteral("Asset DESK")));
        QCOMPARE(findLine(tb->lines, QStringLiteral("Total value - fixed assets :"))->amountAt(TbDebit).printed(),
                 QStringLiteral("1800.00"));
        QVERIFY(!findLine(tb->lines, QStringLiteral("700 Asset purchases")));
        QVERIFY(findLine(tb->lines, depreciationCaption(kFrom, kTo)));
        QCOMPARE(findLine(tb->lines, QStringLiteral("01 Account 01"))->amountAt(TbDebit).printed(),
                 QStringLiteral("4770.00"));

        const auto bs = balanceSheet(app.database(), 1, kFrom, kTo);
        QVERIFY(bs);
        QCOMPARE(bs->totalAssets, 8180.0);
        QCOMPARE(bs->totalLiabilities, 5480.0);
        // The year's earnings are the income statement's net revenue; nothing was in the books
        // before the company's first year.
        QCOMPARE(bs->currentYear, 2700.0);
        QCOMPARE(bs->currentYear, incomeStatement(app.database(), 1, kFrom, kTo)->netRevenue());
        QCOMPARE(bs->otherEquity, 0.0);
        QCOMPARE(bs->totalLiabilitiesAndEquity, bs->totalAssets);
        // No balance-sheet expense account: the debtors still reach the assets.
        QCOMPARE(findLine(bs->lines, QStringLiteral("Total other assets  :"))->amountAt(BsOuter).printed(),
                 QStringLiteral("1150.00"));
        QCOMPARE(findLine(bs->lines, QStringLiteral("800   Loans :"))->amountAt(BsInner).printed(),
                 QStringLiteral("5000.00"));
        QCOMPARE(findLine(bs->lines, QStringLiteral("G.S.T. provision :"))->amountAt(BsInner).printed(),
                 QStringLiteral("135.00"));
    }

    void balanceSheetSigns()
    {
        stmtest::StatementFixture app;
        app.smallBook();
        const auto bs = balanceSheet(app.database(), 1, kFrom, kTo);
        QVERIFY(bs);
        // The bank accounts as at the end: the one started on 1 April with its opening
        // balance, the overdrawn one in parentheses.
        QCOMPARE(findLine(bs->lines, QStringLiteral("12-1 Account 12-1"))->amountAt(BsInner).printed(),
                 QStringLiteral("1200.00"));
        QCOMPARE(findLine(bs->lines, QStringLiteral("12-3 Account 12-3"))->amountAt(BsInner).printed(),
                 QStringLiteral("(30.00)"));
        QCOMPARE(findLine(bs->lines, QStringLiteral("Total cash and bank accounts :"))->amountAt(BsOuter).printed(),
                 QStringLiteral("11910.00"));
        // The income account 3000 is equity; the loans account is a liability, not equity.
        QVERIFY(findLine(bs->lines, QStringLiteral("3000 Capital")));
        QVERIFY(!findLine(bs->lines, QStringLiteral("800 Loans")));
        QCOMPARE(findLine(bs->lines, QStringLiteral("800   Loans :"))->amountAt(BsInner).printed(), QStringLiteral("1500.00"));
        // The year's earnings are the income statement's net revenue, uncut; the other equity is
        // what the owner had in the books on 1 April: the bank accounts as they stood (opening
        // balances and earlier transactions), the cash, less the balance-sheet income accounts.
        const auto is = incomeStatement(app.database(), 1, kFrom, kTo);
        QVERIFY(is);
        QCOMPARE(bs->currentYear, is->netRevenue());
        QCOMPARE(findLine(bs->lines, QStringLiteral("Current year earnings :"))->amountAt(BsInner).printed(),
                 QStringLiteral("400.00"));
        QCOMPARE(bs->otherEquity, 1560.0 + 4420.0 - 3500.0);
        QCOMPARE(bs->totalLiabilitiesAndEquity, money::roundCents(bs->totalLiabilities + bs->ownersEquity));
    }

    void revenueAndIncomeStatements()
    {
        stmtest::StatementFixture app;
        app.smallBook();
        // The company: a code in two departments prints twice, each with its own lines.
        const auto company = revenueStatement(app.database(), 1, kFrom, kTo, {});
        QVERIFY(company);
        QCOMPARE(findLine(company->lines, QStringLiteral("4000 Sales"))->amountAt(RevIncome).printed(), QStringLiteral("115.00"));
        QCOMPARE(findLine(company->lines, QStringLiteral("4000 Export sales"))->amountAt(RevIncome).printed(),
                 QStringLiteral("230.00"));
        QVERIFY(findLine(company->lines, QStringLiteral("5300 Home")));  // the private account is listed here
        // A department: its accounts and its lines.
        RevenueOptions exports;
        exports.linkCode = QStringLiteral("1-2");
        const auto dept = revenueStatement(app.database(), 1, kFrom, kTo, exports);
        QVERIFY(dept);
        QCOMPARE(dept->departmentName, QStringLiteral("Exports"));
        QCOMPARE(dept->incomeTotal, 230.0);
        QCOMPARE(dept->expenseTotal, 0.0);
        QVERIFY(!findLine(dept->lines, QStringLiteral("4000 Sales")));
        QCOMPARE(findLine(dept->lines, QStringLiteral("Net revenue :"))->amountAt(RevNet).printed(), QStringLiteral("230.00"));

        const auto is = incomeStatement(app.database(), 1, kFrom, kTo);
        QVERIFY(is);
        QCOMPARE(is->unpaidSales, 1030.0);
        QCOMPARE(is->purchasesToPay, 380.0);
        QCOMPARE(is->badDebts, 100.0);
        QCOMPARE(is->incomeTotal, 1380.0);
        QCOMPARE(is->expenseTotal, 980.0);
        QCOMPARE(is->netRevenue(), 400.0);
        QVERIFY(!findLine(is->lines, QStringLiteral("710 Asset sales")));
        QVERIFY(!findLine(is->lines, QStringLiteral("3000 Capital")));
        QVERIFY(!findLine(is->lines, QStringLiteral("5300 Home")));

        // Receipts beyond the invoices leave the unpaid sales negative, and it stays so.
        app.insert(QStringLiteral("TRANJOU"), {{"COYCODE", "1"}, {"PAY_DATE", kTo}, {"AMOUNT", 2300.0}, {"GSTAMT", 300.0}});
        const auto over = incomeStatement(app.database(), 1, kFrom, kTo);
        QVERIFY(over);
        QCOMPARE(over->unpaidSales, -970.0);
        QCOMPARE(findLine(over->lines, QStringLiteral("Credit sales - unpaid"))->amountAt(RevIncome).printed(),
                 QStringLiteral("-970.00"));
    }

    void pagesReadBack()
    {
        if (!readers::have(QStringLiteral("pdftotext")))
            QSKIP("pdftotext is not installed");
        stmtest::StatementFixture app;
        app.firstYearBook();
        QTemporaryDir dir;
        TTrialBalanceReport tbReport;
        tbReport.iCoyCode = 1;
        const auto tb = tbReport.prepare(app.database(), kFrom, kTo);
        QVERIFY(tb);
        QVERIFY(report::exportPdf(tb->render(), dir.filePath(QStringLiteral("tb.pdf"))));
        const QString tbText = readers::pdfText(dir.filePath(QStringLiteral("tb.pdf")));
        for (const char *says : {"Trial Balance for : Kauri Traders", "Debits Credits", "4000 Sales 2500.00",
                                    "Fixed assets", "Current value : 1800.00", "Balances 9370.00 9370.00",
                                    "Printed on :", "Page No: 1"})
            QVERIFY2(tbText.contains(QString::fromUtf8(says)), qPrintable(QString::fromUtf8(says) + QStringLiteral(" in ") + tbText));

        TBalanceSheetReport bsReport;
        bsReport.iCoyCode = 1;
        const auto bs = bsReport.prepare(app.database(), kFrom, kTo);
        QVERIFY(bs);
        QVERIFY(report::exportPdf(bs->render(), dir.filePath(QStringLiteral("bs.pdf"))));
        const QString bsText = readers::pdfText(dir.filePath(QStringLiteral("bs.pdf")));
        for (const char *says : {"Balance sheet for Kauri Traders", "As at : 31/03/2017", "Total Assets : 8180.00",
                                    "Current year earnings : 2700.00", "Other equity 0.00",
                                    "Total liabilities & equity 8180.00"})
            QVERIFY2(bsText.contains(QString::fromUtf8(says)), qPrintable(QString::fromUtf8(says) + QStringLiteral(" in ") + bsText));
    }

    // Every read of the four statements finds its rows through a tag: no walk through a whole
    // table, whatever the size of the books.
    void everyReadUsesATag()
    {
        stmtest::StatementFixture app;
        app.smallBook();
        tvtest::StatementLog log(app.database());
        const auto carried = openingPosition(app.database(), 1, kFrom, QStringLiteral("710"), BankBalanceRule::TrialBalance);
        QVERIFY(carried);
        QVERIFY(trialBalance(app.database(), 1, kFrom, kTo, carried->total()));
        QVERIFY(balanceSheet(app.database(), 1, kFrom, kTo));
        QVERIFY(incomeStatement(app.database(), 1, kFrom, kTo));
        RevenueOptions dept;
        dept.linkCode = QStringLiteral("1-2");
        QVERIFY(revenueStatement(app.database(), 1, kFrom, kTo, dept));
        const QStringList statements = log.take();
        QVERIFY(!statements.isEmpty());
        const QRegularExpression walk(QStringLiteral("^SCAN (LQACTTR|LQACCDET|LQBNKACT|LQBNKTR|DEBTORS|TRANJOU|LQNOTES|LQCHHDR|LQCHQDET|"
                                                     "CREDITORS|WRITEOFF|DEPITEM|DEPDETAILS|LQDEPCNTR|LQCNTRL|LQCOY|LEDGERMONTH|BANKMONTH|DEBTORMONTH|RECEIPTMONTH|REFUNDMONTH)\\b"));
        for (const QString &sql : statements) {
            if (!sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
                continue;
            const QStringList plan = tvtest::queryPlan(app.database(), sql);
            for (const QString &step : plan) {
                const QRegularExpressionMatch m = walk.match(step);
                QVERIFY2(!m.hasMatch(), qPrintable(step + QStringLiteral(" in ") + sql));
                QVERIFY2(!step.startsWith(QLatin1String("no plan")), qPrintable(step));
            }
        }
    }

    // A statement's figures stay those of one moment while another desktop posts.
    void oneSnapshot()
    {
        stmtest::StatementFixture app;
        app.firstYearBook();
        db::Database other = db::Database::open(app.dataFolder(), db::Schema::application(), false);
        QVERIFY(other.isOpen());
        {
            ReadSnapshot snapshot(app.database());
            QVERIFY(snapshot.isActive());
            const auto before = trialBalance(app.database(), 1, kFrom, kTo, 0.0);
            QVERIFY(before);
            QVERIFY(other.exec(QStringLiteral("INSERT INTO DEBTORS (COYCODE, ENTRYDATE, AMOUNT, GSTAMOUNT) "
                                              "VALUES ('1', '2016-09-01', 1150, 150)")));
            const auto during = trialBalance(app.database(), 1, kFrom, kTo, 0.0);
            QVERIFY(during);
            QCOMPARE(during->debitTotal, before->debitTotal);
            QCOMPARE(during->creditTotal, before->creditTotal);
        }
        const auto after = trialBalance(app.database(), 1, kFrom, kTo, 0.0);
        QVERIFY(after);
        QCOMPARE(after->debitTotal, 9370.0 + 1150.0);
        QCOMPARE(after->debitTotal, after->creditTotal);
    }
};

TV_TEST_CLASS(TestStatements)

#include "tst_statements.moc"
