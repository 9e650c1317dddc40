#include "ReceiptPosting.h"

#include "creditors/CreditorRecords.h"
#include "creditors/SupplierRefunds.h"
#include "data/BankingKeys.h"
#include "data/CashJournal.h"
#include "data/CompanyKeys.h"
#include "data/CreditorKeys.h"
#include "data/CustomerKeys.h"
#include "data/DebtorKeys.h"
#include "data/LedgerLines.h"
#include "data/InvoiceKeys.h"
#include "data/PaymentKeys.h"
#include "data/UnitOfWork.h"
#include "platform/db/Query.h"
#include "platform/db/RowAccess.h"
#include "platform/money/Money.h"

namespace debtors {

using data::postTogether;
using db::deleteRow;
using db::insertRow;
using db::selectRow;
using db::updateRow;

namespace {

const QString kReceipts = QStringLiteral("TRANJOU");
const QString kJournal = QStringLiteral("LQACTTR");

QString str(const QVariantMap &row, const char *field) { return row.value(QLatin1String(field)).toString(); }
double num(const QVariantMap &row, const char *field) { return row.value(QLatin1String(field)).toDouble(); }
qint64 whole(const QVariantMap &row, const char *field) { return row.value(QLatin1String(field)).toLongLong(); }

// Adds `delta` to a money field of the first row that a key names, in place, rounded to the
// cent as the sum of the read value and `delta` was; a row that is not there is passed over (an
// invoice without a debtor row, a customer without a ledger row). One statement: on a server
// each read before a write is a round trip more.
bool addTo(const db::Database &db, const QString &table, const QString &keyField, const QString &key,
           const QString &field, double delta, const QString &alsoField = {}, const QString &alsoValue = {})
{
    if (money::cents(delta) == 0 || key.trimmed().isEmpty())
        return true;
    QString first = QStringLiteral("SELECT ROWID FROM %1 WHERE %2 = ?").arg(table, keyField);
    QVariantList values{delta, key.trimmed()};
    if (!alsoField.isEmpty()) {
        first += QStringLiteral(" AND %1 = ?").arg(alsoField);
        values << alsoValue.trimmed();
    }
    return db.write(QStringLiteral("UPDATE %1 SET %2 = ROUND(IFNULL(%2, 0) + ?, 2) WHERE ROWID = (%3 ORDER BY ROWID LIMIT 1)")
                        .arg(table, field, first),
                    values);
}

// Where a customer payment is counted.
struct Counted {
    QString cliCode;
    QString invoiceNo;
    QString jobNo;
};

// Adds `amount` (taking it off when negative) to the debtor row, the customer ledger row and the
// job card a customer payment is counted in.
bool count(const db::Database &db, int coyCode, const Counted &where, double amount)
{
    const QString clientCoy = data::customerKey(where.cliCode, coyCode);
    return addTo(db, QStringLiteral("DEBTORS"), QStringLiteral("INVCLILNK"),
                 data::invoiceKey(where.invoiceNo, where.cliCode, coyCode), QStringLiteral("AMTPAID"), amount)
           && addTo(db, QStringLiteral("CLILEDG"), QStringLiteral("CLIENTCOY"), clientCoy, QStringLiteral("YTDPAID"),
                    amount)
           && (where.jobNo.trimmed().isEmpty()
               || addTo(db, QStringLiteral("CLIJOBS"), QStringLiteral("JOBNO"), where.jobNo, QStringLiteral("YTDPAID"),
                        amount, QStringLiteral("CLIENTCOY"), clientCoy));
}

Counted countedIn(const QVariantMap &receipt)
{
    return {str(receipt, "CLICODE"), str(receipt, "INVOICENO"), str(receipt, "CLIJOBNO")};
}

// The money of a receipt as both rows store it.
struct ReceiptMoney {
    QDate date;
    double amount = 0.0;
    double gst = 0.0;
    bool zeroRated = false;
};

// What a customer payment's input names, checked inside the unit that writes it.
struct CheckedPayment {
    Outcome outcome;
    ReceiptCustomer customer;
    data::LedgerAccount account;
    data::CompanyGst gst;
};

// Why a payment's invoice is not one of the customer's: another customer's invoice, or no
// invoice of that number in the company (deleted on another desktop while the receipt was
// entered, or never there).
QString invoiceRefusal(const db::Database &db, int coyCode, const QString &invoiceNo)
{
    const QString number = invoiceNo.trimmed();
    if (!number.isEmpty()
        && !selectRow(db, QStringLiteral("SELECT ROWID AS RECNO FROM LQINVOICE WHERE COYCODE = :sCoyCode "
                                         "AND INVOICENO = :sInvoiceNo LIMIT 1"),
                      {{QStringLiteral("sCoyCode"), data::companyText(coyCode)}, {QStringLiteral("sInvoiceNo"), number}}))
        return QStringLiteral("Invoice ") + number
               + QStringLiteral(" cannot be found: it may have been deleted on another desktop.");
    return QStringLiteral("Invoice does not belong to this client.");
}

// What a check of a customer payment looks at: a new payment (or a refund turned into one)
// must come from an open customer; money taken from the input is checked, money that must stay
// as stored (a deposited or settled receipt, whose edit is refused when it differs) is not.
struct PaymentCheck {
    bool newPayment = true;
    bool moneyFromInput = true;
};

CheckedPayment checkPayment(const db::Database &db, int coyCode, const QString &cliCode, const ReceiptInput &in,
                            const ReceiptMoney &m, const PaymentCheck &check)
{
    CheckedPayment c;
    const auto customer = findReceiptCustomer(db, coyCode, cliCode);
    if (!customer) {
        c.outcome = Outcome::refused(QStringLiteral("Must enter an existing client code!"), 1);
        return c;
    }
    c.customer = *customer;
    if (check.newPayment && !customer->canBill) {
        c.outcome = Outcome::refused(closedCustomerText(), 1);
        return c;
    }
    const QString invoiceKey = data::invoiceKey(in.invoiceNo, customer->cliCode, coyCode);
    // The invoice and its debtor row, asked for in one statement.
    std::optional<QVariantMap> found;
    if (!in.invoiceNo.trimmed().isEmpty())
        found = selectRow(db, QStringLiteral("SELECT (SELECT ROWID FROM LQINVOICE WHERE INVCLICOY = :sInvoice "
                                             "ORDER BY ROWID LIMIT 1) AS INVOICE, (SELECT ROWID FROM DEBTORS "
                                             "WHERE INVCLILNK = :sDebtor ORDER BY ROWID LIMIT 1) AS DEBTOR"),
                          {{QStringLiteral("sInvoice"), invoiceKey}, {QStringLiteral("sDebtor"), invoiceKey}});
    if (!found || found->value(QStringLiteral("INVOICE")).isNull()) {
        c.outcome = Outcome::refused(invoiceRefusal(db, coyCode, in.invoiceNo), 1);
        return c;
    }
    // A payment is counted in the invoice's debtor row; without one it would raise the
    // customer's year-to-date paid and be lost from the invoice.
    if (found->value(QStringLiteral("DEBTOR")).isNull()) {
        c.outcome = Outcome::refused(receiptNoDebtorRowText(), 1);
        return c;
    }
    const auto account = data::findLedgerAccount(db, coyCode, in.acctCode);
    if (!account) {
        c.outcome = Outcome::refused(QStringLiteral("Can not find this account!"), 1);
        return c;
    }
    c.account = *account;
    if (money::cents(m.amount) == 0) {
        c.outcome = Outcome::refused(QStringLiteral("Payment amount cannot be 0!"));
        return c;
    }
    if (!money::fitsTheBooks(m.amount) || !money::fitsTheBooks(m.gst)) {
        c.outcome = Outcome::refused(money::tooLargeText());
        return c;
    }
    if (!m.date.isValid()) {
        c.outcome = Outcome::refused(QStringLiteral("Please enter the date of the payment."));
        return c;
    }
    c.gst = data::readCompanyGst(db, coyCode);
    // Where a tax is stored, it is no more than the G.S.T. content of the amount at the
    // company's rate (none without G.S.T.), and has the amount's sign (a reversal takes its
    // G.S.T. back).
    if (check.moneyFromInput && !m.zeroRated && c.account.gstApplies && data::businessPercent(c.account) > 0) {
        const double most = c.gst.enabled ? money::gstContent(m.amount, c.gst.percent) : 0.0;
        const qint64 tax = money::cents(m.gst);
        const qint64 limit = money::cents(most);
        if (limit >= 0 ? (tax < 0 || tax > limit) : (tax > 0 || tax < limit)) {
            c.outcome = Outcome::refused(c.gst.enabled ? taxTooLargeText(most) : noGstTaxText(), 1);
            return c;
        }
    }
    return c;
}

// The GST both rows carry: the tax shown, when the account carries GST, the receipt is not zero
// rated and some of it is business; else 0.
double storedGst(const CheckedPayment &c, const ReceiptMoney &m)
{
    const bool taxed = !m.zeroRated && c.account.gstApplies && data::businessPercent(c.account) > 0;
    return taxed ? money::roundCents(m.gst) : 0.0;
}

QVariantMap paymentRowValues(int coyCode, const ReceiptInput &in, const CheckedPayment &c, const ReceiptMoney &m,
                             const QString &ref)
{
    const bool forJob = !in.jobNo.trimmed().isEmpty();
    QVariantMap row{{QStringLiteral("PAYEE"), data::kCustomerPayee},
                    {QStringLiteral("CLIENTCOY"), data::customerKey(c.customer.cliCode, coyCode)},
                    {QStringLiteral("SUPPCOY"), QString()},
                    {QStringLiteral("CLIJOBNO"), forJob ? in.jobNo.trimmed() : QString()},
                    {QStringLiteral("CLIJOBLINK"), forJob ? in.jobLink.trimmed() : QString()},
                    {QStringLiteral("REF"), ref},
                    {QStringLiteral("INVOICENO"), in.invoiceNo.trimmed()},
                    {QStringLiteral("LINKCODE"), data::journalLinkCode(c.account, coyCode)},
                    {QStringLiteral("ACCTCODE"), c.account.acctCode},
                    {QStringLiteral("NARRATIVE"), in.narrative},
                    {QStringLiteral("PAY_DATE"), m.date},
                    {QStringLiteral("AMOUNT"), m.amount},
                    {QStringLiteral("ZERORATED"), m.zeroRated ? 1 : 0},
                    {QStringLiteral("GSTAMT"), storedGst(c, m)}};
    if (!in.payMethod.trimmed().isEmpty())
        row.insert(QStringLiteral("PAYMETHOD"), in.payMethod.trimmed());
    return row;
}

QVariantMap paymentLineValues(int coyCode, const ReceiptInput &in, const CheckedPayment &c, const ReceiptMoney &m,
                              const QString &ref)
{
    const QString linkCode = data::journalLinkCode(c.account, coyCode);
    const int business = data::businessPercent(c.account);
    const bool forJob = !in.jobNo.trimmed().isEmpty();
    return {{QStringLiteral("CLIJOBNO"), forJob ? c.customer.cliCode + QLatin1Char('-') + in.jobNo.trimmed() : QString()},
            {QStringLiteral("CLIENTCODE"), c.customer.cliCode},
            {QStringLiteral("SUPPCODE"), QString()},
            {QStringLiteral("TRANTYPE"), QStringLiteral("I")},
            {QStringLiteral("GSTTYPE"), QStringLiteral("N")},
            {QStringLiteral("SRCHCODE"), ref},
            {QStringLiteral("BRANCH"), data::journalBranch(c.account, coyCode)},
            {QStringLiteral("LINKCODE"), linkCode},
            {QStringLiteral("FULLCODE"), data::accountFullCode(linkCode, c.account.acctCode)},
            {QStringLiteral("ACCTCODE"), c.account.acctCode},
            {QStringLiteral("DESC"), QStringLiteral("Invoice No. ") + in.invoiceNo.trimmed() + QLatin1Char(' ') + in.narrative},
            {QStringLiteral("TRANDATE"), m.date},
            {QStringLiteral("AMOUNT"), m.amount},
            {QStringLiteral("BUSAMT"), business <= 0 ? 0.0 : business >= 100 ? m.amount : money::percentOf(m.amount, business)},
            {QStringLiteral("REASON"), QStringLiteral("PAY")},
            {QStringLiteral("ZERORATED"), m.zeroRated ? 1 : 0},
            {QStringLiteral("GSTAMT"), storedGst(c, m)},
            // Only a line whose account carries GST is marked as carrying it, as every other
            // writer of the cash journal marks its lines.
            {QStringLiteral("HASGST"), !m.zeroRated && c.gst.enabled && c.account.gstApplies ? 1 : 0}};
}

// A customer's payment pays its invoice: the line is settled where the basis counts the invoice
// (zero-rated or not, the invoice is in the return).
int paymentSettledMark(const CheckedPayment &c, const ReceiptMoney &)
{
    return data::gstCalcOnWriting(data::DocumentBehind::CustomerInvoice, c.gst);
}

QVariantMap newLineValues(int coyCode, qint64 receiptNo)
{
    return {{QStringLiteral("TRANNUM"), receiptNo},
            {QStringLiteral("COYCODE"), data::companyText(coyCode)},
            {QStringLiteral("REF"), QString::number(receiptNo)},
            {QStringLiteral("LINENO"), 0},
            {QStringLiteral("HASBNKACCT"), 0},
            {QStringLiteral("BNKTRNLNK"), data::kUnbankedLink},
            {QStringLiteral("BNKLINKNO"), data::kUnbankedLink}};
}

ReceiptMoney moneyOf(const ReceiptInput &in)
{
    return {in.date, money::roundCents(in.amount), money::roundCents(in.gst), in.zeroRated};
}

Outcome failed(const db::Database &db) { return Outcome::failed(db.lastError()); }

Outcome addPayment(const db::Database &db, int coyCode, const ReceiptInput &in, EditNumbering numbering,
                   qint64 *savedRecNo)
{
    const ReceiptMoney m = moneyOf(in);
    const CheckedPayment c = checkPayment(db, coyCode, in.payerCode, in, m, {});
    if (!c.outcome)
        return c.outcome;
    if (in.payMethod.trimmed() == data::kCreditRedemption)
        return Outcome::refused(redemptionRefusedText(), 1);

    const qint64 n = c.customer.payRef + 1;
    const QString ref = data::receiptRef(in.payerCode, in.acctCode, in.invoiceNo, n);
    QVariantMap row = paymentRowValues(coyCode, in, c, m, ref);
    row.insert(QStringLiteral("COYCODE"), data::companyText(coyCode));
    row.insert(QStringLiteral("CLICODE"), c.customer.cliCode);
    row.insert(QStringLiteral("BANKLINK"), data::kUnbankedLink);
    row.insert(QStringLiteral("BNKTRNLNK"), data::kUnbankedLink);
    row.insert(QStringLiteral("DEPOSITED"), 0);
    row.insert(QStringLiteral("GSTCALC"), 0);
    if (numbering == EditNumbering::KeepNumber)
        row.insert(QStringLiteral("TRANNO"), n);
    QVariantMap line = paymentLineValues(coyCode, in, c, m, ref);
    line.insert(newLineValues(coyCode, n));
    line.insert(QStringLiteral("GSTCALC"), paymentSettledMark(c, m));

    qint64 recNo = 0;
    if (!insertRow(db, kReceipts, row, &recNo)
        || !count(db, coyCode, {c.customer.cliCode, in.invoiceNo, in.jobNo}, m.amount)
        || !insertRow(db, kJournal, line)
        || !updateRow(db, QStringLiteral("CLIENTS"), c.customer.recNo, {{QStringLiteral("PAYREF"), n}}))
        return failed(db);
    if (savedRecNo)
        *savedRecNo = recNo;
    return Outcome::done(recNo);
}

// Rewrites a stored receipt as a customer payment; its payer stays.
Outcome editAsPayment(const db::Database &db, int coyCode, const QVariantMap &stored, const ReceiptInput &in,
                      EditNumbering numbering)
{
    const qint64 recNo = whole(stored, "RECNO");
    const bool wasPayment = isCustomerPayment(stored);
    const bool fixed = receiptIsFixed(stored);
    const ReceiptMoney m = moneyOf(in);
    const CheckedPayment c = checkPayment(db, coyCode, str(stored, "CLICODE"), in, m, {!wasPayment, !fixed});
    if (!c.outcome)
        return c.outcome;
    // A deposited or settled receipt keeps its money: a change of it (typed while another
    // desktop deposited the receipt, or an account that changes its GST) is refused with its
    // reason rather than saved without it.
    if (fixed && !creditors::keepsStoredMoney(stored, m.date, m.amount, storedGst(c, m), m.zeroRated))
        return Outcome::refused(creditors::fixedMoneyChangeText(stored), 1);

    // The number: a payment that keeps its number keeps the one its REF ends with; any other
    // edit, and a refund turned into a payment, takes the customer's next one.
    qint64 n = 0;
    if (wasPayment && numbering == EditNumbering::KeepNumber) {
        n = whole(stored, "TRANNO");
        if (n <= 0)
            n = data::receiptNumberOfRef(str(stored, "REF"));
    }
    const bool takesNumber = n <= 0;
    if (takesNumber)
        n = c.customer.payRef + 1;
    const QString oldRef = str(stored, "REF");
    const QString ref = data::receiptRef(str(stored, "CLICODE"), in.acctCode, in.invoiceNo, n);

    QVariantMap row = paymentRowValues(coyCode, in, c, m, ref);
    // REF ends with TRANNO wherever a payment carries one; a refund's TRANNO was the supplier's.
    if (numbering == EditNumbering::KeepNumber || (wasPayment && whole(stored, "TRANNO") > 0))
        row.insert(QStringLiteral("TRANNO"), n);
    else if (!wasPayment)
        row.insert(QStringLiteral("TRANNO"), 0);

    if (wasPayment && !count(db, coyCode, countedIn(stored), -num(stored, "AMOUNT")))
        return failed(db);
    if (!updateRow(db, kReceipts, recNo, row) || !count(db, coyCode, {c.customer.cliCode, in.invoiceNo, in.jobNo}, m.amount))
        return failed(db);

    QVariantMap line = paymentLineValues(coyCode, in, c, m, ref);
    bool written = false;
    if (const auto found = receiptJournalLine(db, coyCode, oldRef)) {
        // A line the GST return has settled keeps its mark.
        if (whole(*found, "GSTCALC") != 1)
            line.insert(QStringLiteral("GSTCALC"), paymentSettledMark(c, m));
        written = updateRow(db, kJournal, whole(*found, "RECNO"), line);
    } else {
        line.insert(newLineValues(coyCode, n));
        line.insert(QStringLiteral("GSTCALC"), paymentSettledMark(c, m));
        written = insertRow(db, kJournal, line);
    }
    if (!written)
        return failed(db);
    if (takesNumber && !updateRow(db, QStringLiteral("CLIENTS"), c.customer.recNo, {{QStringLiteral("PAYREF"), n}}))
        return failed(db);
    return Outcome::done(recNo);
}

creditors::RefundInput refundInput(const ReceiptInput &in)
{
    creditors::RefundInput r;
    r.suppCode = in.payerCode;
    r.invoiceNo = in.invoiceNo;
    r.acctCode = in.acctCode;
    r.date = in.date;
    r.amount = in.amount;
    r.gst = in.gst;
    r.zeroRated = in.zeroRated;
    r.narrative = in.narrative;
    r.payMethod = in.payMethod.trimmed();
    return r;
}

// The supplier refund window takes six of the receipts' pay methods.
Outcome checkRefundPayMethod(const QString &code)
{
    if (code.isEmpty() || creditors::refundPayMethodCodes().contains(code))
        return Outcome::done();
    const int at = data::receiptPayMethodPosition(code);
    const QString name = at < 0 ? code : data::receiptPayMethodNames().value(at);
    return Outcome::refused(QStringLiteral("A supplier refund cannot be paid by ") + name + QLatin1Char('.'), 1);
}

// Rewrites a stored receipt as a supplier refund; its payer stays.
Outcome editAsRefund(const db::Database &db, int coyCode, const QVariantMap &stored, const ReceiptInput &in)
{
    const qint64 recNo = whole(stored, "RECNO");
    creditors::RefundInput r = refundInput(in);
    r.suppCode = str(stored, "CLICODE");
    if (r.payMethod.isEmpty())
        r.payMethod = str(stored, "PAYMETHOD");
    if (const Outcome ok = checkRefundPayMethod(r.payMethod); !ok)
        return ok;
    if (str(stored, "PAYEE") != data::kSupplierPayee) {
        // A payment turned into a refund leaves the customer's totals, and takes the supplier's
        // next transaction number as a refund entered in the refund window does.
        const creditors::Supplier supplier = creditors::findSupplier(db, coyCode, r.suppCode);
        if (!supplier.found)
            return Outcome::refused(QStringLiteral("Cannot find this supplier code."), 1);
        if (isCustomerPayment(stored) && !count(db, coyCode, countedIn(stored), -num(stored, "AMOUNT")))
            return failed(db);
        const qint64 tranNo = data::nextSupplierTranNo(supplier.supTrNo);
        if (!updateRow(db, kReceipts, recNo,
                       {{QStringLiteral("PAYEE"), data::kSupplierPayee},
                        {QStringLiteral("CLIENTCOY"), data::supplierPayerLink(supplier.suppCode, coyCode)},
                        {QStringLiteral("SUPPCOY"), supplier.suppCoy},
                        {QStringLiteral("TRANNO"), tranNo},
                        {QStringLiteral("CLIJOBNO"), QString()},
                        {QStringLiteral("CLIJOBLINK"), QString()}})
            || !updateRow(db, QStringLiteral("LQSUPP"), supplier.recNo,
                          {{QStringLiteral("SUPTRNO"), data::supplierTranNoText(tranNo)}}))
            return failed(db);
    }
    return creditors::editSupplierRefund(db, coyCode, recNo, r);
}

Outcome saveWithin(const db::Database &db, int coyCode, qint64 recNo, const ReceiptInput &in, EditNumbering numbering,
                   qint64 *savedRecNo)
{
    if (recNo == 0) {
        if (in.kind == ReceiptKind::CustomerPayment)
            return addPayment(db, coyCode, in, numbering, savedRecNo);
        creditors::RefundInput r = refundInput(in);
        if (const Outcome ok = checkRefundPayMethod(r.payMethod); !ok)
            return ok;
        if (r.payMethod.isEmpty())
            r.payMethod = creditors::refundPayMethodCodes().value(0);
        return creditors::addSupplierRefund(db, coyCode, r, savedRecNo);
    }
    const auto stored = readReceipt(db, coyCode, recNo);
    if (!stored)
        return Outcome::refused(QStringLiteral("No payments to edit!"), 1);
    if (isCreditRedemption(*stored))
        return Outcome::refused(redemptionRefusedText(), 1);
    if (savedRecNo)
        *savedRecNo = recNo;
    return in.kind == ReceiptKind::CustomerPayment ? editAsPayment(db, coyCode, *stored, in, numbering)
                                                   : editAsRefund(db, coyCode, *stored, in);
}

Outcome deleteWithin(const db::Database &db, int coyCode, qint64 recNo)
{
    const auto stored = readReceipt(db, coyCode, recNo);
    if (!stored)
        return Outcome::refused(QStringLiteral("Nothing to delete."));
    if (isCreditRedemption(*stored))
        return Outcome::refused(redemptionRefusedText(), 1);
    if (receiptIsFixed(*stored))
        return Outcome::refused(fixedDeleteText());
    if (const auto line = receiptJournalLine(db, coyCode, str(*stored, "REF")))
        if (!deleteRow(db, kJournal, whole(*line, "RECNO")))
            return failed(db);
    if (isCustomerPayment(*stored) && !count(db, coyCode, countedIn(*stored), -num(*stored, "AMOUNT")))
        return failed(db);
    return deleteRow(db, kReceipts, recNo) ? Outcome::done() : failed(db);
}

}  // namespace

Outcome saveReceipt(const db::Database &db, int coyCode, qint64 recNo, const ReceiptInput &input,
                    EditNumbering numbering, qint64 *savedRecNo)
{
    // Every check that can refuse (the customer, the invoice, a deposit or a number taken on
    // another desktop) runs in the transaction that writes.
    return postTogether(db, [&] { return saveWithin(db, coyCode, recNo, input, numbering, savedRecNo); });
}

Outcome deleteReceipt(const db::Database &db, int coyCode, qint64 recNo)
{
    return postTogether(db, [&] { return deleteWithin(db, coyCode, recNo); });
}

std::optional<QVariantMap> readReceipt(const db::Database &db, int coyCode, qint64 recNo)
{
    return selectRow(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM TRANJOU WHERE ROWID = :iRecNo AND COYCODE = :sCoyCode"),
                     {{QStringLiteral("iRecNo"), recNo}, {QStringLiteral("sCoyCode"), data::companyText(coyCode)}});
}

bool receiptIsFixed(const QVariantMap &receipt)
{
    return whole(receipt, "DEPOSITED") != 0 || whole(receipt, "GSTCALC") != 0;
}

bool isCustomerPayment(const QVariantMap &receipt) { return str(receipt, "PAYEE") == data::kCustomerPayee; }

bool isCreditRedemption(const QVariantMap &receipt)
{
    return str(receipt, "PAYMETHOD").trimmed() == data::kCreditRedemption;
}

std::optional<QVariantMap> receiptJournalLine(const db::Database &db, int coyCode, const QString &ref)
{
    if (ref.trimmed().isEmpty())
        return std::nullopt;
    return selectRow(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM LQACTTR WHERE SRCHCODE = :sSrchCode "
                                        "AND +COYCODE = :sCoyCode ORDER BY ROWID LIMIT 1"),
                     {{QStringLiteral("sSrchCode"), ref}, {QStringLiteral("sCoyCode"), data::companyText(coyCode)}});
}

std::optional<ReceiptCustomer> findReceiptCustomer(const db::Database &db, int coyCode, const QString &cliCode)
{
    if (cliCode.trimmed().isEmpty())
        return std::nullopt;
    const auto row = selectRow(db, QStringLiteral("SELECT ROWID AS RECNO, CLICODE, CLIENTCOY, FULLNAME, CANBILL, PAYREF "
                                                  "FROM CLIENTS WHERE COYCODE = :sCoyCode AND CLICODE = :sCliCode "
                                                  "ORDER BY ROWID LIMIT 1"),
                               {{QStringLiteral("sCoyCode"), data::companyText(coyCode)},
                                {QStringLiteral("sCliCode"), cliCode.trimmed()}});
    if (!row)
        return std::nullopt;
    ReceiptCustomer c;
    c.recNo = whole(*row, "RECNO");
    c.cliCode = str(*row, "CLICODE");
    c.clientCoy = str(*row, "CLIENTCOY");
    c.fullName = str(*row, "FULLNAME");
    c.canBill = whole(*row, "CANBILL") != 0;
    c.payRef = qint64(std::llround(num(*row, "PAYREF")));
    return c;
}

std::optional<QVariantMap> findInvoice(const db::Database &db, const QString &invCliCoy)
{
    return selectRow(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM LQINVOICE WHERE INVCLICOY = :sKey ORDER BY ROWID LIMIT 1"),
                     {{QStringLiteral("sKey"), invCliCoy}});
}

std::optional<QVariantMap> findDebtorRow(const db::Database &db, const QString &invCliCoy)
{
    return selectRow(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM DEBTORS WHERE INVCLILNK = :sKey ORDER BY ROWID LIMIT 1"),
                     {{QStringLiteral("sKey"), invCliCoy}});
}

std::optional<QVariantMap> findJobCard(const db::Database &db, const QString &clientCoy, const QString &jobNo)
{
    if (jobNo.trimmed().isEmpty())
        return std::nullopt;
    return selectRow(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM CLIJOBS WHERE JOBNO = :sJobNo "
                                        "AND CLIENTCOY = :sClientCoy ORDER BY ROWID LIMIT 1"),
                     {{QStringLiteral("sJobNo"), jobNo.trimmed()}, {QStringLiteral("sClientCoy"), clientCoy.trimmed()}});
}

std::optional<QVariantMap> findDebtorJob(const db::Database &db, const QVariantMap &debtor)
{
    const QString jobNo = str(debtor, "CLIJOBNO").trimmed();
    if (jobNo.isEmpty())
        return std::nullopt;
    const QString clientCoy = str(debtor, "CLIENTCOY").trimmed();
    if (auto job = findJobCard(db, clientCoy, jobNo))
        return job;
    const QString jobLink = str(debtor, "CLIJOBLINK").trimmed();
    if (jobLink.isEmpty())
        return std::nullopt;
    return selectRow(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM CLIJOBS WHERE CLIJOBLINK = :sJobLink "
                                        "AND CLIENTCOY = :sClientCoy ORDER BY ROWID LIMIT 1"),
                     {{QStringLiteral("sJobLink"), jobLink}, {QStringLiteral("sClientCoy"), clientCoy}});
}

double receiptAmountDue(const QVariantMap &debtor)
{
    return money::roundCents(num(debtor, "AMOUNT") - num(debtor, "AMTPAID") + num(debtor, "TOTDEBIT")
                             - (num(debtor, "WROFF") + num(debtor, "TOTCREDIT")));
}

double proposedReceiptTax(double amount, int businessPercent, double gstPercent, bool accountGst, bool zeroRated)
{
    if (zeroRated || !accountGst || businessPercent <= 0)
        return 0.0;
    const double business = businessPercent >= 100 ? money::roundCents(amount) : money::percentOf(amount, businessPercent);
    return money::gstContent(business, gstPercent);
}

double receiptsTotal(const db::Database &db, int coyCode)
{
    // Kept by the engine as every receipt is written (RECEIPTTOTAL): one row, on any size of
    // book.
    db::Query q(db, QStringLiteral("SELECT AMOUNT FROM RECEIPTTOTAL WHERE COYCODE = :sCoyCode"));
    q.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    return q.open() && !q.isEmpty() ? money::roundCents(q.num(QStringLiteral("AMOUNT"))) : 0.0;
}

QString redemptionRefusedText() { return QStringLiteral("Redemption drawn down must be done in Hexdesk."); }

QString fixedDeleteText() { return creditors::refundFixedDeleteMessage(); }

QString receiptNoDebtorRowText()
{
    return QStringLiteral("Could not find a debtors record for this invoice. Edit it in Client Billing to create.");
}

QString closedCustomerText() { return QStringLiteral("This customer is closed. No more payments may be entered."); }

QString noGstTaxText() { return QStringLiteral("The company is not registered for G.S.T.: the tax must be 0.00."); }

QString taxTooLargeText(double gstContent)
{
    return QStringLiteral("The tax must be between 0.00 and ") + QString::number(money::roundCents(gstContent), 'f', 2)
           + QStringLiteral(", the G.S.T. content of the amount.");
}

}  // namespace debtors
