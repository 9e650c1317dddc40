/*
 * Maintains a company's write-offs in one window, with a grid of them above and the fields of the
 * current one below. The record mode decides which controls are open: while browsing, a move in
 * the list refills the fields, and while adding or editing the grid is locked and the fields are
 * the user's. Typing a customer or invoice runs look-ups that set the labels and m_invoiceFound,
 * without which Save stays disabled. Saving and deleting are left to the debtors functions, after
 * which the list is reread and placed again. The opener sets iCoyCode before the window is shown,
 * and may set sClientCode and sInvoiceNo to start on a new write-off.
 */
#include "WriteOffLedger.h"

#include "AmountEntry.h"
#include "ReceiptPosting.h"
#include "WriteOffPosting.h"

#include "customers/ClientList.h"
#include "data/CompanyName.h"
#include "data/InvoiceKeys.h"
#include "invoicing/LQCInvLst.h"
#include "platform/db/Query.h"
#include "platform/money/Money.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/StatusBar.h"

#include <QGridLayout>

using ui::RecordMode;

namespace {

// A mask for ui::formatDate, where mmmm is the month. It is not a Qt date format, in which the
// month would be MMMM and lower-case m stands for minutes.
const QString kTodayMask = QStringLiteral("dd mmmm yyyy");

}  // namespace

// Builds and connects the controls; the list is not read until formShow, when the opener has set
// the company.
TWriteOffLedgerForm::TWriteOffLedgerForm(QWidget *parent)
    : ui::Form(parent), WriteOffsList(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Write offs maintenance for : "));
    setHelpContext(780, help::Book::Stock);
    // Gives a title bar without a system menu or close button, so the usual way out is Exit, which
    // setMode disables during an entry.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(720, 560);

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Invoice"), QStringLiteral("INVOICENO")).width(80);
    DBGrid1->addColumn(QStringLiteral("Narrative"), QStringLiteral("NARRATIVE")).width(280).minWidth(280).widening();
    DBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("AMOUNT")).mask(QStringLiteral("0.00")).width(90);
    DBGrid1->addColumn(QStringLiteral("Entry Date"), QStringLiteral("ENT_DATE")).mask(QStringLiteral("dd mmmm yyyy")).width(130);
    DBGrid1->setPagedQuery(&WriteOffsList);
    // Rows of an odd record number sky blue, the others the list's own colour.
    DBGrid1->setRowBackground([](const ui::RowView &row) {
        return row.integer(QStringLiteral("RECNO")) % 2 != 0 ? ui::colours::skyBlue() : QColor();
    });

    CurrentGroup = addGroup(QStringLiteral("  Current Write off "), QStringLiteral("CurrentGroup"));
    auto *grid = new QGridLayout;
    boxOf(CurrentGroup)->addLayout(grid);
    int row = 0;
    // Adds one captioned row and returns the layout for its cells. It advances the shared row
    // counter, so after the five calls below row is 5 and the state labels land under the last
    // field.
    const auto line = [&](const QString &caption) {
        grid->addWidget(new QLabel(caption), row, 0);
        auto *cells = new QHBoxLayout;
        grid->addLayout(cells, row++, 1);
        return cells;
    };
    auto *customer = line(QStringLiteral("Customer Code :"));
    CustCodeEdit = add(customer, {}, QStringLiteral("CustCodeEdit"), new QLineEdit);
    CustCodeEdit->setMaxLength(10);
    CustBtn = addButton(customer, QStringLiteral("..."), QStringLiteral("CustBtn"), [this] { CustBtnClick(); });
    CustBtn->setToolTip(QStringLiteral("Select a customer"));
    CustNameLabel = addLabel(customer, {}, QStringLiteral("CustNameLabel"));
    customer->addStretch();
    auto *invoice = line(QStringLiteral("Invoice :"));
    InvoiceEdit = add(invoice, {}, QStringLiteral("InvoiceEdit"), new QLineEdit);
    InvoiceEdit->setMaxLength(11);
    InvoiceBtn = addButton(invoice, QStringLiteral("..."), QStringLiteral("InvoiceBtn"), [this] { InvoiceBtnClick(); });
    InvoiceBtn->setToolTip(QStringLiteral("Select an invoice of the customer"));
    InvoiceLabel = addLabel(invoice, {}, QStringLiteral("InvoiceLabel"));
    invoice->addStretch();
    auto *amount = line(QStringLiteral("Amount :"));
    AmountEdit = add(amount, {}, QStringLiteral("AmountEdit"), new ui::NumberEdit);
    AmountEdit->limitToAmounts();
    AmountEdit->setAlignment(Qt::AlignRight);
    amount->addStretch();
    auto *date = line(QStringLiteral("Date :"));
    DateTimePicker1 = add(date, {}, QStringLiteral("DateTimePicker1"), new ui::DateEdit);
    DateTimePicker1->setMask(ui::longDateMask());
    date->addStretch();
    auto *desc = line(QStringLiteral("Description :"));
    DescEdit = add(desc, {}, QStringLiteral("DescEdit"), new QLineEdit);
    DescEdit->setMaxLength(51);
    auto *states = new QHBoxLayout;
    grid->addLayout(states, row++, 1);
    GSTLabel = addLabel(states, {}, QStringLiteral("GSTLabel"));
    states->addSpacing(20);
    WrittenOffLabel = addLabel(states, {}, QStringLiteral("WrittenOffLabel"));
    states->addStretch();
    grid->setColumnStretch(1, 1);

    auto *buttons = addRow();
    AddBtn = addButton(buttons, QStringLiteral("Add F2"), QStringLiteral("AddBtn"), [this] { AddClick(); });
    EditBtn = addButton(buttons, QStringLiteral("Edit F3"), QStringLiteral("EditBtn"), [this] { EditClick(); });
    SaveBtn = addButton(buttons, QStringLiteral("Save F4"), QStringLiteral("SaveBtn"), [this] { SaveClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { CancelClick(); });
    DeleteBtn = addButton(buttons, QStringLiteral("Delete F6"), QStringLiteral("DeleteBtn"), [this] { DeleteClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    // The panels are addressed by index: 0 shows the mode and 1 today's date. Panel 0 must exist
    // before the setMode call at the end of the constructor writes to it.
    statusBar()->addPanel(150);
    statusBar()->addPanel();

    highlightOnFocus({CustCodeEdit, InvoiceEdit, AmountEdit, DateTimePicker1, DescEdit});
    // Covers closing by other routes than the Exit button, such as the keyboard, so an unfinished
    // entry is not lost.
    refuseCloseWhile([this] { return m_mode != RecordMode::Browsing; }, QStringLiteral("Cannot close - finish edits or cancel!"),
                     ui::MsgKind::Warning);
    // The mode test keeps a move of the list from overwriting what the user is typing into the
    // same fields.
    connect(&WriteOffsList, &db::PagedQuery::afterScroll, this, [this] {
        if (m_mode == RecordMode::Browsing && m_tablesOpen)
            showWriteOff();
    });
    // An invoice is found by its number together with the customer's code, so a change of customer
    // must look the invoice up again as well.
    connect(CustCodeEdit, &QLineEdit::textChanged, this, [this] {
        lookUpCustomer();
        lookUpInvoice();
    });
    connect(InvoiceEdit, &QLineEdit::textChanged, this, [this] { lookUpInvoice(); });
    setMode(RecordMode::Browsing);
}

// ---- opening

void TWriteOffLedgerForm::formShow()
{
    // m_tablesOpen ends true if the database is open, the six tables exist and the list itself has
    // opened. The && stops asking for further tables after the first one missing. formActivate
    // reports a failure, and setMode keeps Add, Edit and Delete disabled on it.
    const db::Database db = WriteOffsList.database();
    m_tablesOpen = db.isOpen();
    for (const char *table : {"LQCNTRL", "CLIJOBS", "WRITEOFF", "LQINVOICE", "CLIENTS", "DEBTORS"})
        m_tablesOpen = m_tablesOpen && db.tableExists(QString::fromLatin1(table));
    if (m_tablesOpen) {
        debtors::readWriteOffList(WriteOffsList, iCoyCode);
        m_tablesOpen = WriteOffsList.isOpen();
    }
}

void TWriteOffLedgerForm::formActivate(bool first)
{
    if (first && !m_tablesOpen) {
        ui::ask(ui::MsgKind::Error, QStringLiteral("Unable to open all tables!"), {ui::Answer::Ok}, 1);
        close();
        return;
    }
    // Coming back to the window in the middle of an entry, for instance from a picker, must leave
    // the fields and the mode alone.
    if (m_mode != RecordMode::Browsing)
        return;
    setBackground(ui::colours::darkSeaGreen());
    const db::Database db = WriteOffsList.database();
    db::Query coy(db, QStringLiteral("SELECT BUSNAME, GSTENABLED, GSTEXCL, GSTPERCENT FROM LQCNTRL "
                                     "WHERE COYCODE = :iCoyCode ORDER BY ROWID LIMIT 1"));
    coy.bind(QStringLiteral("iCoyCode"), iCoyCode);
    // Without a company row the title and the GST fields keep the values they had.
    if (coy.open() && !coy.isEmpty()) {
        setWindowTitle(QStringLiteral("Write offs maintenance for : ") + coy.str(QStringLiteral("BUSNAME")));
        bGSTEnabled = coy.integer(QStringLiteral("GSTENABLED")) == 1;
        bGSTExclusive = coy.integer(QStringLiteral("GSTEXCL")) == 1;
        dGSTPercent = coy.num(QStringLiteral("GSTPERCENT"));
    }
    statusBar()->setText(1, QStringLiteral("Today is:  ") + ui::formatDate(QDate::currentDate(), kTodayMask));
    setMode(RecordMode::Browsing);
    // The opener named a customer, so the window starts on a new write-off for it. The invoice is
    // set after AddClick, which clears that field; setting it runs lookUpInvoice with the customer
    // already in place, and that proposes the amount. SaveClick empties both texts, so the next
    // activation shows the list instead.
    if (!sClientCode.trimmed().isEmpty()) {
        AddClick();
        if (!sInvoiceNo.trimmed().isEmpty())
            InvoiceEdit->setText(sInvoiceNo);
        InvoiceEdit->setFocus();
        return;
    }
    showWriteOff();
}

// Returns 0 when there is no current row, whether the list is closed or empty; callers take 0 as
// nothing to show, edit or delete.
qint64 TWriteOffLedgerForm::currentRecNo() const
{
    return WriteOffsList.isOpen() && !WriteOffsList.isEmpty() ? WriteOffsList.integer(QStringLiteral("RECNO")) : 0;
}

// ---- state

void TWriteOffLedgerForm::setMode(RecordMode mode)
{
    // Sets the mode, its three flags and every control that depends on them, so the mode should be
    // changed here and not by assigning m_mode. The customer can be changed only while adding: an
    // edit may move a write-off to another invoice but keeps the customer's code.
    m_mode = mode;
    bBrowsing = mode == RecordMode::Browsing;
    bAdding = mode == RecordMode::Adding;
    bEditing = mode == RecordMode::Editing;
    DBGrid1->setEnabled(bBrowsing);
    CurrentGroup->setEnabled(!bBrowsing);
    CustCodeEdit->setEnabled(bAdding);
    CustBtn->setEnabled(bAdding);
    const bool open = m_tablesOpen;
    AddBtn->setEnabled(bBrowsing && open);
    EditBtn->setEnabled(bBrowsing && open);
    DeleteBtn->setEnabled(bBrowsing && open);
    ExitBtn->setEnabled(bBrowsing);
    // Read at the moment of the call, so setMode has to be called again when m_invoiceFound is
    // changed by hand, as AddClick does.
    SaveBtn->setEnabled(!bBrowsing && m_invoiceFound);
    CancelBtn->setEnabled(!bBrowsing);
    statusBar()->setText(0, bAdding    ? QStringLiteral("Adding write off")
                            : bEditing ? QStringLiteral("Editing write off")
                                       : QStringLiteral("Browsing write offs"));
}

void TWriteOffLedgerForm::clearFields()
{
    // While m_showing is set the look-ups return at once, so no search runs on a half-cleared pair
    // of fields. The customer is then looked up once, by the code the opener gave or an empty one.
    // The invoice is not looked up, which is why its labels and m_invoiceFound are reset by hand
    // below.
    m_showing = true;
    CustCodeEdit->setText(sClientCode);
    InvoiceEdit->clear();
    m_showing = false;
    lookUpCustomer();
    AmountEdit->setText(QStringLiteral("00.00"));
    DateTimePicker1->setDate(QDate::currentDate());
    DescEdit->clear();
    InvoiceLabel->clear();
    WrittenOffLabel->clear();
    GSTLabel->clear();
    m_invoiceFound = false;
}

void TWriteOffLedgerForm::showWriteOff()
{
    // With no current row the fields are blanked, and m_showing keeps the look-ups from running on
    // the way.
    if (currentRecNo() == 0) {
        m_showing = true;
        CustCodeEdit->clear();
        InvoiceEdit->clear();
        AmountEdit->clear();
        DateTimePicker1->setDate(QDate::currentDate());
        DescEdit->clear();
        for (QLabel *label : {CustNameLabel, InvoiceLabel, WrittenOffLabel, GSTLabel})
            label->clear();
        m_showing = false;
        return;
    }
    // The code goes in before the invoice number, because the change of each text runs the
    // look-ups and the invoice's key is made with the code. They fill the customer's name and the
    // invoice labels, so those are not set here.
    CustCodeEdit->setText(WriteOffsList.str(QStringLiteral("CLICODE")));
    InvoiceEdit->setText(WriteOffsList.str(QStringLiteral("INVOICENO")));
    AmountEdit->setText(ui::amountText(WriteOffsList.num(QStringLiteral("AMOUNT"))));
    DateTimePicker1->setDate(WriteOffsList.value(QStringLiteral("ENT_DATE")).toDate());
    DescEdit->setText(WriteOffsList.str(QStringLiteral("NARRATIVE")));
    GSTLabel->setText(WriteOffsList.integer(QStringLiteral("GSTCALC")) == 1 ? QStringLiteral("G.S.T. imputation  has been run.")
                                                                           : QStringLiteral("G.S.T. imputation has not been run."));
}

void TWriteOffLedgerForm::refreshAt(qint64 recNo)
{
    // Rereads the list and returns to the record wherever it now sorts. A negative place means it
    // is not in the list; the position then stays unless it lies past the end: position 9 in a
    // list of 9 rows moves to the last, 8.
    WriteOffsList.refresh();
    const int at = debtors::writeOffPlace(WriteOffsList, recNo);
    if (at >= 0)
        WriteOffsList.moveTo(at);
    else if (WriteOffsList.position() >= WriteOffsList.recordCount())
        WriteOffsList.last();
    showWriteOff();
}

// ---- look-ups

void TWriteOffLedgerForm::lookUpCustomer()
{
    // Shows the name for the typed code and keeps the code as found on file in m_foundCustomer,
    // which InvoiceBtnClick hands to its picker. An empty or unknown code leaves m_foundCustomer
    // empty.
    if (m_showing)
        return;
    const QString code = CustCodeEdit->text().trimmed();
    if (code.isEmpty()) {
        CustNameLabel->clear();
        m_foundCustomer.clear();
        return;
    }
    const auto customer = debtors::findReceiptCustomer(WriteOffsList.database(), iCoyCode, code);
    m_foundCustomer = customer ? customer->cliCode : QString();
    CustNameLabel->setText(customer ? customer->fullName : debtors::clientNotFoundText());
}

void TWriteOffLedgerForm::lookUpInvoice()
{
    if (m_showing)
        return;
    const QString number = InvoiceEdit->text().trimmed();
    // Starts from not found with Save disabled, so each early return below leaves it so; only an
    // invoice found turns both back on.
    m_invoiceFound = false;
    SaveBtn->setEnabled(false);
    if (number.isEmpty()) {
        InvoiceLabel->clear();
        WrittenOffLabel->clear();
        return;
    }
    const db::Database db = WriteOffsList.database();
    const QString key = data::invoiceKey(number, CustCodeEdit->text().trimmed(), iCoyCode);
    const auto invoice = debtors::findInvoice(db, key);
    if (!invoice) {
        InvoiceLabel->setText(debtors::invoiceNotFoundText());
        WrittenOffLabel->clear();
        return;
    }
    m_invoiceFound = true;
    SaveBtn->setEnabled(!bBrowsing);
    InvoiceLabel->setText(invoice->value(QStringLiteral("DESC")).toString() + QStringLiteral(". Total billed : ")
                          + ui::amountText(invoice->value(QStringLiteral("INVAMOUNT")).toDouble()));
    // An invoice without a debtor row still counts as found; the label then says that it has not
    // been billed. When adding, the amount is overwritten with the room left if there is a figure
    // for it, while an edit keeps the amount of its record.
    const auto debtor = debtors::findDebtorRow(db, key);
    WrittenOffLabel->setText(debtor ? QStringLiteral("Written off so far:  ")
                                          + ui::amountText(debtor->value(QStringLiteral("WROFF")).toDouble())
                                    : QStringLiteral("Invoice has not been billed."));
    // A new write-off proposes what the invoice still owes.
    if (bAdding)
        if (const auto room = debtors::writeOffRoom(db, iCoyCode, CustCodeEdit->text(), number))
            AmountEdit->setText(ui::amountText(*room));
}

// ---- actions

void TWriteOffLedgerForm::AddClick()
{
    if (!m_tablesOpen)
        return;
    setMode(RecordMode::Adding);
    clearFields();
    // Repeated to settle Save. If the row last shown had a valid invoice, the first call found
    // m_invoiceFound true and enabled Save; clearFields has since made it false, and this call
    // disables it again.
    setMode(RecordMode::Adding);
    CustCodeEdit->setFocus();
}

void TWriteOffLedgerForm::EditClick()
{
    if (currentRecNo() == 0)
        return;
    // A write-off already taken into the GST calculation, or one that belongs to a job, is refused
    // here before the mode changes.
    if (WriteOffsList.integer(QStringLiteral("GSTCALC")) != 0) {
        ui::showMessage(debtors::writeOffEditLockedText(), 1);
        return;
    }
    if (!WriteOffsList.str(QStringLiteral("CLIJOBNO")).trimmed().isEmpty()) {
        ui::showMessage(debtors::jobWriteOffText(), 1);
        return;
    }
    dOldAmount = WriteOffsList.num(QStringLiteral("AMOUNT"));
    m_invoiceFound = true;
    // The mode changes before the look-ups because lookUpInvoice enables Save only outside
    // browsing. They decide m_invoiceFound afresh, replacing the true set above, and the second
    // setMode follows their result.
    setMode(RecordMode::Editing);
    lookUpCustomer();
    lookUpInvoice();
    setMode(RecordMode::Editing);
    InvoiceEdit->setFocus();
}

void TWriteOffLedgerForm::SaveClick()
{
    if (bBrowsing)
        return;
    const QString typed = AmountEdit->text().trimmed();
    const auto amount = ui::parseNumber(typed);
    // Text that is not a number is quoted back to the user, while an empty field falls through to
    // the next test. That one compares in cents, so 0.00 and -5.00 are both refused.
    if (!typed.isEmpty() && !amount) {
        ui::showMessage(debtors::notAnAmountText(typed));
        return;
    }
    if (!amount || money::cents(*amount) <= 0) {
        ui::showMessage(debtors::writeOffAmountText(), 1);
        return;
    }
    const debtors::WriteOffInput in{CustCodeEdit->text(), InvoiceEdit->text(), *amount, DateTimePicker1->date(),
                                    DescEdit->text()};
    const db::Database db = WriteOffsList.database();
    // A new record starts at 0 and addWriteOff gets the address to return its number. An edit uses
    // the current row, which is still the one being edited because the grid is locked outside
    // browsing.
    qint64 recNo = bAdding ? 0 : currentRecNo();
    const debtors::Outcome saved = bAdding ? debtors::addWriteOff(db, iCoyCode, in, &recNo)
                                           : debtors::editWriteOff(db, iCoyCode, recNo, in);
    // On failure the mode and the typed fields stay, so the user can correct them and save again.
    // A set error comes from the database; otherwise the message says why the entry was refused.
    if (!saved) {
        if (saved.error.isSet())
            ui::error(QStringLiteral("Save did not succeed. Try again or cancel.\n") + saved.error.cause(), 1);
        else
            ui::showMessage(saved.message, saved.beeps);
        return;
    }
    sClientCode.clear();
    sInvoiceNo.clear();
    // Browsing is set before the refresh, so that the look-ups run by refilling the fields neither
    // propose an amount nor enable Save.
    setMode(RecordMode::Browsing);
    refreshAt(recNo);
}

void TWriteOffLedgerForm::CancelClick()
{
    // Set first for the same reason as in SaveClick; showWriteOff then puts the stored values back
    // over whatever was typed.
    setMode(RecordMode::Browsing);
    showWriteOff();
}

void TWriteOffLedgerForm::DeleteClick()
{
    const qint64 recNo = currentRecNo();
    if (recNo == 0)
        return;
    if (WriteOffsList.integer(QStringLiteral("GSTCALC")) != 0) {
        ui::showMessage(debtors::writeOffDeleteLockedText(), 1);
        return;
    }
    // The place is noted before the row goes, so the selection can stay there. Deleting index 2 of
    // 5 rows leaves index 2, now the row that followed; deleting index 4 gives min(4, 3), the new
    // last row. When the list is left empty there is no move and showWriteOff blanks the fields.
    const int at = WriteOffsList.position();
    const debtors::Outcome deleted = debtors::deleteWriteOff(WriteOffsList.database(), iCoyCode, recNo);
    if (!deleted) {
        if (deleted.error.isSet())
            ui::error(deleted.text(), 1);
        else
            ui::showMessage(deleted.message, deleted.beeps);
        return;
    }
    WriteOffsList.refresh();
    if (!WriteOffsList.isEmpty())
        WriteOffsList.moveTo(std::min(at, WriteOffsList.recordCount() - 1));
    showWriteOff();
}

void TWriteOffLedgerForm::CustBtnClick()
{
    if (!bAdding)
        return;
    TClientListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.SelectButton->setVisible(true);
    // Setting the code runs both look-ups, so an invoice number already typed is checked against
    // the new customer.
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
        CustCodeEdit->setText(picker.CodeHolder);
}

void TWriteOffLedgerForm::InvoiceBtnClick()
{
    TInvoiceSrchForm picker(this);
    picker.iCoyCode = iCoyCode;
    // Takes the code found on file, not the typed text, so it is empty while the customer is
    // unknown.
    picker.sCliCode = m_foundCustomer;
    picker.setWindowTitle(QStringLiteral("List/select invoices for: ") + CustNameLabel->text());
    picker.BitBtn1->setEnabled(!bBrowsing);
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected) {
        // The change runs lookUpInvoice, which fills the labels, settles Save and, for a new
        // write-off, proposes the amount.
        InvoiceEdit->setText(picker.sInvoiceNo);
        InvoiceEdit->setFocus();
    }
}
