/*
 * Collects an item, an amount, dates and a printer, and turns them into a pack label that is
 * printed or previewed. An item reaches the screen through DisplayMaterials, whether it is the
 * company's first, a typed one or a picked one, and a changed amount reaches the total through
 * CalcChargeAmount. Print and Preview both pass readyToPrint, which fills the date and total
 * strings, and then newLayout, which copies them into a fresh layout that builds the report. The
 * caller must set iCoyCode before the first activation, because the queries there use it.
 */
#include "labels/PackLabelDialog.h"

#include "stock/ItemPickers.h"

#include "platform/db/Query.h"
#include "platform/report/Preview.h"
#include "platform/ui/Colours.h"
#include "platform/ui/TouchKeyboard.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace labels {

namespace {

const QString kDateMask = QStringLiteral("dd mm yy");

// Returns the button it was given, so the call can wrap addButton inside an assignment.
QPushButton *large(QPushButton *button)
{
    button->setMinimumSize(110, 44);
    return button;
}

// A query that fails to open gives false, the same as a missing row, so the picker then falls back
// to the flat list.
bool companyHasStockConfig(const db::Database &db, int coyCode)
{
    db::Query q(db, QStringLiteral("SELECT COYCODE FROM STKCNTRL WHERE COYCODE = :iCoyCode LIMIT 1"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    return q.open() && !q.isEmpty();
}

}  // namespace

// Off special dSpecPrice stays 0.0, so a reader must test bOnSpecial before using it.
PackPrices packPrices(const stock::StockItem &item, const QDate &today)
{
    PackPrices prices;
    prices.dPrice = item.retailPrice;
    const stock::SpecialPrice special = stock::specialPrice(item, today);
    prices.bOnSpecial = special.onSpecial;
    prices.dSpecPrice = special.onSpecial ? special.price : 0.0;
    return prices;
}

// With a price of 4.00 and a special price of 3.00, an amount of 2.5 comes to 10.00 normally and
// 7.50 while on special.
QString packTotal(const PackPrices &prices, double amount)
{
    return ui::amountText(amount * (prices.bOnSpecial ? prices.dSpecPrice : prices.dPrice));
}

// Stricter than CalcChargeAmount, which accepts zero: here "0" gives nothing and "0.5" gives 0.5.
std::optional<double> packAmount(const QString &typed)
{
    const std::optional<double> amount = ui::parseNumber(typed);
    if (!amount || *amount <= 0.0)
        return std::nullopt;
    return amount;
}

// The separators are written even for a blank part: "1 High St", "" and "555" give "1 High St, ,
// PH 555".
QString packAddressLine(const QString &address1, const QString &address2, const QString &phone)
{
    return address1.trimmed() + QStringLiteral(", ") + address2.trimmed() + QStringLiteral(", PH ") + phone.trimmed();
}

// Only builds the widgets and connects them. Company and item data wait for formActivate, since
// iCoyCode is still 0 here.
PackLabelDialog::PackLabelDialog(const PackDialogMember &member, QWidget *parent)
    : ui::Form(parent), m_member(member), m_db(db::Database::forAlias())
{
    setWindowTitle(m_member.title);
    // No title-bar buttons: Back is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    keepNoPlacement();
    setHelpContext(1890);

    auto *top = addRow();
    auto *printers = new QVBoxLayout;
    top->addLayout(printers);
    Label2 = addLabel(printers, m_member.printersHeading, QStringLiteral("Label2"));
    ComboBox1 = addCombo(printers, {}, QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumSize(300, 36);
    Label1 = addLabel(printers, {}, QStringLiteral("Label1"));
    RadioGroup1 = addRadioGroup(top, QStringLiteral("  Label type "), QStringLiteral("RadioGroup1"),
                                {QStringLiteral("DK-11240 (51mm * 102mm) - Brother QL"),
                                 QStringLiteral("99014 (54mm * 102mm) - Dymo 400-series")});
    // The index is passed to createPackLayout as the label type, where 1 means Dymo and anything
    // else Brother QL. The captions above must keep that order.
    RadioGroup1->setItemIndex(0);
    auto *buttons = new QVBoxLayout;
    top->addLayout(buttons);
    Button1 = large(addButton(buttons, QStringLiteral("Use printer"), QStringLiteral("Button1"), [this] { SetDefaultPrinter1(); }));
    Button2 = large(addButton(buttons, QStringLiteral("Print"), QStringLiteral("Button2"), [this] { PrintInvoice(); }));
    Button3 = large(addButton(buttons, QStringLiteral("Preview"), QStringLiteral("Button3"), [this] { PreviewInvoice(); }));
    BitBtn1 = large(addButton(buttons, QStringLiteral("Back"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); }));

    auto *itemRow = addRow();
    addLabel(itemRow, QStringLiteral("Stock item :"));
    edMatCode = add(itemRow, {}, QStringLiteral("edMatCode"), new ui::CodeEdit);
    edMatCode->setMinimumSize(240, 36);
    SpeedButton1 = addButton(itemRow, QStringLiteral("..."), QStringLiteral("SpeedButton1"), [this] { SpeedButton1Click(); });
    SpeedButton1->setMinimumSize(44, 36);
    // Enter pressed in a dialog can trigger an auto-default button; this keeps it from opening the
    // picker.
    SpeedButton1->setAutoDefault(false);
    itemRow->addStretch();
    DescLabel = addLabel(body(), {}, QStringLiteral("DescLabel"));
    PriceLabel = addLabel(body(), QStringLiteral("Unit price:  "), QStringLiteral("PriceLabel"));

    auto *checks = addRow();
    CheckBox1 = addCheck(checks, QStringLiteral("Include packed and best before dates"), QStringLiteral("CheckBox1"));
    CheckBox2 = addCheck(checks, QStringLiteral("Do not include price on labels"), QStringLiteral("CheckBox2"));
    checks->addStretch();
    // When the dates are compulsory the box is hidden and stays unchecked, so the code tests
    // datesOptional before it looks at the box.
    CheckBox1->setVisible(m_member.datesOptional);
    // clicked does not fire on setChecked, so code that sets the box itself must call
    // SetDatesDisplay, as formActivate does.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { SetDatesDisplay(); });

    auto *dates = addRow();
    PackedLabel = addLabel(dates, QStringLiteral("Packed on :"), QStringLiteral("PackedLabel"));
    DateTimePicker1 = addDateEdit(dates, {}, QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setMask(ui::longDateMask());
    BestBeforeLabel = addLabel(dates, QStringLiteral("Best before : "), QStringLiteral("BestBeforeLabel"));
    DateTimePicker2 = addDateEdit(dates, {}, QStringLiteral("DateTimePicker2"));
    DateTimePicker2->setMask(ui::longDateMask());
    dates->addStretch();

    auto *amounts = addRow();
    addLabel(amounts, m_member.amountCaption);
    edWeight = addNumberEdit(amounts, {}, QStringLiteral("edWeight"));
    edWeight->setAlignment(Qt::AlignCenter);
    edWeight->setMinimumHeight(36);
    edWeight->setText(QStringLiteral("0.00"));
    amounts->addSpacing(30);
    addLabel(amounts, QStringLiteral("Total price :"));
    TotalLabel = addLabel(amounts, QStringLiteral("0.00"), QStringLiteral("TotalLabel"));
    TotalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TotalLabel->setMinimumWidth(120);
    QFont big = TotalLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    TotalLabel->setFont(big);
    amounts->addStretch();

    TouchKeyboard1 = add(body(), {}, QStringLiteral("TouchKeyboard1"), new ui::TouchKeyboard);

    // textEdited reports only the user's edits. DisplayMaterials writes the code back with
    // setText, and with textChanged that would start another lookup from inside the first.
    connect(edMatCode, &QLineEdit::textEdited, this, [this] { edMatCodeChange(); });
    // textChanged also reports setText, which amountAgain relies on to recompute the total.
    connect(edWeight, &QLineEdit::textChanged, this, [this] { edWeightChange(); });
    highlightOnFocus({edMatCode, edWeight});
    // Escape leaves as Back does.
    refuseCloseWhile([] { return ui::isWindowOpen(PackLabelLayout::previewCaption()); }, m_member.backBusyText,
                     ui::MsgKind::Plain);
}

// Both conditions must hold for the set-up to run: a first activation, and tables not yet opened
// since formClose last cleared the flag.
void PackLabelDialog::formActivate(bool first)
{
    if (!first || bTablesOpen)
        return;
    // The printer choice must be started with its list and status line before its index is read.
    m_printer.start(ComboBox1, Label1);
    iCurrPrntIndx = m_printer.index();
    const QDate today = QDate::currentDate();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today.addDays(7));
    CheckBox1->setChecked(false);
    SetDatesDisplay();
    sPackedOn.clear();
    sUseBy.clear();
    sCharge.clear();
    TotalLabel->setText(QStringLiteral("0.00"));
    setBackground(ui::colours::wheat());
    // Comes after the resets because showing the first item recalculates the total from the amount
    // box.
    openTables();
    bTablesOpen = true;
}

// Loads the company's name and address, then the item to show. A failed query reports its error
// and returns before an item is set, and readyToPrint refuses to go on without one. A company
// without a row is no error: name and address just keep their values.
void PackLabelDialog::openTables()
{
    db::Query coy(m_db, QStringLiteral("SELECT BUSNAME, ADDRESS1, ADDRESS2, PHONENO FROM LQCNTRL WHERE COYCODE = :iCoyCode"));
    coy.bind(QStringLiteral("iCoyCode"), iCoyCode);
    if (!coy.open()) {
        ui::error(coy.lastError().text);
        return;
    }
    if (!coy.isEmpty()) {
        sBusName = coy.str(QStringLiteral("BUSNAME")).trimmed();
        sBusAddr = packAddressLine(coy.str(QStringLiteral("ADDRESS1")), coy.str(QStringLiteral("ADDRESS2")),
                                   coy.str(QStringLiteral("PHONENO")));
    }
    bOnSpecial = false;
    dPrice = 0.0;
    dSpecPrice = 0.0;
    // Takes the item with the lowest rowid, not the lowest code.
    db::Query first(m_db, QStringLiteral("SELECT ROWID AS RECNO FROM MATERIALS WHERE COYCODE = :iCoyCode "
                                         "ORDER BY rowid LIMIT 1"));
    first.bind(QStringLiteral("iCoyCode"), iCoyCode);
    if (!first.open()) {
        ui::error(first.lastError().text);
        return;
    }
    std::optional<stock::StockItem> item;
    if (!first.isEmpty())
        item = stock::readStockItem(m_db, first.integer(QStringLiteral("RECNO")));
    // Also false when the row was found but readStockItem gave no item, which is then treated like
    // an empty table.
    if (item) {
        DisplayMaterials(*item);
        return;
    }
    // No item: nothing can be printed until one is chosen.
    m_item.reset();
    sMatCode.clear();
    ui::showMessage(noBarcodeText(), 1);
    Button2->setEnabled(false);
    Button3->setEnabled(false);
}

// The one place that changes the displayed item. It keeps m_item, the bar code and the three price
// fields in step, so a new way of choosing an item should go through here.
void PackLabelDialog::DisplayMaterials(const stock::StockItem &item)
{
    m_item = item;
    edMatCode->setText(item.matCode);
    sMatCode = item.barCode;
    PriceLabel->setText(QStringLiteral("Unit price:  ") + ui::amountText(item.retailPrice));
    const PackPrices prices = packPrices(item, QDate::currentDate());
    dPrice = prices.dPrice;
    bOnSpecial = prices.bOnSpecial;
    dSpecPrice = prices.dSpecPrice;
    DescLabel->setText(bOnSpecial ? item.desc + QStringLiteral(" is on special.") : item.desc);
    // The total follows the item shown, whatever was shown when the amount was typed.
    CalcChargeAmount();
    if (sMatCode.isEmpty()) {
        ui::showMessage(noBarcodeText(), 1);
        Button2->setEnabled(false);
        Button3->setEnabled(false);
        return;
    }
    // Only a warning: a 12-character code still leaves Print and Preview enabled.
    if (sMatCode.size() != 13)
        ui::showMessage(shortBarcodeText(), 1);
    Button2->setEnabled(true);
    Button3->setEnabled(true);
}

// Zero is accepted and gives a zero total. Text that is no number, or a negative one, leaves the
// last total standing; readyToPrint refuses such amounts before anything is printed.
void PackLabelDialog::CalcChargeAmount()
{
    const std::optional<double> amount = ui::parseNumber(edWeight->text());
    if (!amount || *amount < 0.0)
        return;
    PackPrices prices;
    prices.dPrice = dPrice;
    prices.dSpecPrice = dSpecPrice;
    prices.bOnSpecial = bOnSpecial;
    sCharge = packTotal(prices, *amount);
    TotalLabel->setText(sCharge);
}

void PackLabelDialog::edWeightChange() { CalcChargeAmount(); }

// Hiding the dates also empties their texts, because the layout receives the texts and not the
// state of the box.
void PackLabelDialog::SetDatesDisplay()
{
    const bool shown = !m_member.datesOptional || CheckBox1->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{PackedLabel, DateTimePicker1, BestBeforeLabel, DateTimePicker2})
        w->setVisible(shown);
    if (!shown) {
        sPackedOn.clear();
        sUseBy.clear();
    }
}

void PackLabelDialog::SpeedButton1Click()
{
    const stock::PickerChoice choice = companyHasStockConfig(m_db, iCoyCode) ? stock::PickerChoice::ByLineAndGroup
                                                                             : stock::PickerChoice::Flat;
    // Cancelling keeps the current item. After a choice only the code is used, and the full item
    // is read from the database.
    const stock::PickedItem picked = stock::pickStockItem(this, iCoyCode, true, choice);
    if (!picked.bSelected)
        return;
    if (const auto item = stock::findItemByCode(m_db, iCoyCode, picked.CodeHolder))
        DisplayMaterials(*item);
}

// Runs on each edit, so typing "AB1" looks up "A", "AB" and "AB1". Without a match, or with an
// empty box, the previous item stays displayed.
void PackLabelDialog::edMatCodeChange()
{
    const QString typed = edMatCode->text();
    if (typed.isEmpty())
        return;
    if (const auto item = stock::findItemByCode(m_db, iCoyCode, typed))
        DisplayMaterials(*item);
}

// Picking a name in the list changes nothing until this runs. select() must come before index()
// and printer() are read, so that they give the new choice.
void PackLabelDialog::SetDefaultPrinter1()
{
    if (ComboBox1->currentIndex() < 0)
        return;
    m_printer.select();
    iCurrPrntIndx = m_printer.index();
    sNewPrinter = m_printer.printer();
}

// More than a test: on success sPackedOn, sUseBy and sCharge are ready for newLayout, so it must
// be called first. The checks run from item to amount to open preview, and the first failure ends
// them.
bool PackLabelDialog::readyToPrint()
{
    // Print and Preview are enabled only while an item with a bar code is shown; a key or a
    // script cannot get round that.
    if (!m_item || sMatCode.isEmpty() || !Button2->isEnabled())
        return false;
    if (!packAmount(edWeight->text())) {
        ui::showMessage(m_member.noAmountText, 2);
        return false;
    }
    // If the dates are left out, both texts are still empty from SetDatesDisplay, and a quantity
    // label then prints neither dates nor their captions.
    if (!m_member.datesOptional || CheckBox1->isChecked()) {
        sPackedOn = ui::formatDate(DateTimePicker1->date(), kDateMask);
        sUseBy = ui::formatDate(DateTimePicker2->date(), kDateMask);
    }
    if (ui::isWindowOpen(PackLabelLayout::previewCaption())) {
        ui::showMessage(busyText(), 2);
        return false;
    }
    // The total printed is the one for the amount now in the box.
    CalcChargeAmount();
    return true;
}

// Each job gets its own layout, filled with the current values. The label type is read here, so a
// change of it applies from the next job.
std::unique_ptr<PackLabelLayout> PackLabelDialog::newLayout() const
{
    std::unique_ptr<PackLabelLayout> layout = createPackLayout(m_member.kind, RadioGroup1->itemIndex());
    layout->iCoyCode = iCoyCode;
    layout->sMatCode = sMatCode;
    // Taken from the displayed item and not from the code box, which may hold a partly typed code.
    layout->sItemCode = m_item ? m_item->matCode : QString();
    layout->sPrinter = m_printer.printer();
    layout->iPrinter = m_printer.index();
    layout->sWeight = edWeight->text();
    layout->sPacked = sPackedOn;
    layout->sUse = sUseBy;
    layout->sName = sBusName;
    layout->sAddress = sBusAddr;
    layout->sTotal = sCharge;
    layout->bHidePrice = CheckBox2->isChecked();
    return layout;
}

void PackLabelDialog::PrintInvoice()
{
    if (!readyToPrint())
        return;
    const std::unique_ptr<PackLabelLayout> layout = newLayout();
    QString failure;
    // With false the report takes its title from printTitle and ignores the caption.
    const std::unique_ptr<report::Report> rpt = layout->build(m_db, false, &failure);
    if (!failure.isEmpty()) {
        ui::error(failure);
        return;
    }
    const report::Document doc = rpt->render();
    // A document without pages is not sent to the printer.
    if (doc.pageCount() > 0)
        report::printOn(doc, m_printer.printer(), this);
    amountAgain();
}

void PackLabelDialog::PreviewInvoice()
{
    if (!readyToPrint())
        return;
    const std::unique_ptr<PackLabelLayout> layout = newLayout();
    // The open-preview checks look for a window with this caption. Under another one, a second
    // label and Back would no longer be refused.
    layout->caption = PackLabelLayout::previewCaption();
    QString failure;
    const std::unique_ptr<report::Report> rpt = layout->build(m_db, true, &failure);
    if (!failure.isEmpty()) {
        ui::error(failure);
        return;
    }
    m_printer.output(*rpt, true, layout->previewOptions(), this);
    amountAgain();
}

// Setting a box to the text it already holds emits no textChanged. Going through "0" forces the
// signal, so with 2.5 typed the total drops to zero and is worked out again.
void PackLabelDialog::amountAgain()
{
    const QString typed = edWeight->text();
    edWeight->setText(QStringLiteral("0"));
    edWeight->setText(typed);
}

void PackLabelDialog::BitBtn1Click()
{
    // Tested before the printer is returned to the default, so a refused Back leaves the printer
    // choice as it was.
    if (ui::isWindowOpen(PackLabelLayout::previewCaption())) {
        ui::showMessage(m_member.backBusyText, 2);
        return;
    }
    m_printer.returnToDefault();
    close();
}

// Lets the next first activation load the company and item again.
void PackLabelDialog::formClose() { bTablesOpen = false; }

}  // namespace labels
