/*
 * Builds the text keys of stock orders and requisitions and hands out the next number of a
 * company's shared counter. takeStockOrderNumber refuses to run inside an open transaction and
 * then passes control to takeStockOrderNumberInUnit, which finds or makes the control row, writes
 * to it, reads it, steps past used numbers, writes the result back and commits. The used-number
 * test builds its keys with the same functions that callers use, so a change to a key's form must
 * also suit the rows already stored.
 */
#include "OrderKeys.h"

#include "StockKeys.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QVariantList>

#include <cmath>

namespace data {

namespace {

QString keyNumber(int coyCode) { return QString::number(coyCode); }

// Copies the error only when the caller gave a place for it, and returns false so that a bool
// function can end with it; the functions returning an optional ignore that result and return
// nothing.
bool fail(const db::Error &e, db::Error *error)
{
    if (error)
        *error = e;
    return false;
}

// Whether an order or a requisition of the company holds the number.
bool numberInUse(const db::Database &db, int coyCode, qint64 number, bool &inUse, db::Error *error)
{
    const QString orderNo = stockOrderNumberText(number);
    QVariantList row;
    bool found = false;
    if (!db.selectRow(QStringLiteral("SELECT 1 FROM STKORDER WHERE ORDCOYNO = ? LIMIT 1"),
                      {stockOrderKey(orderNo, coyCode)}, row, found))
        return fail(db.lastError(), error);
    // Requisitions are searched only when no order holds the number, as one hit is enough. For
    // 1235 in company 1 the two keys are "1235-1" and "REQ-1235-1".
    if (!found
        && !db.selectRow(QStringLiteral("SELECT 1 FROM LQREQUISITION WHERE REQNOCOY = ? LIMIT 1"),
                         {requisitionKey(requisitionNumber(number), coyCode)}, row, found))
        return fail(db.lastError(), error);
    inUse = found;
    return true;
}

// The company's control row, made with the configuration window's first defaults when it has
// none.
bool controlRow(const db::Database &db, int coyCode, qint64 &recNo, db::Error *error)
{
    QVariantList row;
    bool found = false;
    if (!db.selectRow(QStringLiteral("SELECT rowid FROM STKCNTRL WHERE COYCODE = ? ORDER BY rowid LIMIT 1"), {coyCode},
                      row, found))
        return fail(db.lastError(), error);
    if (found) {
        recNo = row.value(0).toLongLong();
        return true;
    }
    // A company without an LQCNTRL row is no error: its description is then made with an empty
    // name.
    QVariantList name;
    bool named = false;
    if (!db.selectRow(QStringLiteral("SELECT BUSNAME FROM LQCNTRL WHERE COYCODE = ? ORDER BY rowid LIMIT 1"),
                      {coyCode}, name, named))
        return fail(db.lastError(), error);
    // LASTSTKORD starts at 0, so the first number tried is 1. DESC is quoted because it is an SQL
    // keyword, and recNo receives the new row for the caller's later updates.
    if (!db.write(QStringLiteral("INSERT INTO STKCNTRL (COYCODE, STKKEY, STKKEYCOY, \"DESC\", LASTBARC, LASTSTKORD, "
                                 "LASTSLIPNO, BOOKLIST) VALUES (?, '', ?, ?, '', 0, 0, 0)"),
                  {coyCode, stockConfigKey(QString(), coyCode),
                   stockConfigDescription(named ? name.value(0).toString().trimmed() : QString())},
                  &recNo))
        return fail(db.lastError(), error);
    return true;
}

}  // namespace

QString stockOrderKey(const QString &orderNo, int coyCode) { return orderNo.trimmed() + QLatin1Char('-') + keyNumber(coyCode); }

QString stockOrderSupplierKey(const QString &orderNo, const QString &suppCode)
{
    return orderNo.trimmed() + QLatin1Char('-') + suppCode.trimmed();
}

QString stockOrderNumberText(qint64 number) { return QString::number(number); }

QString requisitionNumber(qint64 number) { return QStringLiteral("REQ-") + stockOrderNumberText(number); }

QString requisitionKey(const QString &reqNo, int coyCode) { return reqNo.trimmed() + QLatin1Char('-') + keyNumber(coyCode); }

QString stockConfigDescription(const QString &busName) { return QStringLiteral("Stock configuration for  ") + busName; }

std::optional<qint64> takeStockOrderNumberInUnit(const db::Database &db, int coyCode, db::Error *error)
{
    db::Transaction tx(db);
    if (!tx.isActive()) {
        fail(tx.lastError(), error);
        return std::nullopt;
    }
    qint64 recNo = 0;
    if (!controlRow(db, coyCode, recNo, error))
        return std::nullopt;
    // The row is written before the counter is read, so that the engine's row lock is held from
    // the read to the write-back on a server too; a second desktop waits and then reads the
    // number written here.
    if (!db.write(QStringLiteral("UPDATE STKCNTRL SET LASTSTKORD = COALESCE(LASTSTKORD, 0) WHERE rowid = ?"), {recNo})) {
        fail(db.lastError(), error);
        return std::nullopt;
    }
    QVariantList row;
    bool found = false;
    if (!db.selectRow(QStringLiteral("SELECT LASTSTKORD FROM STKCNTRL WHERE rowid = ?"), {recNo}, row, found) || !found) {
        fail(db.lastError(), error);
        return std::nullopt;
    }
    // The counter is stored as a double, so it is rounded to a whole number; one below 0 counts as
    // 0.
    qint64 next = qint64(std::llround(row.value(0).toDouble()));
    if (next < 0)
        next = 0;
    // With 1234 stored and 1235 and 1236 held, this stops at 1237. A failed lookup ends the call
    // before the counter is moved.
    for (;;) {
        ++next;
        bool inUse = false;
        if (!numberInUse(db, coyCode, next, inUse, error))
            return std::nullopt;
        if (!inUse)
            break;
    }
    // The number found is stored, not the old one plus 1, so the next call need not pass over the
    // same used numbers again.
    if (!db.write(QStringLiteral("UPDATE STKCNTRL SET LASTSTKORD = ? WHERE rowid = ?"), {double(next), recNo})) {
        fail(db.lastError(), error);
        return std::nullopt;
    }
    if (!tx.commit()) {
        fail(tx.lastError(), error);
        return std::nullopt;
    }
    return next;
}

std::optional<qint64> takeStockOrderNumber(const db::Database &db, int coyCode, db::Error *error)
{
    // Its own transaction: committed here, before the window that asked goes on.
    if (db.inTransaction()) {
        fail({QStringLiteral("A stock order number is taken outside other work."), {}}, error);
        return std::nullopt;
    }
    return takeStockOrderNumberInUnit(db, coyCode, error);
}

}  // namespace data
