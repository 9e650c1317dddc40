/*
 * Reads the trial balance and places its lines on the shared statement page. iCoyCode and
 * dTranCFwd have to be set before prepare() is called.
 */
#include "TrialBalanceRpt.h"

reports::StatementLayout TTrialBalanceReport::layout(const reports::TrialBalanceStatement &tb)
{
    reports::StatementLayout l;
    l.title = title();
    l.titleLines = {QStringLiteral("Trial Balance for :  ") + tb.company.busName,
                    reports::betweenDatesText(tb.from, tb.to)};
    l.columnCaptions = {QString(), QString(), QStringLiteral("Debits"), QStringLiteral("Credits")};
    l.columnRights = {100, 119, 139, 172};
    l.codeX = 0;
    // Plain captions run to 112, past the first column's edge at 100, so a line with an amount in
    // that column needs the narrow look, which stops at 78.
    l.captionX = 20;
    l.captionRight = 112;
    l.narrowCaptionRight = 78;
    return l;
}

std::unique_ptr<report::Report> TTrialBalanceReport::prepare(const db::Database &db, const QDate &from,
                                                             const QDate &to, db::Error *error) const
{
    const auto tb = reports::trialBalance(db, iCoyCode, from, to, dTranCFwd, error);
    if (!tb)
        return nullptr;
    return reports::statementReport(layout(*tb), tb->lines.lines());
}
