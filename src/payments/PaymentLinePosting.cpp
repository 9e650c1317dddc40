#include "PaymentLinePosting.h"
#include "PaymentChanges.h"
#include "PaymentRows.h"

#include "banking/BankAccounts.h"
#include "data/BankingKeys.h"
#include "data/CompanyKeys.h"
#include "data/CreditorKeys.h"
#include "data/InvoiceKeys.h"
#include "data/LedgerLines.h"
#include "data/PaymentKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"
#include "platform/ui/Format.h"

#include <cmath>
#include <optional>

namespace payments {

using namespace rows;

namespace {

const QString kLines = QStringLiteral("LQCHQDET");
const QString kJournal = QStringLiteral("LQACTTR");
const QString kBank = QStringLiteral("LQBNKTR");

Outcome refusedWith(const QString &message, int beeps, const db::Error &error = {})
{
    return Outcome::failed(error, message, beeps);
}

// The sense of an amount in the payment's total: expense lines add, income lines take off.
double sense(bool income) { return income ? -1.0 : 1.0; }

}  // namespace

namespace rows {

bool openOn(db::Table &table, const QString &tag, const QVariant &key)
{
    table.setIndexName(tag);
    table.setRange(key);
    return table.open();
}

// Posts the row being written; a failure cancels it and keeps the engine's reason.
bool postOrCancel(db::Table &row, db::Error &error)
{
    if (row.post())
        return true;
    error = row.lastError();
    row.cancel();
    return false;
}

}  // namespace rows

namespace {

data::CompanyGst companyGst(const OpenPayment &p)
{
    data::CompanyGst gst;
    gst.enabled = p.bGSTEnabled;
    gst.percent = p.dGSTPercent;
    gst.basis = p.sGSTType;
    return gst;
}

bool isRefund(const Payee &payee) { return payee.found && payee.refund; }
bool isRefund(const OpenPayment &p) { return isRefund(p.payee); }

// The debtor row of a refund line's invoice: invoice number, customer code, company (empty
// without an invoice).
QString refundDebtorKey(const Payee &payee, int coy, const QString &invoiceRef)
{
    return invoiceRef.trimmed().isEmpty() ? QString() : data::invoiceKey(invoiceRef, payee.code, coy);
}
QString refundDebtorKey(const OpenPayment &p, const QString &invoiceRef)
{
    return refundDebtorKey(p.payee, p.iCoyCode, invoiceRef);
}

QString chargeKey(const Payee &payee, int coy, const QString &invoiceRef)
{
    return data::invSupCoyKey(invoiceRef, payee.code, coy);
}
QString chargeKey(const OpenPayment &p, const QString &invoiceRef) { return chargeKey(p.payee, p.iCoyCode, invoiceRef); }

}  // namespace

namespace rows {

// A cash-journal row whose GST a finalised return took up. Rows of a payments-basis company are
// written open and marked by the return's finalise; the other bases mark a payment line's row at
// once, so there only the date the finalise writes tells.
bool journalRowSettled(qint64 gstCalc, const QDate &gstDate, const QString &basis)
{
    return gstCalc == 1 && (gstDate.isValid() || basis.trimmed().compare(QLatin1String("P"), Qt::CaseInsensitive) == 0);
}

JournalRow findJournalRow(const db::Database &db, const QString &searchCode)
{
    JournalRow row;
    db::Query q(db, QStringLiteral("SELECT TRANTYPE, GSTCALC, GSTDATE FROM LQACTTR WHERE SRCHCODE = :code "
                                   "ORDER BY rowid"));
    q.bind(QStringLiteral("code"), searchCode);
    if (!q.open() || q.isEmpty())
        return row;
    row.found = true;
    row.income = q.str(QStringLiteral("TRANTYPE")).trimmed() == QLatin1String("I");
    row.gstCalc = q.integer(QStringLiteral("GSTCALC"));
    row.gstDate = q.date(QStringLiteral("GSTDATE"));
    return row;
}

}  // namespace rows

namespace {

// A payment line as it is on file: what an edit starts from and a delete reverses.
struct PreviousLine {
    bool exists = false;
    qint64 recNo = 0;
    int lineNo = 0;
    QString acctCode;
    double amount = 0.0;  // L0, TOT_AMT
    double gst = 0.0;     // g0, GSTAMT
    bool income = false;
    QString invoiceRef;
    QString invSupLine;
    QString invSupCoy;
    QString ledgerSearchCode;
    QString counterpartSearchCode;
    bool settled = false;  // a finalised GST return took the line up

    // The same line with the same money and tie (another desktop changed nothing of it).
    bool sameAs(const PreviousLine &other) const
    {
        return exists == other.exists && recNo == other.recNo && lineNo == other.lineNo && acctCode == other.acctCode
               && money::sameCents(amount, other.amount) && money::sameCents(gst, other.gst) && income == other.income
               && invoiceRef == other.invoiceRef && invSupLine == other.invSupLine;
    }
};

// The line with record number `recNo`, when it is still a line of the payment `chqBnkCoy`.
PreviousLine readLine(const db::Database &db, const OpenPayment &p, qint64 recNo, qint64 paymentNo,
                      const QString &chqBnkCoy)
{
    PreviousLine prev;
    db::Table line(db, kLines);
    if (recNo <= 0 || !line.open() || !line.gotoRecNo(recNo)
        || line.str(QStringLiteral("CHQBNKCOY")).trimmed() != chqBnkCoy.trimmed())
        return prev;
    prev.exists = true;
    prev.recNo = recNo;
    prev.lineNo = int(line.integer(QStringLiteral("LINENO")));
    prev.acctCode = line.str(QStringLiteral("ACCTNO")).trimmed();
    prev.amount = line.num(QStringLiteral("TOT_AMT"));
    prev.gst = line.num(QStringLiteral("GSTAMT"));
    prev.invoiceRef = line.str(QStringLiteral("INVOICENO")).trimmed();
    prev.invSupLine = line.str(QStringLiteral("INVSUPLINE")).trimmed();
    prev.invSupCoy = line.str(QStringLiteral("INVSUPCOY")).trimmed();
    prev.ledgerSearchCode = data::paymentLineSearchCode(line.str(QStringLiteral("LINKCODE")), p.iCoyCode, prev.acctCode,
                                                        paymentNo, prev.lineNo);
    const auto account = data::findLedgerAccount(db, p.iCoyCode, prev.acctCode);
    if (account && !account->domLink.trimmed().isEmpty())
        prev.counterpartSearchCode =
            data::paymentCounterpartSearchCode(account->domLink, account->domAcct, paymentNo, prev.lineNo);
    // The sense the line was saved with is its cash-journal row's; the account's type counts
    // only when the row is gone.
    const JournalRow row = findJournalRow(db, prev.ledgerSearchCode);
    prev.income = row.found ? row.income : account && account->isIncome();
    prev.settled = line.integer(QStringLiteral("GSTCALC")) != 0
                   || (row.found && journalRowSettled(row.gstCalc, row.gstDate, p.sGSTType));
    return prev;
}

// The record number of the line under the window's line cursor (0 without one).
qint64 lineUnderCursor(const OpenPayment &p)
{
    return p.lines && p.lines->isOpen() && !p.lines->isEmpty() ? p.lines->recNo() : 0;
}

// The header's stored totals and line count, read again so that the line's save starts from
// what is on file.
struct HeaderTotals {
    bool found = false;
    double amount = 0.0;
    double gst = 0.0;
    qint64 numLines = 0;
    qint64 tranNum = 0;
    QString chequeNo;
    QString chqBnkCoy;
    bool settled = false;  // reconciled (CONFIRMED) or in a GST return (GSTCALC)
};

HeaderTotals readHeader(const db::Database &db, qint64 recNo)
{
    HeaderTotals h;
    db::Table hdr(db, QStringLiteral("LQCHHDR"));
    if (!hdr.open() || !hdr.gotoRecNo(recNo))
        return h;
    h.found = true;
    h.amount = hdr.num(QStringLiteral("AMOUNT"));
    h.gst = hdr.num(QStringLiteral("GSTAMT"));
    h.numLines = hdr.integer(QStringLiteral("NUMLINES"));
    h.tranNum = hdr.integer(QStringLiteral("TRANNUM"));
    h.chequeNo = hdr.str(QStringLiteral("CHEQUENO"));
    h.chqBnkCoy = hdr.str(QStringLiteral("CHQBNKCOY"));
    h.settled = hdr.integer(QStringLiteral("CONFIRMED")) != 0 || hdr.integer(QStringLiteral("GSTCALC")) != 0;
    return h;
}

bool writeHeaderTotals(const db::Database &db, qint64 recNo, double total, double gst, int lineChange,
                       db::Error &error)
{
    db::Table hdr(db, QStringLiteral("LQCHHDR"));
    if (!hdr.open() || !hdr.gotoRecNo(recNo) || !hdr.edit()) {
        error = hdr.lastError();
        return false;
    }
    hdr.setValue(QStringLiteral("AMOUNT"), total);
    hdr.setValue(QStringLiteral("BUSAMT"), total);
    hdr.setValue(QStringLiteral("GSTAMT"), gst);
    if (lineChange != 0)
        hdr.setValue(QStringLiteral("NUMLINES"), std::max<qint64>(0, hdr.integer(QStringLiteral("NUMLINES")) + lineChange));
    return postOrCancel(hdr, error);
}

}  // namespace

namespace rows {

// Adds `change` to a numeric field of the first row with that key (nothing when none has it).
bool moveAmount(const db::Database &db, const QString &table, const QString &keyField, const QString &key,
                const QString &field, double change, db::Error &error)
{
    if (key.trimmed().isEmpty() || money::cents(change) == 0)
        return true;
    db::Table t(db, table);
    if (!openOn(t, keyField, key.trimmed())) {
        error = t.lastError();
        return false;
    }
    if (t.isEmpty())
        return true;  // a charge or debtor row that is not found is left as it is
    if (!t.edit()) {
        error = t.lastError();
        return false;
    }
    t.setValue(field, money::roundCents(t.num(field) + change));
    return postOrCancel(t, error);
}

double storedAmount(const db::Database &db, const QString &table, const QString &keyField, const QString &key,
                    const QString &field)
{
    db::Table t(db, table);
    if (key.trimmed().isEmpty() || !openOn(t, keyField, key.trimmed()) || t.isEmpty())
        return 0.0;
    return t.num(field);
}

// Marks a charge line "B" (paid by a payment line) or "U" (open for payment again).
bool markChargeLine(const db::Database &db, const QString &invSupCoy, const QString &invSupLine, const QString &status,
                    db::Error &error)
{
    if (invSupLine.trimmed().isEmpty())
        return true;
    db::Table t(db, QStringLiteral("LQCRDET"));
    if (!openOn(t, QStringLiteral("INVSUPCOY"), invSupCoy.trimmed())) {
        error = t.lastError();
        return false;
    }
    if (!t.locate(QStringLiteral("INVSUPLINE"), invSupLine.trimmed()))
        return true;
    if (!t.edit()) {
        error = t.lastError();
        return false;
    }
    t.setValue(QStringLiteral("STATUS"), status);
    return postOrCancel(t, error);
}

}  // namespace rows

namespace {

// The payee fields of a line and of its cash-journal row.
void writeLinePayee(db::Table &line, const Payee &payee, int coy, const QString &invoiceRef, const QString &invSupLine)
{
    const QString ref = invoiceRef.trimmed();
    if (!payee.found) {
        line.setValue(QStringLiteral("INVSUPLINE"), QString());
        line.setValue(QStringLiteral("INVSUPCOY"), QString());
        line.setValue(QStringLiteral("CLICODE"), QString());
        line.setValue(QStringLiteral("SUPPCOY"), data::paymentLineSupplierKey(coy, data::kMiscPayee));
        line.setValue(QStringLiteral("SUPPCODE"), data::kMiscPayee);
        return;
    }
    const bool refund = isRefund(payee);
    line.setValue(QStringLiteral("INVSUPLINE"), refund || ref.isEmpty() ? QString() : invSupLine.trimmed());
    line.setValue(QStringLiteral("INVSUPCOY"), ref.isEmpty() ? QString() : chargeKey(payee, coy, ref));
    line.setValue(QStringLiteral("CLICODE"), refund ? payee.code : QString());
    line.setValue(QStringLiteral("SUPPCOY"), refund ? QString() : data::paymentLineSupplierKey(coy, payee.code));
    line.setValue(QStringLiteral("SUPPCODE"), refund ? QString() : payee.code);
}

void writeJournalPayee(db::Table &row, const Payee &payee)
{
    const bool refund = isRefund(payee);
    row.setValue(QStringLiteral("CLIENTCODE"), refund ? payee.code : QString());
    row.setValue(QStringLiteral("SUPPCODE"), refund ? QString() : payee.found ? payee.code : data::kMiscPayee);
}

// Opens `row` (LQACTTR) on a search code and edits the row there, or inserts one when there is
// none; `inserted` tells which.
bool editOrInsert(db::Table &row, const QString &searchCode, bool &inserted, db::Error &error)
{
    if (!openOn(row, QStringLiteral("SRCHCODE"), searchCode)) {
        error = row.lastError();
        return false;
    }
    inserted = row.isEmpty();
    if (inserted) {
        row.insert();
        return true;
    }
    if (!row.edit()) {
        error = row.lastError();
        return false;
    }
    return true;
}

}  // namespace

namespace rows {

bool deleteBySearchCode(const db::Database &db, const QString &searchCode, db::Error &error)
{
    if (searchCode.isEmpty())
        return true;
    db::Table row(db, kJournal);
    if (!openOn(row, QStringLiteral("SRCHCODE"), searchCode)) {
        error = row.lastError();
        return false;
    }
    while (!row.isEmpty()) {
        if (!row.remove()) {
            error = row.lastError();
            return false;
        }
    }
    return true;
}

BankRowRef findPaymentBankRow(const db::Database &db, const QString &bankLink, qint64 tranNum)
{
    BankRowRef ref;
    db::Table bank(db, kBank);
    bank.setIndexName(QStringLiteral("BANKLINK"));
    bank.setRange(bankLink.trimmed());
    bank.setFilter(paymentBankRowFilter(), {tranNum});
    if (!bank.open() || bank.isEmpty())
        return ref;
    ref.found = true;
    ref.recNo = bank.recNo();
    ref.reconciled = bank.integer(QStringLiteral("RECONCILED")) != 0;
    return ref;
}

bool deleteBankRow(const db::Database &db, qint64 recNo, db::Error &error)
{
    db::Table bank(db, kBank);
    if (!bank.open() || !bank.gotoRecNo(recNo) || !bank.remove()) {
        error = bank.lastError();
        return false;
    }
    return true;
}

}  // namespace rows

namespace {

Outcome inOneTransaction(const db::Database &db, const std::function<Outcome()> &work)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return refusedWith(notSavedText(), 1, tx.lastError());
    Outcome outcome = work();
    if (!outcome)
        return outcome;  // rolled back with the guard
    if (!tx.commit())
        return refusedWith(notSavedText(), 1, tx.lastError());
    return outcome;
}

// Moves the paying account's balance, except in opening-balance mode, whose cheques are already
// in the opening balance. False with the message of a balance that could not be posted.
bool moveBankBalance(const db::Database &db, const OpenPayment &p, double change, Outcome &failure)
{
    if (p.bExportTotal || money::cents(change) == 0)
        return true;
    QString error;
    db::Error cause;
    double balance = change;  // an account that could not be found had nothing
    if (banking::moveBalance(db, p.account.bankLink, change, &error, &cause, &balance))
        return true;
    // Under the message, why: the engine's cause of a post that failed, else the account that
    // could not be found.
    failure = refusedWith(balanceNotSavedText(balance), 1, cause.isSet() ? cause : db::Error{error, {}});
    return false;
}

// The opening-balance total moves with the payments of the account it is kept for.
void followGrandTotal(OpenPayment &p, double change)
{
    if (p.bExportTotal && p.acctNo.trimmed() == p.sBankAcct.trimmed())
        p.fGrandTotal = money::roundCents(p.fGrandTotal + change);
}

// Whether the entry changes the account, the amount or the tax of the line as it is on file.
bool changesAccountOrMoney(const PreviousLine &line, const LineEntry &e)
{
    const double amount = money::roundCents(std::fabs(e.amount));
    const double tax = money::roundCents(std::fabs(e.tax));
    const double total = e.addTax ? money::roundCents(amount + tax) : amount;
    return e.acctCode.trimmed() != line.acctCode || !money::sameCents(total, line.amount)
           || !money::sameCents(tax, line.gst);
}

// Whether the GST of what the line is tied to is settled (a supplier charge's GSTCALC 1, a
// refunded invoice's GSTCALC not 0): the counterpart row's GSTCALC follows it.
bool targetGstSettled(const db::Database &db, const OpenPayment &p, const LineEntry &e)
{
    const QString ref = e.invoiceRef.trimmed();
    if (ref.isEmpty() || !p.payee.found)
        return false;
    if (isRefund(p)) {
        db::Query invoice(db, QStringLiteral("SELECT GSTCALC FROM LQINVOICE WHERE INVCLICOY = :key ORDER BY rowid"));
        invoice.bind(QStringLiteral("key"), data::invoiceKey(ref, p.payee.code, p.iCoyCode));
        return invoice.open() && !invoice.isEmpty() && invoice.integer(QStringLiteral("GSTCALC")) != 0;
    }
    if (e.invSupLine.trimmed().isEmpty())
        return false;
    db::Query charge(db, QStringLiteral("SELECT GSTCALC FROM CREDITORS WHERE INVSUPCOY = :key ORDER BY rowid"));
    charge.bind(QStringLiteral("key"), chargeKey(p, ref));
    return charge.open() && !charge.isEmpty() && charge.integer(QStringLiteral("GSTCALC")) == 1;
}

// The paid amount of what the line is tied to moves from what it was to what it is now: the
// charge's AMTPAID and its charge lines' STATUS, or the refunded invoice's REFUND. `total` is
// the line's amount now.
bool moveTies(const db::Database &db, const OpenPayment &p, const PreviousLine &prev, const LineEntry &e,
              double total, db::Error &error)
{
    const QString ref = e.invoiceRef.trimmed();
    if (isRefund(p)) {
        // A refund line is tied to the debtor row its invoice reference names.
        return moveAmount(db, QStringLiteral("DEBTORS"), QStringLiteral("INVCLILNK"), refundDebtorKey(p, prev.invoiceRef),
                          QStringLiteral("REFUND"), -prev.amount, error)
               && moveAmount(db, QStringLiteral("DEBTORS"), QStringLiteral("INVCLILNK"), refundDebtorKey(p, ref),
                             QStringLiteral("REFUND"), total, error);
    }
    if (!p.payee.found)
        return true;
    const bool tied = !ref.isEmpty() && !e.invSupLine.trimmed().isEmpty();
    const bool wasTied = !prev.invSupLine.isEmpty();
    const QString newCharge = tied ? chargeKey(p, ref) : QString();
    // A charge whose paid amount is not above 0 has nothing of the old amount left to give back:
    // the edit counts as a new payment of it.
    const bool sameCharge = wasTied && tied && prev.invSupCoy == newCharge;
    const bool giveBack = wasTied && !(sameCharge && money::cents(storedAmount(db, QStringLiteral("CREDITORS"),
                                                                               QStringLiteral("INVSUPCOY"), newCharge,
                                                                               QStringLiteral("AMTPAID"))) <= 0);
    if ((giveBack && !moveAmount(db, QStringLiteral("CREDITORS"), QStringLiteral("INVSUPCOY"), prev.invSupCoy,
                                 QStringLiteral("AMTPAID"), -prev.amount, error))
        || (tied && !moveAmount(db, QStringLiteral("CREDITORS"), QStringLiteral("INVSUPCOY"), newCharge,
                                QStringLiteral("AMTPAID"), total, error)))
        return false;
    const bool lineMoved = wasTied && (!tied || prev.invSupLine != e.invSupLine.trimmed() || !sameCharge);
    return (!lineMoved || markChargeLine(db, prev.invSupCoy, prev.invSupLine, QStringLiteral("U"), error))
           && (!tied || markChargeLine(db, newCharge, e.invSupLine, QStringLiteral("B"), error));
}

// What the line would pay its supplier charge beyond what the charge owes: the charge's paid
// amount after the save above its amount less credit notes plus debit notes. Nothing when the
// line pays no charge, or not more than it owes.
struct Overpayment {
    QString invoiceNo;
    double owing = 0.0;  // what the charge owes without this line
    double over = 0.0;
};
std::optional<Overpayment> chargeOverpayment(const db::Database &db, const OpenPayment &p, const PreviousLine &prev,
                                             const LineEntry &e, double total)
{
    const QString ref = e.invoiceRef.trimmed();
    if (isRefund(p) || !p.payee.found || ref.isEmpty() || e.invSupLine.trimmed().isEmpty())
        return std::nullopt;
    const QString key = chargeKey(p, ref);
    db::Query charge(db, QStringLiteral("SELECT AMOUNT, TOTCREDIT, TOTDEBIT, AMTPAID FROM CREDITORS "
                                        "WHERE INVSUPCOY = :key ORDER BY rowid"));
    charge.bind(QStringLiteral("key"), key);
    if (!charge.open() || charge.isEmpty())
        return std::nullopt;
    double paid = charge.num(QStringLiteral("AMTPAID"));
    // An edit of a line on the same charge gives its old amount back first (as moveTies does).
    if (!prev.invSupLine.isEmpty() && prev.invSupCoy == key && money::cents(paid) > 0)
        paid -= prev.amount;
    const double comesTo = money::roundCents(charge.num(QStringLiteral("AMOUNT")) - charge.num(QStringLiteral("TOTCREDIT"))
                                             + charge.num(QStringLiteral("TOTDEBIT")));
    const double owing = money::roundCents(comesTo - paid);
    const double over = money::roundCents(total - owing);
    if (money::cents(over) <= 0)
        return std::nullopt;
    return Overpayment{ref, owing, over};
}

// Writes the description of a cash-journal row found by its search code (nothing when none).
bool describeJournalRow(const db::Database &db, const QString &searchCode, const QString &narrative, db::Error &error)
{
    if (searchCode.isEmpty())
        return true;
    db::Table row(db, kJournal);
    if (!openOn(row, QStringLiteral("SRCHCODE"), searchCode)) {
        error = row.lastError();
        return false;
    }
    if (row.isEmpty())
        return true;
    if (!row.edit()) {
        error = row.lastError();
        return false;
    }
    row.setValue(QStringLiteral("DESC"), narrative);
    return postOrCancel(row, error);
}

// The edit a settled line still takes: its narrative, its invoice reference and what it is tied
// to; its account, amounts, GST, keys, the payment's totals and its bank transaction stay.
Outcome saveSettledLine(const db::Database &db, const OpenPayment &p, const PreviousLine &prev, const LineEntry &e)
{
    db::Error error;
    db::Table line(db, kLines);
    if (!line.open() || !line.gotoRecNo(prev.recNo) || !line.edit())
        return refusedWith(notSavedText(), 1, line.lastError());
    writeLinePayee(line, p.payee, p.iCoyCode, e.invoiceRef, e.invSupLine);
    line.setValue(QStringLiteral("INVOICENO"), e.invoiceRef);
    line.setValue(QStringLiteral("NARRATIVE"), e.narrative);
    if (!postOrCancel(line, error))
        return refusedWith(notSavedText(), 1, error);
    if (!describeJournalRow(db, prev.ledgerSearchCode, e.narrative, error))
        return refusedWith(ledgerNotSavedText(), 1, error);
    if (!describeJournalRow(db, prev.counterpartSearchCode, e.narrative, error))
        return refusedWith(counterpartNotSavedText(), 1, error);
    if (!moveTies(db, p, prev, e, prev.amount, error))
        return refusedWith(notSavedText(), 1, error);
    return Outcome::done();
}

// What another desktop may have changed since the questions were asked.
const QString kChangedMeanwhile = QStringLiteral("The payment or its line was changed on another desktop: open it again.");

}  // namespace

QString accountNotFoundText() { return QStringLiteral("Cannot find this cash account!"); }
QString otherDepartmentText()
{
    return QStringLiteral("This ledger account does not use the same department as the bank account!");
}
QString departmentMissingText() { return QStringLiteral("Department Code does not exist!"); }
QString amountNotPositiveText() { return QStringLiteral("Amount must be greater than zero!"); }
QString amountZeroText() { return QStringLiteral("Amount must be greater than 0!"); }
// The line is saved whole or not at all: nothing is left to enter by hand.
QString ledgerNotSavedText()
{
    return QStringLiteral("The cash-journal entry of this line could not be written, so nothing of the line was saved. "
                          "Try again.");
}
QString counterpartNotSavedText() { return QStringLiteral("Unable to save to domestic account!"); }
QString bankNotSavedText() { return QStringLiteral("Unable to save bank transaction."); }
QString balanceNotSavedText(double balance)
{
    return QStringLiteral("Unable to save new bank balance of ") + ui::amountText(balance);
}
QString reconciledNoDeleteText() { return QStringLiteral("Cannot delete details of a reconciled transaction."); }
QString noLinesToDeleteText() { return QStringLiteral("No details to delete."); }
QString bankRowMissingText() { return QStringLiteral("Unable to find bank transaction."); }
QString cannotDeleteText() { return QStringLiteral("Cannot delete."); }
QString duplicateQuestion(const QString &chequeNo, const QString &payee)
{
    return QStringLiteral("New entry matches entry No. ") + chequeNo.trimmed() + QStringLiteral(" for ") + payee
           + QStringLiteral(". Save anyway?");
}

QString overpaymentQuestion(const QString &invoiceNo, double owing, double paid, double over)
{
    return QStringLiteral("Invoice ") + invoiceNo.trimmed() + QStringLiteral(" has ") + ui::amountText(owing)
           + QStringLiteral(" owing; this line pays ") + ui::amountText(paid) + QStringLiteral(", an overpayment of ")
           + ui::amountText(over) + QStringLiteral(". Save anyway?");
}

QString settledChangeText()
{
    return QStringLiteral("The account, amount and tax of a reconciled or G.S.T. calculated line cannot change.");
}
QString settledAddText() { return QStringLiteral("A reconciled or G.S.T. calculated payment takes no new line."); }
QString taxAboveContentText(double content)
{
    return QStringLiteral("The tax cannot be more than ") + ui::amountText(content) + QStringLiteral(", the G.S.T. in the amount.");
}

bool addsTax(const data::LedgerAccount &account) { return data::businessPercent(account) >= 100; }

LineAmounts lineAmounts(double amount, double tax, bool addTax, const data::LedgerAccount &account, bool gstCounts)
{
    const double a = money::roundCents(std::fabs(amount));
    const double g = gstCounts ? money::roundCents(std::fabs(tax)) : 0.0;
    LineAmounts out;
    out.total = addTax && gstCounts && addsTax(account) ? money::roundCents(a + g) : a;
    out.business = data::businessShare(account, out.total, data::PrivateShareRule::BusinessPercent);
    out.domestic = money::roundCents(out.total - out.business);
    out.gst = g;
    out.businessGst = data::businessShare(account, g, data::PrivateShareRule::BusinessPercent);
    return out;
}

double proposedLineTax(double amount, bool addTax, bool gstCounts, double ratePercent)
{
    if (!gstCounts || money::cents(amount) == 0)
        return 0.0;
    return addTax ? money::gstOfExclusive(amount, ratePercent) : money::gstContent(amount, ratePercent);
}

bool isSettledLine(const db::Database &db, const OpenPayment &p)
{
    if (p.bReconciled)
        return true;
    if (!p.header || !p.header->isOpen() || p.header->isEmpty())
        return false;
    const HeaderTotals header = readHeader(db, p.header->recNo());
    if (header.settled)
        return true;
    return readLine(db, p, lineUnderCursor(p), header.tranNum, header.chqBnkCoy).settled;
}

Outcome savePaymentLine(const db::Database &db, OpenPayment &p, const LineEntry &e, const AskQuestion &ask,
                        bool *closeEditor)
{
    if (closeEditor)
        *closeEditor = false;
    const int coy = p.iCoyCode;
    if (!p.header || !p.header->isOpen() || p.header->isEmpty())
        return refusedWith(notSavedText(), 1, {QStringLiteral("The payment has no header."), {}});
    const qint64 headerRecNo = p.header->recNo();
    if (p.account.bankLink.trimmed().isEmpty())
        return refusedWith(notSavedText(), 1, {QStringLiteral("The payment's bank account is not on file."), {}});

    // ---- what is checked and asked before anything is written
    if (money::cents(e.amount) <= 0) {
        if (closeEditor)
            *closeEditor = true;
        return refusedWith(amountZeroText(), 1);
    }
    if (!money::fitsTheBooks(e.amount) || !money::fitsTheBooks(e.tax))
        return refusedWith(money::tooLargeText(), 1);
    const auto account = data::findLedgerAccount(db, coy, e.acctCode);
    if (!account)
        return refusedWith(accountNotFoundText(), 1);
    if (p.bBankAlloc && account->branch != p.iBranch)
        return refusedWith(otherDepartmentText(), 1);

    const bool adding = e.mode == LineEntry::Mode::Add;
    const qint64 lineRecNo = adding ? 0 : lineUnderCursor(p);
    // The questions are asked on the payment as it is now; the save reads it again inside its
    // unit and stops when another desktop changed it in between.
    const HeaderTotals seen = readHeader(db, headerRecNo);
    if (!seen.found)
        return refusedWith(notSavedText(), 1, {QStringLiteral("The payment is no longer on file."), {}});
    const qint64 paymentNo = seen.tranNum;
    const QString paymentNoText = p.paymentNo.trimmed().isEmpty() ? data::keyNumber(paymentNo) : p.paymentNo.trimmed();
    const PreviousLine seenLine = adding ? PreviousLine{} : readLine(db, p, lineRecNo, paymentNo, seen.chqBnkCoy);
    if (!adding && !seenLine.exists)
        return refusedWith(notSavedText(), 1, {QStringLiteral("The line is no longer on file."), {}});

    // A settled payment takes no new line; a settled line keeps its account and money.
    auto settledRefusal = [&](bool paymentSettled, const PreviousLine &line) -> std::optional<Outcome> {
        if (adding && paymentSettled)
            return refusedWith(settledAddText(), 1);
        if (!adding && (paymentSettled || line.settled) && changesAccountOrMoney(line, e))
            return refusedWith(settledChangeText(), 1);
        return std::nullopt;
    };
    const bool seenSettled = !adding && (p.bReconciled || seen.settled || seenLine.settled);
    if (const auto refused = settledRefusal(p.bReconciled || seen.settled, seenLine))
        return *refused;

    const bool gstCounts = account->gstApplies && p.payee.hasGst && p.bGSTEnabled
                           && data::departmentChargesGst(db, account->linkCode);
    const LineAmounts amounts = lineAmounts(e.amount, e.tax, e.addTax, *account, gstCounts);
    const bool income = account->isIncome();
    if (!seenSettled) {
        // The tax of a line is at most the GST its amount holds.
        const double content = money::gstContent(amounts.total, p.dGSTPercent);
        if (money::cents(amounts.gst) > money::cents(content))
            return refusedWith(taxAboveContentText(content), 1);

        // An earlier payment to the same payee from the same account on the same day, for the
        // amount the payment comes to with this line, may be the same payment entered twice.
        db::Query match(db, QStringLiteral("SELECT T.ACCTCODE, T.SUPPLIER, T.CHQDATE, T.CHEQUENO FROM LQCHHDR T "
                                           "WHERE T.COYCODE = :sCoyCode AND T.AMOUNT = :dAmount "
                                           "AND T.ACCTCODE = :sBankAcct AND T.SUPPLIER = :sSuppCode "
                                           "AND T.CHEQUENO <> :sTrannum"));
        match.bind(QStringLiteral("sCoyCode"), data::companyText(coy));
        match.bind(QStringLiteral("dAmount"), money::roundCents(std::fabs(e.amount) + money::roundCents(seen.amount)));
        match.bind(QStringLiteral("sBankAcct"), p.acctNo.trimmed());
        match.bind(QStringLiteral("sSuppCode"), p.payee.text.trimmed());
        match.bind(QStringLiteral("sTrannum"), paymentNoText);
        if (match.open())
            for (match.first(); !match.eof(); match.next())
                if (match.date(QStringLiteral("CHQDATE")) == p.date) {
                    if (ask && !ask(duplicateQuestion(match.str(QStringLiteral("CHEQUENO")), p.payee.text.trimmed()), 0))
                        return refusedWith(QString(), 0);
                    break;
                }
    }

    // A line that pays its charge more than the charge owes is asked about, by how much.
    if (!seenSettled)
        if (const auto over = chargeOverpayment(db, p, seenLine, e, amounts.total))
            if (ask && !ask(overpaymentQuestion(over->invoiceNo, over->owing, amounts.total, over->over), 1))
                return refusedWith(QString(), 0);

    // The old amount leaves the totals with the sense it was saved with, the new one enters with
    // its own account's: an edit that moves a line between income and expense accounts keeps
    // the totals right. A settled line's amounts stay.
    auto change = [&](const PreviousLine &prev, double oldValue, double newValue) {
        return money::roundCents(-sense(prev.income) * oldValue + sense(income) * newValue);
    };
    const double seenChange = seenSettled ? 0.0 : change(seenLine, seenLine.amount, amounts.total);
    if (money::cents(money::roundCents(seen.amount + seenChange)) < 0)
        return refusedWith(amountAboveZeroText(), 1);

    // The overdraft question, while nothing is written yet.
    const double balanceChange = money::roundCents(-seenChange);
    if (!p.bExportTotal && money::cents(balanceChange) < 0) {
        const auto bank = banking::findBankAccountByLink(db, p.account.bankLink);
        if (!bank)
            return refusedWith(notSavedText(), 1,
                               {QStringLiteral("Cannot find the bank account ") + p.account.bankLink, {}});
        const QString question = banking::overdraftQuestion(*bank, bank->currBal + balanceChange);
        if (!question.isEmpty() && ask && !ask(question, 1))
            return refusedWith(bankNotSavedText(), 1);
    }

    const QString linkCode = data::journalLinkCode(*account, coy);
    const int branch = data::journalBranch(*account, coy);
    const bool hasCounterpart = !account->domLink.trimmed().isEmpty();
    const QString bankLinkNo = data::paymentBankLinkNo(p.bankCode, p.acctNo, paymentNo);
    const data::CompanyGst gst = companyGst(p);
    double t1 = 0.0;
    double g1 = 0.0;
    double t0 = 0.0;

    const Outcome outcome = inOneTransaction(db, [&]() -> Outcome {
        db::Error error;
        Outcome failure;

        // ---- the payment and the line as they are on file now
        const HeaderTotals header = readHeader(db, headerRecNo);
        const PreviousLine prev = adding ? PreviousLine{} : readLine(db, p, lineRecNo, paymentNo, header.chqBnkCoy);
        if (!header.found || header.tranNum != paymentNo || (!adding && !prev.sameAs(seenLine)))
            return refusedWith(notSavedText(), 1, {kChangedMeanwhile, {}});
        const BankRowRef bankRow = findPaymentBankRow(db, p.account.bankLink, paymentNo);
        const bool paymentSettled = p.bReconciled || header.settled || bankRow.reconciled;
        if (const auto refused = settledRefusal(paymentSettled, prev))
            return *refused;
        t0 = money::roundCents(header.amount);
        if (!adding && (paymentSettled || prev.settled)) {
            t1 = t0;
            g1 = money::roundCents(header.gst);
            return saveSettledLine(db, p, prev, e);
        }
        if (seenSettled)
            return refusedWith(notSavedText(), 1, {kChangedMeanwhile, {}});  // its checks were not made
        t1 = money::roundCents(t0 + change(prev, prev.amount, amounts.total));
        g1 = money::roundCents(header.gst + change(prev, prev.gst, amounts.gst));
        if (money::cents(t1) < 0)
            return refusedWith(amountAboveZeroText(), 1);

        const int lineNo = adding ? nextPaymentLineNo(db, coy, header.chqBnkCoy, bankLinkNo) : prev.lineNo;
        const QString ledgerSearchCode =
            data::paymentLineSearchCode(account->linkCode, coy, account->acctCode, paymentNo, lineNo);
        const QString counterpartSearchCode =
            hasCounterpart ? data::paymentCounterpartSearchCode(account->domLink, account->domAcct, paymentNo, lineNo)
                           : QString();

        // ---- the payment line
        db::Table line(db, kLines);
        if (!line.open())
            return refusedWith(notSavedText(), 1, line.lastError());
        if (adding) {
            line.insert();
            line.setValue(QStringLiteral("COYCODE"), coy);
            line.setValue(QStringLiteral("GSTCALC"), 0);
            line.setValue(QStringLiteral("CHEQUENO"), paymentNoText);
            line.setValue(QStringLiteral("LINENO"), lineNo);
        } else if (!line.gotoRecNo(prev.recNo) || !line.edit()) {
            return refusedWith(notSavedText(), 1, line.lastError());
        }
        // The link code follows the account also on an edit, so that the keys of the line's
        // cash-journal row are found again from the line.
        line.setValue(QStringLiteral("LINKCODE"), linkCode);
        line.setValue(QStringLiteral("CHQBNKCOY"), header.chqBnkCoy);
        writeLinePayee(line, p.payee, coy, e.invoiceRef, e.invSupLine);
        line.setValue(QStringLiteral("CHQSUPLNK"), data::paymentLinePayeeLink(paymentNo, p.payee.code, coy));
        line.setValue(QStringLiteral("BANKACCT"), p.acctNo.trimmed());
        line.setValue(QStringLiteral("ACCTNO"), account->acctCode);
        line.setValue(QStringLiteral("INVOICENO"), e.invoiceRef);
        line.setValue(QStringLiteral("CHQDATE"), p.date);
        line.setValue(QStringLiteral("NARRATIVE"), e.narrative);
        line.setValue(QStringLiteral("TOT_AMT"), amounts.total);
        line.setValue(QStringLiteral("BUS_AMT"), amounts.business);
        line.setValue(QStringLiteral("DOM_AMT"), amounts.domestic);
        line.setValue(QStringLiteral("GSTAMT"), amounts.gst);
        line.setValue(QStringLiteral("HASGST"), p.payee.hasGst ? 1 : 0);
        line.setValue(QStringLiteral("STATUS"), QStringLiteral("P"));
        if (!postOrCancel(line, error))
            return refusedWith(notSavedText(), 1, error);

        // ---- its cash-journal row: the business share of the amount and of the tax, as a bank
        // entry books them
        data::CashJournalValues values = data::cashJournalValues(*account, coy, gst, gstCounts, amounts.total,
                                                                 data::PrivateShareRule::BusinessPercent);
        values.gstAmt = amounts.businessGst;
        values.hasGst = p.payee.hasGst;
        db::Table journal(db, kJournal);
        bool inserted = false;
        if (!editOrInsert(journal, adding ? ledgerSearchCode : prev.ledgerSearchCode, inserted, error))
            return refusedWith(ledgerNotSavedText(), 1, error);
        if (inserted) {
            journal.setValue(QStringLiteral("TRANNUM"), paymentNo);
            journal.setValue(QStringLiteral("LINENO"), lineNo);
            journal.setValue(QStringLiteral("REF"), paymentNoText);
        }
        values.applyTo(journal);
        journal.setValue(QStringLiteral("BANKACCT"), p.acctNo.trimmed());
        journal.setValue(QStringLiteral("BNKLINKNO"), bankLinkNo);
        journal.setValue(QStringLiteral("SRCHCODE"), ledgerSearchCode);
        journal.setValue(QStringLiteral("DESC"), e.narrative);
        journal.setValue(QStringLiteral("TRANDATE"), p.date);
        journal.setValue(QStringLiteral("HASBNKACCT"), 1);
        journal.setValue(QStringLiteral("REASON"), QStringLiteral("CHQ"));
        writeJournalPayee(journal, p.payee);
        // A line paying a supplier charge is settled where the basis counts the charge instead.
        const bool paysCharge = p.payee.found && !isRefund(p) && !e.invSupLine.trimmed().isEmpty();
        journal.setValue(QStringLiteral("GSTCALC"),
                         data::gstCalcOnWriting(paysCharge ? data::DocumentBehind::SupplierCharge
                                                           : data::DocumentBehind::Nothing,
                                                gst));
        journal.setValue(QStringLiteral("SPLITDEST"), hasCounterpart ? account->domAcct.trimmed() : QString());
        if (!postOrCancel(journal, error))
            return refusedWith(ledgerNotSavedText(), 1, error);

        // ---- the domestic counterpart's row
        if (hasCounterpart) {
            db::Table counterpart(db, kJournal);
            const QString formerCode = adding || prev.counterpartSearchCode.isEmpty() ? counterpartSearchCode
                                                                                       : prev.counterpartSearchCode;
            if (!editOrInsert(counterpart, formerCode, inserted, error))
                return refusedWith(counterpartNotSavedText(), 1, error);
            if (inserted) {
                counterpart.setValue(QStringLiteral("TRANNUM"), paymentNo);
                counterpart.setValue(QStringLiteral("LINENO"), lineNo);
                counterpart.setValue(QStringLiteral("COYCODE"), data::companyText(coy));
                counterpart.setValue(QStringLiteral("REF"), paymentNoText);
            }
            // Department and links follow the account on an edit as well.
            counterpart.setValue(QStringLiteral("BRANCH"), account->domDept.trimmed().toInt());
            counterpart.setValue(QStringLiteral("LINKCODE"), account->domLink.trimmed());
            counterpart.setValue(QStringLiteral("SPLITLINK"),
                                 data::paymentCounterpartSplitLink(linkCode, account->domAcct, paymentNo));
            counterpart.setValue(QStringLiteral("TRANTYPE"), data::journalTranType(account->typeCode));
            counterpart.setValue(QStringLiteral("BANKACCT"), p.acctNo.trimmed());
            counterpart.setValue(QStringLiteral("GSTTYPE"), QStringLiteral("N"));
            counterpart.setValue(QStringLiteral("SRCHCODE"), counterpartSearchCode);
            counterpart.setValue(QStringLiteral("BNKLINKNO"), bankLinkNo);
            counterpart.setValue(QStringLiteral("HASBNKACCT"), 1);
            counterpart.setValue(QStringLiteral("ACCTCODE"), account->domAcct.trimmed());
            counterpart.setValue(QStringLiteral("FULLCODE"), data::accountFullCode(account->domLink, account->domAcct));
            counterpart.setValue(QStringLiteral("DESC"), e.narrative);
            counterpart.setValue(QStringLiteral("TRANDATE"), p.date);
            counterpart.setValue(QStringLiteral("BUSAMT"), 0.0);
            counterpart.setValue(QStringLiteral("AMOUNT"), 0.0);
            counterpart.setValue(QStringLiteral("HASGST"), p.payee.hasGst ? 1 : 0);
            counterpart.setValue(QStringLiteral("GSTAMT"), 0.0);
            counterpart.setValue(QStringLiteral("GSTCALC"), targetGstSettled(db, p, e) ? 1 : 0);
            counterpart.setValue(QStringLiteral("SPLITSOURC"), account->acctCode);
            if (!postOrCancel(counterpart, error))
                return refusedWith(counterpartNotSavedText(), 1, error);
        } else if (!prev.counterpartSearchCode.isEmpty()
                   && !deleteBySearchCode(db, prev.counterpartSearchCode, error)) {
            // The line moved off a partly private account: its counterpart row goes with it.
            return refusedWith(counterpartNotSavedText(), 1, error);
        }

        // ---- the tied charge or invoice
        if (!moveTies(db, p, prev, e, amounts.total, error))
            return refusedWith(notSavedText(), 1, error);

        // ---- the payment's totals and line count
        if (!writeHeaderTotals(db, headerRecNo, t1, g1, adding ? 1 : 0, error))
            return refusedWith(notSavedText(), 1, error);

        // ---- the payment's bank transaction
        if (money::cents(t1) == 0) {
            // Nothing left to pay: the payment leaves the bank, as when its last line goes.
            if (bankRow.found && !bankRow.reconciled && !deleteBankRow(db, bankRow.recNo, error))
                return refusedWith(bankNotSavedText(), 1, error);
        } else {
            PaymentBankEntry bank;
            bank.coyCode = coy;
            bank.bankLink = p.account.bankLink;
            bank.bankCode = p.bankCode;
            bank.acctNo = p.acctNo;
            bank.tranNum = paymentNo;
            bank.type = p.type;
            bank.date = p.date;
            bank.amount = t1;
            bank.reason = paymentBankReason(p.type, p.payee.kind(), p.payee.found ? p.payee.name : p.payee.text,
                                            paymentNo);
            bank.deptLinkCode = linkCode;
            bank.branch = branch;
            const Outcome written = writePaymentBankTransaction(db, bank, MissingBankRow::Create);
            if (!written)
                return refusedWith(bankNotSavedText(), 1, written.error);
        }

        // ---- the bank balance
        if (!moveBankBalance(db, p, money::roundCents(-(t1 - t0)), failure))
            return failure;
        return Outcome::done();
    });
    if (!outcome)
        return outcome;

    p.totalAmount = t1;
    p.totalGst = g1;
    followGrandTotal(p, t1 - t0);
    return outcome;
}

Outcome deletePaymentLine(const db::Database &db, OpenPayment &p)
{
    if (p.bReconciled)
        return refusedWith(reconciledNoDeleteText(), 1);
    if (!p.lines || !p.lines->isOpen() || p.lines->isEmpty() || !p.header || p.header->isEmpty())
        return refusedWith(noLinesToDeleteText(), 0);
    if (p.account.bankLink.trimmed().isEmpty())
        return refusedWith(cannotDeleteText(), 1, {QStringLiteral("The payment's bank account is not on file."), {}});
    const qint64 headerRecNo = p.header->recNo();
    const qint64 lineRecNo = lineUnderCursor(p);
    double before = 0.0;
    double total = 0.0;
    double gstTotal = 0.0;
    bool bankRowMissing = false;

    const Outcome outcome = inOneTransaction(db, [&]() -> Outcome {
        db::Error error;
        Outcome failure;
        auto cannot = [&]() { return refusedWith(cannotDeleteText(), 1, error); };

        // ---- the payment and the line as they are on file now
        const HeaderTotals header = readHeader(db, headerRecNo);
        if (!header.found)
            return refusedWith(cannotDeleteText(), 1, {QStringLiteral("The payment is no longer on file."), {}});
        const qint64 paymentNo = header.tranNum;
        const PreviousLine line = readLine(db, p, lineRecNo, paymentNo, header.chqBnkCoy);
        if (!line.exists)
            return refusedWith(cannotDeleteText(), 1, {QStringLiteral("The line is no longer on file."), {}});
        const BankRowRef bankRow = findPaymentBankRow(db, p.account.bankLink, paymentNo);
        if (header.settled || bankRow.reconciled || line.settled)
            return refusedWith(reconciledNoDeleteText(), 1);
        before = money::roundCents(header.amount);
        total = money::roundCents(header.amount - sense(line.income) * line.amount);
        gstTotal = money::roundCents(header.gst - sense(line.income) * line.gst);
        // As a line's save, a delete never leaves a payment that brings money in.
        if (money::cents(total) < 0)
            return refusedWith(amountAboveZeroText(), 1);

        // What the line paid or refunded goes back.
        if (isRefund(p)) {
            if (!moveAmount(db, QStringLiteral("DEBTORS"), QStringLiteral("INVCLILNK"), refundDebtorKey(p, line.invoiceRef),
                            QStringLiteral("REFUND"), -line.amount, error))
                return cannot();
        } else if (p.payee.found && !line.invSupLine.isEmpty()) {
            const QString charge = chargeKey(p, line.invoiceRef);
            if (!moveAmount(db, QStringLiteral("CREDITORS"), QStringLiteral("INVSUPCOY"), charge, QStringLiteral("AMTPAID"),
                            -line.amount, error)
                || !markChargeLine(db, charge, line.invSupLine, QStringLiteral("U"), error))
                return cannot();
        }

        // The bank transaction: the new total, or gone with the payment's last amount.
        if (money::cents(total) > 0) {
            if (bankRow.found) {
                db::Table bank(db, kBank);
                if (!bank.open() || !bank.gotoRecNo(bankRow.recNo) || !bank.edit())
                    return refusedWith(cannotDeleteText(), 1, bank.lastError());
                bank.setValue(QStringLiteral("AMOUNT"), -total);
                if (!postOrCancel(bank, error))
                    return cannot();
            }
        } else if (bankRow.found) {
            if (!deleteBankRow(db, bankRow.recNo, error))
                return cannot();
        } else {
            bankRowMissing = true;
        }

        if (!moveBankBalance(db, p, money::roundCents(sense(line.income) * line.amount), failure))
            return failure;

        if (!deleteBySearchCode(db, line.counterpartSearchCode, error)
            || !deleteBySearchCode(db, line.ledgerSearchCode, error))
            return cannot();
        db::Table lines(db, kLines);
        if (!lines.open() || !lines.gotoRecNo(line.recNo) || !lines.remove())
            return refusedWith(cannotDeleteText(), 1, lines.lastError());

        if (!writeHeaderTotals(db, headerRecNo, total, gstTotal, -1, error))
            return cannot();
        return Outcome::done();
    });
    if (!outcome)
        return outcome;

    p.totalAmount = total;
    p.totalGst = gstTotal;
    followGrandTotal(p, total - before);
    Outcome done = Outcome::done();
    if (bankRowMissing) {
        done.message = bankRowMissingText();
        done.beeps = 1;
    }
    return done;
}

// ---- the lines follow their header

bool linesFollowHeader(const db::Database &db, const HeaderEntry &h, db::Error &error)
{
    const auto number = parsePaymentNumber(h.numberText, h.type);
    if (!number)
        return true;  // the header's save refuses such a number before it gets here
    const int coy = h.coyCode;
    const data::CompanyGst gst = data::readCompanyGst(db, coy);
    const Payee &payee = h.payee;
    auto fail = [&](const db::Table &table) {
        error = table.lastError();
        return false;
    };

    // A payment in a GST return keeps its lines and rows where the return counted them: their
    // dates do not follow the header's.
    const bool keepDates = paymentGstCalculated(db, h.recNo);

    db::Table lines(db, kLines);
    if (!openOn(lines, QStringLiteral("CHQBNKCOY"), data::paymentKey(*number, h.acctNo, coy)))
        return fail(lines);
    double gstTotal = 0.0;
    for (lines.first(); !lines.eof(); lines.next()) {
        const QString acctCode = lines.str(QStringLiteral("ACCTNO")).trimmed();
        const int lineNo = int(lines.integer(QStringLiteral("LINENO")));
        const auto account = data::findLedgerAccount(db, coy, acctCode);
        db::Table row(db, kJournal);
        if (!openOn(row, QStringLiteral("SRCHCODE"),
                    data::paymentLineSearchCode(lines.str(QStringLiteral("LINKCODE")), coy, acctCode, *number, lineNo)))
            return fail(row);
        const bool rowFound = !row.isEmpty();
        const bool settled = lines.integer(QStringLiteral("GSTCALC")) != 0
                             || (rowFound && journalRowSettled(row.integer(QStringLiteral("GSTCALC")),
                                                               row.date(QStringLiteral("GSTDATE")), gst.basis));
        const bool income = rowFound ? row.str(QStringLiteral("TRANTYPE")).trimmed() == QLatin1String("I")
                                     : account && account->isIncome();

        // A new payee claims GST or not: a line that is not settled follows it.
        double lineGst = lines.num(QStringLiteral("GSTAMT"));
        if (h.payeeChanged && !settled) {
            const bool gstCounts = payee.hasGst && gst.enabled && account && account->gstApplies
                                   && data::departmentChargesGst(db, account->linkCode);
            if (!gstCounts)
                lineGst = 0.0;
            else if (money::cents(lineGst) == 0)
                lineGst = money::gstContent(lines.num(QStringLiteral("TOT_AMT")), gst.percent);
        }

        if (!lines.edit())
            return fail(lines);
        if (!keepDates)
            lines.setValue(QStringLiteral("CHQDATE"), h.date);
        writeLinePayee(lines, payee, coy, lines.str(QStringLiteral("INVOICENO")), lines.str(QStringLiteral("INVSUPLINE")));
        lines.setValue(QStringLiteral("CHQSUPLNK"), data::paymentLinePayeeLink(*number, payee.code, coy));
        if (!settled) {
            lines.setValue(QStringLiteral("GSTAMT"), lineGst);
            lines.setValue(QStringLiteral("HASGST"), payee.hasGst ? 1 : 0);
        }
        db::Error posted;
        if (!postOrCancel(lines, posted)) {
            error = posted;
            return false;
        }

        if (rowFound) {
            if (!row.edit())
                return fail(row);
            if (!keepDates)
                row.setValue(QStringLiteral("TRANDATE"), h.date);
            writeJournalPayee(row, payee);
            if (!settled) {
                row.setValue(QStringLiteral("HASGST"), payee.hasGst ? 1 : 0);
                row.setValue(QStringLiteral("GSTAMT"),
                             account ? data::businessShare(*account, lineGst, data::PrivateShareRule::BusinessPercent)
                                     : lineGst);
            }
            if (!postOrCancel(row, posted)) {
                error = posted;
                return false;
            }
        }

        if (!keepDates && account && !account->domLink.trimmed().isEmpty()) {
            db::Table counterpart(db, kJournal);
            if (!openOn(counterpart, QStringLiteral("SRCHCODE"),
                        data::paymentCounterpartSearchCode(account->domLink, account->domAcct, *number, lineNo)))
                return fail(counterpart);
            if (!counterpart.isEmpty()) {
                if (!counterpart.edit())
                    return fail(counterpart);
                counterpart.setValue(QStringLiteral("TRANDATE"), h.date);
                if (!postOrCancel(counterpart, posted)) {
                    error = posted;
                    return false;
                }
            }
        }
        gstTotal += sense(income) * lineGst;
    }

    // The header's GST is the total of its lines' once the payee changed their GST.
    if (h.payeeChanged) {
        db::Table hdr(db, QStringLiteral("LQCHHDR"));
        if (!hdr.open() || !hdr.gotoRecNo(h.recNo) || !hdr.edit())
            return fail(hdr);
        hdr.setValue(QStringLiteral("GSTAMT"), money::roundCents(gstTotal));
        db::Error posted;
        if (!postOrCancel(hdr, posted)) {
            error = posted;
            return false;
        }
    }
    return true;
}

HeaderFollowers paymentFollowers()
{
    HeaderFollowers followers;
    followers.renumberDetails = renumberPaymentDetails;
    followers.linesFollow = linesFollowHeader;
    return followers;
}

}  // namespace payments
