/*
 * Lets the user choose which budget report of a company to preview or print: by status, for a
 * single budget, for one department, or for a department and a budget together. Ticking a box or
 * typing a code runs a lookup that leaves its outcome in a flag and a key, bValidCode with
 * sFullCode and bValidDept with sLinkCode, and the two report buttons read those rather than the
 * edit texts. The department lookup also decides which budgets the list query holds, so it has to
 * run before a budget code is tested against that list. The opener sets iCoyCode before the dialog
 * is shown, because setUp filters both departments and budgets by it. setUp runs on show and again
 * when a preview closes, returning every choice to its default.
 */
#include "BudgetsReportDialog.h"

#include "BudgetReports.h"
#include "LQBudgetRpt.h"
#include "LQDeptBudgetRpt.h"

#include "company/AcctsList.h"
#include "data/CompanyKeys.h"
#include "data/CompanyName.h"

#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Navigator.h"

#include <QFormLayout>
#include <QSignalBlocker>

QString TBudgetsReportDialogForm::alreadyActiveText() { return QStringLiteral("The preview is already active.  Reselect it."); }
QString TBudgetsReportDialogForm::stillActiveText() { return QStringLiteral("The preview is still active.  Close it."); }
QString TBudgetsReportDialogForm::invalidDeptText() { return QStringLiteral("The Department Code is not valid."); }
QString TBudgetsReportDialogForm::noBudgetsText() { return QStringLiteral("No budgets set up."); }
QString TBudgetsReportDialogForm::noSuchBudgetText() { return QStringLiteral("No budget with this account code."); }
QString TBudgetsReportDialogForm::noSuchDeptText() { return QStringLiteral("Cannot find this department."); }

// Members are initialised in the order they are declared, so BudgetQuery must stay declared ahead
// of DeptTable, which takes its database from it.
TBudgetsReportDialogForm::TBudgetsReportDialogForm(QWidget *parent)
    : ui::Form(parent),
      BudgetQuery(db::Database::forAlias(QStringLiteral("KDW"))),
      DeptTable(BudgetQuery.database(), QStringLiteral("LQCOY"))
{
    setWindowTitle(QStringLiteral("Budget and Actuals report for : "));
    resize(560, 420);

    // The position of the chosen item goes unchanged to the reports as iReportType, so reordering
    // or inserting captions here changes what the reports receive.
    ReportTypeGroup = addRadioGroup(body(), {}, QStringLiteral("ReportTypeGroup"),
                                    {QStringLiteral("Active Only"), QStringLiteral("Trial Only"),
                                     QStringLiteral("Inactive Only"), QStringLiteral("All")});
    ReportTypeGroup->setTitle(QStringLiteral("  Select Report Type  "));
    ReportTypeGroup->setColumns(2);

    SingleCheck = addCheck(body(), QStringLiteral("View single budget"), QStringLiteral("SingleCheck"));
    SinglePanel = addGroup({}, QStringLiteral("SinglePanel"));
    auto *codeRow = addRow(boxOf(SinglePanel));
    CodeEdit = addEdit(codeRow, QStringLiteral("Account Code"), QStringLiteral("CodeEdit"));
    CodeEdit->setMaxLength(10);
    AcctSpeedButton = addButton(codeRow, QStringLiteral("..."), QStringLiteral("AcctSpeedButton"), [this] { pickAccount(); });
    BudgetNavigator = addNavigator(codeRow, QStringLiteral("BudgetNavigator"));
    BudgetNavigator->setQuery(&BudgetQuery);
    codeRow->addStretch();
    BudDescLabel = addLabel(boxOf(SinglePanel), {}, QStringLiteral("BudDescLabel"));
    BudStatusLabel = addLabel(boxOf(SinglePanel), {}, QStringLiteral("BudStatusLabel"));

    DeptCheck = addCheck(body(), QStringLiteral("Selected Department only"), QStringLiteral("DeptCheck"));
    DeptPanel = addGroup({}, QStringLiteral("DeptPanel"));
    auto *deptRow = addRow(boxOf(DeptPanel));
    DeptEdit = addEdit(deptRow, QStringLiteral("Department Code:"), QStringLiteral("DeptEdit"));
    DeptEdit->setMaxLength(10);
    DeptNavigator = addNavigator(deptRow, QStringLiteral("DeptNavigator"));
    DeptNavigator->setTable(&DeptTable);
    deptRow->addStretch();
    DeptNameLabel = addLabel(boxOf(DeptPanel), {}, QStringLiteral("DeptNameLabel"));
    body()->addStretch();

    auto *buttons = addRow();
    PreviewBtn = addButton(buttons, QStringLiteral("Preview"), QStringLiteral("PreviewBtn"), [this] { PreviewBtnClick(); });
    PrintBtn = addButton(buttons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { PrintBtnClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    highlightOnFocus({CodeEdit, DeptEdit});

    connect(SingleCheck, &QCheckBox::toggled, this, [this] { singleTicked(); });
    connect(DeptCheck, &QCheckBox::toggled, this, [this] { deptTicked(); });
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { codeChanged(); });
    connect(DeptEdit, &QLineEdit::textChanged, this, [this] { deptChanged(); });
    connect(BudgetNavigator, &ui::Navigator::clicked, this, [this] { showListBudget(); });
    // Only the edit text is set here; the change signal then runs deptChanged, which does the
    // lookup and reopens the budget list. If the code is already in the edit, no signal comes and
    // the list stays as it is.
    connect(DeptNavigator, &ui::Navigator::clicked, this, [this] {
        if (DeptTable.isOpen() && !DeptTable.isEmpty())
            DeptEdit->setText(DeptTable.str(QStringLiteral("DEPTCODE")));
    });
}

void TBudgetsReportDialogForm::formShow() { setUp(); }

bool TBudgetsReportDialogForm::formCanClose()
{
    // The preview is found by its title, not through a pointer kept in the dialog, so this title
    // has to match the one the preview window is opened under.
    if (report::previewIsOpen(ledger::budgetReportTitle())) {
        ui::information(stillActiveText(), 2);
        return false;
    }
    return true;
}

void TBudgetsReportDialogForm::setUp()
{
    // Unticking the boxes below emits toggled if they were ticked. The flag makes singleTicked and
    // deptTicked return at once, so the budget list is opened once, at the end, and not from a
    // half-reset state.
    m_settingUp = true;
    const db::Database db = BudgetQuery.database();
    setWindowTitle(QStringLiteral("Budget and Actuals report for : ") + data::companyName(db, iCoyCode).value_or(QString()));
    DeptTable.close();
    DeptTable.setIndexName(QStringLiteral("COYCODE"));
    DeptTable.setRange(iCoyCode);
    DeptTable.open();
    SingleCheck->setChecked(false);
    DeptCheck->setChecked(false);
    // The panels are hidden here explicitly because the tick handlers, which normally do it, are
    // held off by m_settingUp and do not run at all for a box that was already clear.
    SinglePanel->hide();
    DeptPanel->hide();
    ReportTypeGroup->show();
    ReportTypeGroup->setItemIndex(0);
    bValidCode = false;
    sFullCode.clear();
    // Must be cleared before openBudgetList below, which would otherwise filter by the link code
    // of the previous department.
    bValidDept = false;
    sLinkCode.clear();
    {
        // codeChanged does not test m_settingUp, so its signal has to be blocked for the edit to
        // be cleared without starting a lookup.
        const QSignalBlocker quiet(CodeEdit), quietDept(DeptEdit);
        CodeEdit->clear();
        DeptEdit->clear();
    }
    BudDescLabel->clear();
    BudStatusLabel->clear();
    DeptNameLabel->clear();
    openBudgetList();
    m_settingUp = false;
}

// Reopens the list that the navigator steps through and codeChanged searches. bValidDept alone
// picks the filter, link code or whole company, so callers set the flag and sLinkCode first.
// Returns whether the query opened.
bool TBudgetsReportDialogForm::openBudgetList()
{
    if (bValidDept) {
        BudgetQuery.setSql(QStringLiteral("SELECT ROWID AS RECNO, * FROM LQBUDCNTR WHERE LINKCODE = :sLinkCode ORDER BY ROWID"));
        BudgetQuery.bind(QStringLiteral("sLinkCode"), sLinkCode);
    } else {
        BudgetQuery.setSql(QStringLiteral("SELECT ROWID AS RECNO, * FROM LQBUDCNTR WHERE COYCODE = :sCoyCode ORDER BY ROWID"));
        // The company code is bound here in the text form given by companyText, whereas the
        // department lookup on LQCOY binds the plain integer.
        BudgetQuery.bind(QStringLiteral("sCoyCode"), data::companyText(iCoyCode));
    }
    return BudgetQuery.open();
}

void TBudgetsReportDialogForm::singleTicked()
{
    if (m_settingUp)
        return;
    if (SingleCheck->isChecked()) {
        ReportTypeGroup->hide();
        SinglePanel->show();
        showListBudget();
    } else {
        SinglePanel->hide();
        ReportTypeGroup->show();
        // Dropping the match along with the tick means that ticking again starts from the list's
        // current row, not from a code accepted earlier.
        bValidCode = false;
        sFullCode.clear();
    }
}

// Copies the list's current row into the edit, for a navigator click or when the single box is
// ticked. With an empty list it also withdraws any earlier match, so no old full code reaches a
// report.
void TBudgetsReportDialogForm::showListBudget()
{
    if (!BudgetQuery.isOpen() || BudgetQuery.isEmpty()) {
        BudDescLabel->setText(noBudgetsText());
        BudStatusLabel->clear();
        bValidCode = false;
        sFullCode.clear();
        return;
    }
    CodeEdit->setText(BudgetQuery.str(QStringLiteral("BUDGCODE")));
    codeChanged();  // the same code again still looks it up
}

// Runs on each keystroke and tests the typed code against the budgets now in the list, so a budget
// outside the chosen department is not found. While 200 is being typed, 2 and 20 are looked up too
// and show the not-found text unless such codes exist.
void TBudgetsReportDialogForm::codeChanged()
{
    const QString code = CodeEdit->text().trimmed();
    if (code.isEmpty()) {
        BudDescLabel->clear();
        return;
    }
    BudStatusLabel->clear();
    if (!BudgetQuery.isOpen() || BudgetQuery.isEmpty()) {
        BudDescLabel->setText(noBudgetsText());
        bValidCode = false;
        sFullCode.clear();
        return;
    }
    // The first row with exactly this code wins, in ROWID order: for rows 100, 200, 200 and the
    // code 200 the loop stops at index 1, and the full code comes from that row.
    for (int i = 0; BudgetQuery.hasRow(i); ++i) {
        if (BudgetQuery.valueAt(i, QStringLiteral("BUDGCODE")).toString() != code)
            continue;
        BudDescLabel->setText(BudgetQuery.valueAt(i, QStringLiteral("DESCR")).toString());
        sFullCode = BudgetQuery.valueAt(i, QStringLiteral("FULLCODE")).toString();
        bValidCode = true;
        const QString status = BudgetQuery.valueAt(i, QStringLiteral("STATUS")).toString();
        BudStatusLabel->setText(status == QLatin1String("A")   ? QStringLiteral("Budget is Active.")
                                : status == QLatin1String("T") ? QStringLiteral("Budget is Trial.")
                                : status == QLatin1String("I") ? QStringLiteral("Budget is Inactive.")
                                                               : QString());
        return;
    }
    BudDescLabel->setText(noSuchBudgetText());
    bValidCode = false;
    sFullCode.clear();
}

void TBudgetsReportDialogForm::deptTicked()
{
    if (m_settingUp)
        return;
    if (DeptCheck->isChecked()) {
        DeptPanel->show();
        DeptPanel->setEnabled(true);
        {
            // Clearing silently guarantees that the setText below is a real change, even when the
            // same department was shown before. Without it no signal would come, deptChanged would
            // not run, and bValidDept would stay false.
            const QSignalBlocker quiet(DeptEdit);
            DeptEdit->clear();
        }
        if (DeptTable.isOpen() && !DeptTable.isEmpty()) {
            DeptEdit->setText(DeptTable.str(QStringLiteral("DEPTCODE")));
        } else if (!openBudgetList()) {
            ui::information(QStringLiteral("Unable to create link between department and cash journal!"), 1);
        }
    } else {
        DeptPanel->hide();
        DeptPanel->setEnabled(false);
        // Cleared before the list is reopened, so that the query goes back to the company filter.
        bValidDept = false;
        sLinkCode.clear();
        DeptNameLabel->clear();
        if (!openBudgetList())
            ui::information(QStringLiteral("Unable to link Account table to Company table!"), 1);
    }
}

// Turns the typed department code into a link code and refilters the budgets by it. An unknown
// code and a failed query are treated alike: the department is marked invalid and the list falls
// back to the whole company.
void TBudgetsReportDialogForm::deptChanged()
{
    const QString code = DeptEdit->text().trimmed();
    if (code.isEmpty() || m_settingUp)
        return;
    db::Query q(BudgetQuery.database(),
                QStringLiteral("SELECT LINKCODE, BUSNAME FROM LQCOY WHERE COYCODE = :iCoyCode AND DEPTCODE = :sDeptCode "
                               "ORDER BY ROWID LIMIT 1"));
    q.bind(QStringLiteral("iCoyCode"), iCoyCode);
    q.bind(QStringLiteral("sDeptCode"), code);
    if (q.open() && !q.eof()) {
        bValidDept = true;
        sLinkCode = q.str(QStringLiteral("LINKCODE"));
        DeptNameLabel->setText(q.str(QStringLiteral("BUSNAME")));
    } else {
        bValidDept = false;
        sLinkCode.clear();
        DeptNameLabel->setText(noSuchDeptText());
    }
    if (!openBudgetList())
        ui::information(QStringLiteral("Unable to create link between department and cash journal!"), 1);
    // The list has just changed, so the code in the edit is tested again; a budget matched in the
    // previous list may be absent from this one.
    if (SingleCheck->isChecked())
        codeChanged();
}

void TBudgetsReportDialogForm::pickAccount()
{
    TAcctsListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.sTranType = QStringLiteral("BOTH");
    picker.BitBtn1->setEnabled(true);
    // Setting the text runs codeChanged, so an account without a budget in the current list is
    // shown as not found and not accepted merely because it was picked.
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
        CodeEdit->setText(picker.CodeHolder);
}

void TBudgetsReportDialogForm::PreviewBtnClick()
{
    if (report::previewIsOpen(ledger::budgetReportTitle())) {
        ui::information(alreadyActiveText(), 2);
        return;
    }
    // The full code is passed on only if the box is ticked and the last lookup matched; otherwise
    // the report gets an empty string and the report type is what remains to select by.
    const QString single = SingleCheck->isChecked() && bValidCode ? sFullCode : QString();
    report::PreviewWindow *shown = nullptr;
    if (!DeptCheck->isChecked()) {
        TLQBudgetRptForm rpt(this, BudgetQuery.database());
        rpt.sCoyCode = QString::number(iCoyCode);
        rpt.sFullCode = single;
        rpt.iReportType = ReportTypeGroup->itemIndex();
        shown = rpt.preview();
    } else if (bValidDept) {
        TLQDeptBudgetRptForm rpt(this, BudgetQuery.database());
        rpt.sCoyCode = QString::number(iCoyCode);
        rpt.sFullCode = single;
        rpt.sLinkCode = sLinkCode;
        rpt.iReportType = ReportTypeGroup->itemIndex();
        shown = rpt.preview();
    } else {
        ui::information(invalidDeptText(), 1);
        return;
    }
    // The report form is already destroyed here, so the signal is taken from the preview window
    // itself. With this dialog as context, the connection ends if the dialog is destroyed first.
    if (shown)
        connect(shown, &report::PreviewWindow::closed, this, [this] { setUp(); });
}

// Follows the same selection rule for a single budget as the preview, but nothing here calls setUp
// afterwards, so the choices stay in place for another run.
void TBudgetsReportDialogForm::PrintBtnClick()
{
    if (report::previewIsOpen(ledger::budgetReportTitle())) {
        ui::information(alreadyActiveText(), 2);
        return;
    }
    const QString single = SingleCheck->isChecked() && bValidCode ? sFullCode : QString();
    if (DeptCheck->isChecked() && bValidDept) {
        TLQDeptBudgetRptForm rpt(this, BudgetQuery.database());
        rpt.sCoyCode = QString::number(iCoyCode);
        rpt.sFullCode = single;
        rpt.sLinkCode = sLinkCode;
        rpt.iReportType = ReportTypeGroup->itemIndex();
        rpt.print();
        return;
    }
    TLQBudgetRptForm rpt(this, BudgetQuery.database());
    rpt.sCoyCode = QString::number(iCoyCode);
    rpt.sFullCode = single;
    rpt.iReportType = ReportTypeGroup->itemIndex();
    rpt.print();
}
