/*
 * Carries the shared part of the cross-tab dialogs: the department choice and the life of one
 * report run. setUp resets everything when the dialog is shown and when a preview closes. The tick
 * box, navigator and code box all lead to deptChanged, whose lookup sets bValidDept, sLinkCode and
 * the name that scope() later reads. run asks the derived dialog to read its boxes, fill the work
 * rows and make the report, then deletes those rows by their key.
 */
#include "CrossTabDialog.h"

#include "RunReportForm.h"

#include "data/CompanyName.h"

#include "platform/db/Query.h"
#include "platform/report/Preview.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Navigator.h"

#include <QSignalBlocker>

namespace crosstab {

QString CrossTabDialog::alreadyActiveText() { return QStringLiteral("The preview is already active.  Reselect it."); }
QString CrossTabDialog::stillActiveText() { return QStringLiteral("The preview is still active.  Close it."); }
QString CrossTabDialog::noSuchDeptText() { return QStringLiteral("Cannot find this department."); }

CrossTabDialog::CrossTabDialog(QWidget *parent, RunKind kind)
    : ui::Form(parent), DeptTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQCOY")), m_kind(kind)
{
}

// The derived constructor has to call this before the dialog is shown, because setUp uses the
// widgets made here and their pointers have no value until then.
void CrossTabDialog::addCommonRows(bool printFirst)
{
    DeptCheckBox = addCheck(body(), QStringLiteral("Report for Specific Department"), QStringLiteral("DeptCheckBox"));
    DeptPanel = addGroup({}, QStringLiteral("DeptPanel"));
    auto *dept = addRow(boxOf(DeptPanel));
    DeptEdit = addEdit(dept, QStringLiteral("Department Code :"), QStringLiteral("DeptEdit"));
    DeptEdit->setMaxLength(10);
    DeptEdit->setFixedWidth(DeptEdit->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMM")) + 12);
    DeptNavigator = addNavigator(dept, QStringLiteral("DeptNavigator"));
    DeptNavigator->setButtons(ui::Navigator::moves());
    DeptNavigator->setTable(&DeptTable);
    dept->addStretch();
    DeptNameLabel = addLabel(boxOf(DeptPanel), {}, QStringLiteral("DeptNameLabel"));
    DeptNameLabel->setMinimumWidth(DeptNameLabel->fontMetrics().horizontalAdvance(noSuchDeptText()) + 40);
    GSTCheckBox = addCheck(body(), QStringLiteral("Exclude G.S.T."), QStringLiteral("GSTCheckBox"));
    body()->addStretch();

    auto *buttons = addRow();
    HelpLabel = addLabel(buttons, QStringLiteral("F1 - Help"), QStringLiteral("HelpLabel"));
    buttons->addStretch();
    // Buttons stand in the row in the order they are added, so this small function lets Print be
    // made either before or after PreView.
    const auto printButton = [&] {
        PrintBtn = addButton(buttons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { run(true); });
    };
    if (printFirst)
        printButton();
    PreviewBtn = addButton(buttons, QStringLiteral("PreView"), QStringLiteral("PreviewBtn"), [this] { run(false); });
    PreviewBtn->setDefault(true);
    if (!printFirst)
        printButton();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    highlightOnFocus({DeptEdit});

    connect(DeptCheckBox, &QCheckBox::toggled, this, [this] { deptTicked(); });
    connect(DeptEdit, &QLineEdit::textChanged, this, [this] { deptChanged(); });
    // The navigator only copies the code into the box; the box's textChanged then does the lookup,
    // so a typed code and a chosen one take the same path.
    connect(DeptNavigator, &ui::Navigator::clicked, this, [this] {
        if (DeptTable.isOpen() && !DeptTable.isEmpty())
            DeptEdit->setText(DeptTable.str(QStringLiteral("DEPTCODE")));
    });
}

void CrossTabDialog::formShow() { setUp(); }

bool CrossTabDialog::formCanClose()
{
    // The preview is recognised by its title, so this choice by kind has to agree with the one in
    // run.
    if (report::previewIsOpen(m_kind == RunKind::Actuals ? actualsPreviewTitle() : budgetPreviewTitle())) {
        ui::information(exitRefusedText(), 2);
        return false;
    }
    return true;
}

void CrossTabDialog::setUp()
{
    // While this is set, deptTicked and deptChanged return at once, so resetting the boxes below
    // starts no lookup and opens no panel.
    m_settingUp = true;
    setWindowTitle(captionPrefix() + data::companyName(database(), iCoyCode).value_or(QString()).trimmed());
    // The table is closed and opened again so that its range follows the current iCoyCode, which
    // may differ from the last showing.
    DeptTable.close();
    DeptTable.setIndexName(QStringLiteral("COYCODE"));
    DeptTable.setRange(iCoyCode);
    DeptTable.open();
    setDefaults();
    DeptCheckBox->setChecked(false);
    GSTCheckBox->setChecked(false);
    DeptPanel->hide();
    bValidDept = false;
    sLinkCode.clear();
    m_deptName.clear();
    {
        const QSignalBlocker quiet(DeptEdit);
        DeptEdit->clear();
    }
    DeptNameLabel->clear();
    m_settingUp = false;
}

void CrossTabDialog::deptTicked()
{
    if (m_settingUp)
        return;
    if (DeptCheckBox->isChecked()) {
        DeptPanel->show();
        {
            // Emptying the box first makes the setText below a real change, and QLineEdit emits
            // textChanged only for one. Otherwise, unticking and ticking again with the same code
            // would skip the lookup and leave bValidDept false. The clearing itself needs no
            // signal.
            const QSignalBlocker quiet(DeptEdit);
            DeptEdit->clear();
        }
        if (!DeptTable.isOpen() && !DeptTable.open()) {
            ui::information(QStringLiteral("Unable to create link between department and cash journal!"), 1);
            return;
        }
        if (!DeptTable.isEmpty())
            DeptEdit->setText(DeptTable.str(QStringLiteral("DEPTCODE")));
    } else {
        // Unticking drops the found department, so a later tick has to find it anew.
        DeptPanel->hide();
        bValidDept = false;
        sLinkCode.clear();
        m_deptName.clear();
        DeptNameLabel->clear();
    }
}

void CrossTabDialog::deptChanged()
{
    const QString code = DeptEdit->text().trimmed();
    if (code.isEmpty() || m_settingUp)
        return;
    // This runs at each change of the text, so a half-typed code shows the not-found text until it
    // matches a department. If a code occurs twice in the company, the row with the lowest ROWID
    // is taken.
    db::Query q(database(), QStringLiteral("SELECT LINKCODE, BUSNAME FROM LQCOY WHERE COYCODE = :iCoyCode AND DEPTCODE = :sDeptCode "
                                           "ORDER BY ROWID LIMIT 1"));
    q.bind(QStringLiteral("iCoyCode"), iCoyCode);
    q.bind(QStringLiteral("sDeptCode"), code);
    if (q.open() && !q.eof()) {
        bValidDept = true;
        sLinkCode = q.str(QStringLiteral("LINKCODE"));
        m_deptName = q.str(QStringLiteral("BUSNAME"));
        DeptNameLabel->setText(m_deptName);
    } else {
        bValidDept = false;
        sLinkCode.clear();
        m_deptName.clear();
        DeptNameLabel->setText(noSuchDeptText());
    }
}

RunScope CrossTabDialog::scope() const
{
    RunScope s;
    s.coyCode = iCoyCode;
    // Both conditions are needed: a ticked box with an unknown code leaves the department fields
    // unset, and the scope is then the whole company.
    if (DeptCheckBox->isChecked() && bValidDept) {
        s.deptLinkCode = sLinkCode;
        s.deptName = m_deptName;
    }
    return s;
}

void CrossTabDialog::run(bool print)
{
    // The title check comes before any work, so a second click while the preview is open writes no
    // rows.
    const QString title = m_kind == RunKind::Actuals ? actualsPreviewTitle() : budgetPreviewTitle();
    if (report::previewIsOpen(title)) {
        ui::information(alreadyActiveText(), 2);
        return;
    }
    if (!readChoices())
        return;
    QString key;
    const data::Outcome made = fill(key);
    // A failed fill ends the run before a report is made, and sKeyCode keeps the key of the
    // previous run.
    if (!made) {
        ui::error(made.text(), 1);
        return;
    }
    sKeyCode = key;
    std::unique_ptr<RunReportForm> rpt = reportForm();
    // The report finds its rows by this key, so it is set before printing or previewing.
    rpt->sKeyCode = key;
    report::PreviewWindow *shown = nullptr;
    if (print)
        rpt->print();
    else
        shown = rpt->preview();
    // The pages hold what they print: the run's rows go now, whatever became of the report.
    const data::Outcome removed = m_kind == RunKind::Actuals ? removeActualsRun(database(), key) : removeBudgetRun(database(), key);
    if (!removed)
        ui::error(removed.text(), 1);
    // shown stays null after printing, and also when no preview window came back; then nothing is
    // reset. Otherwise closing the preview puts the dialog back to its defaults.
    if (shown)
        connect(shown, &report::PreviewWindow::closed, this, [this] { setUp(); });
    // Printing closes the dialog for the budget kind, while the actuals dialog stays open for
    // another run.
    if (print && m_kind != RunKind::Actuals)
        closeWith(ui::mrOk);
}

}  // namespace crosstab
