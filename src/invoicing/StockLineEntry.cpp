/*
 * Fills, recalculates and saves one invoice line, for the invoice window or for job costing. The
 * form is built first, then the company's tax rules are read, and then the boxes are emptied for a
 * new line or loaded from a stored one. Changes run down a chain: the item sets the price, the
 * units and price set the charge, and the charge sets the GST. The links are the boxes'
 * textChanged signals, so text set by the program starts the same rules as typing. Saving turns
 * the boxes into a row and passes it on to be stored.
 */
#include "StockLineEntry.h"

#include "LQPKBarCode.h"
#include "RowLookup.h"

#include "stock/ItemPickers.h"

#include "platform/db/RowAccess.h"
#include "platform/money/Money.h"
#include "platform/ui/Form.h"

#include <QFormLayout>
#include <QHBoxLayout>

namespace invoicing {

namespace {

QString amount(double value) { return ui::amountText(value); }

// The count loses any fraction: 10 gives "10 + : " followed by the price.
QString breakText(double from, double price)
{
    return QString::number(qint64(from)) + QStringLiteral(" + :") + QLatin1Char(' ') + amount(price);
}

}  // namespace

// The default question goes through stock::promptDetailItem. ItemLookup tests itemPrompt before
// calling it, so an empty one simply skips the question.
StockLineEntry::StockLineEntry(Flavour flavour) : m_flavour(flavour)
{
    itemPrompt = [](QWidget *owner, const ItemPromptRequest &request) {
        const stock::DetailItemAnswer answer =
            stock::promptDetailItem(owner, request.iCoyCode, request.sMatCode, request.sDesc, request.sAction);
        return ItemPromptAnswer{answer.dNoItems, answer.dSalesValue, answer.sItemDesc};
    };
}

StockLineEntry::~StockLineEntry() = default;

QString StockLineEntry::discountLimitText(double limit)
{
    return QStringLiteral("The discount exceeds the item discount limit of $") + amount(limit);
}

// Has to run before the other methods, which use the widgets made here without testing them.
// `save` may be null; unitPriceChanged tests it before switching the button.
void StockLineEntry::buildDetails(ui::Form *form, QBoxLayout *into, QPushButton *save)
{
    m_form = form;
    m_save = save;
    DetailsGroup = form->addGroup(QStringLiteral("  Details  "), QStringLiteral("DetailsGroup"), into);
    QVBoxLayout *box = ui::Form::boxOf(DetailsGroup);
    auto *descFields = form->addFields(box);
    DetDescEdit = form->addEdit(descFields, QStringLiteral("Description :"), QStringLiteral("DetDescEdit"));
    DetDescEdit->setMaxLength(200);
    DetDescEdit->setMinimumWidth(420);

    ContentGroup = form->addGroup(QString(), QStringLiteral("ContentGroup"), box);
    ContentGroup->setFlat(true);
    auto *columns = form->addRow(ui::Form::boxOf(ContentGroup));
    auto *fields = form->addFields(columns);
    m_fields = fields;
    auto *codeRow = new QHBoxLayout;
    MatCodeEdit = form->addEdit(codeRow, {}, QStringLiteral("MatCodeEdit"));
    MatCodeEdit->setMaxLength(25);
    SpeedButton5 = form->addButton(codeRow, QStringLiteral("..."), QStringLiteral("SpeedButton5"));
    SpeedButton5->setFixedWidth(32);
    SpeedButton5->setToolTip(QStringLiteral("Select a stock item"));
    auto *codeLabel = new QLabel(QStringLiteral("Stock code :"));
    codeLabel->setObjectName(QStringLiteral("MatCodeEditLabel"));
    codeLabel->setBuddy(MatCodeEdit);
    fields->addRow(codeLabel, codeRow);
    UnitPriceEdit = form->addNumberEdit(fields, QStringLiteral("Unit price :"), QStringLiteral("UnitPriceEdit"));
    MatDiscEdit = form->addNumberEdit(fields, QStringLiteral("Discount (%) :"), QStringLiteral("MatDiscEdit"));
    NoUnitsEdit = form->addNumberEdit(fields, QStringLiteral("No of units  :"), QStringLiteral("NoUnitsEdit"));
    ChargeEdit = form->addNumberEdit(fields, QStringLiteral("Charge : "), QStringLiteral("ChargeEdit"));
    MatGSTEdit = form->addNumberEdit(fields, QStringLiteral("Tax :"), QStringLiteral("MatGSTEdit"));
    UnitsEdit = form->addEdit(fields, QStringLiteral("Units : "), QStringLiteral("UnitsEdit"));
    UnitsEdit->setMaxLength(10);
    for (ui::NumberEdit *e : {UnitPriceEdit, ChargeEdit, MatGSTEdit})
        e->limitToAmounts();

    auto *side = new QVBoxLayout;
    columns->addLayout(side);
    m_prices = form->addFields(side);
    RetailLabel = form->add(m_prices, QStringLiteral("Retail price :"), QStringLiteral("RetailLabel"), new QLabel);
    BuyLabel = form->add(m_prices, QStringLiteral("Buy price :"), QStringLiteral("BuyLabel"), new QLabel);
    TradeLabel = form->add(m_prices, QStringLiteral("Trade price :"), QStringLiteral("TradeLabel"), new QLabel);
    DistLabel = form->add(m_prices, QStringLiteral("Dist. price :"), QStringLiteral("DistLabel"), new QLabel);
    for (QLabel *l : {RetailLabel, BuyLabel, TradeLabel, DistLabel}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("000,000.00")));
    }
    VolumeGroup = form->addGroup(QStringLiteral("  Volume discounts  "), QStringLiteral("VolumeGroup"), side);
    QVBoxLayout *volume = ui::Form::boxOf(VolumeGroup);
    Break1Label = form->addLabel(volume, {}, QStringLiteral("Break1Label"));
    Break2Label = form->addLabel(volume, {}, QStringLiteral("Break2Label"));
    Break3Label = form->addLabel(volume, {}, QStringLiteral("Break3Label"));
    for (QLabel *l : {Break1Label, Break2Label, Break3Label})
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("10000 + : 00,000.00")));
    OverRideCheck = form->addCheck(volume, QStringLiteral("Over ride"), QStringLiteral("OverRideCheck"));
    side->addStretch();

    CheckBox1 = form->addCheck(box,
                               m_flavour == Flavour::Invoice ? QStringLiteral("Include \"on back order\".")
                                                             : QStringLiteral("Include 'on back order'"),
                               QStringLiteral("CheckBox1"));
    StatusLabel = form->addLabel(box, {}, QStringLiteral("StatusLabel"));
    StatusLabel->setMinimumWidth(StatusLabel->fontMetrics().horizontalAdvance(nonStockText()) + 6);

    // `form` is the context object of these connections, so they end with it. The lambdas hold
    // `this`, so this object must not be destroyed while the form can still send signals.
    QObject::connect(SpeedButton5, &QPushButton::clicked, form, [this] { pickItem(); });
    // textEdited fires for typing only. A code set by showStoredLine therefore starts no look-up
    // that would overwrite the stored price and description, and codePicked has to call ItemLookup
    // itself.
    QObject::connect(MatCodeEdit, &QLineEdit::textEdited, form, [this](const QString &text) {
        if (!text.isEmpty())
            ItemLookup(text);
    });
    // textChanged fires for program changes too, which is what carries a new price or count on to
    // the charge and the GST.
    QObject::connect(UnitPriceEdit, &QLineEdit::textChanged, form, [this] { unitPriceChanged(); });
    QObject::connect(NoUnitsEdit, &QLineEdit::textChanged, form, [this] { unitsChanged(); });
    QObject::connect(MatDiscEdit, &QLineEdit::textChanged, form, [this] { discountChanged(); });
    QObject::connect(ChargeEdit, &QLineEdit::textChanged, form, [this] { chargeChanged(); });
    form->highlightOnFocus({DetDescEdit, MatCodeEdit, UnitPriceEdit, MatDiscEdit, NoUnitsEdit, ChargeEdit, MatGSTEdit,
                            UnitsEdit});
}

// ---- opening

QString StockLineEntry::readCompany()
{
    const db::Database &db = context.database;
    m_company = readInvoiceCompany(db, context.iCoyCode);
    const bool addTax = m_flavour == Flavour::Invoice && context.bAddTax;
    // Every later GST calculation uses m_tax, so this must be read before a line is shown or
    // worked out. Tax is added on top of prices only for the Invoice flavour; job costing passes
    // false whatever bAddTax says.
    m_tax = LineTax::of(m_company, addTax, context.zeroRated);
    bGSTEnabled = m_tax.gstEnabled;
    bGSTInclusive = m_tax.inclusive;
    dGSTPercent = m_tax.rate;
    // The price list is an optional table: it is queried only when the database has it, and it
    // counts as installed only with at least one row for this company.
    bPenrocksInst = db.tableExists(QStringLiteral("PENROCKSPL"))
                    && RowLookup::exists(db, QStringLiteral("PENROCKSPL"), QStringLiteral("COYCODE = ?"),
                                         {context.iCoyCode});
    m_fields->setRowVisible(MatGSTEdit, bGSTEnabled);
    return QStringLiteral("Invoice details maintenance for : ") + m_company.busCode.trimmed() + QLatin1Char(' ')
           + m_company.busName;
}

// Forgets the last item and its discount limit, so that neither acts on the next line. The entry
// boxes and the volume breaks are left to startAdding and showStoredLine.
void StockLineEntry::resetItem()
{
    bPenrocks = false;
    bHasPackage = false;
    bIsStock = true;
    dDiscLimit = 0.0;
    m_item.reset();
    dOldNetLineAmt = dOldGSTLineAmt = dOldItemCnt = 0.0;
    CheckBox1->setChecked(false);
    CheckBox1->setVisible(false);
    StatusLabel->clear();
    for (QLabel *l : {RetailLabel, BuyLabel, TradeLabel, DistLabel})
        l->setText(amount(0.0));
    showPrices();
}

// Call resetItem first. With the last item's dDiscLimit still held, setting the price to 0.00 here
// could set off the discount message in unitPriceChanged and disable saving.
void StockLineEntry::startAdding()
{
    DetailsGroup->setTitle(QStringLiteral(" Adding "));
    bDisplaying = true;
    DetDescEdit->clear();
    MatCodeEdit->clear();
    UnitsEdit->clear();
    for (ui::NumberEdit *e : {UnitPriceEdit, MatDiscEdit, NoUnitsEdit, ChargeEdit, MatGSTEdit})
        e->setText(amount(0.0));
    bFrmStock = false;
    clearBreaks();
    OverRideCheck->setChecked(false);
    iLastLineNo = int(lastLineNumber(context.database, context.invoiceKey));
    bDisplaying = false;
}

// The order in which the boxes are filled matters, because each one starts its change rule. What
// must show as stored is set after the boxes whose rules would work it out again.
void StockLineEntry::showStoredLine()
{
    DetailsGroup->setTitle(QStringLiteral(" Editing "));
    bDisplaying = true;
    const auto line = context.lineRecNo == 0
                          ? std::nullopt
                          : RowLookup::first(context.database, QStringLiteral("INVDETAIL"),
                                             {QStringLiteral("LINEDESC"), QStringLiteral("STOCKNO"),
                                              QStringLiteral("LINEDISC"), QStringLiteral("LINEITEM"),
                                              QStringLiteral("LINEUNITS"), QStringLiteral("UNITCHAR"),
                                              QStringLiteral("LINEAMT"), QStringLiteral("LINEGST")},
                                             QStringLiteral("rowid = ?"), {context.lineRecNo});
    // No line chosen (lineRecNo 0), a line since removed and a failed read all end here with empty
    // boxes. bDisplaying has to be cleared on this way out too, or unitsChanged would go on
    // leaving list prices alone.
    if (!line) {
        DetDescEdit->clear();
        MatCodeEdit->clear();
        UnitsEdit->clear();
        for (ui::NumberEdit *e : {UnitPriceEdit, MatDiscEdit, NoUnitsEdit, ChargeEdit, MatGSTEdit})
            e->clear();
        bDisplaying = false;
        return;
    }
    const QString stockNo = line->str(QStringLiteral("STOCKNO")).trimmed();
    // The line is a stock line when its code still names an item; a code of an older free line
    // that names none shows the line as the free line it was saved as.
    const std::optional<StockItem> item = findStockItem(context.database, context.iCoyCode, stockNo);
    bFrmStock = item.has_value();
    const double unitChar = line->num(QStringLiteral("UNITCHAR"));
    const double lineAmt = line->num(QStringLiteral("LINEAMT"));
    const double lineGst = line->num(QStringLiteral("LINEGST"));
    double price = unitChar;
    double charge = lineAmt;
    // The boxes of a stock line show the charge with GST, while the row keeps amount and GST apart
    // unless prices are inclusive: LINEAMT 100.00 and LINEGST 10.00 show as 110.00. The unit price
    // is raised by its GST as well, except where tax is added on top, since CalcCharge then adds
    // it to the charge itself.
    if (bFrmStock && !bGSTInclusive) {
        if (!m_tax.addTax)
            price = unitChar + m_tax.gstOn(unitChar);
        charge = lineAmt + lineGst;
    }

    DetDescEdit->setText(line->str(QStringLiteral("LINEDESC")));
    MatCodeEdit->setText(stockNo);
    MatDiscEdit->setText(amount(line->num(QStringLiteral("LINEDISC"))));
    UnitsEdit->setText(line->str(QStringLiteral("LINEITEM")));
    const QString units = amount(line->num(QStringLiteral("LINEUNITS")));
    // The job-costing editor fills the units after the charge, which works the charge out again.
    if (m_flavour == Flavour::Invoice)
        NoUnitsEdit->setText(units);
    UnitPriceEdit->setText(amount(price));
    ChargeEdit->setText(amount(charge));
    if (m_flavour == Flavour::JobCosting)
        NoUnitsEdit->setText(units);
    // Set after the charge, because chargeChanged has just filled this box with a calculated GST
    // and the stored figure must replace it.
    if (bGSTEnabled) {
        MatGSTEdit->setText(amount(lineGst));
    } else {
        MatGSTEdit->setText(QStringLiteral("0"));
    }
    // Comes after the boxes are filled: learnItem takes the list rate from the count in the units
    // box. Quiet mode leaves the stored price, units and description alone.
    if (item)
        learnItem(*item, true);
    bDisplaying = false;
    // Read back from the boxes, so these are the amounts as shown, not the raw fields of the row.
    // For job costing the charge may be the one worked out again from the units.
    dOldGSTLineAmt = MatGSTEdit->value();
    dOldNetLineAmt = ChargeEdit->value();
    dOldItemCnt = NoUnitsEdit->value();
}

// ---- the item

void StockLineEntry::pickItem()
{
    // A cancelled pick leaves the line as it was.
    const stock::PickedItem picked = stock::pickStockItem(m_form, context.iCoyCode, true);
    if (!picked.bSelected)
        return;
    CodeHolder = picked.CodeHolder;
    MatCodeEdit->setFocus();
    codePicked();
}

void StockLineEntry::codePicked()
{
    MatCodeEdit->setFocus();
    MatCodeEdit->setText(CodeHolder);
    if (!CodeHolder.isEmpty())
        ItemLookup(CodeHolder);
}

// Takes over an item's prices and limits for both routes, a code being entered and a stored line
// being shown (`quietly`). It does not touch the entry boxes; ItemLookup fills those afterwards.
void StockLineEntry::learnItem(const StockItem &item, bool quietly)
{
    // Must be set before showBreaks, which searches by m_item's code, and before askBarCode, which
    // writes the new bar code into it.
    m_item = item;
    bFrmStock = true;
    bIsStock = item.keptInStock;
    RetailLabel->setText(amount(item.retailPrice));
    BuyLabel->setText(amount(item.buyPrice));
    TradeLabel->setText(amount(item.tradePrice));
    DistLabel->setText(amount(item.distPrice));
    // A limit of 0 means no limit, so unit prices in job costing are not checked.
    dDiscLimit = m_flavour == Flavour::Invoice ? item.discLimit : 0.0;
    bPenrocks = false;
    clearBreaks();
    if (bPenrocksInst) {
        showBreaks();
        if (bPenrocks && !quietly && item.barCode.isEmpty())
            askBarCode(item);
    }
    // ItemLookup sets the package flag and the list rate on its own route, the rate through
    // unitsChanged. A stored line takes neither step, so both are filled in here.
    if (quietly) {
        bHasPackage = item.isPackage() && hasComponents(item);
        if (bPenrocks)
            dPKRRP = GetPKUnitRate(NoUnitsEdit->value());
    }
    showPrices();
}

// Runs on each change typed in the code box, so half-typed codes come through here as well. A code
// that finds nothing turns the line into a free line but keeps the description, price and units
// already entered. A database error leaves the previous item in place.
void StockLineEntry::ItemLookup(const QString &typed)
{
    const QString code = typed.toUpper().trimmed();
    db::Error error;
    const std::optional<StockItem> item = findStockItem(context.database, context.iCoyCode, code, &error);
    if (error.isSet()) {
        ui::error(error.text);
        return;
    }
    if (!item) {
        bFrmStock = false;
        bPenrocks = false;
        bIsStock = true;
        bHasPackage = false;
        dDiscLimit = 0.0;
        m_item.reset();
        clearBreaks();
        StatusLabel->setText(nonStockText());
        for (QLabel *l : {RetailLabel, BuyLabel, TradeLabel, DistLabel})
            l->setText(amount(0.0));
        CheckBox1->setChecked(false);
        CheckBox1->setVisible(false);
        showPrices();
        return;
    }

    CheckBox1->setChecked(false);
    CheckBox1->setVisible(item->onOrder != 0.0);
    UnitsEdit->setText(item->units);
    if (adding())
        DetDescEdit->setText(item->desc);
    learnItem(*item, false);
    // Only a new line asks for the item's details, and only the description is taken from the
    // answer. A count of 0 leaves the item's own description, set just above.
    if (m_flavour == Flavour::Invoice && item->active && adding() && context.bClSh && item->hasItems && itemPrompt) {
        const ItemPromptAnswer answer =
            itemPrompt(m_form, {context.iCoyCode, item->matCode, QStringLiteral("INV"), item->desc});
        if (answer.dNoItems != 0.0)
            DetDescEdit->setText(answer.sItemDesc);
    }
    StatusLabel->clear();

    // A new line's charge follows from the one unit it is given next.
    m_chargeFollows = adding();
    setAmount(UnitPriceEdit, item->retailPrice, &StockLineEntry::unitPriceChanged);
    m_chargeFollows = false;
    // A line being edited keeps its own count, so only its charge is worked out again, and only
    // when both price and units are filled in.
    if (adding())
        setBox(NoUnitsEdit, amount(1.0), &StockLineEntry::unitsChanged);
    else if (NoUnitsEdit->value() != 0.0 && UnitPriceEdit->value() != 0.0)
        bPenrocks ? CalcPenrocksCharge() : CalcCharge();

    // A discontinued item is reported after the boxes are filled; the item and its amounts stay in
    // place.
    if (!item->active) {
        ui::showMessage(discontinuedText(), 1);
        return;
    }
    bHasPackage = false;
    if (item->isPackage()) {
        bHasPackage = hasComponents(*item);
        if (!bHasPackage)
            ui::showMessage(m_flavour == Flavour::Invoice
                                ? QStringLiteral("The item set as a package but has no components.")
                                : QStringLiteral("Stock item set as a package but has no components."),
                            1);
    }
}

bool StockLineEntry::hasComponents(const StockItem &item) const
{
    return RowLookup::exists(context.database, QStringLiteral("STKITEMS"),
                             QStringLiteral("COYCODE = ? AND STKCODE = ? AND ITEMCOY = ?"),
                             {context.iCoyCode, item.matCode, item.subGroup});
}

// A cancelled dialog or an empty answer stores nothing, so the question comes again the next time
// the item is looked up. m_item takes the code only once the row is updated, which keeps it in
// step with the database.
void StockLineEntry::askBarCode(const StockItem &item)
{
    TPenrocksBarCodeForm dialog(m_form);
    if (ui::runModal(&dialog) != ui::mrOk || dialog.sBarCode.isEmpty())
        return;
    if (!db::updateRow(context.database, QStringLiteral("MATERIALS"), item.recNo,
                       {{QStringLiteral("BARCODE"), dialog.sBarCode}})) {
        ui::error(context.database.lastError().text);
        return;
    }
    m_item->barCode = dialog.sBarCode;
}

// ---- prices

void StockLineEntry::showPrices()
{
    // Every key typed in the code box comes here: the layout changes only when the kind of item
    // shown does.
    if (m_pricesShown == int(bPenrocks))
        return;
    m_pricesShown = int(bPenrocks);
    const bool invoice = m_flavour == Flavour::Invoice;
    VolumeGroup->setVisible(bPenrocks);
    m_prices->setRowVisible(RetailLabel, !bPenrocks);
    m_prices->setRowVisible(TradeLabel, !bPenrocks);
    // For an invoice, the buy price shows only when iAccess is 1 or less. Job costing shows it to
    // everyone, though not for price-list items, whose volume breaks take its place.
    m_prices->setRowVisible(BuyLabel, !bPenrocks && (!invoice || context.iAccess <= 1));
    m_prices->setRowVisible(DistLabel, !invoice || !bPenrocks);
}

// Has to come before showBreaks, which fills in only the breaks that are not zero; a break of the
// previous item would otherwise still apply to this one.
void StockLineEntry::clearBreaks()
{
    Price1 = Price2 = Price3 = 0.0;
    iBreak2 = iBreak3 = 0;
    dPKRRP = 0.0;
    for (QLabel *l : {Break1Label, Break2Label, Break3Label})
        l->clear();
}

// Finding a row is what makes an item a price-list item (bPenrocks); without one it is priced like
// any other.
void StockLineEntry::showBreaks()
{
    // The price-list row is found by the item's own code, so a scanned bar code finds the breaks
    // of its item too.
    const auto row = RowLookup::first(context.database, QStringLiteral("PENROCKSPL"),
                                      {QStringLiteral("PRICE1"), QStringLiteral("BREAK1"), QStringLiteral("PRICE2"),
                                       QStringLiteral("BREAK2"), QStringLiteral("PRICE3")},
                                      QStringLiteral("COYCODE = ? AND PRODCODE = ?"),
                                      {context.iCoyCode, m_item ? m_item->matCode : QString()});
    bPenrocks = row.has_value();
    if (!row)
        return;
    if (const double p = row->num(QStringLiteral("PRICE1")); p != 0.0) {
        Price1 = p;
        Break1Label->setText(breakText(1, p));
    }
    // BREAK1 is the count from which PRICE2 applies, hence iBreak2, and BREAK2 likewise starts
    // PRICE3. With BREAK1 10 and BREAK2 50, the bands are up to 9, 10 to 49, and 50 upwards.
    if (const double b = row->num(QStringLiteral("BREAK1")); b != 0.0) {
        iBreak2 = int(b);
        Price2 = row->num(QStringLiteral("PRICE2"));
        Break2Label->setText(breakText(b, Price2));
    }
    if (const double b = row->num(QStringLiteral("BREAK2")); b != 0.0) {
        iBreak3 = int(b);
        Price3 = row->num(QStringLiteral("PRICE3"));
        Break3Label->setText(breakText(b, Price3));
    }
}

// The list price for a count of `n`. A single unit costs the item's retail price, not Price1. With
// breaks at 10 and 50, 9 units give Price1, 10 and 49 give Price2, and 50 gives Price3. Without a
// second break, Price1 holds for every count above 1. A count that fits no band gives 0.
double StockLineEntry::GetPKUnitRate(double n) const
{
    if (n == 1.0)
        return m_item ? m_item->retailPrice : 0.0;
    if (n > 1.0 && iBreak2 == 0 && Price1 != 0.0)
        return Price1;
    if (n > 1.0 && n < iBreak2)
        return Price1;
    if (iBreak2 != 0 && n >= iBreak2 && (iBreak3 == 0 || n < iBreak3))
        return Price2;
    if (iBreak3 != 0 && n >= iBreak3)
        return Price3;
    return 0.0;
}

// ---- the change rules

void StockLineEntry::setBox(QLineEdit *box, const QString &text, void (StockLineEntry::*rule)())
{
    // A box set to the text it holds changes nothing, but its rule still applies.
    if (box->text() == text)
        (this->*rule)();
    else
        box->setText(text);
}

// `rule` must be the method connected to this box's textChanged. It then runs either through the
// signal or, when the text is already the same, by a direct call from setBox.
void StockLineEntry::setAmount(QLineEdit *box, double value, void (StockLineEntry::*rule)())
{
    setBox(box, amount(value), rule);
}

double StockLineEntry::units() const { return NoUnitsEdit->value(); }
double StockLineEntry::unitPrice() const { return UnitPriceEdit->value(); }

// Holds the price to the item's discount limit, then passes it on to the charge. Only a later
// price within the limit enables saving again.
void StockLineEntry::unitPriceChanged()
{
    const double price = unitPrice();
    // Compared in whole cents, so tiny floating-point remainders do not decide. With a retail
    // price of 100.00 and a limit of 15.00, a price of 85.00 passes and 84.99 is refused.
    if (dDiscLimit != 0.0 && m_item
        && money::cents(m_item->retailPrice - price) > money::cents(dDiscLimit)) {
        if (m_save)
            m_save->setEnabled(false);
        ui::showMessage(discountLimitText(dDiscLimit), 2);
        return;
    }
    if (m_save)
        m_save->setEnabled(true);
    if (!m_chargeFollows && price > 0.0 && units() != 0.0)
        bPenrocks ? CalcPenrocksCharge() : CalcCharge();
}

// An empty or zero count leaves the charge as it stands. For a price-list item the count also
// decides the price, so that is settled before the charge.
void StockLineEntry::unitsChanged()
{
    const double n = units();
    if (n == 0.0)
        return;
    if (bPenrocks) {
        // A price kept by hand (Over ride) or being loaded from a stored line is not replaced by
        // the list rate.
        if (!OverRideCheck->isChecked() && !bDisplaying) {
            // dPKRRP must be set before the price box, whose rule works out the charge from it.
            // With Price2 at 4.50 from 10 units, a count of 12 sets the price to 4.50 and the
            // charge to 54.00.
            dPKRRP = GetPKUnitRate(n);
            setAmount(UnitPriceEdit, dPKRRP, &StockLineEntry::unitPriceChanged);
        }
        CalcPenrocksCharge();
    } else {
        CalcCharge();
    }
}

void StockLineEntry::discountChanged()
{
    if (MatDiscEdit->value() > 100.0) {
        ui::showMessage(discountTooHighText(), 1);
        // Setting the text calls this method again with 0, and that inner call works out the
        // charge without a discount; hence the plain return.
        MatDiscEdit->setText(QStringLiteral("0"));
        return;
    }
    if (units() != 0.0 && unitPrice() != 0.0)
        CalcCharge();
}

// The last link of the chain. A zero-rated invoice and a charge of 0 leave the GST box untouched.
void StockLineEntry::chargeChanged()
{
    if (m_tax.zeroRated)
        return;
    const double charge = ChargeEdit->value();
    if (charge == 0.0)
        return;
    // The charge of a stock line includes GST, so the tax is taken out of it: at 10 percent,
    // 110.00 holds 10.00. A free line follows invoiceGst instead.
    const double gst = bFrmStock ? m_tax.gstContent(charge) : m_tax.invoiceGst(charge);
    MatGSTEdit->setText(bGSTEnabled ? amount(gst) : QStringLiteral("0"));
}

// Units times price, plus GST where it is added on top of stock prices, less the discount. At 10
// percent tax and 10 percent discount, 3 units at 20.00 make 60.00, then 66.00, then 59.40.
// Without a price the old charge stays, and for an invoice the user is told so only on a new line.
void StockLineEntry::CalcCharge()
{
    const double p = unitPrice();
    const double n = units();
    double charge = 0.0;
    if (m_flavour == Flavour::Invoice) {
        if (p == 0.0) {
            if (adding())
                ui::showMessage(QStringLiteral("Please make sure you enter a unit price."), 1);
            return;
        }
        charge = n * p;
        // Stock prices with tax added are without GST: the charge includes it.
        if (bFrmStock && m_tax.addTax)
            charge += m_tax.gstOn(charge);
    } else {
        if (p <= 0.0) {
            ui::showMessage(QStringLiteral("You must enter a unit price."));
            return;
        }
        charge = n * p;
    }
    const double d = MatDiscEdit->value();
    if (d != 0.0)
        charge -= d * charge / 100.0;
    setAmount(ChargeEdit, charge, &StockLineEntry::chargeChanged);
}

// The charge of a price-list item, worked out from the rate of the count's band.
void StockLineEntry::CalcPenrocksCharge()
{
    const double p = unitPrice();
    if (p <= 0.0)
        return;
    // A price typed by hand counts only with Over ride ticked. With a list rate of 4.50 and 4.00
    // typed, 12 units cost 48.00 when it is ticked and 54.00 when it is not.
    const double rate = OverRideCheck->isChecked() ? p : dPKRRP;
    double charge = units() * rate;
    const double d = MatDiscEdit->value();
    if (d != 0.0)
        charge -= d * charge / 100.0;
    setAmount(ChargeEdit, charge, &StockLineEntry::chargeChanged);
}

// ---- saving

bool StockLineEntry::saveLine()
{
    const double charge = ChargeEdit->value();
    // Tested in cents, so a charge such as 0.004 counts as zero.
    if (money::cents(charge) == 0) {
        ui::showMessage(m_flavour == Flavour::Invoice ? QStringLiteral("Charge amount must not be zero.")
                                                      : QStringLiteral("Please enter a charge amount."),
                        1);
        return false;
    }
    InvoiceLineRow row;
    row.adding = adding();
    row.lineRecNo = context.lineRecNo;
    row.billed = bBilled;
    row.desc = DetDescEdit->text();
    // Cut to 200 characters, the same limit DetDescEdit has, because the added text can take a
    // full description past it.
    if (CheckBox1->isChecked())
        row.desc = (row.desc + QStringLiteral(". ") + backOrderText()).left(200);
    // The row takes the item's own code, not the text of the code box, so a line entered by bar
    // code is stored under its stock code. A free line stores no code.
    const bool stockLine = bFrmStock && m_item.has_value();
    row.stockLine = stockLine;
    row.stockNo = stockLine ? m_item->matCode : QString();
    row.unitOfMeasure = UnitsEdit->text();
    row.units = units();
    // The boxes hold amounts as shown to the user, which showStoredLine may have raised by GST, so
    // they pass through lineRowAmounts with the tax rules instead of going straight into the row.
    const RowAmounts amounts = lineRowAmounts(m_tax, stockLine, unitPrice(), charge, MatGSTEdit->value());
    row.unitChar = amounts.unitChar;
    row.lineAmt = amounts.lineAmt;
    row.lineGst = amounts.lineGst;
    row.discount = MatDiscEdit->text().trimmed().isEmpty() ? 0.0 : MatDiscEdit->value();
    if (m_flavour == Flavour::JobCosting) {
        row.onJob = true;
        row.jobNo = context.orderNo;
    }
    const LineSave saved = saveInvoiceLine(context.database, context.iCoyCode, context.invoiceKey, row);
    // Nothing is cleared when the save is refused, so the user can correct the entry and try
    // again.
    if (!saved.outcome) {
        ui::showMessage(saved.outcome.text(), saved.outcome.beeps);
        return false;
    }
    // The line itself is stored by now, so this is only a warning and the save still counts as
    // done.
    if (saved.stockNotUpdated)
        ui::showMessage(stockNotUpdatedText(), 1);
    return true;
}

}  // namespace invoicing
