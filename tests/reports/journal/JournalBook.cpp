/*
 * Fills a test database with two companies, their departments and accounts, and a set of
 * cash-journal lines whose totals the report tests can state in advance. The constructor does the
 * whole seeding and sends the journal lines through addLine, which numbers them from a running
 * counter, so the order of those calls decides the transaction numbers and references. Amounts are
 * stored as given and nothing is derived from an account. A separate function builds the report
 * selection that matches the lines.
 */
#include "JournalBook.h"

namespace journaltest {

namespace {

// FULLCODE joins link and code, so the two accounts with code 400 in company 1 stay apart as
// 1-100-400 and 1-200-400.
tvtest::FieldValues account(const QString &coy, const QString &code, const QString &link, const QString &descr,
                            const QString &type, int allocPer = 0)
{
    return {{"COYCODE", coy},        {"ACCTCODE", code}, {"FULLCODE", link + QLatin1Char('-') + code},
            {"DESCR", descr},        {"LINKCODE", link}, {"TYPECODE", type},
            {"ALLOCPER", allocPer},  {"ACTACTIVE", 1},   {"INCLPL", 1}};
}

}  // namespace

JournalBook::JournalBook()
{
    setCompany({{"BUSNAME", "Kauri Traders"}, {"BUSCODE", "KAURI"}});
    insert("LQCNTRL", {{"COYCODE", 2}, {"BUSNAME", "Totara Ltd"}, {"BUSCODE", "TOTARA"}});
    insert("LQCOY", {{"COYCODE", 1}, {"LINKCODE", "1-100"}, {"DEPTCODE", "100"}, {"BUSNAME", "Retail"}});
    insert("LQCOY", {{"COYCODE", 1}, {"LINKCODE", "1-200"}, {"DEPTCODE", "200"}, {"BUSNAME", "Workshop"}});
    insert("LQCOY", {{"COYCODE", 2}, {"LINKCODE", "2-100"}, {"DEPTCODE", "100"}, {"BUSNAME", "Totara shop"}});

    insert("LQACCDET", account("1", "400", "1-100", "Sales", "INC"));
    insert("LQACCDET", account("1", "400", "1-200", "Workshop sales", "INC"));
    // The account is stored under link "0" while its April line carries link "1", so a report
    // cannot match this pair by equal link codes.
    insert("LQACCDET", account("1", "500", "0", "Rent", "EXP"));
    insert("LQACCDET", account("1", "510", "1-200", "Materials", "EXP"));
    insert("LQACCDET", account("1", "600", "1-100", "Home phone", "EXP", 100));
    insert("LQACCDET", account("2", "400", "2-100", "Totara sales", "INC"));

    addLine("400", "1-100", QDate(2025, 4, 10), "Shop sales", 115, 15, 115, true);
    addLine("400", "1-100", QDate(2025, 5, 2), "Cash sales", 230, 30, 230, false);
    addLine("400", "1-100", QDate(2025, 6, 30), "Stock take adj", 20, 0, 20, false, true);
    addLine("400", "1-100", QDate(2025, 7, 15), "July sales", 1000, 130, 1000, true);
    addLine("400", "1-200", QDate(2025, 5, 5), "Workshop sales", 57.5, 7.5, 57.5, true);
    addLine("500", "1", QDate(2025, 4, 20), "Rent April", 460, 60, 460, true, false, "1", "E");
    addLine("510", "1-200", QDate(2025, 5, 12), "Timber", 115, 15, 92, false, false, "1", "E");
    addLine("510", "1-200", QDate(2025, 6, 30), "Materials accrual", 10, 0, 10, false, true, "1", "E");
    // The business amount of 0 is passed by hand to suit the ALLOCPER of 100 on account 600;
    // addLine does not work it out.
    addLine("600", "1-100", QDate(2025, 5, 10), "Home phone", 46, 6, 0, false, false, "1", "E");
    addLine("400", "2-100", QDate(2025, 4, 11), "Totara takings", 999, 0, 999, true, false, "2");
}

void JournalBook::addLine(const QString &acct, const QString &link, const QDate &date, const QString &desc,
                          double amount, double gst, double busAmt, bool banked, bool journal, const QString &coy,
                          const QString &type)
{
    // Raised before use, so the first line gets 1001 with REF "R1001" and bank link "1-12-1001",
    // and the tenth gets 1010. Journal lines use up a number too, but share one REF and one bank
    // link.
    const int number = ++m_number;
    insert("LQACTTR", {{"COYCODE", coy},
                       {"ACCTCODE", acct},
                       {"LINKCODE", link},
                       {"TRANDATE", date},
                       {"DESC", desc},
                       {"REF", journal ? QStringLiteral("JNL-100000") : QStringLiteral("R%1").arg(number)},
                       {"REASON", journal ? QStringLiteral("JNL") : QStringLiteral("DEP")},
                       {"TRANNUM", number},
                       {"AMOUNT", amount},
                       {"GSTAMT", gst},
                       {"BUSAMT", busAmt},
                       {"HASBNKACCT", banked ? 1 : 0},
                       {"BNKTRNLNK", journal ? QStringLiteral("1-1-1") : QStringLiteral("1-12-%1").arg(number)},
                       {"TRANTYPE", type}});
}

// Company 1 keeps out the Totara line, and the end date keeps out the July sales of 1000.
journal::ReportSelection windowSelection()
{
    journal::ReportSelection s;
    s.iCoyCode = 1;
    s.bFromDate = true;
    s.dFromDate = kFrom;
    s.dToDate = kTo;
    return s;
}

}  // namespace journaltest
