/*
 * Shows a company's stock lines and hands the chosen line code back in sCodeHolder, with mrOk as
 * the result. Each showing clears the old choice and reads the lines through readLines, which
 * title clicks and the return from the "New" dialog use again. The opener sets iCoyCode before
 * showing the form.
 */
#include "StockLinePicker.h"

#include "StockLines.h"

#include "data/CompanyName.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

TStockLineForm::TStockLineForm(QWidget *parent)
    : ui::Form(parent), LineQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("View/Select Stock Lines"));
    setBackground(ui::colours::wheat());
    keepNoPlacement();
    resize(480, 400);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Line Code"), QStringLiteral("CNTRLCODE")).width(120);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("STKDESC")).width(280).minWidth(200).widening();
    DBGrid1->setQuery(&LineQuery);
    DBGrid1->onTitleClick([this](int column, bool ascending) { titleClick(column, ascending); });

    auto *buttons = addRow();
    DBNavigator1 = addNavigator(buttons, QStringLiteral("DBNavigator1"));
    DBNavigator1->setQuery(&LineQuery);
    buttons->addStretch();
    SelectBtn = addButton(buttons, QStringLiteral("Select"), QStringLiteral("SelectBtn"), [this] { SelectBtnClick(); });
    NewBtn = addButton(buttons, QStringLiteral("New"), QStringLiteral("NewBtn"), [this] { NewBtnClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    DBGrid1->pressOnDoubleClick(SelectBtn);
}

void TStockLineForm::formShow()
{
    // Without this, a form shown a second time and left by Exit would still hold the code chosen
    // earlier.
    sCodeHolder.clear();
    if (const auto name = data::companyName(LineQuery.database(), iCoyCode))
        setWindowTitle(QStringLiteral("View/Select Stock Lines for: ") + *name);
    readLines();
}

void TStockLineForm::readLines(const QString &order)
{
    // Remembered so that NewBtnClick can read the lines again in the order on screen.
    m_order = order;
    // The company's lines in the order they were entered, unless a title orders them.
    LineQuery.setSql(QStringLiteral("SELECT CNTRLCODE, STKDESC FROM STKLINE WHERE COYCODE = :iCoyCode ORDER BY ")
                     + (order.isEmpty() ? QStringLiteral("rowid") : order));
    LineQuery.bind(QStringLiteral("iCoyCode"), iCoyCode);
    LineQuery.open();
}

void TStockLineForm::titleClick(int column, bool ascending)
{
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        DBGrid1->column(c).boldTitle(c == column);
    // The grid supplies the direction here: column 1 with ascending false gives STKDESC DESC.
    const QString direction = ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    readLines((column == 0 ? QStringLiteral("CNTRLCODE") : QStringLiteral("STKDESC")) + direction);
}

void TStockLineForm::SelectBtnClick()
{
    // With no lines there is no current row to take a code from, so the form stays open.
    if (LineQuery.isEmpty())
        return;
    sCodeHolder = LineQuery.str(QStringLiteral("CNTRLCODE")).trimmed();
    closeWith(ui::mrOk);
}

void TStockLineForm::NewBtnClick()
{
    TStockControlForm lines(this);
    lines.iCoyCode = iCoyCode;
    // The dialog is modal, so the read below runs after it has closed and picks up lines added in
    // it.
    ui::runModal(&lines);
    readLines(m_order);
}
