/*
 * Works out the balances of all held rows in one pass when one is asked for that is not yet known,
 * and keeps them by record number. A kept balance also serves as the starting point for rows
 * loaded later, so the account's figures must be set before the first request.
 */
#include "RunningBalances.h"

#include "platform/db/Table.h"
#include "platform/money/Money.h"

#include <vector>

namespace banking {

namespace {
const QString kAmount = QStringLiteral("AMOUNT");
}

RunningBalances::RunningBalances(const db::Table &table, QObject *parent) : QObject(parent), m_table(table)
{
    // Rows read again may have changed: their balances are worked out again.
    connect(&table, &db::Table::rowsChanged, this, [this] { m_byRow.clear(); });
}

void RunningBalances::setAccount(double openBal, double currBal)
{
    m_openBal = openBal;
    m_currBal = currBal;
    // One balance left from the old figures would become the anchor and carry them into every row
    // worked out next.
    m_byRow.clear();
}

std::optional<double> RunningBalances::at(int index) const
{
    const int n = m_table.loadedCount();
    // Past this check n is at least 1, so amounts[0] and row n - 1 exist.
    if (index < 0 || index >= n)
        return std::nullopt;
    if (const auto known = m_byRow.constFind(m_table.loadedRecNo(index)); known != m_byRow.constEnd())
        return known.value();

    std::vector<double> amounts(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        amounts[size_t(i)] = m_table.loadedValue(i, kAmount).toDouble();
    // The anchor: a held row whose balance is known, else an end of the account.
    int anchor = -1;
    double balance = 0.0;
    for (int i = 0; i < n && anchor < 0; ++i)
        if (const auto known = m_byRow.constFind(m_table.loadedRecNo(i)); known != m_byRow.constEnd()) {
            anchor = i;
            balance = known.value();
        }
    // Tried before the opening balance because it needs no sum over earlier rows.
    if (anchor < 0 && m_table.loadedToEnd()) {
        anchor = n - 1;
        balance = m_currBal;
    } else if (anchor < 0) {
        anchor = 0;
        balance = money::roundCents(m_openBal + (m_table.loadedFromStart() ? 0.0 : m_table.sumBeforeLoaded(kAmount))
                                    + amounts[0]);
    }
    std::vector<double> balances(static_cast<size_t>(n));
    balances[size_t(anchor)] = balance;
    for (int i = anchor + 1; i < n; ++i)
        balances[size_t(i)] = money::roundCents(balances[size_t(i - 1)] + amounts[size_t(i)]);
    // Going up, the lower row's own amount is taken off: 150.00 after a deposit of 50.00 gives
    // 100.00 above it.
    for (int i = anchor - 1; i >= 0; --i)
        balances[size_t(i)] = money::roundCents(balances[size_t(i + 1)] - amounts[size_t(i + 1)]);
    for (int i = 0; i < n; ++i)
        m_byRow.insert(m_table.loadedRecNo(i), balances[size_t(i)]);
    return balances[size_t(index)];
}

}  // namespace banking
