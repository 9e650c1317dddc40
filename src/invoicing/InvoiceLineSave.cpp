/*
 * Works out what an invoice line stores under the company's GST mode, and writes the line together
 * with its stock movement and the header's totals. The editors use the GST terms to turn the
 * amounts in their boxes into a row, then hand that row to the save. The save opens a transaction,
 * reads the header and any existing line afresh, checks whether the change is allowed, writes the
 * line, moves stock and adjusts the totals by the difference. Every early return leaves before the
 * commit, so the steps take effect together or not at all.
 */
#include "InvoiceLineSave.h"

#include "InvoicePosting.h"
#include "RowLookup.h"
#include "StockMovement.h"

#include "data/InvoiceKeys.h"
#include "platform/db/RowAccess.h"

#include "platform/db/Transaction.h"
#include "platform/money/Money.h"

#include <QVariantMap>

#include <cmath>

namespace invoicing {

using money::roundCents;

QString saveNotSuccessfulText() { return QStringLiteral("Save not successful, try again."); }
QString stockNotUpdatedText() { return QStringLiteral("Inventory not updated with new stock level for this item."); }
QString lineMissingText()
{
    return QStringLiteral("This line is no longer on file. It may have been deleted on another computer.");
}

// ---- GST

LineTax LineTax::of(const InvoiceCompany &company, bool addTax, bool zeroRated)
{
    // With GST off, both inclusive and rate are cleared whatever the company record says, so later
    // code can test inclusive without also testing gstEnabled.
    LineTax t;
    t.gstEnabled = company.gstEnabled;
    t.inclusive = company.gstEnabled && company.pricesIncludeGst;
    t.rate = company.gstEnabled ? company.gstPercent : 0.0;
    t.addTax = addTax;
    t.zeroRated = zeroRated;
    return t;
}

// GST to put on top of an amount that does not contain it: at a rate of 15, 100.00 gives 15.00.
double LineTax::gstOn(double amount) const
{
    return gstEnabled && !zeroRated ? money::gstOfExclusive(amount, rate) : 0.0;
}

// GST already inside an amount: at a rate of 15, 115.00 contains 15.00.
double LineTax::gstContent(double amount) const
{
    return gstEnabled && !zeroRated ? money::gstContent(amount, rate) : 0.0;
}

// Added tax counts as on top even when the company's prices include GST. At a rate of 15, an
// amount of 115.00 gives 17.25 with addTax set, and 15.00 for an inclusive company without it.
double LineTax::invoiceGst(double amount) const { return addTax || !inclusive ? gstOn(amount) : gstContent(amount); }

RowAmounts lineRowAmounts(const LineTax &tax, bool stockLine, double unitPrice, double charge, double taxShown)
{
    RowAmounts a;
    // The tax shown is stored as it stands, not worked out again from the charge; with GST off it
    // is dropped to 0 even if a figure was passed.
    a.lineGst = tax.gstEnabled ? roundCents(taxShown) : 0.0;
    if (tax.inclusive || !stockLine) {
        a.unitChar = roundCents(unitPrice);
        a.lineAmt = roundCents(charge);
    } else {
        // The boxes of a stock line show GST-inclusive amounts; an exclusive company stores them
        // without it. Its unit price with tax added was typed without GST already.
        a.unitChar = tax.addTax ? roundCents(unitPrice) : roundCents(unitPrice - tax.gstContent(unitPrice));
        // Takes off the rounded GST, so amount and GST add up to the charge again. For an
        // exclusive company at a rate of 15, a price of 11.50, charge of 23.00 and tax of 3.00
        // store a unit price of 10.00, an amount of 20.00 and GST of 3.00.
        a.lineAmt = roundCents(charge - a.lineGst);
    }
    return a;
}

double lineContribution(const InvoiceCompany &company, double lineAmt, double lineGst)
{
    return company.pricesIncludeGst ? lineAmt : lineAmt + lineGst;
}

// ---- the save

namespace {

// What the line held before the save. The zero defaults serve a new line: nothing is taken out of
// the totals and there is no old item to give units back to.
struct StoredLine {
    double lineAmt = 0.0;
    double lineGst = 0.0;
    double units = 0.0;
    QString stockNo;  // of a stock line (no DETTYPE)
};

// The invoice number as a whole number in decimal, as INVNUM holds it.
QString invoiceNumberText(const QString &invoiceNo)
{
    // Going through a double drops any decimals, so "1234.0" becomes "1234". Text that is not a
    // number becomes "0".
    return QString::number(qint64(std::llround(invoiceNo.trimmed().toDouble())));
}

// Every figure a line stores, and the units and unit price it is worked from, within what the
// books hold (and so a number at all): a unit price times the units, typed or pasted, can run
// far beyond any amount, and the header's totals would carry it on to the debtor row.
bool lineFiguresFit(const InvoiceLineRow &row)
{
    // The discount is only required to be finite, as it enters no total here.
    return money::fitsTheBooks(row.units) && money::fitsTheBooks(row.unitChar) && money::fitsTheBooks(row.lineAmt)
           && money::fitsTheBooks(row.lineGst) && std::isfinite(row.discount);
}

}  // namespace

// A return of 0 can mean no lines or a failure, so a caller that passes `error` must check it. It
// is not touched on success and should be clear beforehand.
qint64 lastLineNumber(const db::Database &db, const QString &invoiceKey, db::Error *error)
{
    QVariantList row;
    bool found = false;
    if (!db.selectRow(QStringLiteral("SELECT MAX(INVLINENUM) FROM INVDETAIL WHERE INVCLICOY = ?"), {invoiceKey.trimmed()},
                      row, found)) {
        if (error)
            *error = db.lastError();
        return 0;
    }
    // MAX over no rows still yields a row, holding NULL, which converts to 0.
    return found ? qint64(std::floor(row.value(0).toDouble())) : 0;
}

LineSave saveInvoiceLine(const db::Database &db, int coyCode, const QString &invoiceKey, const InvoiceLineRow &row)
{
    LineSave result;
    // The stock flag is cleared because it describes a saved line, and it may already be set when
    // a later step fails.
    auto failed = [&](const db::Error &error) {
        result.outcome = Outcome::failed(error, saveNotSuccessfulText(), 1);
        result.stockNotUpdated = false;
        return result;
    };
    auto refused = [&](const QString &text) {
        result.outcome = Outcome::refused(text, 1);
        result.stockNotUpdated = false;
        return result;
    };

    // Runs before the transaction opens. A billed row skips it because none of its figures will be
    // written.
    if (!row.billed && !lineFiguresFit(row))
        return refused(money::tooLargeText());

    db::Transaction tx(db);
    if (!tx.isActive())
        return failed(tx.lastError());

    db::Error error;
    const auto header = RowLookup::first(
        db, QStringLiteral("LQINVOICE"),
        {QStringLiteral("INVOICENO"), QStringLiteral("CLICODE"), QStringLiteral("CLIENTCOY"), QStringLiteral("INVAMOUNT"),
         QStringLiteral("INVGST"), QStringLiteral("GSTCALC")},
        QStringLiteral("INVCLICOY = ?"), {invoiceKey}, QStringLiteral("rowid"), &error);
    // No header has two causes: a set error is an engine failure, otherwise the invoice is gone
    // and the save is refused. The line lookup below makes the same distinction.
    if (!header)
        return error.isSet() ? failed(error) : refused(invoiceMissingText());
    // Comes before any look at billed, so once GST is settled even a change of description is
    // refused.
    if (data::gstSettled(header->integer(QStringLiteral("GSTCALC"))))
        return refused(gstSettledText());
    // The payments as stored, not as the window showed them: a receipt recorded on another
    // desktop since stands against the invoice as it is.
    const bool paid = hasStoredPayments(db, header->str(QStringLiteral("CLIENTCOY")).trimmed(),
                                        header->str(QStringLiteral("INVOICENO")));
    if (row.adding && paid)
        return refused(paymentsNoAddText());

    StoredLine before;
    if (!row.adding) {
        const auto stored = RowLookup::first(db, QStringLiteral("INVDETAIL"),
                                             {QStringLiteral("LINEAMT"), QStringLiteral("LINEGST"),
                                              QStringLiteral("LINEUNITS"), QStringLiteral("STOCKNO"),
                                              QStringLiteral("DETTYPE")},
                                             QStringLiteral("rowid = ? AND INVCLICOY = ?"), {row.lineRecNo, invoiceKey},
                                             QStringLiteral("rowid"), &error);
        // The lookup asks for both the row number and the invoice key, so a row belonging to
        // another invoice counts as missing.
        if (!stored)
            return error.isSet() ? failed(error) : refused(lineMissingText());
        before.lineAmt = stored->num(QStringLiteral("LINEAMT"));
        before.lineGst = stored->num(QStringLiteral("LINEGST"));
        before.units = stored->num(QStringLiteral("LINEUNITS"));
        const QString storedCode = stored->str(QStringLiteral("STOCKNO")).trimmed();
        // Labour and plant lines also keep a code in STOCKNO, but it names no stock item. Only a
        // line without DETTYPE may give units back.
        if (stored->str(QStringLiteral("DETTYPE")).trimmed().isEmpty())
            before.stockNo = storedCode;
        // A line of an invoice with payments keeps what it charges; its description may change.
        const bool moneyChanges = money::cents(row.lineAmt) != money::cents(before.lineAmt)
                                  || money::cents(row.lineGst) != money::cents(before.lineGst)
                                  || std::abs(row.units - before.units) > 1e-9 || row.stockNo.trimmed() != storedCode;
        // Amounts are compared in cents and units with a small tolerance, so floating-point noise
        // does not count as a change. A billed row passes because only its description is written.
        if (paid && !row.billed && moneyChanges)
            return refused(paymentsNoLineChangeText());
    }

    // ---- the line row
    QVariantMap values{{QStringLiteral("LINEDESC"), row.desc}};
    if (!row.billed) {
        values.insert(QStringLiteral("STOCKNO"), row.stockNo.trimmed());
        values.insert(QStringLiteral("LINEUNITS"), row.units);
        values.insert(QStringLiteral("LINEITEM"), row.unitOfMeasure);
        values.insert(QStringLiteral("UNITCHAR"), roundCents(row.unitChar));
        values.insert(QStringLiteral("LINEAMT"), roundCents(row.lineAmt));
        if (row.writesNetAmt)
            values.insert(QStringLiteral("NETAMT"), roundCents(row.lineAmt));
        values.insert(QStringLiteral("LINEDISC"), row.discount);
        values.insert(QStringLiteral("LINEGST"), roundCents(row.lineGst));
        if (row.onJob) {
            values.insert(QStringLiteral("CLIJOBNO"), row.jobNo.trimmed());
            values.insert(QStringLiteral("CLIJOBCOY"), data::jobKey(row.jobNo.trimmed(), coyCode));
        }
    }
    // For an edit this is the row to update; for a new line insertRow() receives its address to
    // report the row created. Either way it ends up in the outcome.
    qint64 lineRecNo = row.lineRecNo;
    if (row.adding) {
        // Read inside the transaction. If the highest number is 7 the new line gets 8, even where
        // deleted lines have left gaps below.
        const qint64 lineNo = lastLineNumber(db, invoiceKey, &error) + 1;
        if (error.isSet())
            return failed(error);
        values.insert(QStringLiteral("INVLINENUM"), double(lineNo));
        values.insert(QStringLiteral("INVNUM"), invoiceNumberText(header->str(QStringLiteral("INVOICENO"))));
        values.insert(QStringLiteral("CLICODE"), header->str(QStringLiteral("CLICODE")));
        values.insert(QStringLiteral("INVCLICOY"), invoiceKey);
        values.insert(QStringLiteral("COYCODE"), double(coyCode));
        // Written only on insert, so an edit cannot turn one kind of line into another.
        values.insert(QStringLiteral("DETTYPE"), row.detType);
        if (!db::insertRow(db, QStringLiteral("INVDETAIL"), values, &lineRecNo))
            return failed(db.lastError());
    } else if (!db::updateRow(db, QStringLiteral("INVDETAIL"), lineRecNo, values)) {
        return failed(db.lastError());
    }

    // A billed row changes no units or amounts, so stock and header are left alone.
    if (!row.billed) {
        // ---- stock
        std::optional<StockItem> oldItem, newItem;
        if (!before.stockNo.isEmpty()) {
            oldItem = findStockItem(db, coyCode, before.stockNo, &error);
            if (error.isSet())
                return failed(error);
        }
        if (row.stockLine) {
            newItem = findStockItem(db, coyCode, row.stockNo, &error);
            if (error.isSet())
                return failed(error);
            // A missing item does not stop the save; it only raises the flag for the caller to
            // report.
            result.stockNotUpdated = !newItem.has_value();
        }
        // Puts a failure into the shared `error`, so each caller below can return it in the same
        // way.
        auto move = [&](const StockItem &item, double from, double to) {
            const StockMove moved = moveLineStock(db, coyCode, item, from, to, UnitsSold::Move);
            if (moved.failed())
                error = moved.error;
            return !moved.failed();
        };
        // The same item is moved once, from old units to new, for example 5 to 8. When the item
        // changes, the old one goes from 5 to 0 and the new one from 0 to 8. Record numbers are
        // compared, not the typed codes.
        if (oldItem && newItem && oldItem->recNo == newItem->recNo) {
            if (!move(*newItem, before.units, row.units))
                return failed(error);
        } else {
            if (oldItem && !move(*oldItem, before.units, 0.0))
                return failed(error);
            if (newItem && !move(*newItem, 0.0, row.units))
                return failed(error);
        }

        // ---- the header's totals, from the header as stored
        const InvoiceCompany company = readInvoiceCompany(db, coyCode);
        // Moves the stored total by the difference this line makes. For an exclusive company with
        // 230.00 on the header, a line going from 20.00 plus 3.00 to 30.00 plus 4.50 gives 230.00
        // - 23.00 + 34.50 = 241.50. INVGST moves by 1.50 in the same way.
        const double amount = header->num(QStringLiteral("INVAMOUNT"))
                              - lineContribution(company, before.lineAmt, before.lineGst)
                              + lineContribution(company, roundCents(row.lineAmt), roundCents(row.lineGst));
        const double gst = header->num(QStringLiteral("INVGST")) - before.lineGst + roundCents(row.lineGst);
        // Each line may fit while their sum does not. The line and stock are already written by
        // now, so this refusal depends on leaving without a commit.
        if (!money::fitsTheBooks(amount) || !money::fitsTheBooks(gst))
            return refused(money::tooLargeText());
        if (!db::updateRow(db, QStringLiteral("LQINVOICE"), header->recNo(),
                           {{QStringLiteral("HASDETAILS"), 1},
                            {QStringLiteral("INVAMOUNT"), roundCents(amount)},
                            {QStringLiteral("INVGST"), roundCents(gst)}}))
            return failed(db.lastError());
    }

    // Success is reported only after the commit goes through; stockNotUpdated may still be set
    // beside it.
    if (!tx.commit())
        return failed(tx.lastError());
    result.outcome = Outcome::done(lineRecNo);
    return result;
}

}  // namespace invoicing
