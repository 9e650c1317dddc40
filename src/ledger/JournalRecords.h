#pragma once

// The journal side of the ledger: journal accounts (LQJOURNAL), their end-of-period entries
// (LQJOUTRAN) and the journal number counter of the ledger control record (LQJOUCNTR).
//
// - A journal account is found within its company by its code, which never changes; its
//   entries carry its link key JCODECOY (code, "-", company number).
// - An entry keeps JAMOUNT signed: a credit as entered, a debit negated. The account's JCURRBAL
//   is the sum of JAMOUNT over its unposted entries: each save and deletion of an entry writes
//   the entry and JCURRBAL, summed afresh from the entries, in one unit, so the kept figure
//   never drifts from the entries, whatever another desktop did meanwhile.
// - Journal numbers run 100000, 100001, ...: the first saved entry of a journal takes the
//   counter as it is stored at that moment, + 1 (100000 while it is 0), and writes it back in
//   the same unit, so two desktops never take one number; the later entries of the unposted
//   journal share its number. A number is never given back: deleting every entry of a journal
//   leaves the counter where it is.
// - An entry once posted (JPOSTED 1) is never changed or deleted again.
//
// Each routine checks what guards its write inside the transaction that writes, and writes
// nothing when it refuses or fails.

#include "data/Outcome.h"

#include "platform/db/Database.h"

#include <QDate>
#include <QString>

#include <optional>

namespace ledger {

using data::Outcome;

// ---- keys and numbers

QString journalCodeCoy(const QString &code, int coyCode);
// The number after the last one taken: 100000 while nothing was taken (0).
qint64 nextJournalNumber(qint64 lastJournalNo);
// Whether a balance is 0.00 to the cent.
bool isZeroBalance(double balance);

// ---- journal accounts

struct JournalAccount {
    qint64 recNo = 0;
    QString code;
    QString descr;
    QString codeCoy;
    QString defaultDebit;   // JDEFDRLNK: a ledger account code
    QString defaultCredit;  // JDEFCRLNK
    double balance = 0.0;   // JCURRBAL
};

std::optional<JournalAccount> findJournalAccount(const db::Database &db, int coyCode, const QString &code);

struct JournalAccountInput {
    QString code;  // taken only when the account is added
    QString descr;
    QString defaultDebit;
    QString defaultCredit;
};

// Adds an account with a balance of 0; Outcome::recNo is its row. An empty code and a code the
// company already has are refused.
Outcome addJournalAccount(const db::Database &db, int coyCode, const JournalAccountInput &input);
// Changes the description and the two default accounts of the company's account at `recNo`.
Outcome editJournalAccount(const db::Database &db, int coyCode, qint64 recNo, const JournalAccountInput &input);
// Deletes the account; refused while it has any entry, posted or not.
Outcome deleteJournalAccount(const db::Database &db, int coyCode, qint64 recNo);

QString emptyJournalCodeMessage();
QString duplicateJournalCodeMessage();
QString journalAccountNotSavedMessage();
QString journalAccountHasEntriesMessage();
QString journalAccountNotDeletedMessage();

// ---- entries

enum class EntrySide { Credit, Debit };

struct JournalEntryInput {
    EntrySide side = EntrySide::Credit;
    QString acctCode;  // a ledger account code of the company
    QString descr;
    QDate date;
    double amount = 0.0;  // as typed: positive; the side gives the sense
};

// JAMOUNT of an entry: the amount for a credit, negated for a debit, to the cent.
double signedJournalAmount(EntrySide side, double amount);

// The number a new entry of the journal takes if it were saved now: the number of its unposted
// entries (`selectedNumber` when one of them carries it), else the counter + 1. The window shows
// it as its proposal; the save decides again.
qint64 proposedJournalNumber(const db::Database &db, int coyCode, const QString &journalCode,
                             qint64 selectedNumber = 0);

// Adds an unposted entry to the journal under the rule of journal numbers above (the number of
// its unposted entries, `selectedNumber` first, else a new number from the counter), with the
// ledger account's department and type; rewrites JCURRBAL. Outcome::recNo is the entry's row;
// `journalNo` gets its number.
Outcome addJournalEntry(const db::Database &db, int coyCode, const QString &journalCode, const JournalEntryInput &input,
                        qint64 selectedNumber = 0, qint64 *journalNo = nullptr);
// Changes the unposted entry at `recNo`, taking the department and type of the account it now
// names; its number stays. Rewrites JCURRBAL.
Outcome editJournalEntry(const db::Database &db, int coyCode, const QString &journalCode, qint64 recNo,
                         const JournalEntryInput &input);
// Deletes the unposted entry at `recNo` and rewrites JCURRBAL; the counter stays.
Outcome deleteJournalEntry(const db::Database &db, int coyCode, const QString &journalCode, qint64 recNo);

QString journalNotFoundMessage();
QString invalidAccountMessage();
QString zeroAmountMessage();
QString negativeAmountMessage();
QString entryGoneMessage();
QString entryNotDeletedMessage();

// The SQL conditions that select a journal's unposted and posted entries (:iCoyCode, :sJCodeCoy);
// the lists and the routines share them, and a test checks the tag they use.
QString unpostedEntriesWhere();
QString postedEntriesWhere();

}  // namespace ledger
