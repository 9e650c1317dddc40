#pragma once

// What the invoice list and the invoice pickers share: the sort direction that flips on each
// title click, the order lines of their queries, and the searches of the two search pickers.

#include <QDate>
#include <QString>

class QLineEdit;
class QPushButton;

namespace db {
class Query;
}
namespace ui {
class DateEdit;
class Form;
}  // namespace ui

namespace invoicing {

// "DESC" becomes "ASC"; anything else (also the empty direction of a picker that has not been
// sorted yet) becomes "DESC".
QString flippedDirection(const QString &direction);
// " DESC" for "DESC", " ASC" otherwise.
QString directionSuffix(const QString &direction);

// The order line by invoice number: invoice numbers are whole numbers kept as text, so they
// sort by their value ("99" before "100") and then by their text.
QString invoiceNumberOrder(const QString &qualifier, const QString &direction);
// The order line by one column.
QString columnOrder(const QString &column, const QString &direction);

// Moves the query to the first listed invoice whose INVOICENO equals the trimmed number; false
// (staying put) when the entry is empty or nothing matches.
bool moveToInvoiceNumber(db::Query &query, const QString &typed);
// Moves the query to the first listed invoice of that date; false (staying put) when none.
bool moveToInvoiceDate(db::Query &query, const QDate &date);

// The search panel of the two search pickers: "Invoice Number :" with its "Number" button and
// "Invoice date :" (today at the start, shown through `dateMask`) with its "Date" button, each
// moving the query's highlight as above.
struct InvoiceSearchPanel {
    QLineEdit *numberEdit = nullptr;
    QPushButton *numberButton = nullptr;
    ui::DateEdit *dateEdit = nullptr;
    QPushButton *dateButton = nullptr;
};
InvoiceSearchPanel addInvoiceSearchPanel(ui::Form *form, db::Query *query, const QString &dateMask);

}  // namespace invoicing
