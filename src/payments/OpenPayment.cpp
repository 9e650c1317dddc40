#include "OpenPayment.h"

#include "data/CompanyKeys.h"
#include "data/PaymentKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <algorithm>

namespace payments {

namespace {

qint64 highest(const db::Database &db, const QString &sql, const QVariantMap &params)
{
    db::Query q(db, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bind(it.key(), it.value());
    return q.open() && !q.isEmpty() ? q.integer(QStringLiteral("TOP")) : 0;
}

}  // namespace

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
    const qint64 lines = highest(db, QStringLiteral("SELECT MAX(LINENO) AS TOP FROM LQCHQDET WHERE CHQBNKCOY = :key"),
                                 {{QStringLiteral("key"), chqBnkCoy.trimmed()}});
    const qint64 journal =
        highest(db, QStringLiteral("SELECT MAX(LINENO) AS TOP FROM LQACTTR WHERE COYCODE = :coy AND BNKLINKNO = :link"),
                {{QStringLiteral("coy"), data::companyText(coyCode)}, {QStringLiteral("link"), bankLinkNo.trimmed()}});
    return int(std::max(lines, journal)) + 1;
}

}  // namespace payments
