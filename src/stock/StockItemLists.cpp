/*
 * Four pick lists share a base form that builds the grid, navigator, search box and buttons and
 * hands one item code back through a member. The first activation and each accepted change of the
 * search text call the subclass's runList. Three subclasses build their query through openItems,
 * while the lay-by list opens its own and adds cached look-ups for the customer name and the
 * discontinued mark. Select, or a double click on the grid, ends in selectCurrent, which stores
 * the code before the form closes. Grid, navigator and currentCode share ListQuery, and iCoyCode
 * must be set before the first activation.
 */
#include "StockItemLists.h"

#include "PointOfSale.h"

#include "data/CompanyKeys.h"
#include "data/CompanyName.h"

#include "platform/db/RowAccess.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QHeaderView>

namespace stock {

// Subclass constructors run after this one and add their own columns. The callbacks set up here
// reach the pure virtual runList and selectCurrent, so neither may be called directly from this
// constructor, when the subclass part does not exist yet.
ItemListForm::ItemListForm(QWidget *parent, const QString &searchCaption, const QString &exitCaption)
    : ui::Form(parent), ListQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowFlag(Qt::WindowCloseButtonHint, false);  // the buttons end it
    resize(760, 480);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->setQuery(&ListQuery);
    auto *bottom = addRow();
    DBNavigator1 = addNavigator(bottom, QStringLiteral("DBNavigator1"));
    DBNavigator1->setButtons(ui::Navigator::moves());
    DBNavigator1->setQuery(&ListQuery);
    SearchEdit = addEdit(bottom, searchCaption, QStringLiteral("SearchEdit"));
    SearchEdit->setMaxLength(40);
    highlightOnFocus({SearchEdit});
    bottom->addStretch();
    SelectBtn = addButton(bottom, QStringLiteral("Select"), QStringLiteral("SelectBtn"), [this] {
        // selectCurrent reads the current row without a test of its own, so an unopened or empty
        // list has to stop here. A double click presses the same button and meets the same test.
        if (ListQuery.isOpen() && !ListQuery.isEmpty())
            selectCurrent();
    });
    ExitBtn = addButton(bottom, exitCaption, QStringLiteral("ExitBtn"), [this] { close(); });
    DBGrid1->pressOnDoubleClick(SelectBtn);
    connect(SearchEdit, &QLineEdit::textChanged, this, [this](const QString &t) { searchChanged(t); });
}

ItemListForm::~ItemListForm() = default;

void ItemListForm::formActivate(bool first)
{
    // Later activations, such as coming back from another window, leave the rows, the search and
    // the chosen order as they are.
    if (!first)
        return;
    // The title is built here and not in the constructor because the opener sets iCoyCode after
    // construction. An empty prefix keeps the title the subclass has set.
    const QString prefix = captionPrefix();
    if (!prefix.isEmpty())
        setWindowTitle(prefix + data::companyName(ListQuery.database(), iCoyCode).value_or(QString()));
    if (!runList(QString()))
        ui::error(ListQuery.lastError().cause());
}

void ItemListForm::searchChanged(const QString &text)
{
    // Text of blanks only counts as emptied. Where emptiedRestores is false the last result stays
    // on screen, otherwise runList gets an empty text and shows the first list again.
    if (text.trimmed().isEmpty() && !emptiedRestores())
        return;
    if (!runList(text.trimmed()))
        ui::error(ListQuery.lastError().cause());
}

// The condition and the order become part of the SQL text, so callers pass fixed strings there and
// put values in params. The typed text is only ever bound: "tea" becomes the pattern %tea% and
// finds it anywhere in MATDESC.
bool ItemListForm::openItems(const QString &condition, const QVariantMap &params, const QString &typed,
                             const QString &order)
{
    ListQuery.close();
    // A search leaves sDesc bound, and the next statement may have no such parameter, so the old
    // bindings go before the new text is set.
    ListQuery.clearBindings();
    ListQuery.setSql(QStringLiteral("SELECT ROWID AS RECNO, * FROM MATERIALS WHERE COYCODE = :iCoyCode AND ") + condition
                     + (typed.isEmpty() ? QString() : QStringLiteral(" AND UPPER(MATDESC) LIKE UPPER(:sDesc)"))
                     + QStringLiteral(" ORDER BY ") + (order.isEmpty() ? QStringLiteral("ROWID") : order));
    ListQuery.bind(QStringLiteral("iCoyCode"), iCoyCode);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        ListQuery.bind(it.key(), it.value());
    // This test must match the one that adds the LIKE clause above, so that sDesc is bound exactly
    // when the SQL names it.
    if (!typed.isEmpty())
        ListQuery.bind(QStringLiteral("sDesc"), QStringLiteral("%") + typed + QStringLiteral("%"));
    return ListQuery.open();
}

// Reads MATCODE from the current row, so the lay-by query has to supply a column of that name too.
QString ItemListForm::currentCode() const { return ListQuery.str(QStringLiteral("MATCODE")).trimmed(); }

}  // namespace stock

// ---- no buy price

TNoBuyPriceForm::TNoBuyPriceForm(QWidget *parent) : ItemListForm(parent, QStringLiteral("Search by description :"), QStringLiteral("Exit"))
{
    // The bold title marks the sorted column and matches the starting m_order, MATCODE DESC.
    DBGrid1->addColumn(QStringLiteral("Code"), QStringLiteral("MATCODE")).width(120).boldTitle();
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("MATDESC")).width(320).widening();
    DBGrid1->addColumn(QStringLiteral("Items in Stock"), QStringLiteral("NOITEMS")).width(90);
    DBGrid1->addColumn(QStringLiteral("Retail Price"), QStringLiteral("MATPRICE")).mask(QStringLiteral("0.00")).width(90);
    DBGrid1->horizontalHeader()->setCursor(Qt::PointingHandCursor);
    // The direction the grid reports is ignored, because the form keeps its own in sSortOrder.
    DBGrid1->onTitleClick([this](int column, bool) { titleClicked(column); });
}

bool TNoBuyPriceForm::runList(const QString &typed)
{
    // A title click flips sSortOrder before using it, so setting DESC here makes the first title
    // sort after a search ascending.
    if (!typed.isEmpty())
        sSortOrder = QStringLiteral("DESC");
    // A search lists in table order; the first list in the order of the titles.
    return openItems(QStringLiteral("MATBUY = :dBuyPrice"), {{QStringLiteral("dBuyPrice"), 0.0}}, typed,
                     typed.isEmpty() ? m_order : QString());
}

void TNoBuyPriceForm::titleClicked(int column)
{
    // Both titles share one direction: from the initial DESC, a click on "Code" sorts ascending
    // and a following click on "Description" sorts descending.
    sSortOrder = sSortOrder == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
    if (column > 1)
        return;
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        DBGrid1->column(c).boldTitle(c == column);
    // Kept in m_order so that emptying the search box later brings the list back in this order.
    m_order = (column == 0 ? QStringLiteral("MATCODE ") : QStringLiteral("MATDESC ")) + sSortOrder;
    // The search text is passed along, so a title click sorts the found rows and does not drop the
    // filter. This goes past runList, which would put a search back in table order.
    if (!openItems(QStringLiteral("MATBUY = :dBuyPrice"), {{QStringLiteral("dBuyPrice"), 0.0}},
                   SearchEdit->text().trimmed(), m_order))
        ui::error(ListQuery.lastError().cause());
}

void TNoBuyPriceForm::selectCurrent()
{
    // sCode is set only here, so it is still empty when a new form is left by Exit.
    sCode = currentCode();
    close();
}

// ---- two or fewer in stock

TStockBelowZeroForm::TStockBelowZeroForm(QWidget *parent)
    : ItemListForm(parent, QStringLiteral("Search by description :"), QStringLiteral("Exit"))
{
    DBGrid1->addColumn(QStringLiteral("Code"), QStringLiteral("MATCODE")).width(120);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("MATDESC")).width(380).widening();
    DBGrid1->addColumn(QStringLiteral("Items in Stock"), QStringLiteral("NOITEMS")).width(90);
}

bool TStockBelowZeroForm::runList(const QString &typed)
{
    // The limit is inclusive: levels of 2 and -1 are listed, 3 is not. A search keeps the same
    // code order, unlike the list of items with no buy price.
    return openItems(QStringLiteral("NOITEMS <= :dNoItems"), {{QStringLiteral("dNoItems"), 2.0}}, typed,
                     QStringLiteral("MATCODE DESC"));
}

void TStockBelowZeroForm::selectCurrent()
{
    sCode = currentCode();
    close();
}

// ---- on special

TListSaleItemsForm::TListSaleItemsForm(QWidget *parent)
    : ItemListForm(parent, QStringLiteral("Search description : "), QStringLiteral("Exit"))
{
    resize(900, 480);
    DBGrid1->addColumn(QStringLiteral("Code"), QStringLiteral("MATCODE")).width(110);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("MATDESC")).width(260).widening();
    DBGrid1->addColumn(QStringLiteral("Price "), QStringLiteral("MATPRICE")).mask(QStringLiteral("0.00")).width(70);
    DBGrid1->addColumn(QStringLiteral("Items in stock"), QStringLiteral("NOITEMS")).width(85);
    // The terms of the special sit in columns whose names do not suggest it: ITEMDATE holds its
    // start, MATNUM the percentage and ITEMLIFE the flat amount.
    DBGrid1->addColumn(QStringLiteral("Special starts"), QStringLiteral("ITEMDATE")).mask(QStringLiteral("dd/mm/yyyy")).width(90);
    DBGrid1->addColumn(QStringLiteral("Percent off"), QStringLiteral("MATNUM")).mask(QStringLiteral("0.00")).width(75);
    DBGrid1->addColumn(QStringLiteral("Flat decrease"), QStringLiteral("ITEMLIFE")).mask(QStringLiteral("0.00")).width(85);
}

bool TListSaleItemsForm::runList(const QString &typed)
{
    // WARNPER = 1 is what marks an item as on special. The code order serves the first list only,
    // since an emptied search box never gets here.
    return openItems(QStringLiteral("WARNPER = :iOnSale"), {{QStringLiteral("iOnSale"), 1}}, typed,
                     typed.isEmpty() ? QStringLiteral("MATCODE") : QString());
}

void TListSaleItemsForm::selectCurrent()
{
    bSelected = true;
    CodeHolder = currentCode();
    closeWith(ui::mrOk);
}

// ---- items on lay-by

TLayBysItemsListForm::TLayBysItemsListForm(QWidget *parent)
    : ItemListForm(parent, QStringLiteral("Search description : "), QStringLiteral("Close"))
{
    setWindowTitle(QStringLiteral("Stock items on lay-by"));
    keepNoPlacement();
    resize(1000, 480);
    // The row carries only the customer's code, so the name is looked up through customerName,
    // which remembers its answers.
    DBGrid1->addComputed(QStringLiteral("Customer name"),
                         [this](const ui::RowView &r) { return customerName(r.str(QStringLiteral("CLICODE")).trimmed()); })
        .width(150);
    DBGrid1->addColumn(QStringLiteral("Stock code"), QStringLiteral("MATCODE")).width(100);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("CONDESC")).width(200).widening();
    DBGrid1->addColumn(QStringLiteral("Pick up date"), QStringLiteral("PICKUP")).mask(QStringLiteral("dd mm yyyy")).width(85);
    DBGrid1->addColumn(QStringLiteral("Amt. Paid"), QStringLiteral("AMTPAID")).mask(QStringLiteral("0.00")).width(70);
    DBGrid1->addColumn(QStringLiteral("Amt. due"), QStringLiteral("AMTDUE")).mask(QStringLiteral("0.00")).width(70);
    DBGrid1->addColumn(QStringLiteral("Date opened"), QStringLiteral("LAYBYDATE")).mask(QStringLiteral("dd mm yyyy")).width(85);
    DBGrid1->addColumn(QStringLiteral("Instructions"), QStringLiteral("INSTR")).width(150);
    DBGrid1->addColumn(QStringLiteral("No. units"), QStringLiteral("UNITS")).mask(QStringLiteral("0.00")).width(65);
    DBGrid1->setRowBackground([this](const ui::RowView &r) {
        return discontinued(r.str(QStringLiteral("MATCODE")).trimmed()) ? QColor(Qt::yellow) : QColor();
    });
}

bool TLayBysItemsListForm::runList(const QString &typed)
{
    const bool opened = stock::openLayByLines(ListQuery, iCoyCode, typed);
    // Without the lay-by tables the list is empty, not an error.
    return opened || !stock::hasLayBys(ListQuery.database());
}

// Serves both the row colour and the question in selectCurrent, so the two agree. Answers are kept
// per code for the life of the form: a change to MATACTIVE while it is open does not show, and
// iCoyCode must not change after the first look-up.
bool TLayBysItemsListForm::discontinued(const QString &matCode) const
{
    const auto known = m_discontinued.constFind(matCode);
    if (known != m_discontinued.constEnd())
        return *known;
    const auto item = db::selectRow(ListQuery.database(),
                                    QStringLiteral("SELECT MATACTIVE FROM MATERIALS WHERE COYCODE = :iCoyCode AND MATCODE = :sMatCode"),
                                    {{QStringLiteral("iCoyCode"), iCoyCode}, {QStringLiteral("sMatCode"), matCode}});
    // A lay-by line whose item has no MATERIALS row counts as not discontinued, and that answer is
    // remembered as well.
    const bool off = item && item->value(QStringLiteral("MATACTIVE")).toLongLong() == 0;
    m_discontinued.insert(matCode, off);
    return off;
}

QString TLayBysItemsListForm::customerName(const QString &cliCode) const
{
    const auto known = m_names.constFind(cliCode);
    if (known != m_names.constEnd())
        return *known;
    // CLIENTS is matched on the company as text, hence companyText, where MATERIALS takes the
    // number. A customer that is not found gives an empty name, which is cached too and not looked
    // up again.
    const auto customer = db::selectRow(
        ListQuery.database(), QStringLiteral("SELECT FULLNAME FROM CLIENTS WHERE COYCODE = :sCoyCode AND CLICODE = :sCliCode"),
        {{QStringLiteral("sCoyCode"), data::companyText(iCoyCode)}, {QStringLiteral("sCliCode"), cliCode}});
    const QString name = customer ? customer->value(QStringLiteral("FULLNAME")).toString().trimmed() : QString();
    m_names.insert(cliCode, name);
    return name;
}

void TLayBysItemsListForm::selectCurrent()
{
    const QString code = currentCode();
    // Declining the question leaves the list open with bSelected and CodeHolder untouched, so
    // another line can be picked.
    if (discontinued(code) && !ui::confirm(discontinuedQuestion(), 1))
        return;
    bSelected = true;
    CodeHolder = code;
    close();
}
