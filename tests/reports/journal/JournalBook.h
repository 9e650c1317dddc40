#pragma once

// A small book for the journal-entry reports: company 1 ("Kauri Traders") with two departments
// that share the income account code 400, a company-level rent account whose lines carry the
// company number, a private account, journal-adjustment lines, cash and banked lines and a line
// after the window; company 2 ("Totara Ltd") with an account of the same code and a line in the
// window that no report of company 1 may show.
//
// In the window (1 April to 30 June 2025), amount / GST / business amount:
//   400 Sales, Retail (1-100):   "Shop sales" 115/15/115 banked, "Cash sales" 230/30/230 cash,
//                                "Stock take adj" 20/0/20 journal (cash), and after the window
//                                "July sales" 1000/130/1000
//   400 Sales, Workshop (1-200): "Workshop sales" 57.50/7.50/57.50 banked
//   500 Rent (company level):    "Rent April" 460/60/460 banked, its line's link code "1"
//   510 Materials (1-200):       "Timber" 115/15/92 cash, "Materials accrual" 10/0/10 journal
//   600 Home phone (1-100, private): "Home phone" 46/6/0 cash

#include "AppDatabase.h"

#include "reports/JournalEntries.h"

#include <QDate>

namespace journaltest {

inline const QDate kFrom(2025, 4, 1);
inline const QDate kTo(2025, 6, 30);

class JournalBook : public tvtest::AppDatabase {
public:
    JournalBook();

    void addLine(const QString &acct, const QString &link, const QDate &date, const QString &desc, double amount,
                 double gst, double busAmt, bool banked, bool journal = false, const QString &coy = QStringLiteral("1"),
                 const QString &type = QStringLiteral("I"));

private:
    int m_number = 1000;  // TRANNUM of the next line; the first is 1001
};

// The selection of company 1 over the window.
journal::ReportSelection windowSelection();

}  // namespace journaltest
