/*
 * Fills an AppDatabase with rows whose totals can be worked out by hand, mixing rows that count
 * with rows left out by company, date or type. Rows are inserted without looking for earlier ones,
 * so call it once per database.
 */
#include "CashFixture.h"

namespace tvtest {

void addCashFixture(AppDatabase &app)
{
    app.insert("LQBNKACT", {{"COYCODE", "1"}, {"ACCTNO", "12-3456-01"}, {"DESC", "Cheque"}, {"CURRBAL", 1200.10}});
    // Rounded to the field's decimals this is -200.06, so the bank total is 1200.10 - 200.06 =
    // 1000.04.
    app.insert("LQBNKACT", {{"COYCODE", "1"}, {"ACCTNO", "12-3456-00"}, {"DESC", "Savings"}, {"CURRBAL", -200.055}});
    app.insert("LQBNKACT", {{"COYCODE", "2"}, {"ACCTNO", "99-0000-00"}, {"CURRBAL", 5000.0}});

    // The first and last day of April and the days just outside, so a date range wrong by one day
    // changes the totals.
    const QDate in1(2024, 4, 1), in2(2024, 4, 30), before(2024, 3, 31), after(2024, 5, 1);
    auto line = [&](const char *coy, const char *type, double amount, double gst, QDate date) {
        app.insert("LQACTTR", {{"COYCODE", coy}, {"TRANTYPE", type}, {"AMOUNT", amount}, {"GSTAMT", gst},
                               {"TRANDATE", date}});
    };
    line("1", "I", 115.00, 15.00, in1);
    line("1", "I", 230.10, 30.01, in2);
    line("1", "E", 57.50, 7.50, in2);
    line("1", "I", 1000.00, 130.43, before);
    line("1", "E", 999.00, 130.30, after);
    line("2", "I", 500.00, 65.22, in1);

    // Owed: 300 + 20 - 100 - 10 - 5 - 2.5 = 202.50; the plain invoice below adds 50.
    app.insert("DEBTORS", {{"COYCODE", "1"}, {"AMOUNT", 300.0}, {"TOTDEBIT", 20.0}, {"AMTPAID", 100.0},
                           {"TOTCREDIT", 10.0}, {"WROFF", 5.0}, {"REFUND", 2.5}});
    app.insert("DEBTORS", {{"COYCODE", "1"}, {"AMOUNT", 50.0}});
    app.insert("DEBTORS", {{"COYCODE", "2"}, {"AMOUNT", 70.0}});
    app.insert("TRANJOU", {{"COYCODE", "1"}, {"PAYEE", "C"}, {"AMOUNT", 100.0}, {"PAY_DATE", in2}});
    app.insert("TRANJOU", {{"COYCODE", "1"}, {"PAYEE", "C"}, {"AMOUNT", 40.0}, {"PAY_DATE", after}});
    // Only its PAYEE keeps this row out of the 100.00 received.
    app.insert("TRANJOU", {{"COYCODE", "1"}, {"PAYEE", "S"}, {"AMOUNT", 25.0}, {"PAY_DATE", in1}});
    app.insert("TRANJOU", {{"COYCODE", "2"}, {"PAYEE", "C"}, {"AMOUNT", 80.0}, {"PAY_DATE", in1}});

    // Debits and credits swap signs here: 400 - 50 + 10 - 100 = 260.00.
    app.insert("CREDITORS", {{"COYCODE", "1"}, {"AMOUNT", 400.0}, {"TOTCREDIT", 50.0}, {"TOTDEBIT", 10.0},
                             {"AMTPAID", 100.0}});
    app.insert("CREDITORS", {{"COYCODE", "2"}, {"AMOUNT", 90.0}});
}

}  // namespace tvtest
