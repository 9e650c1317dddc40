/*
 * Runs an update from a table of sources, whose rows say how a file is read, how its items are
 * keyed, which fields they get and what happens to items not stocked. The entry points check the
 * options, read the file into lines and pass them to run(), which turns away a bad read before the
 * unit of work opens. Inside it, one Updater takes the lines in order, writes the items and keeps
 * the counts and notes. The first failing Outcome ends the loop, and the counts are then dropped
 * along with the changes.
 */
#include "PriceListUpdate.h"

#include "PriceListLoad.h"

#include "data/Outcome.h"
#include "data/StockKeys.h"
#include "data/UnitOfWork.h"

#include "platform/db/RowAccess.h"
#include "platform/db/RowInserter.h"
#include "platform/db/Values.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace pricelists {

using data::Outcome;

namespace {

// Goes into SUPPCODE for both Penrocks sources, in place of the code from the supplier box.
const QString kPenrocks = QStringLiteral("PENROCKS");

// The order of the rows is the order of the entries in the window's lists, as updateListTexts()
// walks them from top to bottom. Each UpdateSource value needs its row here, because
// updateSourceDef() answers with the first row for a value it can't find.
QList<UpdateSourceDef> makeUpdateSources()
{
    using U = UpdateSource;
    using S = Source;
    using R = Reader;
    // The four bools of a row are, in order, the initial outcome, the upper-case code, the stop on
    // an item not stocked, and the book list. The compiler can't tell them apart, so a swapped
    // pair would build and change how the source behaves.
    const auto row = [](U u, const char *text, S layout, R reader, bool initial, ItemKey key, bool upper, bool stops,
                        bool books, unsigned fields, const char *failed) {
        // The values fill the struct by position, so a field added to or moved in UpdateSourceDef
        // has to be matched here.
        return UpdateSourceDef{u, QString::fromUtf8(text), layout, reader, initial, key, upper, stops, books, fields,
                               QString::fromUtf8(failed)};
    };
    const ItemKey stock = ItemKey::StockCode;
    const ItemKey coy = ItemKey::MatCodeCoy;
    return {
        row(U::Placemakers, "Placemakers", S::Placemakers, R::StopOnFailure, false, stock, true, true, false,
            kPrice | kCost | kBuy, "Updating of Placemakers price list failed."),
        row(U::Carters, "Carters ", S::CartersGroups, R::StopOnFailure, false, stock, true, true, false, kBuy | kPrice,
            "Updating of Carters price list failed."),
        row(U::MasterTrade, "MasterTrade/Corys/EquipSafety", S::MasterTrade, R::StopOnFailure, false, stock, true, true,
            false, kPrice | kCost | kBuy, "Updating of MasterTrade price list failed."),
        row(U::Mico, "Mico", S::Mico, R::StopOnFailure, false, stock, true, true, false, kPrice | kBuy,
            "Updating of Mico price list failed."),
        row(U::Dravinor, "Dravinor", S::Dravinor, R::StopOnFailure, false, stock, true, true, false, kPrice | kBuy,
            "Updating of Dravinor price list failed."),
        row(U::Ideal, "Ideal Electrical", S::Ideal, R::StopOnFailure, false, stock, true, true, false,
            kPrice | kBuy | kCost,
            "Updating of Ideal Electrical price list failed. Did you download this from the Ideal web site?"),
        row(U::PenrocksBreaks, "Penrocks/Tollgrove - with price breaks", S::PenrocksBreaks, R::PriceBreaks, false, coy,
            true, false, false, kPrice | kPenrockCodes, ""),
        row(U::Telfers, "Telfers (Redpaths, Radcliffs)", S::Telfers, R::StopOnFailure, false, stock, true, false, false,
            kPrice | kCost | kBuy, "Updating of Telfer's price list failed."),
        row(U::PenrocksAmbergate, "Penrocks - NZ Ambergate", S::PenrocksAmbergate, R::StopOnFailure, false, coy, true,
            false, false, kPrice | kBuy | kAmbergate, "Updating of Ambergate price list failed."),
        row(U::Corvanes, "Corvane Systems Inventory", S::Corvanes, R::StopOnFailure, false, ItemKey::MatCode, true, false,
            false, kPrice | kCost | kBuy | kInventory, "Updating of Corvane's stock file failed."),
        row(U::Myob, "MYOB - stock import (CSV)", S::Myob, R::StopOnFailure, false, coy, true, false, false, kPrice,
            "Updating from MYOB export stock list failed."),
        row(U::Ferncastle, "Ferncastle - stock (CSV)", S::Ferncastle, R::StopOnFailure, false, coy, true, false, false,
            kPrice | kBuy, "Updating from Ferncastle stock list failed."),
        row(U::QuickBooks, "QuickBooks - IIF file to CSV", S::QuickBooks, R::StopOnFailure, false, coy, false, false,
            false, kPrice | kBuy, "Updating from QuickBooks IIF to CSV stock list failed."),
        row(U::Edl, "Educational Distributors Ltd", S::Edl, R::WholeFile, false, stock, true, false, true, kPrice,
            "Updating of EDL stock list did not complete."),
        row(U::Marrowgate, "Marrowgate", S::Marrowgate, R::StopOnFailure, false, stock, true, false, true, kPrice,
            "Updating of Marrowgate stock list did not complete."),
        row(U::Ostley, "Ostley", S::Ostley, R::StopOnFailure, false, stock, true, true, true, kPrice,
            "Updating of Ostley did not complete."),
        row(U::Reeds, "Reeds", S::Reeds, R::StopOnFailure, true, stock, true, true, true, kPrice,
            "Updating Reeds stock list failed."),
        row(U::Kelderby, "Kelderby Publishers", S::Kelderby, R::WholeFile, true, stock, true, false, true, kPrice | kBuy,
            "Updating of Kelderby stock list failed."),
    };
}

// A found item: its row and the fields some sources fill only where they are empty.
struct FoundItem {
    // The ROWID of the item in MATERIALS, which the later UPDATE addresses it by.
    qint64 recNo = 0;
    QString stkLine, stkGroup, suppCode, barCode, stockCode;
};

// Holds the state of one run: the statements built so far, the stock lines and groups already seen
// to, the counts and the notes. It keeps references to the source's row and to the options, so
// both must outlive it.
class Updater {
public:
    Updater(const db::Database &db, int coyCode, const UpdateSourceDef &def, const UpdateOptions &options,
            bool websiteLayout)
        : m_db(db), m_coy(coyCode), m_def(def), m_options(options), m_website(websiteLayout)
    {
        m_keyField = def.key == ItemKey::StockCode    ? QStringLiteral("STOCKCODE")
                     : def.key == ItemKey::MatCodeCoy ? QStringLiteral("MATCODECOY")
                                                      : QStringLiteral("MATCODE");
        // STOCKCODE and MATCODE have tags of the company and the code; MATCODECOY, which holds
        // the company already, has a tag of its own, and the company is then only checked (the
        // unary plus keeps the planner from taking the company's tag instead, which would read
        // every item of the company for each line).
        // Only the sources that fill a field where the item's is empty read the item's fields.
        m_readsFields = (def.fields & (kInventory | kAmbergate)) != 0;
        // For MYOB this gives "SELECT ROWID FROM MATERIALS WHERE +COYCODE = ? AND MATCODECOY = ?
        // LIMIT 1". find() reads the extra columns by position, so their order here and there must
        // stay the same.
        m_findSql = QStringLiteral("SELECT ROWID%1 FROM MATERIALS WHERE %2 = ? AND %3 = ? LIMIT 1")
                        .arg(m_readsFields ? QStringLiteral(", STKLINE, STKGROUP, SUPPCODE, BARCODE, STOCKCODE") : QString(),
                             def.key == ItemKey::MatCodeCoy ? QStringLiteral("+COYCODE") : QStringLiteral("COYCODE"),
                             m_keyField);
        // Kept so that the key goes through the same conversion to its stored form as a written
        // value does; a key compared in another form could miss its item.
        m_keyDef = &m_items.fieldDef(m_keyField);
    }

    int updated = 0;
    int added = 0;
    int priceBreaks = 0;
    QList<LineNote> skipped;

    // The code is trimmed before it is tested or used, so a code of blanks alone comes out empty
    // and apply() passes the line over.
    QString codeOf(const LineResult &line) const
    {
        const QString code = line.item.matCode.trimmed();
        return m_def.upperCode ? code.toUpper() : code;
    }

    // With the code AB12 and company 3, a MATCODECOY source looks for "AB12-3", a MATCODE source
    // for "AB12", and a STOCKCODE source for "AB12" followed by its layout's suffix. insert()
    // stores this same STOCKCODE key in new items, which is how the next update finds them again.
    QString keyOf(const QString &code) const
    {
        switch (m_def.key) {
        case ItemKey::StockCode:
            return code + sourceDef(m_def.layout).suffix;
        case ItemKey::MatCodeCoy:
            return data::stockItemKey(code, m_coy);
        case ItemKey::MatCode:
            break;
        }
        return code;
    }

    // The item of a key among the company's items; nothing when it has none (or the engine failed).
    std::optional<FoundItem> find(const QString &key, bool *failed) const
    {
        QVariantList row;
        bool found = false;
        // An engine failure is told apart from an item that isn't there through the flag, since
        // both return nothing. The parameters follow the order of the question marks: company
        // first, then key.
        if (!m_db.selectRow(m_findSql, {m_coy, db::storedValue(*m_keyDef, key)}, row, found)) {
            *failed = true;
            return std::nullopt;
        }
        if (!found)
            return std::nullopt;
        FoundItem item;
        item.recNo = row.value(0).toLongLong();
        // Without the extra columns the row holds the ROWID alone, and the text fields stay empty.
        // They say nothing about the item then, so only the sources with kInventory or kAmbergate
        // may test them.
        if (!m_readsFields)
            return item;
        // Trimming makes a field that holds only blanks count as empty, so the file's value can
        // fill it.
        item.stkLine = row.value(1).toString().trimmed();
        item.stkGroup = row.value(2).toString().trimmed();
        item.suppCode = row.value(3).toString().trimmed();
        item.barCode = row.value(4).toString().trimmed();
        item.stockCode = row.value(5).toString().trimmed();
        return item;
    }

    // Collects the fields to change first and writes them in one statement; a field left out of
    // the map keeps its value in the item. Only the flags of the source and the options decide
    // what goes in, apart from the fields filled where the item's are empty.
    bool update(const FoundItem &found, const LineResult &line, const QString &code)
    {
        const ItemFields &it = line.item;
        const unsigned f = m_def.fields;
        QVariantMap v;
        if (f & kPrice)
            v.insert(QStringLiteral("MATPRICE"), it.price);
        // The inventory source handles cost and buy price in this branch, so its kCost and kBuy
        // flags are not consulted. With the website layout a found item gets its price and, when
        // stock levels are included, its quantity, and nothing else.
        if (f & kInventory) {
            if (m_options.includeStock)
                v.insert(QStringLiteral("NOITEMS"), it.onHand);
            if (!m_website) {
                v.insert(QStringLiteral("MATCOST"), it.cost);
                v.insert(QStringLiteral("MATBUY"), it.buy);
                v.insert(QStringLiteral("ITEMSOLD"), it.sold);
                // A file without the distributor price leaves the item's as it was.
                if (m_options.includesDistributor)
                    v.insert(QStringLiteral("RETURNED"), it.dist);
                // A line or group already set on the item wins over the file's, and an empty one
                // in the file never blanks it.
                if (!it.stkLine.isEmpty() && found.stkLine.isEmpty())
                    v.insert(QStringLiteral("STKLINE"), it.stkLine);
                if (!it.stkGroup.isEmpty() && found.stkGroup.isEmpty())
                    v.insert(QStringLiteral("STKGROUP"), it.stkGroup);
            }
        } else {
            if (f & kCost)
                v.insert(QStringLiteral("MATCOST"), it.cost);
            if (f & kBuy)
                v.insert(QStringLiteral("MATBUY"), it.buy);
        }
        // The three fields are tested one by one, so an item with a bar code but no supplier code
        // gets the supplier code and keeps its bar code.
        if (f & kAmbergate) {
            if (found.suppCode.isEmpty())
                v.insert(QStringLiteral("SUPPCODE"), kPenrocks);
            if (found.barCode.isEmpty())
                v.insert(QStringLiteral("BARCODE"), it.barCode);
            if (found.stockCode.isEmpty())
                v.insert(QStringLiteral("STOCKCODE"), code + QStringLiteral("-PK"));
        }
        // Unlike the Ambergate fields above, these two replace what the item has. The code AB12
        // gives the STOCKCODE "AB12-PK".
        if (f & kPenrockCodes) {
            v.insert(QStringLiteral("SUPPCODE"), kPenrocks);
            v.insert(QStringLiteral("STOCKCODE"), code + QStringLiteral("-PK"));
        }
        // The count goes up only after the write has succeeded.
        if (!write(found.recNo, v))
            return false;
        ++updated;
        return true;
    }

    // One item's fields written by its row, through one statement per set of fields.
    bool write(qint64 recNo, const QVariantMap &values)
    {
        // The map must hold at least one field, or the SET list would be empty; each row of the
        // source table has kPrice, which sees to that. QVariantMap sorts its keys, so the names
        // here and the values in the loop below come out in the same order and each value meets
        // its own question mark.
        const QStringList names = values.keys();
        const QString fieldsKey = names.join(QLatin1Char(','));
        // The joined names are the cache key, so lines that change the same fields share one
        // statement. Most sources need just one; Ambergate can need up to eight, as each of its
        // three optional fields may be in or out.
        auto sql = m_updateSql.constFind(fieldsKey);
        if (sql == m_updateSql.constEnd()) {
            QStringList sets;
            for (const QString &name : names)
                sets << name + QStringLiteral(" = ?");
            // MATBUY and MATPRICE give "UPDATE MATERIALS SET MATBUY = ?, MATPRICE = ? WHERE ROWID
            // = ?". The iterator returned by insert() points at the new entry, so the code below
            // uses it just like a cached one.
            sql = m_updateSql.insert(fieldsKey, QStringLiteral("UPDATE MATERIALS SET %1 WHERE ROWID = ?")
                                                    .arg(sets.join(QStringLiteral(", "))));
        }
        QVariantList params;
        params.reserve(values.size() + 1);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            params << db::storedValue(m_items.fieldDef(it.key()), it.value());
        // The ROWID goes last because its question mark stands after the SET list.
        params << recNo;
        return m_db.write(*sql, params);
    }

    // Works on a copy of the line's item and adjusts it to the source before it is added. The key
    // is the one find() has just missed, and the code is the trimmed one that the key was made
    // from.
    bool insert(const LineResult &line, const QString &code, const QString &key)
    {
        ItemFields it = line.item;
        it.matCode = code;
        switch (m_def.source) {
        case UpdateSource::PenrocksBreaks:
            it.barCode.clear();
            it.buy = 0.0;
            it.cost = 0.0;
            it.suppCode = kPenrocks;
            it.stockCode = code + QStringLiteral("-PK");
            break;
        // The bar code and buy price from the file are kept here, while the price-break source
        // above clears both.
        case UpdateSource::PenrocksAmbergate:
            it.suppCode = kPenrocks;
            it.stockCode = code + QStringLiteral("-PK");
            it.cost = 0.0;
            break;
        case UpdateSource::Corvanes:
            // A new item starts with no quantity when stock levels are not included, just as
            // update() leaves the quantity of a found item alone.
            if (!m_options.includeStock)
                it.onHand = 0.0;
            break;
        default:
            // Sources keyed by STOCKCODE take their supplier from the window. MYOB, Ferncastle and
            // QuickBooks come through this default case too, but are keyed by MATCODECOY and keep
            // the supplier and stock codes of the line.
            if (m_def.key == ItemKey::StockCode) {
                it.stockCode = key;
                it.suppCode = m_options.suppCode;
            }
            // The bar code is the plain code, without the suffix that the STOCKCODE key carries.
            if (m_def.source == UpdateSource::Placemakers || m_def.books)
                it.barCode = code;
            break;
        }
        // Books are added without cost, quantity, stock line or group, whatever the reader put
        // there. The buy price is left as it is, since Kelderby brings one.
        if (m_def.books) {
            it.cost = 0.0;
            it.onHand = 0.0;
            it.stkLine.clear();
            it.stkGroup.clear();
        }
        if (!insertItem(m_itemRows, m_coy, it, m_options.invLine))
            return false;
        ++added;
        return true;
    }

    // One line's item: updated, added, passed over, or the run's stop.
    Outcome apply(const LineResult &line)
    {
        const QString code = codeOf(line);
        // This test has to come before the key is made: an empty code would still give a key of
        // the suffix or the company alone.
        if (code.isEmpty()) {
            skipped.append({line.lineNo, QStringLiteral("it has no item code.")});
            return Outcome::done();
        }
        const QString key = keyOf(code);
        bool failed = false;
        const std::optional<FoundItem> found = find(key, &failed);
        // Must be checked before the result is used, because a failed lookup would otherwise look
        // like an item not stocked and could add it a second time.
        if (failed)
            return saveFailed(line, code);
        if (found)
            return update(*found, line, code) ? Outcome::done() : saveFailed(line, code);
        // "Create new items" is asked before the source's stop rule, so with it ticked an unknown
        // item never stops the run.
        if (m_options.createNew)
            return insert(line, code, key) ? Outcome::done() : saveFailed(line, code);
        if (m_def.notStockedStops)
            return Outcome::refused(
                lineNoteText({line.lineNo, QStringLiteral("the item %1 is not stocked, and \"Create new items\" is not "
                                                          "ticked. Nothing was updated.")
                                               .arg(code)}));
        skipped.append({line.lineNo, QStringLiteral("the item %1 is not stocked.").arg(code)});
        return Outcome::done();
    }

    // The Penrock price-break row of a line: this company's row of the product, or a new one
    // with "Create new items".
    Outcome applyPriceBreak(const LineResult &line)
    {
        // The caller must have checked that the line has a price break, as the optional is read
        // here without a test.
        const PriceBreak &pb = *line.priceBreak;
        const QString prod = pb.prodCode.trimmed().toUpper();
        QVariantList row;
        bool found = false;
        // The unary plus keeps the planner off an index on the company, as in the item lookup, so
        // the search goes by product code.
        if (!m_db.selectRow(QStringLiteral("SELECT ROWID FROM PENROCKSPL WHERE +COYCODE = ? AND PRODCODE = ? LIMIT 1"),
                            {m_coy, prod}, row, found))
            return saveFailed(line, prod);
        // Only the prices and breaks are in this map. The company and the product code identify
        // the row, so they are added for a new row and never rewritten in an existing one.
        const QVariantMap values{{QStringLiteral("RRP"), pb.rrp},       {QStringLiteral("PRICE1"), pb.price1},
                                 {QStringLiteral("BREAK1"), pb.break1}, {QStringLiteral("PRICE2"), pb.price2},
                                 {QStringLiteral("BREAK2"), pb.break2}, {QStringLiteral("PRICE3"), pb.price3}};
        bool ok = true;
        if (found) {
            ok = db::updateRow(m_db, QStringLiteral("PENROCKSPL"), row.value(0).toLongLong(), values);
        } else if (m_options.createNew) {
            QVariantMap added = values;
            added.insert(QStringLiteral("COYCODE"), m_coy);
            added.insert(QStringLiteral("PRODCODE"), prod);
            ok = db::insertRow(m_db, QStringLiteral("PENROCKSPL"), added);
        } else {
            // A product with no row is passed over here without a note or a count. The item pass
            // still handles the same line on its own terms.
            return Outcome::done();
        }
        if (!ok)
            return saveFailed(line, prod);
        ++priceBreaks;
        return Outcome::done();
    }

    // The stock line and group a QuickBooks category brings, each made once in this company.
    Outcome ensureLine(const LineToCreate &line)
    {
        // A code goes into the set only after its record is known to exist, so later lines with
        // the same code skip the database.
        if (!m_lines.contains(line.lineCode)) {
            if (!addLineIfMissing(m_db, m_coy, line.lineCode, QStringLiteral("Stock line-") + line.lineCode))
                return Outcome::failed(m_db.lastError(), lineCreateFailedText());
            m_lines.insert(line.lineCode);
        }
        if (line.groupCode.isEmpty())
            return Outcome::done();
        // The null character keeps the pairs apart: line "A" with group "BC" and line "AB" with
        // group "C" would otherwise both become "ABC", and the second group would never be made.
        const QString groupKey = line.lineCode + QChar(0) + line.groupCode;
        if (m_groups.contains(groupKey))
            return Outcome::done();
        if (!addGroupIfMissing(m_db, m_coy, line.lineCode, line.groupCode, QStringLiteral("Stock group: ") + line.lineCode))
            return Outcome::failed(m_db.lastError(), groupCreateFailedText());
        m_groups.insert(groupKey);
        return Outcome::done();
    }

private:
    // Reads the database's last error, so it has to be called right after the failing call, before
    // another statement runs.
    Outcome saveFailed(const LineResult &line, const QString &code) const
    {
        return Outcome::failed(m_db.lastError(),
                               lineNoteText({line.lineNo, QStringLiteral("the item %1 could not be saved. Nothing was "
                                                                         "updated.")
                                                              .arg(code)}));
    }

    // Members are initialised in the order they are declared, and both the table definition and
    // the row inserter below are made from m_db, so it has to stay ahead of them.
    db::Database m_db;
    int m_coy;
    const UpdateSourceDef &m_def;
    const UpdateOptions &m_options;
    bool m_website;
    const db::TableDef &m_items = m_db.schema().table(QStringLiteral("MATERIALS"));
    QString m_keyField;
    const db::FieldDef *m_keyDef = nullptr;
    bool m_readsFields = false;
    QString m_findSql;
    QHash<QString, QString> m_updateSql;
    QSet<QString> m_lines, m_groups;
    db::RowInserter m_itemRows{m_db, QStringLiteral("MATERIALS")};
};

// Builds a fresh result, so its counts are zero and its lists empty even when the run had already
// changed items before it stopped.
UpdateResult refused(const UpdateSourceDef &def, const QString &reason, int beeps = 0)
{
    UpdateResult r;
    r.readerMessage = def.failedMessage;
    r.reason = reason;
    r.beeps = beeps;
    return r;
}

// Carries over only what the readers need. "Create new items" and the choice to include stock
// levels are left out, as Updater reads them from the update's own options.
LoadOptions loadOptionsOf(const UpdateOptions &o)
{
    LoadOptions l;
    l.addGst = o.addGst;
    l.gstPercent = o.gstPercent;
    l.createLines = true;  // the line and group fields of Carters, Mico, MYOB and Ferncastle
    l.mtByGroup = false;   // the update gives MasterTrade items no line or group
    l.includesLines = o.includesLines;
    l.includesDistributor = o.includesDistributor;
    l.multiplier = o.multiplier;
    l.suppCode = o.suppCode.trimmed();
    l.invLine = o.invLine;
    l.forUpdate = true;
    return l;
}

UpdateResult run(const db::Database &db, int coyCode, const UpdateSourceDef &def, const UpdateOptions &options,
                 const ReadResult &read, const UpdateProgress &progress)
{
    // These checks run before the unit of work opens, so a file that can't be read or has a
    // failing line costs no writes. A file error comes first because it leaves no lines to judge.
    if (!read.fileError.isEmpty())
        return refused(def, read.fileError);
    if (read.failure)
        return refused(def, lineNoteText(*read.failure));
    // Reeds and Kelderby are the two sources with a true initial outcome; for them an empty first
    // line is no refusal, and the run goes on with the lines that were read.
    if (read.emptyFirstLine && !def.initialOutcome)
        return refused(def, QStringLiteral("The file has no item lines: its first line is empty."));

    const bool penrocks = def.source == UpdateSource::PenrocksBreaks;
    // Made outside the unit of work so that its counts and notes can still be read after the
    // commit.
    Updater updater(db, coyCode, def, options, read.websiteLayout);
    const Outcome outcome = data::postTogether(db, [&]() -> Outcome {
        if (penrocks) {
            QVariantList row;
            bool found = false;
            // One row for this company is enough to show that the price-break list has been
            // loaded. An engine failure shows the same text but also carries the engine's error,
            // while a missing list is a refusal with one beep.
            if (!db.selectRow(QStringLiteral("SELECT 1 FROM PENROCKSPL WHERE COYCODE = ? LIMIT 1"), {coyCode}, row, found))
                return Outcome::failed(db.lastError(), lookupNotCreatedText());
            if (!found)
                return Outcome::refused(lookupNotCreatedText(), 1);
            // The price-break pass, then the item pass; both commit together.
            int n = 0;
            // Progress is told before each line and once more after the last, so three lines
            // report 0, 1, 2 and 3. Lines without a price break are counted too.
            for (const LineResult &line : read.lines) {
                if (progress)
                    progress(0, n);
                if (line.priceBreak) {
                    const Outcome done = updater.applyPriceBreak(line);
                    if (!done)
                        return done;
                }
                ++n;
            }
            if (progress)
                progress(0, n);
        }
        // The item pass counts from zero again, and reports as pass 1 for the price-break source
        // and as pass 0 for the others.
        int n = 0;
        for (const LineResult &line : read.lines) {
            if (progress)
                progress(penrocks ? 1 : 0, n);
            ++n;
            // Comes before the test of writeItem, so a line that brings only a stock line or group
            // still has it made, and an item's line and group exist before the item is written.
            if (line.line) {
                // Only the QuickBooks list makes stock line and group records in an update.
                if (def.source == UpdateSource::QuickBooks) {
                    const Outcome made = updater.ensureLine(*line.line);
                    if (!made)
                        return made;
                }
            }
            if (!line.writeItem)
                continue;
            const Outcome done = updater.apply(line);
            if (!done)
                return done;
        }
        if (progress)
            progress(penrocks ? 1 : 0, n);
        return Outcome::done();
    });
    if (!outcome)
        return refused(def, outcome.text(), outcome.beeps);
    UpdateResult result;
    result.ok = true;
    result.updated = updater.updated;
    result.added = updater.added;
    result.priceBreaks = updater.priceBreaks;
    // EDL and Kelderby are read whole, so their reader's notes are failures rather than lines
    // passed over. What Updater passed over goes to the skipped list in either case.
    if (def.reader == Reader::WholeFile)
        result.failed = read.skipped;  // a whole-file list's failing lines; the others were applied
    else
        result.skipped = read.skipped;
    result.skipped += updater.skipped;
    // The reader's notes and the updater's are two runs of line numbers: 5 and 9 followed by 7
    // would be listed as 5, 7, 9.
    std::sort(result.skipped.begin(), result.skipped.end(),
              [](const LineNote &a, const LineNote &b) { return a.lineNo < b.lineNo; });
    // The result stays ok, as the other lines were committed; the message tells the window that
    // some were not.
    if (!result.failed.isEmpty())
        result.readerMessage = def.failedMessage;
    return result;
}

// Changes a copy, so the first load keeps its own reader for the same layout. The price-break
// source keeps the reader its layout names, because its two passes are made in run() and not by
// the reader.
SourceDef layoutOf(const UpdateSourceDef &def)
{
    SourceDef layout = sourceDef(def.layout);
    // The update's own reader: Reeds stops at a failing line here.
    if (def.reader != Reader::PriceBreaks)
        layout.reader = def.reader;
    return layout;
}

UpdateResult preChecked(const UpdateSourceDef &def, const UpdateOptions &options)
{
    UpdateResult r;
    r.ok = true;
    // Written as "not greater than zero" so that a value that is not a number is refused along
    // with zero and negatives. It is tested before the file is opened, as the multiplier is handed
    // to the reader.
    if (def.source == UpdateSource::PenrocksBreaks && !(options.multiplier > 0.0)) {
        r.ok = false;
        r.reason = enterMultiplierText();
        r.beeps = 1;
    }
    return r;
}

}  // namespace

// Built on the first call and kept until the program ends, so the references given out here and by
// updateSourceDef() stay valid during a run.
const QList<UpdateSourceDef> &updateSources()
{
    static const QList<UpdateSourceDef> all = makeUpdateSources();
    return all;
}

const UpdateSourceDef &updateSourceDef(UpdateSource source)
{
    for (const UpdateSourceDef &def : updateSources())
        if (def.source == source)
            return def;
    return updateSources().first();
}

QStringList updateListTexts(bool books)
{
    QStringList texts;
    for (const UpdateSourceDef &def : updateSources())
        if (def.books == books)
            texts << def.listText;
    return texts;
}

// The text must match the entry exactly, case and blanks included, and only within the list asked
// for: a book entry is not found when books is false.
std::optional<UpdateSource> updateSourceOfText(const QString &listText, bool books)
{
    for (const UpdateSourceDef &def : updateSources())
        if (def.books == books && def.listText == listText)
            return def.source;
    return std::nullopt;
}

UpdateResult updatePriceListText(const db::Database &db, int coyCode, UpdateSource source, const UpdateOptions &options,
                                 const QString &text, const UpdateProgress &progress)
{
    const UpdateSourceDef &def = updateSourceDef(source);
    const UpdateResult checked = preChecked(def, options);
    if (!checked.ok)
        return checked;
    // The text is read in full while the arguments are made, before run() starts its unit of work,
    // so no transaction is held open during the reading.
    return run(db, coyCode, def, options, readSourceText(layoutOf(def), loadOptionsOf(options), text), progress);
}

UpdateResult updatePriceList(const db::Database &db, int coyCode, UpdateSource source, const UpdateOptions &options,
                             const QString &path, const UpdateProgress &progress)
{
    const UpdateSourceDef &def = updateSourceDef(source);
    const UpdateResult checked = preChecked(def, options);
    if (!checked.ok)
        return checked;
    return run(db, coyCode, def, options, readSourceFile(layoutOf(def), loadOptionsOf(options), path), progress);
}

QString updateCompletedText() { return QStringLiteral("Price list update completed."); }
QString updateFailedText() { return QStringLiteral("Price list update failed. Make sure you have the correct list."); }
QString selectSupplierText() { return QStringLiteral("Please select a supplier."); }
QString invoiceLinesText()
{
    return QStringLiteral("Please set up the invoice lines (in Key Codes) so materials can be billed once loaded.");
}
QString enterMultiplierText() { return QStringLiteral("Please enter the currency conversion multiplier."); }
QString lookupNotCreatedText() { return QStringLiteral("Penrocks price list lookup not created.  Load it first."); }
QString lineCreateFailedText() { return QStringLiteral("Could not create stock line record."); }
QString groupCreateFailedText() { return QStringLiteral("Could not create stock group record."); }

// An empty list would give "0 lines were not updated:", so it is for the caller to ask only when
// there are notes. A note with a line number of zero or less shows its problem alone.
QString notUpdatedText(const QList<LineNote> &lines)
{
    QStringList texts;
    texts << (lines.size() == 1 ? QStringLiteral("1 line was not updated:")
                                : QStringLiteral("%1 lines were not updated:").arg(lines.size()));
    for (const LineNote &note : lines)
        texts << (note.lineNo > 0 ? lineNoteText(note) : note.problem);
    return texts.join(QLatin1Char('\n'));
}

}  // namespace pricelists
