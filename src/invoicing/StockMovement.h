#pragma once

// What an invoice line does to stock. A stock line takes its units off its item's units on hand
// (MATERIALS.NOITEMS) and adds them to its units sold (ITEMSOLD); a package moves each of its
// components by the component row's multiplier (STKITEMS.SOLD) as well. Saving a line moves the
// stock from the units it had to the units it has now; deleting a line moves it from its units
// back to none, which returns to stock what the line took (its units sold stay counted).
//
// An item not kept in stock (NONSTOCK 1) never moves. Components are the company's STKITEMS rows
// whose STKCODE is the package's MATCODE and whose ITEMCOY is its SUBGROUP; a component's item is
// the one whose MATCODECOY is the row's ITEMCODE "-" company number, else the company's item with
// that bar code, and a component whose item cannot be found is passed over.
//
// The routine posts inside the caller's unit of work (it joins an open transaction): a failed
// post leaves nothing of the movement, and makes the caller's unit roll back.

#include "platform/db/Database.h"

#include <QString>

#include <optional>

namespace invoicing {

struct StockItem {
    qint64 recNo = 0;
    QString matCode;
    QString barCode;
    QString subGroup;      // not empty: a package (or combo) with components of that kind
    QString desc;          // MATDESC
    bool keptInStock = true;  // NONSTOCK is not 1
    bool hasItems = false;    // HASITEMS 1: the item has size or colour items
    // What the line editors show and check.
    bool active = true;       // MATACTIVE is not 0; 0 = discontinued
    double retailPrice = 0.0; // MATPRICE
    double buyPrice = 0.0;    // MATBUY
    double tradePrice = 0.0;  // MATCOST
    double distPrice = 0.0;   // RETURNED
    double discLimit = 0.0;   // DISCLIMIT: how far below the retail price it may be sold; 0 = no limit
    double onOrder = 0.0;     // ITEMSTOCK
    QString units;            // UNITS, the unit of measure

    bool isPackage() const { return !subGroup.isEmpty(); }
};

// The company's item whose MATCODE is `code`, else the one whose BARCODE is `code`; nothing
// when neither exists or the code is empty (`error` is set when the engine failed).
std::optional<StockItem> findStockItem(const db::Database &db, int coyCode, const QString &code,
                                       db::Error *error = nullptr);

// Whether the movement also changes the units sold: a line save does, a deletion does not.
enum class UnitsSold { Move, Keep };

struct StockMove {
    enum Result { Moved, NotKeptInStock, ItemNotFound, Failed };
    Result result = Moved;
    std::optional<StockItem> item;
    db::Error error;  // Failed

    bool failed() const { return result == Failed; }
};

// Moves the item's stock (and its components') from `unitsBefore` to `unitsNow` units:
// NOITEMS += before - now and, with UnitsSold::Move, ITEMSOLD += now - before.
StockMove moveLineStock(const db::Database &db, int coyCode, const StockItem &item, double unitsBefore,
                        double unitsNow, UnitsSold sold);
// The same for the item an invoice line's STOCKNO names (findStockItem).
StockMove moveLineStock(const db::Database &db, int coyCode, const QString &stockNo, double unitsBefore,
                        double unitsNow, UnitsSold sold);

}  // namespace invoicing
