/*
 * Adds up what customers owe by reading their tables in a fixed order: invoices, receipts and
 * then, when itemised, write-offs and notes. The invoices come first because that read records, by
 * invoice key, whether an invoice is in the selection, and the later reads look their rows up
 * there. Both public readers build a Sink that maps customer codes to result objects and pass it
 * to readInto(), which resets those objects and fills them row by row. The sums are kept rounded
 * to the cent, and the totals are worked out from them on demand.
 */
#include "CustomerDebt.h"

#include "data/CompanyKeys.h"
#include "data/DebtorKeys.h"
#include "data/InvoiceKeys.h"
#include "platform/money/Money.h"

#include <QHash>

#include <cmath>

namespace debtors {

double CustomerDebt::notesTotal() const { return money::roundCents(credit - debit); }

double CustomerDebt::totalDue() const { return money::roundCents(debt + debit - (writeOff + credit + paid)); }

double CustomerDebt::totalGst() const
{
    return money::roundCents(debtGst + debitGst - (paidGst + writeOffGst + creditGst));
}

// Compares in cents, so a stray binary fraction does not decide the case. With 10.00 due and GST
// of 15.00 the result is 10.00; with -20.00 due it is 0.00.
double printedGst(double totalDue, double totalGst)
{
    if (money::cents(totalDue) <= 0 || money::cents(totalGst) <= 0)
        return 0.0;
    return money::cents(totalGst) > money::cents(totalDue) ? money::roundCents(totalDue) : money::roundCents(totalGst);
}

namespace {

// Only the first ten characters are read, so a time after the date is dropped. Text that is no ISO
// date gives an invalid QDate.
QDate dateOf(const QVariant &raw) { return QDate::fromString(raw.toString().left(10), Qt::ISODate); }

QString invoiceText(const QVariant &raw)
{
    // DEBTORS holds the number as a number, the other tables as text.
    bool isNumber = false;
    // Text such as "1005" converts to a number too, hence the type check below: only a value held
    // as a number is reformatted (1005.0 becomes "1005"), while text keeps its leading zeros.
    const double n = raw.toDouble(&isNumber);
    if (isNumber && raw.typeId() != QMetaType::QString)
        return QString::number(qint64(std::llround(n)));
    return raw.toString().trimmed();
}

// Where a read of the company's rows sends each customer's rows.
struct Sink {
    // The pointers are borrowed from the caller's results, which must not move until the read
    // ends. Codes are stored trimmed and of() trims the row's code to match; a customer not listed
    // gives null.
    QHash<QString, CustomerDebt *> byCode;
    CustomerDebt *of(const QVariant &code) const { return byCode.value(code.toString().trimmed()); }
};

// The customer condition of one table's read and the date selection. `one` names the customer
// for a single statement; otherwise the company's rows of every customer are read in one pass.
// Rows are read whatever their date: a receipt, write-off or note of an invoice is selected by
// its invoice's due date, one of no invoice by its own date.
struct Reader {
    const db::Database &db;
    int coyCode;
    const QString *one;  // null: every customer
    QDate date;
    bool after;
    const Sink &sink;
    db::Error *error;
    // Each invoice of the customers read (by its INVCLILNK key): whether it is in the selection.
    QHash<QString, bool> invoiceSelected;

    // The placeholders stand in the order params() fills them, company and then customer, so the
    // two methods must change together.
    QString where(const QString &alias) const
    {
        QString w = QStringLiteral(" WHERE %1.COYCODE = ?").arg(alias);
        if (one)
            w += QStringLiteral(" AND %1.CLICODE = ?").arg(alias);
        return w;
    }
    QVariantList params() const
    {
        QVariantList p{data::companyText(coyCode)};
        if (one)
            p << *one;
        return p;
    }
    bool dated(const QDate &d) const { return after ? d > date : d <= date; }
    // Whether an item of the invoice with that key (empty: none), dated `d`, is in the selection.
    bool selected(const QString &invoiceKey, const QDate &d) const
    {
        // An invoice recorded as left out answers here too: on a statement to 31 March, a receipt
        // of 20 March for an invoice due 30 April is left out.
        const auto it = invoiceSelected.constFind(invoiceKey.trimmed());
        return it != invoiceSelected.cend() ? *it : dated(d);
    }
    QString keyOf(const QVariant &invoiceNo, const QVariant &cliCode) const
    {
        const QString number = invoiceText(invoiceNo);
        // An item without an invoice number gets an empty key. Empty keys are not recorded in
        // invoiceSelected, so selected() falls back to the item's own date.
        return number.isEmpty() ? QString() : data::invoiceKey(number, cliCode.toString().trimmed(), coyCode);
    }
    bool each(const QString &sql, const std::function<void(const QVariantList &, CustomerDebt &)> &use) const
    {
        // Every query must select CLICODE first, because row[0] picks the customer. Rows of a
        // customer outside the sink are passed over.
        const bool ok = db.forEachRow(sql, params(), [&](const QVariantList &row) {
            if (CustomerDebt *debt = sink.of(row[0]))
                use(row, *debt);
            return true;
        });
        if (!ok && error)
            *error = db.lastError();
        return ok;
    }
};

bool readInto(const db::Database &db, int coyCode, const QString *one, const QDate &date, bool after, bool itemise,
              const Sink &sink, db::Error *error)
{
    Reader r{db, coyCode, one, date, after, sink, error, {}};
    // An object used before must not carry old rows or sums into this read. When a later query
    // fails, the objects keep what was added up to then.
    for (CustomerDebt *debt : sink.byCode)
        *debt = CustomerDebt{itemise};

    // Invoices by due date, with the description of their header (found by the invoice key).
    if (!r.each(QStringLiteral("SELECT D.CLICODE, D.INVOICENO, I.DESC, D.AMOUNT, D.GSTAMOUNT, D.DUEDATE, D.INVCLILNK "
                               "FROM DEBTORS D LEFT JOIN LQINVOICE I ON I.INVCLICOY = D.INVCLILNK")
                    + r.where(QStringLiteral("D")) + QStringLiteral(" ORDER BY D.DUEDATE, D.ROWID"),
                [&r](const QVariantList &row, CustomerDebt &d) {
                    const QDate due = dateOf(row[5]);
                    const bool in = r.dated(due);
                    // Recorded before the return below, since an invoice left out has to be known
                    // as such; otherwise its receipts would be judged by their own dates.
                    if (const QString key = row[6].toString().trimmed(); !key.isEmpty())
                        r.invoiceSelected.insert(key, in);
                    if (!in)
                        return;
                    // Each amount is rounded before it is added, so the sum agrees with the rows
                    // as listed: two amounts of 10.004 make 20.00, not 20.01.
                    StatementInvoice inv{invoiceText(row[1]), row[2].toString().trimmed(), money::roundCents(row[3].toDouble()),
                                         money::roundCents(row[4].toDouble()), due};
                    d.debt = money::roundCents(d.debt + inv.amount);
                    d.debtGst = money::roundCents(d.debtGst + inv.gst);
                    d.invoices << inv;
                }))
        return false;

    // Receipts count whether or not they are itemised.
    if (!r.each(QStringLiteral("SELECT P.CLICODE, P.INVOICENO, P.NARRATIVE, P.AMOUNT, P.GSTAMT, P.PAY_DATE FROM TRANJOU P")
                    + r.where(QStringLiteral("P")) + QStringLiteral(" AND P.PAYEE = '") + data::kCustomerPayee
                    + QStringLiteral("' ORDER BY P.PAY_DATE, P.ROWID"),
                [&r](const QVariantList &row, CustomerDebt &d) {
                    StatementItem item{invoiceText(row[1]), row[2].toString().trimmed(), money::roundCents(row[3].toDouble()),
                                       money::roundCents(row[4].toDouble()), dateOf(row[5])};
                    // The key is rebuilt from the row's invoice number and customer code, and
                    // finds the invoice only if it comes out exactly as INVCLILNK holds it.
                    if (!r.selected(r.keyOf(row[1], row[0]), item.date))
                        return;
                    d.paid = money::roundCents(d.paid + item.amount);
                    d.paidGst = money::roundCents(d.paidGst + item.gst);
                    if (d.itemised)
                        d.payments << item;
                }))
        return false;
    // From here on writeOff, credit and debit stay zero for a read that is not itemised, so its
    // totalDue() is invoices less receipts.
    if (!itemise)
        return true;

    if (!r.each(QStringLiteral("SELECT W.CLICODE, W.INVOICENO, W.NARRATIVE, W.AMOUNT, W.GSTAMT, W.ENT_DATE FROM WRITEOFF W")
                    + r.where(QStringLiteral("W")) + QStringLiteral(" ORDER BY W.ENT_DATE, W.ROWID"),
                [&r](const QVariantList &row, CustomerDebt &d) {
                    StatementItem item{invoiceText(row[1]), row[2].toString().trimmed(), money::roundCents(row[3].toDouble()),
                                       money::roundCents(row[4].toDouble()), dateOf(row[5])};
                    if (!r.selected(r.keyOf(row[1], row[0]), item.date))
                        return;
                    d.writeOff = money::roundCents(d.writeOff + item.amount);
                    d.writeOffGst = money::roundCents(d.writeOffGst + item.gst);
                    d.writeOffs << item;
                }))
        return false;

    // Notes of the company's customers only: a supplier's note has no customer key.
    return r.each(QStringLiteral("SELECT N.CLICODE, N.CRDR, N.DESC, N.CRDRAMOUNT, N.GSTAMT, N.CRDR_DATE, N.INVCODECOY "
                                 "FROM LQNOTES N")
                      + r.where(QStringLiteral("N"))
                      + QStringLiteral(" AND N.CLIENTCOY <> '' AND N.CRDR IN ('CR', 'DR') ORDER BY N.CRDR_DATE, N.ROWID"),
                  [&r](const QVariantList &row, CustomerDebt &d) {
                      // A note stores the invoice's key itself, so it is looked up as it stands
                      // instead of being rebuilt.
                      if (!r.selected(row[6].toString(), dateOf(row[5])))
                          return;
                      // The query lets through CR and DR alone, so a row that is not a credit is a
                      // debit.
                      const bool isCredit = row[1].toString().trimmed() == QLatin1String("CR");
                      const double amount = money::roundCents(row[3].toDouble());
                      const double gst = money::roundCents(row[4].toDouble());
                      if (isCredit) {
                          d.credit = money::roundCents(d.credit + amount);
                          d.creditGst = money::roundCents(d.creditGst + gst);
                      } else {
                          d.debit = money::roundCents(d.debit + amount);
                          d.debitGst = money::roundCents(d.debitGst + gst);
                      }
                      // Only the listed row is signed; the sums above take the amount as entered.
                      // A debit note of 20.00 adds 20.00 to debit and is listed as -20.00.
                      d.notes << StatementNote{row[1].toString().trimmed(), row[2].toString().trimmed(),
                                               isCredit ? amount : -amount, isCredit ? gst : -gst, dateOf(row[5])};
                  });
}

}  // namespace

bool readCustomerDebt(const db::Database &db, const DebtSelection &sel, bool itemise, CustomerDebt &out, db::Error *error)
{
    const QString code = sel.cliCode.trimmed();
    Sink sink;
    sink.byCode.insert(code, &out);
    // The reader keeps a pointer to the local code, which lives until this call returns.
    return readInto(db, sel.coyCode, &code, sel.date, sel.after, itemise, sink, error);
}

bool readCustomerDebts(const db::Database &db, int coyCode, const QStringList &cliCodes, const QDate &date, bool itemise,
                       QList<CustomerDebt> &out, db::Error *error)
{
    out = QList<CustomerDebt>(cliCodes.size());
    Sink sink;
    // The list already has its final size; resizing it after this point would leave the sink with
    // dangling pointers.
    for (qsizetype i = 0; i < cliCodes.size(); ++i)
        sink.byCode.insert(cliCodes[i].trimmed(), &out[i]);
    // A single customer is named in the SQL, which spares reading the rows of the whole company.
    if (cliCodes.size() == 1) {
        const QString code = cliCodes[0].trimmed();
        return readInto(db, coyCode, &code, date, false, itemise, sink, error);
    }
    return readInto(db, coyCode, nullptr, date, false, itemise, sink, error);
}

}  // namespace debtors
