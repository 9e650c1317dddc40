#pragma once

// The ledger control record (LQJOUCNTR, one row per company: the current period, the current
// financial year as "yyyy/yyyy" and the last journal number) and the two accounts of the
// depreciation control record (LQDEPCNTR) that the ledger control window keeps: the loan
// account CAPCODE3 and the prepaid tax account CAPCODE4.
//
// Saving writes both rows in one unit: the ledger control row (created with a counter of 0,
// or changed, keeping its counter) and the depreciation control row (created when the company
// has none, with LINKCODE "0", or changed). Whether each row exists is decided inside the
// transaction, so a row another desktop created meanwhile is changed rather than doubled.

#include "data/Outcome.h"

#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace ledger {

using data::Outcome;

struct LedgerControl {
    qint64 recNo = 0;
    QString descr;
    QDate periodBegin;
    QDate periodEnd;
    QString currentYear;
    qint64 lastJournalNo = 0;
};
std::optional<LedgerControl> readLedgerControl(const db::Database &db, int coyCode);

struct DepreciationAccounts {
    qint64 recNo = 0;
    QString loanCode;  // CAPCODE3
    QString taxCode;   // CAPCODE4
};
std::optional<DepreciationAccounts> readDepreciationAccounts(const db::Database &db, int coyCode);

struct LedgerControlInput {
    QString descr;
    QDate periodBegin;
    QDate periodEnd;
    QString currentYear;
    QString loanCode;
    QString taxCode;
};
Outcome saveLedgerControl(const db::Database &db, int coyCode, const LedgerControlInput &input);

// The year proposed for a new record: the calendar year of `today`, "/", the next ("2017/2018").
QString proposedYear(const QDate &today);
// The years the "Current year" list offers: "2000/2001" up to the financial year after the one
// `today` is in (a financial year starts on 1 April).
QStringList currentYearChoices(const QDate &today);

QString ledgerControlDescription(const QString &busName);
QString depreciationControlDescription(const QString &busName);
QString ledgerControlNotSavedMessage();

// The fields of a ledger control row that nobody has set up yet, as the ledger control window
// proposes them (its description, the period from today for 365 days, the proposed year) with
// the counter; for a journal number taken before the record was set up.
QVariantMap newLedgerControlRow(const db::Database &db, int coyCode, const QDate &today, qint64 lastJournalNo);

}  // namespace ledger
