/*
 * Lists one company's plant items in a grid and hands the chosen code back through public members.
 * The opener sets the company before showing the form, because the query is bound and run on the
 * first activation. After the modal run it reads the result members; the query is closed together
 * with the form.
 */
#include "PltList.h"

#include "data/CompanyName.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QApplication>

TPlantListForm::TPlantListForm(QWidget *parent)
    : ui::Form(parent), PlantQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("List/select plant for :"));
    keepNoPlacement();
    resize(560, 420);

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Code"), QStringLiteral("PLTCODE")).width(130);
    DBGrid1->addColumn(QStringLiteral("Name"), QStringLiteral("PLTDESC")).width(260).minWidth(260).widening();
    DBGrid1->setSelectedRowColours([](const ui::RowView &) {
        return ui::Grid::RowColours{ui::colours::selectedRow(), QColor(Qt::white)};
    });

    auto *buttons = addRow();
    DBNavigator1 = addNavigator(buttons, QStringLiteral("DBNavigator1"));
    buttons->addStretch();
    SelectButton = addButton(buttons, QStringLiteral("&Select"), QStringLiteral("SelectButton"),
                             [this] { SelectButtonClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("E&xit"), QStringLiteral("ExitBtn"), [this] { close(); });
    // Has to follow addButton above, which gives SelectButton its value.
    DBGrid1->pressOnDoubleClick(SelectButton);
}

void TPlantListForm::formActivate(bool first)
{
    // A later activation keeps the open query, the current row and the results as they are.
    if (!first)
        return;
    CodeHolder.clear();
    bSelected = false;
    const db::Database db = PlantQuery.database();
    setWindowTitle(QStringLiteral("List/select plant for :") + data::companyName(db, iCoyCode).value_or(QString()));
    if (!db.tableExists(QStringLiteral("ZEMPLANT")))
        return;
    PlantQuery.setSql(QStringLiteral("SELECT * FROM ZEMPLANT WHERE COYCODE = :iCoyCode ORDER BY PLTCODE"));
    PlantQuery.bind(QStringLiteral("iCoyCode"), iCoyCode);
    if (!PlantQuery.open()) {
        ui::error(PlantQuery.lastError().cause(), 1);
        return;
    }
    // Attached only after a successful open; on the earlier returns the form stays up with an
    // unbound grid.
    DBGrid1->setQuery(&PlantQuery);
    DBNavigator1->setQuery(&PlantQuery);
}

void TPlantListForm::SelectButtonClick()
{
    // Tells the opener that the button was pressed, not that a row was there: on a closed or empty
    // query the form still closes with OK and CodeHolder is empty.
    bSelected = true;
    CodeHolder = PlantQuery.isOpen() && !PlantQuery.isEmpty() ? PlantQuery.str(QStringLiteral("PLTCODE")).trimmed() : QString();
    closeWith(ui::mrOk);
}

void TPlantListForm::formClose() { PlantQuery.close(); }
