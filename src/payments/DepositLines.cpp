/*
 * Reads, totals, edits and unlinks the LQACTTR lines of a bank transaction, and keeps its LQBNKTR
 * row and the TRANJOU receipts in step. The public functions are thin: those that write hand a
 * *Within() function to postTogether(), so its updates form one unit. The remove and save paths
 * read the line and the bank row afresh instead of relying on what a window holds. They write the
 * line first and total the linked lines afterwards, so the stored AMOUNT comes from the rows
 * themselves. The bank row is found by the plain link, the journal lines by that link with the
 * company added.
 */
#include "DepositLines.h"

#include "banking/BankAccounts.h"
#include "banking/BankRows.h"
#include "data/BankingKeys.h"
#include "data/CompanyKeys.h"
#include "data/DebtorKeys.h"
#include "data/UnitOfWork.h"
#include "platform/db/RowAccess.h"

#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"
#include "platform/money/Money.h"

#include <cmath>

namespace payments {

using data::postTogether;
using db::selectRow;
using db::updateRow;

namespace {

const QString kJournal = QStringLiteral("LQACTTR");

// A missing or null field reads as empty text, so the isEmpty() tests below cover both cases.
QString str(const QVariantMap &row, const char *field) { return row.value(QLatin1String(field)).toString().trimmed(); }
double num(const QVariantMap &row, const char *field) { return row.value(QLatin1String(field)).toDouble(); }
// Going through double reads a number stored as integer, real or text alike: the text "1.0" gives
// 1, where a direct integer conversion would give 0. Row numbers stay exact up to 2^53.
qint64 whole(const QVariantMap &row, const char *field)
{
    return qint64(std::llround(row.value(QLatin1String(field)).toDouble()));
}

// The journal link alone finds a transaction's few lines (its tag); the company is only checked.
const QString kLinesWhere = QStringLiteral("A.BNKTRNLNK = :sLink AND +A.COYCODE = :sCoyCode");

// The company is bound as text on purpose. In SQLite the unary plus in kLinesWhere keeps an index
// on COYCODE from being used and also drops the column's type affinity, so a number would not
// match a company stored as text.
QVariantMap linesParams(int coyCode, const QString &bankTranLink)
{
    return {{QStringLiteral("sLink"), depositJournalLink(bankTranLink, coyCode)},
            {QStringLiteral("sCoyCode"), data::companyText(coyCode)}};
}

// The row number alone is not enough: the line must still carry this journal link and company. A
// stale number from a window whose line has since been moved therefore finds nothing, and another
// transaction's line is not touched.
std::optional<QVariantMap> readLine(const db::Database &db, int coyCode, qint64 recNo, const QString &journalLink)
{
    return selectRow(db, QStringLiteral("SELECT A.ROWID AS RECNO, A.* FROM LQACTTR A WHERE A.ROWID = :iRecNo AND ")
                             + kLinesWhere,
                     {{QStringLiteral("iRecNo"), recNo},
                      {QStringLiteral("sLink"), journalLink},
                      {QStringLiteral("sCoyCode"), data::companyText(coyCode)}});
}

std::optional<QVariantMap> readBankRow(const db::Database &db, int coyCode, const QString &bankTranLink)
{
    // Here the company is bound as a number, unlike in the journal queries; the unary plus means
    // SQLite does not convert between the two. If several rows share the link, the one with the
    // lowest ROWID is used.
    return selectRow(db, QStringLiteral("SELECT ROWID AS RECNO, * FROM LQBNKTR WHERE BNKTRNLNK = :sLink "
                                        "AND +COYCODE = :iCoyCode ORDER BY ROWID LIMIT 1"),
                     {{QStringLiteral("sLink"), bankTranLink.trimmed()}, {QStringLiteral("iCoyCode"), coyCode}});
}

double linesTotal(const db::Database &db, const QString &journalLink, int coyCode)
{
    // AMOUNT is held unsigned and TRANTYPE gives the direction: income of 100.00 and an expense of
    // 30.00 total 70.00. SQLite's TOTAL returns 0.0 rather than null over no rows. Rounding to
    // cents removes the drift of adding doubles.
    db::Query q(db, QStringLiteral("SELECT TOTAL(CASE WHEN A.TRANTYPE = 'E' THEN -A.AMOUNT ELSE A.AMOUNT END) AS TOTAL, "
                                   "COUNT(*) AS LINES FROM LQACTTR A WHERE ")
                        + kLinesWhere);
    q.bind(QStringLiteral("sLink"), journalLink);
    q.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    return q.open() && !q.isEmpty() ? money::roundCents(q.num(QStringLiteral("TOTAL"))) : 0.0;
}

// A total of zero can't answer this: income of 50.00 and an expense of 50.00 add up to 0.00 with
// two lines still linked.
bool hasLines(const db::Database &db, const QString &journalLink, int coyCode)
{
    return selectRow(db, QStringLiteral("SELECT 1 AS ONE FROM LQACTTR A WHERE ") + kLinesWhere + QStringLiteral(" LIMIT 1"),
                     {{QStringLiteral("sLink"), journalLink}, {QStringLiteral("sCoyCode"), data::companyText(coyCode)}})
        .has_value();
}

// The middle part of a ledger line's SRCHCODE (account code, number or invoice, company): the
// line's number, or the invoice number of a supplier payment.
QString searchCodeMiddle(const QVariantMap &line, int coyCode)
{
    QString code = str(line, "SRCHCODE");
    const QString head = str(line, "ACCTCODE") + QLatin1Char('-');
    const QString tail = QLatin1Char('-') + data::companyText(coyCode);
    // With account 4100 and company text 1, "4100-57-1" gives "57". The length test rejects
    // "4100-1", where the single hyphen would have to serve as the end of the head and the start
    // of the tail. A code of another shape gives an empty result, and callers then leave their
    // value as it is.
    if (!code.startsWith(head) || !code.endsWith(tail) || code.size() < head.size() + tail.size())
        return {};
    return code.mid(head.size(), code.size() - head.size() - tail.size());
}

// Takes one banked line out: a receipt's line goes back to its receipt's own number and the
// receipt to the undeposited ones; a ledger line goes back to the pool ("0" as its reference,
// a supplier payment its invoice number, which its charge is found by; a line that was never in
// a saved transaction its own number).
bool unbankLine(const db::Database &db, int coyCode, const QVariantMap &line, bool ownReference)
{
    // These values suit a plain ledger line. The branches below replace REF, and for a receipt
    // also SRCHCODE and TRANNUM, before the single update at the end.
    QVariantMap values{{QStringLiteral("BNKTRNLNK"), data::kUnbankedLink},
                       {QStringLiteral("BNKLINKNO"), data::kUnbankedLink},
                       {QStringLiteral("HASBNKACCT"), 0},
                       {QStringLiteral("BANKACCT"), QString()},
                       {QStringLiteral("TRANNUM"), 0},
                       {QStringLiteral("REF"), QStringLiteral("0")}};
    if (!str(line, "CLIENTCODE").isEmpty() || !str(line, "SUPPCODE").isEmpty()) {
        // A client or supplier code only makes a receipt possible. The line belongs to one when
        // its SRCHCODE equals the REF of a TRANJOU row of the same company.
        const auto receipt = selectRow(db, QStringLiteral("SELECT ROWID AS RECNO, REF, TRANNO FROM TRANJOU WHERE REF = :sRef "
                                                          "AND +COYCODE = :sCoyCode ORDER BY ROWID LIMIT 1"),
                                       {{QStringLiteral("sRef"), str(line, "SRCHCODE")},
                                        {QStringLiteral("sCoyCode"), data::companyText(coyCode)}});
        // No row together with an error means the lookup failed. Going on would treat a receipt's
        // line as a ledger line and leave the receipt marked as deposited. No row without an error
        // is the ordinary case of a line that has no receipt.
        if (!receipt && db.lastError().isSet())
            return false;
        if (receipt) {
            if (!updateRow(db, QStringLiteral("TRANJOU"), whole(*receipt, "RECNO"),
                           {{QStringLiteral("BNKTRNLNK"), data::kUnbankedLink},
                            {QStringLiteral("BANKLINK"), data::kUnbankedLink},
                            {QStringLiteral("DEPOSITED"), 0}}))
                return false;
            // A receipt without a positive TRANNO has its number worked out from its REF instead.
            qint64 number = whole(*receipt, "TRANNO");
            if (number <= 0)
                number = data::receiptNumberOfRef(str(*receipt, "REF"));
            values.insert(QStringLiteral("SRCHCODE"), str(*receipt, "REF"));
            values.insert(QStringLiteral("TRANNUM"), number);
            values.insert(QStringLiteral("REF"), data::keyNumber(number));
        }
    }
    // removeWithin() passes ownReference as false, so a plain ledger line keeps "0" and only a
    // supplier payment gets the middle of its search code back. returnWithin() passes true, which
    // restores it for every CSH line whose code can be split.
    const bool chargePayment = !str(line, "SUPPCODE").isEmpty();
    if (str(line, "REASON") == QLatin1String("CSH") && (chargePayment || ownReference))
        if (const QString own = searchCodeMiddle(line, coyCode); !own.isEmpty())
            values.insert(QStringLiteral("REF"), own);
    return updateRow(db, kJournal, whole(line, "RECNO"), values);
}

Outcome removeWithin(const db::Database &db, int coyCode, qint64 lineRecNo, const QString &bankTranLink, double *newTotal)
{
    const QString journalLink = depositJournalLink(bankTranLink, coyCode);
    const auto line = readLine(db, coyCode, lineRecNo, journalLink);
    if (!line)
        return Outcome::refused(QStringLiteral("This line is no longer in the transaction."), 1);
    if (!isDetailLine(*line))
        return Outcome::refused(ownLineText(), 1);
    const auto bank = readBankRow(db, coyCode, bankTranLink);
    // Tested on the stored row, since the transaction may have been reconciled after the window
    // was opened.
    if (bank && whole(*bank, "RECONCILED") != 0)
        return Outcome::refused(reconciledRemoveText(), 1);
    // The line has to be unlinked before the total is taken, or it would still be counted in it.
    if (!unbankLine(db, coyCode, *line, false))
        return Outcome::failed(db.lastError());

    const double total = linesTotal(db, journalLink, coyCode);
    // Without a bank row the line is still freed and the new total reported; there is just no
    // amount or balance to correct.
    if (bank) {
        // The transaction keeps the amount of the lines still in it, and the balance moves with it.
        const double before = num(*bank, "AMOUNT");
        QVariantMap values{{QStringLiteral("AMOUNT"), total}};
        if (!hasLines(db, journalLink, coyCode))
            values.insert(QStringLiteral("CSHACCDET"), 0);
        // Only a receipt's line takes its tax off the bank row, and only when that row carries tax
        // at all. A ledger line leaves GSTAMT alone.
        if (str(*line, "REASON") == QLatin1String("PAY") && money::cents(num(*bank, "GSTAMT")) != 0)
            values.insert(QStringLiteral("GSTAMT"), money::roundCents(num(*bank, "GSTAMT") - num(*line, "GSTAMT")));
        if (!updateRow(db, QStringLiteral("LQBNKTR"), whole(*bank, "RECNO"), values))
            return Outcome::failed(db.lastError());
        QString error;
        // The balance moves by the difference from the stored amount, not by the line's amount.
        // Taking a 50.00 income line out of 150.00 gives -50.00; taking a 30.00 expense out of
        // 70.00 raises the total to 100.00 and gives +30.00.
        const double change = money::roundCents(total - before);
        if (money::cents(change) != 0 && !banking::moveBalance(db, str(*bank, "BANKLINK"), change, &error))
            return Outcome::refused(error);
    }
    // Written only on success, so a refused or failed removal leaves the caller's value as it was.
    if (newTotal)
        *newTotal = total;
    return Outcome::done();
}

// Takes the full journal link, company included, where the other functions build it from the plain
// one. It does not touch LQBNKTR, as the transaction was not saved. Row numbers no longer under
// the link are skipped without an error.
Outcome returnWithin(const db::Database &db, int coyCode, const QString &journalLink, const QList<qint64> &lineRecNos,
                     const QList<qint64> &receiptRecNos)
{
    // Lines go first because unbankLine() also frees the receipt behind a line. Such a receipt no
    // longer carries the link when the second loop looks for it, so that loop updates only those
    // still left.
    for (qint64 recNo : lineRecNos)
        if (const auto line = readLine(db, coyCode, recNo, journalLink); line && !unbankLine(db, coyCode, *line, true))
            return Outcome::failed(db.lastError());
    // A deposited receipt whose line was missing is freed on its own.
    for (qint64 recNo : receiptRecNos) {
        const auto receipt = selectRow(db, QStringLiteral("SELECT ROWID AS RECNO FROM TRANJOU WHERE ROWID = :iRecNo "
                                                          "AND COYCODE = :sCoyCode AND BNKTRNLNK = :sLink"),
                                       {{QStringLiteral("iRecNo"), recNo},
                                        {QStringLiteral("sCoyCode"), data::companyText(coyCode)},
                                        {QStringLiteral("sLink"), journalLink}});
        if (receipt
            && !updateRow(db, QStringLiteral("TRANJOU"), recNo,
                          {{QStringLiteral("BNKTRNLNK"), data::kUnbankedLink},
                           {QStringLiteral("BANKLINK"), data::kUnbankedLink},
                           {QStringLiteral("DEPOSITED"), 0}}))
            return Outcome::failed(db.lastError());
    }
    return Outcome::done();
}

Outcome saveLineWithin(const db::Database &db, int coyCode, qint64 lineRecNo, const QString &bankTranLink,
                       bool reconciled, bool gstEnabled, const DepositLineInput &in, bool *amountChanged)
{
    const QString journalLink = depositJournalLink(bankTranLink, coyCode);
    const auto line = readLine(db, coyCode, lineRecNo, journalLink);
    if (!line)
        return Outcome::refused(QStringLiteral("This line is no longer in the transaction."), 1);
    if (!isDetailLine(*line))
        return Outcome::refused(ownLineText(), 1);
    const auto bank = readBankRow(db, coyCode, bankTranLink);
    // The transaction counts as reconciled when either the caller or the stored row says so, so an
    // outdated flag in the window cannot unlock the amounts.
    const DepositLineLocks locks = depositLineLocks(*line, reconciled || (bank && whole(*bank, "RECONCILED") != 0),
                                                    data::readCompanyGst(db, coyCode).basis);

    // Locked fields are read from the stored line and what was typed is ignored; the checks that
    // follow then run on the value that will actually stand.
    const double amount = locks.amounts ? num(*line, "AMOUNT") : money::roundCents(in.amount);
    // Compared in cents after rounding, so 0.004 counts as zero and is refused. Negative amounts
    // are refused too, because the direction comes from TRANTYPE and a minus sign would turn the
    // line round in linesTotal().
    if (money::cents(amount) <= 0)
        return Outcome::refused(amountRequiredText(), 1);
    if (!money::fitsTheBooks(amount) || !money::fitsTheBooks(in.tax))
        return Outcome::refused(money::tooLargeText());
    const auto account = data::findLedgerAccount(db, coyCode, locks.account ? str(*line, "ACCTCODE") : in.acctCode);
    if (!account)
        return Outcome::refused(accountMissingText(), 1);
    const QDate date = locks.date ? line->value(QStringLiteral("TRANDATE")).toDate() : in.date;
    if (!date.isValid())
        return Outcome::refused(QStringLiteral("Please enter the date of the transaction."));

    const QString linkCode = data::journalLinkCode(*account, coyCode);
    const QString acctCode = account->acctCode.trimmed();
    // Link code, branch, full code and transaction type all follow from the account, so they are
    // written together with it; changing ACCTCODE alone would leave them describing the old
    // account.
    QVariantMap values{{QStringLiteral("LINKCODE"), linkCode},
                       {QStringLiteral("BRANCH"), data::journalBranch(*account, coyCode)},
                       {QStringLiteral("ACCTCODE"), acctCode},
                       {QStringLiteral("FULLCODE"), data::accountFullCode(linkCode, acctCode)},
                       {QStringLiteral("TRANDATE"), date},
                       {QStringLiteral("DESC"), in.narrative},
                       {QStringLiteral("GSTTYPE"), QStringLiteral("N")},
                       {QStringLiteral("TRANTYPE"), data::journalTranType(account->typeCode)}};
    // With the amounts locked these four fields stay out of the update, so the stored amount and
    // tax remain untouched.
    if (!locks.amounts) {
        const bool gstWorked = gstEnabled && data::departmentChargesGst(db, account->linkCode);
        const LineGst tax = lineGst(in.tax, in.zeroRated, gstWorked, account->gstApplies);
        values.insert(QStringLiteral("ZERORATED"), in.zeroRated ? 1 : 0);
        values.insert(QStringLiteral("AMOUNT"), amount);
        values.insert(QStringLiteral("GSTAMT"), tax.gstAmt);
        values.insert(QStringLiteral("HASGST"), tax.hasGst ? 1 : 0);
    }
    // Compared by cents, so a difference in the far decimals of a double does not count as a
    // change.
    const bool changed = !money::sameCents(amount, num(*line, "AMOUNT"));
    // The business share follows the amount and the account.
    if (changed || acctCode != str(*line, "ACCTCODE"))
        values.insert(QStringLiteral("BUSAMT"), data::businessShare(*account, amount, data::PrivateShareRule::BusinessPercent));
    // A ledger line keeps its search code on its account: account, number or invoice, company.
    if (str(*line, "REASON") == QLatin1String("CSH") && acctCode != str(*line, "ACCTCODE")) {
        // The old code is split with the old account, which *line still holds. Moving a line from
        // 4100 to 4200 turns "4100-57-1" into "4200-57-1". A code that can't be split is left
        // alone.
        const QString middle = searchCodeMiddle(*line, coyCode);
        if (!middle.isEmpty())
            values.insert(QStringLiteral("SRCHCODE"), data::joinKey({acctCode, middle, data::companyText(coyCode)}));
    }
    if (!updateRow(db, kJournal, lineRecNo, values))
        return Outcome::failed(db.lastError(), lineNotSavedText());

    // A new account can turn income into expense with the amount unchanged. A 50.00 line then
    // swings the total by 100.00, so the bank row must follow even when `changed` is false.
    const bool senseChanged = data::journalTranType(account->typeCode) != str(*line, "TRANTYPE");
    if (bank && (changed || senseChanged) && whole(*bank, "RECONCILED") == 0) {
        // Taken after the line's update so that the new amount and type are counted.
        const double total = linesTotal(db, journalLink, coyCode);
        const double change = money::roundCents(total - num(*bank, "AMOUNT"));
        if (!updateRow(db, QStringLiteral("LQBNKTR"), whole(*bank, "RECNO"), {{QStringLiteral("AMOUNT"), total}}))
            return Outcome::failed(db.lastError(), lineNotSavedText());
        QString error;
        if (money::cents(change) != 0 && !banking::moveBalance(db, str(*bank, "BANKLINK"), change, &error))
            return Outcome::refused(error);
    }
    if (amountChanged)
        *amountChanged = changed;
    return Outcome::done(lineRecNo);
}

}  // namespace

// For "ANZ-01-123-12" and company text 1 the link is "ANZ-01-123-12-1". Lines are stored under
// this form, so a query on LQACTTR with the plain link finds nothing.
QString depositJournalLink(const QString &bankTranLink, int coyCode)
{
    return data::joinKey({bankTranLink, data::companyText(coyCode)});
}

void readDepositLines(db::PagedQuery &list, int coyCode, const QString &bankTranLink)
{
    // The list is closed and its old bindings cleared first, so the same object can be loaded
    // again for another transaction. Ordering by ROWID keeps positions steady over a refresh,
    // which the deposit details window relies on to put its cursor back.
    list.close();
    list.setSql(QStringLiteral("A.ROWID AS RECNO, A.*"), QStringLiteral("LQACTTR A WHERE ") + kLinesWhere,
                QStringLiteral("A.ROWID"));
    list.clearBindings();
    const QVariantMap params = linesParams(coyCode, bankTranLink);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        list.bind(it.key(), it.value());
    list.open();
}

double depositLinesTotal(const db::Database &db, int coyCode, const QString &bankTranLink)
{
    return linesTotal(db, depositJournalLink(bankTranLink, coyCode), coyCode);
}

std::optional<QVariantMap> readDepositLine(const db::Database &db, int coyCode, qint64 lineRecNo,
                                           const QString &bankTranLink)
{
    return readLine(db, coyCode, lineRecNo, depositJournalLink(bankTranLink, coyCode));
}

bool depositHasLines(const db::Database &db, int coyCode, const QString &bankTranLink)
{
    return hasLines(db, depositJournalLink(bankTranLink, coyCode), coyCode);
}

qint64 findDepositRow(const db::Database &db, int coyCode, const QString &bankTranLink)
{
    const auto row = readBankRow(db, coyCode, bankTranLink);
    return row ? whole(*row, "RECNO") : 0;
}

// Needs only REASON in the map. A line without one counts as the transaction's own, so it can be
// neither removed nor edited here.
bool isDetailLine(const QVariantMap &line)
{
    const QString reason = str(line, "REASON");
    return reason == QLatin1String("CSH") || reason == QLatin1String("PAY");
}

Outcome removeDepositLine(const db::Database &db, int coyCode, qint64 lineRecNo, const QString &bankTranLink,
                          double *newTotal)
{
    return postTogether(db, [&] { return removeWithin(db, coyCode, lineRecNo, bankTranLink, newTotal); });
}

Outcome returnUnsavedDeposit(const db::Database &db, int coyCode, const QString &journalLink,
                             const QList<qint64> &lineRecNos, const QList<qint64> &receiptRecNos)
{
    return postTogether(db, [&] { return returnWithin(db, coyCode, journalLink, lineRecNos, receiptRecNos); });
}

// For a ledger line outside any GST return, reconciling locks only the amounts. saveLineWithin()
// works the locks out again from the stored line, so input for a locked field is dropped, not
// reported as an error.
DepositLineLocks depositLineLocks(const QVariantMap &line, bool reconciled, const QString &gstBasis)
{
    DepositLineLocks locks;
    const bool settled = lineInGstReturn(line, gstBasis);
    const bool receipt = str(line, "REASON") == QLatin1String("PAY");
    locks.account = receipt;
    locks.date = settled || receipt;
    locks.amounts = reconciled || settled || receipt;
    return locks;
}

Outcome saveDepositLine(const db::Database &db, int coyCode, qint64 lineRecNo, const QString &bankTranLink,
                        bool reconciled, bool gstEnabled, const DepositLineInput &input, bool *amountChanged)
{
    // The checks run inside the unit as well, so the line and bank row they read are the ones the
    // updates then change.
    return postTogether(db, [&] {
        return saveLineWithin(db, coyCode, lineRecNo, bankTranLink, reconciled, gstEnabled, input, amountChanged);
    });
}

QString ownLineText()
{
    return QStringLiteral("This is the bank transaction's own entry: change it in the bank transaction.");
}

QString reconciledRemoveText() { return QStringLiteral("Cannot remove details of a reconciled transaction."); }

}  // namespace payments
