/*
 * Lets the user pick one activity code from the rows of a single company. The constructor ties the
 * grid and the navigator to one table, so both work on the same current row; the first activation
 * limits that table to the company and opens it. Select copies the current row's code for the
 * opener, who must set iCoyCode before the window is shown.
 */
#include "JobList.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

TJobListForm::TJobListForm(QWidget *parent)
    : ui::Form(parent), ActivityTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("JOBCODE"))
{
    setWindowTitle(QStringLiteral("Select from employee activities"));
    setPlacementSection(QStringLiteral("JobListForm"));
    resize(460, 400);

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Code"), QStringLiteral("JOBCODE")).width(90);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("JOBDESC")).width(250).minWidth(250).widening();
    DBGrid1->setTable(&ActivityTable);
    DBGrid1->setSelectedRowColours([](const ui::RowView &) {
        return ui::Grid::RowColours{ui::colours::selectedRow(), QColor(Qt::white)};
    });

    auto *buttons = addRow();
    DBNavigator1 = addNavigator(buttons, QStringLiteral("DBNavigator1"));
    DBNavigator1->setTable(&ActivityTable);
    buttons->addStretch();
    SelectButton = addButton(buttons, QStringLiteral("&Select"), QStringLiteral("SelectButton"),
                             [this] { SelectButtonClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("E&xit"), QStringLiteral("ExitBtn"), [this] { close(); });
    DBGrid1->pressOnDoubleClick(SelectButton);
    ActivityTable.setIndexName(QStringLiteral("COYCODE"));
}

void TJobListForm::formActivate(bool first)
{
    // Coming back to the window leaves the rows and the results as they are.
    if (!first)
        return;
    CodeHolder.clear();
    bSelected = false;
    if (!ActivityTable.database().tableExists(ActivityTable.tableName()))
        return;
    ActivityTable.setRange(iCoyCode);
    if (!ActivityTable.open())
        ui::error(ActivityTable.lastError().cause(), 1);
}

void TJobListForm::SelectButtonClick()
{
    bSelected = true;
    // With no open table or no rows the window still closes with OK and bSelected set, but the
    // code is empty, so an opener has to look at CodeHolder too.
    CodeHolder = ActivityTable.isOpen() && !ActivityTable.isEmpty() ? ActivityTable.str(QStringLiteral("JOBCODE")).trimmed()
                                                                    : QString();
    closeWith(ui::mrOk);
}

void TJobListForm::formClose() { ActivityTable.close(); }
