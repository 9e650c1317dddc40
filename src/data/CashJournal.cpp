/*
 * Turns a ledger account, the company's GST settings and an amount into the values that
 * cash-journal rows share. The look-ups read the account, the settings and the department's
 * switch; cashJournalValues combines their results without reading the database, and applyTo
 * copies them into a row that the caller has opened for writing and must post. In the look-ups, a
 * query that fails is answered like one that finds no row.
 */
#include "CashJournal.h"

#include "BankingKeys.h"
#include "CompanyKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/money/Money.h"

#include <cmath>

namespace data {

std::optional<LedgerAccount> findLedgerAccount(const db::Database &db, int coyCode, const QString &acctCode)
{
    if (acctCode.trimmed().isEmpty())
        return std::nullopt;
    // Should a code occur twice, the order by rowid puts the same row first on each call.
    db::Query q(db, QStringLiteral("SELECT ACCTCODE, FULLCODE, DESCR, LINKCODE, BRANCH, TYPECODE, GSTAPPLIES, "
                                   "DOMESTIC, ALLOCPER, DOMLINK, DOMACCT, DOMDEPT, DOMFULLCOD FROM LQACCDET "
                                   "WHERE COYCODE = :coy AND ACCTCODE = :acct ORDER BY rowid"));
    // The company is matched as text here, while readCompanyGst binds it as a number.
    q.bind(QStringLiteral("coy"), companyText(coyCode));
    q.bind(QStringLiteral("acct"), acctCode.trimmed());
    if (!q.open() || q.isEmpty())
        return std::nullopt;
    LedgerAccount a;
    a.acctCode = q.str(QStringLiteral("ACCTCODE"));
    a.fullCode = q.str(QStringLiteral("FULLCODE"));
    a.descr = q.str(QStringLiteral("DESCR"));
    a.linkCode = q.str(QStringLiteral("LINKCODE"));
    a.branch = int(q.integer(QStringLiteral("BRANCH")));
    a.typeCode = q.str(QStringLiteral("TYPECODE"));
    a.gstApplies = q.integer(QStringLiteral("GSTAPPLIES")) == 1;
    a.domestic = q.integer(QStringLiteral("DOMESTIC")) == 1;
    a.allocPer = int(q.integer(QStringLiteral("ALLOCPER")));
    a.domLink = q.str(QStringLiteral("DOMLINK"));
    a.domAcct = q.str(QStringLiteral("DOMACCT"));
    a.domDept = q.str(QStringLiteral("DOMDEPT"));
    a.domFullCode = q.str(QStringLiteral("DOMFULLCOD"));
    return a;
}

CompanyGst readCompanyGst(const db::Database &db, int coyCode)
{
    CompanyGst gst;
    db::Query q(db, QStringLiteral("SELECT GSTENABLED, GSTPERCENT, GSTTYPE FROM LQCNTRL WHERE COYCODE = :coy "
                                   "ORDER BY rowid"));
    q.bind(QStringLiteral("coy"), coyCode);
    if (!q.open() || q.isEmpty())
        return gst;
    gst.enabled = q.integer(QStringLiteral("GSTENABLED")) == 1;
    // A rate left in the record of a company without GST is not passed on; the basis is, whatever
    // the switch says.
    gst.percent = gst.enabled ? q.num(QStringLiteral("GSTPERCENT")) : 0.0;
    gst.basis = q.str(QStringLiteral("GSTTYPE"));
    return gst;
}

bool departmentChargesGst(const db::Database &db, const QString &linkCode)
{
    const QString link = linkCode.trimmed();
    if (link.isEmpty() || link == companyLevelLinkCode())
        return true;
    db::Query q(db, QStringLiteral("SELECT GSTENABLED FROM LQCOY WHERE LINKCODE = :link ORDER BY rowid"));
    q.bind(QStringLiteral("link"), link);
    if (!q.open() || q.isEmpty())
        return true;
    // Any value but 0 means on, whereas the company's own switch must be exactly 1.
    return q.integer(QStringLiteral("GSTENABLED")) != 0;
}

QString journalLinkCode(const LedgerAccount &account, int coyCode)
{
    // Uses the same test as journalBranch, so a row's link code and branch agree on whether it is
    // company level.
    return isCompanyLevelLink(account.linkCode, coyCode) ? companyText(coyCode) : account.linkCode.trimmed();
}

int journalBranch(const LedgerAccount &account, int coyCode)
{
    return isCompanyLevelLink(account.linkCode, coyCode) ? 0 : account.branch;
}

QString journalTranType(const QString &typeCode)
{
    // A blank or unknown type falls to "E" as well.
    return typeCode.trimmed().compare(QLatin1String("INC"), Qt::CaseInsensitive) == 0 ? QStringLiteral("I")
                                                                                         : QStringLiteral("E");
}

int businessPercent(const LedgerAccount &account)
{
    if (!account.domestic)
        return 100;
    // ALLOCPER 30 leaves 70; 120 would give -20, which is held at 0.
    const int business = 100 - account.allocPer;
    return business > 0 ? business : 0;
}

double businessShare(const LedgerAccount &account, double amount, PrivateShareRule rule)
{
    const int business = businessPercent(account);
    // Tested before the rule, so a wholly private account yields 0 even under WholeAmount.
    if (business <= 0)
        return 0.0;
    if (business >= 100 || rule == PrivateShareRule::WholeAmount)
        return money::roundCents(amount);
    // With 40 per cent private, 115.00 gives 69.00; WholeAmount would have returned 115.00 above.
    return money::percentOf(amount, business);
}

void CashJournalValues::applyTo(db::Table &row) const
{
    row.setValue(QStringLiteral("COYCODE"), coyCode);
    row.setValue(QStringLiteral("ACCTCODE"), acctCode);
    row.setValue(QStringLiteral("FULLCODE"), fullCode);
    row.setValue(QStringLiteral("LINKCODE"), linkCode);
    row.setValue(QStringLiteral("BRANCH"), branch);
    row.setValue(QStringLiteral("TRANTYPE"), tranType);
    row.setValue(QStringLiteral("AMOUNT"), amount);
    row.setValue(QStringLiteral("BUSAMT"), busAmt);
    row.setValue(QStringLiteral("GSTAMT"), gstAmt);
    row.setValue(QStringLiteral("HASGST"), hasGst ? 1 : 0);
    row.setValue(QStringLiteral("GSTTYPE"), QStringLiteral("N"));
    row.setValue(QStringLiteral("ZERORATED"), 0);
    row.setValue(QStringLiteral("GSTCALC"), gstCalc);
}

CashJournalValues cashJournalValues(const LedgerAccount &account, int coyCode, const CompanyGst &gst,
                                    bool departmentGst, double amount, PrivateShareRule rule)
{
    CashJournalValues v;
    v.coyCode = companyText(coyCode);
    v.acctCode = account.acctCode.trimmed();
    v.linkCode = journalLinkCode(account, coyCode);
    // Rebuilt from the journal's link code rather than copied from the account's FULLCODE, so
    // linkCode and acctCode must be set first.
    v.fullCode = accountFullCode(v.linkCode, v.acctCode);
    v.branch = journalBranch(account, coyCode);
    v.tranType = journalTranType(account.typeCode);
    // Rounded before the shares are taken, so the business share and the GST both start from the
    // amount the row stores.
    v.amount = money::roundCents(std::fabs(amount));

    v.busAmt = businessShare(account, v.amount, rule);

    v.hasGst = gst.enabled && account.gstApplies && departmentGst;
    // Taken from the whole amount, not from busAmt: 115.00 at 15 per cent holds 15.00 of GST, even
    // where only part of it is business.
    v.gstAmt = v.hasGst ? money::roundCents(money::gstContent(v.amount, gst.percent)) : 0.0;
    return v;
}

QString bankEntrySearchCode(const QString &linkCode, const QString &acctCode, qint64 refNo)
{
    // Link code "1", account "200" and reference 57 give "1-200-57".
    return joinKey({linkCode, acctCode, keyNumber(refNo)});
}

}  // namespace data
