#pragma once

// Write-offs: the part of an invoice that will not be collected, one row of the write-off
// ledger WRITEOFF each. The invoice's debtor row keeps WROFF = the sum of its write-offs, never
// below 0; adding, changing or deleting a write-off writes the row and moves that total in one
// unit, so a failure leaves neither.
//
// Every check that guards a write runs inside the unit that writes: the customer is the
// company's ("Client code not found."), the invoice is that customer's, and the amount is above
// 0 and no more than the invoice still owes by the shared owing rule (data::amountOwing), with
// the write-off being changed taken back first; so a paid invoice cannot be written off. An
// invoice without a debtor row (not billed) may be written off up to its total, and no debtor
// row changes.
//
// The GST of a write-off is the GST content of its amount at the company's rate, 0 without GST:
// the amount is taken from what the invoice owes, which includes GST whether or not the
// company's prices do.
//
// A write-off included in a GST return (GSTCALC not 0) can be neither changed nor deleted; a
// job write-off (CLIJOBNO not empty, made by the job system) is changed there, never here, but
// may be deleted here.
//
//     debtors::WriteOffInput in{"SMITH", "1005", 100.0, QDate::currentDate(), "Bad debt"};
//     const data::Outcome saved = debtors::addWriteOff(db, 1, in, &recNo);

#include "InvoiceGst.h"

#include "data/Outcome.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace db {
class PagedQuery;
}

namespace debtors {

using Outcome = data::Outcome;

struct WriteOffInput {
    QString cliCode;
    QString invoiceNo;
    double amount = 0.0;
    QDate date;
    QString narrative;
};

Outcome addWriteOff(const db::Database &db, int coyCode, const WriteOffInput &input, qint64 *recNo = nullptr);
// Changes the invoice, amount, date and narrative of a write-off; its customer stays. A
// write-off moved to another invoice leaves the old invoice's total and joins the new one's.
Outcome editWriteOff(const db::Database &db, int coyCode, qint64 recNo, const WriteOffInput &input);
Outcome deleteWriteOff(const db::Database &db, int coyCode, qint64 recNo);

// The list of the write-off window: the company's write-offs in the order they were entered,
// with RECNO, read a page at a time.
void readWriteOffList(db::PagedQuery &list, int coyCode);
// The place of a write-off in that list; -1 when it is not there.
int writeOffPlace(const db::PagedQuery &list, qint64 recNo);

// The company's write-off of that row number, with RECNO.
std::optional<QVariantMap> readWriteOff(const db::Database &db, int coyCode, qint64 recNo);
bool writeOffInGstReturn(const QVariantMap &writeOff);
bool isJobWriteOff(const QVariantMap &writeOff);

// The GST of an amount written off an invoice: the invoice's own GST in proportion (InvoiceGst.h),
// whatever the company's pricing; 0 when the company has no GST.
double writeOffGst(double amount, const std::optional<InvoiceGst> &invoice, bool gstEnabled, double gstPercent);

// What may be written off a customer's invoice: what it still owes (data::amountOwing of its
// debtor row), or its total when it has no debtor row, plus `takenBack` (the write-off being
// changed). Nothing when the company has no such invoice of the customer.
std::optional<double> writeOffRoom(const db::Database &db, int coyCode, const QString &cliCode,
                                   const QString &invoiceNo, double takenBack = 0.0);

// The texts the routine and the window share.
QString writeOffAmountText();       // "Please enter a write amount greater than zero."
QString writeOffTooLargeText();     // "Write off cannot exceed value of amount due. Please change amount."
QString writeOffEditLockedText();   // "Cannot edit this write off. It has been included in a G.S.T. imputation run."
QString writeOffDeleteLockedText(); // "Cannot delete this write off.  GST has been calculated."
QString jobWriteOffText();          // "This is a job write off. ..."
QString clientNotFoundText();       // "Client code not found."
QString invoiceNotFoundText();      // "Invoice not found."

}  // namespace debtors
