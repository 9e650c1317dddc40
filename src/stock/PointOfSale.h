#pragma once

// The point-of-sale product's tables, read in one place. The shop keeps them in the same books
// as we do; a table that is not there means the point of sale is not installed, so every reader
// tests the table first and a missing table reads as "nothing" (no settings, no sales, no
// lay-bys), never as a failure. Only the fields named here are relied on; the point of sale owns
// every other field and every value.
//
//   HXGLOBAL    settings: CLOTHING 1 = clothing shop, HASOPTIONS 1 = option buttons
//   SALESDET    sale lines: COYCODE, MATCODE, SLIPNO, NETPRICE (below 0: a returned line),
//               NOITEMS (positive on returns too), SALEDATE
//   CSHSALES    sale dockets: SLIPNO, SLIPDATE
//   LQLAYBYDET  lay-by lines; LQLAYBY their lay-bys (joined by LAYBYCODE and COYCODE)
//   HOSPBTNLNK  button-to-item links (MATCODE); the one table written: a link goes with its item
//   INVLINES    key-code invoice lines
//   HXMENU      the items of a standard service
//
//   const stock::PosSettings pos = stock::readPosSettings(db, iCoyCode);
//   if (pos.clothing) ...

#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Query;
}

namespace stock {

// ---- which tables the books hold
bool hasPosSettings(const db::Database &db);   // HXGLOBAL
bool hasSaleLines(const db::Database &db);     // SALESDET
bool hasSaleDockets(const db::Database &db);   // CSHSALES
bool hasLayBys(const db::Database &db);        // LQLAYBYDET
bool hasButtonLinks(const db::Database &db);   // HOSPBTNLNK
bool hasKeyCodeLines(const db::Database &db);  // INVLINES
bool hasServiceMenus(const db::Database &db);  // HXMENU

// The message of a feature that needs the point of sale.
QString needsPointOfSaleText();  // "This option needs Hexdesk to work."

// ---- settings
struct PosSettings {
    bool installed = false;  // HXGLOBAL is in the books
    bool clothing = false;   // CLOTHING = 1: items keep style pieces
    bool options = false;    // HASOPTIONS = 1: option buttons in place of package items
};
// The company's settings row, or the first row when the company has none of its own.
PosSettings readPosSettings(const db::Database &db, int coyCode);

// ---- sale lines
// Whether the company has sold the item at the point of sale; nullopt when the read failed.
std::optional<bool> itemHasSaleLines(const db::Database &db, int coyCode, const QString &matCode);

// One item's sale lines, with their dockets' dates, between two dates (both included). A
// returned line (price below zero) counts its items negative.
struct CashSale {
    double slipNo = 0;
    QDate saleDate;
    double items = 0;   // signed
    double amount = 0;  // NETPRICE
};
struct CashSales {
    bool shown = false;  // the dockets table is there: the sales are shown at all
    bool ok = true;      // false when a read failed
    QList<CashSale> lines;
    double totalItems = 0;
    double totalValue = 0;
    QDate lastDate;      // the last line's date, only when the item total is not zero
};
CashSales readCashSales(const db::Database &db, int coyCode, const QString &matCode, const QDate &from,
                        const QDate &to);
// The same lines for a list (SLIPNO, SALEDATE, NOITEMS, NETPRICE, and ITEMS signed), by docket
// date; false when the books lack either table or the read failed.
bool openCashSales(db::Query &query, int coyCode, const QString &matCode, const QDate &from, const QDate &to);

// The supplier's items the company has sold (MATCODE, MATDESC, MATPRICE, SALEDATE), by code;
// between two dates when both are given. The query is left open on the rows.
bool openSupplierSales(db::Query &query, int coyCode, const QString &suppCode, const QDate &from = {},
                       const QDate &to = {});
bool supplierHasSales(const db::Database &db, int coyCode, const QString &suppCode);

// ---- lay-bys
// Every lay-by line of the company with its lay-by, open or closed, by item code descending;
// with a search, the lines whose description holds it. Fields: CLICODE, LAYBYCODE, MATCODE,
// CONDESC, UNITS, AMTPAID, AMTDUE, LAYBYDATE, PICKUP, INSTR. False when the books have no lay-bys
// or the read failed.
bool openLayByLines(db::Query &query, int coyCode, const QString &search = {});

// ---- button links
// Deletes the first button link of an item code (inside the caller's transaction); true when
// there was none to delete.
bool deleteButtonLink(const db::Database &db, const QString &matCode);

// ---- key-code invoice lines
struct KeyCodeLine {
    QString linkCode;
    int lineNo = 0;
    QString desc;
    int bill = 0;
};
// The company's key-code lines in table order; empty without the table.
QList<KeyCodeLine> readKeyCodeLines(const db::Database &db, int coyCode, bool *ok = nullptr);

// ---- service menus
// The descriptions of a standard service's items, in table order; empty without the table.
QStringList readServiceMenu(const db::Database &db, int coyCode, const QString &servCode, bool *ok = nullptr);

}  // namespace stock
