/*
 * Lets the user choose a period and options and shows or prints either the revenue statement or
 * the income statement. Activation loads the company's departments and resets the dates and the
 * department choice. The tick, the typed code and the navigator all lead to lookUpDepartment(),
 * which sets sLinkCode and bValidDept, and showReport() reads these with the boxes when it builds
 * the report. Both statements share one preview title, which formCanClose() uses to hold the
 * dialog open.
 */
#include "ProfitandLost.h"

#include "BusRevRpt.h"
#include "ProfitLossDepRpt.h"
#include "StatementOutput.h"

#include "data/CashSummary.h"
#include "data/CompanyName.h"

#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Navigator.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

db::Database books() { return db::Database::forAlias(QStringLiteral("KDW")); }

}  // namespace

TProfitandLostForm::TProfitandLostForm(QWidget *parent) : ui::Form(parent), DeptQuery(books())
{
    setWindowTitle(QStringLiteral("Revenue statement for : "));
    resize(600, 230);
    auto *period = addRow();
    FromDatePicker = add(period, QStringLiteral("Between "), QStringLiteral("FromDatePicker"), new ui::DateEdit);
    ToDatePicker = add(period, QStringLiteral("and "), QStringLiteral("ToDatePicker"), new ui::DateEdit);
    FromDatePicker->setMask(ui::longDateMask());
    ToDatePicker->setMask(ui::longDateMask());
    period->addStretch();

    DeptCheck = addCheck(body(), QStringLiteral("Report for Specific Department"), QStringLiteral("DeptCheck"));
    DeptPanel = new QWidget(this);
    DeptPanel->setObjectName(QStringLiteral("DeptPanel"));
    auto *panel = new QHBoxLayout(DeptPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    DeptCodeEdit = addEdit(panel, QStringLiteral("Department Code :"), QStringLiteral("DeptCodeEdit"));
    DeptCodeEdit->setMaxLength(10);
    DeptNavigator = addNavigator(panel, QStringLiteral("DeptNavigator"));
    DeptNameLabel = addLabel(panel, {}, QStringLiteral("DeptNameLabel"));
    DeptNameLabel->setMinimumWidth(DeptNameLabel->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
    panel->addStretch();
    body()->addWidget(DeptPanel);

    GstCheck = addCheck(body(), QStringLiteral("Exclude G.S.T."), QStringLiteral("GstCheck"));
    TaxableCheck = addCheck(body(), QStringLiteral("Taxable entries only"), QStringLiteral("TaxableCheck"));
    IncomeCheck = addCheck(body(),
                           QStringLiteral("Income statement (includes depreciation, bills payable and recievable, tax paid)"),
                           QStringLiteral("IncomeCheck"));

    auto *buttons = addRow();
    PrintBtn = addButton(buttons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { showReport(true); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    PreviewBtn = addButton(buttons, QStringLiteral("PreView"), QStringLiteral("PreviewBtn"), [this] { showReport(false); });
    PreviewBtn->setDefault(true);
    setHelpContext(760);

    DeptQuery.setSql(QStringLiteral("SELECT DEPTCODE, LINKCODE, BUSNAME FROM LQCOY WHERE COYCODE = :iCoyCode "
                                    "ORDER BY DEPTCODE, ROWID"));
    DeptNavigator->setQuery(&DeptQuery);
    // toggled also fires on setChecked(), so when the income box below clears DeptCheck,
    // departmentTicked() runs and drops the department.
    connect(DeptCheck, &QCheckBox::toggled, this, [this] { departmentTicked(); });
    connect(DeptCodeEdit, &QLineEdit::textChanged, this, [this] { lookUpDepartment(); });
    connect(DeptNavigator, &ui::Navigator::clicked, this, [this] { showNavigatorDepartment(); });
    // The income statement is for the whole company, so ticking it clears the department box.
    // Clearing it again does not bring the department back.
    connect(IncomeCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            DeptCheck->setChecked(false);
    });
}

void TProfitandLostForm::formActivate(bool)
{
    setWindowTitle(QStringLiteral("Revenue statement for : ") + data::companyName(books(), iCoyCode).value_or(QString()));
    // Activation happens repeatedly, so the query is closed before it is bound and opened again
    // with the present iCoyCode.
    DeptQuery.close();
    DeptQuery.bind(QStringLiteral("iCoyCode"), iCoyCode);
    if (!DeptQuery.open())
        ui::error(DeptQuery.lastError().cause(), 1);
    const QDate today = QDate::currentDate();
    ToDatePicker->setDate(today);
    FromDatePicker->setDate(data::financialYearStart(today));
    // Blocks toggled while the box is cleared, so departmentTicked() does not run; the lines below
    // do the same reset themselves.
    const QSignalBlocker quiet(DeptCheck);
    DeptCheck->setChecked(false);
    DeptCodeEdit->clear();
    DeptNameLabel->clear();
    DeptPanel->setVisible(false);
    sLinkCode.clear();
    bValidDept = false;
}

void TProfitandLostForm::departmentTicked()
{
    if (!DeptCheck->isChecked()) {
        DeptPanel->setVisible(false);
        sLinkCode.clear();
        bValidDept = false;
        // Clearing the text sets off lookUpDepartment(), which returns at once on an empty code
        // and so leaves the two values just reset alone.
        DeptCodeEdit->clear();
        DeptNameLabel->clear();
        return;
    }
    DeptPanel->setVisible(true);
    showNavigatorDepartment();
}

void TProfitandLostForm::showNavigatorDepartment()
{
    if (!DeptQuery.isOpen() || DeptQuery.isEmpty())
        return;
    DeptCodeEdit->setText(DeptQuery.str(QStringLiteral("DEPTCODE")));
    // setText() starts the look-up only if the text changes. This call covers a row whose code is
    // already in the box, as when the first department is shown again.
    lookUpDepartment();
}

void TProfitandLostForm::lookUpDepartment()
{
    const QString code = DeptCodeEdit->text().trimmed();
    if (code.isEmpty())
        return;
    // A query of its own leaves DeptQuery, and with it the navigator's row, where it was. If
    // several rows have the same code, the one with the lowest ROWID is taken.
    db::Query q(books(), QStringLiteral("SELECT LINKCODE, BUSNAME FROM LQCOY WHERE COYCODE = :iCoyCode "
                                        "AND DEPTCODE = :sDeptCode ORDER BY ROWID LIMIT 1"));
    q.bind(QStringLiteral("iCoyCode"), iCoyCode);
    q.bind(QStringLiteral("sDeptCode"), code);
    if (!q.open()) {
        ui::error(q.lastError().cause(), 1);
        return;
    }
    bValidDept = !q.eof();
    if (bValidDept) {
        sLinkCode = q.str(QStringLiteral("LINKCODE"));
        DeptNameLabel->setText(q.str(QStringLiteral("BUSNAME")));
    } else {
        // sLinkCode keeps its former value here, which is why showReport() tests bValidDept before
        // using it.
        DeptNameLabel->setText(notFoundText());
    }
}

// Hands showStatement() a function that builds the report chosen by IncomeCheck. Both branches
// must return the same type, since the lambda's return type is deduced from them.
void TProfitandLostForm::showReport(bool print)
{
    const db::Database db = books();
    const QDate from = FromDatePicker->date();
    const QDate to = ToDatePicker->date();
    const bool shown = reports::showStatement(this, TBusinessRevenueReport::title(), print, [&](db::Error *error) {
        if (IncomeCheck->isChecked()) {
            // This statement takes just the company and the period; the department, G.S.T. and
            // taxable choices are not passed on.
            TProfitLossDepReport rpt;
            rpt.iCoyCode = iCoyCode;
            return rpt.prepare(db, from, to, error);
        }
        TBusinessRevenueReport rpt;
        rpt.iCoyCode = iCoyCode;
        // The link code is passed only if the box is ticked and the code was found; otherwise it
        // is empty and the report gets no department.
        rpt.sLinkCode = bValidDept && DeptCheck->isChecked() ? sLinkCode : QString();
        rpt.bExcludeGst = GstCheck->isChecked();
        rpt.bTaxableOnly = TaxableCheck->isChecked();
        return rpt.prepare(db, from, to, error);
    });
    // The dialog closes after a print that showStatement() reports as done; after a failure or a
    // preview it stays open.
    if (shown && print)
        closeWith(ui::mrOk);
}

// Refuses to close while a preview with the shared title is open. The refusal is not remembered,
// so the user has to close the dialog again afterwards.
bool TProfitandLostForm::formCanClose()
{
    if (!report::previewIsOpen(TBusinessRevenueReport::title()))
        return true;
    ui::warning(reports::previewActiveText(), 2);
    return false;
}
