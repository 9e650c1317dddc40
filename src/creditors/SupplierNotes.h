#pragma once

// Credit and debit notes of a supplier charge (LQNOTES rows whose INVCODECOY is the charge's
// INVSUPCOY). The charge keeps TOTCREDIT = the sum of its credit notes, TOTDEBIT = the sum of
// its debit notes and HASNOTES = 1 while it has any; each add, edit and delete writes the note
// and the charge together. A note included in a GST return (GSTCALC 1) is locked.

#include "CreditorRecords.h"

#include <QDate>
#include <QString>

namespace creditors {

struct NoteInput {
    bool isCredit = true;  // "CR" credit note, else "DR" debit note
    QDate date;
    double amount = 0.0;   // GST inclusive, above 0 for both kinds
    double gst = 0.0;
    QString desc;
};

Outcome addSupplierNote(const db::Database &db, const QString &invSupCoy, const NoteInput &input,
                        qint64 *noteRecNo = nullptr);
Outcome editSupplierNote(const db::Database &db, qint64 noteRecNo, const NoteInput &input);
Outcome deleteSupplierNote(const db::Database &db, qint64 noteRecNo);

// Sets TOTCREDIT, TOTDEBIT and HASNOTES of the charge from its notes, inside the caller's
// transaction.
bool recomputeNoteTotals(const db::Database &db, const QString &invSupCoy);

// Refusal texts of the notes window.
QString noteLockedForEditMessage();
QString noteLockedForDeleteMessage();

}  // namespace creditors
