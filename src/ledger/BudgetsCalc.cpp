/*
 * Runs the budget maintenance window: it picks an account, shows its transaction statistics, lists
 * its budgets and adds, edits or deletes them with their periods. Data flows downwards: setUp
 * opens the company's accounts, displayAccount loads one account, its statistics and its budgets,
 * displayBudget fills the boxes from the current budget, and showPeriod fills those of the current
 * period. m_mode says what the user is doing, and setControls derives from it, and from a few
 * flags, what is enabled, so it has to run after either changes. m_displaying is raised while code
 * fills boxes or moves a query, which keeps the change handlers from taking that for user input.
 * Calculating and storing budgets is left to the ledger functions; this code gathers their input,
 * shows their outcome and rereads the data after a successful save.
 */
#include "BudgetsCalc.h"

#include "BudgetsReportDialog.h"
#include "BusinessPlan.h"

#include "company/AcctsList.h"
#include "data/CompanyKeys.h"
#include "data/CompanyName.h"

#include "platform/money/Money.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/StatusBar.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>

using namespace ledger;

namespace {

const QString kLongDate = QStringLiteral("dd mmmm yyyy");
const QString kAmount = QStringLiteral("0.00");
const QString kStatistic = QStringLiteral("00.00");

QString modeText(TBudgetsCalcForm::Mode mode)
{
    switch (mode) {
    case TBudgetsCalcForm::Mode::Adding:
        return QStringLiteral("Creating new budget.");
    case TBudgetsCalcForm::Mode::EditingHeader:
        return QStringLiteral("Editing budget.");
    case TBudgetsCalcForm::Mode::EditingPeriod:
        return QStringLiteral("Editing budget details.");
    case TBudgetsCalcForm::Mode::Browsing:
        break;
    }
    return QStringLiteral("Browsing budgets.");
}

// Inverse of statusItem for the three radio items. Whatever is neither Active nor Inactive, a
// group with nothing chosen included, becomes "T".
QString statusCode(int item)
{
    return item == TBudgetsCalcForm::Active ? QStringLiteral("A")
           : item == TBudgetsCalcForm::Inactive ? QStringLiteral("I")
                                                : QStringLiteral("T");
}

// A code other than "A" or "I" is shown as Trial, matching the fallback in statusCode.
int statusItem(const QString &code)
{
    return code == QLatin1String("A") ? TBudgetsCalcForm::Active
           : code == QLatin1String("I") ? TBudgetsCalcForm::Inactive
                                        : TBudgetsCalcForm::Trial;
}

// Maps by name, so the radio order may differ from the enum here. An index outside the first three
// cases falls back to ManualEntry, the criterion that sends no percent or amount to createBudget.
Criterion criterionOf(int item)
{
    switch (item) {
    case TBudgetsCalcForm::FlatRate:
        return Criterion::FlatRate;
    case TBudgetsCalcForm::SplitPercent:
        return Criterion::SplitPercent;
    case TBudgetsCalcForm::SetAmount:
        return Criterion::SetAmount;
    default:
        break;
    }
    return Criterion::ManualEntry;
}

// The plain cast works as long as the Criterion values run in the order of the CriteriaGroup
// buttons: flat rate, split percent, set amount, manual entry. Reordering either side needs a real
// mapping here.
int criterionItem(Criterion c) { return int(c); }

// Monthly is the fallback for an index outside the three longer breaks.
PeriodBreak breakOf(int item)
{
    switch (item) {
    case TBudgetsCalcForm::Quarterly:
        return PeriodBreak::Quarterly;
    case TBudgetsCalcForm::SixMonthly:
        return PeriodBreak::SixMonthly;
    case TBudgetsCalcForm::TwelveMonths:
        return PeriodBreak::TwelveMonths;
    default:
        break;
    }
    return PeriodBreak::Monthly;
}

// Like criterionItem, this depends on PeriodBreak running in the order of the PeriodsGroup
// buttons: monthly, quarterly, 6-monthly, 12 months.
int breakItem(PeriodBreak b) { return int(b); }

// Tells an empty box from a typed zero. SaveBtnClick needs the difference: a typed 0 in a percent
// box is questioned or refused, while an empty one passes.
bool blank(const QLineEdit *box) { return box->text().trimmed().isEmpty(); }

}  // namespace

QString TBudgetsCalcForm::noAccountsText() { return QStringLiteral("No accounts set up!"); }
QString TBudgetsCalcForm::inactiveQuestion() { return QStringLiteral("Current account is inactive..proceed anyway?"); }
QString TBudgetsCalcForm::noHistoryText()
{
    return QStringLiteral("No transaction history ... use Set Amount or Manual Entry.");
}
QString TBudgetsCalcForm::noCurrentYearText() { return QStringLiteral("There are no current year transactions to use."); }
QString TBudgetsCalcForm::monthlyOnlyText()
{
    return QStringLiteral("Actual figures can only be calculated if the period is monthly.");
}
QString TBudgetsCalcForm::confirmActualsText() { return QStringLiteral("Confirm the budget equals this year's actuals."); }
QString TBudgetsCalcForm::noPercentText() { return QStringLiteral("You must enter a percent amount!"); }
QString TBudgetsCalcForm::noSecondPercentText() { return QStringLiteral("You must enter a percent for the second split!"); }
QString TBudgetsCalcForm::saveWithoutHistoryText()
{
    return QStringLiteral("There is no accounts history - select manual entry, or set amount.");
}
QString TBudgetsCalcForm::cannotEditText() { return QStringLiteral("Cannot edit.  No budget set up."); }
QString TBudgetsCalcForm::exitRefusedText() { return QStringLiteral("Save or cancel the budget before closing."); }

// Builds the controls first and connects the signals at the end, so filling groups and boxes here
// does not reach the handlers. AcctTable has to be constructed before the two queries, which take
// their database from it; members are initialised in the order the class declares them, whatever
// the order of this list.
TBudgetsCalcForm::TBudgetsCalcForm(QWidget *parent)
    : ui::Form(parent),
      AcctTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQACCDET")),
      BudgetQuery(AcctTable.database()),
      PeriodQuery(AcctTable.database())
{
    setWindowTitle(QStringLiteral("Maintaining Budgets for : "));
    resize(1120, 780);

    auto *top = addRow();
    // ---- statistics
    StatsGroup = addGroup(QStringLiteral(" Account Statistics  "), QStringLiteral("StatsGroup"), top);
    auto *codeRow = addRow(boxOf(StatsGroup));
    AcctCodeLabel = addLabel(codeRow, QStringLiteral("Account Code : "), QStringLiteral("AcctCodeLabel"));
    AcctSpeedButton = addButton(codeRow, QStringLiteral("..."), QStringLiteral("AcctSpeedButton"), [this] { pickAccount(); });
    AcctSpeedButton->setToolTip(QStringLiteral("View/select accounts"));
    AcctNavigator = addNavigator(codeRow, QStringLiteral("AcctNavigator"));
    AcctNavigator->setTable(&AcctTable);
    codeRow->addStretch();
    AcctDescLabel = addLabel(boxOf(StatsGroup), QStringLiteral("Description :"), QStringLiteral("AcctDescLabel"));
    auto *kindRow = addRow(boxOf(StatsGroup));
    AcctStatusLabel = addLabel(kindRow, QStringLiteral("Status :"), QStringLiteral("AcctStatusLabel"));
    AcctTypeLabel = addLabel(kindRow, QStringLiteral("Type :"), QStringLiteral("AcctTypeLabel"));
    kindRow->addStretch();
    DeptLabel = addLabel(boxOf(StatsGroup), QStringLiteral("Account belongs to : "), QStringLiteral("DeptLabel"));
    auto *statRow = addRow(boxOf(StatsGroup));
    auto *prev = addFields(statRow);
    PrevFromPicker = addDateEdit(prev, QStringLiteral("Previous Year From :"), QStringLiteral("PrevFromPicker"));
    PrevToPicker = addDateEdit(prev, QStringLiteral("To :"), QStringLiteral("PrevToPicker"));
    PrevTotalLabel = add(prev, QStringLiteral("Prev year total :"), QStringLiteral("PrevTotalLabel"), new QLabel(this));
    PrevAvgLabel = add(prev, QStringLiteral("Monthly average : "), QStringLiteral("PrevAvgLabel"), new QLabel(this));
    auto *curr = addFields(statRow);
    CurrFromPicker = addDateEdit(curr, QStringLiteral("Current Year from :"), QStringLiteral("CurrFromPicker"));
    CurrToPicker = addDateEdit(curr, QStringLiteral("To :"), QStringLiteral("CurrToPicker"));
    TranTotalLabel = add(curr, QStringLiteral("Transaction Total :"), QStringLiteral("TranTotalLabel"), new QLabel(this));
    AvgToDateLabel = add(curr, QStringLiteral("Monthly average to date :"), QStringLiteral("AvgToDateLabel"), new QLabel(this));
    // Recalculates with the dates now in the four pickers. The typed dates last until
    // displayAccount runs again, which puts the default ones back.
    RenewBtn = addButton(boxOf(StatsGroup), QStringLiteral("Renew"), QStringLiteral("RenewBtn"), [this] { computeStats(); });
    RenewBtn->setToolTip(QStringLiteral("Recalculate the statistical figures if dates changed."));

    // ---- budgets
    BudgetsGroup = addGroup(QStringLiteral(" Existing Budgets "), QStringLiteral("BudgetsGroup"), top);
    BudgetGrid = addGrid(boxOf(BudgetsGroup), QStringLiteral("BudgetGrid"));
    BudgetGrid->addColumn(QStringLiteral("Code"), QStringLiteral("BUDGCODE")).width(70);
    BudgetGrid->addColumn(QStringLiteral("Description"), QStringLiteral("DESCR")).width(90).minWidth(80).widening();
    BudgetGrid->addColumn(QStringLiteral("Type"), QStringLiteral("STATUS")).width(40);
    BudgetGrid->addColumn(QStringLiteral("Start date"), QStringLiteral("BUD_START")).mask(QStringLiteral("dd mmm yyyy")).width(88);
    BudgetGrid->addColumn(QStringLiteral("Finish Date"), QStringLiteral("BUD_FIN")).mask(QStringLiteral("dd mmm yyyy")).width(88);
    BudgetGrid->addColumn(QStringLiteral("Total Amount"), QStringLiteral("TOTAMOUNT")).mask(kAmount).width(92);
    BudgetGrid->setQuery(&BudgetQuery);
    BudgetGrid->setMinimumHeight(110);
    auto *header = addFields(boxOf(BudgetsGroup));
    CodeEdit = addEdit(header, QStringLiteral("Code :"), QStringLiteral("CodeEdit"));
    CodeEdit->setMaxLength(10);
    DescEdit = addEdit(header, QStringLiteral("Description :"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(250);
    DescEdit->setMinimumWidth(320);
    StartPicker = addDateEdit(header, QStringLiteral("Start :"), QStringLiteral("StartPicker"));
    FinishPicker = addDateEdit(header, QStringLiteral("Finish  :"), QStringLiteral("FinishPicker"));
    // The total is laid out by hand so that the form keeps a pointer to its caption too:
    // displayBudget hides both together when there is no total to show.
    TotalLabel = new QLabel(this);
    TotalLabel->setObjectName(QStringLiteral("TotalLabel"));
    TotalCaptionLabel = new QLabel(QStringLiteral("Total budget :"), this);
    TotalCaptionLabel->setObjectName(QStringLiteral("TotalCaptionLabel"));
    header->addRow(TotalCaptionLabel, TotalLabel);
    BudgetNavigator = addNavigator(boxOf(BudgetsGroup), QStringLiteral("BudgetNavigator"));
    BudgetNavigator->setQuery(&BudgetQuery);

    top->setStretchFactor(StatsGroup, 4);
    top->setStretchFactor(BudgetsGroup, 5);

    // ---- criteria
    auto *middle = addRow();
    CriteriaPanel = addGroup({}, QStringLiteral("CriteriaPanel"), middle);
    auto *choices = addRow(boxOf(CriteriaPanel));
    StatusGroup = addRadioGroup(choices, {}, QStringLiteral("StatusGroup"),
                                {QStringLiteral("Trial"), QStringLiteral("Active"), QStringLiteral("Inactive")});
    StatusGroup->setTitle(QStringLiteral("  Status  "));
    StatusGroup->setToolTip(QStringLiteral("Define the status - only one budget can be active"));
    CriteriaGroup = addRadioGroup(choices, {}, QStringLiteral("CriteriaGroup"),
                                  {QStringLiteral("Flat rate"), QStringLiteral("Split Percent"), QStringLiteral("Set Amount"),
                                   QStringLiteral("Manual Entry")});
    CriteriaGroup->setTitle(QStringLiteral("  Criteria  "));
    CriteriaGroup->setToolTip(QStringLiteral("Select the method to use calculating the budget"));
    PeriodsGroup = addRadioGroup(choices, {}, QStringLiteral("PeriodsGroup"),
                                 {QStringLiteral("Monthly"), QStringLiteral("Quarterly"), QStringLiteral("6-monthly"),
                                  QStringLiteral("12 months")});
    PeriodsGroup->setTitle(QStringLiteral("  Define Periods  "));
    PeriodsGroup->setToolTip(QStringLiteral("Define the periods you want the budget broken into"));
    BasisGroup = addRadioGroup(choices, {}, QStringLiteral("BasisGroup"), {QStringLiteral("Actuals"), QStringLiteral("Average")});
    BasisGroup->setTitle(QStringLiteral("  Calculation Basis  "));
    auto *amounts = addFields(boxOf(CriteriaPanel));
    // The box serves two purposes, a percent or a set amount, so its caption is kept in
    // AmountLabel for showCriterionFields to reword.
    AmountEdit = new ui::NumberEdit(this);
    AmountLabel = new QLabel(QStringLiteral("Percent :"), this);
    AmountLabel->setObjectName(QStringLiteral("AmountLabel"));
    AmountEdit->setObjectName(QStringLiteral("AmountEdit"));
    AmountEdit->limitToAmounts();
    amounts->addRow(AmountLabel, AmountEdit);
    SplitPanel = new QWidget(this);
    SplitPanel->setObjectName(QStringLiteral("SplitPanel"));
    auto *split = new QFormLayout(SplitPanel);
    split->setContentsMargins(0, 0, 0, 0);
    Split1FromPicker = addDateEdit(split, QStringLiteral("From :"), QStringLiteral("Split1FromPicker"));
    Split1ToPicker = addDateEdit(split, QStringLiteral("To :"), QStringLiteral("Split1ToPicker"));
    Percent2Edit = addNumberEdit(split, QStringLiteral("Second Percent :"), QStringLiteral("Percent2Edit"));
    Split2FromPicker = addDateEdit(split, QStringLiteral("From :"), QStringLiteral("Split2FromPicker"));
    Split2ToPicker = addDateEdit(split, QStringLiteral("To :"), QStringLiteral("Split2ToPicker"));
    boxOf(CriteriaPanel)->addWidget(SplitPanel);
    CurrentYearCheck = addCheck(boxOf(CriteriaPanel), QStringLiteral("Use current year transactions"),
                                QStringLiteral("CurrentYearCheck"));
    CurrentYearCheck->setToolTip(QStringLiteral("Check to use current year averages to calculate the budget"));

    // ---- periods
    DetailsGroup = addGroup(QStringLiteral("  Budget Details  "), QStringLiteral("DetailsGroup"), middle);
    PeriodGrid = addGrid(boxOf(DetailsGroup), QStringLiteral("PeriodGrid"));
    PeriodGrid->addColumn(QStringLiteral("From"), QStringLiteral("PERIOD_BEG")).mask(kLongDate).width(130);
    PeriodGrid->addColumn(QStringLiteral("To"), QStringLiteral("PERIOD_END")).mask(kLongDate).width(130);
    PeriodGrid->addColumn(QStringLiteral("Budgeted"), QStringLiteral("TAMOUNT")).mask(kAmount).width(90).widening();
    PeriodGrid->setQuery(&PeriodQuery);
    // The navigator moves between periods; the list itself is not clicked.
    PeriodGrid->setAttribute(Qt::WA_TransparentForMouseEvents);
    PeriodGrid->setFocusPolicy(Qt::NoFocus);
    auto *period = addRow(boxOf(DetailsGroup));
    auto *periodFields = addFields(period);
    PerFromPicker = addDateEdit(periodFields, QStringLiteral("From :"), QStringLiteral("PerFromPicker"));
    PerToPicker = addDateEdit(periodFields, QStringLiteral("To :"), QStringLiteral("PerToPicker"));
    // The period's dates are for display; of a period, only the amount can be changed on this
    // form.
    PerFromPicker->setReadOnly(true);
    PerToPicker->setReadOnly(true);
    PerAmountEdit = addNumberEdit(periodFields, QStringLiteral("Amount :"), QStringLiteral("PerAmountEdit"));
    PerAmountEdit->limitToAmounts();
    auto *periodButtons = new QVBoxLayout;
    period->addLayout(periodButtons);
    PerEditBtn = addButton(periodButtons, QStringLiteral("Edit"), QStringLiteral("PerEditBtn"), [this] { PerEditBtnClick(); });
    PerCancelBtn = addButton(periodButtons, QStringLiteral("Cancel"), QStringLiteral("PerCancelBtn"),
                             [this] { PerCancelBtnClick(); });
    PerSaveBtn = addButton(periodButtons, QStringLiteral("Save"), QStringLiteral("PerSaveBtn"), [this] { PerSaveBtnClick(); });
    PeriodNavigator = addNavigator(boxOf(DetailsGroup), QStringLiteral("PeriodNavigator"));
    PeriodNavigator->setQuery(&PeriodQuery);
    middle->setStretchFactor(CriteriaPanel, 3);
    middle->setStretchFactor(DetailsGroup, 2);

    // ---- buttons
    auto *buttons = addRow();
    NewBtn = addButton(buttons, QStringLiteral("New"), QStringLiteral("NewBtn"), [this] { NewBtnClick(); });
    EditBtn = addButton(buttons, QStringLiteral("Edit"), QStringLiteral("EditBtn"), [this] { EditBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { CancelBtnClick(); });
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    DeleteBtn = addButton(buttons, QStringLiteral("Delete"), QStringLiteral("DeleteBtn"), [this] { DeleteBtnClick(); });
    PrintBtn = addButton(buttons, QStringLiteral("Print Budgets"), QStringLiteral("PrintBtn"), [this] {
        TBudgetsReportDialogForm dialog(this);
        dialog.iCoyCode = iCoyCode;
        runDialog(dialog);
    });
    PlanBtn = addButton(buttons, QStringLiteral("Business Plan"), QStringLiteral("PlanBtn"), [this] {
        TBusinessPlanForm dialog(this);
        dialog.iCoyCode = iCoyCode;
        runDialog(dialog);
    });
    PlanBtn->setToolTip(QStringLiteral("To print a business plan based on beginning and end dates"));
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    statusBar()->addPanel();
    statusBar()->addPanel();
    highlightOnFocus({CodeEdit, DescEdit, StartPicker, FinishPicker, AmountEdit, Percent2Edit, Split1FromPicker,
                      Split1ToPicker, Split2FromPicker, Split2ToPicker, PerAmountEdit, PrevFromPicker, PrevToPicker,
                      CurrFromPicker, CurrToPicker});
    // The condition is a lambda because the mode has to be read when the user tries to close, not
    // now. All three editing modes count, a period's amount included.
    refuseCloseWhile([this] { return m_mode != Mode::Browsing; }, exitRefusedText());

    // Moving the table from code, as pickAccount and setUp do, does not rely on this connection:
    // both call displayAccount themselves.
    connect(AcctNavigator, &ui::Navigator::clicked, this, [this] { displayAccount(); });
    // Outside browsing the boxes hold what the user is typing, and a scroll must not overwrite it.
    // While m_displaying is set, the code that moves the query calls displayBudget itself once it
    // has finished.
    connect(&BudgetQuery, &db::Query::afterScroll, this, [this] {
        if (m_mode == Mode::Browsing && !m_displaying)
            displayBudget();
    });
    // The test differs from the budgets' one: the period boxes may follow the query in any mode
    // but EditingPeriod, where the amount box holds unsaved typing.
    connect(&PeriodQuery, &db::Query::afterScroll, this, [this] {
        if (m_mode != Mode::EditingPeriod && !m_displaying)
            showPeriod();
    });
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { codeChanged(); });
    connect(StatusGroup, &ui::RadioGroup::itemIndexChanged, this, [this] { statusChosen(); });
    connect(CriteriaGroup, &ui::RadioGroup::itemIndexChanged, this, [this] { criterionChosen(); });
    connect(CurrentYearCheck, &QCheckBox::toggled, this, [this] { currentYearTicked(); });
    connect(StartPicker, &ui::DateEdit::dateChanged, this, [this] { startChanged(); });
    connect(Split1FromPicker, &ui::DateEdit::dateChanged, this, [this] { split1FromChanged(); });
    setControls();
}

// iCoyCode has to be set before the form is shown, because setUp reads it for the company name and
// the range of accounts.
void TBudgetsCalcForm::formShow() { setUp(); }

// The form is set up afresh after the dialog closes, so its tables are reread. setUp returns to
// the account that was shown, but displayAccount reloads the budgets, so the chosen budget is not
// kept.
void TBudgetsCalcForm::runDialog(ui::Form &dialog)
{
    ui::runModal(&dialog);
    setUp();
}

// Opens the accounts of one company and shows the account that was shown before, or the first one.
// It can run repeatedly: the constructor has built the controls, and what is set here is data and
// state.
void TBudgetsCalcForm::setUp()
{
    // The mode comes first because displayAccount ends in displayBudget, which enables controls
    // and offers the current-year box according to it.
    m_mode = Mode::Browsing;
    const db::Database db = AcctTable.database();
    m_busName = data::companyName(db, iCoyCode).value_or(QString());
    setWindowTitle(QStringLiteral("Maintaining Budgets for : ") + m_busName);
    // The record number is taken before the table is closed and m_account is replaced. Zero stands
    // for no account yet, as on the first showing.
    const qint64 shown = m_account ? m_account->recNo : 0;
    AcctTable.close();
    AcctTable.setIndexName(QStringLiteral("COYCODE"));
    AcctTable.setRange(data::companyText(iCoyCode));
    AcctTable.open();
    if (!AcctTable.isOpen() || AcctTable.isEmpty()) {
        showNoAccount();
    } else {
        // gotoRecNo fails when the account is no longer within the range, for instance after
        // iCoyCode has changed; the first account is shown then.
        if (shown == 0 || !AcctTable.gotoRecNo(shown))
            AcctTable.first();
        displayAccount();
    }
    // displayBudget leaves the basis choice alone, so it is hidden here. It comes back when
    // criterionChosen finds a history to calculate from.
    BasisGroup->hide();
    setControls();
    statusBar()->setText(1, ui::formatDate(QDate::currentDate(), QStringLiteral("dd mmm yyyy")));
}

// The state for a company without accounts, also used when the account record cannot be read.
// m_account is cleared first, since setNewDefaults and historyTest take a missing account to mean
// empty texts and no history.
void TBudgetsCalcForm::showNoAccount()
{
    m_account.reset();
    m_stats = {};
    AcctCodeLabel->setText(QStringLiteral("Account Code : "));
    AcctDescLabel->setText(QStringLiteral("Description :"));
    AcctStatusLabel->setText(noAccountsText());
    AcctTypeLabel->setText(QStringLiteral("Type :"));
    DeptLabel->setText(QStringLiteral("Account belongs to : "));
    const QDate today = QDate::currentDate();
    // Two adjoining years ending today. On 30 June 2024 the current one runs from 1 July 2023, 365
    // days back, and the previous one from 1 July 2022 to 30 June 2023, the day before the current
    // one starts.
    CurrFromPicker->setDate(today.addDays(-365));
    CurrToPicker->setDate(today);
    PrevFromPicker->setDate(CurrFromPicker->date().addDays(-365));
    PrevToPicker->setDate(CurrFromPicker->date().addDays(-1));
    TranTotalLabel->setText(ui::formatNumber(0, kStatistic));
    PrevTotalLabel->setText(ui::formatNumber(0, kStatistic));
    AvgToDateLabel->setText(ui::formatNumber(0, kAmount));
    PrevAvgLabel->setText(ui::formatNumber(0, kAmount));
    BudgetQuery.close();
    PeriodQuery.close();
    bCanEdit = bCanEditDet = false;
    BudgetsGroup->setTitle(QStringLiteral(" No Budgets Set "));
    setNewDefaults();
}

// Loads everything that depends on the account, in order: the account record, its department, the
// statistics, then the budgets. It ends with displayBudget, so callers need to call that again
// only after moving to another budget.
void TBudgetsCalcForm::displayAccount()
{
    if (!AcctTable.isOpen() || AcctTable.isEmpty()) {
        showNoAccount();
        return;
    }
    const db::Database db = AcctTable.database();
    // The account is read again by record number instead of from the table's row, so m_account,
    // which the save and code checks use, matches what is stored now.
    m_account = readBudgetAccount(db, AcctTable.recNo());
    if (!m_account) {
        showNoAccount();
        return;
    }
    const data::LedgerAccount &a = m_account->account;
    AcctCodeLabel->setText(QStringLiteral("Account Code : ") + a.acctCode);
    AcctDescLabel->setText(QStringLiteral("Description :") + QLatin1Char(' ') + a.descr);
    AcctStatusLabel->setText(QStringLiteral("Status :") + QLatin1Char(' ')
                             + (m_account->active ? QStringLiteral("Active") : QStringLiteral("Inactive")));
    AcctTypeLabel->setText(QStringLiteral("Type :") + QLatin1Char(' ')
                           + (a.isExpense() ? QStringLiteral("Expense") : QStringLiteral("Income")));
    // The query sits in its own block so that it is gone once the name is known. A failed read and
    // a missing department both end with the company's name.
    QString dept;
    {
        db::Query q(db, QStringLiteral("SELECT DEPTCODE, BUSNAME FROM LQCOY WHERE LINKCODE = :sLinkCode AND COYCODE = :iCoyCode "
                                       "ORDER BY ROWID LIMIT 1"));
        q.bind(QStringLiteral("sLinkCode"), a.linkCode);
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        if (q.open() && !q.eof())
            dept = q.str(QStringLiteral("DEPTCODE")) + QLatin1Char(' ') + q.str(QStringLiteral("BUSNAME"));
        else
            dept = m_busName;  // a company-level account belongs to the company itself
    }
    DeptLabel->setText(QStringLiteral("Account belongs to : ") + dept);
    // The kind of account decides how much of a budget counts as business; allocPer is passed
    // along for the accounts that are split. SaveBtnClick asks for the kind again when it checks a
    // set amount.
    const AccountKind kind = m_account->kind();
    bHasDomestic = kind != AccountKind::NoDomestic;
    dBusPercent = businessPercentOf(kind, a.allocPer);
    sLinkCode = a.linkCode;
    iLastBudNo = m_account->lastBudgetNo;

    // Each display of an account starts from the default dates, so dates typed for another account
    // do not carry over.
    const StatisticDates dates = defaultStatisticDates(QDate::currentDate());
    CurrFromPicker->setDate(dates.currentFrom);
    CurrToPicker->setDate(dates.currentTo);
    PrevFromPicker->setDate(dates.previousFrom);
    PrevToPicker->setDate(dates.previousTo);
    // The statistics have to be ready before displayBudget: with no budget to show, it fills in
    // the defaults for a new one, and historyTest reads m_stats for those.
    computeStats();

    // Opening the query may scroll it. The flag holds that back so that displayBudget runs once,
    // below, with the query fully open.
    m_displaying = true;
    BudgetQuery.setSql(accountBudgetsSql());
    BudgetQuery.bind(QStringLiteral("sFullCode"), a.fullCode);
    BudgetQuery.open();
    m_displaying = false;
    displayBudget();
}

// Works from the pickers, not from the default dates, so that both displayAccount and the Renew
// button can use it. m_stats is emptied first, so without an account the labels show zeros instead
// of the last account's figures.
void TBudgetsCalcForm::computeStats()
{
    m_stats = {};
    if (m_account) {
        StatisticDates d;
        d.previousFrom = PrevFromPicker->date();
        d.previousTo = PrevToPicker->date();
        d.currentFrom = CurrFromPicker->date();
        d.currentTo = CurrToPicker->date();
        if (!calculateStats(AcctTable.database(), iCoyCode, m_account->account, d, m_stats))
            ui::error(QStringLiteral("The account's transactions could not be read.\n")
                          + AcctTable.database().lastError().cause(),
                      1);
    }
    TranTotalLabel->setText(ui::formatNumber(m_stats.currentTotal, kStatistic));
    AvgToDateLabel->setText(ui::formatNumber(m_stats.currentAverage, kStatistic));
    PrevTotalLabel->setText(ui::formatNumber(m_stats.previousTotal, kStatistic));
    PrevAvgLabel->setText(ui::formatNumber(m_stats.previousAverage, kStatistic));
}

// Decides from m_stats whether a budget can be calculated from past transactions, and offers the
// current-year box only when it can and a budget is being added. It has to follow computeStats. It
// knows nothing of the criterion, so a caller must hide the box again for Set Amount and Manual
// Entry.
void TBudgetsCalcForm::historyTest()
{
    bHasHistory = m_account && hasHistory(m_stats);
    const bool offer = bHasHistory && m_mode == Mode::Adding;
    if (!offer) {
        const QSignalBlocker quiet(CurrentYearCheck);
        CurrentYearCheck->setChecked(false);
    }
    CurrentYearCheck->setVisible(offer);
    CurrentYearCheck->setEnabled(offer);
}

// The budget the query stands on, or nothing when the query is closed or has no row there. Saving,
// deleting and cancelling use it to find the record, so it must be called before the query is
// reopened.
std::optional<BudgetHeader> TBudgetsCalcForm::currentHeader() const
{
    // Last leaves the query at its end with the last row current: the row, not eof(), counts.
    if (!BudgetQuery.isOpen() || !BudgetQuery.hasRow(BudgetQuery.position()))
        return std::nullopt;
    QVariantMap row;
    // The keys are put in upper case so that they do not depend on how the database spells the
    // column names.
    for (const QString &f : BudgetQuery.fieldNames())
        row.insert(f.toUpper(), BudgetQuery.value(f));
    return budgetHeaderFrom(row);
}

// Fills the header boxes from the current budget, opens its periods and shows the first state of
// both. Without a budget it falls back to the defaults for a new one and turns editing off. The
// flag is lowered before setControls in both branches, so the form is ready for input on return.
void TBudgetsCalcForm::displayBudget()
{
    m_displaying = true;
    const auto header = currentHeader();
    if (!header) {
        BudgetsGroup->setTitle(QStringLiteral(" No Budgets Set "));
        bCanEdit = bCanEditDet = false;
        bWasActive = false;
        dTotalBudget = dTotalBusBudget = 0;
        // Closed before showPeriod, which then finds no open query and empties the period boxes
        // instead of keeping the last budget's.
        PeriodQuery.close();
        setNewDefaults();
        TotalCaptionLabel->hide();
        TotalLabel->hide();
        showPeriod();
        m_displaying = false;
        setControls();
        return;
    }
    BudgetsGroup->setTitle(QStringLiteral(" Existing Budgets "));
    bCanEdit = bCanEditDet = true;
    CodeEdit->setText(header->budgCode);
    DescEdit->setText(header->descr);
    StartPicker->setDate(header->start);
    FinishPicker->setDate(header->finish);
    // Compared in whole cents, so a floating-point remainder too small to show does not bring up a
    // total of 0.00.
    const bool total = money::cents(header->totAmount) != 0;
    TotalCaptionLabel->setVisible(total);
    TotalLabel->setVisible(total);
    TotalLabel->setText(ui::formatNumber(header->totAmount, kAmount));
    dTotalBudget = header->totAmount;
    dTotalBusBudget = header->busAmount;
    StatusGroup->setItemIndex(statusItem(header->status));
    bWasActive = header->status == QLatin1String("A");
    CriteriaGroup->setItemIndex(criterionItem(header->criterion));
    // percent1 holds the set amount for a Set Amount budget and the first percent otherwise, just
    // as saveAdding stores it. Manual entry uses neither, so the box shows zero.
    AmountEdit->setValue(header->criterion == Criterion::ManualEntry ? 0.0 : header->percent1);
    // The split boxes are filled for a split budget only. For the other criteria they keep old
    // values, but showCriterionFields hides the panel.
    if (header->criterion == Criterion::SplitPercent) {
        Split1FromPicker->setDate(header->per1Start);
        Split1ToPicker->setDate(header->per1End);
        Percent2Edit->setValue(header->percent2);
        Split2FromPicker->setDate(header->per2Start);
        Split2ToPicker->setDate(header->per2End);
    }
    PeriodsGroup->setItemIndex(breakItem(header->brk));
    {
        const QSignalBlocker quiet(CurrentYearCheck);
        CurrentYearCheck->setChecked(header->currentYear);
    }
    // While browsing, the box keeps its tick but stays out of sight, which is why saveAdding tests
    // for hidden as well as checked.
    CurrentYearCheck->hide();
    // Setting the criterion above did not do this, because criterionChosen returns at once while
    // m_displaying is set.
    showCriterionFields();
    openPeriods(*header);
    m_displaying = false;
    showPeriod();
    setControls();
}

// Both the budget link and the account's full code select the periods. displayBudget calls it with
// m_displaying set and shows the period itself afterwards.
void TBudgetsCalcForm::openPeriods(const BudgetHeader &header)
{
    PeriodQuery.setSql(budgetPeriodsSql());
    PeriodQuery.bind(QStringLiteral("sBudgLink"), header.budgLink);
    PeriodQuery.bind(QStringLiteral("sFullCode"), header.fullCode);
    PeriodQuery.open();
}

// Copies the current period into the boxes, or empties them when there is none. The amount box
// takes BAMOUNT, the figure PerSaveBtnClick sends back, while the grid's Budgeted column shows
// TAMOUNT.
void TBudgetsCalcForm::showPeriod()
{
    if (!PeriodQuery.isOpen() || PeriodQuery.isEmpty()) {
        PerFromPicker->setDate({});
        PerToPicker->setDate({});
        PerAmountEdit->setText(QStringLiteral("00.00"));
        return;
    }
    PerFromPicker->setDate(PeriodQuery.date(QStringLiteral("PERIOD_BEG")));
    PerToPicker->setDate(PeriodQuery.date(QStringLiteral("PERIOD_END")));
    PerAmountEdit->setValue(PeriodQuery.num(QStringLiteral("BAMOUNT")));
}

// Prepares the boxes for a new budget; displayBudget and showNoAccount also use it to fill them
// when there is no budget. The result depends on m_mode and m_stats through historyTest, so both
// have to be right beforehand.
void TBudgetsCalcForm::setNewDefaults()
{
    // The former value is put back at the end instead of false, because displayBudget calls this
    // with the flag already set and must go on being undisturbed.
    const bool was = m_displaying;
    m_displaying = true;
    {
        const QSignalBlocker quiet(CodeEdit);
        CodeEdit->setText(m_account ? m_account->account.acctCode : QString());
    }
    DescEdit->setText(m_account ? m_account->account.descr : QString());
    const QDate start = financialYearStart(QDate::currentDate());
    StartPicker->setDate(start);
    // The finish is inclusive, hence 364 and not 365: a year starting on 1 July 2024 ends on 30
    // June 2025. The splits then meet without a gap, the first from 1 July to 30 December 2024 and
    // the second from 31 December to 30 June.
    FinishPicker->setDate(start.addDays(364));
    Split1FromPicker->setDate(start);
    Split1ToPicker->setDate(start.addDays(182));
    Split2FromPicker->setDate(start.addDays(183));
    Split2ToPicker->setDate(FinishPicker->date());
    StatusGroup->setItemIndex(Trial);
    m_statusOk = true;
    // Has to come before the criterion is chosen: Flat Rate needs a history to calculate from, and
    // Set Amount is the start without one.
    historyTest();
    CriteriaGroup->setItemIndex(bHasHistory ? FlatRate : SetAmount);
    PeriodsGroup->setItemIndex(Monthly);
    {
        const QSignalBlocker quiet(CurrentYearCheck);
        CurrentYearCheck->setChecked(false);
    }
    AmountEdit->setValue(0.0);
    Percent2Edit->setValue(0.0);
    SplitPanel->hide();
    TotalCaptionLabel->hide();
    TotalLabel->hide();
    m_displaying = was;
    // Called directly because the criterion was set with m_displaying raised, so criterionChosen
    // did not run.
    showCriterionFields();
}

// Fits the amount box, its caption and the split panel to the criterion. It can hide the
// current-year box but does not show it; showing it is left to historyTest, which knows whether
// there is a history.
void TBudgetsCalcForm::showCriterionFields()
{
    const int c = CriteriaGroup->itemIndex();
    AmountLabel->setText(c == SplitPercent ? QStringLiteral("First percent :")
                         : c == SetAmount  ? QStringLiteral("Set amount :")
                                           : QStringLiteral("Percent :"));
    AmountLabel->setVisible(c != ManualEntry);
    AmountEdit->setVisible(c != ManualEntry);
    SplitPanel->setVisible(c == SplitPercent);
    if (c == SetAmount || c == ManualEntry)
        CurrentYearCheck->hide();
}

// Derives the state of the controls from m_mode and the flags bCanEditDet, bHasHistory,
// bValidEntry and m_statusOk. It sets each control afresh instead of toggling, so it can be called
// at any time and as often as needed.
void TBudgetsCalcForm::setControls()
{
    const bool browsing = m_mode == Mode::Browsing;
    const bool adding = m_mode == Mode::Adding;
    const bool editing = m_mode == Mode::EditingHeader;
    const bool period = m_mode == Mode::EditingPeriod;
    StatsGroup->setEnabled(browsing);
    BudgetGrid->setEnabled(browsing);
    BudgetNavigator->setEnabled(browsing);
    NewBtn->setEnabled(browsing);
    EditBtn->setEnabled(browsing);
    DeleteBtn->setEnabled(browsing);
    PrintBtn->setEnabled(browsing);
    PlanBtn->setEnabled(browsing);
    ExitBtn->setEnabled(browsing);
    CodeEdit->setReadOnly(!adding);
    DescEdit->setReadOnly(!(adding || editing));
    StartPicker->setReadOnly(!adding);
    FinishPicker->setReadOnly(!adding);
    // These settings determine the periods when a budget is created, so they are open while adding
    // only. Editing a header reaches the description and the status, the two values saveEditing
    // passes on.
    for (QWidget *w : {static_cast<QWidget *>(CriteriaGroup), static_cast<QWidget *>(PeriodsGroup),
                       static_cast<QWidget *>(AmountEdit), static_cast<QWidget *>(SplitPanel),
                       static_cast<QWidget *>(CurrentYearCheck)})
        w->setEnabled(adding);
    // Has to follow the loop, which has just enabled the box for every new budget, history or not.
    CurrentYearCheck->setEnabled(adding && bHasHistory);
    StatusGroup->setEnabled(adding || editing);
    BasisGroup->setEnabled(adding || editing);
    // Two separate flags, because the code and the status are checked by different handlers:
    // putting one right must not release a save that the other still blocks.
    SaveBtn->setEnabled((adding || editing) && bValidEntry && m_statusOk);
    CancelBtn->setEnabled(adding || editing);
    // Disabling a group also disables what is in it, so the group stays enabled while browsing a
    // budget, or the period navigator and the Edit button could not be used.
    DetailsGroup->setEnabled((browsing && bCanEditDet) || period);
    PeriodNavigator->setEnabled(browsing);
    PerEditBtn->setEnabled(browsing && bCanEditDet && PeriodQuery.isOpen() && !PeriodQuery.isEmpty());
    PerAmountEdit->setReadOnly(!period);
    PerSaveBtn->setEnabled(period);
    PerCancelBtn->setEnabled(period);
    for (QWidget *box : {static_cast<QWidget *>(CodeEdit), static_cast<QWidget *>(DescEdit),
                         static_cast<QWidget *>(StartPicker), static_cast<QWidget *>(FinishPicker),
                         static_cast<QWidget *>(PerAmountEdit), static_cast<QWidget *>(PerFromPicker),
                         static_cast<QWidget *>(PerToPicker)})
        showBoxLook(box);
    statusBar()->setText(0, modeText(m_mode));
}

// Checks the code at every change of the text. A code in use does not undo the typing; it clears
// bValidEntry, which disables Save until a free code is entered.
void TBudgetsCalcForm::codeChanged()
{
    if (m_mode != Mode::Adding || m_displaying || !m_account)
        return;
    if (codeInUse(AcctTable.database(), *m_account, CodeEdit->text())) {
        ui::information(codeInUseMessage());
        CodeEdit->setFocus();
        bValidEntry = false;
    } else {
        bValidEntry = true;
    }
    setControls();
}

// Keeps an account from getting a second active budget. The choice stays on Active after the
// message, but m_statusOk blocks Save; choosing Trial or Inactive runs this again and lifts the
// block.
void TBudgetsCalcForm::statusChosen()
{
    if (m_displaying || (m_mode != Mode::Adding && m_mode != Mode::EditingHeader) || !m_account)
        return;
    m_statusOk = true;
    if (StatusGroup->itemIndex() == Active) {
        const auto header = currentHeader();
        // The budget being edited is left out of the search, or one that is already active would
        // count as its own rival. A new budget is not stored yet, so there is nothing to leave
        // out.
        const QString except = m_mode == Mode::EditingHeader && header ? header->budgLink : QString();
        if (otherActiveBudget(AcctTable.database(), m_account->account.fullCode, except)) {
            ui::information(oneActiveMessage(), 1);
            m_statusOk = false;
        }
    }
    setControls();
}

// Flat Rate and Split Percent calculate from past transactions, so they bring up the basis choice
// when there is a history and, while adding, give way to Set Amount when there is none. The other
// two criteria need no basis.
void TBudgetsCalcForm::criterionChosen()
{
    if (m_displaying)
        return;
    const int c = CriteriaGroup->itemIndex();
    if (c == FlatRate || c == SplitPercent) {
        historyTest();
        if (bHasHistory) {
            BasisGroup->show();
            BasisGroup->setItemIndex(Actuals);
        } else if (m_mode == Mode::Adding) {
            ui::information(noHistoryText(), 1);
            CriteriaGroup->setItemIndex(SetAmount);  // comes back here as Set Amount
            // The nested call has already fitted the fields to Set Amount, so there is nothing
            // left to do here.
            return;
        }
    } else {
        BasisGroup->hide();
        BasisGroup->setItemIndex(Average);
    }
    showCriterionFields();
}

// A tick would make the current year's monthly average the base of the budget, so it is taken back
// when that average is zero to the cent. The signal is blocked meanwhile so that unticking does
// not come back here.
void TBudgetsCalcForm::currentYearTicked()
{
    if (!CurrentYearCheck->isChecked() || m_displaying)
        return;
    if (money::cents(m_stats.currentAverage) == 0) {
        ui::information(noCurrentYearText());
        const QSignalBlocker quiet(CurrentYearCheck);
        CurrentYearCheck->setChecked(false);
    }
}

// Keeps a new budget one year long: a start of 1 January 2025 gives a finish of 31 December 2025.
// A finish typed earlier is replaced, so a different length has to be entered after the start.
void TBudgetsCalcForm::startChanged()
{
    if (m_mode == Mode::Adding && !m_displaying && StartPicker->date().isValid())
        FinishPicker->setDate(StartPicker->date().addDays(364));
}

// Moves the first split's end and the second one's start together, so that the two stay adjoining:
// from 1 July 2024 the first ends on 30 December and the second starts on 31 December. The end of
// the second split is left as it stands.
void TBudgetsCalcForm::split1FromChanged()
{
    if (m_mode != Mode::Adding || m_displaying || !Split1FromPicker->date().isValid())
        return;
    Split1ToPicker->setDate(Split1FromPicker->date().addDays(182));
    Split2FromPicker->setDate(Split1ToPicker->date().addDays(1));
}

// The picker returns a code, which is turned into a record number so that the table, and with it
// the navigator, moves to the account. If the code is not found or lies outside the table's range,
// the present account stays.
void TBudgetsCalcForm::pickAccount()
{
    TAcctsListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.sTranType = QStringLiteral("BOTH");
    picker.BitBtn1->setEnabled(true);
    if (ui::runModal(&picker) != ui::mrOk || !picker.bSelected)
        return;
    const auto found = findBudgetAccount(AcctTable.database(), iCoyCode, picker.CodeHolder);
    if (found && AcctTable.gotoRecNo(found->recNo))
        displayAccount();
}

// Starts a new budget for the account shown, asking first when the account is inactive. Nothing is
// stored until SaveBtnClick, and BudgetQuery stays on its row, so that Cancel can return to it.
void TBudgetsCalcForm::NewBtnClick()
{
    if (!m_account)
        return;
    if (!m_account->active && !ui::confirm(inactiveQuestion()))
        return;
    // With the query closed, showPeriod further down empties the period boxes; the new budget has
    // no periods yet.
    PeriodQuery.close();
    // The mode is set before the defaults are filled in, because historyTest offers the
    // current-year box only while adding.
    m_mode = Mode::Adding;
    bValidEntry = false;
    setNewDefaults();
    // The defaults were set with the handlers muted, so the criterion's consequences, the basis
    // choice among them, are worked out here.
    criterionChosen();
    // The proposed code is the account's own, which an earlier budget may have taken. codeChanged
    // did not see it, as its signal was blocked, so the same test is made here.
    bValidEntry = !codeInUse(AcctTable.database(), *m_account, CodeEdit->text());
    if (!bValidEntry)
        ui::information(codeInUseMessage());
    // Brings the current-year box up again whenever there is a history, whatever the criterion, so
    // it is hidden straight after for the two criteria that do not use it.
    historyTest();
    if (CriteriaGroup->itemIndex() == SetAmount || CriteriaGroup->itemIndex() == ManualEntry)
        CurrentYearCheck->hide();
    showPeriod();
    setControls();
    CodeEdit->setFocus();
}

void TBudgetsCalcForm::EditBtnClick()
{
    if (!bCanEdit) {
        ui::information(cannotEditText(), 1);
        return;
    }
    m_mode = Mode::EditingHeader;
    // The code cannot be changed while editing a header, so it counts as valid. The status counts
    // as valid too until statusChosen finds otherwise; without these two lines a block left from
    // an earlier entry could keep Save disabled.
    bValidEntry = true;
    m_statusOk = true;
    setControls();
    DescEdit->setFocus();
}

// Checks the entries against the criterion and the basis, then passes them on to saveAdding or
// saveEditing. A refusal returns without changing the mode, so the user can correct the entry and
// save again.
void TBudgetsCalcForm::SaveBtnClick()
{
    if (m_mode != Mode::Adding && m_mode != Mode::EditingHeader)
        return;
    const bool adding = m_mode == Mode::Adding;
    // A hidden basis group counts as Average, whatever item it last had. This is also what happens
    // when a header is edited: the group stays hidden then, and the checks of the Average branch
    // apply to new budgets only.
    const Basis basis = !BasisGroup->isHidden() && BasisGroup->itemIndex() == Actuals ? Basis::Actuals : Basis::Average;
    const int c = CriteriaGroup->itemIndex();
    if (basis == Basis::Actuals) {
        if (PeriodsGroup->itemIndex() != Monthly) {
            ui::information(monthlyOnlyText(), 1);
            return;
        }
        // With Actuals, a typed zero percent means the budget repeats the actual figures
        // unchanged, so it is confirmed rather than refused. An empty box goes through without the
        // question.
        if (adding && !blank(AmountEdit) && money::cents(AmountEdit->value()) == 0
            && !ui::confirm(confirmActualsText(), 1))
            return;
        if (adding && c == SplitPercent && !blank(Percent2Edit) && money::cents(Percent2Edit->value()) == 0) {
            ui::information(noSecondPercentText(), 1);
            return;
        }
    } else if (adding) {
        if (c == FlatRate || c == SplitPercent) {
            if (!bHasHistory) {
                ui::information(saveWithoutHistoryText(), 1);
                CriteriaGroup->setItemIndex(SetAmount);
            } else {
                // With the Average basis a typed zero is refused, unlike with Actuals, where it
                // can be confirmed.
                if (!blank(AmountEdit) && money::cents(AmountEdit->value()) == 0) {
                    ui::information(noPercentText(), 1);
                    return;
                }
                if (c == SplitPercent && !blank(Percent2Edit) && money::cents(Percent2Edit->value()) == 0) {
                    ui::information(noSecondPercentText(), 1);
                    return;
                }
            }
        }
        // The group is read again instead of using c, because the branch above may just have
        // switched it to Set Amount.
        if (CriteriaGroup->itemIndex() == SetAmount && m_account) {
            const bool zero = money::cents(AmountEdit->value()) == 0;
            // How strict the check is depends on the account. Without a domestic part a typed zero
            // stops the save but an empty box passes; with a partly domestic account both stop it;
            // a wholly domestic one accepts either. The refusals give no message.
            switch (m_account->kind()) {
            case AccountKind::NoDomestic:
                if (!blank(AmountEdit) && zero)
                    return;
                break;
            case AccountKind::PartlyDomestic:
                if (blank(AmountEdit) || zero)
                    return;
                break;
            case AccountKind::WhollyDomestic:
                break;
            }
        }
    }
    if (adding)
        saveAdding(basis);
    else
        saveEditing();
}

// Collects the boxes into a NewBudget and has createBudget store it. On failure it shows the
// reason and returns false, with the mode and the entries kept; on success it shows the new
// budget.
bool TBudgetsCalcForm::saveAdding(Basis basis)
{
    if (!bValidEntry || !m_account) {
        ui::information(headerNotSavedMessage(), 1);
        return false;
    }
    NewBudget in;
    in.typedCode = CodeEdit->text();
    in.descr = DescEdit->text();
    in.status = statusCode(StatusGroup->itemIndex());
    in.start = StartPicker->date();
    in.finish = FinishPicker->date();
    in.criterion = criterionOf(CriteriaGroup->itemIndex());
    in.basis = basis;
    in.brk = breakOf(PeriodsGroup->itemIndex());
    in.percent1 = in.criterion == Criterion::ManualEntry ? 0.0 : AmountEdit->value();
    in.percent2 = Percent2Edit->value();
    in.split1From = Split1FromPicker->date();
    in.split1To = Split1ToPicker->date();
    in.split2From = Split2FromPicker->date();
    in.split2To = Split2ToPicker->date();
    // The tick counts only while the box is on offer, since displayBudget may have left one in the
    // hidden box from the last budget shown.
    in.useCurrentYear = !CurrentYearCheck->isHidden() && CurrentYearCheck->isChecked();
    // The monthly figure the calculation starts from. With a previous average of 100.00 and a
    // current one of 120.00, it is 120.00 when the box is ticked and 100.00 otherwise.
    in.baseMonthly = in.useCurrentYear ? m_stats.currentAverage : m_stats.previousAverage;
    const Outcome made = createBudget(AcctTable.database(), iCoyCode, m_account->recNo, in);
    if (!made.ok) {
        ui::information(made.text(), made.beeps);
        return false;
    }
    backToBrowsing(made.recNo);
    return true;
}

// Stores the description and the status of the budget the query stands on. The grid and its
// navigator are disabled while editing, so that is still the budget the user opened.
void TBudgetsCalcForm::saveEditing()
{
    const auto header = currentHeader();
    if (!header)
        return;
    const Outcome saved =
        editBudgetHeader(AcctTable.database(), header->recNo, DescEdit->text(), statusCode(StatusGroup->itemIndex()));
    if (!saved.ok) {
        ui::information(saved.text(), saved.beeps);
        return;
    }
    backToBrowsing(header->recNo);
}

// The common end of saving and cancelling a header: it rereads the account with its budgets and
// goes to the given one. Zero, or a record number not in the list, leaves the query where
// displayAccount opened it.
void TBudgetsCalcForm::backToBrowsing(qint64 budgetRecNo)
{
    m_mode = Mode::Browsing;
    BasisGroup->hide();
    displayAccount();
    // Show the budget just saved.
    if (budgetRecNo != 0 && BudgetQuery.isOpen()) {
        // Holds back the scroll handler during the search, so that displayBudget runs once, for
        // the row finally reached.
        m_displaying = true;
        for (int i = 0; BudgetQuery.hasRow(i); ++i)
            if (BudgetQuery.valueAt(i, QStringLiteral("RECNO")).toLongLong() == budgetRecNo) {
                BudgetQuery.moveTo(i);
                break;
            }
        m_displaying = false;
        displayBudget();
    }
    setControls();
}

void TBudgetsCalcForm::CancelBtnClick()
{
    m_mode = Mode::Browsing;
    m_statusOk = true;
    BasisGroup->hide();
    // Read before backToBrowsing, which reopens the query and loses the row. After a cancelled
    // New, this is the budget that was shown before it.
    const auto header = currentHeader();
    backToBrowsing(header ? header->recNo : 0);
}

void TBudgetsCalcForm::DeleteBtnClick()
{
    const auto header = currentHeader();
    if (!bCanEdit || !header)
        return;
    // The position is noted before the deletion, because displayAccount reopens the query. With
    // budgets at 0, 1 and 2, deleting 1 leaves the former 2 at that position; deleting 2 leaves no
    // such row, and the last one is shown.
    const int at = BudgetQuery.position();
    const Outcome gone = deleteBudget(AcctTable.database(), header->recNo);
    if (!gone.ok) {
        ui::information(gone.text(), gone.beeps);
        return;
    }
    displayAccount();
    // The next budget, or the last when the deleted one was the last.
    if (BudgetQuery.isOpen() && !BudgetQuery.isEmpty()) {
        m_displaying = true;
        if (!BudgetQuery.moveTo(at))
            BudgetQuery.last();
        m_displaying = false;
        displayBudget();
    }
}

// Opens the current period's amount for typing. The mode has to change before setControls, which
// makes the box writable, and from then on a scroll of the periods no longer overwrites it.
void TBudgetsCalcForm::PerEditBtnClick()
{
    if (!bCanEditDet || !PeriodQuery.isOpen() || PeriodQuery.isEmpty())
        return;
    m_mode = Mode::EditingPeriod;
    setControls();
    PerAmountEdit->setFocus();
    PerAmountEdit->selectAll();
}

// Stores one period's amount, then reloads the budget and returns to the same row in both lists.
// On failure the form stays in period editing with the typed amount.
void TBudgetsCalcForm::PerSaveBtnClick()
{
    const auto header = currentHeader();
    if (m_mode != Mode::EditingPeriod || !header || PeriodQuery.isEmpty())
        return;
    const qint64 periodRec = PeriodQuery.value(QStringLiteral("RECNO")).toLongLong();
    // displayBudget opens the periods again further down, which loses the place in them, so it is
    // kept here.
    const int at = PeriodQuery.position();
    const Outcome saved = editBudgetPeriod(AcctTable.database(), header->recNo, periodRec, PerAmountEdit->value());
    if (!saved.ok) {
        ui::information(periodNotSavedMessage() + (saved.error.isSet() ? QLatin1Char('\n') + saved.error.cause() : QString()),
                        1);
        return;
    }
    // Back to browsing before the reload, because displayBudget enables the controls according to
    // the mode.
    m_mode = Mode::Browsing;
    const int budgetAt = BudgetQuery.position();
    m_displaying = true;
    // Run again with the same account so that the budget's header figures come fresh from the
    // database, then moved back to the row it was on. The account and its statistics are not
    // reread.
    BudgetQuery.open();
    BudgetQuery.moveTo(budgetAt);
    m_displaying = false;
    displayBudget();
    // Moves the reopened periods back with the handler muted; showPeriod then fills the boxes
    // once.
    m_displaying = true;
    PeriodQuery.moveTo(at);
    m_displaying = false;
    showPeriod();
    setControls();
}

// No reread is needed: the query still holds the stored amount, and showPeriod puts it back over
// what was typed.
void TBudgetsCalcForm::PerCancelBtnClick()
{
    m_mode = Mode::Browsing;
    showPeriod();
    setControls();
}
