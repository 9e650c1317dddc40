/*
 * Maintains the departments and ledger accounts of one company in two grids, each on a table
 * filtered by iCoyCode. A department is edited in the fields below its grid, with m_mode deciding
 * which controls are live, while an account is edited in a modal form. Writes go through the
 * company functions and not through the table objects, so each successful change is followed by a
 * refresh and an update of the buttons. iCoyCode must be set before the form is shown.
 */
#include "DeptAccts.h"

#include "ChartOfAccounts.h"
#include "LQCashAccount.h"
#include "PickerLists.h"
#include "SetupAreas.h"

#include "data/CompanyKeys.h"
#include "platform/ui/Grid.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>

namespace {

db::Database database() { return db::Database::forAlias(QStringLiteral("KDW")); }

}  // namespace

QString TDeptAcctsForm::deleteDepartmentText() { return QStringLiteral("Delete this department?"); }
QString TDeptAcctsForm::deleteAccountText() { return QStringLiteral("Delete this account?"); }

TDeptAcctsForm::TDeptAcctsForm(QWidget *parent)
    : ui::Form(parent), DeptTable(database(), QStringLiteral("LQCOY")), AcctTable(database(), QStringLiteral("LQACCDET"))
{
    setWindowTitle(QStringLiteral("Departments and accounts"));
    resize(760, 620);

    QGroupBox *departments = addGroup(QStringLiteral("Departments"), QStringLiteral("DeptGroup"));
    DeptGrid = addGrid(boxOf(departments), QStringLiteral("DeptGrid"));
    DeptGrid->addColumn(QStringLiteral("Code"), QStringLiteral("DEPTCODE")).width(90);
    DeptGrid->addColumn(QStringLiteral("Name"), QStringLiteral("BUSNAME")).width(220).minWidth(220).widening();
    DeptGrid->addColumn(QStringLiteral("Number"), QStringLiteral("BRANCH")).width(60);
    DeptGrid->addColumn(QStringLiteral("Link"), QStringLiteral("LINKCODE")).width(70);
    DeptGrid->setTable(&DeptTable);
    DeptGrid->setMinimumHeight(120);
    auto *deptFields = addFields(boxOf(departments));
    DeptCodeEdit = addEdit(deptFields, QStringLiteral("Code :"), QStringLiteral("DeptCodeEdit"));
    DeptCodeEdit->setMaxLength(10);
    DeptNameEdit = addEdit(deptFields, QStringLiteral("Name :"), QStringLiteral("DeptNameEdit"));
    DeptNameEdit->setMaxLength(45);
    DeptGSTCheck = addCheck(deptFields, QStringLiteral("GST applies"), QStringLiteral("DeptGSTCheck"));
    DeptLinkLabel = add(deptFields, QStringLiteral("Link code :"), QStringLiteral("DeptLinkLabel"), new QLabel);
    auto *deptButtons = addRow(boxOf(departments));
    BitBtn1 = addButton(deptButtons, QStringLiteral("Add F2"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    BitBtn2 = addButton(deptButtons, QStringLiteral("Edit F3"), QStringLiteral("BitBtn2"), [this] { BitBtn2Click(); });
    BitBtn3 = addButton(deptButtons, QStringLiteral("Save F4"), QStringLiteral("BitBtn3"), [this] { BitBtn3Click(); });
    BitBtn4 = addButton(deptButtons, QStringLiteral("Cancel F5"), QStringLiteral("BitBtn4"), [this] { BitBtn4Click(); });
    BitBtn5 = addButton(deptButtons, QStringLiteral("Delete F6"), QStringLiteral("BitBtn5"), [this] { BitBtn5Click(); });
    deptButtons->addStretch();

    QGroupBox *accounts = addGroup(QStringLiteral("Ledger accounts"), QStringLiteral("AcctGroup"));
    AcctGrid = addGrid(boxOf(accounts), QStringLiteral("AcctGrid"));
    company::addAccountColumns(AcctGrid);
    AcctGrid->setTable(&AcctTable);
    auto *acctButtons = addRow(boxOf(accounts));
    NewAcctBtn = addButton(acctButtons, QStringLiteral("New account"), QStringLiteral("NewAcctBtn"),
                           [this] { openAccountEditor(true); });
    EditAcctBtn = addButton(acctButtons, QStringLiteral("Edit account"), QStringLiteral("EditAcctBtn"),
                            [this] { openAccountEditor(false); });
    DeleteAcctBtn = addButton(acctButtons, QStringLiteral("Delete account"), QStringLiteral("DeleteAcctBtn"),
                              [this] { DeleteAcctBtnClick(); });
    // The opener is a hook that may be unset, so it is tested here as well as when the button is
    // enabled.
    BudgetsBtn = addButton(acctButtons, QStringLiteral("Budgets"), QStringLiteral("BudgetsBtn"), [this] {
        if (company::budgetsOpener())
            company::budgetsOpener()(this, iCoyCode);
    });
    acctButtons->addStretch();

    auto *bottom = addRow();
    bottom->addStretch();
    ExitBtn = addButton(bottom, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    highlightOnFocus({DeptCodeEdit, DeptNameEdit});
    refuseCloseWhile([this] { return m_mode != Mode::Browsing; }, QStringLiteral("Must save or cancel before exiting!"));
    // Rows moving under the cursor fill the fields only while browsing. During a save the refresh
    // and locate run in Adding or Editing mode, and without this test they could overwrite the
    // fields halfway through.
    connect(&DeptTable, &db::Table::afterScroll, this, [this] {
        if (m_mode == Mode::Browsing)
            showDepartment();
    });
    connect(&AcctTable, &db::Table::rowsChanged, this, [this] { updateAccountButtons(); });
    // Gives the buttons a consistent state before the tables are opened; formShow() repeats it
    // once the rows are known.
    setMode(Mode::Browsing);
}

void TDeptAcctsForm::formShow()
{
    setWindowTitle(QStringLiteral("Departments and accounts"));
    DeptTable.setIndexName(QStringLiteral("DEPTCODE"));
    // The two tables hold the company code differently: this filter takes the number itself, the
    // one for accounts takes the text made by companyText(). Both filters are set before opening,
    // so the rows of other companies are not shown first.
    DeptTable.setFilter(QStringLiteral("COYCODE = ?"), {iCoyCode});
    AcctTable.setIndexName(QStringLiteral("ACCTCODE"));
    AcctTable.setFilter(QStringLiteral("COYCODE = ?"), {data::companyText(iCoyCode)});
    DeptTable.open();
    AcctTable.open();
    showDepartment();
    setMode(Mode::Browsing);
}

// The one place where m_mode changes after construction, which keeps the controls in step with it.
// The grid is locked outside browsing because Save in Editing mode reads the current row again,
// and that must still be the department being edited. It also counts as a refresh of the buttons,
// since it looks at whether the table is empty.
void TDeptAcctsForm::setMode(Mode mode)
{
    m_mode = mode;
    const bool browsing = mode == Mode::Browsing;
    DeptGrid->setEnabled(browsing);
    DeptCodeEdit->setEnabled(!browsing);
    DeptNameEdit->setEnabled(!browsing);
    DeptGSTCheck->setEnabled(!browsing);
    ui::RecordButtons{BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5}.enable(mode, !DeptTable.isEmpty());
    updateAccountButtons();
}

void TDeptAcctsForm::updateAccountButtons()
{
    const bool browsing = m_mode == Mode::Browsing;
    NewAcctBtn->setEnabled(browsing);
    EditAcctBtn->setEnabled(browsing && !AcctTable.isEmpty());
    DeleteAcctBtn->setEnabled(browsing && !AcctTable.isEmpty());
    // Budgets belong to the company and not to an account, so an empty account list does not turn
    // the button off.
    BudgetsBtn->setEnabled(browsing && bool(company::budgetsOpener()));
}

void TDeptAcctsForm::showDepartment()
{
    // With no current row the fields are blanked, or they would go on showing a department that
    // was just deleted.
    if (DeptTable.isEmpty()) {
        DeptCodeEdit->clear();
        DeptNameEdit->clear();
        DeptGSTCheck->setChecked(false);
        DeptLinkLabel->clear();
        return;
    }
    const company::DepartmentDetails d = company::readDepartment(DeptTable);
    DeptCodeEdit->setText(d.deptCode);
    DeptNameEdit->setText(d.busName);
    DeptGSTCheck->setChecked(d.gstEnabled);
    DeptLinkLabel->setText(d.linkCode);
}

void TDeptAcctsForm::BitBtn1Click()
{
    setMode(Mode::Adding);
    DeptCodeEdit->clear();
    DeptNameEdit->clear();
    // A new department starts with GST on; the user can untick it before saving.
    DeptGSTCheck->setChecked(true);
    DeptLinkLabel->clear();
    DeptCodeEdit->setFocus();
}

void TDeptAcctsForm::BitBtn2Click()
{
    if (DeptTable.isEmpty())
        return;
    setMode(Mode::Editing);
    DeptCodeEdit->setFocus();
}

void TDeptAcctsForm::BitBtn3Click()
{
    company::DepartmentDetails d;
    // An edit starts from the stored record, so that values without an input field, such as the
    // link code, are carried through the save. An added department starts from the defaults of
    // DepartmentDetails instead.
    if (m_mode == Mode::Editing)
        d = company::readDepartment(DeptTable);
    d.coyCode = iCoyCode;
    d.deptCode = DeptCodeEdit->text();
    d.busName = DeptNameEdit->text();
    d.gstEnabled = DeptGSTCheck->isChecked();
    QString message;
    // On failure the mode is left alone, so the typed values stay in the fields and the user can
    // correct them or cancel.
    if (!company::saveDepartment(DeptTable.database(), d, &message)) {
        ui::error(message, 1);
        return;
    }
    DeptTable.refresh();
    // The row is found by link code because the department code may be the very thing that was
    // edited: after renaming "A1" to "B1" the link code still leads to the same row.
    DeptTable.locate(QStringLiteral("LINKCODE"), d.linkCode);
    setMode(Mode::Browsing);
    showDepartment();
}

void TDeptAcctsForm::BitBtn4Click()
{
    // Nothing is written before Save, so cancelling only has to unlock the grid and show the
    // current row again over the typed text.
    setMode(Mode::Browsing);
    showDepartment();
}

void TDeptAcctsForm::BitBtn5Click()
{
    // The empty test comes first, so no question is asked when there is nothing to delete.
    if (DeptTable.isEmpty() || !ui::confirm(deleteDepartmentText()))
        return;
    QString message;
    if (!company::deleteDepartment(DeptTable.database(), company::readDepartment(DeptTable), &message)) {
        ui::error(message, 1);
        return;
    }
    DeptTable.refresh();
    // The mode is already Browsing; the call is made to work out the buttons again, as the last
    // department may just have gone.
    setMode(Mode::Browsing);
    showDepartment();
}

// One routine serves both buttons. The editor tells the cases apart by sFullCode: left empty it
// starts a new account, otherwise it looks the account up by that code.
void TDeptAcctsForm::openAccountEditor(bool adding)
{
    if (!adding && AcctTable.isEmpty())
        return;
    TLQCashAccountForm editor(this);
    editor.iCoyCode = iCoyCode;
    if (!adding)
        editor.sFullCode = AcctTable.str(QStringLiteral("FULLCODE"));
    // The record number is taken before the refresh so the grid can return to the edited account,
    // even if its code changed. Zero stands for no row to return to, which is the case when
    // adding.
    const qint64 shown = adding ? 0 : AcctTable.recNo();
    if (ui::runModal(&editor) != ui::mrOk)
        return;
    AcctTable.refresh();
    if (shown)
        AcctTable.gotoRecNo(shown);
    updateAccountButtons();
}

void TDeptAcctsForm::DeleteAcctBtnClick()
{
    if (AcctTable.isEmpty() || !ui::confirm(deleteAccountText()))
        return;
    QString message;
    // The account is named by its record number, read from the current row after the user has
    // agreed.
    if (!company::deleteAccount(AcctTable.database(), AcctTable.recNo(), &message)) {
        ui::error(message, 1);
        return;
    }
    AcctTable.refresh();
    updateAccountButtons();
}
