/*
 * Builds company keys by trimming two parts and putting a hyphen between them; a link code made
 * here can serve as the first part of an account's full code.
 */
#include "CompanyKeys.h"

namespace data {

namespace {

QString joined(const QString &a, const QString &b)
{
    return a.trimmed() + QLatin1Char('-') + b.trimmed();
}

}  // namespace

QString companyText(int coyCode) { return QString::number(coyCode); }

QString departmentLinkCode(int coyCode, int branch) { return joined(companyText(coyCode), QString::number(branch)); }

QString companyLevelLinkCode() { return QStringLiteral("0"); }

bool isCompanyLevelLink(const QString &linkCode, int coyCode)
{
    // For company 1, " 1-0 " matches once trimmed and "1-2" does not; a blank link also counts as
    // company level.
    const QString link = linkCode.trimmed();
    return link.isEmpty() || link == companyLevelLinkCode() || link == departmentLinkCode(coyCode, 0);
}

QString accountFullCode(const QString &linkCode, const QString &acctCode) { return joined(linkCode, acctCode); }

QString companyAccountKey(int coyCode, const QString &acctCode) { return joined(companyText(coyCode), acctCode); }

QString domesticFullCode(const QString &domLink, const QString &domAcct)
{
    // Without this test an empty account would give a key ending in a bare hyphen, such as "1-2-".
    if (domAcct.trimmed().isEmpty())
        return {};
    return joined(domLink, domAcct);
}

}  // namespace data
