#pragma once

// Stock lines (STKLINE), their groups (STCKGRP), the stock configuration (STKCNTRL) and our
// customer numbers with suppliers (STKCUST): the look-ups and the posting routines of the line
// maintenance and the stock configuration. Used by those two windows, the line and group
// pickers, the item editor (the texts beside "Line :" and "Group :"), the callers that choose
// between the two item pickers, and later by the stock items window, the stocktake, the
// price-list loaders (which create groups) and the printed supplier order (customer numbers).
//
// - A line is keyed STKCOY = CNTRLCODE "-" company; its code is kept as typed (case and all)
//   and unique within the company. A group belongs to the line whose key its STKCOY holds, and
//   its code is unique within that line only.
// - Every check that guards a post (a duplicate code, a line that still has groups, a group an
//   item uses) runs inside the transaction that posts, so two desktops cannot both pass it.
// - The configuration is one row per company; deleting it removes the company's customer numbers
//   with it, all or nothing.

#include "data/Outcome.h"

#include "platform/db/Database.h"

#include <QDate>
#include <QString>

#include <optional>

namespace stock {

// ---- lines

struct StockLine {
    qint64 recNo = 0;
    QString code;  // CNTRLCODE
    QString desc;  // STKDESC
};

// Whether the company has any stock line: the callers that offer both item pickers open the one
// by line and group then, else the flat one.
bool companyHasStockLines(const db::Database &db, int coyCode);
// The company's line of a code (exact, as typed); nothing when there is none.
std::optional<StockLine> findStockLine(const db::Database &db, int coyCode, const QString &code);
// The company's first line (in the order of the company's rows).
std::optional<StockLine> firstStockLine(const db::Database &db, int coyCode);

struct StockSave {
    data::Outcome outcome;
    // The save was refused as a duplicate code: the window goes back to browsing.
    bool duplicate = false;

    explicit operator bool() const { return bool(outcome); }
};

// Adds a line (recNo 0) or changes the description of one. Refused: an empty code ("Cannot
// save.  Need a stock line code."), a new code the company has already (after trimming,
// case-sensitive; "This line code duplicates an existing one.  Not allowed.", duplicate set);
// failed: "Did not save line.  Try again.".
StockSave saveStockLine(const db::Database &db, int coyCode, qint64 recNo, const QString &code, const QString &desc);
// Deletes a line that has no groups; refused with "Cannot delete.  This line has groups.  Delete
// the groups first.".
data::Outcome deleteStockLine(const db::Database &db, int coyCode, qint64 recNo);

QString needLineCodeText();
QString duplicateLineText();
QString lineNotSavedText();
QString lineHasGroupsText();

// ---- groups

struct StockGroup {
    qint64 recNo = 0;
    QString lineCode;  // CNTRLCODE
    QString code;      // STKGRP
    QString desc;      // GRPDESC
    bool saleOn = false;      // GRPSALE = 1
    double percent = 0.0;     // GRPPERCENT
    QDate saleStart;          // SALESTART
    QDate saleEnd;            // SALEEND
    bool taxEnabled = true;   // STKSUBGRP is not "NO"
};

// The group of a code (exact) among the groups of the company's line.
std::optional<StockGroup> findStockGroup(const db::Database &db, int coyCode, const QString &lineCode,
                                         const QString &groupCode);
std::optional<StockGroup> readStockGroup(const db::Database &db, qint64 recNo);

// What the group panel holds; the percent box as typed.
struct GroupEntry {
    QString code;
    QString desc;
    bool saleOn = false;
    QString percent;
    QDate saleStart;
    QDate saleEnd;
    bool taxEnabled = true;
};
// Adds a group to the company's line (recNo 0) or changes one. Refused as a duplicate when the
// line has a group of exactly that code ("The group code is a duplicate - enter another.");
// failed, also for a percent that is no number: "Record not saved.  Try again.".
StockSave saveStockGroup(const db::Database &db, int coyCode, const QString &lineCode, qint64 recNo,
                         const GroupEntry &entry);
// Deletes a group that no item of the company names (in any line); refused with "This group is
// linked to a materials item.".
data::Outcome deleteStockGroup(const db::Database &db, int coyCode, qint64 recNo);

QString duplicateGroupText();
QString groupNotSavedText();
QString groupInUseText();

// ---- the stock configuration

struct StockConfig {
    qint64 recNo = 0;
    QString key;        // STKKEY
    QString desc;       // DESC
    QString lastBarCode;  // LASTBARC
    qint64 lastStockOrder = 0;  // LASTSTKORD
    double lastSlipNo = 0.0;    // LASTSLIPNO
    bool bookList = false;      // BOOKLIST = 1: book-shop mode
};
std::optional<StockConfig> readStockConfig(const db::Database &db, int coyCode, db::Error *error = nullptr);
// Whether the company runs its stock as a book shop (BOOKLIST 1 in its configuration).
bool bookShopMode(const db::Database &db, int coyCode);

// What the configuration boxes hold, as typed.
struct ConfigEntry {
    QString key;
    QString desc;
    QString lastBarCode;
    QString lastStockOrder;
    QString lastSlipNo;
    bool bookList = false;
};
// Adds the company's configuration (recNo 0) or changes it. Refused: an empty key ("Please
// include a key code."); failed, also for a slip number or last stock order that is no number:
// "Save failed.  Try again.". An empty last stock order or slip number stores 0.
data::Outcome saveStockConfig(const db::Database &db, int coyCode, qint64 recNo, const ConfigEntry &entry);
// Deletes the company's customer numbers and its configuration, in one unit.
data::Outcome deleteStockConfig(const db::Database &db, int coyCode);

QString needKeyCodeText();
QString configNotSavedText();
QString defaultConfigDesc(const QString &busName);

// ---- customer numbers

// Adds (recNo 0) or changes a customer number. Refused: an empty supplier ("Please include a
// supplier code."); failed: "Save failed.  Try again.". A supplier code that is not one of the
// company's suppliers is saved as typed.
data::Outcome saveCustomerNumber(const db::Database &db, int coyCode, qint64 recNo, const QString &suppCode,
                                 const QString &custNum);
data::Outcome deleteCustomerNumber(const db::Database &db, qint64 recNo);

QString needSupplierCodeText();

// "Supplier code not found.": the text beside a supplier code that is not one of the company's.
QString supplierNotFoundText();

}  // namespace stock
