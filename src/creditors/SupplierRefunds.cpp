/*
 * Records money received back from suppliers as a pair of rows: the refund in TRANJOU and its
 * cash-journal line in LQACTTR, joined by one reference held as REF in the first and SRCHCODE in
 * the second. The public add, edit and delete each start postTogether and run an inner routine
 * that reads the stored state, makes its checks and writes both rows. Adding also moves on the
 * supplier's transaction counter, which goes into the reference. Once a refund is deposited or
 * settled for GST, it cannot be deleted and its money, date and zero rating stay as stored.
 */
#include "SupplierRefunds.h"

#include "data/BankingKeys.h"
#include "data/CreditorKeys.h"
#include "data/LedgerLines.h"
#include "platform/db/RowAccess.h"
#include "platform/money/Money.h"

namespace creditors {

using db::deleteRow;
using db::insertRow;
using db::selectRow;
using db::updateRow;

namespace {

const QString kReceipts = QStringLiteral("TRANJOU");
const QString kJournal = QStringLiteral("LQACTTR");

// The company and PAYEE = 'S' are part of the search, so the row number of another company's
// receipt, or of one that is not a supplier's, finds nothing and cannot be edited or deleted here.
std::optional<QVariantMap> refundRow(const db::Database &db, int coyNo, qint64 recNo)
{
    return selectRow(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM TRANJOU WHERE ROWID = :iRecNo "
                                        "AND COYCODE = :sCoyCode AND PAYEE = 'S'"),
                     {{QStringLiteral("iRecNo"), recNo}, {QStringLiteral("sCoyCode"), QString::number(coyNo)}});
}

// Finds the journal line by the refund's reference; if several carry it, the lowest ROWID is
// taken. The unary plus keeps SQLite from using an index on COYCODE for this term, which leaves
// the search to go by SRCHCODE.
std::optional<QVariantMap> journalRow(const db::Database &db, int coyNo, const QString &srchCode)
{
    return selectRow(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM LQACTTR WHERE SRCHCODE = :sSrchCode "
                                        "AND +COYCODE = :sCoyCode ORDER BY ROWID"),
                     {{QStringLiteral("sSrchCode"), srchCode}, {QStringLiteral("sCoyCode"), QString::number(coyNo)}});
}

// What a refund's input must hold, and what it names: the supplier, its charge and the account.
struct Checked {
    Outcome outcome;
    Supplier supplier;
    data::LedgerAccount account;
    bool carriesGst = false;  // the company, the account and its department all charge GST
};

// Stops at the first test that fails, so the user gets one message at a time. If all pass, outcome
// is left as constructed, which the callers read as success. The supplier and account found on the
// way are returned for building the rows, and they are complete only after success.
Checked check(const db::Database &db, int coyNo, const RefundInput &input, const data::CompanyGst &gst)
{
    Checked c;
    c.supplier = findSupplier(db, coyNo, input.suppCode);
    if (!c.supplier.found) {
        c.outcome = Outcome::refused(QStringLiteral("Cannot find this supplier code."));
        return c;
    }
    // The key joins the invoice number with this supplier's stored code and company, so another
    // supplier's charge of the same number does not match.
    const QString chargeKey = data::invSupCoyKey(input.invoiceNo, c.supplier.suppCode, coyNo);
    // A blank invoice number is refused without a read of the charge.
    if (input.invoiceNo.trimmed().isEmpty() || !readCharge(db, chargeKey)) {
        c.outcome = Outcome::refused(QStringLiteral("Charge does not belong to this supplier."));
        return c;
    }
    const auto account = data::findLedgerAccount(db, coyNo, input.acctCode);
    if (!account) {
        c.outcome = Outcome::refused(QStringLiteral("Can not find this account!"));
        return c;
    }
    c.account = *account;
    // The department is looked up only when the company and the account both allow GST. Zero
    // rating is not part of this flag; moneyOf applies it for the single refund.
    c.carriesGst = gst.enabled && account->gstApplies && data::departmentChargesGst(db, account->linkCode);
    // Zero and negative amounts are tested apart because each has its own message. Both tests work
    // in cents, the unit the books keep.
    if (money::cents(input.amount) == 0) {
        c.outcome = Outcome::refused(QStringLiteral("Payment amount cannot be 0!"));
        return c;
    }
    if (money::cents(input.amount) < 0) {
        c.outcome = Outcome::refused(QStringLiteral("The amount must be greater than zero!"));
        return c;
    }
    if (!money::fitsTheBooks(input.amount) || !money::fitsTheBooks(input.gst)) {
        c.outcome = Outcome::refused(money::tooLargeText());
        return c;
    }
    if (!input.date.isValid()) {
        c.outcome = Outcome::refused(QStringLiteral("Please enter the date of the refund."));
        return c;
    }
    // The code must match an entry of refundPayMethodCodes exactly, so an empty choice is refused
    // as well.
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
    double gst = 0.0;
};

// Rounds once for all uses, so the receipt, the journal line and the test for fixed money work
// from the same figures. GST that was typed is dropped when it does not apply: with 15.00 entered,
// a zero-rated refund stores 0.0.
RefundMoney moneyOf(const RefundInput &input, const Checked &c)
{
    const bool taxed = c.carriesGst && !input.zeroRated;
    return {input.date, money::roundCents(input.amount), taxed ? money::roundCents(input.gst) : 0.0};
}

// The receipts row's fields that every save writes.
QVariantMap receiptValues(const RefundInput &input, const Checked &c, const RefundMoney &m, const QString &ref)
{
    // The payer, the transaction number, the bank links and the deposit and GST marks are absent
    // here. Only adding sets them, so an edit leaves them as stored.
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
QVariantMap journalValues(int coyNo, const RefundInput &input, const Checked &c, const RefundMoney &m,
                          const data::CompanyGst &gst, const QString &ref)
{
    const data::CashJournalValues v = data::cashJournalValues(c.account, coyNo, gst, c.carriesGst, m.amount,
                                                              data::PrivateShareRule::BusinessPercent);
    // Stricter than the test in moneyOf: the account must also have a business percent above 0.
    // For an account at 0 percent, the receipt can hold GST of 15.00 while its journal line holds
    // 0.0.
    const bool taxed = c.carriesGst && !input.zeroRated && data::businessPercent(c.account) > 0;
    // SRCHCODE takes the refund's reference and is the link by which journalRow finds this line
    // again. It is therefore written at every save, in step with the receipt's REF.
    return {{QStringLiteral("ACCTCODE"), v.acctCode},
            {QStringLiteral("FULLCODE"), v.fullCode},
            {QStringLiteral("LINKCODE"), v.linkCode},
            {QStringLiteral("BRANCH"), v.branch},
            {QStringLiteral("SRCHCODE"), ref},
            {QStringLiteral("SUPPCODE"), c.supplier.suppCode},
            {QStringLiteral("CLIENTCODE"), QString()},
            {QStringLiteral("CLIJOBNO"), QString()},
            {QStringLiteral("GSTTYPE"), QStringLiteral("N")},
            {QStringLiteral("DESC"), QStringLiteral("Invoice No. ") + input.invoiceNo.trimmed() + QLatin1Char(' ')
                                         + input.narrative.trimmed()},
            {QStringLiteral("TRANDATE"), m.date},
            {QStringLiteral("AMOUNT"), v.amount},
            {QStringLiteral("BUSAMT"), v.busAmt},
            {QStringLiteral("ZERORATED"), input.zeroRated ? 1 : 0},
            {QStringLiteral("GSTAMT"), taxed ? m.gst : 0.0},
            {QStringLiteral("HASGST"), v.hasGst && !input.zeroRated ? 1 : 0},
            // A refund is money received, whatever the account's own sense.
            {QStringLiteral("TRANTYPE"), QStringLiteral("I")},
            {QStringLiteral("REASON"), QStringLiteral("PAY")}};
}

// A refund's line is settled where the basis counts the refunded charge instead.
int settledMark(const data::CompanyGst &gst)
{
    return data::gstCalcOnWriting(data::DocumentBehind::SupplierCharge, gst);
}

// The fields a journal line gets when it is created, either with a new refund or by an edit that
// finds no line. REF holds the invoice number here, not the refund's reference. The line starts
// with no bank account and with the unbanked links.
QVariantMap newJournalValues(int coyNo, const QString &invoiceNo, qint64 tranNo, const data::CompanyGst &gst)
{
    return {{QStringLiteral("COYCODE"), QString::number(coyNo)},
            {QStringLiteral("REF"), invoiceNo.trimmed()},
            {QStringLiteral("TRANNUM"), tranNo},
            {QStringLiteral("LINENO"), 0},
            {QStringLiteral("HASBNKACCT"), 0},
            {QStringLiteral("BNKLINKNO"), data::kUnbankedLink},
            {QStringLiteral("BNKTRNLNK"), data::kUnbankedLink},
            {QStringLiteral("GSTCALC"), settledMark(gst)}};
}

}  // namespace

// Runs parallel to refundPayMethodNames: the code at an index belongs to the name at the same
// index, such as CSH and Cash at index 2. An entry must be added to both lists at the same place.
// check accepts only the codes listed here.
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

// Gives 0.0 under the same conditions in which moneyOf would drop the GST, so a proposal is not
// made for a refund that will be stored without it. The caller passes the department's answer in,
// and no database is read here.
double proposedRefundGst(double amount, const data::CompanyGst &gst, const data::LedgerAccount &account,
                         bool departmentGst, bool zeroRated)
{
    if (zeroRated || !gst.enabled || !account.gstApplies || !departmentGst)
        return 0.0;
    return money::gstContent(amount, gst.percent);
}

// Either mark is enough. A null or absent field converts to 0 and does not fix the refund.
bool refundIsFixed(const QVariantMap &refund)
{
    return refund.value(QStringLiteral("DEPOSITED")).toLongLong() != 0
           || refund.value(QStringLiteral("GSTCALC")).toLongLong() != 0;
}

QString refundFixedDeleteMessage() { return QStringLiteral("Cannot delete this record. It has been deposited."); }

// Compares what would be saved with what is stored. Amounts are compared by cents, so a tiny
// difference between doubles is not taken for a change; the date must be equal, and any non-zero
// ZERORATED counts as true.
bool keepsStoredMoney(const QVariantMap &receipt, const QDate &date, double amount, double gst, bool zeroRated)
{
    return receipt.value(QStringLiteral("PAY_DATE")).toDate() == date
           && money::sameCents(receipt.value(QStringLiteral("AMOUNT")).toDouble(), amount)
           && money::sameCents(receipt.value(QStringLiteral("GSTAMT")).toDouble(), gst)
           && (receipt.value(QStringLiteral("ZERORATED")).toLongLong() != 0) == zeroRated;
}

// Meant for a refund that refundIsFixed has found fixed: if it is not deposited, the GST return is
// given as the reason. With both marks set, the deposit is named.
QString fixedMoneyChangeText(const QVariantMap &receipt)
{
    const bool deposited = receipt.value(QStringLiteral("DEPOSITED")).toLongLong() != 0;
    return QStringLiteral("Cannot change the amount, tax, zero rating or date of this record. ")
           + (deposited ? QStringLiteral("It has been deposited.") : QStringLiteral("It has been included in a GST return."));
}

namespace {

Outcome addRefundWithin(const db::Database &db, int coyNo, const RefundInput &input, qint64 *refundRecNo)
{
    // The company's GST settings are read once and used for the check, the journal values and the
    // settled mark, so all three follow the same settings.
    const data::CompanyGst gst = data::readCompanyGst(db, coyNo);
    const Checked c = check(db, coyNo, input, gst);
    if (!c.outcome)
        return c.outcome;
    const RefundMoney m = moneyOf(input, c);

    return postTogether(db, [&] {
        const Supplier supplier = findSupplier(db, coyNo, c.supplier.suppCode);  // the counter as it is now
        // The number comes from the counter just read and is written back with the two rows below,
        // so the next refund of this supplier continues from it.
        const qint64 tranNo = data::nextSupplierTranNo(supplier.supTrNo);
        const QString ref = data::supplierRefundRef(supplier.suppCode, c.account.acctCode, input.invoiceNo, tranNo);

        QVariantMap receipt = receiptValues(input, c, m, ref);
        receipt.insert(QStringLiteral("COYCODE"), QString::number(coyNo));
        receipt.insert(QStringLiteral("PAYEE"), QStringLiteral("S"));
        // CLICODE holds the supplier's code on a supplier refund. An edit reads it back from here
        // to know whose refund it is.
        receipt.insert(QStringLiteral("CLICODE"), supplier.suppCode);
        receipt.insert(QStringLiteral("CLIENTCOY"), data::supplierPayerLink(supplier.suppCode, coyNo));
        receipt.insert(QStringLiteral("SUPPCOY"), supplier.suppCoy);
        receipt.insert(QStringLiteral("TRANNO"), tranNo);
        receipt.insert(QStringLiteral("BANKLINK"), data::kUnbankedLink);
        receipt.insert(QStringLiteral("BNKTRNLNK"), data::kUnbankedLink);
        receipt.insert(QStringLiteral("DEPOSITED"), 0);
        // The receipt starts unsettled whatever the company's GST basis; only the journal line
        // takes its first mark from settledMark.
        receipt.insert(QStringLiteral("GSTCALC"), 0);
        QVariantMap journal = journalValues(coyNo, input, c, m, gst, ref);
        // The two sets have no field in common, so the order of merging does not matter. A field
        // added to both would take its value from newJournalValues.
        journal.insert(newJournalValues(coyNo, input.invoiceNo, tranNo, gst));

        // The writes run in this order and stop at the first failure. The counter comes last,
        // after both rows that use the number are in place.
        if (!insertRow(db, kReceipts, receipt, refundRecNo) || !insertRow(db, kJournal, journal)
            || !updateRow(db, QStringLiteral("LQSUPP"), supplier.recNo,
                          {{QStringLiteral("SUPTRNO"), data::supplierTranNoText(tranNo)}}))
            return Outcome::failed(db.lastError());
        return Outcome::done();
    });
}

}  // namespace

Outcome addSupplierRefund(const db::Database &db, int coyNo, const RefundInput &input, qint64 *refundRecNo)
{
    // Every test that can refuse (the charge, the supplier, a deposit on another desktop) runs
    // in the transaction that writes; the guard of the work inside joins it.
    return postTogether(db, [&] { return addRefundWithin(db, coyNo, input, refundRecNo); });
}

namespace {

Outcome editRefundWithin(const db::Database &db, int coyNo, qint64 refundRecNo, const RefundInput &input)
{
    const auto stored = refundRow(db, coyNo, refundRecNo);
    if (!stored)
        return Outcome::refused(QStringLiteral("No refunds to edit!"));
    RefundInput changed = input;
    // The supplier of a refund cannot be changed by an edit: the code in the input is replaced by
    // the stored one before anything is checked.
    changed.suppCode = stored->value(QStringLiteral("CLICODE")).toString();
    const data::CompanyGst gst = data::readCompanyGst(db, coyNo);
    const Checked c = check(db, coyNo, changed, gst);
    if (!c.outcome)
        return c.outcome;
    const RefundMoney m = moneyOf(changed, c);
    // A deposited or settled refund keeps its money as stored: a change of it (typed while
    // another desktop deposited the refund, or a new account that changes its GST) is refused
    // rather than saved without it.
    if (refundIsFixed(*stored) && !keepsStoredMoney(*stored, m.date, m.amount, m.gst, changed.zeroRated))
        return Outcome::refused(fixedMoneyChangeText(*stored), 1);
    // The refund keeps its number, so an edit does not touch the supplier's counter.
    const qint64 tranNo = stored->value(QStringLiteral("TRANNO")).toLongLong();
    const QString oldRef = stored->value(QStringLiteral("REF")).toString();
    // The reference contains the account and the invoice number, so changing either gives a new
    // reference with the same transaction number.
    const QString ref = data::supplierRefundRef(c.supplier.suppCode, c.account.acctCode, changed.invoiceNo, tranNo);

    return postTogether(db, [&] {
        if (!updateRow(db, kReceipts, refundRecNo, receiptValues(changed, c, m, ref)))
            return Outcome::failed(db.lastError());
        QVariantMap journal = journalValues(coyNo, changed, c, m, gst, ref);
        // The journal line still carries the old reference at this point. Searching by the new one
        // would miss it after a change of account or invoice number, and a second line would be
        // inserted.
        const auto line = journalRow(db, coyNo, oldRef);
        bool written = false;
        if (line) {
            // A row the GST return has settled keeps its mark.
            if (line->value(QStringLiteral("GSTCALC")).toLongLong() != 1)
                journal.insert(QStringLiteral("GSTCALC"), settledMark(gst));
            written = updateRow(db, kJournal, line->value(QStringLiteral("RECNO")).toLongLong(), journal);
        } else {
            // A refund without a journal line gets one now, with the creation fields added to the
            // common ones.
            journal.insert(newJournalValues(coyNo, changed.invoiceNo, tranNo, gst));
            written = insertRow(db, kJournal, journal);
        }
        return written ? Outcome::done() : Outcome::failed(db.lastError());
    });
}

}  // namespace

Outcome editSupplierRefund(const db::Database &db, int coyNo, qint64 refundRecNo, const RefundInput &input)
{
    // Every test that can refuse (the charge, the supplier, a deposit on another desktop) runs
    // in the transaction that writes; the guard of the work inside joins it.
    return postTogether(db, [&] { return editRefundWithin(db, coyNo, refundRecNo, input); });
}

namespace {

Outcome deleteRefundWithin(const db::Database &db, int coyNo, qint64 refundRecNo)
{
    // Read again here instead of relying on what the window showed, so a deposit made in the
    // meantime is seen by the test below.
    const auto stored = refundRow(db, coyNo, refundRecNo);
    if (!stored)
        return Outcome::refused(QStringLiteral("Nothing to delete."));
    if (refundIsFixed(*stored))
        return Outcome::refused(refundFixedDeleteMessage());

    return postTogether(db, [&] {
        // The journal line is found through the receipt's REF and removed first. A refund that has
        // no line is still deleted. The supplier's counter is left alone, so it does not step back
        // to the deleted refund's number.
        if (const auto line = journalRow(db, coyNo, stored->value(QStringLiteral("REF")).toString()))
            if (!deleteRow(db, kJournal, line->value(QStringLiteral("RECNO")).toLongLong()))
                return Outcome::failed(db.lastError());
        return deleteRow(db, kReceipts, refundRecNo) ? Outcome::done() : Outcome::failed(db.lastError());
    });
}

}  // namespace

Outcome deleteSupplierRefund(const db::Database &db, int coyNo, qint64 refundRecNo)
{
    // Every test that can refuse (the charge, the supplier, a deposit on another desktop) runs
    // in the transaction that writes; the guard of the work inside joins it.
    return postTogether(db, [&] { return deleteRefundWithin(db, coyNo, refundRecNo); });
}

}  // namespace creditors
