/*
 * Shows one company's rows of LQACCDET in a grid and hands the chosen account code back to the
 * opener. formShow runs the query for iCoyCode, so the opener must set that before showing the
 * window; a title click runs it again in the other direction. Select, or a double click on a row,
 * copies the code into CodeHolder before the window closes with OK.
 */
#include "AcctsList.h"

#include "data/CompanyKeys.h"
#include "PickerLists.h"

#include "platform/ui/Grid.h"

TAcctsListForm::TAcctsListForm(QWidget *parent)
    : ui::Form(parent), AcctQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("View/Select Ledger Accounts"));
    resize(620, 420);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    company::addAccountColumns(DBGrid1);
    DBGrid1->setQuery(&AcctQuery);
    DBGrid1->onTitleClick([this](int, bool ascending) {
        m_ascending = ascending;
        openList();
    });

    auto *buttons = addRow();
    buttons->addStretch();
    BitBtn1 = addButton(buttons, QStringLiteral("Select"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    BitBtn2 = addButton(buttons, QStringLiteral("Close"), QStringLiteral("BitBtn2"), [this] { close(); });
    DBGrid1->pressOnDoubleClick(BitBtn1);
}

QString TAcctsListForm::noAccountsText() { return QStringLiteral("No ledger accounts set up."); }

void TAcctsListForm::formShow()
{
    openList();
    if (AcctQuery.isEmpty()) {
        BitBtn1->setEnabled(false);
        ui::error(noAccountsText(), 1);
    }
}

void TAcctsListForm::openList()
{
    // LINKCODE settles the order of rows with the same ACCTCODE and turns round together with it,
    // so the descending list is the ascending one read backwards.
    AcctQuery.setSql(QStringLiteral("SELECT ACCTCODE, DESCR, TYPECODE, LINKCODE FROM LQACCDET WHERE COYCODE = :sCoyCode")
                     + (m_ascending ? QStringLiteral(" ORDER BY ACCTCODE, LINKCODE")
                                    : QStringLiteral(" ORDER BY ACCTCODE DESC, LINKCODE DESC")));
    AcctQuery.bind(QStringLiteral("sCoyCode"), data::companyText(iCoyCode));
    AcctQuery.open();
}

void TAcctsListForm::BitBtn1Click()
{
    if (AcctQuery.isEmpty())
        return;
    CodeHolder = AcctQuery.str(QStringLiteral("ACCTCODE"));
    bSelected = true;
    closeWith(ui::mrOk);
}
