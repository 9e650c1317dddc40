/*
 * Shows the receipts still waiting to be deposited, lets the user add, edit or delete them, and
 * puts chosen ones into a deposit whose keys the form holds. formShow loads ReceiptsList and
 * formActivate then resets the totals, so they must run in that order. While m_mode is Browsing,
 * moving to a row copies it into the entry boxes. In the other modes typing runs look-ups that set
 * bValidEntry, and SaveClick hands the boxes to debtors::saveReceipt. DepositClick links the
 * current receipt and gathers running totals and record numbers for the opener. m_displaying mutes
 * the box handlers while code fills the boxes.
 */
#include "LQClPay.h"

#include "CashLines.h"

#include "company/AcctsList.h"
#include "company/ChartOfAccounts.h"
#include "creditors/CreditorRecords.h"
#include "creditors/SupplierCharges.h"
#include "creditors/SupplierView.h"
#include "customers/ClientList.h"
#include "data/CashJournal.h"
#include "data/CompanyKeys.h"
#include "data/CompanyName.h"
#include "data/CreditorKeys.h"
#include "data/DebtorKeys.h"
#include "data/InvoiceKeys.h"
#include "debtors/ReceiptLists.h"
#include "debtors/ReceiptPosting.h"
#include "invoicing/LQInvLst.h"

#include "platform/db/Query.h"
#include "platform/money/Money.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/StatusBar.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>

using ui::RecordMode;

namespace {

// Text put into the money boxes when they are cleared. It counts as 0 cents, so SaveClick refuses
// an entry whose amount was left untouched.
const QString kZero = QStringLiteral("00.00");

}  // namespace

// Renames the last of the shared receipt method names and leaves the positions alone. The combo
// index can therefore still be matched with receiptPayMethodPosition and used to pick from
// receiptPayMethodCodes. The shared list must not be empty, because last() needs an element.
QStringList TLQClientPaytoDepositForm::payMethodNames()
{
    QStringList names = data::receiptPayMethodNames();
    names.last() = QStringLiteral("Credit draw down");
    return names;
}

// Builds the widgets first, connects their signals next and sets the mode last. Filling the combo
// and the other boxes in here therefore runs none of the handlers, and applyState finds every
// widget it touches already made.
TLQClientPaytoDepositForm::TLQClientPaytoDepositForm(QWidget *parent)
    : ui::Form(parent), ReceiptsList(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Adding payments to deposit for : "));
    setHelpContext(690);
    resize(980, 700);

    auto *searchRow = addRow();
    SrchInvEdit = addEdit(searchRow, QStringLiteral("Search for invoice :"), QStringLiteral("SrchInvEdit"));
    SrchInvEdit->setMaxLength(20);
    SrchLabel = addLabel(searchRow, {}, QStringLiteral("SrchLabel"));
    searchRow->addStretch();

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    const QString amount = QStringLiteral("0.00");
    DBGrid1->addColumn(QStringLiteral("Invoice no."), QStringLiteral("INVOICENO")).width(120).minWidth(120).widening();
    DBGrid1->addColumn(QStringLiteral("Payment Date"), QStringLiteral("PAY_DATE")).mask(QStringLiteral("dd mmm yyyy")).width(90).minWidth(80).widening();
    DBGrid1->addColumn(QStringLiteral("Amount paid"), QStringLiteral("AMOUNT")).mask(amount).width(90);
    DBGrid1->addColumn(QStringLiteral("Due amount"), QStringLiteral("INVAMOUNT")).mask(amount).width(90);
    DBGrid1->addColumn(QStringLiteral("Narrative"), QStringLiteral("NARRATIVE")).width(300).minWidth(300).widening();
    DBGrid1->addColumn(QStringLiteral("Pay Method"), QStringLiteral("PAYMETHOD")).width(80);
    // The grid is given the member query itself, so the highlighted row and the record that
    // currentRecNo reads are the same one.
    DBGrid1->setPagedQuery(&ReceiptsList);

    auto *totals = addRow();
    addLabel(totals, QStringLiteral("Total Payments :"));
    TotalLabel = addLabel(totals, {}, QStringLiteral("TotalLabel"));
    TotalLabel->setMinimumWidth(100);
    totals->addStretch();
    TotalDepositCaption = addLabel(totals, QStringLiteral("Total to Deposit : "), QStringLiteral("TotalDepositCaption"));
    TotalDepositLabel = addLabel(totals, QStringLiteral("0.00"), QStringLiteral("TotalDepositLabel"));
    TotalDepositLabel->setMinimumWidth(100);

    auto *buttons = addRow();
    AddBtn = addButton(buttons, QStringLiteral("Add F2"), QStringLiteral("AddBtn"), [this] { AddClick(); });
    EditBtn = addButton(buttons, QStringLiteral("Edit F3"), QStringLiteral("EditBtn"), [this] { EditClick(); });
    DeleteBtn = addButton(buttons, QStringLiteral("Delete F6"), QStringLiteral("DeleteBtn"), [this] { DeleteClick(); });
    DepositBtn = addButton(buttons, QStringLiteral("Deposit Alt + F2"), QStringLiteral("DepositBtn"), [this] { DepositClick(); });
    DepositBtn->setToolTip(QStringLiteral("Put this payment into the deposit"));
    buttons->addStretch();
    FinishedBtn = addButton(buttons, QStringLiteral("Finished"), QStringLiteral("FinishedBtn"), [this] { FinishedClick(); });

    // ---- the receipt panel
    DetailsPanel = addGroup(QStringLiteral("  Maintain payments"), QStringLiteral("DetailsPanel"));
    auto *grid = new QGridLayout;
    boxOf(DetailsPanel)->addLayout(grid);
    int row = 0;
    // Puts a label in column 0 of the current grid row. It captures row by reference and does not
    // advance it, so each block below must end with ++row or the next caption would land in the
    // same cells.
    const auto caption = [&](const QString &text, const QString &name) {
        auto *label = new QLabel(text);
        label->setObjectName(name);
        grid->addWidget(label, row, 0);
        return label;
    };
    // Gives the horizontal line in column 1 of the same row, where the boxes and buttons belonging
    // to a caption go. Like caption, it leaves row unchanged.
    const auto cells = [&]() {
        auto *line = new QHBoxLayout;
        grid->addLayout(line, row, 1);
        return line;
    };

    // The order of the two texts has to agree with ClientInvoice and SupplierRefund, since
    // isRefund compares the item index with the latter.
    TypeGroup = addRadioGroup(nullptr, QStringLiteral("  Type  "), QStringLiteral("TypeGroup"),
                              {QStringLiteral("Client Invoice"), QStringLiteral("Supplier Refund")});
    TypeGroup->setColumns(2);
    grid->addWidget(TypeGroup, row++, 1);

    PayerCaption = caption(QStringLiteral("Paid by :"), QStringLiteral("PayerCaption"));
    auto *payer = cells();
    PayerEdit = add(payer, {}, QStringLiteral("PayerEdit"), new QLineEdit);
    PayerEdit->setMaxLength(11);
    PayerBtn = addButton(payer, QStringLiteral("..."), QStringLiteral("PayerBtn"), [this] { PayerBtnClick(); });
    PayerBtn->setToolTip(QStringLiteral("View/Select from existing client's list"));
    PayerNameLabel = addLabel(payer, {}, QStringLiteral("PayerNameLabel"));
    payer->addStretch();
    ++row;

    InvoiceCaption = caption(QStringLiteral("Invoice : "), QStringLiteral("InvoiceCaption"));
    auto *invoice = cells();
    InvoiceEdit = add(invoice, {}, QStringLiteral("InvoiceEdit"), new QLineEdit);
    InvoiceEdit->setMaxLength(20);
    InvoiceBtn = addButton(invoice, QStringLiteral("..."), QStringLiteral("InvoiceBtn"), [this] { InvoiceBtnClick(); });
    InvoiceBtn->setToolTip(QStringLiteral("View/Select existing invoices"));
    InvDescLabel = addLabel(invoice, {}, QStringLiteral("InvDescLabel"));
    invoice->addStretch();
    ++row;

    AmountDueCaption = caption(QStringLiteral("Amount due :"), QStringLiteral("AmountDueCaption"));
    auto *due = cells();
    AmountDueEdit = add(due, {}, QStringLiteral("AmountDueEdit"), new QLineEdit);
    AmountDueEdit->setMaxLength(16);
    // The due amount is worked out by lookUpInvoice from the invoice or charge, so it is shown but
    // not typed.
    AmountDueEdit->setReadOnly(true);
    due->addStretch();
    ++row;

    AmountCaption = caption(QStringLiteral("Amount :"), QStringLiteral("AmountCaption"));
    auto *money = cells();
    AmountEdit = add(money, {}, QStringLiteral("AmountEdit"), new ui::NumberEdit);
    AmountEdit->limitToAmounts();
    TaxCaption = addLabel(money, QStringLiteral("Tax :"), QStringLiteral("TaxCaption"));
    TaxEdit = add(money, {}, QStringLiteral("TaxEdit"), new ui::NumberEdit);
    TaxEdit->limitToAmounts();
    money->addStretch();
    ++row;

    caption(QStringLiteral("Date :"), QStringLiteral("DateCaption"));
    auto *date = cells();
    DateTimePicker1 = add(date, {}, QStringLiteral("DateTimePicker1"), new ui::DateEdit);
    DateTimePicker1->setMask(ui::longDateMask());
    date->addStretch();
    ++row;

    caption(QStringLiteral("Pay Method :"), QStringLiteral("PayMethodCaption"));
    auto *method = cells();
    PayMethodCombo = add(method, {}, QStringLiteral("PayMethodCombo"), new QComboBox);
    // Filled before currentIndexChanged is connected, so the first item becoming current does not
    // reach payMethodChosen.
    PayMethodCombo->addItems(payMethodNames());
    PayMethodCombo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    method->addStretch();
    ++row;

    caption(QStringLiteral("Ledger Account :"), QStringLiteral("AcctCaption"));
    auto *acct = cells();
    AcctEdit = add(acct, {}, QStringLiteral("AcctEdit"), new QLineEdit);
    AcctEdit->setMaxLength(25);
    AcctBtn = addButton(acct, QStringLiteral("..."), QStringLiteral("AcctBtn"), [this] { AcctBtnClick(); });
    AcctBtn->setToolTip(QStringLiteral("View/Select from cash account list"));
    AcctDescLabel = addLabel(acct, {}, QStringLiteral("AcctDescLabel"));
    acct->addStretch();
    ++row;

    caption(QStringLiteral("For department :"), QStringLiteral("DeptCaption"));
    auto *dept = cells();
    DeptLabel = addLabel(dept, {}, QStringLiteral("DeptLabel"));
    dept->addStretch();
    ++row;

    caption(QStringLiteral("Notes : "), QStringLiteral("NotesCaption"));
    auto *notes = cells();
    NotesEdit = add(notes, {}, QStringLiteral("NotesEdit"), new QLineEdit);
    NotesEdit->setMaxLength(100);
    ++row;

    auto *zero = cells();
    ZeroRatedCheck = add(zero, {}, QStringLiteral("ZeroRatedCheck"), new QCheckBox(QStringLiteral("Zero rated supplies")));
    zero->addStretch();
    ++row;

    JobGroup = addGroup(QStringLiteral("  Payment for job  "), QStringLiteral("JobGroup"), nullptr);
    auto *job = addRow(boxOf(JobGroup));
    JobEdit = addEdit(job, QStringLiteral("Job card :"), QStringLiteral("JobEdit"));
    JobEdit->setMaxLength(20);
    JobEdit->setReadOnly(true);
    addLabel(job, QStringLiteral("Descr :"));
    JobDescLabel = addLabel(job, {}, QStringLiteral("JobDescLabel"));
    job->addStretch();
    // Keeps the space of the job group reserved while it is hidden. Otherwise the panel would jump
    // each time lookUpInvoice hides the group and shows it again during typing.
    QSizePolicy keepRoom = JobGroup->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    JobGroup->setSizePolicy(keepRoom);
    grid->addWidget(JobGroup, row++, 1);

    auto *states = new QHBoxLayout;
    grid->addLayout(states, row++, 1);
    GSTStateLabel = addLabel(states, {}, QStringLiteral("GSTStateLabel"));
    states->addStretch();
    SaveBtn = addButton(states, QStringLiteral("Save F4"), QStringLiteral("SaveBtn"), [this] { SaveClick(); });
    CancelBtn = addButton(states, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { CancelClick(); });
    grid->setColumnStretch(1, 1);

    // Panel 0 carries the mode text written by setMode, and panel 1 carries the clock.
    statusBar()->addPanel(200);
    statusBar()->addPanel();
    statusBar()->showClock(1, QStringLiteral("d mmmm yyyy"));

    highlightOnFocus({SrchInvEdit, PayerEdit, InvoiceEdit, AcctEdit, DateTimePicker1, AmountEdit, TaxEdit, NotesEdit});
    // A half-made entry must be saved or cancelled before the window may close.
    refuseCloseWhile([this] { return m_mode != RecordMode::Browsing; }, QStringLiteral("Complete edits, or Cancel!"),
                     ui::MsgKind::Warning);

    // Plain F2 adds nothing here ("Add F2" is pressed with the mouse); Alt+F2 deposits.
    bindKey(Qt::Key_F2, [] {});
    // The shortcuts test the mode themselves, because a disabled button does not stop a key bound
    // to the form.
    bindKey(Qt::Key_F4, [this] {
        if (m_mode != RecordMode::Browsing)
            SaveClick();
    });
    bindKey(Qt::Key_F5, [this] {
        if (m_mode != RecordMode::Browsing)
            CancelClick();
    });

    // A row is copied into the boxes only while browsing, so a scroll cannot overwrite what is
    // being typed. m_tablesOpen is still false while formShow positions the list, which leaves the
    // first display to formActivate.
    connect(&ReceiptsList, &db::PagedQuery::afterScroll, this, [this] {
        if (m_mode == RecordMode::Browsing && m_tablesOpen)
            displayReceipt();
    });
    connect(SrchInvEdit, &QLineEdit::textChanged, this, [this] { searchChanged(); });
    // The same code is looked up among customers or suppliers depending on the type, so a change
    // of type repeats both look-ups. The payer goes first: with an invoice number present, the
    // invoice check then has the last word on validity, and with none the payer's result stands.
    connect(TypeGroup, &ui::RadioGroup::itemIndexChanged, this, [this] {
        lookUpPayer();
        lookUpInvoice();
    });
    connect(PayerEdit, &QLineEdit::textChanged, this, [this] {
        lookUpPayer();
        lookUpInvoice();
    });
    connect(InvoiceEdit, &QLineEdit::textChanged, this, [this] { lookUpInvoice(); });
    // The tax follows the amount, and the account and zero rating it depends on.
    connect(AcctEdit, &QLineEdit::textChanged, this, [this] {
        lookUpAccount();
        if (!m_displaying && m_mode != RecordMode::Browsing)
            computeTax();
    });
    connect(ZeroRatedCheck, &QCheckBox::toggled, this, [this] {
        if (!m_displaying && m_mode != RecordMode::Browsing)
            computeTax();
    });
    connect(AmountEdit, &QLineEdit::textChanged, this, [this] { amountChanged(); });
    connect(PayMethodCombo, &QComboBox::currentIndexChanged, this, [this] { payMethodChosen(); });
    // Comes last because applyState enables and disables widgets from every block above.
    setMode(RecordMode::Browsing);
}

// ---- opening and closing

void TLQClientPaytoDepositForm::formShow()
{
    // Each early return from here on leaves m_tablesOpen false. Nothing is reported at this point;
    // formActivate sees the flag, shows the error and closes the form.
    const db::Database db = ReceiptsList.database();
    m_tablesOpen = false;
    if (!db.isOpen())
        return;
    // All the tables used by the look-ups, saving and depositing are tested up front, so that one
    // missing table stops the form before any entry is begun.
    for (const char *table : {"LQCNTRL", "LQCOY", "CLIENTS", "CLILEDG", "CLIJOBS", "LQSUPP", "CREDITORS", "DEBTORS",
                              "LQACCDET", "LQACTTR", "LQINVOICE", "TRANJOU"})
        if (!db.tableExists(QString::fromLatin1(table)))
            return;
    payments::readUndepositedReceipts(ReceiptsList, iCoyCode);
    if (!ReceiptsList.isOpen())
        return;
    // The form opens on the last receipt. The move is made before m_tablesOpen is set, so the
    // scroll handler ignores it.
    ReceiptsList.last();
    m_tablesOpen = true;
}

// Does its work on the first activation only: reads the company's name and GST settings, starts
// the deposit totals at zero and shows the current receipt. It relies on formShow having run.
void TLQClientPaytoDepositForm::formActivate(bool first)
{
    // Coming back from a picker keeps the mode, the entries, the place and the totals.
    if (!first)
        return;
    if (!m_tablesOpen) {
        ui::error(tablesFailedText(), 1);
        closeWith(ui::mrCancel);
        return;
    }
    const db::Database db = ReceiptsList.database();
    m_busName = data::companyName(db, iCoyCode).value_or(QString());
    const data::CompanyGst gst = data::readCompanyGst(db, iCoyCode);
    bGSTEnabled = gst.enabled;
    // A company without GST gets a rate of zero, which makes computeTax propose no tax whatever
    // the account says.
    dGSTPercent = gst.enabled ? gst.percent : 0.0;
    sGSTType = gst.basis;
    dTotalDeposit = 0.0;
    dTotalGST = 0.0;
    TotalDepositLabel->setText(QStringLiteral("0.00"));
    // The mode has to be Browsing before displayReceipt runs, because its look-ups treat the other
    // modes as typing and would write into the boxes.
    setMode(RecordMode::Browsing);
    displayReceipt();
    computeTotal();
    // The invoice look-up inside displayReceipt may have shown the group, so it is hidden after
    // that call and not before it.
    JobGroup->setVisible(false);
}

// Catches Alt+F2 ahead of the base form. The key is accepted even when no deposit is possible, so
// it does not go on to the plain F2 binding.
void TLQClientPaytoDepositForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2 && (event->modifiers() & Qt::AltModifier)) {
        if (m_mode == RecordMode::Browsing && !bCrRed)
            DepositClick();
        event->accept();
        return;
    }
    ui::Form::keyPressEvent(event);
}

// Closing the window after something was deposited ends as "Finished" does, so that the opener
// writes the deposit the receipts are now linked to.
void TLQClientPaytoDepositForm::closeEvent(QCloseEvent *event)
{
    // Only a visible form with bUpdated set takes this path; otherwise the base form decides about
    // closing.
    if (isVisible() && bUpdated) {
        // closeWith may be refused. The event is accepted when it succeeded or when the window has
        // gone anyway, and ignored when the window still stands, so the form is not closed against
        // the refusal.
        if (closeWith(ui::mrOk) || !isVisible())
            event->accept();
        else
            event->ignore();
        return;
    }
    ui::Form::closeEvent(event);
}

// Ends with the same closingResult() as the Finished button, so both ways out report the same
// result to the opener.
void TLQClientPaytoDepositForm::reject() { closeWith(closingResult()); }

void TLQClientPaytoDepositForm::FinishedClick() { closeWith(closingResult()); }

// ---- state

bool TLQClientPaytoDepositForm::isRefund() const { return TypeGroup->itemIndex() == SupplierRefund; }

// Returns 0 when the query is closed or has no rows. Callers use that 0 as "no receipt", and it is
// what disables the Delete and Deposit buttons in applyState.
qint64 TLQClientPaytoDepositForm::currentRecNo() const
{
    return ReceiptsList.isOpen() && !ReceiptsList.isEmpty() ? ReceiptsList.integer(QStringLiteral("RECNO")) : 0;
}

// Two sources are needed. The loaded row carries DEPOSITED as it was when the list was last read,
// and DepositClick does not reread the list, so receipts deposited in this session are recognised
// by their number in depositedReceipts.
bool TLQClientPaytoDepositForm::shownIsDeposited() const
{
    const qint64 recNo = currentRecNo();
    return recNo != 0 && (ReceiptsList.integer(QStringLiteral("DEPOSITED")) != 0 || depositedReceipts.contains(recNo));
}

// Stores the mode before calling applyState, which reads it. The contents of the boxes are left
// alone, so callers fill or clear them themselves.
void TLQClientPaytoDepositForm::setMode(RecordMode mode)
{
    m_mode = mode;
    statusBar()->setText(0, mode == RecordMode::Adding    ? QStringLiteral("Adding data")
                            : mode == RecordMode::Editing ? QStringLiteral("Editing")
                                                          : QStringLiteral("Browsing"));
    applyState();
}

// Records the result of one check, replacing that of the check before it. The flag is therefore
// not a sum of all checks, and SaveClick makes its own tests of the invoice number and amount.
// Save stays disabled while browsing, whatever is passed.
void TLQClientPaytoDepositForm::setValid(bool valid)
{
    bValidEntry = valid;
    SaveBtn->setEnabled(m_mode != RecordMode::Browsing && bValidEntry);
}

// Derives the enabled state of the buttons and boxes from the mode and the flags of the shown
// receipt. It does not run by itself, so code that changes bCrRed, bCanDelete or the current row
// has to call it afterwards.
void TLQClientPaytoDepositForm::applyState()
{
    const bool browsing = m_mode == RecordMode::Browsing;
    const bool hasRow = currentRecNo() != 0;
    AddBtn->setEnabled(browsing && m_tablesOpen);
    EditBtn->setEnabled(browsing && !bCrRed && m_tablesOpen);
    // bCanDelete comes from the journal line read in displayReceipt. DeleteClick still tests
    // GSTCALC and the deposited state, which this button does not reflect.
    DeleteBtn->setEnabled(browsing && bCanDelete && !bCrRed && hasRow);
    DepositBtn->setEnabled(browsing && hasRow && !bCrRed);
    FinishedBtn->setEnabled(browsing && !bCrRed);
    SaveBtn->setEnabled(!browsing && bValidEntry);
    CancelBtn->setEnabled(!browsing);
    DBGrid1->setEnabled(browsing);
    SrchInvEdit->setEnabled(browsing);

    DetailsPanel->setVisible(!browsing);
    DetailsPanel->setEnabled(!browsing);
    // The payer can be typed only for a new receipt; lookUpPayer also restores the old code if it
    // is changed while editing.
    PayerEdit->setEnabled(m_mode == RecordMode::Adding);
    for (QWidget *w : std::initializer_list<QWidget *>{TypeGroup, InvoiceEdit, AcctEdit, AmountEdit, TaxEdit,
                                                       DateTimePicker1, PayMethodCombo, NotesEdit, ZeroRatedCheck,
                                                       PayerBtn, InvoiceBtn, AcctBtn})
        w->setEnabled(!browsing);
}

// Switches the captions between an ordinary receipt and a credit note redemption, and hides the
// boxes that a redemption does not use.
void TLQClientPaytoDepositForm::showLabels(bool redemption)
{
    InvoiceCaption->setText(redemption ? QStringLiteral("Credit note:") : QStringLiteral("Invoice : "));
    PayerCaption->setText(redemption ? QStringLiteral("Customer:") : QStringLiteral("Paid by :"));
    AmountCaption->setText(redemption ? QStringLiteral("Redemption value :") : QStringLiteral("Amount :"));
    AmountDueCaption->setText(redemption ? QStringLiteral("Balance to redeem:") : QStringLiteral("Amount due :"));
    for (QWidget *w : std::initializer_list<QWidget *>{DeptLabel, TypeGroup, ZeroRatedCheck, AcctBtn, AcctDescLabel,
                                                       TotalDepositCaption})
        w->setVisible(!redemption);
    // Depends on the business percent of the account, so lookUpAccount must set dBusPercent before
    // it calls here. With 0 percent the tax box disappears, even for an ordinary receipt.
    const bool taxShown = !redemption && dBusPercent > 0;
    TaxCaption->setVisible(taxShown);
    TaxEdit->setVisible(taxShown);
}

// Empties the boxes with their handlers muted, then resets by hand the state those handlers would
// have set. It ends with m_displaying false, so calling it in the middle of another muted stretch
// would unmute that stretch early.
void TLQClientPaytoDepositForm::clearEntries()
{
    m_displaying = true;
    TypeGroup->setItemIndex(ClientInvoice);
    PayerEdit->clear();
    PayerNameLabel->clear();
    InvoiceEdit->clear();
    InvDescLabel->clear();
    AcctEdit->clear();
    AcctDescLabel->clear();
    DeptLabel->clear();
    NotesEdit->clear();
    DateTimePicker1->setDate(QDate::currentDate());
    AmountEdit->setText(kZero);
    TaxEdit->setText(kZero);
    AmountDueEdit->setText(kZero);
    PayMethodCombo->setCurrentIndex(0);
    ZeroRatedCheck->setChecked(false);
    GSTStateLabel->clear();
    JobEdit->clear();
    JobDescLabel->clear();
    m_displaying = false;
    // Account and job state left from the previous receipt would otherwise steer the tax and the
    // job link of the next one.
    bGSTApplies = false;
    bGSTOn = false;
    dBusPercent = 0.0;
    dBusAmount = 0.0;
    bForJob = false;
    m_jobNo.clear();
    JobGroup->setVisible(false);
    // An empty entry cannot be saved; a look-up or a typed amount has to make it valid first.
    setValid(false);
}

// Copies the current row into the boxes with the handlers muted, then runs the three look-ups once
// each to fill the names, due amount and account details. Must be called in Browsing mode: in
// Adding or Editing, lookUpInvoice would replace the receipt's amount with the amount due.
void TLQClientPaytoDepositForm::displayReceipt()
{
    bCrRed = false;
    // With no row the boxes are cleared and the flags that would permit deleting are dropped. This
    // return comes before any field is read, as there is no record to read from.
    if (currentRecNo() == 0) {
        clearEntries();
        bCanDelete = false;
        bGSTCalc = false;
        showLabels(false);
        applyState();
        return;
    }
    const auto value = [this](const char *field) { return ReceiptsList.value(QLatin1String(field)); };
    m_displaying = true;
    // Any PAYEE value other than the customer one is shown as a supplier refund.
    TypeGroup->setItemIndex(value("PAYEE").toString().trimmed() == data::kCustomerPayee ? ClientInvoice : SupplierRefund);
    PayerEdit->setText(value("CLICODE").toString());
    InvoiceEdit->setText(value("INVOICENO").toString());
    NotesEdit->setText(value("NARRATIVE").toString());
    DateTimePicker1->setDate(value("PAY_DATE").toDate());
    AmountEdit->setText(ui::numberText(value("AMOUNT").toDouble()));
    AcctEdit->setText(value("ACCTCODE").toString());
    TaxEdit->setValue(value("GSTAMT").toDouble());
    const QString method = value("PAYMETHOD").toString().trimmed();
    // A method that is not in the list gives a negative position, and the combo then keeps its
    // present item.
    if (const int at = data::receiptPayMethodPosition(method); at >= 0)
        PayMethodCombo->setCurrentIndex(at);
    // A redemption is shown but cannot be edited, deleted or deposited here; bCrRed is tested by
    // those actions and by applyState.
    bCrRed = method == data::kCreditRedemption;
    ZeroRatedCheck->setChecked(value("ZERORATED").toLongLong() == 1);
    bGSTCalc = value("GSTCALC").toLongLong() == 1;
    GSTStateLabel->setText(bGSTCalc ? QStringLiteral("G.S.T. calculated.") : QStringLiteral("G.S.T. not calculated."));
    m_displaying = false;

    // Each box's look-up runs as for typed text.
    lookUpPayer();
    lookUpInvoice();
    lookUpAccount();

    // A receipt without a journal line may be deleted, as there is then nothing a GST return could
    // have taken in.
    const auto line = debtors::receiptJournalLine(ReceiptsList.database(), iCoyCode, value("REF").toString());
    // The line of a receipt is written settled where the basis counts its invoice; only a GST
    // return's finalise puts it beyond deleting.
    bCanDelete = !line || !payments::lineInGstReturn(*line, sGSTType);
    // Follows the look-ups because the visibility of the tax box rests on the dBusPercent that
    // lookUpAccount sets.
    showLabels(bCrRed);
    applyState();
}

// Asks the database for the sum instead of adding up the rows, so SaveClick and DeleteClick call
// it again after they have changed the table.
void TLQClientPaytoDepositForm::computeTotal()
{
    TotalLabel->setText(ui::numberText(payments::undepositedTotal(ReceiptsList.database(), iCoyCode)));
}

// Rereads the list and returns to the receipt recNo. If that receipt is not found, it stays as
// near as it can to the old place. Deleting the last of 5 rows leaves place 4 with 4 records, and
// the smaller of 4 and 3 selects the new last row.
void TLQClientPaytoDepositForm::refreshAt(qint64 recNo)
{
    // Has to be read before the refresh, which may change the position.
    const int place = ReceiptsList.position();
    ReceiptsList.refresh();
    const int at = debtors::receiptPlace(ReceiptsList, recNo);
    if (at >= 0)
        ReceiptsList.moveTo(at);
    else if (!ReceiptsList.isEmpty())
        ReceiptsList.moveTo(qMin(qMax(place, 0), ReceiptsList.recordCount() - 1));
    // Called outright because an empty list makes no move that could trigger the display.
    displayReceipt();
}

// ---- look-ups

void TLQClientPaytoDepositForm::lookUpPayer()
{
    // The box can also change while code fills it, and in that case nothing is checked at all. In
    // Editing the method only guards the old code and does no look-up.
    if (m_displaying || m_mode == RecordMode::Editing) {
        // While editing the payer stays the receipt's.
        if (!m_displaying && PayerEdit->text().trimmed() != sOldCode.trimmed()) {
            ui::showMessage(QStringLiteral("You cannot change a client.  Delete this entry and enter a new one."), 1);
            // Signals are blocked while the old code is put back; otherwise setText would start
            // the handler again from inside itself. The earlier blocked state is restored rather
            // than simply switched off.
            const bool blocked = PayerEdit->blockSignals(true);
            PayerEdit->setText(sOldCode);
            PayerEdit->blockSignals(blocked);
        }
        return;
    }
    const QString code = PayerEdit->text().trimmed();
    if (code.isEmpty()) {
        PayerNameLabel->clear();
        return;
    }
    const db::Database db = ReceiptsList.database();
    if (!isRefund()) {
        const auto customer = debtors::findReceiptCustomer(db, iCoyCode, code);
        if (!customer) {
            PayerNameLabel->setText(QStringLiteral("Not found!"));
            setValid(false);
            // A company without customers takes no customer receipt: the entry starts again.
            db::Query any(db, QStringLiteral("SELECT 1 AS ONE FROM CLIENTS WHERE COYCODE = :sCoyCode LIMIT 1"));
            any.bind(QStringLiteral("sCoyCode"), data::companyText(iCoyCode));
            if (m_mode == RecordMode::Adding && any.open() && any.isEmpty())
                clearEntries();
            return;
        }
        setValid(true);
        // A closed customer is marked in the label, but the entry still counts as valid.
        PayerNameLabel->setText(customer->canBill ? customer->fullName : customer->fullName + QStringLiteral(" is closed."));
        iPayRef = customer->payRef;
        return;
    }
    const creditors::Supplier supplier = creditors::findSupplier(db, iCoyCode, code);
    PayerNameLabel->setText(supplier.found ? supplier.busName : QStringLiteral("Not found!"));
    // For a refund the validity follows the supplier look-up directly.
    setValid(supplier.found);
    if (supplier.found) {
        // Jobs belong to customer invoices, so a job left from an earlier look-up is dropped once
        // a supplier is found.
        bForJob = false;
        m_jobNo.clear();
        JobGroup->setVisible(false);
    }
}

void TLQClientPaytoDepositForm::lookUpInvoice()
{
    // Finds the invoice or supplier charge for the typed number and payer, and fills the
    // description, amount due and job from it. In Browsing it only shows these; in the other modes
    // it also changes entry boxes, as the steps below tell.
    if (m_displaying)
        return;
    const QString invoiceNo = InvoiceEdit->text().trimmed();
    const QString payer = PayerEdit->text().trimmed();
    const bool browsing = m_mode == RecordMode::Browsing;
    // The job is forgotten first, so that none of the early returns below leaves the job of the
    // previous invoice attached to the receipt.
    bForJob = false;
    m_jobNo.clear();
    JobGroup->setVisible(false);
    // Without a number the validity is left as the payer check set it; SaveClick refuses the
    // missing number by itself.
    if (invoiceNo.isEmpty()) {
        InvDescLabel->clear();
        return;
    }
    if (payer.isEmpty()) {
        // Said beside the box while typing, without a box to answer at every key.
        ui::hint(InvoiceEdit, QStringLiteral("Enter a client/supplier code."));
        setValid(false);
        return;
    }
    const db::Database db = ReceiptsList.database();
    if (isRefund()) {
        const auto charge = creditors::readCharge(db, data::invSupCoyKey(invoiceNo, payer, iCoyCode));
        if (!charge) {
            if (m_mode == RecordMode::Adding) {
                ui::beep();
                InvDescLabel->setText(QStringLiteral("Charge does not belong to this supplier."));
            } else {
                InvDescLabel->setText(QStringLiteral("Cannot find this charge!"));
            }
            setValid(false);
            return;
        }
        setValid(true);
        InvDescLabel->setText(charge->value(QStringLiteral("DESC")).toString());
        const auto n = [&](const char *field) { return charge->value(QLatin1String(field)).toDouble(); };
        // What is still owed is the charge less payments and credits, plus debits. For example
        // 500.00 charged, 200.00 paid, 50.00 credited and 25.00 debited gives 275.00.
        const double due = money::roundCents(n("AMOUNT") - n("AMTPAID") - n("TOTCREDIT") + n("TOTDEBIT"));
        AmountDueEdit->setText(ui::numberText(due));
        // Only a new refund takes over the due amount; an edited one keeps its own. A changed text
        // runs amountChanged, so a charge with nothing due turns the entry invalid again until
        // another amount is typed.
        if (m_mode == RecordMode::Adding)
            AmountEdit->setText(ui::numberText(due));
        return;
    }

    // The key joins number, payer and company, so an invoice of another customer is not found even
    // if its number is typed correctly.
    const QString key = data::invoiceKey(invoiceNo, payer, iCoyCode);
    const auto invoice = debtors::findInvoice(db, key);
    if (!invoice) {
        InvDescLabel->setText(QStringLiteral("Cannot find this invoice!"));
        setValid(false);
        return;
    }
    setValid(true);
    const QString desc = invoice->value(QStringLiteral("DESC")).toString();
    InvDescLabel->setText(desc);
    // For a new receipt each invoice found replaces the notes, including notes typed before it.
    if (m_mode == RecordMode::Adding)
        NotesEdit->setText(QStringLiteral("Payment for  ") + desc);
    // While browsing, the tick shows the receipt's own ZERORATED. Only an entry being made takes
    // it from the invoice, and a changed tick then recomputes the tax.
    if (!browsing)
        ZeroRatedCheck->setChecked(invoice->value(QStringLiteral("ZERORATED")).toLongLong() == 1);
    // A blank CLIJOBCOY means the invoice is not for a job. The job counts only if its card is
    // really found, as SaveClick builds the job link from it.
    if (!invoice->value(QStringLiteral("CLIJOBCOY")).toString().trimmed().isEmpty()) {
        const auto job = debtors::findJobCard(db, invoice->value(QStringLiteral("CLIENTCOY")).toString(),
                                              invoice->value(QStringLiteral("CLIJOBNO")).toString());
        if (job) {
            bForJob = true;
            m_jobNo = job->value(QStringLiteral("JOBNO")).toString().trimmed();
            JobEdit->setText(m_jobNo);
            JobDescLabel->setText(job->value(QStringLiteral("DESC")).toString());
        }
    }
    JobGroup->setVisible(bForJob);

    const auto debtor = debtors::findDebtorRow(db, key);
    // The amount due rests on the debtors record, so without one the method stops and leaves the
    // amount boxes as they are.
    if (!debtor) {
        ui::showMessage(QStringLiteral("Could not find the debtors record for this invoice. Please edit and save it in Client Invoices."),
                        1);
        return;
    }
    const double due = debtors::receiptAmountDue(*debtor);
    AmountDueEdit->setText(ui::amountText(due));
    if (browsing)
        return;
    // Unlike the refund branch, this fills the amount when editing as well as when adding, so
    // changing the invoice number of an existing receipt replaces its amount.
    AmountEdit->setText(ui::amountText(due));
    // The question appears only when the due amount is 0 cents. Answering no clears the whole
    // entry. Answering yes keeps it, but with a zero amount that SaveClick refuses, so the user
    // has to type the amount received.
    if (money::cents(due) == 0
        && !ui::confirm(QStringLiteral("Invoice ") + invoiceNo + QStringLiteral(" is fully paid. Continue?"), 1))
        clearEntries();
}

void TLQClientPaytoDepositForm::lookUpAccount()
{
    if (m_displaying)
        return;
    const QString code = AcctEdit->text().trimmed();
    if (code.isEmpty())
        return;
    const db::Database db = ReceiptsList.database();
    const auto account = data::findLedgerAccount(db, iCoyCode, code);
    // For an unknown account the tax settings are cleared before showLabels runs, so the tax box
    // disappears together with the percent it was based on.
    if (!account) {
        AcctDescLabel->setText(QStringLiteral("Can not find this account!"));
        bGSTApplies = false;
        dBusPercent = 0.0;
        setValid(false);
        showLabels(bCrRed);
        return;
    }
    // Kept for SaveClick, which joins it to the job number to form the job link.
    sLinkCode = data::journalLinkCode(*account, iCoyCode);
    iBranch = data::journalBranch(*account, iCoyCode);
    // Stays true for a company-level account and for a department that is not found, so the
    // company's own GST setting decides alone in those cases.
    bool deptGst = true;
    DeptLabel->clear();
    if (!data::isCompanyLevelLink(account->linkCode, iCoyCode)) {
        bool found = false;
        const company::DepartmentDetails dept = company::findDepartmentByLink(db, account->linkCode, &found);
        if (found) {
            DeptLabel->setText(dept.deptCode + QLatin1Char(' ') + dept.busName);
            deptGst = dept.gstEnabled;
        }
    }
    bGSTOn = bGSTEnabled && deptGst;
    bGSTApplies = account->gstApplies;
    // Set ahead of showLabels, which shows the tax box only when this is above zero.
    dBusPercent = data::businessPercent(*account);
    AcctDescLabel->setText(payments::domesticAccountText(*account));
    setValid(true);
    showLabels(bCrRed);
}

void TLQClientPaytoDepositForm::amountChanged()
{
    // Checks the typed amount and refreshes the tax. Empty text or text that is no number yet is
    // passed over, so the validity and tax of the last readable amount stay in force while the
    // user is typing.
    if (m_displaying)
        return;
    const QString text = AmountEdit->text().trimmed();
    if (text.isEmpty())
        return;
    const auto amount = ui::parseNumber(text);
    if (!amount)
        return;
    // The last check made decides whether the entry is valid.
    setValid(money::cents(*amount) != 0);
    // bValidEntry was set from this very amount just above, so a zero amount leaves the tax box as
    // it was.
    if (bValidEntry && m_mode != RecordMode::Browsing)
        computeTax();
}

// Works out the business share of the amount and proposes the tax for it. It writes over the tax
// box, so a tax typed by hand lasts only until the amount, account or zero rating changes.
void TLQClientPaytoDepositForm::computeTax()
{
    const double amount = ui::numberOrZero(AmountEdit->text());
    // The share is nothing at 0 percent or less and the whole amount at 100 or more. In between it
    // is the percentage: 200.00 at 25 percent gives 50.00.
    dBusAmount = dBusPercent <= 0 ? 0.0 : dBusPercent >= 100 ? money::roundCents(amount) : money::percentOf(amount, dBusPercent);
    // Any one of these is enough for no tax: a zero-rated supply, an account to which GST does not
    // apply, or a company rate of zero.
    if (ZeroRatedCheck->isChecked() || !bGSTApplies || dGSTPercent == 0.0) {
        TaxEdit->setText(kZero);
        return;
    }
    TaxEdit->setValue(debtors::proposedReceiptTax(amount, int(dBusPercent), dGSTPercent, bGSTApplies, false));
}

void TLQClientPaytoDepositForm::payMethodChosen()
{
    // Applies to new receipts only. displayReceipt may put the combo on the redemption method for
    // a stored one, and that must not bring up the message.
    if (m_displaying || m_mode != RecordMode::Adding)
        return;
    // A credit note is drawn down where it was issued, never entered as a new receipt here.
    if (PayMethodCombo->currentIndex() == data::receiptPayMethodPosition(data::kCreditRedemption)) {
        ui::showMessage(debtors::redemptionRefusedText(), 1);
        // Goes back to the first method, so the refused choice does not remain in the combo.
        PayMethodCombo->setCurrentIndex(0);
    }
}

void TLQClientPaytoDepositForm::searchChanged()
{
    // Looks in the database for a receipt whose invoice resembles the text, then moves the list to
    // it. The move is what refreshes the boxes, through the afterScroll handler.
    const QString typed = SrchInvEdit->text().trimmed();
    if (typed.isEmpty()) {
        SrchLabel->clear();
        return;
    }
    bool matched = false;
    const qint64 recNo = payments::undepositedReceiptForInvoiceLike(ReceiptsList.database(), iCoyCode, typed, &matched);
    if (!matched) {
        SrchLabel->setText(QStringLiteral("No payment for an invoice matching the entry."));
        return;
    }
    SrchLabel->clear();
    // The receipt was found in the table but may not be among the rows of the list. The place is
    // negative then, and the current row does not change.
    const int at = debtors::receiptPlace(ReceiptsList, recNo);
    if (at >= 0)
        ReceiptsList.moveTo(at);
}

// ---- actions

void TLQClientPaytoDepositForm::AddClick()
{
    // The handler repeats the conditions of its button, since it may be called in other ways than
    // by a click.
    if (!m_tablesOpen || m_mode != RecordMode::Browsing)
        return;
    bCrRed = false;
    setMode(RecordMode::Adding);
    showLabels(false);
    // The panel still holds the receipt last browsed. Emptying it keeps those values out of the
    // new one.
    clearEntries();
    applyState();
    PayerEdit->setFocus();
}

void TLQClientPaytoDepositForm::EditClick()
{
    // Returns without a message when the receipt is a redemption or its GST has been calculated.
    // The Edit button does not reflect the GST case.
    if (m_mode != RecordMode::Browsing || bCrRed || currentRecNo() == 0 || bGSTCalc)
        return;
    // A receipt put into the deposit stays as it went in.
    if (shownIsDeposited())
        return;
    fCurrentAmount = ReceiptsList.num(QStringLiteral("AMOUNT"));
    // Must be taken before the mode becomes Editing, because from then on lookUpPayer compares the
    // payer box with it and restores it.
    sOldCode = ReceiptsList.str(QStringLiteral("CLICODE"));
    sOldSrchCode = ReceiptsList.str(QStringLiteral("REF"));
    setMode(RecordMode::Editing);
    // The stored receipt is taken as valid to begin with, so that it can be saved with only its
    // notes or date changed. Later look-ups may withdraw this.
    setValid(true);
    InvoiceEdit->setFocus();
}

void TLQClientPaytoDepositForm::SaveClick()
{
    if (m_mode == RecordMode::Browsing)
        return;
    if (InvoiceEdit->text().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("An invoice number is required."), 1);
        return;
    }
    // The tests after this point do not stop at the first failure, so the user is told of a wrong
    // code and a missing amount in one attempt.
    bool refused = false;
    if (!bValidEntry) {
        ui::warning(QStringLiteral("Must enter an existing client code!"));
        refused = true;
    }
    if (AmountEdit->text().trimmed().isEmpty()) {
        ui::warning(QStringLiteral("Must enter a payment amount!"));
        refused = true;
    } else if (money::cents(ui::numberOrZero(AmountEdit->text())) == 0) {
        ui::warning(QStringLiteral("Payment amount cannot be 0!"));
        refused = true;
    }
    if (refused)
        return;

    debtors::ReceiptInput in;
    in.kind = isRefund() ? debtors::ReceiptKind::SupplierRefund : debtors::ReceiptKind::CustomerPayment;
    in.payerCode = PayerEdit->text();
    in.invoiceNo = InvoiceEdit->text();
    in.acctCode = AcctEdit->text();
    in.date = DateTimePicker1->date();
    in.amount = ui::numberOrZero(AmountEdit->text());
    in.gst = ui::numberOrZero(TaxEdit->text());
    in.zeroRated = ZeroRatedCheck->isChecked();
    in.narrative = NotesEdit->text();
    const int method = PayMethodCombo->currentIndex();
    // The redemption method is passed on as an empty code instead of its own. An index outside the
    // list, such as -1 for no selection, also gives an empty code, because value() does not fail
    // there.
    in.payMethod = method == data::receiptPayMethodPosition(data::kCreditRedemption)
                       ? QString()
                       : data::receiptPayMethodCodes().value(method);
    // The job goes along only for customer payments. The link is the job number, a backslash and
    // the account's link code: job J100 with link code 7 gives J100\7.
    if (bForJob && !isRefund()) {
        in.jobNo = m_jobNo;
        in.jobLink = m_jobNo + QLatin1Char('\\') + sLinkCode;
    }
    const bool adding = m_mode == RecordMode::Adding;
    qint64 recNo = 0;
    // Record number 0 asks for a new receipt, and any other number for a change to that one. The
    // number written comes back in recNo, which lets refreshAt return to the receipt.
    const debtors::Outcome saved = debtors::saveReceipt(ReceiptsList.database(), iCoyCode, adding ? 0 : currentRecNo(), in,
                                                        debtors::EditNumbering::KeepNumber, &recNo);
    // On failure the mode and all entries are kept, so the user can correct them and save again. A
    // set error is shown as an error, and a refusal without one as a warning.
    if (!saved) {
        if (saved.error.isSet())
            ui::error(saved.text(), 1);
        else
            ui::warning(saved.text(), saved.beeps);
        return;
    }
    sOldSrchCode.clear();
    sOldCode.clear();
    // Must precede refreshAt: the display it ends with would otherwise run in Adding or Editing
    // and put the due amount over the amount just saved.
    setMode(RecordMode::Browsing);
    refreshAt(recNo);
    computeTotal();
}

void TLQClientPaytoDepositForm::CancelClick()
{
    if (m_mode == RecordMode::Browsing)
        return;
    // Nothing has been written before SaveClick, so cancelling only drops the remembered codes and
    // reads the current row back into the boxes.
    sOldSrchCode.clear();
    sOldCode.clear();
    setMode(RecordMode::Browsing);
    displayReceipt();
}

void TLQClientPaytoDepositForm::DeleteClick()
{
    if (m_mode != RecordMode::Browsing || bCrRed)
        return;
    const qint64 recNo = currentRecNo();
    if (recNo == 0) {
        ui::warning(QStringLiteral("Nothing to delete."));
        return;
    }
    // Read from the current row and answered with a message, as is the deposited case below, so
    // the user learns why the receipt stays.
    if (ReceiptsList.integer(QStringLiteral("GSTCALC")) != 0) {
        ui::showMessage(QStringLiteral("Cannot delete. G.S.T. has been calculated."), 1);
        return;
    }
    if (shownIsDeposited()) {
        ui::showMessage(QStringLiteral("Cannot delete...has been deposited!"));
        return;
    }
    if (!ui::confirm(QStringLiteral("Delete this payment?")))
        return;
    const debtors::Outcome deleted = debtors::deleteReceipt(ReceiptsList.database(), iCoyCode, recNo);
    if (!deleted) {
        if (deleted.error.isSet())
            ui::error(deleted.text(), 1);
        else
            ui::warning(deleted.text(), deleted.beeps);
        return;
    }
    // The deleted receipt can no longer be found, so 0 is passed and refreshAt falls back on the
    // old place in the list.
    refreshAt(0);
    computeTotal();
}

void TLQClientPaytoDepositForm::DepositClick()
{
    const qint64 recNo = currentRecNo();
    // A receipt may go into the deposit once only; shownIsDeposited stops a second press on the
    // same row.
    if (m_mode != RecordMode::Browsing || recNo == 0 || bCrRed || shownIsDeposited())
        return;
    // The keys identify the deposit the receipt is linked to, and must have been set in the form
    // before this is called.
    payments::DepositKeys keys;
    keys.bankLinkNo = sBnkLinkNo;
    keys.bnkTrnLnk = sBnkTrnLnk;
    keys.tranNum = sTranNum;
    keys.acctNo = sAcctNo;
    payments::DepositedReceipt deposited;
    const payments::Outcome done = payments::depositReceiptInto(ReceiptsList.database(), iCoyCode, recNo, keys, &deposited);
    if (!done) {
        ui::showMessage(done.text(), done.beeps);
        return;
    }
    // The totals grow only after the link has succeeded, and are rounded to cents at each step so
    // that binary fractions do not build up. For example 100.10 and then 50.25 gives 150.35.
    dTotalDeposit = money::roundCents(dTotalDeposit + deposited.amount);
    dTotalGST = money::roundCents(dTotalGST + deposited.gst);
    TotalDepositLabel->setText(ui::numberText(dTotalDeposit));
    // From here on closing the window counts as finishing, because closeEvent tests this flag.
    bUpdated = true;
    depositedReceipts << recNo;
    // A line number of 0 means there is no journal line to hand on, so it is left out of the list.
    if (deposited.lineRecNo != 0)
        depositedLines << deposited.lineRecNo;
    applyState();
}

// ---- pickers

void TLQClientPaytoDepositForm::PayerBtnClick()
{
    const bool choosing = m_mode != RecordMode::Browsing;
    if (!isRefund()) {
        TClientListForm picker(this);
        picker.iCoyCode = iCoyCode;
        picker.SelectButton->setEnabled(choosing);
        // The chosen code goes in through the box, so the look-ups run just as for typed text.
        // Cancelling the picker leaves the payer as it was.
        if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
            PayerEdit->setText(picker.CodeHolder);
        return;
    }
    TSupplierViewForm picker(this);
    picker.iCoyNo = iCoyCode;
    picker.setWindowTitle((choosing ? QStringLiteral("View/Select Suppliers for : ") : QStringLiteral("View Suppliers for : "))
                          + m_busName);
    picker.allowSelect(choosing);
    if (ui::runModal(&picker) == ui::mrOk && choosing)
        PayerEdit->setText(picker.sSelCode);
}

void TLQClientPaytoDepositForm::InvoiceBtnClick()
{
    const QString payer = PayerEdit->text().trimmed();
    // Both pickers list the documents of one payer, so a code is required before either can open.
    if (payer.isEmpty()) {
        ui::showMessage(QStringLiteral("Please select a valid client or supplier code."), 1);
        return;
    }
    const bool choosing = m_mode != RecordMode::Browsing;
    if (!isRefund()) {
        TClientInvoiceListForm picker(this);
        picker.iCoyCode = QString::number(iCoyCode);
        picker.sCliCode = payer;
        picker.setWindowTitle(QStringLiteral("Invoice list for :  ") + payer + QLatin1Char(' ') + PayerNameLabel->text());
        picker.BitBtn1->setEnabled(choosing);
        if (ui::runModal(&picker) == ui::mrOk && !picker.CodeHolder.isEmpty())
            InvoiceEdit->setText(picker.CodeHolder);
        return;
    }
    TSupplierChargesForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.sSuppCoy = data::suppCoyKey(iCoyCode, payer);
    picker.BitBtn1->setVisible(choosing);
    // An empty sInvSupCoy is taken as no charge chosen, even when the picker ends with OK. What
    // goes into the box is the supplier's invoice number, and lookUpInvoice builds the full key
    // from it again.
    if (ui::runModal(&picker) == ui::mrOk && !picker.sInvSupCoy.isEmpty())
        InvoiceEdit->setText(picker.sSuppInv);
}

void TLQClientPaytoDepositForm::AcctBtnClick()
{
    TAcctsListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.sTranType = QStringLiteral("INC");
    // The list can be viewed in any mode, but an account can be picked only during an entry.
    picker.BitBtn1->setEnabled(m_mode != RecordMode::Browsing);
    // The code enters through the box, so lookUpAccount and then computeTax follow from its
    // change.
    if (ui::runModal(&picker) == ui::mrOk)
        AcctEdit->setText(picker.CodeHolder);
}
