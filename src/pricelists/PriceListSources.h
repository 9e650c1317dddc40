#pragma once

// The sources a company's stock is first loaded from (suppliers' price lists, other packages'
// stock files, book lists), each one row of the source table and one line routine, and the
// reading of a source file into the items, price-break rows and prompt options it describes.
// Nothing here touches the database: the load (PriceListLoad.h) checks what is read and writes
// it as one unit of work; the update window reads its files through the same routines.
//
// Reading a file:
// - The bytes are UTF-8 (a byte-order mark passed over) or, when they are not UTF-8 at all,
//   Windows-1252 (platform/text/Csv.h); a line of a UTF-8 file holding bytes that are not UTF-8
//   fails as damaged. Lines end with CR LF or LF.
// - The source's header lines are passed over; the first empty line after them ends the file.
// - Comma-separated sources are read as RFC 4180 CSV (a quoted field may hold commas and doubled
//   quotes) and their columns taken by number; a source's last column is the rest of the line.
//   Fixed-width sources take 1-based character ranges.
// - Numbers are read by the framework's reader (ui::parseNumber, "." decimals, blanks around
//   them allowed, thousands commas between digits); an empty number column is 0. The Penrock
//   lists also allow a leading "$".
// - Codes are trimmed before any key is made of them. Prices the load computes (GST added, the
//   Penrock currency multiplier) are held to cents.
//
// What a line gives is one of: an item (with the line, group, supplier and prompt option it
// brings), a line the source passes over silently (an inventory line without a code), a line
// passed over and listed (a Penrock price of "0.00", a QuickBooks number that cannot be read,
// a failing line of a whole-file book list), or a failure, which refuses the whole file with
// the reader's message, the line's number and what is wrong in it.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pricelists {

enum class Source {
    Placemakers,
    CartersGroups,
    CartersNoGroups,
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

// How a source's lines are read: stop-on-failure (a failing line refuses the file), whole-file
// (a failing line is passed over and listed, the others load), the Penrock price-break list
// (its price-break rows and its items from one reading).
enum class Reader { StopOnFailure, WholeFile, PriceBreaks };

struct SourceDef {
    Source source;
    QString listText;       // the text of the source list
    Reader reader;
    bool supplierNeeded;    // a supplier code must be entered and found before loading
    int headerLines;        // lines passed over before the first item line
    QString suffix;         // added to the item code in STOCKCODE ("-PL"); empty: see the source
    QString failedMessage;  // the reader's message when the file is refused
    bool books;             // offered in book shop mode
    bool needsEmptyStock;   // refused when the company has any item
    bool fixedWidth;
    int columns;            // the columns a line must have (comma-separated sources)
};

// Every source, hardware ones first in the list's order, then the book lists.
const QList<SourceDef> &sources();
const SourceDef &sourceDef(Source source);
// The list texts of the hardware sources, or of the book sources.
QStringList listTexts(bool books);
// The source of a list text; nothing for an unknown text.
std::optional<Source> sourceOfText(const QString &listText);

// The window's choices that a reading depends on.
struct LoadOptions {
    bool addGst = false;         // "Add G.S.T. to prices"
    double gstPercent = 0.0;     // the company's rate; 0 when GST is not enabled
    bool createLines = true;     // Carters / Mico "Create Lines and groups", MYOB / Ferncastle
                                 // "Create line and matching group"
    bool mtByGroup = true;       // MasterTrade "By Stock Line and Group"
    QString mtLine;              // the line and group the MasterTrade items get
    QString mtGroup;
    bool includesLines = true;       // own inventory "Includes lines and groups"
    bool includesDistributor = false; // own inventory "Includes distributor price."
    double multiplier = 0.0;     // Penrock currency conversion multiplier
    QString suppCode;            // the supplier row's code
    bool websiteLayout = false;  // own inventory in its website layout (found by its header line)
    double invLine = 0.0;        // LINENO of every item
    bool forUpdate = false;      // read for the update: its own texts and rules where they differ
};

// The fields of one new item (MATERIALS), as the line gives them; fields a source does not
// name keep these values.
struct ItemFields {
    QString matCode;
    QString barCode;
    QString desc;
    QString units;
    QString stkLine;
    QString stkGroup;
    QString suppCode;
    QString stockCode;
    QString author;
    QString publisher;
    QString srchName;
    double price = 0.0;   // MATPRICE
    double cost = 0.0;    // MATCOST (trade)
    double buy = 0.0;     // MATBUY
    double dist = 0.0;    // RETURNED
    double onHand = 0.0;  // NOITEMS
    double onOrder = 0.0; // ITEMSTOCK
    double sold = 0.0;    // ITEMSOLD
    double openStk = 0.0; // OPENSTK
    int active = 1;       // MATACTIVE
    int hasItems = 0;     // HASITEMS
};

// A stock line (and a group of it) that an item brings; created once per load.
struct LineToCreate {
    QString lineCode;   // cut to 20 characters
    QString lineDesc;
    QString groupCode;  // empty: no group
    QString groupDesc;
};

// A Penrock price-break row (PENROCKSPL).
struct PriceBreak {
    QString prodCode;
    double rrp = 0.0;
    double price1 = 0.0;
    double break1 = 0.0;
    double price2 = 0.0;
    double break2 = 0.0;
    double price3 = 0.0;
};

struct LineResult {
    enum Kind { Item, Silent, Skipped, Failed, End };  // End: the line ends the list (an empty Penrock code)
    Kind kind = Item;
    int lineNo = 0;   // the line's number in the file (its first line when a quoted value spans lines)
    QString problem;  // Skipped, Failed: what is wrong in the line
    bool writeItem = true;  // Item: false when only the line, group or prompt option is kept
    ItemFields item;
    std::optional<LineToCreate> line;
    QString supplier;  // a supplier to create (own inventory), cut to 10 characters
    QString prompt;    // an extra prompt option (MYOB)
    std::optional<PriceBreak> priceBreak;
};

// One item line of a source, its fields as the file holds them (comma-separated sources: the
// CSV fields; fixed-width sources: one field, the line's text).
LineResult readLine(const SourceDef &source, const LoadOptions &options, const QStringList &fields);
// The same for one line of text.
LineResult readTextLine(const SourceDef &source, const LoadOptions &options, const QString &line);

// One line of the file that was passed over or refused it.
struct LineNote {
    int lineNo = 0;
    QString problem;
};

struct ReadResult {
    QString fileError;                // the file cannot be opened or read
    std::optional<LineNote> failure;  // the line that refuses the file
    QList<LineNote> skipped;          // lines passed over and listed
    int handled = 0;                  // item lines read (the empty line ending the file excluded)
    bool emptyFirstLine = false;      // the first item line was empty (or there was none)
    bool websiteLayout = false;       // own inventory: the file is the export's website layout
    QList<LineResult> lines;          // every Item line, in file order
};

// The largest file taken as a source: many times the largest price list.
inline constexpr qint64 kLargestSourceFile = 256 * 1024 * 1024;

ReadResult readSourceText(const SourceDef &source, const LoadOptions &options, const QString &text,
                          const QList<int> &damagedLines = {});
ReadResult readSourceFile(const SourceDef &source, const LoadOptions &options, const QString &path);

// A price that gets the GST addition when the box is ticked: x + GST, held to cents; 0 stays 0.
double withGst(const LoadOptions &options, double price);

// "Line 7: the retail price "12.x" is not a number."
QString lineNoteText(const LineNote &note);

}  // namespace pricelists
