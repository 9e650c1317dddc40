#pragma once

// The running balance beside each row of one bank account's transactions that a list holds
// (a cursor on LQBNKTR in date order, ranged on the account), found without summing the
// account: when the rows held reach the account's last row, that row's balance is the account's
// kept balance (CURRBAL); when they reach its first, that row's balance is the opening balance
// (OPENBAL) plus its amount; otherwise the total of the rows before them is read once. Every
// other row's balance follows from its neighbour's, so a page read above or below the held rows
// costs only its own rows.

#include <QHash>
#include <QObject>

#include <optional>

namespace db {
class Table;
}

namespace banking {

class RunningBalances : public QObject {
    Q_OBJECT
public:
    explicit RunningBalances(const db::Table &table, QObject *parent = nullptr);

    // The account's opening and kept balances; forgets every balance worked out.
    void setAccount(double openBal, double currBal);

    // The balance after the held row at `index`; none for an index outside the rows held.
    std::optional<double> at(int index) const;

private:
    const db::Table &m_table;
    double m_openBal = 0.0;
    double m_currBal = 0.0;
    mutable QHash<qint64, double> m_byRow;
};

}  // namespace banking
