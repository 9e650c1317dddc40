/*
 * Prices quick-quote lines, keeps quotes and their lines in LQQUOTES and QUOTEDET, and turns a
 * quote into an invoice. The pricing functions work on values alone, with QuoteTax carrying the
 * company's GST settings into them. The header's QUAMOUNT is a running total with GST included:
 * saving or deleting a line moves it by the difference through moveTotal(), and the clone bills
 * that total. The database writes of one operation run inside one data::postTogether call; the
 * deletes and the clone touch the text files only after it has succeeded.
 */
#include "QuickQuotes.h"

#include "data/CompanyKeys.h"
#include "data/CustomerKeys.h"
#include "data/InvoiceKeys.h"
#include "data/JobKeys.h"
#include "data/UnitOfWork.h"
#include "invoicing/InvoiceLineTexts.h"
#include "invoicing/InvoiceRecords.h"
#include "invoicing/RowLookup.h"
#include "invoicing/StockMovement.h"
#include "invoicing/TableWrites.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ini/IniFile.h"
#include "platform/money/Money.h"
#include "platform/ui/Format.h"

#include <QDir>

namespace jobs {

using invoicing::RowLookup;

QString duplicateQuoteText() { return QStringLiteral("Cannot save, this is a duplicate quote number."); }
QString unitPriceNeededText() { return QStringLiteral("If you enter'No of Units' you must enter a unit price."); }
// The limit is an amount in dollars, unlike the discount of a line, which is a percentage.
QString discountLimitText(double limit)
{
    return QStringLiteral("The discount exceeds the item discount limit of $") + ui::formatNumber(limit, QStringLiteral("0.00"));
}
QString lineAmountNeededText() { return QStringLiteral("You must enter a line amount."); }
QString lineNotSavedText() { return QStringLiteral("Save not successful, try again."); }
QString quoteGoneText() { return QStringLiteral("This quote is no longer on file; another user may have deleted it."); }
QString detailsNotDeletedText() { return QStringLiteral("Could not delete quote details!"); }
QString alreadyClonedText() { return QStringLiteral("This quote has already been cloned to an invoice."); }
QString clonedText() { return QStringLiteral("Quote successfully cloned."); }
QString cloneFailedText() { return QStringLiteral("Whoops, something went wrong. Try again."); }

// ---- the company

QuoteCompany readQuoteCompany(const db::Database &db, int coyCode)
{
    // When the company has no row, the defaults go back without found being set, which lets a
    // caller tell that case from a company with GST off.
    QuoteCompany c;
    const auto row = RowLookup::first(db, QStringLiteral("LQCNTRL"),
                                      {QStringLiteral("BUSCODE"), QStringLiteral("BUSNAME"), QStringLiteral("GSTENABLED"),
                                       QStringLiteral("GSTEXCL"), QStringLiteral("GSTPERCENT"), QStringLiteral("USETABLE1")},
                                      QStringLiteral("COYCODE = ?"), {coyCode});
    if (!row)
        return c;
    c.found = true;
    c.busCode = row->str(QStringLiteral("BUSCODE")).trimmed();
    c.busName = row->str(QStringLiteral("BUSNAME")).trimmed();
    c.gstEnabled = row->integer(QStringLiteral("GSTENABLED")) == 1;
    // Prices count as inclusive only while GST is on. With GST off the rate is 0 too, so
    // lineContribution() takes its exclusive branch and saved lines carry a GST of 0.
    c.inclusive = c.gstEnabled && row->integer(QStringLiteral("GSTEXCL")) != 1;
    c.rate = c.gstEnabled ? row->num(QStringLiteral("GSTPERCENT")) : 0.0;
    c.addTax = row->integer(QStringLiteral("USETABLE1")) == 1;
    return c;
}

// ---- pricing

QuoteTax QuoteTax::of(const QuoteCompany &company)
{
    return {company.gstEnabled, company.inclusive, company.gstEnabled ? company.rate : 0.0, company.addTax};
}

double QuoteTax::calcMatGST(double charge) const { return gstEnabled ? money::gstContent(charge, rate) : 0.0; }
double QuoteTax::calcGST(double amount) const
{
    if (!gstEnabled)
        return 0.0;
    // With addTax, or with exclusive prices, the amount is taken as free of GST and the tax goes
    // on top; otherwise the tax already inside it is worked out. At 10 percent, 110 gives 11 the
    // first way and 10 the second.
    return addTax || !inclusive ? money::gstOfExclusive(amount, rate) : money::gstContent(amount, rate);
}
// Unlike calcGST(), this and calcUCGST() ignore inclusive and addTax. storedUnitPrice() uses this
// one to put GST onto a price, and quoteLineAmounts() uses the other to take it off.
double QuoteTax::calcUGST(double amount) const { return gstEnabled ? money::gstOfExclusive(amount, rate) : 0.0; }
double QuoteTax::calcUCGST(double amount) const { return gstEnabled ? money::gstContent(amount, rate) : 0.0; }

static double lessDiscount(double charge, double discount)
{
    // The discount is a percentage of the charge: 10 off 50.00 leaves 45.00.
    return discount != 0.0 ? charge - discount * charge / 100.0 : charge;
}

// No value means that the unit price is missing, which differs from a charge of 0.00 for zero
// units.
std::optional<double> calcCharge(const QuoteTax &tax, bool stockLine, double units, double unitPrice, double discount)
{
    // The test is in whole cents, so a price too small to make a cent counts as missing.
    if (money::cents(unitPrice) <= 0)
        return std::nullopt;
    // Only stock lines of an addTax company get GST on top here; in the other cases the entered
    // price is charged as it stands.
    const double t = stockLine && tax.addTax ? tax.calcGST(unitPrice) : 0.0;
    // Three units at 10.00 with 10 percent GST added come to 30 + 3 = 33.00; a 10 percent discount
    // then brings the charge to 29.70, so it reduces the GST part as well.
    return money::roundCents(lessDiscount(units * unitPrice + units * t, discount));
}

// break1 and break2 are the quantities from which price2 and price3 apply, and 0 comes back when
// no price fits. With breaks at 10 and 50 and prices of 5, 4 and 3, 9 units cost 5 each, 10 cost 4
// and 50 cost 3.
double breakRate(const PriceBreaks &b, double units)
{
    double rate = 0.0;
    if (units == 1.0)
        rate = b.price1;
    if (rate == 0.0 && units > 1.0) {
        // A break1 of 0 means there are no quantity breaks, and price1 holds for any quantity
        // above 1. A break2 of 0 leaves price2 without an upper end.
        if (b.break1 != 0.0) {
            if (units < b.break1)
                rate = b.price1;
            else if (b.break2 == 0.0 || units < b.break2)
                rate = b.price2;
            else
                rate = b.price3;
        } else if (b.price1 != 0.0) {
            rate = b.price1;
        }
    }
    return rate;
}

// The unit price must be positive even when rate is what gets charged. Twelve units at a rate of 4
// less 10 percent give 43.20; with overRide and a unit price of 5 they give 54.00.
std::optional<double> priceBreakCharge(double units, double unitPrice, double rate, bool overRide, double discount)
{
    if (money::cents(unitPrice) <= 0)
        return std::nullopt;
    return money::roundCents(lessDiscount(units * (overRide ? unitPrice : rate), discount));
}

// The list has three entries whatever the product, with an empty string for an unused one, so a
// position always means the same break. Each quantity is paired with the price that starts there:
// a break1 of 10 with a price2 of 4.5 reads "10 + : 4.50".
QStringList breakCaptions(const PriceBreaks &b)
{
    const auto caption = [](const QString &from, double price) {
        return from + QStringLiteral(" + :") + QLatin1Char(' ') + ui::formatNumber(price, QStringLiteral("0.00"));
    };
    const auto quantity = [](double q) { return ui::formatNumber(q, QStringLiteral("0.##")); };
    return {b.price1 != 0.0 ? caption(QStringLiteral("1"), b.price1) : QString(),
            b.break1 != 0.0 ? caption(quantity(b.break1), b.price2) : QString(),
            b.break2 != 0.0 ? caption(quantity(b.break2), b.price3) : QString()};
}

std::optional<PriceBreaks> findPriceBreaks(const db::Database &db, int coyCode, const QString &prodCode)
{
    // The table is optional, so its existence is checked before the lookup; a blank product code
    // is answered without a query.
    if (!db.tableExists(QStringLiteral("PENROCKSPL")) || prodCode.trimmed().isEmpty())
        return std::nullopt;
    const auto row = RowLookup::first(db, QStringLiteral("PENROCKSPL"),
                                      {QStringLiteral("PRICE1"), QStringLiteral("BREAK1"), QStringLiteral("PRICE2"),
                                       QStringLiteral("BREAK2"), QStringLiteral("PRICE3")},
                                      QStringLiteral("COYCODE = ? AND PRODCODE = ?"), {coyCode, prodCode.trimmed()});
    if (!row)
        return std::nullopt;
    PriceBreaks b;
    b.price1 = row->num(QStringLiteral("PRICE1"));
    b.break1 = row->num(QStringLiteral("BREAK1"));
    b.price2 = row->num(QStringLiteral("PRICE2"));
    b.break2 = row->num(QStringLiteral("BREAK2"));
    b.price3 = row->num(QStringLiteral("PRICE3"));
    return b;
}

// Answers whether the company has rows of its own; a table that holds only other companies' prices
// counts as none.
bool hasPriceBreaks(const db::Database &db, int coyCode)
{
    return db.tableExists(QStringLiteral("PENROCKSPL"))
           && RowLookup::exists(db, QStringLiteral("PENROCKSPL"), QStringLiteral("COYCODE = ?"), {coyCode});
}

// A limit of 0 means no limit. Comparing cents keeps binary fractions out of the boundary: with a
// limit of 5.00 and a retail price of 20.00, a price of 15.00 passes and 14.99 exceeds it.
bool exceedsDiscountLimit(double discLimit, double retailPrice, double unitPrice)
{
    if (money::cents(discLimit) == 0)
        return false;
    return money::cents(retailPrice) - money::cents(unitPrice) > money::cents(discLimit);
}

// Turns what the line editor shows into what QUOTEDET stores. Inclusive prices and non-stock lines
// are stored as entered; stock lines of an exclusive company are shown with GST and stored without
// it.
QuoteLineAmounts quoteLineAmounts(const QuoteTax &tax, bool stockLine, double unitPrice, double charge, double taxShown)
{
    QuoteLineAmounts a;
    // The GST is the figure passed in, not one worked out again, so the stored tax agrees with the
    // one displayed.
    a.lineGst = tax.gstEnabled ? money::roundCents(taxShown) : 0.0;
    if (tax.inclusive || !stockLine) {
        a.unitChar = money::roundCents(unitPrice);
        a.lineAmt = money::roundCents(charge);
    } else {
        // With addTax the entered price is already free of GST and stays; otherwise its GST comes
        // out, so 11.00 at 10 percent is stored as 10.00.
        a.unitChar = money::roundCents(tax.addTax ? unitPrice : unitPrice - tax.calcUCGST(unitPrice));
        // The charge contains the GST in both cases: 22.00 with 2.00 of GST is stored as a line
        // amount of 20.00.
        a.lineAmt = money::roundCents(charge - a.lineGst);
    }
    return a;
}

// Reverses the unit price step of quoteLineAmounts(), and so tests the same three conditions: a
// stored 10.00 at 10 percent becomes 11.00 again. Change the two together, or a line would shift
// in price each time it is edited.
double storedUnitPrice(const QuoteTax &tax, bool stockLine, double unitChar)
{
    if (stockLine && !tax.addTax && !tax.inclusive)
        return money::roundCents(unitChar + tax.calcUGST(unitChar));
    return unitChar;
}

// An inclusive line amount already contains its GST, and adding it again would count it twice. An
// exclusive 20.00 with 2.00 of GST contributes 22.00, so QUAMOUNT includes GST in both modes.
double lineContribution(bool inclusive, double lineAmt, double lineGst)
{
    return money::roundCents(inclusive ? lineAmt : lineAmt + lineGst);
}

QuoteTotals quoteTotals(double quAmount, bool gstEnabled, double rate)
{
    QuoteTotals t;
    t.total = money::roundCents(quAmount);
    t.tax = gstEnabled ? money::gstContent(t.total, rate) : 0.0;
    // Taken by subtraction rather than from the rate, so that tax and exclusive amount add up to
    // the total: 110.00 with 10.00 of tax leaves 100.00.
    t.exclusive = money::roundCents(t.total - t.tax);
    return t;
}

// ---- the header

namespace {

// headerRow() asks for these columns only; a function that needs another one has to add it here.
const QStringList kHeaderFields{QStringLiteral("COYCODE"), QStringLiteral("CLICODE"), QStringLiteral("QUOTENO"),
                                QStringLiteral("CLIENTCOY"), QStringLiteral("CLIQUOTECO"), QStringLiteral("QUAMOUNT"),
                                QStringLiteral("JOBNO")};

// An empty result means either that the row is gone or that the read failed. The error tells them
// apart, so callers test isSet() before they answer gone().
std::optional<RowLookup> headerRow(const db::Database &db, qint64 recNo, db::Error *error)
{
    return RowLookup::first(db, QStringLiteral("LQQUOTES"), kHeaderFields, QStringLiteral("rowid = ?"), {recNo},
                            QStringLiteral("rowid"), error);
}

// The number must be unique within the company, whichever customer the quote belongs to.
bool quoteNumberTaken(const db::Database &db, int coyCode, const QString &quoteNo)
{
    return RowLookup::exists(db, QStringLiteral("LQQUOTES"), QStringLiteral("COYCODE = ? AND QUOTENO = ?"),
                             {coyCode, quoteNo.trimmed()});
}

// Covers only what a user may change later. Number, customer, key and total are left out, because
// the lines find their header by CLIQUOTECO and the total belongs to moveTotal().
void writeHeaderFields(db::Table &t, const QuoteHeader &h)
{
    t.setValue(QStringLiteral("QUDESC"), h.desc.left(200));
    t.setValue(QStringLiteral("JOBNO"), h.orderNo);
    t.setValue(QStringLiteral("CURRTO"), h.validTo);
    t.setValue(QStringLiteral("QUDATE"), h.quoteDate);
}

Outcome gone() { return Outcome::refused(quoteGoneText(), 1); }

// Sets QUAMOUNT of the header of that record number to its stored value plus `change`.
Outcome moveTotal(const db::Database &db, qint64 headerRecNo, double change)
{
    // The addition happens in the database, on the value stored at that moment, so no earlier
    // reading of the total is written back. An empty total counts as 0: a change of 11.00 then
    // gives 11.00.
    db::Query update(db, QStringLiteral("UPDATE LQQUOTES SET QUAMOUNT = ROUND(COALESCE(QUAMOUNT, 0) + :change, 2) "
                                        "WHERE rowid = :recNo"));
    update.bind(QStringLiteral("change"), money::roundCents(change));
    update.bind(QStringLiteral("recNo"), headerRecNo);
    if (!update.exec())
        return Outcome::failed(update.lastError(), lineNotSavedText(), 1);
    // No updated row means the header has gone. The callers hand this result back from their
    // postTogether call, so the line change is not reported as done.
    if (update.rowsAffected() != 1)
        return gone();
    return Outcome::done(headerRecNo);
}

}  // namespace

// On success the outcome carries the record number of the new header.
Outcome addQuickQuote(const db::Database &db, int coyCode, const QuoteHeader &h)
{
    return data::postTogether(db, [&]() -> Outcome {
        // The number is checked inside the same postTogether call as the insert, not beforehand.
        if (quoteNumberTaken(db, coyCode, h.quoteNo))
            return Outcome::refused(duplicateQuoteText());
        db::Table t(db, QStringLiteral("LQQUOTES"));
        db::Error error;
        // The key joins number, customer and company, and each line repeats it in QUOCLICOY; both
        // values are trimmed here as in the columns below.
        const QString key = data::quickQuoteKey(h.quoteNo.trimmed(), h.cliCode.trimmed(), coyCode);
        if (!invoicing::openForInsert(t, QStringLiteral("CLIQUOTECO"), key, error))
            return Outcome::failed(error);
        t.insert();
        t.setValue(QStringLiteral("QUOTENO"), h.quoteNo.trimmed());
        t.setValue(QStringLiteral("CLICODE"), h.cliCode.trimmed());
        t.setValue(QStringLiteral("CLIQUOTECO"), key);
        t.setValue(QStringLiteral("CLIENTCOY"), data::customerKey(h.cliCode.trimmed(), coyCode));
        t.setValue(QStringLiteral("COYCODE"), coyCode);
        // A new quote starts at zero because it has no lines yet; from here on saveQuoteLine() and
        // deleteQuoteLine() move the amount.
        t.setValue(QStringLiteral("QUAMOUNT"), 0.0);
        writeHeaderFields(t, h);
        if (!invoicing::postOrCancel(t, error))
            return Outcome::failed(error);
        return Outcome::done(t.recNo());
    });
}

// Rewrites the editable fields only. A different quote number in the header passed in is neither
// stored nor checked for duplicates.
Outcome changeQuickQuote(const db::Database &db, qint64 recNo, const QuoteHeader &h)
{
    return data::postTogether(db, [&]() -> Outcome {
        db::Table t(db, QStringLiteral("LQQUOTES"));
        if (!t.open())
            return Outcome::failed(t.lastError());
        // The row is sought by record number, and one that can't be found is reported as a quote
        // no longer on file.
        if (!t.gotoRecNo(recNo))
            return gone();
        if (!t.edit())
            return Outcome::failed(t.lastError());
        writeHeaderFields(t, h);
        db::Error error;
        if (!invoicing::postOrCancel(t, error))
            return Outcome::failed(error);
        return Outcome::done(recNo);
    });
}

Outcome deleteQuickQuote(const db::Database &db, int coyCode, qint64 headerRecNo)
{
    // These outlive the lambda because the files are cleaned up after the rows, when the number
    // and the lines can no longer be read from the tables.
    QString quoteNo;
    QList<int> lineNumbers;
    const Outcome deleted = data::postTogether(db, [&]() -> Outcome {
        db::Error error;
        const auto header = headerRow(db, headerRecNo, &error);
        if (!header)
            return error.isSet() ? Outcome::failed(error, detailsNotDeletedText(), 1) : gone();
        quoteNo = header->str(QStringLiteral("QUOTENO")).trimmed();
        const QString key = header->str(QStringLiteral("CLIQUOTECO")).trimmed();
        // The line numbers must be collected before the DELETE below, as they are the keys of the
        // line texts.
        const bool read = db.forEachRow(QStringLiteral("SELECT QUOLINENUM FROM QUOTEDET WHERE QUOCLICOY = ?"), {key},
                                        [&](const QVariantList &row) {
                                            lineNumbers << row.value(0).toInt();
                                            return true;
                                        });
        if (!read)
            return Outcome::failed(db.lastError(), detailsNotDeletedText(), 1);
        // Lines go before their header, both within one postTogether call, so that a failure at
        // either step is returned before any file is touched.
        db::Query lines(db, QStringLiteral("DELETE FROM QUOTEDET WHERE QUOCLICOY = :key"));
        lines.bind(QStringLiteral("key"), key);
        if (!lines.exec())
            return Outcome::failed(lines.lastError(), detailsNotDeletedText(), 1);
        db::Query head(db, QStringLiteral("DELETE FROM LQQUOTES WHERE rowid = :recNo"));
        head.bind(QStringLiteral("recNo"), headerRecNo);
        if (!head.exec())
            return Outcome::failed(head.lastError(), detailsNotDeletedText(), 1);
        return Outcome::done(headerRecNo);
    });
    if (!deleted)
        return deleted;
    // The files follow the rows once those are gone for good.
    QuoteLineTexts texts(db.dataFolder(), coyCode);
    // Left behind, these texts would turn up on the lines of a later quote that is given the same
    // number.
    for (int lineNo : std::as_const(lineNumbers))
        texts.remove(quoteNo, lineNo);
    dropQuoteComment(db.dataFolder(), quoteNo);
    return deleted;
}

// ---- the lines

Outcome saveQuoteLine(const db::Database &db, int coyCode, qint64 headerRecNo, const QuoteLineInput &in)
{
    // The settings are read afresh for the save; the GST switch and price mode decide how the line
    // counts in the total.
    const QuoteCompany company = readQuoteCompany(db, coyCode);
    return data::postTogether(db, [&]() -> Outcome {
        db::Error error;
        const auto header = headerRow(db, headerRecNo, &error);
        if (!header)
            return error.isSet() ? Outcome::failed(error, lineNotSavedText(), 1) : gone();
        const QString key = header->str(QStringLiteral("CLIQUOTECO")).trimmed();

        db::Table lines(db, QStringLiteral("QUOTEDET"));
        // Stays 0 for a new line, so that its whole contribution is added to the quote total.
        double before = 0.0;
        if (in.adding) {
            if (!invoicing::openForInsert(lines, QStringLiteral("QUOCLICOY"), key, error))
                return Outcome::failed(error, lineNotSavedText(), 1);
            db::Query last(db, QStringLiteral("SELECT MAX(QUOLINENUM) AS LASTLINE FROM QUOTEDET WHERE QUOCLICOY = :key"));
            last.bind(QStringLiteral("key"), key);
            if (!last.open())
                return Outcome::failed(last.lastError(), lineNotSavedText(), 1);
            const qint64 lineNo = last.integer(QStringLiteral("LASTLINE")) + 1;
            last.close();
            lines.insert();
            lines.setValue(QStringLiteral("QUOLINENUM"), lineNo);
            lines.setValue(QStringLiteral("QUONUM"), header->str(QStringLiteral("QUOTENO")).trimmed());
            lines.setValue(QStringLiteral("CLICODE"), header->str(QStringLiteral("CLICODE")).trimmed());
            lines.setValue(QStringLiteral("QUOCLICOY"), key);
            lines.setValue(QStringLiteral("COYCODE"), coyCode);
        } else {
            lines.setIndexName(QStringLiteral("QUOCLICOY"));
            // Narrows the table to the lines that carry this quote's key before the record is
            // sought.
            lines.setRange(key);
            if (!lines.open())
                return Outcome::failed(lines.lastError(), lineNotSavedText(), 1);
            if (!lines.gotoRecNo(in.lineRecNo))
                return Outcome::refused(quoteGoneText(), 1);
            if (!lines.edit())
                return Outcome::failed(lines.lastError(), lineNotSavedText(), 1);
            // Has to be read before the new values are set below, since those overwrite the two
            // fields it is worked out from.
            before = lineContribution(company.inclusive, lines.num(QStringLiteral("LINEAMT")),
                                      lines.num(QStringLiteral("LINEGST")));
        }
        // The description is cut to 200 characters and the stock code to 25, the longest this
        // routine stores.
        lines.setValue(QStringLiteral("LINEDESC"), in.desc.left(200));
        lines.setValue(QStringLiteral("STOCKNO"), in.stockNo.trimmed().left(25));
        lines.setValue(QStringLiteral("LINEUNITS"), in.units);
        lines.setValue(QStringLiteral("LINEITEM"), in.unitOfMeasure);
        lines.setValue(QStringLiteral("UNITCHAR"), money::roundCents(in.amounts.unitChar));
        // NETAMT and LINEAMT receive the same figure; the discount is already taken off the charge
        // by calcCharge() or priceBreakCharge().
        lines.setValue(QStringLiteral("NETAMT"), money::roundCents(in.amounts.lineAmt));
        lines.setValue(QStringLiteral("LINEAMT"), money::roundCents(in.amounts.lineAmt));
        lines.setValue(QStringLiteral("LINEDISC"), in.discount);
        // With GST off the stored tax is forced to 0, whatever the caller passed; the contribution
        // below applies the same rule, so line and total agree.
        lines.setValue(QStringLiteral("LINEGST"), company.gstEnabled ? money::roundCents(in.amounts.lineGst) : 0.0);
        if (!invoicing::postOrCancel(lines, error))
            return Outcome::failed(error, lineNotSavedText(), 1);
        const qint64 lineRecNo = lines.recNo();
        const double now = lineContribution(company.inclusive, in.amounts.lineAmt,
                                            company.gstEnabled ? in.amounts.lineGst : 0.0);
        // Only the difference is posted. An exclusive line that goes from 20.00 plus 2.00 to 30.00
        // plus 3.00 moves the quote total by 11.00.
        const Outcome total = moveTotal(db, headerRecNo, now - before);
        if (!total)
            return total;
        return Outcome::done(lineRecNo);
    });
}

// Takes the line's contribution off the quote total and then deletes the row, in one postTogether
// call; the text in the file follows afterwards.
Outcome deleteQuoteLine(const db::Database &db, int coyCode, qint64 lineRecNo)
{
    const QuoteCompany company = readQuoteCompany(db, coyCode);
    QString quoteNo;
    int lineNo = 0;
    const Outcome deleted = data::postTogether(db, [&]() -> Outcome {
        db::Error error;
        const auto line = RowLookup::first(db, QStringLiteral("QUOTEDET"),
                                           {QStringLiteral("QUOCLICOY"), QStringLiteral("QUONUM"), QStringLiteral("QUOLINENUM"),
                                            QStringLiteral("LINEAMT"), QStringLiteral("LINEGST")},
                                           QStringLiteral("rowid = ?"), {lineRecNo}, QStringLiteral("rowid"), &error);
        if (!line)
            return error.isSet() ? Outcome::failed(error) : gone();
        // Number and line are noted while the row still exists, for removing the text after the
        // delete.
        quoteNo = line->str(QStringLiteral("QUONUM")).trimmed();
        lineNo = int(line->integer(QStringLiteral("QUOLINENUM")));
        // The header is found through the key on the line together with the company, so a line of
        // another company's quote is answered as gone.
        const auto header = RowLookup::first(db, QStringLiteral("LQQUOTES"), {QStringLiteral("QUOTENO")},
                                             QStringLiteral("CLIQUOTECO = ? AND COYCODE = ?"),
                                             {line->str(QStringLiteral("QUOCLICOY")).trimmed(), coyCode},
                                             QStringLiteral("rowid"), &error);
        if (!header)
            return error.isSet() ? Outcome::failed(error) : gone();
        // Worked out from the stored amounts, in the same way as they were added: an exclusive
        // 20.00 with 2.00 of GST takes 22.00 off.
        const double contribution = lineContribution(company.inclusive, line->num(QStringLiteral("LINEAMT")),
                                                     line->num(QStringLiteral("LINEGST")));
        const Outcome total = moveTotal(db, header->recNo(), -contribution);
        if (!total)
            return total;
        db::Query remove(db, QStringLiteral("DELETE FROM QUOTEDET WHERE rowid = :recNo"));
        remove.bind(QStringLiteral("recNo"), lineRecNo);
        if (!remove.exec())
            return Outcome::failed(remove.lastError());
        return Outcome::done(lineRecNo);
    });
    // A failed delete keeps the text, since its line is still there.
    if (deleted)
        QuoteLineTexts(db.dataFolder(), coyCode).remove(quoteNo, lineNo);
    return deleted;
}

// ---- texts and comments

QuoteLineTexts::QuoteLineTexts(const QString &dataFolder, int coyCode)
    : m_path(QDir(dataFolder).filePath(fileName(coyCode)))
{
}

// There is one file for each company, so equal quote numbers in two companies don't meet; company
// 3 uses QuoteTxt3.ini.
QString QuoteLineTexts::fileName(int coyCode) { return QStringLiteral("QuoteTxt%1.ini").arg(coyCode); }

// The quote number is the section and the line number the key within it. It is trimmed here, in
// write() and in remove(), so that stray blanks don't lead to another section.
QString QuoteLineTexts::read(const QString &quoteNo, int lineNo) const
{
    return ini::IniFile(m_path).readString(quoteNo.trimmed(), QString::number(lineNo));
}

bool QuoteLineTexts::write(const QString &quoteNo, int lineNo, const QString &text)
{
    // An empty text is stored as no entry at all, so clearing a text leaves no blank key behind.
    if (text.isEmpty())
        return remove(quoteNo, lineNo);
    return ini::IniFile(m_path).writeString(quoteNo.trimmed(), QString::number(lineNo), text);
}

bool QuoteLineTexts::remove(const QString &quoteNo, int lineNo)
{
    ini::IniFile file(m_path);
    // A text that was never there counts as removed, because most deletes simply ask without
    // knowing whether the line had one.
    if (!file.valueExists(quoteNo.trimmed(), QString::number(lineNo)))
        return true;
    return file.deleteKey(quoteNo.trimmed(), QString::number(lineNo));
}

// Quote comments go through the invoice comment routines with the quote number in place of the
// invoice number, so a change to those routines affects quotes as well.
QString quoteComment(const QString &dataFolder, const QString &quoteNo)
{
    return invoicing::invoiceComment(dataFolder, quoteNo);
}
bool keepQuoteComment(const QString &dataFolder, const QString &quoteNo, const QString &comment)
{
    return invoicing::writeInvoiceComment(dataFolder, quoteNo, comment);
}
bool dropQuoteComment(const QString &dataFolder, const QString &quoteNo)
{
    return invoicing::deleteInvoiceComment(dataFolder, quoteNo);
}

// ---- the clone

QString invoiceNumberOfQuote(const QString &quoteNo)
{
    // Everything after the first dash is the invoice number: "Q-1234" gives "1234", "A-1-2" gives
    // "1-2", and "1234" stays whole. A number that ends in its only dash gives an empty string,
    // which cloneQuickQuote() refuses.
    const QString id = quoteNo.trimmed();
    const qsizetype dash = id.indexOf(QLatin1Char('-'));
    return dash < 0 ? id : id.mid(dash + 1);
}

bool invoiceExists(const db::Database &db, int coyCode, const QString &invoiceNo)
{
    // LQINVOICE is matched on the company as text, hence companyText() here, where the quote
    // tables take the plain number.
    return RowLookup::exists(db, QStringLiteral("LQINVOICE"), QStringLiteral("COYCODE = ? AND INVOICENO = ?"),
                             {data::companyText(coyCode), invoiceNo.trimmed()});
}

// Writes the invoice header, its lines with their stock movements, and the debtor entry in one
// postTogether call, then copies the line texts if asked. The quote itself stays unchanged, and
// the outcome carries the invoice's record number.
Outcome cloneQuickQuote(const db::Database &db, const CloneQuoteRequest &r)
{
    const QuoteCompany company = readQuoteCompany(db, r.coyCode);
    const auto failed = [](const db::Error &error) { return Outcome::failed(error, cloneFailedText()); };
    // Filled inside the lambda and needed after it, when the texts are copied.
    QString quoteNo, invoiceNo;
    QList<int> lineNumbers;
    const Outcome cloned = data::postTogether(db, [&]() -> Outcome {
        db::Error error;
        const auto header = headerRow(db, r.headerRecNo, &error);
        if (!header)
            return error.isSet() ? failed(error) : gone();
        quoteNo = header->str(QStringLiteral("QUOTENO")).trimmed();
        invoiceNo = invoiceNumberOfQuote(quoteNo);
        if (invoiceNo.isEmpty())
            return Outcome::refused(cloneFailedText());
        // Made again here: neither a second press after a failure nor another desktop writes a
        // second invoice of the number.
        if (invoiceExists(db, r.coyCode, invoiceNo))
            return Outcome::refused(alreadyClonedText());
        const QString cliCode = header->str(QStringLiteral("CLICODE")).trimmed();
        const QString clientCoy = data::customerKey(cliCode, r.coyCode);
        const QString key = data::invoiceKey(invoiceNo, cliCode, r.coyCode);
        // The amounts come from the quote's running total, not from adding its lines again; the
        // invoice and the debtor entry below both use them and so agree.
        const QuoteTotals totals = quoteTotals(header->num(QStringLiteral("QUAMOUNT")), company.gstEnabled, company.rate);

        db::Table invoice(db, QStringLiteral("LQINVOICE"));
        if (!invoicing::openForInsert(invoice, QStringLiteral("INVCLICOY"), key, error))
            return failed(error);
        invoice.insert();
        invoice.setValue(QStringLiteral("INVOICENO"), invoiceNo);
        invoice.setValue(QStringLiteral("CLICODE"), cliCode);
        invoice.setValue(QStringLiteral("INVCLICOY"), key);
        invoice.setValue(QStringLiteral("CLIENTCOY"), clientCoy);
        invoice.setValue(QStringLiteral("STATUS"), QString());
        invoice.setValue(QStringLiteral("HASDETAILS"), 1);
        invoice.setValue(QStringLiteral("CLIJOBNO"), header->str(QStringLiteral("JOBNO")).trimmed());
        invoice.setValue(QStringLiteral("COYCODE"), data::companyText(r.coyCode));
        invoice.setValue(QStringLiteral("DESC"), r.desc.left(200));
        invoice.setValue(QStringLiteral("INVDATE"), r.billDate);
        invoice.setValue(QStringLiteral("DUEDATE"), r.dueDate);
        invoice.setValue(QStringLiteral("ZERORATED"), 0);
        invoice.setValue(QStringLiteral("GSTCALC"), 0);
        invoice.setValue(QStringLiteral("INVAMOUNT"), totals.total);
        invoice.setValue(QStringLiteral("INVGST"), totals.tax);
        if (!invoicing::postOrCancel(invoice, error))
            return failed(error);
        // Kept now because it is the result of the whole clone, returned only after the lines and
        // the debtor entry are written too.
        const qint64 invoiceRecNo = invoice.recNo();

        // The lines are read by the quote's key but written under the invoice's key; the two are
        // built from different numbers.
        db::Query source(db, QStringLiteral("SELECT * FROM QUOTEDET WHERE QUOCLICOY = :key ORDER BY QUOLINENUM, rowid"));
        source.bind(QStringLiteral("key"), header->str(QStringLiteral("CLIQUOTECO")).trimmed());
        if (!source.open())
            return failed(source.lastError());
        source.recordCount();
        db::Table lines(db, QStringLiteral("INVDETAIL"));
        if (!invoicing::openForInsert(lines, QStringLiteral("INVCLICOY"), key, error))
            return failed(error);
        for (source.first(); !source.eof(); source.next()) {
            const int lineNo = int(source.integer(QStringLiteral("QUOLINENUM")));
            lineNumbers << lineNo;
            lines.insert();
            // The line keeps its quote number, gaps included, so the text copied later under that
            // number belongs to the right invoice line.
            lines.setValue(QStringLiteral("INVLINENUM"), lineNo);
            lines.setValue(QStringLiteral("INVNUM"), QString::number(invoiceNo.toLongLong()));
            lines.setValue(QStringLiteral("CLICODE"), cliCode);
            lines.setValue(QStringLiteral("INVCLICOY"), key);
            lines.setValue(QStringLiteral("COYCODE"), r.coyCode);
            for (const char *field : {"LINEDESC", "LINEITEM", "STOCKNO"})
                lines.setValue(QString::fromLatin1(field), source.str(QString::fromLatin1(field)).trimmed());
            // Amounts are copied as stored, without repricing, so a price changed since the quote
            // doesn't reach the invoice.
            for (const char *field : {"LINEUNITS", "NETAMT", "LINEAMT", "UNITCHAR", "LINEDISC", "LINEGST"})
                lines.setValue(QString::fromLatin1(field), source.num(QString::fromLatin1(field)));
            if (!invoicing::postOrCancel(lines, error))
                return failed(error);
            const QString stockNo = source.str(QStringLiteral("STOCKNO")).trimmed();
            // Lines without a stock code are already written by now; only the stock movement is
            // passed over.
            if (stockNo.isEmpty())
                continue;
            // A code that names no item of the company moves nothing; a failed movement fails
            // the clone.
            const invoicing::StockMove moved = invoicing::moveLineStock(
                db, r.coyCode, stockNo, 0.0, source.num(QStringLiteral("LINEUNITS")), invoicing::UnitsSold::Move);
            if (moved.failed())
                return failed(moved.error);
        }

        // The debtor entry repeats the invoice's key, customer, dates and amounts, so a field
        // changed on one side has to be changed on the other.
        db::Table debtor(db, QStringLiteral("DEBTORS"));
        if (!invoicing::openForInsert(debtor, QStringLiteral("INVCLILNK"), key, error))
            return failed(error);
        debtor.insert();
        debtor.setValue(QStringLiteral("INVOICENO"), invoiceNo.toLongLong());
        debtor.setValue(QStringLiteral("CLICODE"), cliCode);
        debtor.setValue(QStringLiteral("INVCLILNK"), key);
        debtor.setValue(QStringLiteral("CLIENTCOY"), clientCoy);
        debtor.setValue(QStringLiteral("COYCODE"), data::companyText(r.coyCode));
        debtor.setValue(QStringLiteral("ENTRYDATE"), r.billDate);
        debtor.setValue(QStringLiteral("DUEDATE"), r.dueDate);
        debtor.setValue(QStringLiteral("AMOUNT"), totals.total);
        debtor.setValue(QStringLiteral("GSTAMOUNT"), totals.tax);
        // Total less tax from quoteTotals(), so GSTAMOUNT and MINUSGST add up to AMOUNT.
        debtor.setValue(QStringLiteral("MINUSGST"), totals.exclusive);
        // Nothing has been paid, credited or written off on a new invoice, so these start as
        // explicit zeros.
        for (const char *zero : {"TOTCREDIT", "TOTDEBIT", "WROFF", "AMTPAID", "REFUND"})
            debtor.setValue(QString::fromLatin1(zero), 0.0);
        debtor.setValue(QStringLiteral("HASNOTES"), 0);
        if (!invoicing::postOrCancel(debtor, error))
            return failed(error);
        return Outcome::done(invoiceRecNo);
    });
    // A refused or failed clone ends here before any invoice text is written; success without
    // transferText ends here as well.
    if (!cloned || !r.transferText)
        return cloned;
    // The texts go across once the invoice is there, in the single-key form the invoice reads.
    const QuoteLineTexts quoteTexts(db.dataFolder(), r.coyCode);
    ini::IniFile invoiceTexts(QDir(db.dataFolder()).filePath(invoicing::InvoiceLineTexts::fileName(r.coyCode)));
    for (int lineNo : std::as_const(lineNumbers)) {
        const QString text = quoteTexts.read(quoteNo, lineNo);
        // Lines without a text are skipped, so they get no blank entry. The result of the write is
        // not looked at: the invoice stands whether or not its texts were copied.
        if (!text.isEmpty())
            invoiceTexts.writeString(invoiceNo, invoicing::InvoiceLineTexts::singleKey(lineNo), text);
    }
    return cloned;
}

}  // namespace jobs
