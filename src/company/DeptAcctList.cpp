/*
 * Lists the ledger accounts of one company, optionally of one type, and returns the code of the
 * chosen one. formShow() runs the query through openList(), and Select copies the current row into
 * the result fields before closing. New runs the account editor and repeats the query. iCoycode
 * and sTypeCode must be set before the form is shown.
 */
#include "DeptAcctList.h"

#include "LQCashAccount.h"
#include "PickerLists.h"

#include "data/CompanyKeys.h"
#include "platform/ui/Grid.h"

namespace {

bool anyType(const QString &typeCode)
{
    return typeCode.trimmed().compare(QLatin1String("BOTH"), Qt::CaseInsensitive) == 0;
}

}  // namespace

TDeptAcctListForm::TDeptAcctListForm(QWidget *parent)
    : ui::Form(parent), AcctQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Select/View accounts"));
    resize(620, 420);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    company::addAccountColumns(DBGrid1);
    DBGrid1->setQuery(&AcctQuery);

    auto *buttons = addRow();
    BitBtn3 = addButton(buttons, QStringLiteral("New"), QStringLiteral("BitBtn3"), [this] { BitBtn3Click(); });
    buttons->addStretch();
    BitBtn1 = addButton(buttons, QStringLiteral("Select"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    BitBtn2 = addButton(buttons, QStringLiteral("Close"), QStringLiteral("BitBtn2"), [this] { close(); });
    DBGrid1->pressOnDoubleClick(BitBtn1);
}

QString TDeptAcctListForm::noAccountsText() { return QStringLiteral("No accounts set up for this company"); }

QString TDeptAcctListForm::typeMismatchText()
{
    return QStringLiteral("Account type does not match the required type. Eg Client invoice = income");
}

void TDeptAcctListForm::formShow()
{
    openList();
    if (AcctQuery.isEmpty()) {
        // Remembers whether Select was on, so that BitBtn3Click() turns it back on only if this
        // step turned it off; an opener that disabled Select keeps it disabled.
        m_emptyDisabledSelect = BitBtn1->isEnabled();
        BitBtn1->setEnabled(false);
        ui::error(noAccountsText(), 1);
    }
}

void TDeptAcctListForm::openList()
{
    QString sql = QStringLiteral("SELECT ACCTCODE, DESCR, TYPECODE, LINKCODE FROM LQACCDET WHERE COYCODE = :sCoyCode");
    // The type parameter exists in only one form of the statement, so old bindings are dropped
    // before the text is rebuilt. A type of " inc " is bound as "INC", while "both" adds no type
    // condition.
    AcctQuery.clearBindings();
    if (!anyType(sTypeCode)) {
        sql += QStringLiteral(" AND TYPECODE = :sTypeCode");
        AcctQuery.bind(QStringLiteral("sTypeCode"), sTypeCode.trimmed().toUpper());
    }
    AcctQuery.setSql(sql + QStringLiteral(" ORDER BY ACCTCODE, LINKCODE"));
    AcctQuery.bind(QStringLiteral("sCoyCode"), data::companyText(iCoycode));
    AcctQuery.open();
}

void TDeptAcctListForm::BitBtn1Click()
{
    if (AcctQuery.isEmpty())
        return;
    if (!anyType(sTypeCode)
        && AcctQuery.str(QStringLiteral("TYPECODE")).compare(sTypeCode.trimmed(), Qt::CaseInsensitive) != 0) {
        ui::error(typeMismatchText(), 1);
        return;
    }
    CodeHolder = AcctQuery.str(QStringLiteral("ACCTCODE"));
    bSelected = true;
    closeWith(ui::mrOk);
}

void TDeptAcctListForm::BitBtn3Click()
{
    TLQCashAccountForm editor(this);
    editor.iCoyCode = iCoycode;
    ui::runModal(&editor);
    if (!editor.bNewAcct)
        return;
    // The new account may be of another type than the one listed, so the list can still be empty
    // after this and Select then stays off.
    openList();
    // Select was off only because there was nothing to choose.
    if (m_emptyDisabledSelect && !AcctQuery.isEmpty()) {
        BitBtn1->setEnabled(true);
        m_emptyDisabledSelect = false;
    }
}
