/*
 * Runs a window that lists a company's receipts and adds, edits, deletes, banks and prints them.
 * One panel of boxes serves both display and entry: displayReceipt fills it from the current row,
 * and text changes run the look-ups that set bValidEntry, which gates Save. setMode switches
 * between browsing, adding and editing, and applyState turns the mode and row flags into enabled
 * controls. While m_displaying is set, the look-ups ignore changes made by code. openTables must
 * succeed before formActivate shows the first receipt, and a save or delete ends by rereading the
 * list and the total.
 */
#include "Payments.h"

#include "CoyUnpaidInvList.h"
#include "InvoiceGst.h"
#include "PaymentsList.h"
#include "ReceiptLists.h"

#include "banking/BankPayment.h"
#include "company/AcctsList.h"
#include "company/LQCashAccount.h"
#include "creditors/CreditorRecords.h"
#include "creditors/SupplierCharges.h"
#include "creditors/SupplierView.h"
#include "customers/ClientList.h"
#include "data/CashJournal.h"
#include "data/CompanyKeys.h"
#include "data/CompanyName.h"
#include "data/CreditorKeys.h"
#include "data/CustomerKeys.h"
#include "data/DebtorKeys.h"
#include "data/InvoiceKeys.h"
#include "documents/PayRecpt.h"
#include "invoicing/LQInvLst.h"
#include "platform/db/Query.h"
#include "platform/money/Money.h"
#include "platform/report/Preview.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/StatusBar.h"

#include <QGridLayout>
#include <QKeyEvent>

using ui::RecordMode;

namespace {

// Identifies the preview as well as naming it: ReceiptClick gives it to the receipt, and the
// checks on closing, exiting and printing again look for an open preview under it.
const QString kPreviewCaption = QStringLiteral("Payments");

// Shared by the grid rows and the legend under the grid, so the two cannot drift apart.
QColor depositedColour() { return QColor(Qt::yellow); }

// A read-only box in yellow, whatever the look of read-only boxes.
void makeYellow(QLineEdit *box)
{
    box->setReadOnly(true);
    box->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; color: black; }"));
}

}  // namespace

// Builds the controls first and connects their signals near the end, so that filling combos and
// captions here starts no look-up. setMode comes last because applyState, which it calls, touches
// controls from the whole window.
TPaymentsForm::TPaymentsForm(QWidget *parent)
    : ui::Form(parent), PaymentsList(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Customer payments for :  "));
    setHelpContext(690);
    setBackground(ui::colours::darkSeaGreen());
    resize(1010, 690);

    auto *searchRow = addRow();
    SrchInvEdit = addEdit(searchRow, QStringLiteral("Search for invoice :"), QStringLiteral("SrchInvEdit"));
    SrchInvEdit->setMaxLength(20);
    SrchLabel = addLabel(searchRow, {}, QStringLiteral("SrchLabel"));
    searchRow->addStretch();

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    const QString amount = QStringLiteral("0.00");
    DBGrid1->addColumn(QStringLiteral("Name"), QStringLiteral("FULLNAME")).width(170);
    DBGrid1->addColumn(QStringLiteral("Invoice no."), QStringLiteral("INVOICENO")).width(120).minWidth(120).widening();
    DBGrid1->addColumn(QStringLiteral("Payment Date"), QStringLiteral("PAY_DATE")).mask(QStringLiteral("dd mmm yyyy")).width(100).minWidth(80).widening();
    DBGrid1->addColumn(QStringLiteral("Amount paid"), QStringLiteral("AMOUNT")).mask(amount).width(90);
    DBGrid1->addColumn(QStringLiteral("Due amount"), QStringLiteral("INVAMOUNT")).mask(amount).width(90);
    DBGrid1->addColumn(QStringLiteral("Narrative"), QStringLiteral("NARRATIVE")).width(300).minWidth(300).widening();
    DBGrid1->addColumn(QStringLiteral("Pay Method"), QStringLiteral("PAYMETHOD")).width(80);
    DBGrid1->setPagedQuery(&PaymentsList);
    // The colour comes from the row being painted, not from the current one, so each receipt shows
    // its own deposited state.
    DBGrid1->setRowBackground([](const ui::RowView &row) {
        return row.integer(QStringLiteral("DEPOSITED")) != 0 ? depositedColour() : ui::colours::moneyGreen();
    });

    auto *totals = addRow();
    DepositedLegend = addLabel(totals, QStringLiteral("Deposited "), QStringLiteral("DepositedLegend"));
    // A QLabel does not paint its own background by default; without this the yellow of the legend
    // would not show.
    DepositedLegend->setAutoFillBackground(true);
    QPalette legend = DepositedLegend->palette();
    legend.setColor(QPalette::Window, depositedColour());
    legend.setColor(QPalette::WindowText, Qt::black);
    DepositedLegend->setPalette(legend);
    totals->addStretch();
    addLabel(totals, QStringLiteral("Total Payments :"));
    TotalLabel = addLabel(totals, {}, QStringLiteral("TotalLabel"));
    TotalLabel->setMinimumWidth(100);

    auto *buttons = addRow();
    AddBtn = addButton(buttons, QStringLiteral("Add F2"), QStringLiteral("AddBtn"), [this] { AddClick(); });
    EditBtn = addButton(buttons, QStringLiteral("Edit F3"), QStringLiteral("EditBtn"), [this] { EditClick(); });
    DeleteBtn = addButton(buttons, QStringLiteral("Delete F6"), QStringLiteral("DeleteBtn"), [this] { DeleteClick(); });
    DepositBtn = addButton(buttons, QStringLiteral("Deposit Alt + F2"), QStringLiteral("DepositBtn"), [this] { DepositClick(); });
    DepositBtn->setToolTip(QStringLiteral("Deposit payment"));
    ReceiptBtn = addButton(buttons, QStringLiteral("Receipt"), QStringLiteral("ReceiptBtn"), [this] { ReceiptClick(); });
    ReceiptBtn->setToolTip(QStringLiteral("Print a receipt for the current payment"));
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { ExitClick(); });

    auto *bar = addRow();
    NewAcctBtn = addButton(bar, QStringLiteral("New account"), QStringLiteral("NewAcctBtn"), [this] { NewAcctClick(); });
    UnpaidBtn = addButton(bar, QStringLiteral("Unpaid invoice  list"), QStringLiteral("UnpaidBtn"), [this] { UnpaidClick(); });
    CustListBtn = addButton(bar, QStringLiteral("Customer list"), QStringLiteral("CustListBtn"), [this] { CustListClick(); });
    PayListBtn = addButton(bar, QStringLiteral("Payments by  customer"), QStringLiteral("PayListBtn"), [this] { PayListClick(); });
    bar->addStretch();

    // ---- the receipt panel
    DetailsPanel = addGroup(QStringLiteral("  Maintain payment "), QStringLiteral("DetailsPanel"));
    auto *grid = new QGridLayout;
    boxOf(DetailsPanel)->addLayout(grid);
    // The two helpers below capture this counter by reference: caption fills column 0 and cells
    // column 1 of the current row. Each pair must be followed by ++row, or the next pair lands in
    // the same grid cells.
    int row = 0;
    const auto caption = [&](const QString &text, const QString &name) {
        auto *label = new QLabel(text);
        label->setObjectName(name);
        grid->addWidget(label, row, 0);
        return label;
    };
    const auto cells = [&]() {
        auto *line = new QHBoxLayout;
        grid->addLayout(line, row, 1);
        return line;
    };

    // The order of the two captions must agree with CustomerPayment and SupplierRefund, since
    // isRefund and displayReceipt compare the item index with them.
    TypeGroup = addRadioGroup(nullptr, QStringLiteral("  Type  "), QStringLiteral("TypeGroup"),
                              {QStringLiteral("Customer payment"), QStringLiteral("Supplier refund")});
    TypeGroup->setColumns(2);
    grid->addWidget(TypeGroup, row++, 1);

    PayerCaption = caption(QStringLiteral("Paid by :"), QStringLiteral("PayerCaption"));
    auto *payer = cells();
    PayerEdit = add(payer, {}, QStringLiteral("PayerEdit"), new QLineEdit);
    PayerEdit->setMaxLength(11);
    PayerBtn = addButton(payer, QStringLiteral("..."), QStringLiteral("PayerBtn"), [this] { PayerBtnClick(); });
    PayerBtn->setToolTip(QStringLiteral("Find payee - client or supplier"));
    PayerNameLabel = addLabel(payer, {}, QStringLiteral("PayerNameLabel"));
    payer->addStretch();
    ++row;

    InvoiceCaption = caption(QStringLiteral("Invoice :"), QStringLiteral("InvoiceCaption"));
    auto *invoice = cells();
    InvoiceEdit = add(invoice, {}, QStringLiteral("InvoiceEdit"), new QLineEdit);
    InvoiceEdit->setMaxLength(20);
    InvoiceBtn = addButton(invoice, QStringLiteral("..."), QStringLiteral("InvoiceBtn"), [this] { InvoiceBtnClick(); });
    InvDescLabel = addLabel(invoice, {}, QStringLiteral("InvDescLabel"));
    invoice->addStretch();
    ++row;

    AmountDueCaption = caption(QStringLiteral("Amount due :"), QStringLiteral("AmountDueCaption"));
    auto *due = cells();
    AmountDueEdit = add(due, {}, QStringLiteral("AmountDueEdit"), new QLineEdit);
    AmountDueEdit->setMaxLength(16);
    makeYellow(AmountDueEdit);
    due->addStretch();
    ++row;

    caption(QStringLiteral("Account :"), QStringLiteral("AcctCaption"));
    auto *acct = cells();
    AcctEdit = add(acct, {}, QStringLiteral("AcctEdit"), new QLineEdit);
    AcctEdit->setMaxLength(25);
    AcctBtn = addButton(acct, QStringLiteral("..."), QStringLiteral("AcctBtn"), [this] { AcctBtnClick(); });
    AcctDescLabel = addLabel(acct, {}, QStringLiteral("AcctDescLabel"));
    acct->addStretch();
    ++row;

    caption(QStringLiteral("Date :"), QStringLiteral("DateCaption"));
    auto *date = cells();
    DateTimePicker1 = add(date, {}, QStringLiteral("DateTimePicker1"), new ui::DateEdit);
    DateTimePicker1->setMask(ui::longDateMask());
    date->addStretch();
    ++row;

    AmountCaption = caption(QStringLiteral("Amount  :"), QStringLiteral("AmountCaption"));
    auto *money = cells();
    AmountEdit = add(money, {}, QStringLiteral("AmountEdit"), new ui::NumberEdit);
    AmountEdit->limitToAmounts();
    AmountEdit->setAlignment(Qt::AlignCenter);
    TaxCaption = addLabel(money, QStringLiteral("Tax :"), QStringLiteral("TaxCaption"));
    TaxEdit = add(money, {}, QStringLiteral("TaxEdit"), new ui::NumberEdit);
    TaxEdit->limitToAmounts();
    TaxEdit->setAlignment(Qt::AlignCenter);
    money->addStretch();
    ++row;

    caption(QStringLiteral("Pay Method :"), QStringLiteral("PayMethodCaption"));
    auto *method = cells();
    PayMethodCombo = add(method, {}, QStringLiteral("PayMethodCombo"), new QComboBox);
    // The combo holds names only. displayReceipt and SaveClick turn a position into a pay method
    // code and back, so the items must keep the order of the code list: no sorting, and no extra
    // entry in front.
    PayMethodCombo->addItems(data::receiptPayMethodNames());
    PayMethodCombo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ZeroRatedCheck = add(method, {}, QStringLiteral("ZeroRatedCheck"), new QCheckBox(QStringLiteral("Zero rated supplies")));
    method->addStretch();
    ++row;

    caption(QStringLiteral("Narrative :"), QStringLiteral("NarrCaption"));
    auto *narr = cells();
    NarrEdit = add(narr, {}, QStringLiteral("NarrEdit"), new QLineEdit);
    NarrEdit->setMaxLength(100);
    ++row;

    JobGroup = addGroup(QStringLiteral("  Payment is for job   "), QStringLiteral("JobGroup"), nullptr);
    auto *job = addRow(boxOf(JobGroup));
    JobEdit = addEdit(job, QStringLiteral("Job card : "), QStringLiteral("JobEdit"));
    JobEdit->setMaxLength(20);
    JobEdit->setReadOnly(true);
    JobDescLabel = addLabel(job, {}, QStringLiteral("JobDescLabel"));
    job->addStretch();
    // The job box is hidden for receipts without a job. Keeping its room stops the rows below it
    // from jumping each time lookUpInvoice shows or hides it.
    QSizePolicy keepRoom = JobGroup->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    JobGroup->setSizePolicy(keepRoom);
    grid->addWidget(JobGroup, row++, 1);

    auto *states = new QHBoxLayout;
    grid->addLayout(states, row++, 1);
    DepositStateLabel = addLabel(states, {}, QStringLiteral("DepositStateLabel"));
    QPalette green = DepositStateLabel->palette();
    green.setColor(QPalette::WindowText, QColor(0, 128, 0));
    DepositStateLabel->setPalette(green);
    QFont bold = DepositStateLabel->font();
    bold.setBold(true);
    DepositStateLabel->setFont(bold);
    GSTStateLabel = addLabel(states, {}, QStringLiteral("GSTStateLabel"));
    states->addStretch();
    SaveBtn = addButton(states, QStringLiteral("Save F4"), QStringLiteral("SaveBtn"), [this] { SaveClick(); });
    CancelBtn = addButton(states, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { CancelClick(); });
    grid->setColumnStretch(1, 1);

    statusBar()->addPanel(200);
    statusBar()->addPanel();
    statusBar()->showClock(1, QStringLiteral("d mmmm yyyy"));

    highlightOnFocus({SrchInvEdit, PayerEdit, InvoiceEdit, AcctEdit, DateTimePicker1, AmountEdit, TaxEdit, NarrEdit});
    // The condition is tested when a close is tried, so a half-entered receipt must be saved or
    // cancelled first.
    refuseCloseWhile([this] { return m_mode != RecordMode::Browsing; }, QStringLiteral("Complete edits, or Cancel!"),
                     ui::MsgKind::Warning);

    // The keys act whatever the state of the buttons, within their own conditions.
    const auto browsing = [this] { return m_mode == RecordMode::Browsing; };
    // F2 has no redemption test, unlike F3 and F6, because a new receipt does not touch the row
    // shown and AddClick resets bCrRed itself.
    bindKey(Qt::Key_F2, [this, browsing] {
        if (browsing())
            AddClick();
    });
    bindKey(Qt::Key_F3, [this, browsing] {
        if (browsing() && !bCrRed)
            EditClick();
    });
    bindKey(Qt::Key_F6, [this, browsing] {
        if (browsing() && !bCrRed)
            DeleteClick();
    });
    // F4 looks at the mode alone, not at bValidEntry as the Save button does, which is why
    // SaveClick tests the entry again.
    bindKey(Qt::Key_F4, [this, browsing] {
        if (!browsing())
            SaveClick();
    });
    bindKey(Qt::Key_F5, [this, browsing] {
        if (!browsing())
            CancelClick();
    });

    // Follows the grid while browsing. The mode test keeps a move of the list from overwriting
    // boxes that are being filled in.
    connect(&PaymentsList, &db::PagedQuery::afterScroll, this, [this] {
        if (m_mode == RecordMode::Browsing && m_tablesOpen)
            displayReceipt();
    });
    connect(SrchInvEdit, &QLineEdit::textChanged, this, [this] { searchChanged(); });
    // The type decides whether the payer is a customer or a supplier, and the invoice is found by
    // a key that includes the payer, so both are looked up again, here and after a change of
    // payer.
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
        // Looks the account up first, because computeTax uses the GST flag and business percentage
        // that it sets. The tax box is shut for a deposited or GST-settled receipt, and the test
        // on it keeps the stored tax of such a receipt unchanged.
        lookUpAccount();
        if (!m_displaying && !bBrowsing && TaxEdit->isEnabled())
            computeTax();
    });
    connect(ZeroRatedCheck, &QCheckBox::toggled, this, [this] {
        if (!m_displaying && !bBrowsing && TaxEdit->isEnabled())
            computeTax();
    });
    connect(AmountEdit, &QLineEdit::textChanged, this, [this] { amountChanged(); });
    connect(PayMethodCombo, &QComboBox::currentIndexChanged, this, [this] { payMethodChosen(); });
    setMode(RecordMode::Browsing);
}

// ---- opening

void TPaymentsForm::formShow() { openTables(); }

// Each early return leaves m_tablesOpen false. formActivate then reports the failure, and
// applyState keeps Add and Edit shut.
void TPaymentsForm::openTables()
{
    const db::Database db = PaymentsList.database();
    m_tablesOpen = false;
    if (!db.isOpen())
        return;
    // Every table the window reads or posts, in the order it opens them.
    for (const char *table : {"LQCNTRL", "CLIENTS", "TRANJOU", "CLIJOBS", "CLILEDG", "DEBTORS", "LQACCDET", "LQACTTR",
                              "LQINVOICE", "LQSUPP", "CREDITORS", "LQCOY"})
        if (!db.tableExists(QString::fromLatin1(table)))
            return;
    debtors::readReceiptsList(PaymentsList, iCoyCode);
    if (!PaymentsList.isOpen())
        return;
    // The first activation shows the receipt reached.
    PaymentsList.last();
    // Set after the move to the last row: the afterScroll handler tests this flag, and would
    // otherwise display the receipt before formActivate has read the company's GST settings.
    m_tablesOpen = true;
}

// Does its work on the first activation only. Coming back to the window later, after a picker for
// example, must not set Browsing mode again, as that would drop a receipt being entered.
void TPaymentsForm::formActivate(bool first)
{
    if (!first)
        return;
    if (!m_tablesOpen) {
        ui::error(tablesFailedText(), 1);
        return;
    }
    const db::Database db = PaymentsList.database();
    m_busName = data::companyName(db, iCoyCode).value_or(QString());
    db::Query coy(db, QStringLiteral("SELECT BUSCODE, BUSNAME, GSTENABLED, GSTPERCENT, GSTTYPE FROM LQCNTRL "
                                     "WHERE COYCODE = :iCoyCode ORDER BY ROWID LIMIT 1"));
    coy.bind(QStringLiteral("iCoyCode"), iCoyCode);
    if (coy.open() && !coy.isEmpty()) {
        setWindowTitle(QStringLiteral("Customer payments for :  ") + coy.str(QStringLiteral("BUSCODE")) + QLatin1Char(' ')
                       + coy.str(QStringLiteral("BUSNAME")));
        bGSTEnabled = coy.integer(QStringLiteral("GSTENABLED")) == 1;
        // With GST switched off the rate is held at 0, whatever percentage is stored, and
        // computeTax then does not go on to the invoice's own GST.
        dGSTPercent = bGSTEnabled ? coy.num(QStringLiteral("GSTPERCENT")) : 0.0;
        sGSTType = coy.str(QStringLiteral("GSTTYPE"));
    }
    fGrandTotal = 0.0;
    SrchLabel->clear();
    setMode(RecordMode::Browsing);
    displayReceipt();
    computeTotal();
}

bool TPaymentsForm::formCanClose()
{
    if (report::previewIsOpen(kPreviewCaption)) {
        ui::showMessage(QStringLiteral("The preview is still active.  Close it."), 2);
        return false;
    }
    return true;
}

void TPaymentsForm::keyPressEvent(QKeyEvent *event)
{
    // Alt+F2 deposits the receipt shown; it never starts a new one.
    if (event->key() == Qt::Key_F2 && (event->modifiers() & Qt::AltModifier)) {
        if (m_mode == RecordMode::Browsing && !bCrRed)
            DepositClick();
        // Accepted even when nothing could be deposited, so the key press is not passed on and
        // taken for a plain F2.
        event->accept();
        return;
    }
    ui::Form::keyPressEvent(event);
}

// ---- state

bool TPaymentsForm::isRefund() const { return TypeGroup->itemIndex() == SupplierRefund; }

// Returns 0 for a closed or empty list. The callers use that as their test for "no receipt", so a
// real record must not carry RECNO 0.
qint64 TPaymentsForm::currentRecNo() const
{
    return PaymentsList.isOpen() && !PaymentsList.isEmpty() ? PaymentsList.integer(QStringLiteral("RECNO")) : 0;
}

// The one place where the mode changes. The three flags mirror it and exactly one of them is true.
// applyState runs last because it reads them.
void TPaymentsForm::setMode(RecordMode mode)
{
    m_mode = mode;
    bBrowsing = mode == RecordMode::Browsing;
    bAppending = mode == RecordMode::Adding;
    bEditing = mode == RecordMode::Editing;
    statusBar()->setText(0, bAppending ? QStringLiteral("Adding data")
                            : bEditing ? QStringLiteral("Editing")
                                       : QStringLiteral("Browsing"));
    applyState();
}

// Records the outcome of a check and updates Save at once, so the look-ups need not run the whole
// of applyState for it. While browsing, Save stays shut even for a valid entry.
void TPaymentsForm::setValidEntry(bool valid)
{
    bValidEntry = valid;
    SaveBtn->setEnabled(!bBrowsing && bValidEntry);
}

// Works out the state afresh from the flags and the current row, so it can be called as often as
// needed. Code that changes bCanEdit, bCanEditRec, bCanDelete or bCrRed must call it afterwards,
// directly or through setMode, for the controls to follow.
void TPaymentsForm::applyState()
{
    // Tested before DEPOSITED is read, so that no field is asked for when the list has no current
    // row.
    const bool hasRow = currentRecNo() != 0;
    const bool deposited = hasRow && PaymentsList.integer(QStringLiteral("DEPOSITED")) != 0;
    AddBtn->setEnabled(bBrowsing && bCanEdit && m_tablesOpen);
    EditBtn->setEnabled(bBrowsing && bCanEdit && !bCrRed && m_tablesOpen);
    DeleteBtn->setEnabled(bBrowsing && bCanDelete && !bCrRed && hasRow);
    DepositBtn->setEnabled(bBrowsing && hasRow && !deposited && !bCrRed);
    ReceiptBtn->setEnabled(bBrowsing);
    SaveBtn->setEnabled(!bBrowsing && bValidEntry);
    CancelBtn->setEnabled(!bBrowsing);
    // The lists can be opened while browsing and while adding; they are shut only during an edit.
    for (QWidget *w : std::initializer_list<QWidget *>{NewAcctBtn, UnpaidBtn, CustListBtn, PayListBtn})
        w->setEnabled(!bEditing);
    DBGrid1->setEnabled(bBrowsing);
    SrchInvEdit->setEnabled(bBrowsing);
    ExitBtn->setEnabled(true);

    // The hidden panel still holds the current receipt. EditClick starts from those boxes without
    // filling them again, and ReceiptClick reads the payer and invoice from them.
    DetailsPanel->setVisible(!bBrowsing);
    // A closed customer takes no receipts: its boxes stay shut.
    const bool open = !bBrowsing && bCanEdit;
    // The payer can be typed only for a new receipt. A closed customer shuts this box too, but the
    // picker button stays open: choosing another customer runs lookUpPayer, which sets bCanEdit
    // again.
    PayerEdit->setEnabled(open && bAppending);
    for (QWidget *w : std::initializer_list<QWidget *>{InvoiceEdit, TypeGroup, ZeroRatedCheck, AcctEdit, PayMethodCombo,
                                                       NarrEdit})
        w->setEnabled(open);
    // For a receipt already deposited or counted for GST, bCanEditRec is false and the amount, tax
    // and date are fixed. Its invoice, account, pay method and narrative remain open to an edit.
    for (QWidget *w : std::initializer_list<QWidget *>{AmountEdit, TaxEdit, DateTimePicker1})
        w->setEnabled(open && (bAppending || bCanEditRec));
    // The pickers beside the boxes stay available to look with.
    for (QWidget *w : std::initializer_list<QWidget *>{PayerBtn, InvoiceBtn, AcctBtn})
        w->setEnabled(!bBrowsing);
}

void TPaymentsForm::showLabels(bool redemption)
{
    InvoiceCaption->setText(redemption ? QStringLiteral("Credit note:") : QStringLiteral("Invoice :"));
    PayerCaption->setText(redemption ? QStringLiteral("Customer:") : QStringLiteral("Paid by :"));
    AmountCaption->setText(redemption ? QStringLiteral("Redemption value :") : QStringLiteral("Amount  :"));
    AmountDueCaption->setText(redemption ? QStringLiteral("Balance to redeem:") : QStringLiteral("Amount due :"));
    for (QWidget *w : std::initializer_list<QWidget *>{AcctBtn, AcctDescLabel, GSTStateLabel, DepositStateLabel,
                                                       TypeGroup, ZeroRatedCheck})
        w->setVisible(!redemption);
    // Tax is shown only when the account is subject to GST and has a business share. An account at
    // 0 percent business therefore hides the tax boxes even if GST applies to it.
    const bool taxShown = !redemption && bGSTApplies && dBusPercent > 0;
    TaxCaption->setVisible(taxShown);
    TaxEdit->setVisible(taxShown);
}

// Empties the boxes without running the look-ups. What those would have set, such as the account's
// GST flag and percentage and the job link, must therefore be reset by hand here.
void TPaymentsForm::clearReceipt()
{
    m_displaying = true;
    TypeGroup->setItemIndex(CustomerPayment);
    PayerEdit->clear();
    PayerNameLabel->clear();
    InvoiceEdit->clear();
    InvDescLabel->clear();
    AcctEdit->clear();
    AcctDescLabel->clear();
    bGSTApplies = false;
    dBusPercent = 0.0;
    NarrEdit->clear();
    DateTimePicker1->setDate(QDate::currentDate());
    AmountEdit->setText(QStringLiteral("00.00"));
    TaxEdit->setText(QStringLiteral("00.00"));
    PayMethodCombo->setCurrentIndex(0);
    AmountDueEdit->setText(ui::amountText(0.0));  // read-only: shown as amounts are
    DepositStateLabel->clear();
    GSTStateLabel->clear();
    ZeroRatedCheck->setChecked(false);
    JobEdit->clear();
    JobDescLabel->clear();
    m_jobLink.clear();
    m_displaying = false;
    // An empty panel is not a valid entry. Save stays shut until one of the look-ups or a non-zero
    // amount validates it.
    setValidEntry(false);
}

// Works in two passes: the boxes are filled with the handlers silenced, then each look-up runs
// once. With live handlers, setting the payer would look up the new payer together with the
// invoice number of the previous row.
void TPaymentsForm::displayReceipt()
{
    bCrRed = false;
    if (currentRecNo() == 0) {
        clearReceipt();
        bCanDelete = false;
        bCanEditRec = true;
        showLabels(false);
        applyState();
        return;
    }
    const auto value = [this](const char *field) { return PaymentsList.value(QLatin1String(field)); };
    m_displaying = true;
    // PAYEE decides the type before the look-ups run. A value other than the customer one is
    // treated as a supplier refund.
    TypeGroup->setItemIndex(value("PAYEE").toString() == data::kCustomerPayee ? CustomerPayment : SupplierRefund);
    PayerEdit->setText(value("CLICODE").toString());
    InvoiceEdit->setText(value("INVOICENO").toString());
    AcctEdit->setText(value("ACCTCODE").toString());
    NarrEdit->setText(value("NARRATIVE").toString());
    DateTimePicker1->setDate(value("PAY_DATE").toDate());
    AmountEdit->setValue(value("AMOUNT").toDouble());
    TaxEdit->setValue(value("GSTAMT").toDouble());
    const QString method = value("PAYMETHOD").toString().trimmed();
    // A code the list does not hold leaves the list where it was.
    if (const int at = data::receiptPayMethodPosition(method); at >= 0)
        PayMethodCombo->setCurrentIndex(at);
    bCrRed = method == data::kCreditRedemption;
    ZeroRatedCheck->setChecked(value("ZERORATED").toLongLong() != 0);
    m_displaying = false;

    // Each box's look-up as typed text runs it.
    lookUpPayer();
    // The callers reach this in Browsing mode. In that mode the look-ups fill in names and the
    // amount due but leave the stored amount, tax, zero rating and narrative as they were read
    // from the row.
    lookUpInvoice();
    lookUpAccount();
    amountChanged();

    const bool deposited = value("DEPOSITED").toLongLong() != 0;
    const bool settled = value("GSTCALC").toLongLong() != 0;
    bCanEditRec = !deposited && !settled;
    DepositStateLabel->setText(deposited ? QStringLiteral("Deposited") : QStringLiteral("Not deposited"));
    GSTStateLabel->setText(settled ? QStringLiteral("G.S.T. calculated.") : QStringLiteral("G.S.T. not calculated."));
    fCurrentAmount = 0.0;
    const auto line = debtors::receiptJournalLine(PaymentsList.database(), iCoyCode, value("REF").toString());
    bCashTranExists = line.has_value();
    // Delete follows what F6 and the routine allow: a receipt that is neither deposited nor in a
    // finalised return. (The line's own settled mark is no guide: the invoice and hybrid bases
    // write it settled at once, since the return counts the invoice.)
    bCanDelete = !deposited && !settled;
    // lookUpAccount returns before its own showLabels call when the receipt has no account code,
    // so the captions are set here for that case as well.
    showLabels(bCrRed);
    applyState();
}

// The sum is taken from the database for the whole company, not from the rows the paged list
// happens to hold. It must be called again after a receipt is added, changed or removed.
void TPaymentsForm::computeTotal()
{
    if (!PaymentsList.isOpen() || PaymentsList.isEmpty())
        fGrandTotal = 0.0;
    else
        fGrandTotal = debtors::receiptsTotal(PaymentsList.database(), iCoyCode);
    TotalLabel->setText(ui::numberText(fGrandTotal));
}

// Rereads the list and returns to the given receipt. If that is gone, it stays at the old place,
// held within the new list: at place 9 of 10 rows, with the last one deleted, min(9, 8) gives 8,
// the new last row. The place must be noted before the refresh.
void TPaymentsForm::refreshAt(qint64 recNo)
{
    const int place = PaymentsList.position();
    PaymentsList.refresh();
    const int at = debtors::receiptPlace(PaymentsList, recNo);
    if (at >= 0)
        PaymentsList.moveTo(at);
    else if (!PaymentsList.isEmpty())
        PaymentsList.moveTo(qMin(qMax(place, 0), PaymentsList.recordCount() - 1));
    // Called outright because an empty list makes no move, and the panel must still be cleared
    // then.
    displayReceipt();
}

// ---- look-ups

void TPaymentsForm::lookUpPayer()
{
    if (m_displaying)
        return;
    const QString code = PayerEdit->text().trimmed();
    if (code.isEmpty()) {
        PayerNameLabel->clear();
        return;
    }
    const db::Database db = PaymentsList.database();
    // Starts from "not valid" and is raised again only when the code is found, so an unknown code
    // shuts Save. bCanEdit starts from true, so the lock set by a closed customer ends when
    // another code is entered.
    setValidEntry(false);
    bCanEdit = true;
    if (!isRefund()) {
        const auto customer = debtors::findReceiptCustomer(db, iCoyCode, code);
        if (!customer) {
            PayerNameLabel->setText(QStringLiteral("Not found!"));
        } else {
            // A closed customer is still a code that exists, so the entry counts as valid. What
            // stops a receipt for him is bCanEdit, which shuts the boxes.
            setValidEntry(true);
            iPayRef = customer->payRef;
            if (!customer->canBill) {
                PayerNameLabel->setText(customer->fullName + QStringLiteral(" is closed."));
                bCanEdit = false;
            } else {
                PayerNameLabel->setText(customer->fullName);
            }
        }
    } else {
        const creditors::Supplier supplier = creditors::findSupplier(db, iCoyCode, code);
        PayerNameLabel->setText(supplier.found ? supplier.busName : QStringLiteral("Not found!"));
        setValidEntry(supplier.found);
    }
    // Needed because bCanEdit may have changed, and with it which boxes are open.
    applyState();
}

// Finds a customer's invoice, or a supplier's charge for a refund, from the number, the payer and
// the company. What it fills in depends on the mode: adding proposes an amount, and for an invoice
// a narrative too; editing takes over the invoice's zero rating; browsing only shows what was
// found.
void TPaymentsForm::lookUpInvoice()
{
    if (m_displaying)
        return;
    const QString invoiceNo = InvoiceEdit->text().trimmed();
    const QString payer = PayerEdit->text().trimmed();
    // Reset before the early returns below, so that the job of the previous invoice cannot be
    // saved with a receipt for another one.
    bForJob = false;
    m_jobLink.clear();
    JobGroup->setVisible(false);
    if (invoiceNo.isEmpty()) {
        InvDescLabel->clear();
        return;
    }
    if (payer.isEmpty()) {
        // Said while typing, beside the box, without waiting for an answer.
        if (bAppending)
            ui::hint(InvoiceEdit, QStringLiteral("Enter a client/supplier code."));
        return;
    }
    const db::Database db = PaymentsList.database();
    setValidEntry(false);
    if (isRefund()) {
        const auto charge = creditors::readCharge(db, data::invSupCoyKey(invoiceNo, payer, iCoyCode));
        if (!charge) {
            if (bAppending)
                ui::beep();
            InvDescLabel->setText(bAppending ? QStringLiteral("Charge does not belong to this supplier.")
                                             : QStringLiteral("Cannot find this charge!"));
            return;
        }
        setValidEntry(true);
        InvDescLabel->setText(charge->value(QStringLiteral("DESC")).toString());
        const auto num = [&](const char *field) { return charge->value(QLatin1String(field)).toDouble(); };
        // Debits raise the charge; payments and credits lower it. For example, 200 billed, 50
        // paid, 20 credited and 10 debited leaves 200 - 50 - 20 + 10 = 140.
        const double due = money::roundCents(num("AMOUNT") - num("AMTPAID") - num("TOTCREDIT") + num("TOTDEBIT"));
        AmountDueEdit->setText(ui::numberText(due));
        // Setting the amount also runs amountChanged, which checks it and works out the tax.
        if (bAppending)
            AmountEdit->setValue(due);
        return;
    }

    // While browsing the row's own keys name the invoice; while adding or editing, the boxes.
    const QString key = data::invoiceKey(invoiceNo, payer, iCoyCode);
    const auto invoice = debtors::findInvoice(db, key);
    if (!invoice) {
        if (bAppending)
            ui::beep();
        InvDescLabel->setText(bAppending ? QStringLiteral("Invoice does not belong to this client.")
                                         : QStringLiteral("Cannot find this invoice!"));
        return;
    }
    setValidEntry(true);
    const QString desc = invoice->value(QStringLiteral("DESC")).toString();
    InvDescLabel->setText(desc);
    if (bAppending)
        NarrEdit->setText(QStringLiteral("Payment for  ") + desc);
    // A receipt being entered follows its invoice. While browsing, the box must go on showing what
    // is stored with the receipt, which may differ.
    if (!bBrowsing)
        ZeroRatedCheck->setChecked(invoice->value(QStringLiteral("ZERORATED")).toLongLong() == 1);
    // Only an invoice that carries a job key is looked up as a job. If the card is not found,
    // bForJob stays false, the job box stays hidden and SaveClick passes no job.
    if (!invoice->value(QStringLiteral("CLIJOBCOY")).toString().trimmed().isEmpty()) {
        const auto job = debtors::findJobCard(db, invoice->value(QStringLiteral("CLIENTCOY")).toString(),
                                              invoice->value(QStringLiteral("CLIJOBNO")).toString());
        if (job) {
            bForJob = true;
            m_jobLink = job->value(QStringLiteral("CLIJOBLINK")).toString();
            JobEdit->setText(job->value(QStringLiteral("JOBNO")).toString());
            JobDescLabel->setText(job->value(QStringLiteral("DESC")).toString());
        }
    }
    JobGroup->setVisible(bForJob);

    const auto debtor = debtors::findDebtorRow(db, key);
    if (!debtor) {
        // Silent while browsing, since the message would otherwise interrupt each move onto such a
        // row in the grid.
        if (!bBrowsing)
            ui::showMessage(QStringLiteral("Could not find a debtors record for this invoice. Edit it in Client Billing to create."), 1);
        return;
    }
    const double due = debtors::receiptAmountDue(*debtor);
    AmountDueEdit->setText(ui::amountText(due));
    if (!bAppending)
        return;
    AmountEdit->setValue(due);
    // Compared in cents, so a residue such as 0.000001 counts as fully paid. Answering no empties
    // the panel but stays in Adding mode, ready for another payer.
    if (money::cents(due) == 0
        && !ui::confirm(QStringLiteral("Invoice ") + invoiceNo + QStringLiteral(" is fully paid. Continue?"), 1))
        clearReceipt();
}

void TPaymentsForm::lookUpAccount()
{
    if (m_displaying)
        return;
    const QString code = AcctEdit->text().trimmed();
    if (code.isEmpty()) {
        AcctDescLabel->clear();
        return;
    }
    setValidEntry(false);
    const auto account = data::findLedgerAccount(PaymentsList.database(), iCoyCode, code);
    if (!account) {
        AcctDescLabel->setText(QStringLiteral("Can not find this account!"));
        // An unknown account must not keep the GST settings of the one before it. Clearing them
        // hides the tax boxes and makes computeTax give zero.
        bGSTApplies = false;
        dBusPercent = 0.0;
        showLabels(bCrRed);
        return;
    }
    sLinkCode = data::journalLinkCode(*account, iCoyCode);
    iBranch = data::journalBranch(*account, iCoyCode);
    // Set before showLabels, which decides from these two values whether the tax boxes are
    // visible. The handler of AcctEdit calls computeTax straight afterwards with the same values.
    bGSTApplies = account->gstApplies;
    dBusPercent = data::businessPercent(*account);
    setValidEntry(true);
    AcctDescLabel->setText(creditors::accountShareText(*account));
    showLabels(bCrRed);
}

// Runs on each keystroke. An empty box or a number that does not parse yet changes nothing, so
// Save and the tax keep their last state until the text is complete.
void TPaymentsForm::amountChanged()
{
    if (m_displaying)
        return;
    const QString text = AmountEdit->text().trimmed();
    if (text.isEmpty())
        return;
    const auto amount = ui::parseNumber(text);
    if (!amount)
        return;  // not a whole number yet
    // Tested in cents, so an amount that is zero to the cent shuts Save and leaves the tax as it
    // was.
    if (money::cents(*amount) == 0) {
        setValidEntry(false);
        return;
    }
    setValidEntry(true);
    if (!bBrowsing)
        computeTax();
}

// Proposes the tax in order of precedence: zero for a zero-rated receipt or an account without
// GST, a rate-based proposal for a supplier refund or a company without a rate, and otherwise a
// share of the invoice's own GST. The result goes into TaxEdit, where the user can still change
// it.
void TPaymentsForm::computeTax()
{
    const double amount = AmountEdit->value();
    // The part of the amount that belongs to the business: 115.00 on an account at 60 percent
    // gives 69.00. At 0 percent or less it is 0, at 100 or more the whole amount.
    dBusAmount = dBusPercent <= 0 ? 0.0 : dBusPercent >= 100 ? money::roundCents(amount) : money::percentOf(amount, dBusPercent);
    if (ZeroRatedCheck->isChecked() || !bGSTApplies) {
        TaxEdit->setText(QStringLiteral("00.00"));
        return;
    }
    if (isRefund() || !(dGSTPercent > 0.0)) {
        TaxEdit->setValue(debtors::proposedReceiptTax(amount, int(dBusPercent), dGSTPercent, bGSTApplies, false));
        return;
    }
    // A customer's payment carries its invoice's own GST in proportion to the business part:
    // less than the full rate when some of the invoice's lines are zero-rated.
    const auto invoice = debtors::findInvoiceGst(
        PaymentsList.database(), data::invoiceKey(InvoiceEdit->text().trimmed(), PayerEdit->text().trimmed(), iCoyCode));
    // The share is worked out on the business part and not on the full amount: on the 69.00 of the
    // example above, not on 115.00. Without a business share there is no tax.
    TaxEdit->setValue(dBusPercent <= 0 ? 0.0 : debtors::invoiceGstOf(dBusAmount, invoice, dGSTPercent));
}

// Stops a new receipt from being entered as a credit redemption by going back to the first method.
// While editing the choice is let through, and SaveClick then sends an empty code for it.
void TPaymentsForm::payMethodChosen()
{
    if (m_displaying || !bAppending)
        return;
    if (PayMethodCombo->currentIndex() == data::receiptPayMethodPosition(data::kCreditRedemption)) {
        ui::showMessage(debtors::redemptionRefusedText(), 1);
        PayMethodCombo->setCurrentIndex(0);
    }
}

// Searches again on each keystroke. The database gives the record number of the first match, and
// receiptPlace turns it into a position in the list. The move then displays the receipt through
// afterScroll; when no position is found, the list stays where it is.
void TPaymentsForm::searchChanged()
{
    const QString typed = SrchInvEdit->text().trimmed();
    if (typed.isEmpty()) {
        SrchLabel->clear();
        return;
    }
    const qint64 recNo = debtors::firstReceiptForInvoiceLike(PaymentsList.database(), iCoyCode, typed);
    if (recNo == 0) {
        SrchLabel->setText(QStringLiteral("No payment for an invoice matching the entry."));
        return;
    }
    SrchLabel->clear();
    const int at = debtors::receiptPlace(PaymentsList, recNo);
    if (at >= 0)
        PaymentsList.moveTo(at);
}

// ---- actions

void TPaymentsForm::AddClick()
{
    if (!m_tablesOpen)
        return;
    // Set before setMode, whose applyState call reads them. Left over from the row last shown,
    // they could keep the boxes of the new receipt shut or give it the redemption captions.
    bForJob = false;
    bCrRed = false;
    bCanEdit = true;
    bCanEditRec = true;
    JobGroup->setVisible(false);
    setMode(RecordMode::Adding);
    showLabels(false);
    clearReceipt();
    applyState();
    // Comes last because a disabled box cannot take the focus, and it is Adding mode that enables
    // this one.
    PayerEdit->setFocus();
}

void TPaymentsForm::EditClick()
{
    if (currentRecNo() == 0) {
        ui::warning(QStringLiteral("No payments to edit!"), 1);
        return;
    }
    fCurrentAmount = PaymentsList.num(QStringLiteral("AMOUNT"));
    sOldSrchCode = PaymentsList.str(QStringLiteral("REF"));
    setMode(RecordMode::Editing);
    // A stored receipt starts out as a valid entry, so Save is open before anything is changed.
    // The look-ups can withdraw this while the boxes are being edited.
    setValidEntry(true);
    InvoiceEdit->setFocus();
}

void TPaymentsForm::SaveClick()
{
    if (bBrowsing)
        return;
    // Lets an invalid code and a zero amount both be reported in one attempt. An empty amount ends
    // the attempt at once.
    bool refused = false;
    if (!bValidEntry) {
        ui::warning(QStringLiteral("Must enter an existing client code!"));
        refused = true;
    }
    if (AmountEdit->text().trimmed().isEmpty()) {
        ui::warning(QStringLiteral("Must enter a payment amount!"));
        return;
    }
    if (money::cents(AmountEdit->value()) == 0) {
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
    in.amount = AmountEdit->value();
    in.gst = TaxEdit->value();
    in.zeroRated = ZeroRatedCheck->isChecked();
    in.narrative = NarrEdit->text();
    // A credit redemption chosen while editing leaves the stored code as it is.
    const int method = PayMethodCombo->currentIndex();
    // The value is taken by position, so an index outside the code list gives an empty string and
    // not a failure.
    in.payMethod = method == data::receiptPayMethodPosition(data::kCreditRedemption)
                       ? QString()
                       : data::receiptPayMethodCodes().value(method);
    // The job is passed on only when the last invoice look-up found its card; otherwise both job
    // fields keep their defaults.
    if (bForJob) {
        in.jobNo = JobEdit->text();
        in.jobLink = m_jobLink;
    }
    qint64 recNo = 0;
    // Record number 0 asks for a new receipt; otherwise the row under the cursor is changed. The
    // number of the saved receipt comes back in recNo, and refreshAt uses it to find the row
    // again.
    const debtors::Outcome saved = debtors::saveReceipt(PaymentsList.database(), iCoyCode,
                                                        bAppending ? 0 : currentRecNo(), in,
                                                        debtors::EditNumbering::Renumber, &recNo);
    // A failure leaves the mode and the boxes as they are, so the user can correct the entry and
    // save again. An outcome with an error set is shown as an error; without one it is a refusal,
    // shown as a warning.
    if (!saved) {
        if (saved.error.isSet())
            ui::error(saved.text(), 1);
        else
            ui::warning(saved.text(), saved.beeps);
        return;
    }
    sOldSrchCode.clear();
    // Must come before refreshAt. displayReceipt runs the look-ups, and in Adding mode
    // lookUpInvoice would put a newly proposed narrative and amount over the saved ones.
    setMode(RecordMode::Browsing);
    refreshAt(recNo);
    computeTotal();
}

// Nothing has been written at this point, so going back means showing the current row again.
// Browsing mode is set first, for the same reason as after a save.
void TPaymentsForm::CancelClick()
{
    sOldSrchCode.clear();
    setMode(RecordMode::Browsing);
    displayReceipt();
}

void TPaymentsForm::DeleteClick()
{
    const qint64 recNo = currentRecNo();
    if (recNo == 0) {
        ui::warning(QStringLiteral("Nothing to delete."));
        return;
    }
    // Tested here as well as on the button, because F6 gets here without looking at whether the
    // button is enabled.
    if (PaymentsList.integer(QStringLiteral("DEPOSITED")) != 0 || PaymentsList.integer(QStringLiteral("GSTCALC")) != 0) {
        ui::warning(debtors::fixedDeleteText());
        return;
    }
    if (!ui::confirm(QStringLiteral("Delete this entry?")))
        return;
    const debtors::Outcome deleted = debtors::deleteReceipt(PaymentsList.database(), iCoyCode, recNo);
    if (!deleted) {
        if (deleted.error.isSet())
            ui::error(deleted.text(), 1);
        else
            ui::warning(deleted.text(), deleted.beeps);
        return;
    }
    // With 0 there is no receipt to return to, so the list stays at the old place, where the next
    // receipt now stands, or goes to the new last one.
    refreshAt(0);
    computeTotal();
}

void TPaymentsForm::DepositClick()
{
    const qint64 recNo = currentRecNo();
    // Alt+F2 comes here without asking the button, so the conditions for a deposit are tested
    // again: a row, not yet deposited, and not a credit redemption.
    if (recNo == 0 || PaymentsList.integer(QStringLiteral("DEPOSITED")) != 0 || bCrRed)
        return;
    TBankPaymentForm deposit(this);
    deposit.setWindowTitle(QStringLiteral("Banking payment : ") + deposit.NarrativeEdit->text());
    deposit.iCoyCode = iCoyCode;
    deposit.sSrchCode = PaymentsList.str(QStringLiteral("REF"));
    deposit.iReceiptRecNo = recNo;
    ui::runModal(&deposit);
    // The list is reread only when the dialog reports a banking, so that the row colour and the
    // buttons follow the stored state. A dialog that was abandoned leaves the list alone.
    if (deposit.bBanked)
        refreshAt(recNo);
}

void TPaymentsForm::ReceiptClick()
{
    if (report::previewIsOpen(kPreviewCaption)) {
        ui::showMessage(QStringLiteral("The preview is already active.  Reselect it."), 2);
        return;
    }
    TPaymentReceipt receipt(this);
    receipt.iCoyCode = QString::number(iCoyCode);
    // Payer and invoice come from the panel, which displayReceipt keeps filled although it is
    // hidden while browsing. The reference comes from the list row and is empty when there are no
    // receipts.
    receipt.sCliCode = PayerEdit->text();
    receipt.setCaption(kPreviewCaption);
    receipt.sInvNum = InvoiceEdit->text();
    receipt.sRef = currentRecNo() != 0 ? PaymentsList.str(QStringLiteral("REF")) : QString();
    receipt.preview();
}

void TPaymentsForm::ExitClick()
{
    if (report::previewIsOpen(kPreviewCaption)) {
        ui::showMessage(QStringLiteral("The preview is still active.  Close it."), 2);
        return;
    }
    // While adding, the button does nothing. While editing, it goes on to close(), where the
    // condition set in the constructor refuses and shows its message.
    if (bAppending)
        return;
    close();
}

void TPaymentsForm::NewAcctClick()
{
    TLQCashAccountForm editor(this);
    editor.iCoyCode = iCoyCode;
    ui::runModal(&editor);
    // The code already typed may be the account just created, so it is looked up again without the
    // user having to retype it.
    if (editor.bNewAcct && !bBrowsing)
        lookUpAccount();
}

void TPaymentsForm::UnpaidClick()
{
    TCoyUnpaidInvoiceListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.setWindowTitle(QStringLiteral("Unpaid Invoices for :  ") + m_busName);
    // A row can be taken over only into a new receipt; while browsing the list serves for viewing.
    picker.SelectBtn->setEnabled(bAppending);
    if (ui::runModal(&picker) != ui::mrOk)
        return;
    // The payer is set before the invoice, because setting InvoiceEdit runs a look-up that needs
    // the payer. A payer already typed is kept, and the chosen invoice is then looked up under
    // that code.
    if (PayerEdit->text().trimmed().isEmpty())
        PayerEdit->setText(picker.sCliCode);
    InvoiceEdit->setText(picker.CodeHolder);
}

void TPaymentsForm::CustListClick()
{
    TClientListForm picker(this);
    picker.iCoyCode = iCoyCode;
    // Opened for viewing only: nothing is taken over from this list. PayerBtnClick opens the same
    // list when a customer is to be chosen.
    picker.SelectButton->setVisible(false);
    ui::runModal(&picker);
}

void TPaymentsForm::PayListClick()
{
    TPaymentsListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.setWindowTitle(QStringLiteral("Payments by client for :  ") + m_busName);
    picker.SelectBtn->setEnabled(bAppending);
    // Only the invoice number is taken over. The look-up it starts uses the payer already in the
    // box.
    if (ui::runModal(&picker) == ui::mrOk)
        InvoiceEdit->setText(picker.CodeHolder);
}

void TPaymentsForm::PayerBtnClick()
{
    // The type decides which list opens. In both cases the code goes in through PayerEdit, so the
    // same look-ups run as for a typed one.
    if (!isRefund()) {
        TClientListForm picker(this);
        picker.iCoyCode = iCoyCode;
        picker.SelectButton->setVisible(!bBrowsing);
        if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
            PayerEdit->setText(picker.CodeHolder);
        return;
    }
    TSupplierViewForm picker(this);
    picker.iCoyNo = iCoyCode;
    picker.setWindowTitle((bBrowsing ? QStringLiteral("View Suppliers for : ") : QStringLiteral("View/Select Suppliers for : "))
                          + m_busName);
    picker.allowSelect(!bBrowsing);
    if (ui::runModal(&picker) == ui::mrOk)
        PayerEdit->setText(picker.sSelCode);
}

void TPaymentsForm::InvoiceBtnClick()
{
    const QString payer = PayerEdit->text().trimmed();
    // Both lists below are restricted to one payer, so there is nothing to list without a code.
    if (payer.isEmpty()) {
        ui::showMessage(QStringLiteral("Please select a valid client or supplier code."), 1);
        return;
    }
    if (!isRefund()) {
        TClientInvoiceListForm picker(this);
        picker.iCoyCode = QString::number(iCoyCode);
        picker.sCliCode = payer;
        picker.setWindowTitle(QStringLiteral("Invoice list for :  ") + payer + QLatin1Char(' ') + PayerNameLabel->text());
        picker.BitBtn1->setEnabled(!bBrowsing);
        // The empty test keeps an OK without a chosen invoice from wiping the number already in
        // the box.
        if (ui::runModal(&picker) == ui::mrOk && !picker.CodeHolder.isEmpty())
            InvoiceEdit->setText(picker.CodeHolder);
        return;
    }
    TSupplierChargesForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.sSuppCoy = data::suppCoyKey(iCoyCode, payer);
    picker.BitBtn1->setVisible(!bBrowsing);
    // The full key only shows that a charge was chosen. The box takes the supplier's own number,
    // from which lookUpInvoice builds the key again.
    if (ui::runModal(&picker) == ui::mrOk && !picker.sInvSupCoy.isEmpty())
        InvoiceEdit->setText(picker.sSuppInv);
}

void TPaymentsForm::AcctBtnClick()
{
    TAcctsListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.sTranType = QStringLiteral("INC");
    picker.BitBtn1->setEnabled(!bBrowsing);
    // Setting the text runs the account look-up and, where the tax box is open, works the tax out
    // again for the new account.
    if (ui::runModal(&picker) == ui::mrOk)
        AcctEdit->setText(picker.CodeHolder);
}
