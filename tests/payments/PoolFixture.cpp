/*
 * Extends the payment company with income accounts, invoices, receipts and bank deposits, and
 * reads back the figures a test checks. The constructor seeds the fixed rows; the add methods then
 * write lines, deposits and receipts directly, in the state the dialogs would leave them. Pool
 * lines and banked lines share one builder, and differ in the bank fields laid over its defaults.
 * The link functions give the keys that tie a ledger line to its bank transaction. None of the add
 * methods moves a balance or a paid amount, so the readers at the end show what the code under
 * test did.
 */
#include "PoolFixture.h"

#include "PaymentFixture.h"

#include "data/BankingKeys.h"

#include "platform/db/Query.h"

namespace pooltest {

using paytest::kAnzAcct;
using paytest::kAnzLink;

namespace {

// allocPer doubles as a switch: the default -1 makes an ordinary account, while 0 or more makes it
// DOMESTIC with that private percentage. 210 with 40 is thus 40 % private, and 200, given none, is
// stored as not domestic with ALLOCPER 0.
void incomeAccount(tvtest::AppDatabase &app, const QString &code, const QString &descr, bool gst, const QString &link,
                   int branch, int allocPer = -1)
{
    const bool domestic = allocPer >= 0;
    app.insert(QStringLiteral("LQACCDET"),
               {{"COYCODE", "1"}, {"ACCTCODE", code}, {"FULLCODE", link + QLatin1Char('-') + code}, {"DESCR", descr},
                {"LINKCODE", link}, {"BRANCH", branch}, {"TYPECODE", "INC"}, {"GSTAPPLIES", gst ? 1 : 0},
                {"DOMESTIC", domestic ? 1 : 0}, {"ALLOCPER", domestic ? allocPer : 0}});
}

// Writes the invoice and its debtor row, joined by one key such as "1005-SMITH-1" in INVCLICOY and
// INVCLILNK. INVOICENO is text in the invoice but a number in the debtor row. The extra header
// fields go to the invoice alone.
void invoice(tvtest::AppDatabase &app, int number, double amount, double paid, const tvtest::FieldValues &header = {})
{
    const QString no = QString::number(number);
    const QString key = no + QStringLiteral("-SMITH-1");
    tvtest::FieldValues h{{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"}, {"INVCLICOY", key},
                          {"INVOICENO", no}, {"DESC", QStringLiteral("Goods ") + no}, {"INVDATE", QDate(2024, 4, 1)},
                          {"INVAMOUNT", amount}};
    h.append(header);
    app.insert(QStringLiteral("LQINVOICE"), h);
    app.insert(QStringLiteral("DEBTORS"), {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"},
                                            {"INVOICENO", number}, {"INVCLILNK", key}, {"AMOUNT", amount},
                                            {"AMTPAID", paid}});
}

}  // namespace

// A bank transaction row carries this key, while its ledger lines carry depositJournalLink, which
// has the company as well. The two are both stored as BNKTRNLNK but are not equal, so compare each
// table with its own.
QString depositTranLink(qint64 refNo) { return data::bankTranLink(QStringLiteral("ANZ"), kAnzAcct, refNo); }
QString depositJournalLink(qint64 refNo) { return data::journalBankTranLink(QStringLiteral("ANZ"), kAnzAcct, refNo, 1); }
QString depositBankLinkNo(qint64 refNo) { return data::bankLinkNo(QStringLiteral("ANZ"), kAnzAcct, refNo); }

PoolFixture::PoolFixture(const QString &gstBasis)
{
    // The base company has to be there first: the updates of SMITH and ACME below change existing
    // rows and would otherwise match nothing.
    linetest::seedLines(*this, gstBasis);
    incomeAccount(*this, QStringLiteral("200"), QStringLiteral("Sales"), true, QStringLiteral("1-1"), 1);
    incomeAccount(*this, QStringLiteral("210"), QStringLiteral("Rent"), true, QStringLiteral("1-1"), 1, 40);
    incomeAccount(*this, QStringLiteral("220"), QStringLiteral("Private use"), true, QStringLiteral("1-1"), 1, 100);
    incomeAccount(*this, QStringLiteral("300"), QStringLiteral("Interest"), false, QStringLiteral("0"), 0);
    update(QStringLiteral("CLIENTS"), QStringLiteral("CLICODE = 'SMITH'"), {}, {{"PAYREF", 7}, {"CANBILL", 1}, {"OPEN", 1}});
    insert(QStringLiteral("CLILEDG"), {{"CLICODE", "SMITH"}, {"COYCODE", "1"}, {"CLIENTCOY", "SMITH-1"}});
    insert(QStringLiteral("CLIJOBS"), {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"}, {"JOBNO", "J1"},
                                        {"CLIJOBLINK", "J1-1"}, {"DESC", "Deck"}});
    invoice(*this, 1005, 230.0, 0.0);
    invoice(*this, 1006, 100.0, 100.0);
    // The only invoice here tied to the job card, so a receipt can be tried with a job (1009) and
    // without one (1005).
    invoice(*this, 1009, 115.0, 0.0, {{"CLIJOBNO", "J1"}, {"CLIJOBCOY", "J1-SMITH-1"}});
    update(QStringLiteral("LQSUPP"), QStringLiteral("SUPPCODE = 'ACME'"), {}, {{"SUPTRNO", "20"}});
    insert(QStringLiteral("CREDITORS"), {{"INVSUPCOY", "R1-ACME-1"}, {"INVOICENO", "R1"}, {"SUPPCODE", "ACME"},
                                          {"SUPPCOY", "1-ACME"}, {"COYCODE", "1"}, {"DESC", "Overcharge"},
                                          {"AMOUNT", 80.0}, {"AMTPAID", 80.0}});
}

qint64 PoolFixture::addPoolLine(const QString &acctCode, double amount, int lineNo, const tvtest::FieldValues &more)
{
    const QString &account = acctCode;
    tvtest::FieldValues row{{"COYCODE", "1"}, {"ACCTCODE", account}, {"FULLCODE", "0-" + account}, {"LINKCODE", "1"},
                            {"SRCHCODE", account + "-" + QString::number(lineNo) + "-1"}, {"REF", QString::number(lineNo)},
                            {"LINENO", lineNo}, {"DESC", "Line " + QString::number(lineNo)}, {"AMOUNT", amount},
                            {"BUSAMT", amount}, {"TRANDATE", QDate(2024, 6, 3)}, {"HASBNKACCT", 0},
                            {"BNKLINKNO", "0-0-0"}, {"BNKTRNLNK", "0-0-0"}, {"REASON", "CSH"}, {"TRANTYPE", "E"},
                            {"GSTTYPE", "N"}};
    row.append(more);
    return insert(QStringLiteral("LQACTTR"), row);
}

// The sign picks the type: -40.00 is stored as WD, while zero and above are DEP. The amount keeps
// its sign.
qint64 PoolFixture::addDeposit(qint64 refNo, double amount, const tvtest::FieldValues &more)
{
    tvtest::FieldValues row{{"BANKLINK", kAnzLink}, {"BANKCODE", "ANZ"}, {"BANKACCT", kAnzAcct}, {"COYCODE", 1},
                            {"TRANTYPE", amount < 0 ? "WD" : "DEP"}, {"AMOUNT", amount}, {"TRANNUM", refNo},
                            {"TRANDATE", QDate(2024, 6, 10)}, {"BNKTRNLNK", depositTranLink(refNo)},
                            {"CSHACCDET", 1}, {"SOURCE", "Misc"}, {"REASON", "Banking"}};
    row.append(more);
    return insert(QStringLiteral("LQBNKTR"), row);
}

// Field values are laid down in three layers: the pool line defaults, then the bank fields set
// here, then the caller's `more`. REF therefore becomes the reference number, while LINENO and
// SRCHCODE keep the line number.
qint64 PoolFixture::addBankedLine(qint64 refNo, const QString &acctCode, double amount, const QString &tranType,
                                  const tvtest::FieldValues &more)
{
    // Static, so it runs on across all fixtures of the test program and does not start again for
    // each test. The first line gets 101, clear of the small numbers tests give to addPoolLine; do
    // not expect a particular value.
    static int lineNo = 100;
    ++lineNo;
    tvtest::FieldValues row{{"TRANNUM", refNo}, {"REF", QString::number(refNo)}, {"BANKACCT", kAnzAcct},
                            {"HASBNKACCT", 1}, {"BNKTRNLNK", depositJournalLink(refNo)},
                            {"BNKLINKNO", depositBankLinkNo(refNo)}, {"TRANTYPE", tranType}};
    row.append(more);
    return addPoolLine(acctCode, amount, lineNo, row);
}

// The receipt's REF and the journal line's SRCHCODE hold the same text, for example
// "SMITH-200-1005-5" for receipt 5 of invoice 1005, and that pairs the two rows. The record number
// returned is that of the TRANJOU row, not of the journal line.
qint64 PoolFixture::addReceipt(const QString &invoiceNo, double amount, double gst, qint64 number)
{
    const QString ref = QStringLiteral("SMITH-200-") + invoiceNo + QLatin1Char('-') + QString::number(number);
    const qint64 recNo = insert(QStringLiteral("TRANJOU"),
                                {{"CLICODE", "SMITH"}, {"COYCODE", "1"}, {"CLIENTCOY", "SMITH-1"}, {"INVOICENO", invoiceNo},
                                 {"PAYEE", "C"}, {"TRANNO", number}, {"REF", ref}, {"BANKLINK", "0-0-0"},
                                 {"BNKTRNLNK", "0-0-0"}, {"ACCTCODE", "200"}, {"LINKCODE", "1-1"},
                                 {"NARRATIVE", "Paid " + invoiceNo}, {"PAY_DATE", QDate(2024, 6, 1)}, {"AMOUNT", amount},
                                 {"GSTAMT", gst}, {"PAYMETHOD", "CHQ"}});
    insert(QStringLiteral("LQACTTR"),
           {{"COYCODE", "1"}, {"ACCTCODE", "200"}, {"FULLCODE", "1-1-200"}, {"LINKCODE", "1-1"}, {"BRANCH", 1},
            {"SRCHCODE", ref}, {"REF", QString::number(number)}, {"TRANNUM", number}, {"CLIENTCODE", "SMITH"},
            {"DESC", "Invoice No. " + invoiceNo}, {"AMOUNT", amount}, {"BUSAMT", amount}, {"GSTAMT", gst},
            {"HASGST", 1}, {"TRANDATE", QDate(2024, 6, 1)}, {"HASBNKACCT", 0}, {"BNKLINKNO", "0-0-0"},
            {"BNKTRNLNK", "0-0-0"}, {"REASON", "PAY"}, {"TRANTYPE", "I"}, {"GSTTYPE", "N"}});
    return recNo;
}

// A missing row gives an empty map, whose fields read as 0 or empty text, so check a field that
// cannot be 0 when the row must exist.
QVariantMap PoolFixture::row(const QString &table, qint64 recNo)
{
    const QList<QVariantMap> found = rows(table, QStringLiteral("rowid = ?"), {recNo});
    return found.isEmpty() ? QVariantMap{} : found.first();
}

// The condition is pasted into the SQL as it stands, with no bound values, so its literals must be
// quoted by the caller. A query that fails to open also gives 0.
qint64 PoolFixture::recNoOf(const QString &table, const QString &condition)
{
    db::Query q(database(), QStringLiteral("SELECT rowid AS RECNO FROM ") + table + QStringLiteral(" WHERE ") + condition
                                + QStringLiteral(" ORDER BY rowid LIMIT 1"));
    return q.open() && !q.isEmpty() ? q.integer(QStringLiteral("RECNO")) : 0;
}

// Takes text because charge numbers such as R1 are not numeric; debtorPaid takes an int, as
// DEBTORS is seeded with numbers.
double PoolFixture::chargePaid(const QString &invoice)
{
    return value(QStringLiteral("CREDITORS"), QStringLiteral("AMTPAID"), QStringLiteral("INVOICENO = ?"), {invoice}).toDouble();
}

QString PoolFixture::chargeLineStatus(const QString &invSupLine)
{
    return value(QStringLiteral("LQCRDET"), QStringLiteral("STATUS"), QStringLiteral("INVSUPLINE = ?"), {invSupLine}).toString();
}

double PoolFixture::balance() { return linetest::balanceOf(*this, kAnzLink); }

double PoolFixture::debtorPaid(int invoiceNo)
{
    return value(QStringLiteral("DEBTORS"), QStringLiteral("AMTPAID"), QStringLiteral("INVOICENO = ?"), {invoiceNo}).toDouble();
}

double PoolFixture::ledgerPaid()
{
    return value(QStringLiteral("CLILEDG"), QStringLiteral("YTDPAID"), QStringLiteral("CLICODE = 'SMITH'")).toDouble();
}

double PoolFixture::jobPaid()
{
    return value(QStringLiteral("CLIJOBS"), QStringLiteral("YTDPAID"), QStringLiteral("JOBNO = 'J1'")).toDouble();
}

// Seeded as 7, so a test can tell from it whether a payment number was taken.
qint64 PoolFixture::payRef()
{
    return value(QStringLiteral("CLIENTS"), QStringLiteral("PAYREF"), QStringLiteral("CLICODE = 'SMITH'")).toLongLong();
}

}  // namespace pooltest
