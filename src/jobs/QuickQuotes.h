#pragma once

// Quick quotes (LQQUOTES headers with their QUOTEDET lines) without widgets: the pricing of a
// line, and what the quick-quote window, its line editor and its clone write.
//
// A quote takes its number from the company's invoice numbers (data::takeInvoiceNumber, at
// "Add", committed at once and never given back) and is "QUO-" and that number. Its header
// keeps QUAMOUNT, the GST-inclusive total of its lines: every line save, line deletion and the
// deletion of the quote is one unit with the header, and the total is moved from what the header
// row holds inside that unit by what the line adds against what it held, so two desktops adding
// lines to one quote lose no amount. A line's contribution is LINEAMT when the company's prices
// include GST, else LINEAMT + LINEGST.
//
// A line's free text lives in "QuoteTxt" + company + ".ini" in the data folder (QuoteLineTexts);
// the quote's comment in InvComments.ini under its id. Both are changed only after the unit that
// removes their line or quote has committed.
//
// Cloning makes the quote an invoice of the same number: the header, a line per quote line, the
// debtor row and the stock of every stock line (a package's components with it) in one unit,
// with the already-cloned test made again inside it; the texts follow once it has committed.

#include "data/Outcome.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>

#include <optional>

namespace jobs {

using data::Outcome;

// ---- the company's GST settings, as the quote windows read them

struct QuoteCompany {
    bool found = false;
    QString busCode;
    QString busName;
    bool gstEnabled = false;  // GSTENABLED 1
    bool inclusive = false;   // GST enabled and GSTEXCL not 1
    double rate = 0.0;        // GSTPERCENT, 0 when GST is not enabled
    bool addTax = false;      // USETABLE1 1: stock prices are held without tax
};
QuoteCompany readQuoteCompany(const db::Database &db, int coyCode);

// ---- pricing a line

// The four tax formulas, to the cent; all 0 when GST is not enabled.
struct QuoteTax {
    bool gstEnabled = false;
    bool inclusive = false;
    double rate = 0.0;
    bool addTax = false;

    static QuoteTax of(const QuoteCompany &company);

    // The tax held in a stock line's charge: its GST content.
    double calcMatGST(double charge) const;
    // The tax of a free line's charge, and the tax added to a stock unit price: on top of the
    // amount when tax is added or prices exclude GST, else its content.
    double calcGST(double amount) const;
    // On top of an amount, and the content of one.
    double calcUGST(double amount) const;
    double calcUCGST(double amount) const;
};

// The charge of units at a unit price less a discount in per cent; a stock line of a company
// that adds tax has the tax of each unit added first. Nothing when the unit price is not above 0
// (the editor says unitPriceNeededText()).
std::optional<double> calcCharge(const QuoteTax &tax, bool stockLine, double units, double unitPrice,
                                 double discount);

// The price breaks of a "PENROCKS" item (PENROCKSPL): PRICE1 from one unit, PRICE2 from BREAK1
// units, PRICE3 from BREAK2 units; a break of 0 is none.
struct PriceBreaks {
    double price1 = 0.0;
    double break1 = 0.0;
    double price2 = 0.0;
    double break2 = 0.0;
    double price3 = 0.0;
};
// The unit rate for a number of units; 0 below one unit.
double breakRate(const PriceBreaks &breaks, double units);
// Units at the break rate (or at the typed unit price with "Over ride") less the discount; no
// tax is added. Nothing when the unit price is not above 0.
std::optional<double> priceBreakCharge(double units, double unitPrice, double rate, bool overRide, double discount);
// The captions of the three breaks ("1 + : 10.00", "10 + : 9.00", ...), empty for a break of 0.
QStringList breakCaptions(const PriceBreaks &breaks);
// The price-break row of a product code among the company's rows; nothing when there is none.
std::optional<PriceBreaks> findPriceBreaks(const db::Database &db, int coyCode, const QString &prodCode);
// Whether the company has any price-break row (price breaks are offered only then).
bool hasPriceBreaks(const db::Database &db, int coyCode);

// Whether a unit price lies further below the item's retail price than its discount limit
// allows (a limit of 0 is none; exactly the limit passes).
bool exceedsDiscountLimit(double discLimit, double retailPrice, double unitPrice);

// What a line row stores for the unit price, charge and tax the editor shows:
//     company     line      UNITCHAR                              NETAMT = LINEAMT
//     inclusive   any       the unit price                        the charge
//     exclusive   stock     the price (tax added) or price less   charge - tax
//                           its GST content
//     exclusive   free      the unit price                        the charge
// and LINEGST the tax shown (0 without GST).
struct QuoteLineAmounts {
    double unitChar = 0.0;
    double lineAmt = 0.0;
    double lineGst = 0.0;
};
QuoteLineAmounts quoteLineAmounts(const QuoteTax &tax, bool stockLine, double unitPrice, double charge,
                                  double taxShown);
// The unit price the editor shows for a stored line: UNITCHAR, with its GST put back for a
// stock line of a company whose prices exclude GST and whose stock prices hold it.
double storedUnitPrice(const QuoteTax &tax, bool stockLine, double unitChar);
// A line's part of QUAMOUNT.
double lineContribution(bool inclusive, double lineAmt, double lineGst);

// The amounts the quote window shows of QUAMOUNT: the total, its tax and the total less tax.
struct QuoteTotals {
    double total = 0.0;
    double tax = 0.0;
    double exclusive = 0.0;
};
QuoteTotals quoteTotals(double quAmount, bool gstEnabled, double rate);

// ---- the header

struct QuoteHeader {
    QString quoteNo;   // "QUO-" and the number taken at Add
    QString cliCode;
    QString desc;      // QUDESC
    QString orderNo;   // JOBNO
    QDate quoteDate;   // QUDATE
    QDate validTo;     // CURRTO
};
// Writes a new header (QUAMOUNT 0); refused with duplicateQuoteText() when the company has a
// quote of that number. Done: recNo is the header's.
Outcome addQuickQuote(const db::Database &db, int coyCode, const QuoteHeader &header);
// Writes the description, order number and dates of the header of that record number.
Outcome changeQuickQuote(const db::Database &db, qint64 recNo, const QuoteHeader &header);
// Deletes the quote's lines and header in one unit; then the lines' texts and the comment.
Outcome deleteQuickQuote(const db::Database &db, int coyCode, qint64 headerRecNo);

// ---- the lines

struct QuoteLineInput {
    bool adding = true;
    qint64 lineRecNo = 0;  // editing: the QUOTEDET row
    QString desc;          // LINEDESC
    QString stockNo;       // the code as typed; empty on a free line
    QString unitOfMeasure; // LINEITEM
    double units = 0.0;
    double discount = 0.0;
    QuoteLineAmounts amounts;
};
// Writes the line of the quote whose header has that record number and moves QUAMOUNT by the
// line's contribution against what it held, in one unit. A new line takes one above the quote's
// highest line number. Done: recNo is the line's.
Outcome saveQuoteLine(const db::Database &db, int coyCode, qint64 headerRecNo, const QuoteLineInput &line);
// Deletes the line and takes its contribution off QUAMOUNT in one unit; then its text.
Outcome deleteQuoteLine(const db::Database &db, int coyCode, qint64 lineRecNo);

// ---- the line texts (QuoteTxt<company>.ini: section = quote id, key = the line number)

class QuoteLineTexts {
public:
    QuoteLineTexts(const QString &dataFolder, int coyCode);
    static QString fileName(int coyCode);
    QString filePath() const { return m_path; }
    QString read(const QString &quoteNo, int lineNo) const;
    // An empty text removes the key; the section stays.
    bool write(const QString &quoteNo, int lineNo, const QString &text);
    bool remove(const QString &quoteNo, int lineNo);

private:
    QString m_path;
};

// The quote comment (InvComments.ini, section = quote id, key Comment).
QString quoteComment(const QString &dataFolder, const QString &quoteNo);
bool keepQuoteComment(const QString &dataFolder, const QString &quoteNo, const QString &comment);
bool dropQuoteComment(const QString &dataFolder, const QString &quoteNo);

// ---- the clone

// The invoice number of a quote id: everything after its first "-" (the id whole without one).
QString invoiceNumberOfQuote(const QString &quoteNo);
// Whether the company has an invoice of that number.
bool invoiceExists(const db::Database &db, int coyCode, const QString &invoiceNo);

struct CloneQuoteRequest {
    int coyCode = 0;
    qint64 headerRecNo = 0;  // the quote
    QDate billDate;
    QDate dueDate;
    QString desc;
    bool transferText = false;
};
// Writes the invoice, its lines, its debtor row and the stock of its stock lines in one unit;
// refused with alreadyClonedText() when the invoice exists. The amounts are the quote's stored
// QUAMOUNT with its tax. Done: recNo is the invoice header's.
Outcome cloneQuickQuote(const db::Database &db, const CloneQuoteRequest &request);

// ---- texts
QString duplicateQuoteText();     // "Cannot save, this is a duplicate quote number."
QString unitPriceNeededText();    // "If you enter'No of Units' you must enter a unit price."
QString discountLimitText(double limit);  // "The discount exceeds the item discount limit of $" + limit
QString lineAmountNeededText();   // "You must enter a line amount."
QString lineNotSavedText();       // "Save not successful, try again."
QString quoteGoneText();          // the quote was deleted on another desktop
QString detailsNotDeletedText();  // "Could not delete quote details!"
QString alreadyClonedText();      // "This quote has already been cloned to an invoice."
QString clonedText();             // "Quote successfully cloned."
QString cloneFailedText();        // "Whoops, something went wrong. Try again."

}  // namespace jobs
