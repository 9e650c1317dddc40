/*
 * Decides which journal lines count for a ledger account, with what sign, and whether a new line's
 * GST is already settled. The account match and the sign each exist twice, as C++ and as an SQL
 * text, and the two forms must change together or figures built from them will disagree. The
 * monthly sums are likewise given as SQL expressions, for the engine to keep.
 */
#include "LedgerLines.h"

#include "CompanyKeys.h"

#include <utility>

namespace data {

bool isLineOfDepartment(const QString &accountLinkCode, int coyCode, const QString &lineLinkCode)
{
    const QString account = accountLinkCode.trimmed();
    const QString line = lineLinkCode.trimmed();
    if (account == line)
        return true;
    // The bare company number is accepted on the line's side only. For company 1, an account with
    // "0" takes a line with "1", while a department's account gets no further than the exact match
    // above.
    return isCompanyLevelLink(account, coyCode) && (isCompanyLevelLink(line, coyCode) || line == companyText(coyCode));
}

bool isLineOfAccount(const LedgerAccount &account, int coyCode, const QString &lineCoyCode,
                     const QString &lineAcctCode, const QString &lineLinkCode)
{
    return lineCoyCode.trimmed() == companyText(coyCode) && lineAcctCode.trimmed() == account.acctCode.trimmed()
           && isLineOfDepartment(account.linkCode, coyCode, lineLinkCode);
}

// Both arguments are table aliases, pasted in as they are. Without COALESCE, two unset link codes
// would not match, since NULL = NULL is not true in SQL.
QString accountLinesSql(const QString &line, const QString &account)
{
    // Char fields are stored trimmed; an unset one is NULL, read as "".
    return QStringLiteral("%1.COYCODE = %2.COYCODE AND %1.ACCTCODE = %2.ACCTCODE "
                          "AND (COALESCE(%1.LINKCODE, '') = COALESCE(%2.LINKCODE, '') "
                          "OR (COALESCE(%2.LINKCODE, '') IN ('', '0', %2.COYCODE || '-0') "
                          "AND COALESCE(%1.LINKCODE, '') IN ('', '0', %2.COYCODE, %2.COYCODE || '-0')))")
        .arg(line, account);
}

int lineSense(const QString &typeCode, const QString &tranType)
{
    const QString type = typeCode.trimmed().toUpper();
    const QString sense = tranType.trimmed().toUpper();
    if ((type == QLatin1String("INC") && sense == QLatin1String("E"))
        || (type == QLatin1String("EXP") && sense == QLatin1String("I")))
        return -1;
    // Account types other than INC and EXP, and lines with a blank sense, end here with 1.
    return 1;
}

// The arguments come in the opposite order to lineSense(). A NULL in either column makes the
// comparisons fail, so the CASE falls to 1.
QString lineSenseSql(const QString &tranType, const QString &typeCode)
{
    // Both columns are stored trimmed; the writers write them in upper case.
    return QStringLiteral("(CASE WHEN (%2 = 'INC' AND %1 = 'E') OR (%2 = 'EXP' AND %1 = 'I') THEN -1 ELSE 1 END)")
        .arg(tranType, typeCode);
}

QList<db::KeptSum> ledgerMonthSums()
{
    // Rounding to cents decides what counts as an amount: 0.004 becomes 0 and is left out, 0.01
    // stays in.
    const QString withBusiness = QStringLiteral("ROUND(IFNULL(BUSAMT, 0), 2) <> 0");
    const QString withAmount = QStringLiteral("ROUND(IFNULL(AMOUNT, 0), 2) <> 0");
    const QString cash = QStringLiteral("BNKLINKNO = '0-0-0'");
    QList<db::KeptSum> sums{{QStringLiteral("BUSAMT"), QStringLiteral("BUSAMT")},
                            {QStringLiteral("AMOUNT"), QStringLiteral("AMOUNT")},
                            {QStringLiteral("GSTAMT"), QStringLiteral("GSTAMT")}};
    // Prefix and field join into the column name, so "B" with BUSAMT gives BBUSAMT. The CASE has
    // no ELSE, so a line outside the condition yields NULL, which a sum skips.
    for (const auto &[prefix, condition] : {std::pair{QStringLiteral("B"), withBusiness},
                                            std::pair{QStringLiteral("A"), withAmount}, std::pair{QStringLiteral("C"), cash}})
        for (const QString &field : {QStringLiteral("BUSAMT"), QStringLiteral("AMOUNT"), QStringLiteral("GSTAMT")})
            sums << db::KeptSum{prefix + field, QStringLiteral("CASE WHEN %1 THEN %2 END").arg(condition, field)};
    sums << db::KeptSum{QStringLiteral("ALINES"), QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(withAmount)};
    return sums;
}

// COALESCE keeps lines with no REASON: NULL <> 'TRAN' is not true, so they would otherwise drop
// out of the months.
QString ledgerMonthCondition() { return QStringLiteral("COALESCE(REASON, '') <> 'TRAN'"); }

int gstCalcOnWriting(DocumentBehind behind, const CompanyGst &gst)
{
    if (!gst.enabled)
        return 0;
    // A blank or unknown basis matches none of the tests below and leaves the line open, as "P"
    // does.
    const QString basis = gst.basis.trimmed().toUpper();
    switch (behind) {
    case DocumentBehind::CustomerInvoice:
        return basis == QLatin1String("I") || basis == QLatin1String("H") ? 1 : 0;
    case DocumentBehind::SupplierCharge:
        return basis == QLatin1String("I") ? 1 : 0;
    case DocumentBehind::Nothing:
        break;
    }
    return 0;
}

}  // namespace data
