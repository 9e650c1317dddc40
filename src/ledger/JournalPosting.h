#pragma once

// Posting a balanced journal to the cash journal (LQACTTR): one ledger line per unposted entry,
// in the order the entries were stored, then every entry marked posted, all in one unit. A
// stop (an entry whose ledger account is gone, a line that cannot be written, a mark that
// cannot be set) writes nothing, so the journal can simply be posted again.
//
// The line of an entry, beside its keys (REF "JNL-" and the journal number, SRCHCODE the
// entry's department, account and number, BNKLINKNO and BNKTRNLNK "1-1-1", REASON "JNL"):
// - AMOUNT, BUSAMT and GSTAMT are signed in the sense of the line's account, as every other
//   line of the cash journal is read: positive when the entry raises the account (a credit to
//   an income account, a debit to an expense account), negative when it lowers it;
// - BUSAMT is the account's business share of the amount, as bank entries take it (0 for a
//   wholly private account);
// - GSTAMT is the GST content when the company is registered, GST applies to the account and
//   its department charges GST; else 0.
//
// Whether the journal balances is decided inside the unit from its entries as they stand, so an
// entry another desktop added meanwhile is never posted out of balance.

#include "data/Outcome.h"

#include "platform/db/Database.h"

#include <QString>

namespace ledger {

using data::Outcome;

Outcome postJournal(const db::Database &db, int coyCode, const QString &journalCode);

QString confirmPostingText();
QString journalPostedMessage();
// The refusal when an entry's ledger account is missing; the window follows it with
// nothingPostedMessage(), as after any other stop.
QString accountMissingMessage();
QString nothingPostedMessage();
QString notInBalanceMessage();
// The refusal of a journal without unposted entries (posted meanwhile on another desktop).
QString nothingToPostMessage();
QString journalNotPostedMessage();

// The REF and SRCHCODE of an entry's line.
QString journalLineReference(const QString &journalNo);
QString journalLineSearchCode(const QString &linkCode, const QString &acctCode, const QString &journalNo);

}  // namespace ledger
