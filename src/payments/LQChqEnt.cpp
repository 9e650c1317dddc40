/*
 * Shows a company's payments one at a time with their lines, and lets the user add, change and
 * delete both. The header table's cursor picks the payment, showPayment copies that row into the
 * fields, and setMode enables the controls for browsing, adding or editing. Changed fields run
 * checks whose results stay in members such as m_bankCode, m_account and m_payee, and Save gathers
 * these into one entry for payments::saveHeader. Line work goes through an OpenPayment built from
 * the same state, after which the tables are refreshed and the payment shown again. m_displaying
 * marks moves and texts set by the program, so that handlers do not take them for the user's.
 */
#include "LQChqEnt.h"

#include "data/CompanyName.h"

#include "LQCheqLst.h"
#include "LQChqDetails.h"
#include "LQChqDia.h"
#include "LQRefund.h"
#include "PaymentChanges.h"
#include "PaymentLinePosting.h"

#include "banking/AcctSel.h"
#include "creditors/SupplierCharges.h"
#include "creditors/SupplierView.h"
#include "customers/ClientList.h"

#include "data/BankingKeys.h"
#include "data/CompanyKeys.h"
#include "data/CreditorKeys.h"
#include "data/PaymentKeys.h"

#include "platform/db/Query.h"
#include "platform/money/Money.h"
#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/StatusBar.h"

#include <QFocusEvent>
#include <QHBoxLayout>

using payments::PayType;

namespace {

// The payment headers and, below, their lines; openTables links the second to the first, so the
// lines table holds just the lines of the header under the cursor.
const QString kPayments = QStringLiteral("LQCHHDR");
const QString kLines = QStringLiteral("LQCHQDET");

QString amountText(double value) { return ui::amountText(value); }

}  // namespace

// No table is opened here; formShow does that once the opener has set the company and the other
// public fields. The signals are connected last, so no handler runs while a control it reads has
// yet to be created.
TChqEntryForm::TChqEntryForm(QWidget *parent)
    : ui::Form(parent),
      ChqHdrTable(db::Database::forAlias(QStringLiteral("KDW")), kPayments),
      ChqDetTable(db::Database::forAlias(QStringLiteral("KDW")), kLines),
      followers(payments::paymentFollowers())
{
    resize(860, 620);

    // ---- the header
    auto *numberRow = addRow();
    ChequeNoEdit = addEdit(numberRow, QStringLiteral("Cheque/Payment No :"), QStringLiteral("ChequeNoEdit"));
    SpeedButton3 = addButton(numberRow, QStringLiteral("..."), QStringLiteral("SpeedButton3"), [this] { SelectChequeClick(); });
    SpeedButton3->setToolTip(QStringLiteral("Click to select an existing cheque"));
    ChkTransLabel = addLabel(numberRow, QString(), QStringLiteral("ChkTransLabel"));
    numberRow->addStretch();
    DateTimePicker1 = addDateEdit(numberRow, QStringLiteral("Date :"), QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setMask(QStringLiteral("dd mmm yyyy"));

    auto *typeRow = addRow();
    // The order of the captions matters: payType reads index 0 as a cheque and 2 as cash, and
    // showPayment sets the index by casting a PayType to int. A reordered or inserted caption must
    // be matched in the enum and in payType.
    RadioGroup1 = addRadioGroup(typeRow, {}, QStringLiteral("RadioGroup1"),
                                {QStringLiteral("Cheque"), QStringLiteral("Electronic Transfer"), QStringLiteral("Cash")});
    RadioGroup1->setColumns(3);
    CheckBox2 = addCheck(typeRow, QStringLiteral("Client Refund"), QStringLiteral("CheckBox2"));
    typeRow->addStretch();

    auto *bankRow = addRow();
    BankCodeEdit = addEdit(bankRow, QStringLiteral("Bank :"), QStringLiteral("BankCodeEdit"));
    AcctNoEdit = addEdit(bankRow, QStringLiteral("Account No :"), QStringLiteral("AcctNoEdit"));
    SpeedButton1 = addButton(bankRow, QStringLiteral("..."), QStringLiteral("SpeedButton1"), [this] { BankAccountPickClick(); });
    SpeedButton1->setToolTip(QStringLiteral("View/select from bank account list"));
    BankAcctLabel = addLabel(bankRow, QString(), QStringLiteral("BankAcctLabel"));
    bankRow->addStretch();

    auto *payeeRow = addRow();
    PayeeTitleLabel = addLabel(payeeRow, QStringLiteral("Supplier :"), QStringLiteral("PayeeTitleLabel"));
    SupplierEdit = addEdit(payeeRow, {}, QStringLiteral("SupplierEdit"));
    SpeedButton2 = addButton(payeeRow, QStringLiteral("..."), QStringLiteral("SpeedButton2"), [this] { PayeePickClick(); });
    SpeedButton2->setToolTip(QStringLiteral("View/select from supplier list"));
    SupplierLabel = addLabel(payeeRow, QString(), QStringLiteral("SupplierLabel"));
    payeeRow->addStretch();

    auto *amountRow = addRow();
    AmountEdit = addEdit(amountRow, QStringLiteral("Amount :"), QStringLiteral("AmountEdit"));
    TaxEdit = addEdit(amountRow, QStringLiteral("Tax :"), QStringLiteral("TaxEdit"));
    // Amount and tax are the payment's totals. They are posted with the lines, so they are shown
    // here and passed on by Save, but not typed.
    AmountEdit->setReadOnly(true);
    TaxEdit->setReadOnly(true);
    Label18 = addLabel(amountRow, QString(), QStringLiteral("Label18"));
    amountRow->addStretch();
    DBNavigator1 = addNavigator(amountRow, QStringLiteral("DBNavigator1"));
    // The navigator moves the header table's own cursor; the window follows through the
    // afterScroll connection below, not through the navigator.
    DBNavigator1->setTable(&ChqHdrTable);

    // ---- the lines
    LinesGroup = addGroup(QString(), QStringLiteral("LinesGroup"));
    DBGrid1 = addGrid(boxOf(LinesGroup), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Account"), QStringLiteral("ACCTNO")).width(80);
    DBGrid1->addColumn(QStringLiteral("Narrative"), QStringLiteral("NARRATIVE")).width(350).minWidth(350).widening();
    DBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("TOT_AMT")).mask(QStringLiteral("0.00")).width(80);
    DBGrid1->addColumn(QStringLiteral("Tax"), QStringLiteral("GSTAMT")).mask(QStringLiteral("0.00")).width(70);
    DBGrid1->addColumn(QStringLiteral("Invoice"), QStringLiteral("INVOICENO")).width(150).minWidth(150).widening();
    DBGrid1->setTable(&ChqDetTable);
    DBNavigator2 = addNavigator(boxOf(LinesGroup), QStringLiteral("DBNavigator2"));
    DBNavigator2->setTable(&ChqDetTable);

    // ---- the buttons
    auto *headerButtons = addRow();
    AddBtn = addButton(headerButtons, QStringLiteral("Add F2"), QStringLiteral("AddBtn"), [this] { AddBtnClick(); });
    EditBtn = addButton(headerButtons, QStringLiteral("Edit F3"), QStringLiteral("EditBtn"), [this] { EditBtnClick(); });
    SaveBtn = addButton(headerButtons, QStringLiteral("Save F4"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(headerButtons, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { CancelBtnClick(); });
    DeleteBtn = addButton(headerButtons, QStringLiteral("Delete F6"), QStringLiteral("DeleteBtn"), [this] { DeleteBtnClick(); });
    headerButtons->addStretch();
    ListInvoicesBtn = addButton(headerButtons, QStringLiteral("List Invoices"), QStringLiteral("ListInvoicesBtn"),
                                [this] { ListInvoicesClick(); });
    ChequesReportBtn = addButton(headerButtons, QStringLiteral("Cheques report"), QStringLiteral("ChequesReportBtn"),
                                 [this] { ChequesReportClick(); });

    auto *lineButtons = addRow();
    AddLineBtn = addButton(lineButtons, QStringLiteral("Add F10"), QStringLiteral("AddLineBtn"), [this] { AddLineClick(); });
    EditLineBtn = addButton(lineButtons, QStringLiteral("Edit F11"), QStringLiteral("EditLineBtn"), [this] { EditLineClick(); });
    DeleteLineBtn = addButton(lineButtons, QStringLiteral("Delete F12"), QStringLiteral("DeleteLineBtn"),
                              [this] { DeleteLineClick(); });
    RefundBtn = addButton(lineButtons, QStringLiteral("Refund"), QStringLiteral("RefundBtn"), [this] { RefundClick(); });
    lineButtons->addStretch();
    ExportBtn = addButton(lineButtons, QStringLiteral("Update Balance"), QStringLiteral("ExportBtn"), [this] { ExportBtnClick(); });
    // Closes without touching ChequeTotal, unlike "Update Balance", which fills it first.
    ExportCancelBtn = addButton(lineButtons, QStringLiteral("Cancel"), QStringLiteral("ExportCancelBtn"),
                                [this] { closeWith(ui::mrCancel); });
    ExitBtn = addButton(lineButtons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { ExitBtnClick(); });

    statusBar()->addPanel(220);
    statusBar()->addPanel();
    statusBar()->showClock(1, QStringLiteral("dd mmmm yyyy"));

    highlightOnFocus({ChequeNoEdit, DateTimePicker1, SupplierEdit, BankCodeEdit, AcctNoEdit});
    // An open header blocks closing here, so formCanClose can let any mode other than Browsing
    // pass without a question of its own.
    refuseCloseWhile([this] { return m_mode != Mode::Browsing; }, mustSaveOrCancelText());

    connect(BankCodeEdit, &QLineEdit::textChanged, this, [this] { BankCodeChange(); });
    connect(AcctNoEdit, &QLineEdit::textChanged, this, [this] { AcctNoChange(); });
    connect(ChequeNoEdit, &QLineEdit::textChanged, this, [this] { ChequeNoChange(); });
    connect(SupplierEdit, &QLineEdit::textChanged, this, [this] { SupplierChange(); });
    connect(RadioGroup1, &ui::RadioGroup::itemIndexChanged, this, [this] { TypeChange(); });
    // clicked is emitted for the user's clicks and not for setChecked, so showPayment and
    // initialiseNewPayment can set the box without starting a second payee lookup.
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { RefundBoxClick(); });
    // Browsing to another row redraws the window. While a header is open the fields hold the
    // user's entries, and while m_displaying is set the code that moved the cursor calls
    // showPayment itself, so neither case may redraw here.
    connect(&ChqHdrTable, &db::Table::afterScroll, this, [this] {
        if (m_mode == Mode::Browsing && !m_displaying)
            showPayment();
    });
    // Not held back by m_displaying: the facts in m_line must follow the current line whoever
    // moved the cursor, as openPayment and setMode read them.
    connect(&ChqDetTable, &db::Table::afterScroll, this, [this] { readLineFacts(); });
}

TChqEntryForm::~TChqEntryForm() = default;

QString TChqEntryForm::mustSaveOrCancelText() { return QStringLiteral("Must save or cancel before exiting!"); }

// A company code that is blank or not a number gives 0, as QString::toInt does on failure.
int TChqEntryForm::coy() const { return sActCoy.trimmed().toInt(); }

PayType TChqEntryForm::payType() const
{
    // Any index other than 0 or 2 counts as an electronic transfer, including -1 when no button is
    // chosen.
    const int index = RadioGroup1->itemIndex();
    return index == 0 ? PayType::Cheque : index == 2 ? PayType::Cash : PayType::Electronic;
}

// ---- opening

void TChqEntryForm::formShow()
{
    // The company's name and GST settings are read before any payment is shown, because the payee
    // lookup in SupplierChange uses m_gst.
    bHdrSaved = false;
    const db::Database db = ChqHdrTable.database();
    m_busName = data::companyName(db, coy()).value_or(QString());
    m_gst = data::readCompanyGst(db, coy());
    m_payee.hasGst = m_gst.enabled;
    if (!bExportTotal)
        setWindowTitle(QStringLiteral("Cheque/Payment entry for : ") + m_busName);
    ExitBtn->setVisible(!bExportTotal);
    ExportBtn->setVisible(bExportTotal);
    ExportCancelBtn->setVisible(bExportTotal);
    // The opening-balance total is known from the start, so that "Update Balance" pressed
    // before any new payment returns the account's total rather than 0.
    if (bExportTotal)
        m_grandTotal = payments::paymentsTotal(db, coy(), sBankAcct);

    // Opening the header table moves its cursor to the last row. The flag keeps that move from
    // drawing a payment before the lines table is open and the mode is set.
    m_displaying = true;
    openTables();
    m_displaying = false;
    setMode(Mode::Browsing);
    // With no payment to show, the fields are prepared as for a new one, but the mode stays
    // Browsing, so resolveAccount returns before it reserves any numbers.
    if (ChqHdrTable.isEmpty()) {
        initialiseNewPayment();
        return;
    }
    // openTables has left the cursor on the last payment, which is what shows when no sRefNo is
    // given. A given number that is not found falls back to the first payment instead.
    if (!sRefNo.trimmed().isEmpty() && !showPaymentNumbered(sRefNo))
        ChqHdrTable.first();
    showPayment();
}

void TChqEntryForm::openTables()
{
    // The range limits the headers to this company, so emptiness, counts and positions in the rest
    // of the window concern its payments alone.
    ChqHdrTable.setIndexName(QStringLiteral("COYCODE"));
    ChqHdrTable.setRange(data::companyText(coy()));
    ChqHdrTable.open();
    ChqHdrTable.last();
    ChqDetTable.setIndexName(QStringLiteral("CHQBNKCOY"));
    // The link makes the lines follow the header's cursor. Code that moves the header therefore
    // changes the current line too, and with it m_line.
    ChqDetTable.setMasterLink(&ChqHdrTable, QStringLiteral("CHQBNKCOY"));
    ChqDetTable.open();
}

bool TChqEntryForm::showPaymentNumbered(const QString &number)
{
    // Text that is not a whole number, such as "12a", returns false without moving the cursor; "
    // 1042 " is trimmed and looked up as 1042. The move is made under m_displaying, so a caller
    // that gets true must call showPayment itself.
    bool isNumber = false;
    const qint64 n = number.trimmed().toLongLong(&isNumber);
    if (!isNumber)
        return false;
    m_displaying = true;
    const bool found = ChqHdrTable.locate(QStringLiteral("TRANNUM"), n);
    m_displaying = false;
    return found;
}

// ---- states

void TChqEntryForm::setMode(Mode mode)
{
    // The one place where the controls are enabled, worked out from the mode together with
    // m_reconciled and m_line. Those two must be up to date before the call, which is why
    // showPayment ends by calling it again with the mode unchanged.
    m_mode = mode;
    const bool browsing = mode == Mode::Browsing;
    const bool adding = mode == Mode::Adding;

    ChequeNoEdit->setEnabled(!browsing);
    DateTimePicker1->setEnabled(!browsing);
    RadioGroup1->setEnabled(!browsing);
    // Bank and account can be typed just while adding; an existing payment keeps the pair it was
    // saved with.
    BankCodeEdit->setEnabled(adding);
    AcctNoEdit->setEnabled(adding);
    // While editing, the payee is locked if the payment is reconciled and its current line pays a
    // charge line. With just one of the two true it stays open, whereas the refund box below is
    // locked by the reconciliation alone.
    SupplierEdit->setEnabled(adding || (mode == Mode::Editing && !(m_reconciled && m_line.paysChargeLine)));
    CheckBox2->setEnabled(adding || (mode == Mode::Editing && !m_reconciled));

    AddBtn->setEnabled(browsing);
    EditBtn->setEnabled(browsing);
    // A reconciled payment, or one in a GST return, is not offered for deletion.
    DeleteBtn->setEnabled(browsing && !m_reconciled);
    RefundBtn->setEnabled(browsing);
    ExitBtn->setEnabled(browsing);
    CancelBtn->setEnabled(!browsing);
    DBNavigator1->setEnabled(browsing);
    // Lines are added, changed and deleted while no header is; a reconciled payment or one in a
    // GST return takes no new line and loses none.
    AddLineBtn->setEnabled(browsing && !m_reconciled);
    EditLineBtn->setEnabled(browsing);
    DeleteLineBtn->setEnabled(browsing && !m_reconciled);
    // The lines keep their place while a header is added, so the window keeps its layout; the
    // list is empty then (the new payment has no line yet) and disabled with the group.
    LinesGroup->setEnabled(browsing);
    // The grid is detached or attached only when adding starts or ends, so repeated calls in one
    // mode leave it and its place in the lines alone.
    if (adding != m_linesDetached) {
        m_linesDetached = adding;
        DBGrid1->setTable(adding ? nullptr : &ChqDetTable);
    }
    ExportBtn->setEnabled(browsing);
    ExportCancelBtn->setEnabled(browsing);
    // Save depends on m_mode, so it is worked out after the mode has been stored.
    updateSave();

    statusBar()->setText(0, adding              ? QStringLiteral("Creating new cheque.")
                            : mode == Mode::Editing ? QStringLiteral("Editing cheque.")
                                                    : QStringLiteral("Browsing cheques."));
}

// Handlers that change a result Save depends on call this afterwards. SaveBtnClick makes the same
// test again before it writes.
void TChqEntryForm::updateSave() { SaveBtn->setEnabled(m_mode != Mode::Browsing && validEntry()); }

// ---- showing a payment

void TChqEntryForm::showPayment()
{
    if (ChqHdrTable.isEmpty())
        return;
    // From here to the reset of the flag, the number, type and payee handlers see texts set by the
    // program: no number is checked or taken, and the payee is not marked as changed.
    m_displaying = true;
    // The bank goes first because resolveAccount compares the account's bank with m_bankCode. In
    // the other order the new account would be tested against the previous payment's bank.
    setTextAndCheck(BankCodeEdit, ChqHdrTable.str(QStringLiteral("BANKCODE")), &TChqEntryForm::BankCodeChange);
    setTextAndCheck(AcctNoEdit, ChqHdrTable.str(QStringLiteral("ACCTCODE")), &TChqEntryForm::AcctNoChange);

    const PayType type = payments::payTypeOf(ChqHdrTable.str(QStringLiteral("PAYTYPE")));
    RadioGroup1->setItemIndex(int(type));
    // A cheque shows its cheque number, the other types their transaction number. openPayment, the
    // refund note and the line editor's title take the number from this field.
    ChequeNoEdit->setText(type == PayType::Cheque ? ChqHdrTable.str(QStringLiteral("CHEQUENO"))
                                                  : QString::number(ChqHdrTable.integer(QStringLiteral("TRANNUM"))));
    ChkTransLabel->clear();

    const bool refund = ChqHdrTable.integer(QStringLiteral("CLIREFUND")) == 1;
    // The box must be set before the payee's text, since SupplierChange reads it to decide whether
    // the code is looked up as a customer or a supplier.
    CheckBox2->setChecked(refund);
    PayeeTitleLabel->setText(refund ? QStringLiteral("Client : ") : QStringLiteral("Supplier :"));
    RefundBtn->setVisible(refund);
    if (!refund && ChqHdrTable.str(QStringLiteral("SUPPTYPE")).trimmed() == data::kMiscPayee)
        SupplierLabel->setText(QStringLiteral("Miscellaneous supplier."));
    setTextAndCheck(SupplierEdit,
                    refund ? ChqHdrTable.str(QStringLiteral("CLICODE")) : ChqHdrTable.str(QStringLiteral("SUPPLIER")),
                    &TChqEntryForm::SupplierChange);

    if (ChqHdrTable.date(QStringLiteral("CHQDATE")).isValid())
        DateTimePicker1->setDate(ChqHdrTable.date(QStringLiteral("CHQDATE")));
    AmountEdit->setText(amountText(ChqHdrTable.num(QStringLiteral("AMOUNT"))));
    TaxEdit->setText(amountText(ChqHdrTable.num(QStringLiteral("GSTAMT"))));

    // m_reconciled covers two cases: a payment confirmed at the bank and one already counted for
    // GST. They differ in the label but lock the same controls, so a payment with CONFIRMED 0 and
    // GSTCALC 1 can be neither deleted nor given new lines.
    if (ChqHdrTable.integer(QStringLiteral("CONFIRMED")) != 0) {
        Label18->setText(QStringLiteral("Reconciled or presented."));
        m_reconciled = true;
    } else if (ChqHdrTable.integer(QStringLiteral("GSTCALC")) != 0) {
        Label18->setText(QStringLiteral("G.S.T. calculated."));
        m_reconciled = true;
    } else {
        Label18->setText(QStringLiteral("Not reconciled."));
        m_reconciled = false;
    }
    m_displaying = false;
    // The line's facts are read before setMode, which needs m_line.paysChargeLine and the
    // m_reconciled just worked out.
    readLineFacts();
    setMode(m_mode);
}

void TChqEntryForm::readLineFacts()
{
    // Cleared first, so that a payment without lines, or a line whose account is not found, does
    // not keep the facts of the line shown before.
    m_line = {};
    if (!ChqDetTable.isOpen() || ChqDetTable.isEmpty())
        return;
    // A filled INVSUPLINE marks a line that pays a supplier's charge line; blanks alone do not
    // count.
    m_line.paysChargeLine = !ChqDetTable.str(QStringLiteral("INVSUPLINE")).trimmed().isEmpty();
    if (const auto account = data::findLedgerAccount(ChqDetTable.database(), coy(), ChqDetTable.str(QStringLiteral("ACCTNO")))) {
        m_line.gstApplies = account->gstApplies;
        m_line.businessPercent = data::businessPercent(*account);
        m_line.hasCounterpart = !account->domLink.trimmed().isEmpty();
    }
}

// A text set by the program runs its check even when it equals the text already there, so
// that what the window worked out always belongs to what it shows.
void TChqEntryForm::setTextAndCheck(QLineEdit *edit, const QString &text, void (TChqEntryForm::*check)())
{
    // QLineEdit emits textChanged only when the text differs, so the check runs once either way:
    // called here for an equal text, or through the signal for a new one. The check passed must be
    // the one connected to that edit.
    if (edit->text() == text)
        (this->*check)();
    else
        edit->setText(text);
}

// ---- a new payment

void TChqEntryForm::initialiseNewPayment()
{
    // The opener's bank and account are used when the window serves an opening balance; otherwise
    // the company's default account is, or blanks when it has none.
    const db::Database db = ChqHdrTable.database();
    QString bankCode = sBankCode;
    QString acctNo = sBankAcct;
    if (!bExportTotal) {
        const auto account = banking::defaultBankAccount(db, coy());
        bankCode = account ? account->bankCode : QString();
        acctNo = account ? account->acctNo : QString();
    }
    // The new payment starts with the date of the payment under the cursor, which helps when
    // several are entered for one day. With that row dated 3 March, the new one opens on 3 March;
    // without a row or a valid date, on today.
    const QDate date = ChqHdrTable.isEmpty() || !ChqHdrTable.date(QStringLiteral("CHQDATE")).isValid()
                           ? QDate::currentDate()
                           : ChqHdrTable.date(QStringLiteral("CHQDATE"));

    m_displaying = true;
    RadioGroup1->setItemIndex(int(PayType::Electronic));
    // The number is emptied before the account is set, so the number resolveAccount then puts in
    // is a real change of text and ChequeNoChange checks it. m_numberValid stays false until that
    // has happened.
    ChequeNoEdit->clear();
    ChkTransLabel->clear();
    m_displaying = false;
    m_numberValid = false;
    setTextAndCheck(BankCodeEdit, bankCode, &TChqEntryForm::BankCodeChange);
    setTextAndCheck(AcctNoEdit, acctNo, &TChqEntryForm::AcctNoChange);

    // Unticked before the payee is emptied below, so that SupplierChange leaves m_payee in the
    // state of a supplier payment, not a refund.
    CheckBox2->setChecked(false);
    PayeeTitleLabel->setText(QStringLiteral("Supplier :"));
    RefundBtn->setVisible(false);
    setTextAndCheck(SupplierEdit, QString(), &TChqEntryForm::SupplierChange);
    SupplierLabel->clear();
    DateTimePicker1->setDate(date);
    // The payment's totals, read-only: shown as amounts are.
    AmountEdit->setText(ui::amountText(0.0));
    TaxEdit->setText(ui::amountText(0.0));
    Label18->clear();
    m_reconciled = false;
    if (bExportTotal)
        m_grandTotal = payments::paymentsTotal(db, coy(), sBankAcct);
    updateSave();
}

// ---- the bank account

void TChqEntryForm::BankCodeChange()
{
    // m_bankCode holds the code as found in the bank table, not as typed, and is empty when there
    // is no match. Save and openPayment use it, never the edit's text.
    const QString code = BankCodeEdit->text().trimmed();
    m_bankCode.clear();
    if (!code.isEmpty()) {
        db::Query q(ChqHdrTable.database(), QStringLiteral("SELECT BANKCODE FROM LQBKHDR WHERE BANKCODE = :code ORDER BY rowid"));
        q.bind(QStringLiteral("code"), code);
        if (q.open() && !q.isEmpty()) {
            m_bankCode = q.str(QStringLiteral("BANKCODE"));
        } else {
            ui::showMessage(QStringLiteral("Cannot find this bank!"), 1);
        }
    }
    // The account belongs to its bank: a header never names one bank and another's account.
    if (!AcctNoEdit->text().trimmed().isEmpty())
        resolveAccount();
    updateSave();
}

void TChqEntryForm::AcctNoChange()
{
    // Also run through setTextAndCheck when the account's text has not changed, so an account
    // chosen again is resolved against the present bank.
    m_accountValid = false;
    resolveAccount();
    updateSave();
}

void TChqEntryForm::resolveAccount()
{
    // Both results are dropped first, so each early return below leaves no account behind. Runs
    // from changes of the account and, when one is entered, of the bank.
    m_accountValid = false;
    m_account.reset();
    const QString acctNo = AcctNoEdit->text().trimmed();
    if (acctNo.isEmpty()) {
        BankAcctLabel->clear();
        return;
    }
    if (m_bankCode.isEmpty())
        return;
    const db::Database db = ChqHdrTable.database();
    auto account = banking::findBankAccount(db, coy(), acctNo);
    // An account of this company that belongs to another bank is treated as not found, which keeps
    // the header's bank and account a matching pair.
    if (!account || account->bankCode.trimmed() != m_bankCode.trimmed()) {
        BankAcctLabel->setText(QStringLiteral("Cannot find this bank account!"));
        return;
    }
    BankAcctLabel->setText(account->desc);
    m_accountValid = true;
    if (account->brAlloc)
        m_department = account->branch;
    // Stored before the mode is tested: browsing and editing need the account too, for openPayment
    // and for a change of type, but they reserve nothing.
    m_account = account;

    if (m_mode != Mode::Adding)
        return;
    // Both numbers are reserved for the new payment once per account chosen; choosing the
    // account again keeps the numbers it reserved.
    const QString link = account->bankLink.trimmed();
    if (!m_reservations.contains(link)) {
        QString error;
        const auto reservation = payments::reserveNumbers(db, link, &error);
        // Without a reservation there is no number to offer, so the account is marked invalid
        // again and the number field is left as it was.
        if (!reservation) {
            ui::showMessage(payments::notSavedText(), 1);
            m_accountValid = false;
            return;
        }
        m_reservations.insert(link, *reservation);
    }
    // A reservation holds a number for each kind of payment, and the chosen type decides which one
    // is shown. Setting the text runs ChequeNoChange, which checks it like a typed number.
    ChequeNoEdit->setText(QString::number(m_reservations.value(link).numberFor(payType())));
}

// ---- the number

void TChqEntryForm::ChequeNoChange()
{
    // Numbers shown from a saved row are not checked: their own bank transaction would make them
    // look taken.
    if (m_displaying || m_mode == Mode::Browsing)
        return;
    const QString text = ChequeNoEdit->text().trimmed();
    if (text.isEmpty()) {
        m_numberValid = false;
        updateSave();
        return;
    }
    const auto number = payments::parsePaymentNumber(text, payType());
    // The payment being edited already has a bank transaction under its own number, so that number
    // is no clash. Editing payment 1042, typing 1042 again is accepted, while 1043 is refused if
    // another transaction has it.
    const bool ownNumber = m_mode == Mode::Editing && number && *number == m_editNumber;
    if (number && !ownNumber && payments::bankTransactionHasNumber(ChqHdrTable.database(), coy(), *number)) {
        m_numberValid = false;
        ui::beep();
        ChkTransLabel->setText(payments::numberInUseText());
    } else {
        m_numberValid = true;
        ChkTransLabel->clear();
    }
    updateSave();
}

void TChqEntryForm::ChequeNoExit()
{
    // Looks among the payments, where ChequeNoChange looks among the bank transactions, and just
    // for a new payment, since one being edited would find itself.
    if (m_mode != Mode::Adding || m_inNumberExit)
        return;
    const auto number = payments::parsePaymentNumber(ChequeNoEdit->text(), payType());
    if (!number || !payments::paymentHasNumber(ChqHdrTable.database(), coy(), *number))
        return;
    // The message and the return of the focus can make the field lose focus again, which comes
    // back here through eventFilter. The flag stops a second message while the first is being
    // handled.
    m_inNumberExit = true;
    ui::showMessage(payments::duplicateOnLeavingText());
    ChequeNoEdit->setFocus();
    // The duplicate is replaced by the number reserved for this account and type, so the user is
    // back at the number first offered.
    if (m_account && m_reservations.contains(m_account->bankLink.trimmed()))
        ChequeNoEdit->setText(QString::number(m_reservations.value(m_account->bankLink.trimmed()).numberFor(payType())));
    m_inNumberExit = false;
}

bool TChqEntryForm::eventFilter(QObject *watched, QEvent *event)
{
    // The base class handles the event first and its answer is returned unchanged; the number's
    // check is an extra step and does not swallow the event.
    const bool used = ui::Form::eventFilter(watched, event);
    // Leaving the field, not the window: a message box that takes the focus away is no exit.
    if (watched == ChequeNoEdit && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            ChequeNoExit();
    }
    return used;
}

void TChqEntryForm::TypeChange()
{
    // Without an account there is no bank link to take a number from. During display, the type is
    // being set from the saved row and its number must stay.
    if (m_displaying || !m_account)
        return;
    // A new payment switches between the numbers it has already reserved, so clicking back and
    // forth uses up none. A payment being edited has no reservation and takes a fresh number at
    // each change of type; if that fails, the old number stays in the field.
    if (m_mode == Mode::Adding) {
        const QString link = m_account->bankLink.trimmed();
        if (m_reservations.contains(link))
            ChequeNoEdit->setText(QString::number(m_reservations.value(link).numberFor(payType())));
    } else if (m_mode == Mode::Editing) {
        QString error;
        const auto number = payments::takeFreshNumber(ChqHdrTable.database(), m_account->bankLink, payType(), &error);
        if (!number) {
            ui::showMessage(payments::notSavedText(), 1);
            return;
        }
        ChequeNoEdit->setText(QString::number(*number));
    }
}

// ---- the payee

void TChqEntryForm::SupplierChange()
{
    // The code is looked up among customers or suppliers according to the refund box, so the box
    // must be right before this runs. The whole result is kept in m_payee, which Save hands on.
    m_payee = payments::lookUpPayee(ChqHdrTable.database(), coy(), SupplierEdit->text(), CheckBox2->isChecked(),
                                    m_gst.enabled);
    SupplierLabel->setText(m_payee.label);
    // Set by the user's changes while editing, and by ticking the refund box when a payee is
    // entered, since RefundBoxClick calls this method. Save passes it on as payeeChanged.
    if (m_mode == Mode::Editing && !m_displaying)
        m_payeeChanged = true;
}

void TChqEntryForm::RefundBoxClick()
{
    const bool refund = CheckBox2->isChecked();
    PayeeTitleLabel->setText(refund ? QStringLiteral("Client : ") : QStringLiteral("Supplier :"));
    RefundBtn->setVisible(refund);
    // The payee typed is looked up again in the customers or the suppliers, so that a refund
    // never names a supplier's code as its customer, nor a payment a customer's.
    if (!SupplierEdit->text().trimmed().isEmpty())
        SupplierChange();
}

// ---- the buttons

void TChqEntryForm::AddBtnClick()
{
    // Reservations of an earlier entry must not serve this one. The mode is set before the fields
    // are prepared, because resolveAccount reserves and ChequeNoChange checks numbers only outside
    // Browsing.
    m_reservations.clear();
    m_payeeChanged = false;
    setMode(Mode::Adding);
    initialiseNewPayment();
    AcctNoEdit->setFocus();
}

void TChqEntryForm::EditBtnClick()
{
    if (ChqHdrTable.isEmpty()) {
        ui::warning(QStringLiteral("Nothing to edit!"));
        return;
    }
    // The record and its number are remembered at the start: Save writes back to this record, and
    // ChequeNoChange compares with this number even after the field has been changed.
    m_editRecNo = ChqHdrTable.recNo();
    m_editNumber = ChqHdrTable.integer(QStringLiteral("TRANNUM"));
    // The saved number counts as valid until it is changed. It is set before setMode, which ends
    // by working out whether Save is offered.
    m_numberValid = true;
    m_payeeChanged = false;
    setMode(Mode::Editing);
    ChequeNoEdit->setFocus();
}

void TChqEntryForm::SaveBtnClick()
{
    if (m_mode == Mode::Browsing || !validEntry())
        return;
    payments::HeaderEntry entry;
    entry.coyCode = coy();
    // 0 stands for a payment that has no record yet; an edited one names the record remembered by
    // EditBtnClick.
    entry.recNo = m_mode == Mode::Editing ? m_editRecNo : 0;
    entry.numberText = ChequeNoEdit->text();
    entry.type = payType();
    entry.bankCode = m_bankCode;
    entry.acctNo = AcctNoEdit->text();
    entry.bankLink = m_account ? m_account->bankLink : QString();
    entry.payee = m_payee;
    entry.date = DateTimePicker1->date();
    entry.amount = ui::numberOrZero(AmountEdit->text());
    entry.gst = ui::numberOrZero(TaxEdit->text());
    entry.payeeChanged = m_mode == Mode::Editing && m_payeeChanged;
    // The reservation of the chosen account alone goes with the entry, so that the save knows
    // which numbers were set aside for it.
    if (entry.adding() && m_reservations.contains(entry.bankLink.trimmed()))
        entry.reservation = m_reservations.value(entry.bankLink.trimmed());

    const payments::Outcome saved = payments::saveHeader(ChqHdrTable.database(), entry, followers);
    bHdrSaved = saved.ok;
    // After a failure the window stays in its mode with the fields and reservations intact, so the
    // user can correct the entry and save again.
    if (!saved) {
        ui::showMessage(saved.text(), saved.beeps);
        return;
    }
    m_reservations.clear();
    setMode(Mode::Browsing);
    // Refreshing and finding the saved record move the cursor. The flag holds back the redraws
    // these moves would cause, and showPayment then draws the result once.
    m_displaying = true;
    ChqHdrTable.refresh();
    ChqHdrTable.gotoRecNo(saved.recNo);
    ChqDetTable.refresh();
    m_displaying = false;
    showPayment();
}

void TChqEntryForm::CancelBtnClick()
{
    // The cheque number proposed for the account in the fields is handed back before the
    // reservations are forgotten. Cancelling an edit hands nothing back.
    if (m_mode == Mode::Adding) {
        const QString link = data::bankLink(coy(), BankCodeEdit->text(), AcctNoEdit->text());
        if (m_reservations.contains(link))
            payments::giveBackChequeNumber(ChqHdrTable.database(), link, m_reservations.value(link).proposedChq());
    }
    m_reservations.clear();
    setMode(Mode::Browsing);
    // The mode is already Browsing here, so preparing empty fields reserves no numbers, and
    // showing the row brings back its saved values.
    if (ChqHdrTable.isEmpty())
        initialiseNewPayment();
    else
        showPayment();
}

void TChqEntryForm::ExitBtnClick()
{
    // The refund note's preview must be closed first; the window is recognised by its title, the
    // same one RefundClick tests.
    if (m_mode == Mode::Browsing && ui::isWindowOpen(QStringLiteral("Refund note"))) {
        ui::showMessage(QStringLiteral("The refund note is still running.  Close it."), 2);
        return;
    }
    close();
}

bool TChqEntryForm::formCanClose()
{
    if (m_mode != Mode::Browsing || ChqHdrTable.isEmpty())
        return true;
    // An empty question means there is nothing to ask about this payment. Otherwise the user may
    // have it deleted on the way out; declining still closes the window, and so does a deletion
    // that fails, after its message.
    payments::OpenPayment payment = openPayment();
    const QString question = payments::emptyPaymentQuestion(ChqHdrTable.database(), payment);
    if (question.isEmpty() || !ui::confirm(question))
        return true;
    const payments::Outcome deleted = payments::deletePayment(ChqHdrTable.database(), payment);
    if (!deleted)
        ui::showMessage(deleted.text(), deleted.beeps);
    m_grandTotal = payment.fGrandTotal;
    return true;
}

void TChqEntryForm::ExportBtnClick()
{
    // The total is stored before closing, so the opener finds it in ChequeTotal when it gets mrOk.
    ChequeTotal = m_grandTotal;
    closeWith(ui::mrOk);
}

void TChqEntryForm::BankAccountPickClick()
{
    // A saved payment keeps its account (its lines and bank transaction are keyed by it), so
    // the list only lets a new payment choose.
    const bool choosing = m_mode == Mode::Adding;
    TAcctSelForm picker(this);
    picker.sCoyCode = sActCoy.trimmed();
    picker.bUseBankLink = false;
    picker.BitBtn1->setEnabled(choosing);
    // The list can be opened in any mode for viewing, but its choice is taken over only while
    // adding.
    if (ui::runModal(&picker) != ui::mrOk || m_mode != Mode::Adding)
        return;
    // Bank before account, as in showPayment, so that the account is tested against the bank
    // chosen with it.
    setTextAndCheck(BankCodeEdit, picker.sBankCode, &TChqEntryForm::BankCodeChange);
    setTextAndCheck(AcctNoEdit, picker.CodeHolder, &TChqEntryForm::AcctNoChange);
}

void TChqEntryForm::PayeePickClick()
{
    // The edit's own state carries the rule from setMode, so a payee locked for a reconciled
    // payment cannot be replaced through the list either.
    const bool choosing = m_mode != Mode::Browsing && SupplierEdit->isEnabled();
    if (CheckBox2->isChecked()) {
        // A refund goes to a customer.
        TClientListForm picker(this);
        picker.iCoyCode = coy();
        picker.SelectButton->setEnabled(choosing);
        ui::runModal(&picker);
        // The customer list reports a choice by its flag, where the supplier list below is judged
        // by its modal result.
        if (picker.bSelected && choosing && m_mode != Mode::Browsing)
            SupplierEdit->setText(picker.CodeHolder);
        return;
    }
    TSupplierViewForm picker(this);
    picker.iCoyNo = coy();
    picker.setWindowTitle((choosing ? QStringLiteral("View/Select Suppliers for : ") : QStringLiteral("View Suppliers for : "))
                          + m_busName);
    picker.allowSelect(choosing);
    if (ui::runModal(&picker) != ui::mrOk || !choosing || m_mode == Mode::Browsing)
        return;
    SupplierEdit->setText(picker.sSelCode);
}

void TChqEntryForm::ListInvoicesClick()
{
    // For viewing: the select button is hidden and nothing is read back. A payee in the field is
    // passed on as the supplier key; an empty field leaves the key unset.
    TSupplierChargesForm picker(this);
    picker.iCoyCode = coy();
    if (!SupplierEdit->text().trimmed().isEmpty())
        picker.sSuppCoy = data::suppCoyKey(coy(), SupplierEdit->text());
    picker.BitBtn1->setVisible(false);
    ui::runModal(&picker);
}

void TChqEntryForm::SelectChequeClick()
{
    TCoyChequeListForm picker(this);
    picker.iCoyCode = coy();
    picker.BitBtn1->setEnabled(m_mode == Mode::Browsing);
    if (ui::runModal(&picker) != ui::mrOk || m_mode != Mode::Browsing)
        return;
    // showPaymentNumbered moves the cursor without drawing, so the payment is drawn here. When the
    // number is not found, the window keeps what it shows.
    if (showPaymentNumbered(picker.sNoHolder))
        showPayment();
}

// ---- the open payment for the line editor

payments::OpenPayment TChqEntryForm::openPayment()
{
    // A snapshot of the window for the code that edits or deletes lines and payments. The two
    // tables are pointers to the window's own, so that code works at the live cursors, while the
    // other values are those of this moment; build a new one for each action.
    payments::OpenPayment p;
    p.iCoyCode = coy();
    p.sActCoy = sActCoy.trimmed();
    p.header = &ChqHdrTable;
    p.lines = &ChqDetTable;
    p.paymentNo = ChequeNoEdit->text().trimmed();
    p.date = DateTimePicker1->date();
    p.bankCode = m_bankCode;
    p.acctNo = AcctNoEdit->text().trimmed();
    p.type = payType();
    p.payee = m_payee;
    p.bGSTEnabled = m_gst.enabled;
    // The percentage is 0 when GST is disabled, whatever rate the company has on record.
    p.dGSTPercent = m_gst.enabled ? m_gst.percent : 0.0;
    p.sGSTType = m_gst.basis;
    p.bReconciled = m_reconciled;
    if (m_account) {
        p.account = *m_account;
        p.bBankAlloc = m_account->brAlloc;
    }
    p.iBranch = m_department;
    p.totalAmount = ui::numberOrZero(AmountEdit->text());
    p.totalGst = ui::numberOrZero(TaxEdit->text());
    p.bExportTotal = bExportTotal;
    p.sBankAcct = sBankAcct;
    // The running total goes in with the payment and is read back from it after a line save or a
    // deletion.
    p.fGrandTotal = m_grandTotal;
    p.bSuppChar = m_line.paysChargeLine;
    return p;
}

void TChqEntryForm::lineEditorClosed(const payments::OpenPayment &payment, bool saved)
{
    // An editor closed without saving has changed nothing to show. DeleteLineClick passes true
    // after a successful deletion, as it needs the same refresh.
    if (!saved)
        return;
    // The line's save has posted the header's totals and line count with the line.
    m_grandTotal = payment.fGrandTotal;
    m_displaying = true;
    // The record is noted before the refresh and sought again after it, so the user stays on the
    // same payment with its new totals.
    const qint64 header = ChqHdrTable.recNo();
    ChqHdrTable.refresh();
    ChqHdrTable.gotoRecNo(header);
    ChqDetTable.refresh();
    m_displaying = false;
    showPayment();
}

// ---- the lines

void TChqEntryForm::AddLineClick()
{
    if (ChqHdrTable.isEmpty()) {
        ui::warning(QStringLiteral("Cheque header required!"));
        return;
    }
    runLineEditor(true);
    m_line.paysChargeLine = false;  // a new line is tied only by its own editor
}

void TChqEntryForm::EditLineClick()
{
    if (ChqDetTable.isEmpty()) {
        ui::warning(QStringLiteral("No details to edit!"));
        return;
    }
    runLineEditor(false);
}

void TChqEntryForm::runLineEditor(bool adding)
{
    // The editor gets a pointer to this local object. That holds because runModal returns before
    // the object goes out of scope, and what the editor changed in it is then read by
    // lineEditorClosed.
    payments::OpenPayment payment = openPayment();
    if (adding)
        payment.bSuppChar = false;
    TChqDetailsForm editor(this);
    editor.payment = &payment;
    editor.tEditState = adding ? QStringLiteral("ADD") : QStringLiteral("EDIT");
    editor.setWindowTitle((adding ? QStringLiteral("Adding details to cheque/payment No.:  ")
                                  : QStringLiteral("Editing details of cheque/payment No.:  "))
                          + ChequeNoEdit->text());
    ui::runModal(&editor);
    lineEditorClosed(payment, editor.bSaved);
}

void TChqEntryForm::DeleteLineClick()
{
    payments::OpenPayment payment = openPayment();
    const payments::Outcome deleted = payments::deletePaymentLine(ChqHdrTable.database(), payment);
    // The message is tested apart from the outcome, so a deletion that succeeds can still tell the
    // user something, and one that fails can stay silent.
    if (!deleted.message.isEmpty())
        ui::showMessage(deleted.text(), deleted.beeps);
    if (!deleted)
        return;
    lineEditorClosed(payment, true);
}

QString TChqEntryForm::refundNoteRunningText() { return QStringLiteral("The report is already running.  Reselect it."); }
QString TChqEntryForm::refundNeedsInvoiceText()
{
    return QStringLiteral("Please select a client invoice the refund is for.");
}

void TChqEntryForm::RefundClick()
{
    // One refund note at a time: an open preview is found by its title.
    if (ui::isWindowOpen(QStringLiteral("Refund note"))) {
        ui::showMessage(refundNoteRunningText(), 2);
        return;
    }
    // The note is made for the invoice of the current line, so a payment without lines, or a line
    // without an invoice number, is refused.
    if (ChqDetTable.isEmpty() || ChqDetTable.str(QStringLiteral("INVOICENO")).trimmed().isEmpty()) {
        ui::showMessage(refundNeedsInvoiceText(), 2);
        return;
    }
    // The form is not shown itself: it reads the rows and renders the report that the preview
    // displays. The customer's code comes from the payee field, which holds one when the payment
    // is a refund.
    TRefundNoteForm note;
    note.iCoyCode = coy();
    note.sInvNum = ChqDetTable.str(QStringLiteral("INVOICENO")).trimmed();
    note.sChequeNo = ChequeNoEdit->text().trimmed();
    note.sCliCode = SupplierEdit->text().trimmed();
    QString error;
    if (!note.readRows(&error)) {
        ui::error(error, 1);
        return;
    }
    report::openPreview(note.report()->render(), this);
}

void TChqEntryForm::ChequesReportClick()
{
    TChequeRptDiaForm dialog(this);
    dialog.iCoyCode = coy();
    ui::runModal(&dialog);
}

// ---- deleting the payment

void TChqEntryForm::DeleteBtnClick()
{
    if (m_mode != Mode::Browsing || ChqHdrTable.isEmpty())
        return;
    payments::OpenPayment payment = openPayment();
    // Taken before the deletion, while the payment still has its place in the list;
    // showPaymentAfterDeletion needs it to choose the neighbour.
    const int position = ChqHdrTable.position();
    // A posted payment goes with its lines and bank transaction: the window asks first, naming them.
    const payments::PaymentDeletion deletion = payments::paymentDeletion(ChqHdrTable.database(), payment);
    // refusal tests false when the payment may not be deleted, and then carries the message. The
    // question is put only after this, so the user is not asked to confirm something that will be
    // turned down.
    if (!deletion.refusal) {
        ui::showMessage(deletion.refusal.text(), deletion.refusal.beeps);
        return;
    }
    if (!ui::confirm(deletion.question))
        return;
    const payments::Outcome deleted = payments::deletePayment(ChqHdrTable.database(), payment);
    if (!deleted) {
        ui::showMessage(deleted.text(), deleted.beeps);
        return;
    }
    m_grandTotal = payment.fGrandTotal;
    showPaymentAfterDeletion(position);
}

// The payment that took the deleted one's place in the list (the one before it when it was the
// last), or a new payment's fields when the company has none left.
void TChqEntryForm::showPaymentAfterDeletion(int position)
{
    m_displaying = true;
    ChqHdrTable.refresh();
    // Positions count from 0. Of five payments, deleting the one at 1 leaves four, and min(1, 3) =
    // 1 shows the one that followed it; deleting the last, at 4, gives min(4, 3) = 3, the new last
    // one. An empty table is skipped, as the count less one would be -1.
    if (!ChqHdrTable.isEmpty())
        ChqHdrTable.moveTo(std::min(position, ChqHdrTable.recordCount() - 1));
    ChqDetTable.refresh();
    m_displaying = false;
    if (ChqHdrTable.isEmpty()) {
        initialiseNewPayment();
        return;
    }
    showPayment();
}
