/*
 * Sets up company data for tests of payment lines and reopens a saved payment in the form the
 * payment code works on. seedLines fills the tables first; once a payment has been saved,
 * OpenPaymentOver rebuilds its details and opens header and line tables limited to that one
 * payment. The remaining functions read balances and whole tables back, so that a test can compare
 * the state before and after a step.
 */
#include "LineFixture.h"

#include "payments/PaymentHeader.h"

#include "banking/BankAccounts.h"
#include "data/CashJournal.h"
#include "data/PaymentKeys.h"

namespace linetest {

namespace {

// Adds one account for company 1. The default allocPer of -1 means not domestic, while 0 or more
// sets DOMESTIC, so 0 is still a domestic account. The three DOM link fields are filled only when
// domAcct is given: 630 with 40 and "910" gets DOMLINK 1-1, DOMACCT 910 and DOMDEPT 1.
void account(tvtest::AppDatabase &app, const QString &code, const QString &descr, const QString &type, bool gst,
             const QString &link, int branch, int allocPer = -1, const QString &domAcct = {})
{
    const bool domestic = allocPer >= 0;
    app.insert(QStringLiteral("LQACCDET"),
               {{"COYCODE", "1"}, {"ACCTCODE", code}, {"FULLCODE", link + QLatin1Char('-') + code}, {"DESCR", descr},
                {"LINKCODE", link}, {"BRANCH", branch}, {"TYPECODE", type}, {"GSTAPPLIES", gst ? 1 : 0},
                {"DOMESTIC", domestic ? 1 : 0}, {"ALLOCPER", domestic ? allocPer : 0},
                {"DOMLINK", domAcct.isEmpty() ? QString() : QStringLiteral("1-1")}, {"DOMACCT", domAcct},
                {"DOMDEPT", domAcct.isEmpty() ? QString() : QStringLiteral("1")}});
}

void chargeLine(tvtest::AppDatabase &app, const QString &invoice, int lineNo, double amount)
{
    app.insert(QStringLiteral("LQCRDET"),
               {{"SUPPCOY", "1-ACME"}, {"SUPPCODE", "ACME"}, {"COYCODE", 1}, {"LINENO", lineNo},
                {"INVSUPCOY", invoice + "-ACME-1"}, {"INVSUPLINE", invoice + "-ACME-" + QString::number(lineNo)},
                {"ACCTNO", "610"}, {"INVOICENO", invoice}, {"NARRATIVE", invoice + " line " + QString::number(lineNo)},
                {"CHAR_AMT", amount}, {"TOT_AMT", amount}, {"STATUS", "U"}});
}

}  // namespace

// The caller picks the GST basis, so the same data can serve tests of each one. seedCompany has to
// come first, as setCompany then changes the company it made.
void seedLines(tvtest::AppDatabase &app, const QString &gstBasis)
{
    paytest::seedCompany(app);
    app.setCompany({{"GSTTYPE", gstBasis}});
    app.insert(QStringLiteral("LQCOY"), {{"COYCODE", 1}, {"LINKCODE", "1-1"}, {"DEPTCODE", "MAIN"},
                                          {"BUSNAME", "Main shop"}, {"BRANCH", 1}, {"GSTENABLED", 1}});
    // The farm has GST switched off, unlike the main shop. Account 700 below belongs to it and has
    // GSTAPPLIES set, which gives a case where account and department disagree.
    app.insert(QStringLiteral("LQCOY"), {{"COYCODE", 1}, {"LINKCODE", "1-2"}, {"DEPTCODE", "FARM"},
                                          {"BUSNAME", "Farm"}, {"BRANCH", 2}, {"GSTENABLED", 0}});
    account(app, "620", "Bank fees", "EXP", false, "0", 0);
    // The four domestic accounts cover ALLOCPER 40 and 100, each once with 910 as the linked
    // account and once with none.
    account(app, "630", "Vehicle", "EXP", true, "1-1", 1, 40, "910");
    account(app, "640", "Home phone", "EXP", true, "1-1", 1, 100, "910");
    account(app, "650", "Gifts", "EXP", true, "1-1", 1, 100);
    account(app, "660", "Car hire", "EXP", true, "1-1", 1, 40);
    account(app, "410", "Sales returns", "INC", true, "0", 0);
    account(app, "700", "Feed", "EXP", true, "1-2", 2);
    account(app, "910", "Private use", "EXP", false, "1-1", 1);

    // The invoice amount has to equal the sum of its charge lines: 115 + 115 = 230. INV2 does the
    // same with a single line of 50, but has GSTCALC set.
    app.insert(QStringLiteral("CREDITORS"), {{"INVSUPCOY", "INV1-ACME-1"}, {"INVOICENO", "INV1"}, {"SUPPCODE", "ACME"},
                                              {"SUPPCOY", "1-ACME"}, {"COYCODE", "1"}, {"DESC", "Timber order"},
                                              {"AMOUNT", 230.0}, {"TOTCREDIT", 10.0}, {"TOTDEBIT", 0.0},
                                              {"AMTPAID", 0.0}, {"GSTCALC", 0}});
    chargeLine(app, "INV1", 1, 115.0);
    chargeLine(app, "INV1", 2, 115.0);
    app.insert(QStringLiteral("CREDITORS"), {{"INVSUPCOY", "INV2-ACME-1"}, {"INVOICENO", "INV2"}, {"SUPPCODE", "ACME"},
                                              {"SUPPCOY", "1-ACME"}, {"COYCODE", "1"}, {"DESC", "Delivery"},
                                              {"AMOUNT", 50.0}, {"AMTPAID", 0.0}, {"GSTCALC", 1}});
    chargeLine(app, "INV2", 1, 50.0);

    app.insert(QStringLiteral("LQINVOICE"), {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"},
                                              {"INVCLICOY", "1234-SMITH-1"}, {"INVOICENO", "1234"},
                                              {"DESC", "Kitchen"}, {"INVDATE", QDate(2024, 4, 1)},
                                              {"INVAMOUNT", 200.0}, {"GSTCALC", 0}});
    // The client's invoice is paid in full, 200 of 200, with nothing refunded yet. INVCLILNK must
    // equal INVCLICOY above, as it ties the two rows together.
    app.insert(QStringLiteral("DEBTORS"), {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"},
                                            {"INVOICENO", 1234}, {"INVCLILNK", "1234-SMITH-1"}, {"AMOUNT", 200.0},
                                            {"AMTPAID", 200.0}, {"REFUND", 0.0}});
}

// The payment must already be saved, since the tables opened here look for its rows.
OpenPaymentOver::OpenPaymentOver(tvtest::AppDatabase &app, const paytest::SavedPayment &saved, int onLine)
    : m_app(app)
{
    const db::Database db = app.database();
    const data::CompanyGst gst = data::readCompanyGst(db, 1);
    payments::OpenPayment &p = payment;
    p.iCoyCode = 1;
    p.sActCoy = QStringLiteral("1");
    p.paymentNo = QString::number(saved.number);
    p.date = saved.date;
    p.bankCode = saved.bankCode;
    p.acctNo = saved.acctNo;
    p.type = payments::payTypeOf(saved.payType);
    // A client code marks the payment as a refund, and the payee is then looked up by that code
    // instead of the supplier's.
    const bool refund = !saved.cliCode.isEmpty();
    p.payee = payments::lookUpPayee(db, 1, refund ? saved.cliCode : saved.supplier, refund, gst.enabled);
    p.bGSTEnabled = gst.enabled;
    p.dGSTPercent = gst.percent;
    p.sGSTType = gst.basis;
    // Either mark alone is enough for the payment to count as reconciled.
    p.bReconciled = saved.confirmed != 0 || saved.gstCalc != 0;
    const auto account = banking::findBankAccount(db, 1, saved.acctNo);
    if (account) {
        p.account = *account;
        p.bBankAlloc = account->brAlloc;
        // The branch counts only when the bank account is allocated to one; otherwise it is 0. If
        // the account is not found, these fields keep their defaults.
        p.iBranch = account->brAlloc ? account->branch : 0;
    }
    p.totalAmount = saved.amount;
    p.totalGst = saved.gst;

    m_header = std::make_unique<db::Table>(db, QStringLiteral("LQCHHDR"));
    m_header->setIndexName(QStringLiteral("CHQBNKCOY"));
    // Index and range are set before opening, so the table holds only rows with this number, bank
    // account and company.
    m_header->setRange(data::paymentKey(saved.number, saved.acctNo, 1));
    m_header->open();
    m_lines = std::make_unique<db::Table>(db, QStringLiteral("LQCHQDET"));
    m_lines->setIndexName(QStringLiteral("CHQBNKCOY"));
    m_lines->setRange(data::paymentKey(saved.number, saved.acctNo, 1));
    m_lines->open();
    // The payment borrows these pointers. The tables belong to this object, so a copy of the
    // payment must not be used after it is gone.
    p.header = m_header.get();
    p.lines = m_lines.get();
    moveToLine(onLine);
}

bool OpenPaymentOver::moveToLine(int lineNo)
{
    m_header->refresh();
    m_lines->refresh();
    if (lineNo == 0) {
        m_lines->first();
        return !m_lines->isEmpty();
    }
    return m_lines->locate(QStringLiteral("LINENO"), lineNo);
}

double balanceOf(tvtest::AppDatabase &app, const QString &bankLink)
{
    return app.value(QStringLiteral("LQBNKACT"), QStringLiteral("CURRBAL"), QStringLiteral("BANKLINK = ?"), {bankLink})
        .toDouble();
}

// Takes a copy of eight tables, keyed by name. Two copies compared with == show whether a step
// changed anything in them; a further table that payments write to has to be added to this list to
// be covered.
QMap<QString, QList<QVariantMap>> everyPaymentRow(tvtest::AppDatabase &app)
{
    QMap<QString, QList<QVariantMap>> rows;
    for (const char *table : {"LQCHQDET", "LQACTTR", "LQCHHDR", "LQBNKTR", "LQBNKACT", "CREDITORS", "LQCRDET", "DEBTORS"})
        rows.insert(QString::fromLatin1(table), app.rows(QString::fromLatin1(table)));
    return rows;
}

}  // namespace linetest
