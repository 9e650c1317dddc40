#pragma once

// A company with GST at 15 % on the invoice basis, one department, three ledger accounts (an
// expense account of the business, an expense account 40 % domestic, an income account) and
// two suppliers (ACME registered for GST, BOLT not), for the creditors tests.

#include "AppDatabase.h"

#include <QDate>

namespace tvtest {

class CreditorFixture : public AppDatabase {
public:
    CreditorFixture();

    static constexpr int coy = 1;

    // A charge row as another writer (the order window, a payment) leaves it, without lines.
    qint64 addChargeRow(const QString &suppCode, const QString &invoiceNo, const QDate &dueDate, double amount,
                        const FieldValues &more = {});
    void setGstBasis(const QString &basis, bool enabled = true);
    // The supplier's last transaction number as stored, and a new one to start from.
    QString supTrNo(const QString &suppCode);
    void setSupTrNo(const QString &suppCode, const QString &stored);
};

}  // namespace tvtest
