// Reconciliation ticks, the deposit of one customer receipt and recurring runs.

#include "BankingFixture.h"
#include "RefusedWrites.h"
#include "TestMain.h"

#include "banking/BankAccounts.h"
#include "banking/BankEntry.h"
#include "banking/BankPayment.h"
#include "banking/ReceiptDeposit.h"
#include "banking/Reconciliation.h"
#include "banking/RecurringRuns.h"

#include "ScreenScript.h"
#include "StatementLog.h"
#include "platform/ui/Navigator.h"

#include <QTest>

using namespace bankingtest;

// Runs the banking routines on a seeded book and checks the rows they leave behind, not just the
// result they return. A tick touches the bank row and the payment's header; a receipt's deposit
// touches the receipt, its journal line, the bank rows and the account; a recurring run writes
// bank and journal rows and moves the due date on. Many expected figures rest on what seedCompany
// sets up: the ANZ account starts with 100.00 and its next number is 11, while the ASB account
// starts at zero and has no numbers yet.
class TestBankingRoutines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Ticks a cheque and a deposit, then unticks the cheque, following the header, the reconciled
    // balance and the account's balance. The payment's header is matched by account as well as by
    // number.
    void tickingAPaymentConfirmsItsHeader()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        const qint64 cheque = app.insert(QStringLiteral("LQBNKTR"),
                                         {{"COYCODE", 1}, {"BANKLINK", kAnzLink}, {"BANKACCT", kAnzAcct},
                                          {"TRANTYPE", "CHQ"}, {"TRANNUM", 501}, {"AMOUNT", -40.0}});
        // Has the cheque's number on purpose. Its tick is still on when the cheque is unticked,
        // yet the header goes back to 0, so the header follows the cheque and not whichever row
        // bears the number 501.
        const qint64 deposit = app.insert(QStringLiteral("LQBNKTR"),
                                          {{"COYCODE", 1}, {"BANKLINK", kAnzLink}, {"BANKACCT", kAnzAcct},
                                           {"TRANTYPE", "DEP"}, {"TRANNUM", 501}, {"AMOUNT", 25.0}});
        app.insert(QStringLiteral("LQCHHDR"), {{"COYCODE", "1"}, {"TRANNUM", 501}, {"ACCTCODE", kAnzAcct}});
        // The same number in another account's payment is not this one.
        app.insert(QStringLiteral("LQCHHDR"), {{"COYCODE", "1"}, {"TRANNUM", 501}, {"ACCTCODE", kAsbAcct}});

        QVERIFY(banking::setReconciled(app.database(), cheque, true).ok);
        QCOMPARE(app.value("LQBNKTR", "RECONCILED", "rowid = ?", {cheque}).toInt(), 1);
        QCOMPARE(app.value("LQCHHDR", "CONFIRMED", "ACCTCODE = ?", {kAnzAcct}).toInt(), 1);
        QCOMPARE(app.value("LQCHHDR", "CONFIRMED", "ACCTCODE = ?", {kAsbAcct}).toInt(), 0);

        QVERIFY(banking::setReconciled(app.database(), deposit, true).ok);
        QCOMPARE(app.value("LQBNKTR", "RECONCILED", "rowid = ?", {deposit}).toInt(), 1);
        QCOMPARE(banking::reconciledBalance(app.database(), kAnzLink), 85.0);  // 100 - 40 + 25

        // Unticking reverses both effects: the header's CONFIRMED is cleared and the -40.00 leaves
        // the reconciled balance, so 85.00 becomes 125.00.
        QVERIFY(banking::setReconciled(app.database(), cheque, false).ok);
        QCOMPARE(app.value("LQBNKTR", "RECONCILED", "rowid = ?", {cheque}).toInt(), 0);
        QCOMPARE(app.value("LQCHHDR", "CONFIRMED", "ACCTCODE = ?", {kAnzAcct}).toInt(), 0);
        QCOMPARE(banking::reconciledBalance(app.database(), kAnzLink), 125.0);
        // Ticking moves no balance.
        QCOMPARE(balanceOf(app, kAnzLink), 100.0);

        // The reconciled total is the account's kept row, whatever the number of its rows: one
        // keyed read besides the account's.
        tvtest::StatementLog log(app.database());
        banking::reconciledBalance(app.database(), kAnzLink);
        QString plans;
        // take() is evaluated once, before the first pass, so the statements that fetch the plans
        // do not join the list being walked.
        for (const QString &sql : log.take())
            plans += tvtest::queryPlan(app.database(), sql).join(QLatin1Char('\n')) + QLatin1Char('\n');
        // Both key columns appear as bound values in the plan, which means SQLite goes straight to
        // the account's row in the index.
        QVERIFY2(plans.contains(QStringLiteral("RECONTOTAL_GROUP (COYCODE=? AND BANKLINK=?)")), qPrintable(plans));
        // No plan may mention the bank rows; a sum over the ticked rows would show up here.
        QVERIFY2(!plans.contains(QStringLiteral("LQBNKTR")), qPrintable(plans));
    }

    // Starts with a receipt that is not banked and its journal line, both with 0-0-0 as their bank
    // links, and checks that one deposit fills in the links on both, adds the bank row and moves
    // the account's number and balance.
    void depositOfAReceiptWritesFourTables()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        const qint64 receipt = app.insert(QStringLiteral("TRANJOU"),
                                          {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"REF", "SMITH-200-77-3"},
                                           {"INVOICENO", "77"}, {"PAYMETHOD", "Cheque"}, {"AMOUNT", 57.5},
                                           {"PAY_DATE", QDate(2024, 6, 3)}, {"BANKLINK", "0-0-0"},
                                           {"BNKTRNLNK", "0-0-0"}, {"DEPOSITED", 0}});
        app.insert(QStringLiteral("LQACTTR"), {{"COYCODE", "1"}, {"SRCHCODE", "SMITH-200-77-3"}, {"REASON", "PAY"},
                                                {"AMOUNT", 57.5}, {"BNKLINKNO", "0-0-0"}, {"BNKTRNLNK", "0-0-0"},
                                                {"HASBNKACCT", 0}, {"REF", "SMITH-200-77-3"}});
        banking::ReceiptDeposit d;
        d.coyCode = 1;
        d.bankLink = kAsbLink;  // an account that never numbered anything: the deposit is number 1
        // The receipt is found by its record number, while its journal line is found by the search
        // code set below, which must equal that line's SRCHCODE.
        d.receiptRecNo = receipt;
        d.srchCode = QStringLiteral("SMITH-200-77-3");
        d.narrative = banking::receiptDepositNarrative(QStringLiteral("Cheque"), QStringLiteral("77"));
        QCOMPARE(d.narrative, QStringLiteral("Cheque Payment for invoice 77"));
        const banking::PostResult r = banking::depositReceipt(app.database(), d);
        QVERIFY2(r.ok, qPrintable(r.message));

        const QVariantMap t = app.rows(QStringLiteral("TRANJOU"))[0];
        QCOMPARE(t["BANKLINK"].toString(), kAsbLink);
        // The key is the bank code, account number, deposit number and company. The last two are
        // both 1 here; the recurring run's key, which ends in 12-1, shows their order.
        QCOMPARE(t["BNKTRNLNK"].toString(), QStringLiteral("ASB-12-3456-7654321-00-1-1"));
        QCOMPARE(t["DEPOSITED"].toInt(), 1);
        const QVariantMap j = app.rows(QStringLiteral("LQACTTR"))[0];
        // This link stops at the deposit number, without the company that ends BNKTRNLNK.
        QCOMPARE(j["BNKLINKNO"].toString(), QStringLiteral("ASB-12-3456-7654321-00-1"));
        QCOMPARE(j["BNKTRNLNK"].toString(), QStringLiteral("ASB-12-3456-7654321-00-1-1"));
        QCOMPARE(j["HASBNKACCT"].toInt(), 1);
        QCOMPARE(j["BANKACCT"].toString(), kAsbAcct);
        // The line came in with the receipt's reference as its REF; the deposit replaces it with
        // the bank row's number.
        QCOMPARE(j["REF"].toString(), QStringLiteral("1"));
        const QVariantMap b = app.rows(QStringLiteral("LQBNKTR"))[0];
        QCOMPARE(b["TRANTYPE"].toString(), QStringLiteral("DEP"));
        QCOMPARE(b["AMOUNT"].toDouble(), 57.5);
        QCOMPARE(b["TRANNUM"].toLongLong(), 1);
        // The bank row takes the receipt's payment date, not the day on which the deposit is made.
        QCOMPARE(b["TRANDATE"].toDate(), QDate(2024, 6, 3));
        QCOMPARE(b["REASON"].toString(), QStringLiteral("Cheque Payment for invoice 77"));
        QCOMPARE(b["SOURCE"].toString(), QStringLiteral("DETAILS"));
        QCOMPARE(b["BANKLINK"].toString(), kAsbLink);
        // In the bank row BNKTRNLNK has no company at its end, unlike the column of the same name
        // in the receipt and in the journal line.
        QCOMPARE(b["BNKTRNLNK"].toString(), QStringLiteral("ASB-12-3456-7654321-00-1"));
        QCOMPARE(b["CONFIRMED"].toInt(), 0);
        QCOMPARE(b["RECONCILED"].toInt(), 0);
        QCOMPARE(lastRefNoOf(app, kAsbLink), 1);
        QCOMPARE(balanceOf(app, kAsbLink), 57.5);

        // A receipt is banked once.
        QCOMPARE(banking::depositReceipt(app.database(), d).message, QStringLiteral("This receipt has already been banked."));
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 1);
    }

    // Makes the update of the receipt fail and checks that the journal line, the bank rows and the
    // balance are as they were before the call. The bank number is the exception.
    void aFailedReceiptPostLeavesTheRestUntouched()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        const qint64 receipt = app.insert(QStringLiteral("TRANJOU"), {{"COYCODE", "1"}, {"REF", "R1"}, {"AMOUNT", 10.0},
                                                                       {"DEPOSITED", 0}, {"BANKLINK", "0-0-0"}});
        app.insert(QStringLiteral("LQACTTR"), {{"SRCHCODE", "R1"}, {"BNKLINKNO", "0-0-0"}});
        // From here on an UPDATE of TRANJOU is refused, so the deposit cannot mark the receipt;
        // writes to the other tables are not blocked.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("UPDATE"), QStringLiteral("TRANJOU"), QStringLiteral("locked")));
        banking::ReceiptDeposit d{1, kAnzLink, receipt, QStringLiteral("R1"), QStringLiteral("EFTPOS Payment")};
        const banking::PostResult r = banking::depositReceipt(app.database(), d);
        QVERIFY(!r.ok);
        // Just the start of the message is compared, which leaves room for a reason after it.
        QVERIFY2(r.message.startsWith(QStringLiteral("Unable to save the receipt")), qPrintable(r.message));
        QCOMPARE(app.value("LQACTTR", "BNKLINKNO").toString(), QStringLiteral("0-0-0"));
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 0);
        QCOMPARE(balanceOf(app, kAnzLink), 100.0);
        // Keeping the number leaves a gap in the account's numbering, but no two rows can end up
        // with the same number because of a failed post.
        QCOMPARE(lastRefNoOf(app, kAnzLink), 11);  // the number taken is not given back
    }

    // Banks a receipt through the window and then tries to bank it again. The caller hands over
    // the company, the search code and the record number; the bank account is chosen in the
    // window.
    void depositWindowBanksTheReceipt()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        const qint64 receipt = app.insert(QStringLiteral("TRANJOU"),
                                          {{"COYCODE", "1"}, {"REF", "R9"}, {"INVOICENO", "1042"},
                                           {"PAYMETHOD", "EFTPOS"}, {"AMOUNT", 80.0}, {"PAY_DATE", QDate(2024, 6, 4)},
                                           {"DEPOSITED", 0}});
        app.insert(QStringLiteral("LQACTTR"), {{"SRCHCODE", "R9"}, {"BNKLINKNO", "0-0-0"}, {"REASON", "PAY"}});
        tvtest::ScreenScript script;
        // Registered before runModal, which does not return until the window is closed, so
        // whatever the user does has to happen in this handler.
        script.onDialog<TBankPaymentForm>([](TBankPaymentForm &f) {
            QCOMPARE(f.windowTitle(), QStringLiteral("Banking payment : EFTPOS Payment for invoice 1042"));
            QCOMPARE(f.NarrativeEdit->text(), QStringLiteral("EFTPOS Payment for invoice 1042"));
            QCOMPARE(f.AcctNoEdit->text(), kAnzAcct);  // the company's first account
            // Moves off the account the window opened on, so the checks on ASB below show that the
            // deposit goes to the account on display and not to the first one.
            f.DBNavigator1->press(ui::Navigator::Next);
            QCOMPARE(f.AcctNoEdit->text(), kAsbAcct);
            QCOMPARE(f.BankAcctLabel->text(), QStringLiteral("Savings"));
            // F2 makes the deposit and closes the window with mrOk.
            QTest::keyClick(&f, Qt::Key_F2);
        });
        TBankPaymentForm form;
        form.setWindowTitle(QStringLiteral("Banking payment : EFTPOS Payment for invoice 1042"));
        form.iCoyCode = 1;
        form.sSrchCode = QStringLiteral("R9");
        form.iReceiptRecNo = receipt;
        QCOMPARE(ui::runModal(&form), int(ui::mrOk));
        // Tells the caller that the receipt was banked; after the refused second try it stays
        // false.
        QVERIFY(form.bBanked);
        QCOMPARE(app.value("TRANJOU", "DEPOSITED").toInt(), 1);
        QCOMPARE(app.value("LQACTTR", "BNKLINKNO").toString(), QStringLiteral("ASB-12-3456-7654321-00-1"));
        QCOMPARE(app.value("LQBNKTR", "BANKLINK").toString(), kAsbLink);
        QCOMPARE(app.value("LQBNKTR", "REASON").toString(), QStringLiteral("EFTPOS Payment for invoice 1042"));
        QCOMPARE(balanceOf(app, kAsbLink), 80.0);

        // Banked once: a second try says why and leaves the window open until Cancel.
        script.onDialog<TBankPaymentForm>([](TBankPaymentForm &f) {
            f.DepositBtn->click();
            QVERIFY(f.isVisible());
            // The refused deposit did not close the window, so F5 has to cancel it before runModal
            // can return.
            QTest::keyClick(&f, Qt::Key_F5);
        });
        TBankPaymentForm again;
        again.iCoyCode = 1;
        again.sSrchCode = QStringLiteral("R9");
        again.iReceiptRecNo = receipt;
        QCOMPARE(ui::runModal(&again), int(ui::mrCancel));
        QVERIFY(!again.bBanked);
        QCOMPARE(script.lastText(), QStringLiteral("This receipt has already been banked."));
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 1);
    }

    // The dates are chosen at the ends of months and years, where adding a period is least plain.
    void nextDueDates_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("next");
        QTest::newRow("weekly") << "W" << QDate(2024, 12, 28) << QDate(2025, 1, 4);
        // 2024 is a leap year: 9 days lead to 29 February and the other 5 to 5 March.
        QTest::newRow("fortnightly") << "F" << QDate(2024, 2, 20) << QDate(2024, 3, 5);
        // There is no 31 February, so the date falls back to the last day of that month.
        QTest::newRow("monthly at a month's end") << "M" << QDate(2024, 1, 31) << QDate(2024, 2, 29);
        QTest::newRow("quarterly") << "Q" << QDate(2024, 11, 15) << QDate(2025, 2, 15);
        // 2025 has no 29 February, so the yearly date becomes the 28th.
        QTest::newRow("yearly") << "Y" << QDate(2024, 2, 29) << QDate(2025, 2, 28);
        // An unknown frequency gives a null date rather than a guess or the old date.
        QTest::newRow("unknown") << "X" << QDate(2024, 2, 29) << QDate();
    }

    void nextDueDates()
    {
        QFETCH(QString, frequency);
        QFETCH(QDate, from);
        QFETCH(QDate, next);
        QCOMPARE(banking::nextDueDate(from, frequency), next);
    }

    // Runs two monthly entries up to 10 June: one that has missed two dates, and one that is not
    // due. Each missed date must get its own bank row and journal line, dated on the day it was
    // due and not on the day of the run.
    void recurringRunPostsEachDueDate()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        // The seeded 100.00 would not cover two withdrawals of 115.00. With 1000.00 no overdraft
        // question comes up, and the list of questions must stay empty.
        app.update(QStringLiteral("LQBNKACT"), QStringLiteral("BANKLINK = ?"), {kAnzLink}, {{"CURRBAL", 1000.0}});
        // Every entry gets both a supplier and a customer, whatever its type, so the run has to
        // pick the one that fits: the withdrawal's journal line must have no customer.
        auto entry = [&](const char *code, const char *type, const char *acct, double amount, QDate next) {
            app.insert(QStringLiteral("LQRECTR"),
                       {{"COYNO", 1}, {"TRANCODE", code}, {"TRANLINK", QString("1-") + code}, {"BANK", kAnzLink},
                        {"BANKCODE", "ANZ"}, {"BANKACCT", kAnzAcct}, {"ACCTCODE", acct}, {"DESC", "Office rent"},
                        {"AMOUNT", amount}, {"TRANTYPE", type}, {"SUPPCODE", "LANDLORD"}, {"CLIENTCODE", "TENANT"},
                        {"FREQUENCY", "M"}, {"NEXTDATE", next}, {"ACTIVE", 1}});
        };
        entry("RENT", "WD", "410", 115.0, QDate(2024, 5, 1));     // due on 1 May and 1 June
        entry("SUBLET", "DEP", "200", 50.0, QDate(2024, 6, 15));  // not due yet
        QStringList asked;
        // The last argument is called with a question and its result is the answer; this one notes
        // the question and says yes.
        const banking::RecurringRunSummary s = banking::runDueRecurring(
            app.database(), 1, QDate(2024, 6, 10), [&](const QString &q) { asked << q; return true; });
        QVERIFY2(s.failures.isEmpty(), qPrintable(s.failures.join('\n')));
        QCOMPARE(s.posted, 2);
        QVERIFY(asked.isEmpty());

        const QList<QVariantMap> bank = app.rows(QStringLiteral("LQBNKTR"));
        QCOMPARE(bank.size(), 2);
        QCOMPARE(bank[0]["TRANDATE"].toDate(), QDate(2024, 5, 1));
        QCOMPARE(bank[1]["TRANDATE"].toDate(), QDate(2024, 6, 1));
        QCOMPARE(bank[0]["TRANNUM"].toLongLong(), 11);
        QCOMPARE(bank[1]["TRANNUM"].toLongLong(), 12);
        QCOMPARE(bank[0]["TRANTYPE"].toString(), QStringLiteral("WD"));
        QCOMPARE(bank[0]["SOURCE"].toString(), QStringLiteral("AP"));
        QCOMPARE(bank[0]["REASON"].toString(), QStringLiteral("AP - Office rent"));
        QCOMPARE(bank[0]["PURPOSE"].toString(), QStringLiteral("410"));
        // The bank row is signed, so a withdrawal is negative, while the journal line below holds
        // the same 115.00 as a positive amount.
        QCOMPARE(bank[0]["AMOUNT"].toDouble(), -115.0);

        const QList<QVariantMap> lines = app.rows(QStringLiteral("LQACTTR"));
        QCOMPARE(lines.size(), 2);
        // The second line is used because its number, 12, differs from the company, 1, so a key
        // with its parts in the wrong order would fail.
        const QVariantMap &l = lines[1];
        QCOMPARE(l["REASON"].toString(), QStringLiteral("AP"));
        QCOMPARE(l["DESC"].toString(), QStringLiteral("AP - Office rent"));
        QCOMPARE(l["SRCHCODE"].toString(), QStringLiteral("1-410-12"));
        // For a recurring run this link is just the bank code and the number, shorter than the one
        // a receipt's deposit writes, which includes the account number.
        QCOMPARE(l["BNKLINKNO"].toString(), QStringLiteral("ANZ-12"));
        QCOMPARE(l["BNKTRNLNK"].toString(), QStringLiteral("ANZ-01-0123-0123456-00-12-1"));
        QCOMPARE(l["HASBNKACCT"].toInt(), 1);
        QCOMPARE(l["SUPPCODE"].toString(), QStringLiteral("LANDLORD"));
        QCOMPARE(l["CLIENTCODE"].toString(), QString());
        QCOMPARE(l["AMOUNT"].toDouble(), 115.0);
        // 60 per cent of 115.00 is business, so 69.00; the GST below is taken from the whole
        // amount, 115.00 x 15 / 115 = 15.00.
        QCOMPARE(l["BUSAMT"].toDouble(), 69.0);  // 40 % private
        QCOMPARE(l["GSTAMT"].toDouble(), 15.0);

        // 1000.00 less two payments of 115.00.
        QCOMPARE(balanceOf(app, kAnzLink), 770.0);
        QCOMPARE(lastRefNoOf(app, kAnzLink), 12);
        // Two runs moved the date from 1 May to 1 June and then to 1 July, past the run's date,
        // which is why a repeat finds nothing due.
        QCOMPARE(app.value("LQRECTR", "NEXTDATE", "TRANCODE = 'RENT'").toDate(), QDate(2024, 7, 1));
        QCOMPARE(app.value("LQRECTR", "NEXTDATE", "TRANCODE = 'SUBLET'").toDate(), QDate(2024, 6, 15));

        // Run again the same day: nothing more is due.
        QCOMPARE(banking::runDueRecurring(app.database(), 1, QDate(2024, 6, 10), {}).posted, 0);
    }

    // Checks what a refused overdraft leaves behind: the posting already made stands, and the
    // refused one leaves no trace and stays due.
    void overdraftNoStopsTheEntry()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        app.insert(QStringLiteral("LQRECTR"),
                   {{"COYNO", 1}, {"TRANCODE", "LOAN"}, {"BANK", kAnzLink}, {"ACCTCODE", "400"}, {"AMOUNT", 60.0},
                    {"TRANTYPE", "WD"}, {"FREQUENCY", "W"}, {"NEXTDATE", QDate(2024, 6, 1)}, {"ACTIVE", 1}});
        QStringList asked;
        // 100.00 covers the first run; the second would overdraw and is refused.
        const banking::RecurringRunSummary s = banking::runDueRecurring(
            app.database(), 1, QDate(2024, 6, 10), [&](const QString &q) { asked << q; return false; });
        QCOMPARE(s.posted, 1);
        QCOMPARE(asked, QStringList{QStringLiteral("Overdraft not permitted in this account...proceed?")});
        QCOMPARE(balanceOf(app, kAnzLink), 40.0);
        // The refused posting took no number, unlike a deposit that fails while it is being
        // written: the last number is still the first run's 11.
        QCOMPARE(lastRefNoOf(app, kAnzLink), 11);
        // The date moved past the posted run and stopped at the refused one, so a later run comes
        // to 8 June again.
        QCOMPARE(app.value("LQRECTR", "NEXTDATE").toDate(), QDate(2024, 6, 8));
    }
};

TV_TEST_CLASS(TestBankingRoutines)
#include "tst_routines.moc"
