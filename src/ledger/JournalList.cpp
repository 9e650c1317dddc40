/*
 * Lists one company's rows of LQJOURNAL and hands back the code of the row the user picks. Grid
 * and navigator are bound to the same table in the constructor, so they share its current row.
 * Each showing narrows that table to iCoyCode, which must be set by then, and opens it; closing
 * the form closes it. A double click presses Select, so both ways of choosing end in the same
 * code.
 */
#include "JournalList.h"

#include "data/CompanyName.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

TJournalListForm::TJournalListForm(QWidget *parent)
    : ui::Form(parent), JournalTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQJOURNAL"))
{
    setWindowTitle(QStringLiteral("Journal accounts listing for :  "));
    resize(560, 380);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Code"), QStringLiteral("JCODE")).width(120);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("JDESC")).width(260).minWidth(200).widening();
    DBGrid1->addColumn(QStringLiteral("Current Bal."), QStringLiteral("JCURRBAL")).mask(QStringLiteral("0.00")).width(100);
    DBGrid1->setTable(&JournalTable);
    // Odd record numbers sky blue.
    DBGrid1->setRowBackground([](const ui::RowView &row) {
        // Position 0 counts as record 1 and is blue; position 1 counts as record 2 and gets an
        // invalid QColor, no colour of its own.
        return (row.position() + 1) % 2 == 1 ? ui::colours::skyBlue() : QColor();
    });

    auto *buttons = addRow();
    DBNavigator1 = addNavigator(buttons, QStringLiteral("DBNavigator1"));
    DBNavigator1->setTable(&JournalTable);
    buttons->addStretch();
    SelectBtn = addButton(buttons, QStringLiteral("Select"), QStringLiteral("SelectBtn"), [this] { SelectBtnClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    DBGrid1->pressOnDoubleClick(SelectBtn);
}

void TJournalListForm::formShow()
{
    setWindowTitle(QStringLiteral("Journal accounts listing for :  ")
                   + data::companyName(JournalTable.database(), iCoyCode).value_or(QString()));
    JournalTable.setIndexName(QStringLiteral("COYCODE"));
    JournalTable.setRange(iCoyCode);
    JournalTable.open();
}

void TJournalListForm::formClose() { JournalTable.close(); }

void TJournalListForm::SelectBtnClick()
{
    // A closed or empty table gives an empty code but still closes with OK, so the opener has to
    // test sCode too.
    sCode = JournalTable.isOpen() && !JournalTable.isEmpty() ? JournalTable.str(QStringLiteral("JCODE")) : QString();
    closeWith(ui::mrOk);
}
