/*
 * Fills a fresh test database with the companies, departments, accounts, budgets and transactions
 * that the cross-tab tests count on. The constructor writes accounts before budgets, an order that
 * matters because addBudget() ends by updating the account's existing row. The full code, link
 * code plus "-" plus account code, ties the tables together: addAccount() and addLine() build it
 * alike, and addBudget() is given it complete. Expected totals in the tests are worked out from
 * these rows, so a changed amount here changes them too.
 */
#include "CrossTabBook.h"

namespace crosstabtest {

CrossTabBook::CrossTabBook()
{
    setCompany({{"BUSNAME", "Kauri Traders"}, {"BUSCODE", "KAURI"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}});
    insert("LQCNTRL", {{"COYCODE", 2}, {"BUSNAME", "Totara Ltd"}, {"BUSCODE", "TOTARA"}});
    insert("LQCOY", {{"COYCODE", 1}, {"LINKCODE", "1-100"}, {"DEPTCODE", "100"}, {"BUSNAME", "Retail"}});
    insert("LQCOY", {{"COYCODE", 1}, {"LINKCODE", "1-200"}, {"DEPTCODE", "200"}, {"BUSNAME", "Workshop"}});
    insert("LQCOY", {{"COYCODE", 2}, {"LINKCODE", "2-100"}, {"DEPTCODE", "100"}, {"BUSNAME", "Totara shop"}});

    addAccount("1", "4000", "1-100", "Sales", "INC", "I");
    addAccount("1", "4000", "1-200", "Workshop sales", "INC", "I");
    addAccount("1", "4100", "1-100", "Commission", "INC", "I");
    addAccount("1", "5000", "1-100", "Purchases", "EXP", "E");
    // Half of this account is private, so its transaction of 115 below carries a business amount
    // of 57.50. Account 6100, at 100, carries 0.
    addAccount("1", "5100", "1-100", "Vehicle", "EXP", "E", 1, 50);
    addAccount("1", "6000", "0", "Rent", "EXP", "O");
    addAccount("1", "6100", "1-100", "Home", "EXP", "O", 1, 100);
    addAccount("1", "7000", "1-100", "Suspense", "EXP", "X");
    addAccount("2", "4000", "2-100", "Totara sales", "INC", "I");

    QList<QVariantList> monthly;
    // Both ends are included, which makes 13 months and 6500 in all, while TOTAMOUNT is 6400. The
    // differing sums show which of the two a report has read. The year to March 2017 takes 12 of
    // the months, 6000.
    for (QDate m(2016, 4, 1); m <= QDate(2017, 4, 1); m = m.addMonths(1))
        monthly << QVariantList{m, QDate(m.year(), m.month(), m.daysInMonth()), 500.0, 0.0};
    addBudget("1-100-4000", 6400, monthly);
    addBudget("1-100-4100", 1000, {{QDate(2017, 1, 1), QDate(2017, 3, 31), 1000.0, 0.0}});
    addBudget("1-100-5000", 1000, {{QDate(2017, 3, 1), QDate(2017, 3, 31), 250.0, 0.0}});

    addLine("4000", "1-100", QDate(2017, 3, 10), 115, 15, 115);
    addLine("4000", "1-100", QDate(2016, 6, 1), 230, 30, 230);
    // Dated after the year's end on 31 March 2017, so a report of that year that counted it would
    // be 1000 too high.
    addLine("4000", "1-100", QDate(2017, 4, 5), 1000, 130, 1000);
    addLine("4000", "1-200", QDate(2017, 3, 12), 57.5, 7.5, 57.5);
    addLine("4100", "1-100", QDate(2017, 2, 1), 1200, 0, 1200);
    addLine("5000", "1-100", QDate(2017, 3, 15), 300, 0, 300);
    addLine("5000", "1-100", QDate(2016, 9, 1), 900, 0, 900);
    addLine("5100", "1-100", QDate(2017, 3, 20), 115, 15, 57.5);
    // The link code is "1" here but "0" on the account, so the two full codes differ, "1-6000"
    // against "0-6000". Matching Rent by full code alone would lose this line.
    addLine("6000", "1", QDate(2017, 3, 1), 460, 60, 460);
    addLine("6100", "1-100", QDate(2017, 3, 2), 46, 6, 0);
    addLine("7000", "1-100", QDate(2017, 3, 3), 10, 0, 10);
    // The account code and date equal those of a company 1 sale, so a query that forgot the
    // company would pick up this 999.
    addLine("4000", "2-100", QDate(2017, 3, 10), 999, 0, 999, "2");
}

void CrossTabBook::addAccount(const QString &coy, const QString &code, const QString &link, const QString &descr,
                              const QString &type, const QString &cat, int domestic, int allocPer)
{
    insert("LQACCDET", {{"COYCODE", coy},
                        {"ACCTCODE", code},
                        {"FULLCODE", link + QLatin1Char('-') + code},
                        {"DESCR", descr},
                        {"LINKCODE", link},
                        {"TYPECODE", type},
                        {"RPTCAT", cat},
                        {"DOMESTIC", domestic},
                        {"ALLOCPER", allocPer},
                        {"ACTACTIVE", 1}});
}

void CrossTabBook::addLine(const QString &acct, const QString &link, const QDate &date, double amount, double gst,
                           double busAmt, const QString &coy)
{
    insert("LQACTTR", {{"COYCODE", coy},
                       {"ACCTCODE", acct},
                       {"LINKCODE", link},
                       {"FULLCODE", link + QLatin1Char('-') + acct},
                       {"TRANDATE", date},
                       {"AMOUNT", amount},
                       {"GSTAMT", gst},
                       {"BUSAMT", busAmt}});
}

// The account must have been added first, since the update at the end changes an existing row and
// creates none. Each period needs its four values in the order begin, end, BAMOUNT, DAMOUNT, as
// they are read by position.
void CrossTabBook::addBudget(const QString &fullCode, double totAmount, const QList<QVariantList> &periods)
{
    const QString link = fullCode + QStringLiteral("-B");
    insert("LQBUDCNTR", {{"COYCODE", "1"}, {"FULLCODE", fullCode}, {"BUDGLINK", link}, {"STATUS", "A"},
                         {"TOTAMOUNT", totAmount}});
    // An older, inactive budget of the same account that no report may read.
    insert("LQBUDCNTR", {{"COYCODE", "1"}, {"FULLCODE", fullCode}, {"BUDGLINK", link + "OLD"}, {"STATUS", "I"},
                         {"TOTAMOUNT", 99999.0}});
    insert("LQACCBUD", {{"FULLCODE", fullCode}, {"BUDGLINK", link + "OLD"}, {"PERIOD_BEG", QDate(2017, 3, 1)},
                        {"PERIOD_END", QDate(2017, 3, 31)}, {"BAMOUNT", 777.0}, {"DAMOUNT", 0.0}});
    for (const QVariantList &p : periods)
        insert("LQACCBUD", {{"FULLCODE", fullCode}, {"BUDGLINK", link}, {"PERIOD_BEG", p[0]}, {"PERIOD_END", p[1]},
                            {"BAMOUNT", p[2]}, {"DAMOUNT", p[3]}});
    // The account is pointed at the active budget's link, so the inactive one, with its
    // conspicuous 777 for March, stays unreferenced.
    update("LQACCDET", "FULLCODE = ?", {fullCode}, {{"BUDGLINK", link}, {"HASBUDGET", 1}});
}

}  // namespace crosstabtest
