/*
 * Runs the window in which a company's client orders and their lines are browsed, edited, printed,
 * mailed and invoiced. Scrolling the order table fills the order fields and narrows the line table
 * to that order; scrolling the line table fills the line panel. setMode() switches between
 * browsing, order entry and line entry, and the handlers test its flags before they act. Changes
 * are written by the ordering functions, after which the tables are read again and the order is
 * redisplayed. The caller sets the company and customer before the window is shown, because
 * opening the tables depends on them.
 */
#include "ClientOrders.h"

#include "ClientOrderPrint.h"
#include "GenOrderInvoice.h"
#include "StockList.h"

#include "customers/ActionRecords.h"
#include "customers/ClientList.h"
#include "customers/NewClient.h"
#include "data/CompanyName.h"
#include "data/CustomerKeys.h"
#include "data/OrderKeys.h"
#include "email/EmailOrder.h"
#include "stock/ItemPickers.h"
#include "stock/Materials.h"

#include "platform/db/RowAccess.h"
#include "platform/ini/Paths.h"
#include "platform/money/Money.h"
#include "platform/report/Preview.h"

#include <QCheckBox>

namespace {

const QColor kClientOrderColour(143, 188, 143);
const QString kAmountMask = QStringLiteral("0.00");
// Serves both as the preview's title and as the name by which an open preview is found again, so
// PrintClick() and previewOpen() must use the same text.
const QString kPreviewCaption = QStringLiteral("Order");

db::Database kdw() { return db::Database::forAlias(QStringLiteral("KDW")); }

QLineEdit *readOnly(QLineEdit *edit)
{
    edit->setReadOnly(true);
    return edit;
}

}  // namespace

// Shows the window modally and returns when it closes. The three values must be set before
// runModal(), since the first activation opens the tables with them.
void openClientOrders(QWidget *owner, int coyCode, const QString &cliCode, bool inventoryAllowed)
{
    TClientOrderForm orders(owner);
    orders.iCoyCode = coyCode;
    orders.sCliCode = cliCode;
    orders.bInventory = inventoryAllowed;
    ui::runModal(&orders);
}

// Builds the controls and connects them but reads no orders: the company is not known yet, so the
// title is left unfinished until openTables() adds the name.
TClientOrderForm::TClientOrderForm(QWidget *parent)
    : ui::Form(parent), OrderTable(kdw(), QStringLiteral("STKORDER")), LineTable(kdw(), QStringLiteral("ORDDETAIL"))
{
    setWindowTitle(QStringLiteral("Maintaining client stock orders for :  "));
    setHelpContext(1680, help::Book::Stock);
    resize(900, 720);

    // ---- the order
    OrderGroup = addGroup(QStringLiteral("  Order  "), QStringLiteral("OrderGroup"));
    auto *orderRow = addRow(boxOf(OrderGroup));
    auto *fields = addFields(orderRow);
    OrdNoEdit = readOnly(addEdit(fields, QStringLiteral("Number :"), QStringLiteral("OrdNoEdit")));
    OrdNoEdit->setMaxLength(20);
    OrdNoEdit->setMaximumWidth(140);
    DescEdit = addEdit(fields, QStringLiteral("Description :"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(200);
    DescEdit->setMinimumWidth(380);
    OrdDatePicker = addDateEdit(fields, QStringLiteral("Date :"), QStringLiteral("OrdDatePicker"));
    OrdDatePicker->setMask(QStringLiteral("d mmmm yyyy"));
    OrdValueEdit = readOnly(addEdit(fields, QStringLiteral("Value:"), QStringLiteral("OrdValueEdit")));
    OrdValueEdit->setMaxLength(14);
    OrdValueEdit->setMaximumWidth(140);
    OrdValueEdit->setAlignment(Qt::AlignRight);
    auto *cliRow = new QHBoxLayout;
    CliCodeEdit = add(cliRow, {}, QStringLiteral("CliCodeEdit"), new QLineEdit);
    CliCodeEdit->setMaxLength(10);
    CliCodeEdit->setMaximumWidth(130);
    CliBtn = addButton(cliRow, QStringLiteral("..."), QStringLiteral("CliBtn"), [this] { CliBtnClick(); });
    CliLabel = addLabel(cliRow, {}, QStringLiteral("CliLabel"));
    CliLabel->setMinimumWidth(240);
    NewCliBtn = addButton(cliRow, QStringLiteral("New"), QStringLiteral("NewCliBtn"), [this] { NewCliClick(); });
    cliRow->addStretch();
    fields->addRow(QStringLiteral("Customer code :"), cliRow);
    auto *address = new QVBoxLayout;
    address->setSpacing(1);
    // The loop holds the addresses of the member pointers, so `*edit =` stores each new field in
    // its member. The zone gets the same length of 50 as the others at first and is cut to 10
    // afterwards.
    for (auto [edit, name] : {std::pair{&Addr1Edit, "Addr1Edit"}, std::pair{&Addr2Edit, "Addr2Edit"},
                              std::pair{&Addr3Edit, "Addr3Edit"}, std::pair{&ZoneEdit, "ZoneEdit"}}) {
        *edit = readOnly(add(address, {}, QString::fromLatin1(name), new QLineEdit));
        (*edit)->setMaxLength(50);
        (*edit)->setMinimumWidth(300);
        (*edit)->setFocusPolicy(Qt::NoFocus);
    }
    ZoneEdit->setMaxLength(10);
    fields->addRow(QStringLiteral("Address :"), address);
    DeliveryPicker = addDateEdit(fields, QStringLiteral("Planned delivery :"), QStringLiteral("DeliveryPicker"));
    DeliveryPicker->setMask(QStringLiteral("d mmmm yyyy"));
    auto *checks = new QVBoxLayout;
    orderRow->addLayout(checks);
    ClosedCheck = addCheck(checks, QStringLiteral("Closed"), QStringLiteral("ClosedCheck"));
    PlacedCheck = addCheck(checks, QStringLiteral("Placed"), QStringLiteral("PlacedCheck"));
    InvoicedCheck = addCheck(checks, QStringLiteral("Invoiced "), QStringLiteral("InvoicedCheck"));
    // Whether an order is invoiced is worked out from the books, not entered. Taking away mouse
    // and focus keeps the user from changing the box without greying it.
    InvoicedCheck->setAttribute(Qt::WA_TransparentForMouseEvents);
    InvoicedCheck->setFocusPolicy(Qt::NoFocus);
    checks->addStretch();
    DBNavigator1 = addNavigator(body(), QStringLiteral("DBNavigator1"));
    DBNavigator1->setButtons(ui::Navigator::moves());
    DBNavigator1->setTable(&OrderTable);

    auto *orderButtons = addRow();
    AddBtn = addButton(orderButtons, QStringLiteral("Add F2"), QStringLiteral("AddBtn"), [this] { AddBtnClick(); });
    EditBtn = addButton(orderButtons, QStringLiteral("Edit F3"), QStringLiteral("EditBtn"), [this] { EditBtnClick(); });
    SaveBtn = addButton(orderButtons, QStringLiteral("Save F4"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(orderButtons, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { CancelBtnClick(); });
    DeleteBtn = addButton(orderButtons, QStringLiteral("Delete F6"), QStringLiteral("DeleteBtn"), [this] { DeleteBtnClick(); });
    SearchBtn = addButton(orderButtons, QStringLiteral("Search"), QStringLiteral("SearchBtn"), [this] { SearchClick(); });
    orderButtons->addStretch();

    // ---- the line panel
    DetailsGroup = addGroup(QStringLiteral("  Maintain details"), QStringLiteral("DetailsGroup"));
    auto *lineRow = addRow(boxOf(DetailsGroup));
    auto *lineFields = addFields(lineRow);
    auto *codeRow = new QHBoxLayout;
    ItemCodeEdit = add(codeRow, {}, QStringLiteral("ItemCodeEdit"), new QLineEdit);
    ItemCodeEdit->setMaxLength(25);
    ItemCodeEdit->setMaximumWidth(200);
    ItemBtn = addButton(codeRow, QStringLiteral("..."), QStringLiteral("ItemBtn"), [this] { ItemBtnClick(); });
    codeRow->addStretch();
    lineFields->addRow(QStringLiteral("Item code :"), codeRow);
    LineDescEdit = addEdit(lineFields, QStringLiteral("Description :"), QStringLiteral("LineDescEdit"));
    LineDescEdit->setMaxLength(50);
    LineDescEdit->setMinimumWidth(360);
    PriceEdit = addNumberEdit(lineFields, QStringLiteral("Price per unit : "), QStringLiteral("PriceEdit"));
    PriceEdit->limitToAmounts();
    QtyOrderedEdit = addNumberEdit(lineFields, QStringLiteral("Qty. Ordered :"), QStringLiteral("QtyOrderedEdit"));
    TotalEdit = readOnly(addEdit(lineFields, QStringLiteral("Total :"), QStringLiteral("TotalEdit")));
    TotalEdit->setMaxLength(14);
    auto *provFields = addFields(lineRow);
    QtyProvEdit = addNumberEdit(provFields, QStringLiteral("Qty. Provided :"), QStringLiteral("QtyProvEdit"));
    QtyProvEdit->setToolTip(QStringLiteral("Enter new amount of items provided"));
    TotalProvEdit = readOnly(addEdit(provFields, QStringLiteral("Total provided :"), QStringLiteral("TotalProvEdit")));
    TotalProvEdit->setMaxLength(14);
    CurrentAmtEdit = readOnly(addEdit(provFields, QStringLiteral("Current amount :"), QStringLiteral("CurrentAmtEdit")));
    CurrentAmtEdit->setMaxLength(14);
    auto *lineButtons = new QHBoxLayout;
    SaveLineBtn = addButton(lineButtons, QStringLiteral("Save"), QStringLiteral("SaveLineBtn"), [this] { SaveLineClick(); });
    CancelLineBtn = addButton(lineButtons, QStringLiteral("Cancel"), QStringLiteral("CancelLineBtn"), [this] { CancelLineClick(); });
    provFields->addRow(lineButtons);

    // ---- the lines
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("LINEDESC")).width(340).minWidth(340).widening();
    DBGrid1->addColumn(QStringLiteral("Ordered"), QStringLiteral("LINEUNITS")).width(105);
    DBGrid1->addColumn(QStringLiteral("Provided"), QStringLiteral("ORDPROV")).width(105);
    DBGrid1->setSelectedRowColours([](const ui::RowView &) { return ui::Grid::RowColours{QColor(Qt::blue), QColor(Qt::white)}; });
    DBGrid1->setTable(&LineTable);

    auto *lineOps = addRow();
    AddLineBtn = addButton(lineOps, QStringLiteral("Add F10"), QStringLiteral("AddLineBtn"), [this] { AddLineClick(); });
    EditLineBtn = addButton(lineOps, QStringLiteral("Edit F11"), QStringLiteral("EditLineBtn"), [this] { EditLineClick(); });
    DeleteLineBtn = addButton(lineOps, QStringLiteral("Delete F12"), QStringLiteral("DeleteLineBtn"), [this] { DeleteLineClick(); });
    lineOps->addStretch();
    PrintA4Btn = addButton(lineOps, QStringLiteral("Print A4"), QStringLiteral("PrintA4Btn"), [this] { PrintClick(false); });
    PrintA4Btn->setToolTip(QStringLiteral("Print currently displayed order"));
    Print80Btn = addButton(lineOps, QStringLiteral("Print 80mm"), QStringLiteral("Print80Btn"), [this] { PrintClick(true); });
    EmailBtn = addButton(lineOps, QStringLiteral("Email"), QStringLiteral("EmailBtn"), [this] { EmailClick(); });
    EmailBtn->setToolTip(QStringLiteral("Email an existing order - create an Adobe acrobat file first"));
    InvoiceBtn = addButton(lineOps, QStringLiteral("Invoice"), QStringLiteral("InvoiceBtn"), [this] { InvoiceClick(); });
    InvoiceBtn->setToolTip(QStringLiteral("Create invoce from the current order"));
    InventoryBtn = addButton(lineOps, QStringLiteral("Inventory"), QStringLiteral("InventoryBtn"), [this] { InventoryClick(); });
    InventoryBtn->setToolTip(QStringLiteral("Maintain inventory"));
    ExitBtn = addButton(lineOps, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { ExitClick(); });

    statusBar()->addPanel(260);
    statusBar()->addPanel();

    setBackground(kClientOrderColour);
    highlightOnFocus({CliCodeEdit, DescEdit, OrdDatePicker, ItemCodeEdit, LineDescEdit, PriceEdit, QtyOrderedEdit,
                      QtyProvEdit});
    // An order or a line being added or edited is saved or cancelled first.
    refuseCloseWhile([this] { return !bBrowsing; }, QStringLiteral("Must save or cancel before exiting!"));

    // While something is being edited a scroll must not refill the fields, or the typed values
    // would be lost. The second flag holds the display back until the tables are open.
    connect(&OrderTable, &db::Table::afterScroll, this, [this] {
        if (bBrowsing && m_tablesOpen)
            displayOrder();
    });
    connect(&LineTable, &db::Table::afterScroll, this, [this] {
        if (bBrowsing && m_tablesOpen)
            showLine();
    });
    // textChanged also fires when the program sets the text, so filling in a code from a record or
    // from the picker looks the customer up just as typing does.
    connect(CliCodeEdit, &QLineEdit::textChanged, this, [this] { lookUpCustomer(); });
    connect(ItemCodeEdit, &QLineEdit::textChanged, this, [this] { itemCodeChanged(); });
    connect(QtyOrderedEdit, &QLineEdit::textChanged, this, [this] { orderedChanged(); });
    connect(QtyProvEdit, &QLineEdit::textChanged, this, [this] { providedChanged(); });
    DetailsGroup->setVisible(false);
    // Starts in browsing mode with the line panel hidden.
    setMode(true, false, false, false);
}

void TClientOrderForm::formActivate(bool first)
{
    // The set-up runs once: later activations leave an order or line being edited alone.
    if (!first || m_tablesOpen)
        return;
    openTables();
}

bool TClientOrderForm::previewOpen() const { return report::previewIsOpen(kPreviewCaption); }

// A preview is found by its caption alone, and the window stays open for as long as one with that
// caption exists.
bool TClientOrderForm::formCanClose()
{
    if (previewOpen()) {
        ui::showMessage(QStringLiteral("The preview is still active.  Close it."), 2);
        return false;
    }
    return true;
}

void TClientOrderForm::ExitClick() { close(); }

// Puts the window on its company and, if one is given, its customer. Index, range and filter are
// set before the table is opened, and the first order is displayed last, once everything it draws
// on is in place.
void TClientOrderForm::openTables()
{
    const db::Database db = OrderTable.database();
    m_context.db = db;
    m_context.iCoyCode = iCoyCode;
    m_context.gst = ordering::readOrderGst(db, iCoyCode);
    bCustomerClosed = false;
    bInvoiced = false;
    setWindowTitle(QStringLiteral("Maintaining client stock orders for :  ") + data::companyName(db, iCoyCode).value_or(QString()));

    OrderTable.close();
    const QString coyText = QString::number(iCoyCode);
    // With a customer given, the range covers company and customer, and the filter drops the
    // orders that have a supplier. Without one, the empty supplier is part of the range itself, so
    // a filter left from before is cleared.
    if (!sCliCode.trimmed().isEmpty()) {
        OrderTable.setIndexName(QStringLiteral("COYCLIDATE"));
        OrderTable.setRange(QVariantList{coyText, sCliCode.trimmed()});
        OrderTable.setFilter(QStringLiteral("SUPPCODE = ''"));
    } else {
        // Client orders are the ones without a supplier.
        OrderTable.setIndexName(QStringLiteral("COYSUPDATE"));
        OrderTable.setRange(QVariantList{coyText, QStringLiteral("")});
        OrderTable.clearFilter();
    }
    // readLines() sets its range on the order's ordCoyNo, so this index has to be chosen before
    // the first order is displayed.
    LineTable.setIndexName(QStringLiteral("ORDNOCOY"));
    if (!OrderTable.open())
        return;  // the window stays without data
    // Must be set before displayOrder() is called, which does nothing while the flag is false.
    m_tablesOpen = true;
    // The given customer is entered even if no order exists: displayOrder() then leaves the code
    // alone, and a new order can start from it.
    if (!sCliCode.trimmed().isEmpty())
        CliCodeEdit->setText(sCliCode.trimmed());
    OrderTable.first();
    displayOrder();
}

// Moves to an order found by its number, as SearchClick() does with the number picked from the
// list. The order must be a client order and, in a window opened for one customer, belong to that
// customer; otherwise the present order stays on show.
void TClientOrderForm::showOrderNumber(const QString &orderNo)
{
    // A number that is not one of the window's orders shows nothing new.
    const auto order = ordering::findOrder(OrderTable.database(), iCoyCode, orderNo);
    if (!order || !order->isClientOrder())
        return;
    if (!sCliCode.trimmed().isEmpty() && order->cliCode != sCliCode.trimmed())
        return;
    if (OrderTable.refreshAt(order->recNo))
        displayOrder();
}

// Reads the orders again and tries to stay on the given record. Zero stands for no record; then,
// or when the record cannot be reached, a plain refresh takes its place, and the order is
// redisplayed either way.
void TClientOrderForm::reopenAt(qint64 recNo)
{
    if (recNo == 0 || !OrderTable.refreshAt(recNo))
        OrderTable.refresh();
    displayOrder();
}

// Sets the fields to the defaults of a new order, with delivery 30 days from today: on 1 March
// that gives 31 March. The customer code and address are left alone, because whether they stay
// depends on the caller.
void TClientOrderForm::clearOrder()
{
    OrdNoEdit->clear();
    DescEdit->clear();
    OrdDatePicker->setDate(QDate::currentDate());
    DeliveryPicker->setDate(QDate::currentDate().addDays(30));
    ClosedCheck->setChecked(false);
    PlacedCheck->setChecked(false);
    InvoicedCheck->setChecked(false);
    OrdValueEdit->setText(ui::formatNumber(0.0, kAmountMask));
    bInvoiced = false;
}

// Shows the order table's current record and makes it the order in m_context, which the other
// handlers work on. Without a record it leaves m_context without an order, and that is what those
// handlers test for.
void TClientOrderForm::displayOrder()
{
    if (!m_tablesOpen)
        return;
    // Cleared first so that the empty case below cannot go on using the order shown before;
    // readLines() depends on this too.
    m_context.order.reset();
    if (OrderTable.isEmpty()) {
        // No order: the fields as for a new one, without a number; a customer opened for stays.
        clearOrder();
        if (sCliCode.trimmed().isEmpty())
            CliCodeEdit->clear();
        readLines();
        setMode(true, false, false, false);
        return;
    }
    // orderOf() takes a row as a map, so the current record is copied field by field, with its
    // record number added under RECNO.
    QVariantMap row{{QStringLiteral("RECNO"), OrderTable.recNo()}};
    for (const db::FieldDef &field : OrderTable.def().fields())
        row.insert(field.name, OrderTable.value(field.name));
    m_context.order = ordering::orderOf(row);
    // This refers to the order inside m_context, so m_context.order must not be reset before the
    // last use of `o`.
    const ordering::OrderHeader &o = *m_context.order;
    OrdNoEdit->setText(o.orderNo);
    DescEdit->setText(o.desc);
    // Setting a text that is already there emits no textChanged, so for an unchanged code the
    // lookup is called directly. Otherwise the address and the closed state of the customer would
    // not be brought up to date when moving between two orders of the same customer.
    if (CliCodeEdit->text().trimmed() == o.cliCode)
        lookUpCustomer();
    else
        CliCodeEdit->setText(o.cliCode);
    OrdDatePicker->setDate(o.ordDate);
    DeliveryPicker->setDate(o.dueDate);
    PlacedCheck->setChecked(o.placed());
    ClosedCheck->setChecked(o.closed());
    // The order's own fields do not supply this; it is asked for again each time an order is
    // displayed.
    bInvoiced = ordering::clientOrderInvoiced(OrderTable.database(), iCoyCode, o.orderNo);
    InvoicedCheck->setChecked(bInvoiced);
    OrdValueEdit->setText(ui::formatNumber(o.amount, kAmountMask));
    readLines();
    // Moving between orders while browsing leaves the controls as they are.
    if (!bBrowsing)
        setMode(true, false, false, false);
}

void TClientOrderForm::readLines()
{
    LineTable.close();
    // Without an order a control character takes the place of the key, so that the previous
    // order's lines do not stay in the grid.
    LineTable.setRange(m_context.order ? m_context.order->ordCoyNo : QStringLiteral("\x01"));
    LineTable.open();
    LineTable.first();
    // Called for an empty list as well, to blank the line panel.
    showLine();
}

void TClientOrderForm::showLine()
{
    // The stored values must go in as they are. Were the handlers to run, they could replace the
    // description and price with those of the stock item and work out the totals anew.
    const QSignalBlocker codeBlock(ItemCodeEdit), orderedBlock(QtyOrderedEdit), providedBlock(QtyProvEdit);
    const bool has = LineTable.isOpen() && !LineTable.isEmpty();
    ItemCodeEdit->setText(has ? LineTable.str(QStringLiteral("STOCKNO")).trimmed() : QString());
    LineDescEdit->setText(has ? LineTable.str(QStringLiteral("LINEDESC")).trimmed() : QString());
    QtyOrderedEdit->setValue(has ? LineTable.num(QStringLiteral("LINEUNITS")) : 0.0, kAmountMask);
    TotalEdit->setText(ui::formatNumber(has ? LineTable.num(QStringLiteral("LINEAMT")) : 0.0, kAmountMask));
    TotalProvEdit->setText(ui::formatNumber(has ? LineTable.num(QStringLiteral("ORDPROV")) : 0.0, kAmountMask));
    PriceEdit->setValue(has ? LineTable.num(QStringLiteral("NETAMT")) : 0.0, kAmountMask);
    // This field takes what is provided now, not what was provided so far, so it starts at zero
    // even when TotalProvEdit shows an earlier quantity.
    QtyProvEdit->setValue(0.0, kAmountMask);
    CurrentAmtEdit->setText(ui::formatNumber(0.0, kAmountMask));
}

// Shows name and address for the code in the field and notes whether the customer can be billed.
// It runs on each change of the text, so a half-typed code shows the not-found text until the code
// is complete.
void TClientOrderForm::lookUpCustomer()
{
    const QString code = CliCodeEdit->text().trimmed();
    if (code.isEmpty()) {
        CliLabel->clear();
        return;
    }
    const ordering::OrderCustomer customer = ordering::findOrderCustomer(OrderTable.database(), iCoyCode, code);
    if (!customer.found) {
        CliLabel->setText(ordering::clientNotFoundText());
        return;
    }
    Addr1Edit->setText(customer.post1);
    Addr2Edit->setText(customer.post2);
    Addr3Edit->setText(customer.post3);
    ZoneEdit->setText(customer.postZone);
    // This flag bars new orders, new lines and line changes for the customer, and keeps Save
    // disabled during order entry.
    bCustomerClosed = !customer.canBill;
    CliLabel->setText(customer.canBill ? customer.fullName
                                       : customer.fullName + QLatin1Char(' ') + ordering::customerClosedSuffix());
    // The customer can change after setMode() has run, so Save is set again here by the same
    // condition that setMode() uses.
    SaveBtn->setEnabled(!bBrowsing && !bLine && !bCustomerClosed);
}

// Switches the window between its five states. Browsing is (true, false, false, false); adding or
// editing an order is (false, true, false, false) or (false, false, true, false); for a line the
// last argument is true as well. Flags and controls are set together here, so a change of state
// should go through this method.
void TClientOrderForm::setMode(bool browsing, bool adding, bool editing, bool line)
{
    bBrowsing = browsing;
    bAdding = adding;
    bEditing = editing;
    bLine = !browsing && line;
    const bool orderEdit = !browsing && !line;
    const bool hasOrder = bool(m_context.order);
    // During line entry the whole group is disabled. Qt keeps a child of a disabled parent
    // disabled, so the customer picker button, although enabled below, cannot be clicked then.
    OrderGroup->setEnabled(browsing || orderEdit);
    for (QWidget *w : std::initializer_list<QWidget *>{DescEdit, OrdDatePicker, CliCodeEdit, CliBtn, NewCliBtn,
                                                       DeliveryPicker, ClosedCheck, PlacedCheck})
        w->setEnabled(orderEdit);
    CliBtn->setEnabled(true);  // the picker shows the customers; "Select" only while editing
    NewCliBtn->setEnabled(orderEdit);
    // While an order is edited the button opens its present customer for changes, as NewCliClick()
    // decides by the same state.
    NewCliBtn->setText(editing && !line ? QStringLiteral("Change") : QStringLiteral("New"));
    // These controls move to another record or act on the stored order, so they stay off until the
    // entry is saved or cancelled.
    for (QWidget *w : std::initializer_list<QWidget *>{SearchBtn, AddBtn, EditBtn, DeleteBtn, PrintA4Btn, Print80Btn,
                                                       EmailBtn, DBNavigator1, DBGrid1, AddLineBtn, EditLineBtn,
                                                       DeleteLineBtn, InvoiceBtn})
        w->setEnabled(browsing);
    InventoryBtn->setEnabled(browsing && bInventory);
    SaveBtn->setEnabled(orderEdit && !bCustomerClosed);
    CancelBtn->setEnabled(orderEdit);
    DetailsGroup->setVisible(bLine);
    DetailsGroup->setEnabled(bLine);
    Q_UNUSED(hasOrder)
    showStatus();
}

void TClientOrderForm::showStatus()
{
    // bAdding and bEditing are set for order and line entry alike, so both kinds share these
    // texts.
    statusBar()->setText(0, bAdding     ? QStringLiteral("Adding stock order/details.")
                            : bEditing  ? QStringLiteral("Editing stock order/details.")
                                        : QStringLiteral("Browsing stock orders."));
}

// Stays silent on success, so callers can pass on an outcome without testing it first.
void TClientOrderForm::reportOutcome(const data::Outcome &outcome)
{
    if (!outcome)
        ui::showMessage(outcome.text(), outcome.beeps);
}

// ---- the order

void TClientOrderForm::AddBtnClick()
{
    if (!bBrowsing || !m_tablesOpen)
        return;
    if (bCustomerClosed) {
        ui::showMessage(ordering::noOrdersForClosedText(), 1);
        return;
    }
    db::Error error;
    // The number is taken before anything is entered, so that it can be shown at once.
    // CancelBtnClick() does not give it back, so a cancelled order leaves a gap in the numbers.
    const auto number = data::takeStockOrderNumber(OrderTable.database(), iCoyCode, &error);
    if (!number) {
        reportOutcome(data::Outcome::failed(error, ordering::orderNotSavedText()));
        return;
    }
    // With no current order, readLines() below shows an empty list and the new order does not
    // appear with the lines of the one before.
    m_context.order.reset();
    clearOrder();
    OrdNoEdit->setText(data::stockOrderNumberText(*number));
    // In a window opened for one customer the code and address stay and entry starts at the
    // description. Otherwise both are cleared and entry starts at the customer code.
    const bool oneCustomer = !sCliCode.trimmed().isEmpty();
    if (!oneCustomer) {
        CliCodeEdit->clear();
        for (QLineEdit *e : {Addr1Edit, Addr2Edit, Addr3Edit, ZoneEdit})
            e->clear();
    }
    readLines();
    setMode(false, true, false, false);
    // A new order has no lines to show yet. The grid comes back when the order is saved or
    // cancelled.
    DBGrid1->setVisible(false);
    if (oneCustomer)
        DescEdit->setFocus();
    else
        CliCodeEdit->setFocus();
}

void TClientOrderForm::EditBtnClick()
{
    if (!bBrowsing)
        return;
    if (!m_context.order) {
        ui::showMessage(QStringLiteral("Nothing to edit."));
        return;
    }
    // A closed order is not open to editing. The box can be relied on here because it is disabled
    // while browsing and so still shows the stored state.
    if (ClosedCheck->isChecked()) {
        ui::showMessage(ordering::clientOrderClosedText(), 1);
        return;
    }
    setMode(false, false, true, false);
    DescEdit->setFocus();
}

// Collects the fields and leaves checking and writing to saveClientOrder(). When that refuses, the
// window stays in entry mode with the typed values, so they can be corrected and saved again.
void TClientOrderForm::SaveBtnClick()
{
    if (bBrowsing || bLine)
        return;
    ordering::ClientOrderEntry entry;
    entry.orderNo = OrdNoEdit->text();
    entry.desc = DescEdit->text();
    entry.cliCode = CliCodeEdit->text();
    entry.ordDate = OrdDatePicker->date();
    entry.dueDate = DeliveryPicker->date();
    entry.placed = PlacedCheck->isChecked();
    entry.closed = ClosedCheck->isChecked();
    // Record number 0 stands for a new order; an edited one passes its own number.
    const data::Outcome saved = ordering::saveClientOrder(OrderTable.database(), iCoyCode,
                                                          bAdding || !m_context.order ? 0 : m_context.order->recNo, entry);
    if (!saved) {
        ui::showMessage(saved.text(), saved.beeps);
        // A refusal without a database error is followed by the general not-saved text, unless
        // that was the message just shown, so that the user does not see it twice.
        if (!saved.error.isSet() && saved.message != ordering::orderNotSavedText())
            ui::showMessage(ordering::orderNotSavedText());
        return;
    }
    // Back to browsing before the tables are read again, because the scroll handlers ignore the
    // tables during entry.
    setMode(true, false, false, false);
    DBGrid1->setVisible(true);
    reopenAt(saved.recNo);
}

void TClientOrderForm::CancelBtnClick()
{
    if (bBrowsing || bLine)
        return;
    setMode(true, false, false, false);
    DBGrid1->setVisible(true);
    // Nothing has been written yet, so reading the current record again is enough to replace the
    // typed values.
    OrderTable.refresh();
    displayOrder();
}

void TClientOrderForm::DeleteBtnClick()
{
    if (!bBrowsing || !m_context.order)
        return;
    // The question is asked only for an order that has lines; an empty one is deleted straight
    // away.
    if (!LineTable.isEmpty() && !ui::confirm(QStringLiteral("Confirm you want to delete this entry?")))
        return;
    const data::Outcome deleted = ordering::deleteClientOrder(OrderTable.database(), iCoyCode, m_context.order->recNo);
    if (!deleted) {
        reportOutcome(deleted);
        return;
    }
    OrderTable.refresh();
    displayOrder();
}

// ---- lines

void TClientOrderForm::AddLineClick()
{
    if (!bBrowsing || !m_context.order)
        return;
    if (bCustomerClosed) {
        ui::showMessage(ordering::noLinesForClosedText(), 2);
        return;
    }
    // An order already placed takes no further lines.
    if (PlacedCheck->isChecked()) {
        ui::showMessage(ordering::clientOrderPlacedText(), 1);
        return;
    }
    // Values from a line edited earlier must not carry over: providedChanged() adds dPrevProvided
    // to what is typed.
    dBuyPrice = dPrevTotal = dPrevProvided = 0.0;
    setMode(false, true, false, true);
    {
        // setMode() has already switched line entry on, so the change handlers are live. Without
        // the blockers, clearing the code or setting the quantities would start them while the
        // panel is half filled.
        const QSignalBlocker codeBlock(ItemCodeEdit), orderedBlock(QtyOrderedEdit), providedBlock(QtyProvEdit);
        ItemCodeEdit->clear();
        LineDescEdit->clear();
        QtyOrderedEdit->setText(QStringLiteral("0"));
        QtyProvEdit->setText(QStringLiteral("0"));
        CurrentAmtEdit->setText(QStringLiteral("0"));
        TotalEdit->setText(ui::formatNumber(0.0, kAmountMask));
        PriceEdit->setValue(0.0, kAmountMask);
        TotalProvEdit->setText(ui::formatNumber(0.0, kAmountMask));
    }
    // Save becomes available once itemCodeChanged() sees a code or orderedChanged() sees a
    // quantity above zero.
    SaveLineBtn->setEnabled(false);
    ItemCodeEdit->setFocus();
}

void TClientOrderForm::EditLineClick()
{
    if (!bBrowsing || !m_context.order)
        return;
    if (bCustomerClosed) {
        ui::showMessage(ordering::noLineChangeForClosedText(), 1);
        return;
    }
    // Fills the panel from the stored line again, since the values read next are taken from its
    // fields.
    showLine();
    dPrevTotal = money::roundCents(TotalEdit->text().toDouble());
    // The quantity provided before this edit, kept as the base for providedChanged(). It has to be
    // read before the user types, because that handler overwrites TotalProvEdit.
    dPrevProvided = TotalProvEdit->text().toDouble();
    dBuyPrice = 0.0;
    setMode(false, false, true, true);
    SaveLineBtn->setEnabled(!ItemCodeEdit->text().trimmed().isEmpty());
    LineDescEdit->setFocus();
}

// Looks up the stock item as the code is typed and takes over its description and selling price.
// The ItemBtn picker comes through here too, because it sets the same field.
void TClientOrderForm::itemCodeChanged()
{
    if (!bLine)
        return;
    const QString code = ItemCodeEdit->text().trimmed();
    SaveLineBtn->setEnabled(!code.isEmpty());
    if (code.isEmpty())
        return;
    // The code is looked up in upper case, so "ab1" finds the item AB1; the field itself keeps
    // what was typed.
    const auto item = stock::findItemByCode(OrderTable.database(), iCoyCode, code.toUpper());
    if (!item) {
        // An unknown code is not refused here. The line gets this description, the price stays as
        // it was, and Save remains available.
        LineDescEdit->setText(QStringLiteral("New stock item."));
        dBuyPrice = 0.0;
        return;
    }
    LineDescEdit->setText(item->desc);
    PriceEdit->setValue(item->retailPrice, kAmountMask);
    dBuyPrice = item->buyPrice;
    // A warning only: a discontinued item can still be put on the line.
    if (!item->active)
        ui::showMessage(QStringLiteral("This item has been discontinued!"), 1);
}

void TClientOrderForm::orderedChanged()
{
    if (!bLine)
        return;
    const QString typed = QtyOrderedEdit->text().trimmed();
    // An emptied field is a step between two entries, so the old total stays and no message
    // appears.
    if (typed.isEmpty())
        return;
    bool ok = false;
    const double ordered = typed.toDouble(&ok);
    if (!ok) {
        // A lone "-" or "." can be the start of a number, so it passes without a message. Any
        // other text that is not a number is reported and blocks Save.
        if (typed != QLatin1String("-") && typed != QLatin1String(".")) {
            ui::showMessage(QStringLiteral("Please enter both the number ordered and unit cost."));
            SaveLineBtn->setEnabled(false);
        }
        return;
    }
    // Works out the total from the price as it stands: 3 at 19.99 gives 59.97. Zero or a negative
    // quantity leaves both the total and the Save button as they were.
    if (ordered > 0) {
        TotalEdit->setText(ui::formatNumber(money::roundCents(ordered * PriceEdit->value()), kAmountMask));
        SaveLineBtn->setEnabled(true);
    }
}

void TClientOrderForm::providedChanged()
{
    if (!bLine)
        return;
    const QString typed = QtyProvEdit->text().trimmed();
    if (typed.isEmpty()) {
        CurrentAmtEdit->setText(ui::formatNumber(0.0, kAmountMask));
        return;
    }
    bool ok = false;
    const double provided = typed.toDouble(&ok);
    // Zero, or text that is not yet a number, leaves the totals as they last stood.
    if (!ok || provided == 0.0)
        return;
    // Each keystroke starts again from the quantity stored before the edit, so keystrokes do not
    // add up. With 4 provided earlier, typing 2 shows 6.00, and going on to 25 shows 29.00, not
    // 31.00.
    const QString total = ui::formatNumber(provided + dPrevProvided, kAmountMask);
    TotalProvEdit->setText(total);
    CurrentAmtEdit->setText(total);
}

void TClientOrderForm::SaveLineClick()
{
    // The button's state carries the outcome of the checks made while typing, so it is tested
    // along with the mode.
    if (!bLine || !m_context.order || !SaveLineBtn->isEnabled())
        return;
    ordering::ClientLineEntry entry;
    entry.code = ItemCodeEdit->text();
    entry.desc = LineDescEdit->text();
    entry.retail = PriceEdit->value();
    entry.ordered = QtyOrderedEdit->value();
    entry.total = TotalEdit->text().toDouble();
    // Passes just the quantity provided now, not the running total shown beside it.
    entry.providedNow = QtyProvEdit->value();
    // Record number 0 stands for a new line; an edited line is the one the grid stands on.
    const qint64 lineRecNo = bAdding ? 0 : (LineTable.isEmpty() ? 0 : LineTable.recNo());
    const data::Outcome saved =
        ordering::saveClientOrderLine(OrderTable.database(), iCoyCode, m_context.order->recNo, lineRecNo, entry);
    // On failure the panel stays open with the typed values, so that the user can correct them.
    if (!saved) {
        ui::showMessage(saved.error.isSet() ? saved.text() : saved.message, saved.beeps);
        return;
    }
    setMode(true, false, false, false);
    const qint64 orderRecNo = m_context.order->recNo;
    // The order is read again along with its lines, so the fields show what the save has stored.
    // This puts the grid on the first line, so the next call returns it to the line just saved.
    reopenAt(orderRecNo);
    LineTable.refreshAt(saved.recNo);
    showLine();
}

void TClientOrderForm::CancelLineClick()
{
    if (!bLine)
        return;
    setMode(true, false, false, false);
    // Puts the stored values back over the typed ones; the line itself has not been touched.
    showLine();
}

void TClientOrderForm::DeleteLineClick()
{
    if (!bBrowsing || !m_context.order)
        return;
    if (LineTable.isEmpty()) {
        ui::showMessage(QStringLiteral("Nothing to delete."));
        return;
    }
    const data::Outcome removed = ordering::removeClientOrderLine(OrderTable.database(), iCoyCode, LineTable.recNo());
    if (!removed) {
        reportOutcome(removed);
        return;
    }
    // Stays on the same order while its fields and remaining lines are read again.
    reopenAt(m_context.order->recNo);
}

// ---- the rest

void TClientOrderForm::SearchClick()
{
    if (!bBrowsing)
        return;
    TStockListForm list(this);
    list.iCoyCode = iCoyCode;
    list.sListType = QStringLiteral("CLIENT");
    list.SelectBtn->setEnabled(true);
    if (ui::runModal(&list) != ui::mrOk)
        return;
    // The picked number is checked once more there, so an order of another customer is not shown
    // in a window opened for one customer.
    showOrderNumber(list.CodeHolder);
}

void TClientOrderForm::PrintClick(bool receipt)
{
    if (!bBrowsing || !m_context.order)
        return;
    // Just one order preview can be open at a time, and A4 and receipt share the caption, so
    // either one blocks the other.
    if (previewOpen()) {
        ui::showMessage(QStringLiteral("The preview is already active.  Reselect it."), 2);
        return;
    }
    // Both sizes are handled through the base class from here on; its virtual destructor makes it
    // right to delete the receipt version through that pointer.
    std::unique_ptr<TClientOrder> printed = receipt ? std::make_unique<TClientOrder80>() : std::make_unique<TClientOrder>();
    printed->iCoyCode = iCoyCode;
    // The number, not the fields on screen, decides what is printed: the order is read from the
    // database again. Printing is therefore limited to browsing, when no unsaved entry exists.
    printed->sOrdNum = OrdNoEdit->text();
    printed->sCliCode = CliCodeEdit->text();
    printed->sCaption = kPreviewCaption;
    printed->preview(this);
}

void TClientOrderForm::EmailClick()
{
    if (!bBrowsing || !m_context.order)
        return;
    // The name is fixed, so each mailed order overwrites the PDF of the one before.
    const QString file = paths::programFile(QStringLiteral("order.pdf"));
    TClientOrder printed;
    printed.iCoyCode = iCoyCode;
    printed.sOrdNum = OrdNoEdit->text();
    printed.sCliCode = CliCodeEdit->text();
    QString error;
    // The mail window opens only after the file has been written, because it is given this file to
    // send.
    if (!printed.exportPdf(file, &error)) {
        ui::error(QStringLiteral("The order could not be written to ") + file + QStringLiteral(".\n") + error);
        return;
    }
    const QString cliCode = CliCodeEdit->text().trimmed();
    TEmailOrderForm sender(this);
    sender.iCoyCode = iCoyCode;
    sender.sEmailAddress = customers::customerEmail(OrderTable.database(), iCoyCode, cliCode);
    sender.sFileLoc = file;
    sender.cbRetain->setVisible(true);
    ui::runModal(&sender);
    // The mail window hands back an address here if one is to be kept for the customer. An empty
    // one leaves the stored address unchanged.
    if (!sender.sNewAddr.isEmpty())
        reportOutcome(customers::keepCustomerEmail(OrderTable.database(), iCoyCode, cliCode, sender.sNewAddr));
}

void TClientOrderForm::InvoiceClick()
{
    if (!bBrowsing || !m_context.order)
        return;
    // Asked again rather than taken from the display, since an invoice may have been made after
    // the order was shown.
    bInvoiced = ordering::clientOrderInvoiced(OrderTable.database(), iCoyCode, m_context.order->orderNo);
    if (bInvoiced) {
        InvoicedCheck->setChecked(true);
        ui::showMessage(ordering::invoiceGeneratedText(), 1);
        return;
    }
    // The generator gets a pointer to m_context, so the lines must be read before it runs, and the
    // context has to stay in place until its window has closed.
    ordering::readOrderLines(OrderTable.database(), m_context.order->ordCoyNo, m_context.lines);
    TGenerateOrderInvoiceForm generator(this);
    generator.iCoyCode = iCoyCode;
    generator.sCliCode = CliCodeEdit->text().trimmed();
    generator.sOrdNum = m_context.order->orderNo;
    generator.context = &m_context;
    ui::runModal(&generator);
    // The generator works on the shared context, so the order is tested again before its record
    // number is used. Displaying it anew also updates the Invoiced box.
    reopenAt(m_context.order ? m_context.order->recNo : 0);
}

void TClientOrderForm::InventoryClick()
{
    if (!bBrowsing || !bInventory)
        return;
    TMaterialsForm inventory(this);
    inventory.iCoyCode = iCoyCode;
    inventory.bfrmCash = false;
    ui::runModal(&inventory);
}

void TClientOrderForm::CliBtnClick()
{
    TClientListForm picker(this);
    picker.iCoyCode = iCoyCode;
    // While browsing, the customer list can be opened just to look something up, so its Select
    // button is hidden; the same condition guards the result below.
    picker.SelectButton->setVisible(!bBrowsing && !bLine);
    ui::runModal(&picker);
    if (picker.bSelected && !bBrowsing && !bLine)
        CliCodeEdit->setText(picker.CodeHolder);
}

void TClientOrderForm::NewCliClick()
{
    if (bBrowsing || bLine)
        return;
    TNewClientForm entry(this);
    entry.iCoyCode = iCoyCode;
    // For a new order this enters a new customer. For an order being edited it opens the customer
    // already in the field.
    if (bAdding) {
        entry.bAdding = true;
        entry.sCliCode.clear();
    } else {
        entry.bEditing = true;
        entry.sCliCode = CliCodeEdit->text().trimmed();
    }
    ui::runModal(&entry);
    if (!entry.bSaved)
        return;
    // An edited customer often keeps its code, and setting the same text again would emit no
    // change. Clearing first makes the lookup run, so a changed name or address shows at once.
    CliCodeEdit->clear();
    CliCodeEdit->setText(entry.sCliCode);
}

void TClientOrderForm::ItemBtnClick()
{
    const stock::PickedItem picked = stock::pickStockItem(this, iCoyCode, bLine);
    // Setting the code starts itemCodeChanged(), which fills in the description and price.
    if (picked.bSelected && bLine)
        ItemCodeEdit->setText(picked.CodeHolder);
}
