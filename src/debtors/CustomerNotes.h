#pragma once

// Credit and debit notes of a customer invoice: rows of the notes table LQNOTES, which the
// supplier notes share. A customer's note carries the invoice's key (the debtor row's
// INVCLILNK) in INVCODECOY and the customer's key in CLIENTCOY; a supplier's note carries the
// charge's key and an empty CLIENTCOY, so the two kinds are kept apart by their keys even where
// a supplier and a customer share a code and a number.
//
// The invoice's debtor row keeps TOTCREDIT = the sum of its credit notes and TOTDEBIT = the sum
// of its debit notes. Adding, changing or deleting a note writes the note and moves the total
// in one unit, with the note as stored read inside it (another desktop may have changed it), so
// a failure leaves neither and saving again never counts a note twice. A note included in a GST
// return (GSTCALC not 0) can be neither changed nor deleted.
//
//     debtors::NoteInvoice invoice{data::invoiceKey("1005", "SMITH", 1), "SMITH", "1005"};
//     debtors::CustomerNoteInput note{true, QDate::currentDate(), 115.0, 15.0, "Returned goods"};
//     const data::Outcome saved = debtors::addCustomerNote(db, 1, invoice, note, &noteRecNo);

#include "data/Outcome.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace db {
class Query;
}

namespace debtors {

using Outcome = data::Outcome;

// The invoice a note is against.
struct NoteInvoice {
    QString invCliCoy;  // the debtor row's INVCLILNK
    QString cliCode;
    QString invoiceNo;
};

struct CustomerNoteInput {
    bool isCredit = true;  // "CR" credit note, else "DR" debit note
    QDate date;
    double amount = 0.0;   // GST inclusive, above 0 for both kinds
    double gst = 0.0;
    QString desc;
};

Outcome addCustomerNote(const db::Database &db, int coyCode, const NoteInvoice &invoice, const CustomerNoteInput &input,
                        qint64 *noteRecNo = nullptr);
Outcome editCustomerNote(const db::Database &db, int coyCode, qint64 noteRecNo, const CustomerNoteInput &input);
Outcome deleteCustomerNote(const db::Database &db, int coyCode, qint64 noteRecNo);

// The notes of a customer invoice in the order they were added, with RECNO: the list of the
// notes dialog. Opens `notes`; false with its error when the read fails.
bool readCustomerNotes(db::Query &notes, int coyCode, const QString &invCliCoy, const QString &cliCode);

// A customer's note of the company by its row number.
std::optional<QVariantMap> readCustomerNote(const db::Database &db, int coyCode, qint64 noteRecNo);

bool isCreditNote(const QString &crDr);

// "Could not find a debtors record for this invoice."
QString noDebtorRowText();

}  // namespace debtors
