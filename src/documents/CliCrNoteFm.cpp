/*
 * Lays out the credit note on top of the shared invoice document. The constructor fixes the
 * options and styles, and buildBands later adds the bands from top to bottom. The title and
 * summary bands come from the base class and follow those styles; the addressee, headings, line
 * and tax bands are built here because their content differs from the invoices.
 */
#include "CliCrNoteFm.h"

#include "platform/report/Report.h"

namespace {

const QString kAmountMask = QStringLiteral("0.00");
const QString kDateMask = QStringLiteral("d mmmm yyyy");
// Used both for the base class setting and for the band built below, so the two heights cannot
// drift apart.
constexpr double kAddresseeHeight = 41.3;

}  // namespace

TClientCreditNote::TClientCreditNote(QWidget *owner) : documents::InvoiceDocument(owner)
{
    setReadsTaxLabel(false);
    setKeepsMinimiseButtons(true);
    setShowsProgress(true);
    setAddresseeBandHeight(kAddresseeHeight);
    setExportFormats({report::ExportFormat::Pdf, report::ExportFormat::Text, report::ExportFormat::Html,
                      report::ExportFormat::Xlsx});
    titleBandStyle().logoTop = 15.3;

    documents::SummaryStyle &summary = summaryStyle();
    summary.height = 21.2;
    summary.totalCaption = QStringLiteral("Total credit value :");
    summary.paidStamp = false;
    summary.commentTop = 6.3;
    summary.notesLeft = 2.1;
    summary.notesTop = 14.8;
}

void TClientCreditNote::buildBands(report::Report &rpt)
{
    addTitleBand(rpt);

    // Built by hand instead of with addAddresseeBand, to carry the credit note's number, creation
    // date and expiry date.
    report::Band &band = rpt.addGroup().header(kAddresseeHeight);
    const documents::Addressee &a = addressee();
    band.text(QStringLiteral("To :")).at(19.1, 2.1);
    band.text(a.toLines.join(QLatin1Char('\n'))).at(33.9, 2.4).bold();
    band.text(a.address1).at(33.9, 13.2);
    band.text(a.address2).at(33.9, 18.5);
    band.text(a.address3).at(33.9, 23.8);
    band.text(a.forCaption).at(19.1, 30.2);
    // The box takes the height left in the band, 41.3 - 30.2 = 11.1 mm, and may stretch for longer
    // text.
    band.text(a.forLines.join(QLatin1Char('\n'))).box(34.1, 30.2, 44.7, kAddresseeHeight - 30.2).stretch();
    // Captions start at the first position and values end at the second, so numbers and dates of
    // different lengths line up on the right.
    constexpr double captions = 124.6, values = 186.8;
    band.text(QStringLiteral("Credit note :")).at(captions, 8.5);
    band.field(QStringLiteral("INVOICENO")).rightTo(values, 8.5);
    band.text(QStringLiteral("Date created  :")).at(captions, 16.9);
    band.field(QStringLiteral("INVDATE"), kDateMask).rightTo(values, 16.9);
    band.text(QStringLiteral("Expires on :")).at(captions, 25.4);
    band.field(QStringLiteral("DUEDATE"), kDateMask).rightTo(values, 25.4);
    band.field(QStringLiteral("DESC")).centreAcross(35.5).bold();

    report::Band &heads = rpt.addGroup().header(9.5).ruleBottom();
    constexpr double top = 0.5;
    heads.text(QStringLiteral("Code")).at(0, top).bold();
    heads.text(QStringLiteral("Description")).at(27.0, top).bold();
    heads.text(QStringLiteral("Quantity")).at(97.6, top).bold();
    heads.text(QStringLiteral("Unit")).rightTo(135.5, top).bold();
    // Widths are written as right edge minus left edge, here 15.6 mm, so the right edge can be
    // compared with the column below.
    heads.text(QStringLiteral("Unit Rate")).box(146.8, top, 162.4 - 146.8).right().bold();
    heads.text(QStringLiteral("Total")).box(175.4, top, 188.4 - 175.4).right().bold();

    report::Band &line = rpt.detail(5.0);
    constexpr double y = 0.3;
    line.field(QStringLiteral("STOCKNO")).box(0, y, 16.9);
    line.memo(QStringLiteral("LINEDESC")).box(27.0, y, 58.7);
    line.field(QStringLiteral("LINEUNITS"), QStringLiteral("#0.00")).box(97.6, y, 111.9 - 97.6).right();
    line.field(QStringLiteral("LINEITEM")).box(120.1, y, 135.4 - 120.1).right();
    line.field(QStringLiteral("UNITCHAR"), kAmountMask).box(145.3, y, 162.5 - 145.3).right().onPrint(&documents::blankWhenZero);
    // The amount is worked out for each row as it prints. The lambda holds this, so the document
    // must outlive the report's printing.
    line.computed([this](const report::Context &c) { return lineAmount(c.row()); }, kAmountMask).box(172.0, y, 17.2).right();
    // Each rule starts and ends at 0 and leaves its length to spanBand, so it follows the band's
    // height.
    for (const double x : {92.1, 115.9, 138.4, 165.9})
        line.line(x, 0, x, 0).spanBand().pen(report::pixels(2));

    // The tax band is a rule only.
    report::Band &tax = rpt.summary(1.6).ruleTop();
    // The base class decides whether this rule prints.
    tax.onBeforePrint([this](const report::Context &) { return printsTaxBand(); });

    addSummaryBand(rpt);
}
