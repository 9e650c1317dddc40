/*
 * Lets the user find a stock item among all the company's items or within one active stock line.
 * The searches, ticks and title clicks call showList, which works with what filter() gives:
 * company, supplier, non-stock tick, line mode and m_activeLine. The active line can be typed,
 * stepped to with the navigator or picked in a dialog; all three go through the text of
 * LineCodeEdit, whose change handler looks the line up and relists. The opener sets iCoyCode and
 * sSuppCode before the form is shown, since formShow opens the lines table for that company and
 * makes the first list.
 */
#include "ItemListByLine.h"

#include "ItemListReport.h"
#include "StockLineRecords.h"
#include "StockLinePicker.h"

#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QFormLayout>
#include <QHBoxLayout>

using stock::PickerList;

namespace {

// The columns that order the list when their title is clicked.
constexpr int kCodeColumn = 0;
// These are positions in the order of the constructor's addColumn calls, counted from 0. "Bar
// code" sits at 1 and does not sort, which is why the numbers jump from 0 to 2.
constexpr int kSupplierColumn = 2;
constexpr int kGroupColumn = 3;
constexpr int kDescColumn = 4;

}  // namespace

TListDisCodesForm::TListDisCodesForm(QWidget *parent)
    : stock::ItemPickerBase(parent), LinesTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("STKLINE"))
{
    setWindowTitle(QStringLiteral("Stock list"));
    setHelpContext(10, help::Book::Stock);
    resize(960, 600);

    auto *top = addRow();
    auto *searches = addFields(top);
    DescSrchEdit = addSearchBox(searches, QStringLiteral("Search description : "), QStringLiteral("DescSrchEdit"));
    GroupSrchEdit = addSearchBox(searches, QStringLiteral("Search Group :"), QStringLiteral("GroupSrchEdit"));
    CodeSrchEdit = addSearchBox(searches, QStringLiteral("Search code :"), QStringLiteral("CodeSrchEdit"));
    AltCodeEdit = addSearchBox(searches, QStringLiteral("Alternate code :"), QStringLiteral("AltCodeEdit"));
    auto *side = new QVBoxLayout;
    top->addLayout(side);
    AllItemsCheck = addCheck(side, QStringLiteral("Display all items"), QStringLiteral("AllItemsCheck"));
    NonStockCheck = addCheck(side, QStringLiteral("Display non-stock items only"), QStringLiteral("NonStockCheck"));
    ActiveLineGroup = addGroup(QStringLiteral("  Active Line  "), QStringLiteral("ActiveLineGroup"), side);
    QVBoxLayout *lineBox = boxOf(ActiveLineGroup);
    auto *lineRow = addRow(lineBox);
    LineCodeEdit = addEdit(lineRow, QStringLiteral("Code :"), QStringLiteral("LineCodeEdit"));
    LineCodeEdit->setMaxLength(20);
    LinePickBtn = addButton(lineRow, QStringLiteral("..."), QStringLiteral("LinePickBtn"), [this] { LinePickBtnClick(); });
    LinePickBtn->setFixedWidth(32);
    LinePickBtn->setToolTip(QStringLiteral("Select a stock line"));
    LineNavigator = addNavigator(lineRow, QStringLiteral("LineNavigator"));
    LineNavigator->setTable(&LinesTable);
    LineDescLabel = addLabel(lineBox, {}, QStringLiteral("LineDescLabel"));
    // Room for the not-found text is reserved from the start, so the label does not have to widen
    // when a code being typed matches no line.
    LineDescLabel->setMinimumWidth(LineDescLabel->fontMetrics().horizontalAdvance(lineNotFoundText()) + 12);
    side->addStretch();
    top->addStretch();
    highlightOnFocus({LineCodeEdit});

    addList(body());
    DBGrid1->addColumn(QStringLiteral("Stock code"), QStringLiteral("MATCODE")).width(110).minWidth(100).widening();
    DBGrid1->addColumn(QStringLiteral("Bar code"), QStringLiteral("BARCODE")).width(110).minWidth(100).widening();
    DBGrid1->addColumn(QStringLiteral("Supplier"), QStringLiteral("SUPPCODE")).width(80);
    DBGrid1->addColumn(QStringLiteral("Group"), QStringLiteral("STKGROUP")).width(80);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("MATDESC")).width(240).minWidth(220).widening();
    DBGrid1->addColumn(QStringLiteral("Price "), QStringLiteral("MATPRICE")).mask(QStringLiteral("0.00")).width(80);
    DBGrid1->addColumn(QStringLiteral("In stock"), QStringLiteral("NOITEMS")).mask(QStringLiteral("0.00")).width(80);
    DBGrid1->addColumn(QStringLiteral("Alternate code"), QStringLiteral("SRCHNAME")).width(110);
    DBGrid1->onTitleClick([this](int column, bool) { titleClick(column); });

    auto *buttons = addRow();
    buttons->addStretch();
    addButtons(buttons);

    connect(DescSrchEdit, &QLineEdit::textChanged, this, [this] { descriptionChanged(); });
    // Emptying this box, like the alternate code box, goes back through lineRefresh, so the tick
    // and the active line still apply.
    connect(GroupSrchEdit, &QLineEdit::textChanged, this, [this] {
        if (GroupSrchEdit->text().trimmed().isEmpty())
            lineRefresh();
        else
            showList(PickerList::Group, GroupSrchEdit->text());
    });
    connect(CodeSrchEdit, &QLineEdit::textChanged, this, [this] { codeChanged(); });
    connect(AltCodeEdit, &QLineEdit::textChanged, this, [this] {
        if (AltCodeEdit->text().trimmed().isEmpty())
            lineRefresh();
        else
            showList(PickerList::AltCode, AltCodeEdit->text());
    });
    connect(AllItemsCheck, &QCheckBox::toggled, this, [this] { modeChanged(); });
    connect(NonStockCheck, &QCheckBox::toggled, this, [this] { lineRefresh(); });
    connect(LineCodeEdit, &QLineEdit::textChanged, this, [this] { lineCodeChanged(); });
    // The navigator has already moved LinesTable; copying its code into the box fires textChanged,
    // and lineCodeChanged does the rest. With no lines there is no record to read.
    connect(LineNavigator, &ui::Navigator::clicked, this, [this] {
        if (!LinesTable.isEmpty())
            LineCodeEdit->setText(LinesTable.str(QStringLiteral("CNTRLCODE")).trimmed());
    });
}

void TListDisCodesForm::formShow()
{
    startPicker();
    {
        // Blocked because the tick would otherwise run modeChanged and ask for a list before the
        // lines table is open. The line group is therefore hidden by hand below.
        const QSignalBlocker quiet(AllItemsCheck);
        AllItemsCheck->setChecked(true);
    }
    ActiveLineGroup->setVisible(false);
    // The range is on the company number, so the index led by it has to be chosen first.
    // Afterwards the navigator steps through this company's lines only.
    LinesTable.setIndexName(QStringLiteral("COYCODE"));
    LinesTable.setRange(iCoyCode);
    LinesTable.open();
    LinesTable.first();
    m_activeLine.clear();
    {
        // The first line becomes the active one without listing yet; the full list follows.
        const QSignalBlocker quiet(LineCodeEdit);
        LineCodeEdit->setText(LinesTable.isEmpty() ? QString() : LinesTable.str(QStringLiteral("CNTRLCODE")).trimmed());
    }
    if (!LinesTable.isEmpty()) {
        // With the box's signal blocked, lineCodeChanged does not run, so the active line and its
        // description are set here instead.
        m_activeLine = LineCodeEdit->text();
        LineDescLabel->setText(LinesTable.str(QStringLiteral("STKDESC")));
    } else {
        LineDescLabel->setText(noLinesText());
    }
    showList(PickerList::Full);
}

stock::PickerFilter TListDisCodesForm::filter() const
{
    stock::PickerFilter f;
    f.coyCode = iCoyCode;
    f.suppCode = sSuppCode;
    f.nonStockOnly = NonStockCheck->isChecked();
    // Line mode is the opposite of the "Display all items" tick.
    f.lineMode = !AllItemsCheck->isChecked();
    // The last line that was found, not the text in the box, so a half-typed code does not disturb
    // the lists made meanwhile.
    f.lineCode = m_activeLine;
    return f;
}

void TListDisCodesForm::lineRefresh() { showList(PickerList::LineRefresh); }

void TListDisCodesForm::modeChanged()
{
    // The line controls show only while a single line is listed; the active line is kept while
    // they are hidden.
    ActiveLineGroup->setVisible(!AllItemsCheck->isChecked());
    lineRefresh();
}

// Runs at each change of the box, whether typed, navigated or picked. Only a code that is found
// becomes the active line. With A1 active and B12 being typed, "B" and "B1", if no such lines
// exist, change just the label and A1's items stay listed; "B12" then takes over.
void TListDisCodesForm::lineCodeChanged()
{
    const QString code = LineCodeEdit->text().trimmed();
    if (code.isEmpty()) {
        LineDescLabel->clear();
        return;
    }
    const db::Database db = LinesTable.database();
    const std::optional<stock::StockLine> line = stock::findStockLine(db, iCoyCode, code);
    if (!line) {
        // Tells a mistyped code apart from a company that has no lines at all.
        LineDescLabel->setText(stock::companyHasStockLines(db, iCoyCode) ? lineNotFoundText() : noLinesText());
        return;
    }
    LineDescLabel->setText(line->desc);
    // Brings the navigator's table to the line typed or picked, so its next step starts from
    // there. When the navigator made the change the record already matches and no move is made.
    if (LinesTable.recNo() != line->recNo)
        LinesTable.gotoRecNo(line->recNo);
    // Coming back to the active line, for example after deleting a letter and typing it again,
    // does not list anew.
    if (line->code == m_activeLine)
        return;
    m_activeLine = line->code;
    lineRefresh();
}

void TListDisCodesForm::descriptionChanged()
{
    if (DescSrchEdit->text().trimmed().isEmpty()) {
        lineRefresh();
        return;
    }
    const bool found = showList(PickerList::Description, DescSrchEdit->text());
    // Said at the box while the user types, so the letters after it still reach it.
    if (!found && AllItemsCheck->isChecked() && !sSuppCode.trimmed().isEmpty()) {
        ui::beep(1);
        ui::hint(DescSrchEdit, noSupplierItemsText());
    }
}

void TListDisCodesForm::codeChanged()
{
    const QString typed = CodeSrchEdit->text();
    if (typed.trimmed().isEmpty()) {
        // Unlike the other search boxes, an emptied code box asks for the full list rather than a
        // line refresh.
        showList(PickerList::Full);
        return;
    }
    // The stock code is tried first and the bar code only when it finds nothing, so one box serves
    // both. Text that matches a stock code never reaches the bar codes.
    if (!showList(PickerList::Code, typed))
        showList(PickerList::BarCode, typed);
}

void TListDisCodesForm::titleClick(int column)
{
    const bool sorts = column == kCodeColumn || column == kSupplierColumn || column == kGroupColumn
                       || column == kDescColumn;
    // Called before the list is made, and for titles that do not sort as well; those then fall to
    // the default case and no list is asked for.
    titleClicked(column, sorts);
    switch (column) {
    case kCodeColumn:
        showList(PickerList::ByCode);
        break;
    case kSupplierColumn:
        showList(PickerList::BySupplier);
        break;
    case kGroupColumn:
        showList(PickerList::ByGroup);
        break;
    case kDescColumn:
        showList(PickerList::ByDescription);
        break;
    default:
        break;
    }
}

void TListDisCodesForm::LinePickBtnClick()
{
    TStockLineForm lines(this);
    lines.iCoyCode = iCoyCode;
    lines.SelectBtn->setEnabled(true);
    // Setting the text lets lineCodeChanged do the lookup and the listing. Picking the code
    // already in the box changes nothing, as Qt sends no textChanged for equal text, and leaving
    // the dialog without mrOk keeps the line.
    if (ui::runModal(&lines) == ui::mrOk)
        LineCodeEdit->setText(lines.sCodeHolder);
}

void TListDisCodesForm::printList()
{
    TStockDisListRptForm rpt;
    // The report gets the picker's own ItemsQuery instead of building a query from the filter.
    rpt.print(ItemsQuery, this);
}
