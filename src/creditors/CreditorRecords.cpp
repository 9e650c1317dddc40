#include "CreditorRecords.h"

#include "RowAccess.h"

#include "data/CreditorKeys.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"

namespace creditors {

Outcome Outcome::failed(const db::Error &error) { return {false, notSavedMessage(), error}; }

QString notSavedMessage() { return QStringLiteral("Something went wrong. The record was not saved."); }

Outcome postTogether(const db::Database &db, const std::function<Outcome()> &work)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError());
    Outcome outcome = work();
    if (!outcome)
        return outcome;
    if (!tx.commit())
        return Outcome::failed(tx.lastError());
    return outcome;
}

std::optional<QVariantMap> readCharge(const db::Database &db, const QString &invSupCoy)
{
    return selectRow(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM CREDITORS WHERE INVSUPCOY = :sInvSupCoy"),
                     {{QStringLiteral("sInvSupCoy"), invSupCoy}});
}

CompanyGst readCompanyGst(const db::Database &db, int coyNo)
{
    CompanyGst gst;
    db::Query q(db, QStringLiteral("SELECT BUSNAME, GSTENABLED, GSTPERCENT, GSTTYPE FROM LQCNTRL WHERE COYCODE = :iCoyCode"));
    q.bind(QStringLiteral("iCoyCode"), coyNo);
    if (!q.open() || q.isEmpty())
        return gst;
    gst.found = true;
    gst.busName = q.str(QStringLiteral("BUSNAME"));
    gst.enabled = q.integer(QStringLiteral("GSTENABLED")) == 1;
    gst.percent = gst.enabled ? q.num(QStringLiteral("GSTPERCENT")) : 0.0;
    gst.basis = q.str(QStringLiteral("GSTTYPE"));
    return gst;
}

double LedgerAccount::businessPercent() const
{
    if (!domestic)
        return 100.0;
    return allocPer >= 100 ? 0.0 : 100.0 - allocPer;
}

QString LedgerAccount::shareText() const
{
    if (!domestic)
        return descr;
    if (allocPer != 0 && allocPer != 100)
        return descr + QLatin1Char(' ') + QString::number(allocPer) + QStringLiteral(" percent is domestic.");
    return descr + QStringLiteral("is wholly domestic.");
}

LedgerAccount findLedgerAccount(const db::Database &db, int coyNo, const QString &acctCode)
{
    LedgerAccount account;
    if (acctCode.trimmed().isEmpty())
        return account;
    db::Query q(db, QStringLiteral("SELECT * FROM LQACCDET WHERE COYCODE = :sCoyCode AND ACCTCODE = :sAcctCode "
                                   "ORDER BY FULLCODE"));
    q.bind(QStringLiteral("sCoyCode"), QString::number(coyNo));
    q.bind(QStringLiteral("sAcctCode"), acctCode.trimmed());
    if (!q.open() || q.isEmpty())
        return account;
    account.found = true;
    account.acctCode = q.str(QStringLiteral("ACCTCODE"));
    account.linkCode = q.str(QStringLiteral("LINKCODE"));
    account.typeCode = q.str(QStringLiteral("TYPECODE"));
    account.descr = q.str(QStringLiteral("DESCR"));
    account.gstApplies = q.integer(QStringLiteral("GSTAPPLIES")) == 1;
    account.domestic = q.integer(QStringLiteral("DOMESTIC")) == 1;
    account.allocPer = int(q.integer(QStringLiteral("ALLOCPER")));
    account.branch = int(q.integer(QStringLiteral("BRANCH")));
    // The department's number is the one its link code names.
    db::Query dept(db, QStringLiteral("SELECT BRANCH FROM LQCOY WHERE LINKCODE = :sLinkCode"));
    dept.bind(QStringLiteral("sLinkCode"), account.linkCode);
    if (dept.open() && !dept.isEmpty())
        account.branch = int(dept.integer(QStringLiteral("BRANCH")));
    return account;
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
    if (!q.open() || q.isEmpty())
        return supplier;
    supplier.found = true;
    supplier.recNo = q.integer(QStringLiteral("RECNO"));
    supplier.suppCode = q.str(QStringLiteral("SUPPCODE"));
    supplier.suppCoy = data::suppCoyKey(coyNo, supplier.suppCode);
    supplier.busName = q.str(QStringLiteral("BUSNAME"));
    supplier.fullName = q.str(QStringLiteral("FULLNAME"));
    supplier.gstReg = q.integer(QStringLiteral("GSTREG")) == 1;
    supplier.supTrNo = q.str(QStringLiteral("SUPTRNO"));
    return supplier;
}

double chargeAmountDue(double amount, double totCredit, double totDebit, double amtPaid)
{
    return money::roundCents(amount - totCredit + totDebit - amtPaid);
}

}  // namespace creditors
