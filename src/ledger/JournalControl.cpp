/*
 * Shows and edits a company's ledger control record: a description, the current period and year,
 * and the loan and prepaid tax accounts. showControl loads the record, or proposes values when
 * there is none, and decides whether New or Edit is offered; setControls locks or frees the fields
 * by changing(), which is true while adding or editing. Each account box looks up its own text
 * through accountChanged, whether it was typed, picked or loaded. The flags must be cleared before
 * showControl runs, or loading stored codes could raise the account warnings.
 */
#include "JournalControl.h"

#include "AccountBox.h"
#include "LedgerControl.h"

#include "company/AcctsList.h"
#include "data/CashJournal.h"
#include "data/CompanyName.h"

#include "platform/ui/Edits.h"

#include <QFormLayout>

namespace {

db::Database database() { return db::Database::forAlias(QStringLiteral("KDW")); }

}  // namespace

QString TJournal_Control_Form::noRecordTitle() { return QStringLiteral("No ledger control record created."); }
QString TJournal_Control_Form::loanWarningText()
{
    return QStringLiteral("Ledger account for loans must be income. No G.S.T. and not taxable.");
}
QString TJournal_Control_Form::taxWarningText()
{
    return QStringLiteral("Ledger account for prepaid tax must be expense. No G.S.T. and not taxable.");
}

// Builds the window and leaves it locked; the company's data arrives in formShow.
TJournal_Control_Form::TJournal_Control_Form(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Maintaining ledger control for : "));
    resize(620, 400);

    GroupBox1 = addGroup(QStringLiteral("  Control set up  "), QStringLiteral("GroupBox1"));
    auto *fields = addFields(boxOf(GroupBox1));
    DescEdit = addEdit(fields, QStringLiteral("Description"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(100);
    GroupBox2 = addGroup(QStringLiteral("  Current Period  "), QStringLiteral("GroupBox2"), boxOf(GroupBox1));
    auto *period = addFields(boxOf(GroupBox2));
    BegDatePicker = addDateEdit(period, QStringLiteral("Beginning date "), QStringLiteral("BegDatePicker"));
    EndDatePicker = addDateEdit(period, QStringLiteral("Last date "), QStringLiteral("EndDatePicker"));
    YearCombo = addCombo(period, QStringLiteral("Current year"), QStringLiteral("YearCombo"));
    // The list only offers years: another may be typed, and NoInsert keeps typed text from being
    // added to the list.
    YearCombo->setEditable(true);
    YearCombo->setInsertPolicy(QComboBox::NoInsert);
    YearCombo->lineEdit()->setMaxLength(9);
    YearCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    YearCombo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *accounts = addFields(boxOf(GroupBox1));
    // The button's lambda reads LoanEdit when it is clicked, not when it is made, so it is fine
    // that LoanEdit is assigned after this call. The same holds for the tax box.
    const ledger::AccountBox loan = ledger::addAccountBox(*this, accounts, QStringLiteral("Loan account :"),
                                                          QStringLiteral("LoanEdit"), QStringLiteral("LoanSpeedButton"),
                                                          QStringLiteral("LoanDescLabel"),
                                                          [this] { pickAccount(LoanEdit, QStringLiteral("INC")); });
    LoanEdit = loan.edit;
    LoanSpeedButton = loan.picker;
    LoanDescLabel = loan.description;
    const ledger::AccountBox tax = ledger::addAccountBox(*this, accounts, QStringLiteral("Prepaid tax account :"),
                                                         QStringLiteral("TaxEdit"), QStringLiteral("TaxSpeedButton"),
                                                         QStringLiteral("TaxDescLabel"),
                                                         [this] { pickAccount(TaxEdit, QStringLiteral("EXP")); });
    TaxEdit = tax.edit;
    TaxSpeedButton = tax.picker;
    TaxDescLabel = tax.description;
    body()->addStretch();

    auto *buttons = addRow();
    NewBtn = addButton(buttons, QStringLiteral("New"), QStringLiteral("NewBtn"), [this] { NewBtnClick(); });
    EditBtn = addButton(buttons, QStringLiteral("Edit"), QStringLiteral("EditBtn"), [this] { EditBtnClick(); });
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { CancelBtnClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    highlightOnFocus({DescEdit, BegDatePicker, EndDatePicker, YearCombo, LoanEdit, TaxEdit});
    refuseCloseWhile([this] { return changing(); }, QStringLiteral("Save or cancel to exit."));
    // The type given here is the one that draws the warning, the opposite of the one the picker is
    // opened with: the loan picker gets INC and the check objects to EXP, while for prepaid tax it
    // is the other way round.
    connect(LoanEdit, &QLineEdit::textChanged, this,
            [this] { accountChanged(LoanEdit, LoanDescLabel, QStringLiteral("EXP"), loanWarningText()); });
    connect(TaxEdit, &QLineEdit::textChanged, this,
            [this] { accountChanged(TaxEdit, TaxDescLabel, QStringLiteral("INC"), taxWarningText()); });
    setControls();
}

void TJournal_Control_Form::formShow()
{
    // Kept for later use in the title and in the description that NewBtnClick proposes.
    m_busName = data::companyName(database(), iCoyCode).value_or(QString());
    YearCombo->clear();
    // The list is filled before showControl because filling a combo can change its current text,
    // which showControl then sets to the right year.
    YearCombo->addItems(ledger::currentYearChoices(QDate::currentDate()));
    bNew = bEditing = false;
    showControl();
    setControls();
}

// Depends on changing() alone. Whether New or Edit can be seen at all is decided in showControl.
void TJournal_Control_Form::setControls()
{
    NewBtn->setEnabled(!changing());
    EditBtn->setEnabled(!changing());
    ExitBtn->setEnabled(!changing());
    SaveBtn->setEnabled(changing());
    CancelBtn->setEnabled(changing());
    GroupBox1->setEnabled(changing());
}

// Fills the window from the database, so it serves after a save, where it shows what was stored,
// and after a cancel, where it drops what was typed.
void TJournal_Control_Form::showControl()
{
    const db::Database db = database();
    const auto control = ledger::readLedgerControl(db, iCoyCode);
    const QDate today = QDate::currentDate();
    // One of the two buttons is visible at a time, so a company with a record can't start a second
    // one from here.
    NewBtn->setVisible(!control);
    EditBtn->setVisible(bool(control));
    if (!control) {
        setWindowTitle(noRecordTitle());
        DescEdit->clear();
        BegDatePicker->setDate(today);
        // Adds a fixed 365 days, not a calendar year: from 1 July 2024 it proposes 1 July 2025,
        // but from 1 July 2023 it proposes 30 June 2024, because 29 February 2024 lies between.
        // The user can change it after pressing New.
        EndDatePicker->setDate(today.addDays(365));
        YearCombo->setCurrentText(ledger::proposedYear(today));
        LoanEdit->clear();
        TaxEdit->clear();
        // Cleared directly because a box that was already empty emits no textChanged when cleared,
        // so accountChanged wouldn't run.
        LoanDescLabel->clear();
        TaxDescLabel->clear();
        return;
    }
    setWindowTitle(QStringLiteral("Maintaining ledger control for : ") + m_busName);
    DescEdit->setText(control->descr);
    BegDatePicker->setDate(control->periodBegin);
    EndDatePicker->setDate(control->periodEnd);
    YearCombo->setCurrentText(control->currentYear);
    // The two accounts are read separately from the control record and may be absent when it
    // exists; the boxes are then left empty.
    if (const auto accounts = ledger::readDepreciationAccounts(db, iCoyCode)) {
        // Setting the text runs accountChanged, which fills in the description beside the box.
        LoanEdit->setText(accounts->loanCode);
        TaxEdit->setText(accounts->taxCode);
    } else {
        LoanEdit->clear();
        TaxEdit->clear();
        LoanDescLabel->clear();
        TaxDescLabel->clear();
    }
}

// Handles both account boxes; the caller passes the box, its label, the type that calls for a
// warning and the warning's text. An empty code clears the label and an unknown one is reported
// there.
void TJournal_Control_Form::accountChanged(QLineEdit *box, QLabel *description, const QString &refusedType,
                                           const QString &warning)
{
    const QString code = box->text().trimmed();
    if (code.isEmpty()) {
        description->clear();
        return;
    }
    const auto account = data::findLedgerAccount(database(), iCoyCode, code);
    if (!account) {
        description->setText(QStringLiteral("Code not found."));
        return;
    }
    // A warning only: the code stays and is saved as typed.
    if (changing() && account->typeCode.trimmed().compare(refusedType, Qt::CaseInsensitive) == 0) {
        // Reached only while adding or editing, so a stored account of the refused type can be
        // displayed without a message. The types are compared without regard to case or
        // surrounding spaces.
        ui::warning(warning);
        return;
    }
    description->setText(account->descr);
}

// The type is handed to the picker, and its choice is written to the box only during a change;
// that in turn runs accountChanged on the picked code.
void TJournal_Control_Form::pickAccount(QLineEdit *box, const QString &tranType)
{
    TAcctsListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.sTranType = tranType;
    picker.BitBtn1->setEnabled(changing());
    if (ui::runModal(&picker) == ui::mrOk && changing())
        box->setText(picker.CodeHolder);
}

void TJournal_Control_Form::NewBtnClick()
{
    // The dates and year proposed by showControl stay in the fields; only the description is added
    // here, made from the company name.
    bNew = true;
    DescEdit->setText(ledger::ledgerControlDescription(m_busName));
    setControls();
    DescEdit->setFocus();
}

void TJournal_Control_Form::EditBtnClick()
{
    bEditing = true;
    setControls();
    DescEdit->setFocus();
}

// Serves both New and Edit: ledger::saveLedgerControl isn't told which of them was used. Neither
// the dates nor the account codes are checked here.
void TJournal_Control_Form::SaveBtnClick()
{
    ledger::LedgerControlInput input;
    input.descr = DescEdit->text();
    input.periodBegin = BegDatePicker->date();
    input.periodEnd = EndDatePicker->date();
    // Takes the text, not the selected item, so a typed year is saved too.
    input.currentYear = YearCombo->currentText();
    input.loanCode = LoanEdit->text();
    input.taxCode = TaxEdit->text();
    const ledger::Outcome outcome = ledger::saveLedgerControl(database(), iCoyCode, input);
    if (!outcome) {
        ui::error(outcome.text());  // the window stays in its state
        return;
    }
    // Reached only after a successful save. The flags are cleared first so that showControl
    // reloads without warnings, and it then swaps New for Edit if this was the first record.
    bNew = bEditing = false;
    setControls();
    showControl();
}

// Nothing has been written at this point, so reloading is enough to undo the entry; after a
// cancelled New the proposals come back.
void TJournal_Control_Form::CancelBtnClick()
{
    bNew = bEditing = false;
    setControls();
    showControl();
}
