/*
 * Runs the stock management window: a paged, sortable list of one company's MATERIALS rows,
 * surrounded by buttons that open the dialogs for items, labels, lists, prices and orders.
 * formActivate opens the list, and moving in it leads to rowChanged, which copies the current row
 * into m_hub.item; the handlers work from that copy and pass it, or just iCoyCode, to a dialog.
 * After dialogs that change stock, refresh reads the list again and locate returns to the item by
 * its code. rowChanged does nothing while the list is unopened, the item editor is up or a write
 * is running, as m_open, m_editorOpen and m_updating tell.
 */
#include "Materials.h"

#include "BarCodes.h"
#include "BucketPrices.h"
#include "ItemEditor.h"
#include "ItemPickers.h"
#include "ItemPicture.h"
#include "LongDescription.h"
#include "MatAuditRpt.h"
#include "MatStats.h"
#include "PackageItems.h"
#include "PackagesList.h"
#include "PriceBreaks.h"
#include "StockConfig.h"
#include "StockItemLists.h"
#include "StockLines.h"
#include "StockRpts.h"
#include "StockStyles.h"
#include "StockTake.h"
#include "TCStockInvGraph.h"

#include "creditors/AddEditSupp.h"
#include "labels/LabelOpeners.h"
#include "labels/LabelSheet.h"
#include "ordering/ClientOrders.h"
#include "ordering/OrderProcess.h"
#include "ordering/ReOrderStock.h"
#include "ordering/ReplenishStock.h"
#include "ordering/RequisitionForm.h"
#include "ordering/StockOrder.h"
#include "pricelists/LQExpInv.h"
#include "pricelists/MatUpdate.h"
#include "pricelists/PLLoad.h"
#include "pricelists/UpdPrices.h"
#include "data/CompanyName.h"
#include "data/StockKeys.h"

#include "platform/db/RowAccess.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"

#include <QDate>

using stock::CompositeKind;
using stock::HubItem;

namespace {

// The condition of the list's rows that come before a row, for each order of the list: the
// ordered field (ties in code order) compared in the list's direction.
QString rowsBefore(const QString &field, bool descending)
{
    // In a descending list the rows that come first have the greater values, so the comparison
    // turns round, for the tie on the code as well.
    const QString op = descending ? QStringLiteral(" > ") : QStringLiteral(" < ");
    // Sorted by code there is no tie to break and :vKey does not occur in the text. locate leaves
    // that parameter out in the same case, so the two tests must agree.
    if (field == QLatin1String("MATCODE"))
        return QStringLiteral("MATCODE") + op + QStringLiteral(":sCode");
    // For an item with code B20 at 5.00 in a list rising by price, this counts the items under
    // 5.00 and those at exactly 5.00 whose code is below B20.
    return QLatin1Char('(') + field + op + QStringLiteral(":vKey OR (") + field + QStringLiteral(" = :vKey AND MATCODE")
           + op + QStringLiteral(":sCode))");
}

}  // namespace

// Builds the widgets and connects them without reading any stock. The opener sets iCoyCode after
// construction, so the list is opened in formActivate.
TMaterialsForm::TMaterialsForm(QWidget *parent)
    : ui::Form(parent), ItemsList(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Stock management"));
    setBackground(ui::colours::wheat());
    resize(1180, 720);
    // Dialogs get their database through m_hub, so they work on the same books as the list.
    m_hub.database = ItemsList.database();

    auto *top = addRow();
    auto *left = new QVBoxLayout;
    top->addLayout(left, 1);

    QGroupBox *search = addGroup(QStringLiteral(" Search "), QStringLiteral("SearchGroup"), left);
    auto *searchRow = addRow(boxOf(search));
    CodeSrchEdit = addEdit(searchRow, QStringLiteral("By code:"), QStringLiteral("CodeSrchEdit"));
    CodeSrchEdit->setMaxLength(25);
    GoBtn = addButton(searchRow, QStringLiteral("Go"), QStringLiteral("GoBtn"), [this] { GoBtnClick(); });
    ClrBtn = addButton(searchRow, QStringLiteral("Clr"), QStringLiteral("ClrBtn"), [this] { ClrBtnClick(); });
    searchRow->addStretch();
    auto *textRow = addRow(boxOf(search));
    DescSrchEdit = addEdit(textRow, QStringLiteral("By description :"), QStringLiteral("DescSrchEdit"));
    DescSrchEdit->setMaxLength(30);
    AltSrchEdit = addEdit(textRow, QStringLiteral("By alternate code "), QStringLiteral("AltSrchEdit"));
    AltSrchEdit->setMaxLength(30);
    highlightOnFocus({CodeSrchEdit, DescSrchEdit, AltSrchEdit});
    // A code is looked up on Enter or Go, whereas the two text searches below follow each
    // keystroke.
    connect(CodeSrchEdit, &QLineEdit::returnPressed, this, [this] { GoBtnClick(); });
    // Empty text is ignored so that clearing the box, as Clr does, leaves the list on its row. A
    // text without a match also leaves the row alone.
    connect(DescSrchEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty() || !m_open)
            return;
        if (const auto code = stock::findContaining(m_hub.database, iCoyCode, QStringLiteral("MATDESC"), text))
            locate(*code);
    });
    connect(AltSrchEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty() || !m_open)
            return;
        if (const auto code = stock::findContaining(m_hub.database, iCoyCode, QStringLiteral("SRCHNAME"), text))
            locate(*code);
    });

    DBGrid1 = addGrid(left, QStringLiteral("DBGrid1"));
    DBGrid1->setPagedQuery(&ItemsList);
    // The order of these columns is relied on elsewhere: orderField looks for the sorted title
    // among the first three, and titleClicked treats the fourth, In stock, as one that does not
    // sort. Adding or moving a column means changing both.
    DBGrid1->addColumn(QStringLiteral("Code"), QStringLiteral("MATCODE")).width(83).minWidth(83).widening();
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("MATDESC")).width(250).minWidth(250).widening();
    DBGrid1->addColumn(QStringLiteral("Price"), QStringLiteral("MATPRICE")).mask(QStringLiteral("0.00")).width(80);
    DBGrid1->addColumn(QStringLiteral("In stock"), QStringLiteral("NOITEMS")).width(70);
    // The tests run by priority. A discontinued item is yellow whatever its stock; next comes the
    // warning level, and an item that has none is coloured by its SUBGROUP.
    DBGrid1->setRowBackground([](const ui::RowView &row) {
        if (row.integer(QStringLiteral("MATACTIVE")) == 0)
            return QColor(Qt::yellow);
        const double warn = row.num(QStringLiteral("ITEMWARN"));
        // Zero means no warning level is set. The level itself counts as low: with a level of 5,
        // an item with 5 in stock is red and one with 6 is green. An item with a level does not
        // reach the package and combo colours below.
        if (warn != 0)
            return row.num(QStringLiteral("NOITEMS")) > warn ? ui::colours::moneyGreen() : QColor(Qt::red);
        const QString sub = row.str(QStringLiteral("SUBGROUP")).trimmed();
        if (sub == QLatin1String("PACKAGE"))
            return greenYellow();
        if (!sub.isEmpty())
            return khaki();
        return ui::colours::moneyGreen();
    });
    // White text goes with the red background, so this condition repeats the one that gives red
    // above. The two must be changed together, or text may become hard to read.
    DBGrid1->setRowForeground([](const ui::RowView &row) {
        const double warn = row.num(QStringLiteral("ITEMWARN"));
        if (row.integer(QStringLiteral("MATACTIVE")) != 0 && warn != 0 && row.num(QStringLiteral("NOITEMS")) <= warn)
            return QColor(Qt::white);
        return QColor(Qt::black);
    });
    DBGrid1->onTitleClick([this](int column, bool) { titleClicked(column); });
    DBGrid1->setCursor(Qt::ArrowCursor);
    connect(DBGrid1, &ui::Grid::rowDoubleClicked, this, [this](int) { viewItem(); });
    // Keeps m_hub.item in step with the list, which the button handlers depend on.
    connect(&ItemsList, &db::PagedQuery::afterScroll, this, [this] { rowChanged(); });

    auto *legend = addRow(left);
    DiscontinuedLegend = addLabel(legend, QStringLiteral("Discontinued item "), QStringLiteral("DiscontinuedLegend"));
    ReorderLegend = addLabel(legend, QStringLiteral("Reorder item"), QStringLiteral("ReorderLegend"));
    PackageLegend = addLabel(legend, QStringLiteral("Is a package"), QStringLiteral("PackageLegend"));
    ComboLegend = addLabel(legend, QStringLiteral("Combo pricing"), QStringLiteral("ComboLegend"));
    // The legend repeats the colours chosen in the row callbacks above; nothing ties them
    // together, so a new row colour has to be entered here as well.
    const auto paint = [](QLabel *label, const QColor &background, const QColor &text) {
        label->setAutoFillBackground(true);
        label->setStyleSheet(QStringLiteral("background-color: %1; color: %2; padding: 2px 6px;")
                                 .arg(background.name(), text.name()));
    };
    paint(DiscontinuedLegend, Qt::yellow, Qt::black);
    paint(ReorderLegend, Qt::red, Qt::white);
    paint(PackageLegend, greenYellow(), Qt::black);
    paint(ComboLegend, khaki(), Qt::black);
    legend->addStretch();
    addLabel(legend, QStringLiteral("Double-click to view the selected item"), QStringLiteral("HintLabel"));
    addLabel(legend, QStringLiteral("F1 - Help"), QStringLiteral("HelpLabel"));

    auto *totals = addRow(left);
    ValueLabel = addLabel(totals, QStringLiteral("Total value:  "), QStringLiteral("ValueLabel"));
    ItemsLabel = addLabel(totals, QStringLiteral("Total items:  "), QStringLiteral("ItemsLabel"));
    RetailLabel = addLabel(totals, QStringLiteral("Total retail value : "), QStringLiteral("RetailLabel"));
    totals->addStretch();
    TotalsBtn = addButton(totals, QStringLiteral("Refresh totals"), QStringLiteral("TotalsBtn"), [this] { showTotals(); });

    auto *right = new QVBoxLayout;
    top->addLayout(right);
    buildButtons(right);

    statusBar()->addPanel(200);
    statusBar()->addPanel();
    statusBar()->setText(1, ui::formatDate(QDate::currentDate(), QStringLiteral("d mmmm yyyy")));
}

TMaterialsForm::~TMaterialsForm() = default;

// Creates all buttons, group by group; which of them are shown is settled later in setModes and
// rowChanged. The handlers capture this and read m_hub.item at the click, so they act on the row
// that is current then.
void TMaterialsForm::buildButtons(QBoxLayout *into)
{
    auto *items = addRow(into);
    AddBtn = addButton(items, QStringLiteral("Add F2"), QStringLiteral("AddBtn"), [this] { AddBtnClick(); });
    EditBtn = addButton(items, QStringLiteral("Edit F3"), QStringLiteral("EditBtn"), [this] { EditBtnClick(); });
    DeleteBtn = addButton(items, QStringLiteral("Delete F6"), QStringLiteral("DeleteBtn"), [this] { DeleteBtnClick(); });
    ExitBtn = addButton(items, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    auto *more = addRow(into);
    LongDescBtn = addButton(more, QStringLiteral("Long Description"), QStringLiteral("LongDescBtn"), [this] { LongDescBtnClick(); });
    InvSalesBtn = addButton(more, QStringLiteral("Invoiced sales"), QStringLiteral("InvSalesBtn"), [this] { InvSalesBtnClick(); });
    BatchBtn = addButton(more, QStringLiteral("Batch details"), QStringLiteral("BatchBtn"), [this] { BatchBtnClick(); });
    BatchRptBtn = addButton(more, QStringLiteral("Batch Report"), QStringLiteral("BatchRptBtn"), [this] {
        if (m_open && !ItemsList.isEmpty())
            labels::openBatchReport(this, iCoyCode);
    });
    // Hidden until rowChanged finds batches for the current item.
    BatchBtn->setVisible(false);

    SalesOptionsGroup = addGroup(QStringLiteral(" Sales options  "), QStringLiteral("SalesOptionsGroup"), into);
    auto *sales1 = addRow(boxOf(SalesOptionsGroup));
    VolumeBtn = addButton(sales1, QStringLiteral("Volume discounts"), QStringLiteral("VolumeBtn"), [this] { VolumeBtnClick(); });
    PackageBtn = addButton(sales1, QStringLiteral("Package items"), QStringLiteral("PackageBtn"), [this] { PackageBtnClick(); });
    StylesBtn = addButton(sales1, QStringLiteral("Item styles"), QStringLiteral("StylesBtn"), [this] { StylesBtnClick(); });
    auto *sales2 = addRow(boxOf(SalesOptionsGroup));
    BucketBtn = addButton(sales2, QStringLiteral("Multi-item discounts"), QStringLiteral("BucketBtn"), [this] { BucketBtnClick(); });
    OptionsBtn = addButton(sales2, QStringLiteral("Options buttons"), QStringLiteral("OptionsBtn"), [this] { OptionsBtnClick(); });
    ComboBtn = addButton(sales2, QStringLiteral("Combo deal"), QStringLiteral("ComboBtn"), [this] { ComboBtnClick(); });

    QGroupBox *labels = addGroup(QStringLiteral(" Labels "), QStringLiteral("LabelsGroup"), into);
    auto *labels1 = addRow(boxOf(labels));
    A4SetupCheck = addCheck(labels1, QStringLiteral("Set up price labels (A4)"), QStringLiteral("A4SetupCheck"));
    // The box works like a button: ticking it opens the dialog, and A4SetupCheckClick unticks it
    // afterwards. Unticking must therefore start nothing.
    connect(A4SetupCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            A4SetupCheckClick();
    });
    A4SheetBtn = addButton(labels1, QStringLiteral("A4 sheet"), QStringLiteral("A4SheetBtn"),
                           [this] { labels::openLabelSheet(this, iCoyCode, true); });
    A4SheetBtn->setToolTip(QStringLiteral("Print price labels on Avery L7517 sheets"));
    A4NoBCBtn = addButton(labels1, QStringLiteral("A4 sheet no bar codes"), QStringLiteral("A4NoBCBtn"),
                          [this] { labels::openLabelSheet(this, iCoyCode, false); });
    auto *labels2 = addRow(boxOf(labels));
    BarPricesBtn = addButton(labels2, QStringLiteral("Bar codes (prices)"), QStringLiteral("BarPricesBtn"), [this] {
        labels::openBarcodePriceLabels(this, iCoyCode, m_hub.item.matCode, m_hub.item.desc);
    });
    NoBarBtn = addButton(labels2, QStringLiteral("No bar code"), QStringLiteral("NoBarBtn"),
                         [this] { labels::openPriceLabels(this, iCoyCode, m_hub.item.matCode, m_hub.item.desc); });
    BarNoPricesBtn = addButton(labels2, QStringLiteral("Bar codes (no prices)"), QStringLiteral("BarNoPricesBtn"), [this] {
        labels::openBarcodeLabelsWithoutPrice(this, iCoyCode, m_hub.item.matCode, m_hub.item.desc);
    });
    auto *labels3 = addRow(boxOf(labels));
    QtyLabelsBtn = addButton(labels3, QStringLiteral("Quantity labels"), QStringLiteral("QtyLabelsBtn"),
                             [this] { labels::openQuantityLabels(this, iCoyCode); });
    WeightLabelsBtn = addButton(labels3, QStringLiteral("Weight labels"), QStringLiteral("WeightLabelsBtn"),
                                [this] { labels::openWeightLabels(this, iCoyCode); });

    QGroupBox *lists = addGroup(QStringLiteral("  Lists  "), QStringLiteral("ListsGroup"), into);
    auto *lists1 = addRow(boxOf(lists));
    NoBuyBtn = addButton(lists1, QStringLiteral("No buy price"), QStringLiteral("NoBuyBtn"), [this] { NoBuyBtnClick(); });
    ListBtn = addButton(lists1, QStringLiteral("List/Select"), QStringLiteral("ListBtn"), [this] { ListBtnClick(); });
    SpecialsBtn = addButton(lists1, QStringLiteral("Specials"), QStringLiteral("SpecialsBtn"), [this] { SpecialsBtnClick(); });
    FullListBtn = addButton(lists1, QStringLiteral("Full list"), QStringLiteral("FullListBtn"), [this] { FullListBtnClick(); });
    BySuppBtn = addButton(lists1, QStringLiteral("By supplier"), QStringLiteral("BySuppBtn"), [this] { BySuppBtnClick(); });
    auto *lists2 = addRow(boxOf(lists));
    PackagesBtn = addButton(lists2, QStringLiteral("Packages"), QStringLiteral("PackagesBtn"), [this] { PackagesBtnClick(); });
    SuppDetBtn = addButton(lists2, QStringLiteral("Suppliers - details"), QStringLiteral("SuppDetBtn"), [this] { SuppDetBtnClick(); });
    BelowBtn = addButton(lists2, QStringLiteral("Level below 3"), QStringLiteral("BelowBtn"), [this] { BelowBtnClick(); });
    LayByBtn = addButton(lists2, QStringLiteral("Items on layby"), QStringLiteral("LayByBtn"), [this] { LayByBtnClick(); });
    ReorderBtn = addButton(lists2, QStringLiteral("Reorder items"), QStringLiteral("ReorderBtn"), [this] { ReorderBtnClick(); });

    QGroupBox *utilities = addGroup(QStringLiteral("  Utilities  "), QStringLiteral("UtilitiesGroup"), into);
    auto *util1 = addRow(boxOf(utilities));
    ImageBtn = addButton(util1, QStringLiteral("Get/view image"), QStringLiteral("ImageBtn"), [this] { ImageBtnClick(); });
    ExportBtn = addButton(util1, QStringLiteral("Export"), QStringLiteral("ExportBtn"), [this] { ExportBtnClick(); });
    LoadBtn = addButton(util1, QStringLiteral("Load from file"), QStringLiteral("LoadBtn"), [this] { LoadBtnClick(); });
    auto *util2 = addRow(boxOf(utilities));
    // The update from a newer price list, and the percentage change: what they change is read
    // into the list again.
    UpdateFileBtn = addButton(util2, QStringLiteral("Update from file"), QStringLiteral("UpdateFileBtn"), [this] {
        TMaterialsPriceUpdateForm form(this);
        form.iCoyCode = iCoyCode;
        form.bFrmCash = bfrmCash;
        ui::runModal(&form);
        // Here the list is read again whatever was done in the form, while the percentage change
        // below does so when its bChanged is set.
        refresh(m_hub.item.matCode);
    });
    UpdatePricesBtn = addButton(util2, QStringLiteral("Update prices"), QStringLiteral("UpdatePricesBtn"), [this] {
        TUpdatePricesForm form(this);
        form.iCoyCode = iCoyCode;
        ui::runModal(&form);
        if (form.bChanged)
            refresh(m_hub.item.matCode);
    });

    QGroupBox *panel = addGroup(QString(), QStringLiteral("ButtonPanel"), into);
    auto *panel1 = addRow(boxOf(panel));
    StatsBtn = addButton(panel1, QStringLiteral("Stock  statistics"), QStringLiteral("StatsBtn"), [this] { StatsBtnClick(); });
    ReplenishBtn = addButton(panel1, QStringLiteral("Replenish stock"), QStringLiteral("ReplenishBtn"), [this] { ReplenishBtnClick(); });
    StockTakeBtn = addButton(panel1, QStringLiteral("Stock take"), QStringLiteral("StockTakeBtn"), [this] { StockTakeBtnClick(); });
    RequisitionBtn = addButton(panel1, QStringLiteral("Requisitions"), QStringLiteral("RequisitionBtn"), [this] { RequisitionBtnClick(); });
    auto *panel2 = addRow(boxOf(panel));
    SuppOrdersBtn = addButton(panel2, QStringLiteral("Supplier orders"), QStringLiteral("SuppOrdersBtn"), [this] { SuppOrdersBtnClick(); });
    CustOrdersBtn = addButton(panel2, QStringLiteral("Customer orders"), QStringLiteral("CustOrdersBtn"), [this] { CustOrdersBtnClick(); });
    ProcessBtn = addButton(panel2, QStringLiteral("Process orders"), QStringLiteral("ProcessBtn"), [this] { ProcessBtnClick(); });
    auto *panel3 = addRow(boxOf(panel));
    SuppliersBtn = addButton(panel3, QStringLiteral("Suppliers"), QStringLiteral("SuppliersBtn"), [this] { SuppliersBtnClick(); });
    StockLinesBtn = addButton(panel3, QStringLiteral("Stock lines"), QStringLiteral("StockLinesBtn"), [this] { StockLinesBtnClick(); });
    StockConfigBtn = addButton(panel3, QStringLiteral("Stock config"), QStringLiteral("StockConfigBtn"), [this] { StockConfigBtnClick(); });
    into->addStretch();
}

// ---- opening and activation

void TMaterialsForm::formActivate(bool first)
{
    Q_UNUSED(first)
    m_updating = false;
    // Back to bare captions first, so that figures from an earlier activation do not remain if the
    // list cannot be opened or the totals cannot be read.
    ValueLabel->setText(QStringLiteral("Total value:  "));
    ItemsLabel->setText(QStringLiteral("Total items:  "));
    RetailLabel->setText(QStringLiteral("Total retail value : "));
    // m_hub is handed whole to several dialogs, so it needs the company code before a button can
    // be used.
    m_hub.iCoyCode = iCoyCode;
    // The list is opened once and keeps its place on later activations, while modes and totals are
    // read each time. After a failed open m_open stays false, so the next activation tries again.
    if (!m_open) {
        m_open = openList();
        if (!m_open) {
            ui::error(unableToOpenText());
            return;
        }
    }
    if (const auto name = data::companyName(m_hub.database, iCoyCode)) {
        m_hub.busName = *name;
        setWindowTitle(QStringLiteral("Stock management for :  ") + *name);
    }
    // Must come before the package legend is worded, since that asks whether the options button is
    // shown.
    setModes();
    showTotals();
    PackageLegend->setText(OptionsBtn->isVisibleTo(this) ? QStringLiteral("Has options") : QStringLiteral("Is a package"));
    // Scrolls raised while the list was being opened were ignored, because m_open is set after
    // openList returns. This call fills m_hub.item for the first row.
    if (first)
        rowChanged();
}

bool TMaterialsForm::openList()
{
    // The order is kept in m_order because locate must count rows in the same order as the list
    // was read.
    m_order = orderField();
    // The middle part carries the company condition along with the table name, so counts made for
    // locate are meant to stay within this company.
    ItemsList.setSql(listColumns(), QStringLiteral("MATERIALS WHERE COYCODE = :iCoyCode"), m_order);
    ItemsList.clearBindings();
    ItemsList.bind(QStringLiteral("iCoyCode"), iCoyCode);
    return ItemsList.open();
}

// rowChanged and the colour callbacks fetch these columns by name, so one that is dropped here is
// lost to them. RECNO is the record number later used to update the item's row.
QString TMaterialsForm::listColumns()
{
    // What the grid shows and colours, and the rest of the current item the window hands on.
    return QStringLiteral("ROWID AS RECNO, MATCODE, MATDESC, MATPRICE, NOITEMS, MATACTIVE, ITEMWARN, SUBGROUP, "
                          "MATCODECOY, BARCODE, LINKCODE, IMAGELOC, MATCOST, HASITEMS");
}

QString TMaterialsForm::orderField() const
{
    // The list sorted by a title, ties in code order; unsorted it is in code order.
    const QString dir = sSortOrder == QLatin1String("DESC") ? QStringLiteral(" DESC") : QString();
    // The bold title is the record of which column sorts the list. Sorted by price and descending,
    // the result is MATPRICE DESC, MATCODE DESC; with no bold title it is MATCODE and the
    // direction. The stock column is outside this loop and cannot sort.
    for (int c = 0; c < 3; ++c)
        if (DBGrid1 && DBGrid1->column(c).isTitleBold()) {
            const QString field = DBGrid1->column(c).field();
            return field == QLatin1String("MATCODE") ? field + dir : field + dir + QStringLiteral(", MATCODE") + dir;
        }
    return QStringLiteral("MATCODE") + dir;
}

void TMaterialsForm::setModes()
{
    // Read at each activation, so a setting changed in one of the dialogs can take effect when the
    // window is activated again.
    const stock::HubModes modes = stock::readHubModes(m_hub.database, iCoyCode);
    m_hub.modes = modes;
    // A widget hidden once goes into m_hidden and stays hidden as long as the window lives, even
    // if a later reading of the modes would show it. Modes can thus take buttons away during a
    // session but not bring them back.
    const auto show = [this](QWidget *w, bool shown) {
        if (!shown && !m_hidden.contains(w))
            m_hidden.append(w);
        w->setVisible(shown && !m_hidden.contains(w));
    };
    show(StylesBtn, modes.showsItemStyles());
    show(SuppDetBtn, modes.showsSupplierDetails());
    show(OptionsBtn, modes.showsOptionButtons());
    show(PackageBtn, modes.showsPackageItems());
    show(LayByBtn, modes.showsLayBys());
    // Opened with bfrmCash, the window drops these parts whatever the modes say. Hiding the group
    // takes all its buttons along, the package and styles buttons included.
    if (bfrmCash) {
        show(SalesOptionsGroup, false);
        show(LayByBtn, false);
        show(InvSalesBtn, false);
    }
    // Set from what is really hidden and not from the mode as read, so that the item editor, which
    // gets this as layByMode, agrees with the button. It has to follow the bfrmCash block, which
    // may have hidden it.
    m_hub.modes.hasLayBys = !m_hidden.contains(LayByBtn);
    StockLinesBtn->setText(modes.hasPosSettings ? QStringLiteral("Stock line buttons") : QStringLiteral("Stock lines"));
}

void TMaterialsForm::showTotals()
{
    if (!m_open)
        return;
    // An empty result means the read failed; its cause is shown and the labels keep their present
    // text.
    db::Error error;
    const auto totals = stock::hubTotals(m_hub.database, iCoyCode, &error);
    if (!totals) {
        ui::error(error.cause());
        return;
    }
    ValueLabel->setText(QStringLiteral("Total value:  ") + ui::formatNumber(totals->value, QStringLiteral("0.00")));
    ItemsLabel->setText(QStringLiteral("Total items:  ") + ui::formatNumber(totals->items, QStringLiteral("0.00")));
    RetailLabel->setText(QStringLiteral("Total retail value : ") + ui::formatNumber(totals->retail, QStringLiteral("0.00")));
}

// ---- the current row

void TMaterialsForm::rowChanged()
{
    // While the editor is open, m_hub.item must remain the item it was opened on, and while a sub
    // group is written its record number must not change. The callers clear these flags before
    // they ask for the row again.
    if (m_updating || m_editorOpen || !m_open)
        return;
    // Emptied first, so in an empty list the handlers find item.isEmpty() true and stop, and no
    // values of the previous row survive.
    m_hub.item = HubItem{};
    if (ItemsList.isEmpty()) {
        PackageBtn->setEnabled(false);
        StylesBtn->setEnabled(false);
        m_hasOrders = false;
        m_batches.clear();
        BatchBtn->setVisible(false);
        return;
    }
    HubItem &item = m_hub.item;
    // The trimmed codes are what the lookups below and the dialogs receive, so padding in a column
    // does not travel further.
    item.recNo = ItemsList.integer(QStringLiteral("RECNO"));
    item.matCode = ItemsList.str(QStringLiteral("MATCODE")).trimmed();
    item.matCodeCoy = ItemsList.str(QStringLiteral("MATCODECOY")).trimmed();
    item.desc = ItemsList.str(QStringLiteral("MATDESC")).trimmed();
    item.barCode = ItemsList.str(QStringLiteral("BARCODE")).trimmed();
    item.linkCode = ItemsList.str(QStringLiteral("LINKCODE")).trimmed();
    item.subGroup = ItemsList.str(QStringLiteral("SUBGROUP")).trimmed();
    item.imageLoc = ItemsList.str(QStringLiteral("IMAGELOC")).trimmed();
    item.price = ItemsList.num(QStringLiteral("MATPRICE"));
    item.cost = ItemsList.num(QStringLiteral("MATCOST"));
    item.active = ItemsList.integer(QStringLiteral("MATACTIVE")) != 0;
    item.hasItems = ItemsList.integer(QStringLiteral("HASITEMS")) != 0;
    // Disabled just for an item that has styles and is not a package. A plain item without styles
    // keeps the button, and PackageBtnClick then explains that it is not defined as a package.
    PackageBtn->setEnabled(!(!item.isPackage() && item.hasItems));
    // The counterpart of the rule above: a package takes package items and not styles.
    StylesBtn->setEnabled(!item.isPackage());
    m_hasOrders = stock::hasOrders(m_hub.database, iCoyCode, item.matCode);
    // Queried again for each row the cursor stops on. BatchBtnClick tests the same list, so button
    // and handler agree.
    m_batches = stock::batchList(m_hub.database, iCoyCode, item.matCode);
    BatchBtn->setVisible(!m_batches.isEmpty());
}

// Moves the list to an item without paging through it: the item's sort value is read, the rows
// that sort before it are counted, and that count is its position. False means the item was not
// found or not reached.
bool TMaterialsForm::locate(const QString &matCode)
{
    if (!ItemsList.isOpen())
        return false;
    // Read from the table because the item may lie outside the page held by the list. The columns
    // must include every field the list can be sorted by, or the comparison below would have no
    // value to work with.
    const auto row = db::selectRow(m_hub.database,
                                   QStringLiteral("SELECT MATCODE, MATDESC, MATPRICE FROM MATERIALS WHERE COYCODE = :iCoyCode "
                                                  "AND MATCODE = :sCode"),
                                   {{QStringLiteral("iCoyCode"), iCoyCode}, {QStringLiteral("sCode"), matCode}});
    if (!row)
        return false;
    // Placed in the order the list was read in.
    const QString &order = m_order;
    // Takes the sort field out of the order text: MATPRICE, MATCODE gives MATPRICE with its comma
    // up to the first space, and the comma is then removed.
    const QString field = order.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char(','));
    QVariantMap params{{QStringLiteral("sCode"), row->value(QStringLiteral("MATCODE"))}};
    // Bound just when rowsBefore uses it, which is when the list is not sorted by code.
    if (field != QLatin1String("MATCODE"))
        params.insert(QStringLiteral("vKey"), row->value(field));
    // With seven rows before it the item is at position 7, positions counting from zero. A
    // negative count means the query failed, and the list is left where it is.
    const int position = ItemsList.countWhere(rowsBefore(field, order.endsWith(QLatin1String(" DESC"))), params);
    if (position < 0)
        return false;
    return ItemsList.moveTo(position);
}

// Reads the list again and goes back to the given item, or near the old place when no code is
// given or the item can no longer be found.
void TMaterialsForm::refresh(const QString &matCode)
{
    // Taken before the list is read again, since reading may move the cursor.
    const int was = ItemsList.position();
    ItemsList.refresh();
    // The old position is kept within the new list: at position 40 with 40 rows left, it becomes
    // 39. In an empty list the inner qMax keeps the upper bound at 0 instead of -1.
    if (matCode.isEmpty() || !locate(matCode))
        ItemsList.moveTo(qBound(0, was, qMax(0, ItemsList.recordCount() - 1)));
    // Called outright, because the row's contents may have changed although the position has not.
    rowChanged();
}

void TMaterialsForm::titleClicked(int column)
{
    if (m_updating)
        return;
    // Each click turns the direction, also when another column is chosen: from a descending list
    // by code, a click on Description gives descriptions in ascending order.
    sSortOrder = sSortOrder == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
    if (column == 3)
        return;  // "In stock" only turns the direction
    // Must come before orderField, which finds the sorted column by its bold title.
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        DBGrid1->column(c).boldTitle(c == column);
    // m_order and the SQL change together; if they differed, locate would count rows in one order
    // and move in another.
    m_order = orderField();
    ItemsList.setSql(listColumns(), QStringLiteral("MATERIALS WHERE COYCODE = :iCoyCode"), m_order);
    ItemsList.open();
    rowChanged();
}

// ---- closing

bool TMaterialsForm::formCanClose()
{
    // The window stays open without a message while an item's row is being written.
    if (m_updating)
        return false;
    // An open label window holds this one open too, and here the user is told why.
    if (ui::isWindowOpen(QStringLiteral("Label"))) {
        ui::information(labelsActiveText(), 2);
        return false;
    }
    return true;
}

// ---- the item

stock::ItemEditorContext TMaterialsForm::editorContext(stock::EditorMode mode) const
{
    // Gathers what the item editor needs from the window and its modes, for adding, editing and
    // viewing alike.
    stock::ItemEditorContext context;
    context.database = m_hub.database;
    context.iCoyCode = iCoyCode;
    context.mode = mode;
    context.iAccess = iAccess;
    context.bookShop = m_hub.modes.bookShop;
    context.clothing = m_hub.modes.clothing();
    context.packageMode = m_hub.packageMode();
    context.layByMode = m_hub.modes.hasLayBys;
    // Zero tells that there is no record yet. The two other modes pass the record number of the
    // current row, so m_hub.item must be filled before they are used.
    context.itemRecNo = mode == stock::EditorMode::Adding ? 0 : m_hub.item.recNo;
    return context;
}

void TMaterialsForm::AddBtnClick()
{
    if (m_updating || !m_open)
        return;
    TStockMainForm editor(this);
    editor.setWindowTitle(QStringLiteral("Adding stock item."));
    editor.context = editorContext(stock::EditorMode::Adding);
    // Set around the modal run so that a scroll of the list cannot replace m_hub.item under the
    // editor. It must be cleared before the list is read again, or rowChanged would return without
    // doing anything.
    m_editorOpen = true;
    ui::runModal(&editor);
    m_editorOpen = false;
    if (editor.bUpDated) {
        ItemsList.refresh();
        ItemsList.last();
    }
    rowChanged();
}

void TMaterialsForm::EditBtnClick()
{
    if (m_updating || !m_open)
        return;
    if (ItemsList.isEmpty()) {
        ui::information(noItemsToEditText(), 1);
        return;
    }
    // Remembered before the editor opens, to find the item again afterwards. If its code was
    // changed there, locate finds nothing and refresh keeps the old position.
    const QString code = m_hub.item.matCode;
    TStockMainForm editor(this);
    editor.setWindowTitle(QStringLiteral("Editing stock item."));
    editor.context = editorContext(stock::EditorMode::Editing);
    m_editorOpen = true;
    ui::runModal(&editor);
    m_editorOpen = false;
    refresh(code);
}

// Opened by a double click on a row. Nothing is read again afterwards, since viewing is not meant
// to change the item.
void TMaterialsForm::viewItem()
{
    if (!m_open || ItemsList.isEmpty())
        return;
    TStockMainForm editor(this);
    editor.setWindowTitle(QStringLiteral("Viewing stock item."));
    editor.context = editorContext(stock::EditorMode::Viewing);
    m_editorOpen = true;
    ui::runModal(&editor);
    m_editorOpen = false;
}

void TMaterialsForm::DeleteBtnClick()
{
    if (m_updating || !m_open || m_hub.item.isEmpty())
        return;
    // A copy, so that the item checked, the one asked about and the one deleted are the same even
    // if the current row changes meanwhile.
    const HubItem item = m_hub.item;
    // Reasons known beforehand are told at once, which spares the user a question whose answer
    // could not be carried out.
    if (const auto refusal = stock::refuseBeforeDeleteQuestion(m_hub.database, iCoyCode, item)) {
        ui::information(refusal->message, refusal->beeps);
        return;
    }
    if (!ui::confirm(stock::deleteQuestionText()))
        return;
    const data::Outcome out = stock::deleteStockItem(m_hub.database, iCoyCode, item, m_hub.packageMode());
    // A failure is sorted by kind: a database error is shown as an error, an item still in use as
    // a warning, and other refusals as information. The second is recognised by its wording, so
    // the deletion must build that text with inUseText too.
    if (!out) {
        if (out.error.isSet())
            ui::error(out.text());
        else if (out.message == stock::inUseText(item.matCode))
            ui::warning(out.message, out.beeps);
        else
            ui::information(out.message, out.beeps);
        return;
    }
    // Without a code the list keeps its position, so the row that followed the deleted one becomes
    // current, or the last row if the deleted one was at the end.
    refresh();
}

// ---- search

void TMaterialsForm::GoBtnClick()
{
    if (!m_open)
        return;
    // findForGo turns the typed text into an item's code, and locate then finds its place in the
    // list. Without a match the list does not move.
    if (const auto code = stock::findForGo(m_hub.database, iCoyCode, CodeSrchEdit->text()))
        locate(*code);
}

void TMaterialsForm::ClrBtnClick()
{
    // Clearing raises textChanged in the two text boxes, but their handlers ignore empty text, so
    // the current row stays.
    CodeSrchEdit->clear();
    DescSrchEdit->clear();
    AltSrchEdit->clear();
}

// ---- dialogs on the item

void TMaterialsForm::LongDescBtnClick()
{
    if (!m_open || ItemsList.isEmpty())
        return;
    // A discontinued item gets a message in place of the long description form.
    if (!m_hub.item.active) {
        ui::information(discontinuedText(), 1);
        return;
    }
    TLongDescForm form(this);
    form.iCoyCode = iCoyCode;
    form.sStockCode = m_hub.item.matCode;
    form.sDataFolder = m_hub.database.dataFolder();
    form.setWindowTitle(QStringLiteral("Long description for : ") + m_hub.item.desc);
    ui::runModal(&form);
}

void TMaterialsForm::BatchBtnClick()
{
    if (m_batches.isEmpty())
        return;
    TBatchDetailsForm form(this);
    form.context = m_hub;
    form.setWindowTitle(QStringLiteral("Batch details for ") + m_hub.item.desc);
    ui::runModal(&form);
}

void TMaterialsForm::VolumeBtnClick()
{
    if (!m_open || m_hub.item.isEmpty())
        return;
    // The same copy is used for reading the price breaks and for the form that follows.
    const HubItem item = m_hub.item;
    const stock::PriceBreakRow breaks = stock::readPriceBreaks(m_hub.database, iCoyCode, item.matCode);
    // Tested first, so a failed read is not taken for an item without price breaks, which would
    // open the form that creates them.
    if (breaks.failed) {
        ui::error(breaks.error.cause());
        return;
    }
    // A record number of 0 means the item has no price breaks yet. An existing row whose autoOrder
    // is not 0 belongs to multi-item pricing, and volume discounts are refused for it.
    if (breaks.recNo != 0 && breaks.autoOrder != 0) {
        ui::information(stock::bucketPricingSetText(), 1);
        return;
    }
    if (breaks.recNo != 0) {
        TPriceBreaksForm form(this);
        form.context = m_hub;
        form.sMatCode = item.matCode;
        form.setWindowTitle(QStringLiteral("Maintaining price breaks/volume discounts for:") + item.matCode
                            + QStringLiteral(" : ") + item.desc);
        ui::runModal(&form);
    } else {
        TNewPriceBreaksForm form(this);
        form.context = m_hub;
        form.sMatCode = item.matCode;
        // The form for new breaks also gets the item's present price; the one for existing breaks
        // does not.
        form.dRRP = item.price;
        form.setWindowTitle(QStringLiteral("Creating new price breaks/volume discounts for:  ") + item.matCode
                            + QStringLiteral(" : ") + item.desc);
        ui::runModal(&form);
    }
}

void TMaterialsForm::BucketBtnClick()
{
    if (!m_open)
        return;
    TBucketPricesForm form(this);
    form.iCoyCode = iCoyCode;
    form.setWindowTitle(QStringLiteral("Maintain multi-item discounts"));
    ui::runModal(&form);
}

void TMaterialsForm::PackageBtnClick()
{
    if (!m_open || m_hub.item.isEmpty())
        return;
    const HubItem item = m_hub.item;
    // Asked before the package test, so a weighed item is told it cannot become a package at all,
    // and not merely that it is not one yet.
    if (item.isWeighed()) {
        ui::information(QStringLiteral("Weighing items cannot be made into packages."), 1);
        return;
    }
    if (!item.isPackage()) {
        ui::information(QStringLiteral("This item has not been defined as a package."), 2);
        return;
    }
    TPackageItemsForm form(this);
    form.context = m_hub;
    form.iCoyCode = iCoyCode;
    form.sMatCode = item.matCode;
    form.setWindowTitle(QStringLiteral("Package items for:  ") + item.desc);
    ui::runModal(&form);
    // The form reports whether it leaves components and whether it changed something; from these
    // afterComposite decides what the item's sub group becomes.
    afterComposite(CompositeKind::Package, form.bHasComponents, form.bModified);
}

void TMaterialsForm::ComboBtnClick()
{
    if (!m_open || m_hub.item.isEmpty())
        return;
    const HubItem item = m_hub.item;
    if (item.isWeighed()) {
        ui::information(QStringLiteral("Weighing items cannot be made into combo prices."), 2);
        return;
    }
    // Looked up in the company's components, as the row itself does not tell that the item is part
    // of another one. Coming before the package test, it gives its message to a package that is
    // also a component.
    if (stock::isComponentInCompany(m_hub.database, iCoyCode, item.matCode)) {
        ui::information(QStringLiteral("This item is already part of an option, or is a package or an existing combo deal."), 2);
        return;
    }
    if (item.isPackage()) {
        ui::information(QStringLiteral("This item has been defined as a package."), 2);
        return;
    }
    TComboItemsForm form(this);
    form.context = m_hub;
    form.iCoyCode = iCoyCode;
    form.sMatCode = item.matCode;
    form.setWindowTitle(QStringLiteral("Combo deal items for:  ") + item.desc);
    ui::runModal(&form);
    afterComposite(CompositeKind::Combo, form.bHasComponents, form.bModified);
}

void TMaterialsForm::OptionsBtnClick()
{
    if (!m_open || m_hub.item.isEmpty())
        return;
    const HubItem item = m_hub.item;
    // Combo pricing and options exclude each other, so the item is refused here before the form
    // can add any.
    if (item.isCombo()) {
        ui::information(QStringLiteral("This item may not have options. It is part of a combo pricing."), 2);
        return;
    }
    TOptionItemsForm form(this);
    form.context = m_hub;
    form.iCoyCode = iCoyCode;
    form.sMatCode = item.matCode;
    form.setWindowTitle(QStringLiteral("Option buttons for:  ") + item.desc);
    ui::runModal(&form);
    afterComposite(CompositeKind::Options, form.bHasComponents, form.bModified);
}

// Shared end of the package, combo and options dialogs. It relies on m_hub.item still being the
// item the dialog was opened for, since the row is written by its record number.
void TMaterialsForm::afterComposite(CompositeKind kind, bool hasComponents, bool modified)
{
    // No value means the sub group stays as it is, and then the list is not read again. An empty
    // string would be a value, and it would be written.
    const auto subGroup = stock::subGroupAfter(kind, hasComponents, modified);
    if (!subGroup)
        return;
    // Holds back rowChanged and refuses closing while the row is written. It is cleared before the
    // result is tested, so a failed write does not leave the window locked.
    m_updating = true;
    const bool written = stock::writeSubGroup(m_hub.database, m_hub.item.recNo, *subGroup);
    m_updating = false;
    if (!written)
        return;  // a failed write is cancelled and not reported
    ItemsList.refresh();
    ItemsList.first();
    rowChanged();
}

void TMaterialsForm::StylesBtnClick()
{
    if (!m_open || m_hub.item.isEmpty())
        return;
    const HubItem item = m_hub.item;
    // The button is disabled for packages as well; this test gives the reason if the handler is
    // reached all the same.
    if (item.isPackage()) {
        ui::information(QStringLiteral("You cannot add item details to a stock package. Select 'Package items' instead."), 1);
        return;
    }
    TStockItemsForm form(this);
    form.context = m_hub;
    form.iCoyCode = iCoyCode;
    form.sMatCode = item.matCode;
    form.sDesc = item.desc;
    ui::runModal(&form);
    // A count other than zero becomes the item's stock and marks it as having styles, after which
    // rowChanged disables Package items for it. With zero, both fields keep what they held.
    if (form.dNoOfItems != 0)
        db::updateRow(m_hub.database, QStringLiteral("MATERIALS"), item.recNo,
                      {{QStringLiteral("HASITEMS"), 1}, {QStringLiteral("NOITEMS"), form.dNoOfItems}});
    refresh(item.matCode);
}

// ---- lists and utilities

void TMaterialsForm::ListBtnClick()
{
    if (!m_open)
        return;
    // The picker's code goes straight to locate, whereas codes from some of the other lists pass
    // through findForGo first.
    const stock::PickedItem picked = stock::pickStockItem(this, iCoyCode, true);
    if (picked.bSelected)
        locate(picked.CodeHolder);
}

void TMaterialsForm::PackagesBtnClick()
{
    if (!m_open)
        return;
    TPackagesListForm form(this);
    form.iCoyCode = iCoyCode;
    ui::runModal(&form);
    // An empty code means no package was chosen, and the list stays where it is.
    if (!form.sCode.isEmpty())
        if (const auto code = stock::findForGo(m_hub.database, iCoyCode, form.sCode))
            locate(*code);
}

// ---- the stock reports, the stock card and the item lists

void TMaterialsForm::locateFromList(const QString &code)
{
    // Treats the code as if it had been typed into the search box, then moves to the item found.
    // An empty code, from a list closed without a choice, does nothing.
    if (!code.isEmpty())
        if (const auto found = stock::findForGo(m_hub.database, iCoyCode, code))
            locate(*found);
}

void TMaterialsForm::FullListBtnClick()
{
    TStockRptsForm form(this);
    form.iCoyCode = iCoyCode;
    form.bHasclothing = m_hub.modes.clothing();
    ui::runModal(&form);
}

void TMaterialsForm::BySuppBtnClick()
{
    TMatAuditRptForm form(this);
    form.iCoyCode = iCoyCode;
    // The book layout follows the modes read at the last activation.
    form.bIsBooks = m_hub.modes.bookShop;
    ui::runModal(&form);
}

void TMaterialsForm::SuppDetBtnClick()
{
    TDetAuditRptForm form(this);
    form.iCoyCode = iCoyCode;
    ui::runModal(&form);
}

void TMaterialsForm::StatsBtnClick()
{
    TMatStatsForm form(this);
    form.iCoyCode = iCoyCode;
    // With an empty list this code is empty too, and the stock card then falls back to the
    // company's first item, if there is one.
    form.sMatCode = m_hub.item.matCode;
    ui::runModal(&form);
}

void TMaterialsForm::InvSalesBtnClick()
{
    TTCStockInvGraph form(this);
    form.iCoyCode = iCoyCode;
    ui::runModal(&form);
}

void TMaterialsForm::NoBuyBtnClick()
{
    if (!m_open)
        return;
    TNoBuyPriceForm form(this);
    form.iCoyCode = iCoyCode;
    ui::runModal(&form);
    locateFromList(form.sCode);
}

void TMaterialsForm::BelowBtnClick()
{
    if (!m_open)
        return;
    TStockBelowZeroForm form(this);
    form.iCoyCode = iCoyCode;
    ui::runModal(&form);
    locateFromList(form.sCode);
}

void TMaterialsForm::SpecialsBtnClick()
{
    if (!m_open)
        return;
    TListSaleItemsForm form(this);
    form.iCoyCode = iCoyCode;
    // The select button is enabled before the form runs, because here a chosen item can be used:
    // the list moves to it.
    form.SelectBtn->setEnabled(true);
    // Both are required: the form closed with OK and an item chosen in it. CodeHolder is not used
    // otherwise.
    if (ui::runModal(&form) == ui::mrOk && form.bSelected)
        locate(form.CodeHolder);
}

void TMaterialsForm::LayByBtnClick()
{
    if (!m_open)
        return;
    TLayBysItemsListForm form(this);
    form.iCoyCode = iCoyCode;
    ui::runModal(&form);
    if (form.bSelected)
        locateFromList(form.CodeHolder);
}

void TMaterialsForm::A4SetupCheckClick()
{
    if (m_open && !m_hub.item.isEmpty()) {
        TBarCodesForm form(this);
        form.iCoyCode = iCoyCode;
        // An item without a bar code of its own uses its item code on the labels.
        form.sBarCode = m_hub.item.barCode.isEmpty() ? m_hub.item.matCode : m_hub.item.barCode;
        ui::runModal(&form);
    }
    // Reached with or without an item, so the box is ready for the next tick. The blocker keeps
    // this change from raising toggled again.
    const QSignalBlocker quiet(A4SetupCheck);
    A4SetupCheck->setChecked(false);
}

void TMaterialsForm::ImageBtnClick()
{
    if (!m_open || m_hub.item.isEmpty())
        return;
    const HubItem item = m_hub.item;
    TItemImageForm form(this);
    form.sDataPath = item.imageLoc;
    form.sIniLoc = TItemImageForm::imagesFolder(m_hub.database);
    // The picture is filed under a key made of item code and company, so the same code in two
    // companies need not share one picture.
    form.sMatCodeCoy = data::stockItemKey(item.matCode, iCoyCode);
    form.setWindowTitle(QStringLiteral("Picture of stock item:  ") + item.matCode);
    ui::runModal(&form);
    // Without a new picture the stored location is not written at all.
    if (form.bNewImage) {
        // A picture from the desktop's disk goes into the books' files, so every desktop shows
        // it; one that cannot be copied is kept where it is, as it was chosen.
        QString location = form.sDataPath.trimmed(), unused;
        // An empty location skips the copying and is written as it is, which clears the stored
        // one.
        if (!location.isEmpty())
            location = stock::placeItemPicture(m_hub.database, form.sMatCodeCoy, location, &unused).value_or(location);
        db::updateRow(m_hub.database, QStringLiteral("MATERIALS"), item.recNo, {{QStringLiteral("IMAGELOC"), location}});
    }
    rowChanged();
}

void TMaterialsForm::SuppliersBtnClick()
{
    TAddEditSuppForm form(this);
    form.iCoyCode = iCoyCode;
    form.sSuppCoy.clear();
    ui::runModal(&form);
}

// The supplier orders of every supplier; "Inventory" stays disabled there, this window being
// the inventory. Receiving changes what is on hand and on order, so the list is read again.
void TMaterialsForm::SuppOrdersBtnClick()
{
    openStockOrders(this, iCoyCode, {}, {}, false);
    refresh(m_hub.item.matCode);
}

void TMaterialsForm::CustOrdersBtnClick()
{
    openClientOrders(this, iCoyCode, {}, false);
    refresh(m_hub.item.matCode);
}

void TMaterialsForm::ProcessBtnClick()
{
    TOrderProcessForm process(this);
    process.iCoyCode = iCoyCode;
    ui::runModal(&process);
    refresh(m_hub.item.matCode);
}

// The first load of the company's stock from a file, only while it has no items; what was loaded
// is read into the list.
void TMaterialsForm::LoadBtnClick()
{
    // One row is enough to know that the company has stock, so the query stops at the first.
    if (db::selectRow(m_hub.database, QStringLiteral("SELECT 1 FROM MATERIALS WHERE COYCODE = :coy LIMIT 1"),
                      {{QStringLiteral("coy"), iCoyCode}})) {
        ui::information(cannotLoadText(), 1);
        return;
    }
    TLoadpricesForm form(this);
    form.iCoyCode = iCoyCode;
    form.bFrmCash = bfrmCash;
    ui::runModal(&form);
    // Loading nothing leaves the empty list as it is. No code is passed, because there was no
    // current item to return to.
    if (form.iRecLoaded > 0)
        refresh();
}

void TMaterialsForm::ExportBtnClick()
{
    TInventoryForm form(this);
    form.iCoyCode = iCoyCode;
    ui::runModal(&form);
}

void TMaterialsForm::StockLinesBtnClick()
{
    TStockControlForm form(this);
    form.iCoyCode = iCoyCode;
    ui::runModal(&form);
}

void TMaterialsForm::StockConfigBtnClick()
{
    TStockConfigForm form(this);
    form.iCoyCode = iCoyCode;
    ui::runModal(&form);
}

// The stocktake sets what is on hand: the list keeps its place and is read again.
void TMaterialsForm::StockTakeBtnClick()
{
    TStockTakeForm form(this);
    form.iCoyCode = iCoyCode;
    ui::runModal(&form);
    // The code leads back to the same item even if the order changed, with the old position as
    // fallback.
    refresh(m_hub.item.matCode);
}

// A run puts items on order: the list is read again.
void TMaterialsForm::ReplenishBtnClick()
{
    TReplenishStockForm form(this);
    form.iCoyCode = iCoyCode;
    ui::runModal(&form);
    refresh(m_hub.item.matCode);
}

void TMaterialsForm::ReorderBtnClick()
{
    TReOrderStockForm form(this);
    form.iCoyCode = iCoyCode;
    // The book and clothing modes are handed over as read at the last activation, so the form need
    // not be told by other means which layout applies.
    form.bHasBooks = m_hub.modes.bookShop;
    form.bHasclothing = m_hub.modes.clothing();
    ui::runModal(&form);
}

// Lines drawn down change what is on hand: the list is read again.
void TMaterialsForm::RequisitionBtnClick()
{
    TRequisitionForm form(this);
    form.iCoyCode = iCoyCode;
    ui::runModal(&form);
    refresh(m_hub.item.matCode);
}
