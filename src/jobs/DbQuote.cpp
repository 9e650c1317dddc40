/*
 * Turns a stock item, a price basis and quantities into one materials line of an estimate. A
 * changed code runs FindItem, which keeps the item's three prices and goes on to
 * DisplayCalcFields; that puts the price for the chosen basis in the unit price and, given units,
 * calls CalcCharge for the charge and dMatCost. Changed units or markup go straight to CalcCharge.
 * m_showing holds all these handlers off while clearEntry resets the fields. The base form's Save
 * button leads to saveEntry, which writes the line and reports back through entrySaved.
 */
#include "DbQuote.h"

#include "invoicing/RowLookup.h"
#include "stock/ItemPickers.h"

#include "platform/db/Table.h"
#include "platform/ui/Edits.h"

#include <QHBoxLayout>

namespace {

// CALCTYPE letters in the order of the CalcGroup buttons: index 2 is "T" and the third button is
// Trade. Reordering one list without the other would store the wrong basis. A stored letter that
// is not in the list is shown as Retail.
const QStringList kBases = {QStringLiteral("R"), QStringLiteral("B"), QStringLiteral("T"), QStringLiteral("M")};

// Zero counts as not entered, so the "00.00" that clearEntry puts in the fields does not start a
// calculation.
bool entered(const ui::NumberEdit *e) { return !e->text().trimmed().isEmpty() && e->value() != 0.0; }

}  // namespace

TDisQuoteForm::TDisQuoteForm(QWidget *parent) : EstimateLineForm(parent)
{
    resize(640, 420);
    EntryPanel = addGroup({}, QStringLiteral("EntryPanel"));
    QFormLayout *fields = addFields(boxOf(EntryPanel));
    auto *code = new QHBoxLayout;
    MatCodeEdit = addEdit(code, {}, QStringLiteral("MatCodeEdit"));
    MatCodeEdit->setMaxLength(25);
    MatCodeEdit->setFixedWidth(180);
    MatSrchBtn = addButton(code, QStringLiteral("..."), QStringLiteral("MatSrchBtn"), [this] {
        const stock::PickedItem picked = stock::pickStockItem(this, iCoyCode, bAdding || bEditing);
        // Setting the text fires textChanged, so a picked code goes through FindItem just like a
        // typed one.
        if (picked.bSelected)
            MatCodeEdit->setText(picked.CodeHolder);
    });
    MatSrchBtn->setFixedWidth(32);
    MatDescLabel = addLabel(code, {}, QStringLiteral("MatDescLabel"));
    MatDescLabel->setMinimumWidth(260);
    code->addStretch();
    fields->addRow(QStringLiteral("Stock code :"), code);
    RetailEdit = addNumberEdit(fields, QStringLiteral("Retail price :"), QStringLiteral("RetailEdit"));
    TradeEdit = addNumberEdit(fields, QStringLiteral("Trade price :"), QStringLiteral("TradeEdit"));
    BuyEdit = addNumberEdit(fields, QStringLiteral("Buy price :"), QStringLiteral("BuyEdit"));
    for (ui::NumberEdit *e : {RetailEdit, TradeEdit, BuyEdit})
        e->setReadOnly(true);
    CalcGroup = addRadioGroup(boxOf(EntryPanel), QStringLiteral(" Charge calculation (incl G.S.T.)   "), QStringLiteral("CalcGroup"),
                              {QStringLiteral("Retail"), QStringLiteral("Buy"), QStringLiteral("Trade"), QStringLiteral("Manual")});
    CalcGroup->setColumns(4);
    CalcGroup->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QFormLayout *amounts = addFields(boxOf(EntryPanel));
    UnitPriceEdit = addNumberEdit(amounts, QStringLiteral("Unit price :"), QStringLiteral("UnitPriceEdit"));
    UnitsEdit = addNumberEdit(amounts, QStringLiteral("No of units  :"), QStringLiteral("UnitsEdit"));
    DiscountEdit = addNumberEdit(amounts, QStringLiteral("Discount (%) :"), QStringLiteral("DiscountEdit"));
    MarkupEdit = addNumberEdit(amounts, QStringLiteral("Markup (%) :"), QStringLiteral("MarkupEdit"));
    ChargeEdit = addNumberEdit(amounts, QStringLiteral("Total (minus G.S.T.) :"), QStringLiteral("ChargeEdit"));
    for (ui::NumberEdit *e : {UnitPriceEdit, UnitsEdit, ChargeEdit})
        e->limitToAmounts();
    addButtons();
    highlightOnFocus({MatCodeEdit, UnitPriceEdit, UnitsEdit, DiscountEdit, MarkupEdit, ChargeEdit});

    // The look-up runs on each change of the text, so a half-typed code may show "Not found!"
    // until it is complete.
    connect(MatCodeEdit, &QLineEdit::textChanged, this, [this] { FindItem(); });
    connect(CalcGroup, &ui::RadioGroup::itemIndexChanged, this, [this] { DisplayCalcFields(); });
    // Of the amounts, only units and markup are connected. A changed unit price or discount is
    // taken up the next time CalcCharge runs.
    connect(UnitsEdit, &QLineEdit::textChanged, this, [this] {
        if (!m_showing && entered(UnitsEdit))
            CalcCharge();
    });
    connect(MarkupEdit, &QLineEdit::textChanged, this, [this] {
        if (!m_showing && entered(MarkupEdit) && entered(UnitsEdit))
            CalcCharge();
    });
}

// Falls back to "R" when no button is selected.
QString TDisQuoteForm::calcType() const { return kBases.value(CalcGroup->itemIndex(), QStringLiteral("R")); }

void TDisQuoteForm::formActivate(bool first)
{
    // Filling the fields again on a later activation, such as the return from the item picker,
    // would throw away what the user has typed.
    if (!first)
        return;
    bRunning = true;
    bGSTEnabled = context && context->bGSTEnabled;
    dGSTPercent = bGSTEnabled ? context->dGSTPercent : 0.0;
    db::Table *view = context ? context->Materials : nullptr;
    // Editing needs a selected line; without one the form turns to adding.
    if (bEditing && editedLine(view) != 0) {
        // Shown as if typed: the charge and price may be worked out again from the item's prices.
        CalcGroup->setItemIndex(std::max(0, int(kBases.indexOf(view->str(QStringLiteral("CALCTYPE")).trimmed()))));
        // This runs FindItem at once, so the basis has to be set already for the right price to be
        // chosen. For basis "M" that look-up leaves the unit price at 0, which is why the stored
        // price is put in further down.
        MatCodeEdit->setText(view->str(QStringLiteral("MATCODE")).trimmed());
        DiscountEdit->setValue(0.0);
        MarkupEdit->setText(QString::number(view->num(QStringLiteral("MARKUP"))));
        ChargeEdit->setValue(view->num(QStringLiteral("MATCHAR")));
        if (calcType() == QStringLiteral("M"))
            UnitPriceEdit->setValue(view->num(QStringLiteral("UNITPRICE")));
        UnitsEdit->setText(QString::number(view->num(QStringLiteral("MATQUAT"))));
        // Set after the units, whose handler may have replaced dMatCost through CalcCharge; the
        // stored cost then stands until the next calculation.
        dMatCost = view->num(QStringLiteral("MATCOST"));
    } else {
        bEditing = false;
        bAdding = true;
        clearEntry();
        MatCodeEdit->setFocus();
    }
    setButtons();
}

void TDisQuoteForm::clearEntry()
{
    // Without this flag, emptying the fields would set off look-ups and calculations on a
    // half-cleared entry.
    m_showing = true;
    bValidCode = false;
    MatCodeEdit->clear();
    MatDescLabel->clear();
    CalcGroup->setItemIndex(0);
    for (ui::NumberEdit *e : {MarkupEdit, UnitPriceEdit, UnitsEdit, DiscountEdit, ChargeEdit})
        e->setText(QStringLiteral("00.00"));
    for (ui::NumberEdit *e : {RetailEdit, TradeEdit, BuyEdit})
        e->setValue(0.0);
    m_retail = m_trade = m_buy = 0.0;
    dMatCost = 0.0;
    m_suppCode.clear();
    // Opens the panel again after a save has closed it, which is what makes "&Another" usable.
    EntryPanel->setEnabled(true);
    m_showing = false;
}

void TDisQuoteForm::FindItem()
{
    if (m_showing)
        return;
    const QString code = MatCodeEdit->text().trimmed();
    // An empty code is not reported as "Not found!"; the name goes blank and setButtons turns Save
    // off.
    if (code.isEmpty()) {
        MatDescLabel->clear();
        bValidCode = false;
        setButtons();
        return;
    }
    const auto item = invoicing::RowLookup::first(
        database(), QStringLiteral("MATERIALS"),
        {QStringLiteral("MATDESC"), QStringLiteral("MATPRICE"), QStringLiteral("MATCOST"), QStringLiteral("MATBUY"),
         QStringLiteral("MATACTIVE"), QStringLiteral("SUPPCODE")},
        QStringLiteral("COYCODE = ? AND MATCODE = ?"), {iCoyCode, code});
    bValidCode = item.has_value();
    if (item) {
        MatDescLabel->setText(item->str(QStringLiteral("MATDESC")).trimmed());
        m_retail = item->num(QStringLiteral("MATPRICE"));
        // In MATERIALS this column gives the trade price, whereas formActivate reads a column of
        // the same name from the line view as the line's cost.
        m_trade = item->num(QStringLiteral("MATCOST"));
        m_buy = item->num(QStringLiteral("MATBUY"));
        m_suppCode = item->str(QStringLiteral("SUPPCODE")).trimmed();
    } else {
        MatDescLabel->setText(QStringLiteral("Not found!"));
        m_retail = m_trade = m_buy = 0.0;
        m_suppCode.clear();
    }
    RetailEdit->setValue(m_retail);
    TradeEdit->setValue(m_trade);
    BuyEdit->setValue(m_buy);
    // Provisional: DisplayCalcFields, called at the end, replaces it with the price of the chosen
    // basis.
    UnitPriceEdit->setValue(m_retail);
    if (item && item->integer(QStringLiteral("MATACTIVE")) == 0)
        ui::information(discontinuedText(), 1);
    // Comes after bValidCode is set, because codesValid() decides whether Save is enabled.
    setButtons();
    DisplayCalcFields();
}

void TDisQuoteForm::DisplayCalcFields()
{
    if (m_showing)
        return;
    const QString basis = calcType();
    // Manual starts from 0. With 3 units and a retail price of 20, Retail goes on to CalcCharge
    // with 3 and 20; switching to Manual gives 0, which does not count as entered, so the charge
    // shown stays as it was.
    UnitPriceEdit->setValue(basis == QStringLiteral("R")   ? m_retail
                            : basis == QStringLiteral("B") ? m_buy
                            : basis == QStringLiteral("T") ? m_trade
                                                           : 0.0);
    if (entered(UnitsEdit) && entered(UnitPriceEdit))
        CalcCharge();
}

void TDisQuoteForm::CalcCharge()
{
    // The item's buy price is passed whatever the basis, alongside the unit price being charged.
    const jobs::MaterialsAmounts a = jobs::materialsAmounts(UnitsEdit->value(), UnitPriceEdit->value(), DiscountEdit->value(),
                                                            MarkupEdit->value(), dGSTPercent, m_buy);
    // With a message, or with nothing computed, ChargeEdit and dMatCost keep their previous
    // values.
    if (!a.message.isEmpty()) {
        ui::information(a.message);
        return;
    }
    if (!a.computed)
        return;
    dMatCost = a.cost;
    ChargeEdit->setValue(a.charge);
}

bool TDisQuoteForm::saveEntry()
{
    // The checks do not stop at the first failure, and each failed attempt ends with the general
    // message as well: units of 0 bring "Amount cannot be zero!" and then "Save did not succeed.
    // Try again."
    bool ok = true;
    if (!bValidCode) {
        ui::warning(QStringLiteral("Must enter a valid item Code!"));
        ok = false;
    }
    if (UnitsEdit->text().trimmed().isEmpty()) {
        ui::warning(QStringLiteral("Must enter a cost amount!"));
        ok = false;
    } else if (UnitsEdit->value() == 0.0) {
        ui::warning(QStringLiteral("Amount cannot be zero!"));
        ok = false;
    }
    if (ok) {
        jobs::MaterialsLine line;
        line.matCode = MatCodeEdit->text().trimmed();
        line.suppCode = m_suppCode;
        line.units = UnitsEdit->value();
        // Taken from the field, so a charge the user typed over the calculated one is what gets
        // saved.
        line.charge = ChargeEdit->value();
        line.unitPrice = UnitPriceEdit->value();
        line.markup = MarkupEdit->value();
        line.calcType = calcType();
        line.cost = dMatCost;
        // Kept in a local because entrySaved clears bEditing before it is needed again below.
        const bool editing = bEditing;
        const qint64 recNo = editing ? editedLine(context ? context->Materials : nullptr) : 0;
        const jobs::Outcome saved = jobs::saveMaterialsLine(database(), owner(), recNo, line);
        if (saved) {
            entrySaved(saved.recNo);
            // Has to follow entrySaved, whose call to clearEntry enables the panel.
            EntryPanel->setEnabled(false);
            // An edited line saved, only "&Cancel" is left to leave by.
            if (editing) {
                AnotherBtn->setEnabled(false);
                ExitBtn->setEnabled(false);
                CancelBtn->setEnabled(true);
            }
            return true;
        }
        // Only an engine error gets a box of its own; a refusal without one shows just the general
        // message below.
        if (saved.error.isSet())
            ui::error(saved.text(), 1);
    }
    // Reached by failed checks and failed writes alike. The fields are not cleared, so the user
    // can correct them and save again.
    ui::warning(saveFailedText());
    return false;
}
