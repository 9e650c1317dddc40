/*
 * Turns a company's balance sheet figures into a printable report. prepare fetches the statement,
 * layout derives titles and column positions from it, and reports::statementReport joins both.
 */
#include "BalanceSheetRpt.h"

#include "platform/ui/Format.h"

reports::StatementLayout TBalanceSheetReport::layout(const reports::BalanceSheetStatement &bs)
{
    reports::StatementLayout l;
    l.title = title();
    // Just the To date is printed, although prepare passes both dates on for the figures.
    l.titleLines = {QStringLiteral("Balance sheet for  ") + bs.company.busName,
                    QStringLiteral("As at :  ") + ui::formatDate(bs.to, ui::shortDateMask())};
    l.titleCentred = false;
    l.secondTitleSize = 12;
    l.columnRights = {108, 140, 160, 188};
    l.codeX = 0;
    l.captionX = 20;
    l.captionRight = 118;
    l.narrowCaptionRight = 86;
    return l;
}

std::unique_ptr<report::Report> TBalanceSheetReport::prepare(const db::Database &db, const QDate &from,
                                                             const QDate &to, db::Error *error) const
{
    // Without a statement the result is null; error goes straight through to this call.
    const auto bs = reports::balanceSheet(db, iCoyCode, from, to, error);
    if (!bs)
        return nullptr;
    return reports::statementReport(layout(*bs), bs->lines.lines());
}
