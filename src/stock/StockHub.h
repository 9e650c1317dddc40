#pragma once

// The stock items window's working context and the routines behind its list: the shop modes,
// the totals, the look-up of "Go", the has-orders flag and batch list of the current item, the
// deletion of an item with its checks, and the SUBGROUP its package, combo and option windows
// leave. The window (stock/Materials.h) and the dialogs it opens share the context; tests call
// the routines directly.
//
//     stock::HubContext hub = ...the window's...;
//     stock::PackageItems / PriceBreaks / ... take `hub` and work on hub.item.
//
// Everything stays within the window's company: a deletion is refused by detail rows, ledger
// rows and sales of the company only, and the point-of-sale button link of a deleted item (a
// table that names no company) goes only when no other company has an item of that code.

#include "data/Outcome.h"

#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace stock {

// The modes of the window (how "Item styles", "Options buttons", "Package items", "Items on
// layby" and "Suppliers - details" are offered; the item editor's fields follow them too).
struct HubModes {
    bool bookShop = false;        // STKCNTRL.BOOKLIST = 1
    bool hasPosSettings = false;  // HXGLOBAL is in the books
    bool clothingSetting = false; // the point-of-sale settings: CLOTHING = 1
    bool optionsSetting = false;  // the point-of-sale settings: HASOPTIONS = 1
    bool hasLayBys = false;       // LQLAYBYDET is in the books

    // Clothing mode: not a book shop, the point of sale's clothing setting.
    bool clothing() const { return !bookShop && hasPosSettings && clothingSetting; }
    bool showsItemStyles() const { return !bookShop && (!hasPosSettings || clothingSetting); }
    bool showsSupplierDetails() const { return !bookShop && hasPosSettings && clothingSetting; }
    bool showsOptionButtons() const { return bookShop || (hasPosSettings && optionsSetting); }
    // Package mode: "Package items" is offered (also while its group is hidden).
    bool showsPackageItems() const { return bookShop || !hasPosSettings || !optionsSetting; }
    bool showsLayBys() const { return hasLayBys; }
};
HubModes readHubModes(const db::Database &db, int coyCode);

// The item the window's list shows as current (its MATERIALS row).
struct HubItem {
    qint64 recNo = 0;
    QString matCode;
    QString matCodeCoy;
    QString desc;
    QString barCode;
    QString linkCode;
    QString subGroup;
    QString imageLoc;
    double price = 0.0;  // MATPRICE
    double cost = 0.0;   // MATCOST
    bool active = true;
    bool hasItems = false;

    bool isEmpty() const { return recNo == 0; }
    bool isPackage() const { return subGroup == QLatin1String("PACKAGE"); }
    bool isCombo() const { return subGroup == QLatin1String("COMBO"); }
    bool isWeighed() const { return linkCode == QLatin1String("SC"); }
};
// The item of a row number as the window shows it; nothing when the row is gone.
std::optional<HubItem> readHubItem(const db::Database &db, qint64 recNo);

// What the window hands each dialog that works on its item, connection or company.
struct HubContext {
    db::Database database;
    int iCoyCode = 0;
    QString busName;   // the company row's BUSNAME
    HubItem item;      // the current item (empty when the list is)
    HubModes modes;

    bool packageMode() const { return modes.showsPackageItems(); }
};

// ---- totals

struct HubTotals {
    double value = 0.0;   // sum of NOITEMS x MATBUY
    double items = 0.0;   // sum of NOITEMS
    double retail = 0.0;  // sum of NOITEMS x MATPRICE
};
// Over the company's items kept in stock (NONSTOCK 0) with something on hand (NOITEMS > 0).
std::optional<HubTotals> hubTotals(const db::Database &db, int coyCode, db::Error *error = nullptr);

// ---- look-ups

// "Go": the company's item whose upper-cased MATCODE, else upper-cased BARCODE, equals the text
// tried upper-cased, then lower-cased, then as typed. The item's MATCODE, or nothing.
std::optional<QString> findForGo(const db::Database &db, int coyCode, const QString &typed);

// The first of the company's items whose upper-cased field (MATDESC or SRCHNAME) contains the
// trimmed text, in code order; nothing for an empty text.
std::optional<QString> findContaining(const db::Database &db, int coyCode, const QString &field, const QString &typed);

// The company's order lines of the item.
bool hasOrders(const db::Database &db, int coyCode, const QString &matCode);

struct BatchLine {
    QString ordNum;
    QString batchId;
    QDate expires;       // EXPDATE
    QDate manufactured;  // MANDATE
};
// The item's order lines that carry a batch id, in order-number order.
QList<BatchLine> batchList(const db::Database &db, int coyCode, const QString &matCode);

// ---- deleting an item

QString packageNotDeletableText();
QString hasOrdersText();
QString deleteQuestionText();
QString hasStylesText();
QString inUseText(const QString &matCode);
QString partOfPackageText();
QString partOfOptionsText();

// The refusals asked before the question: a package, an item with orders. Nothing when the
// item may be asked about.
std::optional<data::Outcome> refuseBeforeDeleteQuestion(const db::Database &db, int coyCode, const HubItem &item);

// The rest of the deletion, after the Yes: styles, in use (job materials, invoice lines, sales,
// each where its table is in the books), part of a package or options set of the company; then
// the point-of-sale button link (when no other company keeps an item of the code) and the item,
// in one unit. The checks run inside the unit that deletes.
data::Outcome deleteStockItem(const db::Database &db, int coyCode, const HubItem &item, bool packageMode);

// ---- what the package, combo and option windows leave

enum class CompositeKind { Package, Combo, Options };
// The SUBGROUP the opener writes after one of those windows: nothing to write when it has
// components and nothing was saved.
std::optional<QString> subGroupAfter(CompositeKind kind, bool hasComponents, bool modified);
bool writeSubGroup(const db::Database &db, qint64 recNo, const QString &subGroup);

}  // namespace stock
