/*
 * Keeps a grid and an entry panel in step over one table, with m_mode deciding whether the panel
 * mirrors the current row or holds unsaved input. Scrolling while browsing calls showEntry, which
 * copies the row into the fields and ends in setMode; setMode enables the controls that fit the
 * mode. Add and Edit open the fields; Cancel, Delete and a successful Save go back to browsing and
 * reload the panel. m_bankLink holds the link of the account shown in the two read-only bank
 * fields and has to change together with them. iCoyCode must be set before the form is shown, as
 * formShow filters by it.
 */
#include "LQRecTran.h"

#include "data/CompanyName.h"

#include "AccountChoice.h"
#include "BankingScreens.h"
#include "RecurringRuns.h"

#include "company/AcctsList.h"
#include "creditors/SupplierView.h"
#include "customers/ClientList.h"
#include "data/CashJournal.h"

#include "platform/db/Query.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"

#include <QFormLayout>
#include <QHBoxLayout>

// Builds the controls and names the table, but reads no entries: the company is not known until
// formShow. The signals are connected last, so filling the controls here does not call handlers
// that use widgets still to be created.
TLQRecTranForm::TLQRecTranForm(QWidget *parent)
    : ui::Form(parent), RecTrTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQRECTR"))
{
    setWindowTitle(QStringLiteral("Recurring transactions"));
    resize(780, 640);

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Code"), QStringLiteral("TRANCODE")).width(80);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("DESC")).width(200).minWidth(200).widening();
    DBGrid1->addColumn(QStringLiteral("Account"), QStringLiteral("ACCTCODE")).width(70);
    DBGrid1->addColumn(QStringLiteral("Type"), QStringLiteral("TRANTYPE")).width(45);
    DBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("AMOUNT")).mask(QStringLiteral("0.00")).width(80);
    // Computed because the row stores a one-letter code: "M" is shown as "Monthly".
    DBGrid1->addComputed(QStringLiteral("Frequency"), [](const ui::RowView &r) {
        return banking::frequencyName(r.str(QStringLiteral("FREQUENCY")));
    }).width(90);
    DBGrid1->addColumn(QStringLiteral("Next due"), QStringLiteral("NEXTDATE")).mask(QStringLiteral("dd mmm yyyy")).width(90);
    DBGrid1->addComputed(QStringLiteral("Active"), [](const ui::RowView &r) {
        return r.integer(QStringLiteral("ACTIVE")) != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    }).width(50);
    DBGrid1->setTable(&RecTrTable);

    auto *fields = addFields();
    TranCodeEdit = addEdit(fields, QStringLiteral("Code :"), QStringLiteral("TranCodeEdit"));
    TranCodeEdit->setMaxLength(10);
    DescEdit = addEdit(fields, QStringLiteral("Description :"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(100);
    auto *bankRow = new QHBoxLayout;
    BankCodeEdit = add(bankRow, {}, QStringLiteral("BankCodeEdit"), new QLineEdit);
    // Read-only because the account comes from the picker; typed text would no longer agree with
    // m_bankLink, which is what gets saved.
    BankCodeEdit->setReadOnly(true);
    BankCodeEdit->setMaximumWidth(70);
    AcctNoEdit = add(bankRow, {}, QStringLiteral("AcctNoEdit"), new QLineEdit);
    AcctNoEdit->setReadOnly(true);
    AcctSelBtn = addButton(bankRow, QStringLiteral("..."), QStringLiteral("AcctSelBtn"), [this] { AcctSelBtnClick(); });
    bankRow->addStretch();
    fields->addRow(QStringLiteral("Bank account :"), bankRow);
    auto *acctRow = new QHBoxLayout;
    AcctCodeEdit = add(acctRow, {}, QStringLiteral("AcctCodeEdit"), new QLineEdit);
    AcctCodeEdit->setMaxLength(15);
    AcctBtn = addButton(acctRow, QStringLiteral("..."), QStringLiteral("AcctBtn"), [this] { AcctBtnClick(); });
    AcctLabel = addLabel(acctRow, {}, QStringLiteral("AcctLabel"));
    acctRow->addStretch();
    fields->addRow(QStringLiteral("Account :"), acctRow);
    // The order of the items matters: index 0 is read as a deposit and index 1 as a withdrawal
    // throughout the form.
    TypeRadio = addRadioGroup(fields, {}, QStringLiteral("TypeRadio"), {QStringLiteral("Deposit"), QStringLiteral("Withdrawal")});
    TypeRadio->setTitle(QStringLiteral("Type"));
    AmountEdit = addNumberEdit(fields, QStringLiteral("Amount :"), QStringLiteral("AmountEdit"));
    AmountEdit->limitToAmounts();
    auto *suppRow = new QHBoxLayout;
    SuppCodeEdit = add(suppRow, {}, QStringLiteral("SuppCodeEdit"), new QLineEdit);
    SuppCodeEdit->setMaxLength(10);
    SuppBtn = addButton(suppRow, QStringLiteral("..."), QStringLiteral("SuppBtn"), [this] { SuppBtnClick(); });
    suppRow->addStretch();
    fields->addRow(QStringLiteral("Supplier :"), suppRow);
    auto *clientRow = new QHBoxLayout;
    ClientCodeEdit = add(clientRow, {}, QStringLiteral("ClientCodeEdit"), new QLineEdit);
    ClientCodeEdit->setMaxLength(20);
    ClientBtn = addButton(clientRow, QStringLiteral("..."), QStringLiteral("ClientBtn"), [this] { ClientBtnClick(); });
    clientRow->addStretch();
    fields->addRow(QStringLiteral("Customer :"), clientRow);
    FrequencyCombo = addCombo(fields, QStringLiteral("Frequency :"), QStringLiteral("FrequencyCombo"));
    // Items follow the order of recurringFrequencies(), so showEntry can use a code's position in
    // that list as the combo index. The code itself is the item data, which SaveClick stores.
    for (const QString &code : banking::recurringFrequencies())
        FrequencyCombo->addItem(banking::frequencyName(code), code);
    NextDateEdit = addDateEdit(fields, QStringLiteral("Next due :"), QStringLiteral("NextDateEdit"));
    NextDateEdit->setMask(QStringLiteral("dd mmm yyyy"));
    ActiveCheck = addCheck(fields, QStringLiteral("Active"), QStringLiteral("ActiveCheck"));

    auto *buttons = addRow();
    const banking::RecordButtons record = banking::addRecordButtons(
        *this, buttons, [this] { AddClick(); }, [this] { EditClick(); }, [this] { SaveClick(); },
        [this] { CancelClick(); }, [this] { DeleteClick(); });
    AddBtn = record.AddBtn;
    EditBtn = record.EditBtn;
    SaveBtn = record.SaveBtn;
    CancelBtn = record.CancelBtn;
    DeleteBtn = record.DeleteBtn;
    RunDueBtn = addButton(buttons, QStringLiteral("Run due"), QStringLiteral("RunDueBtn"), [this] { RunDueClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    highlightOnFocus({TranCodeEdit, DescEdit, AcctCodeEdit, AmountEdit, SuppCodeEdit, ClientCodeEdit, NextDateEdit});
    refuseCloseWhile([this] { return m_mode != Mode::Browsing; }, QStringLiteral("Must save or cancel before exiting!"));
    // Outside browsing a scroll must not reload the panel, as that would overwrite what the user
    // is typing.
    connect(&RecTrTable, &db::Table::afterScroll, this, [this] {
        if (m_mode == Mode::Browsing)
            showEntry();
    });
    connect(AcctCodeEdit, &QLineEdit::textChanged, this, [this] { showAccount(); });
    // Changing the type swaps which of supplier and customer is open, so the current mode is
    // applied again.
    connect(TypeRadio, &ui::RadioGroup::itemIndexChanged, this, [this] { setMode(m_mode); });
}

// Opens the company's entries in TRANLINK order, starts on the first one and puts the form in
// browsing mode.
void TLQRecTranForm::formShow()
{
    // When no name is found, m_busName stays as it was and the window still opens.
    if (const auto name = data::companyName(RecTrTable.database(), iCoyCode))
        m_busName = *name;
    setWindowTitle(QStringLiteral("Recurring transactions for : ") + m_busName);
    RecTrTable.setIndexName(QStringLiteral("TRANLINK"));
    RecTrTable.setFilter(QStringLiteral("COYNO = ?"), {iCoyCode});
    RecTrTable.open();
    RecTrTable.first();
    setMode(Mode::Browsing);
    showEntry();
}

// Enables the controls from three facts: the mode, whether the table has a row, and the chosen
// type. It has to be called again when one of them changes, which is why showEntry and the type
// radio both call it.
void TLQRecTranForm::setMode(Mode mode)
{
    m_mode = mode;
    const bool browsing = mode == Mode::Browsing;
    const bool hasRow = !RecTrTable.isEmpty();
    const bool deposit = TypeRadio->itemIndex() == 0;
    ui::RecordButtons{AddBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn}.enable(mode, hasRow);
    RunDueBtn->setEnabled(browsing && hasRow);
    ExitBtn->setEnabled(browsing);
    DBGrid1->setEnabled(browsing);
    for (QWidget *w : std::initializer_list<QWidget *>{TranCodeEdit, DescEdit, AcctCodeEdit, TypeRadio, AmountEdit,
                                                       FrequencyCombo, NextDateEdit, ActiveCheck})
        w->setEnabled(!browsing);
    // A withdrawal can name a supplier and a deposit a customer, so one of the two fields stays
    // closed even while editing. The picker buttons follow the type alone and remain usable while
    // browsing, when their lists serve for viewing.
    SuppCodeEdit->setEnabled(!browsing && !deposit);
    SuppBtn->setEnabled(!deposit);
    ClientCodeEdit->setEnabled(!browsing && deposit);
    ClientBtn->setEnabled(deposit);
}

// Copies the current row into the panel, or the defaults of an empty RecurringEntry when there is
// no row, so nothing of a deleted or previous entry stays visible.
void TLQRecTranForm::showEntry()
{
    const bool has = RecTrTable.isOpen() && !RecTrTable.isEmpty();
    const banking::RecurringEntry e = has ? banking::readRecurringEntry(RecTrTable) : banking::RecurringEntry{};
    // Taken from the same row as the bank fields, so an edit that leaves the account alone saves
    // the link it had.
    m_bankLink = e.bank;
    TranCodeEdit->setText(e.tranCode);
    DescEdit->setText(e.desc);
    BankCodeEdit->setText(e.bankCode);
    AcctNoEdit->setText(e.bankAcct);
    AcctCodeEdit->setText(e.acctCode);
    // Blocked because the index handler would call setMode halfway through loading; the call at
    // the end does it once. The former blocking state is put back afterwards.
    const bool blocked = TypeRadio->blockSignals(true);
    TypeRadio->setItemIndex(has && !e.isDeposit() ? 1 : 0);
    TypeRadio->blockSignals(blocked);
    AmountEdit->setValue(e.amount);
    SuppCodeEdit->setText(e.suppCode);
    ClientCodeEdit->setText(e.clientCode);
    // indexOf gives -1 for a code that is not in the list; qMax turns that into 0, so the combo
    // shows "Weekly" instead of nothing.
    FrequencyCombo->setCurrentIndex(qMax(0, int(banking::recurringFrequencies().indexOf(e.frequency.trimmed()))));
    // An entry without a valid date shows today's date.
    NextDateEdit->setDate(e.nextDate.isValid() ? e.nextDate : QDate::currentDate());
    ActiveCheck->setChecked(e.active);
    // Called directly as well, since textChanged is not emitted when the new account code equals
    // the old one.
    showAccount();
    setMode(m_mode);
}

// Puts the ledger account's description beside its code. It runs on each change of the text, so a
// half-typed code shows the not-found message until it is complete.
void TLQRecTranForm::showAccount()
{
    if (AcctCodeEdit->text().trimmed().isEmpty()) {
        AcctLabel->clear();
        return;
    }
    const auto account = data::findLedgerAccount(RecTrTable.database(), iCoyCode, AcctCodeEdit->text());
    AcctLabel->setText(account ? account->descr : QStringLiteral("Cannot find this cash account!"));
}

// Starts a new entry with defaults: the company's starting bank account, withdrawal, amount 0,
// monthly, due today and active. Nothing is written until Save.
void TLQRecTranForm::AddClick()
{
    // Set before the fields change, so that the handler of the type radio, which applies m_mode
    // again, already sees Adding.
    setMode(Mode::Adding);
    for (QLineEdit *e : {TranCodeEdit, DescEdit, AcctCodeEdit, SuppCodeEdit, ClientCodeEdit})
        e->clear();
    // Without a starting account the link and both bank fields are emptied together; saving is
    // then refused until an account is picked.
    const auto account = banking::startingAccount(RecTrTable.database(), iCoyCode, QString());
    m_bankLink = account ? account->bankLink : QString();
    BankCodeEdit->setText(account ? account->bankCode : QString());
    AcctNoEdit->setText(account ? account->acctNo : QString());
    TypeRadio->setItemIndex(1);
    AmountEdit->setValue(0);
    // "M" is third in the list, so this selects index 2.
    FrequencyCombo->setCurrentIndex(int(banking::recurringFrequencies().indexOf(QStringLiteral("M"))));
    NextDateEdit->setDate(QDate::currentDate());
    ActiveCheck->setChecked(true);
    setMode(Mode::Adding);
    TranCodeEdit->setFocus();
}

void TLQRecTranForm::EditClick()
{
    if (RecTrTable.isEmpty())
        return;
    setMode(Mode::Editing);
    DescEdit->setFocus();
}

// Collects the panel into a RecurringEntry and passes it to saveRecurringEntry through saveRecord.
// The checks on the input are made there, not here.
void TLQRecTranForm::SaveClick()
{
    banking::RecurringEntry e;
    e.coyNo = iCoyCode;
    e.tranCode = TranCodeEdit->text();
    e.desc = DescEdit->text();
    // The link identifies the account; the bank code and number are not copied, as
    // saveRecurringEntry takes them from the account it finds.
    e.bank = m_bankLink;
    e.acctCode = AcctCodeEdit->text();
    e.tranType = TypeRadio->itemIndex() == 0 ? QStringLiteral("DEP") : QStringLiteral("WD");
    e.amount = AmountEdit->value();
    e.suppCode = SuppCodeEdit->text();
    e.clientCode = ClientCodeEdit->text();
    e.frequency = FrequencyCombo->currentData().toString();
    e.nextDate = NextDateEdit->date();
    e.active = ActiveCheck->isChecked();
    // Record number 0 asks for a new row; while editing, the current row's number makes it an
    // update.
    const bool saved = banking::saveRecord(RecTrTable, m_mode == Mode::Editing ? RecTrTable.recNo() : 0,
                                           [&](qint64 *recNo, QString *message) {
        return banking::saveRecurringEntry(RecTrTable.database(), e, recNo, message);
    });
    // After a failed save the mode and the typed values stay, so the user can correct them and try
    // again.
    if (!saved)
        return;
    setMode(Mode::Browsing);
    showEntry();
}

// Drops the input by loading the current row again, which also restores m_bankLink.
void TLQRecTranForm::CancelClick()
{
    setMode(Mode::Browsing);
    showEntry();
}

void TLQRecTranForm::DeleteClick()
{
    banking::deleteRecord(RecTrTable, [this](qint64 recNo, QString *message) {
        return banking::deleteRecurringEntry(RecTrTable.database(), recNo, message);
    });
    // Done whether or not a row was deleted; the panel then shows the row the table stands on, or
    // blanks if none is left.
    setMode(Mode::Browsing);
    showEntry();
}

// Runs the due entries of the whole company, not just the selected one, up to and including today.
// Each question raised on the way is put to the user as a confirmation.
void TLQRecTranForm::RunDueClick()
{
    const banking::RecurringRunSummary summary = banking::runDueRecurring(
        RecTrTable.database(), iCoyCode, QDate::currentDate(), [](const QString &question) {
            return ui::confirm(question, 1);
        });
    // The runs moved NEXTDATE through other table objects, so this one is read again before the
    // panel is filled.
    RecTrTable.refresh();
    showEntry();
    QString text = summary.posted == 1 ? QStringLiteral("1 recurring transaction posted.")
                                       : QString::number(summary.posted) + QStringLiteral(" recurring transactions posted.");
    // The count is kept in front of the failures because some runs may have been posted before
    // another failed; each failure takes a line of its own.
    if (!summary.failures.isEmpty())
        text += QLatin1Char('\n') + summary.failures.join(QLatin1Char('\n'));
    if (summary.failures.isEmpty())
        ui::information(text);
    else
        ui::error(text, 1);
}

void TLQRecTranForm::AcctSelBtnClick()
{
    const QString link = banking::pickBankAccount(this, iCoyCode, m_mode != Mode::Browsing);
    if (link.isEmpty())
        return;
    // Link, code and number are replaced together from one account; if it cannot be found, the
    // previous choice stays.
    if (const auto account = banking::findBankAccountByLink(RecTrTable.database(), link)) {
        m_bankLink = account->bankLink;
        BankCodeEdit->setText(account->bankCode);
        AcctNoEdit->setText(account->acctNo);
    }
}

// Opens the ledger accounts for the chosen type, income for a deposit and expense for a
// withdrawal, matching the type check made on saving. Setting the code also refreshes AcctLabel
// through textChanged.
void TLQRecTranForm::AcctBtnClick()
{
    TAcctsListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.sTranType = TypeRadio->itemIndex() == 0 ? QStringLiteral("INC") : QStringLiteral("EXP");
    picker.BitBtn1->setEnabled(m_mode != Mode::Browsing);
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
        AcctCodeEdit->setText(picker.CodeHolder);
}

void TLQRecTranForm::ClientBtnClick()
{
    // While browsing the list is for looking; while editing "Select" puts the code in.
    TClientListForm picker(this);
    picker.iCoyCode = iCoyCode;
    const bool selecting = m_mode != Mode::Browsing;
    picker.SelectButton->setEnabled(selecting);
    ui::runModal(&picker);
    // Both conditions are needed: a choice is taken over only while adding or editing.
    if (selecting && picker.bSelected)
        ClientCodeEdit->setText(picker.CodeHolder);
}

// Opens the supplier list for viewing or selecting, according to the mode, and says which in the
// title. An empty code leaves the field unchanged.
void TLQRecTranForm::SuppBtnClick()
{
    TSupplierViewForm picker(this);
    picker.iCoyNo = iCoyCode;
    const bool selecting = m_mode != Mode::Browsing;
    picker.setWindowTitle((selecting ? QStringLiteral("View/Select Suppliers for : ") : QStringLiteral("View Suppliers for : "))
                          + m_busName);
    picker.allowSelect(selecting);
    if (ui::runModal(&picker) == ui::mrOk && !picker.sSelCode.isEmpty())
        SuppCodeEdit->setText(picker.sSelCode);
}
