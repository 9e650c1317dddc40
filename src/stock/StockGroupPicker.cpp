/*
 * Shows the groups of one stock line and returns the chosen group's code. The line code box steers
 * everything: the opening code and the line navigator only write a code into it, and its change
 * signal makes lineCodeChanged find the line, bring LinesTable to it and narrow GroupsTable to its
 * groups. Select copies the current group's code and closes with OK.
 */
#include "StockGroupPicker.h"

#include "StockLineRecords.h"
#include "StockLines.h"

#include "data/CompanyName.h"
#include "data/StockKeys.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

TStockGroupListForm::TStockGroupListForm(QWidget *parent)
    : ui::Form(parent),
      LinesTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("STKLINE")),
      GroupsTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("STCKGRP"))
{
    setWindowTitle(QStringLiteral("Select/View stock groups"));
    setBackground(ui::colours::wheat());
    setHelpContext(10, help::Book::Stock);
    resize(500, 460);

    LineGroup = addGroup(QStringLiteral(" Current Stock Line "), QStringLiteral("LineGroup"));
    QVBoxLayout *lineBox = boxOf(LineGroup);
    auto *fields = addFields(lineBox);
    LineCodeEdit = addEdit(fields, QStringLiteral("Line Code : "), QStringLiteral("LineCodeEdit"));
    LineDescEdit = addEdit(fields, QStringLiteral("Description :"), QStringLiteral("LineDescEdit"));
    LineCodeEdit->setMaxLength(20);
    LineDescEdit->setMinimumWidth(300);
    LineCodeEdit->setReadOnly(true);
    LineDescEdit->setReadOnly(true);
    auto *lineRow = addRow(lineBox);
    LineNavigator = addNavigator(lineRow, QStringLiteral("LineNavigator"));
    LineNavigator->setTable(&LinesTable);
    lineRow->addStretch();

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Group Code"), QStringLiteral("STKGRP")).width(100);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("GRPDESC")).width(280).minWidth(200).widening();
    DBGrid1->setTable(&GroupsTable);

    auto *buttons = addRow();
    GroupNavigator = addNavigator(buttons, QStringLiteral("GroupNavigator"));
    GroupNavigator->setTable(&GroupsTable);
    buttons->addStretch();
    BitBtn2 = addButton(buttons, QStringLiteral("Select"), QStringLiteral("BitBtn2"), [this] { BitBtn2Click(); });
    NewBtn = addButton(buttons, QStringLiteral("New"), QStringLiteral("NewBtn"), [this] { NewBtnClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    DBGrid1->pressOnDoubleClick(BitBtn2);

    connect(LineCodeEdit, &QLineEdit::textChanged, this, [this] { lineCodeChanged(); });
    // The navigator has already moved LinesTable; copying the code into the box lets
    // lineCodeChanged do the rest.
    connect(LineNavigator, &ui::Navigator::clicked, this, [this] {
        if (!LinesTable.isEmpty())
            LineCodeEdit->setText(LinesTable.str(QStringLiteral("CNTRLCODE")).trimmed());
    });
}

void TStockGroupListForm::formShow()
{
    // Forgets the choice of an earlier showing, so leaving without Select gives an empty result.
    sCodeHolder.clear();
    const db::Database db = LinesTable.database();
    if (const auto name = data::companyName(db, iCoyCode))
        setWindowTitle(QStringLiteral("Select/View stock groups of :  ") + *name);
    GroupsTable.setIndexName(QStringLiteral("STKCOY"));
    GroupsTable.open();
    LinesTable.setIndexName(QStringLiteral("COYCODE"));
    LinesTable.setRange(iCoyCode);
    LinesTable.open();
    LinesTable.first();
    QString code = sLineCode.trimmed();
    if (code.isEmpty() && !LinesTable.isEmpty())
        code = LinesTable.str(QStringLiteral("CNTRLCODE")).trimmed();
    // QLineEdit emits textChanged only when the text really differs. For a company without lines
    // and no sLineCode, the code and the box are both empty, so the look-up has to be called
    // directly or the groups would never be narrowed.
    if (LineCodeEdit->text() == code)
        lineCodeChanged();
    else
        LineCodeEdit->setText(code);
}

void TStockGroupListForm::lineCodeChanged()
{
    const QString code = LineCodeEdit->text().trimmed();
    const std::optional<stock::StockLine> line = stock::findStockLine(LinesTable.database(), iCoyCode, code);
    if (!line) {
        LineDescEdit->setText(lineNotFoundText());
        // No line: no groups to show.
        GroupsTable.setRange(QString());
        // A condition no row can meet, so the grid is empty whatever the range selects.
        GroupsTable.setFilter(QStringLiteral("0 = 1"));
        GroupsTable.first();
        return;
    }
    LineDescEdit->setText(line->desc);
    // Keeps the navigator in step when the code came from sLineCode; after a navigator click the
    // table already stands there and is not moved again.
    if (LinesTable.recNo() != line->recNo)
        LinesTable.gotoRecNo(line->recNo);
    // Lifts the filter a failed look-up may have left; otherwise the groups of a valid line would
    // stay hidden.
    GroupsTable.clearFilter();
    GroupsTable.setRange(data::stockLineKey(line->code, iCoyCode));
    GroupsTable.first();
}

void TStockGroupListForm::BitBtn2Click()
{
    // Without a group there is nothing to return, so the window stays open.
    if (GroupsTable.isEmpty())
        return;
    sCodeHolder = GroupsTable.str(QStringLiteral("STKGRP")).trimmed();
    closeWith(ui::mrOk);
}

void TStockGroupListForm::NewBtnClick()
{
    TStockControlForm lines(this);
    lines.iCoyCode = iCoyCode;
    ui::runModal(&lines);
    LinesTable.refresh();
    GroupsTable.refresh();
    // The box text has not changed, so no signal comes. The direct call repeats the look-up and
    // shows a changed description, or the not-found text if the line was deleted.
    lineCodeChanged();
}
