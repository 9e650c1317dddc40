#pragma once

// The income statement: the taxable accounts' lines with the unpaid credit sales, the purchases
// still to pay, the period's depreciation and the bad debts, for the whole company (the lines:
// reports::incomeStatement). Created by the profit and loss dialog for one preview or print.

#include "FinancialStatements.h"

#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <QDate>

#include <memory>

class TProfitLossDepReport {
public:
    int iCoyCode = 0;

    static QString title() { return QStringLiteral("Profit and loss"); }
    static reports::StatementLayout layout(const reports::IncomeStatement &is);

    std::unique_ptr<report::Report> prepare(const db::Database &db, const QDate &from, const QDate &to,
                                            db::Error *error = nullptr) const;
};
