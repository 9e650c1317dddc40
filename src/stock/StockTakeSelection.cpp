/*
 * Lets the user choose what a stocktake is loaded with and hands that choice to
 * stock::loadStockTake. LineCodeEdit is the single place the chosen line lives: typing, the picker
 * and the navigator all end in its text, whose change signal looks up the description. LinesTable
 * supplies the navigator's rows and also the database connection the other statements use.
 * iCoyCode must be set before the form is shown, because formShow reads it for the title and the
 * range.
 */
#include "StockTakeSelection.h"

#include "OutcomeMessage.h"
#include "StockLinePicker.h"
#include "StockTakeRecords.h"

#include "data/CompanyName.h"

#include "platform/db/RowAccess.h"
#include "platform/ui/Navigator.h"

#include <QGuiApplication>

TStockTakeSelectionForm::TStockTakeSelectionForm(QWidget *parent)
    : ui::Form(parent), LinesTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("STKLINE"))
{
    setWindowTitle(QStringLiteral("Selecting items for stock take."));
    RadioGroup1 = addRadioGroup(body(), QStringLiteral("  Items to select  "), QStringLiteral("RadioGroup1"),
                                {QStringLiteral("All"), QStringLiteral("By line")});
    LineGroup = addGroup(QStringLiteral("  Stock line selection  "), QStringLiteral("LineGroup"));
    auto *row = addRow(boxOf(LineGroup));
    LineCodeEdit = addEdit(row, QStringLiteral("Line code :"), QStringLiteral("LineCodeEdit"));
    LineCodeEdit->setMaxLength(20);
    LineBtn = addButton(row, QStringLiteral("..."), QStringLiteral("LineBtn"), [this] { LineBtnClick(); });
    DBNavigator1 = addNavigator(row, QStringLiteral("DBNavigator1"));
    DBNavigator1->setTable(&LinesTable);
    DBNavigator1->setButtons(ui::Navigator::moves());
    LineDescLabel = addLabel(boxOf(LineGroup), QString(), QStringLiteral("LineDescLabel"));
    highlightOnFocus({LineCodeEdit});

    auto *buttons = addRow();
    buttons->addStretch();
    CreateBtn = addButton(buttons, QStringLiteral("Create"), QStringLiteral("CreateBtn"), [this] { CreateBtnClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    connect(RadioGroup1, &ui::RadioGroup::itemIndexChanged, this, [this](int index) { choiceChanged(index); });
    connect(LineCodeEdit, &QLineEdit::textChanged, this, [this](const QString &code) { lineCodeChanged(code); });
    // Moving through the lines writes the code only while "By line" is chosen, so the scrolling
    // formShow does while opening the table cannot put a code into the hidden field.
    connect(&LinesTable, &db::Table::afterScroll, this, [this] {
        if (RadioGroup1->itemIndex() == 1 && !LinesTable.isEmpty())
            LineCodeEdit->setText(LinesTable.str(QStringLiteral("CNTRLCODE")).trimmed());
    });
}

void TStockTakeSelectionForm::formShow()
{
    setWindowTitle(QStringLiteral("Selecting items for stock take.")
                   + data::companyName(LinesTable.database(), iCoyCode).value_or(QString()));
    LinesTable.setIndexName(QStringLiteral("COYCODE"));
    // The range on the COYCODE index keeps the navigator within this company's lines.
    LinesTable.setRange(iCoyCode);
    LinesTable.open();
    LinesTable.first();
    RadioGroup1->setItemIndex(0);
    // Called directly so that the group is hidden even if setting index 0 changes nothing and
    // sends no signal.
    choiceChanged(0);
}

// Switching to "By line" replaces whatever the edit held with the code of the table's current row;
// with no lines, the text stays as it was.
void TStockTakeSelectionForm::choiceChanged(int index)
{
    const bool byLine = index == 1;
    LineGroup->setVisible(byLine);
    if (byLine && LinesTable.isOpen() && !LinesTable.isEmpty())
        LineCodeEdit->setText(LinesTable.str(QStringLiteral("CNTRLCODE")).trimmed());
}

// Looks the code up with its own statement instead of moving LinesTable, so typing leaves the
// navigator's position alone. The code is trimmed first, and where a code occurs twice the row
// with the lowest rowid gives the description.
void TStockTakeSelectionForm::lineCodeChanged(const QString &code)
{
    if (code.trimmed().isEmpty()) {
        LineDescLabel->clear();
        return;
    }
    const auto line = db::selectRow(
        LinesTable.database(),
        QStringLiteral("SELECT STKDESC FROM STKLINE WHERE COYCODE = :iCoyCode AND CNTRLCODE = :sCode ORDER BY rowid LIMIT 1"),
        {{QStringLiteral("iCoyCode"), iCoyCode}, {QStringLiteral("sCode"), code.trimmed()}});
    LineDescLabel->setText(line ? line->value(QStringLiteral("STKDESC")).toString().trimmed()
                                : QStringLiteral("Stock line code not found."));
}

// The result is read from the picker after it closes, while it is still on the stack; any answer
// other than mrOk leaves the code unchanged.
void TStockTakeSelectionForm::LineBtnClick()
{
    TStockLineForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.SelectBtn->setEnabled(true);
    if (ui::runModal(&picker) == ui::mrOk)
        LineCodeEdit->setText(picker.sCodeHolder);
}

void TStockTakeSelectionForm::CreateBtnClick()
{
    stock::StockTakeLoad load;
    load.byLine = RadioGroup1->itemIndex() == 1;
    // The text is passed on as typed, even for "All"; byLine tells the two cases apart.
    load.lineCode = LineCodeEdit->text();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const data::Outcome outcome = stock::loadStockTake(LinesTable.database(), iCoyCode, load);
    // Override cursors stack, so this must match the set above, and it comes before the messages
    // so that they don't appear under a wait cursor.
    QGuiApplication::restoreOverrideCursor();
    if (stock::told(outcome))
        ui::information(stock::takeCreatedText());
}
