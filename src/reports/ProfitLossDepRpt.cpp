/*
 * Builds the income statement as a report: prepare() obtains the figures for the period, and
 * layout() supplies the heading lines and column positions they are set in.
 */
#include "ProfitLossDepRpt.h"

reports::StatementLayout TProfitLossDepReport::layout(const reports::IncomeStatement &is)
{
    reports::StatementLayout l;
    l.title = title();
    l.titleLines = {QStringLiteral("Income Statement for :  ") + is.company.busName,
                    reports::betweenDatesText(is.from, is.to)};
    l.columnRights = {130, 160, 190};
    l.codeX = 0;
    l.captionX = 20;
    l.captionRight = 114;
    return l;
}

std::unique_ptr<report::Report> TProfitLossDepReport::prepare(const db::Database &db, const QDate &from,
                                                              const QDate &to, db::Error *error) const
{
    const auto is = reports::incomeStatement(db, iCoyCode, from, to, error);
    // Without figures there is no report; error was passed down to receive the cause.
    if (!is)
        return nullptr;
    return reports::statementReport(layout(*is), is->lines.lines());
}
