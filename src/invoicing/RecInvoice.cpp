/*
 * Lists the active schedules whose next run date has come and turns the selected one into an
 * invoice when Run is pressed. RunQuery() fills the grid, and showCurrent() looks up the customer
 * of the current row to decide whether Run is enabled. RunRecTrans() leaves the table work to
 * runRecurringInvoice(), shows the messages it brings back and prints from the schedule and number
 * in its result. bRunning spans the run and its printing: while it is set, the row handler is idle
 * and the form refuses to close.
 */
#include "RecInvoice.h"

#include "LQRecInvoice.h"
#include "RowLookup.h"

#include "data/CompanyName.h"
#include "documents/CliInvFm.h"
#include "documents/CliInvRAFm.h"

#include "platform/report/Preview.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"

namespace {

// The document of a new invoice, as the run prints it: the customer's address, the company's
// notes and the pre-printed letterhead as the print controls say, nothing else.
template <typename Document>
void printNewInvoice(QWidget *owner, int coyCode, const invoicing::RecurringSchedule &schedule, qint64 invoiceNo,
                     bool notes, bool letterhead, bool preview)
{
    // Both document classes used here must offer every member set below as well as preview() and
    // print().
    Document doc(owner);
    doc.iCoyCode = coyCode;
    // RunRecTrans() looks for an open preview by this same caption, so the two must go on using
    // captionOfDocuments() or the check would miss the window.
    doc.setCaption(TRecInvoiceForm::captionOfDocuments());
    doc.sInvoiceNo = QString::number(invoiceNo);
    doc.sCliCode = schedule.who;
    doc.sComment.clear();
    doc.bUseContact = false;
    doc.bIncPhNo = false;
    doc.bIncNotes = notes;
    doc.bLetterhead = letterhead;
    if (preview)
        doc.preview();
    else
        doc.print();
}

}  // namespace

TRecInvoiceForm::TRecInvoiceForm(QWidget *parent)
    : ui::Form(parent), DueQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Recurring invoices processing for :  "));
    setHelpContext(1770);
    resize(820, 520);
    setBackground(ui::colours::darkSeaGreen());

    HeadingLabel = addLabel(body(), QStringLiteral("The following recurring invoices are ready to run. "),
                            QStringLiteral("HeadingLabel"));
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Customer "), QStringLiteral("CUSTNAME")).width(180);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("DESCR")).width(260).minWidth(260).widening();
    DBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("AMOUNT")).mask(QStringLiteral("0.00")).width(80);
    DBGrid1->addColumn(QStringLiteral("Next run date"), QStringLiteral("NEXTRUN")).mask(QStringLiteral("dd mmm yyyy")).width(100);
    DBGrid1->addColumn(QStringLiteral("Last invoice"), QStringLiteral("LASTINVNO")).width(80);
    DBGrid1->setQuery(&DueQuery);
    StatusLabel = addLabel(body(), {}, QStringLiteral("StatusLabel"));

    auto *lower = addRow();
    QGroupBox *print = addGroup(QStringLiteral("  Print controls  "), QStringLiteral("PrintGroup"), lower);
    IncNotesCheck = addCheck(boxOf(print), QStringLiteral("Include notes "), QStringLiteral("IncNotesCheck"));
    LetterheadCheck = addCheck(boxOf(print), QStringLiteral("Use preprinted  letterhead"), QStringLiteral("LetterheadCheck"));
    SlipCheck = addCheck(boxOf(print), QStringLiteral("Include payment slip"), QStringLiteral("SlipCheck"));
    PreviewCheck = addCheck(boxOf(print), QStringLiteral("Preview invoice"), QStringLiteral("PreviewCheck"));
    lower->addStretch();
    auto *buttons = new QVBoxLayout;
    lower->addLayout(buttons);
    RunBtn = addButton(buttons, QStringLiteral("Run"), QStringLiteral("RunBtn"), [this] { RunRecTrans(); });
    SetupBtn = addButton(buttons, QStringLiteral("Set up invoice"), QStringLiteral("SetupBtn"), [this] { SetupClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    // Row changes during a run are ignored; RunRecTrans() ends with RunQuery(), which brings the
    // label and the button up to date.
    connect(&DueQuery, &db::Query::afterScroll, this, [this] {
        if (!bRunning)
            showCurrent();
    });
}

void TRecInvoiceForm::formShow()
{
    setWindowTitle(QStringLiteral("Recurring invoices processing for :  ")
                   + data::companyName(DueQuery.database(), coyCode()).value_or(QString()));
    StatusLabel->clear();
    RunQuery();
}

void TRecInvoiceForm::RunQuery()
{
    // The record number is remembered before the query is replaced, as a row's position may change
    // when the list is read again. 0 stands for nothing shown and skips the search below.
    const qint64 shown = DueQuery.isOpen() && !DueQuery.isEmpty() ? DueQuery.integer(QStringLiteral("RECNO")) : 0;
    // The name comes from a subquery and not a join, so a schedule whose customer is gone stays in
    // the list with an empty name, and LIMIT 1 keeps a repeated customer from doubling it. RECNO
    // is what RunRecTrans() hands to the run.
    DueQuery.setSql(QStringLiteral("SELECT R.rowid AS RECNO, R.*, "
                                   "(SELECT C.FULLNAME FROM CLIENTS C WHERE C.CLIENTCOY = R.CLIENTCOY LIMIT 1) AS CUSTNAME "
                                   "FROM LQINVRECTR R WHERE R.COYNO = :iCoyCode AND R.NEXTRUN <= :dRunDate "
                                   "AND R.TRACTIVE = :iTractive ORDER BY R.rowid"));
    DueQuery.clearBindings();
    DueQuery.bind(QStringLiteral("iCoyCode"), coyCode());
    DueQuery.bind(QStringLiteral("dRunDate"), QDate::currentDate());
    DueQuery.bind(QStringLiteral("iTractive"), 1);
    if (!DueQuery.open()) {
        ui::error(DueQuery.lastError().text, 1);
        return;
    }
    for (int row = 0; shown != 0 && DueQuery.hasRow(row); ++row)
        if (qint64(DueQuery.valueAt(row, QStringLiteral("RECNO")).toLongLong()) == shown) {
            DueQuery.moveTo(row);
            break;
        }
    showCurrent();
}

void TRecInvoiceForm::showCurrent()
{
    if (!DueQuery.isOpen() || DueQuery.isEmpty()) {
        StatusLabel->clear();
        // With nothing due the button stays enabled, so that a click reaches the noneDueText()
        // message in RunRecTrans().
        RunBtn->setEnabled(!bRunning);
        return;
    }
    const auto client = invoicing::RowLookup::first(DueQuery.database(), QStringLiteral("CLIENTS"),
                                                    {QStringLiteral("FULLNAME")}, QStringLiteral("CLIENTCOY = ?"),
                                                    {DueQuery.str(QStringLiteral("CLIENTCOY"))});
    StatusLabel->setText(client ? QStringLiteral("Recurring invoice for:  ") + client->str(QStringLiteral("FULLNAME")).trimmed()
                                : invoicing::noClientText());
    RunBtn->setEnabled(client.has_value() && !bRunning);
}

void TRecInvoiceForm::RunRecTrans()
{
    if (!DueQuery.isOpen() || DueQuery.isEmpty()) {
        ui::showMessage(noneDueText(), 1);
        return;
    }
    // A preview of the last invoice still open would keep the new one from showing: the run
    // waits for it to be closed rather than make an invoice nobody sees.
    if (report::previewIsOpen(captionOfDocuments())) {
        ui::showMessage(previewActiveText(), 2);
        return;
    }
    const qint64 recNo = DueQuery.integer(QStringLiteral("RECNO"));
    bRunning = true;
    RunBtn->setEnabled(false);
    ExitBtn->setEnabled(false);

    const invoicing::RecurringRun run =
        invoicing::runRecurringInvoice(DueQuery.database(), coyCode(), recNo, QDate::currentDate());
    // This can hold a number although no invoice was made, because the number is used up before
    // the posting starts.
    iNextInvNo = run.invoiceNo;
    for (const invoicing::RunMessage &message : run.messages)
        ui::showMessage(message.text, message.beeps);
    bTranRun = run.invoiceMade;
    // The invoice is committed by now, so trouble in printing does not undo it. Both prints use
    // run.schedule, the row as the run read it, and not the grid's row, which may be older.
    if (run.invoiceMade) {
        if (SlipCheck->isChecked())
            PrintRAInvoice(run.schedule, run.invoiceNo);
        else
            PrintNonRAInvoice(run.schedule, run.invoiceNo);
    }

    // The flag has to be cleared before RunQuery(), because showCurrent() enables Run only when
    // bRunning is false; the other way round the button would stay disabled after the run.
    bRunning = false;
    ExitBtn->setEnabled(true);
    RunQuery();
}

void TRecInvoiceForm::PrintRAInvoice(const invoicing::RecurringSchedule &schedule, qint64 invoiceNo)
{
    printNewInvoice<TClientRAInvoice>(this, coyCode(), schedule, invoiceNo, IncNotesCheck->isChecked(),
                                      LetterheadCheck->isChecked(), PreviewCheck->isChecked());
}

void TRecInvoiceForm::PrintNonRAInvoice(const invoicing::RecurringSchedule &schedule, qint64 invoiceNo)
{
    printNewInvoice<TClientInvoice>(this, coyCode(), schedule, invoiceNo, IncNotesCheck->isChecked(),
                                    LetterheadCheck->isChecked(), PreviewCheck->isChecked());
}

void TRecInvoiceForm::SetupClick()
{
    TLQRecInvoiceForm setup(this);
    setup.iCoyCode = coyCode();
    ui::runModal(&setup);
    // The set-up gives no result, so the list is read again each time: a schedule may have been
    // added, stopped or given another date.
    RunQuery();
}

// Disabling ExitBtn covers only that button; this also refuses other ways of closing the form
// during a run.
bool TRecInvoiceForm::formCanClose() { return !bRunning; }
