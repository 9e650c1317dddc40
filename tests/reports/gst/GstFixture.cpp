/*
 * Fills a test database with the rows that GST returns and audits are worked out from. The
 * constructor writes the company, one department and the accounts; the row helpers insert one
 * record per call and return its number, and book() calls them to build a whole ledger. The state
 * they share is m_basis, which settledAtWriting() reads to set GSTCALC on receipt, refund and
 * cheque lines, so the basis must be chosen before book() runs. The audit tests compare exact
 * dates, amounts and descriptions, so a change to a row here changes their expected totals.
 */
#include "GstFixture.h"

#include "data/CashJournal.h"
#include "data/LedgerLines.h"

namespace gsttest {

GstFixture::GstFixture(const QString &basis, int period, double rate) : m_basis(basis)
{
    setCompany({{"BUSNAME", "Harbour Traders"}, {"BUSCODE", "HARB"}, {"ADDRESS1", "12 Quay Street"},
                {"ADDRESS2", "Port Chalmers"}, {"ADDRESS3", "Dunedin 9023"}, {"PHONENO", "03 472 8100"},
                {"GSTNUMBER", "123-456-789"}, {"GSTENABLED", 1}, {"GSTPERCENT", rate}, {"GSTTYPE", basis},
                {"GSTPERIOD", period}});
    // The department's LINKCODE "1-2" is the same text that the second account 500 and the
    // department sale in book() carry; the three must stay equal.
    insert(QStringLiteral("LQCOY"), {{"COYCODE", 1}, {"LINKCODE", "1-2"}, {"DEPTCODE", "SOUTH"},
                                     {"BUSNAME", "Southern branch"}, {"BRANCH", 2}, {"GSTENABLED", 1}});
    // FULLCODE is the link and the code joined, so the two accounts 500 stay apart as "0-500" and
    // "1-2-500". A private share above 0 in `allocPer` also sets DOMESTIC.
    auto account = [&](const char *code, const char *descr, const char *type, int gst, const char *link, int allocPer) {
        insert(QStringLiteral("LQACCDET"),
               {{"COYCODE", "1"}, {"ACCTCODE", code}, {"FULLCODE", QString(link) + "-" + code}, {"DESCR", descr},
                {"LINKCODE", link}, {"TYPECODE", type}, {"GSTAPPLIES", gst}, {"DOMESTIC", allocPer > 0 ? 1 : 0},
                {"ALLOCPER", allocPer}, {"ACTACTIVE", 1}});
    };
    account("200", "Sales", "INC", 1, "0", 0);
    account("300", "Interest", "INC", 0, "0", 0);
    account("400", "Office expenses", "EXP", 1, "0", 0);
    account("410", "Vehicle", "EXP", 1, "0", 40);
    account("420", "Drawings", "EXP", 1, "0", 100);
    account("450", "Bank fees", "EXP", 0, "0", 0);
    account("500", "Consulting", "INC", 1, "0", 0);
    account("500", "Consulting south", "INC", 1, "1-2", 0);
}

void GstFixture::setBasis(const QString &basis)
{
    // The member and the company row change together, because settledAtWriting() reads the member
    // and not the row. Rows already inserted keep their GSTCALC, so call this before book().
    m_basis = basis;
    setCompany({{"GSTTYPE", basis}});
}

qint64 GstFixture::line(const Line &l)
{
    // An empty link becomes the company number: account 200 of company "1" gets LINKCODE "1" and
    // FULLCODE "1-200".
    const QString link = l.link.isEmpty() ? l.coy : l.link;
    // A negative busAmt is replaced by the whole amount, while 0 is kept and means that no part is
    // business. HASGST follows from the GST amount, so a line with GST 0 is written as having
    // none, whatever its account says.
    return insert(QStringLiteral("LQACTTR"),
                  {{"COYCODE", l.coy}, {"ACCTCODE", l.acct}, {"FULLCODE", link + "-" + l.acct}, {"LINKCODE", link},
                   {"TRANTYPE", l.type}, {"TRANDATE", l.date}, {"AMOUNT", l.amount},
                   {"BUSAMT", l.busAmt < 0 ? l.amount : l.busAmt}, {"GSTAMT", l.gst},
                   {"HASGST", l.gst != 0.0 ? 1 : 0}, {"ZERORATED", l.zeroRated ? 1 : 0}, {"GSTCALC", l.gstCalc},
                   {"DESC", l.desc.isEmpty() ? QStringLiteral("Line on ") + l.acct : l.desc}, {"REASON", l.reason},
                   {"GSTTYPE", "N"}, {"BNKLINKNO", "0-0-0"}});
}

qint64 GstFixture::invoice(const QString &no, double amount, double gst, const QDate &date, const QString &status,
                           bool zeroRated, const QString &coy, int gstCalc)
{
    // The customer is always SMITH, and DESC is built from the number, so the audits can look for
    // "Invoice 1001".
    return insert(QStringLiteral("LQINVOICE"),
                  {{"COYCODE", coy}, {"INVOICENO", no}, {"CLICODE", "SMITH"}, {"DESC", "Invoice " + no},
                   {"INVDATE", date}, {"INVAMOUNT", amount}, {"INVGST", gst}, {"STATUS", status},
                   {"ZERORATED", zeroRated ? 1 : 0}, {"GSTCALC", gstCalc}});
}

qint64 GstFixture::note(const QString &crdr, const QString &party, bool supplier, double amount, double gst,
                        const QDate &date, const QString &invoice, int gstCalc)
{
    // The party goes into one column only, SUPPCODE or CLICODE, and that is what tells a
    // supplier's note from a customer's. BUSAMT takes the full amount, so a note has no private
    // part.
    return insert(QStringLiteral("LQNOTES"),
                  {{"COYCODE", "1"}, {supplier ? "SUPPCODE" : "CLICODE", party}, {"CRDR", crdr},
                   {"INVCODLINE", invoice}, {"DESC", crdr + " note " + party}, {"CRDR_DATE", date},
                   {"CRDRAMOUNT", amount}, {"BUSAMT", amount}, {"GSTAMT", gst}, {"GSTCALC", gstCalc}});
}

qint64 GstFixture::charge(const QString &no, double amount, double busAmt, double gst, bool hasGst, const QDate &date,
                          int gstCalc)
{
    // INVSUPCOY joins number, supplier and company, as in "C1-ACME-1". HASGST comes from its own
    // argument and not from `gst`, so the two must be passed in agreement.
    return insert(QStringLiteral("CREDITORS"),
                  {{"COYCODE", "1"}, {"INVOICENO", no}, {"SUPPCODE", "ACME"}, {"INVSUPCOY", no + "-ACME-1"},
                   {"DESC", "Charge " + no}, {"ENTRYDATE", date}, {"AMOUNT", amount}, {"BUSAMT", busAmt},
                   {"GSTAMOUNT", gst}, {"HASGST", hasGst ? 1 : 0}, {"GSTCALC", gstCalc}});
}

qint64 GstFixture::receipt(const QString &invoiceNo, const QString &suppCoy, double amount, double gst,
                           const QDate &date, int gstCalc)
{
    // PAYEE is derived from `suppCoy`: "C" when it is empty, otherwise "S". The two cannot
    // disagree.
    return insert(QStringLiteral("TRANJOU"),
                  {{"COYCODE", "1"}, {"INVOICENO", invoiceNo}, {"SUPPCOY", suppCoy},
                   {"PAYEE", suppCoy.isEmpty() ? "C" : "S"}, {"NARRATIVE", "Received for " + invoiceNo},
                   {"PAY_DATE", date}, {"AMOUNT", amount}, {"GSTAMT", gst}, {"GSTCALC", gstCalc}});
}

qint64 GstFixture::writeOff(const QString &invoiceNo, double amount, const QDate &date, int gstCalc)
{
    // GSTAMT is stored as 0 even for a taxed invoice. The audits still expect 15.00 of GST on the
    // 115.00 written off invoice 1001, so that figure cannot come from this column.
    return insert(QStringLiteral("WRITEOFF"),
                  {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"INVOICENO", invoiceNo},
                   {"NARRATIVE", "Bad debt " + invoiceNo}, {"ENT_DATE", date}, {"AMOUNT", amount},
                   {"GSTAMT", 0.0}, {"GSTCALC", gstCalc}});
}

qint64 GstFixture::paymentHeader(const QString &no, double amount, const QDate &date)
{
    return insert(QStringLiteral("LQCHHDR"), {{"COYCODE", "1"}, {"CHEQUENO", no}, {"CHQDATE", date},
                                              {"AMOUNT", amount}, {"BUSAMT", amount}, {"GSTCALC", 0}});
}

qint64 GstFixture::paymentLine(const QString &no, double amount, double gst, const QDate &date)
{
    return insert(QStringLiteral("LQCHQDET"), {{"COYCODE", 1}, {"CHEQUENO", no}, {"SUPPCODE", "ACME"},
                                               {"CHQDATE", date}, {"BUS_AMT", amount}, {"GSTAMT", gst},
                                               {"GSTCALC", 0}});
}

int GstFixture::settledAtWriting(bool customerReceipt, bool chargeBehind) const
{
    // Company settings for the writing rule are built by hand, with the basis from m_basis and the
    // rate fixed at 15 %.
    data::CompanyGst gst;
    gst.enabled = true;
    gst.percent = 15.0;
    gst.basis = m_basis;
    // A customer receipt takes precedence over `chargeBehind`; with both false there is no
    // document behind the line.
    const data::DocumentBehind behind = customerReceipt ? data::DocumentBehind::CustomerInvoice
                                        : chargeBehind  ? data::DocumentBehind::SupplierCharge
                                                        : data::DocumentBehind::Nothing;
    // Asking the program's own rule keeps the fixture's GSTCALC in step with what a real writer
    // would store.
    return data::gstCalcOnWriting(behind, gst);
}

void GstFixture::book()
{
    const QDate may(2024, 5, 12);
    // Invoices: one taxed, one zero-rated with an empty STATUS, and a credit coupon.
    invoice(QStringLiteral("1001"), 2300.0, 300.0, may);
    invoice(QStringLiteral("1002"), 400.0, 0.0, may.addDays(1), QString(), true);
    invoice(QStringLiteral("1003"), 999.0, 130.30, may.addDays(2), QStringLiteral("C"));
    // The four notes cover both kinds for both parties. On the invoice basis the customer's DR and
    // the supplier's CR count as income, the customer's CR and the supplier's DR as expenses.
    note(QStringLiteral("DR"), QStringLiteral("SMITH"), false, 115.0, 15.0, QDate(2024, 5, 20));
    note(QStringLiteral("CR"), QStringLiteral("SMITH"), false, 115.0, 15.0, QDate(2024, 5, 21));
    note(QStringLiteral("CR"), QStringLiteral("ACME"), true, 46.0, 6.0, QDate(2024, 5, 22), QStringLiteral("C1"));
    note(QStringLiteral("DR"), QStringLiteral("ACME"), true, 57.50, 7.50, QDate(2024, 5, 23), QStringLiteral("C1"));

    // Charges: fully business with GST, without GST, part private.
    charge(QStringLiteral("C1"), 230.0, 230.0, 30.0, true, QDate(2024, 5, 2));
    charge(QStringLiteral("C2"), 100.0, 100.0, 0.0, false, QDate(2024, 5, 3));
    // Business part 69 of 115 is 60 %, so the invoice audit expects GST of 15 x 69 / 115 = 9.00.
    charge(QStringLiteral("C3"), 115.0, 69.0, 15.0, true, QDate(2024, 5, 4));

    // The customer's receipt of 1001 and a supplier refund of C1, each with its line.
    receipt(QStringLiteral("1001"), QString(), 2300.0, 300.0, QDate(2024, 6, 3));
    // Line is filled by position, so these values must follow the order of its fields. The empty
    // braces leave the link to be taken from the company.
    line({"200", "I", 2300.0, 300.0, -1, false, QDate(2024, 6, 3), settledAtWriting(true, false), {}, "1",
          "Receipt 1001", "PAY"});
    // The refund is in both the receipts journal and the cash journal. The invoice audit lists the
    // first ("Received for C1"), the other two audits the second ("Refund of C1"); counting both
    // would double the 23.00.
    receipt(QStringLiteral("C1"), QStringLiteral("1-ACME"), 23.0, 3.0, QDate(2024, 6, 4));
    line({"400", "I", 23.0, 3.0, -1, false, QDate(2024, 6, 4), settledAtWriting(false, true), {}, "1",
          "Refund of C1", "PAY"});
    // C1 paid by cheque 104.
    paymentHeader(QStringLiteral("104"), 230.0, QDate(2024, 6, 5));
    paymentLine(QStringLiteral("104"), 230.0, 30.0, QDate(2024, 6, 5));
    line({"400", "E", 230.0, 30.0, -1, false, QDate(2024, 6, 5), settledAtWriting(false, true), {}, "1",
          "Cheque 104", "CHQ"});
    paymentHeader(QStringLiteral("105"), 0.0, QDate(2024, 6, 6));  // nothing paid: never marked

    // Cash sales and purchases without a document.
    line({"200", "I", 115.0, 15.0, -1, false, QDate(2024, 5, 15)});
    line({"200", "I", 60.0, 0.0, -1, true, QDate(2024, 5, 16)});
    // The link "1-2" gives FULLCODE "1-2-500", the department's account 500 and not the company's.
    line({"500", "I", 230.0, 30.0, -1, false, QDate(2024, 5, 17), 0, "1-2"});
    line({"400", "E", 46.0, 6.0, -1, false, QDate(2024, 5, 18), 0, {}, "1", {}, "WD"});
    // Account 410 is 40 % private: 115 x 0.6 = 69 is business, and the audits expect 9.00 of the
    // 15.00 GST.
    line({"410", "E", 115.0, 15.0, 69.0, false, QDate(2024, 5, 19), 0, {}, "1", {}, "WD"});
    line({"450", "E", 20.0, 0.0, -1, false, QDate(2024, 5, 19), 0, {}, "1", {}, "FEES"});
    // Here busAmt is 0.0 and not -1, so the line is wholly private. The GST in 50.00 is 50 x 15 /
    // 115 = 6.52.
    line({"420", "E", 50.0, 6.52, 0.0, false, QDate(2024, 5, 19), 0, {}, "1", {}, "WD"});

    // Bad debts: of the taxed invoice and of the zero-rated one.
    writeOff(QStringLiteral("1001"), 115.0, QDate(2024, 6, 20));
    writeOff(QStringLiteral("1002"), 50.0, QDate(2024, 6, 21));

    // Never counted: another company, outside the period, already in a return.
    line({"200", "I", 1150.0, 150.0, -1, false, QDate(2024, 5, 15), 0, {}, "2"});
    invoice(QStringLiteral("2001"), 1150.0, 150.0, may, QStringLiteral("U"), false, QStringLiteral("2"));
    // This line and the next fall one day before kFrom and one day after kTo, which tests both
    // ends of the period.
    line({"200", "I", 1150.0, 150.0, -1, false, QDate(2024, 4, 30)});
    line({"400", "E", 1150.0, 150.0, -1, false, QDate(2024, 7, 1)});
    invoice(QStringLiteral("0999"), 1150.0, 150.0, QDate(2024, 7, 1));
    line({"200", "I", 1150.0, 150.0, -1, false, QDate(2024, 4, 20), 1});
    // Dated inside the period, so GSTCALC 1 alone must keep it out; the same holds for invoice
    // 0998 and charge C0.
    line({"200", "I", 575.0, 75.0, -1, false, QDate(2024, 5, 20), 1});
    invoice(QStringLiteral("0998"), 1150.0, 150.0, may, QStringLiteral("U"), false, QStringLiteral("1"), 1);
    charge(QStringLiteral("C0"), 1150.0, 1150.0, 150.0, true, QDate(2024, 5, 1), 1);
}

}  // namespace gsttest
