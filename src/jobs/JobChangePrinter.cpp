/*
 * Turns the window's choices into one printed or previewed job label. Both label buttons go
 * through makeLabel(), which gets a layout for the chosen stock, gives it the job and the printer,
 * builds the report from the database and hands it to m_printer for output. The printer and stock
 * choices are started on the first activation, and the printer is put back to the default before
 * the window closes.
 */
#include "JobChangePrinter.h"

#include "JobDY3257BarTicket.h"
#include "JobDy3689BarTicket.h"
#include "JobPB2840BarTicket.h"
#include "JobPB6136Ticket.h"
#include "JobQL6230BarTicket.h"
#include "QL2930JobBarTicket.h"

using labels::LabelSize;

TJobChangePrinterForm::TJobChangePrinterForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Select printer to print project label(s)"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);  // "E&xit" closes it
    keepNoPlacement();

    m_stock.build(*this, addRow());
    // The groups come from m_stock, so they can be fetched only after build(). The index stands
    // for the family: 0 Brother, 1 Zebra, 2 Dymo.
    PrinterGroup = m_stock.printers();
    BrotherGroup = m_stock.sizes(0);
    ZebraGroup = m_stock.sizes(1);
    DymoGroup = m_stock.sizes(2);

    auto *printers = addRow();
    ComboBox1 = addCombo(printers, QStringLiteral("Select printer"), QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(260);
    SelectBtn = addButton(printers, QStringLiteral("Select F2"), QStringLiteral("SelectBtn"), [this] { m_printer.select(); });
    Label1 = addLabel(body(), {}, QStringLiteral("Label1"));

    auto *buttons = addRow();
    PrintBtn = addButton(buttons, QStringLiteral("Print F7"), QStringLiteral("PrintBtn"), [this] { makeLabel(false); });
    PreviewBtn = addButton(buttons, QStringLiteral("Preview F8"), QStringLiteral("PreviewBtn"), [this] { makeLabel(true); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("E&xit"), QStringLiteral("ExitBtn"), [this] { ExitBtnClick(); });
    // Escape leaves as "E&xit" does.
    refuseCloseWhile([] { return ui::isWindowOpen(jobs::JobLabelLayout::previewTitle()); }, stillActiveText(),
                     ui::MsgKind::Plain);
}

void TJobChangePrinterForm::formActivate(bool first)
{
    // Coming back to the window must not undo the printer and size already picked.
    if (!first)
        return;
    m_printer.start(ComboBox1, Label1);
    m_stock.reset();
}

LabelSize TJobChangePrinterForm::chosenSize() const { return m_stock.chosen(); }

std::unique_ptr<jobs::JobLabelLayout> TJobChangePrinterForm::layoutFor(LabelSize size)
{
    switch (size) {
    case LabelSize::BrotherQL29x30:
        return std::make_unique<TQL2930JobBarTicketForm>();
    case LabelSize::BrotherQL62x30:
        return std::make_unique<TJobQL6230BarTicketForm>();
    case LabelSize::ZebraLP40x28:
        return std::make_unique<TJobPB2840BarTicketForm>();
    case LabelSize::ZebraLP61x36:
        return std::make_unique<TJobPB6136TicketForm>();
    case LabelSize::Dymo11354:
        return std::make_unique<TJobDY3257BarTicketForm>();
    case LabelSize::Dymo99012:
        return std::make_unique<TJobDy3689BarTicketForm>();
    // This stock leaves the switch for the null return, and makeLabel() then ends without output.
    case LabelSize::Dymo11355:
        break;
    }
    return nullptr;
}

void TJobChangePrinterForm::makeLabel(bool preview)
{
    // Tested before anything is built, and for "Print F7" as well as for "Preview F8".
    if (ui::isWindowOpen(jobs::JobLabelLayout::previewTitle())) {
        ui::showMessage(alreadyActiveText(), 2);
        return;
    }
    const std::unique_ptr<jobs::JobLabelLayout> layout = layoutFor(chosenSize());
    if (!layout)
        return;
    // Job and printer are set before build(), the call that makes the report.
    layout->iCoyCode = iCoyCode;
    layout->sJobNo = sJobNo;
    layout->sPrinter = m_printer.printer();
    layout->iPrinter = m_printer.index();
    const std::unique_ptr<report::Report> rpt = layout->build(db::Database::forAlias(QStringLiteral("KDW")), preview);
    // The label goes to the printer the window names: the one chosen with "Select F2", else the
    // default printer.
    m_printer.output(*rpt, preview, layout->previewOptions(), this);
}

void TJobChangePrinterForm::ExitBtnClick()
{
    if (ui::isWindowOpen(jobs::JobLabelLayout::previewTitle())) {
        ui::showMessage(stillActiveText(), 2);
        return;
    }
    m_printer.returnToDefault();
    close();
}
