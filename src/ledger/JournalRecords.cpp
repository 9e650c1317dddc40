/*
 * Keeps journal accounts (LQJOURNAL) and their entries (LQJOUTRAN), with the rule that an
 * account's stored balance equals the sum of its unposted entries. Every change runs through one
 * transaction wrapper: it reads the current rows, refuses what no longer fits, writes, and
 * recomputes the balance before the commit when entries were touched. Entries belong to an account
 * through the combined journal and company code, and share a journal number until they are posted.
 * Posting uses the same lookup, filter and zero test, so both sides agree on what is unposted and
 * what balances.
 */
#include "JournalRecords.h"

#include "LedgerControl.h"
#include "LedgerRows.h"

#include "data/CashJournal.h"
#include "platform/db/RowAccess.h"

#include "platform/db/Transaction.h"
#include "platform/money/Money.h"

#include <QList>

namespace ledger {

namespace {

const QString kAccounts = QStringLiteral("LQJOURNAL");
const QString kEntries = QStringLiteral("LQJOUTRAN");
constexpr int kJournalCodeWidth = 25;
constexpr qint64 kFirstJournalNumber = 100000;

// The parameter names must match those in unpostedEntriesWhere() and postedEntriesWhere(), since
// these values are bound to that text.
QVariantMap journalKey(int coyCode, const QString &codeCoy)
{
    return {{QStringLiteral("iCoyCode"), coyCode}, {QStringLiteral("sJCodeCoy"), codeCoy}};
}

// Expects ROWID selected as RECNO. codeCoy is taken as stored rather than rebuilt from the code,
// because it is the value the entries are matched on.
JournalAccount toAccount(const QVariantMap &row)
{
    JournalAccount a;
    a.recNo = row.value(QStringLiteral("RECNO")).toLongLong();
    a.code = row.value(QStringLiteral("JCODE")).toString();
    a.descr = row.value(QStringLiteral("JDESC")).toString();
    a.codeCoy = row.value(QStringLiteral("JCODECOY")).toString();
    a.defaultDebit = row.value(QStringLiteral("JDEFDRLNK")).toString();
    a.defaultCredit = row.value(QStringLiteral("JDEFCRLNK")).toString();
    a.balance = row.value(QStringLiteral("JCURRBAL")).toDouble();
    return a;
}

// Keeps two cases apart: false means the read failed, true with an empty account means there is no
// such journal. Callers report the first as a failure with the database error and the second as a
// refusal. Should a code occur twice, the row stored first is used.
bool readAccountByCode(const db::Database &db, int coyCode, const QString &code, std::optional<JournalAccount> &account)
{
    std::optional<QVariantMap> row;
    account.reset();
    if (!readFirstRow(db,
                      QStringLiteral("SELECT ROWID AS RECNO, * FROM LQJOURNAL WHERE COYCODE = :iCoyCode "
                                     "AND JCODE = :sCode ORDER BY ROWID LIMIT 1"),
                      {{QStringLiteral("iCoyCode"), coyCode}, {QStringLiteral("sCode"), code.trimmed()}}, row))
        return false;
    if (row)
        account = toAccount(*row);
    return true;
}

// The company is part of the condition, so a record number belonging to another company is
// reported as not found instead of being edited or deleted.
bool readAccountByRecNo(const db::Database &db, int coyCode, qint64 recNo, std::optional<JournalAccount> &account)
{
    std::optional<QVariantMap> row;
    account.reset();
    if (!readFirstRow(db,
                      QStringLiteral("SELECT ROWID AS RECNO, * FROM LQJOURNAL WHERE ROWID = :iRecNo "
                                     "AND COYCODE = :iCoyCode"),
                      {{QStringLiteral("iRecNo"), recNo}, {QStringLiteral("iCoyCode"), coyCode}}, row))
        return false;
    if (row)
        account = toAccount(*row);
    return true;
}

// The numbers of the journal's unposted entries, in the order their entries were stored.
bool unpostedNumbers(const db::Database &db, int coyCode, const QString &codeCoy, QList<qint64> &numbers)
{
    QList<QVariantMap> rows;
    numbers.clear();
    // Grouping gives each number once, and its lowest ROWID sets the order. Entries stored as
    // 100003, 100002, 100003 give the list 100003, 100002.
    if (!db::selectRows(db,
                        QStringLiteral("SELECT JTRANNO, MIN(ROWID) AS FIRSTROW FROM LQJOUTRAN WHERE ")
                            + unpostedEntriesWhere()
                            + QStringLiteral(" GROUP BY JTRANNO ORDER BY FIRSTROW"),
                        journalKey(coyCode, codeCoy), rows))
        return false;
    for (const QVariantMap &row : rows) {
        const qint64 number = row.value(QStringLiteral("JTRANNO")).toString().trimmed().toLongLong();
        // Text that is not a number converts to 0 and is skipped, which leaves 0 free to mean "no
        // number" in chooseNumber() and its callers.
        if (number > 0)
            numbers << number;
    }
    return true;
}

// Keeps the user's selected number while it still has unposted entries, else falls back to the
// oldest. With 100003 and 100002 in the list, a selection of 100002 stays, while 100009 gives
// 100003. An empty list gives 0, and the caller then has to find a new number.
qint64 chooseNumber(const QList<qint64> &numbers, qint64 selectedNumber)
{
    if (numbers.isEmpty())
        return 0;
    return numbers.contains(selectedNumber) ? selectedNumber : numbers.first();
}

// Takes the next journal number from the counter as stored now and writes it back; a company
// whose ledger control record is not set up yet gets one, so that its numbers are kept too.
bool takeJournalNumber(const db::Database &db, int coyCode, qint64 &number)
{
    std::optional<QVariantMap> control;
    if (!readFirstRow(db,
                      QStringLiteral("SELECT ROWID AS RECNO, LSTJOUNO FROM LQJOUCNTR WHERE COYCODE = :iCoyCode "
                                     "ORDER BY ROWID LIMIT 1"),
                      {{QStringLiteral("iCoyCode"), coyCode}}, control))
        return false;
    // No control record counts as a last number of 0, so the first number is 100000; a stored
    // 100004 gives 100005. This must run inside the caller's transaction, so that the counter
    // moves only if the entry using the number is saved.
    number = nextJournalNumber(control ? control->value(QStringLiteral("LSTJOUNO")).toLongLong() : 0);
    if (control)
        return db::updateRow(db, QStringLiteral("LQJOUCNTR"), control->value(QStringLiteral("RECNO")).toLongLong(),
                             {{QStringLiteral("LSTJOUNO"), number}});
    return db::insertRow(db, QStringLiteral("LQJOUCNTR"),
                         newLedgerControlRow(db, coyCode, QDate::currentDate(), number));
}

// JCURRBAL = the sum of the journal's unposted entries, as they stand inside the unit.
bool rewriteBalance(const db::Database &db, int coyCode, const JournalAccount &journal)
{
    std::optional<QVariantMap> sum;
    // SQLite's TOTAL returns 0.0 when no row matches, where SUM would return NULL, so a journal
    // whose last unposted entry is gone gets a plain zero balance.
    if (!readFirstRow(db,
                      QStringLiteral("SELECT TOTAL(JAMOUNT) AS BALANCE FROM LQJOUTRAN WHERE ") + unpostedEntriesWhere(),
                      journalKey(coyCode, journal.codeCoy), sum))
        return false;
    // Rounded because a sum of doubles may carry a remainder below one cent, which would otherwise
    // be stored and shown.
    const double balance = money::roundCents(sum ? sum->value(QStringLiteral("BALANCE")).toDouble() : 0.0);
    return db::updateRow(db, kAccounts, journal.recNo, {{QStringLiteral("JCURRBAL"), balance}});
}

// The unposted entry of the journal at `recNo`, read inside the unit.
bool readUnpostedEntry(const db::Database &db, int coyCode, const JournalAccount &journal, qint64 recNo,
                       std::optional<QVariantMap> &entry)
{
    // A posted entry, a deleted one and one of another journal or company all come back as an
    // empty entry with a true result. That is how the edit and delete functions avoid touching
    // anything already posted.
    QVariantMap params = journalKey(coyCode, journal.codeCoy);
    params.insert(QStringLiteral("iRecNo"), recNo);
    return readFirstRow(db,
                        QStringLiteral("SELECT ROWID AS RECNO, * FROM LQJOUTRAN WHERE ROWID = :iRecNo AND ")
                            + unpostedEntriesWhere(),
                        params, entry);
}

// What every save of an entry checks first, inside its unit: an account the company has, and
// an amount.
Outcome checkEntry(const db::Database &db, int coyCode, const JournalEntryInput &input,
                   std::optional<data::LedgerAccount> &account)
{
    // The account found here is handed back to the caller, which builds the entry from it without
    // a second lookup.
    account = data::findLedgerAccount(db, coyCode, input.acctCode);
    if (!account)
        return Outcome::refused(invalidAccountMessage());
    // The cents test comes before the sign test, so -0.001 is refused as no amount rather than as
    // a negative one. The sign is refused because the side alone decides it: a negative debit
    // would otherwise be stored as a credit.
    if (money::cents(input.amount) == 0)
        return Outcome::refused(zeroAmountMessage());
    if (input.amount < 0.0)
        return Outcome::refused(negativeAmountMessage());
    if (!money::fitsTheBooks(input.amount))
        return Outcome::refused(money::tooLargeText());
    return Outcome::done();
}

// The fields an entry takes from the input and its ledger account, on adding and on editing.
QVariantMap entryValues(const JournalEntryInput &input, const data::LedgerAccount &account)
{
    // The company, journal code and journal number are left out on purpose: adding inserts them
    // separately, and an edit therefore can't move an entry to another journal or number. JTYPE is
    // fixed here from the account and is what posting later uses to choose the sign of the line.
    return {{QStringLiteral("LINKCODE"), account.linkCode.trimmed()},
            {QStringLiteral("JCRDR"), input.side == EntrySide::Debit ? QStringLiteral("DR") : QStringLiteral("CR")},
            {QStringLiteral("JTYPE"), data::journalTranType(account.typeCode)},
            {QStringLiteral("JAMOUNT"), signedJournalAmount(input.side, input.amount)},
            {QStringLiteral("JACCTCODE"), account.acctCode.trimmed()},
            {QStringLiteral("JDATE"), input.date},
            {QStringLiteral("JDESC"), input.descr},
            {QStringLiteral("JPOSTED"), 0}};
}

// Runs `work` in one transaction; what it returns stands, and a failure writes nothing.
template <typename Work>
Outcome inOneUnit(const db::Database &db, const QString &failureMessage, Work work)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError(), failureMessage);
    // A refusal or failure from the work returns before the commit, so whatever the work wrote up
    // to then is not kept. The work must therefore report every failed write through its outcome;
    // a failure it swallowed would be committed.
    Outcome outcome = work();
    if (!outcome)
        return outcome;
    // A failed commit replaces the work's success, so a caller never sees a done outcome for
    // changes that were not stored.
    if (!tx.commit())
        return Outcome::failed(tx.lastError(), failureMessage);
    return outcome;
}

}  // namespace

// The link between an account and its entries: code "ABC" in company 3 gives "ABC-3". Entries copy
// the stored value, so a change to this format would leave existing rows with the old form.
QString journalCodeCoy(const QString &code, int coyCode) { return code.trimmed() + QLatin1Char('-') + QString::number(coyCode); }

// Zero or a negative last number starts the series at 100000; after that it goes up by one, 100000
// to 100001.
qint64 nextJournalNumber(qint64 lastJournalNo) { return lastJournalNo <= 0 ? kFirstJournalNumber : lastJournalNo + 1; }

bool isZeroBalance(double balance) { return money::cents(balance) == 0; }

// The text has no outer brackets, so only join it with AND. The caller binds both iCoyCode and
// sJCodeCoy.
QString unpostedEntriesWhere() { return QStringLiteral("COYCODE = :iCoyCode AND JCODECOY = :sJCodeCoy AND JPOSTED = 0"); }
QString postedEntriesWhere() { return QStringLiteral("COYCODE = :iCoyCode AND JCODECOY = :sJCodeCoy AND JPOSTED = 1"); }

// ---- journal accounts

std::optional<JournalAccount> findJournalAccount(const db::Database &db, int coyCode, const QString &code)
{
    // An empty result covers a blank code, an unknown code and a failed read alike. Code that must
    // tell them apart, such as the saves below, calls readAccountByCode() instead.
    std::optional<JournalAccount> account;
    if (code.trimmed().isEmpty() || !readAccountByCode(db, coyCode, code, account))
        return std::nullopt;
    return account;
}

Outcome addJournalAccount(const db::Database &db, int coyCode, const JournalAccountInput &input)
{
    // Trimmed and cut to 25 characters before the duplicate check, so the check compares the code
    // that will be stored. Two longer codes that share their first 25 characters count as
    // duplicates.
    const QString code = input.code.trimmed().left(kJournalCodeWidth);
    if (code.isEmpty())
        return Outcome::refused(emptyJournalCodeMessage());
    return inOneUnit(db, journalAccountNotSavedMessage(), [&] {
        const auto failed = [&db] { return Outcome::failed(db.lastError(), journalAccountNotSavedMessage()); };
        std::optional<JournalAccount> existing;
        // Looked up in the same unit as the insert, so the answer and the new row belong together.
        if (!readAccountByCode(db, coyCode, code, existing))
            return failed();
        if (existing)
            return Outcome::refused(duplicateJournalCodeMessage());
        qint64 recNo = 0;
        if (!db::insertRow(db, kAccounts,
                           {{QStringLiteral("COYCODE"), coyCode},
                            {QStringLiteral("JCODE"), code},
                            {QStringLiteral("JDESC"), input.descr},
                            {QStringLiteral("JCURRBAL"), 0.0},
                            {QStringLiteral("JCODECOY"), journalCodeCoy(code, coyCode)},
                            {QStringLiteral("JDEFDRLNK"), input.defaultDebit.trimmed()},
                            {QStringLiteral("JDEFCRLNK"), input.defaultCredit.trimmed()}},
                           &recNo))
            return failed();
        return Outcome::done(recNo);
    });
}

// Changes only the description and the two default accounts. The code stays as it was created,
// because JCODE and JCODECOY are copied into every entry and renaming the account would cut it off
// from them.
Outcome editJournalAccount(const db::Database &db, int coyCode, qint64 recNo, const JournalAccountInput &input)
{
    return inOneUnit(db, journalAccountNotSavedMessage(), [&] {
        const auto failed = [&db] { return Outcome::failed(db.lastError(), journalAccountNotSavedMessage()); };
        std::optional<JournalAccount> stored;
        if (!readAccountByRecNo(db, coyCode, recNo, stored))
            return failed();
        if (!stored)
            return Outcome::refused(journalAccountNotSavedMessage());
        if (!db::updateRow(db, kAccounts, recNo,
                           {{QStringLiteral("JDESC"), input.descr},
                            {QStringLiteral("JDEFDRLNK"), input.defaultDebit.trimmed()},
                            {QStringLiteral("JDEFCRLNK"), input.defaultCredit.trimmed()}}))
            return failed();
        return Outcome::done(recNo);
    });
}

Outcome deleteJournalAccount(const db::Database &db, int coyCode, qint64 recNo)
{
    return inOneUnit(db, journalAccountNotDeletedMessage(), [&] {
        const auto failed = [&db] { return Outcome::failed(db.lastError(), journalAccountNotDeletedMessage()); };
        std::optional<JournalAccount> stored;
        if (!readAccountByRecNo(db, coyCode, recNo, stored))
            return failed();
        if (!stored)
            return Outcome::done();  // gone already
        // Posted entries count as well as unposted ones, since the query has no JPOSTED condition.
        // An account with a zero balance is thus still kept once it has any history.
        std::optional<QVariantMap> entry;
        if (!readFirstRow(db,
                          QStringLiteral("SELECT 1 AS FOUND FROM LQJOUTRAN WHERE COYCODE = :iCoyCode "
                                         "AND JCODECOY = :sJCodeCoy LIMIT 1"),
                          journalKey(coyCode, stored->codeCoy), entry))
            return failed();
        if (entry)
            return Outcome::refused(journalAccountHasEntriesMessage());
        if (!db::deleteRow(db, kAccounts, recNo))
            return failed();
        return Outcome::done();
    });
}

QString emptyJournalCodeMessage() { return QStringLiteral("Please enter a unique journal code."); }
QString duplicateJournalCodeMessage() { return QStringLiteral("This code is a duplicate of an existing one."); }
QString journalAccountNotSavedMessage() { return QStringLiteral("Journal account not saved. Try again."); }
QString journalAccountHasEntriesMessage() { return QStringLiteral("Could not delete.  This account has transactions."); }
QString journalAccountNotDeletedMessage() { return QStringLiteral("Journal account not deleted. Try again."); }

// ---- entries

double signedJournalAmount(EntrySide side, double amount)
{
    // Credits are positive and debits negative: 50 on the debit side becomes -50. The amount is
    // expected to be unsigned, as checkEntry() requires before a save.
    const double rounded = money::roundCents(amount);
    return side == EntrySide::Debit ? -rounded : rounded;
}

// Only a preview, and it writes nothing: the counter is not advanced, so two desktops may be shown
// the same new number. The number that counts is settled in addJournalEntry(). A journal that
// can't be found or read also gets the next counter number here.
qint64 proposedJournalNumber(const db::Database &db, int coyCode, const QString &journalCode, qint64 selectedNumber)
{
    const auto journal = findJournalAccount(db, coyCode, journalCode);
    QList<qint64> numbers;
    if (journal && unpostedNumbers(db, coyCode, journal->codeCoy, numbers) && !numbers.isEmpty())
        return chooseNumber(numbers, selectedNumber);
    const auto control = readLedgerControl(db, coyCode);
    return nextJournalNumber(control ? control->lastJournalNo : 0);
}

// Saves the entry, its number and the new balance as one unit. The selected number is a wish only,
// because the entries it came from may have been posted since the window showed them. On success
// the outcome carries the new record number, and journalNo, if given, receives the number really
// used.
Outcome addJournalEntry(const db::Database &db, int coyCode, const QString &journalCode, const JournalEntryInput &input,
                        qint64 selectedNumber, qint64 *journalNo)
{
    // Declared outside the work so that it can be passed on after the commit.
    qint64 number = 0;
    const Outcome outcome = inOneUnit(db, data::notSavedMessage(), [&] {
        const auto failed = [&db] { return Outcome::failed(db.lastError()); };
        std::optional<data::LedgerAccount> account;
        if (Outcome checked = checkEntry(db, coyCode, input, account); !checked)
            return checked;
        std::optional<JournalAccount> journal;
        if (!readAccountByCode(db, coyCode, journalCode, journal))
            return failed();
        if (!journal)
            return Outcome::refused(journalNotFoundMessage());
        // The journal's number: that of its unposted entries, as they stand now, or a new one.
        QList<qint64> numbers;
        if (!unpostedNumbers(db, coyCode, journal->codeCoy, numbers))
            return failed();
        number = chooseNumber(numbers, selectedNumber);
        // The counter is touched only when no unposted number exists. With 100003 still open the
        // entry joins it and the counter stays; once that is posted, the next entry takes a new
        // number.
        if (!number && !takeJournalNumber(db, coyCode, number))
            return failed();
        QVariantMap entry = entryValues(input, *account);
        entry.insert(QStringLiteral("COYCODE"), coyCode);
        entry.insert(QStringLiteral("JCODE"), journal->code);
        entry.insert(QStringLiteral("JCODECOY"), journal->codeCoy);
        entry.insert(QStringLiteral("JTRANNO"), QString::number(number));
        qint64 recNo = 0;
        // The balance is summed after the insert, and so includes the new entry; the other order
        // would store the old sum.
        if (!db::insertRow(db, kEntries, entry, &recNo) || !rewriteBalance(db, coyCode, *journal))
            return failed();
        return Outcome::done(recNo);
    });
    // Left untouched on a refusal or failure, because the number taken was then not kept.
    if (outcome && journalNo)
        *journalNo = number;
    return outcome;
}

// Applies the same checks as adding, then rewrites the entry in place, so its record number,
// journal and journal number stay the same.
Outcome editJournalEntry(const db::Database &db, int coyCode, const QString &journalCode, qint64 recNo,
                         const JournalEntryInput &input)
{
    return inOneUnit(db, data::notSavedMessage(), [&] {
        const auto failed = [&db] { return Outcome::failed(db.lastError()); };
        std::optional<data::LedgerAccount> account;
        if (Outcome checked = checkEntry(db, coyCode, input, account); !checked)
            return checked;
        std::optional<JournalAccount> journal;
        if (!readAccountByCode(db, coyCode, journalCode, journal))
            return failed();
        if (!journal)
            return Outcome::refused(journalNotFoundMessage());
        std::optional<QVariantMap> entry;
        // Read again inside the unit, because the entry may have been posted after the user opened
        // it; the update sets JPOSTED to 0 and would otherwise reopen a posted entry.
        if (!readUnpostedEntry(db, coyCode, *journal, recNo, entry))
            return failed();
        if (!entry)
            return Outcome::refused(entryGoneMessage());
        // The entry moves to the department of the account it now names, so that its posted
        // line's department and full code name that account.
        if (!db::updateRow(db, kEntries, recNo, entryValues(input, *account))
            || !rewriteBalance(db, coyCode, *journal))
            return failed();
        return Outcome::done(recNo);
    });
}

// Removes an unposted entry only; a posted one already has its cash-journal line and is refused as
// gone. The journal number is not handed back to the counter.
Outcome deleteJournalEntry(const db::Database &db, int coyCode, const QString &journalCode, qint64 recNo)
{
    return inOneUnit(db, entryNotDeletedMessage(), [&] {
        const auto failed = [&db] { return Outcome::failed(db.lastError(), entryNotDeletedMessage()); };
        std::optional<JournalAccount> journal;
        if (!readAccountByCode(db, coyCode, journalCode, journal))
            return failed();
        if (!journal)
            return Outcome::refused(journalNotFoundMessage());
        std::optional<QVariantMap> entry;
        if (!readUnpostedEntry(db, coyCode, *journal, recNo, entry))
            return failed();
        if (!entry)
            return Outcome::refused(entryGoneMessage());
        // Deletes first and sums afterwards: with entries of -100 and 60, deleting the 60 changes
        // the balance from -40 to -100.
        if (!db::deleteRow(db, kEntries, recNo) || !rewriteBalance(db, coyCode, *journal))
            return failed();
        return Outcome::done();
    });
}

QString journalNotFoundMessage() { return QStringLiteral("Could not find this journal account code"); }
QString invalidAccountMessage() { return QStringLiteral("Please select a valid ledger account."); }
QString zeroAmountMessage() { return QStringLiteral("Please enter a journal amount."); }
QString negativeAmountMessage()
{
    return QStringLiteral("Please enter the amount without a minus sign. Choose Credit or Debit for its side.");
}
QString entryGoneMessage() { return QStringLiteral("This journal entry has been posted or deleted on another desktop."); }
QString entryNotDeletedMessage() { return QStringLiteral("Could not delete the journal entry. Try again."); }

}  // namespace ledger
