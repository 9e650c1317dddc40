// Write-offs: the invoice's written-off total under sequences of write-offs, the limit by what
// the invoice still owes, the GST of a write-off, the refusals and the locks, each write-off and
// its total as one unit; and the write-off window driven as a user drives it.

#include "DebtorFixture.h"
#include "RefusedWrites.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "customers/ClientList.h"
#include "debtors/ReceiptPosting.h"
#include "debtors/WriteOffLedger.h"
#include "debtors/WriteOffPosting.h"
#include "invoicing/LQCInvLst.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/StatusBar.h"

#include <QTest>

using namespace debtors;
using tvtest::DebtorFixture;
using tvtest::ScreenScript;

namespace {

// The defaults aim at invoice 1005 of customer SMITH, so a test names only what differs from that.
// The date and narrative are fixed because gstOfAWriteOff compares both with the stored row.
WriteOffInput writeOff(double amount, const QString &invoiceNo = QStringLiteral("1005"),
                       const QString &cliCode = QStringLiteral("SMITH"))
{
    return {cliCode, invoiceNo, amount, QDate(2024, 7, 1), QStringLiteral("Bad debt")};
}

// Reads the stored total from the debtor row instead of adding up WRITEOFF rows, so a posting that
// writes one and forgets the other shows. An empty QVariant also converts to 0, so a 0 here does
// not prove that the invoice has a debtor row.
double wrOff(DebtorFixture &app, int invoiceNo)
{
    return app.value(QStringLiteral("DEBTORS"), QStringLiteral("WROFF"), QStringLiteral("INVOICENO = ?"), {invoiceNo}).toDouble();
}

// The company is set before the form is shown, because the checks straight after opening already
// expect the rows of company 1.
void openWindow(TWriteOffLedgerForm &form)
{
    form.iCoyCode = 1;
    tvtest::showForm(form);
}

// Clears the box first, then sends one key event per character. The form's look-ups therefore see
// each partial text as with a real user, and only the state after the last key is compared.
void typeInto(QLineEdit *box, const QString &text)
{
    box->selectAll();
    box->del();
    QTest::keyClicks(box, text);
}

// Inserts the row directly, past the posting functions: neither the limit is checked nor the
// debtor's WROFF raised. A test that needs the two to agree must set WROFF itself, as locks()
// does. The returned number is what editWriteOff and deleteWriteOff take to find the row.
qint64 addRow(DebtorFixture &app, const QString &invoiceNo, double amount, const tvtest::FieldValues &more = {})
{
    tvtest::FieldValues row{{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"}, {"INVOICENO", invoiceNo},
                            {"AMOUNT", amount}, {"GSTAMT", 0.0}, {"ENT_DATE", QDate(2024, 6, 1)},
                            {"NARRATIVE", QStringLiteral("Written off ") + invoiceNo}};
    // Extra fields go after the defaults and may name one again. windowOpensOnTheCompanysWriteOffs
    // passes a second ENT_DATE and expects that later value, 3 June, in the grid.
    row.append(more);
    return app.insert(QStringLiteral("WRITEOFF"), row);
}

}  // namespace

// Each test slot builds its own DebtorFixture, so no write-off carries over from one to another
// and they may run in any order. A slot with a _data partner runs once per row of it, with a new
// fixture each time.
class TestWriteOffs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Invoice 1005 of 230.00: "+100" adds a write-off, "e2 80" makes the second 80.00, "d1"
    // deletes the first; WROFF after each step.
    void totalFollowsTheWriteOffs_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<double>>("totals");
        // Traced: 100, then 100 + 50 = 150, then the 50 becomes 80 for 180, then the first 100
        // goes and 80 is left.
        QTest::newRow("add, add, edit, delete") << QStringList{"+100", "+50", "e2 80", "d1"}
                                                << QList<double>{100, 150, 180, 80};
        // Before the edit 230 - 150 = 80 is left. With the first write-off's own 100 taken back
        // its limit is 180, so 170 passes and the total is 170 + 50 = 220. Measured against 80
        // alone the edit would be refused.
        QTest::newRow("edit up to the limit") << QStringList{"+100", "+50", "e1 170"} << QList<double>{100, 150, 220};
        // A write-off of exactly what is owed is accepted, and deleting it brings the total back
        // to 0.
        QTest::newRow("all of it, then none") << QStringList{"+230", "d1"} << QList<double>{230, 0};
    }
    void totalFollowsTheWriteOffs()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<double>, totals);
        DebtorFixture app;
        // Record numbers in the order of adding. Steps count from 1, so "e2" uses rows[1]. A
        // deleted write-off keeps its place in the list, so later step numbers do not shift.
        QList<qint64> rows;
        for (int i = 0; i < steps.size(); ++i) {
            const QString &step = steps[i];
            Outcome done;
            if (step.startsWith(QLatin1Char('+'))) {
                qint64 recNo = 0;
                done = addWriteOff(app.database(), 1, writeOff(step.mid(1).toDouble()), &recNo);
                rows << recNo;
            } else if (step.startsWith(QLatin1Char('e'))) {
                const QStringList parts = step.mid(1).split(QLatin1Char(' '));
                // Only the amount comes from the step; invoice and customer are the defaults, so
                // the edit stays on 1005.
                done = editWriteOff(app.database(), 1, rows.at(parts[0].toInt() - 1), writeOff(parts[1].toDouble()));
            } else {
                done = deleteWriteOff(app.database(), 1, rows.at(step.mid(1).toInt() - 1));
            }
            // Stops at the first refused step and names it, before a record number that was not
            // filled in could be used by a later step.
            QVERIFY2(done.ok, qPrintable(step + QStringLiteral(": ") + done.text()));
            // Compared after every step, so two errors that cancel out by the end are still
            // caught. QCOMPARE allows doubles a small relative difference, which is nothing at 0:
            // the final 0 has to be exact.
            QCOMPARE(wrOff(app, 1005), totals[i]);
        }
    }

    // The limit is what the invoice still owes by the shared rule, the write-off being changed
    // taken back; a paid invoice cannot be written off.
    void limitIsWhatTheInvoiceOwes_data()
    {
        QTest::addColumn<int>("invoiceNo");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("accepted");
        // The limit itself is allowed; the next row shows that one cent above it is not.
        QTest::newRow("the whole of an unpaid invoice") << 1005 << "SMITH" << 230.0 << true;
        QTest::newRow("a cent more") << 1005 << "SMITH" << 230.01 << false;
        QTest::newRow("a paid invoice") << 1006 << "SMITH" << 0.01 << false;
        // Here the payments exceed the invoice, and the refusal must be the same as for nothing
        // owing.
        QTest::newRow("an overpaid invoice") << 1007 << "SMART" << 1.0 << false;
        QTest::newRow("refunded to nothing owing") << 1008 << "SMART" << 1.0 << false;
    }
    void limitIsWhatTheInvoiceOwes()
    {
        QFETCH(int, invoiceNo);
        QFETCH(QString, customer);
        QFETCH(double, amount);
        QFETCH(bool, accepted);
        DebtorFixture app;
        // The customer comes from the data row because 1007 and 1008 are SMART's. With the default
        // SMITH they would be refused for their owner, and the limit would not be reached.
        const Outcome done = addWriteOff(app.database(), 1, writeOff(amount, QString::number(invoiceNo), customer));
        QCOMPARE(done.ok, accepted);
        if (!accepted) {
            // The wording is spelled out here, while other tests compare with
            // writeOffTooLargeText(); this is the check that notices a changed text.
            QCOMPARE(done.message, QStringLiteral("Write off cannot exceed value of amount due. Please change amount."));
            QCOMPARE(app.count(QStringLiteral("WRITEOFF")), 0);
        }
    }

    void limitAfterPaymentsNotesAndWriteOffs()
    {
        DebtorFixture app;
        qint64 first = 0;
        // The record number is kept because the edit below must take back this write-off's 100,
        // not the 50 of the second.
        QVERIFY(addWriteOff(app.database(), 1, writeOff(100.0), &first).ok);
        QVERIFY(addWriteOff(app.database(), 1, writeOff(50.0)).ok);
        // 230 - 150 leaves 80: 90 is refused, editing the first to 170 is not.
        QCOMPARE(addWriteOff(app.database(), 1, writeOff(90.0)).message, writeOffTooLargeText());
        // The room for the first one is 80 + its own 100 = 180, so 170 fits and the total becomes
        // 170 + 50 = 220.
        QVERIFY(editWriteOff(app.database(), 1, first, writeOff(170.0)).ok);
        // A payment and a credit note lower what is left: 230 - 220 - 4 - 5 = 1.
        app.update(QStringLiteral("DEBTORS"), QStringLiteral("INVOICENO = ?"), {1005}, {{"AMTPAID", 4.0}, {"TOTCREDIT", 5.0}});
        // writeOffRoom returns an optional, so the expected value is wrapped as one: an empty
        // result would fail the comparison instead of passing as some number.
        QCOMPARE(writeOffRoom(app.database(), 1, QStringLiteral("SMITH"), QStringLiteral("1005")), std::optional<double>(1.0));
        QCOMPARE(addWriteOff(app.database(), 1, writeOff(1.01)).message, writeOffTooLargeText());
        QVERIFY(addWriteOff(app.database(), 1, writeOff(1.0)).ok);
        // 220 from the first two write-offs plus the last 1; the payment and the credit note lower
        // the room but are not part of WROFF.
        QCOMPARE(wrOff(app, 1005), 221.0);
    }

    // The GST of a write-off is its GST content, whatever the company's pricing.
    void gstOfAWriteOff_data()
    {
        QTest::addColumn<int>("enabled");
        QTest::addColumn<int>("exclusive");
        QTest::addColumn<double>("gst");
        // 115.00 with the tax inside holds 115 x 3 / 23 = 15.00.
        QTest::newRow("prices include GST") << 1 << 0 << 15.0;
        // Still 15.00: the amount is taken as including the tax even for this company. Adding 15 %
        // on top would give 17.25.
        QTest::newRow("prices exclude GST") << 1 << 1 << 15.0;
        QTest::newRow("no GST") << 0 << 0 << 0.0;
    }
    void gstOfAWriteOff()
    {
        QFETCH(int, enabled);
        QFETCH(int, exclusive);
        QFETCH(double, gst);
        DebtorFixture app;
        app.setCompany({{"GSTENABLED", enabled}, {"GSTEXCL", exclusive}});
        QVERIFY(addWriteOff(app.database(), 1, writeOff(115.0)).ok);
        // If no row was written, value(0) gives an empty map and the comparisons below fail, with
        // no index out of range.
        const QVariantMap r = app.rows(QStringLiteral("WRITEOFF")).value(0);
        QCOMPARE(r.value("GSTAMT").toDouble(), gst);
        QCOMPARE(r.value("AMOUNT").toDouble(), 115.0);
        QCOMPARE(r.value("COYCODE").toString(), QStringLiteral("1"));
        QCOMPARE(r.value("CLICODE").toString(), QStringLiteral("SMITH"));
        QCOMPARE(r.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(r.value("INVOICENO").toString(), QStringLiteral("1005"));
        QCOMPARE(r.value("NARRATIVE").toString(), QStringLiteral("Bad debt"));
        QCOMPARE(r.value("ENT_DATE").toDate(), QDate(2024, 7, 1));
        // A new write-off starts outside any GST return and without a job number, so neither of
        // the two locks tested in locks() holds it.
        QCOMPARE(r.value("GSTCALC").toInt(), 0);
        QCOMPARE(r.value("CLIJOBNO").toString(), QString());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("message");
        // Invoice 1005 is not NOBODY's either, so the expected text also fixes the order: the
        // customer is checked before the invoice's owner.
        QTest::newRow("no such customer") << "NOBODY" << "1005" << 5.0 << "Client code not found.";
        // The invoice exists but is SMITH's, which gets a text of its own, apart from that for an
        // unknown number.
        QTest::newRow("another customer's invoice") << "SMART" << "1005" << 5.0 << "Invoice does not belong to this client.";
        QTest::newRow("no such invoice") << "SMITH" << "4711" << 5.0 << "Invoice not found.";
        QTest::newRow("no invoice") << "SMITH" << "" << 5.0 << "Invoice not found.";
        // Zero is refused like a negative amount, so the smallest write-off is above 0.
        QTest::newRow("nothing") << "SMITH" << "1005" << 0.0 << "Please enter a write amount greater than zero.";
        QTest::newRow("negative") << "SMITH" << "1005" << -5.0 << "Please enter a write amount greater than zero.";
    }
    void refusals()
    {
        QFETCH(QString, customer);
        QFETCH(QString, invoice);
        QFETCH(double, amount);
        QFETCH(QString, message);
        DebtorFixture app;
        const Outcome refused = addWriteOff(app.database(), 1, writeOff(amount, invoice, customer));
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, message);
        // A refusal has to come before anything is written, so the table is still empty.
        QCOMPARE(app.count(QStringLiteral("WRITEOFF")), 0);
    }

    // A write-off in a GST return is fixed; a job write-off is changed in the job system only
    // but may be deleted here.
    void locks()
    {
        DebtorFixture app;
        const qint64 settled = addRow(app, QStringLiteral("1005"), 10.0, {{"GSTCALC", 1}});
        const qint64 job = addRow(app, QStringLiteral("1009"), 15.0, {{"CLIJOBNO", "SMITH-1"}});
        // addRow leaves the debtor totals alone, so they are set to match the two rows. Otherwise
        // the checks of WROFF below could not tell a kept total from one that was never there.
        app.update(QStringLiteral("DEBTORS"), QStringLiteral("INVOICENO = ?"), {1005}, {{"WROFF", 10.0}});
        app.update(QStringLiteral("DEBTORS"), QStringLiteral("INVOICENO = ?"), {1009}, {{"WROFF", 15.0}});
        QCOMPARE(editWriteOff(app.database(), 1, settled, writeOff(5.0)).message, writeOffEditLockedText());
        QCOMPARE(deleteWriteOff(app.database(), 1, settled).message, writeOffDeleteLockedText());
        QCOMPARE(editWriteOff(app.database(), 1, job, writeOff(5.0, QStringLiteral("1009"))).message, jobWriteOffText());
        QVERIFY(jobWriteOffText().startsWith(QStringLiteral("This is a job write off.")));
        // The job lock covers editing only: this delete takes 15 off the 15 of invoice 1009,
        // leaving 0.
        QVERIFY(deleteWriteOff(app.database(), 1, job).ok);
        QCOMPARE(wrOff(app, 1005), 10.0);
        QCOMPARE(wrOff(app, 1009), 0.0);
        // Only the job write-off is gone; the settled one has survived both the edit and the
        // delete.
        QCOMPARE(app.count(QStringLiteral("WRITEOFF")), 1);
        // Another company's row number is not this company's write-off.
        QVERIFY(!deleteWriteOff(app.database(), 2, settled).ok);
    }

    // An invoice that has no debtor row yet may be written off up to its total; no debtor row
    // changes. The total never falls below 0.
    void invoiceWithoutDebtorRowAndTheFloor()
    {
        DebtorFixture app;
        // Only the invoice is inserted, without a DEBTORS row, so the limit must come from
        // INVAMOUNT: 60.00 passes and 60.01 does not.
        app.insert(QStringLiteral("LQINVOICE"), {{"CLICODE", "SMITH"}, {"COYCODE", "1"}, {"CLIENTCOY", "SMITH-1"},
                                                 {"INVCLICOY", "1020-SMITH-1"}, {"INVOICENO", "1020"}, {"INVAMOUNT", 60.0},
                                                 {"DESC", "Not billed"}});
        QCOMPARE(addWriteOff(app.database(), 1, writeOff(60.01, QStringLiteral("1020"))).message, writeOffTooLargeText());
        QVERIFY(addWriteOff(app.database(), 1, writeOff(60.0, QStringLiteral("1020"))).ok);
        // The posting must not create a debtor row just to have somewhere to keep the total.
        QCOMPARE(app.count(QStringLiteral("DEBTORS"), QStringLiteral("INVOICENO = ?"), {1020}), 0);
        // A total lower than the write-off (another writer took some off) stops at 0.
        const qint64 recNo = addRow(app, QStringLiteral("1005"), 40.0);
        // Set below the row's 40 on purpose: taking it off would give 25 - 40 = -15, which has to
        // be stored as 0.
        app.update(QStringLiteral("DEBTORS"), QStringLiteral("INVOICENO = ?"), {1005}, {{"WROFF", 25.0}});
        QVERIFY(deleteWriteOff(app.database(), 1, recNo).ok);
        QCOMPARE(wrOff(app, 1005), 0.0);
    }

    // A write-off moved to another invoice leaves the first invoice's total and joins the other's.
    void editMovesToAnotherInvoice()
    {
        DebtorFixture app;
        qint64 recNo = 0;
        QVERIFY(addWriteOff(app.database(), 1, writeOff(100.0), &recNo).ok);
        // The move changes two debtor rows: the old amount of 100 leaves 1005 and the new one of
        // 60 joins 1009. Handling only one of them would leave a total without its write-off.
        QVERIFY(editWriteOff(app.database(), 1, recNo, writeOff(60.0, QStringLiteral("1009"))).ok);
        QCOMPARE(wrOff(app, 1005), 0.0);
        QCOMPARE(wrOff(app, 1009), 60.0);
        // The customer of a write-off stays whatever the input says.
        QVERIFY(editWriteOff(app.database(), 1, recNo, writeOff(50.0, QStringLiteral("1009"), QStringLiteral("SMART"))).ok);
        // Read without a condition, which works because the edits have left a single row in the
        // table.
        QCOMPARE(app.value(QStringLiteral("WRITEOFF"), QStringLiteral("CLICODE")).toString(), QStringLiteral("SMITH"));
        QCOMPARE(wrOff(app, 1009), 50.0);
    }

    // A write-off and its total are one unit.
    void aFailedWriteOffLeavesNeither_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        // The two rows refuse one write each. Whichever write the posting does first, one of these
        // cases fails at the second, when the first is already done and must be undone.
        QTest::newRow("the write-off") << "WRITEOFF" << "INSERT";
        QTest::newRow("the debtor row") << "DEBTORS" << "UPDATE";
    }
    void aFailedWriteOffLeavesNeither()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        DebtorFixture app;
        // Set up after the fixture has filled its tables, so only the posting's own writes are
        // refused.
        QVERIFY(tvtest::refuseWrites(app.database(), event, table, QStringLiteral("the disk is full")));
        const Outcome failed = addWriteOff(app.database(), 1, writeOff(30.0));
        QVERIFY(!failed.ok);
        // A failed write is reported in error, unlike the refusals tested above, which are checked
        // by their message.
        QVERIFY(failed.error.isSet());
        QCOMPARE(app.count(QStringLiteral("WRITEOFF")), 0);
        QCOMPARE(wrOff(app, 1005), 0.0);
    }

    // ---- the window

    void windowOpensOnTheCompanysWriteOffs()
    {
        DebtorFixture app;
        addRow(app, QStringLiteral("1005"), 10.0);
        addRow(app, QStringLiteral("1009"), 12.5, {{"GSTCALC", 1}, {"ENT_DATE", QDate(2024, 6, 3)}});
        // A row of company 2 that must stay out of the grid: the grid shows 2 rows while the table
        // holds 3.
        app.insert(QStringLiteral("WRITEOFF"), {{"COYCODE", "2"}, {"CLICODE", "SMITH"}, {"INVOICENO", "1005"}, {"AMOUNT", 99.0}});
        ScreenScript script;
        TWriteOffLedgerForm form;
        openWindow(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Write offs maintenance for : Kauri Traders"));
        QCOMPARE(form.placementSection(), QStringLiteral("WriteOffLedgerForm"));
        QCOMPARE(form.helpContext(), 780);
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(form.palette().color(QPalette::Window), ui::colours::darkSeaGreen());
        QCOMPARE(form.DBGrid1->titles(), (QStringList{"Invoice", "Narrative", "Amount", "Entry Date"}));
        QCOMPARE(form.DBGrid1->rowCount(), 2);
        QCOMPARE(form.DBGrid1->rowTexts(0), (QStringList{"1005", "Written off 1005", "10.00", "01 June 2024"}));
        QCOMPARE(form.DBGrid1->rowTexts(1), (QStringList{"1009", "Written off 1009", "12.50", "03 June 2024"}));
        QAbstractItemModel *model = form.DBGrid1->model();
        // The banding counts rows from 1 and colours the odd ones, so model row 0 is blue and
        // model row 1 is not.
        QCOMPARE(model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), ui::colours::skyBlue());  // row 1
        QVERIFY(model->index(1, 0).data(Qt::BackgroundRole).value<QColor>() != ui::colours::skyBlue());  // row 2
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Browsing write offs"));
        QCOMPARE(form.statusBar()->text(1), QStringLiteral("Today is:  ") + ui::formatDate(QDate::currentDate(), "dd mmmm yyyy"));
        QCOMPARE(form.CustCodeEdit->text(), QStringLiteral("SMITH"));
        QCOMPARE(form.CustNameLabel->text(), QStringLiteral("John Smith"));
        QCOMPARE(form.InvoiceLabel->text(), QStringLiteral("Goods 1005. Total billed : 230.00"));
        // 0.00 in spite of the 10.00 row, because the label shows the debtor row's WROFF and
        // addRow did not raise it.
        QCOMPARE(form.WrittenOffLabel->text(), QStringLiteral("Written off so far:  0.00"));
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("10.00"));
        QCOMPARE(form.GSTLabel->text(), QStringLiteral("G.S.T. imputation has not been run."));
        QVERIFY(!form.CurrentGroup->isEnabled());
        // Moving the current row must refill the boxes and labels. It also makes the write-off in
        // a GST return current for the two keys pressed further down.
        form.DBGrid1->setCurrentRow(1);
        QCOMPARE(form.GSTLabel->text(), QStringLiteral("G.S.T. imputation  has been run."));
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("12.50"));
        for (QPushButton *b : {form.AddBtn, form.EditBtn, form.DeleteBtn, form.ExitBtn})
            QVERIFY(b->isEnabled());
        QVERIFY(!form.SaveBtn->isEnabled());
        QVERIFY(!form.CancelBtn->isEnabled());
        // Neither edited nor deleted, by button or key.
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        QCOMPARE(script.texts(), (QStringList{writeOffEditLockedText(), writeOffDeleteLockedText()}));
        QCOMPARE(script.messages().at(1).beeps, 1);
        // Nothing was deleted: the two rows of company 1 and the one of company 2 are all there.
        QCOMPARE(app.count(QStringLiteral("WRITEOFF")), 3);
        QVERIFY(script.beeps() >= 2);
        QVERIFY(form.close());
    }

    // "Add F2" through the boxes: the look-ups and their labels, the proposed amount, the limit,
    // "Save F4".
    void addingAWriteOff()
    {
        DebtorFixture app;
        // Leaves 230 - 30 - 20 = 180 on invoice 1005, a figure different from its total of 230, so
        // a proposal taken from the wrong one is noticed.
        app.update(QStringLiteral("DEBTORS"), QStringLiteral("INVOICENO = ?"), {1005}, {{"AMTPAID", 30.0}, {"WROFF", 20.0}});
        app.insert(QStringLiteral("LQINVOICE"), {{"CLICODE", "SMITH"}, {"COYCODE", "1"}, {"CLIENTCOY", "SMITH-1"},
                                                 {"INVCLICOY", "1020-SMITH-1"}, {"INVOICENO", "1020"}, {"INVAMOUNT", 60.0},
                                                 {"DESC", "Not billed"}});
        ScreenScript script;
        TWriteOffLedgerForm form;
        openWindow(form);
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        QVERIFY(form.bAdding);
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Adding write off"));
        // The grid is locked while adding, so the current row cannot change under the half-entered
        // write-off.
        QVERIFY(!form.DBGrid1->isEnabled());
        QVERIFY(form.CustCodeEdit->hasFocus());
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("00.00"));
        QCOMPARE(form.DateTimePicker1->date(), QDate::currentDate());
        // Save stays off until both customer and invoice are found: an unknown invoice below keeps
        // it off, and 1005 turns it on.
        QVERIFY(!form.SaveBtn->isEnabled());
        for (QPushButton *b : {form.AddBtn, form.EditBtn, form.DeleteBtn, form.ExitBtn})
            QVERIFY(!b->isEnabled());
        typeInto(form.CustCodeEdit, QStringLiteral("NOBODY"));
        QCOMPARE(form.CustNameLabel->text(), QStringLiteral("Client code not found."));
        typeInto(form.CustCodeEdit, QStringLiteral("SMITH"));
        QCOMPARE(form.CustNameLabel->text(), QStringLiteral("John Smith"));
        typeInto(form.InvoiceEdit, QStringLiteral("4711"));
        QCOMPARE(form.InvoiceLabel->text(), QStringLiteral("Invoice not found."));
        QVERIFY(!form.SaveBtn->isEnabled());
        typeInto(form.InvoiceEdit, QStringLiteral("1020"));
        QCOMPARE(form.WrittenOffLabel->text(), QStringLiteral("Invoice has not been billed."));
        // With no debtor row to read, the whole invoice amount of 60.00 is proposed.
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("60.00"));
        typeInto(form.InvoiceEdit, QStringLiteral("1005"));
        QCOMPARE(form.InvoiceLabel->text(), QStringLiteral("Goods 1005. Total billed : 230.00"));
        QCOMPARE(form.WrittenOffLabel->text(), QStringLiteral("Written off so far:  20.00"));
        // What the invoice still owes, not its total.
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("180.00"));
        QVERIFY(form.SaveBtn->isEnabled());
        typeInto(form.AmountEdit, QStringLiteral("180.01"));
        // Pressed in the amount box, not in the grid: the function keys must work wherever the
        // focus is.
        QTest::keyClick(form.AmountEdit, Qt::Key_F4);
        QCOMPARE(script.texts(), QStringList{writeOffTooLargeText()});
        QCOMPARE(script.messages().at(0).beeps, 1);
        // After a refusal the form stays in adding, so the user can correct the amount without
        // typing the rest again.
        QVERIFY(form.bAdding);
        // Emptied so that the next comparison sees only the messages of the next attempt.
        script.clear();
        typeInto(form.AmountEdit, QStringLiteral("0"));
        form.SaveBtn->click();
        QCOMPARE(script.texts(), QStringList{writeOffAmountText()});
        script.clear();
        typeInto(form.AmountEdit, QStringLiteral("80"));
        // The spaces at both ends are typed to show that they are cut off on saving; the grid
        // below shows the text without them.
        typeInto(form.DescEdit, QStringLiteral("  Gone into liquidation  "));
        form.DateTimePicker1->setDate(QDate(2024, 7, 14));
        QTest::keyClick(form.AmountEdit, Qt::Key_F4);
        QVERIFY(script.texts().isEmpty());
        QVERIFY(form.bBrowsing);
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Browsing write offs"));
        QCOMPARE(form.DBGrid1->rowCount(), 1);
        QCOMPARE(form.DBGrid1->rowTexts(0), (QStringList{"1005", "Gone into liquidation", "80.00", "14 July 2024"}));
        // 80 x 3 / 23 = 10.4347..., stored rounded to the cent.
        QCOMPARE(app.value(QStringLiteral("WRITEOFF"), QStringLiteral("GSTAMT")).toDouble(), 10.43);
        // The 20 set at the start plus the new 80; the two refused attempts added nothing.
        QCOMPARE(wrOff(app, 1005), 100.0);
        QVERIFY(form.close());
    }

    // "Edit F3": the customer stays, the old amount is taken back in the limit; "Delete F6" asks
    // nothing; closing is refused while editing.
    void editingAndDeleting()
    {
        DebtorFixture app;
        // Added through the posting, not addRow, so that WROFF starts at 150 and the totals
        // checked later follow from it.
        QVERIFY(addWriteOff(app.database(), 1, writeOff(100.0)).ok);
        QVERIFY(addWriteOff(app.database(), 1, writeOff(50.0)).ok);
        ScreenScript script;
        TWriteOffLedgerForm form;
        openWindow(form);
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        QVERIFY(form.bEditing);
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Editing write off"));
        // The amount before the edit, which the limit takes back: 230 - 150 + 100 = 180, so the
        // 170 typed below is accepted.
        QCOMPARE(form.dOldAmount, 100.0);
        QVERIFY(!form.CustCodeEdit->isEnabled());
        QVERIFY(form.InvoiceEdit->hasFocus());
        QVERIFY(form.SaveBtn->isEnabled());
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("100.00"));
        QVERIFY(!form.close());
        // Escape also tries to close the window, so with the close() before it the same warning is
        // expected twice.
        QTest::keyClick(form.AmountEdit, Qt::Key_Escape);
        QCOMPARE(script.texts(), (QStringList{"Cannot close - finish edits or cancel!", "Cannot close - finish edits or cancel!"}));
        QCOMPARE(script.messages().at(0).kind, ui::MsgKind::Warning);
        QVERIFY(form.isVisible());
        script.clear();
        typeInto(form.AmountEdit, QStringLiteral("170"));
        QTest::keyClick(form.AmountEdit, Qt::Key_F4);
        QVERIFY(script.texts().isEmpty());
        // 150 - 100 + 170 = 220; the edited row stays the current one after saving.
        QCOMPARE(wrOff(app, 1005), 220.0);
        QCOMPARE(form.DBGrid1->currentRow(), 0);
        QCOMPARE(form.DBGrid1->rowTexts(0).at(2), QStringLiteral("170.00"));
        // Cancel writes nothing.
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        typeInto(form.AmountEdit, QStringLiteral("1"));
        QTest::keyClick(form.AmountEdit, Qt::Key_F5);
        QVERIFY(form.bBrowsing);
        // Cancel shows the stored amount again, not the 1 just typed.
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("170.00"));
        // Delete, without a question; the next row is shown.
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        QVERIFY(script.texts().isEmpty());
        QCOMPARE(form.DBGrid1->rowCount(), 1);
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("50.00"));
        // 220 - 170 = 50, the amount of the one write-off left.
        QCOMPARE(wrOff(app, 1005), 50.0);
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        QCOMPARE(form.DBGrid1->rowCount(), 0);
        // With no row left the boxes must be emptied, or they would go on showing the deleted
        // write-off.
        QCOMPARE(form.CustCodeEdit->text(), QString());
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);  // nothing to delete: nothing happens
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        QVERIFY(form.bBrowsing);
        QVERIFY(script.texts().isEmpty());
        QCOMPARE(wrOff(app, 1005), 0.0);
        QVERIFY(form.close());
    }

    // A job write-off is not edited here, by button or key; it may be deleted.
    void jobWriteOffs()
    {
        DebtorFixture app;
        addRow(app, QStringLiteral("1009"), 15.0, {{"CLIJOBNO", "SMITH-1"}});
        // Matches the row inserted past the posting, so that the 0 at the end shows the delete
        // taking 15 off.
        app.update(QStringLiteral("DEBTORS"), QStringLiteral("INVOICENO = ?"), {1009}, {{"WROFF", 15.0}});
        ScreenScript script;
        TWriteOffLedgerForm form;
        openWindow(form);
        form.EditBtn->click();
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        QCOMPARE(script.texts(), (QStringList{jobWriteOffText(), jobWriteOffText()}));
        QVERIFY(form.bBrowsing);
        form.DeleteBtn->click();
        QCOMPARE(app.count(QStringLiteral("WRITEOFF")), 0);
        QCOMPARE(wrOff(app, 1009), 0.0);
        QVERIFY(form.close());
    }

    // Opened with a customer and an invoice: a write-off of them starts, and starts again each
    // time the window becomes active while browsing, until one is saved.
    void prefilledFromTheOpener()
    {
        DebtorFixture app;
        ScreenScript script;
        TWriteOffLedgerForm form;
        // Both are set before the window is shown, since opening it already has to start the
        // write-off.
        form.sClientCode = QStringLiteral("SMITH");
        form.sInvoiceNo = QStringLiteral("1009");
        openWindow(form);
        QVERIFY(form.bAdding);
        QCOMPARE(form.CustCodeEdit->text(), QStringLiteral("SMITH"));
        QCOMPARE(form.CustNameLabel->text(), QStringLiteral("John Smith"));
        QCOMPARE(form.InvoiceEdit->text(), QStringLiteral("1009"));
        // The customer is already given, so the focus goes to the invoice and not to the customer
        // box as after a plain Add.
        QVERIFY(form.InvoiceEdit->hasFocus());
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("115.00"));
        form.CancelBtn->click();
        QVERIFY(form.bBrowsing);
        // Cancelling keeps the opener's customer and invoice, so this activation starts the same
        // write-off again.
        form.raiseActivation();
        QVERIFY(form.bAdding);
        QCOMPARE(form.InvoiceEdit->text(), QStringLiteral("1009"));
        form.SaveBtn->click();
        QVERIFY(form.bBrowsing);
        // Saving empties the opener's customer, which is why the next activation leaves the window
        // browsing. Were it kept, a second write-off of the same invoice would start.
        QVERIFY(form.sClientCode.isEmpty());
        form.raiseActivation();
        QVERIFY(form.bBrowsing);
        QCOMPARE(wrOff(app, 1009), 115.0);
        QVERIFY(form.close());
    }

    // The customer picker only while adding; the invoice picker of the customer found, while
    // adding or editing.
    void pickers()
    {
        DebtorFixture app;
        ScreenScript script;
        // Both handlers are set before the buttons are clicked, because the choice is expected in
        // the boxes as soon as click() returns. A failing QVERIFY or QCOMPARE in a handler returns
        // from the lambda only, not from the test.
        script.onDialog<TClientListForm>([](TClientListForm &picker) {
            QVERIFY(!picker.SelectButton->isHidden());
            // The row is looked up by its text, so the test does not depend on the order of the
            // list.
            for (int r = 0; r < picker.DBGrid1->rowCount(); ++r)
                if (picker.DBGrid1->cellText(r, 0) == QStringLiteral("SMITH"))
                    picker.DBGrid1->setCurrentRow(r);
            picker.SelectButton->click();
        });
        script.onDialog<TInvoiceSrchForm>([](TInvoiceSrchForm &picker) {
            // The title and sCliCode show that the picker was given the customer found through the
            // first picker, not an open list of invoices.
            QCOMPARE(picker.windowTitle(), QStringLiteral("List/select invoices for: John Smith"));
            QCOMPARE(picker.sCliCode, QStringLiteral("SMITH"));
            QVERIFY(picker.BitBtn1->isEnabled());
            for (int r = 0; r < picker.DBGrid1->rowCount(); ++r)
                if (picker.DBGrid1->cellText(r, 0) == QStringLiteral("1009"))
                    picker.DBGrid1->setCurrentRow(r);
            picker.BitBtn1->click();
        });
        TWriteOffLedgerForm form;
        openWindow(form);
        // Both pickers are off while browsing, so Add has to come before either button is clicked.
        QVERIFY(!form.CustBtn->isEnabled());
        QVERIFY(!form.InvoiceBtn->isEnabled());
        form.AddBtn->click();
        form.CustBtn->click();
        QCOMPARE(form.CustCodeEdit->text(), QStringLiteral("SMITH"));
        form.InvoiceBtn->click();
        QCOMPARE(form.InvoiceEdit->text(), QStringLiteral("1009"));
        QVERIFY(form.InvoiceEdit->hasFocus());
        // A picked invoice must run the same look-up as a typed one, so the amount owed is
        // proposed here too.
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("115.00"));
        // The values stay when the window becomes active again after the pickers.
        QVERIFY(form.bAdding);
        form.CancelBtn->click();
        QVERIFY(form.close());
    }

    void tablesThatDoNotOpen()
    {
        DebtorFixture app;
        // Dropped before the form exists, so that opening its tables is what fails.
        QVERIFY(app.database().exec(QStringLiteral("DROP TABLE WRITEOFF")));
        // Made before the form is shown, so that a message raised during opening is recorded too.
        ScreenScript script;
        TWriteOffLedgerForm form;
        openWindow(form);
        QCOMPARE(script.texts(), QStringList{"Unable to open all tables!"});
        QCOMPARE(script.messages().at(0).kind, ui::MsgKind::Error);
        QCOMPARE(script.messages().at(0).buttons, QList<ui::Answer>{ui::Answer::Ok});
        QCOMPARE(script.messages().at(0).beeps, 1);
        // After the single error message the window must not stay on screen without its data.
        QVERIFY(!form.isVisible());
    }
};

TV_TEST_CLASS(TestWriteOffs)
#include "tst_writeoffs.moc"
