/*
 * Lists a company's stock packages and hands back the code of the one chosen. The opener sets
 * iCoyCode first; the first activation then clears sCode and fills the query that the grid and the
 * navigator share. Select stores the current row's code in sCode and closes, while Exit closes
 * with sCode still empty, which is how the opener tells the two apart.
 */
#include "PackagesList.h"

#include "data/CompanyName.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

TPackagesListForm::TPackagesListForm(QWidget *parent)
    : ui::Form(parent), PackagesQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("List of stock packages/options"));
    setBackground(ui::colours::wheat());
    resize(640, 480);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->setQuery(&PackagesQuery);
    DBGrid1->addColumn(QStringLiteral("Code"), QStringLiteral("MATCODE")).width(120);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("MATDESC")).width(280).widening();
    DBGrid1->addColumn(QStringLiteral("Items in Stock"), QStringLiteral("NOITEMS")).width(90);
    DBGrid1->addColumn(QStringLiteral("Retail Price"), QStringLiteral("MATPRICE")).mask(QStringLiteral("0.00")).width(90);
    // Odd record numbers (counted from 1) sky blue.
    DBGrid1->setRowBackground([](const ui::RowView &row) {
        return row.position() % 2 == 0 ? ui::colours::skyBlue() : QColor();
    });
    auto *buttons = addRow();
    DBNavigator1 = addNavigator(buttons, QStringLiteral("DBNavigator1"));
    DBNavigator1->setQuery(&PackagesQuery);
    buttons->addStretch();
    SelectBtn = addButton(buttons, QStringLiteral("Select"), QStringLiteral("SelectBtn"), [this] { SelectBtnClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    // A double click goes through the Select button, so both ways run the same code.
    DBGrid1->pressOnDoubleClick(SelectBtn);
}

void TPackagesListForm::formActivate(bool first)
{
    // Read once; later activations keep the list and the user's place in it.
    if (!first)
        return;
    sCode.clear();
    // Without a company name the general title from the constructor stays.
    if (const auto name = data::companyName(PackagesQuery.database(), iCoyCode))
        setWindowTitle(QStringLiteral("List of stock packages/options for  ") + *name);
    PackagesQuery.setSql(QStringLiteral("SELECT MATCODE, MATDESC, NOITEMS, MATPRICE FROM MATERIALS WHERE COYCODE = :iCoyCode "
                                        "AND SUBGROUP = :sPackage ORDER BY MATCODE"));
    PackagesQuery.bind(QStringLiteral("iCoyCode"), iCoyCode);
    PackagesQuery.bind(QStringLiteral("sPackage"), QStringLiteral("PACKAGE"));
    // After a failed open the window stays up, and Select does nothing because the query is not
    // open.
    if (!PackagesQuery.open())
        ui::error(PackagesQuery.lastError().cause());
}

void TPackagesListForm::SelectBtnClick()
{
    // With no row to take, the window stays open and sCode stays empty.
    if (!PackagesQuery.isOpen() || PackagesQuery.isEmpty())
        return;
    sCode = PackagesQuery.str(QStringLiteral("MATCODE")).trimmed();
    close();
}
