/*
 * Shows one company's rows of a table in a grid and hands the code of the chosen row back to the
 * opener. The constructor binds grid and navigator to the same table, so they share its current
 * row. The first activation limits that table to the company and opens it. Select, or a double
 * click on a row, then reads the code from the current row and closes the window.
 */
#include "WorkType.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QPalette>

TWorkTypeForm::TWorkTypeForm(QWidget *parent)
    : ui::Form(parent), WorkTypeTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("JOBTYPE"))
{
    setWindowTitle(QStringLiteral("View/Select Work Types"));
    keepNoPlacement();
    resize(460, 400);

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Code"), QStringLiteral("TYPECODE")).width(120);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("TYPEDESC")).width(250).minWidth(250).widening();
    DBGrid1->setTable(&WorkTypeTable);
    // Odd rows (counted from 1) on sky blue, even rows on the window's colour. A company has a
    // few work types, all held from the first, so a row's place in the list is its number.
    DBGrid1->setRowBackground([this](const ui::RowView &row) {
        // position() counts from 0: the first row gives 0 % 2 == 0 and turns blue, the second
        // gives 1 and keeps the base colour.
        return row.position() % 2 == 0 ? ui::colours::skyBlue() : palette().color(QPalette::Base);
    });

    auto *buttons = addRow();
    DBNavigator1 = addNavigator(buttons, QStringLiteral("DBNavigator1"));
    DBNavigator1->setTable(&WorkTypeTable);
    buttons->addStretch();
    SelectButton = addButton(buttons, QStringLiteral("Select"), QStringLiteral("SelectButton"),
                             [this] { SelectButtonClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { closeWith(ui::mrCancel); });
    DBGrid1->pressOnDoubleClick(SelectButton);
    // The index has to be named before formActivate sets the range, because the company number is
    // matched against it.
    WorkTypeTable.setIndexName(QStringLiteral("COYCODE"));
}

void TWorkTypeForm::formActivate(bool first)
{
    // Later activations leave the results, the range and the current row alone.
    if (!first)
        return;
    CodeHolder.clear();
    bSelected = false;
    const db::Database db = WorkTypeTable.database();
    if (!db.tableExists(WorkTypeTable.tableName()))
        return;
    WorkTypeTable.setRange(iCoyCode);
    if (!WorkTypeTable.open())
        ui::error(WorkTypeTable.lastError().cause(), 1);
}

void TWorkTypeForm::SelectButtonClick()
{
    bSelected = true;
    // With no row to read the form still closes with OK and bSelected true, so an empty CodeHolder
    // means nothing was picked.
    CodeHolder = WorkTypeTable.isOpen() && !WorkTypeTable.isEmpty() ? WorkTypeTable.str(QStringLiteral("TYPECODE")).trimmed()
                                                                    : QString();
    closeWith(ui::mrOk);
}
