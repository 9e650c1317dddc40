/*
 * Lists the LQACTTR lines of one account of one company and returns the key of the chosen line.
 * The opener sets iCoyCode and sAcctCode before showing the window, since formShow binds them to
 * the query. The grid and the navigator share TransQuery, so its current row is the selection that
 * SelectBtnClick reads. The opener should use sSrchCode only after an OK result.
 */
#include "GetTrans.h"

#include "data/CompanyKeys.h"
#include "data/CompanyName.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

TGetTransForm::TGetTransForm(QWidget *parent) : ui::Form(parent), TransQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    resize(640, 400);
    TransGrid = addGrid(body(), QStringLiteral("TransGrid"));
    TransGrid->addColumn(QStringLiteral("Account"), QStringLiteral("ACCTCODE"));
    TransGrid->addColumn(QStringLiteral("Narrative"), QStringLiteral("DESC")).widening();
    TransGrid->addColumn(QStringLiteral("Amount"), QStringLiteral("AMOUNT")).mask(QStringLiteral("0.00"));
    TransGrid->addColumn(QStringLiteral("Sales tax"), QStringLiteral("GSTAMT")).mask(QStringLiteral("0.00"));
    TransGrid->setQuery(&TransQuery);
    TransGrid->setRowBackground([](const ui::RowView &) { return ui::colours::moneyGreen(); });
    auto *buttons = addRow();
    TransNavigator = addNavigator(buttons, QStringLiteral("TransNavigator"));
    TransNavigator->setQuery(&TransQuery);
    buttons->addStretch();
    SelectBtn = addButton(buttons, QStringLiteral("Select"), QStringLiteral("SelectBtn"), [this] { SelectBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { closeWith(ui::mrCancel); });
    // A double click goes through the Select button, so both ways of choosing end in
    // SelectBtnClick.
    TransGrid->pressOnDoubleClick(SelectBtn);
}

void TGetTransForm::formShow()
{
    setWindowTitle(QStringLiteral("Transactions list of asset sales for :  ")
                   + data::companyName(TransQuery.database(), iCoyCode).value_or(QString()));
    // The account's lines of the company, served by the ACCTLINES tag.
    TransQuery.setSql(QStringLiteral("SELECT SRCHCODE, ACCTCODE, \"DESC\", AMOUNT, GSTAMT, TRANDATE FROM LQACTTR "
                                     "WHERE COYCODE = :sCoyCode AND ACCTCODE = :sAcctCode ORDER BY TRANDATE, ROWID"));
    // The company is bound here as the text made by data::companyText, unlike the asset tables,
    // which are queried with the number.
    TransQuery.bind(QStringLiteral("sCoyCode"), data::companyText(iCoyCode));
    TransQuery.bind(QStringLiteral("sAcctCode"), sAcctCode.trimmed());
    TransQuery.open();
    // With no lines there is nothing to return, so only Cancel is left.
    SelectBtn->setEnabled(!TransQuery.isEmpty());
}

void TGetTransForm::SelectBtnClick()
{
    if (TransQuery.isEmpty())
        return;
    // Set on this path alone; Cancel leaves sSrchCode as the opener had it.
    sSrchCode = TransQuery.str(QStringLiteral("SRCHCODE"));
    closeWith(ui::mrOk);
}
