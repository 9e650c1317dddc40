/*
 * Reads, saves and proposes a company's ledger control row and the two accounts of its
 * depreciation control row. Readers and save share the same queries, which take the company's
 * lowest ROWID, so they agree on which row counts. The save looks for each row inside its
 * transaction before choosing to change or insert it. The remaining routines supply the texts,
 * years and fields proposed for a new record.
 */
#include "LedgerControl.h"

#include "LedgerRows.h"

#include "data/CompanyKeys.h"
#include "data/CompanyName.h"
#include "platform/db/RowAccess.h"

#include "platform/db/Transaction.h"

namespace ledger {

namespace {

constexpr int kFirstListedYear = 2000;

QString yearText(int firstYear) { return QString::number(firstYear) + QLatin1Char('/') + QString::number(firstYear + 1); }

QVariantMap coyOnly(int coyCode) { return {{QStringLiteral("iCoyCode"), coyCode}}; }

QString controlRowSql()
{
    return QStringLiteral("SELECT ROWID AS RECNO, * FROM LQJOUCNTR WHERE COYCODE = :iCoyCode ORDER BY ROWID LIMIT 1");
}

QString depreciationRowSql()
{
    return QStringLiteral("SELECT ROWID AS RECNO, CAPCODE3, CAPCODE4 FROM LQDEPCNTR WHERE COYCODE = :iCoyCode "
                          "ORDER BY ROWID LIMIT 1");
}

}  // namespace

// Gives nothing both when the company has no row and when the read fails, so the result cannot
// decide an insert; saveLedgerControl calls readFirstRow itself to tell the two apart.
std::optional<LedgerControl> readLedgerControl(const db::Database &db, int coyCode)
{
    std::optional<QVariantMap> row;
    if (!readFirstRow(db, controlRowSql(), coyOnly(coyCode), row) || !row)
        return std::nullopt;
    LedgerControl c;
    c.recNo = row->value(QStringLiteral("RECNO")).toLongLong();
    c.descr = row->value(QStringLiteral("JDESC")).toString();
    c.periodBegin = row->value(QStringLiteral("PER_BEG")).toDate();
    c.periodEnd = row->value(QStringLiteral("PER_END")).toDate();
    c.currentYear = row->value(QStringLiteral("CURR_YEAR")).toString();
    c.lastJournalNo = row->value(QStringLiteral("LSTJOUNO")).toLongLong();
    return c;
}

std::optional<DepreciationAccounts> readDepreciationAccounts(const db::Database &db, int coyCode)
{
    std::optional<QVariantMap> row;
    if (!readFirstRow(db, depreciationRowSql(), coyOnly(coyCode), row) || !row)
        return std::nullopt;
    DepreciationAccounts a;
    a.recNo = row->value(QStringLiteral("RECNO")).toLongLong();
    a.loanCode = row->value(QStringLiteral("CAPCODE3")).toString();
    a.taxCode = row->value(QStringLiteral("CAPCODE4")).toString();
    return a;
}

Outcome saveLedgerControl(const db::Database &db, int coyCode, const LedgerControlInput &input)
{
    // Takes the database's last error at the moment it is called, so it belongs straight after the
    // step that failed.
    const auto failed = [&db] { return Outcome::failed(db.lastError(), ledgerControlNotSavedMessage()); };
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError(), ledgerControlNotSavedMessage());
    const QString busName = data::companyName(db, coyCode).value_or(QString());

    // The fields a change and an insert have in common. LSTJOUNO is left out so that a change
    // cannot reset the counter; only the insert below adds it, as 0.
    const QVariantMap control{{QStringLiteral("PER_BEG"), input.periodBegin},
                              {QStringLiteral("PER_END"), input.periodEnd},
                              {QStringLiteral("JDESC"), input.descr},
                              {QStringLiteral("CURR_YEAR"), input.currentYear}};
    // A row that exists by now (another desktop, or a journal number taken before the record
    // was set up) keeps its counter.
    std::optional<QVariantMap> stored;
    if (!readFirstRow(db, controlRowSql(), coyOnly(coyCode), stored))
        return failed();
    if (stored) {
        if (!db::updateRow(db, QStringLiteral("LQJOUCNTR"), stored->value(QStringLiteral("RECNO")).toLongLong(),
                           control))
            return failed();
    } else {
        QVariantMap row = control;
        row.insert(QStringLiteral("COYCODE"), coyCode);
        row.insert(QStringLiteral("LSTJOUNO"), 0);
        if (!db::insertRow(db, QStringLiteral("LQJOUCNTR"), row))
            return failed();
    }

    const QVariantMap accounts{{QStringLiteral("CAPCODE3"), input.loanCode.trimmed()},
                               {QStringLiteral("CAPCODE4"), input.taxCode.trimmed()}};
    // The variable may still hold the ledger control row; readFirstRow empties it first, so a
    // company without a depreciation row is seen as having none.
    if (!readFirstRow(db, depreciationRowSql(), coyOnly(coyCode), stored))
        return failed();
    if (stored) {
        if (!db::updateRow(db, QStringLiteral("LQDEPCNTR"), stored->value(QStringLiteral("RECNO")).toLongLong(),
                           accounts))
            return failed();
    } else {
        // The description and link code are given only to a new row; an existing one keeps its
        // own.
        QVariantMap row = accounts;
        row.insert(QStringLiteral("DEPDESC"), depreciationControlDescription(busName));
        row.insert(QStringLiteral("COYCODE"), coyCode);
        row.insert(QStringLiteral("LINKCODE"), data::companyLevelLinkCode());
        if (!db::insertRow(db, QStringLiteral("LQDEPCNTR"), row))
            return failed();
    }
    if (!tx.commit())
        return Outcome::failed(tx.lastError(), ledgerControlNotSavedMessage());
    return Outcome::done();
}

QString proposedYear(const QDate &today) { return yearText(today.year()); }

QStringList currentYearChoices(const QDate &today)
{
    // January to March belong to the financial year that began the April before. On 31 March 2018
    // this is 2017 and the list ends with "2018/2019"; on 1 April 2018 it is 2018 and the list
    // ends with "2019/2020". The extra year also keeps proposedYear's result in the list, which in
    // those three months is one year ahead of the financial year.
    const int financialYear = today.month() >= 4 ? today.year() : today.year() - 1;
    QStringList years;
    for (int y = kFirstListedYear; y <= financialYear + 1; ++y)
        years << yearText(y);
    return years;
}

QString ledgerControlDescription(const QString &busName) { return QStringLiteral("Journal control for :  ") + busName; }
QString depreciationControlDescription(const QString &busName)
{
    return QStringLiteral("Depreciation control for  ") + busName;
}
QString ledgerControlNotSavedMessage() { return QStringLiteral("Could not save ledger control record.  Try again."); }

// Only builds the fields; writing the row is left to the caller.
QVariantMap newLedgerControlRow(const db::Database &db, int coyCode, const QDate &today, qint64 lastJournalNo)
{
    return {{QStringLiteral("COYCODE"), coyCode},
            {QStringLiteral("JDESC"), ledgerControlDescription(data::companyName(db, coyCode).value_or(QString()))},
            {QStringLiteral("PER_BEG"), today},
            {QStringLiteral("PER_END"), today.addDays(365)},
            {QStringLiteral("CURR_YEAR"), proposedYear(today)},
            {QStringLiteral("LSTJOUNO"), lastJournalNo}};
}

}  // namespace ledger
