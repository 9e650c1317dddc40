/*
 * Writes the lines a reader has taken from a price list into the database as a company's first
 * stock. Both entry points look up the source, check the multiplier where one is needed, have the
 * text read and hand the result to load(), which refuses a bad read before it opens the
 * transaction. Inside the transaction a Writer creates suppliers, stock lines and groups ahead of
 * the items that name them and remembers what it has met. An outcome that is not done comes back
 * as a refused result with nothing counted as loaded.
 */
#include "PriceListLoad.h"

#include "data/CreditorKeys.h"
#include "data/StockKeys.h"
#include "data/UnitOfWork.h"

#include "platform/db/RowAccess.h"
#include "platform/db/RowInserter.h"
#include "platform/text/Csv.h"

#include <QFile>
#include <QSet>

namespace pricelists {

using data::Outcome;

namespace {

// The supplier code the Penrocks readers put on their items. It must stay equal to the constant of
// the same name in PriceListSources.cpp, or the items would name a supplier that this load does
// not create.
const QString kPenrocks = QStringLiteral("PENROCKS");

// Gives false both when there is no row and when the query fails; only a failure sets *failed. The
// flag is never cleared here, so the caller starts it at false and looks at it after a false
// answer.
bool exists(const db::Database &db, const QString &sql, const QVariantList &params, bool *failed)
{
    QVariantList row;
    bool found = false;
    if (!db.selectRow(sql, params, row, found)) {
        *failed = true;
        return false;
    }
    return found;
}

// Reads the database's last error, so it is called straight after the statement that failed,
// before another one runs.
Outcome engineFailed(const db::Database &db)
{
    return Outcome::failed(db.lastError(), QStringLiteral("The stock list could not be written."));
}

// Holds the state of one load: the codes already met, so that a supplier, line or group named by
// thousands of items is looked up once. The sets describe one company and one transaction, so a
// Writer is made anew for each load.
class Writer {
public:
    Writer(const db::Database &db, int coyCode, const LoadOptions &options)
        : m_db(db), m_coy(coyCode), m_options(options)
    {
    }

    Outcome ensureSupplier(const QString &code, const QString &name)
    {
        if (m_suppliers.contains(code))
            return Outcome::done();
        bool failed = false;
        // A supplier the company already has is left as it is, its name included; the name passed
        // in is used for a new row only.
        if (!exists(m_db, QStringLiteral("SELECT 1 FROM LQSUPP WHERE COYNO = ? AND SUPPCODE = ? LIMIT 1"), {m_coy, code},
                    &failed)) {
            if (failed)
                return engineFailed(m_db);
            if (!db::insertRow(m_db, QStringLiteral("LQSUPP"),
                               {{QStringLiteral("COYNO"), m_coy},
                                {QStringLiteral("SUPPCODE"), code},
                                {QStringLiteral("BUSNAME"), name},
                                {QStringLiteral("SUPPCOY"), data::suppCoyKey(m_coy, code)},
                                {QStringLiteral("SUPTRNO"), QStringLiteral("0")},
                                {QStringLiteral("GSTREG"), 1}}))
                return engineFailed(m_db);
        }
        // Reached for a found supplier as well as a new one, and only after success, so the set
        // never holds a code that could not be confirmed.
        m_suppliers.insert(code);
        return Outcome::done();
    }

    // The stock line is settled before the group, and a line that comes with many groups is
    // checked once while each of its groups is checked by itself.
    Outcome ensureLine(const LineToCreate &line)
    {
        if (!m_lines.contains(line.lineCode)) {
            if (!addLineIfMissing(m_db, m_coy, line.lineCode, line.lineDesc))
                return engineFailed(m_db);
            m_lines.insert(line.lineCode);
        }
        if (line.groupCode.isEmpty())
            return Outcome::done();
        // The null character keeps the two codes apart: without it line "AB" with group "C" and
        // line "A" with group "BC" would give the same key, and the second group would not be
        // created.
        const QString groupKey = line.lineCode + QChar(0) + line.groupCode;
        if (m_groups.contains(groupKey))
            return Outcome::done();
        if (!addGroupIfMissing(m_db, m_coy, line.lineCode, line.groupCode, line.groupDesc))
            return engineFailed(m_db);
        m_groups.insert(groupKey);
        return Outcome::done();
    }

    // Whether the company has an item of this code already (or the file gave it before).
    bool knownItem(const QString &matCode, bool *failed)
    {
        // The codes written by this load are tried first, which finds a repeat within the file
        // without a query.
        if (m_items.contains(matCode))
            return true;
        // A company that started without items can only hold those this load wrote, and they are
        // all in m_items, so the query for each line is spared.
        if (!m_companyHadItems)
            return false;
        return exists(m_db, QStringLiteral("SELECT 1 FROM MATERIALS WHERE COYCODE = ? AND MATCODE = ? LIMIT 1"),
                      {m_coy, matCode}, failed);
    }

    bool writeItem(const ItemFields &it)
    {
        // The code is noted before the insert. A failed insert ends the whole load, so a code
        // noted too early is not used again.
        m_items.insert(it.matCode);
        return insertItem(m_itemRows, m_coy, it, m_options.invLine);
    }

    // Read once inside the load's transaction: whether the company had any item before it.
    void setCompanyHadItems(bool had) { m_companyHadItems = had; }

    bool writePriceBreak(const PriceBreak &pb)
    {
        return db::insertRow(m_db, QStringLiteral("PENROCKSPL"),
                             {{QStringLiteral("COYCODE"), m_coy},
                              {QStringLiteral("PRODCODE"), pb.prodCode},
                              {QStringLiteral("RRP"), pb.rrp},
                              {QStringLiteral("PRICE1"), pb.price1},
                              {QStringLiteral("BREAK1"), pb.break1},
                              {QStringLiteral("PRICE2"), pb.price2},
                              {QStringLiteral("BREAK2"), pb.break2},
                              {QStringLiteral("PRICE3"), pb.price3}});
    }

    // Gives the item one option row: the item's code serves as both STKCODE and ITEMCODE, the
    // prompt is the description, and the price starts at 0.
    bool writePrompt(const QString &code, const QString &prompt)
    {
        return db::insertRow(m_db, QStringLiteral("STKITEMS"),
                             {{QStringLiteral("COYCODE"), m_coy},
                              {QStringLiteral("STKCODE"), code},
                              {QStringLiteral("ITEMCODE"), code},
                              {QStringLiteral("MATCODECOY"), data::stockItemKey(code, m_coy)},
                              {QStringLiteral("ITEMDESC"), prompt},
                              {QStringLiteral("ITEMPRICE"), 0.0},
                              {QStringLiteral("SOLD"), 0}});
    }

private:
    db::Database m_db;
    int m_coy;
    // A reference, so the options must outlive the Writer; load() keeps both within one call.
    const LoadOptions &m_options;
    QSet<QString> m_suppliers, m_lines, m_groups, m_items;
    // One inserter serves every item of the load; insertItem clears it before each row.
    db::RowInserter m_itemRows{m_db, QStringLiteral("MATERIALS")};
    // Starts true so that a Writer that was not told otherwise asks the database about each new
    // code instead of assuming an empty stock.
    bool m_companyHadItems = true;
};

// Every refusal has this shape: ok stays false, loaded stays 0, and the source's own message goes
// with the particular reason.
LoadResult refused(const SourceDef &def, const QString &reason, int beeps = 0)
{
    LoadResult r;
    r.readerMessage = def.failedMessage;
    r.reason = reason;
    r.beeps = beeps;
    return r;
}

// Takes a finished read. Failures of the file and of its lines are answered before the database is
// touched; the checks that depend on stored rows run inside the transaction.
LoadResult load(const db::Database &db, int coyCode, const SourceDef &def, const LoadOptions &options,
                const ReadResult &read, const LoadProgress &progress)
{
    if (!read.fileError.isEmpty())
        return refused(def, read.fileError);
    if (read.failure)
        return refused(def, lineNoteText(*read.failure));
    // For these sources a list that begins with an empty line is a completed load of 0 items; for
    // the others it is refused.
    const bool emptyIsDone = def.source == Source::Reeds || def.source == Source::Kelderby ||
                             def.source == Source::PenrocksBreaks || def.source == Source::PenrocksAmbergate;
    if (read.emptyFirstLine && !emptyIsDone)
        return refused(def, QStringLiteral("The file has no item lines: its first line is empty."));

    LoadResult result;
    result.skipped = read.skipped;
    Writer writer(db, coyCode, options);
    const Outcome outcome = data::postTogether(db, [&]() -> Outcome {
        bool failed = false;
        // Every check that refuses the load runs inside the transaction that writes it.
        const bool hadItems = exists(db, QStringLiteral("SELECT 1 FROM MATERIALS WHERE COYCODE = ? LIMIT 1"), {coyCode}, &failed);
        if (failed)
            return engineFailed(db);
        // The table asks for an empty stock for Corvanes, MYOB, Ferncastle and QuickBooks. The
        // other sources may be loaded next to existing items, and knownItem then passes over the
        // codes already there.
        if (def.needsEmptyStock && hadItems)
            return Outcome::refused(stockExistsText(), 1);
        // Must come before the loop, as knownItem relies on it to decide whether to query.
        writer.setCompanyHadItems(hadItems);
        if (def.source == Source::PenrocksBreaks) {
            // The price-break rows have their own test, because the company may have items from
            // other sources without having this list.
            if (exists(db, QStringLiteral("SELECT 1 FROM PENROCKSPL WHERE COYCODE = ? LIMIT 1"), {coyCode}, &failed))
                return Outcome::refused(penrocksLoadedText(), 1);
            if (failed)
                return engineFailed(db);
        }
        // Made before the items and whatever the file holds, so even a list without item lines
        // leaves the supplier row in place.
        if (def.source == Source::PenrocksBreaks || def.source == Source::PenrocksAmbergate) {
            const Outcome made = writer.ensureSupplier(kPenrocks, QStringLiteral("Tollgrove Distribution"));
            if (!made)
                return made;
        }
        int loaded = 0;
        for (const LineResult &line : read.lines) {
            // The stock line and supplier are handled before writeItem is looked at, so a line
            // that brings no item, such as a Ferncastle line without a code, can still create its
            // stock line and group.
            if (line.line) {
                const Outcome made = writer.ensureLine(*line.line);
                if (!made)
                    return made;
            }
            if (!line.supplier.isEmpty()) {
                // The line gives a supplier code and no name, so the code stands in as the name of
                // a new supplier.
                const Outcome made = writer.ensureSupplier(line.supplier, line.supplier);
                if (!made)
                    return made;
            }
            if (line.priceBreak && !writer.writePriceBreak(*line.priceBreak))
                return engineFailed(db);
            if (!line.prompt.isEmpty() && !writer.writePrompt(line.item.matCode, line.prompt))
                return engineFailed(db);
            if (!line.writeItem)
                continue;
            if (writer.knownItem(line.item.matCode, &failed)) {
                // Line number 0 marks a note that is about an item code; skippedText then prints
                // the text without "Line n:" in front.
                result.skipped.append(
                    {0, QStringLiteral("The item code %1 was loaded once; it was not loaded again.").arg(line.item.matCode)});
                continue;
            }
            // knownItem answers false on a failed query too, so the flag is tested before the item
            // is taken as new.
            if (failed)
                return engineFailed(db);
            if (!writer.writeItem(line.item))
                return engineFailed(db);
            // Counted after the write, so the progress call and the final figure leave out the
            // lines passed over.
            ++loaded;
            if (progress)
                progress(loaded);
        }
        result.loaded = loaded;
        return Outcome::done();
    });
    if (!outcome) {
        // Only the reader's notes are kept. The notes about repeated item codes say that an item
        // was loaded, which does not hold once the load is refused.
        LoadResult r = refused(def, outcome.text(), outcome.beeps);
        r.skipped = read.skipped;
        return r;
    }
    result.ok = true;
    return result;
}

}  // namespace

bool insertItem(db::RowInserter &r, int coyCode, const ItemFields &it, double invLine)
{
    // The inserter is reused from item to item, so it is emptied first and no value of the
    // previous row can remain.
    r.clear();
    r.set(QStringLiteral("COYCODE"), coyCode);
    r.set(QStringLiteral("MATCODE"), it.matCode);
    r.set(QStringLiteral("MATCODECOY"), data::stockItemKey(it.matCode, coyCode));
    r.set(QStringLiteral("STOCKCODE"), it.stockCode);
    r.set(QStringLiteral("SUPPCODE"), it.suppCode);
    r.set(QStringLiteral("BARCODE"), it.barCode);
    r.set(QStringLiteral("MATDESC"), it.desc);
    r.set(QStringLiteral("UNITS"), it.units);
    r.set(QStringLiteral("STKLINE"), it.stkLine);
    r.set(QStringLiteral("STKGROUP"), it.stkGroup);
    r.set(QStringLiteral("AUTHOR"), it.author);
    r.set(QStringLiteral("PUBLISHER"), it.publisher);
    r.set(QStringLiteral("SRCHNAME"), it.srchName);
    r.set(QStringLiteral("MATPRICE"), it.price);
    r.set(QStringLiteral("MATCOST"), it.cost);
    r.set(QStringLiteral("MATBUY"), it.buy);
    // RETURNED holds the distributor price; the price change reaches it under the same field name.
    // The quantities follow: NOITEMS takes the stock on hand and ITEMSTOCK the quantity on order.
    r.set(QStringLiteral("RETURNED"), it.dist);
    r.set(QStringLiteral("NOITEMS"), it.onHand);
    r.set(QStringLiteral("ITEMSTOCK"), it.onOrder);
    r.set(QStringLiteral("ITEMSOLD"), it.sold);
    r.set(QStringLiteral("OPENSTK"), it.openStk);
    r.set(QStringLiteral("MATACTIVE"), it.active);
    r.set(QStringLiteral("HASITEMS"), it.hasItems);
    r.set(QStringLiteral("MATNUM"), 0.0);
    r.set(QStringLiteral("AUTOLOAD"), 1);
    r.set(QStringLiteral("LINENO"), invLine);
    return r.insert();
}

// True means the line is there afterwards, whether found or added; false means only that the
// engine failed. A line that is found keeps its description.
bool addLineIfMissing(const db::Database &db, int coyCode, const QString &lineCode, const QString &desc)
{
    const QString key = data::stockLineKey(lineCode, coyCode);
    bool failed = false;
    // Only this company's lines count: another company's line of the same code is its own.
    if (exists(db, QStringLiteral("SELECT 1 FROM STKLINE WHERE STKCOY = ? AND COYCODE = ? AND CNTRLCODE = ? LIMIT 1"),
               {key, coyCode, lineCode}, &failed))
        return true;
    if (failed)
        return false;
    return db::insertRow(db, QStringLiteral("STKLINE"),
                         {{QStringLiteral("COYCODE"), coyCode},
                          {QStringLiteral("CNTRLCODE"), lineCode},
                          {QStringLiteral("STKDESC"), desc},
                          {QStringLiteral("STKCOY"), key}});
}

// Works as addLineIfMissing does, one level down: the group is searched under its line's key, so
// the same group code may stand under several lines. It does not check that the line itself
// exists, so callers add the line first.
bool addGroupIfMissing(const db::Database &db, int coyCode, const QString &lineCode, const QString &groupCode,
                       const QString &desc)
{
    const QString key = data::stockLineKey(lineCode, coyCode);
    bool failed = false;
    if (exists(db,
               QStringLiteral("SELECT 1 FROM STCKGRP WHERE STKCOY = ? AND COYCODE = ? AND CNTRLCODE = ? AND STKGRP = ? LIMIT 1"),
               {key, coyCode, lineCode, groupCode.left(10)}, &failed))
        return true;
    if (failed)
        return false;
    return db::insertRow(db, QStringLiteral("STCKGRP"),
                         {{QStringLiteral("COYCODE"), coyCode},
                          {QStringLiteral("CNTRLCODE"), lineCode},
                          {QStringLiteral("GRPDESC"), desc},
                          {QStringLiteral("STKGRP"), groupCode},
                          {QStringLiteral("STKCOY"), key},
                          {QStringLiteral("GRPSALE"), 0},
                          {QStringLiteral("GRPPERCENT"), 0.0}});
}

LoadResult loadPriceListText(const db::Database &db, int coyCode, Source source, const LoadOptions &options,
                             const QString &text, const LoadProgress &progress)
{
    const SourceDef &def = sourceDef(source);
    // Tested before the text is read, since each price of this list is multiplied. Writing the
    // test as "not greater than 0" also catches a value that is not a number.
    if (source == Source::PenrocksBreaks && !(options.multiplier > 0.0))
        return refused(def, multiplierText(), 1);
    return load(db, coyCode, def, options, readSourceText(def, options, text), progress);
}

LoadResult loadPriceList(const db::Database &db, int coyCode, Source source, const LoadOptions &options,
                         const QString &path, const LoadProgress &progress)
{
    const SourceDef &def = sourceDef(source);
    // The same test as for text already read, made before the file is opened.
    if (source == Source::PenrocksBreaks && !(options.multiplier > 0.0))
        return refused(def, multiplierText(), 1);
    return load(db, coyCode, def, options, readSourceFile(def, options, path), progress);
}

QString completedText(int loaded)
{
    return QStringLiteral("Stock list load completed. ") + QString::number(loaded) + QStringLiteral(" successfully loaded.");
}

QString notCompletedText()
{
    return QStringLiteral("Stock list load did not complete. Nothing was loaded: correct the file and load it again.");
}

QString booksFailedText() { return QStringLiteral("Stock list load failed. Make sure you have the correct list."); }

QString skippedText(const QList<LineNote> &skipped)
{
    QStringList lines;
    lines << (skipped.size() == 1 ? QStringLiteral("1 line was not loaded:")
                                  : QStringLiteral("%1 lines were not loaded:").arg(skipped.size()));
    for (const LineNote &note : skipped)
        lines << (note.lineNo > 0 ? lineNoteText(note) : note.problem);
    return lines.join(QLatin1Char('\n'));
}

QString supplierNeededText() { return QStringLiteral("Please select a supplier code that matches the list source."); }
QString reservedLineText() { return QStringLiteral("Please select an appropriate invoice line ... 1 and 2 are reserved."); }
QString stockExistsText() { return QStringLiteral("Cannot load the inventory.  It already exists. Use update."); }
QString multiplierText() { return QStringLiteral("Enter the currency conversion multiplier. Or supplier record not created"); }
QString penrocksLoadedText() { return QStringLiteral("Penrocks price list has already been loaded.  Use update instead."); }

}  // namespace pricelists
