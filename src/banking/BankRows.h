#pragma once

// One bank transaction row (LQBNKTR) as the banking routines read it, and the look-ups of the
// rows that belong to it.

#include "BankAccounts.h"

#include "platform/db/Database.h"

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Table;
}

namespace banking {

struct BankRow {
    qint64 recNo = 0;
    int coyCode = 0;
    QString bankLink;
    QString bankCode;
    QString bankAcct;
    QString fullLink;
    QString fullCode;
    QString linkCode;
    int branch = 0;
    QDate tranDate;
    QString tranType;
    double amount = 0.0;
    QString purpose;
    QString source;
    QString reason;
    qint64 tranNum = 0;
    QString bnkTrnLnk;
    bool confirmed = false;
    bool reconciled = false;
    bool cshAccDet = false;
    QString destBank;
    QString destAcct;
    QString sourceBank;
    QString sourceAcct;
    QString tranRef;
    double gstAmt = 0.0;

    bool isPayment() const { return tranType.trimmed() == QLatin1String("CHQ"); }
    bool isTransfer() const { return tranType.trimmed() == QLatin1String("TR"); }
    // BNKTRNLNK of the cash-journal rows banked in this transaction (with the company).
    QString journalLink() const;
};

BankRow readBankRow(const db::Table &table);
std::optional<BankRow> findBankRow(const db::Database &db, qint64 recNo);

// Starts a new bank row of the account numbered `refNo`: the account's keys (BANKLINK, BANKCODE,
// BANKACCT, FULLLINK with `linkCode`, BNKTRNLNK), COYCODE, LINKCODE, BRANCH and TRANNUM, with
// CONFIRMED, RECONCILED and CSHACCDET 0.
void insertBankRow(db::Table &bank, const BankAccount &account, int coyCode, const QString &linkCode, int branch,
                   qint64 refNo);

// Marks the cash-journal row being written as banked in the account's transaction `refNo`:
// BNKLINKNO, BNKTRNLNK (with the company), HASBNKACCT 1, BANKACCT and REF.
void setBankedIn(db::Table &journal, const BankAccount &account, qint64 refNo, int coyCode);

// Moves `journal` (LQACTTR) to the bank row's own line: the row banked in it whose REASON is one
// that a bank entry or a recurring run writes for itself, not a line of its details. False when
// it has none.
bool findOwnJournalLine(db::Table &journal, const BankRow &row);
// Whether that line is in a GST return (GSTCALC 1).
bool ownLineIsSettled(const db::Database &db, const BankRow &row);

// The other row of a transfer: the row of the other account with the same TRANREF.
std::optional<BankRow> findTransferPartner(const db::Database &db, const BankRow &row);

}  // namespace banking
