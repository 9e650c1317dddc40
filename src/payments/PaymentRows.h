#pragma once

// The rows a saved payment has beside its header, found again by their keys: the cash-journal
// rows of its lines, the charges and debtor rows its lines pay or refund, and its one bank
// transaction. Shared by the line save (PaymentLinePosting.cpp) and the work on a whole payment
// (PaymentChanges.cpp); every writer here posts within its caller's transaction.

#include "platform/db/Database.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace payments::rows {

// Opens `table` in the order of `tag`, on the rows whose key is `key`.
bool openOn(db::Table &table, const QString &tag, const QVariant &key);

// Posts the row being written; a failure cancels it and keeps the engine's reason.
bool postOrCancel(db::Table &row, db::Error &error);

// A cash-journal row whose GST a finalised return took up. Rows of a payments-basis company are
// written open and marked by the return's finalise; the other bases mark a payment line's row at
// once, so there only the date the finalise writes tells.
bool journalRowSettled(qint64 gstCalc, const QDate &gstDate, const QString &basis);

// A payment line's cash-journal row, found by its search code.
struct JournalRow {
    bool found = false;
    bool income = false;
    qint64 gstCalc = 0;
    QDate gstDate;
};
JournalRow findJournalRow(const db::Database &db, const QString &searchCode);

// Adds `change` to a numeric field of the first row with that key (nothing when none has it).
bool moveAmount(const db::Database &db, const QString &table, const QString &keyField, const QString &key,
                const QString &field, double change, db::Error &error);
// A numeric field of the first row with that key (0 when none has it).
double storedAmount(const db::Database &db, const QString &table, const QString &keyField, const QString &key,
                    const QString &field);

// Marks a charge line "B" (paid by a payment line) or "U" (open for payment again).
bool markChargeLine(const db::Database &db, const QString &invSupCoy, const QString &invSupLine, const QString &status,
                    db::Error &error);

// Deletes the cash-journal rows with this search code (nothing for an empty code).
bool deleteBySearchCode(const db::Database &db, const QString &searchCode, db::Error &error);

// The payment's bank transaction: the row of its account that the payment wrote
// (paymentBankRowFilter(), PaymentHeader.h).
struct BankRowRef {
    bool found = false;
    qint64 recNo = 0;
    bool reconciled = false;
};
BankRowRef findPaymentBankRow(const db::Database &db, const QString &bankLink, qint64 tranNum);
bool deleteBankRow(const db::Database &db, qint64 recNo, db::Error &error);

}  // namespace payments::rows
