#pragma once

// Books for the financial statements, GST at 15 %, the year 1 April 2016 to 31 March 2017.
//
// smallBook(): "Kauri Traders" with the departments MAIN ("1-1") and EXPORT ("1-2"), and
//   4000 Sales        income, in both departments      4100 Interest   income, company level
//   4200 Swaps        income, lines that sum to 0       710 Asset sales income
//   5000 Purchases    expense                           5100 Odd        expense, only line BUSAMT 0
//   5200 Late         expense, latest line AMOUNT 0     5300 Home       expense, wholly private
//   700  Asset purchases expense                        3000 Capital    balance-sheet income
//   800  Loans        balance-sheet income              6000 Deposits   balance-sheet expense
// cash and banked lines before and in the year, a second company's lines of code 4000, three
// bank accounts (one started on 1 April 2016, one the day before, one after it), customers' and
// suppliers' documents (notes with blank codes on the other side) and the control record's
// capital accounts (CAPCODE1 700, CAPCODE2 710, CAPCODE3 800).
//
// firstYearBook(): a company's first year with its bank account started on 1 April 2016: bank
// and cash sales and expenses with GST, an invoice partly received, an unpaid supplier charge, a
// loan and an asset with its first depreciation.

#include "AppDatabase.h"

#include <QDate>
#include <QString>

namespace stmtest {

inline const QDate kFrom(2016, 4, 1);
inline const QDate kTo(2017, 3, 31);

class StatementFixture : public tvtest::AppDatabase {
public:
    StatementFixture();

    void account(const QString &code, const QString &descr, const QString &type, int inclPl,
                 const QString &link = QStringLiteral("0"), int allocPer = 0, const QString &coy = QStringLiteral("1"));
    struct Line {
        QString acct;
        double amount = 0;
        double gst = 0;
        QDate date = QDate(2016, 5, 1);
        double busAmt = -1;  // below 0: the whole amount
        QString link;        // empty: the company number, as writers give company-level lines
        bool banked = false;
        QString coy = QStringLiteral("1");
    };
    // TRANTYPE from the account's kind: "I" for codes of income accounts, else "E".
    void line(const Line &l, const QString &tranType);
    void income(const Line &l) { line(l, QStringLiteral("I")); }
    void expense(const Line &l) { line(l, QStringLiteral("E")); }
    void bankAccount(const QString &acctNo, const QDate &start, double openBal);
    void bankTransaction(const QString &acctNo, const QDate &date, double amount);
    void capital(const QString &purchases, const QString &sales, const QString &loans, const QString &tax = {});
    void asset(const QString &key, const QDate &bought, double price, int disposed = 0);
    void period(const QString &key, const QDate &begins, const QDate &ends, double amount);

    void smallBook();
    void firstYearBook();
};

}  // namespace stmtest
