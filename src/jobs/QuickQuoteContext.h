#pragma once

// What the quick-quote window lends its child dialogs while they are open (the line editor, the
// line text dialog, the documents and the clone): its company, connection and data folder, the
// customer shown, the quote header and lines shown, the header and amounts as displayed and the
// company's pricing settings. The children read it; they write through the quote routines
// (jobs/QuickQuotes.h), and the window shows the quote again when they close.

#include "QuickQuotes.h"

#include "platform/db/Database.h"

#include <QString>

namespace db {
class Table;
}

struct QuickQuoteContext {
    int iCoyCode = 0;
    db::Database db;
    QString dataFolder;            // the connection's path
    QString sCliCode;              // the customer shown
    QString sClientCoy;
    db::Table *QuoteRow = nullptr;  // the quote header shown (current row)
    db::Table *QuoteLines = nullptr;  // its lines, on the selected line
    qint64 headerRecNo = 0;        // 0 while the customer has no quote
    QString sQuoteNo;              // the header edits as shown
    QString sDesc;
    QString sOrderNo;
    QString sTotal, sTax, sExclTax;  // the amounts as shown ("0.00")
    jobs::QuoteCompany company;
    bool bAddTax = false;
    bool bPriceBreaks = false;     // PENROCKSPL holds rows of the company
    bool bHasStockLines = false;   // STKLINE holds rows of the company
    bool bPrintAsEstimate = false;
};
