#include "CliInvFm.h"

#include "platform/report/Report.h"

TClientInvoice::TClientInvoice(QWidget *owner) : documents::InvoiceDocument(owner) {}

void TClientInvoice::buildBands(report::Report &rpt)
{
    addTitleBand(rpt);
    addAddresseeBand(rpt);

    // QRGroup3: the column headings, once under the addressee band.
    report::Band &heads = rpt.addGroup().header(9.5).ruleBottom();
    constexpr double top = 0.5, twoLines = 9.0;
    if (m_stockCodes)
        heads.text(QStringLiteral("Code")).at(0, top).bold();
    heads.text(QStringLiteral("Description")).at(m_stockCodes ? 27.0 : 1.6, top).bold();
    heads.text(QStringLiteral("Quantity")).at(87.3, top).bold();
    heads.text(QStringLiteral("Units")).rightTo(120.4, top).bold();
    // The three right-hand headings keep their right edges and wrap onto two lines; their boxes
    // reach left to the column rules, since at 10 pt bold "Discount (%)", "Unit rate - incl
    // G.S.T." and "Total - incl G.S.T." would be cut short in boxes as narrow as their columns.
    heads.text(QStringLiteral("Discount (%)")).box(120.7, top, 140.8 - 120.7, twoLines).right().wrap().bold();
    heads.text(rateHeading()).box(142.3, top, 165.6 - 142.3, twoLines).right().wrap().bold();
    heads.text(totalHeading()).box(166.7, top, 188.4 - 166.7, twoLines).right().wrap().bold();

    // DetailBand1: one invoice line; the description wraps and the band grows with it.
    report::Band &line = rpt.detail(5.0);
    constexpr double y = 0.3;
    const QString amount = QStringLiteral("0.00");
    if (m_stockCodes) {
        line.field(QStringLiteral("STOCKNO")).box(0, y, 16.9);
        line.memo(QStringLiteral("LINEDESC")).box(27.0, y, 58.7);
    } else {
        line.memo(QStringLiteral("LINEDESC")).box(1.6, y, 79.6);
    }
    // The quantity ends clear of the rule at 100.8, which would otherwise strike its last digit.
    line.field(QStringLiteral("LINEUNITS"), QStringLiteral("#0.00")).box(87.3, y, 100.2 - 87.3).right();
    line.field(QStringLiteral("LINEITEM")).box(105.0, y, 15.3).right();
    line.field(QStringLiteral("LINEDISC"), amount).box(124.9, y, 15.9).right();
    line.field(QStringLiteral("UNITCHAR"), amount).box(148.4, y, 17.2).right().onPrint(&documents::blankWhenZero);
    line.computed([this](const report::Context &c) { return lineAmount(c.row()); }, amount).box(172.0, y, 17.2).right();
    for (const double x : {100.8, 120.7, 142.3, 166.7})
        line.line(x, 0, x, 0).spanBand().pen(report::pixels(2));

    addTaxBand(rpt);
    addSummaryBand(rpt);
}
