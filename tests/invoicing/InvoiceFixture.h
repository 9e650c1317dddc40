#pragma once

// Two GST companies that invoice their customers, each with the same small set of rows:
//   company 1 "Kauri Joinery Ltd"   GST 15 %, prices include GST
//   company 2 "Totara Supplies Ltd" GST 15 %, prices exclude GST (GSTEXCL 1)
// Customers, added in this order: SMITH "Jane Smith" (open, with a postal address), JONES
// "Bob Jones" (closed). Stock, all active: BOLT (retail 11.50, buy 4.00, trade 8.00, distributor
// 7.00, "each"; 10 on hand, 4 sold, bar code 9400000000017), KIT (23.00, a package of one NUT and
// two WASHERs, each of those 100 on hand), PAINT (20.00, not kept in stock, 5 on hand).
// Job costing (seedJob): TIMCODE present and SMITH's job SMITH-1 (bar code JB77, ledgers
// SMITH-1-1-0) with time entries 3 h charged 150.00 and 2 h charged 80.00 not yet billed and one
// already billed.

#include "AppDatabase.h"

#include <QDate>
#include <QString>

namespace invtest {

inline const QString kJobNo = QStringLiteral("SMITH-1");
inline const QString kJobLink = QStringLiteral("SMITH-1-1-0");

void seedCompanies(tvtest::AppDatabase &app);
void addCustomer(tvtest::AppDatabase &app, const QString &code, const QString &lname, const QString &fullName,
                 int coy = 1, bool open = true);
void seedJob(tvtest::AppDatabase &app, int coy = 1);

// An invoice as the invoice window keeps it: the header and (unless `debtor` is false) its debtor
// row with the header's amounts.
struct Invoice {
    QString number = QStringLiteral("1001");
    QString cliCode = QStringLiteral("SMITH");
    int coy = 1;
    QString status = QStringLiteral("U");
    QString linkCode = QStringLiteral("0-0");
    QString orderNo;
    QString jobKey;     // CLIJOBCOY
    QString desc = QStringLiteral("Kitchen joinery");
    QDate invDate = QDate(2024, 5, 10);
    QDate dueDate = QDate(2024, 6, 20);
    double amount = 0.0;
    double gst = 0.0;
    double crAmt = 0.0;
    int gstCalc = 0;
    bool hasDetails = false;
    QString forCurr;
    bool debtor = true;
    double paid = 0.0;
    QDate entryDate = QDate(2024, 5, 10);

    QString key() const;
    QString clientCoy() const;
};
qint64 addInvoice(tvtest::AppDatabase &app, const Invoice &invoice);

struct Line {
    int lineNo = 1;
    QString desc = QStringLiteral("Line");
    QString stockNo;
    QString detType;
    double units = 1.0;
    double lineAmt = 0.0;
    double lineGst = 0.0;
};
qint64 addLine(tvtest::AppDatabase &app, const Invoice &invoice, const Line &line);

// `values` with the fields of `changes` put in (replaced where named, added where not).
tvtest::FieldValues merged(tvtest::FieldValues values, const tvtest::FieldValues &changes);

// The record number of the first row that matches.
qint64 recNoOf(tvtest::AppDatabase &app, const QString &table, const QString &condition = {},
               const QVariantList &params = {});

// NOITEMS and ITEMSOLD of an item.
std::pair<double, double> stockOf(tvtest::AppDatabase &app, const QString &matCode, int coy = 1);

// A field of the company's ledger row of a customer.
double ledger(tvtest::AppDatabase &app, const QString &field, const QString &cliCode = QStringLiteral("SMITH"),
              int coy = 1);
// A field of the debtor row of an invoice.
QVariant debtor(tvtest::AppDatabase &app, const Invoice &invoice, const QString &field);
QVariant header(tvtest::AppDatabase &app, const Invoice &invoice, const QString &field);

}  // namespace invtest
