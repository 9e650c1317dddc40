/*
 * Runs the dialog that adds or edits one line of a quote. Form activation reads the company's tax
 * settings and then loads the current row of the opener's line table or resets the boxes, so
 * context and sActType must be set beforehand. From there the boxes drive each other through
 * textChanged: a stock code brings in item, price and limit, price, units and discount lead to the
 * charge, and the charge leads to the tax. Changes made by code run the same handlers as typing,
 * so the order in which boxes are filled matters. Saving takes the boxes as they stand and hands
 * them to jobs::saveQuoteLine.
 */
#include "LQQuoteDet.h"

#include "invoicing/LQPKBarCode.h"
#include "stock/ItemPickers.h"
#include "stock/StockRecords.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Colours.h"
#include "platform/money/Money.h"
#include "platform/ui/Edits.h"

#include <QGridLayout>

namespace {

// Serves both as the number format of the amounts and as the text a reset amount box shows.
const QString kMoney = QStringLiteral("0.00");

// What a box holds as a number; nothing for an empty box or a lone "-".
std::optional<double> numberIn(const QLineEdit *edit)
{
    bool ok = false;
    const double value = edit->text().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Makes an unreadable box count as zero. Handlers that must tell a half-typed box from a real zero
// call numberIn instead.
double valueIn(const QLineEdit *edit) { return numberIn(edit).value_or(0.0); }

}  // namespace

QString TLQQuoteDetailsForm::captionText(const QString &busCode, const QString &busName)
{
    return QStringLiteral("Quote details maintenance for : ") + busCode + QLatin1Char(' ') + busName;
}

TLQQuoteDetailsForm::TLQQuoteDetailsForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(captionText({}, {}));
    DetailsGroup = addGroup(QStringLiteral(" Adding "), QStringLiteral("DetailsGroup"));
    auto *grid = new QGridLayout;
    boxOf(DetailsGroup)->addLayout(grid);
    int row = 0;
    const auto caption = [&](const QString &text, int column = 0) {
        auto *label = new QLabel(text);
        grid->addWidget(label, row, column);
        return label;
    };
    caption(QStringLiteral("Description :"));
    DescEdit = new QLineEdit;
    DescEdit->setObjectName(QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(200);
    DescEdit->setMinimumWidth(420);
    grid->addWidget(DescEdit, row++, 1, 1, 3);

    caption(QStringLiteral("Stock code :"));
    {
        auto *line = new QHBoxLayout;
        StockCodeEdit = add(line, {}, QStringLiteral("StockCodeEdit"), new QLineEdit);
        StockCodeEdit->setMaxLength(25);
        StockPickBtn = addButton(line, QStringLiteral("..."), QStringLiteral("StockPickBtn"), [this] { StockPickBtnClick(); });
        StockPickBtn->setFixedWidth(32);
        NoticeLabel = addLabel(line, {}, QStringLiteral("NoticeLabel"));
        NoticeLabel->setMinimumWidth(110);
        line->addStretch();
        grid->addLayout(line, row++, 1, 1, 3);
    }
    // Leaves row alone, so the price lands beside the number box just placed on the same grid row.
    // The caller moves row on once both are in.
    const auto price = [&](const QString &text, QLabel *&captionLabel, QLabel *&value, const QString &name) {
        captionLabel = caption(text, 2);
        value = new QLabel(kMoney);
        value->setObjectName(name);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(80);
        grid->addWidget(value, row, 3);
    };
    const auto numberBox = [&](const QString &text, ui::NumberEdit *&edit, const QString &name) {
        caption(text);
        edit = new ui::NumberEdit;
        edit->setObjectName(name);
        grid->addWidget(edit, row, 1);
    };
    numberBox(QStringLiteral("Unit price :"), UnitPriceEdit, QStringLiteral("UnitPriceEdit"));
    price(QStringLiteral("Retail price :"), RetailCaption, RetailLabel, QStringLiteral("RetailLabel"));
    ++row;
    numberBox(QStringLiteral("Discount (%) :"), DiscountEdit, QStringLiteral("DiscountEdit"));
    price(QStringLiteral("Buy price :"), BuyCaption, BuyLabel, QStringLiteral("BuyLabel"));
    ++row;
    numberBox(QStringLiteral("No of units  :"), UnitsEdit, QStringLiteral("UnitsEdit"));
    price(QStringLiteral("Trade price :"), TradeCaption, TradeLabel, QStringLiteral("TradeLabel"));
    ++row;
    numberBox(QStringLiteral("Charge : "), ChargeEdit, QStringLiteral("ChargeEdit"));
    caption(QStringLiteral("Units : "), 2);
    MeasureEdit = new QLineEdit;
    MeasureEdit->setObjectName(QStringLiteral("MeasureEdit"));
    MeasureEdit->setMaxLength(10);
    grid->addWidget(MeasureEdit, row++, 3);
    TaxCaption = caption(QStringLiteral("Tax :"));
    TaxEdit = new ui::NumberEdit;
    TaxEdit->setObjectName(QStringLiteral("TaxEdit"));
    grid->addWidget(TaxEdit, row++, 1);

    BreaksGroup = addGroup(QStringLiteral("  Volume discounts  "), QStringLiteral("BreaksGroup"));
    auto *breaks = addRow(boxOf(BreaksGroup));
    Break1Label = addLabel(breaks, {}, QStringLiteral("Break1Label"));
    Break2Label = addLabel(breaks, {}, QStringLiteral("Break2Label"));
    Break3Label = addLabel(breaks, {}, QStringLiteral("Break3Label"));
    for (QLabel *l : {Break1Label, Break2Label, Break3Label})
        l->setMinimumWidth(110);
    OverRideCheck = addCheck(breaks, QStringLiteral("Over ride"), QStringLiteral("OverRideCheck"));
    BreaksGroup->setVisible(false);

    auto *buttons = addRow();
    buttons->addStretch();
    SaveBtn = addButton(buttons, QStringLiteral("Save F2"), QStringLiteral("SaveBtn"), [this] { SaveDetailLine(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { closeWith(ui::mrCancel); });
    highlightOnFocus({DescEdit, StockCodeEdit, UnitPriceEdit, DiscountEdit, UnitsEdit, ChargeEdit, TaxEdit, MeasureEdit});

    // Runs the item lookup at each change of the text, so a code still being typed counts as a
    // non-stock line until it matches an item. A blank box is passed over, which lets formActivate
    // clear it without a lookup.
    connect(StockCodeEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!text.trimmed().isEmpty())
            Getmaterials();
    });
    // These use textChanged rather than textEdited because values set by Getmaterials, reprice and
    // loadLine have to recalculate too. The tax box has no handler, so the chain ends there and
    // cannot loop.
    connect(UnitsEdit, &QLineEdit::textChanged, this, [this] { unitsChanged(); });
    connect(DiscountEdit, &QLineEdit::textChanged, this, [this] { discountChanged(); });
    connect(UnitPriceEdit, &QLineEdit::textChanged, this, [this] { unitPriceChanged(); });
    connect(ChargeEdit, &QLineEdit::textChanged, this, [this] { chargeChanged(); });
}

// Bundles the tax settings for the jobs:: calculations at each call. The company's part is zero or
// stale until formActivate has read it; a missing context counts as bAddTax off.
jobs::QuoteTax TLQQuoteDetailsForm::tax() const
{
    return jobs::QuoteTax{bGSTEnabled, bGSTInclusive, dGSTPercent, context ? context->bAddTax : false};
}

void TLQQuoteDetailsForm::formActivate(bool first)
{
    // Only the first activation fills the form. Coming back to the window later, for instance
    // after a message, must not wipe what the user has typed.
    if (!first || !context)
        return;
    setBackground(ui::colours::darkSeaGreen());
    const jobs::QuoteCompany company = jobs::readQuoteCompany(context->db, context->iCoyCode);
    setWindowTitle(captionText(company.busCode, company.busName));
    // The settings have to be in place before loadLine, which works out the shown price and charge
    // from them.
    bGSTEnabled = company.gstEnabled;
    bGSTInclusive = company.inclusive;
    dGSTPercent = company.rate;
    bPriceBreakMode = false;
    showPriceLabels();
    NoticeLabel->clear();
    TaxEdit->setVisible(bGSTEnabled);
    TaxCaption->setVisible(bGSTEnabled);
    if (sActType == QLatin1String("ED")) {
        DetailsGroup->setTitle(QStringLiteral(" Editing "));
        loadLine();
        DescEdit->setFocus();
    } else {
        DetailsGroup->setTitle(QStringLiteral(" Adding "));
        DescEdit->clear();
        StockCodeEdit->clear();
        for (ui::NumberEdit *e : {UnitPriceEdit, UnitsEdit, DiscountEdit, ChargeEdit, TaxEdit})
            e->setText(kMoney);
        OverRideCheck->setChecked(false);
        DescEdit->setFocus();
    }
}

// ---- the item

void TLQQuoteDetailsForm::Getmaterials()
{
    // Expects context to be set. Without a match the line becomes a free one: its typed
    // description and price stay, and Save is enabled again in case the previous item's discount
    // limit had turned it off.
    const QString code = StockCodeEdit->text().trimmed();
    db::Error error;
    const auto item = stock::findStockItem(context->db, context->iCoyCode, code, &error);
    if (!item) {
        bIsStock = false;
        bPriceBreakMode = false;
        // A free line has no item whose discount limit it could pass.
        dDiscLimit = 0.0;
        m_retailPrice = 0.0;
        SaveBtn->setEnabled(true);
        showPriceLabels();
        NoticeLabel->setText(nonStockText());
        for (QLabel *l : {RetailLabel, BuyLabel, TradeLabel})
            l->setText(kMoney);
        return;
    }
    bIsStock = true;
    NoticeLabel->clear();
    const bool adding = sActType != QLatin1String("ED");
    if (adding)
        DescEdit->setText(item->desc);
    RetailLabel->setText(ui::formatNumber(item->retailPrice, kMoney));
    BuyLabel->setText(ui::formatNumber(item->buyPrice, kMoney));
    TradeLabel->setText(ui::formatNumber(item->tradePrice, kMoney));
    MeasureEdit->setText(item->units);
    // Limit, retail price and break mode are set before the price box is filled further down,
    // because filling it runs unitPriceChanged, which tests the new price against them.
    dDiscLimit = item->discLimit;
    m_retailPrice = item->retailPrice;
    // Volume pricing needs both the context's switch and this supplier code on the item; other
    // items use the ordinary charge calculation.
    bPriceBreakMode = context->bPriceBreaks && item->suppCode.trimmed() == QLatin1String("PENROCKS");
    if (bPriceBreakMode) {
        showBreaks(code);
        // An item without a barcode gets one here, cut to 25 characters, and it is written to the
        // stock record at once rather than with the quote line. Declining the dialog or a failed
        // write does not stop the pricing below.
        if (item->barCode.isEmpty()) {
            TPenrocksBarCodeForm barCode(this);
            barCode.setWindowTitle(QStringLiteral("Creating barcode"));
            if (ui::runModal(&barCode) == ui::mrOk && !barCode.sBarCode.trimmed().isEmpty()) {
                db::Query write(context->db, QStringLiteral("UPDATE MATERIALS SET BARCODE = :sBarCode WHERE rowid = :recNo"));
                write.bind(QStringLiteral("sBarCode"), barCode.sBarCode.trimmed().left(25));
                write.bind(QStringLiteral("recNo"), item->recNo);
                if (!write.exec())
                    ui::error(write.lastError().cause(), 1);
            }
        }
    }
    showPriceLabels();
    UnitPriceEdit->setValue(item->retailPrice, kMoney);
    // A new line starts at one unit, and that change works out its first charge. An edited line
    // keeps its units; the explicit call covers a retail price equal to the text already in the
    // box, where no change signal would fire.
    if (adding) {
        UnitsEdit->setText(QStringLiteral("1"));
    } else if (valueIn(UnitsEdit) != 0.0 && valueIn(UnitPriceEdit) != 0.0) {
        CalcCharge();
    }
    if (!item->active)
        ui::information(discontinuedText(), 1);
}

// Must run before Getmaterials fills price and units, since their handlers read the rate from
// m_breaks. QStringList::value gives an empty text for a missing caption, so fewer than three
// breaks leave blank labels.
void TLQQuoteDetailsForm::showBreaks(const QString &code)
{
    const auto breaks = jobs::findPriceBreaks(context->db, context->iCoyCode, code);
    if (!breaks) {
        ui::information(noProductCodeText());
        return;
    }
    m_breaks = *breaks;
    const QStringList captions = jobs::breakCaptions(m_breaks);
    Break1Label->setText(captions.value(0));
    Break2Label->setText(captions.value(1));
    Break3Label->setText(captions.value(2));
}

// Call it after each change of bPriceBreakMode. The loop treats all three price pairs alike, so
// the buy pair has to be narrowed after it; the other way round would show the buy price to every
// level.
void TLQQuoteDetailsForm::showPriceLabels()
{
    BreaksGroup->setVisible(bPriceBreakMode);
    for (QLabel *l : {RetailLabel, BuyLabel, TradeLabel, RetailCaption, BuyCaption, TradeCaption})
        l->setVisible(!bPriceBreakMode);
    // The buy price shows only to users of the first access level.
    BuyLabel->setVisible(!bPriceBreakMode && iLevel == 1);
    BuyCaption->setVisible(!bPriceBreakMode && iLevel == 1);
}

void TLQQuoteDetailsForm::StockPickBtnClick()
{
    const stock::PickedItem picked = stock::pickStockItem(this, context->iCoyCode, true);
    // Putting the code in the box is enough, as its change signal runs Getmaterials. A pick that
    // was not confirmed leaves the line as it is.
    if (picked.bSelected && !picked.CodeHolder.isEmpty())
        StockCodeEdit->setText(picked.CodeHolder);
}

// ---- the reactions

void TLQQuoteDetailsForm::reprice()
{
    // In break mode the units choose the unit price unless "Over ride" is ticked, which keeps the
    // typed one. The charge is still worked out explicitly: going from 5 to 6 units within one
    // break leaves the price text unchanged, so unitPriceChanged would not run.
    if (bPriceBreakMode) {
        if (!OverRideCheck->isChecked()) {
            const double rate = jobs::breakRate(m_breaks, valueIn(UnitsEdit));
            UnitPriceEdit->setValue(rate, kMoney);
        }
        priceBreakCharge();
    } else {
        CalcCharge();
    }
}

void TLQQuoteDetailsForm::unitsChanged()
{
    const auto units = numberIn(UnitsEdit);
    if (units && *units != 0.0)
        reprice();
}

void TLQQuoteDetailsForm::discountChanged()
{
    // An emptied or half-typed discount leaves the charge alone, so clearing the box to type
    // another figure does not reprice the line at no discount in between.
    if (!UnitsEdit->text().trimmed().isEmpty() && numberIn(DiscountEdit) && valueIn(UnitsEdit) != 0.0)
        reprice();
}

void TLQQuoteDetailsForm::unitPriceChanged()
{
    const auto price = numberIn(UnitPriceEdit);
    if (!price)
        return;
    // A price beyond the item's discount limit blocks Save and leaves the charge at its last
    // value. The next readable price within the limit enables Save again; an unreadable one
    // changes nothing.
    if (jobs::exceedsDiscountLimit(dDiscLimit, m_retailPrice, *price)) {
        ui::information(jobs::discountLimitText(dDiscLimit), 2);
        SaveBtn->setEnabled(false);
        return;
    }
    SaveBtn->setEnabled(true);
    const auto units = numberIn(UnitsEdit);
    if (money::cents(*price) > 0 && units && *units != 0.0) {
        if (bPriceBreakMode)
            priceBreakCharge();
        else
            CalcCharge();
    }
}

void TLQQuoteDetailsForm::chargeChanged()
{
    const auto charge = numberIn(ChargeEdit);
    // An empty or zero charge keeps the tax last shown. Typing a charge by hand updates only the
    // tax; unit price, units and discount are not worked back from it.
    if (!charge || *charge == 0.0)
        return;
    const jobs::QuoteTax t = tax();
    if (bIsStock)
        TaxEdit->setText(bGSTEnabled ? ui::formatNumber(t.calcMatGST(*charge), kMoney) : QStringLiteral("0"));
    else
        TaxEdit->setValue(t.calcGST(*charge), kMoney);
}

void TLQQuoteDetailsForm::CalcCharge()
{
    const auto charge =
        jobs::calcCharge(tax(), bIsStock, valueIn(UnitsEdit), valueIn(UnitPriceEdit), valueIn(DiscountEdit));
    // No result means a unit price is missing: the user is told and the old charge stays in the
    // box.
    if (!charge) {
        ui::information(jobs::unitPriceNeededText(), 1);
        return;
    }
    ChargeEdit->setValue(*charge, kMoney);
}

void TLQQuoteDetailsForm::priceBreakCharge()
{
    // The break's own rate goes in beside the price in the box, together with the "Over ride"
    // tick, so the calculation has both prices. Without a result the charge stays as it was, with
    // no message.
    const double rate = jobs::breakRate(m_breaks, valueIn(UnitsEdit));
    const auto charge = jobs::priceBreakCharge(valueIn(UnitsEdit), valueIn(UnitPriceEdit), rate,
                                               OverRideCheck->isChecked(), valueIn(DiscountEdit));
    if (charge)
        ChargeEdit->setValue(*charge, kMoney);
}

// ---- loading and saving

void TLQQuoteDetailsForm::loadLine()
{
    db::Table *lines = context->QuoteLines;
    if (!lines || !lines->isOpen() || lines->isEmpty())
        return;
    // Works on the table's current row, and SaveDetailLine later takes the record number from that
    // same table, so the opener must keep it on this line while the dialog is open.
    lines->rereadCurrent();
    dOldNetLineAmt = lines->num(QStringLiteral("LINEAMT"));
    dOldGSTLineAmt = lines->num(QStringLiteral("LINEGST"));
    const double unitChar = lines->num(QStringLiteral("UNITCHAR"));
    DescEdit->setText(lines->str(QStringLiteral("LINEDESC")));
    // Setting a code runs Getmaterials at once, which sets bIsStock for the price and charge below
    // and puts the retail price in the box. The stored price therefore has to come after it.
    StockCodeEdit->setText(lines->str(QStringLiteral("STOCKNO")).trimmed());
    // The line comes back as it was saved: a stock line keeps its stored price (choosing the item
    // again prices it afresh).
    UnitPriceEdit->setValue(jobs::storedUnitPrice(tax(), bIsStock, unitChar), kMoney);
    // For a stock line under tax-exclusive prices the stored tax is added back: 100.00 net and
    // 10.00 tax put 110.00 in the box. Otherwise the box gets the net amount, 100.00.
    ChargeEdit->setValue(bIsStock && !bGSTInclusive ? dOldNetLineAmt + dOldGSTLineAmt : dOldNetLineAmt, kMoney);
    MeasureEdit->setText(lines->str(QStringLiteral("LINEITEM")).trimmed());
    UnitsEdit->setValue(lines->num(QStringLiteral("LINEUNITS")), kMoney);
    DiscountEdit->setValue(lines->num(QStringLiteral("LINEDISC")), kMoney);
    // The tax goes in last because each change of the charge above rewrites this box through
    // chargeChanged; set earlier, the stored tax would be lost.
    if (bGSTEnabled)
        TaxEdit->setValue(dOldGSTLineAmt, kMoney);
    else
        TaxEdit->setText(QStringLiteral("0"));
}

bool TLQQuoteDetailsForm::SaveDetailLine()
{
    // The button's state doubles as the discount limit's verdict, so a call that does not come
    // from a click is refused as well.
    if (!SaveBtn->isEnabled())
        return false;
    const auto charge = numberIn(ChargeEdit);
    // Only an unreadable charge or one of zero cents is refused; a negative charge goes through.
    if (!charge || money::cents(*charge) == 0) {
        ui::information(jobs::lineAmountNeededText(), 1);
        return false;
    }
    jobs::QuoteLineInput in;
    in.adding = sActType != QLatin1String("ED");
    if (!in.adding && context->QuoteLines)
        in.lineRecNo = context->QuoteLines->recNo();
    in.desc = DescEdit->text();
    in.stockNo = StockCodeEdit->text().trimmed();
    in.unitOfMeasure = MeasureEdit->text();
    in.units = valueIn(UnitsEdit);
    in.discount = valueIn(DiscountEdit);
    // Charge and tax are taken from their boxes, so amounts typed over by hand are what the
    // calculation receives.
    in.amounts = jobs::quoteLineAmounts(tax(), bIsStock, valueIn(UnitPriceEdit), *charge, valueIn(TaxEdit));
    const jobs::Outcome saved = jobs::saveQuoteLine(context->db, context->iCoyCode, context->headerRecNo, in);
    // A refused save keeps the dialog open with its entries, so the user can correct them and try
    // again.
    if (!saved) {
        ui::information(saved.text(), saved.beeps);
        return false;
    }
    m_savedLine = saved.recNo;
    closeWith(ui::mrOk);
    return true;
}
