// Customer credit and debit notes: the debtor totals under sequences of notes, each note and its
// total as one unit, the refusals, the notes kept apart from a supplier's of the same key; the
// notes dialog driven as a user drives it; the credit note printout, read back from its PDF and
// from a straight print.

#include "DebtorFixture.h"
#include "PdfPrinter.h"
#include "Readers.h"
#include "RefusedWrites.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "creditors/SuppCrDr.h"
#include "creditors/SupplierNotes.h"
#include "data/InvoiceKeys.h"
#include "debtors/ClientCrDr.h"
#include "debtors/CustomerNotes.h"
#include "documents/CreditNote.h"
#include "platform/report/Document.h"
#include "platform/report/Preview.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/StatusBar.h"

#include <QTemporaryDir>
#include <QTest>

using namespace debtors;
using tvtest::DebtorFixture;
using tvtest::ScreenScript;

namespace {

// Invoice 1005 of customer SMITH in company 1. The first member is the joined key,
// invoice-customer-company, which the notes store as INVCODECOY; the customer code and the invoice
// number follow separately because a note stores those in columns of their own, CLICODE and
// INVCODLINE.
const NoteInvoice kInvoice{QStringLiteral("1005-SMITH-1"), QStringLiteral("SMITH"), QStringLiteral("1005")};

// The date is fixed at 1 July 2024 so that the dialog test can compare the long form, "Monday, 1
// July 2024". Tests that don't look at the tax leave it at zero.
CustomerNoteInput note(bool credit, double amount, double gst = 0.0, const QString &desc = {})
{
    return {credit, QDate(2024, 7, 1), amount, gst, desc};
}

double debtorField(DebtorFixture &app, int invoiceNo, const char *field)
{
    return app.value(QStringLiteral("DEBTORS"), QLatin1String(field), QStringLiteral("INVOICENO = ?"), {invoiceNo}).toDouble();
}

// Fills in what the dialog works from, company, invoice key, customer and tax rate, before showing
// it, so the notes are on screen when this returns. At 15 percent the tax inside an amount is
// amount * 15 / 115, which is where the tests' tax figures come from.
void openDialog(TClientCrDrForm &form)
{
    form.iCoyCode = 1;
    form.sInvCliCoy = QStringLiteral("1005-SMITH-1");
    form.sCliCode = QStringLiteral("SMITH");
    form.sInvoiceNo = QStringLiteral("1005");
    form.bGSTEnabled = true;
    form.dGSTPercent = 15.0;
    form.setWindowTitle(QStringLiteral("Credit and Debit notes for invoice : 1005 to John Smith"));
    tvtest::showForm(form);
}

// Clears the box and then sends the text key by key, so whatever the dialog does as a user types
// happens here too; QLineEdit::setText() would not emit textEdited. An empty text just leaves the
// box empty, which the "empty" row of saveRefusals needs.
void typeInto(QLineEdit *box, const QString &text)
{
    box->selectAll();
    box->del();
    QTest::keyClicks(box, text);
}

// Both texts in this order in `text`.
bool inOrder(const QString &text, const QStringList &parts)
{
    // Taking the earliest match for each part leaves the most text for the parts after it, so a
    // false result means that no placing of the parts in this order exists.
    qsizetype from = 0;
    for (const QString &part : parts) {
        const qsizetype at = text.indexOf(part, from);
        if (at < 0)
            return false;
        // The search resumes behind the match, so a part listed twice must occur twice: the
        // printed credit note is checked for "Auckland" once in each of two addresses. Parts can't
        // overlap either: "ab" followed by "b" is not found in "ab".
        from = at + part.size();
    }
    return true;
}

}  // namespace

// Each slot ending in _data supplies the rows for the test of the same name, which Qt Test runs
// once per row. The tests build their own DebtorFixture, so notes and totals from one don't reach
// the next. The first tests call the note routines directly, the next drive the dialog, and the
// last read the printout.
class TestCustomerNotes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The debtor totals follow every add, edit and delete: a step is "+CR 10" (a new credit
    // note), "e1 DR 30" (the first note, now a debit note of 30), "d1" (the first note deleted).
    void totalsFollowTheNotes_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<double>("credit");
        QTest::addColumn<double>("debit");
        QTest::newRow("two credit notes") << QStringList{"+CR 10", "+CR 20"} << 30.0 << 0.0;
        QTest::newRow("the first deleted") << QStringList{"+CR 10", "+CR 20", "d1"} << 20.0 << 0.0;
        // A change of type must move the amount between totals: 30 comes off TOTCREDIT and goes
        // onto TOTDEBIT.
        QTest::newRow("credit turned debit") << QStringList{"+CR 30", "e1 DR 30"} << 0.0 << 30.0;
        // An edit replaces the old amount. Adding the new one on top would give 32.5 instead of
        // 20.
        QTest::newRow("debit raised") << QStringList{"+DR 12.5", "e1 DR 20"} << 0.0 << 20.0;
        // Credit/debit after each step: 10/0, 10/5, then 17.25/0 as the second note turns credit,
        // 17.25/1, and 7.25/1 once the first note is gone.
        QTest::newRow("mixed") << QStringList{"+CR 10", "+DR 5", "e2 CR 7.25", "+DR 1", "d1"} << 7.25 << 1.0;
    }
    void totalsFollowTheNotes()
    {
        QFETCH(QStringList, steps);
        QFETCH(double, credit);
        QFETCH(double, debit);
        DebtorFixture app;
        // Record numbers in the order the notes were added. A deleted note keeps its place in the
        // list, so the numbers in later steps still point at the same notes.
        QList<qint64> notes;
        for (const QString &step : steps) {
            // Only the plus sign is dropped: "+CR 10" splits into "CR" and "10", while "e1 DR 30"
            // keeps its first word and splits into "e1", "DR" and "30". The type is therefore
            // parts[0] for an add and parts[1] for an edit.
            const QStringList parts = step.mid(step.startsWith(QLatin1Char('+')) ? 1 : 0).split(QLatin1Char(' '));
            Outcome done;
            if (step.startsWith(QLatin1Char('+'))) {
                qint64 recNo = 0;
                done = addCustomerNote(app.database(), 1, kInvoice, note(parts[0] == "CR", parts[1].toDouble()), &recNo);
                notes << recNo;
            } else if (step.startsWith(QLatin1Char('e'))) {
                // The steps count notes from 1 and the list from 0, so "e1" takes notes.at(0). The
                // note must have been added by an earlier step.
                done = editCustomerNote(app.database(), 1, notes.at(parts[0].mid(1).toInt() - 1),
                                        note(parts[1] == "CR", parts[2].toDouble()));
            } else {
                done = deleteCustomerNote(app.database(), 1, notes.at(parts[0].mid(1).toInt() - 1));
            }
            // Checked inside the loop so that a failure names the step that caused it, before
            // later steps build on it.
            QVERIFY2(done.ok, qPrintable(step + QStringLiteral(": ") + done.text()));
        }
        // QCOMPARE allows doubles a relative tolerance, which shrinks to nothing at zero: a total
        // expected to be 0.0 must come back to exactly zero after its notes are taken off.
        QCOMPARE(debtorField(app, 1005, "TOTCREDIT"), credit);
        QCOMPARE(debtorField(app, 1005, "TOTDEBIT"), debit);
        // The totals are the sums of the notes.
        double credits = 0, debits = 0;
        // Sums the stored rows independently of the debtor row. Checking both against the expected
        // figures catches a total that is right while the notes are wrong, and the reverse.
        for (const QVariantMap &n : app.rows(QStringLiteral("LQNOTES"))) {
            (n.value("CRDR").toString() == "CR" ? credits : debits) += n.value("CRDRAMOUNT").toDouble();
            QCOMPARE(n.value("INVCODECOY").toString(), QStringLiteral("1005-SMITH-1"));
            QCOMPARE(n.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
            QCOMPARE(n.value("INVCODLINE").toString(), QStringLiteral("1005"));
            QCOMPARE(n.value("COYCODE").toString(), QStringLiteral("1"));
            QCOMPARE(n.value("CLICODE").toString(), QStringLiteral("SMITH"));
            // A new note starts outside any GST return. With 1 here it could be neither edited nor
            // deleted, as refusals() shows.
            QCOMPARE(n.value("GSTCALC").toInt(), 0);
        }
        QCOMPARE(credits, credit);
        QCOMPARE(debits, debit);
    }

    // A note and its total are one unit: a failure leaves neither, and saving again counts the
    // note once.
    void aFailedNoteLeavesNoTotal_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        // One row refuses the insert of the note, the other the update of the debtor's total, so
        // the unit is broken at either of its two writes.
        QTest::newRow("the note") << "LQNOTES" << "INSERT";
        QTest::newRow("the debtor row") << "DEBTORS" << "UPDATE";
    }
    void aFailedNoteLeavesNoTotal()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        DebtorFixture app;
        QVERIFY(tvtest::refuseWrites(app.database(), event, table, QStringLiteral("the disk is full")));
        const Outcome failed = addCustomerNote(app.database(), 1, kInvoice, note(true, 40.0));
        QVERIFY(!failed.ok);
        // The outcome carries the database's error here, whereas the refusals of bad input in
        // refusals() are told by their message.
        QVERIFY(failed.error.isSet());
        QCOMPARE(app.count(QStringLiteral("LQNOTES")), 0);
        QCOMPARE(debtorField(app, 1005, "TOTCREDIT"), 0.0);
        QVERIFY(tvtest::allowWrites(app.database(), table));
        // The same note again once writes are allowed. Had the failed attempt left its amount
        // behind, the total would be 80 instead of 40.
        QVERIFY(addCustomerNote(app.database(), 1, kInvoice, note(true, 40.0)).ok);
        QCOMPARE(debtorField(app, 1005, "TOTCREDIT"), 40.0);
    }

    void refusals()
    {
        DebtorFixture app;
        const db::Database &db = app.database();
        // Zero and negative amounts get the same message. A reduction is entered as a note of the
        // other type, not as a negative amount.
        QCOMPARE(addCustomerNote(db, 1, kInvoice, note(true, 0.0)).message, QStringLiteral("The amount must be greater than zero!"));
        QCOMPARE(addCustomerNote(db, 1, kInvoice, note(false, -5.0)).message, QStringLiteral("The amount must be greater than zero!"));
        // The fixture's book has no invoice 77, so there is no debtor row whose total could take
        // the note.
        QCOMPARE(addCustomerNote(db, 1, {QStringLiteral("77-SMITH-1"), QStringLiteral("SMITH"), QStringLiteral("77")},
                                 note(true, 5.0)).message,
                 noDebtorRowText());
        qint64 recNo = 0;
        QVERIFY(addCustomerNote(db, 1, kInvoice, note(true, 30.0), &recNo).ok);
        // Another company's view of the row finds no note.
        QVERIFY(!editCustomerNote(db, 2, recNo, note(true, 10.0)).ok);
        // A note in a GST return is fixed.
        app.update(QStringLiteral("LQNOTES"), {}, {}, {{"GSTCALC", 1}});
        QCOMPARE(editCustomerNote(db, 1, recNo, note(true, 10.0)).message, QStringLiteral("Cannot edit. G.S.T. has been run."));
        QCOMPARE(deleteCustomerNote(db, 1, recNo).message,
                 QStringLiteral("Cannot delete note...has been included in G.S.T. imputation!"));
        // None of the refused calls may leave a trace: the total is still the 30 of the one
        // accepted note, and that note is still there.
        QCOMPARE(debtorField(app, 1005, "TOTCREDIT"), 30.0);
        QCOMPARE(app.count(QStringLiteral("LQNOTES")), 1);
    }

    // A customer and a supplier of one code with an invoice and a charge of one number share
    // the key: each side keeps to its own notes and totals.
    void keptApartFromSupplierNotes()
    {
        DebtorFixture app;
        // The supplier's key puts the company first, "1-SMITH", where the customer's is "SMITH-1".
        // The clash is in the next row: the charge's INVSUPCOY is the very text of the customer's
        // invoice key.
        app.insert(QStringLiteral("LQSUPP"), {{"COYNO", 1}, {"SUPPCODE", "SMITH"}, {"SUPPCOY", "1-SMITH"}, {"BUSNAME", "Smith Metals"}});
        app.insert(QStringLiteral("CREDITORS"), {{"INVSUPCOY", "1005-SMITH-1"}, {"INVOICENO", "1005"}, {"SUPPCODE", "SMITH"},
                                                 {"SUPPCOY", "1-SMITH"}, {"COYCODE", "1"}, {"AMOUNT", 500.0}});
        // The customer's note is added between two supplier notes, so each side writes after the
        // other has. Kept apart, the totals are 20 and 50 + 5 = 55; a total that mixed the two
        // would reach 75.
        QVERIFY(creditors::addSupplierNote(app.database(), QStringLiteral("1005-SMITH-1"), {true, QDate(2024, 7, 1), 50.0, 0.0, "Short"}).ok);
        QVERIFY(addCustomerNote(app.database(), 1, kInvoice, note(true, 20.0)).ok);
        QVERIFY(creditors::addSupplierNote(app.database(), QStringLiteral("1005-SMITH-1"), {true, QDate(2024, 7, 2), 5.0, 0.0, "More"}).ok);
        QCOMPARE(debtorField(app, 1005, "TOTCREDIT"), 20.0);
        QCOMPARE(app.value(QStringLiteral("CREDITORS"), QStringLiteral("TOTCREDIT"), QStringLiteral("INVSUPCOY = ?"),
                           {"1005-SMITH-1"}).toDouble(),
                 55.0);
        db::Query notes(app.database());
        // The invoice key alone would match all three notes, so the customer's code is passed as
        // well, and just the note of 20 comes back.
        QVERIFY(readCustomerNotes(notes, 1, QStringLiteral("1005-SMITH-1"), QStringLiteral("SMITH")));
        QCOMPARE(notes.recordCount(), 1);
        QCOMPARE(notes.num(QStringLiteral("CRDRAMOUNT")), 20.0);
        // The supplier's note is none of the customer routines'.
        db::Query supplierNote(app.database(), QStringLiteral("SELECT ROWID AS RECNO FROM LQNOTES WHERE CRDRAMOUNT = 50"));
        QVERIFY(supplierNote.open());
        QVERIFY(!deleteCustomerNote(app.database(), 1, supplierNote.integer(QStringLiteral("RECNO"))).ok);
        // Three notes remain, so the refused delete removed nothing.
        QCOMPARE(app.count(QStringLiteral("LQNOTES")), 3);
        // The supplier's notes window lists the supplier's two.
        ScreenScript script;
        TSuppCrDrForm supplierNotes;
        supplierNotes.iCoyCode = 1;
        supplierNotes.sInvSupCoy = QStringLiteral("1005-SMITH-1");
        tvtest::showForm(supplierNotes);
        QCOMPARE(supplierNotes.NotesTable.recordCount(), 2);
        QVERIFY(supplierNotes.close());
    }

    // ---- the dialog

    void dialogShowsTheNotes()
    {
        DebtorFixture app;
        // The tax is the share inside the amount at 15 percent: 30 * 15 / 115 = 3.91, and 12 * 15
        // / 115 = 1.57 for the debit note below.
        QVERIFY(addCustomerNote(app.database(), 1, kInvoice, note(true, 30.0, 3.91, "Returned")).ok);
        QVERIFY(addCustomerNote(app.database(), 1, kInvoice, {false, QDate(2024, 7, 9), 12.0, 1.57, "Freight"}).ok);
        // Marks just the debit note as included in a return, so the two notes differ in the GST
        // label and in whether they can be changed.
        app.update(QStringLiteral("LQNOTES"), QStringLiteral("CRDR = ?"), {"DR"}, {{"GSTCALC", 1}});
        ScreenScript script;
        TClientCrDrForm form;
        openDialog(form);
        QCOMPARE(form.placementSection(), QStringLiteral("ClientCrDrForm"));
        QCOMPARE(form.helpContext(), 680);
        QCOMPARE(form.palette().color(QPalette::Window), ui::colours::darkSeaGreen());
        QCOMPARE(form.statusBar()->text(1), ui::formatDate(QDate::currentDate(), QStringLiteral("d mmmm yyyy")));
        QCOMPARE(form.HelpLabel->text(), QStringLiteral("F1 - Help"));
        // Index 0 of the radio group is a credit note and 1 a debit note; the dialog opens on the
        // first note added.
        QCOMPARE(form.RadioGroup1->itemIndex(), 0);
        QCOMPARE(form.DateTimePicker1->shownText(), QStringLiteral("Monday, 1 July 2024"));
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("30.00"));
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("3.91"));
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Returned"));
        QCOMPARE(form.GSTLabel->text(), QStringLiteral("G.S.T. not calculated."));
        // While browsing, the amount can't be typed into and there is nothing to save. Cancel
        // stays enabled, because in this mode it closes the dialog.
        QVERIFY(!form.AmountEdit->isEnabled());
        QVERIFY(!form.SaveBtn->isEnabled());
        for (QPushButton *b : {form.NewBtn, form.EditBtn, form.DeleteBtn, form.CancelBtn, form.PrintBtn})
            QVERIFY(b->isEnabled());
        form.DBNavigator1->press(ui::Navigator::Next);
        QCOMPARE(form.RadioGroup1->itemIndex(), 1);
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("12.00"));
        QCOMPARE(form.GSTLabel->text(), QStringLiteral("G.S.T. calculated."));
        // A note in a GST return is neither edited nor deleted, by button or key.
        QTest::keyClick(form.DescEdit, Qt::Key_F3);
        form.DeleteBtn->click();
        // The texts come in the order of the attempts, F3 first and then the Delete button.
        QCOMPARE(script.texts(), (QStringList{"Cannot edit. G.S.T. has been run.",
                                              "Cannot delete note...has been included in G.S.T. imputation!"}));
        QCOMPARE(script.messages().at(0).beeps, 1);
        // The refused edit must not have left the dialog in editing mode, since closing is refused
        // while a note is in hand, as newNoteThroughTheKeys() shows for adding.
        QCOMPARE(form.mode(), ui::RecordMode::Browsing);
        QVERIFY(form.close());
    }

    // "New F2", the proposed tax, "Save F4": the note and its total, and the dialog closes.
    void newNoteThroughTheKeys()
    {
        DebtorFixture app;
        ScreenScript script;
        TClientCrDrForm form;
        openDialog(form);
        // No notes: the boxes read as a new note's.
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("00.00"));
        QCOMPARE(form.DateTimePicker1->date(), QDate::currentDate());
        form.EditBtn->click();
        form.DeleteBtn->click();  // nothing to delete: nothing said
        QCOMPARE(script.texts(), QStringList{"No credits/debits to edit."});
        // Empties the record of messages so that the later check sees just the refusal to close.
        script.clear();
        QTest::keyClick(form.DescEdit, Qt::Key_F2);
        QCOMPARE(form.mode(), ui::RecordMode::Adding);
        QVERIFY(form.DateTimePicker1->hasFocus());
        // With a new note in hand, the buttons and the navigator that would lead to another note
        // are off until it is saved or cancelled.
        QVERIFY(!form.NewBtn->isEnabled());
        QVERIFY(!form.EditBtn->isEnabled());
        QVERIFY(!form.DeleteBtn->isEnabled());
        QVERIFY(!form.DBNavigator1->isEnabled());
        QVERIFY(form.SaveBtn->isEnabled());
        QCOMPARE(form.GSTLabel->text(), QString());
        typeInto(form.AmountEdit, QStringLiteral("115"));
        // The proposed tax is taken out of the amount, not added to it: 115 * 15 / 115 = 15.00. On
        // top of 115 it would be 17.25.
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("15.00"));
        typeInto(form.DescEdit, QStringLiteral("Damaged in transit"));
        // Closing while adding is refused.
        QVERIFY(!form.close());
        QCOMPARE(script.texts(), QStringList{"Cannot exit, save or cancel first!"});
        QCOMPARE(script.messages().at(0).beeps, 1);
        QTest::keyClick(form.DescEdit, Qt::Key_F4);
        QVERIFY(!form.isVisible());
        // value(0) gives an empty map if no note was stored, so the comparisons below fail instead
        // of reading past the end of the list.
        const QVariantMap n = app.rows(QStringLiteral("LQNOTES")).value(0);
        QCOMPARE(n.value("CRDR").toString(), QStringLiteral("CR"));
        QCOMPARE(n.value("CRDRAMOUNT").toDouble(), 115.0);
        QCOMPARE(n.value("GSTAMT").toDouble(), 15.0);
        QCOMPARE(n.value("DESC").toString(), QStringLiteral("Damaged in transit"));
        // No date was entered, so the note takes the current date the dialog proposed.
        QCOMPARE(n.value("CRDR_DATE").toDate(), QDate::currentDate());
        QCOMPARE(debtorField(app, 1005, "TOTCREDIT"), 115.0);
        QCOMPARE(form.bAmountChanged, false);
        QCOMPARE(form.bIsCredit, false);
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("texts");
        // A refused save says two things in turn: the reason, then that the note was not saved.
        QTest::newRow("empty") << "" << QStringList{"You must enter an amount!", TClientCrDrForm::notSavedText()};
        QTest::newRow("zero") << "0" << QStringList{"The amount must be greater than zero!", TClientCrDrForm::notSavedText()};
        QTest::newRow("negative") << "-5" << QStringList{"The amount must be greater than zero!", TClientCrDrForm::notSavedText()};
    }
    void saveRefusals()
    {
        QFETCH(QString, amount);
        QFETCH(QStringList, texts);
        DebtorFixture app;
        ScreenScript script;
        TClientCrDrForm form;
        openDialog(form);
        form.NewBtn->click();
        typeInto(form.AmountEdit, amount);
        form.SaveBtn->click();
        QCOMPARE(script.texts(), texts);
        QCOMPARE(script.messages().last().beeps, 1);
        // After a refusal the dialog stays open in adding mode, so the user can correct the
        // amount, and nothing has been stored.
        QCOMPARE(form.mode(), ui::RecordMode::Adding);
        QVERIFY(form.isVisible());
        QCOMPARE(app.count(QStringLiteral("LQNOTES")), 0);
        // F5 cancels and stays; the button cancels and closes.
        QTest::keyClick(form.AmountEdit, Qt::Key_F5);
        QCOMPARE(form.mode(), ui::RecordMode::Browsing);
        QVERIFY(form.isVisible());
        form.CancelBtn->click();
        QVERIFY(!form.isVisible());
    }

    // "Edit F3" of a credit note into a debit note, then deleting with the question.
    void editAndDelete()
    {
        DebtorFixture app;
        QVERIFY(addCustomerNote(app.database(), 1, kInvoice, note(true, 30.0, 3.91, "Returned")).ok);
        {
            // The block ends the first script and dialog before the second pair is set up, so the
            // deletion starts from a dialog freshly read from the table.
            ScreenScript script;
            TClientCrDrForm form;
            openDialog(form);
            QTest::keyClick(form.DescEdit, Qt::Key_F3);
            QCOMPARE(form.mode(), ui::RecordMode::Editing);
            // Entering edit mode keeps the amount and type as they stood before any change.
            QCOMPARE(form.fOldAmount, 30.0);
            QCOMPARE(form.sOldType, QStringLiteral("CR"));
            // Just the type is changed; the amount stays 30, so the whole 30 must pass from
            // TOTCREDIT to TOTDEBIT.
            form.RadioGroup1->setItemIndex(1);
            form.SaveBtn->click();
            QVERIFY(!form.isVisible());
            QVERIFY(script.texts().isEmpty());
        }
        QCOMPARE(debtorField(app, 1005, "TOTCREDIT"), 0.0);
        QCOMPARE(debtorField(app, 1005, "TOTDEBIT"), 30.0);
        {
            ScreenScript script;
            // The answers are used up in order: F6 gets No, which leaves both note and dialog, and
            // the Delete button then gets Yes, which removes the note and closes the dialog.
            script.answer(QStringLiteral("Confirm deletion of this note."), ui::Answer::No);
            script.answer(QStringLiteral("Confirm deletion of this note."), ui::Answer::Yes);
            TClientCrDrForm form;
            openDialog(form);
            QTest::keyClick(form.DescEdit, Qt::Key_F6);
            QVERIFY(form.isVisible());
            QCOMPARE(app.count(QStringLiteral("LQNOTES")), 1);
            form.DeleteBtn->click();
            QVERIFY(!form.isVisible());
        }
        QCOMPARE(app.count(QStringLiteral("LQNOTES")), 0);
        QCOMPARE(debtorField(app, 1005, "TOTDEBIT"), 0.0);
    }

    // ---- the credit note printout

    // The credit note shown prints; a debit note shown, or none chosen, prints the first credit
    // note; with none at all the note is 0.00 and the invoice's own values are the revised ones.
    void printoutPrintsTheNoteShown_data()
    {
        QTest::addColumn<int>("shown");  // the dialog's note shown, 0-based; -1: no note chosen
        QTest::addColumn<QStringList>("lines");
        // Invoice value, note value, revised value, revised GST and reason: 230 - 23 = 207 and 30
        // - 3 = 27. For the second note it is 230 - 46 = 184 and 30 - 6 = 24.
        const QStringList first{"230.00", "23.00", "207.00", "27.00", "Reason : Scratched"};
        QTest::newRow("first credit shown") << 0 << first;
        QTest::newRow("second credit shown") << 1 << QStringList{"230.00", "46.00", "184.00", "24.00", "Reason : Wrong colour"};
        QTest::newRow("debit shown") << 2 << first;
        QTest::newRow("none chosen") << -1 << first;
    }
    void printoutPrintsTheNoteShown()
    {
        QFETCH(int, shown);
        QFETCH(QStringList, lines);
        DebtorFixture app;
        // Gives the invoice its tax, 230 * 15 / 115 = 30, from which the revised GST is worked
        // out.
        app.update(QStringLiteral("DEBTORS"), QStringLiteral("INVOICENO = ?"), {1005}, {{"GSTAMOUNT", 30.0}});
        qint64 ids[3] = {};
        QVERIFY(addCustomerNote(app.database(), 1, kInvoice, note(true, 23.0, 3.0, "Scratched"), &ids[0]).ok);
        QVERIFY(addCustomerNote(app.database(), 1, kInvoice, note(true, 46.0, 6.0, "Wrong colour"), &ids[1]).ok);
        QVERIFY(addCustomerNote(app.database(), 1, kInvoice, note(false, 11.5, 1.5, "Freight"), &ids[2]).ok);
        TCreditNoteForm doc;
        doc.iCoyCode = 1;
        doc.sInvNum = QStringLiteral("1005");
        doc.sCliCode = QStringLiteral("SMITH");
        // Record number 0 stands for no note chosen. Index 2 is the debit note, which falls back
        // to the first credit note just as 0 does.
        doc.iNoteRecNo = shown >= 0 ? ids[shown] : 0;
        const auto rendered = doc.render();
        QVERIFY(rendered);
        QCOMPARE(rendered->pageCount(), 1);
        QCOMPARE(rendered->pageSize, QSizeF(210, 297));
        const report::Page &page = rendered->page(1);
        // Looks for each text anywhere on the page; the order of the texts is checked in
        // printedAndExportedCreditNote().
        for (const QString &l : lines)
            QVERIFY2(page.says(l), qPrintable(l));
    }

    void printoutWithoutCreditNote()
    {
        DebtorFixture app;
        app.update(QStringLiteral("DEBTORS"), QStringLiteral("INVOICENO = ?"), {1005}, {{"GSTAMOUNT", 30.0}});
        QVERIFY(addCustomerNote(app.database(), 1, kInvoice, note(false, 11.5, 1.5, "Freight")).ok);
        // A supplier's credit note of the same number is not the customer's.
        app.insert(QStringLiteral("LQNOTES"), {{"INVCODECOY", "1005-SMITH-1"}, {"INVCODLINE", "1005"}, {"COYCODE", "1"},
                                               {"CRDR", "CR"}, {"CRDRAMOUNT", 99.0}, {"SUPPCODE", "SMITH"}});
        TCreditNoteForm doc;
        doc.iCoyCode = 1;
        doc.sInvNum = QStringLiteral("1005");
        doc.sCliCode = QStringLiteral("SMITH");
        // Holds a copy of the page, as what render() returns is not kept in a variable here,
        // unlike in the test above, where a reference is enough.
        const report::Page page = doc.render()->page(1);
        // With a note value of 0 the revised figures are the invoice's own, 230 - 0 and 30 - 0.
        // The 11.50 debit note must not count, nor the supplier's 99.
        QCOMPARE(doc.noteValue(), 0.0);
        QCOMPARE(doc.revisedValue(), 230.0);
        QCOMPARE(doc.revisedGst(), 30.0);
        QVERIFY(!page.says(QStringLiteral("99.00")));
        QVERIFY(!page.says(QStringLiteral("Freight")));
    }

    // "Print" of the dialog sends the credit note shown straight to the printer (a PDF file
    // standing in); the PDF export reads back in order.
    void printedAndExportedCreditNote()
    {
        DebtorFixture app;
        app.update(QStringLiteral("DEBTORS"), QStringLiteral("INVOICENO = ?"), {1005}, {{"GSTAMOUNT", 30.0}});
        QVERIFY(addCustomerNote(app.database(), 1, kInvoice, note(true, 23.0, 3.0, "Scratched")).ok);
        QVERIFY(addCustomerNote(app.database(), 1, kInvoice, note(true, 46.0, 6.0, "Wrong colour")).ok);
        QTemporaryDir dir;
        const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
        {
            ScreenScript script;
            // The printer lives in this block so that it is gone, and the form with it, before the
            // PDF is read back below.
            tvtest::PdfPrinter printer(printed);
            TClientCrDrForm form;
            openDialog(form);
            // Moves to the second credit note, so a printout that ignored the note shown would
            // give 23.00 and "Scratched" instead of 46.00 and "Wrong colour".
            form.DBNavigator1->press(ui::Navigator::Last);
            form.PrintBtn->click();
            QVERIFY(script.texts().isEmpty());
            QVERIFY(form.close());
        }
        const QString text = readers::pdfText(printed);
        QVERIFY2(inOrder(text, {"Credit Note", "Kauri Traders", "12 Wharf Road", "Onehunga", "Auckland",
                                "G.S.T. Number :", "12-345-678", "John Smith", "Date printed :",
                                ui::formatDate(QDate::currentDate(), QStringLiteral("d mmmm yyyy")), "PO Box 12",
                                "For invoice : 1005", "Newmarket", "Auckland", "1149",
                                "Invoice value (including G.S.T.);", "230.00",
                                "Credit note value (including G.S.T.)", "46.00", "Revised taxable value :", "184.00",
                                "Total G.S.T.", "24.00", "Reason : Wrong colour"}),
                 qPrintable(text));

        // A new form with no note chosen, so the export falls back to the first credit note:
        // 23.00, 207.00 and 27.00, whatever the dialog last printed.
        TCreditNoteForm doc;
        doc.iCoyCode = 1;
        doc.sInvNum = QStringLiteral("1005");
        doc.sCliCode = QStringLiteral("SMITH");
        const QString pdf = dir.filePath(QStringLiteral("creditnote.pdf"));
        QVERIFY(doc.exportPdf(pdf));
        const QString exported = readers::pdfText(pdf);
        QVERIFY2(inOrder(exported, {"Credit Note", "Credit note value (including G.S.T.)", "23.00", "207.00", "27.00",
                                    "Reason : Scratched"}),
                 qPrintable(exported));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
TV_TEST_CLASS(TestCustomerNotes)
#include "tst_customernotes.moc"
