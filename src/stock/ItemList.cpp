/*
 * Lets the user find a stock item in one flat list, on top of the picker base that owns the grid
 * and its query. Typing in a search box, ticking the non-stock box or clicking a sorting title
 * ends in showList with the kind of list wanted, and filter() supplies the company, supplier and
 * tick. The opener sets iCoyCode and sSuppCode before the form is shown, because formShow lists at
 * once.
 */
#include "ItemList.h"

#include "ItemListReport.h"

#include "platform/ui/Grid.h"

#include <QHBoxLayout>

using stock::PickerList;

namespace {

// The columns that order the list when their title is clicked.
constexpr int kCodeColumn = 2;
// Positions count from 0 in the order the constructor adds the columns, so "Stock Code", added
// third, is 2. Moving a column there means changing these numbers.
constexpr int kDescColumn = 3;

}  // namespace

TListMatCodesForm::TListMatCodesForm(QWidget *parent) : stock::ItemPickerBase(parent)
{
    setWindowTitle(QStringLiteral("Stock list"));
    setHelpContext(0, help::Book::Stock);
    resize(900, 560);

    auto *searches = addRow();
    DescSrchEdit = addSearchBox(searches, QStringLiteral("Search description : "), QStringLiteral("DescSrchEdit"));
    AltCodeEdit = addSearchBox(searches, QStringLiteral("Alternate code: "), QStringLiteral("AltCodeEdit"));
    NonStockCheck = addCheck(searches, QStringLiteral("Display non-stock items only"), QStringLiteral("NonStockCheck"));
    searches->addStretch();

    addList(body());
    DBGrid1->addColumn(QStringLiteral("Bar code"), QStringLiteral("BARCODE")).width(110).minWidth(100).widening();
    DBGrid1->addColumn(QStringLiteral("Supplier"), QStringLiteral("SUPPCODE")).width(80);
    DBGrid1->addColumn(QStringLiteral("Stock Code"), QStringLiteral("MATCODE")).width(110).minWidth(100).widening();
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("MATDESC")).width(240).minWidth(220).widening();
    DBGrid1->addColumn(QStringLiteral("Price "), QStringLiteral("MATPRICE")).mask(QStringLiteral("0.00")).width(80);
    DBGrid1->addColumn(QStringLiteral("Items in stock"), QStringLiteral("NOITEMS")).mask(QStringLiteral("0.00")).width(90);
    DBGrid1->addColumn(QStringLiteral("Alternate code"), QStringLiteral("SRCHNAME")).width(110);
    DBGrid1->onTitleClick([this](int column, bool) { titleClick(column); });

    auto *buttons = addRow();
    buttons->addStretch();
    addButtons(buttons);

    connect(DescSrchEdit, &QLineEdit::textChanged, this,
            [this] { searchChanged(PickerList::Description, DescSrchEdit); });
    connect(AltCodeEdit, &QLineEdit::textChanged, this, [this] { searchChanged(PickerList::AltCode, AltCodeEdit); });
    connect(NonStockCheck, &QCheckBox::toggled, this, [this] { showList(PickerList::Full); });
}

void TListMatCodesForm::formShow()
{
    startPicker();
    // An empty list is explained only when the opener named a supplier.
    if (!showList(PickerList::Full) && !sSuppCode.trimmed().isEmpty())
        ui::showMessage(noSupplierItemsText(), 2);
}

stock::PickerFilter TListMatCodesForm::filter() const
{
    stock::PickerFilter f;
    f.coyCode = iCoyCode;
    f.suppCode = sSuppCode;
    // Read from the box at the time of the call, so the tick needs no copy kept in step.
    f.nonStockOnly = NonStockCheck->isChecked();
    return f;
}

void TListMatCodesForm::searchChanged(PickerList list, QLineEdit *box)
{
    // Only the test is trimmed: a box of spaces brings back the full list, while other text is
    // searched with its spaces as typed.
    if (box->text().trimmed().isEmpty())
        showList(PickerList::Full);
    else
        showList(list, box->text());
}

void TListMatCodesForm::titleClick(int column)
{
    const bool sorts = column == kCodeColumn || column == kDescColumn;
    // Told of each click, also on a column that does not sort: "Price " is column 4, so sorts is
    // false and no new list is asked for.
    titleClicked(column, sorts);
    if (column == kCodeColumn)
        showList(PickerList::ByCode);
    else if (column == kDescColumn)
        showList(PickerList::ByDescription);
}

void TListMatCodesForm::printList()
{
    TStockAllListRptForm rpt;
    rpt.print(ItemsQuery, this);
}
