/*
 * Lays out a job's tax invoice on top of the shared invoice document. The constructor only fills
 * in style records and switches; buildBands later adds the bands from top to bottom, taking the
 * title, tax and summary bands from the base and building the addressee block, headings and
 * invoice line here. The addressee, GST caption and PAID stamp go in as finished texts, so their
 * values must be settled before buildBands runs. Values of the invoice itself are named by field
 * and filled in as the bands print.
 */
#include "JobInvFm.h"

#include "platform/report/Report.h"

namespace {

constexpr double kAddresseeHeight = 52.9;
constexpr double kCaptions = 129.1;
constexpr double kAmounts = 180.2;  // the right edge of the line amounts and the totals
const QString kAmountMask = QStringLiteral("0.00");
const QString kDateMask = QStringLiteral("d mmmm yyyy");

}  // namespace

TJobInvoice::TJobInvoice(QWidget *owner) : documents::InvoiceDocument(owner)
{
    setTaxLabelVariant(documents::TaxLabelVariant::Label);
    setLogoVariant(documents::LogoVariant::None);
    // PDF stays the default although it stands third here: render() names it apart from this list.
    setExportFormats({report::ExportFormat::Text, report::ExportFormat::Csv, report::ExportFormat::Pdf,
                      report::ExportFormat::Html, report::ExportFormat::Xlsx});

    // Held by reference: changes to a copy would never reach the document's own style.
    documents::TitleBandStyle &title = titleBandStyle();
    title.height = 43.1;
    title.rulePx = 3;
    title.nameTop = 2.1;
    title.nameSize = 16;
    title.descTop = 10.3;
    title.sideTops[0] = 16.9;
    title.sideTops[1] = 23.3;
    title.sideTops[2] = 29.6;
    title.sideTops[3] = 36.0;

    documents::TaxBandStyle &tax = taxBandStyle();
    tax.exclTotalLine = false;
    tax.exclusiveCaption = QStringLiteral("Plus tax. :");
    tax.inclusiveCaption = QStringLiteral("Includes tax of : ");
    tax.height = 11.6;
    tax.lineTop = 1.6;
    tax.captionLeft = 115.4;
    tax.amountRight = kAmounts;

    documents::SummaryStyle &summary = summaryStyle();
    summary.height = 20.6;
    summary.totalCaption = QStringLiteral("Total Payable : ");
    // The same left edge as the tax caption and the same right edge as the line amounts, so tax
    // and total stand in one column. Move these together.
    summary.totalLeft = 115.4;
    summary.totalRight = kAmounts;
    summary.totalTop = 0.8;
    // Off because buildBands puts the stamp on the tax band itself.
    summary.paidStamp = false;
    summary.commentTop = 7.7;
    summary.commentBold = true;
    summary.notesLeft = 1.9;
    summary.notesTop = 13.8;
}

void TJobInvoice::buildBands(report::Report &rpt)
{
    addTitleBand(rpt);
    addAddressee(rpt);

    report::Band &heads = rpt.addGroup().header(6.3).ruleBottom();
    constexpr double top = 0.5;
    heads.text(QStringLiteral("Description ")).at(12.7, top).bold();
    heads.text(QStringLiteral("Total")).rightTo(180.1, top).bold();

    // One invoice line; the description wraps and the band grows with it.
    report::Band &line = rpt.detail(6.3);
    constexpr double y = 0.5;
    line.memo(QStringLiteral("LINEDESC")).box(12.7, y, 129.4);
    line.field(QStringLiteral("LINEAMT"), kAmountMask).box(163.0, y, kAmounts - 163.0).right();
    // Both ends are given at height 0; spanBand() makes the rule follow the band, so it also
    // reaches the foot of a line whose description wraps. At 147.6 it stands between the
    // description, which ends at 142.1, and the amount box, which starts at 163.0.
    line.line(147.6, 0, 147.6, 0).spanBand().pen(report::pixels(2));

    // The stamp is part of the tax band: drawn last, over what lies beneath it.
    report::Band &tax = addTaxBand(rpt);
    if (bPaid)
        tax.text(QStringLiteral("PAID")).at(42.3, 1.1).font(documents::kMediumGreyStamp);
    addSummaryBand(rpt);
}

void TJobInvoice::addAddressee(report::Report &rpt)
{
    report::Band &band = rpt.addGroup().header(kAddresseeHeight);
    const documents::Addressee &a = addressee();
    band.text(documentTitle()).at(139.7, 2.1).font(QStringLiteral("Verdana"), 14).bold();

    // With bUseContact the invoice's contact is named in place of the customer.
    band.text(QStringLiteral("To :")).at(10.6, 6.3);
    // value() gives an empty text when the list is too short, so a missing contact prints a blank
    // name and not the customer's.
    band.text(bUseContact ? a.toLines.value(1) : a.toLines.value(0)).at(21.2, 6.3).bold();
    band.text(a.address1).at(21.2, 12.7);
    band.text(a.address2).at(21.2, 19.1);
    // The third line stops short of the post zone beside it.
    band.text(a.line3).box(21.2, 25.4, 55.0 - 1.0 - 21.2);
    // The box of the third line is 32.8 wide and ends at 54.0, so moving the post zone means
    // changing the 55.0 in that sum too.
    band.text(a.postZone).at(55.0, 25.4);
    if (!a.forCaption.isEmpty())
        band.text(QStringLiteral("For :")).at(10.6, 31.8);
    // The block grows the band only when it needs more than the room left under it.
    band.text(a.forLines.join(QLatin1Char('\n'))).box(21.2, 31.8, 51.1, kAddresseeHeight - 31.8).stretch();

    band.text(gstNumberCaption()).at(kCaptions, 10.6);
    band.text(gstNumber()).at(163.0, 10.6);
    band.text(QStringLiteral("Invoice Number :")).at(kCaptions, 16.9);
    band.field(QStringLiteral("INVOICENO")).rightTo(184.7, 16.9);
    band.text(QStringLiteral("Job Card :")).at(kCaptions, 23.3);
    band.field(QStringLiteral("CLIJOBNO")).rightTo(184.4, 23.3);
    band.text(QStringLiteral("Date :")).at(kCaptions, 29.6);
    band.field(QStringLiteral("INVDATE"), kDateMask).rightTo(184.7, 29.6);
    band.text(QStringLiteral("Payment due :")).at(kCaptions, 36.0);
    band.field(QStringLiteral("DUEDATE"), kDateMask).rightTo(184.4, 36.0);
    band.field(QStringLiteral("DESC")).centreAcross(46.6).bold().underline();
}
