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
using labels::PrinterModel;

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

    auto *choices = addRow();
    PrinterGroup = addRadioGroup(choices, QStringLiteral("  Printer  "), QStringLiteral("PrinterGroup"),
                                 labels::printerModelNames());
    BrotherGroup = addRadioGroup(choices, QStringLiteral("  Label size  "), QStringLiteral("BrotherGroup"),
                                 labels::labelSizeTexts(PrinterModel::BrotherQL, false));
    ZebraGroup = addRadioGroup(choices, QStringLiteral("  Label size  "), QStringLiteral("ZebraGroup"),
                               labels::labelSizeTexts(PrinterModel::ZebraLP, false));
    DymoGroup = addRadioGroup(choices, QStringLiteral("  Label size  "), QStringLiteral("DymoGroup"),
                              labels::labelSizeTexts(PrinterModel::Dymo400, false));
    for (ui::RadioGroup *group : {BrotherGroup, ZebraGroup, DymoGroup})
        for (int i = 0; i < group->items().size(); ++i)
            connect(group->button(i), &QRadioButton::clicked, this, [this, i] { m_size = i; });
    connect(PrinterGroup, &ui::RadioGroup::itemIndexChanged, this, [this] { familyChanged(); });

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

ui::RadioGroup *TLoyaltyLabelsForm::sizeGroup(int family) const
{
    switch (family) {
    case 1:
        return ZebraGroup;
    case 2:
        return DymoGroup;
    default:
        return BrotherGroup;
    }
}

LabelSize TLoyaltyLabelsForm::chosenSize() const
{
    const int family = std::max(0, PrinterGroup->itemIndex());
    return labels::labelSizeAt(PrinterModel(family), std::max(0, sizeGroup(family)->itemIndex()), false);
}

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
    case LabelSize::Dymo11355:
        break;
    }
    return nullptr;
}

void TLoyaltyLabelsForm::formActivate(bool first)
{
    if (first) {
        m_printer.start(ComboBox1, Label1);
        for (ui::RadioGroup *group : {BrotherGroup, ZebraGroup, DymoGroup})
            group->setItemIndex(0);
        m_size = 0;
        PrinterGroup->setItemIndex(0);
        familyChanged();
        return;
    }
    if (PrinterGroup->itemIndex() <= 0) {
        selectRemembered(BrotherGroup);
    } else {
        selectRemembered(ZebraGroup);
        selectRemembered(DymoGroup);
    }
}

void TLoyaltyLabelsForm::familyChanged()
{
    const int family = std::max(0, PrinterGroup->itemIndex());
    for (int f = 0; f < 3; ++f)
        sizeGroup(f)->setVisible(f == family);
}

void TLoyaltyLabelsForm::selectRemembered(ui::RadioGroup *group)
{
    group->setItemIndex(std::min(m_size, int(group->items().size()) - 1));
}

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
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    const std::unique_ptr<report::Report> rpt = layout->build(db, preview);
    if (preview)
        report::preview(*rpt, this, layout->previewOptions());
    else
        report::printOn(rpt->render(), m_printer.printer(), this);
    selectRemembered(sizeGroup(std::max(0, PrinterGroup->itemIndex())));
}

void TLoyaltyLabelsForm::BackBtnClick()
{
    if (ui::isWindowOpen(customers::LoyaltyLabelLayout::previewTitle())) {
        ui::showMessage(stillActiveText(), 2);
        return;
    }
    m_printer.returnToDefault();
    close();
}
