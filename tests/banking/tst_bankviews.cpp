// The banking window of one account and bank reconciliation, driven through their lists.

#include "BankingFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "banking/AcctSel.h"
#include "banking/BankEntry.h"
#include "banking/Reconciliation.h"
#include "banking/LQBankRec.h"
#include "banking/LQBankTran.h"
#include "banking/LQBankTransView.h"
#include "customers/ClientList.h"
#include "payments/LQChqEnt.h"
#include "platform/ui/Edits.h"
#include "startup/LQCoyOps.h"
#include "platform/db/Query.h"
#include "platform/money/Money.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"

#include <QScrollBar>
#include <QTest>

using namespace bankingtest;

namespace {

// A bank row with the account's balance moved by its amount, as every posting does.
void addRow(tvtest::AppDatabase &app, const QString &link, QDate date, qint64 num, const char *type, double amount,
            const char *reason)
{
    // A link other than kAnzLink is filed under the ASB number, so this helper fits only the two
    // seeded accounts.
    app.insert(QStringLiteral("LQBNKTR"), {{"COYCODE", 1}, {"BANKLINK", link}, {"BANKACCT", link == kAnzLink ? kAnzAcct : kAsbAcct},
                                            {"TRANDATE", date}, {"TRANNUM", num}, {"TRANTYPE", type},
                                            {"AMOUNT", amount}, {"REASON", reason}});
    // The insert alone does not move the balance. The amount carries its sign: -30.00 on 100.00
    // leaves 70.00.
    app.update(QStringLiteral("LQBNKACT"), QStringLiteral("BANKLINK = ?"), {link},
               {{"CURRBAL", balanceOf(app, link) + amount}});
}

// Reads one column from top to bottom as the user sees it. Comparing the whole list with an
// expected one checks the number of rows and their order along with the texts.
QStringList column(const ui::Grid *grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cellText(r, col);
    return out;
}

// A book of several pages on the default account, posted as the program posts: deposits and
// withdrawals over sixty days, many on the same day; every fifth row of the first two hundred
// reconciled.
void postBook(tvtest::AppDatabase &app, int entries)
{
    for (int i = 0; i < entries; ++i) {
        banking::BankEntry e;
        e.coyCode = 1;
        e.bankLink = kAnzLink;
        // Entries 0, 3, 6 and so on are withdrawals, so balances move both ways down the list.
        e.type = i % 3 == 0 ? banking::EntryType::Withdrawal : banking::EntryType::Deposit;
        // The purpose has to suit the type, or the posting is refused: 200 takes deposits and 400
        // takes withdrawals.
        e.purpose = e.type == banking::EntryType::Deposit ? QStringLiteral("200") : QStringLiteral("400");
        // Steps of seven days, wrapped at sixty: entry 8 falls 56 days after 1 April and entry 9
        // only 3 days after. Posting order therefore differs from date order, and a balance summed
        // in posting order would not match the list. 160 entries put two or three on each day.
        e.date = QDate(2024, 4, 1).addDays(i * 7 % 60);
        // The number is reserved before the posting, as the transaction window does when an entry
        // is begun.
        e.refNo = *banking::reserveNextRefNo(app.database(), kAnzLink);
        // The factor runs from 1 to 9, giving 12.34 to 111.06. Entry 0 is a withdrawal of -12.34
        // and entry 1 a deposit of 24.68.
        e.amount = banking::signedAmount(e.type, (i % 9 + 1) * 12.34);
        e.narrative = QStringLiteral("Entry %1").arg(i);
        const banking::PostResult r = banking::postBankEntry(app.database(), e);
        // A failed check here leaves only this helper: the test is marked as failed but carries on
        // with a shorter book.
        QVERIFY2(r.ok, qPrintable(r.message));
        // Entries 0, 5, 10 and so on: 32 of a book of 160.
        if (i % 5 == 0)
            QVERIFY(banking::setReconciled(app.database(), r.recNo, true).ok);
    }
}

// The balance after each of the account's rows, summed here from its statement balance at the
// start in the lists' order, by record number.
QHash<qint64, QString> expectedBalances(tvtest::AppDatabase &app)
{
    QHash<qint64, QString> out;
    // Starts from OPENBAL and not from CURRBAL, so the sum does not lean on the figure it is used
    // to check.
    double balance = app.value(QStringLiteral("LQBNKACT"), QStringLiteral("OPENBAL"), QStringLiteral("BANKLINK = ?"),
                               {kAnzLink})
                         .toDouble();
    // The record number settles the order of rows that share a date and number. The order must be
    // that of the lists, or right balances would land on the wrong rows.
    db::Query q(app.database(), QStringLiteral("SELECT rowid AS RECNO, AMOUNT FROM LQBNKTR WHERE BANKLINK = :l "
                                               "ORDER BY TRANDATE, TRANNUM, rowid"));
    q.bind(QStringLiteral("l"), kAnzLink);
    for (q.open(); !q.eof(); q.next()) {
        // Rounded after each row, so that fractions of a cent from binary arithmetic cannot build
        // up over a long book.
        balance = money::roundCents(balance + q.num(QStringLiteral("AMOUNT")));
        // Kept as formatted text, because it is compared with the text in the grid's cells.
        out.insert(q.integer(QStringLiteral("RECNO")), ui::formatNumber(balance, QStringLiteral("#,##0.00")));
    }
    return out;
}

// Works out the label's text straight from the table. The 100.0 is the seeded ANZ account's
// statement balance at the start. There is no date condition: ticked rows count whatever statement
// date the window shows.
QString reconciledText(tvtest::AppDatabase &app)
{
    // TOTAL gives 0.0 when no row is ticked, where SUM would give null.
    db::Query q(app.database(), QStringLiteral("SELECT TOTAL(AMOUNT) AS T FROM LQBNKTR WHERE BANKLINK = :l "
                                               "AND RECONCILED = 1"));
    q.bind(QStringLiteral("l"), kAnzLink);
    q.open();
    return QStringLiteral("Reconciled balance : ")
           + ui::formatNumber(money::roundCents(100.0 + q.num(QStringLiteral("T"))), QStringLiteral("#,##0.00"));
}

// Every balance the banking window's list shows is the account's own.
void checkShownBalances(TLQBankTransViewForm &form, const QHash<qint64, QString> &expected)
{
    const QAbstractItemModel *model = form.DBGrid1->model();
    // Without this an empty list would pass, as the loop below would compare nothing.
    QVERIFY(model->rowCount() > 0);
    // Relies on the model's row r and the table's loaded row r being the same record. Column 5 is
    // the balance. A record that is not in the expected balances yields an empty text and so
    // fails.
    for (int r = 0; r < model->rowCount(); ++r)
        QCOMPARE(model->data(model->index(r, 5)).toString(), expected.value(form.BankTranTable.loadedRecNo(r)));
}

}  // namespace

class TestBankViews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Opens the banking window on a few rows and checks the running balances, then the windows
    // reached from its buttons, and last the move to another account.
    void bankingWindowShowsRunningBalances()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        // Added out of date order, 12 before 11, so the list has to sort them. The row on the ASB
        // account must not appear or affect the balances.
        addRow(app, kAnzLink, QDate(2024, 5, 2), 12, "WD", -30.0, "Rent");
        addRow(app, kAnzLink, QDate(2024, 5, 1), 11, "DEP", 1250.5, "Sales");
        addRow(app, kAnzLink, QDate(2024, 5, 2), 13, "CHQ", -20.0, "Cheque No : 501");
        addRow(app, kAsbLink, QDate(2024, 5, 1), 1, "DEP", 999.0, "Other account");
        tvtest::ScreenScript script;
        TLQBankTransViewForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Banking for : Harbour Traders"));
        QCOMPARE(form.AcctNoEdit->text(), kAnzAcct);
        // 100.00 - 30.00 + 1,250.50 - 20.00 = 1,300.50, the account's current balance.
        QCOMPARE(form.BankAcctLabel->text(), QStringLiteral("Cheque account   Balance : 1,300.50"));
        // In date order the balances run 100.00 + 1,250.50 = 1,350.50, then less 30.00 = 1,320.50,
        // then less 20.00 = 1,300.50, so the last row agrees with the label.
        QCOMPARE(column(form.DBGrid1, 1), (QStringList{"11", "12", "13"}));
        // From the statement balance at the start (100.00), back from the current balance.
        QCOMPARE(column(form.DBGrid1, 5), (QStringList{"1,350.50", "1,320.50", "1,300.50"}));
        // The customer list, for looking only.
        script.onDialog<TClientListForm>([](TClientListForm &picker) {
            QCOMPARE(picker.iCoyCode, 1);
            // Opened for looking, the list offers no selection to hand back, but customers can
            // still be maintained from it.
            QVERIFY(!picker.SelectButton->isEnabled());
            QVERIFY(picker.MaintainBtn->isEnabled());
            picker.CancelBtn->click();
        });
        form.CustomersBtn->click();
        // On a payment's row the payment window opens on that payment.
        QVERIFY(form.OpenPaymentBtn->isEnabled());
        // The window stands on its last row, number 13, which is a cheque. The payment window must
        // get that number and must not be in export mode.
        script.onDialog<TChqEntryForm>([](TChqEntryForm &payment) {
            QCOMPARE(payment.sActCoy, QStringLiteral("1"));
            QCOMPARE(payment.sRefNo, QStringLiteral("13"));
            QVERIFY(!payment.bExportTotal);
        });
        // The signal is emitted directly, so no mouse position in the grid has to be worked out.
        Q_EMIT form.DBGrid1->rowDoubleClicked(2);
        // Row 1 is the withdrawal numbered 12, which has no payment behind it.
        form.DBGrid1->setCurrentRow(1);
        QVERIFY(!form.OpenPaymentBtn->isEnabled());
        script.onDialog<TChqEntryForm>([](TChqEntryForm &payment) {
            // From this button the payment window opens without a reference, whatever row is
            // selected.
            QCOMPARE(payment.sRefNo, QString());
            QVERIFY(!payment.bExportTotal);
        });
        form.PaySuppliersBtn->click();
        QCOMPARE(script.dialogsRun(), (QStringList{"TClientListForm", "TChqEntryForm", "TChqEntryForm"}));

        // The transaction window opens on this account; the list is read again when it closes.
        script.onDialog<TLQBankTranForm>([&](TLQBankTranForm &tran) {
            // The handler captures by reference, which works because it runs during the click
            // below, while app still exists.
            QCOMPARE(tran.AcctNoEdit->text(), kAnzAcct);
            // Written while the banking window waits behind the dialog, so it can only show up if
            // the list is read again.
            addRow(app, kAnzLink, QDate(2024, 6, 1), 14, "DEP", 10.0, "Late deposit");
            tran.ExitBtn->click();
        });
        form.TransBtn->click();
        // 1,300.50 + 10.00 = 1,310.50.
        QCOMPARE(column(form.DBGrid1, 5).last(), QStringLiteral("1,310.50"));

        script.onDialog<TAcctSelForm>([](TAcctSelForm &picker) {
            QVERIFY(picker.BitBtn1->isEnabled());
            picker.DBGrid1->setCurrentRow(1);
            picker.BitBtn1->click();
        });
        form.AcctSelBtn->click();
        QCOMPARE(form.AcctNoEdit->text(), kAsbAcct);
        // The list now holds only the row that was left out while the ANZ account was open.
        QCOMPARE(column(form.DBGrid1, 3), QStringList{QStringLiteral("Other account")});
    }

    // Ticks two rows against a statement, then takes one tick back, and watches the reconciled
    // balance, the difference and the cheque's own mark.
    void tickingFollowsTheStatement()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        addRow(app, kAnzLink, QDate(2024, 5, 1), 501, "CHQ", -40.0, "Cheque No : 501");
        addRow(app, kAnzLink, QDate(2024, 5, 3), 11, "DEP", 25.0, "Sales");
        // Dated after the statement of 31 May, so it must stay off the list.
        addRow(app, kAnzLink, QDate(2024, 7, 1), 12, "DEP", 5.0, "After the statement");
        // The payment behind bank row 501, under the same number; a tick on that row has to reach
        // this header as well.
        app.insert(QStringLiteral("LQCHHDR"), {{"COYCODE", "1"}, {"TRANNUM", 501}, {"ACCTCODE", kAnzAcct}});
        // 100.00 - 40.00 + 25.00 + 5.00 = 90.00, kept for comparison once the ticks are done.
        const double balance = balanceOf(app, kAnzLink);
        tvtest::ScreenScript script;
        TLQBankRecForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        form.StatementDateEdit->setDate(QDate(2024, 5, 31));
        // What the statement would show once both listed rows have cleared: 100.00 - 40.00 + 25.00
        // = 85.00.
        form.StatementBalEdit->setText(QStringLiteral("85"));
        QCOMPARE(column(form.DBGrid1, 2), (QStringList{"501", "11"}));
        // With nothing ticked the reconciled balance is the account's statement balance at the
        // start.
        QCOMPARE(form.ReconciledLabel->text(), QStringLiteral("Reconciled balance : 100.00"));
        // Statement less reconciled: 85.00 - 100.00 = -15.00.
        QCOMPARE(form.DifferenceLabel->text(), QStringLiteral("Difference : -15.00"));

        form.DBGrid1->setCurrentRow(0);
        form.TickBtn->click();
        QCOMPARE(form.DBGrid1->cellText(0, 0), QStringLiteral("Yes"));
        // The tick also confirms the cheque's header, so the two records agree.
        QCOMPARE(app.value("LQCHHDR", "CONFIRMED").toInt(), 1);
        form.DBGrid1->setCurrentRow(1);
        // A double click on a row ticks it just as the button does.
        Q_EMIT form.DBGrid1->rowDoubleClicked(1);
        QCOMPARE(app.value("LQBNKTR", "RECONCILED", "TRANNUM = 11").toInt(), 1);
        // 100.00 - 40.00 + 25.00 = 85.00, which brings the difference to zero.
        QCOMPARE(form.ReconciledLabel->text(), QStringLiteral("Reconciled balance : 85.00"));
        QCOMPARE(form.DifferenceLabel->text(), QStringLiteral("Difference : 0.00"));

        form.DBGrid1->setCurrentRow(0);
        script.onDialog<TChqEntryForm>([](TChqEntryForm &payment) { QCOMPARE(payment.sRefNo, QStringLiteral("501")); });
        QVERIFY(form.OpenPaymentBtn->isEnabled());
        form.OpenPaymentBtn->click();
        // Selected again after the payment window, so that the click below surely falls on cheque
        // 501.
        form.DBGrid1->setCurrentRow(0);
        // The same button takes a tick off again. The header's mark goes with it, and the tick on
        // row 11 stays.
        form.TickBtn->click();
        QCOMPARE(form.DBGrid1->cellText(0, 0), QString());
        QCOMPARE(app.value("LQCHHDR", "CONFIRMED").toInt(), 0);
        QCOMPARE(app.value("LQBNKTR", "RECONCILED", "TRANNUM = 11").toInt(), 1);
        QCOMPARE(balanceOf(app, kAnzLink), balance);  // ticks leave the account's balance alone
        QCOMPARE(script.dialogsRun(), QStringList{QStringLiteral("TChqEntryForm")});
    }

    // On a book longer than a page the windows show the account's own figures wherever they
    // are opened, scrolled or jumped to, after a save in the middle of the account, and after
    // ticks on different pages and statement dates.
    void figuresHoldOnABookOfSeveralPages()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        // Enough entries that the list cannot hold them all in its first load.
        postBook(app, 160);
        tvtest::ScreenScript script;
        {
            // The braces destroy this window before the next one is opened, so the later ones
            // start from what is stored.
            TLQBankTransViewForm form;
            form.iCoyCode = 1;
            tvtest::showForm(form);
            const QHash<qint64, QString> expected = expectedBalances(app);
            // The rest depends on this: with the whole account loaded, no page would ever be
            // fetched.
            QVERIFY(form.BankTranTable.loadedCount() < 160);  // a page, not the account
            checkShownBalances(form, expected);
            // The window opens at the end of the account, so the balance of its last loaded row
            // must equal the balance in the label.
            const QString last = expected.value(form.BankTranTable.loadedRecNo(form.BankTranTable.loadedCount() - 1));
            QVERIFY2(form.BankAcctLabel->text().endsWith(last), qPrintable(form.BankAcctLabel->text() + " / " + last));
            // Scrolled to the top, the page above comes in with its balances.
            const int before = form.BankTranTable.loadedCount();
            // Moving the scroll bar to the top is what makes the table load earlier rows. Their
            // balances must be right although the account's first row may still be missing.
            form.DBGrid1->verticalScrollBar()->setValue(0);
            QVERIFY(form.BankTranTable.loadedCount() > before);
            checkShownBalances(form, expected);
            // The first row at once, and on down from there.
            QTest::keyClick(form.DBGrid1, Qt::Key_Home, Qt::ControlModifier);
            // The jump reloads from the start of the account, so the balances are now counted from
            // its first row.
            QVERIFY(form.BankTranTable.loadedFromStart());
            QCOMPARE(form.BankTranTable.loadedIndex(), 0);
            checkShownBalances(form, expected);
            // Steps down through the table itself, so rows that come in below the first page are
            // checked too.
            for (int i = 0; i < 70; ++i)
                form.BankTranTable.next();
            checkShownBalances(form, expected);
        }

        // A deposit saved in the middle of the account.
        {
            TLQBankTranForm form;
            form.iCoyCode = 1;
            tvtest::showForm(form);
            QTest::keyClick(form.DBGrid1, Qt::Key_F2);
            // The book runs from 1 April to 30 May, so this date falls inside it, and the balances
            // of all the rows after it rise by 1,000.00.
            form.DateTimePicker1->setDate(QDate(2024, 4, 20));
            form.AmountEdit->clear();
            QTest::keyClicks(form.AmountEdit, QStringLiteral("1000"));
            form.PurposeEdit->setText(QStringLiteral("200"));
            QTest::keyClicks(form.NarrativeEdit, QStringLiteral("Middle"));
            QTest::keyClick(form.NarrativeEdit, Qt::Key_F4);
            QCOMPARE(form.mode(), TLQBankTranForm::Mode::Browsing);
            // After the save the table stands on the new row although it lies far from the end,
            // and the grid's row at the same index shows it too.
            QCOMPARE(form.BankTranTable.str(QStringLiteral("REASON")), QStringLiteral("Middle"));
            QCOMPARE(form.DBGrid1->model()->data(form.DBGrid1->model()->index(form.BankTranTable.loadedIndex(), 3)).toString(),
                     QStringLiteral("Middle"));
        }
        {
            TLQBankTransViewForm form;
            form.iCoyCode = 1;
            tvtest::showForm(form);
            // The expected balances are worked out again, because the deposit has changed them.
            checkShownBalances(form, expectedBalances(app));
        }

        // Ticks on the first page, on the last, and under an earlier statement date.
        TLQBankRecForm rec;
        rec.iCoyCode = 1;
        tvtest::showForm(rec);
        // Later than the last entry, so the whole book falls within the statement.
        rec.StatementDateEdit->setDate(QDate(2024, 6, 30));
        QCOMPARE(rec.ReconciledLabel->text(), reconciledText(app));
        const QAbstractItemModel *model = rec.DBGrid1->model();
        // Step 0 ticks where the window opens, step 1 at the end of the list and step 2 under the
        // earlier date. Step 3 moves nothing and clicks wherever step 2 left the list.
        for (int step = 0; step < 4; ++step) {
            if (step == 1)
                QTest::keyClick(rec.DBGrid1, Qt::Key_End, Qt::ControlModifier);
            if (step == 2)
                rec.StatementDateEdit->setDate(QDate(2024, 4, 20));
            // The row may already be ticked, as postBook reconciled every fifth one, so the
            // expected result is the opposite of what is read here.
            const QString before = model->data(model->index(rec.RecTable.loadedIndex(), 0)).toString();
            rec.TickBtn->click();
            // The total has to hold under the earlier date too, where ticked rows after 20 April
            // are off the list but still count.
            QCOMPARE(rec.ReconciledLabel->text(), reconciledText(app));
            // The row shows its tick in place.
            QCOMPARE(model->data(model->index(rec.RecTable.loadedIndex(), 0)).toString(),
                     before.isEmpty() ? QStringLiteral("Yes") : QString());
            // The record in the table must change along with the text in the cell.
            QCOMPARE(rec.RecTable.integer(QStringLiteral("RECONCILED")), before.isEmpty() ? 1 : 0);
        }
        TLQBankRecForm again;
        again.iCoyCode = 1;
        tvtest::showForm(again);
        // A second window adds the ticks up afresh, so it shows whether the first one's total
        // drifted while ticks were put on and taken off. The two have different statement dates,
        // which must not matter.
        QCOMPARE(again.ReconciledLabel->text(), rec.ReconciledLabel->text());
        QCOMPARE(again.reconciledBalance(), rec.reconciledBalance());
    }

    // Checks that both banking buttons of the main window pass on the company and that their
    // windows open on the default account.
    void mainWindowOpensBanking()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        tvtest::ScreenScript script;
        // The company is not set in this test: the main window has to hand it over.
        script.onDialog<TLQBankTransViewForm>([](TLQBankTransViewForm &f) {
            QCOMPARE(f.iCoyCode, 1);
            QCOMPARE(f.AcctNoEdit->text(), kAnzAcct);
        });
        script.onDialog<TLQBankTranForm>([](TLQBankTranForm &f) {
            QCOMPARE(f.iCoyCode, 1);
            QCOMPARE(f.AcctNoEdit->text(), kAnzAcct);
        });
        TLQCoyOpsForm form;
        tvtest::showForm(form);
        form.button("BankingBtn")->click();
        form.button("BankTransBtn")->click();
        // Confirms that both handlers ran, and in the order of the clicks; without it a button
        // that opened nothing would go unnoticed.
        QCOMPARE(script.dialogsRun(), (QStringList{"TLQBankTransViewForm", "TLQBankTranForm"}));
        form.close();
    }
};

TV_TEST_CLASS(TestBankViews)
#include "tst_bankviews.moc"
