#include "CliInvRAFm.h"

#include "platform/money/Money.h"
#include "platform/report/Report.h"

namespace {

constexpr double kAddresseeHeight = 61.4;
constexpr double kSummaryHeight = 21.7;
constexpr double kSlipHeight = 93.1;
// The right-hand particulars of the addressee band: captions and the right edge of their values.
constexpr double kCaptions = 124.9;
constexpr double kValues = 187.0;
// The right edge of the line amounts and the totals under them.
constexpr double kAmounts = 188.2;
constexpr double kTotalsLeft = 94.7;
const QString kAmountMask = QStringLiteral("0.00");
const QString kDateMask = QStringLiteral("d mmmm yyyy");

}  // namespace

TClientRAInvoice::TClientRAInvoice(QWidget *owner) : documents::InvoiceDocument(owner)
{
    bPrintFooter = true;
    setTaxLabelVariant(documents::TaxLabelVariant::Label);
    setExportFormats({report::ExportFormat::Pdf, report::ExportFormat::Xlsx, report::ExportFormat::Csv,
                      report::ExportFormat::Text, report::ExportFormat::Html, report::ExportFormat::Rtf});

    documents::TitleBandStyle &title = titleBandStyle();
    title.height = 50.5;
    title.nameTop = 2.1;
    title.descTop = 10.6;
    title.descSize = 12;
    title.sideTops[0] = 22.2;
    title.sideTops[1] = 28.3;
    title.sideTops[2] = 34.4;
    title.sideTops[3] = 40.5;
    title.logoTop = 17.2;

    // Three lines with "Total excluding tax": its figure, the GST, and the amount due.
    documents::TaxBandStyle &tax = taxBandStyle();
    tax.exclusiveCaption = QStringLiteral("Plus Goods and Services Tax.");
    tax.inclusiveCaption = QStringLiteral("Includes Goods and Services Tax of :");
    tax.exclTotalCaption = QStringLiteral("Total excluding tax :");
    tax.height = 12.4;
    tax.lineTop = 0.5;
    tax.totalLayoutHeightPx = 73;
    tax.totalLayoutLinePx = 26;
}

bool TClientRAInvoice::QuickRepBeforePrint()
{
    // Each run prints its own slip.
    bFooterPrinted = false;
    return documents::InvoiceDocument::QuickRepBeforePrint();
}

QString TClientRAInvoice::companyPhoneLine() const
{
    const QString phone = companyField(QStringLiteral("PHONENO"));
    const QString fax = companyField(QStringLiteral("FAXNO"));
    if (!fax.isEmpty())
        return QStringLiteral("Phone : ") + phone + QLatin1Char(' ') + QStringLiteral("Fax : ") + QLatin1Char(' ') + fax;
    return QStringLiteral("Phone : ") + phone;
}

void TClientRAInvoice::buildBands(report::Report &rpt)
{
    addTitleBand(rpt);
    addAddressee(rpt);
    addHeadingsAndLines(rpt);
    addTaxTotals(rpt);
    addCommentAndNotes(rpt);
    addPaymentSlip(rpt);
}

void TClientRAInvoice::addAddressee(report::Report &rpt)
{
    report::Band &band = rpt.addGroup().header(kAddresseeHeight);
    const documents::Addressee &a = addressee();
    const SlipBandsStyle &s = m_style;
    band.text(QStringLiteral("To :")).at(19.1, s.toTop);
    band.text(a.toLines.join(QLatin1Char('\n'))).at(33.9, s.toBlockTop).bold();
    band.text(a.address1).at(33.9, s.addressTops[0]);
    band.text(a.address2).at(33.9, s.addressTops[1]);
    band.text(a.address3).at(33.9, s.addressTops[2]);
    band.text(a.phoneLine).at(33.9, s.phoneTop);
    band.text(a.forCaption).at(19.1, s.forTop);
    // The block grows the band only when it needs more than the room left under it.
    band.text(a.forLines.join(QLatin1Char('\n'))).box(33.9, s.forTop, 44.7, kAddresseeHeight - s.forTop).stretch();

    band.text(documentTitle()).rightTo(kValues, 2.1).font(QStringLiteral("Verdana"), 10).bold();
    const double *top = s.particularTops;
    band.text(QStringLiteral("Invoice Number :")).at(kCaptions, top[0]);
    band.field(QStringLiteral("INVOICENO")).rightTo(kValues, top[0]);
    band.text(gstNumberCaption()).at(kCaptions, top[1]);
    band.text(gstNumber()).rightTo(kValues, top[1]);
    band.text(QStringLiteral("Client code :")).at(kCaptions, top[2]);
    band.text(customerField(QStringLiteral("CLICODE"))).rightTo(kValues, top[2]);
    band.text(QStringLiteral("Order/Job No. :")).at(kCaptions, top[3]);
    band.field(QStringLiteral("CLIJOBNO")).rightTo(kValues, top[3]);
    band.text(QStringLiteral("Date :")).at(kCaptions, top[4]);
    band.field(QStringLiteral("INVDATE"), kDateMask).rightTo(kValues, top[4]);
    band.text(QStringLiteral("Payment due by : ")).at(kCaptions, top[5]);
    band.field(QStringLiteral("DUEDATE"), kDateMask).rightTo(kValues, top[5]);
    band.field(QStringLiteral("DESC")).centreAcross(55.0).bold();
}

void TClientRAInvoice::addHeadingsAndLines(report::Report &rpt)
{
    // The column headings, once under the addressee band. A centred heading is centred over its
    // column in a box a little wider than the column, so that a bold caption is never cut; the
    // right-hand headings keep their right edges and wrap onto two lines in boxes reaching left
    // to the column rules.
    report::Band &heads = rpt.addGroup().header(9.5).ruleBottom();
    constexpr double top = 0.5, twoLines = 9.0;
    if (m_stockCodes)
        heads.text(QStringLiteral("Code")).at(0, top).bold();
    heads.text(QStringLiteral("Description")).at(25.4, top).bold();
    heads.text(QStringLiteral("Quantity")).box(89.8, top, 18.3).centre().bold();  // over 91.8 - 106.1
    heads.text(QStringLiteral("Units")).box(110.0, top, 12.9).centre().bold();    // over 112.2 - 120.7
    heads.text(QStringLiteral("Discount (%)")).box(125.4, top, 145.5 - 125.4, twoLines).right().wrap().bold();
    heads.text(rateHeading()).box(146.8, top, 166.9 - 146.8, twoLines).right().wrap().bold();
    heads.text(totalHeading()).box(166.7, top, kAmounts - 166.7, twoLines).right().wrap().bold();

    // One invoice line; the description wraps and the band grows with it.
    report::Band &line = rpt.detail(5.6);
    constexpr double y = 0.3;
    if (m_stockCodes) {
        line.field(QStringLiteral("STOCKNO")).box(0, y, 16.9);
        line.memo(QStringLiteral("LINEDESC")).box(25.4, y, 62.7);
    } else {
        line.memo(QStringLiteral("LINEDESC")).box(0, y, 25.4 + 62.7);
    }
    line.field(QStringLiteral("LINEUNITS"), QStringLiteral("#0.00")).box(91.8, y, 106.1 - 91.8).centre();
    line.field(QStringLiteral("LINEITEM")).box(108.2, y, 124.4 - 108.2).centre();
    line.field(QStringLiteral("LINEDISC"), kAmountMask).rightTo(145.5, y);
    // The unit rate prints also when it is 0; it ends clear of the rule at 166.7.
    line.field(QStringLiteral("UNITCHAR"), kAmountMask).rightTo(166.1, y);
    line.computed([this](const report::Context &c) { return lineAmount(c.row()); }, kAmountMask).rightTo(kAmounts, y);
    for (const double x : {107.2, 125.4, 146.8, 166.7})
        line.line(x, 0, x, 0).spanBand().pen(report::pixels(2));
}

void TClientRAInvoice::addTaxTotals(report::Report &rpt)
{
    // Under the last line, only for an invoice with GST: without it the body shows no total and
    // the slip alone carries it.
    report::Band &band = rpt.summary(taxBandHeight()).ruleTop();
    band.onBeforePrint([this](const report::Context &) { return printsTaxBand(); });
    if (showsTotalExclTax()) {
        band.text(taxBandStyle().exclTotalCaption).at(kTotalsLeft, 0.5).bold();
        band.computed(&amountExcludingTax, kAmountMask).rightTo(kAmounts, 0.5).bold();
    }
    band.text(taxCaption()).at(kTotalsLeft, taxLineTop()).bold();
    band.field(QStringLiteral("INVGST"), kAmountMask).rightTo(kAmounts, taxLineTop()).bold();
    const double totalTop = showsTotalExclTax() ? report::pixels(52) : 6.6;
    band.text(QStringLiteral("Total Amount Due : ")).at(kTotalsLeft, totalTop).bold().underline();
    band.field(QStringLiteral("INVAMOUNT"), kAmountMask).rightTo(kAmounts, totalTop).bold().underline();
}

void TClientRAInvoice::addCommentAndNotes(report::Report &rpt)
{
    report::Band &band = rpt.summary(kSummaryHeight).ruleBottom();
    band.onBeforePrint([this](const report::Context &) { return !sComment.isEmpty() || bIncNotes; });
    band.text(sComment).centreAcross(1.6);
    band.text(notesBlock().join(QLatin1Char('\n'))).box(0, 12.4, 190, kSummaryHeight - 12.4).stretch();
    // Last, so that the stamp is drawn over whatever lies beneath it.
    if (bPaid)
        band.text(QStringLiteral("PAID")).at(42.3, m_style.paidTop).font(documents::kMediumGreyStamp);
}

void TClientRAInvoice::addPaymentSlip(report::Report &rpt)
{
    // QRBand2: at the foot of the first page, once per run. Its room is kept on every page, as a
    // page footer's is; it prints whatever the GST settings and the letterhead.
    report::Band &slip = rpt.pageFooter(kSlipHeight).ruleBottom(report::pixels(3));
    slip.onBeforePrint([this](const report::Context &) {
        return (bPrintFooter || !m_style.followsPrintFooter) && !bFooterPrinted;
    });
    slip.onAfterPrint([this](const report::Context &) { bFooterPrinted = true; });

    const report::Font large{QStringLiteral("Arial"), 12, true};
    slip.text(QString(103, QLatin1Char('_'))).centreAcross(14.8).bold();
    slip.text(QStringLiteral("IF PAYING BY CHEQUE PLEASE DETACH AND RETURN WITH PAYMENT")).at(2.1, 21.2);
    slip.text(QStringLiteral("PAYMENT SLIP")).centreAcross(27.5).font(large);
    slip.text(QStringLiteral("From :")).at(m_style.fromLeft, 33.9);
    slip.text(customerField(QStringLiteral("CLICODE"))).rightTo(182.3, 33.9);
    slip.text(customerField(m_style.nameField)).rightTo(m_style.nameRight, 40.0);
    slip.text(companyField(QStringLiteral("BUSNAME"))).at(25.4, 42.3);
    slip.text(QStringLiteral("Invoice date :")).at(127.0, 46.6);
    slip.field(QStringLiteral("INVDATE"), kDateMask).rightTo(182.0, 46.6);
    slip.text(companyField(QStringLiteral("ADDRESS1"))).at(25.4, 48.7);
    slip.text(companyField(QStringLiteral("ADDRESS2"))).at(25.4, 55.0);
    slip.text(QStringLiteral("Invoice No :")).at(127.0, 55.0);
    slip.field(QStringLiteral("INVOICENO")).rightTo(181.8, 55.0);
    slip.text(companyField(QStringLiteral("ADDRESS3"))).at(25.4, 61.4);
    slip.text(QStringLiteral("Total due : ")).at(122.8, 65.6).font(large);
    slip.field(QStringLiteral("INVAMOUNT"), kAmountMask).rightTo(182.3, 65.6).font(large);
    slip.text(QStringLiteral("Amount paid : ") + QString(20, QLatin1Char('_'))).at(103.7, 76.2).font(large);
    slip.text(companyField(QStringLiteral("COYDESC"))).at(84.7, 84.7).font(QStringLiteral("Script MT Bold"), 12);
}
