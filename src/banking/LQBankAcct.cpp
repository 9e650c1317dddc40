/*
 * Maintains one company's bank accounts, one row at a time. The boxes are not bound to the table:
 * showAccount copies the current row into them, and SaveClick gathers them into a
 * BankAccountDetails for banking::saveBankAccount, so typed values stay out of the table until
 * then. m_mode, changed through setMode, decides which controls work and whether moving in the
 * table refills the boxes. The opener has to set iCoyCode before the form is shown, because
 * formShow filters the table by it.
 */
#include "LQBankAcct.h"

#include "data/CompanyName.h"

#include "BankSetup.h"
#include "BankingScreens.h"
#include "LQBankNames.h"
#include "PaymentWindow.h"

#include "company/ChartOfAccounts.h"
#include "company/DeptView.h"
#include "data/CompanyKeys.h"

#include "platform/db/Query.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Navigator.h"

#include <QFormLayout>
#include <QHBoxLayout>

// The table is only named here and is opened in formShow, since its filter needs iCoyCode, which
// is not set until the form has been made.
TLQBankAcctForm::TLQBankAcctForm(QWidget *parent)
    : ui::Form(parent), BankActTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQBNKACT"))
{
    setWindowTitle(QStringLiteral("Bank accounts"));
    resize(560, 480);

    auto *fields = addFields();
    auto *bankRow = new QHBoxLayout;
    BankCodeEdit = add(bankRow, {}, QStringLiteral("BankCodeEdit"), new QLineEdit);
    BankCodeEdit->setMaxLength(10);
    BankNameLabel = addLabel(bankRow, {}, QStringLiteral("BankNameLabel"));
    fields->addRow(QStringLiteral("Bank :"), bankRow);
    AcctNoEdit = addEdit(fields, QStringLiteral("Account number :"), QStringLiteral("AcctNoEdit"));
    AcctNoEdit->setMaxLength(30);
    DescEdit = addEdit(fields, QStringLiteral("Description :"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(50);
    DefaultCheck = addCheck(fields, QStringLiteral("Default account"), QStringLiteral("DefaultCheck"));
    BrAllocCheck = addCheck(fields, QStringLiteral("Department account"), QStringLiteral("BrAllocCheck"));
    auto *deptRow = new QHBoxLayout;
    DeptCodeEdit = add(deptRow, {}, QStringLiteral("DeptCodeEdit"), new QLineEdit);
    DeptBtn = addButton(deptRow, QStringLiteral("..."), QStringLiteral("DeptBtn"), [this] { DeptBtnClick(); });
    DeptLabel = addLabel(deptRow, {}, QStringLiteral("DeptLabel"));
    fields->addRow(QStringLiteral("Department :"), deptRow);
    AllowOdCheck = addCheck(fields, QStringLiteral("Overdraft allowed"), QStringLiteral("AllowOdCheck"));
    OdAmountEdit = addNumberEdit(fields, QStringLiteral("Overdraft limit :"), QStringLiteral("OdAmountEdit"));
    OdAmountEdit->limitToAmounts();
    StartDateEdit = addDateEdit(fields, QStringLiteral("Records start :"), QStringLiteral("StartDateEdit"));
    StartDateEdit->setMask(QStringLiteral("dd mmm yyyy"));
    OpenBalEdit = addNumberEdit(fields, QStringLiteral("Statement balance at start :"), QStringLiteral("OpenBalEdit"));
    OpenBalEdit->limitToAmounts();
    LastChqEdit = addNumberEdit(fields, QStringLiteral("Last cheque no :"), QStringLiteral("LastChqEdit"));
    LastRefNoEdit = addNumberEdit(fields, QStringLiteral("Last reference no :"), QStringLiteral("LastRefNoEdit"));
    CurrBalLabel = addLabel(fields, {}, QStringLiteral("CurrBalLabel"));
    DBNavigator1 = addNavigator(body(), QStringLiteral("DBNavigator1"));
    DBNavigator1->setTable(&BankActTable);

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
    ChequesBtn = addButton(more, QStringLiteral("Opening-balance cheques"), QStringLiteral("ChequesBtn"),
                           [this] { ChequesBtnClick(); });
    BanksBtn = addButton(more, QStringLiteral("Banks"), QStringLiteral("BanksBtn"), [this] { BanksBtnClick(); });
    more->addStretch();
    ExitBtn = addButton(more, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    highlightOnFocus({BankCodeEdit, AcctNoEdit, DescEdit, DeptCodeEdit, OdAmountEdit, OpenBalEdit, LastChqEdit,
                      LastRefNoEdit});
    // The condition is tested when the form is asked to close, so an add or edit holds the window
    // open until Save or Cancel brings m_mode back to browsing.
    refuseCloseWhile([this] { return m_mode != Mode::Browsing; }, QStringLiteral("Must save or cancel before exiting!"));
    connect(&BankActTable, &db::Table::afterScroll, this, [this] {
        // The table also moves during a save, when saveRecord refreshes it. Refilling the boxes
        // then would overwrite what the user typed, so outside browsing the move is ignored.
        if (m_mode == Mode::Browsing)
            showAccount();
    });
    // textEdited is sent for typing but not for setText. Code that fills these boxes itself
    // therefore has to call showBankName or showDepartment afterwards.
    connect(BankCodeEdit, &QLineEdit::textEdited, this, [this] { showBankName(); });
    connect(DeptCodeEdit, &QLineEdit::textEdited, this, [this] { showDepartment(); });
    // Setting the same mode again only works out the enabled controls afresh: ticking Department
    // account or Overdraft allowed opens the boxes that depend on it.
    connect(BrAllocCheck, &QCheckBox::toggled, this, [this] { setMode(m_mode); });
    connect(AllowOdCheck, &QCheckBox::toggled, this, [this] { setMode(m_mode); });
}

void TLQBankAcctForm::formShow()
{
    if (const auto name = data::companyName(BankActTable.database(), iCoyCode))
        setWindowTitle(QStringLiteral("Bank accounts for : ") + *name);
    BankActTable.setIndexName(QString());
    // The filter stays on while the form is open, so an empty table here means that this company
    // has no accounts, not that there are none at all.
    BankActTable.setFilter(QStringLiteral("COYCODE = ?"), {data::companyText(iCoyCode)});
    BankActTable.open();
    BankActTable.first();
    setMode(Mode::Browsing);
    showAccount();
}

// The one place where controls are enabled. It depends on the mode, on whether there is a row and
// on the two check boxes, so it is called again when any of these changes.
void TLQBankAcctForm::setMode(Mode mode)
{
    m_mode = mode;
    const bool browsing = mode == Mode::Browsing;
    const bool hasRow = !BankActTable.isEmpty();
    ui::RecordButtons{AddBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn}.enable(mode, hasRow);
    ExitBtn->setEnabled(browsing);
    BanksBtn->setEnabled(browsing);
    ChequesBtn->setEnabled(browsing && hasRow);
    DBNavigator1->setEnabled(browsing);
    for (QWidget *w : std::initializer_list<QWidget *>{BankCodeEdit, AcctNoEdit, DescEdit, DefaultCheck, BrAllocCheck,
                                                       AllowOdCheck, StartDateEdit, OpenBalEdit, LastChqEdit,
                                                       LastRefNoEdit})
        w->setEnabled(!browsing);
    // The department and overdraft boxes need both an add or edit and their tick, so they are left
    // out of the loop above.
    DeptCodeEdit->setEnabled(!browsing && BrAllocCheck->isChecked());
    DeptBtn->setEnabled(!browsing && BrAllocCheck->isChecked());
    OdAmountEdit->setEnabled(!browsing && AllowOdCheck->isChecked());
}

// Fills the boxes from the table's current row and drops whatever was typed in them.
void TLQBankAcctForm::showAccount()
{
    const banking::BankAccountDetails a = banking::readBankAccountDetails(BankActTable.database(), BankActTable);
    // Keeps the two check boxes from running setMode while the boxes are half filled. The single |
    // matters: with || the second box would not be blocked whenever the first call returned true.
    const bool blocked = BrAllocCheck->blockSignals(true) | AllowOdCheck->blockSignals(true);
    BankCodeEdit->setText(a.bankCode);
    AcctNoEdit->setText(a.acctNo);
    DescEdit->setText(a.desc);
    DefaultCheck->setChecked(a.isDefault);
    BrAllocCheck->setChecked(a.brAlloc);
    DeptCodeEdit->setText(a.deptCode);
    AllowOdCheck->setChecked(a.allowOd);
    OdAmountEdit->setValue(a.odAmount);
    // A row without a valid start date shows today's date.
    StartDateEdit->setDate(a.startDate.isValid() ? a.startDate : QDate::currentDate());
    OpenBalEdit->setValue(a.openBal);
    LastChqEdit->setValue(double(a.lastChq), QStringLiteral("0"));
    LastRefNoEdit->setValue(double(a.lastRefNo), QStringLiteral("0"));
    BrAllocCheck->blockSignals(blocked);
    AllowOdCheck->blockSignals(blocked);
    CurrBalLabel->setText(BankActTable.isEmpty()
                              ? QString()
                              : QStringLiteral("Current balance : ")
                                    + ui::formatNumber(BankActTable.num(QStringLiteral("CURRBAL")),
                                                       QStringLiteral("#,##0.00")));
    showBankName();
    showDepartment();
    // The check boxes were changed with their signals blocked, and the table may have become empty
    // or gained its first row, so the enabled controls are worked out here.
    setMode(m_mode);
}

// Shows the name for the code in the box, not the one in the table, so it follows typing. A blank
// code clears the label; a query that fails reads the same as a bank that is not found.
void TLQBankAcctForm::showBankName()
{
    const QString code = BankCodeEdit->text().trimmed();
    if (code.isEmpty()) {
        BankNameLabel->clear();
        return;
    }
    db::Query q(BankActTable.database(), QStringLiteral("SELECT BANKNAME FROM LQBKHDR WHERE BANKCODE = :code"));
    q.bind(QStringLiteral("code"), code);
    BankNameLabel->setText(q.open() && !q.isEmpty() ? q.str(QStringLiteral("BANKNAME"))
                                                    : QStringLiteral("Cannot find this bank!"));
}

void TLQBankAcctForm::showDepartment()
{
    if (DeptCodeEdit->text().trimmed().isEmpty()) {
        DeptLabel->clear();
        return;
    }
    bool found = false;
    // The result is used only when `found` is set, so an unknown code gives the message and not an
    // empty name.
    const company::DepartmentDetails dept =
        company::findDepartment(BankActTable.database(), iCoyCode, DeptCodeEdit->text(), &found);
    DeptLabel->setText(found ? dept.busName : QStringLiteral("Department Code does not exist!"));
}

void TLQBankAcctForm::AddClick()
{
    // The mode is set before the boxes are cleared. Unticking a check box runs setMode with
    // m_mode, which must already be adding, and that closes the department or overdraft box the
    // previous row had opened.
    setMode(Mode::Adding);
    for (QLineEdit *e : {BankCodeEdit, AcctNoEdit, DescEdit, DeptCodeEdit})
        e->clear();
    // A company's first account starts out ticked as the default; later ones start unticked.
    DefaultCheck->setChecked(BankActTable.isEmpty());
    BrAllocCheck->setChecked(false);
    AllowOdCheck->setChecked(false);
    OdAmountEdit->setValue(0);
    StartDateEdit->setDate(QDate::currentDate());
    OpenBalEdit->setValue(0);
    LastChqEdit->setValue(0, QStringLiteral("0"));
    LastRefNoEdit->setValue(0, QStringLiteral("0"));
    CurrBalLabel->clear();
    showBankName();
    showDepartment();
    BankCodeEdit->setFocus();
}

void TLQBankAcctForm::EditClick()
{
    if (BankActTable.isEmpty())
        return;
    // The boxes already show the current row from browsing, so only the mode has to change.
    setMode(Mode::Editing);
    DescEdit->setFocus();
}

// Gathers the boxes as they stand, without checks of its own; a refusal comes back from
// saveBankAccount through saveRecord.
void TLQBankAcctForm::SaveClick()
{
    banking::BankAccountDetails a;
    a.coyCode = iCoyCode;
    a.bankCode = BankCodeEdit->text();
    a.acctNo = AcctNoEdit->text();
    a.desc = DescEdit->text();
    a.isDefault = DefaultCheck->isChecked();
    a.brAlloc = BrAllocCheck->isChecked();
    a.deptCode = DeptCodeEdit->text();
    a.allowOd = AllowOdCheck->isChecked();
    a.odAmount = OdAmountEdit->value();
    a.startDate = StartDateEdit->date();
    a.openBal = OpenBalEdit->value();
    // The number box yields a double and the cast drops any fraction: 1042.7 is saved as 1042.
    a.lastChq = qint64(LastChqEdit->value());
    a.lastRefNo = qint64(LastRefNoEdit->value());
    // An edit passes the current row's number and an add passes 0, which asks for a new row.
    const bool saved = banking::saveRecord(BankActTable, m_mode == Mode::Editing ? BankActTable.recNo() : 0,
                                           [&](qint64 *recNo, QString *message) {
        return banking::saveBankAccount(BankActTable.database(), a, recNo, message);
    });
    // After a refusal the mode and the boxes stay as they are, so the user can correct the entry
    // and save again.
    if (!saved)
        return;
    setMode(Mode::Browsing);
    showAccount();
}

// Nothing was written while editing, so reading the current row again is all that undoing takes.
// After an add, this returns to the row that was current before it.
void TLQBankAcctForm::CancelClick()
{
    setMode(Mode::Browsing);
    showAccount();
}

void TLQBankAcctForm::DeleteClick()
{
    // The result is not needed: whether the row was deleted, refused or kept by the user, the form
    // shows the row the table now stands on.
    banking::deleteRecord(BankActTable, [this](qint64 recNo, QString *message) {
        return banking::deleteBankAccount(BankActTable.database(), recNo, message);
    });
    setMode(Mode::Browsing);
    showAccount();
}

void TLQBankAcctForm::DeptBtnClick()
{
    TDeptViewForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.BitBtn1->setEnabled(m_mode != Mode::Browsing);
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected) {
        DeptCodeEdit->setText(picker.CodeHolder);
        // setText does not send textEdited, so the label is brought up to date by hand.
        showDepartment();
    }
}

void TLQBankAcctForm::ChequesBtnClick()
{
    if (BankActTable.isEmpty())
        return;
    // Noted before the cheques window opens, so that the total is settled on the account it was
    // entered for and the table can return to that row after the refresh.
    const qint64 recNo = BankActTable.recNo();
    const auto total = banking::openingBalanceCheques(this, iCoyCode, BankActTable.str(QStringLiteral("BANKCODE")),
                                                      BankActTable.str(QStringLiteral("ACCTNO")));
    // No total means there is nothing to settle. A total of 0 is still a value and goes on to be
    // settled.
    if (!total)
        return;
    QString message;
    if (!banking::settleOpeningCheques(BankActTable.database(), recNo, *total, &message))
        ui::error(message, 1);
    // Done after a refusal as well, so the boxes and the current balance show what the database
    // now holds.
    BankActTable.refresh();
    BankActTable.gotoRecNo(recNo);
    showAccount();
}

void TLQBankAcctForm::BanksBtnClick()
{
    TLQBankNamesForm banks(this);
    ui::runModal(&banks);
    // The bank names may have been changed in that window, so the label is looked up again for the
    // code still in the box.
    showBankName();
}
