/*
 * Copies an invoice under a new number, with its lines, stock movements and debtor row.
 * cloneInvoice takes the number first, then does the remaining writes inside one transaction:
 * header, lines with their stock, debtor row, commit. The new invoice key ties these rows
 * together, and each step returns early on failure, before the commit is reached. The header is
 * filled from the request, that is from what the window shows, while the lines are read from the
 * database by the source key.
 */
#include "InvoiceClone.h"

#include "InvoicePosting.h"
#include "TableWrites.h"

#include "data/CompanyKeys.h"
#include "data/InvoiceKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"

#include <algorithm>

namespace invoicing {

QString creditNoteNoCloneText() { return QStringLiteral("Credit notes may not be cloned.  Generate in Hexdesk."); }
QString nothingDueNoCloneText() { return QStringLiteral("This invoice doesn't have an due amount.  Cannot be cloned."); }
QString jobLedgerNoCloneText() { return QStringLiteral("This invoice was built using job ledger billing. Cannot clone it!"); }
QString cloneQuestionText()
{
    return QStringLiteral("This will clone the displayed invoice to another with new dates. Continue?");
}
QString headerNotClonedText() { return QStringLiteral("Could not clone invoice header."); }
QString linesNotClonedText() { return QStringLiteral("Could not clone invoice detail lines."); }
QString clonedText(const QString &number)
{
    return QStringLiteral("Invoice cloned successfully. The new invoice is  ") + number + QLatin1Char('.');
}

// Keeps the day of the shown due date and moves it to the month after the later of the two dates.
// Due 15 March with today 20 May gives 15 June. A missing due date counts as today.
QDate cloneDueDate(const QDate &shownDue, const QDate &today)
{
    const QDate due = shownDue.isValid() ? shownDue : today;
    const QDate later = std::max(due, today);
    // Stepping from the first of the month makes addMonths land in the next month whatever the
    // day, and December runs on into January of the next year.
    const QDate month = QDate(later.year(), later.month(), 1).addMonths(1);
    // Due 31 January 2024 with today 10 January: the month is February with 29 days, so min(31,
    // 29) gives 29 February.
    return QDate(month.year(), month.month(), std::min(due.day(), month.daysInMonth()));
}

CloneResult cloneInvoice(const db::Database &db, const CloneRequest &r)
{
    CloneResult result;
    // A set database error makes the outcome "failed" with its cause; an empty one makes it
    // "refused", a rule that was not met. The result is captured by reference, so a number already
    // taken is still returned to the caller.
    const auto failed = [&](const QString &text, const db::Error &error) {
        result.outcome = error.isSet() ? data::Outcome::failed(error, text, 1) : data::Outcome::refused(text, 1);
        return result;
    };

    db::Error error;
    // Taken before the transaction begins, so undoing the clone does not hand the number out
    // again.
    const auto number = data::takeInvoiceNumber(db, r.coyCode, &error);
    if (!number)
        return failed(headerNotClonedText(), error);
    result.newNumber = QString::number(*number);
    // Number, customer code and company joined by dashes: 1052, ABC01 and company 3 give
    // "1052-ABC01-3".
    const QString key = data::invoiceKey(result.newNumber, r.cliCode, r.coyCode);

    // From here on a return without commit abandons the header, the lines and the stock changes
    // together.
    db::Transaction tx(db);
    if (!tx.isActive())
        return failed(headerNotClonedText(), tx.lastError());

    // A number another invoice of the company holds is never given to a second one.
    db::Query inUse(db, QStringLiteral("SELECT 1 FROM LQINVOICE WHERE COYCODE = :coy AND INVOICENO = :no LIMIT 1"));
    inUse.bind(QStringLiteral("coy"), data::companyText(r.coyCode));
    inUse.bind(QStringLiteral("no"), result.newNumber);
    if (!inUse.open())
        return failed(headerNotClonedText(), inUse.lastError());
    // The query itself succeeded here, so an empty error is passed and the outcome is a refusal,
    // not a database failure.
    if (!inUse.isEmpty())
        return failed(duplicateNumberText(), {});
    inUse.close();

    // CloneHeader.
    db::Table headers(db, QStringLiteral("LQINVOICE"));
    if (!openForInsert(headers, QStringLiteral("INVCLICOY"), key, error))
        return failed(headerNotClonedText(), error);
    headers.insert();
    headers.setValue(QStringLiteral("INVOICENO"), result.newNumber);
    headers.setValue(QStringLiteral("CLICODE"), r.cliCode);
    headers.setValue(QStringLiteral("INVCLICOY"), key);
    headers.setValue(QStringLiteral("CLIENTCOY"), r.clientCoy);
    headers.setValue(QStringLiteral("STATUS"), data::kOpenInvoiceStatus);
    headers.setValue(QStringLiteral("HASDETAILS"), 1);
    headers.setValue(QStringLiteral("COYCODE"), data::companyText(r.coyCode));
    headers.setValue(QStringLiteral("DESC"), r.desc);
    headers.setValue(QStringLiteral("CLIJOBNO"), r.orderNo);
    headers.setValue(QStringLiteral("INVDATE"), r.today);
    headers.setValue(QStringLiteral("ZERORATED"), r.zeroRated ? 1 : 0);
    // The totals come from the request and are not added up again from the copied lines, so the
    // caller must pass those that belong to the source invoice.
    headers.setValue(QStringLiteral("INVAMOUNT"), money::roundCents(r.amount));
    headers.setValue(QStringLiteral("INVGST"), money::roundCents(r.gst));
    headers.setValue(QStringLiteral("DUEDATE"), cloneDueDate(r.shownDue, r.today));
    headers.setValue(QStringLiteral("GSTCALC"), 0);
    if (!postOrCancel(headers, error))
        return failed(headerNotClonedText(), error);

    // Clonedetails: every line, first to last, with the stock of its stock line.
    db::Query source(db, QStringLiteral("SELECT * FROM INVDETAIL WHERE INVCLICOY = :key AND +COYCODE = :coy "
                                        "ORDER BY INVLINENUM, rowid"));
    // The unary plus in the SQL keeps SQLite from using an index on COYCODE, which leaves the
    // search to INVCLICOY. The rowid settles the order of lines sharing a line number.
    source.bind(QStringLiteral("key"), r.sourceKey);
    // INVDETAIL takes the company as a number, whereas LQINVOICE above is given companyText; the
    // two are not interchangeable in these statements.
    source.bind(QStringLiteral("coy"), r.coyCode);
    if (!source.open())
        return failed(linesNotClonedText(), source.lastError());
    source.recordCount();  // every source row read before the copies go in
    db::Table lines(db, QStringLiteral("INVDETAIL"));
    if (!openForInsert(lines, QStringLiteral("INVCLICOY"), key, error))
        return failed(linesNotClonedText(), error);
    db::Table items(db, QStringLiteral("MATERIALS"));
    items.setIndexName(QStringLiteral("MATCODECOY"));
    for (source.first(); !source.eof(); source.next()) {
        lines.insert();
        // Line numbers are carried over unchanged, so the clone lists its lines in the source's
        // order.
        lines.setValue(QStringLiteral("INVLINENUM"), source.num(QStringLiteral("INVLINENUM")));
        lines.setValue(QStringLiteral("INVNUM"), result.newNumber);
        lines.setValue(QStringLiteral("CLICODE"), source.str(QStringLiteral("CLICODE")));
        lines.setValue(QStringLiteral("INVCLICOY"), key);
        lines.setValue(QStringLiteral("COYCODE"), r.coyCode);
        for (const char *field : {"LINEDESC", "STOCKNO", "LINEITEM"})
            lines.setValue(QString::fromLatin1(field), source.str(QString::fromLatin1(field)));
        // Units, prices, discount and tax are copied as stored, with no new calculation from
        // today's item prices.
        for (const char *field : {"LINEUNITS", "NETAMT", "LINEAMT", "UNITCHAR", "LINEDISC", "LINEGST"})
            lines.setValue(QString::fromLatin1(field), source.num(QString::fromLatin1(field)));
        if (!postOrCancel(lines, error))
            return failed(linesNotClonedText(), error);

        // A code with no item of the company is passed over.
        const QString stockNo = source.str(QStringLiteral("STOCKNO")).trimmed();
        // A line without a stock number, such as plain text, has been copied by now and moves no
        // stock.
        if (stockNo.isEmpty())
            continue;
        // The index key is stock number, dash, company: "BOLT" in company 3 is looked up as
        // "BOLT-3".
        items.setRange(stockNo + QLatin1Char('-') + QString::number(r.coyCode));
        // The table is opened at the first stock line only; for later lines moving the range is
        // enough.
        if (!items.isOpen() && !items.open())
            return failed(linesNotClonedText(), items.lastError());
        if (items.isEmpty())
            continue;
        if (!items.edit())
            return failed(linesNotClonedText(), items.lastError());
        // With 10 on hand and 4 on the line, 6 remain. Negative units add stock, and nothing here
        // stops the count at zero.
        items.setValue(QStringLiteral("NOITEMS"),
                       items.num(QStringLiteral("NOITEMS")) - source.num(QStringLiteral("LINEUNITS")));
        if (!postOrCancel(items, error))
            return failed(linesNotClonedText(), error);
    }

    // The debtor row and the customer ledger, as the header save makes them.
    const data::Outcome debtor = refreshDebtorRow(db, r.coyCode, key);
    if (!debtor) {
        result.outcome = debtor;
        return result;
    }
    if (!tx.commit())
        return failed(headerNotClonedText(), tx.lastError());
    // The outcome carries the record number of the new header row.
    result.outcome = data::Outcome::done(headers.recNo());
    return result;
}

}  // namespace invoicing
