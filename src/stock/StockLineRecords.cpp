/*
 * Looks up and posts a company's stock lines, line groups, stock configuration and customer
 * numbers. Rows are read with firstRow and taken apart by column position. Saves first test the
 * input that needs no database; the remaining checks and the write then run in one function given
 * to data::postTogether, which hands back its Outcome. In a save, record number 0 inserts and
 * another number updates that row, and success carries the number of the row written. No state is
 * kept between calls; a line and its groups are tied by the key that data::stockLineKey builds.
 */
#include "StockLineRecords.h"

#include "data/StockKeys.h"
#include "data/UnitOfWork.h"

#include "platform/db/RowAccess.h"
#include "platform/db/Transaction.h"
#include "platform/db/Values.h"
#include "platform/ui/Format.h"

#include <cmath>

namespace stock {

namespace {

using data::Outcome;

// The first row's values of a SELECT; nothing when it finds none or fails (`failed` set).
std::optional<QVariantList> firstRow(const db::Database &db, const QString &sql, const QVariantList &params,
                                     bool *failed = nullptr)
{
    QVariantList row;
    bool found = false;
    const bool ok = db.selectRow(sql, params, row, found);
    // The flag is written on success as well as on failure, so one variable can serve several
    // calls in a row. A caller that passes no flag gets the same empty answer for a failed query
    // as for no match.
    if (failed)
        *failed = !ok;
    if (!ok || !found)
        return std::nullopt;
    return row;
}

// Reads a raw column value through the field definition in the schema. groupOf uses it for the
// sale dates, so that toDate works on the value as the table defines it.
QVariant typed(const db::Database &db, const QString &table, const QString &field, const QVariant &raw)
{
    return db::readValue(db.schema().table(table).fieldDef(field), raw);
}

// Expects the columns in the order rowid, CNTRLCODE, STKDESC, as both line look-ups select them.
// The code is trimmed; the description is kept as stored.
StockLine lineOf(const QVariantList &row)
{
    return {row.value(0).toLongLong(), row.value(1).toString().trimmed(), row.value(2).toString()};
}

// groupOf reads these columns by position, so a change of order here must be made there too. The
// text ends with the table name: a caller puts SELECT before it and its WHERE clause after it.
const QString kGroupColumns = QStringLiteral("rowid, CNTRLCODE, STKGRP, GRPDESC, GRPSALE, GRPPERCENT, SALESTART, "
                                             "SALEEND, STKSUBGRP FROM STCKGRP");

StockGroup groupOf(const db::Database &db, const QVariantList &row)
{
    StockGroup g;
    g.recNo = row.value(0).toLongLong();
    g.lineCode = row.value(1).toString().trimmed();
    g.code = row.value(2).toString().trimmed();
    g.desc = row.value(3).toString();
    // Only a stored 1 switches the sale on; an empty column or another number reads as off.
    g.saleOn = row.value(4).toLongLong() == 1;
    g.percent = row.value(5).toDouble();
    g.saleStart = typed(db, QStringLiteral("STCKGRP"), QStringLiteral("SALESTART"), row.value(6)).toDate();
    g.saleEnd = typed(db, QStringLiteral("STCKGRP"), QStringLiteral("SALEEND"), row.value(7)).toDate();
    // Tax is on unless the column holds exactly NO, so an empty or unset STKSUBGRP counts as
    // enabled.
    g.taxEnabled = row.value(8).toString().trimmed() != QLatin1String("NO");
    return g;
}

// A number as a box holds it: empty is 0; anything else must read whole as a number.
std::optional<double> numberOf(const QString &text)
{
    // Callers must tell "no value" from 0: a blank text gives 0.0, while a text that cannot be
    // read as a number gives no value at all.
    if (text.trimmed().isEmpty())
        return 0.0;
    return ui::parseNumber(text);
}

// Takes the database's last error, so call it straight after the statement that failed, before
// another one runs.
Outcome failedWith(const db::Database &db, const QString &message)
{
    return Outcome::failed(db.lastError(), message);
}

}  // namespace

// ---- texts

QString needLineCodeText() { return QStringLiteral("Cannot save.  Need a stock line code."); }
QString duplicateLineText() { return QStringLiteral("This line code duplicates an existing one.  Not allowed."); }
QString lineNotSavedText() { return QStringLiteral("Did not save line.  Try again."); }
QString lineHasGroupsText() { return QStringLiteral("Cannot delete.  This line has groups.  Delete the groups first."); }
QString duplicateGroupText() { return QStringLiteral("The group code is a duplicate - enter another."); }
QString groupNotSavedText() { return QStringLiteral("Record not saved.  Try again."); }
QString groupInUseText() { return QStringLiteral("This group is linked to a materials item."); }
QString needKeyCodeText() { return QStringLiteral("Please include a key code."); }
QString configNotSavedText() { return QStringLiteral("Save failed.  Try again."); }
QString defaultConfigDesc(const QString &busName) { return QStringLiteral("Stock configuration for  ") + busName; }
QString needSupplierCodeText() { return QStringLiteral("Please include a supplier code."); }
QString supplierNotFoundText() { return QStringLiteral("Supplier code not found."); }

// ---- lines

bool companyHasStockLines(const db::Database &db, int coyCode)
{
    // One row settles the answer, hence LIMIT 1. No error flag is passed, so a failed query also
    // gives false.
    return firstRow(db, QStringLiteral("SELECT rowid FROM STKLINE WHERE COYCODE = ? LIMIT 1"), {coyCode}).has_value();
}

// Searches by the joined key in STKCOY, so the code goes through the same stockLineKey that
// saveStockLine stored it with. A failed query looks like an unknown code.
std::optional<StockLine> findStockLine(const db::Database &db, int coyCode, const QString &code)
{
    const QString typedCode = code.trimmed();
    if (typedCode.isEmpty())
        return std::nullopt;
    const auto row = firstRow(db,
                              QStringLiteral("SELECT rowid, CNTRLCODE, STKDESC FROM STKLINE WHERE STKCOY = ? "
                                             "ORDER BY rowid LIMIT 1"),
                              {data::stockLineKey(typedCode, coyCode)});
    if (!row)
        return std::nullopt;
    return lineOf(*row);
}

// COYCODE is the same for every row the query keeps, so the lowest rowid decides which line comes
// first.
std::optional<StockLine> firstStockLine(const db::Database &db, int coyCode)
{
    const auto row = firstRow(db,
                              QStringLiteral("SELECT rowid, CNTRLCODE, STKDESC FROM STKLINE WHERE COYCODE = ? "
                                             "ORDER BY COYCODE, rowid LIMIT 1"),
                              {coyCode});
    if (!row)
        return std::nullopt;
    return lineOf(*row);
}

// The code must not be blank on a change either, though only the description is written then.
StockSave saveStockLine(const db::Database &db, int coyCode, qint64 recNo, const QString &code, const QString &desc)
{
    StockSave save;
    const QString lineCode = code.trimmed();
    if (lineCode.isEmpty()) {
        save.outcome = Outcome::refused(needLineCodeText());
        return save;
    }
    // The function sets save.duplicate by reference and returns the Outcome, so both reach the
    // caller together in save.
    save.outcome = data::postTogether(db, [&]() -> Outcome {
        if (recNo == 0) {
            bool failed = false;
            const auto same = firstRow(db,
                                       QStringLiteral("SELECT rowid FROM STKLINE WHERE COYCODE = ? AND CNTRLCODE = ? "
                                                      "LIMIT 1"),
                                       {coyCode, lineCode}, &failed);
            // Without this test a failed look-up would pass for "no duplicate" and the insert
            // would go ahead.
            if (failed)
                return failedWith(db, lineNotSavedText());
            if (same) {
                save.duplicate = true;
                return Outcome::refused(duplicateLineText(), 1);
            }
            qint64 written = 0;
            // Company and code are stored apart and also joined in STKCOY. The columns must agree:
            // the duplicate test uses the first two, while findStockLine and the groups go by the
            // joined key.
            if (!db::insertRow(db, QStringLiteral("STKLINE"),
                                      {{QStringLiteral("COYCODE"), coyCode},
                                       {QStringLiteral("STKCOY"), data::stockLineKey(lineCode, coyCode)},
                                       {QStringLiteral("CNTRLCODE"), lineCode},
                                       {QStringLiteral("STKDESC"), desc}},
                                      &written))
                return failedWith(db, lineNotSavedText());
            return Outcome::done(written);
        }
        // The code is part of the key that the line's groups hold in STKCOY, so changing it here
        // would cut them off from their line.
        if (!db::updateRow(db, QStringLiteral("STKLINE"), recNo, {{QStringLiteral("STKDESC"), desc}}))
            return failedWith(db, lineNotSavedText());
        return Outcome::done(recNo);
    });
    return save;
}

// Takes the code from the stored row, builds the line's key from it and looks for one group with
// that key. The company given must be the line's own, since it is part of the key.
data::Outcome deleteStockLine(const db::Database &db, int coyCode, qint64 recNo)
{
    return data::postTogether(db, [&]() -> Outcome {
        bool failed = false;
        const auto line = firstRow(db, QStringLiteral("SELECT CNTRLCODE FROM STKLINE WHERE rowid = ?"), {recNo}, &failed);
        if (failed)
            return failedWith(db, data::notSavedMessage());
        // A line that is already gone counts as deleted, so deleting the same row twice reports
        // success both times.
        if (!line)
            return Outcome::done();
        const QString key = data::stockLineKey(line->value(0).toString(), coyCode);
        const auto group = firstRow(db, QStringLiteral("SELECT rowid FROM STCKGRP WHERE STKCOY = ? LIMIT 1"), {key},
                                    &failed);
        if (failed)
            return failedWith(db, data::notSavedMessage());
        if (group)
            return Outcome::refused(lineHasGroupsText());
        if (!db::deleteRow(db, QStringLiteral("STKLINE"), recNo))
            return failedWith(db, data::notSavedMessage());
        return Outcome::done();
    });
}

// ---- groups

std::optional<StockGroup> findStockGroup(const db::Database &db, int coyCode, const QString &lineCode,
                                         const QString &groupCode)
{
    const QString code = groupCode.trimmed();
    if (code.isEmpty() || lineCode.trimmed().isEmpty())
        return std::nullopt;
    // The line key narrows the search to one line: if two lines each have a group A1, the one of
    // the line asked for is found.
    const auto row = firstRow(db,
                              QStringLiteral("SELECT ") + kGroupColumns
                                  + QStringLiteral(" WHERE STKCOY = ? AND STKGRP = ? ORDER BY rowid LIMIT 1"),
                              {data::stockLineKey(lineCode, coyCode), code});
    if (!row)
        return std::nullopt;
    return groupOf(db, *row);
}

// Goes by row number alone; lineCode in the result tells which line the group belongs to.
std::optional<StockGroup> readStockGroup(const db::Database &db, qint64 recNo)
{
    const auto row = firstRow(db, QStringLiteral("SELECT ") + kGroupColumns + QStringLiteral(" WHERE rowid = ?"), {recNo});
    if (!row)
        return std::nullopt;
    return groupOf(db, *row);
}

StockSave saveStockGroup(const db::Database &db, int coyCode, const QString &lineCode, qint64 recNo,
                         const GroupEntry &entry)
{
    StockSave save;
    // Read before the transaction, so a text that is no number is refused with nothing written. An
    // empty box passes as 0.
    const std::optional<double> percent = numberOf(entry.percent);
    if (!percent) {
        save.outcome = Outcome::refused(groupNotSavedText());
        return save;
    }
    const QString code = entry.code.trimmed();
    const QString lineKey = data::stockLineKey(lineCode, coyCode);
    save.outcome = data::postTogether(db, [&]() -> Outcome {
        // The columns that insert and update have in common; each branch below then adds or
        // removes what differs.
        QVariantMap values{{QStringLiteral("STKGRP"), code},
                           {QStringLiteral("GRPDESC"), entry.desc},
                           {QStringLiteral("GRPSALE"), entry.saleOn ? 1 : 0},
                           {QStringLiteral("GRPPERCENT"), *percent},
                           {QStringLiteral("SALESTART"), entry.saleStart},
                           {QStringLiteral("SALEEND"), entry.saleEnd},
                           {QStringLiteral("STKSUBGRP"), entry.taxEnabled ? QStringLiteral("YES") : QStringLiteral("NO")}};
        if (recNo == 0) {
            bool failed = false;
            // Compares within the line's key, so a code used in another line of the company is
            // accepted here.
            const auto same = firstRow(db, QStringLiteral("SELECT rowid FROM STCKGRP WHERE STKCOY = ? AND STKGRP = ? LIMIT 1"),
                                       {lineKey, code}, &failed);
            if (failed)
                return failedWith(db, groupNotSavedText());
            if (same) {
                save.duplicate = true;
                return Outcome::refused(duplicateGroupText());
            }
            // Company, line code and line key are set once, when the group is added. An update
            // does not carry them, so editing cannot move a group to another line.
            values.insert(QStringLiteral("COYCODE"), coyCode);
            values.insert(QStringLiteral("CNTRLCODE"), lineCode.trimmed());
            values.insert(QStringLiteral("STKCOY"), lineKey);
            qint64 written = 0;
            if (!db::insertRow(db, QStringLiteral("STCKGRP"), values, &written))
                return failedWith(db, groupNotSavedText());
            return Outcome::done(written);
        }
        // Items name their group by this code in MATERIALS, as the search in deleteStockGroup
        // shows, so a new code would leave them naming a group that is gone.
        values.remove(QStringLiteral("STKGRP"));  // a group's code never changes
        if (!db::updateRow(db, QStringLiteral("STCKGRP"), recNo, values))
            return failedWith(db, groupNotSavedText());
        return Outcome::done(recNo);
    });
    return save;
}

// Looks for items by company and group code, with no line in the condition. Group A1 of one line
// is therefore kept while an item uses A1 of another line.
data::Outcome deleteStockGroup(const db::Database &db, int coyCode, qint64 recNo)
{
    return data::postTogether(db, [&]() -> Outcome {
        bool failed = false;
        const auto group = firstRow(db, QStringLiteral("SELECT STKGRP FROM STCKGRP WHERE rowid = ?"), {recNo}, &failed);
        if (failed)
            return failedWith(db, data::notSavedMessage());
        if (!group)
            return Outcome::done();
        const auto item = firstRow(db, QStringLiteral("SELECT rowid FROM MATERIALS WHERE COYCODE = ? AND STKGROUP = ? LIMIT 1"),
                                   {coyCode, group->value(0).toString().trimmed()}, &failed);
        if (failed)
            return failedWith(db, data::notSavedMessage());
        if (item)
            return Outcome::refused(groupInUseText());
        if (!db::deleteRow(db, QStringLiteral("STCKGRP"), recNo))
            return failedWith(db, data::notSavedMessage());
        return Outcome::done();
    });
}

// ---- the stock configuration

std::optional<StockConfig> readStockConfig(const db::Database &db, int coyCode, db::Error *error)
{
    // No row and a failed query both return nothing; only a caller that passes error can tell them
    // apart. On success error is left untouched, so it should come in unset.
    bool failed = false;
    // DESC is a reserved word in SQL, so the column name needs its quotes. Should the company have
    // several rows, the lowest rowid is taken.
    const auto row = firstRow(db,
                              QStringLiteral("SELECT rowid, STKKEY, \"DESC\", LASTBARC, LASTSTKORD, LASTSLIPNO, BOOKLIST "
                                             "FROM STKCNTRL WHERE COYCODE = ? ORDER BY rowid LIMIT 1"),
                              {coyCode}, &failed);
    if (failed && error)
        *error = db.lastError();
    if (!row)
        return std::nullopt;
    StockConfig c;
    c.recNo = row->value(0).toLongLong();
    c.key = row->value(1).toString().trimmed();
    c.desc = row->value(2).toString();
    c.lastBarCode = row->value(3).toString().trimmed();
    // Rounds to the nearest whole number instead of cutting off, so a stored 41.9999 comes out as
    // 42 and not 41.
    c.lastStockOrder = qint64(std::llround(row->value(4).toDouble()));
    c.lastSlipNo = row->value(5).toDouble();
    c.bookList = row->value(6).toLongLong() == 1;
    return c;
}

// A company with no configuration, or one whose configuration cannot be read, counts as no book
// shop.
bool bookShopMode(const db::Database &db, int coyCode)
{
    const auto config = readStockConfig(db, coyCode);
    return config && config->bookList;
}

data::Outcome saveStockConfig(const db::Database &db, int coyCode, qint64 recNo, const ConfigEntry &entry)
{
    const QString key = entry.key.trimmed();
    if (key.isEmpty())
        return Outcome::refused(needKeyCodeText());
    const std::optional<double> slipNo = numberOf(entry.lastSlipNo);
    // The last stock order is the company's order counter: a text that is no whole number would
    // store as 0 and start the order numbers again.
    const std::optional<double> lastOrder = numberOf(entry.lastStockOrder);
    // The tests run left to right, so the order is used only once it is known to exist. An order
    // of 12.5 is refused because its floor is 12, and -1 because it is below zero; an empty box is
    // 0 and passes. The slip number only has to be a number.
    if (!slipNo || !lastOrder || *lastOrder != std::floor(*lastOrder) || *lastOrder < 0)
        return Outcome::refused(configNotSavedText());
    return data::postTogether(db, [&]() -> Outcome {
        // Insert and update write the same columns, so a changed key also renews the joined key in
        // STKKEYCOY.
        const QVariantMap values{{QStringLiteral("COYCODE"), coyCode},
                                 {QStringLiteral("STKKEY"), key},
                                 {QStringLiteral("STKKEYCOY"), data::stockConfigKey(key, coyCode)},
                                 {QStringLiteral("DESC"), entry.desc},
                                 {QStringLiteral("LASTBARC"), entry.lastBarCode},
                                 {QStringLiteral("LASTSTKORD"), *lastOrder},
                                 {QStringLiteral("LASTSLIPNO"), *slipNo},
                                 {QStringLiteral("BOOKLIST"), entry.bookList ? 1 : 0}};
        // Starts as recNo so that an update returns the row it changed; an insert puts the new
        // row's number here.
        qint64 written = recNo;
        const bool ok = recNo == 0 ? db::insertRow(db, QStringLiteral("STKCNTRL"), values, &written)
                                   : db::updateRow(db, QStringLiteral("STKCNTRL"), recNo, values);
        if (!ok)
            return failedWith(db, configNotSavedText());
        return Outcome::done(written);
    });
}

data::Outcome deleteStockConfig(const db::Database &db, int coyCode)
{
    return data::postTogether(db, [&]() -> Outcome {
        // Both deletes go by company and so take all its rows, whatever key they carry. If the
        // first fails, the second is not tried and the unit ends as failed.
        if (!db.write(QStringLiteral("DELETE FROM STKCUST WHERE COYCODE = ?"), {coyCode})
            || !db.write(QStringLiteral("DELETE FROM STKCNTRL WHERE COYCODE = ?"), {coyCode}))
            return failedWith(db, data::notSavedMessage());
        return Outcome::done();
    });
}

// ---- customer numbers

data::Outcome saveCustomerNumber(const db::Database &db, int coyCode, qint64 recNo, const QString &suppCode,
                                 const QString &custNum)
{
    const QString supplier = suppCode.trimmed();
    if (supplier.isEmpty())
        return Outcome::refused(needSupplierCodeText());
    return data::postTogether(db, [&]() -> Outcome {
        db::Error error;
        // Read inside the transaction, so the number is stored with the key the configuration has
        // at that moment. The error separates a failed read, which stops the save, from a company
        // without a configuration, which does not.
        const auto config = readStockConfig(db, coyCode, &error);
        if (error.isSet())
            return Outcome::failed(error, configNotSavedText());
        // Without a configuration the row is saved under an empty key; deleteStockConfig still
        // finds it, as it goes by company.
        const QString key = config ? config->key : QString();
        const QVariantMap values{{QStringLiteral("COYCODE"), coyCode},
                                 {QStringLiteral("STKKEY"), key},
                                 {QStringLiteral("STKKEYCOY"), data::stockConfigKey(key, coyCode)},
                                 {QStringLiteral("CUSTNUM"), custNum},
                                 {QStringLiteral("SUPPCODE"), supplier}};
        qint64 written = recNo;
        const bool ok = recNo == 0 ? db::insertRow(db, QStringLiteral("STKCUST"), values, &written)
                                   : db::updateRow(db, QStringLiteral("STKCUST"), recNo, values);
        if (!ok)
            return failedWith(db, configNotSavedText());
        return Outcome::done(written);
    });
}

// Makes no check before deleting; postTogether gives a failure the same form of Outcome as the
// other posts.
data::Outcome deleteCustomerNumber(const db::Database &db, qint64 recNo)
{
    return data::postTogether(db, [&]() -> Outcome {
        if (!db::deleteRow(db, QStringLiteral("STKCUST"), recNo))
            return failedWith(db, data::notSavedMessage());
        return Outcome::done();
    });
}

}  // namespace stock
