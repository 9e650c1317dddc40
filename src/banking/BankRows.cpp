/*
 * Maps rows of the bank transaction table to BankRow and fills the key fields that tie a bank row
 * to its account, its journal line and a transfer's other row. The finders follow those keys in
 * the opposite direction: from a bank row to its own journal line, or to its partner. Both
 * directions build the journal key with the same function, so a change to the key's make-up must
 * reach the rows already stored too.
 */
#include "BankRows.h"

#include "data/BankingKeys.h"

#include "platform/db/Table.h"

namespace banking {

// The key is rebuilt from the row's bank, account, number and company instead of being read from
// bnkTrnLnk, because the bank row's stored link is made without the company code.
QString BankRow::journalLink() const
{
    return data::journalBankTranLink(bankCode, bankAcct, tranNum, coyCode);
}

// Reads the row the table stands on, so the caller must have positioned it first. The result is a
// copy and does not follow later moves.
BankRow readBankRow(const db::Table &t)
{
    BankRow r;
    r.recNo = t.recNo();
    r.coyCode = int(t.integer(QStringLiteral("COYCODE")));
    r.bankLink = t.str(QStringLiteral("BANKLINK"));
    r.bankCode = t.str(QStringLiteral("BANKCODE"));
    r.bankAcct = t.str(QStringLiteral("BANKACCT"));
    r.fullLink = t.str(QStringLiteral("FULLLINK"));
    r.fullCode = t.str(QStringLiteral("FULLCODE"));
    r.linkCode = t.str(QStringLiteral("LINKCODE"));
    r.branch = int(t.integer(QStringLiteral("BRANCH")));
    r.tranDate = t.date(QStringLiteral("TRANDATE"));
    r.tranType = t.str(QStringLiteral("TRANTYPE"));
    r.amount = t.num(QStringLiteral("AMOUNT"));
    r.purpose = t.str(QStringLiteral("PURPOSE"));
    r.source = t.str(QStringLiteral("SOURCE"));
    r.reason = t.str(QStringLiteral("REASON"));
    r.tranNum = t.integer(QStringLiteral("TRANNUM"));
    r.bnkTrnLnk = t.str(QStringLiteral("BNKTRNLNK"));
    r.confirmed = t.integer(QStringLiteral("CONFIRMED")) != 0;
    r.reconciled = t.integer(QStringLiteral("RECONCILED")) != 0;
    r.cshAccDet = t.integer(QStringLiteral("CSHACCDET")) != 0;
    r.destBank = t.str(QStringLiteral("DESTBANK"));
    r.destAcct = t.str(QStringLiteral("DESTACCT"));
    r.sourceBank = t.str(QStringLiteral("SOURCEBANK"));
    r.sourceAcct = t.str(QStringLiteral("SOURCEACCT"));
    r.tranRef = t.str(QStringLiteral("TRANREF"));
    r.gstAmt = t.num(QStringLiteral("GSTAMT"));
    return r;
}

// Starts a new row and fills only its identity and cleared flags. Date, type, amount, purpose and
// source are left to the caller, as is posting the row.
void insertBankRow(db::Table &bank, const BankAccount &account, int coyCode, const QString &linkCode, int branch,
                   qint64 refNo)
{
    bank.insert();
    bank.setValue(QStringLiteral("BANKLINK"), account.bankLink);
    bank.setValue(QStringLiteral("BANKCODE"), account.bankCode);
    bank.setValue(QStringLiteral("BANKACCT"), account.acctNo);
    bank.setValue(QStringLiteral("COYCODE"), coyCode);
    bank.setValue(QStringLiteral("LINKCODE"), linkCode);
    bank.setValue(QStringLiteral("BRANCH"), branch);
    bank.setValue(QStringLiteral("FULLLINK"), data::bankFullLink(account.bankCode, account.acctNo, linkCode));
    bank.setValue(QStringLiteral("TRANNUM"), refNo);
    bank.setValue(QStringLiteral("BNKTRNLNK"), data::bankTranLink(account.bankCode, account.acctNo, refNo));
    bank.setValue(QStringLiteral("CONFIRMED"), 0);
    bank.setValue(QStringLiteral("RECONCILED"), 0);
    bank.setValue(QStringLiteral("CSHACCDET"), 0);
}

// Marks a journal line as banked under the given account and number. It only sets fields, so the
// caller starts the insert or edit and posts it. BNKTRNLNK must come from the same four values as
// BankRow::journalLink(), or findOwnJournalLine() will not find the line.
void setBankedIn(db::Table &journal, const BankAccount &account, qint64 refNo, int coyCode)
{
    journal.setValue(QStringLiteral("BNKLINKNO"), data::bankLinkNo(account.bankCode, account.acctNo, refNo));
    journal.setValue(QStringLiteral("BNKTRNLNK"),
                     data::journalBankTranLink(account.bankCode, account.acctNo, refNo, coyCode));
    journal.setValue(QStringLiteral("HASBNKACCT"), 1);
    journal.setValue(QStringLiteral("BANKACCT"), account.acctNo.trimmed());
    journal.setValue(QStringLiteral("REF"), data::keyNumber(refNo));
}

std::optional<BankRow> findBankRow(const db::Database &db, qint64 recNo)
{
    // Record number 0 stands for an entry not yet saved, so it is answered without opening the
    // table.
    if (recNo <= 0)
        return std::nullopt;
    db::Table t(db, QStringLiteral("LQBNKTR"));
    if (!t.open() || !t.gotoRecNo(recNo))
        return std::nullopt;
    return readBankRow(t);
}

// Leaves the caller's table on the line found, with the index, range and filter set here still in
// force. On false there is no line to read or change.
bool findOwnJournalLine(db::Table &journal, const BankRow &row)
{
    journal.setIndexName(QStringLiteral("BNKTRNLNK"));
    journal.setRange(row.journalLink());
    // Other journal lines can carry the same link; the reason picks out the transaction's own line
    // from them.
    journal.setFilter(QStringLiteral("REASON IN ('DEP', 'WD', 'TRAN', 'INT', 'FEES', 'AP')"));
    // Accepts a table that is already open as well as a closed one.
    if (!journal.isOpen() && !journal.open())
        return false;
    if (journal.isEmpty())
        return false;
    journal.first();
    return true;
}

// False also when the row has no line of its own, so it does not prove that such a line exists.
bool ownLineIsSettled(const db::Database &db, const BankRow &row)
{
    db::Table journal(db, QStringLiteral("LQACTTR"));
    return findOwnJournalLine(journal, row) && journal.integer(QStringLiteral("GSTCALC")) == 1;
}

std::optional<BankRow> findTransferPartner(const db::Database &db, const BankRow &row)
{
    // A blank reference would match any other transfer of the company without one, so it counts as
    // having no partner.
    if (!row.isTransfer() || row.tranRef.trimmed().isEmpty())
        return std::nullopt;
    db::Table t(db, QStringLiteral("LQBNKTR"));
    t.setIndexName(QStringLiteral("TRANREFCOY"));
    t.setRange(QVariantList{row.tranRef.trimmed(), row.coyCode});
    // Both halves of a transfer share the reference and type, so the row itself has to be excluded
    // by its record number. With rows 7 and 8 under one reference, asking for 7 leaves only 8.
    t.setFilter(QStringLiteral("TRANTYPE = 'TR' AND rowid <> ?"), {row.recNo});
    if (!t.open() || t.isEmpty())
        return std::nullopt;
    return readBankRow(t);
}

}  // namespace banking
