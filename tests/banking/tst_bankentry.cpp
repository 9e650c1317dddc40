// Saving, changing and deleting bank entries: the checks before anything is written, the bank
// row, its cash-journal line and the balance, all or nothing.

#include "BankingFixture.h"
#include "Desktops.h"
#include "RefusedWrites.h"
#include "ServerBooks.h"
#include "TestMain.h"

#include "banking/BankAccounts.h"
#include "banking/BankEntry.h"
#include "platform/db/Failures.h"
#include "platform/money/Money.h"
#include "platform/db/Transaction.h"

#include <QFile>

#include <QTest>

using banking::EntryType;
using namespace bankingtest;

// Lets QTest::addColumn and QFETCH carry an EntryType in a test table. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(banking::EntryType)

namespace {

// Builds a new entry on the ANZ account. Callers pass a positive amount and signedAmount gives it
// the sign of its type: a withdrawal of 115.00 is held as -115.00. The default number 11 follows
// the seeded last number 10. Setting recNo afterwards turns the entry into a change of an existing
// row.
banking::BankEntry entry(EntryType type, double amount, const QString &purpose, qint64 refNo = 11)
{
    banking::BankEntry e;
    e.coyCode = 1;
    e.bankLink = kAnzLink;
    e.type = type;
    e.date = QDate(2024, 5, 6);
    e.refNo = refNo;
    e.amount = banking::signedAmount(type, amount);
    e.purpose = purpose;
    e.source = banking::defaultSource(type);
    e.narrative = QStringLiteral("Stationery");
    return e;
}

// The questions are compared as whole texts and in order, so a changed word or a changed sequence
// fails the tests that use them.
const QString kOverdraft = QStringLiteral("Overdraft not permitted in this account...proceed?");
const QString kLimit = QStringLiteral("Transaction exceeds overdraft limit...proceed?");
const QString kDuplicate = QStringLiteral("A transaction of this amount and date already exists...save anyway?");

}  // namespace

// The tests build their own database, so expected balances start from the seeded 100.00 on ANZ and
// 0.00 on ASB. Checking and posting are separate calls: checkBankEntry returns a refusal, which
// also stops the post, and questions, which are left to the caller and do not stop it.
class TestBankEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Deposits and interest need an income account, withdrawals and fees an expense account. Each
    // type is tried once with a fitting account and once with one of the other kind.
    void purposeTypeMustMatch_data()
    {
        QTest::addColumn<EntryType>("type");
        QTest::addColumn<QString>("purpose");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("deposit to income") << EntryType::Deposit << "200" << true;
        QTest::newRow("deposit to expense") << EntryType::Deposit << "400" << false;
        QTest::newRow("withdrawal to expense") << EntryType::Withdrawal << "400" << true;
        QTest::newRow("withdrawal to income") << EntryType::Withdrawal << "200" << false;
        QTest::newRow("interest to income") << EntryType::Interest << "250" << true;
        QTest::newRow("interest to expense") << EntryType::Interest << "450" << false;
        QTest::newRow("fees to expense") << EntryType::Fees << "450" << true;
        QTest::newRow("fees to income") << EntryType::Fees << "250" << false;
    }

    // The check runs before the post on the same entry, so both judge the same books. The post
    // applies the rule again by itself: a caller that skips the check is still refused, with the
    // same words.
    void purposeTypeMustMatch()
    {
        QFETCH(EntryType, type);
        QFETCH(QString, purpose);
        QFETCH(bool, accepted);
        tvtest::AppDatabase app;
        seedCompany(app);
        const banking::BankEntry e = entry(type, 20.0, purpose);
        const banking::EntryCheck check = banking::checkBankEntry(app.database(), e);
        const banking::PostResult posted = banking::postBankEntry(app.database(), e);
        QCOMPARE(posted.ok, accepted);
        if (accepted) {
            QVERIFY(check.refusal.isEmpty());
        } else {
            QCOMPARE(check.refusal, QStringLiteral("The purpose account's type does not match the transaction type."));
            QCOMPARE(posted.message, check.refusal);
            // A refusal has to come before the first write, so there is no bank row, no ledger
            // line and no change of the seeded balance.
            QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 0);
            QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);
            QCOMPARE(balanceOf(app, kAnzLink), 100.0);
        }
    }

    // The same entry is refused while it stands alone and accepted once madeOfLines is set,
    // because its details then name the accounts. The amount still counts for the bank: 100.00 and
    // 80.00 make 180.00.
    void entriesOfDetailsNeedNoPurpose()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        banking::BankEntry e = entry(EntryType::Deposit, 80.0, QString());
        QCOMPARE(banking::checkBankEntry(app.database(), e).refusal,
                 QStringLiteral("Enter the purpose account of this transaction."));
        e.madeOfLines = true;
        e.source = QStringLiteral("DETAILS");
        QVERIFY(banking::postBankEntry(app.database(), e).ok);
        // The flag is stored on the row; deleting relies on it later to refuse a transaction that
        // still has details.
        QCOMPARE(app.value("LQBNKTR", "CSHACCDET").toInt(), 1);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);  // the lines are the transaction's own
        QCOMPARE(balanceOf(app, kAnzLink), 180.0);
    }

    // The amounts sit on both sides of each limit. ANZ holds 100.00 without overdraft: taking
    // 100.00 leaves exactly 0 and asks nothing, 100.01 leaves -0.01 and asks. ASB holds 0.00 with
    // 500.00 allowed: 500.00 just reaches the limit, 500.01 passes it.
    void questionsBeforeSaving_data()
    {
        QTest::addColumn<QString>("bankLink");
        QTest::addColumn<double>("withdrawal");
        QTest::addColumn<bool>("sameDayTwin");
        QTest::addColumn<QStringList>("questions");
        QTest::newRow("within the balance") << kAnzLink << 100.0 << false << QStringList();
        QTest::newRow("below 0 without provision") << kAnzLink << 100.01 << false << QStringList{kOverdraft};
        QTest::newRow("within the limit") << kAsbLink << 500.0 << false << QStringList();
        QTest::newRow("past the limit") << kAsbLink << 500.01 << false << QStringList{kLimit};
        QTest::newRow("duplicate") << kAnzLink << 30.0 << true << QStringList{kDuplicate};
        // Both questions apply, as 130.00 from 100.00 leaves -30.00; the duplicate is asked about
        // first.
        QTest::newRow("duplicate and overdraft") << kAnzLink << 130.0 << true << QStringList{kDuplicate, kOverdraft};
    }

    void questionsBeforeSaving()
    {
        QFETCH(QString, bankLink);
        QFETCH(double, withdrawal);
        QFETCH(bool, sameDayTwin);
        QFETCH(QStringList, questions);
        tvtest::AppDatabase app;
        seedCompany(app);
        // The twin matches in account, date and signed amount but has number 3, not 11. With the
        // same number the entry would be refused as a number in use, and the duplicate question
        // would not be what is tested.
        if (sameDayTwin)
            app.insert(QStringLiteral("LQBNKTR"), {{"COYCODE", 1}, {"BANKLINK", bankLink}, {"TRANDATE", QDate(2024, 5, 6)},
                                                    {"AMOUNT", -withdrawal}, {"TRANNUM", 3}, {"TRANTYPE", "WD"}});
        banking::BankEntry e = entry(EntryType::Withdrawal, withdrawal, QStringLiteral("400"));
        e.bankLink = bankLink;
        QCOMPARE(banking::checkBankEntry(app.database(), e).questions, questions);
        // Asking writes nothing.
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), sameDayTwin ? 1 : 0);
    }

    // The account starts at -50.00 and a deposit of 10.00 leaves it at -40.00, still below 0
    // without an overdraft. No question comes, since money paid in cannot make an overdraft worse.
    void depositsNeverAskAboutOverdraft()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        app.update(QStringLiteral("LQBNKACT"), QStringLiteral("BANKLINK = ?"), {kAnzLink}, {{"CURRBAL", -50.0}});
        QVERIFY(banking::checkBankEntry(app.database(), entry(EntryType::Deposit, 10.0, "200")).questions.isEmpty());
    }

    // One withdrawal of 115.00 on four accounts. At 15 % the GST inside it is 115 * 15 / 115 =
    // 15.00. Account 410 is 40 % private: 46.00 comes off and 69.00 stays as the business amount.
    // Account 420 is wholly private, so 0.00 stays. The GST amount is not reduced by the private
    // share. Account 450 has GST off, so its GST is 0.00 and the full amount is business.
    void withdrawalWritesBankRowLineAndBalance_data()
    {
        QTest::addColumn<QString>("purpose");
        QTest::addColumn<double>("busAmt");
        QTest::addColumn<double>("gstAmt");
        QTest::newRow("business") << "400" << 115.0 << 15.0;
        QTest::newRow("40 per cent private") << "410" << 69.0 << 15.0;
        QTest::newRow("wholly private") << "420" << 0.0 << 15.0;
        QTest::newRow("no GST") << "450" << 115.0 << 0.0;
    }

    void withdrawalWritesBankRowLineAndBalance()
    {
        QFETCH(QString, purpose);
        QFETCH(double, busAmt);
        QFETCH(double, gstAmt);
        tvtest::AppDatabase app;
        seedCompany(app);
        // Raises the balance so that the withdrawal stays inside it: 200.00 less 115.00 gives the
        // 85.00 checked at the end.
        app.update(QStringLiteral("LQBNKACT"), QStringLiteral("BANKLINK = ?"), {kAnzLink}, {{"CURRBAL", 200.0}});
        const banking::PostResult r = banking::postBankEntry(app.database(), entry(EntryType::Withdrawal, 115.0, purpose));
        QVERIFY2(r.ok, qPrintable(r.message));

        const QList<QVariantMap> bank = app.rows(QStringLiteral("LQBNKTR"));
        QCOMPARE(bank.size(), 1);
        const QVariantMap &b = bank[0];
        QCOMPARE(b["BANKLINK"].toString(), kAnzLink);
        QCOMPARE(b["BANKCODE"].toString(), QStringLiteral("ANZ"));
        QCOMPARE(b["BANKACCT"].toString(), kAnzAcct);
        QCOMPARE(b["COYCODE"].toInt(), 1);
        QCOMPARE(b["TRANTYPE"].toString(), QStringLiteral("WD"));
        // The bank row keeps the sign, negative for money going out, so that it can be added to
        // the balance as it is.
        QCOMPARE(b["AMOUNT"].toDouble(), -115.0);
        QCOMPARE(b["TRANDATE"].toDate(), QDate(2024, 5, 6));
        QCOMPARE(b["TRANNUM"].toLongLong(), 11);
        // Two keys start alike with bank code and account number. This one ends in the reference
        // number and so identifies the transaction; FULLLINK ends in the link code and so names
        // the department.
        QCOMPARE(b["BNKTRNLNK"].toString(), QStringLiteral("ANZ-01-0123-0123456-00-11"));
        QCOMPARE(b["FULLLINK"].toString(), QStringLiteral("ANZ-01-0123-0123456-00-1"));
        QCOMPARE(b["FULLCODE"].toString(), QStringLiteral("1-") + purpose);
        QCOMPARE(b["LINKCODE"].toString(), QStringLiteral("1"));
        QCOMPARE(b["PURPOSE"].toString(), purpose);
        QCOMPARE(b["SOURCE"].toString(), QStringLiteral("Misc"));
        QCOMPARE(b["REASON"].toString(), QStringLiteral("Stationery"));
        // A fresh entry is neither confirmed nor reconciled. The reconciled flag matters to later
        // calls: once it is set, the amount is frozen and the row cannot be deleted.
        QCOMPARE(b["CONFIRMED"].toInt(), 0);
        QCOMPARE(b["RECONCILED"].toInt(), 0);
        QCOMPARE(b["CSHACCDET"].toInt(), 0);

        const QList<QVariantMap> lines = app.rows(QStringLiteral("LQACTTR"));
        QCOMPARE(lines.size(), 1);
        const QVariantMap &l = lines[0];
        QCOMPARE(l["REASON"].toString(), QStringLiteral("WD"));
        QCOMPARE(l["HASBNKACCT"].toInt(), 1);
        // The search code is the account's full code followed by the reference number, for example
        // "1-400-11".
        QCOMPARE(l["SRCHCODE"].toString(), QStringLiteral("1-") + purpose + QStringLiteral("-11"));
        // BNKLINKNO repeats the bank row's BNKTRNLNK and so ties the line to its transaction. The
        // line's own BNKTRNLNK is that key with "-1" after it, so the two fields of the same name
        // differ between the tables.
        QCOMPARE(l["BNKLINKNO"].toString(), QStringLiteral("ANZ-01-0123-0123456-00-11"));
        QCOMPARE(l["BNKTRNLNK"].toString(), QStringLiteral("ANZ-01-0123-0123456-00-11-1"));
        QCOMPARE(l["DESC"].toString(), QStringLiteral("Misc-Stationery"));
        QCOMPARE(l["COYCODE"].toString(), QStringLiteral("1"));
        QCOMPARE(l["ACCTCODE"].toString(), purpose);
        QCOMPARE(l["FULLCODE"].toString(), QStringLiteral("1-") + purpose);
        QCOMPARE(l["LINKCODE"].toString(), QStringLiteral("1"));
        QCOMPARE(l["BANKACCT"].toString(), kAnzAcct);
        QCOMPARE(l["REF"].toString(), QStringLiteral("11"));
        QCOMPARE(l["TRANNUM"].toLongLong(), 11);
        QCOMPARE(l["TRANDATE"].toDate(), QDate(2024, 5, 6));
        QCOMPARE(l["AMOUNT"].toDouble(), 115.0);
        QCOMPARE(l["BUSAMT"].toDouble(), busAmt);
        QCOMPARE(l["GSTAMT"].toDouble(), gstAmt);
        QCOMPARE(l["TRANTYPE"].toString(), QStringLiteral("E"));
        QCOMPARE(l["GSTTYPE"].toString(), QStringLiteral("N"));
        // Not yet taken into a GST return. Once this is 1, the transaction can be neither changed
        // nor deleted.
        QCOMPARE(l["GSTCALC"].toInt(), 0);
        QCOMPARE(l["ZERORATED"].toInt(), 0);

        QCOMPARE(balanceOf(app, kAnzLink), 85.0);
    }

    // The entry names only company 1 and account 300; link code and branch are taken from the
    // purpose account's row. They go into both the bank row and the ledger line and become part of
    // their keys, as in "1-2-300-11".
    void departmentAccountGivesTheRowsItsDepartment()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        QVERIFY(banking::postBankEntry(app.database(), entry(EntryType::Deposit, 115.0, "300")).ok);
        QCOMPARE(app.value("LQBNKTR", "LINKCODE").toString(), QStringLiteral("1-2"));
        QCOMPARE(app.value("LQBNKTR", "BRANCH").toInt(), 2);
        QCOMPARE(app.value("LQBNKTR", "FULLLINK").toString(), QStringLiteral("ANZ-01-0123-0123456-00-1-2"));
        QCOMPARE(app.value("LQACTTR", "SRCHCODE").toString(), QStringLiteral("1-2-300-11"));
        QCOMPARE(app.value("LQACTTR", "BRANCH").toInt(), 2);
        // Account 300 itself has GST on, so without the department's setting 115.00 would give
        // 15.00 here.
        QCOMPARE(app.value("LQACTTR", "GSTAMT").toDouble(), 0.0);  // the department has GST off
        QCOMPARE(app.value("LQACTTR", "TRANTYPE").toString(), QStringLiteral("I"));
    }

    // A post with a record number changes that row. The balance moves by new less old: 50.00 first
    // makes 150.00, and going to 80.00 adds 30.00 for 180.00. Adding the full new amount would
    // give 230.00.
    void editMovesTheBalanceByTheDifference()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        const banking::PostResult first = banking::postBankEntry(app.database(), entry(EntryType::Deposit, 50.0, "200"));
        QVERIFY(first.ok);
        QCOMPARE(balanceOf(app, kAnzLink), 150.0);

        // Amount and purpose account both change, and the new account belongs to the department,
        // so the ledger line has to be rewritten and not just given a new amount.
        banking::BankEntry e = entry(EntryType::Deposit, 80.0, "300");
        e.recNo = first.recNo;
        e.narrative = QStringLiteral("Export order");
        QVERIFY(banking::checkBankEntry(app.database(), e).questions.isEmpty());  // its own row is no duplicate
        QVERIFY(banking::postBankEntry(app.database(), e).ok);
        QCOMPARE(balanceOf(app, kAnzLink), 180.0);
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 1);
        QCOMPARE(app.value("LQBNKTR", "AMOUNT").toDouble(), 80.0);
        // The one line follows the new account.
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 1);
        QCOMPARE(app.value("LQACTTR", "ACCTCODE").toString(), QStringLiteral("300"));
        QCOMPARE(app.value("LQACTTR", "AMOUNT").toDouble(), 80.0);
        QCOMPARE(app.value("LQACTTR", "DESC").toString(), QStringLiteral("Misc-Export order"));
    }

    // Changing a reconciled row succeeds, but only in part: the new narrative is stored while the
    // 75.00 is passed over. Bank row, ledger line and balance have to agree on the old 50.00,
    // otherwise the books would no longer match what was reconciled.
    void reconciledRowKeepsItsAmount()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        const banking::PostResult first = banking::postBankEntry(app.database(), entry(EntryType::Deposit, 50.0, "200"));
        // The empty condition touches every row of the table; there is just one here.
        app.update(QStringLiteral("LQBNKTR"), {}, {}, {{"RECONCILED", 1}});
        banking::BankEntry e = entry(EntryType::Deposit, 75.0, "200");
        e.recNo = first.recNo;
        e.narrative = QStringLiteral("Cash sales");
        QVERIFY(banking::postBankEntry(app.database(), e).ok);
        QCOMPARE(app.value("LQBNKTR", "AMOUNT").toDouble(), 50.0);
        QCOMPARE(app.value("LQBNKTR", "REASON").toString(), QStringLiteral("Cash sales"));
        QCOMPARE(app.value("LQBNKTR", "RECONCILED").toInt(), 1);
        QCOMPARE(app.value("LQACTTR", "AMOUNT").toDouble(), 50.0);
        QCOMPARE(balanceOf(app, kAnzLink), 150.0);
    }

    // An empty refusal means the action is allowed. A payment and a settled transaction refuse
    // both actions. A reconciled row and one made of details can still be edited, and refuse only
    // to be deleted.
    void rowsThatCannotBeChanged_data()
    {
        QTest::addColumn<QString>("tranType");
        QTest::addColumn<int>("reconciled");
        QTest::addColumn<int>("gstCalc");
        QTest::addColumn<int>("madeOfLines");
        QTest::addColumn<QString>("editRefusal");
        QTest::addColumn<QString>("deleteRefusal");
        const QString payment = QStringLiteral("This transaction belongs to a payment: change it in the payment window.");
        const QString settled = QStringLiteral("This transaction is included in a G.S.T. return and cannot be changed.");
        QTest::newRow("open deposit") << "DEP" << 0 << 0 << 0 << QString() << QString();
        QTest::newRow("payment") << "CHQ" << 0 << 0 << 0 << payment << payment;
        QTest::newRow("reconciled") << "DEP" << 1 << 0 << 0 << QString()
                                    << QStringLiteral("A reconciled transaction cannot be deleted.");
        QTest::newRow("in a GST return") << "DEP" << 0 << 1 << 0 << settled << settled;
        QTest::newRow("made of details")
            << "DEP" << 0 << 0 << 1 << QString()
            << QStringLiteral("This transaction is made up of details: take them out with \"Details\" first.");
    }

    // The states are written straight into the tables after an ordinary post of 50.00, which
    // brings the balance to 150.00. The post itself produces only the open state.
    void rowsThatCannotBeChanged()
    {
        QFETCH(QString, tranType);
        QFETCH(int, reconciled);
        QFETCH(int, gstCalc);
        QFETCH(int, madeOfLines);
        QFETCH(QString, editRefusal);
        QFETCH(QString, deleteRefusal);
        tvtest::AppDatabase app;
        seedCompany(app);
        const banking::PostResult r = banking::postBankEntry(app.database(), entry(EntryType::Deposit, 50.0, "200"));
        app.update(QStringLiteral("LQBNKTR"), {}, {},
                   {{"TRANTYPE", tranType}, {"RECONCILED", reconciled}, {"CSHACCDET", madeOfLines}});
        // This flag is on the ledger line, not on the bank row, so the refusals have to look at
        // the transaction's lines as well.
        app.update(QStringLiteral("LQACTTR"), {}, {}, {{"GSTCALC", gstCalc}});

        QCOMPARE(banking::editRefusal(app.database(), r.recNo), editRefusal);
        QCOMPARE(banking::deleteRefusal(app.database(), r.recNo), deleteRefusal);
        // The delete applies the refusal itself, without the caller asking first. Refused, it
        // keeps both rows and the 150.00; allowed, it removes both and returns the balance to
        // 100.00.
        const banking::PostResult deleted = banking::deleteBankEntry(app.database(), r.recNo);
        QCOMPARE(deleted.ok, deleteRefusal.isEmpty());
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), deleted.ok ? 0 : 1);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), deleted.ok ? 0 : 1);
        QCOMPARE(balanceOf(app, kAnzLink), deleted.ok ? 100.0 : 150.0);
    }

    // Two deposits alike but for their numbers 11 and 12 bring the balance to 200.00. Deleting the
    // first may take its own line and 50.00, leaving 150.00. The CSH line has the same BNKTRNLNK
    // as the deleted deposit's own line, so the link alone does not tell which lines to delete;
    // the reason sets them apart.
    void deleteLeavesTheLinesOfOtherTransactions()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        const banking::PostResult a = banking::postBankEntry(app.database(), entry(EntryType::Deposit, 50.0, "200", 11));
        // This is a duplicate by amount and date, yet the post goes through: questions belong to
        // the check and do not hold up a post.
        QVERIFY(banking::postBankEntry(app.database(), entry(EntryType::Deposit, 50.0, "200", 12)).ok);
        // A ledger line moved into the deposit by its details is not the entry's own line.
        app.insert(QStringLiteral("LQACTTR"), {{"BNKTRNLNK", "ANZ-01-0123-0123456-00-11-1"}, {"REASON", "CSH"},
                                                {"AMOUNT", 5.0}});
        app.update(QStringLiteral("LQBNKTR"), QStringLiteral("TRANNUM = 11"), {}, {{"CSHACCDET", 1}});
        // The last argument lets a row made of details be deleted. Without it the CSHACCDET flag
        // set above would bring a refusal.
        QVERIFY(banking::deleteBankEntry(app.database(), a.recNo, true).ok);
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 1);
        QCOMPARE(app.count(QStringLiteral("LQACTTR"), QStringLiteral("REASON = 'DEP'")), 1);
        QCOMPARE(app.value("LQACTTR", "TRANNUM", QStringLiteral("REASON = 'DEP'")).toLongLong(), 12);
        QCOMPARE(app.count(QStringLiteral("LQACTTR"), QStringLiteral("REASON = 'CSH'")), 1);
        QCOMPARE(balanceOf(app, kAnzLink), 150.0);
    }

    // One post writes a row in each account, then one change and one delete carry both along. The
    // amounts are opposite: -60.00 on ANZ leaves 40.00 and 60.00 on ASB makes 60.00.
    void transferWritesBothAccounts()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        banking::BankEntry e = entry(EntryType::Transfer, 60.0, QString());
        e.destBankCode = QStringLiteral("ASB");
        e.destAcctNo = kAsbAcct;
        e.narrative = QStringLiteral("To savings");
        QVERIFY(banking::checkBankEntry(app.database(), e).refusal.isEmpty());
        const banking::PostResult r = banking::postBankEntry(app.database(), e);
        QVERIFY2(r.ok, qPrintable(r.message));

        const QList<QVariantMap> from = app.rows(QStringLiteral("LQBNKTR"), QStringLiteral("BANKLINK = ?"), {kAnzLink});
        const QList<QVariantMap> to = app.rows(QStringLiteral("LQBNKTR"), QStringLiteral("BANKLINK = ?"), {kAsbLink});
        QCOMPARE(from.size(), 1);
        QCOMPARE(to.size(), 1);
        // Both rows name the same source and destination, whichever account they belong to; the
        // side is told by BANKLINK and by the sign of the amount. The shared TRANREF ties the pair
        // together.
        for (const QVariantMap &row : {from[0], to[0]}) {
            QCOMPARE(row["TRANTYPE"].toString(), QStringLiteral("TR"));
            QCOMPARE(row["SOURCE"].toString(), QStringLiteral("TRNFR"));
            QCOMPARE(row["SOURCEBANK"].toString(), QStringLiteral("ANZ"));
            QCOMPARE(row["SOURCEACCT"].toString(), kAnzAcct);
            QCOMPARE(row["DESTBANK"].toString(), QStringLiteral("ASB"));
            QCOMPARE(row["DESTACCT"].toString(), kAsbAcct);
            QCOMPARE(row["TRANREF"].toString(), from[0]["TRANREF"].toString());
            QCOMPARE(row["REASON"].toString(), QStringLiteral("To savings"));
        }
        // Two empty references would also be equal and pass the loop above, so this check gives
        // the comparison its meaning.
        QVERIFY(!from[0]["TRANREF"].toString().isEmpty());
        QCOMPARE(from[0]["AMOUNT"].toDouble(), -60.0);
        QCOMPARE(to[0]["AMOUNT"].toDouble(), 60.0);
        QCOMPARE(to[0]["TRANNUM"].toLongLong(), 1);  // the other account's own next number
        // Writing the second row uses up a number in the receiving account, and its counter is
        // stored with it.
        QCOMPARE(lastRefNoOf(app, kAsbLink), 1);
        QCOMPARE(balanceOf(app, kAnzLink), 40.0);
        QCOMPARE(balanceOf(app, kAsbLink), 60.0);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);  // no purpose account, no ledger line

        // Changed from either side, both follow; deleted, both go.
        banking::BankEntry change = e;
        // The record number of one row is enough: the post finds the other row itself. The
        // balances move by the difference of 10.00, from 40.00 to 30.00 and from 60.00 to 70.00.
        change.recNo = r.recNo;
        change.amount = -70.0;
        QVERIFY(banking::postBankEntry(app.database(), change).ok);
        QCOMPARE(balanceOf(app, kAnzLink), 30.0);
        QCOMPARE(balanceOf(app, kAsbLink), 70.0);
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 2);
        // Deleting gives back what each account had before the transfer, 100.00 and 0.00.
        QVERIFY(banking::deleteBankEntry(app.database(), r.recNo).ok);
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 0);
        QCOMPARE(balanceOf(app, kAnzLink), 100.0);
        QCOMPARE(balanceOf(app, kAsbLink), 0.0);
    }

    // A purpose account is optional for a transfer; when given, it adds one ledger line for the
    // pair, not one for each bank row. The line's reason is TRAN, while the bank rows have the
    // type TR.
    void transferWithPurposeWritesATranLine()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        banking::BankEntry e = entry(EntryType::Transfer, 60.0, QStringLiteral("400"));
        // The destination's bank code is left unset: the account number is enough to find it.
        e.destAcctNo = kAsbAcct;
        QVERIFY(banking::postBankEntry(app.database(), e).ok);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 1);
        QCOMPARE(app.value("LQACTTR", "REASON").toString(), QStringLiteral("TRAN"));
        QCOMPARE(app.value("LQACTTR", "DESC").toString(), QStringLiteral("TRNFR-Stationery"));
    }

    // A transfer to its own account and one to an unknown account are refused with different
    // texts.
    void transferNeedsAnotherAccount()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        banking::BankEntry e = entry(EntryType::Transfer, 60.0, QString());
        e.destAcctNo = kAnzAcct;
        QCOMPARE(banking::postBankEntry(app.database(), e).message, QStringLiteral("A transfer needs two different bank accounts."));
        e.destAcctNo = QStringLiteral("99-9999");
        QCOMPARE(banking::postBankEntry(app.database(), e).message,
                 QStringLiteral("Cannot find the bank account to transfer to!"));
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 0);
        // The refusal comes before a number is taken, so a failed transfer leaves no gap in the
        // other account's numbering.
        QCOMPARE(lastRefNoOf(app, kAsbLink), 0);
    }

    // The refused insert stands for any failure in the middle of a post. The ledger line comes
    // after checks that this entry passes, so what is tested is the undoing of a post already
    // under way.
    void aFailedStepLeavesNothing()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        // The cash journal cannot take the line: the bank row and the balance go back too.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("INSERT"), QStringLiteral("LQACTTR"), QStringLiteral("locked")));
        const banking::PostResult r = banking::postBankEntry(app.database(), entry(EntryType::Deposit, 50.0, "200"));
        QVERIFY(!r.ok);
        // The start of the message says which step failed, so the test also proves that the post
        // got as far as the ledger line.
        QVERIFY2(r.message.startsWith(QStringLiteral("Unable to save the ledger line")), qPrintable(r.message));
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 0);
        QCOMPARE(balanceOf(app, kAnzLink), 100.0);
    }

    // A post the engine refuses shows the common message and, under it, the cause in words;
    // the statement that failed goes to the log, never to the screen.
    void aFailedPostNamesItsCauseInWords()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        // A second connection to the same database, able to hold a lock against the first.
        const db::Database other = tvtest::otherDesktop(app);
        {
            // Another desktop is in the middle of a save.
            db::Transaction saving(other);
            // If this transaction had not started, nothing would be locked and the post below
            // would succeed for the wrong reason.
            QVERIFY(saving.isActive());
            // The lock is held by this same thread, so waiting for it could not help; with 0 the
            // post fails at once.
            app.database().setBusyTimeout(0);
            const banking::PostResult r = banking::postBankEntry(app.database(), entry(EntryType::Deposit, 50.0, "200"));
            QVERIFY(!r.ok);
            QCOMPARE(r.message, QStringLiteral("Something went wrong. The record was not saved.\n"
                                               "Another desktop is saving; try again."));
        }
        // The tables are read after the block has ended the other desktop's Transaction, so the
        // lock no longer plays a part.
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 0);
        QCOMPARE(balanceOf(app, kAnzLink), 100.0);
    }

    // A full disk (the data folder's file may not grow) names its cause; the log keeps the
    // engine's words and the statements that failed.
    void aPostOnAFullDiskNamesItsCause()
    {
        // The test limits the size of a local SQLite file, which has no meaning when the books are
        // on a server.
        if (tvtest::onServer())
            QSKIP("a full disk is the data folder's case: the server's own disk is the server's to report");
        tvtest::AppDatabase app;
        seedCompany(app);
        // A post blocked by a lock comes first, only to put a second kind of failure into the log
        // that is read at the end.
        const db::Database other = tvtest::otherDesktop(app);
        {
            db::Transaction saving(other);
            QVERIFY(saving.isActive());
            app.database().setBusyTimeout(0);
            QVERIFY(!banking::postBankEntry(app.database(), entry(EntryType::Deposit, 50.0, "200")).ok);
        }
        // The disk takes no more pages: the file may not grow, and rows of another account fill
        // the pages it has.
        QVERIFY(app.database().exec(QStringLiteral("PRAGMA max_page_count = 1")));  // as large as it is now
        QVERIFY(app.database().exec(QStringLiteral("PRAGMA synchronous = OFF")));  // the filling needs no safety
        // Long rows go in first, then shorter ones, which still fit into the gaps the long ones
        // leave. Stopping after the first size could leave room enough for the post, and it would
        // succeed.
        for (int size : {200, 40, 0}) {
            // The size goes into the printf precision, which repeats the character: 200 gives a
            // text of 200 x. The link "elsewhere" keeps these rows out of the count for the ANZ
            // account below.
            const QString insert = QStringLiteral("INSERT INTO LQBNKTR (BANKLINK, REASON) VALUES ('elsewhere', "
                                                  "printf('%.%1c', 'x'))").arg(size);
            // The body is empty because the insert is in the condition: the loop runs until one is
            // refused. The upper bound keeps it from running on if the page limit did not take
            // hold.
            for (int n = 0; n < 100000 && app.database().exec(insert); ++n) {
            }
            // Confirms that the loop ended on a full disk and not on its upper bound or another
            // error.
            QCOMPARE(app.database().lastError().cause(), QStringLiteral("The disk is full."));
        }
        const banking::PostResult full = banking::postBankEntry(app.database(), entry(EntryType::Deposit, 50.0, "200"));
        QVERIFY(!full.ok);
        // The cause stands on the last line of the message, after the general text; the statement
        // must not appear in it.
        QVERIFY2(full.message.endsWith(QStringLiteral("\nThe disk is full.")), qPrintable(full.message));
        QVERIFY(!full.message.contains(QStringLiteral("INSERT")));
        QCOMPARE(app.count(QStringLiteral("LQBNKTR"), QStringLiteral("BANKLINK = ?"), {kAnzLink}), 0);
        QCOMPARE(balanceOf(app, kAnzLink), 100.0);

        // The lock text and BEGIN IMMEDIATE come from the first, blocked post; INSERT INTO comes
        // from writes refused on the full file.
        QFile log(db::failureLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray logged = log.readAll();
        QVERIFY(logged.contains("database is locked"));
        QVERIFY(logged.contains("BEGIN IMMEDIATE"));
        QVERIFY(logged.contains("INSERT INTO"));
    }

    // An amount beyond what the books hold is refused by every routine that would store it.
    void amountsBeyondTheBooksAreRefused()
    {
        // Two routes store an amount, a post and a change of amount, and both have to refuse. The
        // figure 1e19 is also beyond a signed 64-bit integer, which ends near 9.22e18, so a
        // conversion ahead of the limit check would already go wrong. The saved 50.00 and the
        // balance of 150.00 stay as they were.
        tvtest::AppDatabase app;
        seedCompany(app);
        const banking::PostResult big = banking::postBankEntry(app.database(), entry(EntryType::Deposit, 1e12, "200"));
        QCOMPARE(big.message, money::tooLargeText());
        const banking::PostResult saved = banking::postBankEntry(app.database(), entry(EntryType::Deposit, 50.0, "200"));
        QVERIFY(saved.ok);
        QCOMPARE(banking::changeBankEntryAmount(app.database(), {saved.recNo, 1e19}).message, money::tooLargeText());
        QCOMPARE(app.value(QStringLiteral("LQBNKTR"), QStringLiteral("AMOUNT")).toDouble(), 50.0);
        QCOMPARE(balanceOf(app, kAnzLink), 150.0);
    }

    // Reserving stores the new number straight away, though no row is posted: two calls in a row
    // give 11 and 12. Two open entries therefore do not get the same number, and a cancelled one
    // leaves a gap.
    void referenceNumbersAreTakenAtOnce()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        QCOMPARE(banking::reserveNextRefNo(app.database(), kAnzLink), std::optional<qint64>(11));
        QCOMPARE(banking::reserveNextRefNo(app.database(), kAnzLink), std::optional<qint64>(12));
        QCOMPARE(lastRefNoOf(app, kAnzLink), 12);
        // An account that has never numbered anything starts at 1.
        QCOMPARE(banking::reserveNextRefNo(app.database(), kAsbLink), std::optional<qint64>(1));
        QString error;
        // An unknown account gives no number at all, not 0 or 1, and fills the error text when the
        // caller passes a place for it.
        QVERIFY(!banking::reserveNextRefNo(app.database(), QStringLiteral("1-XX-0"), &error));
        QVERIFY(!error.isEmpty());
    }

    // A reference number goes to one row of the account. A payment typed on another desktop
    // may take the number an open entry holds: the entry is refused, and the counter passes over
    // numbers in use when it gives out the next.
    void aNumberInUseInTheAccountIsNeverGivenToASecondRow()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        // The number is held by a payment header alone, with no bank row, so the check has to
        // search both tables.
        app.insert(QStringLiteral("LQCHHDR"), {{"COYCODE", "1"}, {"ACCTCODE", kAnzAcct}, {"BANKCODE", "ANZ"},
                                               {"TRANNUM", 11}, {"PAYTYPE", "EDI"}, {"TRANTYPE", "CHQ"}});
        const banking::BankEntry held = entry(EntryType::Deposit, 50.0, "200", 11);
        QCOMPARE(banking::checkBankEntry(app.database(), held).refusal,
                 QStringLiteral("Reference number 11 is already used in this account. Cancel and add the transaction "
                                "again for a new number."));
        // The post makes the same check as the caller's: a number can be taken between opening an
        // entry and saving it.
        const banking::PostResult r = banking::postBankEntry(app.database(), held);
        QVERIFY(!r.ok);
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 0);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);
        QCOMPARE(balanceOf(app, kAnzLink), 100.0);
        // The same number in another account is that account's own.
        banking::BankEntry savings = held;
        savings.bankLink = kAsbLink;
        QVERIFY(banking::postBankEntry(app.database(), savings).ok);

        // Number 13 is posted without being reserved, and the counter stays at 10. The next
        // reservation skips 11, which the payment holds, and gives 12; the one after skips 13,
        // which this row holds, and gives 14.
        QVERIFY(banking::postBankEntry(app.database(), entry(EntryType::Deposit, 50.0, "200", 13)).ok);
        QCOMPARE(banking::reserveNextRefNo(app.database(), kAnzLink), std::optional<qint64>(12));
        QCOMPARE(banking::reserveNextRefNo(app.database(), kAnzLink), std::optional<qint64>(14));
        QCOMPARE(lastRefNoOf(app, kAnzLink), 14);
    }

    // The row starts as a withdrawal of 0.00 and gets its amount afterwards from its details.
    // Going to -150.00 takes the balance from 100.00 to -50.00.
    void amountOfDetailsMovesTheBalance()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        banking::BankEntry e = entry(EntryType::Withdrawal, 0.0, QString());
        e.madeOfLines = true;
        const banking::PostResult r = banking::postBankEntry(app.database(), e);
        QVERIFY(r.ok);
        banking::AmountChange change;
        change.recNo = r.recNo;
        change.amount = -150.0;
        change.source = QStringLiteral("DETAILS");
        // The question is for the caller to put to the user. The change itself does not ask and
        // goes through, even though the account has no overdraft.
        QCOMPARE(banking::amountChangeQuestion(app.database(), change), kOverdraft);
        QVERIFY(banking::changeBankEntryAmount(app.database(), change).ok);
        QCOMPARE(app.value("LQBNKTR", "AMOUNT").toDouble(), -150.0);
        QCOMPARE(app.value("LQBNKTR", "SOURCE").toString(), QStringLiteral("DETAILS"));
        QCOMPARE(balanceOf(app, kAnzLink), -50.0);

        // After reconciling, the same call still reports success but leaves amount and balance
        // alone, so a caller cannot tell from ok that the amount was stored.
        app.update(QStringLiteral("LQBNKTR"), {}, {}, {{"RECONCILED", 1}});
        change.amount = -10.0;
        QVERIFY(banking::changeBankEntryAmount(app.database(), change).ok);
        QCOMPARE(app.value("LQBNKTR", "AMOUNT").toDouble(), -150.0);
        QCOMPARE(balanceOf(app, kAnzLink), -50.0);
    }
};

// The moc file is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
TV_TEST_CLASS(TestBankEntry)
#include "tst_bankentry.moc"
