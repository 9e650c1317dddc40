/*
 * Prints or previews the mailing label of one customer on a chosen printer and label type.
 * Activation fills the printer choice once, and both output buttons lead to makeLabel(), which
 * picks a layout, hands it the customer and the printer, and sends the report it builds to the
 * printer choice. An open preview window, recognised by its title, blocks both a second label and
 * leaving.
 */
#include "LabelChngPrnt.h"

#include "ClMailLab.h"
#include "DyMailLab.h"

#include "platform/report/Preview.h"

TMailChangePrinterForm::TMailChangePrinterForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Select printer to print mailing label(s)"));
    keepNoPlacement();
    Label1 = addLabel(body(), {}, QStringLiteral("Label1"));
    auto *printers = addRow();
    ComboBox1 = addCombo(printers, QStringLiteral("Select printer"), QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(260);
    SelectBtn = addButton(printers, QStringLiteral("Select F2"), QStringLiteral("SelectBtn"), [this] { m_printer.select(); });
    RadioGroup1 = addRadioGroup(body(), QStringLiteral("  Label type and size  "), QStringLiteral("RadioGroup1"),
                                {QStringLiteral("Brother QL-series (90mm * 29mm)"),
                                 QStringLiteral("Dymo - 400 series  (89mm * 36mm)")});
    RadioGroup1->setColumns(2);
    auto *buttons = addRow();
    PrintBtn = addButton(buttons, QStringLiteral("Print F7"), QStringLiteral("PrintBtn"), [this] { makeLabel(false); });
    PreviewBtn = addButton(buttons, QStringLiteral("Preview F8"), QStringLiteral("PreviewBtn"), [this] { makeLabel(true); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("E&xit"), QStringLiteral("ExitBtn"), [this] { ExitBtnClick(); });
    // Escape and the close box leave as Exit does.
    refuseCloseWhile([] { return ui::isWindowOpen(TClientsLabelForm::previewTitle()); }, stillActiveText(),
                     ui::MsgKind::Plain);
}

void TMailChangePrinterForm::formActivate(bool first)
{
    // Later activations, such as the return from a preview, keep the printer and label type the
    // user has chosen.
    if (!first)
        return;
    m_printer.start(ComboBox1, Label1);
    RadioGroup1->setItemIndex(0);
}

void TMailChangePrinterForm::makeLabel(bool preview)
{
    if (ui::isWindowOpen(TClientsLabelForm::previewTitle())) {
        ui::showMessage(alreadyActiveText(), 2);
        return;
    }
    std::unique_ptr<customers::MailLabelLayout> layout;
    // Position 1 is the Dymo entry of the group. Position 0 and a group with nothing selected both
    // give the Brother layout, so the order of the captions must stay in step with this test.
    if (RadioGroup1->itemIndex() == 1)
        layout = std::make_unique<TDymoClientsLabelForm>();
    else
        layout = std::make_unique<TClientsLabelForm>();
    // The layout has to know the customer and the printer before build() runs.
    layout->iCoyCode = iCoyCode;
    layout->sCliCode = sCliCode;
    layout->iPrinter = m_printer.index();
    const std::unique_ptr<report::Report> rpt = layout->build(db::Database::forAlias(QStringLiteral("KDW")), preview);
    m_printer.output(*rpt, preview, layout->previewOptions(), this);
}

void TMailChangePrinterForm::ExitBtnClick()
{
    if (ui::isWindowOpen(TClientsLabelForm::previewTitle())) {
        ui::showMessage(stillActiveText(), 2);
        return;
    }
    // The printer choice is wound up before the window closes, and not while a preview is still
    // open.
    m_printer.returnToDefault();
    close();
}
