#pragma once

// The balance sheet report: assets, liabilities and owner's equity as at the dialog's To date,
// each section with its total and the two grand totals (the lines: reports::balanceSheet).
// Created by the balance sheet dialog for one preview or print.

#include "FinancialStatements.h"

#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <QDate>

#include <memory>

class TBalanceSheetReport {
public:
    int iCoyCode = 0;

    static QString title() { return QStringLiteral("Balance sheet"); }
    static reports::StatementLayout layout(const reports::BalanceSheetStatement &bs);

    std::unique_ptr<report::Report> prepare(const db::Database &db, const QDate &from, const QDate &to,
                                            db::Error *error = nullptr) const;
};
