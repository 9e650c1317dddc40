/*
 * Builds the text keys that tie payment headers, payment lines and their cash-journal rows
 * together, by handing the parts in a fixed order to joinKey. Rows are matched on the finished
 * text, so changing a part or the order here would separate newly written rows from those already
 * stored.
 */
#include "PaymentKeys.h"

#include "BankingKeys.h"
#include "CashJournal.h"
#include "CompanyKeys.h"

namespace data {

namespace {

// A payee of spaces alone counts as empty and becomes "MISC"; other text is trimmed, so " ACME "
// gives "ACME".
QString orMisc(const QString &payee) { return payee.trimmed().isEmpty() ? kMiscPayee : payee.trimmed(); }

}  // namespace

QString paymentKey(qint64 paymentNo, const QString &bankAcctNo, int coyCode)
{
    return joinKey({keyNumber(paymentNo), bankAcctNo, keyNumber(coyCode)});
}

QString paymentHeaderPayeeLink(qint64 paymentNo, const QString &payee, int coyCode)
{
    return joinKey({keyNumber(paymentNo), orMisc(payee), keyNumber(coyCode)});
}

QString paymentLinePayeeLink(qint64 paymentNo, const QString &payeeCode, int coyCode)
{
    return joinKey({keyNumber(paymentNo), orMisc(payeeCode), keyNumber(coyCode)});
}

QString paymentHeaderSupplierKey(int coyCode, const QString &supplierOrName)
{
    return joinKey({keyNumber(coyCode), orMisc(supplierOrName)});
}

QString paymentLineSupplierKey(int coyCode, const QString &suppCode)
{
    return joinKey({keyNumber(coyCode), orMisc(suppCode)});
}

QString paymentFullCode(int coyCode, const QString &bankAcctNo) { return joinKey({keyNumber(coyCode), bankAcctNo}); }

QString paymentLineSearchCode(const QString &linkCode, int coyCode, const QString &acctCode, qint64 paymentNo,
                              int lineNo)
{
    const QString link = isCompanyLevelLink(linkCode, coyCode) ? companyText(coyCode) : linkCode;
    return joinKey({link, acctCode, keyNumber(paymentNo), keyNumber(lineNo)});
}

// Takes domLink as it is given: unlike paymentLineSearchCode, it does not replace a company-level
// link.
QString paymentCounterpartSearchCode(const QString &domLink, const QString &acctCode, qint64 paymentNo, int lineNo)
{
    return joinKey({domLink, acctCode, keyNumber(paymentNo), keyNumber(lineNo)});
}

QString paymentCounterpartSplitLink(const QString &sourceLinkCode, const QString &domAcct, qint64 paymentNo)
{
    return joinKey({sourceLinkCode, domAcct, keyNumber(paymentNo)});
}

QString paymentBankLinkNo(const QString &bankCode, const QString &bankAcctNo, qint64 paymentNo)
{
    return joinKey({bankCode, bankAcctNo, keyNumber(paymentNo)});
}

}  // namespace data
