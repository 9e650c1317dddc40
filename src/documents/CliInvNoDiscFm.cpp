/*
 * Lays out the tax invoice without a discount column. The constructor sets the tax label, export
 * formats and the tax and summary styles; buildBands then adds the title, addressee, headings,
 * lines, tax and summary in printing order. Headings and lines both test m_stockCodes, so a
 * derived class must clear it before the bands are built.
 */
#include "CliInvNoDiscFm.h"

#include "platform/report/Report.h"

TClientInvoiceNoDiscount::TClientInvoiceNoDiscount(QWidget *owner) : documents::InvoiceDocument(owner)
{
    setTaxLabelVariant(documents::TaxLabelVariant::Label);
    setExportFormats({report::ExportFormat::Pdf, report::ExportFormat::Text, report::ExportFormat::Html,
                      report::ExportFormat::Xlsx});

    documents::TaxBandStyle &tax = taxBandStyle();
    tax.exclusiveCaption = QStringLiteral("Plus sales tax:");
    tax.inclusiveCaption = QStringLiteral("Includes sales tax of:");
    tax.exclTotalCaption = QStringLiteral("Total excluding tax:");
    tax.underlined = true;
    tax.height = 5.8;
    // The two Px values are in pixels, unlike the millimetre positions around them.
    tax.totalLayoutHeightPx = 47;
    tax.totalLayoutLinePx = 24;
    tax.exclCaptionLeft = 105.8;
    tax.exclAmountRight = 188.6;
    tax.captionLeft = 105.8;
    tax.amountRight = 188.9;

    documents::SummaryStyle &summary = summaryStyle();
    summary.height = 21.2;
    summary.paidFont = documents::kMediumGreyStamp;
    summary.paidLeft = 31.8;
    summary.paidTop = 6.3;
    summary.commentTop = 6.3;
    summary.notesLeft = 2.1;
    summary.notesTop = 14.8;
}

void TClientInvoiceNoDiscount::buildBands(report::Report &rpt)
{
    addTitleBand(rpt);
    addAddresseeBand(rpt);

    // The column headings, once under the addressee band. The rate and total headings keep their
    // right edges and wrap onto two lines in boxes reaching left to the column rules, so that bold
    // captions are not cut.
    report::Band &heads = rpt.addGroup().header(9.5).ruleBottom();
    // Starting at 0.5, a two-line box of 9.0 ends at 9.5, exactly the height of the band.
    constexpr double top = 0.5, twoLines = 9.0;
    if (m_stockCodes)
        heads.text(QStringLiteral("Code")).at(0, top).bold();
    heads.text(QStringLiteral("Description")).at(m_stockCodes ? 27.0 : 21.7, top).bold();
    heads.text(QStringLiteral("Quantity")).at(97.6, top).bold();
    heads.text(QStringLiteral("Unit")).rightTo(135.5, top).bold();
    heads.text(rateHeading()).box(138.4, top, 162.4 - 138.4, twoLines).right().wrap().bold();
    heads.text(totalHeading()).box(165.9, top, 188.4 - 165.9, twoLines).right().wrap().bold();

    // One invoice line; the description wraps and the band grows with it.
    report::Band &line = rpt.detail(5.0);
    constexpr double y = 0.3;
    const QString amount = QStringLiteral("0.00");
    if (m_stockCodes) {
        line.field(QStringLiteral("STOCKNO")).box(0, y, 16.9);
        line.memo(QStringLiteral("LINEDESC")).box(27.0, y, 58.7);
    } else {
        // Without codes the text ends at 88.1, short of the rule at 92.1; with them it ends at
        // 27.0 + 58.7 = 85.7.
        line.memo(QStringLiteral("LINEDESC")).box(0, y, 88.1);
    }
    // The quantity ends at 111.9, 4 mm before the rule at 115.9.
    line.field(QStringLiteral("LINEUNITS"), QStringLiteral("#0.00")).box(97.6, y, 111.9 - 97.6).right();
    line.field(QStringLiteral("LINEITEM")).box(120.1, y, 135.4 - 120.1).right();
    line.field(QStringLiteral("UNITCHAR"), amount).box(145.3, y, 162.5 - 145.3).right().onPrint(&documents::blankWhenZero);
    // The lambda holds this, so the document must outlive the report's printing.
    line.computed([this](const report::Context &c) { return lineAmount(c.row()); }, amount).box(172.0, y, 17.2).right();
    line.line(92.1, 0, 92.1, 0).spanBand().pen(report::pixels(1));
    // These positions match the heading boxes, which start at 138.4 and 165.9; move them together.
    for (const double x : {115.9, 138.4, 165.9})
        line.line(x, 0, x, 0).spanBand().pen(report::pixels(2));

    addTaxBand(rpt);
    addSummaryBand(rpt);
}
