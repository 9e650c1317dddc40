/*
 * Reads the payment's two keys from the window's header cursor and works out the number its next
 * line takes. nextLineNo() only gathers the company, the keys and the bank link from the struct;
 * nextPaymentLineNo() runs the query, so that code without an OpenPayment gets the same rule.
 */
#include "OpenPayment.h"

#include "data/CompanyKeys.h"
#include "data/PaymentKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <algorithm>

namespace payments {

qint64 OpenPayment::tranNum() const
{
    return header && header->isOpen() && !header->isEmpty() ? header->integer(QStringLiteral("TRANNUM")) : 0;
}

QString OpenPayment::chqBnkCoy() const
{
    return header && header->isOpen() && !header->isEmpty() ? header->str(QStringLiteral("CHQBNKCOY")) : QString();
}

int OpenPayment::nextLineNo(const db::Database &db) const
{
    return nextPaymentLineNo(db, iCoyCode, chqBnkCoy(), data::paymentBankLinkNo(bankCode, acctNo, tranNum()));
}

int nextPaymentLineNo(const db::Database &db, int coyCode, const QString &chqBnkCoy, const QString &bankLinkNo)
{
    // Both tables in one statement: a line's save asks it inside its unit.
    db::Query q(db, QStringLiteral("SELECT (SELECT MAX(LINENO) FROM LQCHQDET WHERE CHQBNKCOY = :key) AS TOPLINE, "
                                   "(SELECT MAX(LINENO) FROM LQACTTR WHERE COYCODE = :coy AND BNKLINKNO = :link) "
                                   "AS TOPJOURNAL"));
    q.bind(QStringLiteral("key"), chqBnkCoy.trimmed());
    q.bind(QStringLiteral("coy"), data::companyText(coyCode));
    q.bind(QStringLiteral("link"), bankLinkNo.trimmed());
    if (!q.open() || q.isEmpty())
        return 1;
    return int(std::max(q.integer(QStringLiteral("TOPLINE")), q.integer(QStringLiteral("TOPJOURNAL")))) + 1;
}

}  // namespace payments
