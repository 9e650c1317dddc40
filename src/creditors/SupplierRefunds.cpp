#include "SupplierRefunds.h"

#include "RowAccess.h"

#include "data/CreditorKeys.h"
#include "platform/money/Money.h"

namespace creditors {

namespace {

const QString kReceipts = QStringLiteral("TRANJOU");
const QString kJournal = QStringLiteral("LQACTTR");
const QString kUnbanked = QStringLiteral("0-0-0");

std::optional<QVariantMap> refundRow(const db::Database &db, int coyNo, qint64 recNo)
{
    return selectRow(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM TRANJOU WHERE ROWID = :iRecNo "
                                        "AND COYCODE = :sCoyCode AND PAYEE = 'S'"),
                     {{QStringLiteral("iRecNo"), recNo}, {QStringLiteral("sCoyCode"), QString::number(coyNo)}});
}

std::optional<QVariantMap> journalRow(const db::Database &db, int coyNo, const QString &srchCode)
{
    return selectRow(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM LQACTTR WHERE SRCHCODE = :sSrchCode "
                                        "AND COYCODE = :sCoyCode ORDER BY ROWID"),
                     {{QStringLiteral("sSrchCode"), srchCode}, {QStringLiteral("sCoyCode"), QString::number(coyNo)}});
}

// What a refund's input must hold, and what it names: the supplier, its charge and the account.
struct Checked {
    Outcome outcome;
    Supplier supplier;
    LedgerAccount account;
};

Checked check(const db::Database &db, int coyNo, const RefundInput &input)
{
    Checked c;
    c.supplier = findSupplier(db, coyNo, input.suppCode);
    if (!c.supplier.found) {
        c.outcome = Outcome::refused(QStringLiteral("Cannot find this supplier code."));
        return c;
    }
    const QString chargeKey = data::invSupCoyKey(input.invoiceNo, c.supplier.suppCode, coyNo);
    if (input.invoiceNo.trimmed().isEmpty()
        || !selectRow(db, QStringLiteral("SELECT INVSUPCOY FROM CREDITORS WHERE INVSUPCOY = :sInvSupCoy"),
                      {{QStringLiteral("sInvSupCoy"), chargeKey}})) {
        c.outcome = Outcome::refused(QStringLiteral("Charge does not belong to this supplier."));
        return c;
    }
    c.account = findLedgerAccount(db, coyNo, input.acctCode);
    if (!c.account.found) {
        c.outcome = Outcome::refused(QStringLiteral("Can not find this account!"));
        return c;
    }
    if (money::cents(input.amount) == 0) {
        c.outcome = Outcome::refused(QStringLiteral("Payment amount cannot be 0!"));
        return c;
    }
    if (!input.date.isValid()) {
        c.outcome = Outcome::refused(QStringLiteral("Please enter the date of the refund."));
        return c;
    }
    if (!refundPayMethodCodes().contains(input.payMethod)) {
        c.outcome = Outcome::refused(QStringLiteral("Please choose a pay method."));
        return c;
    }
    return c;
}

// The money of a refund as both rows store it.
struct RefundMoney {
    QDate date;
    double amount = 0.0;
    double gst = 0.0;  // the receipts row's GST
};

// The receipts row's fields that every save writes.
QVariantMap receiptValues(const RefundInput &input, const Checked &c, const RefundMoney &m, const QString &ref)
{
    return {{QStringLiteral("REF"), ref},
            {QStringLiteral("INVOICENO"), input.invoiceNo.trimmed()},
            {QStringLiteral("LINKCODE"), c.account.linkCode},
            {QStringLiteral("ACCTCODE"), c.account.acctCode},
            {QStringLiteral("NARRATIVE"), input.narrative.trimmed()},
            {QStringLiteral("PAY_DATE"), m.date},
            {QStringLiteral("AMOUNT"), m.amount},
            {QStringLiteral("GSTAMT"), m.gst},
            {QStringLiteral("ZERORATED"), input.zeroRated ? 1 : 0},
            {QStringLiteral("PAYMETHOD"), input.payMethod}};
}

// The cash-journal row's fields that every save writes (its bank links, reference and number
// are set when it is created and then belong to the deposit).
QVariantMap journalValues(const RefundInput &input, const Checked &c, const RefundMoney &m, const CompanyGst &gst,
                          const QString &ref)
{
    const double percent = c.account.businessPercent();
    double business = 0.0;
    if (percent >= 100.0)
        business = m.amount;
    else if (percent > 0.0)
        business = money::roundCents(m.amount * percent / 100.0);
    const bool carriesGst = !input.zeroRated && c.account.gstApplies && percent > 0.0;
    return {{QStringLiteral("ACCTCODE"), c.account.acctCode},
            {QStringLiteral("FULLCODE"), c.account.linkCode + QLatin1Char('-') + c.account.acctCode},
            {QStringLiteral("SRCHCODE"), ref},
            {QStringLiteral("SUPPCODE"), c.supplier.suppCode},
            {QStringLiteral("CLIENTCODE"), QString()},
            {QStringLiteral("CLIJOBNO"), QString()},
            {QStringLiteral("GSTTYPE"), QStringLiteral("N")},
            {QStringLiteral("LINKCODE"), c.account.linkCode},
            {QStringLiteral("BRANCH"), c.account.branch},
            {QStringLiteral("DESC"), QStringLiteral("Invoice No. ") + input.invoiceNo.trimmed() + QLatin1Char(' ')
                                         + input.narrative.trimmed()},
            {QStringLiteral("TRANDATE"), m.date},
            {QStringLiteral("AMOUNT"), m.amount},
            {QStringLiteral("BUSAMT"), business},
            {QStringLiteral("ZERORATED"), input.zeroRated ? 1 : 0},
            {QStringLiteral("GSTAMT"), carriesGst ? m.gst : 0.0},
            {QStringLiteral("HASGST"), gst.enabled && !input.zeroRated ? 1 : 0},
            {QStringLiteral("TRANTYPE"), QStringLiteral("I")},
            {QStringLiteral("REASON"), QStringLiteral("PAY")}};
}

QVariantMap newJournalValues(int coyNo, const QString &invoiceNo, qint64 tranNo, const CompanyGst &gst)
{
    return {{QStringLiteral("COYCODE"), QString::number(coyNo)},
            {QStringLiteral("REF"), invoiceNo.trimmed()},
            {QStringLiteral("TRANNUM"), tranNo},
            {QStringLiteral("LINENO"), 0},
            {QStringLiteral("HASBNKACCT"), 0},
            {QStringLiteral("BNKLINKNO"), kUnbanked},
            {QStringLiteral("BNKTRNLNK"), kUnbanked},
            // Settled at once unless the company's GST is on the payments basis.
            {QStringLiteral("GSTCALC"), gst.settlesAtOnce() ? 1 : 0}};
}

RefundMoney moneyOf(const RefundInput &input)
{
    const double amount = money::roundCents(input.amount);
    return {input.date, amount, input.zeroRated ? 0.0 : money::roundCents(input.gst)};
}

}  // namespace

QStringList refundPayMethodCodes()
{
    return {QStringLiteral("CC"), QStringLiteral("DC"), QStringLiteral("CSH"),
            QStringLiteral("CHQ"), QStringLiteral("EF"), QStringLiteral("DD")};
}

QStringList refundPayMethodNames()
{
    return {QStringLiteral("Credit Card"), QStringLiteral("Direct Credit"), QStringLiteral("Cash"),
            QStringLiteral("Cheque"), QStringLiteral("Electronic Funds"), QStringLiteral("Direct Debit")};
}

double proposedRefundGst(double amount, const CompanyGst &gst, const LedgerAccount &account, bool zeroRated)
{
    if (zeroRated || !gst.enabled || !account.gstApplies)
        return 0.0;
    return money::gstContent(amount, gst.percent);
}

bool refundIsFixed(const QVariantMap &refund)
{
    return refund.value(QStringLiteral("DEPOSITED")).toLongLong() != 0
           || refund.value(QStringLiteral("GSTCALC")).toLongLong() != 0;
}

QString refundFixedDeleteMessage() { return QStringLiteral("Cannot delete this record. It has been deposited."); }

Outcome addSupplierRefund(const db::Database &db, int coyNo, const RefundInput &input, qint64 *refundRecNo)
{
    const Checked c = check(db, coyNo, input);
    if (!c.outcome)
        return c.outcome;
    const CompanyGst gst = readCompanyGst(db, coyNo);
    const RefundMoney m = moneyOf(input);

    return postTogether(db, [&] {
        const Supplier supplier = findSupplier(db, coyNo, c.supplier.suppCode);  // the counter as it is now
        const qint64 tranNo = data::nextSupplierTranNo(supplier.supTrNo);
        const QString ref = data::supplierRefundRef(supplier.suppCode, c.account.acctCode, input.invoiceNo, tranNo);

        QVariantMap receipt = receiptValues(input, c, m, ref);
        receipt.insert(QStringLiteral("COYCODE"), QString::number(coyNo));
        receipt.insert(QStringLiteral("PAYEE"), QStringLiteral("S"));
        receipt.insert(QStringLiteral("CLICODE"), supplier.suppCode);
        receipt.insert(QStringLiteral("CLIENTCOY"), data::supplierPayerLink(supplier.suppCode, coyNo));
        receipt.insert(QStringLiteral("SUPPCOY"), supplier.suppCoy);
        receipt.insert(QStringLiteral("TRANNO"), tranNo);
        receipt.insert(QStringLiteral("BANKLINK"), kUnbanked);
        receipt.insert(QStringLiteral("BNKTRNLNK"), kUnbanked);
        receipt.insert(QStringLiteral("DEPOSITED"), 0);
        receipt.insert(QStringLiteral("GSTCALC"), 0);
        QVariantMap journal = journalValues(input, c, m, gst, ref);
        journal.insert(newJournalValues(coyNo, input.invoiceNo, tranNo, gst));

        if (!insertRow(db, kReceipts, receipt, refundRecNo) || !insertRow(db, kJournal, journal)
            || !updateRow(db, QStringLiteral("LQSUPP"), supplier.recNo,
                          {{QStringLiteral("SUPTRNO"), data::supplierTranNoText(tranNo)}}))
            return Outcome::failed(db.lastError());
        return Outcome::done();
    });
}

Outcome editSupplierRefund(const db::Database &db, int coyNo, qint64 refundRecNo, const RefundInput &input)
{
    const auto stored = refundRow(db, coyNo, refundRecNo);
    if (!stored)
        return Outcome::refused(QStringLiteral("No refunds to edit!"));
    RefundInput changed = input;
    changed.suppCode = stored->value(QStringLiteral("CLICODE")).toString();
    RefundMoney m = moneyOf(changed);
    if (refundIsFixed(*stored)) {
        m = {stored->value(QStringLiteral("PAY_DATE")).toDate(), stored->value(QStringLiteral("AMOUNT")).toDouble(),
             stored->value(QStringLiteral("GSTAMT")).toDouble()};
        changed.date = m.date;
        changed.amount = m.amount;
        changed.gst = m.gst;
        changed.zeroRated = stored->value(QStringLiteral("ZERORATED")).toLongLong() != 0;
    }
    const Checked c = check(db, coyNo, changed);
    if (!c.outcome)
        return c.outcome;
    const CompanyGst gst = readCompanyGst(db, coyNo);
    const qint64 tranNo = stored->value(QStringLiteral("TRANNO")).toLongLong();
    const QString oldRef = stored->value(QStringLiteral("REF")).toString();
    const QString ref = data::supplierRefundRef(c.supplier.suppCode, c.account.acctCode, changed.invoiceNo, tranNo);

    return postTogether(db, [&] {
        if (!updateRow(db, kReceipts, refundRecNo, receiptValues(changed, c, m, ref)))
            return Outcome::failed(db.lastError());
        QVariantMap journal = journalValues(changed, c, m, gst, ref);
        const auto line = journalRow(db, coyNo, oldRef);
        bool written = false;
        if (line) {
            // A row the GST return has settled keeps its mark.
            if (line->value(QStringLiteral("GSTCALC")).toLongLong() != 1)
                journal.insert(QStringLiteral("GSTCALC"), gst.settlesAtOnce() ? 1 : 0);
            written = updateRow(db, kJournal, line->value(QStringLiteral("RECNO")).toLongLong(), journal);
        } else {
            journal.insert(newJournalValues(coyNo, changed.invoiceNo, tranNo, gst));
            written = insertRow(db, kJournal, journal);
        }
        return written ? Outcome::done() : Outcome::failed(db.lastError());
    });
}

Outcome deleteSupplierRefund(const db::Database &db, int coyNo, qint64 refundRecNo)
{
    const auto stored = refundRow(db, coyNo, refundRecNo);
    if (!stored)
        return Outcome::refused(QStringLiteral("Nothing to delete."));
    if (refundIsFixed(*stored))
        return Outcome::refused(refundFixedDeleteMessage());

    return postTogether(db, [&] {
        if (const auto line = journalRow(db, coyNo, stored->value(QStringLiteral("REF")).toString()))
            if (!deleteRow(db, kJournal, line->value(QStringLiteral("RECNO")).toLongLong()))
                return Outcome::failed(db.lastError());
        return deleteRow(db, kReceipts, refundRecNo) ? Outcome::done() : Outcome::failed(db.lastError());
    });
}

}  // namespace creditors
