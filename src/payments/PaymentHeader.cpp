/*
 * Works out who a typed payee is, checks payment numbers against the payments and bank rows on
 * file, and writes payment headers (LQCHHDR) with their bank rows (LQBNKTR). saveHeader() joins
 * the pieces: it parses the number, opens a transaction, runs its checks, has existing lines
 * renumbered, posts the header, then settles counters for a new payment or updates the bank row
 * and the lines for an edited one. The old number and key must be read before the header is
 * overwritten, because the lines are still found by them. Results come back as an Outcome, and a
 * return before the commit leaves nothing of the save behind.
 */
#include "PaymentHeader.h"

#include "data/BankingKeys.h"
#include "data/CompanyKeys.h"
#include "data/CreditorKeys.h"
#include "data/CustomerKeys.h"
#include "data/PaymentKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"

namespace payments {

namespace {

const QString kMisc = data::kMiscPayee;

Outcome failed(const QString &message, const db::Error &error, int beeps = 0)
{
    return Outcome::failed(error, message, beeps);
}

// Wraps a reason found by the code itself as a db::Error, so that it reaches the window beside the
// message in the same way as an engine failure.
Outcome failed(const QString &message, const QString &engineText, int beeps = 0)
{
    return failed(message, db::Error{engineText, {}}, beeps);
}

// True only when the query opens and yields a row; a query that cannot open reads as false, like
// one without rows.
bool exists(const db::Database &db, const QString &sql, const QVariantMap &params)
{
    db::Query q(db, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bind(it.key(), it.value());
    return q.open() && !q.isEmpty();
}

// Both the customer and the supplier fields are written on each call, so a header edited from one
// kind of payee to the other keeps no code of the former one. The payee link holds the payment
// number, so the caller passes the number being saved, not the old one.
void writePayee(db::Table &hdr, const Payee &payee, qint64 number, int coy)
{
    const QString text = payee.text.trimmed();
    hdr.setValue(QStringLiteral("CHQSUPLNK"), data::paymentHeaderPayeeLink(number, text, coy));
    if (payee.found && payee.refund) {
        hdr.setValue(QStringLiteral("CLIREFUND"), 1);
        hdr.setValue(QStringLiteral("CLICODE"), text);
        hdr.setValue(QStringLiteral("SUPPTYPE"), QString());
        hdr.setValue(QStringLiteral("SUPPCOY"), QString());
        hdr.setValue(QStringLiteral("SUPPLIER"), QString());
        return;
    }
    // A payee that is on no file is a miscellaneous one even with the refund box ticked: the
    // header then names no customer, so that no refund points at a customer who does not exist.
    hdr.setValue(QStringLiteral("CLIREFUND"), 0);
    hdr.setValue(QStringLiteral("CLICODE"), QString());
    // payeeOf() recognises a supplier by "REG" alone. For text that is on no file the type is
    // kMisc, while SUPPLIER still keeps the name as typed.
    hdr.setValue(QStringLiteral("SUPPTYPE"), payee.found ? QStringLiteral("REG") : kMisc);
    hdr.setValue(QStringLiteral("SUPPCOY"), data::paymentHeaderSupplierKey(coy, text));
    hdr.setValue(QStringLiteral("SUPPLIER"), text);
}

// Who a saved header pays, as its lines carry it: a customer's code, a supplier's code, or
// nobody on file.
struct SavedPayee {
    PayeeKind kind = PayeeKind::Miscellaneous;
    QString code;
};

// The refund flag is tested first because writePayee() blanks SUPPTYPE on a refund. Whatever is
// neither a refund nor "REG" comes back as the default: miscellaneous with an empty code.
SavedPayee payeeOf(const db::Table &hdr)
{
    if (hdr.integer(QStringLiteral("CLIREFUND")) == 1)
        return {PayeeKind::Customer, hdr.str(QStringLiteral("CLICODE")).trimmed()};
    if (hdr.str(QStringLiteral("SUPPTYPE")).trimmed() == QLatin1String("REG"))
        return {PayeeKind::Supplier, hdr.str(QStringLiteral("SUPPLIER")).trimmed()};
    return {};
}

// Two miscellaneous payees count as the same whatever their names: changing "Taxi" to "Parking" is
// no change of payee here, as neither has a code that lines could be tied to.
bool samePayee(const SavedPayee &saved, const Payee &payee)
{
    return saved.kind == payee.kind() && (saved.kind == PayeeKind::Miscellaneous || saved.code == payee.code.trimmed());
}

// Whether a line of the payment is tied to its payee: it pays a supplier charge line, or (on a
// customer refund) names the invoice it refunds.
bool hasTiedLines(const db::Database &db, const QString &chqBnkCoy, bool refund)
{
    // COALESCE makes a null column count as empty, so null and blank both mean "not tied". Binding
    // refund as 0 switches off the invoice half of the condition, leaving only supplier charge
    // lines.
    return exists(db,
                  QStringLiteral("SELECT 1 FROM LQCHQDET WHERE CHQBNKCOY = :key AND (COALESCE(INVSUPLINE, '') <> '' "
                                 "OR (:refund = 1 AND COALESCE(INVOICENO, '') <> '')) LIMIT 1"),
                  {{QStringLiteral("key"), chqBnkCoy.trimmed()}, {QStringLiteral("refund"), refund ? 1 : 0}});
}

// Counts the rows themselves instead of relying on the header's NUMLINES.
int linesOf(const db::Database &db, const QString &chqBnkCoy)
{
    db::Query q(db, QStringLiteral("SELECT COUNT(*) AS N FROM LQCHQDET WHERE CHQBNKCOY = :key"));
    q.bind(QStringLiteral("key"), chqBnkCoy.trimmed());
    return q.open() ? int(q.integer(QStringLiteral("N"))) : 0;
}

}  // namespace

// ---- the payee

Payee lookUpPayee(const db::Database &db, int coyCode, const QString &text, bool refund, bool gstEnabled)
{
    // The result starts out as a complete miscellaneous payee; a lookup that finds a row then
    // overwrites it. A failed lookup therefore needs no clean-up, and kind() reports Miscellaneous
    // because found stays false.
    Payee p;
    p.text = text;
    p.refund = refund;
    p.code = kMisc;
    p.key = data::paymentLineSupplierKey(coyCode, kMisc);
    p.hasGst = gstEnabled;
    const QString code = text.trimmed();

    // This branch returns whether or not the customer exists, so a refund's code is never tried as
    // a supplier's. A refund with empty text skips it and ends with the miscellaneous label.
    if (refund && !code.isEmpty()) {
        db::Query q(db, QStringLiteral("SELECT CLICODE, CLIENTCOY, FULLNAME FROM CLIENTS WHERE CLIENTCOY = :key "
                                       "ORDER BY rowid"));
        // customerKey() takes the code first and the company second; suppCoyKey() below takes them
        // the other way round.
        q.bind(QStringLiteral("key"), data::customerKey(code, coyCode));
        if (q.open() && !q.isEmpty()) {
            p.found = true;
            p.code = q.str(QStringLiteral("CLICODE"));
            p.key = q.str(QStringLiteral("CLIENTCOY"));
            p.name = q.str(QStringLiteral("FULLNAME"));
            p.label = QStringLiteral("Client is -  ") + p.name;
        } else {
            p.label = QStringLiteral("Cannot find this client.");
        }
        return p;
    }

    if (!code.isEmpty()) {
        db::Query q(db, QStringLiteral("SELECT SUPPCODE, SUPPCOY, BUSNAME, GSTREG FROM LQSUPP WHERE SUPPCOY = :key "
                                       "ORDER BY rowid"));
        q.bind(QStringLiteral("key"), data::suppCoyKey(coyCode, code));
        if (q.open() && !q.isEmpty()) {
            p.found = true;
            p.code = q.str(QStringLiteral("SUPPCODE"));
            p.key = q.str(QStringLiteral("SUPPCOY"));
            p.name = q.str(QStringLiteral("BUSNAME"));
            // The label depends on the supplier's registration alone, the claim on both settings.
            // A registered supplier of a company with GST switched off shows its plain name but
            // has hasGst false.
            const bool registered = q.integer(QStringLiteral("GSTREG")) == 1;
            p.hasGst = registered && gstEnabled;
            p.label = registered ? p.name : p.name + QStringLiteral(" is not G.S.T. registered.");
            return p;
        }
    }
    p.label = QStringLiteral("Miscellaneous supplier.");
    return p;
}

// ---- numbers in use

bool bankTransactionHasNumber(const db::Database &db, int coyCode, qint64 number)
{
    // The company is bound as a number here, whereas the payment headers are searched by its text
    // form, the form saveHeader() stores in them.
    return exists(db, QStringLiteral("SELECT 1 FROM LQBNKTR WHERE COYCODE = :coy AND TRANNUM = :num LIMIT 1"),
                  {{QStringLiteral("coy"), coyCode}, {QStringLiteral("num"), number}});
}

bool paymentHasNumber(const db::Database &db, int coyCode, qint64 number, qint64 exceptRecNo)
{
    // The payment being edited is left out by its rowid, or it would count as its own duplicate. A
    // new payment passes 0, the value that stands for no record.
    return exists(db,
                  QStringLiteral("SELECT 1 FROM LQCHHDR WHERE COYCODE = :coy AND TRANNUM = :num AND rowid <> :self "
                                 "LIMIT 1"),
                  {{QStringLiteral("coy"), data::companyText(coyCode)},
                   {QStringLiteral("num"), number},
                   {QStringLiteral("self"), exceptRecNo}});
}

QString numberInUseText() { return QStringLiteral("This transaction number is in use.. enter another."); }
QString duplicateOnLeavingText() { return QStringLiteral("This is a duplicate transaction number."); }
QString duplicateOnSaveText(const QString &number)
{
    return number.trimmed() + QStringLiteral(" is a duplicate transaction number!");
}

double paymentsTotal(const db::Database &db, int coyCode, const QString &acctNo)
{
    db::Query q(db, QStringLiteral("SELECT AMOUNT FROM LQCHHDR WHERE COYCODE = :coy AND ACCTCODE = :acct"));
    q.bind(QStringLiteral("coy"), data::companyText(coyCode));
    q.bind(QStringLiteral("acct"), acctNo.trimmed());
    double total = 0.0;
    if (!q.open())
        return total;
    for (q.first(); !q.eof(); q.next())
        total += q.num(QStringLiteral("AMOUNT"));
    // Rounding once at the end removes the drift of adding binary fractions: 0.1 + 0.2 comes to
    // slightly more than 0.3 before it. An account without payments gives 0.
    return money::roundCents(total);
}

// ---- the bank transaction

QString paymentBankReason(PayType type, PayeeKind kind, const QString &name, qint64 number)
{
    const QString num = data::keyNumber(number);
    const QString who = name.trimmed();
    // Only a cheque shows the typed name of a miscellaneous payee: number 123 for "Taxi" reads
    // "Taxi-Cheque No : 123", and without a name "Cheque No : 123".
    if (kind == PayeeKind::Miscellaneous) {
        switch (type) {
        case PayType::Cheque:
            return who.isEmpty() ? QStringLiteral("Cheque No : ") + num
                                 : who + QStringLiteral("-Cheque No : ") + num;
        case PayType::Electronic:
            return QStringLiteral("Electronic Transfer : ") + num;
        case PayType::Cash:
            break;
        }
        return QStringLiteral("Cash transaction : ") + num;
    }
    switch (type) {
    case PayType::Cheque:
        return who + QStringLiteral("  Cheque No : ") + num;
    case PayType::Electronic:
        // A customer refund's text has a second blank before its words, a supplier's has one.
        return who + (kind == PayeeKind::Customer ? QStringLiteral("  Electronic Transfer : ")
                                                  : QStringLiteral(" Electronic Transfer : "))
               + num;
    case PayType::Cash:
        break;
    }
    return who + QStringLiteral(" Cash transaction : ") + num;
}

QString amountAboveZeroText() { return QStringLiteral("There must be an amount greater than zero"); }

// findPaymentBankRow() uses this same filter, so both ways of looking pick the same row. The
// placeholder takes the payment's number.
QString paymentBankRowFilter() { return QStringLiteral("TRANNUM = ? AND TRANTYPE = 'CHQ'"); }

// True means that the table opened, not that a row was found; the caller tells the two apart with
// bank.isEmpty().
bool openPaymentBankRow(db::Table &bank, const QString &bankLink, qint64 tranNum)
{
    bank.setIndexName(QStringLiteral("BANKLINK"));
    bank.setRange(bankLink.trimmed());
    bank.setFilter(paymentBankRowFilter(), {tranNum});
    return bank.open();
}

Outcome writePaymentBankTransaction(const db::Database &db, const PaymentBankEntry &entry, MissingBankRow missing)
{
    // Rounded before the test, so 0.004 becomes 0 cents and is refused, as is a negative amount.
    // The overload repeats the check because it can also be called directly with an open table.
    if (money::cents(money::roundCents(entry.amount)) <= 0)
        return Outcome::refused(amountAboveZeroText(), 1);
    db::Table bank(db, QStringLiteral("LQBNKTR"));
    if (!openPaymentBankRow(bank, entry.bankLink, entry.tranNum))
        return failed(notSavedText(), bank.lastError());
    return writePaymentBankTransaction(bank, entry, missing);
}

Outcome writePaymentBankTransaction(db::Table &bank, const PaymentBankEntry &entry, MissingBankRow missing)
{
    const double amount = money::roundCents(entry.amount);
    if (money::cents(amount) <= 0)
        return Outcome::refused(amountAboveZeroText(), 1);

    if (!bank.isEmpty()) {
        if (!bank.edit())
            return failed(notSavedText(), bank.lastError());
        // A reconciled row keeps its account and money as they were matched. Otherwise the amount
        // goes in negated, so a payment of 150.00 is stored as -150.00.
        if (bank.integer(QStringLiteral("RECONCILED")) == 0) {
            bank.setValue(QStringLiteral("BANKCODE"), entry.bankCode.trimmed());
            bank.setValue(QStringLiteral("AMOUNT"), -amount);
            bank.setValue(QStringLiteral("BANKACCT"), entry.acctNo.trimmed());
            bank.setValue(QStringLiteral("PURPOSE"), QString());
        }
    } else {
        // With Leave, a missing row counts as success and nothing is written. saveHeader() asks
        // for this and savePaymentLine() asks for Create, so a bank row comes into being with a
        // line, not with the header.
        if (missing == MissingBankRow::Leave)
            return Outcome::done();
        bank.insert();
        bank.setValue(QStringLiteral("BANKLINK"), entry.bankLink.trimmed());
        bank.setValue(QStringLiteral("FULLLINK"), data::bankFullLink(entry.bankCode, entry.acctNo, entry.deptLinkCode));
        bank.setValue(QStringLiteral("FULLCODE"), QString());
        bank.setValue(QStringLiteral("LINKCODE"), entry.deptLinkCode.trimmed());
        bank.setValue(QStringLiteral("BANKCODE"), entry.bankCode.trimmed());
        bank.setValue(QStringLiteral("COYCODE"), entry.coyCode);
        bank.setValue(QStringLiteral("BRANCH"), entry.branch);
        bank.setValue(QStringLiteral("TRANTYPE"), QStringLiteral("CHQ"));
        bank.setValue(QStringLiteral("AMOUNT"), -amount);
        bank.setValue(QStringLiteral("BANKACCT"), entry.acctNo.trimmed());
        bank.setValue(QStringLiteral("PURPOSE"), QString());
        bank.setValue(QStringLiteral("CONFIRMED"), 0);
        bank.setValue(QStringLiteral("RECONCILED"), 0);
        bank.setValue(QStringLiteral("CSHACCDET"), 0);
        bank.setValue(QStringLiteral("SOURCE"), bankSource(entry.type));
        bank.setValue(QStringLiteral("TRANNUM"), entry.tranNum);
    }
    bank.setValue(QStringLiteral("TRANDATE"), entry.date);
    bank.setValue(QStringLiteral("REASON"), entry.reason);
    if (!bank.post()) {
        // The error is copied before cancel(), so that what is reported is the failure of the
        // post.
        const db::Error error = bank.lastError();
        bank.cancel();
        return failed(notSavedText(), error);
    }
    return Outcome::done(bank.recNo());
}

// ---- saving a header

QString renumberFailedText() { return QStringLiteral("Could not change cheque number in details."); }
QString payeeCannotFollowText()
{
    return QStringLiteral("The payee cannot change while a line pays one of its charges or refunds one of its invoices.");
}
QString notSavedText() { return QStringLiteral("Something went wrong. The record was not saved."); }

Outcome saveHeader(const db::Database &db, const HeaderEntry &entry, const HeaderFollowers &followers)
{
    const auto number = parsePaymentNumber(entry.numberText, entry.type);
    if (!number)
        return Outcome::refused(notAPaymentNumberText(entry.numberText));
    const int coy = entry.coyCode;

    // Each return from here to the commit leaves the transaction uncommitted, which is what undoes
    // a header already posted when a later step fails.
    db::Transaction tx(db);
    if (!tx.isActive())
        return failed(notSavedText(), tx.lastError());

    db::Table hdr(db, QStringLiteral("LQCHHDR"));
    if (!hdr.open())
        return failed(notSavedText(), hdr.lastError());

    // Read now because the setValue() calls below replace both fields, while the lines on file
    // still carry the old key. For a new payment they stay 0 and empty.
    qint64 oldNumber = 0;
    QString oldKey;
    if (!entry.adding()) {
        if (!hdr.gotoRecNo(entry.recNo))
            return failed(notSavedText(), QStringLiteral("The payment is no longer on file."));
        oldNumber = hdr.integer(QStringLiteral("TRANNUM"));
        oldKey = hdr.str(QStringLiteral("CHQBNKCOY"));
    }
    // An edit that keeps its number must skip the checks below: payment 120 saved again as 120
    // would meet its own bank transaction, which bankTransactionHasNumber() does not leave out,
    // and be refused.
    const bool numberChanged = entry.adding() || *number != oldNumber;

    // A payment number is unique among the company's payments and no bank transaction of the
    // company may carry it; checked again here because another desktop may have taken it since
    // the window checked.
    if (numberChanged) {
        if (paymentHasNumber(db, coy, *number, entry.recNo))
            return Outcome::refused(duplicateOnSaveText(data::keyNumber(*number)), 1);
        if (bankTransactionHasNumber(db, coy, *number))
            return Outcome::refused(numberInUseText(), 1);
    }

    // The lines follow a new payee, but what a line pays or refunds belongs to the old one: a
    // charge would stay paid, or an invoice refunded, under a payee the payment no longer names.
    if (!entry.adding()) {
        // Invoice references count as ties when either the old or the new payee is a customer, so
        // a change in both directions is caught. Between two suppliers only charge lines hold the
        // payee fast.
        const SavedPayee before = payeeOf(hdr);
        if (!samePayee(before, entry.payee)
            && hasTiedLines(db, oldKey,
                            before.kind == PayeeKind::Customer || entry.payee.kind() == PayeeKind::Customer))
            return Outcome::refused(payeeCannotFollowText(), 1);
    }

    // Runs before the header is written, while oldKey still matches header and lines. A payment
    // without lines needs no renumbering; one with lines is refused when no renumberDetails was
    // supplied.
    if (!entry.adding() && numberChanged && linesOf(db, oldKey) > 0) {
        db::Error error;
        if (!followers.renumberDetails || !followers.renumberDetails(db, entry, oldNumber, *number, error))
            return failed(renumberFailedText(), error, 1);
        // Puts the cursor back on this header after the details were rewritten, since hdr.edit()
        // takes the row under the cursor.
        if (!hdr.gotoRecNo(entry.recNo))
            return failed(renumberFailedText(), QStringLiteral("The payment is no longer on file."), 1);
    }

    if (entry.adding()) {
        hdr.insert();
        hdr.setValue(QStringLiteral("COYCODE"), data::companyText(coy));
        // A line's save raises this count later. The zeros in CONFIRMED and GSTCALC leave the
        // payment open, as readHeader() takes any other value in either as settled.
        hdr.setValue(QStringLiteral("NUMLINES"), 0);
        hdr.setValue(QStringLiteral("CONFIRMED"), 0);
        hdr.setValue(QStringLiteral("GSTCALC"), 0);
    } else if (!hdr.edit()) {
        return failed(notSavedText(), hdr.lastError());
    }
    const QString numberText = data::keyNumber(*number);
    hdr.setValue(QStringLiteral("PAYTYPE"), payTypeCode(entry.type));
    // Only a cheque has a cheque number: electronic payment 45 gets TRANNUM 45 and CHEQUENO "0".
    hdr.setValue(QStringLiteral("CHEQUENO"), entry.type == PayType::Cheque ? numberText : QStringLiteral("0"));
    hdr.setValue(QStringLiteral("TRANNUM"), *number);
    hdr.setValue(QStringLiteral("TRANTYPE"), QStringLiteral("CHQ"));
    hdr.setValue(QStringLiteral("ACCTCODE"), entry.acctNo.trimmed());
    writePayee(hdr, entry.payee, *number, coy);
    // Built from the new number, the account and the company; linesFollowHeader() looks for the
    // lines under this same key.
    hdr.setValue(QStringLiteral("CHQBNKCOY"), data::paymentKey(*number, entry.acctNo, coy));
    hdr.setValue(QStringLiteral("FULLCODE"), data::paymentFullCode(coy, entry.acctNo));
    hdr.setValue(QStringLiteral("BANKCODE"), entry.bankCode.trimmed());
    hdr.setValue(QStringLiteral("CHQDATE"), entry.date);
    hdr.setValue(QStringLiteral("AMOUNT"), money::roundCents(entry.amount));
    hdr.setValue(QStringLiteral("BUSAMT"), money::roundCents(entry.amount));
    hdr.setValue(QStringLiteral("GSTAMT"), money::roundCents(entry.gst));
    if (!hdr.post()) {
        const db::Error error = hdr.lastError();
        hdr.cancel();
        return failed(notSavedText(), error);
    }
    const qint64 recNo = hdr.recNo();

    if (entry.adding()) {
        // A new header that comes without a reservation has no counters to settle. If settling
        // fails, the header posted above goes too.
        if (entry.reservation) {
            QString error;
            if (!settleCounters(db, *entry.reservation, entry.type, *number, &error))
                return failed(notSavedText(), error);
        }
    } else {
        // An edited payment may still have no amount. The bank routine refuses zero, which would
        // stop the whole save, so it is not called then.
        if (money::cents(entry.amount) > 0) {
            PaymentBankEntry bank;
            bank.coyCode = coy;
            bank.bankLink = entry.bankLink;
            bank.bankCode = entry.bankCode;
            bank.acctNo = entry.acctNo;
            bank.tranNum = *number;
            bank.type = entry.type;
            bank.date = entry.date;
            bank.amount = entry.amount;
            bank.reason = paymentBankReason(entry.type, entry.payee.kind(),
                                            entry.payee.found ? entry.payee.name : entry.payee.text, *number);
            // A refusal or failure is handed on as it is, with its own message and beeps.
            const Outcome written = writePaymentBankTransaction(db, bank, MissingBankRow::Leave);
            if (!written)
                return written;
        }
        // Must come after hdr.post(): when the payee changed, linesFollowHeader() replaces the
        // header's GSTAMT with the total of the lines, and posting entry.gst afterwards would
        // overwrite it.
        if (followers.linesFollow) {
            db::Error error;
            if (!followers.linesFollow(db, entry, error))
                return failed(notSavedText(), error);
        }
    }

    if (!tx.commit())
        return failed(notSavedText(), tx.lastError());
    return Outcome::done(recNo);
}

}  // namespace payments
