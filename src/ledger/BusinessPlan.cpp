/*
 * Runs the business plan dialog, from filling in the defaults to handing the choices to the
 * report. setUp() opens the department table for the company and resets the controls, so iCoyCode
 * must be set before the dialog is shown. The navigator and the code box both move the same
 * DeptTable, and sLinkCode follows the row they reach. run() copies the controls into a
 * short-lived report object and then prints or previews. While a preview is open, busy() holds
 * back another run and the closing of the dialog, and the preview's closing leads back to setUp().
 */
#include "BusinessPlan.h"

#include "BudgetCalc.h"
#include "BudgetReports.h"
#include "BusinessPlanReport.h"

#include "data/CompanyName.h"

#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Navigator.h"

#include <QFormLayout>
#include <QSignalBlocker>

QString TBusinessPlanForm::alreadyActiveText() { return QStringLiteral("The preview is already active.  Reselect it."); }

TBusinessPlanForm::TBusinessPlanForm(QWidget *parent)
    : ui::Form(parent), DeptTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQCOY"))
{
    setWindowTitle(QStringLiteral("Business Plan report for : "));
    keepNoPlacement();
    resize(520, 380);

    auto *top = addRow();
    TypeGroup = addRadioGroup(top, {}, QStringLiteral("TypeGroup"),
                              {QStringLiteral("Active"), QStringLiteral("Trial"), QStringLiteral("Inactive")});
    TypeGroup->setTitle(QStringLiteral(" Select Type "));
    auto *dates = addFields(top);
    BegDatePicker = addDateEdit(dates, QStringLiteral("Beginning Date:"), QStringLiteral("BegDatePicker"));
    EndDatePicker = addDateEdit(dates, QStringLiteral("End Date :"), QStringLiteral("EndDatePicker"));
    DeptCheck = addCheck(body(), QStringLiteral("By department"), QStringLiteral("DeptCheck"));
    DeptPanel = addGroup({}, QStringLiteral("DeptPanel"));
    auto *deptRow = addRow(boxOf(DeptPanel));
    DeptEdit = addEdit(deptRow, QStringLiteral("Department Code : "), QStringLiteral("DeptEdit"));
    DeptEdit->setMaxLength(10);
    DeptNavigator = addNavigator(deptRow, QStringLiteral("DeptNavigator"));
    // The navigator moves DeptTable itself, so the handler for its clicks only has to read the row
    // the table then stands on.
    DeptNavigator->setTable(&DeptTable);
    deptRow->addStretch();
    DeptNameLabel = addLabel(boxOf(DeptPanel), {}, QStringLiteral("DeptNameLabel"));
    AllAcctsCheck = addCheck(body(), QStringLiteral("All accounts - including domestic"), QStringLiteral("AllAcctsCheck"));
    SummaryCheck = addCheck(body(), QStringLiteral("Summary only"), QStringLiteral("SummaryCheck"));
    body()->addStretch();
    auto *buttons = addRow();
    PreviewBtn = addButton(buttons, QStringLiteral("Preview"), QStringLiteral("PreviewBtn"), [this] { run(true); });
    PrintBtn = addButton(buttons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { run(false); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    highlightOnFocus({BegDatePicker, EndDatePicker, DeptEdit});

    // Adding 364 days makes a span of 365 days with both ends counted: 1 April 2024 gives 31 March
    // 2025.
    connect(BegDatePicker, &ui::DateEdit::dateChanged, this, [this](const QDate &d) {
        if (d.isValid())
            EndDatePicker->setDate(d.addDays(364));
    });
    connect(DeptCheck, &QCheckBox::toggled, this, [this](bool on) {
        DeptPanel->setVisible(on);
        DeptPanel->setEnabled(on);
        if (on) {
            {
                // The box is emptied here because showDepartment() leaves it alone when the
                // company has no departments, and an old code would stay in view.
                const QSignalBlocker quiet(DeptEdit);
                DeptEdit->clear();
            }
            showDepartment();
        }
    });
    connect(DeptEdit, &QLineEdit::textChanged, this, [this] { deptChanged(); });
    connect(DeptNavigator, &ui::Navigator::clicked, this, [this] { showDepartment(); });
}

void TBusinessPlanForm::formShow() { setUp(); }

bool TBusinessPlanForm::busy()
{
    // The test goes by window title, so a preview with that title counts whichever dialog opened
    // it. The message is shown here, and callers only have to stop.
    if (!report::previewIsOpen(ledger::budgetReportTitle()))
        return false;
    ui::information(alreadyActiveText(), 2);
    return true;
}

bool TBusinessPlanForm::formCanClose() { return !busy(); }

void TBusinessPlanForm::setUp()
{
    setWindowTitle(QStringLiteral("Business Plan report for : ")
                   + data::companyName(DeptTable.database(), iCoyCode).value_or(QString()));
    // The table is still open from the last time when setUp() runs again after a preview. It is
    // closed first, then limited to this company's rows through the COYCODE index.
    DeptTable.close();
    DeptTable.setIndexName(QStringLiteral("COYCODE"));
    DeptTable.setRange(iCoyCode);
    DeptTable.open();
    showDepartment();
    for (QCheckBox *box : {DeptCheck, AllAcctsCheck, SummaryCheck})
        box->setChecked(false);
    // Unticking a box that is already unticked emits no toggled signal, so on the first showing
    // the panel would stay visible without these two lines.
    DeptPanel->hide();
    DeptPanel->setEnabled(false);
    TypeGroup->setItemIndex(0);
    BegDatePicker->setDate(ledger::financialYearStart(QDate::currentDate()));
    // Set outright as well, so that an end date the user altered is reset even when the beginning
    // date already had its default and did not change.
    EndDatePicker->setDate(BegDatePicker->date().addDays(364));
}

void TBusinessPlanForm::showDepartment()
{
    if (!DeptTable.isOpen() || DeptTable.isEmpty()) {
        sLinkCode.clear();
        DeptNameLabel->clear();
        return;
    }
    // Without the blocker, setText() would call deptChanged(), which would search the table by
    // code for the row it is already on.
    const QSignalBlocker quiet(DeptEdit);
    DeptEdit->setText(DeptTable.str(QStringLiteral("DEPTCODE")));
    DeptNameLabel->setText(DeptTable.str(QStringLiteral("BUSNAME")));
    sLinkCode = DeptTable.str(QStringLiteral("LINKCODE"));
}

void TBusinessPlanForm::deptChanged()
{
    const QString code = DeptEdit->text().trimmed();
    // A code that no department has changes nothing.
    if (!code.isEmpty() && DeptTable.isOpen() && DeptTable.locate(QStringLiteral("DEPTCODE"), code)) {
        DeptNameLabel->setText(DeptTable.str(QStringLiteral("BUSNAME")));
        sLinkCode = DeptTable.str(QStringLiteral("LINKCODE"));
    }
}

void TBusinessPlanForm::run(bool preview)
{
    if (busy())
        return;
    const int type = TypeGroup->itemIndex();
    // Index 1 is trial and 2 is inactive; 0, or no selection at all, gives "ACT".
    sBudType = type == 1 ? QStringLiteral("TRIAL") : type == 2 ? QStringLiteral("IN") : QStringLiteral("ACT");
    bAllAccts = AllAcctsCheck->isChecked();
    bSummary = SummaryCheck->isChecked();
    TBusinessPlanReportForm rpt(this, DeptTable.database());
    rpt.sCoyCode = QString::number(iCoyCode);
    // sLinkCode holds a department even while the box is unticked, because setUp() reads the first
    // row. The tick decides whether it counts.
    rpt.sLinkCode = DeptCheck->isChecked() ? sLinkCode : QString();
    rpt.dBegin = BegDatePicker->date();
    rpt.dEnd = EndDatePicker->date();
    rpt.bAllAccts = bAllAccts;
    rpt.bSummary = bSummary;
    rpt.sBudType = sBudType;
    if (!preview) {
        rpt.print();
        return;
    }
    // A null window means that nothing was previewed, and the choices then stay as they are. The
    // handler uses only the dialog, since rpt is gone once run() returns.
    if (report::PreviewWindow *shown = rpt.preview())
        connect(shown, &report::PreviewWindow::closed, this, [this] { setUp(); });
}
