/*
 * Edits one ledger account, either new or found through sFullCode, and saves it with
 * company::saveAccount(). formShow() loads the account into the controls, typedAccount() gathers
 * them back into a record, and m_recNo carries the identity between the two, with 0 for a new
 * account. m_open is true from showing until Save succeeds or Cancel is pressed, and closing is
 * refused meanwhile. iCoyCode and, for an edit, sFullCode must be set first.
 */
#include "LQCashAccount.h"

#include "AcctsList.h"
#include "DeptView.h"

#include "data/CompanyKeys.h"
#include "platform/db/Table.h"
#include "platform/ui/Edits.h"

#include <QFormLayout>
#include <QHBoxLayout>

namespace {

// The order must match the entries of TypeCombo, because codes and entries are paired by index: 1
// is "EXP" here and "Expense" there. The report categories below are tied to RptCatCombo in the
// same way.
const QStringList kTypeCodes{QStringLiteral("INC"), QStringLiteral("EXP")};
const QStringList kReportCategories{QStringLiteral("I"), QStringLiteral("E"), QStringLiteral("O")};

db::Database database() { return db::Database::forAlias(QStringLiteral("KDW")); }

}  // namespace

TLQCashAccountForm::TLQCashAccountForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("New ledger account"));
    resize(520, 480);
    auto *fields = addFields();

    auto *deptRow = new QHBoxLayout;
    DeptEdit = add(deptRow, {}, QStringLiteral("DeptEdit"), new QLineEdit);
    DeptEdit->setMaxLength(10);
    SpeedButton1 = addButton(deptRow, QStringLiteral("..."), QStringLiteral("SpeedButton1"), [this] { pickDepartment(DeptEdit); });
    SpeedButton1->setToolTip(QStringLiteral("View/select departments"));
    DeptNameLabel = addLabel(deptRow, {}, QStringLiteral("DeptNameLabel"));
    // The stretch indexes count the widgets in the row: 0 is the code box and 2 the name label,
    // which gets twice the share. The button at 1 keeps its fixed width.
    deptRow->setStretch(0, 1);
    deptRow->setStretch(2, 2);
    fields->addRow(QStringLiteral("Department :"), deptRow);

    AcctCodeEdit = addEdit(fields, QStringLiteral("Account code :"), QStringLiteral("AcctCodeEdit"));
    AcctCodeEdit->setMaxLength(15);
    DescrEdit = addEdit(fields, QStringLiteral("Description :"), QStringLiteral("DescrEdit"));
    DescrEdit->setMaxLength(250);
    TypeCombo = addCombo(fields, QStringLiteral("Type :"), QStringLiteral("TypeCombo"),
                         {QStringLiteral("Income"), QStringLiteral("Expense")});
    RptCatCombo = addCombo(fields, QStringLiteral("Report category :"), QStringLiteral("RptCatCombo"),
                           {QStringLiteral("Income"), QStringLiteral("Expenses"), QStringLiteral("Overheads")});
    InclPLCheck = addCheck(fields, QStringLiteral("Affects tax amount"), QStringLiteral("InclPLCheck"));
    GSTCheck = addCheck(fields, QStringLiteral("GST applies"), QStringLiteral("GSTCheck"));
    ActiveCheck = addCheck(fields, QStringLiteral("Active"), QStringLiteral("ActiveCheck"));
    DomesticCheck = addCheck(fields, QStringLiteral("Domestic (partly or wholly private)"), QStringLiteral("DomesticCheck"));
    AllocPerEdit = addNumberEdit(fields, QStringLiteral("Private percentage :"), QStringLiteral("AllocPerEdit"));

    auto *domDeptRow = new QHBoxLayout;
    DomDeptEdit = add(domDeptRow, {}, QStringLiteral("DomDeptEdit"), new QLineEdit);
    DomDeptEdit->setMaxLength(10);
    SpeedButton2 = addButton(domDeptRow, QStringLiteral("..."), QStringLiteral("SpeedButton2"),
                             [this] { pickDepartment(DomDeptEdit); });
    SpeedButton2->setToolTip(QStringLiteral("View/select departments"));
    fields->addRow(QStringLiteral("Private account's department :"), domDeptRow);
    auto *domAcctRow = new QHBoxLayout;
    DomAcctEdit = add(domAcctRow, {}, QStringLiteral("DomAcctEdit"), new QLineEdit);
    DomAcctEdit->setMaxLength(15);
    SpeedButton3 = addButton(domAcctRow, QStringLiteral("..."), QStringLiteral("SpeedButton3"), [this] { pickCounterpart(); });
    SpeedButton3->setToolTip(QStringLiteral("View/select accounts"));
    fields->addRow(QStringLiteral("Private account :"), domAcctRow);

    for (QPushButton *b : {SpeedButton1, SpeedButton2, SpeedButton3})
        b->setFixedWidth(30);

    ExpCodeEdit = addEdit(fields, QStringLiteral("Export code :"), QStringLiteral("ExpCodeEdit"));
    ExpCodeEdit->setMaxLength(15);

    auto *buttons = addRow();
    buttons->addStretch();
    BitBtn1 = addButton(buttons, QStringLiteral("Save F4"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    BitBtn2 = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("BitBtn2"), [this] { BitBtn2Click(); });

    highlightOnFocus({DeptEdit, AcctCodeEdit, DescrEdit, AllocPerEdit, DomDeptEdit, DomAcctEdit, ExpCodeEdit});
    refuseCloseWhile([this] { return m_open; }, QStringLiteral("Must save or cancel before exiting!"));
    // textChanged also fires when the code is set by the program, so a department chosen in the
    // picker updates the name without a further call.
    connect(DeptEdit, &QLineEdit::textChanged, this, [this] { showDepartmentName(); });
    connect(DomesticCheck, &QCheckBox::toggled, this, [this] { updateDomestic(); });
}

QString TLQCashAccountForm::companyLevelText() { return QStringLiteral("Company level account"); }

void TLQCashAccountForm::formShow()
{
    // Being shown again during an edit must not reload the account, or the typed values would be
    // lost.
    if (m_open)
        return;
    m_open = true;
    company::AccountDetails account;
    account.coyCode = iCoyCode;
    m_recNo = 0;
    if (!sFullCode.trimmed().isEmpty()) {
        db::Table accounts(database(), QStringLiteral("LQACCDET"));
        accounts.setIndexName(QStringLiteral("FULLCODE"));
        accounts.setFilter(QStringLiteral("COYCODE = ?"), {data::companyText(iCoyCode)});
        // If the table does not open or the code is not found, the defaults and m_recNo 0 remain,
        // and the form acts as for a new account. The caption changes only once a record has been
        // read.
        if (accounts.open() && accounts.findKey(sFullCode.trimmed())) {
            account = company::readAccount(database(), accounts);
            m_recNo = accounts.recNo();
            setWindowTitle(QStringLiteral("Edit ledger account"));
        }
    }
    showAccount(account);
    AcctCodeEdit->setFocus();
}

void TLQCashAccountForm::showAccount(const company::AccountDetails &a)
{
    DeptEdit->setText(a.deptCode);
    AcctCodeEdit->setText(a.acctCode);
    DescrEdit->setText(a.descr);
    // indexOf() gives -1 for an unknown or blank code and max() turns that into 0, so such an
    // account shows as Income. A stored " exp" is trimmed and raised to "EXP", which gives index
    // 1.
    TypeCombo->setCurrentIndex(std::max(0, int(kTypeCodes.indexOf(a.typeCode.trimmed().toUpper()))));
    RptCatCombo->setCurrentIndex(std::max(0, int(kReportCategories.indexOf(a.rptCat.trimmed().toUpper()))));
    InclPLCheck->setChecked(a.inclPl);
    GSTCheck->setChecked(a.gstApplies);
    ActiveCheck->setChecked(a.actActive);
    DomesticCheck->setChecked(a.domestic);
    AllocPerEdit->setValue(a.allocPer, QStringLiteral("0"));
    DomDeptEdit->setText(a.domDeptCode);
    DomAcctEdit->setText(a.domAcct);
    ExpCodeEdit->setText(a.expCode);
    // Setting a text or tick that is already there sends no signal. A new account with an empty
    // department would therefore be left without its company level label, so both updates are
    // called directly.
    showDepartmentName();
    updateDomestic();
}

company::AccountDetails TLQCashAccountForm::typedAccount() const
{
    company::AccountDetails a;
    a.coyCode = iCoyCode;
    a.deptCode = DeptEdit->text().trimmed();
    a.acctCode = AcctCodeEdit->text().trimmed();
    a.descr = DescrEdit->text();
    // value() returns an empty string when no entry is selected and the index is -1.
    a.typeCode = kTypeCodes.value(TypeCombo->currentIndex());
    a.rptCat = kReportCategories.value(RptCatCombo->currentIndex());
    a.inclPl = InclPLCheck->isChecked();
    a.gstApplies = GSTCheck->isChecked();
    a.actActive = ActiveCheck->isChecked();
    a.domestic = DomesticCheck->isChecked();
    // The percentage is kept as a whole number, so 33.4 becomes 33 and 33.5 becomes 34. For an
    // account that is not domestic it is 0 and the private department and account stay empty, even
    // if the disabled boxes still hold text.
    a.allocPer = a.domestic ? qRound(AllocPerEdit->value()) : 0;
    if (a.domestic) {
        a.domDeptCode = DomDeptEdit->text().trimmed();
        a.domAcct = DomAcctEdit->text().trimmed();
    }
    a.expCode = ExpCodeEdit->text();
    return a;
}

// Runs at each change of the text, so a code typed halfway may show the not-found text until it is
// complete.
void TLQCashAccountForm::showDepartmentName()
{
    const QString code = DeptEdit->text().trimmed();
    if (code.isEmpty()) {
        DeptNameLabel->setText(companyLevelText());
        return;
    }
    bool found = false;
    const company::DepartmentDetails dept = company::findDepartment(database(), iCoyCode, code, &found);
    DeptNameLabel->setText(found ? dept.busName : company::departmentNotFoundText());
}

void TLQCashAccountForm::updateDomestic()
{
    const bool on = DomesticCheck->isChecked();
    // The casts give the mixed widget types one common type, which the braced list needs.
    for (QWidget *w : {static_cast<QWidget *>(AllocPerEdit), static_cast<QWidget *>(DomDeptEdit),
                       static_cast<QWidget *>(SpeedButton2), static_cast<QWidget *>(DomAcctEdit),
                       static_cast<QWidget *>(SpeedButton3)})
        w->setEnabled(on);
}

// Shared by both department boxes; the caller passes the one to fill. The box keeps its text
// unless a department was really selected.
void TLQCashAccountForm::pickDepartment(QLineEdit *edit)
{
    TDeptViewForm picker(this);
    picker.iCoyCode = iCoyCode;
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
        edit->setText(picker.CodeHolder);
}

void TLQCashAccountForm::pickCounterpart()
{
    TAcctsListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.sTranType = QStringLiteral("BOTH");
    // Only the account code is taken over; the department box above it stays as the user left it.
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
        DomAcctEdit->setText(picker.CodeHolder);
}

void TLQCashAccountForm::BitBtn1Click()
{
    const company::AccountDetails account = typedAccount();
    // Worked out before saving, because saveAccount() is given the address of m_recNo and may
    // change it.
    const bool adding = m_recNo == 0;
    QString message;
    // After a failure m_open stays true, so the form keeps the typed values and still refuses to
    // close.
    if (!company::saveAccount(database(), account, &m_recNo, &message)) {
        ui::error(message, 1);
        return;
    }
    // Tells the opener that an account was added and not just changed; the account picker reloads
    // its list only in that case.
    bNewAcct = adding;
    // Must be cleared before closeWith(), since the close guard set in the constructor tests it.
    m_open = false;
    closeWith(ui::mrOk);
}

void TLQCashAccountForm::BitBtn2Click()
{
    // Cancel lifts the same guard, then closes without saving; bNewAcct is left as it was.
    m_open = false;
    closeWith(ui::mrCancel);
}
