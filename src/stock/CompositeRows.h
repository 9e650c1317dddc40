#pragma once

// The detail rows of a package, a combo deal or an item's option buttons (STKITEMS), and the
// writes that go with them, each one unit of work:
//
// - a package component saved or deleted moves the package's retail and trade prices by the
//   component's values (the price before the first component plus the running sum of its
//   components' values; nothing recomputes it from the rows);
// - a combo component saved makes the component's own item a combo item too (SUBGROUP
//   "COMBO"), a deleted one clears it;
// - the last package or combo component deleted clears the owning item's SUBGROUP.
//
// Used by the package, combo and option windows (stock/PackageItems.h) and their tests.

#include "StockHub.h"

#include "data/Outcome.h"

#include "platform/db/Database.h"

#include <QList>
#include <QString>

#include <optional>

namespace stock {

struct ComponentRow {
    qint64 recNo = 0;
    QString itemCode;  // ITEMCODE: the component's code (or bar code) as typed
    QString itemDesc;  // ITEMDESC: description, or the caption of an option button
    double units = 0.0;  // ITEMSTKD
    double price = 0.0;  // ITEMPRICE
    double trade = 0.0;  // ITEMBUY: trade value, or the combo price
    int sold = 0;        // SOLD: the row's number (an option's button number)
};

// The owning item's rows of a kind, in table order.
QList<ComponentRow> compositeRows(const db::Database &db, int coyCode, const QString &matCode, CompositeKind kind);

// The company's item a component code names: the one whose MATCODECOY is the code "-" company,
// else the one whose BARCODE is the code.
struct ComponentItem {
    qint64 recNo = 0;
    QString matCode;
    QString desc;
    QString subGroup;
    double price = 0.0;  // MATPRICE
    double cost = 0.0;   // MATCOST
};
std::optional<ComponentItem> lookUpComponent(const db::Database &db, int coyCode, const QString &code);

// Whether the company has a detail row naming the item as its component (ITEMCODE).
bool isComponentInCompany(const db::Database &db, int coyCode, const QString &matCode);

// The button number a new option row takes: one more than the last option row's, 1 for none.
int nextOptionButton(const db::Database &db, int coyCode, const QString &matCode);

// A save of one row as the window's boxes hold it.
struct ComponentSave {
    bool adding = true;
    qint64 rowRecNo = 0;      // the row edited
    int soldBefore = 0;       // adding: the SOLD of the row current before the insert (0: none)
    QString itemCode, itemDesc;
    double units = 0.0, price = 0.0, trade = 0.0;  // the boxes
    // What the boxes held when Edit was pressed (editing).
    double oldUnits = 0.0, oldPrice = 0.0, oldTrade = 0.0;
    int optionButton = 0;     // adding an option: its button number
    qint64 componentRecNo = 0;  // combo: the component's item, found by the last look-up (0: none)
};

QString notSavedText();
// Writes the row and what goes with it: the package roll-up, the combo component's state. For
// an option the code must name an item of the company. The outcome's recNo is the row's.
data::Outcome saveComponent(const db::Database &db, int coyCode, const HubItem &owner, CompositeKind kind,
                            const ComponentSave &save);

// Deletes a row as it is shown (`shown` holds its boxes' values), with the package roll-down or
// the combo component's state; the last package or combo row gone clears the owner's SUBGROUP.
// `lastGone` tells whether the owner has no row of the kind left.
data::Outcome deleteComponent(const db::Database &db, int coyCode, const HubItem &owner, CompositeKind kind,
                              const ComponentRow &shown, qint64 componentRecNo, bool *lastGone = nullptr);

// The option window's exit: an owner with a SUBGROUP and no option row loses it; one without a
// SUBGROUP and with option rows becomes "PACKAGE". Whether it has option rows.
bool settleOptions(const db::Database &db, int coyCode, const HubItem &owner, bool *failed = nullptr);

}  // namespace stock
