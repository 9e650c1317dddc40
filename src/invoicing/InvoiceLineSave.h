#pragma once

// Saving one invoice line, shared by the two line editors: the line row (INVDETAIL), the stock of
// its item and of a package's components, and the invoice header's totals (HASDETAILS, INVAMOUNT,
// INVGST), as one unit of work.
//
// The editors show amounts by the company's GST mode; LineTax holds that mode and the GST terms
// every box uses, and lineRowAmounts() turns what the boxes show into what the row stores:
//
//     company          line                    UNITCHAR                    NETAMT = LINEAMT
//     prices incl.     any                     the unit price shown        the charge shown
//     prices excl.     stock, tax added        the unit price shown        charge - tax
//     prices excl.     stock                   price - its GST content     charge - tax
//     prices excl.     free                    the unit price shown        the charge shown
//
// (A company with GST off counts as one whose prices exclude GST, with every GST amount 0.)
//
// A line's contribution to the header is LINEAMT when the company's prices include GST, else
// LINEAMT + LINEGST; the header's INVAMOUNT and INVGST are running sums of the contributions and
// of LINEGST. The save reads the header and, for an edit, the line as they are stored inside its
// unit, so the totals move by what the line adds against what it held before, whatever another
// desktop posted to the same invoice meanwhile. A new line takes one above the highest line
// number of the invoice.
//
// Stock: a line names its item by the item's MATCODE (STOCKNO; empty on a free line). Saving
// moves the item's stock from the units the line held to the units it has now (an edit that
// changes the item gives the old item its units back and takes them from the new one); items not
// kept in stock never move (StockMovement.h). An item that can no longer be found leaves the line
// saved and says so (stockNotUpdated); any failure of the engine leaves nothing written.

#include "InvoiceRecords.h"

#include <QString>

namespace invoicing {

// ---- GST as the line editors work it out

struct LineTax {
    bool gstEnabled = false;  // GSTENABLED 1
    bool inclusive = false;   // GST on and prices include it
    double rate = 0.0;        // GSTPERCENT, 0 with GST off
    bool addTax = false;      // tax is added to stock prices (USETABLE1; never in the job-costing editor)
    bool zeroRated = false;   // the invoice is a zero-rated supply: no GST is worked out

    static LineTax of(const InvoiceCompany &company, bool addTax, bool zeroRated);

    // GST on an amount, the GST content of an amount, and the invoice GST of an amount (on it
    // when tax is added or prices exclude GST, else its content); to the cent, 0 with GST off or
    // on a zero-rated invoice.
    double gstOn(double amount) const;
    double gstContent(double amount) const;
    double invoiceGst(double amount) const;
};

struct RowAmounts {
    double unitChar = 0.0;
    double lineAmt = 0.0;  // NETAMT and LINEAMT
    double lineGst = 0.0;
};
// What a stock or free line stores for the unit price, charge and tax shown.
RowAmounts lineRowAmounts(const LineTax &tax, bool stockLine, double unitPrice, double charge, double taxShown);

// A line's part of the header's INVAMOUNT.
double lineContribution(const InvoiceCompany &company, double lineAmt, double lineGst);

// ---- the save

struct InvoiceLineRow {
    bool adding = true;
    qint64 lineRecNo = 0;       // editing: the INVDETAIL row
    // A line of an invoice with payments: only its description changes, and the header stays.
    bool billed = false;

    QString desc;               // LINEDESC, with the back-order text when it has one
    QString stockNo;            // the item's MATCODE, the employee or plant code; empty on a free line
    bool stockLine = false;     // a stock line: stockNo names an item whose stock moves
    QString detType;            // written when adding: "" stock or free, "E" labour, "P" plant
    QString unitOfMeasure;      // LINEITEM
    double units = 0.0;         // LINEUNITS
    double unitChar = 0.0;
    double lineAmt = 0.0;
    bool writesNetAmt = true;   // labour and plant lines leave NETAMT alone
    double discount = 0.0;      // LINEDISC
    double lineGst = 0.0;
    // Job-costing lines carry the job card: CLIJOBNO and CLIJOBCOY (job "-" company).
    bool onJob = false;
    QString jobNo;
};

struct LineSave {
    Outcome outcome;                // recNo: the line row
    bool stockNotUpdated = false;   // saved, but the line's item is no longer on file
};

// Refused with money::tooLargeText(), nothing written, when the units, the unit price, the line's
// amount or GST, or the invoice totals they make are beyond 999,999,999,999.99 or not numbers.
LineSave saveInvoiceLine(const db::Database &db, int coyCode, const QString &invoiceKey, const InvoiceLineRow &row);

// The highest INVLINENUM of the invoice's lines; 0 when it has none (or the engine failed:
// `error`).
qint64 lastLineNumber(const db::Database &db, const QString &invoiceKey, db::Error *error = nullptr);

// Texts of the save.
QString saveNotSuccessfulText();  // "Save not successful, try again."
QString stockNotUpdatedText();    // "Inventory not updated with new stock level for this item."
QString lineMissingText();        // the line was deleted on another desktop

}  // namespace invoicing
