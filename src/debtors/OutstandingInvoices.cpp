/*
 * Reads a company's invoices that still owe something and lays them out as a banded report. The
 * query filters and orders the rows, and the report function copies them into an in-memory list,
 * so the layout works from that list and not from an open query. Ages and the total are worked out
 * in the same pass over the rows. The total must be ready before the summary band is built,
 * because it goes in as finished text.
 */
#include "OutstandingInvoices.h"

#include "AgedDebtReport.h"

#include "data/CompanyKeys.h"
#include "data/CompanyName.h"
#include "data/InvoiceKeys.h"
#include "platform/money/Money.h"
#include "platform/ui/Format.h"

#include <cmath>

namespace debtors {

namespace {

// The owing rule of data::amountOwing, in SQL: not 0 to the cent.
const char *const kOwing =
    "ROUND((D.AMOUNT + D.TOTDEBIT) - (D.AMTPAID + D.TOTCREDIT + D.WROFF + D.REFUND), 2) <> 0";

}  // namespace

// The filter runs in SQL, so settled invoices are never fetched. ROWID breaks ties between
// invoices due on the same day, which keeps their order steady. A missing customer gives a null
// name, read below as an empty string.
bool readOutstandingInvoices(const db::Database &db, int coyCode, QList<OutstandingInvoice> &out, db::Error *error)
{
    out.clear();
    // The customer is the company's customer of the invoice's customer key, found by that key
    // (the "+" keeps the look-up off the company tag, which would walk every customer).
    const bool ok = db.forEachRow(
        QStringLiteral("SELECT D.ENTRYDATE, D.INVOICENO, "
                       "(SELECT C.FULLNAME FROM CLIENTS C WHERE C.CLIENTCOY = D.CLIENTCOY AND +C.COYCODE = D.COYCODE LIMIT 1), "
                       "D.AMOUNT, D.TOTDEBIT, D.AMTPAID, D.TOTCREDIT, D.WROFF, D.REFUND FROM DEBTORS D "
                       "WHERE D.COYCODE = ? AND ")
            + QLatin1String(kOwing) + QStringLiteral(" ORDER BY D.DUEDATE, D.ROWID"),
        {data::companyText(coyCode)}, [&](const QVariantList &r) {
            // The indexes follow the select list: 0 to 2 are date, number and name, 3 to 8 the
            // amounts. Reordering the columns means renumbering here.
            OutstandingInvoice inv;
            // Ten characters hold the yyyy-mm-dd part, so a time after it does not spoil the
            // parse. Other text gives an invalid date.
            inv.entryDate = QDate::fromString(r[0].toString().left(10), Qt::ISODate);
            inv.invoiceNo = qint64(std::llround(r[1].toDouble()));
            inv.customer = r[2].toString().trimmed();
            inv.amount = money::roundCents(r[3].toDouble());
            // Same column order as the select list. By the rule above, 100 billed plus 10 debit,
            // less 60 paid and 5 credit, leaves 45.
            inv.outstanding = data::amountOwing({r[3].toDouble(), r[4].toDouble(), r[5].toDouble(), r[6].toDouble(),
                                                 r[7].toDouble(), r[8].toDouble()});
            out << inv;
            return true;
        });
    if (!ok && error)
        *error = db.lastError();
    return ok;
}

std::unique_ptr<report::Report> outstandingInvoicesReport(const db::Database &db, int coyCode, const QDate &today)
{
    auto rpt = std::make_unique<report::Report>(debtorsPreviewCaption());
    rpt->page() = report::PageSetup::a4Portrait().withMargins(10);
    rpt->setExports({report::ExportFormat::Pdf, report::ExportFormat::Csv, report::ExportFormat::Xlsx});
    rpt->setPrintIfEmpty(true);

    QList<OutstandingInvoice> rows;
    readOutstandingInvoices(db, coyCode, rows);
    // These names must match the order of the values added below and the field names in the detail
    // band.
    auto data = std::make_shared<report::ListData>(QStringList{QStringLiteral("ENTRYDATE"), QStringLiteral("DAYS"),
                                                               QStringLiteral("INVOICENO"), QStringLiteral("CUSTOMER"),
                                                               QStringLiteral("AMOUNT"), QStringLiteral("OUTSTANDING")});
    double total = 0.0;
    for (const OutstandingInvoice &r : std::as_const(rows)) {
        // An entry on 1 March read on 31 March is 30 days old; a later entry date gives a negative
        // age, an invalid one 0.
        const qint64 days = r.entryDate.isValid() ? r.entryDate.daysTo(today) : 0;
        data->add({r.entryDate, days, r.invoiceNo, r.customer, r.amount, r.outstanding});
        // Rounding at each step stops binary fractions building up: 0.1 + 0.2 is kept as 0.30.
        total = money::roundCents(total + r.outstanding);
    }
    rpt->setData(data);
    const double w = rpt->page().printable().width();

    report::Band &page = rpt->pageHeader(7);
    page.computed([](const report::Context &c) { return QStringLiteral("Page :  %1").arg(c.pageNumber()); }).at(0, 1);
    page.text(QStringLiteral("Printed on : ") + ui::formatDate(today, ui::shortDateMask())).rightTo(w, 1);

    report::Frame frame;
    frame.top = frame.bottom = true;
    frame.width = report::points(2);
    report::Band &title = rpt->titleBand(16);
    title.frame(frame);
    title.text(QStringLiteral("Outstanding invoice report")).centreAcross(1).size(12).bold();
    title.text(data::companyName(db, coyCode).value_or(QString())).centreAcross(8);

    // Headings and detail share these positions. Customer is a left edge, the others serve as
    // right edges (days with 10 added, so 45). The customer box is 160 - 60 - 25 = 75 wide and
    // ends at 135, leaving 25 for the amount.
    const double days = 35, invoice = 55, customer = 60, amount = 160;
    report::Band &header = rpt->columnHeader(7).ruleBottom();
    header.text(QStringLiteral("Date")).at(0, 1).bold();
    header.text(QStringLiteral("Days")).rightTo(days + 10, 1).bold();
    header.text(QStringLiteral("Invoice")).rightTo(invoice, 1).bold();
    header.text(QStringLiteral("Customer")).at(customer, 1).bold();
    header.text(QStringLiteral("Amount")).rightTo(amount, 1).bold();
    header.text(QStringLiteral("Outstanding")).rightTo(w, 1).bold();

    report::Band &line = rpt->detail(5.5);
    line.field(QStringLiteral("ENTRYDATE"), ui::shortDateMask()).at(0, 0.5);
    line.field(QStringLiteral("DAYS")).rightTo(days + 10, 0.5);
    line.field(QStringLiteral("INVOICENO")).rightTo(invoice, 0.5);
    line.field(QStringLiteral("CUSTOMER")).box(customer, 0.5, amount - customer - 25);
    line.field(QStringLiteral("AMOUNT"), QStringLiteral("0.00")).rightTo(amount, 0.5);
    line.field(QStringLiteral("OUTSTANDING"), QStringLiteral("0.00")).rightTo(w, 0.5);

    report::Band &summary = rpt->summary(9).ruleTop();
    summary.text(QStringLiteral("Total outstanding :")).rightTo(amount, 2).bold();
    summary.text(ui::formatNumber(total, QStringLiteral("0.00"))).rightTo(w, 2).bold();
    return rpt;
}

}  // namespace debtors
