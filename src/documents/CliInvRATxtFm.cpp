#include "CliInvRATxtFm.h"

#include "platform/report/Report.h"

#include <algorithm>

namespace {

const QString kAmountMask = QStringLiteral("0.00");

// A bold heading centred over the span from `from` to `to`, in a box wide enough that the
// caption is never cut.
void centredHeading(report::Band &heads, const QString &text, double from, double to, double top)
{
    const double width = std::max(to - from, 16.0);
    heads.text(text).box((from + to - width) / 2, top, width).centre().bold();
}

}  // namespace

TClientRATxtInvoice::TClientRATxtInvoice(QWidget *owner) : TClientRAInvoice(owner)
{
    setExportFormats({report::ExportFormat::Pdf, report::ExportFormat::Xlsx, report::ExportFormat::Text,
                      report::ExportFormat::Html, report::ExportFormat::Rtf});

    documents::TitleBandStyle &title = titleBandStyle();
    title.descTop = 9.8;
    title.sideTops[0] = 20.9;
    title.sideTops[1] = 27.0;
    title.sideTops[2] = 33.1;
    title.sideTops[3] = 39.2;
    title.logoTop = 18.8;

    SlipBandsStyle &s = slipBandsStyle();
    s.toBlockTop = 2.4;
    s.addressTops[0] = 11.6;
    s.addressTops[1] = 16.9;
    s.addressTops[2] = 23.0;
    s.phoneTop = 29.1;
    s.forTop = 33.9;
    const double particulars[6] = {10.6, 16.9, 23.3, 29.6, 36.0, 42.3};
    std::copy(std::begin(particulars), std::end(particulars), s.particularTops);
    s.paidTop = 4.2;
    s.fromLeft = 127.0;
    s.nameField = QStringLiteral("FULLNAME");
    s.nameRight = 181.5;
    s.followsPrintFooter = false;

    documents::TaxBandStyle &tax = taxBandStyle();
    tax.exclTotalCaption = QStringLiteral("Total excluding tax:");
    tax.height = 14.6;
    tax.lineTop = 1.6;
    tax.totalLayoutHeightPx = 73;
    tax.totalLayoutLinePx = 27;
}

void TClientRATxtInvoice::buildBands(report::Report &rpt)
{
    addTitleBand(rpt);
    addAddressee(rpt);
    addHeadingsAndLines(rpt);
    addTaxTotals(rpt);
    addCommentAndNotes(rpt);
    addPaymentSlip(rpt);
}

void TClientRATxtInvoice::addHeadingsAndLines(report::Report &rpt)
{
    const Columns &col = m_columns;
    // The column headings, once under the addressee band. The right-hand headings keep their
    // right edges and wrap onto two lines in boxes reaching left to the column rules.
    report::Band &heads = rpt.addGroup().header(col.headHeight).ruleBottom();
    constexpr double top = 0.5, twoLines = 8.8;
    if (col.stockCode)
        heads.text(QStringLiteral("Code")).at(0.8, top).bold();
    heads.text(QStringLiteral("Description")).at(27.3, top).bold();
    centredHeading(heads, QStringLiteral("Quantity"), col.unitsHeadFrom, col.unitsHeadTo, top);
    centredHeading(heads, QStringLiteral("Units"), col.itemHeadFrom, col.itemHeadTo, top);
    if (col.discount)
        heads.text(QStringLiteral("Discount (%)")).box(col.rules[1], top, 145.5 - col.rules[1], twoLines).right().wrap().bold();
    heads.text(rateHeading()).box(col.rules[2], top, 167.0 - col.rules[2], twoLines).right().wrap().bold();
    heads.text(totalHeading())
        .box(col.rules[3], top, col.totalHeadRight - col.rules[3], twoLines)
        .right()
        .wrap()
        .bold();

    // One invoice line: its cells on the first row, the description cut at its column's edge,
    // and the line's texts under them.
    report::Band &line = rpt.detail(9.5);
    if (col.stockCode)
        line.field(QStringLiteral("STOCKNO")).box(0, 0, 16.9);
    line.field(QStringLiteral("LINEDESC")).box(col.descLeft, 0, col.descWidth);
    line.field(QStringLiteral("LINEUNITS"), QStringLiteral("#0.00")).box(col.unitsFrom, 0, col.unitsTo - col.unitsFrom).centre();
    line.field(QStringLiteral("LINEITEM")).box(col.itemFrom, 0, col.itemTo - col.itemFrom).centre();
    if (col.discount)
        line.field(QStringLiteral("LINEDISC"), kAmountMask).box(129.1, 0, 145.5 - 129.1).right();
    // The unit rate prints also when it is 0.
    line.field(QStringLiteral("UNITCHAR"), kAmountMask).box(149.2, 0, 166.4 - 149.2).right();
    line.computed([this](const report::Context &c) { return lineAmount(c.row()); }, kAmountMask)
        .box(col.amountFrom, 0, col.amountTo - col.amountFrom)
        .right();
    addTextArea(line, col.textLeft, 4.8, col.textWidth);
    for (const double x : col.rules)
        line.line(x, 0, x, 0).spanBand().pen(report::pixels(2));
}

void TClientRATxtInvoice::addTaxTotals(report::Report &rpt)
{
    // Under the last line, only for an invoice with GST; the slip carries the total whatever.
    const Columns &col = m_columns;
    report::Band &band = rpt.summary(taxBandHeight()).ruleTop();
    band.onBeforePrint([this](const report::Context &) { return printsTaxBand(); });
    const double right = col.amountTo;
    if (showsTotalExclTax()) {
        band.text(taxBandStyle().exclTotalCaption).at(col.totalsLeft, 1.6).bold();
        // Printed from the left of its place, not right-aligned as the amounts under it are.
        band.computed(&amountExcludingTax, kAmountMask).at(170.4, 1.6).bold();
    }
    const double captionTop = showsTotalExclTax() ? taxLineTop() : col.captionTop;
    const double amountTop = showsTotalExclTax() ? taxLineTop() : col.taxAmountTop;
    band.text(taxCaption()).at(col.totalsLeft, captionTop).bold();
    band.field(QStringLiteral("INVGST"), kAmountMask).rightTo(right, amountTop).bold();
    const double totalTop = showsTotalExclTax() ? report::pixels(col.totalLayoutTotalPx) : col.totalTop;
    band.text(QStringLiteral("Total Amount Due : ")).at(col.totalsLeft, totalTop).bold().underline();
    band.field(QStringLiteral("INVAMOUNT"), kAmountMask).rightTo(right, totalTop).bold().underline();
}
