/*
 * Shows one bank account's transactions and lets the user add, edit and delete entries of five
 * types. The table cursor feeds the edits through showTransaction while browsing; once an entry is
 * begun, the edits and the m_edit fields hold its state until it is saved or cancelled. Saving
 * gathers the screen into a BankEntry, has it checked, asks the questions raised and then posts
 * it. Entries made of lines or receipts take the same path through saveMadeOfLines, which gives
 * the lines back if the save fails. An account must be opened before an entry can be added.
 */
#include "LQBankTran.h"

#include "data/CompanyName.h"

#include "AccountChoice.h"
#include "AcctSel.h"
#include "BankAccounts.h"
#include "BankRows.h"
#include "BankingScreens.h"
#include "PaymentWindow.h"

#include "company/AcctsList.h"
#include "company/ChartOfAccounts.h"
#include "data/BankingKeys.h"
#include "data/CashJournal.h"
#include "data/CompanyKeys.h"
#include "payments/DepositDetails.h"
#include "payments/LQClPay.h"
#include "payments/LQCshTrn.h"

#include "platform/db/Query.h"
#include "platform/money/Money.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

using banking::EntryType;

namespace {

// The order has to match the captions of RadioGroup1, because the item index is used as the
// position in this list: index 2 is Transfer in both. A type added to one must go to the same
// place in the other.
const QList<EntryType> kTypes{EntryType::Deposit, EntryType::Withdrawal, EntryType::Transfer, EntryType::Interest,
                              EntryType::Fees};

// The sources a user picks from; any other text may be typed.
const QStringList kSources{QStringLiteral("Misc"), QStringLiteral("EFTPOS"), QStringLiteral("Direct credit"),
                           QStringLiteral("Direct debit"), QStringLiteral("INT"), QStringLiteral("FEES"),
                           QStringLiteral("TRNFR")};

}  // namespace

TLQBankTranForm::TLQBankTranForm(QWidget *parent)
    : ui::Form(parent), BankTranTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQBNKTR"))
{
    setWindowTitle(QStringLiteral("Bank transactions"));
    resize(760, 720);

    const banking::AccountRow accountRow = banking::addAccountRow(*this, [this] { AcctSelBtnClick(); });
    BankCodeEdit = accountRow.BankCodeEdit;
    AcctNoEdit = accountRow.AcctNoEdit;
    AcctSelBtn = accountRow.AcctSelBtn;
    BankAcctLabel = accountRow.BankAcctLabel;

    auto *typeRow = addRow();
    RadioGroup1 = addRadioGroup(typeRow, {}, QStringLiteral("RadioGroup1"),
                                {QStringLiteral("Deposit"), QStringLiteral("Withdrawal"), QStringLiteral("Transfer"),
                                 QStringLiteral("Interest"), QStringLiteral("Fees")});
    RadioGroup1->setTitle(QStringLiteral("Type"));
    RadioGroup1->setColumns(5);
    PaymentLabel = addLabel(typeRow, {}, QStringLiteral("PaymentLabel"));

    auto *fields = addFields();
    DateTimePicker1 = addDateEdit(fields, QStringLiteral("Date :"), QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setMask(QStringLiteral("dd mmm yyyy"));
    RefNoEdit = addEdit(fields, QStringLiteral("Reference no :"), QStringLiteral("RefNoEdit"));
    RefNoEdit->setReadOnly(true);
    RefNoEdit->setMaxLength(16);
    AmountEdit = addNumberEdit(fields, QStringLiteral("Amount :"), QStringLiteral("AmountEdit"));
    AmountEdit->limitToAmounts();
    auto *purposeRow = new QHBoxLayout;
    PurposeEdit = add(purposeRow, {}, QStringLiteral("PurposeEdit"), new QLineEdit);
    PurposeEdit->setMaxLength(15);
    PurposeBtn = addButton(purposeRow, QStringLiteral("..."), QStringLiteral("PurposeBtn"), [this] { PurposeBtnClick(); });
    PurposeLabel = addLabel(purposeRow, {}, QStringLiteral("PurposeLabel"));
    purposeRow->addStretch();
    fields->addRow(QStringLiteral("Purpose :"), purposeRow);
    DeptLabel = addLabel(fields, {}, QStringLiteral("DeptLabel"));
    SourceCombo = addCombo(fields, QStringLiteral("Source :"), QStringLiteral("SourceCombo"), kSources);
    SourceCombo->setEditable(true);
    NarrativeEdit = addEdit(fields, QStringLiteral("Narrative :"), QStringLiteral("NarrativeEdit"));
    NarrativeEdit->setMaxLength(200);
    GSTLabel = addLabel(fields, {}, QStringLiteral("GSTLabel"));
    ReconciledCheck = addCheck(fields, QStringLiteral("Reconciled"), QStringLiteral("ReconciledCheck"));
    // The box displays the state of the row; setMode leaves it disabled in all modes.
    ReconciledCheck->setEnabled(false);

    TransferGroup = addGroup(QStringLiteral("Transfer to"), QStringLiteral("TransferGroup"));
    auto *destRow = addRow(qobject_cast<QBoxLayout *>(TransferGroup->layout()));
    DestBankEdit = addEdit(destRow, QStringLiteral("Bank :"), QStringLiteral("DestBankEdit"));
    DestBankEdit->setMaximumWidth(70);
    DestAcctNoEdit = addEdit(destRow, QStringLiteral("Account number :"), QStringLiteral("DestAcctNoEdit"));
    DestAcctBtn = addButton(destRow, QStringLiteral("..."), QStringLiteral("DestAcctBtn"), [this] { DestAcctBtnClick(); });

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Date"), QStringLiteral("TRANDATE")).mask(QStringLiteral("dd mmm yyyy")).width(90);
    DBGrid1->addColumn(QStringLiteral("No"), QStringLiteral("TRANNUM")).width(70);
    DBGrid1->addColumn(QStringLiteral("Type"), QStringLiteral("TRANTYPE")).width(50);
    DBGrid1->addColumn(QStringLiteral("Narrative"), QStringLiteral("REASON")).width(250).minWidth(250).widening();
    DBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("AMOUNT")).mask(QStringLiteral("0.00")).width(90);
    DBGrid1->addComputed(QStringLiteral("Reconciled"), [](const ui::RowView &r) {
        return r.integer(QStringLiteral("RECONCILED")) != 0 ? QStringLiteral("Yes") : QString();
    }).width(70);
    DBGrid1->setTable(&BankTranTable);
    DBNavigator1 = addNavigator(body(), QStringLiteral("DBNavigator1"));
    DBNavigator1->setTable(&BankTranTable);

    auto *buttons = addRow();
    const banking::RecordButtons record = banking::addRecordButtons(
        *this, buttons, [this] { AddClick(); }, [this] { EditClick(); }, [this] { SaveClick(); },
        [this] { CancelClick(); }, [this] { DeleteClick(); });
    AddBtn = record.AddBtn;
    EditBtn = record.EditBtn;
    SaveBtn = record.SaveBtn;
    CancelBtn = record.CancelBtn;
    DeleteBtn = record.DeleteBtn;
    auto *more = addRow();
    MiscTransBtn = addButton(more, QStringLiteral("Misc trans"), QStringLiteral("MiscTransBtn"), [this] { MiscTransClick(); });
    DetailsBtn = addButton(more, QStringLiteral("Details"), QStringLiteral("DetailsBtn"), [this] { DetailsClick(); });
    ReceiptsBtn = addButton(more, QStringLiteral("Receipts"), QStringLiteral("ReceiptsBtn"), [this] { ReceiptsClick(); });
    OpenPaymentBtn = addButton(more, QStringLiteral("Open payment"), QStringLiteral("OpenPaymentBtn"),
                               [this] { OpenPaymentClick(); });
    more->addStretch();
    ExitBtn = addButton(more, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    highlightOnFocus({DateTimePicker1, AmountEdit, PurposeEdit, NarrativeEdit, DestBankEdit, DestAcctNoEdit});
    refuseCloseWhile([this] { return m_mode != Mode::Browsing; }, QStringLiteral("Must save or cancel before exiting!"));
    // While an entry is being typed a scroll must not load a stored row over it.
    connect(&BankTranTable, &db::Table::afterScroll, this, [this] {
        if (m_mode == Mode::Browsing)
            showTransaction();
    });
    connect(RadioGroup1, &ui::RadioGroup::itemIndexChanged, this, [this](int index) { typeChanged(index); });
    // textChanged also fires when code sets the text, so a purpose chosen in the picker updates
    // its description and the GST without a further call.
    connect(PurposeEdit, &QLineEdit::textChanged, this, [this] { showPurpose(); });
    connect(AmountEdit, &QLineEdit::textChanged, this, [this] { showGst(); });
}

void TLQBankTranForm::formShow()
{
    if (const auto name = data::companyName(BankTranTable.database(), iCoyCode))
        m_busName = *name;
    // This copy goes into the entry when it is saved. showGst and the lines window read the
    // settings again for themselves.
    m_gst = data::readCompanyGst(BankTranTable.database(), iCoyCode);
    setWindowTitle(QStringLiteral("Bank transactions for : ") + m_busName);

    const auto account = banking::startingAccount(BankTranTable.database(), iCoyCode, sAcctNo);
    if (!account) {
        // Opening an empty link clears the fields and turns off the buttons that need an account
        // before the message is shown.
        openAccount(QString());
        ui::error(TAcctSelForm::noAccountsText(), 1);
        return;
    }
    openAccount(account->bankLink);
}

// An entry in progress is left alone, because showTransaction would replace the typed values with
// those of the stored row. The first activation is skipped too, as is a window without an account.
void TLQBankTranForm::formActivate(bool first)
{
    // A payment changed in the payment window changes its bank transaction and the balance.
    if (first || m_mode != Mode::Browsing || m_bankLink.isEmpty())
        return;
    BankTranTable.refreshAt(BankTranTable.recNo());
    showAccountLabel();
    showTransaction();
}

void TLQBankTranForm::openAccount(const QString &bankLink)
{
    m_bankLink = bankLink.trimmed();
    // The account's rows in date order, read a page at a time from the last one.
    BankTranTable.close();
    BankTranTable.setIndexName(QStringLiteral("BANKDATE"));
    BankTranTable.setRange(m_bankLink);
    BankTranTable.open(db::Table::Direction::Backward);
    // The mode is set before the row is shown, since showTransaction ends by applying m_mode again
    // and would otherwise carry an older mode over to the new account.
    setMode(Mode::Browsing);
    showAccountLabel();
    showTransaction();
}

// Works out the state of the controls from the mode, the account, the current row, the chosen type
// and m_editReconciled. It can be called again with the same mode, and has to be when one of the
// others changes. m_editReconciled must be set before the switch to Editing, or the amount is
// locked or unlocked by the previous entry.
void TLQBankTranForm::setMode(Mode mode)
{
    m_mode = mode;
    const bool browsing = mode == Mode::Browsing;
    const bool hasAccount = !m_bankLink.isEmpty();
    const bool hasRow = hasAccount && !BankTranTable.isEmpty();
    const bool transfer = !browsing && entryType() == EntryType::Transfer;
    const bool amountFixed = mode == Mode::Editing && m_editReconciled;
    ui::RecordButtons{AddBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn}.enable(mode, hasRow);
    // This follows the shared enable call and overrides it for Add, because that call is not told
    // whether an account is open.
    AddBtn->setEnabled(browsing && hasAccount);
    ExitBtn->setEnabled(browsing);
    AcctSelBtn->setEnabled(browsing);
    DBGrid1->setEnabled(browsing);
    DBNavigator1->setEnabled(browsing);
    // The type can be chosen for a new entry but stays fixed when a saved one is edited. The
    // transfer group below follows the same rule.
    RadioGroup1->setEnabled(mode == Mode::Adding);
    DateTimePicker1->setEnabled(!browsing);
    AmountEdit->setEnabled(!browsing && !amountFixed);
    PurposeEdit->setEnabled(!browsing);
    // The picker can be opened while browsing too; PurposeBtnClick then disables its BitBtn1.
    PurposeBtn->setEnabled(true);
    SourceCombo->setEnabled(!browsing && entryType() != EntryType::Transfer);
    NarrativeEdit->setEnabled(!browsing);
    TransferGroup->setEnabled(transfer && mode == Mode::Adding);
    const EntryType type = entryType();
    MiscTransBtn->setEnabled(!browsing && hasAccount && (type == EntryType::Deposit || type == EntryType::Withdrawal));
    ReceiptsBtn->setEnabled(!browsing && hasAccount && type == EntryType::Deposit);
    // The tests run from left to right, so the row is read only when there is one.
    DetailsBtn->setEnabled(browsing && hasRow && banking::readBankRow(BankTranTable).cshAccDet);
    OpenPaymentBtn->setEnabled(browsing && hasRow && banking::readBankRow(BankTranTable).isPayment());
}

void TLQBankTranForm::showAccountLabel()
{
    banking::AccountRow{BankCodeEdit, AcctNoEdit, AcctSelBtn, BankAcctLabel}.show(
        banking::findBankAccountByLink(BankTranTable.database(), m_bankLink));
}

void TLQBankTranForm::showTransaction()
{
    const bool hasRow = !m_bankLink.isEmpty() && !BankTranTable.isEmpty();
    // Without a row a default BankRow is shown, which lets the code below run the same way for an
    // empty account.
    const banking::BankRow row = hasRow ? banking::readBankRow(BankTranTable) : banking::BankRow{};
    const auto type = banking::entryTypeOf(row.tranType);
    const bool blocked = RadioGroup1->blockSignals(true);
    // A row whose type is not one of the five gets -1, which selects no button, while an empty
    // account shows Deposit. Signals are blocked so that loading a row does not count as the user
    // choosing a type, and the earlier blocking state is put back afterwards.
    RadioGroup1->setItemIndex(type ? int(kTypes.indexOf(*type)) : (hasRow ? -1 : 0));
    RadioGroup1->blockSignals(blocked);
    PaymentLabel->setText(row.isPayment() ? QStringLiteral("Payment") : QString());
    DateTimePicker1->setDate(row.tranDate.isValid() ? row.tranDate : QDate::currentDate());
    RefNoEdit->setText(hasRow ? data::keyNumber(row.tranNum) : QString());
    // The amount is shown without its sign, so -75.00 appears as 75.00. entryFromScreen puts the
    // sign back when the entry is saved.
    AmountEdit->setValue(std::fabs(row.amount));
    PurposeEdit->setText(row.purpose);
    SourceCombo->setCurrentText(row.source);
    NarrativeEdit->setText(row.reason);
    ReconciledCheck->setChecked(row.reconciled);
    // The sign tells which side of a transfer this account is on. A row of -200.00 shows the
    // destination account under "Transfer to", and a row of 200.00 shows the source account under
    // "Transfer from".
    const bool outward = row.amount < 0.0;
    DestBankEdit->setText(row.isTransfer() ? (outward ? row.destBank : row.sourceBank) : QString());
    DestAcctNoEdit->setText(row.isTransfer() ? (outward ? row.destAcct : row.sourceAcct) : QString());
    TransferGroup->setTitle(row.isTransfer() && !outward ? QStringLiteral("Transfer from") : QStringLiteral("Transfer to"));
    // Called directly because setText sends textChanged only when the text differs, and two rows
    // in succession may have the same purpose.
    showPurpose();
    setMode(m_mode);
}

// Looks the typed code up in the ledger and describes the account and the department it belongs
// to. Each way out also runs showGst, since the tax depends on the purpose and an old figure would
// otherwise stay on screen.
void TLQBankTranForm::showPurpose()
{
    const db::Database db = BankTranTable.database();
    const QString code = PurposeEdit->text().trimmed();
    if (code.isEmpty()) {
        PurposeLabel->clear();
        DeptLabel->clear();
        showGst();
        return;
    }
    const auto account = data::findLedgerAccount(db, iCoyCode, code);
    if (!account) {
        PurposeLabel->setText(QStringLiteral("Cannot find this cash account!"));
        DeptLabel->clear();
        showGst();
        return;
    }
    PurposeLabel->setText(account->descr);
    // A company level link does not name a department, so it is tested before the department is
    // looked up.
    if (data::isCompanyLevelLink(account->linkCode, iCoyCode)) {
        DeptLabel->setText(QStringLiteral("Company level account"));
    } else {
        bool found = false;
        const company::DepartmentDetails dept = company::findDepartmentByLink(db, account->linkCode, &found);
        DeptLabel->setText(found ? QStringLiteral("Account belongs to : ") + dept.deptCode + QLatin1Char(' ') + dept.busName
                                 : QStringLiteral("Department Code does not exist!"));
    }
    showGst();
}

// Works out the GST from the purpose and amount on the screen, not from the figure stored with the
// row. With an unknown purpose it stays at 0.0. The result is for display: entryFromScreen does
// not read the label.
void TLQBankTranForm::showGst()
{
    const db::Database db = BankTranTable.database();
    double gst = 0.0;
    if (const auto account = data::findLedgerAccount(db, iCoyCode, PurposeEdit->text())) {
        gst = data::cashJournalValues(*account, iCoyCode, data::readCompanyGst(db, iCoyCode),
                                      data::departmentChargesGst(db, account->linkCode), AmountEdit->value(),
                                      data::PrivateShareRule::BusinessPercent)
                  .gstAmt;
    }
    GSTLabel->setText(QStringLiteral("G.S.T. : ") + ui::amountText(gst));
}

// An index outside the list, such as the -1 shown for a row of another type, is reported as
// Withdrawal. Callers that must tell such rows apart have to look at the row itself.
EntryType TLQBankTranForm::entryType() const
{
    const int index = RadioGroup1->itemIndex();
    return index >= 0 && index < kTypes.size() ? kTypes.at(index) : EntryType::Withdrawal;
}

void TLQBankTranForm::typeChanged(int index)
{
    if (m_mode != Mode::Adding || index < 0)
        return;
    const QString previous = SourceCombo->currentText();
    // The source follows the type as long as it is blank or equals the default of one of the
    // types. Going from Interest to Fees therefore replaces an untouched default, while a source
    // text of the user's own is kept.
    bool defaulted = previous.trimmed().isEmpty();
    for (EntryType t : kTypes)
        defaulted = defaulted || previous == banking::defaultSource(t);
    if (defaulted)
        SourceCombo->setCurrentText(banking::defaultSource(entryType()));
    // The mode is the same, but the transfer group, the source and the line buttons depend on the
    // type.
    setMode(m_mode);
}

banking::BankEntry TLQBankTranForm::entryFromScreen() const
{
    banking::BankEntry e;
    e.coyCode = iCoyCode;
    e.bankLink = m_bankLink;
    // Record number 0 marks a new entry.
    e.recNo = m_mode == Mode::Editing ? m_editRecNo : 0;
    e.type = entryType();
    e.date = DateTimePicker1->date();
    e.refNo = m_refNo;
    // The sign typed by the user is dropped and the direction comes from the type, so 50 and -50
    // give the same entry. For an edited transfer whose former amount was 200.00, typing 250 sends
    // 250.00 as money coming in.
    const double amount = money::roundCents(std::fabs(AmountEdit->value()));
    e.amount = banking::signedAmount(e.type, amount);
    // The receiving side of a saved transfer keeps money coming in.
    if (m_mode == Mode::Editing && e.type == EntryType::Transfer && m_editFormerAmount > 0.0)
        e.amount = amount;
    e.purpose = PurposeEdit->text().trimmed();
    e.source = SourceCombo->currentText().trimmed();
    e.narrative = NarrativeEdit->text().trimmed();
    // The stored row is looked up again by number so that an entry already made of lines keeps
    // that mark through an ordinary edit. m_madeOfLines adds the mark for lines attached during
    // this entry.
    if (m_mode == Mode::Editing) {
        if (const auto row = banking::findBankRow(BankTranTable.database(), m_editRecNo))
            e.madeOfLines = row->cshAccDet;
    }
    e.madeOfLines = e.madeOfLines || m_madeOfLines;
    // Empty unless saveMadeOfLines was given a GST figure, which the receipts path does and the
    // miscellaneous lines path does not.
    e.gstAmount = m_madeOfLinesGst;
    e.companyGst = m_gst;
    e.destBankCode = DestBankEdit->text().trimmed();
    e.destAcctNo = DestAcctNoEdit->text().trimmed();
    return e;
}

void TLQBankTranForm::AddClick()
{
    if (m_bankLink.isEmpty())
        return;
    QString error;
    // The number is reserved before the mode or a field changes, so a failure here leaves the
    // window browsing on its row.
    const auto refNo = banking::reserveNextRefNo(BankTranTable.database(), m_bankLink, &error);
    if (!refNo) {
        ui::error(QStringLiteral("Something went wrong. The record was not saved.") + QLatin1Char(' ') + error, 1);
        return;
    }
    m_refNo = *refNo;
    // Clears what an earlier edit left behind; a stale m_editReconciled or m_madeOfLines would
    // otherwise affect later entries.
    m_editRecNo = 0;
    m_editReconciled = false;
    m_editFormerAmount = 0.0;
    m_madeOfLines = false;
    m_madeOfLinesGst.reset();
    // Leaving Browsing first stops a scroll from loading a row while the fields are being cleared.
    setMode(Mode::Adding);
    // With signals on, typeChanged would run while the source still holds the text of the row
    // shown before.
    const bool blocked = RadioGroup1->blockSignals(true);
    RadioGroup1->setItemIndex(0);
    RadioGroup1->blockSignals(blocked);
    PaymentLabel->clear();
    DateTimePicker1->setDate(QDate::currentDate());
    RefNoEdit->setText(data::keyNumber(m_refNo));
    AmountEdit->setValue(0);
    PurposeEdit->clear();
    SourceCombo->setCurrentText(banking::defaultSource(EntryType::Deposit));
    NarrativeEdit->clear();
    ReconciledCheck->setChecked(false);
    DestBankEdit->clear();
    DestAcctNoEdit->clear();
    TransferGroup->setTitle(QStringLiteral("Transfer to"));
    showAccountLabel();
    // Applied a second time because the type was changed with signals blocked. If the row shown
    // before was a fee, the first call left Receipts disabled; now that the type is Deposit it
    // becomes enabled.
    setMode(Mode::Adding);
    AmountEdit->setFocus();
}

void TLQBankTranForm::EditClick()
{
    if (BankTranTable.isEmpty())
        return;
    const banking::BankRow row = banking::readBankRow(BankTranTable);
    // The refusal is checked before the m_edit fields are touched, so a refused row leaves the
    // window browsing as it was.
    if (const QString why = banking::editRefusal(BankTranTable.database(), row.recNo); !why.isEmpty()) {
        ui::error(why, 1);
        return;
    }
    m_refNo = row.tranNum;
    m_editRecNo = row.recNo;
    // Covers more than its name says: an amount made up of lines is locked in the same way as a
    // reconciled one, because it has to agree with those lines.
    m_editReconciled = row.reconciled || row.cshAccDet;
    m_editFormerAmount = row.amount;
    m_madeOfLines = false;
    m_madeOfLinesGst.reset();
    setMode(Mode::Editing);
    // The narrative can be edited in this mode even when the amount is locked, so it can take the
    // focus. The other fields already show the row from browsing.
    NarrativeEdit->setFocus();
}

void TLQBankTranForm::SaveClick() { saveEntry(); }

// Returns true once the entry is posted. On a refusal, a question answered with no or a failed
// posting it returns false and leaves the mode and the fields unchanged, which saveMadeOfLines
// relies on to take its lines back.
bool TLQBankTranForm::saveEntry()
{
    const db::Database db = BankTranTable.database();
    const banking::BankEntry entry = entryFromScreen();
    const banking::EntryCheck check = banking::checkBankEntry(db, entry);
    if (!check.refusal.isEmpty()) {
        ui::error(check.refusal, 1);
        return false;
    }
    // One answer of no ends the save before anything is posted.
    for (const QString &question : check.questions)
        if (!ui::confirm(question, 1))
            return false;
    const banking::PostResult result = banking::postBankEntry(db, entry);
    if (!result.ok) {
        ui::error(result.message, 1);
        return false;
    }
    // Uses the record number from the posting, since a new entry had none before, and comes before
    // showTransaction so that the saved row is the one displayed.
    BankTranTable.refreshAt(result.recNo);
    setMode(Mode::Browsing);
    showAccountLabel();
    showTransaction();
    return true;
}

void TLQBankTranForm::CancelClick()
{
    // A number taken for a new entry is not given back.
    setMode(Mode::Browsing);
    showTransaction();
}

void TLQBankTranForm::DeleteClick()
{
    if (BankTranTable.isEmpty())
        return;
    const db::Database db = BankTranTable.database();
    const qint64 recNo = BankTranTable.recNo();
    // The refusal comes before the question, so the user is not asked to confirm a deletion that
    // cannot be done.
    if (const QString why = banking::deleteRefusal(db, recNo); !why.isEmpty()) {
        ui::error(why, 1);
        return;
    }
    if (!ui::confirm(QStringLiteral("Delete record?")))
        return;
    const banking::PostResult result = banking::deleteBankEntry(db, recNo);
    if (!result.ok)
        ui::error(result.message, 1);
    // The list is reread after a failure as well, so the window shows what the table holds.
    BankTranTable.refresh();
    setMode(Mode::Browsing);
    showAccountLabel();
    showTransaction();
}

void TLQBankTranForm::OpenPaymentClick()
{
    if (BankTranTable.isEmpty())
        return;
    const banking::BankRow row = banking::readBankRow(BankTranTable);
    // Nothing is reread here; formActivate refreshes the row and the balance when this window
    // becomes active again.
    if (row.isPayment())
        banking::openPayment(this, iCoyCode, row.tranNum, BankCodeEdit->text(), AcctNoEdit->text());
}

void TLQBankTranForm::AcctSelBtnClick()
{
    // openAccount returns the window to Browsing and would drop an entry in progress, so the
    // picker is told whether the window is browsing. An empty link leaves the account as it is.
    if (const QString link = banking::pickBankAccount(this, iCoyCode, m_mode == Mode::Browsing); !link.isEmpty())
        openAccount(link);
}

void TLQBankTranForm::PurposeBtnClick()
{
    TAcctsListForm picker(this);
    picker.iCoyCode = iCoyCode;
    // While browsing, and for a transfer, accounts of both kinds are listed; otherwise the entry
    // type decides which kind is offered.
    picker.sTranType = m_mode == Mode::Browsing || entryType() == EntryType::Transfer
                           ? QStringLiteral("BOTH")
                           : banking::purposeTypeFor(entryType());
    picker.BitBtn1->setEnabled(m_mode != Mode::Browsing);
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
        PurposeEdit->setText(picker.CodeHolder);
}

void TLQBankTranForm::DestAcctBtnClick()
{
    TAcctSelForm picker(this);
    picker.sCoyCode = data::companyText(iCoyCode);
    // The other account can be chosen for a new entry but not for a saved one.
    picker.BitBtn1->setEnabled(m_mode == Mode::Adding);
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected) {
        DestAcctNoEdit->setText(picker.CodeHolder);
        DestBankEdit->setText(picker.sBankCode);
    }
}

// ---- the lines and receipts a transaction is made of

void TLQBankTranForm::MiscTransClick()
{
    const EntryType type = entryType();
    if (m_mode == Mode::Browsing || (type != EntryType::Deposit && type != EntryType::Withdrawal))
        return;
    const db::Database db = BankTranTable.database();
    const auto account = banking::findBankAccountByLink(db, m_bankLink);
    if (!account)
        return;
    // While a new entry is being added there is no stored row, so the lines window starts from a
    // total of 0.0 and takes its department link and branch from the bank account. An edited entry
    // keeps its own.
    const auto former = m_mode == Mode::Editing ? banking::findBankRow(db, m_editRecNo) : std::nullopt;
    const data::CompanyGst gst = data::readCompanyGst(db, iCoyCode);
    TLQCshTrnForm lines(this);
    lines.setWindowTitle((type == EntryType::Deposit ? QStringLiteral("Miscellaneous transaction details (deposit) for: ")
                                                     : QStringLiteral("Miscellaneous transaction details (withdrawal) for: "))
                         + m_busName + QStringLiteral(" Bank a/c : ") + account->bankCode.trimmed() + QLatin1Char('-')
                         + account->acctNo.trimmed());
    lines.sActCoy = QString::number(iCoyCode);
    lines.sTranType = type == EntryType::Deposit ? QStringLiteral("DEP") : QStringLiteral("WD");
    lines.dCurrTot = former ? former->amount : 0.0;
    lines.iTranNum = m_refNo;
    lines.iRefNo = m_refNo;
    lines.sBankAcct = account->acctNo.trimmed();
    lines.sLinkCode = former ? former->linkCode : account->deptLinkCode();
    lines.iBranch = former ? former->branch : account->deptBranch();
    lines.sBankLink = data::bankLinkNo(account->bankCode, account->acctNo, m_refNo);
    // saveMadeOfLines builds the same link from the same account, number and company when it has
    // to give the lines back, so the two must stay alike.
    lines.sBnkTrnLnk = data::journalBankTranLink(account->bankCode, account->acctNo, m_refNo, iCoyCode);
    lines.bGSTEnabled = gst.enabled;
    lines.dGSTPercent = gst.percent;
    ui::runModal(&lines);
    if (!lines.bSelected)
        return;
    // The total is signed. A deposit of 100.00 with 50.00 income and 20.00 expense added becomes
    // 130.00, and a withdrawal of -100.00 with 30.00 expense becomes -130.00. saveMadeOfLines
    // drops the sign and the entry type supplies it again.
    const double amount = money::roundCents(lines.dCurrTot + lines.dIncAmt - lines.dExpAmt);
    saveMadeOfLines(amount, std::nullopt, lines.linkedLines, {});
}

void TLQBankTranForm::ReceiptsClick()
{
    if (m_mode == Mode::Browsing || entryType() != EntryType::Deposit)
        return;
    const db::Database db = BankTranTable.database();
    const auto account = banking::findBankAccountByLink(db, m_bankLink);
    if (!account)
        return;
    const auto former = m_mode == Mode::Editing ? banking::findBankRow(db, m_editRecNo) : std::nullopt;
    TLQClientPaytoDepositForm receipts(this);
    receipts.iCoyCode = iCoyCode;
    receipts.setWindowTitle(QStringLiteral("Adding payments to deposit for : ") + account->bankCode.trimmed()
                            + QLatin1Char('-') + account->acctNo.trimmed());
    receipts.sTranNum = data::keyNumber(m_refNo);
    receipts.sAcctNo = account->acctNo.trimmed();
    receipts.sBnkLinkNo = account->bankLink.trimmed();
    receipts.sBnkTrnLnk = data::journalBankTranLink(account->bankCode, account->acctNo, m_refNo, iCoyCode);
    if (ui::runModal(&receipts) != ui::mrOk)
        return;
    // The deposit keeps what it held before and takes the receipts' amount and GST on top.
    const double amount = money::roundCents(ui::numberOrZero(receipts.TotalDepositLabel->text()) + (former ? former->amount : 0.0));
    // A deposit of 200.00 with 20.00 GST that takes receipts of 110.00 with 10.00 GST becomes
    // 310.00 with 30.00. Without a stored row both sums start from zero.
    const double gst = money::roundCents(receipts.dTotalGST + (former ? former->gstAmt : 0.0));
    saveMadeOfLines(amount, gst, receipts.depositedLines, receipts.depositedReceipts);
}

// Saves an entry whose lines or receipts were attached in another window before the entry itself
// was posted. If the save does not go through, they are handed back, so that they do not stay tied
// to a transaction that was not saved.
void TLQBankTranForm::saveMadeOfLines(double amount, std::optional<double> gst, const QList<qint64> &lines,
                                      const QList<qint64> &receipts)
{
    const double shownBefore = AmountEdit->value();
    // The amount travels through the edit because entryFromScreen reads it from there, even when
    // the edit is locked for typing. The two m_madeOfLines fields must also be set before
    // saveEntry.
    AmountEdit->setValue(std::fabs(amount));
    m_madeOfLines = true;
    m_madeOfLinesGst = gst;
    if (saveEntry()) {
        m_madeOfLines = false;
        m_madeOfLinesGst.reset();
        return;
    }
    const db::Database db = BankTranTable.database();
    if (const auto account = banking::findBankAccountByLink(db, m_bankLink)) {
        const QString link = data::journalBankTranLink(account->bankCode, account->acctNo, m_refNo, iCoyCode);
        // A failure to hand them back is reported, and the clean-up below still runs.
        if (const payments::Outcome back = payments::returnUnsavedDeposit(db, iCoyCode, link, lines, receipts); !back)
            ui::error(back.text(), 1);
    }
    // Cleared on both ways out, or a later ordinary save would be sent with this mark and GST. The
    // former amount is shown again and the entry stays open for the user to go on or cancel.
    m_madeOfLines = false;
    m_madeOfLinesGst.reset();
    AmountEdit->setValue(shownBefore);
}

void TLQBankTranForm::DetailsClick()
{
    if (m_mode != Mode::Browsing || BankTranTable.isEmpty())
        return;
    const db::Database db = BankTranTable.database();
    // The row is copied before the window opens, because its number, link and state are needed
    // after the details have changed and the cursor may have moved.
    const banking::BankRow row = banking::readBankRow(BankTranTable);
    TDepositDetailsForm details(this);
    details.setWindowTitle(QStringLiteral("Details for : ") + BankAcctLabel->text() + QLatin1Char(' ')
                           + QStringLiteral("Transaction no : ") + data::keyNumber(row.tranNum));
    details.iCoyCode = iCoyCode;
    details.sBnkTrnLnk = row.bnkTrnLnk;
    details.sBnkLinkNo = row.bankLink;
    details.bReconciled = ReconciledCheck->isChecked();
    details.bGSTEnabled = data::readCompanyGst(db, iCoyCode).enabled;
    ui::runModal(&details);
    // A reconciled row keeps its amount whatever the details window reports.
    if ((details.bRemoved || details.bNewAmt) && !row.reconciled) {
        banking::PostResult result;
        // The entry is deleted when its total is zero and no lines are left. Lines of 50.00 and
        // -50.00 also total zero, but they still belong to the entry, so it stays with an amount
        // of 0.00. Comparing in cents ignores the small remainders of double arithmetic.
        if (money::cents(details.dTranAmt) == 0 && !payments::depositHasLines(db, iCoyCode, row.bnkTrnLnk)) {
            result = banking::deleteBankEntry(db, row.recNo, true);
        } else {
            banking::AmountChange change;
            change.recNo = row.recNo;
            change.amount = details.dTranAmt;
            result = banking::changeBankEntryAmount(db, change);
        }
        if (!result.ok)
            ui::error(result.message, 1);
    }
    BankTranTable.refresh();
    // If the row is no longer there, the list goes to its last row, the latest by date, unless the
    // account has become empty.
    if (!BankTranTable.gotoRecNo(row.recNo) && !BankTranTable.isEmpty())
        BankTranTable.last();
    showAccountLabel();
    showTransaction();
}
