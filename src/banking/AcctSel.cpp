/*
 * Lists one company's bank accounts in a grid and hands the selected row back through public
 * fields. The constructor only builds the window; the query gets its text and its company when the
 * window is shown, so sCoyCode must be set before that. BitBtn1Click reads bUseBankLink, fills the
 * result fields and closes with mrOk.
 */
#include "AcctSel.h"

#include "company/PickerLists.h"

#include "platform/ui/Grid.h"

TAcctSelForm::TAcctSelForm(QWidget *parent)
    : ui::Form(parent), BankActQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("View/Select Bank Accounts"));
    resize(560, 320);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Bank"), QStringLiteral("BANKCODE")).width(70);
    DBGrid1->addColumn(QStringLiteral("Account number"), QStringLiteral("ACCTNO")).width(160);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("DESC")).width(220).minWidth(220).widening();
    DBGrid1->setQuery(&BankActQuery);

    auto *buttons = addRow();
    buttons->addStretch();
    BitBtn1 = addButton(buttons, QStringLiteral("Select"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    BitBtn2 = addButton(buttons, QStringLiteral("Close"), QStringLiteral("BitBtn2"), [this] { close(); });
    DBGrid1->pressOnDoubleClick(BitBtn1);
}

QString TAcctSelForm::noAccountsText() { return QStringLiteral("No bank accounts set up for this company"); }

void TAcctSelForm::formShow()
{
    // DESC is an SQL keyword and so stands in quotes. BANKLINK has no column in the grid, but
    // BitBtn1Click reads it from the same row.
    BankActQuery.setSql(QStringLiteral("SELECT BANKCODE, ACCTNO, \"DESC\", BANKLINK FROM LQBNKACT "
                                       "WHERE COYCODE = :sCoyCode ORDER BY rowid"));
    BankActQuery.bind(QStringLiteral("sCoyCode"), sCoyCode.trimmed());
    BankActQuery.open();
    if (BankActQuery.isEmpty()) {
        // An empty list overrides whatever the opener chose for Select.
        BitBtn1->setEnabled(false);
        ui::error(noAccountsText(), 1);
    }
}

void TAcctSelForm::BitBtn1Click()
{
    if (BankActQuery.isEmpty())
        return;
    CodeHolder = BankActQuery.str(bUseBankLink ? QStringLiteral("BANKLINK") : QStringLiteral("ACCTNO"));
    sBankCode = BankActQuery.str(QStringLiteral("BANKCODE"));
    bSelected = true;
    closeWith(ui::mrOk);
}
