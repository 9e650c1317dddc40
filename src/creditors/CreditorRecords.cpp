/*
 * Looks up the charge and supplier records that the posting code starts from, and works out what a
 * charge still owes. The lookups only read, and RECNO, the row's ROWID, is what callers pass back
 * to update or delete it.
 */
#include "CreditorRecords.h"

#include "data/CreditorKeys.h"
#include "platform/db/Query.h"
#include "platform/db/RowAccess.h"
#include "platform/money/Money.h"

namespace creditors {

using db::selectRow;

std::optional<QVariantMap> readCharge(const db::Database &db, const QString &invSupCoy)
{
    return selectRow(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM CREDITORS WHERE INVSUPCOY = :sInvSupCoy"),
                     {{QStringLiteral("sInvSupCoy"), invSupCoy}});
}

QString accountShareText(const data::LedgerAccount &account)
{
    if (!account.domestic)
        return account.descr;
    if (account.allocPer != 0 && account.allocPer != 100)
        return account.descr + QLatin1Char(' ') + QString::number(account.allocPer) + QStringLiteral(" percent is domestic.");
    return account.descr + QStringLiteral("is wholly domestic.");
}

Supplier findSupplier(const db::Database &db, int coyNo, const QString &suppCode)
{
    Supplier supplier;
    const QString code = suppCode.trimmed();
    if (code.isEmpty())
        return supplier;
    db::Query q(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM LQSUPP WHERE COYNO = :iCoyCode AND SUPPCODE = :sSuppCode"));
    q.bind(QStringLiteral("iCoyCode"), coyNo);
    q.bind(QStringLiteral("sSuppCode"), code);
    // A query that fails and a code that does not exist look the same to the caller: found stays
    // false.
    if (!q.open() || q.isEmpty())
        return supplier;
    supplier.found = true;
    supplier.recNo = q.integer(QStringLiteral("RECNO"));
    supplier.suppCode = q.str(QStringLiteral("SUPPCODE"));
    // Built from the stored code, not the typed one, so that keys match however the code was
    // entered.
    supplier.suppCoy = data::suppCoyKey(coyNo, supplier.suppCode);
    supplier.busName = q.str(QStringLiteral("BUSNAME"));
    supplier.fullName = q.str(QStringLiteral("FULLNAME"));
    supplier.gstReg = q.integer(QStringLiteral("GSTREG")) == 1;
    supplier.supTrNo = q.str(QStringLiteral("SUPTRNO"));
    return supplier;
}

// Credits and payments lower the debt and debits raise it: 500.00 - 50.00 + 20.00 - 300.00 leaves
// 170.00. An overpaid charge comes out negative.
double chargeAmountDue(double amount, double totCredit, double totDebit, double amtPaid)
{
    return money::roundCents(amount - totCredit + totDebit - amtPaid);
}

}  // namespace creditors
