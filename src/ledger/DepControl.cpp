/*
 * Keeps a company's depreciation settings (financial year, capital account codes) and starts the
 * work that depends on them: loading assets, running the schedule, maintaining items and
 * reporting. showRecord() reads the stored record into m_control and the boxes, SetBegEndDates()
 * derives the year's dates from m_control, and setControls() fits the buttons to the result, so
 * they run in that order. New and Edit raise a flag that opens the boxes; Save and Cancel lower it
 * and read the record again. The two code boxes look up their accounts as the text changes and
 * decide through bEntryValid whether Save is offered. iCoyCode must be set before the form is
 * shown.
 */
#include "DepControl.h"

#include "AccountBox.h"
#include "AssetRegister.h"
#include "DepMaintain.h"
#include "DepSched.h"
#include "LedgerControl.h"

#include "company/AcctsList.h"
#include "data/CashJournal.h"
#include "data/CompanyName.h"

#include "platform/ui/Messages.h"

#include <QFormLayout>
#include <QSignalBlocker>

namespace {

db::Database database() { return db::Database::forAlias(QStringLiteral("KDW")); }

QSpinBox *spinBox(int from, int to)
{
    auto *spin = new QSpinBox;
    spin->setRange(from, to);
    spin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return spin;
}

QString cannotFindText() { return QStringLiteral("Cannot find this account!"); }

}  // namespace

QString TDepreciation_Control_Form::noRecordTitle() { return QStringLiteral("No asset configuration created."); }

TDepreciation_Control_Form::TDepreciation_Control_Form(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(noRecordTitle());
    setPlacementSection(QStringLiteral("Depreciation_Control_Form"));
    resize(640, 430);

    auto *top = addFields();
    DescEdit = addEdit(top, QStringLiteral("Description"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(100);

    YearGroup = addGroup(QStringLiteral("  Current financial year  "), QStringLiteral("YearGroup"));
    auto *yearRow = addRow(boxOf(YearGroup));
    auto *firstFields = addFields(yearRow);
    FirstDaySpin = add(firstFields, QStringLiteral("First day"), QStringLiteral("FirstDaySpin"), spinBox(1, 31));
    FirstMonthSpin = add(firstFields, QStringLiteral("First month"), QStringLiteral("FirstMonthSpin"), spinBox(1, 12));
    auto *lastFields = addFields(yearRow);
    LastDaySpin = add(lastFields, QStringLiteral("Last day"), QStringLiteral("LastDaySpin"), spinBox(1, 31));
    LastMonthSpin = add(lastFields, QStringLiteral("Last month"), QStringLiteral("LastMonthSpin"), spinBox(1, 12));
    auto *yearFields = addFields(yearRow);
    YearCombo = addCombo(yearFields, QStringLiteral("Current year"), QStringLiteral("YearCombo"));
    YearCombo->setEditable(true);
    YearCombo->setInsertPolicy(QComboBox::NoInsert);
    // Nine characters hold a pair of years such as "2025/2026".
    YearCombo->lineEdit()->setMaxLength(9);
    YearCombo->setMinimumContentsLength(9);
    YearCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    yearRow->addStretch();

    CodesGroup = addGroup(QStringLiteral("  Journal Capital codes  "), QStringLiteral("CodesGroup"));
    auto *codes = addFields(boxOf(CodesGroup));
    // The callback reads PurchaseEdit when the button is clicked, by which time the member has
    // been set from the returned box. Capturing the pointer's value here would capture it before
    // it is assigned. The sale box below works the same way.
    const ledger::AccountBox purchase = ledger::addAccountBox(
        *this, codes, QStringLiteral("Expense - purchase of assets: "), QStringLiteral("PurchaseEdit"),
        QStringLiteral("PurchaseSpeedButton"), QStringLiteral("PurchaseDescLabel"), [this] { pickAccount(PurchaseEdit); });
    PurchaseEdit = purchase.edit;
    PurchaseSpeedButton = purchase.picker;
    PurchaseDescLabel = purchase.description;
    const ledger::AccountBox sale = ledger::addAccountBox(
        *this, codes, QStringLiteral("Income - sale of assets :"), QStringLiteral("SaleEdit"),
        QStringLiteral("SaleSpeedButton"), QStringLiteral("SaleDescLabel"), [this] { pickAccount(SaleEdit); });
    SaleEdit = sale.edit;
    SaleSpeedButton = sale.picker;
    SaleDescLabel = sale.description;
    body()->addStretch();

    auto *work = addRow();
    LoadBtn = addButton(work, QStringLiteral("Load existing assets"), QStringLiteral("LoadBtn"), [this] { LoadBtnClick(); });
    LoadBtn->setToolTip(QStringLiteral("Load asset register from capital transactions in the current year"));
    RunBtn = addButton(work, QStringLiteral("Run Schedule"), QStringLiteral("RunBtn"), [this] { RunBtnClick(); });
    RunBtn->setToolTip(QStringLiteral("Calculate depreciation for the current year"));
    MaintainBtn = addButton(work, QStringLiteral("Maintain Items"), QStringLiteral("MaintainBtn"), [this] { MaintainBtnClick(); });
    ReportsBtn = addButton(work, QStringLiteral("Schedule Reports"), QStringLiteral("ReportsBtn"), [this] { ReportsBtnClick(); });
    work->addStretch();
    auto *buttons = addRow();
    NewBtn = addButton(buttons, QStringLiteral("New"), QStringLiteral("NewBtn"), [this] { NewBtnClick(); });
    EditBtn = addButton(buttons, QStringLiteral("Edit"), QStringLiteral("EditBtn"), [this] { EditBtnClick(); });
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { CancelBtnClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    highlightOnFocus({DescEdit, FirstDaySpin, FirstMonthSpin, LastDaySpin, LastMonthSpin, YearCombo, PurchaseEdit, SaleEdit});
    // Disabling the Exit button does not stop the window's own close button, so closing is refused
    // here too while an entry is unsaved.
    refuseCloseWhile([this] { return changing(); }, QStringLiteral("Save or cancel to exit."));
    connect(PurchaseEdit, &QLineEdit::textChanged, this, [this] { purchaseCodeChanged(); });
    connect(SaleEdit, &QLineEdit::textChanged, this, [this] { saleCodeChanged(); });
    connect(FirstMonthSpin, &QSpinBox::valueChanged, this, [this] { firstMonthChanged(); });
    // Comes last because it touches the groups and buttons created above.
    setControls();
}

void TDepreciation_Control_Form::formShow() { setUp(); }

void TDepreciation_Control_Form::setUp()
{
    const db::Database db = database();
    m_busName = data::companyName(db, iCoyCode).value_or(QString());
    // The list is refilled before showRecord(), which then puts the record's year in the box. The
    // other way round, refilling would wipe that text.
    YearCombo->clear();
    YearCombo->addItems(ledger::currentYearChoices(QDate::currentDate()));
    // With both flags down, firstMonthChanged() stands aside while showRecord() fills the boxes.
    bAdding = bEditing = false;
    showRecord();
    SetBegEndDates();
    setControls();
}

// Run after every change of mode, record or entry. The mode decides what is enabled, and the
// presence of a record decides what is visible: New shows only without one; Edit, Load, Run and
// Maintain only with one. Reports stays visible in both cases.
void TDepreciation_Control_Form::setControls()
{
    const bool hasRecord = m_control.found;
    for (QWidget *field : {static_cast<QWidget *>(DescEdit), static_cast<QWidget *>(YearGroup),
                           static_cast<QWidget *>(CodesGroup)})
        field->setEnabled(changing());
    CancelBtn->setEnabled(changing());
    // Being in an entry is not enough for Save: the code lookups must also have left bEntryValid
    // set.
    SaveBtn->setEnabled(changing() && bEntryValid);
    for (QPushButton *b : {ExitBtn, NewBtn, EditBtn, LoadBtn, RunBtn, ReportsBtn})
        b->setEnabled(!changing());
    MaintainBtn->setEnabled(!changing());
    NewBtn->setVisible(!hasRecord);
    for (QPushButton *b : {EditBtn, LoadBtn, RunBtn, MaintainBtn})
        b->setVisible(hasRecord);
}

void TDepreciation_Control_Form::showRecord()
{
    const auto control = ledger::readDepreciationControl(database(), iCoyCode);
    m_control = control.value_or(ledger::DepreciationControl{});
    // Filling the code boxes sets off their lookups. The flag lets purchaseCodeChanged() show the
    // account's description without replacing the codes that come from the stored record.
    m_showing = true;
    const QDate today = QDate::currentDate();
    if (!m_control.found) {
        setWindowTitle(noRecordTitle());
        DescEdit->clear();
        PurchaseEdit->clear();
        SaleEdit->clear();
        PurchaseDescLabel->clear();
        SaleDescLabel->clear();
        // With no record the form offers a year from 1 April to 31 March.
        FirstDaySpin->setValue(1);
        FirstMonthSpin->setValue(4);
        LastDaySpin->setValue(31);
        LastMonthSpin->setValue(3);
        YearCombo->setCurrentText(QString::number(today.year()) + QLatin1Char('/') + QString::number(today.year() + 1));
        m_depCode.clear();
        m_linkCode.clear();
    } else {
        setWindowTitle(QStringLiteral("Maintaining asset configuration for : ") + m_busName);
        DescEdit->setText(m_control.depDesc);
        // A record the ledger control window created reads with the defaults.
        FirstDaySpin->setValue(ledger::firstDayOf(m_control));
        FirstMonthSpin->setValue(ledger::firstMonthOf(m_control));
        LastDaySpin->setValue(ledger::lastDayOf(m_control));
        LastMonthSpin->setValue(ledger::lastMonthOf(m_control));
        YearCombo->setCurrentText(ledger::currentFinancialYear(m_control, today).name);
        m_depCode = m_control.depCode;
        m_linkCode = m_control.linkCode;
        PurchaseEdit->setText(m_control.capital.assetPurchases);
        SaleEdit->setText(m_control.capital.assetSales);
    }
    m_showing = false;
}

// Works from m_control, so showRecord() must have run first. RunBtnClick() checks the assets
// against these two dates.
void TDepreciation_Control_Form::SetBegEndDates()
{
    const ledger::FinancialYear year = ledger::currentFinancialYear(m_control, QDate::currentDate());
    dYearBegins = year.first;
    dYearEnds = year.last;
}

void TDepreciation_Control_Form::purchaseCodeChanged()
{
    const QString code = PurchaseEdit->text().trimmed();
    if (code.isEmpty()) {
        PurchaseDescLabel->clear();
    } else if (const auto account = data::findLedgerAccount(database(), iCoyCode, code)) {
        PurchaseDescLabel->setText(account->descr);
        bEntryValid = true;
        // The purchase account also supplies the configuration's own depCode and linkCode, which
        // SaveBtnClick() stores. The sale account supplies neither.
        if (!m_showing) {
            m_depCode = account->fullCode;
            m_linkCode = account->linkCode;
        }
    } else {
        PurchaseDescLabel->setText(cannotFindText());
        bEntryValid = false;
    }
    setControls();
}

void TDepreciation_Control_Form::saleCodeChanged()
{
    const QString code = SaleEdit->text().trimmed();
    if (code.isEmpty()) {
        SaleDescLabel->clear();
    } else if (const auto account = data::findLedgerAccount(database(), iCoyCode, code)) {
        SaleDescLabel->setText(account->descr);
        bEntryValid = true;
    } else {
        SaleDescLabel->setText(cannotFindText());
        bEntryValid = false;
    }
    setControls();
}

void TDepreciation_Control_Form::pickAccount(QLineEdit *box)
{
    TAcctsListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.BitBtn1->setEnabled(changing());
    // Setting the text fires textChanged, so a picked code goes through the same lookup as a typed
    // one. Outside an entry the choice is dropped.
    if (ui::runModal(&picker) == ui::mrOk && changing())
        box->setText(picker.CodeHolder);
}

void TDepreciation_Control_Form::firstMonthChanged()
{
    // A record being loaded brings its own last day and month, so they are worked out only during
    // an entry.
    if (!changing())
        return;
    // The last month falls in the second year of the current year text (the first, for a year
    // that begins in January), so that a February in a leap year ends on the 29th.
    const ledger::YearPair years = ledger::yearsOf(YearCombo->currentText(), QDate::currentDate());
    const int month = FirstMonthSpin->value();
    // With "2023/2024", a first month of 3 passes 2024 and the year ends on 29 February; with
    // "2024/2025" it passes 2025 and ends on the 28th. A first month of 1 passes the first year
    // and ends on 31 December.
    const ledger::LastDayOfYear last = ledger::CheckLastDayofLastMth(month, month == 1 ? years.first : years.second);
    LastMonthSpin->setValue(last.month);
    LastDaySpin->setValue(last.day);
}

void TDepreciation_Control_Form::NewBtnClick()
{
    bAdding = true;
    // Save stays off until an account is found for a code in one of the two boxes.
    bEntryValid = false;
    DescEdit->setText(ledger::assetConfigurationDescription(m_busName));
    setControls();
    DescEdit->setFocus();
}

void TDepreciation_Control_Form::EditBtnClick()
{
    bEditing = true;
    // The stored record counts as valid from the start, so a change to the description or the
    // dates alone can be saved without touching the codes.
    bEntryValid = true;
    setControls();
    DescEdit->setFocus();
}

void TDepreciation_Control_Form::CancelBtnClick()
{
    // The flags go down before the record is read back over whatever was typed. Cancelling a new
    // entry brings back the defaults of the empty form.
    bAdding = bEditing = false;
    showRecord();
    setControls();
}

void TDepreciation_Control_Form::SaveBtnClick()
{
    ledger::DepreciationControlInput input;
    // These two codes have no box of their own: they come from the record, or from the purchase
    // account chosen during this entry.
    input.depCode = m_depCode;
    input.linkCode = m_linkCode;
    input.depDesc = DescEdit->text();
    input.purchasesCode = PurchaseEdit->text();
    input.salesCode = SaleEdit->text();
    input.firstDay = FirstDaySpin->value();
    input.firstMonth = FirstMonthSpin->value();
    input.lastDay = LastDaySpin->value();
    input.lastMonth = LastMonthSpin->value();
    input.currentYear = YearCombo->currentText();
    const ledger::Outcome saved = ledger::SaveDepCntr(database(), iCoyCode, input);
    if (!saved) {
        ui::error(saved.text());  // stays adding or editing
        return;
    }
    bAdding = bEditing = false;
    // Reading the record back sets m_control.found after a first save, so New gives way to Edit
    // and the work buttons. The dates follow, as the year may have been changed.
    showRecord();
    SetBegEndDates();
    setControls();
}

void TDepreciation_Control_Form::LoadBtnClick()
{
    // Today's date is passed so that the load can tell which financial year is current.
    const ledger::LoadResult loaded = ledger::loadPurchases(database(), iCoyCode, QDate::currentDate());
    if (!loaded.outcome) {
        ui::error(loaded.outcome.text());
        return;
    }
    ui::information(loaded.message());
}

void TDepreciation_Control_Form::RunBtnClick()
{
    // One handle serves the whole run, so that lastError() below is asked of the handle the check
    // used.
    const db::Database db = database();
    // The run carries the year confirmed here, whatever another desktop does meanwhile.
    const QString confirmedYear = YearCombo->currentText();
    if (!ui::confirm(QStringLiteral("Confirm you wish to calculate depreciation for the  ") + confirmedYear
                     + QStringLiteral(" year.")))
        return;
    bool failed = false;
    // The check returns false both when it could not be carried out and when rates are missing.
    // The failed flag tells the two apart, and in either case nothing is calculated.
    if (!ledger::CheckItemsOk(db, iCoyCode, {QString(), dYearBegins, dYearEnds}, &failed)) {
        if (failed)
            ui::error(ledger::runNotCompletedMessage() + QLatin1Char('\n') + db.lastError().cause());
        else
            ui::warning(ledger::ratesMissingMessage());
        return;
    }
    const ledger::RunResult run = ledger::CalcUnpooledDep(db, iCoyCode, confirmedYear);
    if (run.outcome)
        ui::information(run.message());
    else
        ui::warning(run.outcome.text());
    // Done after success and failure alike, so that the form shows the record and year as they
    // stand after the run.
    showRecord();
    SetBegEndDates();
    setControls();
}

void TDepreciation_Control_Form::MaintainBtnClick()
{
    TDepMaintainForm maintain(this);
    maintain.iCoyCode = iCoyCode;
    ui::runModal(&maintain);
    // Reached only once the modal window has closed. Maintain and Reports are disabled during an
    // entry, so this full reset discards no unsaved typing.
    setUp();
}

void TDepreciation_Control_Form::ReportsBtnClick()
{
    TDepSchedForm reports(this);
    reports.iCoyCode = iCoyCode;
    ui::runModal(&reports);
    setUp();
}
