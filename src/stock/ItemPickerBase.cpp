/*
 * Runs the shared part of a stock item picker. A derived class builds its window from the add
 * functions and then calls showList(), which turns the current filter and direction into a
 * statement and opens it in ItemsQuery. The grid, the Image button and the Select, Image and Print
 * actions work on that one query, so moving its row changes what they act on. Select copies its
 * result into public fields before closing, for the opener to read afterwards.
 */
#include "ItemPickerBase.h"

#include "ItemPicture.h"

#include "data/CompanyName.h"
#include "data/StockKeys.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"

namespace stock {

ItemPickerBase::ItemPickerBase(QWidget *parent)
    : ui::Form(parent), ItemsQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setBackground(ui::colours::wheat());
    connect(&ItemsQuery, &db::Query::afterScroll, this, [this] { rowMoved(); });
}

ItemPickerBase::~ItemPickerBase() = default;

QLineEdit *ItemPickerBase::addSearchBox(QLayout *into, const QString &caption, const QString &name)
{
    QLineEdit *box = addEdit(into, caption, name);
    box->setMaxLength(30);
    highlightOnFocus({box});
    return box;
}

void ItemPickerBase::addList(QLayout *into)
{
    DBGrid1 = addGrid(into, QStringLiteral("DBGrid1"));
    DBGrid1->setQuery(&ItemsQuery);
    // Discontinued is tested before low stock and so wins over it, and an ITEMWARN of 0 means no
    // warning level. With a level of 5, an item with 5 in stock is red and one with 6 is money
    // green. The foreground function below repeats these tests and must change along with them, or
    // text and background would no longer match.
    DBGrid1->setRowBackground([](const ui::RowView &row) {
        if (row.integer(QStringLiteral("MATACTIVE")) == 0)
            return discontinuedColour();
        const double warn = row.num(QStringLiteral("ITEMWARN"));
        if (warn != 0 && row.num(QStringLiteral("NOITEMS")) <= warn)
            return warningColour();
        return ui::colours::moneyGreen();
    });
    DBGrid1->setRowForeground([](const ui::RowView &row) {
        if (row.integer(QStringLiteral("MATACTIVE")) == 0)
            return QColor(Qt::black);
        const double warn = row.num(QStringLiteral("ITEMWARN"));
        if (warn != 0 && row.num(QStringLiteral("NOITEMS")) <= warn)
            return QColor(Qt::white);
        return QColor(Qt::black);
    });
    DBGrid1->setSelectedRowColours([](const ui::RowView &row) {
        if (row.integer(QStringLiteral("MATACTIVE")) == 0)
            return ui::Grid::RowColours{discontinuedColour(), QColor(Qt::black)};
        return ui::Grid::RowColours{};
    });
}

// Needs addList() to have run first: the double click is attached to DBGrid1, which is null until
// then.
void ItemPickerBase::addButtons(QLayout *into)
{
    SelectButton = addButton(into, QStringLiteral("Select"), QStringLiteral("SelectButton"), [this] { SelectButtonClick(); });
    ExitBtn = addButton(into, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    ImageBtn = addButton(into, QStringLiteral("Image"), QStringLiteral("ImageBtn"), [this] { ImageBtnClick(); });
    ImageBtn->setToolTip(QStringLiteral("View/link image to selected item"));
    ImageBtn->setVisible(false);
    PrintBtn = addButton(into, QStringLiteral("Print list"), QStringLiteral("PrintBtn"), [this] { PrintBtnClick(); });
    DBGrid1->pressOnDoubleClick(SelectButton);
}

// Reads iCoyCode for the caption, so the opener must have set it by now; without a company name
// the caption stays as it was.
void ItemPickerBase::startPicker()
{
    if (const auto name = data::companyName(ItemsQuery.database(), iCoyCode))
        setWindowTitle(QStringLiteral("Stock list for:  ") + *name);
    CodeHolder.clear();
    sAltCodeHolder.clear();
    bSelected = false;
    sSortOrder = QStringLiteral("DESC");
}

bool ItemPickerBase::showList(PickerList list, const QString &typed)
{
    m_list = list;
    const PickerQuery q = pickerQuery(filter(), list, typed, ascending());
    ItemsQuery.setSql(q.sql);
    // Lists differ in their parameters, so the previous list's values are dropped before the new
    // ones are bound.
    ItemsQuery.clearBindings();
    for (auto it = q.params.constBegin(); it != q.params.constEnd(); ++it)
        ItemsQuery.bind(it.key(), it.value());
    // A failed statement returns false just as an empty list does; the caller cannot tell them
    // apart by the result, but the user has already seen the error.
    if (!ItemsQuery.open()) {
        ui::error(ItemsQuery.lastError().cause());
        return false;
    }
    rowMoved();
    return !ItemsQuery.isEmpty();
}

void ItemPickerBase::titleClicked(int column, bool sorts)
{
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        DBGrid1->column(c).boldTitle(sorts && c == column);
    // The flip happens on sorting and non-sorting titles alike and counts for the next list run:
    // from the opening DESC, the first click gives ASC.
    sSortOrder = ascending() ? QStringLiteral("DESC") : QStringLiteral("ASC");
}

void ItemPickerBase::rowMoved()
{
    const bool hasPicture = ItemsQuery.isOpen() && !ItemsQuery.isEmpty()
                            && !ItemsQuery.str(QStringLiteral("IMAGELOC")).trimmed().isEmpty();
    // The button is still null if a row signal arrives before addButtons() has run.
    if (ImageBtn)
        ImageBtn->setVisible(hasPicture);
}

void ItemPickerBase::SelectButtonClick()
{
    if (!ItemsQuery.isOpen() || ItemsQuery.isEmpty())
        return;
    // Declining the question leaves the picker open and its results untouched.
    if (ItemsQuery.integer(QStringLiteral("MATACTIVE")) == 0 && !ui::confirm(discontinuedQuestion(), 1))
        return;
    bSelected = true;
    CodeHolder = ItemsQuery.str(QStringLiteral("MATCODE")).trimmed();
    sAltCodeHolder = ItemsQuery.str(QStringLiteral("SRCHNAME")).trimmed();
    close();
}

void ItemPickerBase::ImageBtnClick()
{
    if (!ItemsQuery.isOpen() || ItemsQuery.isEmpty())
        return;
    const QString matCode = ItemsQuery.str(QStringLiteral("MATCODE")).trimmed();
    TItemImageForm picture(this);
    picture.setWindowTitle(QStringLiteral("Picture of stock item:  ") + matCode);
    picture.sDataPath = ItemsQuery.str(QStringLiteral("IMAGELOC")).trimmed();
    picture.sIniLoc = TItemImageForm::imagesFolder(ItemsQuery.database());
    picture.sMatCodeCoy = data::stockItemKey(matCode, iCoyCode);
    ui::runModal(&picture);
}

void ItemPickerBase::PrintBtnClick()
{
    if (!ItemsQuery.isOpen() || ItemsQuery.isEmpty())
        return;
    // The report must begin at the first row, wherever the user had scrolled to; this moves the
    // picker's own query.
    ItemsQuery.first();
    printList();
}

}  // namespace stock
