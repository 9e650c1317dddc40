#pragma once

// Suppliers of a company (LQSUPP): the routines behind supplier maintenance. A supplier's code
// is unique within its company by exact match and names it in every other table (charges,
// payments, refunds, notes, stock orders), so a supplier that appears there keeps its code and
// cannot be deleted.

#include "CreditorRecords.h"

#include <QString>

namespace creditors {

struct SupplierInput {
    QString suppCode;
    QString busName;
    QString fullName;
    bool gstReg = false;
    QString email;
    QString postAddr1, postAddr2, postAddr3;
    QString postCode;
};

Outcome addSupplier(const db::Database &db, int coyNo, const SupplierInput &input, qint64 *recNo = nullptr);
Outcome editSupplier(const db::Database &db, qint64 recNo, const SupplierInput &input);
Outcome deleteSupplier(const db::Database &db, qint64 recNo);

// Whether any charge, payment, refund, note or stock order of the company names the supplier.
bool supplierInUse(const db::Database &db, int coyNo, const QString &suppCode);

}  // namespace creditors
