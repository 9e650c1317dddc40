/*
 * Keeps a grid of one company's supplier refunds and the entry boxes beneath it in step. While
 * browsing, each scroll copies the current row into the boxes; adding and editing change the boxes
 * alone, and nothing reaches the database until a save hands them over as one input record. m_mode
 * steers this: it decides which boxes are enabled, whether a scroll reloads them and whether tax
 * is proposed. Changes to the supplier, invoice and account boxes run lookups, and the account
 * lookup leaves m_account and m_departmentGst for the tax proposal. iCoyCode must be set before
 * the form is shown.
 */
#include "SuppRefund.h"

#include "data/CompanyName.h"

#include "CreditorRecords.h"
#include "ScreenSupport.h"
#include "SupplierCharges.h"
#include "SupplierRefunds.h"
#include "SupplierView.h"

#include "company/AcctsList.h"
#include "data/CompanyKeys.h"
#include "data/CreditorKeys.h"
#include "platform/money/Money.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"
#include "platform/ui/StatusBar.h"

#include <QFormLayout>
#include <QHBoxLayout>

using creditors::Outcome;

namespace {

// A box with its picker button and the label that names what was found.
QHBoxLayout *lookUpRow(QFormLayout *fields, const QString &caption)
{
    auto *row = new QHBoxLayout;
    fields->addRow(caption, row);
    return row;
}

}  // namespace

TSuppRefundForm::TSuppRefundForm(QWidget *parent)
    : ui::Form(parent), RefundTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("TRANJOU"))
{
    setWindowTitle(QStringLiteral("Supplier refunds"));
    resize(820, 600);

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Supplier"), QStringLiteral("CLICODE")).width(90);
    DBGrid1->addColumn(QStringLiteral("Invoice no."), QStringLiteral("INVOICENO")).width(100);
    DBGrid1->addColumn(QStringLiteral("Refund date"), QStringLiteral("PAY_DATE")).mask(QStringLiteral("dd mmm yyyy")).width(90);
    DBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("AMOUNT")).mask(QStringLiteral("0.00")).width(80);
    DBGrid1->addColumn(QStringLiteral("Narrative"), QStringLiteral("NARRATIVE")).width(240).minWidth(200).widening();
    // Codes and names are two lists paired by position, so the index of the stored code picks the
    // name. A code missing from the list is shown as stored.
    DBGrid1->addComputed(QStringLiteral("Pay Method"), [](const ui::RowView &row) {
        const int at = creditors::refundPayMethodCodes().indexOf(row.str(QStringLiteral("PAYMETHOD")));
        return at < 0 ? row.str(QStringLiteral("PAYMETHOD")) : creditors::refundPayMethodNames().value(at);
    }).width(110);
    DBGrid1->setTable(&RefundTable);

    auto *fields = addFields();
    auto *suppRow = lookUpRow(fields, QStringLiteral("Supplier :"));
    SuppEdit = add(suppRow, {}, QStringLiteral("SuppEdit"), new QLineEdit);
    SuppEdit->setMaxLength(10);
    SpeedButton1 = addButton(suppRow, QStringLiteral("..."), QStringLiteral("SpeedButton1"), [this] { PickSupplierClick(); });
    SuppNameLabel = addLabel(suppRow, {}, QStringLiteral("SuppNameLabel"));
    suppRow->addStretch();
    auto *chargeRow = lookUpRow(fields, QStringLiteral("Invoice :"));
    InvoiceEdit = add(chargeRow, {}, QStringLiteral("InvoiceEdit"), new QLineEdit);
    InvoiceEdit->setMaxLength(15);
    SpeedButton2 = addButton(chargeRow, QStringLiteral("..."), QStringLiteral("SpeedButton2"), [this] { PickChargeClick(); });
    ChargeLabel = addLabel(chargeRow, {}, QStringLiteral("ChargeLabel"));
    chargeRow->addStretch();
    auto *acctRow = lookUpRow(fields, QStringLiteral("Account :"));
    AcctEdit = add(acctRow, {}, QStringLiteral("AcctEdit"), new QLineEdit);
    AcctEdit->setMaxLength(25);
    SpeedButton3 = addButton(acctRow, QStringLiteral("..."), QStringLiteral("SpeedButton3"), [this] { PickAccountClick(); });
    AcctLabel = addLabel(acctRow, {}, QStringLiteral("AcctLabel"));
    acctRow->addStretch();
    DateTimePicker1 = addDateEdit(fields, QStringLiteral("Date :"), QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setMask(QStringLiteral("d mmmm yyyy"));
    AmountEdit = addNumberEdit(fields, QStringLiteral("Amount  :"), QStringLiteral("AmountEdit"));
    AmountEdit->limitToAmounts();
    TaxEdit = addNumberEdit(fields, QStringLiteral("Tax :"), QStringLiteral("TaxEdit"));
    TaxEdit->limitToAmounts();
    ZeroRatedCheck = addCheck(fields, QStringLiteral("Zero rated supplies"), QStringLiteral("ZeroRatedCheck"));
    NarrEdit = addEdit(fields, QStringLiteral("Narrative :"), QStringLiteral("NarrEdit"));
    NarrEdit->setMaxLength(100);
    PayMethodCombo = addCombo(fields, QStringLiteral("Pay Method :"), QStringLiteral("PayMethodCombo"),
                              creditors::refundPayMethodNames());
    auto *states = addRow();
    DepositLabel = addLabel(states, {}, QStringLiteral("DepositLabel"));
    GSTStateLabel = addLabel(states, {}, QStringLiteral("GSTStateLabel"));
    states->addStretch();

    auto *buttons = addRow();
    BitBtn1 = addButton(buttons, QStringLiteral("Add F2"), QStringLiteral("BitBtn1"), [this] { AddClick(); });
    BitBtn2 = addButton(buttons, QStringLiteral("Edit F3"), QStringLiteral("BitBtn2"), [this] { EditClick(); });
    BitBtn3 = addButton(buttons, QStringLiteral("Save F4"), QStringLiteral("BitBtn3"), [this] { SaveClick(); });
    BitBtn4 = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("BitBtn4"), [this] { CancelClick(); });
    BitBtn5 = addButton(buttons, QStringLiteral("Delete F6"), QStringLiteral("BitBtn5"), [this] { DeleteClick(); });
    buttons->addStretch();
    BitBtn6 = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("BitBtn6"), [this] { close(); });

    // Panel 0 takes the mode text from setMode and panel 1 the clock, so both are added before
    // setMode runs at the end of this constructor.
    statusBar()->addPanel(200);
    statusBar()->addPanel();
    statusBar()->showClock(1, QStringLiteral("d mmmm yyyy"));
    highlightOnFocus({SuppEdit, InvoiceEdit, AcctEdit, DateTimePicker1, AmountEdit, TaxEdit, NarrEdit});
    // Exit is disabled outside browsing, but the window can be closed in other ways too; this
    // refusal covers them, so half-entered data is not dropped.
    refuseCloseWhile([this] { return m_mode != Mode::Browsing; }, QStringLiteral("Complete edits, or Cancel!"));

    // A scroll during an add or edit must not reload the boxes, or it would overwrite what has
    // been typed.
    connect(&RefundTable, &db::Table::afterScroll, this, [this] {
        if (m_mode == Mode::Browsing)
            showRefund();
    });
    // The charge key is built from the supplier as well as the invoice number, so a new supplier
    // makes the charge label out of date too.
    connect(SuppEdit, &QLineEdit::textChanged, this, [this] {
        lookUpSupplier();
        lookUpCharge();
    });
    connect(InvoiceEdit, &QLineEdit::textChanged, this, [this] { lookUpCharge(); });
    // The lookup goes first because proposeTax reads the m_account and m_departmentGst that it
    // sets.
    connect(AcctEdit, &QLineEdit::textChanged, this, [this] {
        lookUpAccount();
        proposeTax();
    });
    // textEdited fires for typing and not for values set by code, so loading a row's amount does
    // not start a tax proposal.
    connect(AmountEdit, &QLineEdit::textEdited, this, [this] { proposeTax(); });
    connect(ZeroRatedCheck, &QCheckBox::toggled, this, [this] { proposeTax(); });
    setMode(Mode::Browsing);
}

// Reads the company's name and GST settings, then opens the table on that company's rows. The
// index is chosen before the range because the range value is a company code. The mode is set
// after the open, since the buttons depend on whether there are rows, and showRefund also covers
// an empty table.
void TSuppRefundForm::formShow()
{
    const db::Database db = RefundTable.database();
    m_busName = data::companyName(db, iCoyCode).value_or(QString());
    m_gst = data::readCompanyGst(db, iCoyCode);
    setWindowTitle(QStringLiteral("Supplier refunds for : ") + m_busName);
    RefundTable.setIndexName(QStringLiteral("COYCODE"));
    RefundTable.setRange(data::companyText(iCoyCode));
    RefundTable.setFilter(QStringLiteral("PAYEE = 'S'"));
    RefundTable.open();
    RefundTable.last();
    setMode(Mode::Browsing);
    showRefund();
}

// Gathers the two flags that refundFixed passes to creditors::refundIsFixed. That test sees no
// other field of the row, so one it came to need would have to be added here.
QVariantMap TSuppRefundForm::currentRow() const
{
    QVariantMap row;
    for (const char *field : {"DEPOSITED", "GSTCALC"})
        row.insert(QString::fromLatin1(field), RefundTable.value(QString::fromLatin1(field)));
    return row;
}

// Judges the row the table stands on, not the boxes. During an add that is still the previously
// shown refund, so the answer says nothing about the new one. A closed or empty table gives false
// without reading a field.
bool TSuppRefundForm::refundFixed() const
{
    return RefundTable.isOpen() && !RefundTable.isEmpty() && creditors::refundIsFixed(currentRow());
}

// Applies a mode to the buttons and boxes. It can be called again with the same mode to pick up a
// change in the table, such as its first row arriving or its last one going.
void TSuppRefundForm::setMode(Mode mode)
{
    m_mode = mode;
    const bool browsing = mode == Mode::Browsing;
    const bool any = RefundTable.isOpen() && !RefundTable.isEmpty();
    ui::RecordButtons{BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5}.enable(mode, any);
    BitBtn6->setEnabled(browsing);
    DBGrid1->setEnabled(browsing);
    SuppEdit->setEnabled(mode == Mode::Adding);  // the refund stays with its supplier
    for (QWidget *w : std::initializer_list<QWidget *>{InvoiceEdit, AcctEdit, ZeroRatedCheck, NarrEdit, PayMethodCombo})
        w->setEnabled(!browsing);
    // A deposited refund, or one in a GST return, keeps its money and date.
    const bool money = mode == Mode::Adding || (mode == Mode::Editing && !refundFixed());
    // Adding enables these whatever row the grid stands on. Editing a deposited refund makes money
    // false, so date, amount and tax are locked while invoice, account, narrative and pay method
    // stay open.
    for (QWidget *w : std::initializer_list<QWidget *>{DateTimePicker1, AmountEdit, TaxEdit})
        w->setEnabled(money);
    // The loop above has just enabled this box for editing, so it is switched off afterwards. Zero
    // rating drives the tax, which a fixed refund keeps.
    if (mode == Mode::Editing && refundFixed())
        ZeroRatedCheck->setEnabled(false);
    statusBar()->setText(0, mode == Mode::Adding    ? QStringLiteral("Adding data")
                            : mode == Mode::Editing ? QStringLiteral("Editing")
                                                    : QStringLiteral("Browsing"));
}

// Clearing the supplier, invoice and account boxes fires their change signals, and the lookups
// then blank the labels beside them, which is why those labels are not cleared here.
void TSuppRefundForm::clearRefund()
{
    SuppEdit->clear();
    InvoiceEdit->clear();
    AcctEdit->clear();
    NarrEdit->clear();
    DateTimePicker1->setDate(QDate::currentDate());
    AmountEdit->setText(QStringLiteral("00.00"));
    TaxEdit->setText(QStringLiteral("00.00"));
    ZeroRatedCheck->setChecked(false);
    PayMethodCombo->setCurrentIndex(0);
    DepositLabel->clear();
    GSTStateLabel->clear();
}

// Copies the current row into the boxes, or blanks them when there is none.
void TSuppRefundForm::showRefund()
{
    if (!RefundTable.isOpen() || RefundTable.isEmpty()) {
        clearRefund();
        setMode(m_mode);
        return;
    }
    // Setting each of these two boxes looks the charge up again. Going from supplier A, invoice 1
    // to supplier B, invoice 2 tries B with 1 and then B with 2, so the label ends on the right
    // pair; if just one differs, its own change is enough.
    SuppEdit->setText(RefundTable.str(QStringLiteral("CLICODE")));
    InvoiceEdit->setText(RefundTable.str(QStringLiteral("INVOICENO")));
    AcctEdit->setText(RefundTable.str(QStringLiteral("ACCTCODE")));
    NarrEdit->setText(RefundTable.str(QStringLiteral("NARRATIVE")));
    DateTimePicker1->setDate(RefundTable.date(QStringLiteral("PAY_DATE")));
    AmountEdit->setValue(RefundTable.num(QStringLiteral("AMOUNT")));
    TaxEdit->setValue(RefundTable.num(QStringLiteral("GSTAMT")));
    ZeroRatedCheck->setChecked(RefundTable.integer(QStringLiteral("ZERORATED")) != 0);
    const int method = creditors::refundPayMethodCodes().indexOf(RefundTable.str(QStringLiteral("PAYMETHOD")));
    if (method >= 0)
        PayMethodCombo->setCurrentIndex(method);
    DepositLabel->setText(RefundTable.integer(QStringLiteral("DEPOSITED")) != 0 ? QStringLiteral("Deposited")
                                                                                 : QStringLiteral("Not deposited"));
    GSTStateLabel->setText(RefundTable.integer(QStringLiteral("GSTCALC")) != 0 ? QStringLiteral("G.S.T. calculated.")
                                                                                : QStringLiteral("G.S.T. not calculated."));
    // The mode is unchanged, but the buttons also depend on the table having rows, so they are
    // worked out again.
    setMode(m_mode);
}

// Informs the user and nothing more: an unknown code is reported in the label but does not itself
// block a save.
void TSuppRefundForm::lookUpSupplier()
{
    if (SuppEdit->text().trimmed().isEmpty()) {
        SuppNameLabel->clear();
        return;
    }
    const creditors::Supplier supplier = creditors::findSupplier(RefundTable.database(), iCoyCode, SuppEdit->text());
    SuppNameLabel->setText(supplier.found ? supplier.busName : QStringLiteral("Not found!"));
}

// Needs both codes to form the key, so the label stays blank until both boxes are filled.
void TSuppRefundForm::lookUpCharge()
{
    if (InvoiceEdit->text().trimmed().isEmpty() || SuppEdit->text().trimmed().isEmpty()) {
        ChargeLabel->clear();
        return;
    }
    const auto charge = creditors::readCharge(RefundTable.database(),
                                              data::invSupCoyKey(InvoiceEdit->text(), SuppEdit->text(), iCoyCode));
    // The supplier can be changed only while adding, so only then does the message point to a
    // mismatch between charge and supplier.
    if (!charge) {
        ChargeLabel->setText(m_mode == Mode::Adding ? QStringLiteral("Charge does not belong to this supplier.")
                                                    : QStringLiteral("Cannot find this charge!"));
        return;
    }
    const auto num = [&](const char *field) { return charge->value(QString::fromLatin1(field)).toDouble(); };
    // Uses the same calculation as the charge picker's grid, so both show the same amount due for
    // a charge.
    ChargeLabel->setText(charge->value(QStringLiteral("DESC")).toString() + QStringLiteral("  Amount due : ")
                         + ui::amountText(creditors::chargeAmountDue(num("AMOUNT"), num("TOTCREDIT"), num("TOTDEBIT"),
                                                                     num("AMTPAID"))));
}

// Runs the search even for an empty box, so m_account is replaced on each change and proposeTax
// does not work from the account typed before.
void TSuppRefundForm::lookUpAccount()
{
    const db::Database db = RefundTable.database();
    m_account = data::findLedgerAccount(db, iCoyCode, AcctEdit->text());
    // The test of m_account comes first because linkCode can be read only when an account was
    // found; without one the flag is false.
    m_departmentGst = m_account && data::departmentChargesGst(db, m_account->linkCode);
    if (AcctEdit->text().trimmed().isEmpty())
        AcctLabel->clear();
    else
        AcctLabel->setText(m_account ? creditors::accountShareText(*m_account) : QStringLiteral("Can not find this account!"));
}

// Replaces the tax with a calculated figure whenever the amount, account or zero rating changes.
// It is a proposal: the user may overtype it, and the save takes what the box then holds, but a
// later change to one of those three replaces the typed figure.
void TSuppRefundForm::proposeTax()
{
    // showRefund sets the zero-rated box after the tax, so without the browsing test its toggle
    // would replace the stored tax. The second test protects a fixed refund, whose account may
    // still be changed.
    if (m_mode == Mode::Browsing || !TaxEdit->isEnabled())
        return;
    const double tax = m_account ? creditors::proposedRefundGst(AmountEdit->value(), m_gst, *m_account, m_departmentGst,
                                                                ZeroRatedCheck->isChecked())
                                 : 0.0;
    TaxEdit->setValue(tax);
}

// The mode is set first because Qt ignores setFocus on a disabled box and the supplier box is
// enabled only for adding. The grid keeps its row, so a cancel can show that refund again.
void TSuppRefundForm::AddClick()
{
    setMode(Mode::Adding);
    clearRefund();
    SuppEdit->setFocus();
}

// The boxes already hold the current row from browsing, so nothing is reloaded. Focus goes to the
// invoice because the supplier is locked.
void TSuppRefundForm::EditClick()
{
    if (RefundTable.isEmpty()) {
        ui::warning(QStringLiteral("No refunds to edit!"), 1);
        return;
    }
    setMode(Mode::Editing);
    InvoiceEdit->setFocus();
}

// Checks here just that an amount was entered; other refusals come back in the outcome. A refused
// save returns with the mode and boxes untouched, so the user can correct the entry and save
// again.
void TSuppRefundForm::SaveClick()
{
    if (AmountEdit->text().trimmed().isEmpty()) {
        ui::warning(QStringLiteral("Must enter a payment amount!"));
        return;
    }
    creditors::RefundInput input;
    input.suppCode = SuppEdit->text();
    input.invoiceNo = InvoiceEdit->text();
    input.acctCode = AcctEdit->text();
    input.date = DateTimePicker1->date();
    input.amount = AmountEdit->value();
    input.gst = TaxEdit->value();
    input.zeroRated = ZeroRatedCheck->isChecked();
    input.narrative = NarrEdit->text();
    // The combo was filled from the matching list of names, so its index picks the code to store.
    input.payMethod = creditors::refundPayMethodCodes().value(PayMethodCombo->currentIndex());
    const db::Database db = RefundTable.database();
    // An edit uses this number to name its row. An add receives its address, and the value left in
    // it is where the table is positioned afterwards.
    qint64 recNo = RefundTable.recNo();
    const Outcome outcome = m_mode == Mode::Adding ? creditors::addSupplierRefund(db, iCoyCode, input, &recNo)
                                                   : creditors::editSupplierRefund(db, iCoyCode, recNo, input);
    if (!outcome) {
        ui::warning(outcome.text(), 1);
        return;
    }
    // Browsing is set before the refresh so that a scroll during it may load the boxes. setMode
    // waits until after it: when the first refund is saved, the table counts as empty until
    // refreshed, and the buttons would be set for no rows.
    m_mode = Mode::Browsing;
    creditors::refreshAt(RefundTable, recNo);
    setMode(Mode::Browsing);
    showRefund();
}

// An add or edit lives in the boxes alone, so there is nothing to undo in the table. Browsing
// comes first so that reloading the row proposes no tax.
void TSuppRefundForm::CancelClick()
{
    setMode(Mode::Browsing);
    showRefund();
}

// The button states take no account of a fixed refund, so that is tested here, before the user is
// asked to confirm.
void TSuppRefundForm::DeleteClick()
{
    if (RefundTable.isEmpty()) {
        ui::warning(QStringLiteral("Nothing to delete."));
        return;
    }
    if (refundFixed()) {
        ui::warning(creditors::refundFixedDeleteMessage(), 1);
        return;
    }
    if (!ui::confirm(QStringLiteral("Delete this entry?")))
        return;
    const Outcome outcome = creditors::deleteSupplierRefund(RefundTable.database(), iCoyCode, RefundTable.recNo());
    if (!outcome) {
        ui::error(outcome.text(), 1);
        return;
    }
    // The deleted row's number can no longer be returned to, so 0 is passed in its place.
    creditors::refreshAt(RefundTable, 0);
    setMode(Mode::Browsing);
    showRefund();
}

// The picker opens in every mode, but a supplier can be chosen only while adding, as the box is
// locked otherwise. Setting the box runs the supplier and charge lookups.
void TSuppRefundForm::PickSupplierClick()
{
    TSupplierViewForm picker(this);
    picker.iCoyNo = iCoyCode;
    const bool choosing = m_mode == Mode::Adding;
    picker.setWindowTitle((choosing ? QStringLiteral("View/Select Suppliers for : ") : QStringLiteral("View Suppliers for : "))
                          + m_busName);
    picker.allowSelect(choosing);
    if (ui::runModal(&picker) == ui::mrOk)
        SuppEdit->setText(picker.sSelCode);
}

// The list is selected by a key of company and supplier, so a supplier must be entered first.
// While browsing, the picker's Select button is hidden and the list is just for viewing.
void TSuppRefundForm::PickChargeClick()
{
    if (SuppEdit->text().trimmed().isEmpty()) {
        ui::warning(QStringLiteral("Please select a supplier."), 1);
        return;
    }
    TSupplierChargesForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.sSuppCoy = data::suppCoyKey(iCoyCode, SuppEdit->text());
    picker.BitBtn1->setVisible(m_mode != Mode::Browsing);
    if (ui::runModal(&picker) == ui::mrOk && !picker.sInvSupCoy.isEmpty())
        InvoiceEdit->setText(picker.sSuppInv);
}

// Choosing an account sets the box, whose change signal looks the account up and then proposes the
// tax again.
void TSuppRefundForm::PickAccountClick()
{
    TAcctsListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.sTranType = QStringLiteral("INC");
    picker.BitBtn1->setEnabled(m_mode != Mode::Browsing);
    if (ui::runModal(&picker) == ui::mrOk)
        AcctEdit->setText(picker.CodeHolder);
}
