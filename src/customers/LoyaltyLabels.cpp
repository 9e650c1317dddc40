/*
 * Prints or previews the labels of one loyalty card on a chosen printer, family and label size.
 * makeLabels() checks the card number, maps the selected size to a layout, fills in the card and
 * the printer and sends the report out. Beside the selection in each group, m_size keeps the
 * position clicked last, and selectRemembered() brings a group back to it.
 */
#include "LoyaltyLabels.h"

#include "Dy3257LPBar.h"
#include "Dy3689LPBar.h"
#include "LoyaltyRecords.h"
#include "QL2930LPBar.h"
#include "QL6230LPBar.h"
#include "Zebra2840LPBar.h"
#include "Zebra6136LPBar.h"

#include <QRadioButton>

using labels::LabelSize;

TLoyaltyLabelsForm::TLoyaltyLabelsForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Select printer to print bar code label(s) "));
    setHelpContext(1890);
    keepNoPlacement();
    auto *printers = addRow();
    ComboBox1 = addCombo(printers, QStringLiteral("Available printers"), QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(260);
    SelectBtn = addButton(printers, QStringLiteral("Select printer F2"), QStringLiteral("SelectBtn"),
                          [this] { m_printer.select(); });
    Label1 = addLabel(body(), {}, QStringLiteral("Label1"));

    // The groups exist only after build(), so the pointers to them are taken afterwards.
    m_stock.build(*this, addRow());
    PrinterGroup = m_stock.printers();
    BrotherGroup = m_stock.sizes(0);
    ZebraGroup = m_stock.sizes(1);
    DymoGroup = m_stock.sizes(2);
    // The buttons' clicked signal is used because it comes from the user's click and not from
    // setItemIndex(), so selecting a size in code leaves m_size alone. One position serves all
    // three families.
    for (ui::RadioGroup *group : {BrotherGroup, ZebraGroup, DymoGroup})
        for (int i = 0; i < group->items().size(); ++i)
            connect(group->button(i), &QRadioButton::clicked, this, [this, i] { m_size = i; });

    auto *buttons = addRow();
    PrintBtn = addButton(buttons, QStringLiteral("Print F7"), QStringLiteral("PrintBtn"), [this] { makeLabels(false); });
    PreviewBtn = addButton(buttons, QStringLiteral("Preview F8"), QStringLiteral("PreviewBtn"), [this] { makeLabels(true); });
    buttons->addStretch();
    BackBtn = addButton(buttons, QStringLiteral("Back"), QStringLiteral("BackBtn"), [this] { BackBtnClick(); });
    refuseCloseWhile([] { return ui::isWindowOpen(customers::LoyaltyLabelLayout::previewTitle()); }, stillActiveText(),
                     ui::MsgKind::Plain);
}

QString TLoyaltyLabelsForm::notEan8Text(const QString &number)
{
    return QStringLiteral("The card number \"%1\" cannot be printed as a bar code: it must be eight digits, "
                          "the last being the check digit.")
        .arg(number.trimmed());
}

LabelSize TLoyaltyLabelsForm::chosenSize() const { return m_stock.chosen(); }

std::unique_ptr<customers::LoyaltyLabelLayout> TLoyaltyLabelsForm::layoutFor(LabelSize size)
{
    switch (size) {
    case LabelSize::BrotherQL29x30:
        return std::make_unique<TQL2930LoyaltyBarForm>();
    case LabelSize::BrotherQL62x30:
        return std::make_unique<TQL6230LoyaltyBarForm>();
    case LabelSize::ZebraLP40x28:
        return std::make_unique<TZebra2840LoyaltyLabelForm>();
    case LabelSize::ZebraLP61x36:
        return std::make_unique<TZebra6136LPBarForm>();
    case LabelSize::Dymo11354:
        return std::make_unique<TDY3257LoyaltyForm>();
    case LabelSize::Dymo99012:
        return std::make_unique<TDy3689LoyaltyBarForm>();
    // No loyalty layout exists for this stock, so the result is null and makeLabels() returns
    // without printing.
    case LabelSize::Dymo11355:
        break;
    }
    return nullptr;
}

// The first activation starts the printer choice and the sizes afresh. Later ones keep printer and
// family and put the size back to the position clicked last.
void TLoyaltyLabelsForm::formActivate(bool first)
{
    if (first) {
        m_printer.start(ComboBox1, Label1);
        m_stock.reset();
        m_size = 0;
        return;
    }
    if (PrinterGroup->itemIndex() <= 0) {
        selectRemembered(BrotherGroup);
    } else {
        // Both groups are set, although only the chosen family's is visible.
        selectRemembered(ZebraGroup);
        selectRemembered(DymoGroup);
    }
}

// The position is cut to the last entry of the group: a remembered 2 in a group of two sizes
// selects position 1. m_size itself stays 2 for a longer group.
void TLoyaltyLabelsForm::selectRemembered(ui::RadioGroup *group)
{
    group->setItemIndex(std::min(m_size, int(group->items().size()) - 1));
}

// The preview test comes first and the number test second, both before a layout is made. The
// number is tested trimmed but handed over as it stands, which works because cardNumberOf() trims
// it again.
void TLoyaltyLabelsForm::makeLabels(bool preview)
{
    if (ui::isWindowOpen(customers::LoyaltyLabelLayout::previewTitle())) {
        ui::showMessage(alreadyActiveText(), 2);
        return;
    }
    // A number that is no EAN-8 would print a label without its bar code.
    if (!customers::isValidEan8(sCardCode.trimmed())) {
        ui::showMessage(notEan8Text(sCardCode), 1);
        return;
    }
    std::unique_ptr<customers::LoyaltyLabelLayout> layout = layoutFor(chosenSize());
    if (!layout)
        return;
    layout->iCoyCode = iCoyCode;
    layout->sMatCode = sCardCode;
    layout->sCliName = sCliName;
    layout->sPrinter = m_printer.printer();
    layout->iPrinter = m_printer.index();
    const std::unique_ptr<report::Report> rpt = layout->build(db::Database::forAlias(QStringLiteral("KDW")), preview);
    m_printer.output(*rpt, preview, layout->previewOptions(), this);
    // The print has used the size selected at that moment; the remembered one returns only now.
    // After a click on the second Brother size and a change to Zebra, still on its first size, the
    // first Zebra size prints and the second is selected afterwards.
    selectRemembered(m_stock.sizes(m_stock.family()));
}

void TLoyaltyLabelsForm::BackBtnClick()
{
    if (ui::isWindowOpen(customers::LoyaltyLabelLayout::previewTitle())) {
        ui::showMessage(stillActiveText(), 2);
        return;
    }
    // Reached only without an open preview, so the printer choice is not wound up under a label
    // still on view.
    m_printer.returnToDefault();
    close();
}
