/*
 * Lists one company's assets in a grid and hands the key of the chosen one back to the opener. The
 * constructor ties grid and navigator to the same query, so both follow one current row. The query
 * gets its SQL in formShow, because the opener sets iCoyCode and iPooled after construction.
 * Select, or a double click that presses it, copies the current row's key to sPoolCode before
 * closing with OK.
 */
#include "AssetList.h"

#include "data/CompanyName.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

TAssetListForm::TAssetListForm(QWidget *parent) : ui::Form(parent), AssetQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    resize(640, 400);
    AssetGrid = addGrid(body(), QStringLiteral("AssetGrid"));
    AssetGrid->addColumn(QStringLiteral("Description"), QStringLiteral("ITEMDESC")).widening();
    AssetGrid->addColumn(QStringLiteral("Purchased"), QStringLiteral("PUR_DATE")).mask(QStringLiteral("dd/mm/yyyy"));
    AssetGrid->addColumn(QStringLiteral("Price"), QStringLiteral("PUR_PRICE")).mask(QStringLiteral("0.00"));
    AssetGrid->addColumn(QStringLiteral("Current value"), QStringLiteral("CUR_VALUE")).mask(QStringLiteral("0.00"));
    AssetGrid->setQuery(&AssetQuery);
    // Tints the rows at odd positions; the invalid QColor() leaves the others without a colour of
    // their own.
    AssetGrid->setRowBackground([](const ui::RowView &row) {
        return row.position() % 2 == 1 ? ui::colours::skyBlue() : QColor();
    });
    auto *buttons = addRow();
    AssetNavigator = addNavigator(buttons, QStringLiteral("AssetNavigator"));
    AssetNavigator->setQuery(&AssetQuery);
    buttons->addStretch();
    SelectBtn = addButton(buttons, QStringLiteral("Select"), QStringLiteral("SelectBtn"), [this] { SelectBtnClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    AssetGrid->pressOnDoubleClick(SelectBtn);
}

void TAssetListForm::formShow()
{
    const QString busName = data::companyName(AssetQuery.database(), iCoyCode).value_or(QString());
    setWindowTitle((iPooled != 0 ? QStringLiteral("All assets for :  ") : QStringLiteral("Unpooled asset list for :  "))
                   + busName);
    // A null POOLED counts as unpooled. ROWID settles the order of assets bought on the same day,
    // so the list keeps the same order each time.
    AssetQuery.setSql(QStringLiteral("SELECT SRCHCODE, ITEMDESC, PUR_DATE, PUR_PRICE, CUR_VALUE FROM DEPITEM "
                                     "WHERE COYCODE = :iCoyCode")
                      + (iPooled != 0 ? QString() : QStringLiteral(" AND IFNULL(POOLED, 0) = 0"))
                      + QStringLiteral(" ORDER BY PUR_DATE, ROWID"));
    AssetQuery.bind(QStringLiteral("iCoyCode"), iCoyCode);
    AssetQuery.open();
    // An empty list has no row to take a key from.
    SelectBtn->setEnabled(!AssetQuery.isEmpty());
}

void TAssetListForm::SelectBtnClick()
{
    // Guards the read of SRCHCODE itself, whichever way the click arrives.
    if (AssetQuery.isEmpty())
        return;
    sPoolCode = AssetQuery.str(QStringLiteral("SRCHCODE"));
    closeWith(ui::mrOk);
}
