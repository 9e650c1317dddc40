/*
 * Shows a company's suppliers in a grid and hands back the code of the chosen one. The constructor
 * only builds the controls; formShow runs the query, so iCoyNo must be set before the form is
 * shown. Select and a double click on a row both end in BitBtn3Click.
 */
#include "SupplierView.h"

#include "ScreenSupport.h"

#include "platform/ui/Grid.h"

TSupplierViewForm::TSupplierViewForm(QWidget *parent)
    : ui::Form(parent), SuppQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("View/Select Suppliers"));
    resize(520, 420);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Code"), QStringLiteral("SUPPCODE")).width(100);
    DBGrid1->addColumn(QStringLiteral("Name"), QStringLiteral("BUSNAME")).width(300).minWidth(250).widening();
    DBGrid1->setQuery(&SuppQuery);

    auto *buttons = addRow();
    buttons->addStretch();
    BitBtn3 = addButton(buttons, QStringLiteral("Select"), QStringLiteral("BitBtn3"), [this] { BitBtn3Click(); });
    BitBtn2 = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("BitBtn2"), [this] { close(); });
    DBGrid1->pressOnDoubleClick(BitBtn3);
}

void TSupplierViewForm::allowSelect(bool allowed)
{
    BitBtn3->setVisible(allowed);
    BitBtn3->setEnabled(allowed);
}

void TSupplierViewForm::formShow()
{
    // Cleared at each showing, so leaving by Exit does not hand back an earlier choice.
    sSelCode.clear();
    SuppQuery.setSql(QStringLiteral("SELECT SUPPCODE, BUSNAME FROM LQSUPP WHERE COYNO = :iCoyCode ORDER BY SUPPCODE"));
    SuppQuery.bind(QStringLiteral("iCoyCode"), iCoyNo);
    SuppQuery.open();
    if (SuppQuery.isEmpty())
        BitBtn3->setEnabled(false);  // nothing to choose
}

void TSupplierViewForm::BitBtn3Click()
{
    // An empty list has no SUPPCODE to read; the form stays open.
    if (SuppQuery.isEmpty())
        return;
    sSelCode = SuppQuery.str(QStringLiteral("SUPPCODE"));
    closeWith(ui::mrOk);
}
