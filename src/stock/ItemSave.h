#pragma once

// The item editor's rules and its one writer of a whole item row: the code rules, the bar-code
// check digit and duplicate warning, the save of an item with the package it re-prices, the
// extras prompt row and the picture location. Used by the item editor (TStockMainForm) and
// tested without it; the stock items window's picture button writes IMAGELOC through
// setItemPicture() too.
//
// Save (add or edit), in order, each stopping with its message and writing nothing:
// - adding, a code of fewer than four characters: "The stock code must be at least four
//   characters!"; editing, an empty code: "Please enter a Code/PLU!";
// - adding, "VOUCHER" or "EXPENSE" in any case, or a code another item of the company has:
//   "Duplicate Stock, or a reserved (VOUCHER or EXPENSE), code not permitted." (the same code in
//   another company is fine); the test runs inside the transaction that inserts;
// - a number box whose text is no number: its caption is named;
// - the engine refusing the row: its cause in words.
// Then one unit: the item row (every field; adding starts it active with the typed stock on
// hand, dated today), and, for a package component whose box "Do not update package price" is
// not ticked, the package's retail price moved by (new - old retail) x the component's units.
// Editing adds "New stock :" to what the row holds on hand and moves "On Order :" by what the
// user changed, so units another desktop sold or received meanwhile stay counted.

#include "ItemEditorContext.h"

#include "data/Outcome.h"

#include <QDate>
#include <QString>

#include <optional>

namespace stock {

// ---- codes

// The code as the editor keeps it: trimmed, its letters a to z upper case (other characters as
// they are).
QString normaliseItemCode(const QString &typed);
// The longest code typed into the editor; a bar code copied into the code may be longer (up to
// the column's 25).
constexpr int kLongestTypedCode = 20;
constexpr int kShortestCode = 4;

QString codeTooLongText();    // "The stock code is longer than 20 characters. Please shorten."
QString codeTooShortText();   // "The stock code must be at least four characters!"
QString needCodeText();       // "Please enter a Code/PLU!"
QString codeNotAllowedText(); // "Duplicate Stock, or a reserved (VOUCHER or EXPENSE), code not permitted."
QString duplicateBarCodeText();  // "This is a duplicated bar code."
QString noBarCodeText();      // "No bar code entered.  Nothing to copy."

// ---- bar codes

// The GS1 (EAN-13, UPC, ISBN) check digit of a code: counting from the right the 1st, 3rd, 5th
// ... characters weigh 3 and the others 1, a character that is not a digit counts 0; the digit
// makes the weighted sum a multiple of 10.
int checkDigit(const QString &code);
QString withCheckDigit(const QString &code);
// Whether the company's items hold the bar code more often than an item being edited may (once,
// itself) or an item being added (not at all). An empty bar code is never a duplicate.
bool isDuplicateBarCode(const db::Database &db, int coyCode, const QString &barCode, EditorMode mode);

// ---- the save

// What the editor's boxes hold, numbers as typed.
struct ItemEntry {
    QString code;        // "Code/PLU :"
    QString desc;        // "Description :"
    QString suppCode;    // "Supplier :"
    QString busCode;     // "Supplier's stock code :"
    QString barCode;     // "Bar Code :"
    QString stkLine;     // "Line :"
    QString stkGroup;    // "Group :"
    QString inStock;     // "In stock :" (adding)
    QString newStock;    // "New stock :" (editing)
    QString onOrder;     // "On Order :"
    QString trade;       // "Trade : "
    QString retail;      // "Retail :"
    QString buy;         // "Buy Price :"
    QString dist;        // "Distributor price :"
    QString units;       // "Unit :"
    QString srchName;    // "Alternate search code :"
    QString author, publisher, edition;  // book-shop and clothing modes
    bool discontinued = false;  // "Has been discontinued." (editing)
    bool isPackage = false;     // "Is a package": ticked makes it one; unticked leaves SUBGROUP
    bool nonStock = false;      // "Non-stock item"
    bool onSpecial = false;     // "On special"
    QDate specialStarts;        // "Special starts"
    QDate specialEnds;          // "Finishes :"
    QString percentOff;         // "Percent decrease:"
    QString dollarsOff;         // "Dollar decrease :"
    QDate expires;              // "Expires by :"
    QString discLimit;          // "Discount limit (0 is none):"
    bool extrasPrompt = false;  // "Extras prompt"
    bool warnOnDiscount = false;   // "Warn on discount."
    bool optionalPrices = false;   // "Turn on optional prices display"
    bool noLoyalty = false;        // "Do not apply loyalty points to this item"
    QString linkCode;           // "  POS response": "SC", "KITCH", "", "HX" or "NO"
    QString minLevel;           // "Minimum stock level :"
    QString maxOrder;           // "Maximum order level :"
    bool autoLoad = false;      // "Generate replenishment orders"
};

// An item edited as a component of a package (the first detail row naming it that belongs to
// another item).
struct PackageComponent {
    QString packageCode;   // the package's MATCODE (the row's STKCODE)
    double units = 0.0;    // the component's units in one package (ITEMSTKD)
    double oldRetail = 0.0;  // the component's retail price when the editor opened
};
// The package the item is a component of, as the editor finds it on opening.
std::optional<PackageComponent> findPackageOf(const db::Database &db, int coyCode, const QString &matCode,
                                              double retailShown);

struct ItemSaveRequest {
    int coyCode = 0;
    EditorMode mode = EditorMode::Adding;
    qint64 recNo = 0;                // the item edited
    double onOrderShown = 0.0;       // "On Order :" as the editor showed it (editing)
    bool bookOrClothing = false;     // author, publisher and edition are the editor's
    std::optional<PackageComponent> package;  // re-price this package (unless left alone)
    QDate today;
};

struct ItemSave {
    data::Outcome outcome;  // recNo: the item's row
    // The box to go back to when the save was refused: "code" or the number box's caption.
    QString field;

    explicit operator bool() const { return bool(outcome); }
};

ItemSave saveStockItem(const db::Database &db, const ItemSaveRequest &request, const ItemEntry &entry);

// "<caption>" is not a number.
QString notANumberText(const QString &caption);

// ---- the extras prompt

// The item's own extras prompt row (STKITEMS with the item's key and ITEMCODE = its code).
struct ExtrasPrompt {
    qint64 recNo = 0;  // 0: none
    QString text;      // ITEMDESC
};
std::optional<ExtrasPrompt> findExtrasPrompt(const db::Database &db, const QString &matCode, int coyCode,
                                             db::Error *error = nullptr);
// Writes (text not empty) or deletes (text empty) the item's extras prompt row. Failed: "Could
// not update prompt.  Try again." (two beeps).
data::Outcome saveExtrasPrompt(const db::Database &db, int coyCode, const QString &matCode, const QString &barCode,
                               const QString &text);
QString promptNotUpdatedText();

// ---- the picture

// Sets the item's IMAGELOC (empty clears it), posted at once. A location longer than the column
// holds is refused, since cut short it would name no file.
data::Outcome setItemPicture(const db::Database &db, qint64 recNo, const QString &path);
QString pictureTooLongText(int longest);

}  // namespace stock
