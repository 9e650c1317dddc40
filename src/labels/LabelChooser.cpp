/*
 * Runs the label dialogs: a ChooserMember settles texts, keys and label family, the radio groups
 * settle printer model and size, and newLayout joins both with the item code and printer.
 * PrintInvoice and PreviewInvoice build that layout from the database and send the report on;
 * printOrderLines does so for each order line with its own copies. The three size groups share one
 * remembered row, iSelPntr, written back on activation and after the print and preview buttons.
 * The printer list is started on the first activation.
 */
#include "labels/LabelChooser.h"

#include "platform/db/Query.h"
#include "platform/report/Preview.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace labels {

// A failed query gives an empty list, just as an order without lines does, so the caller has to
// look at error to tell them apart. The text is written only on failure and not cleared on
// success: pass it in empty.
QList<OrderLabelLine> orderLabelLines(const db::Database &db, const QString &ordNoCoy, QString *error)
{
    QList<OrderLabelLine> lines;
    db::Query q(db, QStringLiteral("SELECT STOCKNO, ORDPROV FROM ORDDETAIL WHERE ORDNOCOY = :sOrdNoCoy ORDER BY rowid"));
    q.bind(QStringLiteral("sOrdNoCoy"), ordNoCoy.trimmed());
    if (!q.open()) {
        if (error)
            *error = q.lastError().text;
        return lines;
    }
    for (q.first(); !q.eof(); q.next())
        lines.append({q.str(QStringLiteral("STOCKNO")).trimmed(), q.value(QStringLiteral("ORDPROV"))});
    return lines;
}

// A part unit takes a whole label, so 2.3 gives 3. Null and zero both give one label, as does text
// that is no number, which reads as 0; a negative quantity gives none.
int labelCopies(const QVariant &provided)
{
    if (provided.isNull() || !provided.isValid())
        return 1;
    const double quantity = provided.toDouble();
    if (quantity < 0)
        return 0;
    if (quantity == 0)
        return 1;
    // Quantities are kept to a few decimals: 3.0000000001 is three labels, not four.
    return int(std::ceil(quantity - 1e-9));
}

LabelChooser::LabelChooser(const ChooserMember &member, QWidget *parent) : ui::Form(parent), m_member(member)
{
    setWindowTitle(m_member.title);
    keepNoPlacement();
    setHelpContext(1890);

    auto *printers = addRow();
    Label2 = addLabel(printers, m_member.printersHeading, QStringLiteral("Label2"));
    ComboBox1 = addCombo(printers, {}, QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(260);
    Button1 = addButton(printers, m_member.setPrinterCaption, QStringLiteral("Button1"), [this] {
        // With nothing selected, as in an empty list, the printer in use stays.
        if (ComboBox1->currentIndex() < 0)
            return;
        m_printer.select();
        iCurrPrntIndx = m_printer.index();
        sNewPrinter = m_printer.printer();
    });
    Label1 = addLabel(body(), {}, QStringLiteral("Label1"));

    auto *choices = addRow();
    RadioGroup2 = addRadioGroup(choices, QStringLiteral("  Printer  "), QStringLiteral("RadioGroup2"),
                                printerModelNames());
    // Has to agree with the flag chosenSize() gives to labelSizeAt, which turns a row of these
    // lists back into a size.
    const bool threeDymo = hasDymo11355(m_member.family);
    RadioGroup3 = addRadioGroup(choices, QStringLiteral("  Label size  "), QStringLiteral("RadioGroup3"),
                                labelSizeTexts(PrinterModel::BrotherQL, threeDymo));
    RadioGroup1 = addRadioGroup(choices, QStringLiteral(" Label size "), QStringLiteral("RadioGroup1"),
                                labelSizeTexts(PrinterModel::ZebraLP, threeDymo));
    RadioGroup4 = addRadioGroup(choices, QStringLiteral("  Label size  "), QStringLiteral("RadioGroup4"),
                                labelSizeTexts(PrinterModel::Dymo400, threeDymo));
    connect(RadioGroup2, &ui::RadioGroup::itemIndexChanged, this, [this] { showModel(); });
    // Setting a button checked in code does not raise clicked, so iSelPntr follows the user's
    // clicks, whichever group they fall in.
    for (ui::RadioGroup *sizes : {RadioGroup3, RadioGroup1, RadioGroup4})
        for (int i = 0; i < sizes->items().size(); ++i)
            connect(sizes->button(i), &QRadioButton::clicked, this, [this, i] { iSelPntr = i; });

    auto *buttons = addRow();
    // Prints with the size shown first; only then is the group set to the last row clicked.
    Button2 = addButton(buttons, m_member.printCaption, QStringLiteral("Button2"), [this] {
        PrintInvoice();
        writeBackSize(shownSizes());
    });
    Button3 = addButton(buttons, m_member.previewCaption, QStringLiteral("Button3"), [this] {
        PreviewInvoice();
        writeBackSize(shownSizes());
    });
    // An empty preview caption turns previewing off as a whole: no button, no F8, and
    // PreviewInvoice returns at once.
    Button3->setVisible(!m_member.previewCaption.isEmpty());
    buttons->addStretch();
    BitBtn1 = addButton(buttons, QStringLiteral("E&xit"), QStringLiteral("BitBtn1"), [this] { ExitClick(); });
    if (m_member.functionKeys) {
        // The keys print and preview without writing the size back, as only the buttons do.
        bindKey(Qt::Key_F2, Button1);
        bindKey(Qt::Key_F7, [this] { PrintInvoice(); });
        if (!m_member.previewCaption.isEmpty())
            bindKey(Qt::Key_F8, [this] { PreviewInvoice(); });
    }
    // Escape and the close box leave as Exit does.
    if (!m_member.exitBusy.isEmpty())
        refuseCloseWhile([] { return ui::isWindowOpen(previewCaption()); }, m_member.exitBusy, ui::MsgKind::Plain);

    RadioGroup2->setItemIndex(0);
    for (ui::RadioGroup *sizes : {RadioGroup3, RadioGroup1, RadioGroup4})
        sizes->setItemIndex(0);
    // Called outright, so the right group shows even if setting the index raised no change signal.
    showModel();
}

void LabelChooser::formActivate(bool first)
{
    if (first) {
        m_printer.start(ComboBox1, Label1);
        iCurrPrntIndx = m_printer.index();
    }
    if (m_member.colour.isValid())
        setBackground(m_member.colour);
    // For the first model its own group is enough; for the other two both groups are set, so
    // switching between them keeps the row.
    if (RadioGroup2->itemIndex() == 0) {
        writeBackSize(RadioGroup3);
    } else {
        writeBackSize(RadioGroup1);
        writeBackSize(RadioGroup4);
    }
}

// Maps the model row to its size group: 0 Brother QL, 1 Zebra LP, 2 Dymo 400, and anything else to
// the first. The order has to match PrinterModel, because chosenSize() casts the same row to it.
ui::RadioGroup *LabelChooser::shownSizes() const
{
    switch (RadioGroup2->itemIndex()) {
    case 1:
        return RadioGroup1;
    case 2:
        return RadioGroup4;
    default:
        return RadioGroup3;
    }
}

void LabelChooser::showModel()
{
    const ui::RadioGroup *shown = shownSizes();
    for (ui::RadioGroup *sizes : {RadioGroup3, RadioGroup1, RadioGroup4})
        sizes->setVisible(sizes == shown);
}

// The row may have been clicked in a longer group: row 4 becomes row 2 in a group of three. The
// group must hold at least one item, as std::clamp needs an upper bound not below the lower.
void LabelChooser::writeBackSize(ui::RadioGroup *sizes)
{
    sizes->setItemIndex(std::clamp(iSelPntr, 0, int(sizes->items().size()) - 1));
}

// A negative index, meaning no choice, is read as row 0 for both model and size.
LabelSize LabelChooser::chosenSize() const
{
    const PrinterModel model = PrinterModel(std::clamp(RadioGroup2->itemIndex(), 0, 2));
    return labelSizeAt(model, std::max(0, shownSizes()->itemIndex()), hasDymo11355(m_member.family));
}

// An empty message switches the test off, so a member can allow an action while a preview is open.
bool LabelChooser::refusedAsBusy(const QString &message)
{
    if (message.isEmpty() || !ui::isWindowOpen(previewCaption()))
        return false;
    ui::showMessage(message, 2);
    return true;
}

// Null when there is no layout for the family and size; callers then stop without a message.
// Otherwise the caller owns the layout and adds caption or copies before build().
std::unique_ptr<StockLabelLayout> LabelChooser::newLayout(const QString &code) const
{
    std::unique_ptr<StockLabelLayout> layout = createLayout(m_member.family, chosenSize());
    if (!layout)
        return nullptr;
    layout->iCoyCode = iCoyCode;
    layout->sMatCode = code;
    layout->sPrinter = m_printer.printer();
    layout->iPrinter = m_printer.index();
    return layout;
}

void LabelChooser::PrintInvoice()
{
    if (refusedAsBusy(m_member.printBusy))
        return;
    // Comes before the bar code test, since order lines bring their own stock numbers and do not
    // use sMatCode.
    if (m_member.orderLines) {
        printOrderLines();
        return;
    }
    if (m_member.family == LabelFamily::DetailItem && sMatCode.trimmed().isEmpty()) {
        ui::showMessage(noBarcodeText());
        return;
    }
    std::unique_ptr<StockLabelLayout> layout = newLayout(sMatCode);
    if (!layout)
        return;
    if (m_member.captionOnPrint)
        layout->caption = previewCaption();
    QString failure;
    const std::unique_ptr<report::Report> rpt = layout->build(db::Database::forAlias(), false, &failure);
    // Failure is judged by its text, so the report is not touched until the text is known to be
    // empty.
    if (!failure.isEmpty()) {
        ui::error(failure);
        return;
    }
    const report::Document doc = rpt->render();
    // An item that is not found has no label: nothing goes to the printer.
    if (doc.pageCount() > 0)
        report::printOn(doc, m_printer.printer(), this);
}

void LabelChooser::PreviewInvoice()
{
    if (m_member.previewCaption.isEmpty() || refusedAsBusy(m_member.previewBusy))
        return;
    if (m_member.family == LabelFamily::DetailItem && sMatCode.trimmed().isEmpty()) {
        ui::showMessage(noBarcodeText());
        return;
    }
    std::unique_ptr<StockLabelLayout> layout = newLayout(sMatCode);
    if (!layout)
        return;
    // The busy tests find the preview by this caption; without it a second preview or an exit
    // would not be refused.
    layout->caption = previewCaption();
    QString failure;
    const std::unique_ptr<report::Report> rpt = layout->build(db::Database::forAlias(), true, &failure);
    if (!failure.isEmpty()) {
        ui::error(failure);
        return;
    }
    m_printer.output(*rpt, true, layout->previewOptions(), this);
}

// Prints line by line, so a missing layout, a failed build or a refused print ends the run with
// the earlier labels already sent.
void LabelChooser::printOrderLines()
{
    const db::Database db = db::Database::forAlias();
    for (const OrderLabelLine &line : std::as_const(orderLines)) {
        std::unique_ptr<StockLabelLayout> layout = newLayout(line.stockNo);
        if (!layout)
            return;
        layout->copies = labelCopies(line.provided);
        // A negative ORDPROV such as -2 gives 0 copies; the line is skipped before its report is
        // built.
        if (layout->copies <= 0)
            continue;
        QString failure;
        const std::unique_ptr<report::Report> rpt = layout->build(db, false, &failure);
        if (!failure.isEmpty()) {
            ui::error(failure);
            return;
        }
        const report::Document doc = rpt->render();
        // A line whose item is not found prints nothing; the run goes on.
        if (doc.pageCount() > 0 && !report::printOn(doc, m_printer.printer(), this))
            return;
    }
}

// The printer goes back to the default only once the exit is certain, so a refused exit keeps the
// user's choice.
void LabelChooser::ExitClick()
{
    if (!m_member.exitBusy.isEmpty() && ui::isWindowOpen(previewCaption())) {
        ui::showMessage(m_member.exitBusy, 2);
        return;
    }
    m_printer.returnToDefault();
    close();
}

}  // namespace labels
