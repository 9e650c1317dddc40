#pragma once

// The lists of the two stock item pickers (the flat list TListMatCodesForm and the one by line
// and group TListDisCodesForm): one SELECT on the company's items with the conditions that apply
// and one order. Used by both pickers and their printed lists, and by the tests and the
// benchmark that check what each list holds and what it costs.
//
//     SELECT <the listed fields> FROM MATERIALS WHERE COYCODE = :iCoyCode
//         [AND STKLINE = :sStkLine]          line mode of the picker by line and group
//         [AND <one search>]                 "%" + the box's trimmed text + "%", case ignored
//         [AND NONSTOCK = :iNonStock]        "Display non-stock items only" ticked (value 1)
//         [AND SUPPCODE = :sSuppCode]        the opener named a supplier
//     ORDER BY <the list's order>
//
// The typed text is always a bound value; its "%" and "_" keep their LIKE meaning (any run of
// characters, any one character), as the pickers' users expect. The group search looks in every
// line. Items that tie on the ordered field follow in code order, so every engine lists them
// alike. Each order has a tag on the company, the ordered field and the code
// (data/StockTables.cpp), so a list reads what it shows as it scrolls, rather than sorting the
// company's items first.

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace stock {

enum class PickerList {
    Full,            // all entries, by code
    LineRefresh,     // by group in line mode; the full list otherwise
    Description,     // "Search description : "
    AltCode,         // "Alternate code"
    Code,            // "Search code :" on the item code
    BarCode,         // the same on the bar code, when the code finds nothing
    Group,           // "Search Group :", every line, by code ascending
    ByCode,          // title clicks
    ByDescription,
    BySupplier,
    ByGroup,
};

struct PickerFilter {
    int coyCode = 0;
    QString suppCode;        // empty: every supplier
    bool nonStockOnly = false;
    bool lineMode = false;   // the picker by line and group with "Display all items" unticked
    QString lineCode;        // the active line's CNTRLCODE, in line mode
};

struct PickerQuery {
    QString sql;
    QVariantMap params;
};

// The fields every list reads: those the pickers show, colour and act on.
QStringList pickerFields();

// The list's statement; `typed` is the search box's text, `ascending` the current direction.
PickerQuery pickerQuery(const PickerFilter &filter, PickerList list, const QString &typed = {}, bool ascending = false);

// "%" + the trimmed text + "%".
QString pickerPattern(const QString &typed);

}  // namespace stock
