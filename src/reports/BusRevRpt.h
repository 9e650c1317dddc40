#pragma once

// The revenue statement: for the company or one department, every income and expense account
// with lines in the period, the income and expense totals and the net revenue (the lines:
// reports::revenueStatement). Created by the profit and loss dialog for one preview or print.

#include "FinancialStatements.h"

#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <QDate>

#include <memory>

class TBusinessRevenueReport {
public:
    int iCoyCode = 0;
    QString sLinkCode;  // the department's link code; empty for the whole company
    bool bExcludeGst = false;
    bool bTaxableOnly = false;

    static QString title() { return QStringLiteral("Profit and loss"); }
    static reports::StatementLayout layout(const reports::RevenueStatement &rs);

    std::unique_ptr<report::Report> prepare(const db::Database &db, const QDate &from, const QDate &to,
                                            db::Error *error = nullptr) const;
};
