/*
 * Reads a period's write-offs for one customer or for the whole company, and lays them out grouped
 * by customer with a total for each and a grand total. readRows must run before report, which
 * prints the stored rows and dTotal without querying the write-offs again. bSelectedClient steers
 * the SQL, its bindings and the heading, so it has to stay the same between the two calls, as do
 * the dates shown in the range line.
 */
#include "AllWriteOffs.h"

#include "data/CompanyKeys.h"
#include "data/CompanyName.h"
#include "platform/db/Query.h"
#include "platform/money/Money.h"
#include "platform/ui/Format.h"

#include <QHash>

namespace {

const QString kAmountMask = QStringLiteral("0.00");
constexpr double kDateLeft = 122, kAmountRight = 190;

}  // namespace

QString TAllWriteOffsReport::title() { return QStringLiteral("Client Write off Report"); }

QString TAllWriteOffsReport::headingText() const
{
    return bSelectedClient ? QStringLiteral("Write offs report for selected client.")
                           : QStringLiteral("Write offs Ledger (all clients) report.");
}

QString TAllWriteOffsReport::rangeText() const
{
    return QStringLiteral("Between : ") + ui::formatDate(StartDate, ui::shortDateMask()) + QLatin1Char(' ')
           + QStringLiteral(" and ") + ui::formatDate(EndDate, ui::shortDateMask());
}

QString TAllWriteOffsReport::rowsSql() const
{
    // The customer of each write-off is the company's customer of its code, found by its key.
    // The period's rows are read from the company-and-date tag and sorted ("+": not the whole
    // company's write-offs in customer order).
    QString sql = QStringLiteral("SELECT W.CLICODE, C.FULLNAME, W.INVOICENO, W.NARRATIVE, W.ENT_DATE, W.AMOUNT "
                                 "FROM WRITEOFF W JOIN CLIENTS C ON C.CLIENTCOY = W.CLIENTCOY AND +C.COYCODE = W.COYCODE "
                                 "WHERE W.COYCODE = :sCoyCode");
    // rowsBindings adds :sCliCode under the same condition; change the two together, or the
    // statement and its bindings no longer match.
    if (bSelectedClient)
        sql += QStringLiteral(" AND W.CLICODE = :sCliCode");
    // BETWEEN takes in both end dates. The rows must come in CLICODE order because the report
    // groups on that column: a customer's scattered rows would open several groups, each showing
    // the customer's full total. ROWID fixes the order of write-offs made on the same day.
    return sql + QStringLiteral(" AND (W.ENT_DATE BETWEEN :StartDate AND :EndDate) ORDER BY +W.CLICODE, W.ENT_DATE, W.ROWID");
}

QVariantMap TAllWriteOffsReport::rowsBindings() const
{
    QVariantMap b{{QStringLiteral("sCoyCode"), data::companyText(iCoyCode)},
                  {QStringLiteral("StartDate"), StartDate},
                  {QStringLiteral("EndDate"), EndDate}};
    if (bSelectedClient)
        b.insert(QStringLiteral("sCliCode"), sCliCode.trimmed());
    return b;
}

bool TAllWriteOffsReport::readRows(QString *error)
{
    // Cleared before the query opens, so a failed read leaves no rows or total from an earlier
    // period.
    rows.clear();
    dTotal = 0.0;
    db::Query q(m_db, rowsSql());
    const QVariantMap bindings = rowsBindings();
    for (auto it = bindings.begin(); it != bindings.end(); ++it)
        q.bind(it.key(), it.value());
    if (!q.open()) {
        // The caller may pass null when it needs only the false result.
        if (error)
            *error = q.lastError().cause();
        return false;
    }
    for (q.first(); !q.eof(); q.next()) {
        WriteOffReportRow r;
        r.cliCode = q.str(QStringLiteral("CLICODE")).trimmed();
        r.fullName = q.str(QStringLiteral("FULLNAME")).trimmed();
        r.invoiceNo = q.str(QStringLiteral("INVOICENO")).trimmed();
        r.narrative = q.str(QStringLiteral("NARRATIVE")).trimmed();
        r.date = q.date(QStringLiteral("ENT_DATE"));
        // Each amount is rounded before it is added, so the total agrees with the printed lines:
        // two amounts of 10.004 print as 10.00 each and add up to 20.00, where the unrounded sum
        // of 20.008 would print as 20.01.
        r.amount = money::roundCents(q.num(QStringLiteral("AMOUNT")));
        dTotal = money::roundCents(dTotal + r.amount);
        rows << r;
    }
    return true;
}

std::unique_ptr<report::Report> TAllWriteOffsReport::report(const QString &caption) const
{
    auto rpt = std::make_unique<report::Report>(caption);
    rpt->page() = report::PageSetup::a4Portrait().withMargins(10);
    rpt->setExports({report::ExportFormat::Pdf, report::ExportFormat::Text, report::ExportFormat::Csv,
                     report::ExportFormat::Xlsx});

    auto data = std::make_shared<report::ListData>(QStringList{QStringLiteral("CLICODE"), QStringLiteral("FULLNAME"),
                                                               QStringLiteral("INVOICENO"), QStringLiteral("NARRATIVE"),
                                                               QStringLiteral("ENT_DATE"), QStringLiteral("AMOUNT")});
    // The totals per customer are worked out before layout, and the group footer only looks them
    // up by code. The shared pointer is captured by the footer's function, which keeps the table
    // alive after this method returns.
    auto customerTotals = std::make_shared<QHash<QString, double>>();
    for (const WriteOffReportRow &r : rows) {
        data->add({r.cliCode, r.fullName, r.invoiceNo, r.narrative, r.date, r.amount});
        (*customerTotals)[r.cliCode] = money::roundCents(customerTotals->value(r.cliCode) + r.amount);
    }
    rpt->setData(data);

    // A company whose name cannot be found prints with a blank name; the report is still made.
    const QString busName = data::companyName(m_db, iCoyCode).value_or(QString());
    report::Band &pageHeader = rpt->pageHeader(8);
    pageHeader.text(QStringLiteral("Page No:")).at(0, 1);
    pageHeader.computed([](const report::Context &c) { return QString::number(c.pageNumber()); }).at(17, 1);
    pageHeader.text(busName).centreAcross(1).bold();
    pageHeader.text(QStringLiteral("Printed on :")).at(145, 1);
    pageHeader.text(ui::formatDate(QDate::currentDate(), ui::shortDateMask())).rightTo(kAmountRight, 1);

    report::Band &titleBand = rpt->titleBand(17).ruleBottom(report::points(2));
    titleBand.text(headingText()).centreAcross(1).size(12);
    titleBand.text(rangeText()).centreAcross(9);

    report::Band &columns = rpt->columnHeader(7);
    columns.text(QStringLiteral("Date")).at(kDateLeft, 1).bold();
    columns.text(QStringLiteral("Amount")).rightTo(kAmountRight, 1).bold();

    // A new group starts when CLICODE changes from one row to the next, which relies on the order
    // set in rowsSql.
    report::Group &customer = rpt->addGroup(QStringLiteral("CLICODE"));
    report::Band &header = customer.header(7);
    header.field(QStringLiteral("CLICODE")).at(0, 1).bold();
    header.field(QStringLiteral("FULLNAME")).at(30, 1).bold();

    report::Band &line = rpt->detail(5.5);
    line.field(QStringLiteral("INVOICENO")).at(4, 0.5);
    // The box starts at 28 and is 90 wide, so it ends at 118, just short of the date column at
    // 122; widening it means moving kDateLeft as well.
    line.memo(QStringLiteral("NARRATIVE")).box(28, 0.5, 90);
    line.field(QStringLiteral("ENT_DATE"), QStringLiteral("d mmmm yyyy")).at(kDateLeft, 0.5);
    line.field(QStringLiteral("AMOUNT"), kAmountMask).rightTo(kAmountRight, 0.5);

    report::Band &footer = customer.footer(8);
    footer.text(QStringLiteral("Total this client")).at(kDateLeft, 1.5).bold();
    footer.computed([customerTotals](const report::Context &c) { return customerTotals->value(c.str(QStringLiteral("CLICODE"))); },
                    kAmountMask)
        .rightTo(kAmountRight, 1.5)
        .bold();

    report::Band &summary = rpt->summary(10).ruleTop(report::points(2));
    summary.text(QStringLiteral("Total bad debts written off : ")).at(80, 2).bold();
    // Copied to a local so that the function below holds the number itself and not this object,
    // which may be gone or read again by the time the report is drawn.
    const double total = dTotal;
    summary.computed([total](const report::Context &) { return total; }, kAmountMask).rightTo(kAmountRight, 2).bold();
    return rpt;
}
