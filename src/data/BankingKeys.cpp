/*
 * Builds the text keys of the banking rows. They all go through joinKey, so trimming and separator
 * cannot differ between them, and only the choice and order of parts sets one key apart from
 * another.
 */
#include "BankingKeys.h"

namespace data {

QString joinKey(const QStringList &parts)
{
    QStringList trimmed;
    trimmed.reserve(parts.size());
    // An empty part keeps its place: "1", " " and "42" give "1--42".
    for (const QString &part : parts)
        trimmed << part.trimmed();
    return trimmed.join(QLatin1Char('-'));
}

QString keyNumber(qint64 number) { return QString::number(number); }

QString bankLink(int coyCode, const QString &bankCode, const QString &acctNo)
{
    // Only the company is a number here; an account number is text and keeps its zeros, as in
    // "1-AB-0042".
    return joinKey({keyNumber(coyCode), bankCode, acctNo});
}

QString bankTranLink(const QString &bankCode, const QString &acctNo, qint64 refNo)
{
    return joinKey({bankCode, acctNo, keyNumber(refNo)});
}

QString journalBankTranLink(const QString &bankCode, const QString &acctNo, qint64 refNo, int coyCode)
{
    return joinKey({bankCode, acctNo, keyNumber(refNo), keyNumber(coyCode)});
}

QString bankLinkNo(const QString &bankCode, const QString &acctNo, qint64 refNo)
{
    return bankTranLink(bankCode, acctNo, refNo);
}

QString bankFullLink(const QString &bankCode, const QString &acctNo, const QString &deptLinkCode)
{
    return joinKey({bankCode, acctNo, deptLinkCode});
}

QString recurringBankLinkNo(const QString &bankCode, qint64 refNo) { return joinKey({bankCode, keyNumber(refNo)}); }

QString recurringTranLink(int coyCode, const QString &tranCode) { return joinKey({keyNumber(coyCode), tranCode}); }

}  // namespace data
