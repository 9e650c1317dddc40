#pragma once

// A small book for the cross-tab reports, the financial year 1 April 2016 to 31 March 2017:
// company 1 ("Kauri Traders") with the departments Retail (1-100, code 100) and Workshop (1-200,
// code 200); company 2 ("Totara Ltd") with a line no report of company 1 may show.
//
//   account              dept      type cat  budget                      lines (amount/GST/business)
//   4000 Sales           Retail    INC  I    500 a month Apr 16-Apr 17   10 Mar 17 115/15/115, 1 Jun 16 230/30/230,
//                                            (TOTAMOUNT 6400)            5 Apr 17 1000/130/1000
//   4000 Workshop sales  Workshop  INC  I    none                        12 Mar 17 57.50/7.50/57.50
//   4100 Commission      Retail    INC  I    1 Jan-31 Mar 17 1000        1 Feb 17 1200/0/1200
//                                            (TOTAMOUNT 1000)
//   5000 Purchases       Retail    EXP  E    1-31 Mar 17 250             15 Mar 17 300/0/300, 1 Sep 16 900/0/900
//                                            (TOTAMOUNT 1000)
//   5100 Vehicle         Retail    EXP  E    none, 50 % private          20 Mar 17 115/15/57.50
//   6000 Rent            company   EXP  O    none                        1 Mar 17 460/60/460, link code "1"
//   6100 Home            Retail    EXP  O    none, wholly private        2 Mar 17 46/6/0
//   7000 Suspense        Retail    EXP  X    none                        3 Mar 17 10/0/10

#include "AppDatabase.h"

#include <QDate>

namespace crosstabtest {

class CrossTabBook : public tvtest::AppDatabase {
public:
    CrossTabBook();

    void addAccount(const QString &coy, const QString &code, const QString &link, const QString &descr,
                    const QString &type, const QString &cat, int domestic = 0, int allocPer = 0);
    void addLine(const QString &acct, const QString &link, const QDate &date, double amount, double gst, double busAmt,
                 const QString &coy = QStringLiteral("1"));
    // An active budget of the account (by its full code) with its periods {begin, end, BAMOUNT, DAMOUNT}.
    void addBudget(const QString &fullCode, double totAmount, const QList<QVariantList> &periods);
};

}  // namespace crosstabtest
