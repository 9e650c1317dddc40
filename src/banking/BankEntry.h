#pragma once

// One bank transaction of one account, entered by hand: a deposit, withdrawal, transfer,
// interest or fee, with its cash-journal line and the account's current balance.
//
// Saving runs in two steps so that nothing is written before the user has answered:
//
//     const banking::EntryCheck check = banking::checkBankEntry(db, entry);
//     if (!check.refusal.isEmpty()) return ui::error(check.refusal);
//     for (const QString &q : check.questions) if (!ui::confirm(q, 1)) return;
//     const banking::PostResult r = banking::postBankEntry(db, entry);   // all or nothing
//
// The posting writes the bank row (LQBNKTR), the entry's own cash-journal line (LQACTTR, unless
// the transaction is made up of ledger lines or receipts of its own) and the balance (CURRBAL,
// not for a reconciled row) in one transaction; a transfer also writes the matching row of the
// other account and moves its balance.

#include "Posting.h"

#include "data/CashJournal.h"

#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace banking {

enum class EntryType { Deposit, Withdrawal, Transfer, Interest, Fees };

// TRANTYPE of the bank row: "DEP", "WD", "TR", "INT", "FEES".
QString bankTranType(EntryType type);
// REASON of its cash-journal line: "DEP", "WD", "TRAN", "INT", "FEES".
QString journalReason(EntryType type);
std::optional<EntryType> entryTypeOf(const QString &bankTranType);
// The TYPECODE a purpose account must have: "INC" for money in, "EXP" for money out; empty for
// a transfer, which takes any account.
QString purposeTypeFor(EntryType type);
bool isMoneyIn(EntryType type);
// The amount as the bank row stores it: positive into the account, negative out of it.
double signedAmount(EntryType type, double amount);
// The source a new entry of the type starts with.
QString defaultSource(EntryType type);

struct BankEntry {
    int coyCode = 0;
    QString bankLink;         // the account the entry is in
    qint64 recNo = 0;         // the bank row changed; 0 adds a row
    EntryType type = EntryType::Deposit;
    QDate date;
    qint64 refNo = 0;         // TRANNUM, the number taken when the entry was started
    double amount = 0.0;      // signed, as stored
    QString purpose;          // ledger account code
    QString source;
    QString narrative;
    bool madeOfLines = false; // CSHACCDET: the amount is made up of ledger lines or receipts
    std::optional<double> gstAmount;  // GSTAMT of a deposit of receipts
    // The company's GST settings as the window read them; without them the save reads them.
    std::optional<data::CompanyGst> companyGst;
    QString destBankCode;     // a new transfer: the account the money goes to
    QString destAcctNo;
};

struct EntryCheck {
    QString refusal;        // not empty: the entry cannot be saved, for this reason
    QStringList questions;  // Yes/No questions, each to be answered Yes before posting
};

// The refusals and questions of a save, in the order they are met; writes nothing.
EntryCheck checkBankEntry(const db::Database &db, const BankEntry &entry);

// Writes the entry whole or not at all. The checks of checkBankEntry() that refuse are applied
// again (a refused entry writes nothing); its questions are taken as answered Yes.
PostResult postBankEntry(const db::Database &db, const BankEntry &entry);

// Why the bank row cannot be changed by hand (a payment's row, a row whose ledger line is in a
// GST return), or an empty text.
QString editRefusal(const db::Database &db, qint64 recNo);
// Why the bank row cannot be deleted, or an empty text: reconciled, a payment's, in a GST
// return, made up of ledger lines.
QString deleteRefusal(const db::Database &db, qint64 recNo);

// Deletes the bank row with its own cash-journal line (and a transfer's other row), giving the
// balance back, in one transaction. Refused as deleteRefusal() says; `madeOfLinesToo` also
// deletes a row made up of ledger lines (the deposit details removed its last line).
PostResult deleteBankEntry(const db::Database &db, qint64 recNo, bool madeOfLinesToo = false);

// A transaction made up of ledger lines or receipts takes a new amount: the bank row's AMOUNT
// (unless reconciled) and the account's balance, in one transaction. `source`, `madeOfLines`
// and `gstAmount` are written when given.
struct AmountChange {
    qint64 recNo = 0;
    double amount = 0.0;  // signed
    std::optional<QString> source;
    std::optional<bool> madeOfLines;
    std::optional<double> gstAmount;
};
// The overdraft question the change asks, or an empty text.
QString amountChangeQuestion(const db::Database &db, const AmountChange &change);
PostResult changeBankEntryAmount(const db::Database &db, const AmountChange &change);

}  // namespace banking
