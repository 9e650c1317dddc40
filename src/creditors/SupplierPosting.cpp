/*
 * Adds, edits and deletes the suppliers of a company and decides when other records tie a supplier
 * down. Each change makes its tests and its write in one block under postTogether, so the tests
 * see the rows as they are when the change is written. Add and edit share the code check and the
 * list of stored fields. Edit and delete take the company and the present code from the stored row
 * and ask supplierInUse about that code.
 */
#include "SupplierPosting.h"

#include "data/CreditorKeys.h"
#include "platform/db/RowAccess.h"

namespace creditors {

using db::deleteRow;
using db::insertRow;
using db::selectRow;
using db::updateRow;

namespace {

constexpr int kCodeWidth = 10;

std::optional<QVariantMap> supplierRow(const db::Database &db, qint64 recNo)
{
    return selectRow(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM LQSUPP WHERE ROWID = :iRecNo"),
                     {{QStringLiteral("iRecNo"), recNo}});
}

// Ends both refusals, for a changed code and for a deletion. The list of words goes with the
// tables searched in supplierInUse, so the two must change together.
QString inUseText() { return QStringLiteral("charges, payments, refunds, notes or stock orders."); }

// Expects a code that is already trimmed. ownRecNo is the row being edited, or 0 for a new
// supplier, which has no row of its own yet.
Outcome checkCode(const db::Database &db, int coyNo, const QString &code, qint64 ownRecNo)
{
    if (code.isEmpty())
        return Outcome::refused(QStringLiteral("Please enter a supplier code."));
    // The message states the limit as text, so it has to change along with kCodeWidth.
    if (code.size() > kCodeWidth)
        return Outcome::refused(QStringLiteral("A supplier code has at most 10 characters."));
    const Supplier other = findSupplier(db, coyNo, code);
    // An edit that keeps its code finds its own row, which is no clash: editing row 12 passes if
    // the code is found on row 12 and is refused if it is found on row 15.
    if (other.found && other.recNo != ownRecNo)
        return Outcome::refused(QStringLiteral("This supplier code is already in use."));
    return Outcome::done();
}

// SUPPCOY is built again from company and code at each save, so it follows a changed code. SUPTRNO
// is not included, so an edit leaves the supplier's transaction counter as it stands.
QVariantMap supplierValues(int coyNo, const QString &code, const SupplierInput &input)
{
    return {{QStringLiteral("COYNO"), coyNo},
            {QStringLiteral("SUPPCODE"), code},
            {QStringLiteral("SUPPCOY"), data::suppCoyKey(coyNo, code)},
            {QStringLiteral("BUSNAME"), input.busName.trimmed()},
            {QStringLiteral("FULLNAME"), input.fullName.trimmed()},
            {QStringLiteral("GSTREG"), input.gstReg ? 1 : 0},
            {QStringLiteral("EMAIL"), input.email.trimmed()},
            {QStringLiteral("POST_ADDR1"), input.postAddr1.trimmed()},
            {QStringLiteral("POST_ADDR2"), input.postAddr2.trimmed()},
            {QStringLiteral("POST_ADDR3"), input.postAddr3.trimmed()},
            {QStringLiteral("POSTCODE"), input.postCode.trimmed()}};
}

}  // namespace

bool supplierInUse(const db::Database &db, int coyNo, const QString &suppCode)
{
    const QString code = suppCode.trimmed();
    const QVariantMap params{{QStringLiteral("sCoyCode"), QString::number(coyNo)},
                             {QStringLiteral("sSuppCode"), code},
                             {QStringLiteral("sSuppCoy"), data::suppCoyKey(coyNo, code)}};
    // Some tables name a supplier by its code and others by the joined SUPPCOY key, so both are
    // supplied. A further table that names suppliers needs a statement here, or a supplier used
    // only there could be renamed or deleted.
    const QStringList uses{
        QStringLiteral("SELECT 1 FROM CREDITORS WHERE COYCODE = :sCoyCode AND SUPPCODE = :sSuppCode"),
        QStringLiteral("SELECT 1 FROM LQCHHDR WHERE COYCODE = :sCoyCode AND SUPPCOY = :sSuppCoy"),
        QStringLiteral("SELECT 1 FROM TRANJOU WHERE COYCODE = :sCoyCode AND SUPPCOY = :sSuppCoy"),
        QStringLiteral("SELECT 1 FROM LQNOTES WHERE COYCODE = :sCoyCode AND SUPPCOY = :sSuppCoy"),
        QStringLiteral("SELECT 1 FROM STKORDER WHERE COYCODE = :sCoyCode AND SUPPCODE = :sSuppCode"),
    };
    // One row is enough to prove use, so each search is limited to one and the first hit ends the
    // loop.
    for (const QString &sql : uses)
        if (selectRow(db, sql + QStringLiteral(" LIMIT 1"), params))
            return true;
    return false;
}

Outcome addSupplier(const db::Database &db, int coyNo, const SupplierInput &input, qint64 *recNo)
{
    // Trimmed once, so the code that is tested is the code that is stored: " AB " is checked and
    // saved as "AB".
    const QString code = input.suppCode.trimmed();
    QVariantMap row = supplierValues(coyNo, code, input);
    // A new supplier's counter starts at 0; adding a refund later takes the next number from it.
    row.insert(QStringLiteral("SUPTRNO"), data::supplierTranNoText(0));
    // The code is tested inside the transaction that adds it: two desktops adding one code
    // store it once.
    return postTogether(db, [&] {
        if (Outcome checked = checkCode(db, coyNo, code, 0); !checked)
            return checked;
        return insertRow(db, QStringLiteral("LQSUPP"), row, recNo) ? Outcome::done() : Outcome::failed(db.lastError());
    });
}

Outcome editSupplier(const db::Database &db, qint64 recNo, const SupplierInput &input)
{
    return postTogether(db, [&] {
        const auto stored = supplierRow(db, recNo);
        if (!stored)
            return Outcome::refused(QStringLiteral("Nothing to edit."));
        const int coyNo = int(stored->value(QStringLiteral("COYNO")).toLongLong());
        const QString oldCode = stored->value(QStringLiteral("SUPPCODE")).toString();
        const QString code = input.suppCode.trimmed();
        if (Outcome checked = checkCode(db, coyNo, code, recNo); !checked)
            return checked;
        // The old code is the one other tables hold, so the question is asked about that. An
        // unchanged code skips it, which keeps the name and address of a supplier in use editable.
        // The comparison is case sensitive: AB1 to ab1 counts as a change.
        if (code != oldCode && supplierInUse(db, coyNo, oldCode))
            return Outcome::refused(QStringLiteral("Cannot change the code. This supplier has ") + inUseText());
        return updateRow(db, QStringLiteral("LQSUPP"), recNo, supplierValues(coyNo, code, input))
                   ? Outcome::done()
                   : Outcome::failed(db.lastError());
    });
}

Outcome deleteSupplier(const db::Database &db, qint64 recNo)
{
    return postTogether(db, [&] {
        const auto stored = supplierRow(db, recNo);
        if (!stored)
            return Outcome::refused(QStringLiteral("Nothing to delete."));
        // Tested in the same block as the deletion, so a charge or payment entered since the
        // window read the supplier is taken into account.
        if (supplierInUse(db, int(stored->value(QStringLiteral("COYNO")).toLongLong()),
                          stored->value(QStringLiteral("SUPPCODE")).toString()))
            return Outcome::refused(QStringLiteral("Cannot delete. This supplier has ") + inUseText());
        return deleteRow(db, QStringLiteral("LQSUPP"), recNo) ? Outcome::done() : Outcome::failed(db.lastError());
    });
}

}  // namespace creditors
