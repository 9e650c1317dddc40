#pragma once

// Keys and codes of the debtors tables: the receipts journal TRANJOU and the ageing work table
// WOBDEBT.
//
//     REF of a customer receipt   payer code "-" account code "-" invoice number "-" n   SMITH-200-1005-42
//
// The parts of a receipt's REF are joined as they were entered, without trimming, and n is the
// customer's receipt number (CLIENTS.PAYREF + 1 when the receipt took it). REF is also the
// SRCHCODE of the receipt's cash-journal line, which is how each side finds the other. A
// supplier refund's REF is CreditorKeys.h's.
//
// An ageing run (aged debtors, aged creditors) writes its rows to WOBDEBT under a run key of its
// own, the company number "-" a random number, and empties them afterwards.

#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace data {

QString receiptRef(const QString &payerCode, const QString &acctCode, const QString &invoiceNo, qint64 receiptNo);

// The receipt number a REF ends with; 0 when its last part is not a whole number above 0.
qint64 receiptNumberOfRef(const QString &ref);

// PAYEE of a customer receipt and of a supplier refund. Any other value, an empty one too, is
// read as a supplier refund by the receipts windows.
inline const QString kCustomerPayee = QStringLiteral("C");
inline const QString kSupplierPayee = QStringLiteral("S");

// The pay method of a credit note drawn down as payment; written only by the point-of-sale
// product that shares the data folder.
inline const QString kCreditRedemption = QStringLiteral("CRDD");

// The pay methods the receipts windows list, in list order (positions 0 to 8), and the entries
// they show for them; the last is the credit redemption.
QStringList receiptPayMethodCodes();
QStringList receiptPayMethodNames();
// The list position of a stored code; -1 for a code the list does not hold ("EFTPOS", "AP").
int receiptPayMethodPosition(const QString &code);

// A fresh run key for the company, one that no row of the work table holds: the company number
// "-" a random number from 0 to 3,098,900.
QString newAgeingRunKey(const db::Database &db, int coyCode);

// Empties the work table after a run's report: every row when this program can have the
// database to itself, else the rows of this run only, so that another desktop's run is never
// touched.
bool emptyAgeingRun(db::Database &db, const QString &runKey);

}  // namespace data
