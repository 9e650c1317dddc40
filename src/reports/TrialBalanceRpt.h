#pragma once

// The trial balance report: the company's figures for the trial balance dialog's period in two
// columns, "Debits" and "Credits", each with its total under "Balances" (the lines:
// reports::trialBalance). Created by the dialog for one preview or print.

#include "FinancialStatements.h"

#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <QDate>

#include <memory>

class TTrialBalanceReport {
public:
    int iCoyCode = 0;
    double dTranCFwd = 0.0;  // the profit carried forward into the period

    static QString title() { return QStringLiteral("Trial balance"); }
    static reports::StatementLayout layout(const reports::TrialBalanceStatement &tb);

    // The statement for the dates laid out; nothing, with `error`, when the books cannot be read.
    std::unique_ptr<report::Report> prepare(const db::Database &db, const QDate &from, const QDate &to,
                                            db::Error *error = nullptr) const;
};
