/*
 * Builds the ORDER BY text of invoice lists and moves an open query to the first row with a given
 * number or date. Both moves share one scan, which looks at rows by index and changes the query's
 * position only on a match. The search panel ties the moves to two buttons that keep the caller's
 * query pointer, so the query must outlive them.
 */
#include "InvoiceLists.h"

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

namespace invoicing {

QString flippedDirection(const QString &direction)
{
    return direction == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
}

QString directionSuffix(const QString &direction)
{
    return direction == QLatin1String("DESC") ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
}

QString invoiceNumberOrder(const QString &qualifier, const QString &direction)
{
    const QString column = qualifier.isEmpty() ? QStringLiteral("INVOICENO") : qualifier + QStringLiteral(".INVOICENO");
    const QString suffix = directionSuffix(direction);
    // For the qualifier "i" and "DESC" this gives ORDER BY CAST(i.INVOICENO AS INTEGER) DESC,
    // i.INVOICENO DESC. The suffix stands on both terms because SQL applies a direction to one
    // term at a time.
    return QStringLiteral("ORDER BY CAST(%1 AS INTEGER)%2, %1%2").arg(column, suffix);
}

QString columnOrder(const QString &column, const QString &direction)
{
    return QStringLiteral("ORDER BY ") + column + directionSuffix(direction);
}

namespace {

template <typename Match>
bool moveToFirst(db::Query &query, Match matches)
{
    for (int row = 0; query.hasRow(row); ++row)
        if (matches(row))
            return query.moveTo(row);
    return false;
}

}  // namespace

bool moveToInvoiceNumber(db::Query &query, const QString &typed)
{
    const QString number = typed.trimmed();
    if (number.isEmpty())
        return false;
    return moveToFirst(query, [&](int row) {
        // Compared as text, not by value: "0099" does not find "99".
        return query.valueAt(row, QStringLiteral("INVOICENO")).toString() == number;
    });
}

bool moveToInvoiceDate(db::Query &query, const QDate &date)
{
    if (!date.isValid())
        return false;
    return moveToFirst(query, [&](int row) {
        return query.valueAt(row, QStringLiteral("INVDATE")).toDate() == date;
    });
}

InvoiceSearchPanel addInvoiceSearchPanel(ui::Form *form, db::Query *query, const QString &dateMask)
{
    InvoiceSearchPanel panel;
    QGroupBox *group = form->addGroup(QString(), QStringLiteral("SearchPanel"));
    auto *row = form->addRow(ui::Form::boxOf(group));
    panel.numberEdit = form->addEdit(row, QStringLiteral("Invoice Number :"), QStringLiteral("InvNumberEdit"));
    // The lambda copies the panel as it is now, so numberEdit must be set before this line;
    // dateEdit is still null in this copy.
    panel.numberButton = form->addButton(row, QStringLiteral("Number"), QStringLiteral("NumberBtn"), [query, panel] {
        moveToInvoiceNumber(*query, panel.numberEdit->text());
    });
    panel.dateEdit = form->addDateEdit(row, QStringLiteral("Invoice date :"), QStringLiteral("InvDatePicker"));
    panel.dateEdit->setMask(dateMask);
    panel.dateEdit->setDate(QDate::currentDate());
    panel.dateButton = form->addButton(row, QStringLiteral("Date"), QStringLiteral("DateBtn"), [query, panel] {
        moveToInvoiceDate(*query, panel.dateEdit->date());
    });
    row->addStretch();
    return panel;
}

}  // namespace invoicing
