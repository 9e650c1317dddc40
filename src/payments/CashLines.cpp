/*
 * Lists, totals, saves, deletes and links the journal rows that still wait for a bank transaction,
 * and keeps the supplier charges they pay in step. Saving, deleting and linking each run a
 * "Within" helper inside postTogether: it reads the row again under the pool condition, makes its
 * refusals before the first write, and then writes. Saving and deleting describe the payment
 * before and after as two ChargeTie values, and keepCharges writes the difference to the charge
 * tables. The listing, the total and the single-row read share kPoolWhere, so they agree on which
 * rows wait. The selection rules near the end use plain arithmetic in cents and touch no database.
 */
#include "CashLines.h"

#include "creditors/CreditorRecords.h"
#include "data/BankingKeys.h"
#include "data/CompanyKeys.h"
#include "data/CreditorKeys.h"
#include "data/LedgerLines.h"
#include "data/UnitOfWork.h"
#include "payments/PaymentRows.h"
#include "platform/db/RowAccess.h"

#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"
#include "platform/money/Money.h"

#include <cmath>

namespace payments {

using data::postTogether;
using db::deleteRow;
using db::insertRow;
using db::selectRow;
using db::updateRow;

namespace {

const QString kJournal = QStringLiteral("LQACTTR");
const QString kCashReason = QStringLiteral("CSH");

// A field that is absent or null reads as an empty text, so callers test only for empty.
QString str(const QVariantMap &row, const char *field) { return row.value(QLatin1String(field)).toString().trimmed(); }
double num(const QVariantMap &row, const char *field) { return row.value(QLatin1String(field)).toDouble(); }
// Goes through double and rounds to nearest, so a whole number the database hands back as a real,
// such as 11.9999999, still reads as 12. An absent field gives 0.
qint64 whole(const QVariantMap &row, const char *field)
{
    return qint64(std::llround(row.value(QLatin1String(field)).toDouble()));
}

Outcome failed(const db::Database &db) { return Outcome::failed(db.lastError(), lineNotSavedText()); }

// The pool's rows of a company: unbanked, and not customer receipts.
const QString kPoolWhere = QStringLiteral("A.COYCODE = :sCoyCode AND A.BNKLINKNO = '0-0-0' AND IFNULL(A.REASON, '') <> 'PAY'");

// ---- the charge a supplier payment pays

struct ChargeTie {
    QString charge;      // INVSUPCOY; empty for a miscellaneous line
    QString chargeLine;  // INVSUPLINE of the line paid; empty when none is kept
    double amount = 0.0;
};

// Rebuilds from a stored row what it pays. REF holds the invoice number only on a supplier
// payment; on a miscellaneous line it holds the line's own number, so without a SUPPCODE the tie
// stays empty and no charge key is built from it.
ChargeTie tieOf(const QVariantMap &row, int coyCode)
{
    ChargeTie t;
    const QString supplier = str(row, "SUPPCODE");
    if (supplier.isEmpty())
        return t;
    t.charge = data::invSupCoyKey(str(row, "REF"), supplier, coyCode);
    t.chargeLine = str(row, "INVSUPLINE");
    t.amount = num(row, "AMOUNT");
    return t;
}

// Adds `change` to the charge's AMTPAID; a charge that cannot be found is passed over.
bool movePaid(const db::Database &db, const QString &charge, double change)
{
    // An empty key stands for a miscellaneous line. A change that comes to zero cents needs no
    // write, for example when an edit touches only the narrative.
    if (charge.isEmpty() || money::cents(change) == 0)
        return true;
    const auto row = selectRow(db, QStringLiteral("SELECT ROWID AS RECNO, AMTPAID FROM CREDITORS WHERE INVSUPCOY = :sKey "
                                                  "ORDER BY ROWID LIMIT 1"),
                               {{QStringLiteral("sKey"), charge}});
    // No row can mean no such charge or a failed query; only the second may stop the save, and
    // lastError tells them apart.
    if (!row)
        return !db.lastError().isSet();
    // This adds to the value just read, so it relies on running inside the caller's unit: 50.00
    // paid and a change of 15.00 writes 65.00.
    return updateRow(db, QStringLiteral("CREDITORS"), whole(*row, "RECNO"),
                     {{QStringLiteral("AMTPAID"), money::roundCents(num(*row, "AMTPAID") + change)}});
}

// The charge line of a charge, when it is one of its lines.
std::optional<qint64> chargeLineRow(const db::Database &db, const QString &charge, const QString &chargeLine)
{
    if (charge.isEmpty() || chargeLine.isEmpty())
        return std::nullopt;
    // The line must match together with its charge, so a line key picked for one invoice finds
    // nothing once the invoice number has been changed to another.
    const auto row = selectRow(db, QStringLiteral("SELECT ROWID AS RECNO FROM LQCRDET WHERE INVSUPCOY = :sKey "
                                                  "AND INVSUPLINE = :sLine ORDER BY ROWID LIMIT 1"),
                               {{QStringLiteral("sKey"), charge}, {QStringLiteral("sLine"), chargeLine}});
    if (!row)
        return std::nullopt;
    return whole(*row, "RECNO");
}

// With no charge line to mark, this succeeds without a write, as for a miscellaneous line or a
// typed invoice; a query error still fails it.
bool markLine(const db::Database &db, const QString &charge, const QString &chargeLine, const QString &status)
{
    const auto recNo = chargeLineRow(db, charge, chargeLine);
    if (!recNo)
        return !db.lastError().isSet();
    return updateRow(db, QStringLiteral("LQCRDET"), *recNo, {{QStringLiteral("STATUS"), status}});
}

// Takes what the line paid off its former charge and puts what it pays on its charge now, and
// moves the paid mark between charge lines.
bool keepCharges(const db::Database &db, const ChargeTie &was, const ChargeTie &now)
{
    // On the same charge only the net difference moves: a line changed from 100.00 to 115.00 adds
    // 15.00. On another charge the old one loses 100.00 and the new one gains 115.00. An empty tie
    // on either side makes that side's step do nothing, which is how new and deleted lines use the
    // same path.
    if (was.charge == now.charge) {
        if (!movePaid(db, now.charge, now.amount - was.amount))
            return false;
    } else if (!movePaid(db, was.charge, -was.amount) || !movePaid(db, now.charge, now.amount)) {
        return false;
    }
    // Still the same charge line, so its mark stands, even when the amount has changed.
    if (was.charge == now.charge && was.chargeLine == now.chargeLine)
        return true;
    return markLine(db, was.charge, was.chargeLine, QStringLiteral("U"))
           && markLine(db, now.charge, now.chargeLine, QStringLiteral("B"));
}

// Looks at banked rows too, since linking leaves LINENO on the row; counting only waiting rows
// would hand out a number already used in a banked row.
qint64 highestLineNo(const db::Database &db, int coyCode)
{
    db::Query q(db, QStringLiteral("SELECT MAX(LINENO) AS TOP FROM LQACTTR WHERE COYCODE = :sCoyCode AND REASON = :sReason"));
    q.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    q.bind(QStringLiteral("sReason"), kCashReason);
    return q.open() && !q.isEmpty() ? q.integer(QStringLiteral("TOP")) : 0;
}

// Why a stored pool line cannot be changed or deleted, or an empty text.
QString lockedReason(const QVariantMap &row, bool deleting, PoolDialog dialog, const QString &gstBasis)
{
    // The GST lock is tested first, so a row that is both settled and a private part gives the GST
    // text.
    if (lineInGstReturn(row, gstBasis))
        return deleting ? deleteSettledText() : editSettledText(dialog);
    if (!str(row, "SPLITSOURC").isEmpty())
        return privatePartText();
    return {};
}

// Adds the line when recNo is 0, otherwise rewrites it. The checks come before any write, and the
// journal row is written before its charges.
Outcome saveWithin(const db::Database &db, int coyCode, const PoolLineInput &in, qint64 *lineNo)
{
    const double amount = money::roundCents(in.amount);
    // Tested after rounding, so 0.004 counts as zero and is refused.
    if (money::cents(amount) <= 0)
        return Outcome::refused(amountRequiredText(), 1);
    if (!money::fitsTheBooks(amount) || !money::fitsTheBooks(in.tax))
        return Outcome::refused(money::tooLargeText());
    const auto account = data::findLedgerAccount(db, coyCode, in.acctCode);
    if (!account)
        return Outcome::refused(accountMissingText(), 1);
    if (!in.date.isValid())
        return Outcome::refused(QStringLiteral("Please enter the date of the transaction."));

    const data::CompanyGst gst = data::readCompanyGst(db, coyCode);
    std::optional<QVariantMap> stored;
    if (in.recNo != 0) {
        // The row is kept as it was before the update: it supplies the old number and, further
        // down, the payment that has to be taken off its former charge.
        stored = readPoolLine(db, coyCode, in.recNo);
        if (!stored)
            return Outcome::refused(leftPoolText(), 1);
        if (const QString why = lockedReason(*stored, false, in.dialog, gst.basis); !why.isEmpty())
            return Outcome::refused(why, 1);
    }

    // Stays empty for a miscellaneous line, so turning a supplier payment into one gives the whole
    // old amount back to the charge.
    ChargeTie now;
    QString suppCode;
    QString invoiceNo = in.invoiceNo.trimmed();
    if (in.supplierPayment) {
        const creditors::Supplier supplier = creditors::findSupplier(db, coyCode, in.suppCode);
        if (!supplier.found)
            return Outcome::refused(supplierMissingText(), 1);
        suppCode = supplier.suppCode.trimmed();
        // The key is set without checking that the charge exists. A typed invoice with no charge
        // is still saved; movePaid then finds nothing to change.
        now.charge = data::invSupCoyKey(invoiceNo, suppCode, coyCode);
        now.amount = amount;
        // Only a line of this charge is kept as the line paid.
        if (chargeLineRow(db, now.charge, in.invSupLine.trimmed()))
            now.chargeLine = in.invSupLine.trimmed();
    }

    // The line's number: its own once it has one, else the next of the company's.
    qint64 number = stored ? poolLineNumber(*stored) : 0;
    // Reached by a new line, and by a stored one that has no number in either LINENO or TRANNUM.
    // With 41 as the highest number, it gets 42.
    if (number <= 0)
        number = highestLineNo(db, coyCode) + 1;
    const QString numberText = data::keyNumber(number);

    const QString linkCode = data::journalLinkCode(*account, coyCode);
    // Both the company and the account's department must charge GST; whether GST applies to the
    // account itself is passed to lineGst separately.
    const bool gstWorked = gst.enabled && data::departmentChargesGst(db, account->linkCode);
    const LineGst lineTax = lineGst(in.tax, in.zeroRated, gstWorked, account->gstApplies);
    const bool counterpart = account->domestic && !account->domLink.trimmed().isEmpty();

    // Holds the fields that adding and changing have in common. REF and SUPPCODE must be written
    // as a pair, because tieOf later rebuilds the charge key from them; a miscellaneous line puts
    // its own number in REF and leaves SUPPCODE empty.
    QVariantMap row{
        {QStringLiteral("LINKCODE"), linkCode},
        {QStringLiteral("BRANCH"), data::journalBranch(*account, coyCode)},
        {QStringLiteral("ACCTCODE"), account->acctCode.trimmed()},
        {QStringLiteral("FULLCODE"), data::accountFullCode(linkCode, account->acctCode)},
        {QStringLiteral("TRANDATE"), in.date},
        {QStringLiteral("DESC"), in.narrative},
        {QStringLiteral("GSTTYPE"), QStringLiteral("N")},
        {QStringLiteral("GSTCALC"),
         data::gstCalcOnWriting(now.chargeLine.isEmpty() ? data::DocumentBehind::Nothing
                                                         : data::DocumentBehind::SupplierCharge,
                                gst)},
        {QStringLiteral("REASON"), kCashReason},
        {QStringLiteral("TRANTYPE"), data::journalTranType(account->typeCode)},
        {QStringLiteral("REF"), in.supplierPayment ? invoiceNo : numberText},
        {QStringLiteral("SUPPCODE"), suppCode},
        {QStringLiteral("SRCHCODE"),
         data::joinKey({account->acctCode, in.supplierPayment ? invoiceNo : numberText, data::companyText(coyCode)})},
        {QStringLiteral("AMOUNT"), amount},
        // The books count the business share of a partly private account's line.
        {QStringLiteral("BUSAMT"), data::businessShare(*account, amount, data::PrivateShareRule::BusinessPercent)},
        {QStringLiteral("ZERORATED"), in.zeroRated ? 1 : 0},
        {QStringLiteral("GSTAMT"), lineTax.gstAmt},
        {QStringLiteral("HASGST"), lineTax.hasGst ? 1 : 0},
        {QStringLiteral("SPLITDEST"), counterpart ? account->domAcct.trimmed() : QString()},
        {QStringLiteral("INVSUPLINE"), now.chargeLine},
        {QStringLiteral("LINENO"), number},
    };
    qint64 recNo = in.recNo;
    if (stored) {
        // The bank-line dialog leaves TRANNUM out of its update, so a number that a cash
        // transaction stored there survives an edit made from the other dialog.
        if (in.dialog == PoolDialog::CashTransactions)
            row.insert(QStringLiteral("TRANNUM"), number);
        if (!updateRow(db, kJournal, recNo, row))
            return failed(db);
    } else {
        // Company and unbanked links are set only on adding. BNKLINKNO is what places the row in
        // the pool, so without it readPoolLine would not find the new line again.
        row.insert(QStringLiteral("COYCODE"), data::companyText(coyCode));
        row.insert(QStringLiteral("HASBNKACCT"), 0);
        row.insert(QStringLiteral("BNKLINKNO"), data::kUnbankedLink);
        if (in.dialog == PoolDialog::BankLines)
            row.insert(QStringLiteral("BNKTRNLNK"), data::kUnbankedLink);
        else
            row.insert(QStringLiteral("TRANNUM"), number);
        // insertRow is given recNo to fill, and that is the row number returned to the caller for
        // a new line.
        if (!insertRow(db, kJournal, row, &recNo))
            return failed(db);
    }
    // A new line starts from an empty tie, so its full amount is added to the charge. A failure
    // here fails the whole save, although the journal row has already been written in this unit.
    if (!keepCharges(db, stored ? tieOf(*stored, coyCode) : ChargeTie{}, now))
        return failed(db);
    if (lineNo)
        *lineNo = number;
    return Outcome::done(recNo);
}

Outcome deleteWithin(const db::Database &db, int coyCode, PoolDialog dialog, qint64 recNo)
{
    const auto stored = readPoolLine(db, coyCode, recNo);
    if (!stored)
        return Outcome::refused(leftPoolText(), 1);
    const QString basis = data::readCompanyGst(db, coyCode).basis;
    if (const QString why = lockedReason(*stored, true, dialog, basis); !why.isEmpty())
        return Outcome::refused(why, 1);
    // Moving to an empty tie takes the full amount off the charge and marks its line open. The tie
    // comes from the row read above, so it does not depend on the row still being there.
    if (!keepCharges(db, tieOf(*stored, coyCode), ChargeTie{}) || !deleteRow(db, kJournal, recNo))
        return Outcome::failed(db.lastError(), notDeletedText());
    return Outcome::done();
}

// Reading through the pool condition first means a line already taken by a bank transaction is
// refused, not moved to a second one.
Outcome linkWithin(const db::Database &db, int coyCode, qint64 recNo, const PoolLink &link, LinkedLine *linked)
{
    const auto stored = readPoolLine(db, coyCode, recNo);
    if (!stored)
        return Outcome::refused(leftPoolText(), 1);
    // Replacing BNKLINKNO is what takes the line out of the pool. LINENO is left alone, so
    // highestLineNo goes on counting it.
    if (!updateRow(db, kJournal, recNo,
                   {{QStringLiteral("REF"), data::keyNumber(link.tranNum)},
                    {QStringLiteral("TRANNUM"), link.tranNum},
                    {QStringLiteral("BANKACCT"), link.bankAcct.trimmed()},
                    {QStringLiteral("HASBNKACCT"), 1},
                    {QStringLiteral("BNKTRNLNK"), link.bnkTrnLnk.trimmed()},
                    {QStringLiteral("BNKLINKNO"), link.bankLinkNo.trimmed()}}))
        return Outcome::failed(db.lastError(), QStringLiteral("Unable to add this entry to the bank transaction."));
    if (linked) {
        linked->amount = money::roundCents(num(*stored, "AMOUNT"));
        // The amount is handed back unsigned with its direction beside it. Every type but "E"
        // counts as income, as in poolTotal.
        linked->income = str(*stored, "TRANTYPE") != QLatin1String("E");
    }
    return Outcome::done(recNo);
}

}  // namespace

// ---- the pool

void readPool(db::PagedQuery &list, int coyCode)
{
    // Closes the list and clears its bindings before setting them again, so the same list can be
    // reused for another company. The ROWID order is what poolPlace counts on.
    list.close();
    list.setSql(QStringLiteral("A.ROWID AS RECNO, A.*"), QStringLiteral("LQACTTR A WHERE ") + kPoolWhere,
                QStringLiteral("A.ROWID"));
    list.clearBindings();
    list.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    list.open();
}

int poolPlace(const db::PagedQuery &list, qint64 recNo)
{
    // The place is zero-based: the number of listed rows with a lower ROWID. With rows 4, 7 and 9
    // in the list, row 9 is at place 2 and row 8 gives -1.
    if (recNo <= 0 || list.countWhere(QStringLiteral("A.ROWID = :iRecNo"), {{QStringLiteral("iRecNo"), recNo}}) != 1)
        return -1;
    return list.countWhere(QStringLiteral("A.ROWID < :iRecNo"), {{QStringLiteral("iRecNo"), recNo}});
}

// SQLite's TOTAL gives 0.0 for an empty pool where SUM would give null. Income of 200.00 and an
// expense of 115.00 make 85.00; a query that cannot be opened also gives 0.0.
double poolTotal(const db::Database &db, int coyCode)
{
    db::Query q(db, QStringLiteral("SELECT TOTAL(CASE WHEN A.TRANTYPE = 'E' THEN -A.AMOUNT ELSE A.AMOUNT END) AS TOTAL "
                                   "FROM LQACTTR A WHERE ")
                        + kPoolWhere);
    q.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    return q.open() && !q.isEmpty() ? money::roundCents(q.num(QStringLiteral("TOTAL"))) : 0.0;
}

// Only a proposal for display: nothing is reserved, and saveWithin works the number out again.
qint64 nextPoolLineNo(const db::Database &db, int coyCode) { return highestLineNo(db, coyCode) + 1; }

// TRANNUM is trusted only while the row is unbanked, because linking overwrites it with the bank
// transaction's number. A banked row without a LINENO therefore gives 0.
qint64 poolLineNumber(const QVariantMap &row)
{
    const qint64 lineNo = whole(row, "LINENO");
    if (lineNo > 0)
        return lineNo;
    // An older cash line kept its number in TRANNUM only, while it waited.
    return str(row, "BNKLINKNO") == data::kUnbankedLink ? whole(row, "TRANNUM") : 0;
}

bool lineInGstReturn(const QVariantMap &row, const QString &gstBasis)
{
    return rows::journalRowSettled(whole(row, "GSTCALC"), row.value(QStringLiteral("GSTDATE")).toDate(), gstBasis);
}

// An empty result covers a banked, deleted or customer-receipt row and one of another company
// alike; callers cannot tell which it was.
std::optional<QVariantMap> readPoolLine(const db::Database &db, int coyCode, qint64 recNo)
{
    return selectRow(db, QStringLiteral("SELECT A.ROWID AS RECNO, A.* FROM LQACTTR A WHERE A.ROWID = :iRecNo AND ") + kPoolWhere,
                     {{QStringLiteral("iRecNo"), recNo}, {QStringLiteral("sCoyCode"), data::companyText(coyCode)}});
}

// ---- saving and deleting

Outcome savePoolLine(const db::Database &db, int coyCode, const PoolLineInput &input, qint64 *lineNo)
{
    // The number, the line's state and the charge are read in the unit that writes them.
    return postTogether(db, [&] { return saveWithin(db, coyCode, input, lineNo); });
}

Outcome deletePoolLine(const db::Database &db, int coyCode, PoolDialog dialog, qint64 recNo)
{
    return postTogether(db, [&] { return deleteWithin(db, coyCode, dialog, recNo); });
}

LineGst lineGst(double tax, bool zeroRated, bool gstWorked, bool accountGst)
{
    // One missing condition stores no GST at all, whatever the tax box showed. When all hold,
    // hasGst is true even for a tax of 0.
    if (zeroRated || !gstWorked || !accountGst)
        return {};
    return {money::roundCents(tax), true};
}

// ---- linking

Outcome linkPoolLine(const db::Database &db, int coyCode, qint64 recNo, const PoolLink &link, LinkedLine *linked)
{
    return postTogether(db, [&] { return linkWithin(db, coyCode, recNo, link, linked); });
}

SelectDecision selectDecision(bool deposit, double runningTotal, bool income, double amount)
{
    const qint64 t = money::cents(runningTotal);
    const qint64 a = money::cents(amount);
    // The line's amount is unsigned, so its direction decides the sign here: a total of 100.00
    // with an expense of 40.00 gives 60.00.
    const qint64 withLine = income ? t + a : t - a;
    SelectDecision d;
    d.total = double(withLine) / 100.0;
    // From zero even the "wrong" kind is taken: an expense of 50.00 first in a deposit gives
    // -50.00. Income is then accepted while the total is still negative, and exitRefusal holds the
    // dialog until it is above zero.
    if (t == 0 || (deposit && income) || (!deposit && !income)) {
        d.accepted = true;
    } else if (deposit) {
        // Exactly zero is refused too: a deposit at 100.00 takes an expense of 99.99 but not one
        // of 100.00.
        d.accepted = withLine > 0;
        if (!d.accepted)
            d.refusal = QStringLiteral("This transaction will result in a negative amount.  Select an income transaction.");
    } else {
        // The mirror case: a withdrawal at -100.00 takes income of 30.00, giving -70.00, but not
        // income of 100.00.
        d.accepted = withLine < 0;
        if (!d.accepted)
            d.refusal = QStringLiteral("This transaction will result in a positive amount.  Select an expense transaction.");
    }
    return d;
}

QString exitRefusal(bool deposit, double runningTotal)
{
    const qint64 t = money::cents(runningTotal);
    // Compared in cents, so a tiny remainder left by adding doubles counts as zero and does not
    // keep the dialog open.
    if (t == 0)
        return {};
    if (deposit)
        return t > 0 ? QString() : QStringLiteral("You cannot exit. The value of the transaction is negative. It is a deposit.");
    return t < 0 ? QString() : QStringLiteral("You cannot exit. The value of the transation is positive. It is a withdrawal.");
}

// ---- texts

QString amountRequiredText() { return QStringLiteral("You must enter a transaction amount greater than zero."); }
QString lineNotSavedText() { return QStringLiteral("Unable to save... try again."); }
QString notDeletedText() { return QStringLiteral("Unable to delete this entry!"); }

QString editSettledText(PoolDialog dialog)
{
    return dialog == PoolDialog::CashTransactions ? QStringLiteral("Cannot edit... sales imputation has been run.")
                                                  : QStringLiteral("Cannot edit... G.S.T. has been calculated.");
}

QString deleteSettledText() { return QStringLiteral("Cannot delete, G.S.T. has been calculated."); }
QString accountMissingText() { return QStringLiteral("Cannot find account!"); }
QString supplierMissingText() { return QStringLiteral("Could not find that supplier."); }
QString privatePartText() { return QStringLiteral("This entry is the private part of another entry."); }

// Names both causes because readPoolLine does not tell them apart.
QString leftPoolText()
{
    return QStringLiteral("This entry is no longer waiting to be banked: it has been banked or deleted.");
}

QString taxNotANumberText(const QString &typed)
{
    return QLatin1Char('\'') + typed.trimmed() + QStringLiteral("' is not a valid tax amount.");
}

QString domesticAccountText(const data::LedgerAccount &account)
{
    if (!account.domestic)
        return account.descr;
    if (account.allocPer >= 100)
        return account.descr + QStringLiteral("is a domestic account.");
    // A partly private account, such as "Power" at 40, reads "Power 40 percent is domestic."
    return account.descr + QLatin1Char(' ') + QString::number(account.allocPer) + QStringLiteral(" percent is domestic.");
}

}  // namespace payments
