/*
 * Lists the receipts of a company that wait to be banked, totals them, finds one by a typed
 * invoice number, and moves one into a bank deposit. The list, the total and the search share one
 * filter, so they agree on what is waiting. A deposit gives the receipt row and its cash-journal
 * line the same keys inside one data::postTogether() call, after the receipt has been read again
 * there, because the list on screen may be out of date.
 */
#include "ReceiptDeposits.h"

#include "data/BankingKeys.h"
#include "data/CompanyKeys.h"
#include "data/DebtorKeys.h"
#include "data/UnitOfWork.h"
#include "platform/db/RowAccess.h"

#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"
#include "platform/money/Money.h"
#include "platform/ui/Search.h"

#include <cmath>

namespace payments {

namespace {

// Expects TRANJOU under the alias T and a bound :sCoyCode in every statement it is added to.
const QString kUndepositedWhere = QStringLiteral("T.COYCODE = :sCoyCode AND T.BANKLINK = '0-0-0'");

QString str(const QVariantMap &row, const char *field) { return row.value(QLatin1String(field)).toString().trimmed(); }
double num(const QVariantMap &row, const char *field) { return row.value(QLatin1String(field)).toDouble(); }
qint64 whole(const QVariantMap &row, const char *field)
{
    // Rounds instead of cutting off, so a number held as 2.9999999 gives 3 and not 2; an absent or
    // NULL field gives 0.
    return qint64(std::llround(row.value(QLatin1String(field)).toDouble()));
}

Outcome depositWithin(const db::Database &db, int coyCode, qint64 receiptRecNo, const DepositKeys &keys,
                      DepositedReceipt *deposited)
{
    const QString coy = data::companyText(coyCode);
    const auto receipt = db::selectRow(
        db, QStringLiteral("SELECT ROWID AS RECNO, * FROM TRANJOU WHERE ROWID = :iRecNo AND COYCODE = :sCoyCode"),
        {{QStringLiteral("iRecNo"), receiptRecNo}, {QStringLiteral("sCoyCode"), coy}});
    // An empty result means either a failed read or no such row for this company; lastError()
    // tells the two apart.
    if (!receipt)
        return db.lastError().isSet() ? Outcome::failed(db.lastError()) : Outcome::refused(QStringLiteral("Nothing to deposit."));
    // Deposited meanwhile, here or on another desktop.
    if (whole(*receipt, "DEPOSITED") != 0 || str(*receipt, "BANKLINK") != data::kUnbankedLink)
        return Outcome::refused(QStringLiteral("This payment has already been deposited."));
    if (str(*receipt, "PAYMETHOD") == data::kCreditRedemption)
        return Outcome::refused(QStringLiteral("A credit redemption is not deposited."));
    // Setting both BANKLINK and DEPOSITED makes the check above refuse this receipt the next time.
    if (!db::updateRow(db, QStringLiteral("TRANJOU"), receiptRecNo,
                       {{QStringLiteral("BANKLINK"), keys.bankLinkNo.trimmed()},
                        {QStringLiteral("BNKTRNLNK"), keys.bnkTrnLnk.trimmed()},
                        {QStringLiteral("DEPOSITED"), 1}}))
        return Outcome::failed(db.lastError());
    qint64 lineRecNo = 0;
    // The unary plus keeps SQLite from using an index on COYCODE for this term, which leaves the
    // lookup to SRCHCODE. If several lines carry the reference, the one with the lowest record
    // number is taken.
    const auto line = db::selectRow(db, QStringLiteral("SELECT ROWID AS RECNO FROM LQACTTR WHERE SRCHCODE = :sRef "
                                                       "AND +COYCODE = :sCoyCode ORDER BY ROWID LIMIT 1"),
                                    {{QStringLiteral("sRef"), str(*receipt, "REF")}, {QStringLiteral("sCoyCode"), coy}});
    if (!line && db.lastError().isSet())
        return Outcome::failed(db.lastError());
    if (line) {
        lineRecNo = whole(*line, "RECNO");
        // The receipt row is already written at this point, so the failure must be returned to
        // postTogether() for the two rows to stay in step.
        if (!db::updateRow(db, QStringLiteral("LQACTTR"), lineRecNo,
                           {{QStringLiteral("BNKLINKNO"), keys.bankLinkNo.trimmed()},
                            {QStringLiteral("BNKTRNLNK"), keys.bnkTrnLnk.trimmed()},
                            {QStringLiteral("HASBNKACCT"), 1},
                            {QStringLiteral("REF"), keys.tranNum.trimmed()},
                            {QStringLiteral("BANKACCT"), keys.acctNo.trimmed()}}))
            return Outcome::failed(db.lastError());
    }
    // Filled only after both updates succeeded; on a refusal or failure before this the caller's
    // struct is left untouched.
    if (deposited) {
        deposited->amount = money::roundCents(num(*receipt, "AMOUNT"));
        deposited->gst = money::roundCents(num(*receipt, "GSTAMT"));
        deposited->lineRecNo = lineRecNo;
    }
    return Outcome::done(receiptRecNo);
}

}  // namespace

void readUndepositedReceipts(db::PagedQuery &list, int coyCode)
{
    // INVAMOUNT is NULL unless PAYEE is 'C'. For invoice 1001, client SMITH and company 1 the
    // subquery looks for INVCLICOY '1001-SMITH-1'.
    list.close();
    // The invoice is found by its key's tag.
    list.setSql(QStringLiteral("T.ROWID AS RECNO, T.*, "
                               "CASE WHEN T.PAYEE = 'C' THEN (SELECT I.INVAMOUNT FROM LQINVOICE I "
                               "WHERE I.INVCLICOY = T.INVOICENO || '-' || T.CLICODE || '-' || T.COYCODE LIMIT 1) "
                               "END AS INVAMOUNT"),
                QStringLiteral("TRANJOU T WHERE ") + kUndepositedWhere, QStringLiteral("T.ROWID"));
    list.clearBindings();
    list.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    list.open();
}

double undepositedTotal(const db::Database &db, int coyCode)
{
    // TOTAL gives 0.0 over no rows where SUM would give NULL. A failed read also returns 0.0, so
    // the result alone does not reveal an error.
    db::Query q(db, QStringLiteral("SELECT TOTAL(T.AMOUNT) AS TOTAL FROM TRANJOU T WHERE ") + kUndepositedWhere);
    q.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    return q.open() && !q.isEmpty() ? money::roundCents(q.num(QStringLiteral("TOTAL"))) : 0.0;
}

// Works in two steps: the typed text settles on one invoice number, then that exact number is
// sought among the waiting receipts. If "12" first matches row 3, deposited, for invoice 1125, the
// answer is a waiting row 8 for 1125, even when row 5 waits for invoice 1250.
qint64 undepositedReceiptForInvoiceLike(const db::Database &db, int coyCode, const QString &typed, bool *matched)
{
    if (matched)
        *matched = false;
    db::Query first(db, QStringLiteral("SELECT INVOICENO FROM TRANJOU WHERE COYCODE = :iCoyCode AND ")
                            + ui::search::condition(QStringLiteral("INVOICENO"), QStringLiteral(":sInvoiceNo"))
                            + QStringLiteral(" ORDER BY ROWID LIMIT 1"));
    first.bind(QStringLiteral("iCoyCode"), data::companyText(coyCode));
    first.bind(QStringLiteral("sInvoiceNo"), ui::search::pattern(typed));
    if (!first.open() || first.isEmpty())
        return 0;
    // Set before the second query, so a result of 0 with `matched` true means a receipt was found
    // but no waiting one for its invoice.
    if (matched)
        *matched = true;
    db::Query inList(db, QStringLiteral("SELECT MIN(T.ROWID) AS RECNO FROM TRANJOU T WHERE ") + kUndepositedWhere
                             + QStringLiteral(" AND T.INVOICENO = :sInvoiceNo"));
    inList.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    inList.bind(QStringLiteral("sInvoiceNo"), first.str(QStringLiteral("INVOICENO")));
    return inList.open() && !inList.isEmpty() ? inList.integer(QStringLiteral("RECNO")) : 0;
}

Outcome depositReceiptInto(const db::Database &db, int coyCode, qint64 receiptRecNo, const DepositKeys &keys,
                           DepositedReceipt *deposited)
{
    return data::postTogether(db, [&] { return depositWithin(db, coyCode, receiptRecNo, keys, deposited); });
}

}  // namespace payments
