/*
 * Checks, saves, changes and deletes bank transactions in LQBNKTR and keeps the account balance,
 * the entry's own cash-journal line in LQACTTR and the other row of a transfer in step with them.
 * plan() decides everything before a save writes: whether the entry is refused, which rows it
 * touches and by how much the balances move. checkBankEntry runs it to give the refusal and the
 * questions for the user; postBankEntry runs it again inside its transaction and then writes from
 * the result. Each writing function here returns before its commit when a step fails, so the rows
 * and balances change together or not at all.
 */
#include "BankEntry.h"

#include "BankAccounts.h"
#include "BankRows.h"

#include "data/BankingKeys.h"
#include "data/CashJournal.h"
#include "data/CompanyKeys.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"

#include <cmath>

namespace banking {

namespace {

const QString kTypeMismatch = QStringLiteral("The purpose account's type does not match the transaction type.");
const QString kDuplicate = QStringLiteral("A transaction of this amount and date already exists...save anyway?");
const QString kNoAccount = QStringLiteral("Cannot find this bank account!");
const QString kNoPurpose = QStringLiteral("Cannot find this cash account!");
const QString kPurposeNeeded = QStringLiteral("Enter the purpose account of this transaction.");
const QString kNoAmount = QStringLiteral("Amount must be greater than 0!");
const QString kNoDestination = QStringLiteral("Cannot find the bank account to transfer to!");
const QString kSameAccount = QStringLiteral("A transfer needs two different bank accounts.");
const QString kNotFound = QStringLiteral("Cannot find this bank transaction.");
const QString kPayment = QStringLiteral("This transaction belongs to a payment: change it in the payment window.");
const QString kSettled = QStringLiteral("This transaction is included in a G.S.T. return and cannot be changed.");
const QString kReconciledDelete = QStringLiteral("A reconciled transaction cannot be deleted.");
// deleteBankEntry compares against this text to recognise the one refusal it may waive, so
// deleteRefusal must return exactly this constant.
const QString kMadeOfLinesDelete =
    QStringLiteral("This transaction is made up of details: take them out with \"Details\" first.");

bool sameAmount(double a, double b) { return money::sameCents(a, b); }

QString numberInUseText(qint64 refNo)
{
    return QStringLiteral("Reference number ") + data::keyNumber(refNo)
           + QStringLiteral(" is already used in this account. Cancel and add the transaction again for a new number.");
}

// What a save has to know besides the entry: the account, the row it changes and the
// resulting amount and balance change.
struct Plan {
    // Empty when the entry may be saved. When it is set, plan() stopped at that point and the
    // fields below may be unfilled, so test it before using them.
    QString refusal;
    BankAccount account;
    // Empty for a new entry. Its amount and reconciled flag are the state before the save, from
    // which the balance changes are worked out.
    std::optional<BankRow> former;
    // Empty when the entry names no purpose account; writeOwnLine then keeps no journal line for
    // it.
    std::optional<data::LedgerAccount> purpose;
    std::optional<BankAccount> destination;  // a new transfer's other account
    std::optional<BankRow> partner;          // a saved transfer's other row
    double amount = 0.0;                     // signed, as the row will store it
    double balanceChange = 0.0;              // of this account
    double partnerChange = 0.0;              // of the other account of a transfer
};

// `account`: the entry's account as the caller read it.
Plan plan(const db::Database &db, const BankEntry &e, const std::optional<BankAccount> &account)
{
    // Works through the refusals in order and returns at the first one, so the user sees one
    // reason at a time. It only reads; the callers do the writing. Later steps rely on the earlier
    // ones: the amounts are worked out from a former row that is known to exist and may be
    // changed.
    Plan p;
    if (!account) {
        p.refusal = kNoAccount;
        return p;
    }
    p.account = *account;

    // A reference number belongs to one row of the account: a payment may have been given the
    // number since this entry took it (typed on another desktop), and a second row with it would
    // be taken for the payment's own.
    if (e.recNo <= 0 && refNoInUse(db, p.account, e.refNo)) {
        p.refusal = numberInUseText(e.refNo);
        return p;
    }

    if (e.recNo > 0) {
        p.former = findBankRow(db, e.recNo);
        if (!p.former) {
            p.refusal = kNotFound;
            return p;
        }
        if (const QString why = editRefusal(db, e.recNo); !why.isEmpty()) {
            p.refusal = why;
            return p;
        }
    }

    const bool transfer = e.type == EntryType::Transfer;
    if (!money::fitsTheBooks(e.amount) || (e.gstAmount && !money::fitsTheBooks(*e.gstAmount))) {
        p.refusal = money::tooLargeText();
        return p;
    }
    // Zero is accepted for an entry made of lines, and for a reconciled row, whose entered amount
    // is not used anyway.
    if (!e.madeOfLines && money::cents(e.amount) == 0 && !(p.former && p.former->reconciled)) {
        p.refusal = kNoAmount;
        return p;
    }

    if (!e.purpose.trimmed().isEmpty()) {
        // A purpose that was entered but not found is refused for every type, even for transfers
        // and entries made of lines, which may leave it blank.
        p.purpose = data::findLedgerAccount(db, e.coyCode, e.purpose);
        if (!p.purpose) {
            p.refusal = kNoPurpose;
            return p;
        }
    }
    if (!e.madeOfLines && !transfer) {
        if (!p.purpose) {
            p.refusal = kPurposeNeeded;
            return p;
        }
        // A deposit or interest needs an account of type INC, a withdrawal or fees one of type
        // EXP. Transfers and entries made of lines skip this test.
        if (p.purpose->typeCode.trimmed().compare(purposeTypeFor(e.type), Qt::CaseInsensitive) != 0) {
            p.refusal = kTypeMismatch;
            return p;
        }
    }

    // A reconciled row keeps its amount; only what is not on the statement changes.
    p.amount = money::roundCents(e.amount);
    if (p.former && p.former->reconciled)
        p.amount = p.former->amount;
    // Only the difference from the stored row reaches the balance. A new withdrawal of 100.00
    // gives -100.00; changing it to 150.00 gives -150.00 - (-100.00) = -50.00. For a reconciled
    // row the result is 0.
    p.balanceChange = money::roundCents(p.amount - (p.former ? p.former->amount : 0.0));

    if (transfer) {
        if (p.former) {
            p.partner = findTransferPartner(db, *p.former);
            // The other row mirrors this one with the opposite sign. When a transfer goes from
            // -100.00 to -150.00 and the partner holds 100.00, the partner's change is 150.00 -
            // 100.00 = 50.00. A reconciled partner keeps its amount, so its account does not move.
            if (p.partner && !p.partner->reconciled)
                p.partnerChange = money::roundCents(-p.amount - p.partner->amount);
        } else {
            p.destination = findBankAccount(db, e.coyCode, e.destAcctNo);
            // The destination must belong to the same company, and its bank code must match too
            // when the entry gives one. It is looked up only for a new transfer; a saved one keeps
            // its partner row.
            if (!p.destination
                || (!e.destBankCode.trimmed().isEmpty()
                    && p.destination->bankCode.trimmed() != e.destBankCode.trimmed())) {
                p.refusal = kNoDestination;
                return p;
            }
            if (p.destination->bankLink.trimmed() == p.account.bankLink.trimmed()) {
                p.refusal = kSameAccount;
                return p;
            }
            // The whole amount moves, since the other account has no row for this transfer yet.
            p.partnerChange = -p.amount;
        }
    }
    return p;
}

bool isDuplicate(const db::Database &db, const BankEntry &e, double amount)
{
    db::Table t(db, QStringLiteral("LQBNKTR"));
    t.setIndexName(QStringLiteral("BANKDATE"));
    // The range is one account on one day, and the filter leaves out the entry's own row, which
    // would otherwise match itself when it is saved again without a change.
    t.setRange(QVariantList{e.bankLink.trimmed(), e.date});
    t.setFilter(QStringLiteral("rowid <> ?"), {e.recNo});
    // A table that does not open only means that the question is not asked; the save itself does
    // not depend on this check.
    if (!t.open())
        return false;
    for (t.first(); !t.eof(); t.next())
        if (sameAmount(t.num(QStringLiteral("AMOUNT")), amount))
            return true;
    return false;
}

// The fields of the bank row that every save writes.
void writeBankRow(db::Table &t, const BankEntry &e, const Plan &p, const QString &linkCode, int branch)
{
    const BankAccount &a = p.account;
    // A reconciled row keeps its stored bank code, account number and amount. The journal line is
    // later built from the saved row for the same reason.
    const bool keepsBank = p.former && p.former->reconciled;
    t.setValue(QStringLiteral("BANKLINK"), a.bankLink);
    if (!keepsBank) {
        t.setValue(QStringLiteral("BANKCODE"), a.bankCode);
        t.setValue(QStringLiteral("BANKACCT"), a.acctNo);
        t.setValue(QStringLiteral("AMOUNT"), p.amount);
    }
    t.setValue(QStringLiteral("FULLLINK"), data::bankFullLink(a.bankCode, a.acctNo, linkCode));
    // Without a purpose account, FULLCODE and PURPOSE are written empty, which also clears what an
    // earlier save left there.
    t.setValue(QStringLiteral("FULLCODE"),
               p.purpose ? data::accountFullCode(linkCode, p.purpose->acctCode) : QString());
    t.setValue(QStringLiteral("LINKCODE"), linkCode);
    t.setValue(QStringLiteral("COYCODE"), e.coyCode);
    t.setValue(QStringLiteral("BRANCH"), branch);
    t.setValue(QStringLiteral("TRANDATE"), e.date);
    t.setValue(QStringLiteral("TRANTYPE"), bankTranType(e.type));
    t.setValue(QStringLiteral("PURPOSE"), p.purpose ? p.purpose->acctCode : QString());
    t.setValue(QStringLiteral("SOURCE"), e.type == EntryType::Transfer ? QStringLiteral("TRNFR") : e.source);
    t.setValue(QStringLiteral("REASON"), e.narrative);
    t.setValue(QStringLiteral("TRANNUM"), e.refNo);
    t.setValue(QStringLiteral("BNKTRNLNK"), data::bankTranLink(a.bankCode, a.acctNo, e.refNo));
    t.setValue(QStringLiteral("CSHACCDET"), e.madeOfLines ? 1 : 0);
    // Without a G.S.T. amount in the entry, the field is left as it is rather than set to 0.
    if (e.gstAmount)
        t.setValue(QStringLiteral("GSTAMT"), money::roundCents(*e.gstAmount));
    // The flags start at 0 for a new row only; writing them on a change would undo a
    // reconciliation.
    if (!p.former) {
        t.setValue(QStringLiteral("CONFIRMED"), 0);
        t.setValue(QStringLiteral("RECONCILED"), 0);
    }
}

// The entry's own cash-journal line: rewritten when it has one, inserted when not; deleted
// when the entry no longer has a purpose account.
bool writeOwnLine(const db::Database &db, const BankEntry &e, const Plan &p, const BankRow &saved, QString &error)
{
    db::Table journal(db, QStringLiteral("LQACTTR"));
    bool found = false;
    if (p.former) {
        // Searches with the row as it was before this save, because the line still carries the
        // former values. No line found is normal, for instance when the entry had no purpose
        // before; an error of the table is a failure.
        found = findOwnJournalLine(journal, *p.former);
        if (!found && journal.lastError().isSet()) {
            error = failureText(journal.lastError());
            return false;
        }
    }
    if (!p.purpose) {
        if (found && !journal.remove()) {
            error = failureText(QStringLiteral("Unable to delete the ledger line."), journal.lastError());
            return false;
        }
        return true;
    }
    // For a new entry no search has run, so the table may still be closed here.
    if (!journal.isOpen() && !journal.open()) {
        error = failureText(journal.lastError());
        return false;
    }
    if (found) {
        if (!journal.edit()) {
            error = failureText(QStringLiteral("Unable to change the ledger line."), journal.lastError());
            return false;
        }
    } else {
        journal.insert();
    }
    const data::CompanyGst gst = e.companyGst ? *e.companyGst : data::readCompanyGst(db, e.coyCode);
    // The values come from the amount the bank row now holds, not from the entry, so a reconciled
    // row's line keeps matching its bank row.
    const data::CashJournalValues values = data::cashJournalValues(
        *p.purpose, e.coyCode, gst, data::departmentChargesGst(db, p.purpose->linkCode), saved.amount,
        data::PrivateShareRule::BusinessPercent);
    values.applyTo(journal);
    const BankAccount &a = p.account;
    journal.setValue(QStringLiteral("SRCHCODE"), data::bankEntrySearchCode(values.linkCode, values.acctCode, e.refNo));
    journal.setValue(QStringLiteral("TRANNUM"), e.refNo);
    journal.setValue(QStringLiteral("TRANDATE"), e.date);
    BankAccount bankedIn = a;  // a reconciled row keeps the bank code and account it has
    bankedIn.bankCode = saved.bankCode;
    bankedIn.acctNo = saved.bankAcct;
    setBankedIn(journal, bankedIn, e.refNo, e.coyCode);
    journal.setValue(QStringLiteral("LINENO"), 0);
    journal.setValue(QStringLiteral("REASON"), journalReason(e.type));
    const QString source = e.type == EntryType::Transfer ? QStringLiteral("TRNFR") : e.source.trimmed();
    // Source "Misc" and narrative "Rent" give "Misc-Rent"; a transfer starts with "TRNFR" whatever
    // source the entry names.
    journal.setValue(QStringLiteral("DESC"), source + QLatin1Char('-') + e.narrative.trimmed());
    return postOrCancel(journal, QStringLiteral("Unable to save the ledger line"), error);
}

// The other account's row of a transfer: inserted with its own next reference number, or
// following the saved row's date, narrative and amount.
bool writePartner(const db::Database &db, const BankEntry &e, const Plan &p, const BankRow &saved, QString &error)
{
    db::Table t(db, QStringLiteral("LQBNKTR"));
    if (!t.open()) {
        error = failureText(t.lastError());
        return false;
    }
    // This branch changes the row only. The partner's balance is moved afterwards by
    // postBankEntry, whereas the branch for a new transfer below moves the destination's balance
    // itself.
    if (p.partner) {
        if (!t.gotoRecNo(p.partner->recNo) || !t.edit()) {
            error = QStringLiteral("Unable to change the transfer's other transaction.");
            return false;
        }
        // A reconciled partner still follows the date and narrative but keeps its amount, in line
        // with the zero partnerChange from plan().
        if (!p.partner->reconciled)
            t.setValue(QStringLiteral("AMOUNT"), -saved.amount);
        t.setValue(QStringLiteral("TRANDATE"), e.date);
        t.setValue(QStringLiteral("REASON"), e.narrative);
        return postOrCancel(t, QStringLiteral("Unable to save the transfer's other transaction"), error);
    }
    // A saved transfer whose other row was not found has nothing to bring into step, and that does
    // not stop the save.
    if (!p.destination)
        return true;
    const BankAccount &d = *p.destination;
    // The number is taken inside the save: a transfer that fails leaves the counter as it was.
    const auto refNo = takeNextRefNo(db, d.bankLink, &error);
    if (!refNo)
        return false;
    insertBankRow(t, d, e.coyCode, d.deptLinkCode(), d.deptBranch(), *refNo);
    t.setValue(QStringLiteral("TRANDATE"), e.date);
    t.setValue(QStringLiteral("TRANTYPE"), bankTranType(EntryType::Transfer));
    // The saved row holds the money going out, so the destination gets the opposite sign: -100.00
    // here becomes 100.00 there.
    t.setValue(QStringLiteral("AMOUNT"), -saved.amount);
    t.setValue(QStringLiteral("SOURCE"), QStringLiteral("TRNFR"));
    t.setValue(QStringLiteral("REASON"), e.narrative);
    t.setValue(QStringLiteral("SOURCEBANK"), saved.bankCode);
    t.setValue(QStringLiteral("SOURCEACCT"), saved.bankAcct);
    t.setValue(QStringLiteral("DESTBANK"), d.bankCode);
    t.setValue(QStringLiteral("DESTACCT"), d.acctNo);
    // Both rows of the transfer carry the same TRANREF, made from the first account and its
    // reference number.
    t.setValue(QStringLiteral("TRANREF"), saved.tranRef);
    if (!postOrCancel(t, QStringLiteral("Unable to save the transfer into ") + d.label(), error))
        return false;
    // Uses the change from plan(), which for a new transfer equals the amount just written to the
    // destination's row.
    return moveBalance(db, d.bankLink, p.partnerChange, &error);
}

}  // namespace

QString bankTranType(EntryType type)
{
    // There is no default case, so a compiler that checks switches over enums can point out a type
    // added later; the return below covers a value outside the enum.
    switch (type) {
    case EntryType::Deposit: return QStringLiteral("DEP");
    case EntryType::Withdrawal: return QStringLiteral("WD");
    case EntryType::Transfer: return QStringLiteral("TR");
    case EntryType::Interest: return QStringLiteral("INT");
    case EntryType::Fees: return QStringLiteral("FEES");
    }
    return {};
}

QString journalReason(EntryType type)
{
    // The journal writes a transfer as "TRAN" where the bank row has "TR"; the other types share
    // one code.
    return type == EntryType::Transfer ? QStringLiteral("TRAN") : bankTranType(type);
}

std::optional<EntryType> entryTypeOf(const QString &tranType)
{
    // Searches through bankTranType, so the codes are written down in one place only. Blanks
    // around the code are ignored; a code that no type has gives nothing.
    for (EntryType t : {EntryType::Deposit, EntryType::Withdrawal, EntryType::Transfer, EntryType::Interest,
                        EntryType::Fees})
        if (bankTranType(t) == tranType.trimmed())
            return t;
    return std::nullopt;
}

QString purposeTypeFor(EntryType type)
{
    switch (type) {
    case EntryType::Deposit:
    case EntryType::Interest: return QStringLiteral("INC");
    case EntryType::Withdrawal:
    case EntryType::Fees: return QStringLiteral("EXP");
    case EntryType::Transfer: return {};
    }
    return {};
}

bool isMoneyIn(EntryType type) { return type == EntryType::Deposit || type == EntryType::Interest; }

double signedAmount(EntryType type, double amount)
{
    // The sign of the input does not matter: fees of 12.50 or of -12.50 both give -12.50, and a
    // deposit gives 12.50 either way.
    const double a = std::fabs(amount);
    return isMoneyIn(type) ? a : -a;
}

QString defaultSource(EntryType type)
{
    switch (type) {
    case EntryType::Deposit:
    case EntryType::Withdrawal: return QStringLiteral("Misc");
    case EntryType::Transfer: return QStringLiteral("TRNFR");
    case EntryType::Interest: return QStringLiteral("INT");
    case EntryType::Fees: return QStringLiteral("FEES");
    }
    return {};
}

EntryCheck checkBankEntry(const db::Database &db, const BankEntry &e)
{
    EntryCheck check;
    // The questions are asked only of an entry that plan() accepts. postBankEntry checks the
    // refusals again but never asks, so the caller has to put these questions to the user before
    // posting.
    const Plan p = plan(db, e, findBankAccountByLink(db, e.bankLink));
    if (!p.refusal.isEmpty()) {
        check.refusal = p.refusal;
        return check;
    }
    if (isDuplicate(db, e, p.amount))
        check.questions << kDuplicate;
    // An entry that leaves the balance alone or raises it asks nothing about overdraft, even when
    // the account is already below its limit.
    if (money::cents(p.balanceChange) < 0) {
        const QString q = overdraftQuestion(p.account, p.account.currBal + p.balanceChange);
        if (!q.isEmpty())
            check.questions << q;
    }
    return check;
}

PostResult postBankEntry(const db::Database &db, const BankEntry &e)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return postFailed(tx.lastError());
    // The account's row is read once: the checks use it, and the balance moves through it.
    db::Table accountRow(db, QStringLiteral("LQBNKACT"));
    // Planned inside the transaction, so the refusals are judged on the data the save works with
    // and not on what an earlier check saw.
    const Plan p = plan(db, e, openAccountRow(accountRow, e.bankLink));
    if (!p.refusal.isEmpty())
        return postFailed(p.refusal);
    // Taken for editing before anything is written, so that its balance is posted from the row
    // as read here.
    const bool movesBalance = money::cents(p.balanceChange) != 0;
    if (movesBalance && !accountRow.edit())
        return postFailed(failureText(accountRow.lastError()));

    // The row's department is the purpose account's; without one, the bank account's.
    const QString linkCode = p.purpose ? data::journalLinkCode(*p.purpose, e.coyCode) : p.account.deptLinkCode();
    const int branch = p.purpose ? data::journalBranch(*p.purpose, e.coyCode) : p.account.deptBranch();

    db::Table t(db, QStringLiteral("LQBNKTR"));
    if (!t.open())
        return postFailed(t.lastError());
    if (p.former) {
        if (!t.gotoRecNo(p.former->recNo) || !t.edit())
            return postFailed(failureText(QStringLiteral("Unable to change the bank transaction."), t.lastError()));
    } else {
        t.insert();
        if (e.type == EntryType::Transfer) {
            t.setValue(QStringLiteral("SOURCEBANK"), p.account.bankCode);
            t.setValue(QStringLiteral("SOURCEACCT"), p.account.acctNo);
            // The destination is set here, because plan() refuses a new transfer without one.
            t.setValue(QStringLiteral("DESTBANK"), p.destination->bankCode);
            t.setValue(QStringLiteral("DESTACCT"), p.destination->acctNo);
            t.setValue(QStringLiteral("TRANREF"),
                       data::bankTranLink(p.account.bankCode, p.account.acctNo, e.refNo));
        }
    }
    writeBankRow(t, e, p, linkCode, branch);
    QString error;
    if (!postOrCancel(t, QStringLiteral("Unable to save the bank transaction"), error))
        return postFailed(error);
    // Read back after the post, so that the record number of a new row is known and the steps
    // below use what was stored, including the bank fields a reconciled row kept.
    const BankRow saved = readBankRow(t);

    if (movesBalance && !moveBalance(accountRow, p.balanceChange, &error))
        return postFailed(error);
    // An entry made of lines gets no journal line of its own here.
    if (!e.madeOfLines && !writeOwnLine(db, e, p, saved, error))
        return postFailed(error);
    if (e.type == EntryType::Transfer) {
        if (!writePartner(db, e, p, saved, error))
            return postFailed(error);
        // Only a saved transfer has a partner; for a new one writePartner has already moved the
        // destination's balance, so it is not moved twice.
        if (p.partner && money::cents(p.partnerChange) != 0
            && !moveBalance(db, p.partner->bankLink, p.partnerChange, &error))
            return postFailed(error);
    }
    if (!tx.commit())
        return postFailed(tx.lastError());
    return postDone(saved.recNo);
}

// Says why a row may not be changed, or gives an empty text. Being reconciled is no reason here:
// plan() lets such a row through and holds its amount.
QString editRefusal(const db::Database &db, qint64 recNo)
{
    const auto row = findBankRow(db, recNo);
    if (!row)
        return kNotFound;
    if (row->isPayment())
        return kPayment;
    if (ownLineIsSettled(db, *row))
        return kSettled;
    return {};
}

QString deleteRefusal(const db::Database &db, qint64 recNo)
{
    const auto row = findBankRow(db, recNo);
    if (!row)
        return kNotFound;
    if (row->isPayment())
        return kPayment;
    // Stricter than a change: a reconciled row may be edited within limits but not removed.
    if (row->reconciled)
        return kReconciledDelete;
    if (ownLineIsSettled(db, *row))
        return kSettled;
    if (row->cshAccDet)
        return kMadeOfLinesDelete;
    // Deleting a transfer removes both rows, so a reconciled row on the other side blocks it as
    // well.
    if (const auto partner = findTransferPartner(db, *row); partner && partner->reconciled)
        return kReconciledDelete;
    return {};
}

namespace {

bool removeRowAndLine(const db::Database &db, const BankRow &row, QString &error)
{
    db::Table journal(db, QStringLiteral("LQACTTR"));
    // The journal line goes first, while the bank row it is found from still exists. A row without
    // such a line passes straight on.
    if (findOwnJournalLine(journal, row) && !journal.remove()) {
        error = failureText(QStringLiteral("Unable to delete the ledger line."), journal.lastError());
        return false;
    }
    db::Table t(db, QStringLiteral("LQBNKTR"));
    if (!t.open() || !t.gotoRecNo(row.recNo) || !t.remove()) {
        error = failureText(QStringLiteral("Unable to delete the bank transaction."), t.lastError());
        return false;
    }
    // Takes the row's effect back out of the balance: deleting a deposit of 80.00 moves it by
    // -80.00, deleting a withdrawal of -80.00 by 80.00.
    if (money::cents(row.amount) != 0 && !moveBalance(db, row.bankLink, -row.amount, &error))
        return false;
    return true;
}

}  // namespace

PostResult deleteBankEntry(const db::Database &db, qint64 recNo, bool madeOfLinesToo)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return postFailed(tx.lastError());
    const auto row = findBankRow(db, recNo);
    if (!row)
        return postFailed(kNotFound);
    QString why = deleteRefusal(db, recNo);
    // Lifts only the refusal for entries made of lines. deleteRefusal tests for payments,
    // reconciled rows and settled lines before it, so those reasons still stop the deletion.
    if (why == kMadeOfLinesDelete && madeOfLinesToo)
        why.clear();
    if (!why.isEmpty())
        return postFailed(why);
    QString error;
    if (!removeRowAndLine(db, *row, error))
        return postFailed(error);
    // Searches with the copy of the row read at the start, as the row itself is gone by now. The
    // partner's line and balance are undone in the same way, and a failure here also drops the
    // first removal.
    if (const auto partner = findTransferPartner(db, *row); partner && !removeRowAndLine(db, *partner, error))
        return postFailed(error);
    if (!tx.commit())
        return postFailed(tx.lastError());
    return postDone();
}

QString amountChangeQuestion(const db::Database &db, const AmountChange &change)
{
    const auto row = findBankRow(db, change.recNo);
    // A reconciled row asks nothing, because changeBankEntryAmount will keep its amount and the
    // balance will not move.
    if (!row || row->reconciled)
        return {};
    const double delta = money::roundCents(change.amount - row->amount);
    // Only a change that lowers the balance can need the question. Going from -100.00 to -130.00
    // gives -30.00 and is tested; going from -100.00 to -70.00 is not.
    if (money::cents(delta) >= 0)
        return {};
    const auto account = findBankAccountByLink(db, row->bankLink);
    return account ? overdraftQuestion(*account, account->currBal + delta) : QString();
}

PostResult changeBankEntryAmount(const db::Database &db, const AmountChange &change)
{
    // Tested before the transaction starts, since it needs nothing from the database.
    if (!money::fitsTheBooks(change.amount) || (change.gstAmount && !money::fitsTheBooks(*change.gstAmount)))
        return postFailed(money::tooLargeText());
    db::Transaction tx(db);
    if (!tx.isActive())
        return postFailed(tx.lastError());
    const auto row = findBankRow(db, change.recNo);
    if (!row)
        return postFailed(kNotFound);
    db::Table t(db, QStringLiteral("LQBNKTR"));
    if (!t.open() || !t.gotoRecNo(row->recNo) || !t.edit())
        return postFailed(failureText(QStringLiteral("Unable to change the bank transaction."), t.lastError()));
    // The source, the mark for lines and the G.S.T. amount can still change on a reconciled row;
    // its amount is written back as it was, which makes the delta below 0.
    const double amount = row->reconciled ? row->amount : money::roundCents(change.amount);
    t.setValue(QStringLiteral("AMOUNT"), amount);
    // An optional field that is not given leaves its column untouched, so a caller can change the
    // amount alone.
    if (change.source)
        t.setValue(QStringLiteral("SOURCE"), *change.source);
    if (change.madeOfLines)
        t.setValue(QStringLiteral("CSHACCDET"), *change.madeOfLines ? 1 : 0);
    if (change.gstAmount)
        t.setValue(QStringLiteral("GSTAMT"), money::roundCents(*change.gstAmount));
    QString error;
    if (!postOrCancel(t, QStringLiteral("Unable to save the bank transaction"), error))
        return postFailed(error);
    // Measured against the row as read before the edit, so only the difference is posted: 200.00
    // changed to 250.00 moves the balance by 50.00.
    const double delta = money::roundCents(amount - row->amount);
    if (money::cents(delta) != 0 && !moveBalance(db, row->bankLink, delta, &error))
        return postFailed(error);
    if (!tx.commit())
        return postFailed(tx.lastError());
    return postDone(row->recNo);
}

}  // namespace banking
