#include "InvoiceNotes.h"

#include "platform/db/Query.h"

namespace data {

QString noteKindCode(const QString &sType)
{
    if (sType == QLatin1String("JOB") || sType == QLatin1String("QUOTE"))
        return sType;
    return QStringLiteral("");
}

bool openStandingNotes(db::Query &query, int coyCode, const QString &kindCode)
{
    // rowid is the order the lines were added in; the COYCODE tag ends in it, so the rows come
    // straight off the index.
    query.setSql(QStringLiteral("SELECT NOTE FROM INVNOTES WHERE COYCODE = :iCoyCode AND DEPTCODE = :sCode "
                                "ORDER BY rowid"));
    query.bind(QStringLiteral("iCoyCode"), coyCode);
    // An empty code is bound as empty text: a null text would be bound as NULL and match no row.
    query.bind(QStringLiteral("sCode"), kindCode.isNull() ? QStringLiteral("") : kindCode);
    return query.open();
}

}  // namespace data
