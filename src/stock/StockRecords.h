#pragma once

// The stock item record and the rules every reader and writer of MATERIALS follows: the item
// read whole, the look-up by a typed code, the special price, and the one routine that changes
// an item's quantities. Used by the stock windows (item editor, pickers, the stock items window
// and its dialogs), the invoice line editors and the invoice window, and by the later writers
// of quantities (supplier and client order lines, receiving, replenishment, requisitions, the
// stocktake, quick quotes, job estimates); the labels read the special price.
//
// - An item is one MATERIALS row of a company, keyed MATCODECOY = MATCODE "-" company
//   (data/StockKeys.h). MATCODE is upper case and unique within the company; "VOUCHER" and
//   "EXPENSE" are never item codes.
// - A typed code finds the company's item whose MATCODE is the code, else the one whose BARCODE
//   is, else (where the screen asks for it: order lines) the one whose BUSCODE, the supplier's
//   own code, is. The code is compared as stored (trimmed); screens upper-case it where they
//   say so.
// - On special: WARNPER = 1 and ITEMDATE <= today <= LAST_ORD; the special price is MATPRICE
//   less MATNUM percent when MATNUM is not 0, else less the dollar decrease ITEMLIFE.
// - NOITEMS (on hand), ITEMSTOCK (on order) and ITEMSOLD (sold) change only through
//   changeQuantities(): each change is added to what the row holds at the moment of the write
//   (one UPDATE ... SET NOITEMS = NOITEMS + ?), never a figure read when a window showed the
//   item, so two desktops selling and receiving one item lose no update. A package moves its
//   components with it where the writer asks. The routine joins the caller's unit of work. The
//   one writer that sets NOITEMS outright is the stocktake's update, to the counted figures
//   (stock/StockTakeRecords.h).

#include "platform/db/Database.h"

#include <QDate>
#include <QString>

#include <optional>

namespace stock {

// ---- codes

// Whether an item code is one of the reserved codes ("VOUCHER", "EXPENSE"), in any case.
bool isReservedCode(const QString &code);

// ---- the item record

struct StockItem {
    qint64 recNo = 0;
    int coyCode = 0;
    QString matCode;          // MATCODE, trimmed
    QString matCodeCoy;       // MATCODECOY
    QString barCode;          // BARCODE, trimmed
    QString busCode;          // BUSCODE: the supplier's own code
    QString suppCode;         // SUPPCODE
    QString linkCode;         // LINKCODE: point-of-sale response ("SC" weigh item, ...)
    QString stkLine;          // STKLINE: the stock line's CNTRLCODE
    QString stkGroup;         // STKGROUP
    QString subGroup;         // SUBGROUP: "PACKAGE", "COMBO" or empty
    QString desc;             // MATDESC
    QString units;            // UNITS, the unit of sale
    QString stockCode;        // STOCKCODE
    QString srchName;         // SRCHNAME, the alternate search code
    QString author;           // AUTHOR
    QString publisher;        // PUBLISHER
    QString edition;          // EDITION
    QString imageLoc;         // IMAGELOC, the picture's full path
    bool active = true;       // MATACTIVE is not 0; 0 = discontinued
    bool keptInStock = true;  // NONSTOCK is not 1
    bool hasItems = false;    // HASITEMS 1: an extras prompt, or size and colour items
    bool autoLoad = false;    // AUTOLOAD 1: in replenishment orders
    bool noLoyalty = false;   // NOLOYALTY 1
    bool onSpecialFlag = false;     // WARNPER = 1 (the dates decide whether it is on special today)
    bool warnOnDiscount = false;    // NO_SOLD = 1
    bool optionalPrices = false;    // TOTALSOLD = 1
    double tradePrice = 0.0;  // MATCOST
    double retailPrice = 0.0; // MATPRICE
    double buyPrice = 0.0;    // MATBUY
    double distPrice = 0.0;   // RETURNED
    double percentOff = 0.0;  // MATNUM: the special's percent decrease
    double dollarsOff = 0.0;  // ITEMLIFE: the special's dollar decrease
    double discLimit = 0.0;   // DISCLIMIT: how far below the retail price it may be sold; 0 = no limit
    double onHand = 0.0;      // NOITEMS
    double onOrder = 0.0;     // ITEMSTOCK
    double sold = 0.0;        // ITEMSOLD
    double minLevel = 0.0;    // ITEMWARN: the minimum stock level; 0 = none
    double maxOrder = 0.0;    // TOTAL_ORD
    double lineNo = 0.0;      // LINENO
    QDate specialStarts;      // ITEMDATE
    QDate specialEnds;        // LAST_ORD
    QDate expires;            // REPLACE
    QDate lastSold;           // LAST_SOLD

    bool isPackage() const { return !subGroup.isEmpty(); }
};

// The item of a record number, read whole; nothing when there is no such row or the engine
// failed (`error` set).
std::optional<StockItem> readStockItem(const db::Database &db, qint64 recNo, db::Error *error = nullptr);

// Whether the look-up by a typed code also tries the supplier's own code.
enum class CodeLookUp { CodeOrBarCode, AlsoSupplierCode };

// The company's item a typed code names (see above); nothing when the code is empty or no item
// has it (`error` is set when the engine failed).
std::optional<StockItem> findStockItem(const db::Database &db, int coyCode, const QString &code,
                                       db::Error *error = nullptr, CodeLookUp lookUp = CodeLookUp::CodeOrBarCode);
// The company's item whose MATCODE is exactly `matCode`.
std::optional<StockItem> findItemByCode(const db::Database &db, int coyCode, const QString &matCode,
                                        db::Error *error = nullptr);

// ---- the special price

struct SpecialPrice {
    bool onSpecial = false;
    double price = 0.0;  // the special unit price; the retail price when not on special
};
SpecialPrice specialPrice(const StockItem &item, const QDate &today);

// ---- quantities

// What a writer adds to the item's figures (negative takes away).
struct QuantityChange {
    double onHand = 0.0;   // NOITEMS
    double onOrder = 0.0;  // ITEMSTOCK
    double sold = 0.0;     // ITEMSOLD
    // ITEMSTOCK never goes below 0 by this change (order lines deleted, received or removed).
    bool onOrderNotBelowZero = false;
    // The item editor's own figures move an item not kept in stock too; every other writer
    // leaves such an item as it is.
    bool evenIfNotKeptInStock = false;
};

// Whether a package's components move with it (an invoice line of a package does).
enum class Components { Move, Stay };

struct StockMove {
    enum Result { Moved, NotKeptInStock, ItemNotFound, Failed };
    Result result = Moved;
    std::optional<StockItem> item;
    db::Error error;  // Failed

    bool failed() const { return result == Failed; }
};

// Adds the change to the item's row, and with Components::Move to each component of a package:
// the company's STKITEMS rows whose STKCODE is the package's MATCODE and whose ITEMCOY is its
// SUBGROUP, each moved by the change times the row's units in one package (ITEMSTKD; SOLD only
// numbers the rows); a component's item is the one whose MATCODECOY is the row's
// ITEMCODE "-" company, else the company's item with that bar code, and one that cannot be found is passed over. An item not kept in stock (NONSTOCK 1)
// does not move (unless the change says so). One unit of work: a failed write leaves nothing of
// the change and makes the caller's unit roll back.
StockMove changeQuantities(const db::Database &db, int coyCode, const StockItem &item, const QuantityChange &change,
                           Components components = Components::Stay);

// An invoice line's stock: whether the movement also changes the units sold (a line save does, a
// deletion does not).
enum class UnitsSold { Move, Keep };
// Moves the item's stock (and its components') from `unitsBefore` to `unitsNow` units of a line:
// NOITEMS += before - now and, with UnitsSold::Move, ITEMSOLD += now - before.
StockMove moveLineStock(const db::Database &db, int coyCode, const StockItem &item, double unitsBefore,
                        double unitsNow, UnitsSold sold);
// The same for the item an invoice line's STOCKNO names (findStockItem).
StockMove moveLineStock(const db::Database &db, int coyCode, const QString &stockNo, double unitsBefore,
                        double unitsNow, UnitsSold sold);

}  // namespace stock
