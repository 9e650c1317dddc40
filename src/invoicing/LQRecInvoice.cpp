/*
 * Maintains a company's recurring invoice records: a grid browses them, and the boxes below show
 * the current row or take a new or changed one. The mode set by setMode decides which controls
 * work and which lookups run. Typing a customer or an invoice number while adding looks it up,
 * fills the dependent boxes and sets the two validity flags that saving requires. Nothing reaches
 * the table until SaveTrans, so cancelling only shows the stored row again. m_displaying marks
 * text put in the boxes by the form itself, which must not start an invoice lookup.
 */
#include "LQRecInvoice.h"

#include "LQCInvLst.h"
#include "RecInvDet.h"
#include "RowLookup.h"

#include "customers/ClientList.h"
#include "data/CompanyKeys.h"
#include "data/CompanyName.h"
#include "data/CustomerKeys.h"

#include "platform/db/Transaction.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"

#include <QHBoxLayout>

TLQRecInvoiceForm::TLQRecInvoiceForm(QWidget *parent)
    : ui::Form(parent), RecInvTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQINVRECTR"))
{
    setWindowTitle(QStringLiteral("Setting up recurring invoices for:  "));
    setHelpContext(1770);
    resize(760, 600);
    setBackground(ui::colours::darkSeaGreen());

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Last invoice"), QStringLiteral("LASTINVNO")).width(80);
    DBGrid1->addColumn(QStringLiteral("Description (included on each invoice)"), QStringLiteral("DESCR"))
        .width(300)
        .minWidth(300)
        .widening();
    DBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("AMOUNT")).mask(QStringLiteral("0.00")).width(80);
    DBGrid1->addColumn(QStringLiteral("Next run date"), QStringLiteral("NEXTRUN")).mask(QStringLiteral("dd mmm yyyy")).width(100);
    DBGrid1->setTable(&RecInvTable);

    DetailGroup = addGroup(QStringLiteral("  Recurring invoice details  "), QStringLiteral("DetailGroup"));
    auto *fields = addFields(boxOf(DetailGroup));
    auto *clientRow = new QHBoxLayout;
    ClientCodeEdit = add(clientRow, {}, QStringLiteral("ClientCodeEdit"), new QLineEdit);
    ClientCodeEdit->setMaxLength(20);
    ClientBtn = addButton(clientRow, QStringLiteral("..."), QStringLiteral("ClientBtn"), [this] { ClientBtnClick(); });
    ClientNameLabel = addLabel(clientRow, {}, QStringLiteral("ClientNameLabel"));
    ClientNameLabel->setMinimumWidth(ClientNameLabel->fontMetrics().horizontalAdvance(QString(45, QLatin1Char('n'))));
    clientRow->addStretch();
    fields->addRow(QStringLiteral("Customer code :"), clientRow);
    auto *invoiceRow = new QHBoxLayout;
    InvoiceNoEdit = add(invoiceRow, {}, QStringLiteral("InvoiceNoEdit"), new QLineEdit);
    InvoiceNoEdit->setMaxLength(20);
    InvoiceBtn = addButton(invoiceRow, QStringLiteral("..."), QStringLiteral("InvoiceBtn"), [this] { InvoiceBtnClick(); });
    invoiceRow->addStretch();
    fields->addRow(QStringLiteral("Last invoice :"), invoiceRow);
    OrderNoEdit = addEdit(fields, QStringLiteral("Purchase order (if any):"), QStringLiteral("OrderNoEdit"));
    OrderNoEdit->setMaxLength(20);  // it becomes each new invoice's order number
    DescEdit = addEdit(fields, QStringLiteral("Description :"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(200);    // it becomes each new invoice's description
    DescEdit->setMinimumWidth(DescEdit->fontMetrics().horizontalAdvance(QString(60, QLatin1Char('n'))));
    auto *amounts = new QHBoxLayout;
    // Both amounts are read-only because they are copied from the invoice looked up, or from the
    // stored row, and saved as shown.
    AmountEdit = add(amounts, {}, QStringLiteral("AmountEdit"), new ui::NumberEdit);
    AmountEdit->setReadOnly(true);
    addLabel(amounts, QStringLiteral("Tax :"));
    TaxEdit = add(amounts, {}, QStringLiteral("TaxEdit"), new ui::NumberEdit);
    TaxEdit->setReadOnly(true);
    amounts->addStretch();
    fields->addRow(QStringLiteral("Amount :"), amounts);
    DueDateEdit = addDateEdit(fields, QStringLiteral("Next payment due date :"), QStringLiteral("DueDateEdit"));
    DueDateEdit->setMask(ui::longDateMask());
    NextRunEdit = addDateEdit(fields, QStringLiteral("Next run date :"), QStringLiteral("NextRunEdit"));
    NextRunEdit->setMask(ui::longDateMask());
    for (QPushButton *small : {ClientBtn, InvoiceBtn})
        small->setFixedWidth(32);

    auto *buttons = addRow();
    AddBtn = addButton(buttons, QStringLiteral("Add"), QStringLiteral("AddBtn"), [this] { AddClick(); });
    EditBtn = addButton(buttons, QStringLiteral("Edit"), QStringLiteral("EditBtn"), [this] { EditClick(); });
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { CancelClick(); });
    DeleteBtn = addButton(buttons, QStringLiteral("Delete"), QStringLiteral("DeleteBtn"), [this] { DeleteClick(); });
    ScheduleBtn = addButton(buttons, QStringLiteral("Schedule"), QStringLiteral("ScheduleBtn"), [this] { ScheduleClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    highlightOnFocus({ClientCodeEdit, InvoiceNoEdit, OrderNoEdit, DescEdit, DueDateEdit, NextRunEdit});
    // Scrolling refills the boxes only while browsing. In the other modes they hold entries not
    // yet stored, and SaveTrans reads them after insert() or edit(), so a refill at that moment
    // would save the wrong values.
    connect(&RecInvTable, &db::Table::afterScroll, this, [this] {
        if (bBrowsing && !m_displaying)
            DisplayTrans();
    });
    // This has no mode test, unlike the invoice lookup below, so that the customer's name also
    // follows the row displayed while browsing.
    connect(ClientCodeEdit, &QLineEdit::textChanged, this, [this](const QString &text) { FindClient(text); });
    // Limited to typing while adding, because GetInvoiceNo overwrites the description and can
    // overwrite the amounts and the order number; showing a stored row must keep that row's own
    // values.
    connect(InvoiceNoEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (bAdding && !m_displaying)
            GetInvoiceNo(text);
    });
    // Must come after the widgets are created, since setMode uses them through their pointers.
    setMode(ui::RecordMode::Browsing);
}

void TLQRecInvoiceForm::formShow()
{
    setWindowTitle(QStringLiteral("Setting up recurring invoices for:  ")
                   + data::companyName(RecInvTable.database(), iCoyCode).value_or(QString()));
    // The index goes first because the range is a value of it: only rows of company iCoyCode are
    // shown. If opening fails, DisplayTrans finds the table closed and clears the boxes.
    setMode(ui::RecordMode::Browsing);
    RecInvTable.setIndexName(QStringLiteral("COYNO"));
    RecInvTable.setRange(iCoyCode);
    if (!RecInvTable.open())
        ui::error(RecInvTable.lastError().text, 1);
    DisplayTrans();
}

// Exactly one of the three flags is true afterwards. The grid and the buttons that act on a stored
// row work only while browsing, so the current row cannot be changed from the grid in the middle
// of an edit.
void TLQRecInvoiceForm::setMode(ui::RecordMode mode)
{
    bBrowsing = mode == ui::RecordMode::Browsing;
    bAdding = mode == ui::RecordMode::Adding;
    bEditing = mode == ui::RecordMode::Editing;
    for (QWidget *w : std::initializer_list<QWidget *>{DBGrid1, AddBtn, EditBtn, DeleteBtn, ScheduleBtn, ExitBtn})
        w->setEnabled(bBrowsing);
    SaveBtn->setEnabled(!bBrowsing);
    CancelBtn->setEnabled(!bBrowsing);
    DetailGroup->setEnabled(!bBrowsing);
    ClientBtn->setVisible(bAdding);
    InvoiceBtn->setVisible(bAdding);
    // The customer can be chosen only while adding; an edit leaves the record with the customer it
    // was created for. This box's own state holds even though its group is enabled for editing.
    ClientCodeEdit->setEnabled(bAdding);
}

void TLQRecInvoiceForm::DisplayTrans()
{
    if (!RecInvTable.isOpen() || RecInvTable.isEmpty()) {
        ClearFields();
        return;
    }
    // Setting the texts emits textChanged. The flag keeps those signals from starting an invoice
    // lookup, and keeps a scroll from re-entering this method.
    m_displaying = true;
    ClientCodeEdit->setText(RecInvTable.str(QStringLiteral("WHO")));
    InvoiceNoEdit->setText(RecInvTable.str(QStringLiteral("LASTINVNO")));
    OrderNoEdit->setText(RecInvTable.str(QStringLiteral("TRANLINK")));
    DescEdit->setText(RecInvTable.str(QStringLiteral("DESCR")));
    AmountEdit->setValue(RecInvTable.num(QStringLiteral("AMOUNT")));
    TaxEdit->setValue(RecInvTable.num(QStringLiteral("GSTAMT")));
    // The payment due date is held in RUNDATE and the next run date in NEXTRUN; SaveTrans writes
    // them back the same way round.
    DueDateEdit->setDate(RecInvTable.date(QStringLiteral("RUNDATE")));
    NextRunEdit->setDate(RecInvTable.date(QStringLiteral("NEXTRUN")));
    m_displaying = false;
}

void TLQRecInvoiceForm::ClearFields()
{
    m_displaying = true;
    for (QLineEdit *e : {ClientCodeEdit, InvoiceNoEdit, DescEdit, OrderNoEdit})
        e->clear();
    ClientNameLabel->clear();
    // Starting dates for a new record: run tomorrow, payment due 20 days from today. On 1 March
    // that gives 2 March and 21 March.
    NextRunEdit->setDate(QDate::currentDate().addDays(1));
    DueDateEdit->setDate(QDate::currentDate().addDays(20));
    AmountEdit->setValue(0);
    TaxEdit->setValue(0);
    m_displaying = false;
}

// Runs on each change of the customer code. The earlier result is dropped first, so m_clientCode
// and m_clientName, which the invoice picker uses, are empty unless the present code was found for
// this company.
void TLQRecInvoiceForm::FindClient(const QString &code)
{
    m_clientCode.clear();
    m_clientName.clear();
    bValidClient = false;
    if (code.trimmed().isEmpty()) {
        ClientNameLabel->clear();
    } else {
        const auto client = invoicing::RowLookup::first(RecInvTable.database(), QStringLiteral("CLIENTS"),
                                                        {QStringLiteral("CLICODE"), QStringLiteral("FULLNAME")},
                                                        QStringLiteral("COYCODE = ? AND CLICODE = ?"),
                                                        {data::companyText(iCoyCode), code});
        bValidClient = client.has_value();
        if (client) {
            m_clientCode = client->str(QStringLiteral("CLICODE")).trimmed();
            m_clientName = client->str(QStringLiteral("FULLNAME")).trimmed();
        }
        ClientNameLabel->setText(client ? m_clientName : clientNotFoundText());
    }
    // The invoice belongs to the customer: another customer looks it up again, so that a
    // schedule never copies the lines of another customer's invoice.
    if (bAdding && !m_displaying && !InvoiceNoEdit->text().trimmed().isEmpty())
        GetInvoiceNo(InvoiceNoEdit->text());
}

// Looks the number up among the invoices of the customer now in the box and, when found, copies
// its description, amounts and order number as a starting point. The flag is cleared first, so an
// empty or unknown number leaves the entry unsaveable.
void TLQRecInvoiceForm::GetInvoiceNo(const QString &number)
{
    bValidInvoice = false;
    if (number.trimmed().isEmpty())
        return;
    const auto invoice = invoicing::RowLookup::first(
        RecInvTable.database(), QStringLiteral("LQINVOICE"),
        {QStringLiteral("DESC"), QStringLiteral("INVAMOUNT"), QStringLiteral("INVGST"), QStringLiteral("CLIJOBNO"),
         QStringLiteral("CLIJOBCOY")},
        QStringLiteral("CLIENTCOY = ? AND INVOICENO = ?"),
        {data::customerKey(ClientCodeEdit->text().trimmed(), iCoyCode), number});
    // The lookup runs at each keystroke, so typing 1045 first tries 1, 10 and 104. The message in
    // the description box is replaced once a number matches.
    if (!invoice) {
        DescEdit->setText(invoiceNotFoundText());
        return;
    }
    DescEdit->setText(invoice->str(QStringLiteral("DESC")));
    AmountEdit->setValue(invoice->num(QStringLiteral("INVAMOUNT")));
    TaxEdit->setValue(invoice->num(QStringLiteral("INVGST")));
    bValidInvoice = true;
    // A job invoice's order number is its job card, not the customer's purchase order.
    if (invoice->str(QStringLiteral("CLIJOBCOY")).trimmed().isEmpty())
        OrderNoEdit->setText(invoice->str(QStringLiteral("CLIJOBNO")));
}

void TLQRecInvoiceForm::AddClick()
{
    // The mode is set before the boxes are cleared, so the focus call at the end finds the
    // customer box enabled.
    setMode(ui::RecordMode::Adding);
    bValidClient = false;
    bValidInvoice = false;
    ClearFields();
    ClientCodeEdit->setFocus();
}

void TLQRecInvoiceForm::EditClick()
{
    if (!RecInvTable.isOpen() || RecInvTable.isEmpty()) {
        ui::showMessage(noneSetUpText(), 1);
        return;
    }
    setMode(ui::RecordMode::Editing);
    // A stored record starts as valid: its customer box is locked, and invoice lookups run only
    // while adding, so neither flag would otherwise be set for an edit.
    bValidClient = true;
    bValidInvoice = true;
    InvoiceNoEdit->setFocus();
}

// Writes the boxes to the table in one transaction and returns true only after the commit. Each
// failure shows a message and returns false, which leaves the form in its mode with the entries
// still in the boxes.
bool TLQRecInvoiceForm::SaveTrans()
{
    const db::Database db = RecInvTable.database();
    const QString cliCode = ClientCodeEdit->text().trimmed();
    const QString invoiceNo = InvoiceNoEdit->text().trimmed();
    const auto failed = [this] {
        ui::showMessage(notSavedText(), 1);
        return false;
    };
    // Opened before the checks below, so that they and the write they allow belong to the same
    // transaction.
    db::Transaction tx(db);
    if (!tx.isActive())
        return failed();
    if (bAdding) {
        // The customer and the invoice are checked again as they are stored now.
        bValidClient = invoicing::RowLookup::exists(db, QStringLiteral("CLIENTS"), QStringLiteral("COYCODE = ? AND CLICODE = ?"),
                                                    {data::companyText(iCoyCode), cliCode});
        bValidInvoice = invoicing::RowLookup::exists(db, QStringLiteral("LQINVOICE"),
                                                     QStringLiteral("CLIENTCOY = ? AND INVOICENO = ?"),
                                                     {data::customerKey(cliCode, iCoyCode), invoiceNo});
        if (!entriesValid())
            return false;
        // The customer, the company and TRANCODE are written only for a new record. LASTINVNO,
        // further down, is written on edits too, so after the invoice number is changed TRANCODE
        // still holds the number the record was created with.
        RecInvTable.insert();
        RecInvTable.setValue(QStringLiteral("WHO"), cliCode);
        RecInvTable.setValue(QStringLiteral("COYNO"), iCoyCode);
        RecInvTable.setValue(QStringLiteral("TRANCODE"), invoiceNo);
        RecInvTable.setValue(QStringLiteral("TRACTIVE"), 1);
        RecInvTable.setValue(QStringLiteral("CLIENTCOY"), data::customerKey(cliCode, iCoyCode));
    } else if (RecInvTable.isEmpty() || !RecInvTable.edit()) {
        return failed();
    }
    RecInvTable.setValue(QStringLiteral("TRANLINK"), OrderNoEdit->text());
    RecInvTable.setValue(QStringLiteral("LASTINVNO"), invoiceNo);
    RecInvTable.setValue(QStringLiteral("DESCR"), DescEdit->text());
    RecInvTable.setValue(QStringLiteral("AMOUNT"), AmountEdit->value());
    RecInvTable.setValue(QStringLiteral("GSTAMT"), TaxEdit->value());
    RecInvTable.setValue(QStringLiteral("NEXTRUN"), NextRunEdit->date());
    RecInvTable.setValue(QStringLiteral("RUNDATE"), DueDateEdit->date());
    if (!RecInvTable.post()) {
        // Drops the pending insert or edit, so the table is not left in the middle of a change
        // when the user tries again or cancels.
        RecInvTable.cancel();
        return failed();
    }
    if (!tx.commit()) {
        // The row was already posted to the table but the commit failed, so the rows are read
        // again to show what is really stored.
        RecInvTable.refresh();
        return failed();
    }
    return true;
}

// The two tests are separate so that a wrong customer and a wrong invoice are both reported in one
// attempt.
bool TLQRecInvoiceForm::entriesValid()
{
    if (!bValidClient)
        ui::showMessage(invalidClientText(), 1);
    if (!bValidInvoice)
        ui::showMessage(invalidInvoiceText(), 1);
    return bValidClient && bValidInvoice;
}

void TLQRecInvoiceForm::SaveClick()
{
    // The dates are committed first, since SaveTrans reads them from the boxes; if either commit
    // fails, nothing is saved and the mode stays.
    if (!DueDateEdit->commit() || !NextRunEdit->commit())
        return;
    if (!entriesValid())
        return;
    const bool added = bAdding;
    if (!SaveTrans())
        return;
    // A new record goes straight on to its schedule, after the save, because the schedule editor
    // works on the table itself. The form is still in adding mode meanwhile, so scrolling does not
    // refill the boxes.
    if (added)
        openSchedule(true, QStringLiteral("Create schedule for recurring invoice : ") + DescEdit->text());
    setMode(ui::RecordMode::Browsing);
    DisplayTrans();
}

void TLQRecInvoiceForm::CancelClick()
{
    // No table change has to be undone: the insert or edit starts only in SaveTrans. Browsing mode
    // comes first, so the customer text put back is not treated as an entry.
    setMode(ui::RecordMode::Browsing);
    DisplayTrans();
}

void TLQRecInvoiceForm::DeleteClick()
{
    if (!ui::confirm(confirmDeleteText()))
        return;
    if (!RecInvTable.isOpen() || RecInvTable.isEmpty() || !RecInvTable.remove())
        ui::showMessage(notDeletedText(), 1);
    // Shows whichever row is current after the deletion, or clears the boxes when none is left;
    // after a failed deletion the same row is shown again.
    DisplayTrans();
}

void TLQRecInvoiceForm::ScheduleClick()
{
    if (!RecInvTable.isOpen() || RecInvTable.isEmpty()) {
        ui::showMessage(noneSetUpText(), 1);
        return;
    }
    openSchedule(false, QStringLiteral("Edit recurring invoice schedule : ") + DescEdit->text());
    setMode(ui::RecordMode::Browsing);
    // The editor was given this form's table, so the boxes are filled again from the row as it now
    // stands.
    DisplayTrans();
}

void TLQRecInvoiceForm::openSchedule(bool newSchedule, const QString &caption)
{
    TRecInvDetForm editor(this);
    editor.bNewSched = newSchedule;
    // The editor receives a pointer to the form's own table, not a copy. It runs modally, so the
    // table outlives it.
    editor.ScheduleTable = &RecInvTable;
    editor.setWindowTitle(caption);
    ui::runModal(&editor);
}

void TLQRecInvoiceForm::ClientBtnClick()
{
    TClientListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.SelectButton->setEnabled(true);
    ui::runModal(&picker);
    if (!picker.bSelected)
        return;
    // Setting a text equal to the present one emits no textChanged, so choosing the same customer
    // again calls the lookup directly. A different code reaches FindClient through the signal,
    // which avoids running it twice.
    if (ClientCodeEdit->text() == picker.CodeHolder)
        FindClient(picker.CodeHolder);
    else
        ClientCodeEdit->setText(picker.CodeHolder);
}

void TLQRecInvoiceForm::InvoiceBtnClick()
{
    TInvoiceSrchForm picker(this);
    picker.iCoyCode = iCoyCode;
    // The list is limited by the customer last found, not by the raw text in the box; the code is
    // empty when that text matched no customer.
    picker.sCliCode = m_clientCode;
    picker.setWindowTitle(QStringLiteral("List/select invoices for: ") + m_clientName);
    picker.BitBtn1->setEnabled(true);
    ui::runModal(&picker);
    if (!picker.bSelected)
        return;
    // As with the customer, an unchanged number emits no signal and is looked up here, which
    // brings back the invoice's description and amounts if they were overtyped.
    if (InvoiceNoEdit->text() == picker.sInvoiceNo)
        GetInvoiceNo(picker.sInvoiceNo);
    else
        InvoiceNoEdit->setText(picker.sInvoiceNo);
}

bool TLQRecInvoiceForm::formCanClose()
{
    // Exit is disabled during an add or edit, but the window can be closed in other ways; this
    // refuses them until the entry is saved or cancelled.
    if (!bBrowsing) {
        ui::error(saveOrCancelText(), 1);
        return false;
    }
    return true;
}
