/*
 * Builds a report of a company's payments in two steps: readPayments() fills the list of payments
 * and the two sums, then report() lays them out without touching the database. The headers and
 * their lines come from two statements that share one selection and one set of bound values, and
 * the lines are matched to their payments by the header's rowid. The report takes copies of the
 * rows, lines and sums, so it no longer depends on the form once it is built.
 */
#include "LQChqRpt.h"

#include "platform/db/Query.h"
#include "platform/money/Money.h"
#include "platform/ui/Format.h"

#include <QHash>

namespace {

const QString kAmountMask = QStringLiteral("0.00");
const QString kTitleDateMask = QStringLiteral("d mmmm yyyy");

// Right edges of the money columns, mm from the left margin.
constexpr double kAmountRight = 165, kGstRight = 190;

// The payments the report prints: one payment by its number, or a date range of the company's
// (or one supplier's) payments in date order.
QString paymentsWhere(const TChequeReportForm &r)
{
    // A payment number overrides the date range and also the supplier, which is not tested here.
    // Both results end in their ORDER BY list, which linesSql() extends with further sort columns,
    // so nothing may follow that list here.
    if (!r.sChequeNo.trimmed().isEmpty())
        return QStringLiteral("WHERE H.COYCODE = :sCoyCode AND H.TRANNUM = :sChequeNo ORDER BY H.rowid");
    QString where = QStringLiteral("WHERE H.COYCODE = :sCoyCode");
    if (!r.sSupplier.trimmed().isEmpty())
        where += QStringLiteral(" AND H.SUPPLIER = :sSupplier");
    // BETWEEN includes both end dates, and a payment without a date falls outside any range. The
    // rowid settles the order of payments made on the same day.
    return where + QStringLiteral(" AND (H.CHQDATE BETWEEN :StartDate AND :EndDate) ORDER BY H.CHQDATE, H.rowid");
}

// Serves both statements and whichever selection paymentsWhere() chose, so a parameter added there
// needs its value bound here.
void bindPayments(db::Query &q, const TChequeReportForm &r)
{
    q.bind(QStringLiteral("sCoyCode"), r.sCoyCode.trimmed());
    q.bind(QStringLiteral("sChequeNo"), r.sChequeNo.trimmed().toLongLong());
    q.bind(QStringLiteral("sSupplier"), r.sSupplier.trimmed());
    q.bind(QStringLiteral("StartDate"), r.FromDate.isValid() ? r.FromDate : TChequeReportForm::earliestDate());
    q.bind(QStringLiteral("EndDate"), r.ToDate);
}

}  // namespace

QString TChequeReportForm::title() { return QStringLiteral("Cheque report"); }

QDate TChequeReportForm::earliestDate() { return QDate(1899, 1, 1); }

QString TChequeReportForm::paymentsSql() const
{
    // The name is fetched by a subquery with LIMIT 1 instead of a join, so a supplier recorded
    // twice doesn't repeat the payment or count its amount twice, and a payment without a
    // registered supplier still appears, with no name.
    return QStringLiteral("SELECT H.rowid AS HRN, H.TRANNUM, H.CHQDATE, H.SUPPLIER, H.AMOUNT, "
                          "(SELECT S.BUSNAME FROM LQSUPP S WHERE S.SUPPCOY = H.SUPPCOY ORDER BY S.rowid LIMIT 1) "
                          "AS BUSNAME FROM LQCHHDR H ")
           + paymentsWhere(*this);
}

QString TChequeReportForm::linesSql() const
{
    // A payment without lines yields no row here; it is still listed, because the list itself
    // comes from paymentsSql(). The added sort columns put the lines in LINENO order within their
    // payment.
    return QStringLiteral("SELECT H.rowid AS HRN, D.INVOICENO, D.NARRATIVE, D.TOT_AMT, D.GSTAMT "
                          "FROM LQCHHDR H JOIN LQCHQDET D ON D.CHQBNKCOY = H.CHQBNKCOY ")
           + paymentsWhere(*this) + QStringLiteral(", D.LINENO, D.rowid");
}

bool TChequeReportForm::readPayments(const db::Database &db, QString *error)
{
    // List and sums start afresh, so the form can be read again with other settings. After a
    // failure on the lines the payments are already listed but without lines or sums, so the
    // result should be used only when true is returned.
    payments.clear();
    dTotPayments = 0.0;
    dTotGST = 0.0;
    auto failed = [&](const db::Query &q) {
        if (error)
            *error = q.lastError().cause();
        return false;
    };

    db::Query headers(db, paymentsSql());
    bindPayments(headers, *this);
    if (!headers.open())
        return failed(headers);
    // Maps a header's rowid to its position in the list. Positions stay right while the list
    // grows, where pointers to its elements might not.
    QHash<qint64, qsizetype> byRecNo;
    for (headers.first(); !headers.eof(); headers.next()) {
        ChequeReportPayment p;
        p.number = headers.integer(QStringLiteral("TRANNUM"));
        p.date = headers.date(QStringLiteral("CHQDATE"));
        p.supplier = headers.str(QStringLiteral("SUPPLIER")).trimmed();
        p.supplierName = headers.str(QStringLiteral("BUSNAME")).trimmed();
        p.amount = money::roundCents(headers.num(QStringLiteral("AMOUNT")));
        byRecNo.insert(headers.value(QStringLiteral("HRN")).toLongLong(), payments.size());
        payments << p;
    }

    // Without details the sum is taken from the payments' own amounts, and the tax sum stays 0
    // because tax is read from the lines.
    if (!bDisplayDetails) {
        for (const ChequeReportPayment &p : payments)
            dTotPayments = money::roundCents(dTotPayments + p.amount);
        return true;
    }

    // Every line of every payment in one pass, in the payments' order and each payment's line
    // order.
    db::Query lines(db, linesSql());
    bindPayments(lines, *this);
    if (!lines.open())
        return failed(lines);
    for (lines.first(); !lines.eof(); lines.next()) {
        const auto at = byRecNo.constFind(lines.value(QStringLiteral("HRN")).toLongLong());
        // The two statements run one after the other, so a payment stored in between can bring
        // lines whose header was not listed; these are left out of the list and the sums.
        if (at == byRecNo.constEnd())
            continue;
        ChequeReportLine line;
        line.invoiceNo = lines.str(QStringLiteral("INVOICENO")).trimmed();
        line.narrative = lines.str(QStringLiteral("NARRATIVE")).trimmed();
        line.amount = money::roundCents(lines.num(QStringLiteral("TOT_AMT")));
        line.gst = money::roundCents(lines.num(QStringLiteral("GSTAMT")));
        // Rounding after each addition keeps binary fractions from building up: 0.10 + 0.20 is
        // brought back to 0.30. The sum follows the lines, not the header: a payment of 110.00
        // with lines of 60.00 and 40.00 shows 110.00 in its block but adds 100.00 here.
        dTotPayments = money::roundCents(dTotPayments + line.amount);
        dTotGST = money::roundCents(dTotGST + line.gst);
        payments[*at].lines << line;
    }
    return true;
}

std::unique_ptr<report::Report> TChequeReportForm::report(const QString &busName) const
{
    auto rpt = std::make_unique<report::Report>(title());
    rpt->page() = report::PageSetup::a4Portrait().withMargins(10);
    rpt->setExports({report::ExportFormat::Pdf, report::ExportFormat::Csv, report::ExportFormat::Xlsx,
                     report::ExportFormat::Html, report::ExportFormat::Text});
    rpt->setPrintIfEmpty(true);

    report::Band &pageHeader = rpt->pageHeader(7);
    pageHeader.text(QStringLiteral("Print Date : ") + ui::formatDate(QDate::currentDate(), ui::shortDateMask())).at(0, 1);
    // Computed while rendering, since the page number isn't known when the band is set up. The
    // right edge of 190 is the A4 width of 210 mm less the two 10 mm margins.
    pageHeader.computed([](const report::Context &c) { return QStringLiteral("Page : %1").arg(c.pageNumber()); })
        .rightTo(190, 1);

    report::Band &titleBand = rpt->titleBand(17).ruleBottom(0.5);
    titleBand.text(QStringLiteral("Cheques for :  ") + busName).centreAcross(1).size(12).bold();
    QString range;
    // A payment chosen by number gets no range line, as the dates played no part in finding it.
    if (sChequeNo.trimmed().isEmpty())
        range = FromDate.isValid() ? QStringLiteral("Issued between : ") + ui::formatDate(FromDate, kTitleDateMask)
                                         + QStringLiteral("  and ") + ui::formatDate(ToDate, kTitleDateMask)
                                   : QStringLiteral("Issued to : ") + ui::formatDate(ToDate, kTitleDateMask);
    if (!range.isEmpty())
        titleBand.text(range).centreAcross(9);

    auto rows = std::make_shared<report::ListData>(QStringList{QStringLiteral("TRANNUM"), QStringLiteral("CHQDATE"),
                                                               QStringLiteral("SUPPNAME"), QStringLiteral("SUPPLIER"),
                                                               QStringLiteral("AMOUNT")});
    // Runs parallel to the rows: entry i holds the lines of row i, so both must be filled in the
    // same loop and order. It is shared because the callback below still needs it after this
    // function has returned.
    auto lines = std::make_shared<std::vector<QList<ChequeReportLine>>>();
    for (const ChequeReportPayment &p : payments) {
        // The fixed text depends on SUPPLIER being empty, not on a missing name. A miscellaneous
        // payee with a typed name therefore leaves this field blank and shows that name in the
        // field beside it.
        rows->add({p.number, p.date,
                   p.supplier.isEmpty() ? QStringLiteral("Miscellaneous supplier, or none.") : p.supplierName,
                   p.supplier, p.amount});
        lines->push_back(p.lines);
    }
    rpt->setData(rows);

    report::Band &block = rpt->detail(13).ruleTop();
    block.text(QStringLiteral("Number: ")).at(0, 1.5).bold();
    block.field(QStringLiteral("TRANNUM")).at(16, 1.5);
    block.text(QStringLiteral(" Date :")).at(50, 1.5).bold();
    block.field(QStringLiteral("CHQDATE"), ui::shortDateMask()).at(63, 1.5);
    block.text(QStringLiteral("Total :")).at(150, 1.5).bold();
    block.field(QStringLiteral("AMOUNT"), kAmountMask).rightTo(kGstRight, 1.5);
    block.text(QStringLiteral("Supplier  :")).at(0, 7).bold();
    block.field(QStringLiteral("SUPPNAME")).box(20, 7, 88);
    block.field(QStringLiteral("SUPPLIER")).box(110, 7, 80);

    if (bDisplayDetails) {
        report::SubDetail &details = rpt->addSubDetail([lines](const report::Context &master) -> report::Data {
            auto out = std::make_shared<report::ListData>(QStringList{QStringLiteral("INVOICENO"),
                                                                      QStringLiteral("NARRATIVE"), QStringLiteral("TOT_AMT"),
                                                                      QStringLiteral("GSTAMT")});
            const int at = master.row().index();
            // A row index outside the list gives an empty set of lines instead of a read past the
            // end.
            if (at >= 0 && size_t(at) < lines->size())
                for (const ChequeReportLine &line : (*lines)[size_t(at)])
                    out->add({line.invoiceNo, line.narrative, line.amount, line.gst});
            return out;
        });
        report::Band &headings = details.header(6);
        headings.text(QStringLiteral("Invoice No.")).at(8, 1).bold().size(9);
        headings.text(QStringLiteral("Narrative")).at(45, 1).bold().size(9);
        headings.text(QStringLiteral("Amount ")).rightTo(kAmountRight, 1).bold().size(9);
        headings.text(QStringLiteral("Tax")).rightTo(kGstRight, 1).bold().size(9);
        report::Band &line = details.detail(5);
        line.field(QStringLiteral("INVOICENO")).box(8, 0.5, 35).size(9);
        line.field(QStringLiteral("NARRATIVE")).box(45, 0.5, 98).size(9);
        line.field(QStringLiteral("TOT_AMT"), kAmountMask).rightTo(kAmountRight, 0.5).size(9);
        line.field(QStringLiteral("GSTAMT"), kAmountMask).rightTo(kGstRight, 0.5).size(9);
    }

    report::Band &summary = rpt->summary(10).ruleTop(0.5);
    summary.text(QStringLiteral("Total Paid : ")).at(100, 2).bold();
    // Copied into locals so that the callbacks hold the values themselves and not the form, which
    // may be gone or read again by the time the report is rendered.
    const double total = dTotPayments, gst = dTotGST;
    summary.computed([total](const report::Context &) { return total; }, kAmountMask).rightTo(kAmountRight, 2).bold();
    summary.computed([gst](const report::Context &) { return gst; }, kAmountMask).rightTo(kGstRight, 2).bold();
    return rpt;
}
