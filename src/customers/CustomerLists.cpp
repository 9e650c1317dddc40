/*
 * Builds the SQL for two paged lists of a company's customers and moves the register list to a
 * chosen row. A ListOrder ties the steps together: orderBy() sorts the list, and before() turns
 * the same order into a condition that counts the rows ahead of a customer, which is that
 * customer's position. A move therefore needs a list that is already open and the order it was
 * read with, or the count points at another row. The register keeps customers without an address
 * row, while the picker joins both tables and leaves them out.
 */
#include "CustomerLists.h"

#include "data/CompanyKeys.h"

#include "platform/db/Query.h"
#include "platform/ui/Search.h"

namespace customers {

namespace {

const QString kOrderKey = QStringLiteral("sOrderKey");
const QString kOrderTie = QStringLiteral("sOrderTie");

QString direction(bool ascending) { return ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"); }

// The register shows the phone and e-mail of the customer's address row; a customer without
// one is still listed, with both empty.
const QString kRegisterColumns = QStringLiteral(
    "C.CLICODE, C.FULLNAME, C.CLIENTCOY, C.CANBILL, C.PHOTOLOC, "
    "IFNULL((SELECT W.PHONENUM FROM CLIWIP W WHERE W.CLIENTCOY = C.CLIENTCOY LIMIT 1), '') AS PHONENUM, "
    "IFNULL((SELECT W.EMAILID FROM CLIWIP W WHERE W.CLIENTCOY = C.CLIENTCOY LIMIT 1), '') AS EMAILID");
// Ends inside the WHERE clause, so that the searches can append conditions with AND and look at
// the same customers as the list.
const QString kRegisterFrom = QStringLiteral("CLIENTS C WHERE C.COYCODE = :sCoyCode");

// Both rows of a customer carry its company, so the picker can walk whichever table its order
// is kept on: CROSS JOIN makes SQLite walk that table first, in that order, and find the other
// row by its key (the "+" keeps it off the other table's company tag).
QString pickerFrom(const ListOrder &order)
{
    if (order.column.startsWith(QLatin1String("W.")))
        return QStringLiteral("CLIWIP W CROSS JOIN CLIENTS C "
                              "WHERE W.COYCODE = :sCoyCode AND C.CLIENTCOY = W.CLIENTCOY AND +C.COYCODE = :sCoyCode");
    return QStringLiteral("CLIENTS C CROSS JOIN CLIWIP W "
                          "WHERE C.COYCODE = :sCoyCode AND W.CLIENTCOY = C.CLIENTCOY AND +W.COYCODE = :sCoyCode");
}

const QString kPickerColumns = QStringLiteral(
    "C.CLICODE, C.FULLNAME, C.LNAME, C.FNAME, C.CANBILL, C.CLIENTCOY, W.POSTADDR1, W.PHONENUM");

QString pickerColumnName(PickerColumn column)
{
    switch (column) {
    case PickerColumn::Code:
        return QStringLiteral("C.CLICODE");
    case PickerColumn::FullName:
        return QStringLiteral("C.FULLNAME");
    case PickerColumn::LastName:
        return QStringLiteral("C.LNAME");
    case PickerColumn::FirstName:
        return QStringLiteral("C.FNAME");
    case PickerColumn::PostalAddress:
        return QStringLiteral("W.POSTADDR1");
    case PickerColumn::Phone:
        return QStringLiteral("W.PHONENUM");
    }
    return {};
}

}  // namespace

QString ListOrder::orderBy() const
{
    // The tie takes the column's direction, so a descending list is the exact reverse of the
    // ascending one and before() can use one comparison sign for both parts.
    QString out = column + direction(ascending);
    if (!tie.isEmpty())
        out += QStringLiteral(", ") + tie + direction(ascending);
    return out;
}

QString ListOrder::before() const
{
    const QString cmp = ascending ? QStringLiteral(" < ") : QStringLiteral(" > ");
    if (tie.isEmpty())
        return column + cmp + QLatin1Char(':') + kOrderKey;
    // For names ascending this gives C.FULLNAME < :sOrderKey OR (C.FULLNAME = :sOrderKey AND
    // C.CLICODE < :sOrderTie). With the rows Adams/A1, Adams/A2, Baker/A0 and the key Adams/A2,
    // just Adams/A1 matches, so the count is 1, the zero-based place of Adams/A2.
    return QStringLiteral("%1%2:%3 OR (%1 = :%3 AND %4%2:%5)").arg(column, cmp, kOrderKey, tie, kOrderTie);
}

ListOrder registerOrder(RegisterColumn column, bool ascending)
{
    if (column == RegisterColumn::Name)
        return {QStringLiteral("C.FULLNAME"), QStringLiteral("C.CLICODE"), ascending};
    return {QStringLiteral("C.CLICODE"), {}, ascending};
}

void readRegisterList(db::PagedQuery &list, int coyCode, const ListOrder &order)
{
    list.setSql(kRegisterColumns, kRegisterFrom, order.orderBy());
    list.setCountOnOpen(false);  // the list grows as it is read: opening costs one page
    list.clearBindings();
    list.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    list.open();
}

namespace {

// The place of a row in the list: the rows before it.
int positionOf(const db::PagedQuery &list, const ListOrder &order, const QVariant &key, const QString &code)
{
    return list.countWhere(order.before(), {{kOrderKey, key}, {kOrderTie, code}});
}

// Drops the two characters of the alias, since the result column of C.FULLNAME is called FULLNAME.
QString registerSortField(const ListOrder &order) { return order.column.mid(2); }

}  // namespace

QString registerSearchSql(const ListOrder &order, RegisterSearch search)
{
    // The searched column is independent of the sort column: a name search in a list ordered by
    // ascending code finds the matching customer with the lowest code.
    const QString column = search == RegisterSearch::Code ? QStringLiteral("C.CLICODE") : QStringLiteral("C.FULLNAME");
    return QStringLiteral("SELECT C.CLICODE, C.FULLNAME FROM ") + kRegisterFrom + QStringLiteral(" AND ")
           + ui::search::condition(column, QStringLiteral(":sSearch")) + QStringLiteral(" ORDER BY ") + order.orderBy()
           + QStringLiteral(" LIMIT 1");
}

bool findInRegister(db::PagedQuery &list, int coyCode, const ListOrder &order, RegisterSearch search,
                    const QString &typed)
{
    if (!list.isOpen())
        return false;
    db::Query first(list.database(), registerSearchSql(order, search));
    first.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    first.bind(QStringLiteral("sSearch"), ui::search::pattern(typed));
    if (!first.open() || first.isEmpty())
        return false;
    // The sort value comes from the row found, not from the typed text, as the stored value is
    // what fixes its place. Zero is a valid position, the first row; a negative one counts as not
    // found.
    const int position = positionOf(list, order, first.value(registerSortField(order)), first.str(QStringLiteral("CLICODE")));
    return position >= 0 && list.moveTo(position);
}

bool moveToCustomer(db::PagedQuery &list, int coyCode, const ListOrder &order, const QString &cliCode)
{
    if (!list.isOpen() || cliCode.trimmed().isEmpty())
        return false;
    // The row is read first because an order by name needs the customer's full name, and the
    // caller gives just the code.
    db::Query row(list.database(), QStringLiteral("SELECT C.CLICODE, C.FULLNAME FROM ") + kRegisterFrom
                                       + QStringLiteral(" AND C.CLICODE = :sCliCode LIMIT 1"));
    row.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    row.bind(QStringLiteral("sCliCode"), cliCode.trimmed());
    if (!row.open() || row.isEmpty())
        return false;
    const int position = positionOf(list, order, row.value(registerSortField(order)), row.str(QStringLiteral("CLICODE")));
    return position >= 0 && list.moveTo(position);
}

ListOrder pickerOrder(PickerColumn column, bool ascending)
{
    const QString name = pickerColumnName(column);
    if (column == PickerColumn::Code)
        return {name, {}, ascending};
    // The tie comes from the table that pickerFrom() walks first, so both sort columns lie in one
    // table: W.POSTADDR1 goes with W.CLICODE, C.LNAME with C.CLICODE.
    const QString tie = name.startsWith(QLatin1String("W.")) ? QStringLiteral("W.CLICODE") : QStringLiteral("C.CLICODE");
    return {name, tie, ascending};
}

void readPickerList(db::PagedQuery &list, int coyCode, const ListOrder &order, PickerColumn searched,
                    const QString &typed)
{
    QString from = pickerFrom(order);
    // Blanks alone count as nothing typed and give the whole list. The flag guards both the
    // condition and its binding, so :sSearch is bound exactly when the statement holds it.
    const bool filtered = !typed.trimmed().isEmpty();
    if (filtered)
        from += QStringLiteral(" AND ") + ui::search::condition(pickerColumnName(searched), QStringLiteral(":sSearch"));
    list.setSql(kPickerColumns, from, order.orderBy());
    list.setCountOnOpen(false);  // opened and searched at the cost of one page
    list.clearBindings();
    list.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    if (filtered)
        list.bind(QStringLiteral("sSearch"), ui::search::pattern(typed));
    list.open();
}

}  // namespace customers
