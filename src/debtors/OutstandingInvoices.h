#pragma once

// The outstanding invoices report TLQOutstandingInvoiceForm: every invoice of the company that
// still owes something (data::amountOwing not 0; a write-off lowers what is owing), earliest due
// first, with its entry date, its age in days since entry, its number, the customer, the amount
// billed and what is outstanding, and the total outstanding. A4 portrait; it prints its headings
// and a total of 0.00 when nothing is outstanding. Saved as PDF, CSV or Excel.

#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <memory>

namespace debtors {

struct OutstandingInvoice {
    QDate entryDate;
    qint64 invoiceNo = 0;
    QString customer;
    double amount = 0.0;
    double outstanding = 0.0;
};

// The rows of the report, in due-date order; false with `error` set when the read failed.
bool readOutstandingInvoices(const db::Database &db, int coyCode, QList<OutstandingInvoice> &out,
                             db::Error *error = nullptr);

// The report of the rows read now, titled for the "Debtors" preview; `today` dates the ages.
std::unique_ptr<report::Report> outstandingInvoicesReport(const db::Database &db, int coyCode,
                                                          const QDate &today = QDate::currentDate());

}  // namespace debtors
