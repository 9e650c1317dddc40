/*
 * Posts credit and debit notes against customer invoices and keeps the totals on the invoice's
 * debtor row in step with them. Adding, editing and deleting share one path inside postTogether():
 * refuse what may not be done, find the debtor row, move its totals by the difference the note
 * makes, then write the note. Editing and deleting take that difference from the note as stored,
 * not from anything the caller remembers. The refusals come before the first write, so a refused
 * call has changed nothing.
 */
#include "CustomerNotes.h"

#include "creditors/SupplierNotes.h"
#include "data/CompanyKeys.h"
#include "data/CustomerKeys.h"
#include "data/UnitOfWork.h"
#include "platform/db/Query.h"
#include "platform/db/RowAccess.h"
#include "platform/money/Money.h"

namespace debtors {

using data::postTogether;
using db::deleteRow;
using db::insertRow;
using db::selectRow;
using db::updateRow;

namespace {

const QString kNotes = QStringLiteral("LQNOTES");
constexpr int kDescWidth = 240;

// The statement reader selects notes by these same two codes, so a note stored with another code
// would drop out of the customer's balance.
QString crDrCode(bool isCredit) { return isCredit ? QStringLiteral("CR") : QStringLiteral("DR"); }

// A GSTCALC that is null or absent reads as 0 and leaves the note open to change.
bool isLocked(const QVariantMap &note) { return note.value(QStringLiteral("GSTCALC")).toLongLong() != 0; }

// The amount is tested in cents, so one such as 0.004 is refused as zero. It stays positive for
// both kinds because the kind, not the sign, decides which total it moves.
Outcome checkNote(const CustomerNoteInput &input)
{
    if (money::cents(input.amount) <= 0)
        return Outcome::refused(QStringLiteral("The amount must be greater than zero!"), 1);
    if (!money::fitsTheBooks(input.amount) || !money::fitsTheBooks(input.gst))
        return Outcome::refused(money::tooLargeText());
    if (!input.date.isValid())
        return Outcome::refused(QStringLiteral("Please enter the date of the note."));
    return Outcome::done();
}

std::optional<QVariantMap> debtorRow(const db::Database &db, int coyCode, const QString &invCliCoy)
{
    // The unary plus keeps SQLite from using an index on COYCODE, which leaves INVCLILNK to drive
    // the search. Should several rows share the key, the lowest ROWID is taken, so adding, editing
    // and deleting reach the same row.
    return selectRow(db, QStringLiteral("SELECT ROWID AS RECNO, TOTCREDIT, TOTDEBIT FROM DEBTORS "
                                        "WHERE INVCLILNK = :sKey AND +COYCODE = :sCoyCode ORDER BY ROWID LIMIT 1"),
                     {{QStringLiteral("sKey"), invCliCoy.trimmed()}, {QStringLiteral("sCoyCode"), data::companyText(coyCode)}});
}

// Moves the credit and debit totals of a debtor row by the amounts given, to the cent.
bool moveTotals(const db::Database &db, const QVariantMap &debtor, double credit, double debit)
{
    // Works from the totals in the row passed in, so that row must have been read in the same
    // unit; an older copy would overwrite another desktop's change. A stored 100.00 moved by
    // -20.00 is written as 80.00.
    const auto total = [&](const char *field, double delta) {
        return money::roundCents(debtor.value(QLatin1String(field)).toDouble() + delta);
    };
    return updateRow(db, QStringLiteral("DEBTORS"), debtor.value(QStringLiteral("RECNO")).toLongLong(),
                     {{QStringLiteral("TOTCREDIT"), total("TOTCREDIT", credit)},
                      {QStringLiteral("TOTDEBIT"), total("TOTDEBIT", debit)}});
}

// The amount a note counts in the credit total and in the debit total.
struct Counted {
    // One of the two is zero for any note, which lets a change of kind be handled as a plain
    // subtraction of two of these.
    double credit = 0.0;
    double debit = 0.0;
};
Counted countedOf(bool isCredit, double amount) { return isCredit ? Counted{amount, 0.0} : Counted{0.0, amount}; }
Counted countedOf(const QVariantMap &note)
{
    // A stored kind other than CR counts as a debit.
    return countedOf(isCreditNote(note.value(QStringLiteral("CRDR")).toString()),
                     money::roundCents(note.value(QStringLiteral("CRDRAMOUNT")).toDouble()));
}

// Holds just the fields a user may change. The invoice, customer and company keys are left to
// addCustomerNote(), so an edit cannot move a note to another invoice.
QVariantMap noteValues(const CustomerNoteInput &input)
{
    return {{QStringLiteral("CRDR"), crDrCode(input.isCredit)},
            {QStringLiteral("DESC"), input.desc.trimmed().left(kDescWidth)},
            {QStringLiteral("CRDR_DATE"), input.date},
            {QStringLiteral("CRDRAMOUNT"), money::roundCents(input.amount)},
            {QStringLiteral("GSTAMT"), money::roundCents(input.gst)},
            {QStringLiteral("GSTCALC"), 0}};
}

Outcome failed(const db::Database &db) { return Outcome::failed(db.lastError()); }

}  // namespace

// Surrounding blanks are ignored but case is not: "CR " is a credit note, "cr" is not.
bool isCreditNote(const QString &crDr) { return crDr.trimmed() == QLatin1String("CR"); }

QString noDebtorRowText() { return QStringLiteral("Could not find a debtors record for this invoice."); }

Outcome addCustomerNote(const db::Database &db, int coyCode, const NoteInvoice &invoice, const CustomerNoteInput &input,
                        qint64 *noteRecNo)
{
    return postTogether(db, [&] {
        if (Outcome checked = checkNote(input); !checked)
            return checked;
        // Without a debtor row there is no total to carry the note, so it is refused rather than
        // stored uncounted.
        const auto debtor = debtorRow(db, coyCode, invoice.invCliCoy);
        if (!debtor)
            return Outcome::refused(noDebtorRowText(), 1);
        QVariantMap note = noteValues(input);
        note.insert(QStringLiteral("INVCODECOY"), invoice.invCliCoy.trimmed());
        note.insert(QStringLiteral("CLICODE"), invoice.cliCode.trimmed());
        note.insert(QStringLiteral("COYCODE"), data::companyText(coyCode));
        // readCustomerNote() accepts only rows with this key filled; left empty, the note could be
        // neither edited nor deleted here.
        note.insert(QStringLiteral("CLIENTCOY"), data::customerKey(invoice.cliCode, coyCode));
        note.insert(QStringLiteral("INVCODLINE"), invoice.invoiceNo.trimmed());
        // A customer's note leaves the supplier fields empty, never null.
        for (const char *empty : {"SUPPCODE", "SUPPCOY", "SUPPTYPE", "CLIJOBNO", "CLIJOBLNK"})
            note.insert(QLatin1String(empty), QString());
        // Rounded just as noteValues() rounds the stored amount, so a later edit or deletion takes
        // off exactly what is added now.
        const Counted counted = countedOf(input.isCredit, money::roundCents(input.amount));
        qint64 recNo = 0;
        // The insert is tried only if the totals were moved, and a failure of either returns a
        // failed outcome from the unit.
        if (!moveTotals(db, *debtor, counted.credit, counted.debit) || !insertRow(db, kNotes, note, &recNo))
            return failed(db);
        if (noteRecNo)
            *noteRecNo = recNo;
        return Outcome::done(recNo);
    });
}

Outcome editCustomerNote(const db::Database &db, int coyCode, qint64 noteRecNo, const CustomerNoteInput &input)
{
    return postTogether(db, [&] {
        const auto note = readCustomerNote(db, coyCode, noteRecNo);
        if (!note)
            return Outcome::refused(QStringLiteral("No credits/debits to edit."), 1);
        if (isLocked(*note))
            return Outcome::refused(creditors::noteLockedForEditMessage(), 1);
        if (Outcome checked = checkNote(input); !checked)
            return checked;
        // The debtor row is found through the key stored on the note, so the caller need not name
        // the invoice.
        const auto debtor = debtorRow(db, coyCode, note->value(QStringLiteral("INVCODECOY")).toString());
        if (!debtor)
            return Outcome::refused(noDebtorRowText(), 1);
        // The note's stored amount leaves the total of its stored kind, the new amount goes to
        // the total of the kind it is now.
        const Counted before = countedOf(*note);
        const Counted after = countedOf(input.isCredit, money::roundCents(input.amount));
        // A credit of 115.00 changed to a debit of 40.00 moves TOTCREDIT by -115.00 and TOTDEBIT
        // by +40.00; a credit of 115.00 changed to 100.00 moves TOTCREDIT by -15.00 alone.
        if (!moveTotals(db, *debtor, after.credit - before.credit, after.debit - before.debit)
            || !updateRow(db, kNotes, noteRecNo, noteValues(input)))
            return failed(db);
        return Outcome::done(noteRecNo);
    });
}

Outcome deleteCustomerNote(const db::Database &db, int coyCode, qint64 noteRecNo)
{
    return postTogether(db, [&] {
        const auto note = readCustomerNote(db, coyCode, noteRecNo);
        // A note already deleted elsewhere ends here, before its amount could be taken off the
        // totals a second time.
        if (!note)
            return Outcome::refused(QStringLiteral("Nothing to delete."));
        if (isLocked(*note))
            return Outcome::refused(creditors::noteLockedForDeleteMessage(), 1);
        // A note whose invoice has gone with its debtor row has no total left to keep.
        if (const auto debtor = debtorRow(db, coyCode, note->value(QStringLiteral("INVCODECOY")).toString())) {
            // The stored amount is negated: deleting a debit note of 40.00 moves TOTDEBIT by
            // -40.00 and leaves TOTCREDIT as it was.
            const Counted counted = countedOf(*note);
            if (!moveTotals(db, *debtor, -counted.credit, -counted.debit))
                return failed(db);
        }
        return deleteRow(db, kNotes, noteRecNo) ? Outcome::done() : failed(db);
    });
}

bool readCustomerNotes(db::Query &notes, int coyCode, const QString &invCliCoy, const QString &cliCode)
{
    // ROWID is selected by name because an asterisk does not bring SQLite's implicit row number;
    // edit and delete need it as RECNO.
    notes.setSql(QStringLiteral("SELECT ROWID AS RECNO, * FROM LQNOTES WHERE INVCODECOY = :sInvCliCoy "
                                "AND CLIENTCOY = :sClientCoy ORDER BY ROWID"));
    // The caller's query may have been opened before for another invoice, so its old bindings go
    // first.
    notes.clearBindings();
    notes.bind(QStringLiteral("sInvCliCoy"), invCliCoy.trimmed());
    notes.bind(QStringLiteral("sClientCoy"), data::customerKey(cliCode, coyCode));
    return notes.open();
}

std::optional<QVariantMap> readCustomerNote(const db::Database &db, int coyCode, qint64 noteRecNo)
{
    // A supplier's note (empty CLIENTCOY) or another company's is none of this.
    return selectRow(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM LQNOTES WHERE ROWID = :iRecNo "
                                        "AND COYCODE = :sCoyCode AND CLIENTCOY <> ''"),
                     {{QStringLiteral("iRecNo"), noteRecNo}, {QStringLiteral("sCoyCode"), data::companyText(coyCode)}});
}

}  // namespace debtors
