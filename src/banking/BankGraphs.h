#pragma once

// The figures of the main window's three graphs:
// - "Display": each bank account of the company with its current balance;
// - "Trans source": the company's bank transactions in a date range, totalled by their source;
// - "Ledger trans": the company's cash-journal amounts in a date range, totalled per ledger
//   account, income and expense apart.

#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace banking {

struct GraphBar {
    QString label;
    double value = 0.0;
};

QList<GraphBar> accountBalances(const db::Database &db, int coyCode);
QList<GraphBar> totalsBySource(const db::Database &db, int coyCode, const QDate &from, const QDate &to);

struct LedgerTotals {
    QList<GraphBar> income;
    QList<GraphBar> expense;
};
LedgerTotals ledgerTotals(const db::Database &db, int coyCode, const QDate &from, const QDate &to);

}  // namespace banking
