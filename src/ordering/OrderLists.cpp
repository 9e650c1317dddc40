/*
 * Builds and opens the paged queries over a company's stock orders, one sorted and optionally
 * narrowed to a code, the other searching a code column for a text. Both first clear the bindings
 * of the previous use, so one query object can serve either in turn.
 */
#include "OrderLists.h"

#include "platform/db/PagedQuery.h"

namespace ordering {

namespace {

// DESC is an SQL keyword and has to stay in quotes to be read as a column.
const QString kColumns = QStringLiteral("ROWID AS RECNO, ORDERNO, \"DESC\", ORDDATE, ORDAMOUNT, SUPPCODE, CLICODE");

}  // namespace

bool readOrderList(db::PagedQuery &list, int coyCode, OrderListSort sort, const QString &keyCode)
{
    QString from = QStringLiteral("STKORDER WHERE COYCODE = :sCoyCode");
    QString order;
    const QString key = keyCode.trimmed();
    list.clearBindings();
    switch (sort) {
    case OrderListSort::BySupplier:
        if (!key.isEmpty())
            from += QStringLiteral(" AND SUPPCODE = :sKeyCode");
        // ROWID last settles ties, so orders of the same supplier and date keep one fixed sequence
        // across pages.
        order = QStringLiteral("SUPPCODE, ORDDATE, ROWID");
        break;
    case OrderListSort::ByDate:
        // The key is not used in this order.
        order = QStringLiteral("ORDDATE, ROWID");
        break;
    case OrderListSort::ByCustomer:
        if (!key.isEmpty())
            from += QStringLiteral(" AND CLICODE = :sKeyCode");
        order = QStringLiteral("CLICODE, ORDDATE, ROWID");
        break;
    }
    list.setSql(kColumns, from, order);
    list.bind(QStringLiteral("sCoyCode"), QString::number(coyCode));
    // Bound only where the condition was added, that is for a non-blank key in the supplier or
    // customer order.
    if (from.contains(QLatin1String(":sKeyCode")))
        list.bind(QStringLiteral("sKeyCode"), key);
    return list.open();
}

bool searchOrderList(db::PagedQuery &list, int coyCode, OrderSearch field, const QString &typed)
{
    const QString column = field == OrderSearch::SupplierCode ? QStringLiteral("SUPPCODE") : QStringLiteral("CLICODE");
    list.clearBindings();
    list.setSql(kColumns,
                QStringLiteral("STKORDER WHERE COYCODE = :sCoyCode AND UPPER(%1) LIKE UPPER(:sCode)").arg(column),
                QStringLiteral("ROWID"));
    list.bind(QStringLiteral("sCoyCode"), QString::number(coyCode));
    // Typing "ab" searches for "%ab%"; a blank text gives "%%", which matches any code that is not
    // NULL.
    list.bind(QStringLiteral("sCode"), QLatin1Char('%') + typed.trimmed() + QLatin1Char('%'));
    return list.open();
}

}  // namespace ordering
