// The financial figures on the small book, without a report: each figure's sums with the
// account-lines rule (departments sharing a code, a second company, a private account), the
// shown rules, the position at the start of a period, the private shares drawn, the cash and
// bank balances, what customers and suppliers owe, and the period's GST.

#include "StatementFixture.h"
#include "TestMain.h"

#include "banking/BankStatement.h"

#include "reports/FinancialFigures.h"

#include "platform/money/Money.h"

#include <QTest>

using namespace reports;
using stmtest::kFrom;
using stmtest::kTo;

namespace {

struct Expected {
    QString code;
    QString link;
    double amount;
    bool shown;
};

void compareAmounts(const QList<AccountAmount> &got, const QList<Expected> &want)
{
    QCOMPARE(got.size(), want.size());
    for (int i = 0; i < want.size(); ++i) {
        const QString where = QStringLiteral("row %1 (%2)").arg(i).arg(want[i].code);
        QVERIFY2(got[i].acctCode == want[i].code, qPrintable(where));
        QVERIFY2(got[i].linkCode == want[i].link, qPrintable(where));
        QVERIFY2(money::cents(got[i].amount) == money::cents(want[i].amount),
                 qPrintable(where + QStringLiteral(": %1").arg(got[i].amount)));
        QVERIFY2(got[i].shown == want[i].shown, qPrintable(where));
    }
}

AccountSelection select(AccountType type, AccountUse use, const QStringList &leftOut = {}, const QString &link = {})
{
    AccountSelection s;
    s.type = type;
    s.use = use;
    s.leftOut = leftOut;
    s.linkCode = link;
    return s;
}

}  // namespace



class TestFigures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void accountAmounts()
    {
        stmtest::StatementFixture app;
        app.smallBook();
        const db::Database &db = app.database();
        const DateWindow year = DateWindow::period(kFrom, kTo);

        // Each department's 4000 takes its own lines (the line on the first day among them);
        // the second company's 4000 and the lines after the year count nowhere; lines with GST
        // that sum to 0 leave their account out.
        auto sales = reports::accountAmounts(db, 1, select(AccountType::Income, AccountUse::ProfitAndLoss, {"710"}),
                                             AmountRule::summed(), year);
        QVERIFY(sales);
        compareAmounts(*sales, {{"4000", "1-1", 100, true}, {"4000", "1-2", 200, true}, {"4100", "0", 50, true},
                                {"4200", "0", 0, false}});

        // Line by line: an only line of BUSAMT 0 with an AMOUNT shows 0.00; a latest line of
        // AMOUNT 0 does not hide the earlier ones; the wholly private account is never taken.
        auto costs = reports::accountAmounts(db, 1, select(AccountType::Expense, AccountUse::ProfitAndLoss),
                                             AmountRule::lineByLine(), year);
        QVERIFY(costs);
        compareAmounts(*costs, {{"5000", "0", 400, true}, {"5100", "0", 0, true}, {"5200", "0", 100, true},
                                {"700", "0", 0, false}});

        auto equity = reports::accountAmounts(db, 1, select(AccountType::Income, AccountUse::BalanceSheet),
                                              AmountRule::summed(), DateWindow::upTo(kTo));
        QVERIFY(equity);
        compareAmounts(*equity, {{"3000", "0", 7000, true}, {"800", "0", 1500, true}});

        // A department's statement takes that department's accounts and their own lines.
        auto export_ = reports::accountAmounts(db, 1, select(AccountType::Income, AccountUse::Either, {}, "1-2"),
                                               AmountRule::statementLines(false, false), year);
        QVERIFY(export_);
        compareAmounts(*export_, {{"4000", "1-2", 230, true}});
    }

    // A supplier's refund is money in on the expense account of the refunded charge: it lowers
    // the expense and raises the cash, in every figure that sums lines by account type.
    void aRefundCountsAgainstItsExpense()
    {
        stmtest::StatementFixture app;
        app.account("5000", "Purchases", "EXP", 1);
        app.expense({"5000", 115, 15, QDate(2016, 5, 1)});
        app.income({"5000", 23, 3, QDate(2016, 5, 2)});
        const DateWindow year = DateWindow::period(kFrom, kTo);
        for (const AmountRule &rule : {AmountRule::summed(), AmountRule::lineByLine(), AmountRule::statementLines(true, true)}) {
            const auto got = reports::accountAmounts(app.database(), 1, select(AccountType::Expense, AccountUse::Either),
                                                     rule, year);
            QVERIFY(got && got->size() == 1);
            QCOMPARE(got->at(0).amount, 80.0);
        }
        const auto cash = cashBalance(app.database(), 1, kFrom, kTo);
        QVERIFY(cash);
        QCOMPARE(cash->period, -92.0);
        const auto sets = accountSetSums(app.database(), 1, {}, year);
        QVERIFY(sets);
        QCOMPARE(sets->expense.net(), 80.0);
        const auto gst = periodGst(app.database(), 1, kFrom, kTo);
        QVERIFY(gst);
        QCOMPARE(gst->expense, 15.0);
        QCOMPARE(gst->income, 3.0);
    }

    // A partly private purchase counts the GST it may claim, as the GST return does, whichever
    // way its writer stored it; the rest of the stored GST is part of the business's cost.
    void aPrivatePurchaseCountsItsClaim()
    {
        stmtest::StatementFixture app;
        app.account("5000", "Car", "EXP", 1, "0", 40);
        app.expense({"5000", 115, 15, QDate(2016, 5, 1), 69, {}, true});
        const auto got = reports::accountAmounts(app.database(), 1, select(AccountType::Expense, AccountUse::Either),
                                                 AmountRule::lineByLine(), DateWindow::period(kFrom, kTo));
        QVERIFY(got && got->size() == 1);
        QCOMPARE(got->at(0).amount, 60.0);
        const auto gst = periodGst(app.database(), 1, kFrom, kTo);
        QVERIFY(gst);
        QCOMPARE(gst->expense, 9.0);
        const auto drawn = drawings(app.database(), 1, DateWindow::period(kFrom, kTo));
        QVERIFY(drawn);
        QCOMPARE(*drawn, 46.0);
    }

    void statementLineAmounts_data()
    {
        QTest::addColumn<bool>("business");
        QTest::addColumn<bool>("lessGst");
        QTest::addColumn<double>("amount");
        QTest::newRow("whole amount") << false << false << 115.0;
        QTest::newRow("whole amount less GST") << false << true << 100.0;
        QTest::newRow("business share less GST") << true << true << 42.50;
        QTest::newRow("business share") << true << false << 57.50;
    }

    void statementLineAmounts()
    {
        QFETCH(bool, business);
        QFETCH(bool, lessGst);
        stmtest::StatementFixture app;
        app.account("4000", "Sales", "INC", 1);
        app.income({"4000", 115, 15, QDate(2016, 5, 1), 57.50});
        auto got = reports::accountAmounts(app.database(), 1, select(AccountType::Income, AccountUse::Either),
                                           AmountRule::statementLines(business, lessGst),
                                           DateWindow::period(kFrom, kTo));
        QVERIFY(got && got->size() == 1);
        QTEST(got->at(0).amount, "amount");
    }

    void openingPositionAndCash()
    {
        stmtest::StatementFixture app;
        app.smallBook();
        // The cash lines of every account (either use, the wholly private one aside), money in
        // less money out; a bank deposit's line is no cash.
        const auto cash = cashBalance(app.database(), 1, kFrom, kTo);
        QVERIFY(cash);
        QCOMPARE(cash->prior, 4420.0);
        QCOMPARE(cash->period, 5670.0);
        QCOMPARE(cash->total(), 10090.0);

        // At the start of the year: the bank accounts as the trial balance takes them (the one
        // started that day without its opening balance, the later one without its earlier
        // transactions), the cash, less the balance-sheet income accounts (the loans among
        // them, the asset sales account left out).
        const auto tb = openingPosition(app.database(), 1, kFrom, QStringLiteral("710"), BankBalanceRule::TrialBalance);
        QVERIFY(tb);
        QCOMPARE(tb->banks, 600.0);
        QCOMPARE(tb->cash, 4420.0);
        QCOMPARE(tb->balanceSheetIncome, 3500.0);
        QCOMPARE(tb->total(), 1520.0);
        const auto asAt = openingPosition(app.database(), 1, kFrom, QStringLiteral("710"), BankBalanceRule::AsAt);
        QVERIFY(asAt);
        QCOMPARE(asAt->banks, 600.0 + 1000.0 - 40.0);
    }

    void drawingsOfPrivateShares()
    {
        stmtest::StatementFixture app;
        app.account("5000", "Car", "EXP", 1, "0", 40);
        app.account("5300", "Home", "EXP", 1, "0", 100);
        app.account("4000", "Rent", "INC", 1, "0", 50);
        // Banked: 40.00 of a car payment, all of a home payment, less half of rent received.
        app.expense({"5000", 100, 7.83, QDate(2016, 5, 1), 60, {}, true});
        app.expense({"5300", 50, 0, QDate(2016, 5, 2), 0, {}, true});
        app.income({"4000", 200, 13.04, QDate(2016, 5, 3), 100, {}, true});
        // A cash line books its business share to the cash balance: nothing drawn; nor before
        // the period.
        app.expense({"5000", 100, 7.83, QDate(2016, 5, 4), 60});
        app.expense({"5000", 100, 7.83, QDate(2016, 3, 4), 60, {}, true});
        const auto drawn = drawings(app.database(), 1, DateWindow::period(kFrom, kTo));
        QVERIFY(drawn);
        QCOMPARE(*drawn, 40.0 + 50.0 - 100.0);
    }

    void bankBalances()
    {
        stmtest::StatementFixture app;
        app.smallBook();
        // Started on 1 April: no opening balance in the trial balance, all of it as at the end;
        // a day before: the same either way; after 1 April: the trial balance ignores its
        // earlier transactions.
        const auto tb = reports::bankBalances(app.database(), 1, kFrom, kTo, BankBalanceRule::TrialBalance);
        const auto asAt = reports::bankBalances(app.database(), 1, kFrom, kTo, BankBalanceRule::AsAt);
        QVERIFY(tb && asAt);
        QCOMPARE(tb->size(), 3);
        const QList<double> tbWant{200, 650, 10};
        const QList<double> asAtWant{1200, 650, -30};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(tb->at(i).balance, tbWant[i]);
            QCOMPARE(asAt->at(i).balance, asAtWant[i]);
        }
        QVERIFY(!tb->at(0).startsAfterFrom && !tb->at(1).startsAfterFrom && tb->at(2).startsAfterFrom);
        // A balance as at the last day is the bank statement's closing balance for that day,
        // whatever the first day.
        for (const QDate &first : {kFrom, QDate(2016, 6, 1), QDate(2017, 3, 31)}) {
            const auto balances = reports::bankBalances(app.database(), 1, first, kTo, BankBalanceRule::AsAt);
            QVERIFY(balances);
            for (const reports::BankBalance &b : *balances)
                QCOMPARE(b.balance, banking::computeBankStatement(app.database(), 1, b.acctNo, first, kTo).closing);
        }
    }

    void owingAndGst()
    {
        stmtest::StatementFixture app;
        app.smallBook();
        const auto rec = receivables(app.database(), 1, kTo);
        QVERIFY(rec);
        // The invoice and the credit note dated on the last day count; the supplier's refund in
        // the receipts journal and the later invoice do not.
        QCOMPARE(rec->invoices.amount, 2415.0);
        QCOMPARE(rec->customerCredits.amount, 115.0);
        QCOMPARE(rec->customerDebits.amount, 57.50);
        QCOMPARE(rec->receipts.amount, 1150.0);
        QCOMPARE(rec->customerRefunds.amount, 23.0);
        QCOMPARE(rec->owing(), 1184.50);
        QCOMPARE(rec->outstanding(), 1069.50);
        QCOMPARE(rec->owingNet(), 1030.0);
        QCOMPARE(rec->owingGst(), 154.50);

        // Still due to suppliers as the payment window shows it, split as the charge is: its
        // business share and the GST that share claims.
        const auto pay = payables(app.database(), 1, kTo);
        QVERIFY(pay);
        QCOMPARE(pay->owing, 437.0);
        QCOMPARE(pay->business, 437.0);
        QCOMPARE(pay->gst, 57.0);
        QCOMPARE(pay->net(), 380.0);
        QCOMPARE(pay->privateShare(), 0.0);

        const auto gst = periodGst(app.database(), 1, kFrom, kTo);
        QVERIFY(gst);
        // The wholly private account's line claims no GST.
        QCOMPARE(gst->expense, 75.0);
        QCOMPARE(gst->income, 195.0);

        const auto sales = codeSums(app.database(), 1, QStringLiteral("710"), DateWindow::period(kFrom, kTo));
        QVERIFY(sales);
        QCOMPARE(sales->net(), 1000.0);
        QCOMPARE(codeSums(app.database(), 1, QStringLiteral(" "), DateWindow::upTo(kTo))->business, 0.0);
    }
};

TV_TEST_CLASS(TestFigures)

#include "tst_figures.moc"
