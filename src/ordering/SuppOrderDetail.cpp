/*
 * Edits one supplier order line, keeping its boxes in step while the user types. A typed or picked
 * code goes through lookUpItem(), which fills in the item's details; changes to the quantity, the
 * price or the tax tick lead to showTotal(), and newly received units to providedChanged(). As
 * setText() fires the same signals as typing, m_loading holds these handlers back while
 * formActivate() fills the form. The opener must set context, iCoyCode and sStatus before the form
 * is first activated. SaveBtnClick() hands the boxes to ordering::saveOrderLine() and then
 * refreshes the order in the shared context.
 */
#include "SuppOrderDetail.h"

#include "OrderPosting.h"

#include "platform/db/Table.h"
#include "platform/money/Money.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "stock/ItemPickers.h"
#include "stock/StockRecords.h"

#include <QCheckBox>

namespace {

// Keep this mask free of thousands separators: SaveBtnClick() reads TotalEdit back through
// numberIn(), which does not accept them.
const QString kAmountMask = QStringLiteral("0.00");

// A number box's value, or nothing when its text is no number.
std::optional<double> numberIn(const QLineEdit *box)
{
    bool ok = false;
    const double value = box->text().trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

}  // namespace

TSuppOrderDetailForm::TSuppOrderDetailForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Adding order line for order: "));
    setBackground(QColor(216, 191, 216));
    resize(600, 470);
    QGroupBox *group = addGroup(QStringLiteral("  Order Details  "), QStringLiteral("GroupBox1"));
    auto *fields = addFields(boxOf(group));
    auto *codeRow = new QHBoxLayout;
    StockCodeEdit = add(codeRow, {}, QStringLiteral("StockCodeEdit"), new QLineEdit);
    StockCodeEdit->setMaxLength(25);
    PickBtn = addButton(codeRow, QStringLiteral("..."), QStringLiteral("PickBtn"), [this] { PickBtnClick(); });
    codeRow->addStretch();
    fields->addRow(QStringLiteral("Stock Code :"), codeRow);
    DescEdit = addEdit(fields, QStringLiteral("Description :"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(50);
    DescEdit->setMinimumWidth(360);
    BusCodeEdit = addEdit(fields, QStringLiteral("Supplier stock Code : "), QStringLiteral("BusCodeEdit"));
    BusCodeEdit->setMaxLength(10);
    StockLevelLabel = addLabel(fields, QStringLiteral("Current stock level :"), QStringLiteral("StockLevelLabel"));
    OrderedEdit = addNumberEdit(fields, QStringLiteral("Number Ordered :"), QStringLiteral("OrderedEdit"));
    ProvidedEdit = addNumberEdit(fields, QStringLiteral("Number Provided :"), QStringLiteral("ProvidedEdit"));
    ProvidedEdit->setToolTip(QStringLiteral("Enter new amount of items provided"));
    TotalProvEdit = addEdit(fields, QStringLiteral("Total provided :"), QStringLiteral("TotalProvEdit"));
    TotalProvEdit->setReadOnly(true);
    BuyEdit = addNumberEdit(fields, QStringLiteral("Buy price per unit :"), QStringLiteral("BuyEdit"));
    BuyEdit->limitToAmounts();
    TotalEdit = addEdit(fields, QStringLiteral("Total :"), QStringLiteral("TotalEdit"));
    TotalEdit->setReadOnly(true);
    CurrentAmtEdit = addEdit(fields, QStringLiteral("Current amount :"), QStringLiteral("CurrentAmtEdit"));
    CurrentAmtEdit->setReadOnly(true);
    RetailEdit = new ui::NumberEdit;
    RetailEdit->setObjectName(QStringLiteral("RetailEdit"));
    RetailEdit->limitToAmounts();
    RetailLabel = new QLabel(QStringLiteral("Retail price per unit : "));
    RetailLabel->setObjectName(QStringLiteral("RetailLabel"));
    fields->addRow(RetailLabel, RetailEdit);
    AddTaxCheck = addCheck(boxOf(group), QStringLiteral("Add tax to buy price"), QStringLiteral("AddTaxCheck"));
    ZeroNegCheck = addCheck(boxOf(group), QStringLiteral("Zero negative stock level and add balance (if any)"),
                            QStringLiteral("ZeroNegCheck"));
    // Hidden until lookUpItem() finds an item whose stock is below zero.
    ZeroNegCheck->setVisible(false);
    auto *buttons = addRow();
    buttons->addStretch();
    SaveBtn = addButton(buttons, QStringLiteral("Save F2"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { close(); });
    highlightOnFocus({StockCodeEdit, DescEdit, BusCodeEdit, OrderedEdit, ProvidedEdit, BuyEdit, RetailEdit});

    // Connected last, so that no handler runs while the boxes are still being built.
    connect(StockCodeEdit, &QLineEdit::textChanged, this, [this] { lookUpItem(); });
    connect(OrderedEdit, &QLineEdit::textChanged, this, [this] { orderedChanged(); });
    connect(BuyEdit, &QLineEdit::textChanged, this, [this] { buyChanged(); });
    connect(ProvidedEdit, &QLineEdit::textChanged, this, [this] { providedChanged(); });
    connect(AddTaxCheck, &QCheckBox::toggled, this, [this] { orderedChanged(); });
}

void TSuppOrderDetailForm::formActivate(bool first)
{
    // Activation also happens when the user comes back from a message or the picker; filling the
    // boxes again then would wipe what was typed.
    if (!first || !context)
        return;
    m_loading = true;
    if (adding()) {
        AddTaxCheck->setChecked(true);
        StockCodeEdit->clear();
        DescEdit->clear();
        BusCodeEdit->clear();
        OrderedEdit->setText(QStringLiteral("0"));
        BuyEdit->setText(ui::formatNumber(0.0, kAmountMask));
        TotalEdit->setText(ui::formatNumber(0.0, kAmountMask));
        ProvidedEdit->setText(QStringLiteral("0"));
        CurrentAmtEdit->setText(QStringLiteral("0"));
        RetailEdit->setText(ui::formatNumber(0.0, kAmountMask));
        TotalProvEdit->setText(ui::formatNumber(0.0, kAmountMask));
        m_loading = false;
        // There is nothing to save until a code has been looked up.
        SaveBtn->setEnabled(false);
        StockCodeEdit->setFocus();
        return;
    }
    RetailLabel->setText(context->bAddGST ? QStringLiteral("Unit retail price (incl G.S.T.):")
                                          : QStringLiteral("Unit retail price (excl G.S.T.):"));
    // With the box unticked, a recalculated total is units times price; tax comes on top just when
    // the user ticks it. The tick's signal has no effect here, as m_loading is still set.
    AddTaxCheck->setChecked(false);
    const db::Table &line = *context->lines;
    // The look-up runs as if the code had been typed; the line's own values then stand.
    m_loading = false;
    StockCodeEdit->setText(line.str(QStringLiteral("STOCKNO")).trimmed());
    // The look-up has just put the item's present description and prices in the boxes. The line's
    // own values now replace them with the handlers held back, so a stored LINEAMT that differs
    // from units times price is shown as it is.
    m_loading = true;
    DescEdit->setText(line.str(QStringLiteral("LINEDESC")));
    OrderedEdit->setText(ui::formatNumber(line.num(QStringLiteral("LINEUNITS")), kAmountMask));
    BuyEdit->setText(ui::formatNumber(line.num(QStringLiteral("UNITCHAR")), kAmountMask));
    TotalEdit->setText(ui::formatNumber(line.num(QStringLiteral("LINEAMT")), kAmountMask));
    TotalProvEdit->setText(ui::formatNumber(line.num(QStringLiteral("ORDPROV")), kAmountMask));
    RetailEdit->setText(ui::formatNumber(line.num(QStringLiteral("NETAMT")), kAmountMask));
    // This box takes what arrives now, not the total so far, so it starts at zero for an existing
    // line too.
    ProvidedEdit->setText(ui::formatNumber(0.0, kAmountMask));
    CurrentAmtEdit->setText(ui::formatNumber(0.0, kAmountMask));
    m_oldAmount = line.num(QStringLiteral("LINEAMT"));
    // The base for providedChanged(), which adds the newly typed number to it.
    m_oldProvided = line.num(QStringLiteral("ORDPROV"));
    m_oldOrdered = line.num(QStringLiteral("LINEUNITS"));
    m_loading = false;
    OrderedEdit->setFocus();
}

// Runs on every change of the code, so it also sees codes that are half typed. It ends in one of
// four ways: no code (Save off), an unknown code (a new item, Save on), another supplier's item
// (Save off) or a usable item (Save on).
void TSuppOrderDetailForm::lookUpItem()
{
    if (m_loading || !context)
        return;
    const QString code = StockCodeEdit->text().trimmed();
    if (code.isEmpty()) {
        SaveBtn->setEnabled(false);
        return;
    }
    // The code is tried in capitals first and then as typed, so "ab1" finds AB1 if there is one
    // and otherwise an item stored as ab1.
    const auto item = stock::findStockItem(context->db, iCoyCode, code.toUpper(), nullptr,
                                           stock::CodeLookUp::AlsoSupplierCode);
    const auto asTyped = item ? item
                              : stock::findStockItem(context->db, iCoyCode, code, nullptr,
                                                     stock::CodeLookUp::AlsoSupplierCode);
    // An unknown code is no error, since saving creates the item. The stock level and the negative
    // stock choice of an item found earlier are cleared, as they do not apply to a new one.
    if (!asTyped) {
        DescEdit->setText(QStringLiteral("New stock item."));
        StockLevelLabel->setText(QStringLiteral("Current stock level :"));
        ZeroNegCheck->setVisible(false);
        ZeroNegCheck->setChecked(false);
        m_onHand = 0.0;
        SaveBtn->setEnabled(true);
        return;
    }
    const stock::StockItem &found = *asTyped;
    DescEdit->setText(found.desc);
    BuyEdit->setText(ui::formatNumber(found.buyPrice, kAmountMask));
    RetailEdit->setText(ui::formatNumber(found.retailPrice, kAmountMask));
    BusCodeEdit->setText(found.busCode);
    m_onHand = found.onHand;
    // This test has to come after BuyEdit is filled: that fires buyChanged(), which can switch
    // Save on through showTotal(). Both codes are trimmed, so padding does not make them differ.
    if (found.suppCode.trimmed() != context->suppCode.trimmed()) {
        ui::showMessage(QStringLiteral("This item is not for the selected supplier."), 1);
        SaveBtn->setEnabled(false);
        return;
    }
    SaveBtn->setEnabled(true);
    StockLevelLabel->setText(QStringLiteral("Current stock level: ") + ui::formatNumber(found.onHand, kAmountMask));
    // The choice is offered, already ticked, for stock such as -3; at 0 or more it is hidden and
    // unticked, so a tick from an earlier item is not carried over.
    ZeroNegCheck->setVisible(found.onHand < 0);
    ZeroNegCheck->setChecked(found.onHand < 0);
    // Clothing shops choose among the item's detail items, and just for a new line. A quantity of
    // 0 in the answer leaves the boxes alone; otherwise setting OrderedEdit also recalculates the
    // total, with the buy price already in place.
    if (adding() && found.active && found.hasItems && context->bClSh) {
        const stock::DetailItemAnswer answer =
            stock::promptDetailItem(this, iCoyCode, found.matCode, found.desc, QStringLiteral("ORDER"));
        if (answer.dNoItems != 0.0) {
            DescEdit->setText(answer.sItemDesc);
            RetailEdit->setText(ui::formatNumber(answer.dSalesValue, kAmountMask));
            OrderedEdit->setText(ui::formatNumber(answer.dNoItems, kAmountMask));
        }
    }
    // Just a warning: Save stays on, so a discontinued item can still be ordered.
    if (!found.active)
        ui::showMessage(QStringLiteral("This item has been discontinued!"), 1);
}

// Works out the line total: 10 units at 2.50 give 25.00 before tax. A quantity or price of zero or
// less gives 0, which SaveBtnClick() refuses. GST is worked out on the whole line, not per unit,
// and the sum is rounded to cents last.
void TSuppOrderDetailForm::showTotal(double units, double buy)
{
    double total = units > 0 && buy > 0 ? units * buy : 0.0;
    if (AddTaxCheck->isChecked())
        total += ordering::addedGst(total, context->dGSTPercent, context->bGSTEnabled);
    TotalEdit->setText(ui::formatNumber(money::roundCents(total), kAmountMask));
    SaveBtn->setEnabled(true);
}

void TSuppOrderDetailForm::orderedChanged()
{
    if (m_loading || !context)
        return;
    // A box that is empty or holds just a minus sign is still being typed in, so the last total
    // stays and no message interrupts the user.
    const QString typed = OrderedEdit->text().trimmed();
    if (typed.isEmpty() || typed == QLatin1String("-") || BuyEdit->text().trimmed().isEmpty())
        return;
    const auto units = numberIn(OrderedEdit);
    const auto buy = numberIn(BuyEdit);
    if (!units || !buy) {
        ui::showMessage(QStringLiteral("Please enter both the number ordered and unit cost."));
        SaveBtn->setEnabled(false);
        return;
    }
    showTotal(*units, *buy);
}

void TSuppOrderDetailForm::buyChanged()
{
    if (m_loading || !context)
        return;
    if (BuyEdit->text().trimmed().isEmpty())
        return;
    const auto buy = numberIn(BuyEdit);
    const auto units = numberIn(OrderedEdit);
    // The price may be typed before the quantity: an empty quantity or a lone minus sign is let
    // through here, while other text that is no number is reported.
    if (!buy || (!units && !OrderedEdit->text().trimmed().isEmpty() && OrderedEdit->text().trimmed() != QLatin1String("-"))) {
        ui::showMessage(QStringLiteral("Please enter both the number ordered and unit cost."));
        SaveBtn->setEnabled(false);
        return;
    }
    // Typing 0.50 passes through 0 and 0., so the total is left alone until the price is above
    // zero.
    if (*buy > 0 && units)
        showTotal(*units, *buy);
}

void TSuppOrderDetailForm::providedChanged()
{
    if (m_loading)
        return;
    const QString typed = ProvidedEdit->text().trimmed();
    if (typed == QLatin1String("-"))
        return;
    if (typed.isEmpty()) {
        CurrentAmtEdit->setText(ui::formatNumber(0.0, kAmountMask));
        return;
    }
    const auto provided = numberIn(ProvidedEdit);
    if (!provided || *provided == 0.0)
        return;
    // With 4 already provided and 3 typed, the total provided becomes 7, and at a price of 2.50
    // the current amount is 17.50. The sum starts from the stored figure each time, so correcting
    // the 3 to 5 gives 9 and not 12.
    const double total = m_oldProvided + *provided;
    TotalProvEdit->setText(ui::formatNumber(total, kAmountMask));
    CurrentAmtEdit->setText(ui::formatNumber(money::roundCents(total * BuyEdit->value()), kAmountMask));
}

void TSuppOrderDetailForm::PickBtnClick()
{
    if (!context)
        return;
    const stock::PickedItem picked =
        stock::pickStockItem(this, iCoyCode, true, stock::PickerChoice::ByCompanyLines, context->suppCode);
    if (!picked.bSelected)
        return;
    // Changing the text runs lookUpItem() before the next line, so the item's details are filled
    // in by the time the quantity gets the focus.
    StockCodeEdit->setText(picked.CodeHolder);
    if (adding()) {
        OrderedEdit->setFocus();
        OrderedEdit->selectAll();
    }
}

void TSuppOrderDetailForm::SaveBtnClick()
{
    if (!context || !context->order || !SaveBtn->isEnabled())
        return;
    if (TotalEdit->text().trimmed().isEmpty() || money::roundCents(numberIn(TotalEdit).value_or(0.0)) == 0.0) {
        ui::showMessage(QStringLiteral("Please enter a buy price or number on order."), 2);
        return;
    }
    ordering::LineSaveRequest request;
    request.coyCode = iCoyCode;
    request.orderRecNo = context->order->recNo;
    // Record number 0 stands for a new line. For an edit, the order window's table must still be
    // on the line that was loaded, as its current row decides which line is written.
    request.lineRecNo = adding() ? 0 : context->lines->recNo();
    request.suppCode = context->suppCode;
    request.gstPercent = context->dGSTPercent;
    request.supplierGst = context->bGSTEnabled;
    request.pricesIncludeGst = context->bAddGST;
    ordering::LineEntry entry;
    entry.code = StockCodeEdit->text();
    entry.desc = DescEdit->text();
    entry.busCode = BusCodeEdit->text();
    entry.ordered = OrderedEdit->value();
    // The units that arrived now, not the total in TotalProvEdit.
    entry.providedNow = ProvidedEdit->value();
    entry.buyPrice = BuyEdit->value();
    entry.total = numberIn(TotalEdit).value_or(0.0);
    entry.retail = RetailEdit->value();
    entry.addTax = AddTaxCheck->isChecked();
    // isHidden() looks at the box's own state, whereas isVisible() would also depend on its
    // parents being on screen.
    entry.zeroNegative = !ZeroNegCheck->isHidden() && ZeroNegCheck->isChecked();
    // On failure the editor stays open with the entries as typed, so the user can correct them and
    // save again.
    const data::Outcome saved = ordering::saveOrderLine(context->db, request, entry);
    if (!saved) {
        ui::showMessage(saved.text(), saved.beeps);
        return;
    }
    m_savedLine = saved.recNo;
    // Saving changes the order's value, so the header is read again and put in the context that
    // the order window shares. If it cannot be read, the old header stays and the editor still
    // closes as saved.
    if (const auto order = ordering::readOrder(context->db, context->order->recNo)) {
        context->order = order;
        if (context->showOrderValue)
            context->showOrderValue(order->amount);
    }
    bAdded = adding();
    closeWith(ui::mrOk);
}
