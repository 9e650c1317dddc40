/*
 * Prints an invoice with its money figures multiplied by the rate stored on the invoice, which
 * stays in the data in its own currency. QuickRepBeforePrint clears the running total and then
 * lets InvoiceDocument open the queries; buildBands afterwards reads currency, rate and GST
 * settings from those queries, so it has to come second. The band callbacks run later still,
 * during printing, and convert each row as it comes. One member, m_discount, switches the whole
 * layout between two sets of column positions.
 */
#include "FCInvFm.h"

#include "platform/money/Money.h"
#include "platform/report/Report.h"

namespace {

const QString kAmountMask = QStringLiteral("0.00");
const QString kDateMask = QStringLiteral("d mmmm yyyy");

}  // namespace

TFCInvoiceForm::TFCInvoiceForm(QWidget *owner) : documents::InvoiceDocument(owner)
{
    // The particulars here have no GST number line, which is where the base class would use the
    // label, so the label need not be read.
    setReadsTaxLabel(false);
    // Has to agree with the 47.1 in buildBands: addAddresseeLeft sizes the "For" block from this
    // value, here 47.1 - 33.9 = 13.2 mm, and a larger figure would stretch the band.
    setAddresseeBandHeight(47.1);
    setExportFormats({report::ExportFormat::Pdf, report::ExportFormat::Text, report::ExportFormat::Html,
                      report::ExportFormat::Xlsx});
}

bool TFCInvoiceForm::QuickRepBeforePrint()
{
    // The detail band adds to this total as it prints, so without the reset a second run would
    // start from the first run's sum.
    dInvTot = 0.0;
    // Set ahead of the base call, because applyTaxTotalLayout reads it in there to choose the tax
    // band's layout.
    bExclTaxTot = false;  // not a setting of these documents
    return InvoiceDocument::QuickRepBeforePrint();
}

// The query returns one row per invoice line with the header columns repeated on each, so the
// first row is enough for the currency and the rate.
QString TFCInvoiceForm::currencyCode() const { return firstStr(CliInvoiceQu, QStringLiteral("FORCURR")).trimmed(); }
double TFCInvoiceForm::exchangeRate() const { return firstNum(CliInvoiceQu, QStringLiteral("FCEXRATE")); }

QString TFCInvoiceForm::fcDocumentTitle() const
{
    // Same test as the base title, with a wording that leaves out "Tax".
    return gstEnabled() && zeroRated() != 1 ? QStringLiteral("Invoice.") : QStringLiteral("INVOICE");
}

QString TFCInvoiceForm::fcRateHeading() const
{
    return QStringLiteral("Unit rate  (") + currencyCode() + QLatin1Char(')');
}

QString TFCInvoiceForm::fcTotalCaption() const
{
    const QString code = currencyCode();
    // With the code USD this gives "Total amount due  (USD):"; a blank code drops the brackets
    // altogether.
    return code.isEmpty() ? QStringLiteral("Total amount due :") : QStringLiteral("Total amount due  (") + code + QStringLiteral("):");
}

double TFCInvoiceForm::convertedTotal(const report::Context &invoice) const
{
    // The stored total is converted as a whole, not summed from the printed lines: 115.00 at a
    // rate of 0.6125 is 70.4375 and prints as 70.44.
    return money::roundCents(invoice.num(QStringLiteral("INVAMOUNT")) * exchangeRate());
}

double TFCInvoiceForm::convertedGst(const report::Context &invoice) const
{
    return money::roundCents(invoice.num(QStringLiteral("INVGST")) * exchangeRate());
}

void TFCInvoiceForm::buildBands(report::Report &rpt)
{
    // The flag picks between the paired positions below; where a pair holds two values, the first
    // belongs to the layout without discount. A column that moves needs its heading, its field and
    // its rule changed together.
    const bool nd = !m_discount;
    addTitleBand(rpt);

    // The addressee band: the tax invoice's left side; on the right the particulars without a
    // GST number line.
    report::Band &band = rpt.addGroup().header(nd ? 48.7 : 47.1);
    addAddresseeLeft(band);
    constexpr double captions = 124.9, values = 186.8;
    band.text(fcDocumentTitle()).rightTo(186.0, 2.1).font(QStringLiteral("Verdana"), 10).bold();
    band.text(QStringLiteral("Invoice Number :")).at(captions, 8.5);
    band.field(QStringLiteral("INVOICENO")).rightTo(values, 8.5);
    band.text(QStringLiteral("Order No./Job Card :")).at(captions, 16.1);
    band.field(QStringLiteral("CLIJOBNO")).rightTo(values, 16.1);
    band.text(QStringLiteral("Date :")).at(captions, nd ? 24.3 : 23.8);
    band.field(QStringLiteral("INVDATE"), kDateMask).rightTo(values, nd ? 24.3 : 23.8);
    band.text(QStringLiteral("Payment due by : ")).at(captions, nd ? 32.3 : 31.8);
    band.field(QStringLiteral("DUEDATE"), kDateMask).rightTo(values, nd ? 32.3 : 31.8);
    band.field(QStringLiteral("DESC")).centreAcross(nd ? 42.9 : 41.3).bold();

    // The column headings. The rate heading keeps its right edge and wraps onto two lines in a
    // box reaching left to the column rule, so that a currency code is never cut.
    report::Band &heads = rpt.addGroup().header(9.5).ruleBottom();
    constexpr double top = 0.5, twoLines = 9.0;
    heads.text(QStringLiteral("Code")).at(0, top).bold();
    heads.text(QStringLiteral("Description")).at(27.0, top).bold();
    heads.text(QStringLiteral("Quantity")).at(nd ? 97.6 : 89.2, top).bold();
    if (!nd)
        heads.text(QStringLiteral("Discount")).at(106.4, top).bold();
    heads.text(QStringLiteral("Unit")).rightTo(nd ? 135.5 : 139.2, top).bold();
    // The width is the right edge less the left: 162.4 - 138.4 = 24.0 mm without discount, 165.6 -
    // 140.8 = 24.8 mm with it. The left edge is the x of a column rule in the list below.
    heads.text(fcRateHeading()).box(nd ? 138.4 : 140.8, top, (nd ? 162.4 : 165.6) - (nd ? 138.4 : 140.8), twoLines)
        .right().wrap().bold();
    heads.text(QStringLiteral("Total")).box(175.4, top, 188.4 - 175.4, twoLines).right().bold();

    // One invoice line, every figure converted; the products are summed unrounded.
    report::Band &line = rpt.detail(5.0);
    line.onBeforePrint([this](const report::Context &c) {
        // Runs before each line prints; at a rate of 0.6125 a line of 10.00 adds 6.125, not the
        // two decimals shown on paper.
        dInvTot += lineAmount(c.row()) * exchangeRate();
        return true;
    });
    constexpr double y = 0.3;
    line.field(QStringLiteral("STOCKNO")).box(0, y, 16.9);
    line.memo(QStringLiteral("LINEDESC")).box(27.0, y, nd ? 58.7 : 55.3);
    if (nd) {
        line.field(QStringLiteral("LINEUNITS"), QStringLiteral("#0.00")).box(97.6, y, 111.9 - 97.6).right();
        line.field(QStringLiteral("LINEITEM")).box(120.1, y, 135.4 - 120.1).right();
    } else {
        line.field(QStringLiteral("LINEUNITS"), QStringLiteral("#0.00")).box(90.0, y, 104.3 - 90.0).right();
        line.field(QStringLiteral("LINEDISC"), kAmountMask).box(105.8, y, 121.4 - 105.8).right();
        line.field(QStringLiteral("LINEITEM")).box(124.6, y, 139.9 - 124.6).right();
    }
    line.computed([this](const report::Context &c) { return c.num(QStringLiteral("UNITCHAR")) * exchangeRate(); },
                  kAmountMask)
        .box(nd ? 149.0 : 150.0, y, 15.3)
        .right();
    line.computed([this](const report::Context &c) { return lineAmount(c.row()) * exchangeRate(); }, kAmountMask)
        .box(172.0, y, 189.2 - 172.0)
        .right();
    // One rule stands between each pair of neighbouring columns, so the discount layout has five
    // and the other four.
    const QList<double> rules = nd ? QList<double>{92.1, 115.9, 138.4, 165.9} : QList<double>{86.3, 106.1, 122.2, 140.8, 165.9};
    for (const double x : rules)
        line.line(x, 0, x, 0).spanBand().pen(report::pixels(2));

    // The tax band: a rule once after the last line. Where prices exclude GST the converted GST
    // is added there, so that the lines and the tax make up the amount due.
    report::Band &tax = rpt.summary(6.3).ruleTop();
    tax.onBeforePrint([this](const report::Context &) { return printsTaxBand(); });
    // Decided while the bands are built, so the queries must be open by then. With GST-inclusive
    // prices the band keeps its rule but carries no text.
    if (gstExclusive()) {
        tax.text(QStringLiteral("Plus Sales Tax.")).at(105.3, 0.8).bold();
        tax.computed([this](const report::Context &c) { return convertedGst(c); }, kAmountMask).rightTo(189.1, 0.8).bold();
    }

    report::Band &summary = rpt.summary(21.2).ruleBottom();
    summary.text(fcTotalCaption()).at(106.4, 1.6).bold().underline();
    summary.computed([this](const report::Context &c) { return convertedTotal(c); }, kAmountMask)
        .rightTo(188.9, 1.3)
        .bold()
        .underline();
    summary.text(sComment).centreAcross(6.3);
    // The box starts with 21.2 - 14.8 = 6.4 mm and stretches for longer notes.
    summary.text(notesBlock().join(QLatin1Char('\n'))).box(2.1, 14.8, 186.5, 21.2 - 14.8).stretch();
    if (bPaid)
        summary.text(QStringLiteral("PAID")).at(31.8, 6.3).font(documents::kMediumGreyStamp);
}
