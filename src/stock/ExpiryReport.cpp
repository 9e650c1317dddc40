/*
 * Collects a company's order lines whose batch expires within a range of dates and lays them out
 * as a printable report. The company and both dates must be set before open(), which copies the
 * rows into a list; report() then builds the pages around that same shared list. The title reads
 * the two dates again, so changing them between the calls would make it disagree with the lines.
 */
#include "ExpiryReport.h"

#include "platform/db/Query.h"
#include "platform/report/Data.h"
#include "platform/ui/Format.h"

TExpiryReport::TExpiryReport() = default;

TExpiryReport::~TExpiryReport() = default;

bool TExpiryReport::open(const db::Database &db)
{
    // Expiry dates carry no time: the range runs from the first day to the last, both whole.
    db::Query lines(db, QStringLiteral("SELECT ORDNUM, BATCHID, EXPDATE, STOCKNO FROM ORDDETAIL "
                                       "WHERE COYCODE = :iCoyCode AND (EXPDATE BETWEEN :dtStart AND :dtStop) "
                                       "ORDER BY EXPDATE, ORDNUM"));
    lines.bind(QStringLiteral("iCoyCode"), iCoyCode);
    // A line whose EXPDATE is NULL never satisfies BETWEEN and is left out.
    lines.bind(QStringLiteral("dtStart"), dtStart.date());
    lines.bind(QStringLiteral("dtStop"), dtStop.date());
    // A new list for each call, so opening again does not add to earlier lines or disturb a report
    // already built on them. The values added below must follow this order of columns.
    m_lines = std::make_shared<report::ListData>(QStringList{"ORDNUM", "BATCHID", "EXPDATE", "STOCKNO"});
    if (!lines.open()) {
        m_error = lines.lastError().cause();
        return false;
    }
    for (lines.first(); !lines.eof(); lines.next())
        m_lines->add({lines.str(QStringLiteral("ORDNUM")).trimmed(), lines.str(QStringLiteral("BATCHID")).trimmed(),
                      lines.date(QStringLiteral("EXPDATE")), lines.str(QStringLiteral("STOCKNO")).trimmed()});
    return true;
}

std::unique_ptr<report::Report> TExpiryReport::report() const
{
    auto rpt = std::make_unique<report::Report>(caption);
    rpt->page() = report::PageSetup::a4Portrait().withMargins(10);
    // Without an earlier open() there is no list yet, and an empty one stands in for it.
    rpt->setData(m_lines ? report::Data(m_lines) : report::Data(std::make_shared<report::ListData>(QStringList{})));
    rpt->setExports(report::allExportFormats());
    // A range without expiring batches still gives a page with its title.
    rpt->setPrintIfEmpty(true);
    rpt->titleBand(12)
        .text(QStringLiteral("Batches expiring between ") + ui::formatDate(dtStart.date(), ui::shortDateMask())
              + QStringLiteral(" and ") + QStringLiteral(" ") + ui::formatDate(dtStop.date(), ui::shortDateMask()))
        .centreAcross(3)
        .size(12)
        .bold();
    report::Band &heads = rpt->columnHeader(7).ruleBottom();
    heads.text(QStringLiteral("Order #")).at(0, 1).bold();
    heads.text(QStringLiteral("Batch No.")).at(40, 1).bold();
    heads.text(QStringLiteral("Expires on")).at(90, 1).bold();
    heads.text(QStringLiteral("Stock Code")).at(135, 1).bold();
    // The left edges 0, 40, 90 and 135 repeat those of the headings, so a column has to be moved
    // in both places.
    report::Band &line = rpt->detail(5);
    line.field(QStringLiteral("ORDNUM")).box(0, 0.5, 38);
    line.field(QStringLiteral("BATCHID")).box(40, 0.5, 48);
    line.field(QStringLiteral("EXPDATE"), QStringLiteral("dd mmmm yyyy")).box(90, 0.5, 43);
    line.field(QStringLiteral("STOCKNO")).box(135, 0.5, 55);
    rpt->pageFooter(8).computed([](const report::Context &c) { return QStringLiteral("Page # %1").arg(c.pageNumber()); })
        .rightTo(190, 2);
    return rpt;
}
