/*
 * Lists the company's rows of TIMCODE and hands back the EMPCODE of the selected one. The
 * constructor ties the grid and navigator to a table that is not yet open; the first activation
 * sets the range and opens it, so iCoyCode has to be set before the form is shown.
 */
#include "EmpList.h"

#include "data/CompanyName.h"

#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

TEmpListForm::TEmpListForm(QWidget *parent)
    : ui::Form(parent), EmpTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("TIMCODE"))
{
    setWindowTitle(QStringLiteral("List/select employees and vehicles for :"));
    keepNoPlacement();
    resize(560, 420);

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Code"), QStringLiteral("EMPCODE")).width(110);
    DBGrid1->addColumn(QStringLiteral("Name"), QStringLiteral("EMPFULLNA")).width(260).minWidth(260).widening();
    DBGrid1->setTable(&EmpTable);

    auto *buttons = addRow();
    DBNavigator1 = addNavigator(buttons, QStringLiteral("DBNavigator1"));
    DBNavigator1->setTable(&EmpTable);
    buttons->addStretch();
    SelectButton = addButton(buttons, QStringLiteral("&Select"), QStringLiteral("SelectButton"),
                             [this] { SelectButtonClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("E&xit"), QStringLiteral("ExitBtn"), [this] { close(); });
    DBGrid1->pressOnDoubleClick(SelectButton);
    // The tag has to match setRange in formActivate, which passes a company code.
    EmpTable.setIndexName(QStringLiteral("COYCODE"));
}

void TEmpListForm::formActivate(bool first)
{
    // Later activations leave the open table and the results alone.
    if (!first)
        return;
    CodeHolder.clear();
    bSelected = false;
    const db::Database db = EmpTable.database();
    setWindowTitle(QStringLiteral("List/select employees and vehicles for :") + data::companyName(db, iCoyCode).value_or(QString()));
    // EmpTable then stays closed, a state SelectButtonClick allows for.
    if (!db.tableExists(EmpTable.tableName()))
        return;
    EmpTable.setRange(iCoyCode);
    if (!EmpTable.open())
        ui::error(EmpTable.lastError().cause(), 1);
}

void TEmpListForm::SelectButtonClick()
{
    bSelected = true;
    // With no row to take, bSelected is still true and the code is empty, so an opener can receive
    // an empty code.
    CodeHolder = EmpTable.isOpen() && !EmpTable.isEmpty() ? EmpTable.str(QStringLiteral("EMPCODE")).trimmed() : QString();
    closeWith(ui::mrOk);
}
