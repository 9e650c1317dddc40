/*
 * Fills the test database with a small company and writes payments straight into its tables,
 * without going through the payment code. seedCompany comes first, since the other functions work
 * on the accounts and payees it adds. addPayment writes a header, addLine hangs lines on it
 * through the same CHQBNKCOY key, and addBankTransaction adds the bank row. Each writes only its
 * own row, so a test that needs header, lines, bank row and account balance to agree must set them
 * itself.
 */
#include "PaymentFixture.h"

#include "data/PaymentKeys.h"

namespace paytest {

// The ANZ account starts at 1000.00 and holds the counters tests count on from: with LASTREFNO 500
// the next reference number is 501. The ASB account is allocated to branch 2, hence its LINKCODE
// "1-2" where the ANZ account has the bare company "1".
void seedCompany(tvtest::AppDatabase &app)
{
    app.setCompany({{"BUSNAME", "Kauri Joinery Ltd"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}, {"GSTTYPE", "I"}});
    app.insert(QStringLiteral("LQBKHDR"), {{"BANKCODE", "ANZ"}, {"BANKNAME", "ANZ Bank"}});
    app.insert(QStringLiteral("LQBKHDR"), {{"BANKCODE", "ASB"}, {"BANKNAME", "ASB Bank"}});
    app.insert(QStringLiteral("LQBNKACT"),
               {{"COYCODE", "1"}, {"BANKLINK", kAnzLink}, {"ACCTNO", kAnzAcct}, {"BANKCODE", "ANZ"},
                {"DESC", "Cheque account"}, {"DEFAULT", 1}, {"CURRBAL", 1000.0}, {"LASTCHQ", 100}, {"LASTREFNO", 500},
                {"LINKCODE", "1"}});
    app.insert(QStringLiteral("LQBNKACT"),
               {{"COYCODE", "1"}, {"BANKLINK", kAsbLink}, {"ACCTNO", kAsbAcct}, {"BANKCODE", "ASB"},
                {"DESC", "Savings"}, {"BRALLOC", 1}, {"BRANCH", 2}, {"LINKCODE", "1-2"}, {"LASTCHQ", 2000},
                {"LASTREFNO", 9000}});
    app.insert(QStringLiteral("LQSUPP"), {{"COYNO", 1}, {"SUPPCODE", "ACME"}, {"SUPPCOY", "1-ACME"},
                                           {"BUSNAME", "Acme Timber Ltd"}, {"GSTREG", 1}});
    app.insert(QStringLiteral("LQSUPP"), {{"COYNO", 1}, {"SUPPCODE", "BOB"}, {"SUPPCOY", "1-BOB"},
                                           {"BUSNAME", "Bob's Cartage"}, {"GSTREG", 0}});
    app.insert(QStringLiteral("CLIENTS"), {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"},
                                            {"FULLNAME", "Jane Smith"}});
    app.insert(QStringLiteral("LQACCDET"), {{"COYCODE", "1"}, {"ACCTCODE", "610"}, {"FULLCODE", "0-610"},
                                             {"DESCR", "Timber"}, {"LINKCODE", "0"}, {"TYPECODE", "EXP"},
                                             {"GSTAPPLIES", 1}});
}

std::pair<qint64, qint64> countersOf(tvtest::AppDatabase &app, const QString &bankLink)
{
    const QList<QVariantMap> rows = app.rows(QStringLiteral("LQBNKACT"), QStringLiteral("BANKLINK = ?"), {bankLink});
    // An unknown link gives -1 for both, which cannot be mistaken for an account whose counters
    // are still 0.
    if (rows.isEmpty())
        return {-1, -1};
    return {rows.front().value(QStringLiteral("LASTCHQ")).toLongLong(),
            rows.front().value(QStringLiteral("LASTREFNO")).toLongLong()};
}

void setCounters(tvtest::AppDatabase &app, const QString &bankLink, qint64 lastChq, qint64 lastRefNo)
{
    app.update(QStringLiteral("LQBNKACT"), QStringLiteral("BANKLINK = ?"), {bankLink},
               {{"LASTCHQ", lastChq}, {"LASTREFNO", lastRefNo}});
}

// The payee is the customer when cliCode is set, otherwise the supplier. A customer refund leaves
// the supplier fields empty, even though SavedPayment fills in ACME by default, and sets
// CLIREFUND. CHEQUENO holds the number only for pay type CHQ and "0" for others, so TRANNUM is the
// field that has the number in every case.
qint64 addPayment(tvtest::AppDatabase &app, const SavedPayment &p)
{
    const QString payee = p.cliCode.isEmpty() ? p.supplier : p.cliCode;
    return app.insert(QStringLiteral("LQCHHDR"),
                      {{"BANKCODE", p.bankCode}, {"FULLCODE", data::paymentFullCode(1, p.acctNo)},
                       {"ACCTCODE", p.acctNo}, {"CHQBNKCOY", data::paymentKey(p.number, p.acctNo, 1)},
                       {"SUPPLIER", p.cliCode.isEmpty() ? p.supplier : QString()},
                       {"SUPPCOY", p.cliCode.isEmpty() ? data::paymentHeaderSupplierKey(1, p.supplier) : QString()},
                       {"CLICODE", p.cliCode}, {"CLIREFUND", p.cliCode.isEmpty() ? 0 : 1},
                       {"CHQSUPLNK", data::paymentHeaderPayeeLink(p.number, payee, 1)},
                       {"SUPPTYPE", p.cliCode.isEmpty() ? p.suppType : QString()},
                       {"CHEQUENO", p.payType == QLatin1String("CHQ") ? QString::number(p.number) : QStringLiteral("0")},
                       {"COYCODE", "1"}, {"CONFIRMED", p.confirmed}, {"AMOUNT", p.amount}, {"BUSAMT", p.amount},
                       {"GSTAMT", p.gst}, {"CHQDATE", p.date}, {"GSTCALC", p.gstCalc}, {"TRANNUM", p.number},
                       {"NUMLINES", 0}, {"TRANTYPE", "CHQ"}, {"PAYTYPE", p.payType}});
}

// The key is built from the same number and account as in addPayment, so pass the same
// SavedPayment to both. NUMLINES and the amounts of the header stay as they were.
void addLine(tvtest::AppDatabase &app, const SavedPayment &p, int lineNo, const QString &acctNo, double amount,
             const QString &invSupLine)
{
    app.insert(QStringLiteral("LQCHQDET"),
               {{"COYCODE", 1}, {"SUPPCODE", p.supplier}, {"CHEQUENO", QString::number(p.number)},
                {"CHQBNKCOY", data::paymentKey(p.number, p.acctNo, 1)}, {"ACCTNO", acctNo}, {"LINENO", lineNo},
                {"TOT_AMT", amount}, {"BUS_AMT", amount}, {"INVSUPLINE", invSupLine}, {"STATUS", "P"},
                {"NARRATIVE", "Line " + QString::number(lineNo)}, {"CHQDATE", p.date}});
}

qint64 addBankTransaction(tvtest::AppDatabase &app, const QString &bankLink, qint64 tranNum, double amount,
                          int reconciled)
{
    // "1-ANZ-01-0123-0123456-00" splits into company, bank and account number. The account number
    // has dashes of its own, so it is taken as everything from the third part on:
    // "01-0123-0123456-00".
    const QStringList parts = bankLink.split(QLatin1Char('-'));
    return app.insert(QStringLiteral("LQBNKTR"),
                      {{"BANKLINK", bankLink}, {"BANKCODE", parts.value(1)}, {"COYCODE", 1}, {"TRANTYPE", "CHQ"},
                       {"AMOUNT", amount}, {"BANKACCT", bankLink.section(QLatin1Char('-'), 2)},
                       {"RECONCILED", reconciled}, {"TRANNUM", tranNum}, {"TRANDATE", QDate(2024, 5, 10)},
                       {"REASON", "old"}, {"SOURCE", "CHEQUE"}, {"PURPOSE", "old purpose"}});
}

}  // namespace paytest
