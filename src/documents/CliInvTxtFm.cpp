/*
 * Lays out a tax invoice whose line band holds a row of cells with a free-text area beneath. The
 * constructor only fills in the style records for the tax and summary bands, and buildBands then
 * adds the bands in printing order. Column positions come from m_columns, which a derived class
 * can change through columns() before the bands are built.
 */
#include "CliInvTxtFm.h"

#include "platform/report/Report.h"

TClientInvoiceText::TClientInvoiceText(QWidget *owner) : documents::InvoiceDocument(owner)
{
    setTaxLabelVariant(documents::TaxLabelVariant::Label);
    setAddresseeBandHeight(57.1);

    documents::TaxBandStyle &tax = taxBandStyle();
    tax.exclusiveCaption = QStringLiteral("Plus tax :");
    tax.inclusiveCaption = QStringLiteral("Includes tax of :");
    tax.height = 6.3;
    tax.totalLayoutHeightPx = 47;
    tax.totalLayoutLinePx = 24;
    tax.exclCaptionLeft = 106.1;
    tax.exclAmountRight = 187.1;
    tax.captionLeft = 106.1;
    tax.amountRight = 187.1;

    documents::SummaryStyle &summary = summaryStyle();
    summary.height = 21.2;
    summary.totalLeft = 105.0;
    summary.totalRight = 187.3;
    summary.totalTop = 1.6;
    summary.paidFont = documents::kMediumGreyStamp;
    summary.paidLeft = 38.1;
    summary.paidTop = 8.7;
    summary.commentTop = 7.7;
    summary.notesLeft = 2.1;
    summary.notesTop = 14.8;
}

void TClientInvoiceText::buildBands(report::Report &rpt)
{
    addTitleBand(rpt);
    addAddresseeBand(rpt);
    const Columns &col = m_columns;

    // The column headings, once under the addressee band. The right-hand headings keep their
    // right edges and wrap onto two lines in boxes reaching left to the column rules, so that
    // bold captions are not cut.
    report::Band &heads = rpt.addGroup().header(9.5).ruleBottom();
    constexpr double top = 0.5, twoLines = 9.0;
    heads.text(QStringLiteral("Quantity")).at(0, top).bold();
    heads.text(QStringLiteral("Description")).at(19.1, top).bold();
    heads.text(QStringLiteral("Units")).rightTo(col.unitsHeadRight, top).bold();
    if (col.discount)
        heads.text(QStringLiteral("Discount (%)")).box(118.3, top, 138.6 - 118.3, twoLines).right().wrap().bold();
    heads.text(rateHeading()).box(140.2, top, 163.8 - 140.2, twoLines).right().wrap().bold();
    heads.text(totalHeading()).box(164.3, top, 186.5 - 164.3, twoLines).right().wrap().bold();

    // One invoice line: its cells on the first row, its texts under them.
    report::Band &line = rpt.detail(10.1);
    const QString amount = QStringLiteral("0.00");
    line.field(QStringLiteral("LINEUNITS"), QStringLiteral("#0.00")).box(0.8, 0, 13.0 - 0.8).centre();
    // The description ends at 19.3 + 80.2 = 99.5 by default, just short of the units cell at
    // 101.1, so a wider descWidth needs unitsLeft moved too.
    line.field(QStringLiteral("LINEDESC")).box(19.3, 0, col.descWidth);
    line.field(QStringLiteral("LINEITEM")).box(col.unitsLeft, 0, col.unitsRight - col.unitsLeft).right();
    if (col.discount)
        line.field(QStringLiteral("LINEDISC"), amount).box(122.8, 0, 138.6 - 122.8).right();
    line.field(QStringLiteral("UNITCHAR"), amount).box(146.6, 0, 163.8 - 146.6).right().onPrint(&documents::blankWhenZero);
    // The lambda takes the amount from the row being printed, so it captures this and not a figure
    // worked out during layout.
    line.computed([this](const report::Context &c) { return lineAmount(c.row()); }, amount).box(169.9, 0, 17.2).right();
    // The text starts at 4.8, below the cells, and by default shares the description's right edge:
    // 0.8 + 98.7 = 99.5.
    addTextArea(line, 0.8, col.textTop, col.textWidth);
    // Each rule has no length of its own and spans the band, so it still reaches the bottom when
    // the texts make a line taller.
    for (const double x : {118.3, 140.2, 164.3})
        line.line(x, 0, x, 0).spanBand().pen(report::pixels(2));

    addTaxBand(rpt);
    addSummaryBand(rpt);
}
