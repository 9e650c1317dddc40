/*
 * Turns the revenue figures of a company or department into a printable report. prepare gathers
 * the options and fetches the statement, then layout supplies the titles and column positions.
 */
#include "BusRevRpt.h"

reports::StatementLayout TBusinessRevenueReport::layout(const reports::RevenueStatement &rs)
{
    reports::StatementLayout l;
    l.title = title();
    QString heading = QStringLiteral("Revenue Statement for :  ") + rs.company.busName;
    // The heading names the department only when the statement carries one: company A with
    // department B gives "Revenue Statement for :  A and :  B".
    if (!rs.departmentName.isEmpty())
        heading += QStringLiteral(" and : ") + QLatin1Char(' ') + rs.departmentName;
    l.titleLines = {heading, reports::betweenDatesText(rs.from, rs.to)};
    l.titleRuled = false;
    l.identifier = QStringLiteral("LQBusRevRpt");
    l.columnRights = {130, 160, 190};
    l.codeX = 0;
    l.captionX = 20;
    l.captionRight = 114;
    return l;
}

std::unique_ptr<report::Report> TBusinessRevenueReport::prepare(const db::Database &db, const QDate &from,
                                                                const QDate &to, db::Error *error) const
{
    // The choices are copied from the members at this moment, so the opener sets them before
    // calling prepare.
    reports::RevenueOptions options;
    options.linkCode = sLinkCode;
    options.excludeGst = bExcludeGst;
    options.taxableOnly = bTaxableOnly;
    const auto rs = reports::revenueStatement(db, iCoyCode, from, to, options, error);
    if (!rs)
        return nullptr;
    return reports::statementReport(layout(*rs), rs->lines.lines());
}
