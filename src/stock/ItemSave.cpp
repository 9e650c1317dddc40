/*
 * Checks what the item editor holds and writes it to MATERIALS, with the rows that depend on it.
 * An item opened for editing first goes through findPackageOf(), whose result travels in the
 * request so that saveStockItem() can re-price the package by the difference in retail. Tests that
 * need no database come first; the reads and writes that must agree then run inside
 * data::postTogether(). Extras prompts are kept in STKITEMS, the table that also lists package
 * components, and are told apart by naming the item as its own parent.
 */
#include "ItemSave.h"

#include "StockRecords.h"

#include "data/StockKeys.h"
#include "data/UnitOfWork.h"

#include "platform/db/RowAccess.h"
#include "platform/money/Money.h"
#include "platform/ui/Format.h"

#include <QVariantMap>

namespace stock {

namespace {

using data::Outcome;

// Folds selectRow()'s two answers into one. An empty result means either no such row or a failed
// read, and only the failed flag tells them apart, so a caller for whom the difference matters
// must test it before trusting the empty result.
std::optional<QVariantList> firstRow(const db::Database &db, const QString &sql, const QVariantList &params,
                                     bool &failed)
{
    QVariantList row;
    bool found = false;
    failed = !db.selectRow(sql, params, row, found);
    if (failed || !found)
        return std::nullopt;
    return row;
}

// One number box during the save. The text pointer refers into the caller's ItemEntry, so a box
// must not outlive it; value stays 0.0 when the box is blank.
struct NumberBox {
    const QString *text;
    const char *caption;
    double value = 0.0;
};

}  // namespace

// ---- codes

QString normaliseItemCode(const QString &typed)
{
    QString code = typed.trimmed();
    // Only a to z change, one character for one, so the length stays the same. QString::toUpper()
    // would also change accented letters and can lengthen the text. For example " ab-1é " becomes
    // "AB-1é".
    for (QChar &c : code)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return code;
}

QString codeTooLongText() { return QStringLiteral("The stock code is longer than 20 characters. Please shorten."); }
QString codeTooShortText() { return QStringLiteral("The stock code must be at least four characters!"); }
QString needCodeText() { return QStringLiteral("Please enter a Code/PLU!"); }
QString codeNotAllowedText()
{
    return QStringLiteral("Duplicate Stock, or a reserved (VOUCHER or EXPENSE), code not permitted.");
}
QString duplicateBarCodeText() { return QStringLiteral("This is a duplicated bar code."); }
QString noBarCodeText() { return QStringLiteral("No bar code entered.  Nothing to copy."); }
QString notANumberText(const QString &caption)
{
    // Captions carry layout blanks, so "Trade : " is quoted as "Trade :".
    return QLatin1Char('"') + caption.trimmed() + QStringLiteral("\" is not a number. The item was not saved.");
}
QString promptNotUpdatedText() { return QStringLiteral("Could not update prompt.  Try again."); }

// ---- bar codes

int checkDigit(const QString &code)
{
    // Worked for "1234", from the right: 4x3 + 3x1 + 2x3 + 1x1 = 22, and 10 - 2 gives 8. Weighting
    // from the right lets codes of differing lengths share one rule.
    int sum = 0;
    int position = 1;
    for (qsizetype i = code.size() - 1; i >= 0; --i, ++position) {
        const QChar c = code.at(i);
        // isDigit() also accepts digits of other scripts, for which subtracting '0' would give a
        // large number, hence the limit to ASCII. A character counted as 0 still takes up a
        // position and so shifts the weights of those to its left.
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0' : 0;
        sum += digit * (position % 2 == 1 ? 3 : 1);
    }
    // The outer remainder turns 10 into 0 when the sum is already a multiple of 10: a sum of 20
    // gives 0, not 10.
    return (10 - sum % 10) % 10;
}

QString withCheckDigit(const QString &code) { return code + QString::number(checkDigit(code)); }

bool isDuplicateBarCode(const db::Database &db, int coyCode, const QString &barCode, EditorMode mode)
{
    const QString code = barCode.trimmed();
    if (code.isEmpty())
        return false;
    // The company's rows holding the bar code, counted no further than the test needs.
    const int allowed = mode == EditorMode::Editing ? 1 : 0;
    int count = 0;
    // One row more than allowed settles the question: adding reads at most 1 row and any row is a
    // duplicate, editing reads at most 2 and only the second makes one.
    db.forEachRow(QStringLiteral("SELECT rowid FROM MATERIALS WHERE COYCODE = ? AND BARCODE = ? LIMIT ?"),
                  {coyCode, code, allowed + 1}, [&](const QVariantList &) {
                      ++count;
                      return true;
                  });
    return count > allowed;
}

// ---- the save

std::optional<PackageComponent> findPackageOf(const db::Database &db, int coyCode, const QString &matCode,
                                              double retailShown)
{
    bool failed = false;
    const auto row = firstRow(db,
                              QStringLiteral("SELECT STKCODE, ITEMSTKD FROM STKITEMS WHERE COYCODE = ? AND ITEMCODE = ? "
                                             "ORDER BY MATCODECOY, rowid LIMIT 1"),
                              {coyCode, matCode.trimmed()}, failed);
    if (!row)
        return std::nullopt;
    const QString package = row->value(0).toString().trimmed();
    // A row whose STKCODE is the item's own code is the kind saveExtrasPrompt() writes, not a
    // membership of a package.
    if (package.isEmpty() || package == matCode.trimmed())
        return std::nullopt;
    // The price shown on opening becomes oldRetail, the amount saveStockItem() later takes out of
    // the package price. It must therefore be the retail price before the user changes it.
    return PackageComponent{package, row->value(1).toDouble(), retailShown};
}

// Works in two stages. The codes and number boxes are checked first and return early through
// refuse(); only then does the transaction run, and its result becomes save.outcome. Adding
// inserts a complete row, while editing updates the descriptive columns and moves the quantities
// separately.
ItemSave saveStockItem(const db::Database &db, const ItemSaveRequest &request, const ItemEntry &entry)
{
    ItemSave save;
    const bool adding = request.mode == EditorMode::Adding;
    const QString code = normaliseItemCode(entry.code);
    // Fills the shared result and returns a copy, so a check can refuse in one statement. The
    // field must name the box for the editor to go back to.
    auto refuse = [&](const QString &message, int beeps, const QString &field) {
        save.outcome = Outcome::refused(message, beeps);
        save.field = field;
        return save;
    };
    // The length is that of the trimmed code, so " AB1 " counts as 3 and is refused. Editing asks
    // only for a code that is not empty, so an item already on file under a shorter code can still
    // be saved.
    if (adding && code.size() < kShortestCode)
        return refuse(codeTooShortText(), 2, QStringLiteral("code"));
    if (!adding && code.isEmpty())
        return refuse(needCodeText(), 1, QStringLiteral("code"));
    // The code is upper case by now, so "voucher" reaches this test as "VOUCHER".
    if (adding && isReservedCode(code))
        return refuse(codeNotAllowedText(), 1, QStringLiteral("code"));

    // The order is fixed: the values are read back below by index, from 0 for in stock to 11 for
    // the maximum order level. A box put in the middle would shift the later ones into the wrong
    // columns. Captions also serve as the field returned on refusal, so they must match those of
    // the editor.
    NumberBox numbers[] = {{&entry.inStock, "In stock :"},
                           {&entry.newStock, "New stock :"},
                           {&entry.onOrder, "On Order :"},
                           {&entry.trade, "Trade : "},
                           {&entry.retail, "Retail :"},
                           {&entry.buy, "Buy Price :"},
                           {&entry.dist, "Distributor price :"},
                           {&entry.percentOff, "Percent decrease:"},
                           {&entry.dollarsOff, "Dollar decrease :"},
                           {&entry.discLimit, "Discount limit (0 is none):"},
                           {&entry.minLevel, "Minimum stock level :"},
                           {&entry.maxOrder, "Maximum order level :"}};
    for (NumberBox &box : numbers) {
        // A blank box is no error; it is saved as 0.
        if (box.text->trimmed().isEmpty())
            continue;
        const std::optional<double> value = ui::parseNumber(*box.text);
        // Stops at the first box that does not parse, so one is named at a time, in the order of
        // the table.
        if (!value)
            return refuse(notANumberText(QString::fromLatin1(box.caption)), 1, QString::fromLatin1(box.caption));
        box.value = *value;
    }
    // In stock is used only when adding and new stock only when editing. On order serves both: as
    // the quantity itself for a new row, as the figure to compare with the one shown for an
    // existing row.
    const double inStock = numbers[0].value, newStock = numbers[1].value, onOrder = numbers[2].value;

    // The columns written both when adding and when editing. NOITEMS and ITEMSTOCK are left out on
    // purpose, since writing them here would overwrite stock moved meanwhile. Several columns hold
    // something other than their name suggests: RETURNED is the distributor price, WARNPER the
    // on-special flag, NO_SOLD the discount warning, TOTALSOLD the optional prices flag, MATNUM
    // the percent decrease, ITEMLIFE the dollar decrease and TOTAL_ORD the maximum order level.
    QVariantMap values{{QStringLiteral("BUSCODE"), entry.busCode.trimmed()},
                       {QStringLiteral("BARCODE"), entry.barCode.trimmed()},
                       {QStringLiteral("MATDESC"), entry.desc},
                       {QStringLiteral("STKLINE"), entry.stkLine.trimmed()},
                       {QStringLiteral("STKGROUP"), entry.stkGroup.trimmed()},
                       {QStringLiteral("SUPPCODE"), entry.suppCode.trimmed()},
                       {QStringLiteral("MATCOST"), numbers[3].value},
                       {QStringLiteral("MATPRICE"), numbers[4].value},
                       {QStringLiteral("MATBUY"), numbers[5].value},
                       {QStringLiteral("RETURNED"), numbers[6].value},
                       {QStringLiteral("STOCKCODE"), data::stockItemStockCode(entry.code, entry.suppCode)},
                       {QStringLiteral("UNITS"), entry.units.trimmed()},
                       {QStringLiteral("NONSTOCK"), entry.nonStock ? 1 : 0},
                       {QStringLiteral("LINENO"), 4.0},
                       {QStringLiteral("SRCHNAME"), entry.srchName.trimmed()},
                       {QStringLiteral("HASITEMS"), entry.extrasPrompt ? 1 : 0},
                       {QStringLiteral("WARNPER"), entry.onSpecial ? 1.0 : 0.0},
                       {QStringLiteral("NO_SOLD"), entry.warnOnDiscount ? 1.0 : 0.0},
                       {QStringLiteral("NOLOYALTY"), entry.noLoyalty ? 1 : 0},
                       {QStringLiteral("TOTALSOLD"), entry.optionalPrices ? 1.0 : 0.0},
                       {QStringLiteral("LINKCODE"), entry.linkCode},
                       {QStringLiteral("MATNUM"), numbers[7].value},
                       {QStringLiteral("ITEMDATE"), entry.specialStarts},
                       {QStringLiteral("LAST_ORD"), entry.specialEnds},
                       {QStringLiteral("ITEMLIFE"), numbers[8].value},
                       {QStringLiteral("REPLACE"), entry.expires},
                       {QStringLiteral("DISCLIMIT"), numbers[9].value},
                       {QStringLiteral("AUTOLOAD"), entry.autoLoad ? 1 : 0},
                       {QStringLiteral("ITEMWARN"), numbers[10].value},
                       {QStringLiteral("TOTAL_ORD"), numbers[11].value}};
    if (entry.isPackage)
        values.insert(QStringLiteral("SUBGROUP"), QStringLiteral("PACKAGE"));
    // Outside these modes the three columns stay out of the map, so an edit does not blank what
    // the row already holds.
    if (request.bookOrClothing) {
        values.insert(QStringLiteral("AUTHOR"), entry.author.trimmed());
        values.insert(QStringLiteral("EDITION"), entry.edition.trimmed());
        values.insert(QStringLiteral("PUBLISHER"), entry.publisher.trimmed());
    }

    // The lambda works on save and values by reference: it may set save.field itself, while
    // save.outcome comes from its return value.
    save.outcome = data::postTogether(db, [&]() -> Outcome {
        // A copy, because the request is const and insertRow() puts the new row's number here.
        qint64 recNo = request.recNo;
        if (adding) {
            bool failed = false;
            const auto same = firstRow(db, QStringLiteral("SELECT rowid FROM MATERIALS WHERE COYCODE = ? AND MATCODE = ? LIMIT 1"),
                                       {request.coyCode, code}, failed);
            // Tested before the row, since a failed read also comes back empty and would otherwise
            // pass for a free code.
            if (failed)
                return Outcome::failed(db.lastError());
            if (same) {
                save.field = QStringLiteral("code");
                return Outcome::refused(codeNotAllowedText(), 1);
            }
            // Company, code and key are written only here; an edit leaves these columns as they
            // are.
            values.insert(QStringLiteral("COYCODE"), request.coyCode);
            values.insert(QStringLiteral("MATCODE"), code);
            values.insert(QStringLiteral("MATCODECOY"), data::stockItemKey(code, request.coyCode));
            values.insert(QStringLiteral("LAST_SOLD"), request.today);
            values.insert(QStringLiteral("MATACTIVE"), 1);
            values.insert(QStringLiteral("NOITEMS"), inStock);
            values.insert(QStringLiteral("ITEMSTOCK"), onOrder);
            if (!db::insertRow(db, QStringLiteral("MATERIALS"), values, &recNo))
                return Outcome::failed(db.lastError());
        } else {
            values.insert(QStringLiteral("MATACTIVE"), entry.discontinued ? 0 : 1);
            if (!db::updateRow(db, QStringLiteral("MATERIALS"), recNo, values))
                return Outcome::failed(db.lastError());
            // On hand and on order move by what the user typed, on what the row holds now.
            const std::optional<StockItem> item = readStockItem(db, recNo);
            // The row is read after the update, so the quantities are changed on the item as just
            // saved.
            if (!item)
                return Outcome::failed(db::Error{QStringLiteral("The stock item is no longer on file."), {}, 0});
            QuantityChange change;
            // With 10 on order shown and 12 typed, the change is +2; a row that has meanwhile
            // dropped to 7 ends at 9. A blank "On Order :" counts as 0 and so takes off all 10,
            // while a blank "New stock :" changes nothing.
            change.onHand = newStock;
            change.onOrder = onOrder - request.onOrderShown;
            change.evenIfNotKeptInStock = true;  // the user's own figures, whatever the item
            if (change.onHand != 0.0 || change.onOrder != 0.0) {
                const StockMove moved = changeQuantities(db, request.coyCode, *item, change);
                if (moved.failed())
                    return Outcome::failed(moved.error);
            }
            if (request.package) {
                const PackageComponent &p = *request.package;
                bool failed = false;
                const auto package = firstRow(db,
                                              QStringLiteral("SELECT rowid, MATPRICE FROM MATERIALS WHERE COYCODE = ? "
                                                             "AND MATCODE = ? ORDER BY rowid LIMIT 1"),
                                              {request.coyCode, p.packageCode}, failed);
                if (failed)
                    return Outcome::failed(db.lastError());
                // A package no longer on file is passed over, and the item is still saved.
                if (package) {
                    // A package at 50.00 holding 2 units of an item that goes from 10.00 to 12.50
                    // becomes 50 - 20 + 25 = 55.00. Moving the price by the difference keeps
                    // whatever margin or discount the package has over the sum of its parts.
                    const double price = money::roundCents(package->value(1).toDouble() - p.oldRetail * p.units
                                                           + numbers[4].value * p.units);
                    if (!db::updateRow(db, QStringLiteral("MATERIALS"), package->value(0).toLongLong(),
                                              {{QStringLiteral("MATPRICE"), price}}))
                        return Outcome::failed(db.lastError());
                }
            }
        }
        return Outcome::done(recNo);
    });
    return save;
}

// ---- the extras prompt

std::optional<ExtrasPrompt> findExtrasPrompt(const db::Database &db, const QString &matCode, int coyCode,
                                             db::Error *error)
{
    bool failed = false;
    const QString code = matCode.trimmed();
    const auto row = firstRow(db,
                              QStringLiteral("SELECT rowid, ITEMDESC FROM STKITEMS WHERE MATCODECOY = ? AND ITEMCODE = ? "
                                             "ORDER BY rowid LIMIT 1"),
                              {data::stockItemKey(code, coyCode), code}, failed);
    // The error is written only on failure, so the caller must pass one that is not set and can
    // then tell a failed read from a missing prompt.
    if (failed && error)
        *error = db.lastError();
    if (!row)
        return std::nullopt;
    return ExtrasPrompt{row->value(0).toLongLong(), row->value(1).toString()};
}

// Looks for the existing row inside the transaction and lets the result choose between update,
// insert and delete, which keeps it to one prompt row per item.
data::Outcome saveExtrasPrompt(const db::Database &db, int coyCode, const QString &matCode, const QString &barCode,
                               const QString &text)
{
    const QString code = matCode.trimmed();
    return data::postTogether(db, [&]() -> Outcome {
        // Reads lastError() when called, so it must be used straight after the call that failed,
        // before another one on db.
        auto failed = [&] { return Outcome::failed(db.lastError(), promptNotUpdatedText(), 2); };
        db::Error error;
        const std::optional<ExtrasPrompt> found = findExtrasPrompt(db, code, coyCode, &error);
        // Must come before found is used: after a failed read found is empty, and the code below
        // would insert a second row.
        if (error.isSet())
            return Outcome::failed(error, promptNotUpdatedText(), 2);
        // The text is not trimmed, so one made of blanks is kept as a prompt. Deleting where there
        // is no row counts as done.
        if (text.isEmpty()) {
            if (found && !db::deleteRow(db, QStringLiteral("STKITEMS"), found->recNo))
                return failed();
            return Outcome::done();
        }
        // STKCODE and ITEMCODE both hold the item's own code, which is what keeps findPackageOf()
        // from taking the row for a package.
        const QVariantMap values{{QStringLiteral("COYCODE"), coyCode},
                                 {QStringLiteral("STKCODE"), code},
                                 {QStringLiteral("ITEMCODE"), code},
                                 {QStringLiteral("MATCODECOY"), data::stockItemKey(code, coyCode)},
                                 {QStringLiteral("ITEMDESC"), text},
                                 {QStringLiteral("ITEMPRICE"), 0.0},
                                 {QStringLiteral("BARCODE"), barCode.trimmed()},
                                 {QStringLiteral("SOLD"), 0}};
        qint64 recNo = found ? found->recNo : 0;
        const bool ok = found ? db::updateRow(db, QStringLiteral("STKITEMS"), recNo, values)
                              : db::insertRow(db, QStringLiteral("STKITEMS"), values, &recNo);
        if (!ok)
            return failed();
        return Outcome::done(recNo);
    });
}

// ---- the picture

QString pictureTooLongText(int longest)
{
    return QStringLiteral("The picture's location is longer than %1 characters, which the item cannot keep. "
                          "Move the picture to a shorter path.")
        .arg(longest);
}

data::Outcome setItemPicture(const db::Database &db, qint64 recNo, const QString &path)
{
    // A location cut to the column's width would name no file.
    const int longest = db.schema().table(QStringLiteral("MATERIALS")).fieldDef(QStringLiteral("IMAGELOC")).width;
    // Measured on the trimmed path because that is what is stored. An empty path always passes and
    // clears the column.
    if (path.trimmed().size() > longest)
        return Outcome::refused(pictureTooLongText(longest), 1);
    return data::postTogether(db, [&]() -> Outcome {
        if (!db::updateRow(db, QStringLiteral("MATERIALS"), recNo, {{QStringLiteral("IMAGELOC"), path.trimmed()}}))
            return Outcome::failed(db.lastError());
        return Outcome::done(recNo);
    });
}

}  // namespace stock
