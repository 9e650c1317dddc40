// The statements of books written the way the program writes them (WrittenBook.h), on each GST
// basis: the trial balance balances for the first year and for a period starting in its
// middle; the balance sheet balances without a figure put in to close it, its year's earnings
// are the income statement's net revenue and its GST provision the trial balance's GST; what is
// owed to suppliers is what the payment window shows as due; and on a book whose GST the return
// counts as the statements do, the GST owed is one figure in all of them.

#include "WrittenBook.h"
#include "StatementReading.h"
#include "TestMain.h"

#include "reports/FinancialStatements.h"
#include "reports/gst/GstReturn.h"
#include "ledger/AssetRecords.h"

#include "platform/money/Money.h"

#include <QTest>

using namespace reports;
using stmtest::findLine;
using stmtest::readAll;
using stmtest::WrittenBook;

namespace {

bool same(double a, double b) { return money::cents(a) == money::cents(b); }

// The trial balance as its dialog makes it: the position carried into the period first.
std::optional<TrialBalanceStatement> trialBalanceOf(const db::Database &db, const QDate &from, const QDate &to)
{
    const auto control = ledger::readDepreciationControl(db, 1);
    const auto carried = openingPosition(db, 1, from, control ? control->capital.assetSales : QString(),
                                         BankBalanceRule::TrialBalance);
    if (!carried)
        return std::nullopt;
    return trialBalance(db, 1, from, to, carried->total());
}

// Every agreement the statements of one period owe each other.
void statementsAgree(WrittenBook &book, const QDate &from, const QDate &to)
{
    const db::Database &db = book.database();
    const auto tb = trialBalanceOf(db, from, to);
    const auto bs = balanceSheet(db, 1, from, to);
    const auto is = incomeStatement(db, 1, from, to);
    QVERIFY(tb && bs && is);
    QVERIFY2(same(tb->debitTotal, tb->creditTotal), qPrintable(readAll(tb->lines)));
    QVERIFY2(same(bs->totalAssets, bs->totalLiabilitiesAndEquity), qPrintable(readAll(bs->lines)));
    QVERIFY2(same(bs->currentYear, is->netRevenue()),
             qPrintable(readAll(bs->lines) + QStringLiteral("\n\n") + readAll(is->lines)));
    QVERIFY2(same(bs->gstProvision, tb->gstOwed), qPrintable(readAll(bs->lines) + QStringLiteral("\n\n") + readAll(tb->lines)));
    QCOMPARE(bs->drawings, tb->drawings);
    // What suppliers are owed, in both statements; at the end of the books, what the payment
    // window shows as due.
    const double payable = findLine(tb->lines, QStringLiteral("Accounts payable :"))->amountAt(TbCredit).value.value_or(0);
    QCOMPARE(findLine(bs->lines, QStringLiteral("Accounts payable :"))->amountAt(BsInner).value.value_or(0), payable);
    if (to >= stmtest::kYearTo)
        QCOMPARE(payable, book.chargesDue());
}

}  // namespace

class TestWrittenBook : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void statementsAgreeOnEveryBasis_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::newRow("payments") << "P";
        QTest::newRow("invoice") << "I";
        QTest::newRow("hybrid") << "H";
    }
    void statementsAgreeOnEveryBasis()
    {
        QFETCH(QString, basis);
        WrittenBook book(basis);
        book.everyWriter();
        QVERIFY2(book.failures().isEmpty(), qPrintable(book.failures().join(QLatin1Char('\n'))));
        // Something is still owed at the end, and there is something of every kind.
        QVERIFY(book.chargesDue() > 0);
        for (const char *table : {"LQBNKTR", "LQACTTR", "TRANJOU", "LQNOTES", "WRITEOFF", "CREDITORS", "LQCHQDET",
                                  "LQCHHDR", "LQINVOICE", "DEBTORS", "DEPITEM", "DEPDETAILS", "LQJOUTRAN"})
            QVERIFY2(book.count(QString::fromLatin1(table)) > 0, table);

        statementsAgree(book, stmtest::kYearFrom, stmtest::kYearTo);
        statementsAgree(book, stmtest::kSecondHalf, stmtest::kYearTo);
        // Other periods too: a quarter, a period ending mid-year, a period before the books.
        statementsAgree(book, QDate(2024, 7, 1), QDate(2024, 9, 30));
        statementsAgree(book, stmtest::kYearFrom, QDate(2024, 11, 30));
        statementsAgree(book, QDate(2023, 4, 1), QDate(2024, 3, 31));

        // The GST owed: the trial balance's and the balance sheet's figure is the return's on the
        // invoice basis, which counts the documents the statements count.
        if (basis == QLatin1String("I")) {
            const auto tb = trialBalanceOf(book.database(), stmtest::kYearFrom, stmtest::kYearTo);
            const auto calc = gst::calculateReturn(book.database(), 1, stmtest::kYearFrom, stmtest::kYearTo, 0, 0);
            QVERIFY(tb && calc);
            QCOMPARE(tb->gstOwed, calc->boxes.box15);
        }
    }

    // A new user's first months, typed as the windows take them: a bank account opened with its
    // statement balance, an invoice with a line at no GST and its receipt, a zero-rated invoice,
    // a credit note, an expense from the bank, a journal between two expense accounts.
    void aNewUsersBook_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::newRow("invoice") << "I";
        QTest::newRow("hybrid") << "H";
    }
    void aNewUsersBook()
    {
        QFETCH(QString, basis);
        WrittenBook book(basis);
        book.typedBook();
        QVERIFY2(book.failures().isEmpty(), qPrintable(book.failures().join(QLatin1Char('\n'))));
        const QDate from(2026, 4, 1), to(2026, 12, 31);
        statementsAgree(book, from, to);
        const db::Database &db = book.database();
        const auto tb = trialBalanceOf(db, from, to);
        QVERIFY(tb);
        // The opening balance carries the bank's statement balance; the unpaid amounts' GST is
        // taken off the receipt's, not added to it.
        QCOMPARE(tb->debitTotal, 11949.75);
        QCOMPARE(tb->creditTotal, 11949.75);
        QCOMPARE(findLine(tb->lines, QStringLiteral("Opening balance :"))->amountAt(TbCredit).printed(),
                 QStringLiteral("8450.75"));
        QCOMPARE(findLine(tb->lines, QStringLiteral("G.S.T. on sales/income :"))->amountAt(TbCredit).printed(),
                 QStringLiteral("201.39"));
        QCOMPARE(findLine(tb->lines, QStringLiteral("G.S.T. on expenses :"))->amountAt(TbDebit).printed(),
                 QStringLiteral("147.98"));
        // The earnings are the net revenue worked out by hand: the sales net of the GST each
        // document records (the zero-rated 1,920.00 whole), less the expense net of its GST.
        const auto bs = balanceSheet(db, 1, from, to);
        const auto is = incomeStatement(db, 1, from, to);
        QVERIFY(bs && is);
        QCOMPARE(is->netRevenue(), 1433.26 + 1920.0 - 55.65 - 986.53);
        QCOMPARE(bs->currentYear, is->netRevenue());
        QCOMPARE(bs->otherEquity, 8450.75);
        // The GST owed is one figure: the trial balance's, the balance sheet's and the return's.
        QCOMPARE(tb->gstOwed, 53.41);
        QCOMPARE(bs->gstProvision, 53.41);
        const auto calc = gst::calculateReturn(db, 1, from, to, 0, 0);
        QVERIFY(calc);
        QCOMPARE(calc->boxes.box15, 53.41);
        // The line at no GST is exempt: box 8 is box 7 times 3/23.
        QCOMPARE(calc->boxes.box7, 1608.0);
        QCOMPARE(calc->boxes.box8, 209.74);
    }
};

TV_TEST_CLASS(TestWrittenBook)

#include "tst_writtenbook.moc"
