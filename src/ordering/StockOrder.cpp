/*
 * Runs the modal window in which a company's stock orders are browsed, entered, edited, received,
 * invoiced and emailed. OrderTable's cursor picks the order, displayOrder copies that row into
 * m_context.order and the header boxes, and readLines then ranges LineTable on the order's key.
 * The dialogs for lines, batches, picking, invoicing and receipt get a pointer to the same
 * m_context, so the order, supplier and GST settings in it must be current before one opens.
 * setMode holds the browsing, adding or editing state and derives from it which controls work.
 * Most handlers end by re-reading what their dialog or ordering call may have changed.
 */
#include "StockOrder.h"

#include "InvOrder.h"
#include "OrderBatch.h"
#include "OrderForm.h"
#include "OrderFull.h"
#include "OrderPick.h"
#include "OrderPosting.h"
#include "StockList.h"
#include "SuppOrderDetail.h"

#include "creditors/SuppCharges.h"
#include "creditors/SupplierView.h"
#include "customers/ClientList.h"
#include "data/CashJournal.h"
#include "data/CompanyName.h"
#include "data/CreditorKeys.h"
#include "data/OrderKeys.h"
#include "email/EmailOrder.h"
#include "labels/LabelOpeners.h"
#include "payments/LQChqEnt.h"
#include "stock/Materials.h"
#include "stock/PointOfSale.h"
#include "platform/db/RowAccess.h"
#include "platform/ini/Paths.h"
#include "platform/money/Money.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QCheckBox>
#include <QGridLayout>

namespace {

const QColor kOrderColour(216, 191, 216);
const QString kAmountMask = QStringLiteral("0.00");

db::Database kdw() { return db::Database::forAlias(QStringLiteral("KDW")); }

}  // namespace

// Runs the window modally from the stack. The fields are set before runModal because the
// constructor opens no table: openTables reads them on the first activation, so a value assigned
// later would miss the range, the settings and the first order shown.
void openStockOrders(QWidget *owner, int coyCode, const QString &suppCode, const QString &stkOrder, bool inventoryAllowed)
{
    TStockOrderForm orders(owner);
    orders.iCoyCode = coyCode;
    orders.sSuppCode = suppCode;
    orders.sStkOrder = stkOrder;
    orders.bInventory = inventoryAllowed;
    ui::runModal(&orders);
}

// Builds the controls and connects them without opening either table, since the company is not
// known yet. Both tables are tied to the same database here, and openTables later takes its
// connection from OrderTable.
TStockOrderForm::TStockOrderForm(QWidget *parent)
    : ui::Form(parent), OrderTable(kdw(), QStringLiteral("STKORDER")), LineTable(kdw(), QStringLiteral("ORDDETAIL"))
{
    setWindowTitle(QStringLiteral("Maintaining stock orders for :  "));
    resize(940, 680);

    OrderGroup = addGroup(QStringLiteral("  Order  "), QStringLiteral("OrderGroup"));
    auto *headerRow = addRow(boxOf(OrderGroup));
    auto *fields = addFields(headerRow);
    OrdNoEdit = addEdit(fields, QStringLiteral("Number :"), QStringLiteral("OrdNoEdit"));
    OrdNoEdit->setReadOnly(true);
    OrdNoEdit->setMaxLength(20);
    OrdNoEdit->setMaximumWidth(140);
    DescEdit = addEdit(fields, QStringLiteral("Description :"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(200);
    DescEdit->setMinimumWidth(360);
    auto *suppRow = new QHBoxLayout;
    SuppCodeEdit = add(suppRow, {}, QStringLiteral("SuppCodeEdit"), new QLineEdit);
    SuppCodeEdit->setMaxLength(10);
    SuppCodeEdit->setMaximumWidth(120);
    SuppBtn = addButton(suppRow, QStringLiteral("..."), QStringLiteral("SuppBtn"), [this] { SuppBtnClick(); });
    SuppLabel = addLabel(suppRow, {}, QStringLiteral("SuppLabel"));
    SuppLabel->setMinimumWidth(260);
    suppRow->addStretch();
    fields->addRow(QStringLiteral("Supplier Code :"), suppRow);
    OrdDatePicker = addDateEdit(fields, QStringLiteral("Order Date :"), QStringLiteral("OrdDatePicker"));
    OrdDatePicker->setMask(QStringLiteral("d mmmm yyyy"));
    OrdValueEdit = addEdit(fields, QStringLiteral("Order value:"), QStringLiteral("OrdValueEdit"));
    OrdValueEdit->setReadOnly(true);
    OrdValueEdit->setMaxLength(14);
    OrdValueEdit->setMaximumWidth(140);
    OrdValueEdit->setAlignment(Qt::AlignRight);
    auto *cliRow = new QHBoxLayout;
    CliCodeCaption = addLabel(cliRow, QStringLiteral("Client Code :"), QStringLiteral("CliCodeCaption"));
    CliCodeEdit = add(cliRow, {}, QStringLiteral("CliCodeEdit"), new QLineEdit);
    CliCodeEdit->setMaxLength(20);
    CliCodeEdit->setMaximumWidth(170);
    CliBtn = addButton(cliRow, QStringLiteral("..."), QStringLiteral("CliBtn"), [this] { CliBtnClick(); });
    CliLabel = addLabel(cliRow, {}, QStringLiteral("CliLabel"));
    CliLabel->setMinimumWidth(260);
    cliRow->addStretch();
    fields->addRow(cliRow);
    auto *checks = new QVBoxLayout;
    headerRow->addLayout(checks);
    ClientCheck = addCheck(checks, QStringLiteral("Client order"), QStringLiteral("ClientCheck"));
    PlacedCheck = addCheck(checks, QStringLiteral("Placed"), QStringLiteral("PlacedCheck"));
    ClosedCheck = addCheck(checks, QStringLiteral("Closed"), QStringLiteral("ClosedCheck"));
    InvoicedCheck = addCheck(checks, QStringLiteral("Invoice created"), QStringLiteral("InvoicedCheck"));
    // The box reports what refreshInvoiced finds and is not an entry field. Taking away mouse and
    // focus keeps the user from ticking it even while OrderGroup is enabled for editing, without
    // greying it.
    InvoicedCheck->setAttribute(Qt::WA_TransparentForMouseEvents);
    InvoicedCheck->setFocusPolicy(Qt::NoFocus);
    checks->addStretch();
    DBNavigator1 = addNavigator(body(), QStringLiteral("DBNavigator1"));
    DBNavigator1->setTable(&OrderTable);

    auto *headerButtons = addRow();
    FindBtn = addButton(headerButtons, QStringLiteral("Find"), QStringLiteral("FindBtn"), [this] { FindBtnClick(); });
    AddBtn = addButton(headerButtons, QStringLiteral("Add"), QStringLiteral("AddBtn"), [this] { AddBtnClick(); });
    EditBtn = addButton(headerButtons, QStringLiteral("Edit"), QStringLiteral("EditBtn"), [this] { EditBtnClick(); });
    SaveBtn = addButton(headerButtons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(headerButtons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { CancelBtnClick(); });
    DeleteBtn = addButton(headerButtons, QStringLiteral("Delete"), QStringLiteral("DeleteBtn"), [this] { DeleteBtnClick(); });
    PrintBtn = addButton(headerButtons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { PrintBtnClick(); });
    PrintBtn->setToolTip(QStringLiteral("Print currently displayed order"));
    headerButtons->addStretch();
    ExitBtn = addButton(headerButtons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Stock Code"), QStringLiteral("STOCKNO")).width(120);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("LINEDESC")).width(340).minWidth(340).widening();
    DBGrid1->addColumn(QStringLiteral("No. Ordered"), QStringLiteral("LINEUNITS")).width(90);
    DBGrid1->addColumn(QStringLiteral("No. Provided"), QStringLiteral("ORDPROV")).width(90);
    DBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("LINEAMT")).mask(kAmountMask).width(90);
    DBGrid1->setTable(&LineTable);
    DBNavigator2 = addNavigator(body(), QStringLiteral("DBNavigator2"));
    DBNavigator2->setTable(&LineTable);

    auto *groups = addRow();
    DetailsGroup = addGroup(QStringLiteral("  Details  "), QStringLiteral("DetailsGroup"), groups);
    auto *details = new QGridLayout;
    boxOf(DetailsGroup)->addLayout(details);
    // addButton is given a box layout here, so each button gets a row layout of its own, which is
    // then placed in the grid cell. The handler is moved in, so each call has to supply a fresh
    // one.
    auto gridButton = [this](QGridLayout *grid, int row, int column, const QString &caption, const QString &name,
                             std::function<void()> click) {
        auto *row1 = new QHBoxLayout;
        QPushButton *b = addButton(row1, caption, name, std::move(click));
        grid->addLayout(row1, row, column);
        return b;
    };
    AddLineBtn = gridButton(details, 0, 0, QStringLiteral("Add F10"), QStringLiteral("AddLineBtn"), [this] { AddLineClick(); });
    EditLineBtn = gridButton(details, 0, 1, QStringLiteral("Edit F11"), QStringLiteral("EditLineBtn"), [this] { EditLineClick(); });
    DeleteLineBtn = gridButton(details, 0, 2, QStringLiteral("Delete F12"), QStringLiteral("DeleteLineBtn"),
                               [this] { DeleteLineClick(); });
    FromSalesBtn = gridButton(details, 1, 0, QStringLiteral("From sales"), QStringLiteral("FromSalesBtn"),
                              [this] { FromSalesClick(); });
    FromSalesBtn->setToolTip(QStringLiteral("Load order from existing stock sales"));
    BatchBtn = gridButton(details, 1, 1, QStringLiteral("Batch details"), QStringLiteral("BatchBtn"), [this] { BatchClick(); });

    OperationsGroup = addGroup(QStringLiteral("  Operations  "), QStringLiteral("OperationsGroup"), groups);
    auto *operations = new QGridLayout;
    boxOf(OperationsGroup)->addLayout(operations);
    ChargesBtn = gridButton(operations, 0, 0, QStringLiteral("Charges"), QStringLiteral("ChargesBtn"), [this] { ChargesClick(); });
    ChargesBtn->setToolTip(QStringLiteral("Add/edit supplier charges"));
    PayBtn = gridButton(operations, 0, 1, QStringLiteral("Pay"), QStringLiteral("PayBtn"), [this] { PayClick(); });
    PayBtn->setToolTip(QStringLiteral("Create/maintain payments for supplier invoices"));
    InvoiceBtn = gridButton(operations, 0, 2, QStringLiteral("Invoice"), QStringLiteral("InvoiceBtn"), [this] { InvoiceClick(); });
    InvoiceBtn->setToolTip(QStringLiteral("Create a supplier invoice based on the current order"));
    EmailBtn = gridButton(operations, 1, 0, QStringLiteral("Email"), QStringLiteral("EmailBtn"), [this] { EmailClick(); });
    EmailBtn->setToolTip(QStringLiteral("Email an existing order - create an Adobe acrobat file first"));
    InventoryBtn = gridButton(operations, 1, 1, QStringLiteral("Inventory"), QStringLiteral("InventoryBtn"),
                              [this] { InventoryClick(); });
    LabelsBtn = gridButton(operations, 2, 0, QStringLiteral("Labels no barcodes"), QStringLiteral("LabelsBtn"),
                           [this] { LabelsClick(false); });
    LabelsBtn->setToolTip(QStringLiteral("Print non-bar code labels for all items provided."));
    BarLabelsBtn = gridButton(operations, 2, 1, QStringLiteral("Bar code labels"), QStringLiteral("BarLabelsBtn"),
                              [this] { LabelsClick(true); });
    BarLabelsBtn->setToolTip(QStringLiteral("Print bar code labels for all items provided."));

    FullGroup = addGroup(QStringLiteral("  Fullfillment  "), QStringLiteral("FullGroup"), groups);
    FullBtn = addButton(boxOf(FullGroup), QStringLiteral("Fullfilled"), QStringLiteral("FullBtn"), [this] { FullClick(); });
    FullBtn->setToolTip(QStringLiteral("Order completely fullfilled"));
    SelectedBtn = addButton(boxOf(FullGroup), QStringLiteral("Selected"), QStringLiteral("SelectedBtn"),
                            [this] { SelectedClick(); });

    setBackground(kOrderColour);
    highlightOnFocus({DescEdit, SuppCodeEdit, OrdDatePicker, CliCodeEdit});
    // While an order is being added or edited, bBrowsing is false and closing is refused, which
    // also covers the Exit button because it calls close(). Save and Cancel both return to
    // browsing and so release the window.
    refuseCloseWhile([this] { return !bBrowsing; }, QStringLiteral("Must save or cancel before exiting!"));

    // The context points at this form's own LineTable, and its callback captures this form. Both
    // stay valid in the dialogs because those run modally on the stack of a handler and are gone
    // before the form is.
    m_context.lines = &LineTable;
    m_context.showOrderValue = [this](double value) { showOrderValue(value); };
    // Moving the cursor redraws the order only in browsing mode, so a scroll cannot overwrite a
    // header being typed. The m_tablesOpen test keeps out scrolls that occur while openTables is
    // still setting up.
    connect(&OrderTable, &db::Table::afterScroll, this, [this] {
        if (bBrowsing && m_tablesOpen)
            displayOrder();
    });
    connect(SuppCodeEdit, &QLineEdit::textChanged, this, [this] { lookUpSupplier(); });
    connect(CliCodeEdit, &QLineEdit::textChanged, this, [this] { lookUpCustomer(); });
    // The client controls follow the tick box alone. The signal comes only when the state changes,
    // and the box starts unticked, so the loop after this connection has to hide them once by
    // hand.
    connect(ClientCheck, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget *w : std::initializer_list<QWidget *>{CliCodeCaption, CliCodeEdit, CliBtn, CliLabel})
            w->setVisible(on);
    });
    for (QWidget *w : std::initializer_list<QWidget *>{CliCodeCaption, CliCodeEdit, CliBtn, CliLabel})
        w->setVisible(false);
    // Comes last because setMode dereferences the buttons, groups, grid and navigators created
    // above. No order is loaded yet, so the fulfilment and label buttons start disabled.
    setMode(true, false, false);
}

void TStockOrderForm::formActivate(bool first)
{
    // The set-up runs once: later activations leave an order being added or edited alone.
    if (!first || m_tablesOpen)
        return;
    openTables();
}

// Loads the company's settings into the form and m_context, limits OrderTable to the wanted orders
// and shows the first one. The settings come before showOrder because displaying an order looks up
// its supplier and fills more of the same context. LineTable only gets its index here; readLines
// opens it once an order is known.
void TStockOrderForm::openTables()
{
    const db::Database db = OrderTable.database();
    m_context.db = db;
    m_context.iCoyCode = iCoyCode;
    bClSh = stock::readPosSettings(db, iCoyCode).clothing;
    const data::CompanyGst gst = data::readCompanyGst(db, iCoyCode);
    dGSTPercent = gst.percent;
    bCoyGST = gst.enabled;
    const auto company =
        db::selectRow(db, QStringLiteral("SELECT BUSNAME, USETABLE1 FROM LQCNTRL WHERE COYCODE = :iCoyCode"),
                      {{QStringLiteral("iCoyCode"), iCoyCode}});
    // GST is added unless the company row holds exactly 1 in USETABLE1. A missing row, a null or a
    // 0 all give true: a null converts to 0, and 0 is not 1.
    bAddGST = !company || company->value(QStringLiteral("USETABLE1")).toLongLong() != 1;
    setWindowTitle(QStringLiteral("Maintaining stock orders for :  ")
                   + (company ? company->value(QStringLiteral("BUSNAME")).toString().trimmed() : QString()));
    m_context.dGSTPercent = dGSTPercent;
    m_context.bCoyGST = bCoyGST;
    m_context.bAddGST = bAddGST;
    m_context.bClSh = bClSh;
    // Asks only whether at least one STKLINE row exists for the company. LIMIT 1 lets the query
    // stop at the first hit, and the presence of a row, not its value, is the answer.
    m_context.hasStockLines =
        db::selectRow(db, QStringLiteral("SELECT 1 AS FOUND FROM STKLINE WHERE COYCODE = :iCoyCode LIMIT 1"),
                      {{QStringLiteral("iCoyCode"), iCoyCode}})
            .has_value();

    OrderTable.close();
    OrderTable.setIndexName(QStringLiteral("COYSUPDATE"));
    const QString coyText = QString::number(iCoyCode);
    if (!sSuppCode.trimmed().isEmpty()) {
        // The range follows the leading fields of the COYSUPDATE index: company 3 and supplier ABC
        // give the pair "3", "ABC". With the company alone, as in the other branch, the range
        // spans its suppliers and the filter does the rest.
        OrderTable.setRange(QVariantList{coyText, sSuppCode.trimmed()});
        OrderTable.clearFilter();
    } else {
        // Every order that has a supplier: client orders are left out.
        OrderTable.setRange(QVariantList{coyText});
        OrderTable.setFilter(QStringLiteral("COALESCE(SUPPCODE, '') <> ?"), {QString()});
    }
    LineTable.setIndexName(QStringLiteral("ORDNOCOY"));
    if (!OrderTable.open()) {
        reportOutcome(data::Outcome::failed(OrderTable.lastError(), QStringLiteral("Unable to open the stock orders.")));
        return;
    }
    // Set only after the open succeeded and before showOrder, because displayOrder returns at once
    // while it is false. After a failed open the window therefore stays empty.
    m_tablesOpen = true;
    showOrder(sStkOrder);
}

// Finds the order by number and moves the cursor to its record. A blank number goes to the first
// row. A number that is not found, or whose record refreshAt cannot reach, leaves the present
// order on screen, and falls back to the first row only when m_context.order is empty. A caller
// that wants that fallback must reset the order first, as EmailClick does.
void TStockOrderForm::showOrder(const QString &orderNo)
{
    // An order that is not in the window's list changes nothing.
    if (!orderNo.trimmed().isEmpty()) {
        if (const auto order = ordering::findOrder(OrderTable.database(), iCoyCode, orderNo)) {
            if (OrderTable.refreshAt(order->recNo)) {
                displayOrder();
                return;
            }
        }
        if (m_context.order)
            return;
    }
    OrderTable.first();
    displayOrder();
}

// Re-reads the list and shows the given record again after a save or a receipt. Record 0, or one
// that cannot be reached, for example because a saved order now belongs to a supplier outside the
// range, ends in a plain refresh, and whatever row the cursor then holds is shown.
void TStockOrderForm::reopenAt(qint64 recNo)
{
    if (recNo == 0 || !OrderTable.refreshAt(recNo)) {
        OrderTable.refresh();
    }
    displayOrder();
}

// Empties the header boxes but leaves m_context.order alone, so callers reset that themselves.
// Clearing a code box that held text fires textChanged, which runs the supplier or customer
// look-up with an empty code; that is how the customer name disappears and how m_supplierFound is
// brought up to date.
void TStockOrderForm::clearHeader()
{
    OrdNoEdit->clear();
    DescEdit->clear();
    SuppCodeEdit->clear();
    SuppLabel->clear();
    OrdDatePicker->setDate(QDate::currentDate());
    InvoicedCheck->setChecked(false);
    PlacedCheck->setChecked(false);
    ClosedCheck->setChecked(false);
    ClientCheck->setChecked(false);
    CliCodeEdit->clear();
    OrdValueEdit->setText(ui::formatNumber(0.0, kAmountMask));
    bInvoiced = false;
}

// Makes the screen and m_context.order match the cursor's row. The order is reset first, so that
// an empty table or a row orderOf rejects leaves no earlier order behind for the buttons to act
// on. setMode comes last because it reads the new order's closed state; every path that gets past
// the first test ends in browsing mode.
void TStockOrderForm::displayOrder()
{
    if (!m_tablesOpen)
        return;
    m_context.order.reset();
    if (OrderTable.isEmpty()) {
        clearHeader();
        BatchBtn->setVisible(false);
        readLines();
        setMode(true, false, false);
        return;
    }
    // The cursor holds the row already: the order is taken from it, not read again.
    QVariantMap row{{QStringLiteral("RECNO"), OrderTable.recNo()}};
    // The field list comes from the table definition, so the map carries each column under its own
    // name plus RECNO, which is not taken from that list. orderOf can then build the header from
    // it like a row that was selected.
    for (const db::FieldDef &field : OrderTable.def().fields())
        row.insert(field.name, OrderTable.value(field.name));
    m_context.order = ordering::orderOf(row);
    if (!m_context.order) {
        clearHeader();
        readLines();
        setMode(true, false, false);
        return;
    }
    const ordering::OrderHeader &o = *m_context.order;
    OrdNoEdit->setText(o.orderNo);
    DescEdit->setText(o.desc);
    CliCodeEdit->setText(o.cliCode);
    SuppCodeEdit->setText(o.suppCode);
    // A box given the text it holds already does not look it up again.
    lookUpSupplier();
    lookUpCustomer();
    OrdDatePicker->setDate(o.ordDate);
    PlacedCheck->setChecked(o.placed());
    ClosedCheck->setChecked(o.closed());
    // A client order is recognised by its customer code and not by a flag of its own. A filled
    // code ticks the box, and the toggle shows the client controls; an empty one hides them.
    ClientCheck->setChecked(!o.cliCode.isEmpty());
    refreshInvoiced();
    OrdValueEdit->setText(ui::formatNumber(o.amount, kAmountMask));
    BatchBtn->setVisible(true);
    readLines();
    setMode(true, false, false);
}

// Points LineTable at the lines of the order in m_context, so that order must be set or reset
// beforehand. The table is closed before its range changes and opened again afterwards. The
// closing setMode repeats the present mode to bring the buttons in line with the order.
void TStockOrderForm::readLines()
{
    LineTable.close();
    // The range must be replaced even when there is no order, as while adding, or the grid would
    // keep the previous order's lines. The control character serves as the key in that case.
    LineTable.setRange(m_context.order ? m_context.order->ordCoyNo : QStringLiteral("\x01"));
    LineTable.open();
    LineTable.first();
    setMode(bBrowsing, bAdding, bEditing);
}

void TStockOrderForm::refreshInvoiced()
{
    // The order is tested first, so a missing one gives false without being dereferenced. The
    // state is queried afresh on each call, which is why handlers call this again after a dialog
    // that may have changed it.
    bInvoiced = m_context.order && ordering::orderInvoiced(OrderTable.database(), iCoyCode, m_context.order->orderNo);
    InvoicedCheck->setChecked(bInvoiced);
}

// The dialogs reach this through m_context.showOrderValue to update the total while they are open.
// It changes the box and the order held in memory, rounded to cents, and writes nothing to the
// database.
void TStockOrderForm::showOrderValue(double value)
{
    OrdValueEdit->setText(ui::formatNumber(value, kAmountMask));
    if (m_context.order)
        m_context.order->amount = money::roundCents(value);
}

// Resolves the code in the box to a supplier and refreshes what depends on it: name, GST
// registration, email address and whether Save is allowed. In browsing mode a code already looked
// up is skipped, so a handler that may have changed the supplier's row must clear m_supplierLooked
// first. While adding or editing the skip does not apply, and each change of the text is looked
// up.
void TStockOrderForm::lookUpSupplier()
{
    const QString code = SuppCodeEdit->text().trimmed();
    // Orders of one supplier follow one another: its row is looked up once.
    if (m_supplierLooked && code == m_context.suppCode && bBrowsing)
        return;
    m_supplierLooked = true;
    m_context.suppCode = code;
    m_context.supplier = creditors::findSupplier(OrderTable.database(), iCoyCode, code);
    m_supplierFound = m_context.supplier.found;
    bGSTEnabled = m_supplierFound && m_context.supplier.gstReg;
    m_context.bGSTEnabled = bGSTEnabled;
    // Cleared before the query so that a supplier without a row or an address cannot inherit the
    // previous supplier's address, which EmailClick would then offer.
    m_context.supplierEmail.clear();
    if (m_supplierFound) {
        SuppLabel->setText(m_context.supplier.busName);
        if (const auto row = db::selectRow(OrderTable.database(),
                                           QStringLiteral("SELECT EMAIL FROM LQSUPP WHERE ROWID = :recNo"),
                                           {{QStringLiteral("recNo"), m_context.supplier.recNo}}))
            m_context.supplierEmail = row->value(QStringLiteral("EMAIL")).toString().trimmed();
    } else {
        SuppLabel->setText(code.isEmpty() ? QString() : QStringLiteral("Cannot find this supplier code."));
    }
    SaveBtn->setEnabled(!bBrowsing && m_supplierFound);
}

// Only sets the name beside the box; an unknown code puts up a text and does not block saving
// here. CLIENTS is searched by one combined key, so code SMITH in company 3 is looked up as
// "SMITH-3".
void TStockOrderForm::lookUpCustomer()
{
    const QString code = CliCodeEdit->text().trimmed();
    if (code.isEmpty()) {
        CliLabel->clear();
        return;
    }
    const auto customer = db::selectRow(
        OrderTable.database(), QStringLiteral("SELECT FULLNAME FROM CLIENTS WHERE CLIENTCOY = :sClientCoy LIMIT 1"),
        {{QStringLiteral("sClientCoy"), code + QLatin1Char('-') + QString::number(iCoyCode)}});
    CliLabel->setText(customer ? customer->value(QStringLiteral("FULLNAME")).toString().trimmed()
                               : QStringLiteral("Client code could not be found."));
}

// The one place that sets the three mode flags and enables the controls to suit. It also depends
// on m_context.order and m_supplierFound, so it must be called again whenever either changes.
// Example: browsing a closed order enables Find and Edit but disables FullGroup, while editing
// enables the header and Cancel, and Save only once the supplier is found.
void TStockOrderForm::setMode(bool browsing, bool adding, bool editing)
{
    bBrowsing = browsing;
    bAdding = adding;
    bEditing = editing;
    const bool hasOrder = bool(m_context.order);
    const bool closed = hasOrder && m_context.order->closed();
    OrderGroup->setEnabled(!browsing);
    // Everything that moves the cursor or opens another window is off while a header is being
    // entered, so the row under OrderTable's cursor is still the one to return to on Cancel.
    for (QWidget *w : std::initializer_list<QWidget *>{FindBtn, AddBtn, EditBtn, DeleteBtn, PrintBtn, DBNavigator1,
                                                       DBNavigator2, DBGrid1, DetailsGroup, OperationsGroup})
        w->setEnabled(browsing);
    FullGroup->setEnabled(browsing && hasOrder && !closed);
    SaveBtn->setEnabled(!browsing && m_supplierFound);
    CancelBtn->setEnabled(!browsing);
    if (adding)
        BatchBtn->setVisible(false);
    // Opened from the stock items window, "Inventory" stays disabled: that window is the inventory.
    InventoryBtn->setEnabled(browsing && bInventory);
    LabelsBtn->setEnabled(browsing && hasOrder);
    BarLabelsBtn->setEnabled(browsing && hasOrder);
}

void TStockOrderForm::InventoryClick()
{
    TMaterialsForm inventory(this);
    inventory.iCoyCode = iCoyCode;
    inventory.bfrmCash = true;
    ui::runModal(&inventory);
}

// Labels for the items of the order's lines, as many of each as were provided.
void TStockOrderForm::LabelsClick(bool barCodes)
{
    if (!m_context.order)
        return;
    QString error;
    // The outcome is judged by the error text and not by the list, so a failed read is reported
    // and not mistaken for an order without lines.
    const QList<labels::OrderLabelLine> lines = labels::orderLabelLines(m_context.db, m_context.order->ordCoyNo, &error);
    if (!error.isEmpty()) {
        ui::error(error);
        return;
    }
    if (barCodes)
        labels::openOrderLineBarcodeLabels(this, iCoyCode, lines);
    else
        labels::openOrderLineLabels(this, iCoyCode, lines);
}

void TStockOrderForm::reportOutcome(const data::Outcome &outcome)
{
    if (outcome)
        return;
    ui::showMessage(outcome.text(), outcome.beeps);
}

// ---- header maintenance

void TStockOrderForm::FindBtnClick()
{
    TStockListForm list(this);
    list.iCoyCode = iCoyCode;
    list.sListType = QStringLiteral("SUPP");
    list.SelectBtn->setEnabled(true);
    if (ui::runModal(&list) != ui::mrOk)
        return;
    showOrder(list.CodeHolder);
}

// Takes the new number before touching the screen, so a failure leaves the displayed order as it
// was. The order is then reset before readLines, which empties the line range, and before setMode,
// which would otherwise judge the buttons by the old order. The grid stays hidden until Save or
// Cancel shows it again.
void TStockOrderForm::AddBtnClick()
{
    db::Error error;
    const auto number = data::takeStockOrderNumber(OrderTable.database(), iCoyCode, &error);
    if (!number) {
        reportOutcome(data::Outcome::failed(error, ordering::orderNotSavedText()));
        return;
    }
    m_context.order.reset();
    clearHeader();
    OrdNoEdit->setText(data::stockOrderNumberText(*number));
    readLines();
    setMode(false, true, false);
    DBGrid1->setVisible(false);
    DescEdit->setFocus();
}

// A closed order cannot be put into editing mode. The box can be trusted to mirror the stored
// state here because OrderGroup is disabled while browsing.
void TStockOrderForm::EditBtnClick()
{
    if (!m_context.order) {
        ui::showMessage(QStringLiteral("Nothing to edit."));
        return;
    }
    if (ClosedCheck->isChecked()) {
        ui::showMessage(ordering::orderClosedText(), 1);
        return;
    }
    setMode(false, false, true);
    DescEdit->setFocus();
}

// Collects the boxes into one entry and leaves checking and writing to saveOrderHeader. On failure
// it returns with the mode and the typed text unchanged, so the user can correct and save again.
// On success browsing is restored before the order is reopened by the record number that came
// back.
void TStockOrderForm::SaveBtnClick()
{
    if (bBrowsing)
        return;
    ordering::HeaderEntry entry;
    entry.orderNo = OrdNoEdit->text();
    entry.desc = DescEdit->text();
    entry.suppCode = SuppCodeEdit->text();
    entry.ordDate = OrdDatePicker->date();
    entry.clientOrder = ClientCheck->isChecked();
    entry.cliCode = CliCodeEdit->text();
    entry.placed = PlacedCheck->isChecked();
    entry.closed = ClosedCheck->isChecked();
    // Record 0 stands for a new order. The choice also protects the dereference: AddBtnClick has
    // reset m_context.order, whereas EditBtnClick enters editing only when one is held.
    const data::Outcome saved =
        ordering::saveOrderHeader(OrderTable.database(), iCoyCode, bAdding ? 0 : m_context.order->recNo, entry);
    if (!saved) {
        if (saved.message == ordering::selectSupplierText()) {
            ui::showMessage(saved.message);
            ui::showMessage(ordering::orderNotSavedText());
        } else {
            ui::showMessage(saved.text(), saved.beeps);
        }
        return;
    }
    setMode(true, false, false);
    DBGrid1->setVisible(true);
    reopenAt(saved.recNo);
}

// Nothing has been written to the header, so displayOrder simply rebuilds the boxes and
// m_context.order from the row still under the cursor. This also brings back the order shown
// before an Add.
void TStockOrderForm::CancelBtnClick()
{
    setMode(true, false, false);
    DBGrid1->setVisible(true);
    displayOrder();
}

// Confirmation is asked only when the order has lines; one without lines goes straight to
// deleteOrder. After the refresh the order shown is whichever row the cursor lands on, or a
// cleared header when the list is empty.
void TStockOrderForm::DeleteBtnClick()
{
    if (!m_context.order)
        return;
    if (!LineTable.isEmpty() && !ui::confirm(QStringLiteral("Confirm you want to delete this entry?")))
        return;
    const data::Outcome deleted = ordering::deleteOrder(OrderTable.database(), iCoyCode, m_context.order->recNo);
    if (!deleted) {
        reportOutcome(deleted);
        return;
    }
    OrderTable.refresh();
    displayOrder();
}

void TStockOrderForm::PrintBtnClick()
{
    if (!m_context.order)
        return;
    TOrderForm printed;
    printed.iCoyCode = iCoyCode;
    printed.sOrdNum = OrdNoEdit->text();
    printed.sCaption = QStringLiteral("Stock order");
    printed.preview(this);
}

// ---- lines

void TStockOrderForm::AddLineClick()
{
    if (!bBrowsing || !m_context.order)
        return;
    if (ClosedCheck->isChecked()) {
        ui::showMessage(ordering::addToClosedText(), 1);
        return;
    }
    if (PlacedCheck->isChecked()) {
        ui::showMessage(ordering::addToPlacedText(), 1);
        return;
    }
    TSuppOrderDetailForm editor(this);
    editor.iCoyCode = iCoyCode;
    editor.sStatus = QStringLiteral("ADD");
    editor.context = &m_context;
    editor.setWindowTitle(QStringLiteral("Adding order line for order: ") + OrdNoEdit->text());
    ui::runModal(&editor);
    if (editor.bAdded)
        BatchBtn->setVisible(true);
    if (editor.savedLine() != 0) {
        LineTable.refreshAt(editor.savedLine());
        setMode(true, false, false);
    }
}

void TStockOrderForm::EditLineClick()
{
    if (!bBrowsing || !m_context.order)
        return;
    if (LineTable.isEmpty()) {
        ui::showMessage(QStringLiteral("No stock order details to edit."), 1);
        return;
    }
    TSuppOrderDetailForm editor(this);
    editor.iCoyCode = iCoyCode;
    editor.sStatus = QStringLiteral("ED");
    editor.context = &m_context;
    editor.setWindowTitle(QStringLiteral("Editing order line for order: ") + OrdNoEdit->text());
    ui::runModal(&editor);
    if (editor.savedLine() != 0)
        LineTable.refreshAt(editor.savedLine());
}

void TStockOrderForm::DeleteLineClick()
{
    if (!bBrowsing || !m_context.order)
        return;
    if (LineTable.isEmpty()) {
        ui::showMessage(QStringLiteral("Nothing to delete."));
        return;
    }
    if (PlacedCheck->isChecked()) {
        ui::showMessage(ordering::deleteFromPlacedText(), 1);
        return;
    }
    const data::Outcome removed = ordering::removeOrderLine(OrderTable.database(), iCoyCode, LineTable.recNo());
    if (!removed) {
        reportOutcome(removed);
        return;
    }
    // Removing the line may alter the stored order, so its header is read again and not
    // recalculated here. If that read fails, the order already held stays in place and only the
    // grid is refreshed.
    if (const auto order = ordering::readOrder(OrderTable.database(), m_context.order->recNo)) {
        m_context.order = order;
        showOrderValue(order->amount);
    }
    LineTable.refresh();
    setMode(true, false, false);
}

// Runs its checks from general to specific before opening the pick list: an order, any sale lines
// in the database, a supplier code, then sales for that supplier in this company. Header and lines
// are read again only when the dialog reports an update through bUpDated.
void TStockOrderForm::FromSalesClick()
{
    if (!m_context.order)
        return;
    const db::Database db = OrderTable.database();
    if (!stock::hasSaleLines(db)) {
        ui::showMessage(stock::needsPointOfSaleText(), 1);
        return;
    }
    if (SuppCodeEdit->text().trimmed().isEmpty())
        return;
    if (!TOrderPickForm::hasSales(db, iCoyCode, SuppCodeEdit->text())) {
        ui::showMessage(QStringLiteral("No sales for this supplier."));
        return;
    }
    TOrderPickForm pick(this);
    pick.context = &m_context;
    pick.setWindowTitle(QStringLiteral("Order pick list for : ") + SuppLabel->text());
    ui::runModal(&pick);
    if (pick.bUpDated) {
        if (const auto order = ordering::readOrder(db, m_context.order->recNo)) {
            m_context.order = order;
            showOrderValue(order->amount);
        }
        LineTable.refresh();
        setMode(true, false, false);
    }
}

void TStockOrderForm::BatchClick()
{
    if (LineTable.isEmpty())
        return;
    TOrderBatchForm batch(this);
    batch.context = &m_context;
    batch.setWindowTitle(QStringLiteral("Batch details for item: ") + LineTable.str(QStringLiteral("LINEDESC")).trimmed());
    ui::runModal(&batch);
    // Only the current line can have been the subject of the dialog, so that row alone is read
    // again, which also keeps the place in the grid.
    LineTable.rereadCurrent();
}

// ---- operations

void TStockOrderForm::ChargesClick()
{
    TSuppChargesForm charges(this);
    charges.sSuppCode = SuppCodeEdit->text().trimmed();
    charges.iCoyCode = iCoyCode;
    ui::runModal(&charges);
    // The supplier code has not changed and the form is browsing, so without this reset
    // lookUpSupplier would return early and keep the details read before the charges window
    // opened.
    m_supplierLooked = false;
    lookUpSupplier();
    refreshInvoiced();
}

// The payment window is given the company and an empty reference, nothing from the order shown, so
// it opens without an order as well.
void TStockOrderForm::PayClick()
{
    TChqEntryForm payment(this);
    payment.sActCoy = QString::number(iCoyCode);
    payment.sRefNo.clear();
    payment.bExportTotal = false;
    ui::runModal(&payment);
}

void TStockOrderForm::InvoiceClick()
{
    if (!m_context.order)
        return;
    // The flag on screen dates from the last display, so it is queried again just before the
    // decision; otherwise an invoice entered in the meantime could be followed by a second one.
    refreshInvoiced();
    if (bInvoiced) {
        ui::showMessage(ordering::invoiceExistsText());
        return;
    }
    TInvOrderForm invoice(this);
    invoice.iCoyCode = iCoyCode;
    invoice.sSuppCode = SuppCodeEdit->text().trimmed();
    // Read directly and not through lookUpSupplier, which would skip a code it already knows. The
    // next transaction number is worked out from supTrNo, so it has to come from the supplier's
    // present row.
    m_context.supplier = creditors::findSupplier(OrderTable.database(), iCoyCode, invoice.sSuppCode);
    invoice.sNextTran = QString::number(data::nextSupplierTranNo(m_context.supplier.supTrNo));
    invoice.context = &m_context;
    invoice.setWindowTitle(QStringLiteral("Creating invoice for order :  ") + OrdNoEdit->text());
    ui::runModal(&invoice);
    refreshInvoiced();
}

// Writes the order to a PDF, opens the email window with it attached by path, and keeps an address
// the user changed. The export has to succeed first, or the window would be offered a file that is
// missing or belongs to an earlier order, as the file name is the same each time.
void TStockOrderForm::EmailClick()
{
    if (!m_context.order)
        return;
    const QString file = paths::programFile(QStringLiteral("stockorder.pdf"));
    TOrderForm printed;
    printed.iCoyCode = iCoyCode;
    printed.sOrdNum = OrdNoEdit->text();
    QString error;
    if (!printed.exportPdf(file, &error)) {
        ui::error(QStringLiteral("The order could not be written to ") + file + QStringLiteral(".\n") + error);
        return;
    }
    TEmailOrderForm sender(this);
    sender.iCoyCode = iCoyCode;
    sender.sEmailAddress = m_context.supplierEmail;
    sender.sType = QStringLiteral("ORDER");
    sender.edSubject->setText(QStringLiteral("Stock order."));
    sender.bUseStandText = true;
    sender.sFileLoc = file;
    sender.cbRetain->setVisible(true);
    ui::runModal(&sender);
    if (!sender.sNewAddr.isEmpty())
        reportOutcome(ordering::keepSupplierEmail(OrderTable.database(), iCoyCode, SuppCodeEdit->text(), sender.sNewAddr));
    // As on opening: the list read again, the order asked for (or the first) shown.
    m_supplierLooked = false;
    // showOrder leaves the window alone while an order is held, so without this reset an empty
    // result for sStkOrder would not lead on to the first row. m_supplierLooked is cleared as
    // well, so that a newly kept address is read back.
    m_context.order.reset();
    OrderTable.refresh();
    showOrder(sStkOrder);
}

void TStockOrderForm::FullClick()
{
    if (!m_context.order)
        return;
    if (!ui::confirm(QStringLiteral("This completes, and closes, the order. Proceed?"), 1))
        return;
    const data::Outcome received = ordering::receiveOrderFully(OrderTable.database(), iCoyCode, m_context.order->recNo);
    if (!received) {
        if (received.error.isSet())
            ui::showMessage(received.text(), received.beeps);
        else
            ui::showMessage(received.message, received.beeps);
    }
    // Runs after a failure too, so the screen shows what is stored. The record number is passed by
    // value, which matters because displayOrder resets m_context.order on the way. Once the order
    // reads as closed, setMode disables FullGroup.
    reopenAt(m_context.order->recNo);
}

void TStockOrderForm::SelectedClick()
{
    if (!m_context.order)
        return;
    TOrderFullForm receipt(this);
    receipt.sOrdNo = OrdNoEdit->text();
    receipt.iCoyCode = iCoyCode;
    receipt.context = &m_context;
    ui::runModal(&receipt);
    // Lines may have been changed in the dialog without the receipt itself being run, so either
    // sign is enough to read the grid again.
    if (receipt.bRun || receipt.linesChanged()) {
        LineTable.refresh();
        setMode(true, false, false);
    }
}

void TStockOrderForm::SuppBtnClick()
{
    TSupplierViewForm picker(this);
    picker.iCoyNo = iCoyCode;
    picker.allowSelect(!bBrowsing);
    if (ui::runModal(&picker) != ui::mrOk)
        return;
    // Setting the text fires textChanged, and lookUpSupplier then fills in the name and enables
    // Save if the supplier is found. No separate call is needed.
    SuppCodeEdit->setText(picker.sSelCode);
}

void TStockOrderForm::CliBtnClick()
{
    TClientListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.SelectButton->setVisible(!bBrowsing);
    ui::runModal(&picker);
    // This picker reports its choice through bSelected, so the result of runModal is not examined.
    // Without a choice the code in the box stays as it is.
    if (picker.bSelected)
        CliCodeEdit->setText(picker.CodeHolder);
}
