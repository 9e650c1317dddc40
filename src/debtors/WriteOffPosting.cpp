/*
 * Adds, changes and deletes write-offs while keeping the written-off total on the invoice's debtor
 * row in step with the ledger. Each of the three operations runs as one lambda under postTogether:
 * the checks come first and return a refusal before anything is written, then the ledger row and
 * the total are changed together. Add and edit share the same amount, invoice and room checks and
 * the same column values. The other functions read the list or a single row, or supply the rules
 * and texts.
 */
#include "WriteOffPosting.h"

#include "ReceiptPosting.h"

#include "data/CashJournal.h"
#include "data/CompanyKeys.h"
#include "data/CustomerKeys.h"
#include "data/InvoiceKeys.h"
#include "data/UnitOfWork.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/RowAccess.h"
#include "platform/money/Money.h"

#include <algorithm>

namespace debtors {

using data::postTogether;
using db::deleteRow;
using db::insertRow;
using db::selectRow;
using db::updateRow;

namespace {

const QString kWriteOffs = QStringLiteral("WRITEOFF");
constexpr int kNarrativeWidth = 50;

// A missing column or a NULL reads as 0.0, because the QVariant then converts to 0; the sums below
// need no null checks.
double num(const QVariantMap &row, const char *field) { return row.value(QLatin1String(field)).toDouble(); }
QString str(const QVariantMap &row, const char *field) { return row.value(QLatin1String(field)).toString(); }

// Copies the debtor row's money columns into the struct that data::amountOwing takes, so the owing
// rule itself stays in one place.
data::DebtorAmounts amountsOf(const QVariantMap &debtor)
{
    data::DebtorAmounts d;
    d.amount = num(debtor, "AMOUNT");
    d.totDebit = num(debtor, "TOTDEBIT");
    d.amtPaid = num(debtor, "AMTPAID");
    d.totCredit = num(debtor, "TOTCREDIT");
    d.wrOff = num(debtor, "WROFF");
    d.refund = num(debtor, "REFUND");
    return d;
}

// Moves WROFF of the invoice's debtor row, never below 0; an invoice without a debtor row has
// no total to keep.
bool moveWrittenOff(const db::Database &db, const QString &invCliCoy, double delta)
{
    // A change of no cents needs neither a read nor a write.
    if (money::cents(delta) == 0)
        return true;
    const auto debtor = findDebtorRow(db, invCliCoy);
    if (!debtor)
        return true;
    // The row is read afresh on each call, so two moves in one unit build on each other. With
    // WROFF at 30.00, a delta of -50.00 gives 0.00, not -20.00; rounding keeps floating-point
    // residue out of the stored total.
    const double total = std::max(0.0, money::roundCents(num(*debtor, "WROFF") + delta));
    return updateRow(db, QStringLiteral("DEBTORS"), debtor->value(QStringLiteral("RECNO")).toLongLong(),
                     {{QStringLiteral("WROFF"), total}});
}

Outcome checkAmount(const WriteOffInput &in)
{
    // Compares whole cents, so a positive amount such as 0.001 is refused as well as zero and
    // negatives.
    if (money::cents(in.amount) <= 0)
        return Outcome::refused(writeOffAmountText(), 1);
    if (!money::fitsTheBooks(in.amount))
        return Outcome::refused(money::tooLargeText());
    // A default-constructed QDate is invalid, so input whose date was never set is refused here.
    if (!in.date.isValid())
        return Outcome::refused(QStringLiteral("Please enter the date of the write off."));
    return Outcome::done();
}

// The invoice of the customer, or the refusal to show.
Outcome checkInvoice(const db::Database &db, int coyCode, const QString &cliCode, const QString &invoiceNo)
{
    if (invoiceNo.trimmed().isEmpty())
        return Outcome::refused(invoiceNotFoundText(), 1);
    if (findInvoice(db, data::invoiceKey(invoiceNo, cliCode, coyCode)))
        return Outcome::done();
    // The customer's own key found nothing; this second search by company and number alone only
    // decides which refusal to show. The unary plus on COYCODE keeps SQLite from using an index on
    // that column for this term.
    const auto other = selectRow(db, QStringLiteral("SELECT ROWID FROM LQINVOICE WHERE INVOICENO = :sInvoiceNo "
                                                    "AND +COYCODE = :sCoyCode LIMIT 1"),
                                 {{QStringLiteral("sInvoiceNo"), invoiceNo.trimmed()},
                                  {QStringLiteral("sCoyCode"), data::companyText(coyCode)}});
    return Outcome::refused(other ? QStringLiteral("Invoice does not belong to this client.") : invoiceNotFoundText(), 1);
}

// Refuses an amount above what the invoice can still take. Equal cents pass, so an invoice can be
// written off to exactly zero.
Outcome checkRoom(const db::Database &db, int coyCode, const QString &cliCode, const WriteOffInput &in, double takenBack)
{
    const auto room = writeOffRoom(db, coyCode, cliCode, in.invoiceNo, takenBack);
    if (!room)
        return Outcome::refused(invoiceNotFoundText(), 1);
    if (money::cents(in.amount) > money::cents(*room))
        return Outcome::refused(writeOffTooLargeText(), 1);
    return Outcome::done();
}

// Builds the columns that add and edit both write. Company, customer, job and GSTCALC are left
// out, so an edit leaves them as stored; addWriteOff inserts them itself.
QVariantMap writeOffValues(const db::Database &db, int coyCode, const QString &cliCode, const WriteOffInput &in)
{
    const data::CompanyGst gst = data::readCompanyGst(db, coyCode);
    // Rounded once here, so the stored AMOUNT, its GST and the total the callers move all start
    // from the same cents.
    const double amount = money::roundCents(in.amount);
    const auto invoice = findInvoiceGst(db, data::invoiceKey(in.invoiceNo, cliCode, coyCode));
    return {{QStringLiteral("INVOICENO"), in.invoiceNo.trimmed()},
            {QStringLiteral("AMOUNT"), amount},
            {QStringLiteral("ENT_DATE"), in.date},
            {QStringLiteral("NARRATIVE"), in.narrative.trimmed().left(kNarrativeWidth)},
            {QStringLiteral("GSTAMT"), writeOffGst(amount, invoice, gst.enabled, gst.percent)}};
}

// The message is the database's last error, so this is called inside the unit, straight after the
// call that failed.
Outcome failed(const db::Database &db) { return Outcome::failed(db.lastError()); }

}  // namespace

Outcome addWriteOff(const db::Database &db, int coyCode, const WriteOffInput &input, qint64 *recNo)
{
    return postTogether(db, [&] {
        if (Outcome ok = checkAmount(input); !ok)
            return ok;
        // From here on the code uses the customer's cliCode as the look-up returned it, not as it
        // was typed, so the row and the invoice keys agree.
        const auto customer = findReceiptCustomer(db, coyCode, input.cliCode);
        if (!customer)
            return Outcome::refused(clientNotFoundText(), 1);
        if (Outcome ok = checkInvoice(db, coyCode, customer->cliCode, input.invoiceNo); !ok)
            return ok;
        if (Outcome ok = checkRoom(db, coyCode, customer->cliCode, input, 0.0); !ok)
            return ok;
        QVariantMap row = writeOffValues(db, coyCode, customer->cliCode, input);
        row.insert(QStringLiteral("COYCODE"), data::companyText(coyCode));
        row.insert(QStringLiteral("CLICODE"), customer->cliCode);
        row.insert(QStringLiteral("CLIENTCOY"), data::customerKey(customer->cliCode, coyCode));
        // An empty job number and a zero GSTCALC mark the row as an ordinary write-off in no GST
        // return, which is what lets editWriteOff accept it later.
        row.insert(QStringLiteral("CLIJOBNO"), QString());
        row.insert(QStringLiteral("CLIJOBLINK"), QString());
        row.insert(QStringLiteral("GSTCALC"), 0);
        qint64 written = 0;
        if (!insertRow(db, kWriteOffs, row, &written)
            || !moveWrittenOff(db, data::invoiceKey(input.invoiceNo, customer->cliCode, coyCode),
                               row.value(QStringLiteral("AMOUNT")).toDouble()))
            return failed(db);
        // The caller's recNo is set only after both writes succeeded; a refusal or a failed write
        // leaves it untouched.
        if (recNo)
            *recNo = written;
        return Outcome::done(written);
    });
}

Outcome editWriteOff(const db::Database &db, int coyCode, qint64 recNo, const WriteOffInput &input)
{
    return postTogether(db, [&] {
        // The stored row is read inside the unit, so the locks and the old amount are judged on
        // what the ledger holds now, not on what a window showed earlier.
        const auto stored = readWriteOff(db, coyCode, recNo);
        if (!stored)
            return Outcome::refused(QStringLiteral("No write off to edit."), 1);
        if (writeOffInGstReturn(*stored))
            return Outcome::refused(writeOffEditLockedText(), 1);
        if (isJobWriteOff(*stored))
            return Outcome::refused(jobWriteOffText(), 1);
        if (Outcome ok = checkAmount(input); !ok)
            return ok;
        // The customer comes from the stored row; input.cliCode is ignored.
        const auto customer = findReceiptCustomer(db, coyCode, str(*stored, "CLICODE"));
        if (!customer)
            return Outcome::refused(clientNotFoundText(), 1);
        if (Outcome ok = checkInvoice(db, coyCode, customer->cliCode, input.invoiceNo); !ok)
            return ok;
        const QString oldKey = data::invoiceKey(str(*stored, "INVOICENO"), customer->cliCode, coyCode);
        const QString newKey = data::invoiceKey(input.invoiceNo, customer->cliCode, coyCode);
        const double oldAmount = money::roundCents(num(*stored, "AMOUNT"));
        // The old amount is given back only when the invoice stays the same. If 100.00 is written
        // off and 50.00 is still owed, the same invoice allows up to 150.00; another invoice
        // allows just what it owes itself.
        if (Outcome ok = checkRoom(db, coyCode, customer->cliCode, input, oldKey == newKey ? oldAmount : 0.0); !ok)
            return ok;
        const QVariantMap row = writeOffValues(db, coyCode, customer->cliCode, input);
        // The old amount leaves the old invoice before the new one is added, which also covers an
        // unchanged invoice: with WROFF at 100.00, an edit from 100.00 to 60.00 goes to 0.00 and
        // then to 60.00.
        if (!updateRow(db, kWriteOffs, recNo, row) || !moveWrittenOff(db, oldKey, -oldAmount)
            || !moveWrittenOff(db, newKey, row.value(QStringLiteral("AMOUNT")).toDouble()))
            return failed(db);
        return Outcome::done(recNo);
    });
}

Outcome deleteWriteOff(const db::Database &db, int coyCode, qint64 recNo)
{
    return postTogether(db, [&] {
        const auto stored = readWriteOff(db, coyCode, recNo);
        if (!stored)
            return Outcome::refused(QStringLiteral("Nothing to delete."));
        if (writeOffInGstReturn(*stored))
            return Outcome::refused(writeOffDeleteLockedText(), 1);
        // The key is built from the stored codes without looking the customer up, so a write-off
        // can be deleted even if its customer is no longer found.
        const QString key = data::invoiceKey(str(*stored, "INVOICENO"), str(*stored, "CLICODE"), coyCode);
        if (!moveWrittenOff(db, key, -money::roundCents(num(*stored, "AMOUNT"))) || !deleteRow(db, kWriteOffs, recNo))
            return failed(db);
        return Outcome::done();
    });
}

void readWriteOffList(db::PagedQuery &list, int coyCode)
{
    // The list is closed and its old bindings are dropped before it opens again, so the function
    // can be called repeatedly, also for another company.
    list.close();
    list.setSql(QStringLiteral("W.ROWID AS RECNO, W.*"), QStringLiteral("WRITEOFF W WHERE W.COYCODE = :sCoyCode"),
                QStringLiteral("W.ROWID"));
    list.clearBindings();
    list.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    list.open();
}

// Because the list is ordered by ROWID, the number of rows with a lower one is the zero-based
// place: among rows 3, 7 and 9, row 7 is at place 1. The first count rules out a row that is not
// in the list.
int writeOffPlace(const db::PagedQuery &list, qint64 recNo)
{
    if (recNo <= 0 || list.countWhere(QStringLiteral("W.ROWID = :iRecNo"), {{QStringLiteral("iRecNo"), recNo}}) != 1)
        return -1;
    return list.countWhere(QStringLiteral("W.ROWID < :iRecNo"), {{QStringLiteral("iRecNo"), recNo}});
}

// The company is part of the condition, so a row number belonging to another company gives
// nothing.
std::optional<QVariantMap> readWriteOff(const db::Database &db, int coyCode, qint64 recNo)
{
    return selectRow(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM WRITEOFF WHERE ROWID = :iRecNo AND COYCODE = :sCoyCode"),
                     {{QStringLiteral("iRecNo"), recNo}, {QStringLiteral("sCoyCode"), data::companyText(coyCode)}});
}

bool writeOffInGstReturn(const QVariantMap &writeOff) { return writeOff.value(QStringLiteral("GSTCALC")).toLongLong() != 0; }

// A job number of spaces alone counts as none.
bool isJobWriteOff(const QVariantMap &writeOff) { return !str(writeOff, "CLIJOBNO").trimmed().isEmpty(); }

double writeOffGst(double amount, const std::optional<InvoiceGst> &invoice, bool gstEnabled, double gstPercent)
{
    return gstEnabled ? invoiceGstOf(amount, invoice, gstPercent) : 0.0;
}

std::optional<double> writeOffRoom(const db::Database &db, int coyCode, const QString &cliCode,
                                   const QString &invoiceNo, double takenBack)
{
    const QString key = data::invoiceKey(invoiceNo, cliCode, coyCode);
    const auto invoice = findInvoice(db, key);
    if (!invoice)
        return std::nullopt;
    const auto debtor = findDebtorRow(db, key);
    // An invoice with a debtor row is measured by what it owes, otherwise by its full total. With
    // 80.00 owing and 20.00 taken back, the room is 100.00.
    const double owing = debtor ? data::amountOwing(amountsOf(*debtor)) : money::roundCents(num(*invoice, "INVAMOUNT"));
    return money::roundCents(owing + takenBack);
}

QString writeOffAmountText() { return QStringLiteral("Please enter a write amount greater than zero."); }
QString writeOffTooLargeText() { return QStringLiteral("Write off cannot exceed value of amount due. Please change amount."); }
QString writeOffEditLockedText()
{
    return QStringLiteral("Cannot edit this write off. It has been included in a G.S.T. imputation run.");
}
QString writeOffDeleteLockedText() { return QStringLiteral("Cannot delete this write off.  GST has been calculated."); }
QString jobWriteOffText()
{
    return QStringLiteral("This is a job write off. Change it in the job management system.");
}
QString clientNotFoundText() { return QStringLiteral("Client code not found."); }
QString invoiceNotFoundText() { return QStringLiteral("Invoice not found."); }

}  // namespace debtors
