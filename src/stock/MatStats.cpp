/*
 * Shows one stock item together with its order, sale and invoice lines between two dates. Each way
 * of choosing an item ends in showItem, which fills the labels, stores the code in m_code and
 * calls computeGroups; a change of date calls computeGroups directly. computeGroups takes m_code,
 * iCoyCode and the two dates, reopens the list queries and rewrites the totals under them.
 * Scrolling, date changes and searches are ignored until formActivate has opened ItemsQuery and
 * set m_opened, so iCoyCode and sMatCode must be set before the form is first shown.
 */
#include "MatStats.h"

#include "ItemPickers.h"
#include "MatAuditRpt.h"
#include "PointOfSale.h"
#include "StockCard.h"

#include "data/CompanyName.h"

#include "platform/db/RowAccess.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

namespace {

// Shared by the amount columns of the three grids and by the Items column of the sales, so
// quantities there have the same form as money.
const QString kAmount = QStringLiteral("0.00");
const QString kLastDateMask = QStringLiteral("dd mmmm yyyy");

// The trailing space matters, because the callers append their WHERE directly. showItemByCode and
// search both start from this text, so showItem finds the same columns whichever of them read the
// row.
const QString kItemFields = QStringLiteral(
    "SELECT MATCODE, MATDESC, MATACTIVE, NOITEMS, MATPRICE, LAST_SOLD, AUTHOR, PUBLISHER, EDITION FROM MATERIALS ");

// A field that is not in the row gives an empty string, since QVariantMap answers with an invalid
// QVariant, and its label is then blank. The trimming also keeps padding out of the code stored in
// m_code.
QString text(const QVariantMap &row, const char *field) { return row.value(QLatin1String(field)).toString().trimmed(); }

// Gives the three lists alternating rows: odd positions are blue and even ones white. The callback
// captures nothing, so it can outlive this call.
void stripe(ui::Grid *grid)
{
    grid->setRowBackground([](const ui::RowView &row) {
        return row.position() % 2 == 1 ? ui::colours::skyBlue() : QColor(Qt::white);
    });
}

// Rewrites the three labels under a list, captions included, because each label holds caption and
// figure in one text. It does not look at totals.ok; computeGroups reports failures itself after
// all groups are shown.
void showTotals(const stock::CardTotals &totals, QLabel *items, QLabel *value, QLabel *last, const QString &itemsCaption,
                const QString &valueCaption, const QString &lastCaption)
{
    items->setText(itemsCaption + QLatin1Char(' ') + ui::amountText(totals.items));
    value->setText(valueCaption + QLatin1Char(' ') + ui::amountText(totals.value));
    // An invalid date means there is no last date to show, and the caption then stands alone
    // without a trailing space.
    last->setText(lastCaption + (totals.last.isValid() ? QLatin1Char(' ') + ui::formatDate(totals.last, kLastDateMask)
                                                       : QString()));
}

}  // namespace

// The other three queries take their database from ItemsQuery, which works because the header
// declares ItemsQuery before them and members are initialised in declaration order. Moving it
// below them would read it before it is constructed.
TMatStatsForm::TMatStatsForm(QWidget *parent)
    : ui::Form(parent),
      ItemsQuery(db::Database::forAlias(QStringLiteral("KDW"))),
      OrdersQuery(ItemsQuery.database()),
      SalesQuery(ItemsQuery.database()),
      InvoicesQuery(ItemsQuery.database())
{
    setWindowTitle(QStringLiteral("Stock card summary for :  "));
    resize(1040, 680);
    auto *top = addRow();

    QGroupBox *active = addGroup(QStringLiteral(" Active Item  "), QStringLiteral("ActiveGroup"), top);
    auto *fields = addFields(boxOf(active));
    // Adds one caption and value row and returns the value label. captionOut hands back the
    // caption label as well, for a row whose caption depends on the kind of shop.
    auto pair = [&](const QString &caption, const QString &name, QLabel **captionOut = nullptr) {
        auto *label = new QLabel(this);
        label->setObjectName(name);
        auto *cap = new QLabel(caption, this);
        fields->addRow(cap, label);
        if (captionOut)
            *captionOut = cap;
        return label;
    };
    CodeLabel = pair(QStringLiteral("Code :"), QStringLiteral("CodeLabel"));
    DescLabel = pair(QStringLiteral("Description :"), QStringLiteral("DescLabel"), &DescCaption);
    StatusLabel = pair(QStringLiteral("Status :"), QStringLiteral("StatusLabel"));
    InStockLabel = pair(QStringLiteral("In stock :"), QStringLiteral("InStockLabel"));
    ValueLabel = pair(QStringLiteral("Stock value :"), QStringLiteral("ValueLabel"));
    CreatedLabel = addLabel(boxOf(active), QString(), QStringLiteral("CreatedLabel"));
    AuthorLabel = pair(QStringLiteral("Author :"), QStringLiteral("AuthorLabel"));
    PublisherLabel = pair(QStringLiteral("Publisher :"), QStringLiteral("PublisherLabel"));
    EditionLabel = pair(QStringLiteral("Edition : "), QStringLiteral("EditionLabel"));
    // Whole rows are shown or hidden (QFormLayout::setRowVisible): a form layout whose row widgets
    // are hidden one by one lays its rows out wrongly.
    m_bookFields = fields;
    ItemsNavigator = addNavigator(boxOf(active), QStringLiteral("ItemsNavigator"));
    ItemsNavigator->setButtons(ui::Navigator::moves());
    // The navigator moves ItemsQuery and leaves the labels alone; the afterScroll handler
    // connected below shows the item it lands on.
    ItemsNavigator->setQuery(&ItemsQuery);

    QGroupBox *searchGroup = addGroup(QStringLiteral("  Search "), QStringLiteral("SearchGroup"), top);
    auto *searches = addFields(boxOf(searchGroup));
    CodeSrchEdit = new QLineEdit(this);
    CodeSrchEdit->setObjectName(QStringLiteral("CodeSrchEdit"));
    searches->addRow(QStringLiteral("By code:"), CodeSrchEdit);
    DescSrchEdit = new QLineEdit(this);
    DescSrchEdit->setObjectName(QStringLiteral("DescSrchEdit"));
    DescSrchCaption = new QLabel(QStringLiteral("Search by description :"), this);
    searches->addRow(DescSrchCaption, DescSrchEdit);
    AltSrchEdit = new QLineEdit(this);
    AltSrchEdit->setObjectName(QStringLiteral("AltSrchEdit"));
    searches->addRow(QStringLiteral("By alternate code"), AltSrchEdit);
    highlightOnFocus({CodeSrchEdit, DescSrchEdit, AltSrchEdit});
    PickerBtn = addButton(boxOf(searchGroup), QStringLiteral("Select item..."), QStringLiteral("PickerBtn"),
                          [this] { PickerBtnClick(); });
    auto *dates = addRow(boxOf(searchGroup));
    StartDatePicker = addDateEdit(dates, QStringLiteral("Transactions between"), QStringLiteral("StartDatePicker"));
    EndDatePicker = addDateEdit(dates, QStringLiteral("and :"), QStringLiteral("EndDatePicker"));
    dates->addStretch();

    auto *lists = addRow();
    // Builds one list box with its striped grid bound to a query. The grid is returned through a
    // pointer to the member, since the members are not yet set when this runs; box may be null
    // when the caller keeps no pointer to the group.
    auto group = [&](const QString &caption, const QString &name, ui::Grid **grid, db::Query *query, QGroupBox **box) {
        QGroupBox *g = addGroup(caption, name, lists);
        *grid = addGrid(boxOf(g), name + QStringLiteral("Grid"));
        (*grid)->setQuery(query);
        stripe(*grid);
        if (box)
            *box = g;
        return g;
    };
    QGroupBox *orders = group(QStringLiteral("  Orders  "), QStringLiteral("Orders"), &OrdersGrid, &OrdersQuery, nullptr);
    OrdersGrid->setObjectName(QStringLiteral("OrdersGrid"));
    OrdersGrid->addColumn(QStringLiteral("Number"), QStringLiteral("ORDERNO")).width(75);
    OrdersGrid->addColumn(QStringLiteral("Date"), QStringLiteral("ORDDATE")).mask(QStringLiteral("dd/mm/yyyy")).width(80);
    OrdersGrid->addColumn(QStringLiteral("Amount"), QStringLiteral("LINEAMT")).mask(kAmount).width(80);
    OrdersNavigator = addNavigator(boxOf(orders), QStringLiteral("OrdersNavigator"));
    OrdersNavigator->setButtons(ui::Navigator::moves());
    OrdersNavigator->setQuery(&OrdersQuery);
    OrdItemsLabel = addLabel(boxOf(orders), QStringLiteral("Total items :"), QStringLiteral("OrdItemsLabel"));
    OrdValueLabel = addLabel(boxOf(orders), QStringLiteral("Total value :"), QStringLiteral("OrdValueLabel"));
    OrdLastLabel = addLabel(boxOf(orders), QStringLiteral("Last order date :"), QStringLiteral("OrdLastLabel"));

    // This group's box is kept in a member because formActivate may hide it and computeGroups asks
    // whether it is shown.
    group(QStringLiteral("  Sales  "), QStringLiteral("Sales"), &SalesGrid, &SalesQuery, &SalesGroup);
    SalesGroup->setObjectName(QStringLiteral("SalesGroup"));
    SalesGrid->setObjectName(QStringLiteral("SalesGrid"));
    SalesGrid->addColumn(QStringLiteral("Docket No."), QStringLiteral("SLIPNO")).mask(QStringLiteral("0")).width(75);
    SalesGrid->addColumn(QStringLiteral("Date"), QStringLiteral("SALEDATE")).mask(QStringLiteral("dd/mm/yyyy")).width(78);
    SalesGrid->addColumn(QStringLiteral("Items"), QStringLiteral("ITEMS")).mask(kAmount).width(55);
    SalesGrid->addColumn(QStringLiteral("Amount"), QStringLiteral("NETPRICE")).mask(kAmount).width(70);
    SalesItemsLabel = addLabel(boxOf(SalesGroup), QStringLiteral("Total items:"), QStringLiteral("SalesItemsLabel"));
    SalesValueLabel = addLabel(boxOf(SalesGroup), QStringLiteral("Total sales value :"), QStringLiteral("SalesValueLabel"));
    SalesLastLabel = addLabel(boxOf(SalesGroup), QStringLiteral("Last sale date :"), QStringLiteral("SalesLastLabel"));

    QGroupBox *invoiced = group(QStringLiteral("  Invoiced    "), QStringLiteral("Invoiced"), &InvGrid, &InvoicesQuery, nullptr);
    // The helper forms the name from the group's name and would give InvoicedGrid; this line makes
    // it match the member.
    InvGrid->setObjectName(QStringLiteral("InvGrid"));
    InvGrid->addColumn(QStringLiteral("Invoice No."), QStringLiteral("INVOICENO")).width(72);
    InvGrid->addColumn(QStringLiteral("Date"), QStringLiteral("INVDATE")).mask(QStringLiteral("dd/mm/yyyy")).width(78);
    InvGrid->addColumn(QStringLiteral("Amount"), QStringLiteral("LINEAMT")).mask(kAmount).width(62);
    InvGrid->addColumn(QStringLiteral("Client code"), QStringLiteral("CLICODE")).width(72);
    InvItemsLabel = addLabel(boxOf(invoiced), QStringLiteral("Total items :"), QStringLiteral("InvItemsLabel"));
    InvValueLabel = addLabel(boxOf(invoiced), QStringLiteral("Total value :"), QStringLiteral("InvValueLabel"));
    InvLastLabel = addLabel(boxOf(invoiced), QStringLiteral("Last invoice date :"), QStringLiteral("InvLastLabel"));

    auto *buttons = addRow();
    buttons->addStretch();
    AuditBtn = addButton(buttons, QStringLiteral("Audit"), QStringLiteral("AuditBtn"), [this] { AuditBtnClick(); });
    AuditBtn->setToolTip(QStringLiteral("Print/view materials audit report"));
    ExitBtn = addButton(buttons, QStringLiteral("E&xit"), QStringLiteral("ExitBtn"), [this] { close(); });

    // m_opened is still false while formActivate opens the query and goes to its first row, so a
    // scroll raised there shows nothing. Otherwise the first item could be loaded just before the
    // one the opener asked for.
    connect(&ItemsQuery, &db::Query::afterScroll, this, [this] {
        if (m_opened && ItemsQuery.isOpen() && !ItemsQuery.isEmpty())
            showItemByCode(ItemsQuery.str(QStringLiteral("MATCODE")).trimmed());
    });
    connect(StartDatePicker, &ui::DateEdit::dateChanged, this, [this] { computeGroups(); });
    connect(EndDatePicker, &ui::DateEdit::dateChanged, this, [this] { computeGroups(); });
    connect(CodeSrchEdit, &QLineEdit::textChanged, this,
            [this](const QString &t) { search(QStringLiteral("MATCODE"), t.trimmed().toUpper()); });
    connect(DescSrchEdit, &QLineEdit::textChanged, this, [this](const QString &t) { search(QStringLiteral("MATDESC"), t); });
    connect(AltSrchEdit, &QLineEdit::textChanged, this, [this](const QString &t) { search(QStringLiteral("SRCHNAME"), t); });
}

TMatStatsForm::~TMatStatsForm() = default;

void TMatStatsForm::formActivate(bool first)
{
    // Coming back from the audit dialog or the picker keeps the item and the dates.
    if (!first)
        return;
    // The steps below run in a fixed order: the shop's kind and the visible groups, then the
    // dates, then the item. Showing an item computes the groups at once, so all they depend on
    // must be settled first.
    const db::Database db = ItemsQuery.database();
    if (const auto name = data::companyName(db, iCoyCode))
        setWindowTitle(QStringLiteral("Stock card summary for :  ") + *name);
    // When the company has no STKCNTRL row, bIsBooks keeps the value it had before. With a row, a
    // BOOKLIST of 1 turns the book layout on and another value turns it off.
    if (const auto config = db::selectRow(db, QStringLiteral("SELECT BOOKLIST FROM STKCNTRL WHERE COYCODE = :iCoyCode"),
                                          {{QStringLiteral("iCoyCode"), iCoyCode}}))
        bIsBooks = config->value(QStringLiteral("BOOKLIST")).toLongLong() == 1;
    DescCaption->setText(bIsBooks ? QStringLiteral("Title :") : QStringLiteral("Description :"));
    DescSrchCaption->setText(bIsBooks ? QStringLiteral("Search by title ;") : QStringLiteral("Search by description :"));
    for (QLabel *field : {AuthorLabel, PublisherLabel, EditionLabel})
        m_bookFields->setRowVisible(field, bIsBooks);
    // Decided before the first item is shown, because computeGroups skips the sales queries when
    // this group is hidden.
    SalesGroup->setVisible(stock::hasSaleDockets(db));

    // Both blockers last to the end of the function, so setting the dates raises no dateChanged.
    // The new range is first used when the item is shown below.
    const QSignalBlocker blockStart(StartDatePicker), blockEnd(EndDatePicker);
    // The range is counted in days, not in calendar months: opened on 31 March, it starts on 1
    // March.
    StartDatePicker->setDate(QDate::currentDate().addDays(-30));
    EndDatePicker->setDate(QDate::currentDate());

    // Just the code is read for each item, in record order, so the navigator has a light list to
    // step through. showItemByCode fetches the remaining fields of the one item shown.
    ItemsQuery.setSql(QStringLiteral("SELECT MATCODE FROM MATERIALS WHERE COYCODE = :iCoyCode ORDER BY ROWID"));
    ItemsQuery.bind(QStringLiteral("iCoyCode"), iCoyCode);
    // A failed open leaves m_opened false, so later date changes and searches do nothing on this
    // form.
    if (!ItemsQuery.open()) {
        ui::error(unableToOpenText());
        return;
    }
    ItemsQuery.first();
    // Must be set before an item is shown, or computeGroups returns at once and leaves the lists
    // and totals unfilled.
    m_opened = true;
    // An empty code, or one this company does not have, falls back to the first record. In a
    // company without items neither branch shows anything and m_code stays empty.
    if (sMatCode.trimmed().isEmpty() || !showItemByCode(sMatCode.trimmed())) {
        if (!ItemsQuery.isEmpty())
            showItemByCode(ItemsQuery.str(QStringLiteral("MATCODE")).trimmed());
    }
}

// Reads the item afresh and shows it. When there is no such row it returns false and leaves the
// labels and m_code as they were; formActivate uses that answer to choose its fallback.
bool TMatStatsForm::showItemByCode(const QString &code)
{
    const auto item = db::selectRow(ItemsQuery.database(),
                                    kItemFields + QStringLiteral("WHERE COYCODE = :iCoyCode AND MATCODE = :sMatCode"),
                                    {{QStringLiteral("iCoyCode"), iCoyCode}, {QStringLiteral("sMatCode"), code}});
    if (!item)
        return false;
    showItem(*item);
    return true;
}

void TMatStatsForm::showItem(const QVariantMap &item)
{
    // This is the one place where m_code is set. It has to come before computeGroups at the end,
    // which reads the code from here and not from the label.
    m_code = text(item, "MATCODE");
    CodeLabel->setText(m_code);
    DescLabel->setText(text(item, "MATDESC"));
    // Any value other than 1, a missing one included, is shown as discontinued.
    StatusLabel->setText(item.value(QStringLiteral("MATACTIVE")).toLongLong() == 1 ? QStringLiteral("Active")
                                                                                    : QStringLiteral("Discontinued."));
    const double onHand = item.value(QStringLiteral("NOITEMS")).toDouble();
    InStockLabel->setText(ui::formatNumber(onHand, QString()));
    // Quantity on hand times MATPRICE: 12 items at 4.50 show 54.00.
    ValueLabel->setText(ui::amountText(onHand * item.value(QStringLiteral("MATPRICE")).toDouble()));
    const QDate created = item.value(QStringLiteral("LAST_SOLD")).toDate();
    CreatedLabel->setText(created.isValid() ? QStringLiteral("Created on: ") + ui::formatDate(created, ui::shortDateMask())
                                            : QString());
    AuthorLabel->setText(text(item, "AUTHOR"));
    PublisherLabel->setText(text(item, "PUBLISHER"));
    EditionLabel->setText(text(item, "EDITION"));
    computeGroups();
}

void TMatStatsForm::computeGroups()
{
    // Covers a date changed before the list is open, and a company in which no item has been
    // shown.
    if (!m_opened || m_code.isEmpty())
        return;
    const db::Database db = ItemsQuery.database();
    const QDate from = StartDatePicker->date(), to = EndDatePicker->date();
    // Each group is read twice with the same item and range: once as rows for its grid and once as
    // totals. Both must get the same arguments, or the figures would not belong to the lines above
    // them.
    bool opened = stock::openItemOrders(OrdersQuery, iCoyCode, m_code, from, to);
    const stock::CardTotals orders = stock::readOrderTotals(db, iCoyCode, m_code, from, to);
    showTotals(orders, OrdItemsLabel, OrdValueLabel, OrdLastLabel, QStringLiteral("Total items :"),
               QStringLiteral("Total value :"), QStringLiteral("Last order date :"));

    // isVisibleTo asks whether the group was hidden within this form. isVisible would also be
    // false while the form itself is not yet on screen, as may be the case during activation, and
    // the sales would be skipped.
    if (SalesGroup->isVisibleTo(this)) {
        // Without the sale lines the group shows nothing and zero totals.
        if (stock::hasSaleLines(db))
            opened = stock::openCashSales(SalesQuery, iCoyCode, m_code, from, to) && opened;
        const stock::CashSales sales = stock::readCashSales(db, iCoyCode, m_code, from, to);
        opened = sales.ok && opened;
        // The first value stands for ok; a failed read of the sales has already been counted in
        // opened on the line above.
        showTotals({true, sales.totalItems, sales.totalValue, sales.lastDate}, SalesItemsLabel, SalesValueLabel,
                   SalesLastLabel, QStringLiteral("Total items:"), QStringLiteral("Total sales value :"),
                   QStringLiteral("Last sale date :"));
    }

    // The call stands left of && so that it runs even after an earlier list has failed. Written
    // the other way round, one failure would leave the invoices of the previous item in the grid.
    opened = stock::openItemInvoices(InvoicesQuery, iCoyCode, m_code, from, to) && opened;
    const stock::CardTotals invoices = stock::readInvoiceTotals(db, iCoyCode, m_code, from, to);
    showTotals(invoices, InvItemsLabel, InvValueLabel, InvLastLabel, QStringLiteral("Total items :"),
               QStringLiteral("Total value :"), QStringLiteral("Last invoice date :"));
    // One message covers all failures, and it comes last, so whatever could be read is already on
    // the form.
    if (!opened || !orders.ok || !invoices.ok)
        ui::error(unableToOpenText());
}

// Runs at each keystroke of a search box. field is joined into the SQL text and must therefore be
// a column name fixed in the code, while the typed text is bound as a parameter.
void TMatStatsForm::search(const QString &field, const QString &typed)
{
    // The text may stand anywhere in the field and case is ignored: typing lamp binds %lamp%,
    // which finds Desk Lamp. Blank text returns here, so emptying a box keeps the item shown.
    const QString wanted = typed.trimmed();
    if (wanted.isEmpty() || !m_opened)
        return;
    // The first item found in record order; no match leaves the item shown.
    const auto item = db::selectRow(ItemsQuery.database(),
                                    kItemFields + QStringLiteral("WHERE COYCODE = :iCoyCode AND UPPER(") + field
                                        + QStringLiteral(") LIKE UPPER(:sText) ORDER BY ROWID LIMIT 1"),
                                    {{QStringLiteral("iCoyCode"), iCoyCode},
                                     {QStringLiteral("sText"), QStringLiteral("%") + wanted + QStringLiteral("%")}});
    if (item)
        showItem(*item);
}

void TMatStatsForm::PickerBtnClick()
{
    // Closing the picker without a choice leaves bSelected false, and the card stays on its item.
    const stock::PickedItem picked = stock::pickStockItem(this, iCoyCode, true);
    if (picked.bSelected)
        showItemByCode(picked.CodeHolder);
}

void TMatStatsForm::AuditBtnClick()
{
    // The dialog lives on the stack for the length of the modal run, so both values must be given
    // before runModal. bIsBooks carries the layout found in formActivate over to the supplier
    // report.
    TMatAuditRptForm audit(this);
    audit.iCoyCode = iCoyCode;
    audit.bIsBooks = bIsBooks;
    ui::runModal(&audit);
}
