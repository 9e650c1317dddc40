/*
 * Adds, edits and deletes the credit and debit notes of a supplier charge and keeps the charge's
 * own note totals in step. Each operation is one block under postTogether: it reads the stored
 * rows, refuses what is not allowed, writes the note and then has the totals worked out again.
 * They are summed from the stored notes, not adjusted by a difference, so the note must be written
 * before recomputeNoteTotals runs. A refusal returns before anything is written; a failed write
 * returns the database's error text.
 */
#include "SupplierNotes.h"

#include "platform/db/RowAccess.h"
#include "platform/money/Money.h"

namespace creditors {

using db::deleteRow;
using db::insertRow;
using db::selectRow;
using db::selectRows;
using db::updateRow;

namespace {

const QString kNotes = QStringLiteral("LQNOTES");
constexpr int kDescWidth = 240;

std::optional<QVariantMap> noteRow(const db::Database &db, qint64 recNo)
{
    return selectRow(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM LQNOTES WHERE ROWID = :iRecNo"),
                     {{QStringLiteral("iRecNo"), recNo}});
}

// A value other than 0 locks the note. A null or absent GSTCALC converts to 0 and leaves it open.
bool isLocked(const QVariantMap &note) { return note.value(QStringLiteral("GSTCALC")).toLongLong() != 0; }

// Run by add and edit before they write. The amount must be positive for both kinds of note,
// because CRDR and not the sign tells a credit from a debit.
Outcome checkNote(const NoteInput &input)
{
    if (money::cents(input.amount) <= 0)
        return Outcome::refused(QStringLiteral("The amount must be greater than zero!"));
    if (!money::fitsTheBooks(input.amount) || !money::fitsTheBooks(input.gst))
        return Outcome::refused(money::tooLargeText());
    if (!input.date.isValid())
        return Outcome::refused(QStringLiteral("Please enter the date of the note."));
    return Outcome::done();
}

// The business share of a note follows the business share of the charge it is against.
double businessShare(const QVariantMap &charge, double amount)
{
    const double total = charge.value(QStringLiteral("AMOUNT")).toDouble();
    // A charge of zero has no proportion to follow and would be a division by zero, so the whole
    // amount of the note counts as business.
    if (money::cents(total) == 0)
        return amount;
    // For a charge of 200.00 with a BUSAMT of 150.00, a note of 40.00 gets 40.00 * 150.00 / 200.00
    // = 30.00.
    return money::roundCents(amount * charge.value(QStringLiteral("BUSAMT")).toDouble() / total);
}

// Holds the fields that add and edit both write. The charge's key, supplier and company are not
// among them, so an edit cannot move a note to another charge. Writing GSTCALC as 0 suits an edit
// too, since a locked note has been refused before this is called.
QVariantMap noteValues(const QVariantMap &charge, const NoteInput &input)
{
    const double amount = money::roundCents(input.amount);
    return {{QStringLiteral("CRDR"), input.isCredit ? QStringLiteral("CR") : QStringLiteral("DR")},
            {QStringLiteral("DESC"), input.desc.trimmed().left(kDescWidth)},
            {QStringLiteral("CRDR_DATE"), input.date},
            {QStringLiteral("CRDRAMOUNT"), amount},
            {QStringLiteral("GSTAMT"), money::roundCents(input.gst)},
            {QStringLiteral("BUSAMT"), businessShare(charge, amount)},
            {QStringLiteral("GSTCALC"), 0}};
}

}  // namespace

QString noteLockedForEditMessage() { return QStringLiteral("Cannot edit. G.S.T. has been run."); }
QString noteLockedForDeleteMessage() { return QStringLiteral("Cannot delete note...has been included in G.S.T. imputation!"); }

Outcome addSupplierNote(const db::Database &db, const QString &invSupCoy, const NoteInput &input, qint64 *noteRecNo)
{
    // The charge is read inside the transaction that writes against it (another desktop may
    // have deleted it or changed its shares since the window read it).
    return postTogether(db, [&] {
        const auto charge = readCharge(db, invSupCoy);
        if (!charge)
            return Outcome::refused(QStringLiteral("Cannot find this charge!"));
        if (Outcome checked = checkNote(input); !checked)
            return checked;
        // What ties the note to its charge, supplier and company is copied from the stored charge,
        // not taken from the input.
        QVariantMap note = noteValues(*charge, input);
        note.insert(QStringLiteral("INVCODECOY"), invSupCoy);
        note.insert(QStringLiteral("INVCODLINE"), charge->value(QStringLiteral("INVOICENO")));
        note.insert(QStringLiteral("SUPPCODE"), charge->value(QStringLiteral("SUPPCODE")));
        note.insert(QStringLiteral("SUPPCOY"), charge->value(QStringLiteral("SUPPCOY")));
        note.insert(QStringLiteral("SUPPTYPE"), QStringLiteral("REG"));
        note.insert(QStringLiteral("COYCODE"), charge->value(QStringLiteral("COYCODE")));
        // A supplier's note carries empty customer fields, never nulls: readers tell the two
        // kinds apart by a blank CLICODE or SUPPCODE.
        note.insert(QStringLiteral("CLICODE"), QString());
        note.insert(QStringLiteral("CLIENTCOY"), QString());
        // The second call runs only if the insert succeeded, and a failure of either fails the
        // whole operation, so a note is not reported as done without its totals.
        return insertRow(db, kNotes, note, noteRecNo) && recomputeNoteTotals(db, invSupCoy)
                   ? Outcome::done()
                   : Outcome::failed(db.lastError());
    });
}

Outcome editSupplierNote(const db::Database &db, qint64 noteRecNo, const NoteInput &input)
{
    return postTogether(db, [&] {
        const auto note = noteRow(db, noteRecNo);
        if (!note)
            return Outcome::refused(QStringLiteral("No credits/debits to edit."));
        if (isLocked(*note))
            return Outcome::refused(noteLockedForEditMessage());
        // The charge is found through the key stored on the note. Its shares are read afresh, so
        // the edited note's business share follows the charge as it is now.
        const QString invSupCoy = note->value(QStringLiteral("INVCODECOY")).toString();
        const auto charge = readCharge(db, invSupCoy);
        if (!charge)
            return Outcome::refused(QStringLiteral("Cannot find this charge!"));
        if (Outcome checked = checkNote(input); !checked)
            return checked;
        return updateRow(db, kNotes, noteRecNo, noteValues(*charge, input)) && recomputeNoteTotals(db, invSupCoy)
                   ? Outcome::done()
                   : Outcome::failed(db.lastError());
    });
}

Outcome deleteSupplierNote(const db::Database &db, qint64 noteRecNo)
{
    return postTogether(db, [&] {
        const auto note = noteRow(db, noteRecNo);
        if (!note)
            return Outcome::refused(QStringLiteral("Nothing to delete."));
        if (isLocked(*note))
            return Outcome::refused(noteLockedForDeleteMessage());
        const QString invSupCoy = note->value(QStringLiteral("INVCODECOY")).toString();
        // A note whose charge no longer exists can still be deleted. Without the readCharge test,
        // recomputeNoteTotals would return false for the absent charge and turn the deletion into
        // a failure.
        return deleteRow(db, kNotes, noteRecNo) && (!readCharge(db, invSupCoy) || recomputeNoteTotals(db, invSupCoy))
                   ? Outcome::done()
                   : Outcome::failed(db.lastError());
    });
}

bool recomputeNoteTotals(const db::Database &db, const QString &invSupCoy)
{
    const auto charge = readCharge(db, invSupCoy);
    if (!charge)
        return false;
    QList<QVariantMap> notes;
    // A customer's note may carry the same key (a customer and a supplier of one code, an
    // invoice and a charge of one number); only the supplier's notes count here.
    if (!selectRows(db, QStringLiteral("SELECT CRDR, CRDRAMOUNT FROM LQNOTES WHERE INVCODECOY = :sInvSupCoy "
                                       "AND IFNULL(CLIENTCOY, '') = ''"),
                    {{QStringLiteral("sInvSupCoy"), invSupCoy}}, notes))
        return false;
    double credits = 0.0, debits = 0.0;
    // Credits of 30.00 and 12.50 with a debit of 5.00 give TOTCREDIT 42.50 and TOTDEBIT 5.00. A
    // note whose CRDR is not exactly CR is counted as a debit.
    for (const QVariantMap &note : notes) {
        const double amount = note.value(QStringLiteral("CRDRAMOUNT")).toDouble();
        if (note.value(QStringLiteral("CRDR")).toString() == QLatin1String("CR"))
            credits += amount;
        else
            debits += amount;
    }
    // Rounding removes the small remainders that adding doubles leaves. With no notes this writes
    // 0, 0 and 0, which is how deleting the last note clears the charge.
    return updateRow(db, QStringLiteral("CREDITORS"), charge->value(QStringLiteral("RECNO")).toLongLong(),
                     {{QStringLiteral("TOTCREDIT"), money::roundCents(credits)},
                      {QStringLiteral("TOTDEBIT"), money::roundCents(debits)},
                      {QStringLiteral("HASNOTES"), notes.isEmpty() ? 0 : 1}});
}

}  // namespace creditors
