#pragma once

// The update of a company's stock from a newer copy of a source file (the supplier and package
// lists of the update window, or in book shop mode the book lists): one unit of work. The file
// is read through the first load's readers (PriceListSources.h) and checked whole before
// anything is written; a refused file changes nothing. Each line's item is then looked up among
// the company's items by the source's key and, found, gets the fields the source updates; not
// found, it is added with "Create new items", or passed over and listed, or it stops the run, as
// the source's row says. A run that stops (an item not stocked where the source stops, a save
// that fails) changes nothing and names the line; otherwise everything it wrote commits
// together and the lines passed over are listed.
//
// Keys, by source: STOCKCODE = the code in upper case + the source's suffix (the supplier lists
// and the book lists), MATCODECOY = the code + "-" + the company (Ambergate, the Penrock list,
// MYOB, Ferncastle; QuickBooks with the code as read), MATCODE = the code in upper case (the own
// inventory export). Codes are trimmed before any key is made of them, and a new item keeps the
// trimmed code.
//
// Every new item gets: COYCODE, MATCODE (in upper case, QuickBooks as read), MATCODECOY,
// MATACTIVE 1, MATNUM 0, HASITEMS 0, AUTOLOAD 1, LINENO the default invoice line, ITEMSTOCK 0,
// and the source's own fields (its suffix key in STOCKCODE, the supplier box's code in
// SUPPCODE where the source names a supplier).

#include "PriceListSources.h"

#include "platform/db/Database.h"

#include <functional>

namespace pricelists {

// The entries of the update's supplier and package list, then its book list, in list order.
enum class UpdateSource {
    Placemakers,
    Carters,
    MasterTrade,
    Mico,
    Dravinor,
    Ideal,
    PenrocksBreaks,
    Telfers,
    PenrocksAmbergate,
    Corvanes,
    Myob,
    Ferncastle,
    QuickBooks,
    Edl,
    Marrowgate,
    Ostley,
    Reeds,
    Kelderby,
};

enum class ItemKey { StockCode, MatCodeCoy, MatCode };

// The fields a found item gets, as flags.
enum UpdateField : unsigned {
    kPrice = 1u << 0,        // MATPRICE
    kCost = 1u << 1,         // MATCOST
    kBuy = 1u << 2,          // MATBUY
    kInventory = 1u << 3,    // own inventory: RETURNED, ITEMSOLD, NOITEMS and lines as its options say
    kAmbergate = 1u << 4,    // SUPPCODE, BARCODE and STOCKCODE each where the item's is empty
    kPenrockCodes = 1u << 5, // SUPPCODE "PENROCKS" and STOCKCODE code + "-PK"
};

struct UpdateSourceDef {
    UpdateSource source;
    QString listText;        // the entry of the update's list
    Source layout;           // the first load's source whose layout the file has
    Reader reader;           // stop-on-failure, whole-file, or the Penrock list's two passes
    bool initialOutcome;     // the reader's result before any line is handled
    ItemKey key;
    bool upperCode;          // the key and a new item take the code in upper case
    bool notStockedStops;    // an item not stocked, without "Create new items", stops the run
    bool books;
    unsigned fields;         // UpdateField flags
    QString failedMessage;   // the reader's message when the run fails
};

const QList<UpdateSourceDef> &updateSources();
const UpdateSourceDef &updateSourceDef(UpdateSource source);
// The entries of the supplier and package list, or of the book list.
QStringList updateListTexts(bool books);
// The source of an entry; nothing for a text that is no entry (a typed one).
std::optional<UpdateSource> updateSourceOfText(const QString &listText, bool books);

// The window's choices a run depends on.
struct UpdateOptions {
    bool createNew = false;          // "Create new items"
    bool addGst = false;             // "Add G.S.T. to listed prices"
    double gstPercent = 0.0;         // the company's rate; 0 when GST is not enabled
    bool includesLines = true;       // own inventory "Includes lines and groups"
    bool includesDistributor = false; // own inventory "Includes distributor price"
    bool includeStock = false;       // own inventory "Include stock levels"
    double multiplier = 0.0;         // Penrock currency conversion multiplier
    QString suppCode;                // the supplier box: SUPPCODE of new items
    double invLine = 0.0;            // LINENO of new items
};

struct UpdateResult {
    bool ok = false;
    int updated = 0;          // found items changed
    int added = 0;            // new items
    int priceBreaks = 0;      // Penrock price-break rows changed or added
    QString readerMessage;    // the reader's message (a refused or stopped run; lines that failed)
    QString reason;           // why: the line and what is wrong in it, the refusal, the engine's cause
    int beeps = 0;
    QList<LineNote> skipped;  // lines passed over
    QList<LineNote> failed;   // whole-file book lists: the lines that failed; the others were applied
};

// What a run tells its window: pass 0 is the run's lines (the Penrock list's price-break pass),
// pass 1 the Penrock list's item pass; `handled` counts the lines handled so far.
using UpdateProgress = std::function<void(int pass, int handled)>;

UpdateResult updatePriceList(const db::Database &db, int coyCode, UpdateSource source, const UpdateOptions &options,
                             const QString &path, const UpdateProgress &progress = {});
// The same for a file's text already read.
UpdateResult updatePriceListText(const db::Database &db, int coyCode, UpdateSource source,
                                 const UpdateOptions &options, const QString &text, const UpdateProgress &progress = {});

// Texts.
QString updateCompletedText();     // "Price list update completed."
QString updateFailedText();        // "Price list update failed. Make sure you have the correct list."
QString selectSupplierText();      // "Please select a supplier."
QString invoiceLinesText();        // "Please set up the invoice lines (in Key Codes) so ..."
QString enterMultiplierText();     // "Please enter the currency conversion multiplier."
QString lookupNotCreatedText();    // "Penrocks price list lookup not created.  Load it first."
QString notUpdatedText(const QList<LineNote> &lines);  // "2 lines were not updated:" and each line
QString lineCreateFailedText();    // "Could not create stock line record."
QString groupCreateFailedText();   // "Could not create stock group record."

}  // namespace pricelists
