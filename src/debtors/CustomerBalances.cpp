/*
 * Builds customer balances for a period: running totals together with the lines behind them. The
 * customers are read first; a Reader then reads each table once for all of them and hands every
 * row to its customer through a hash of codes. The three public functions share the reads of
 * invoices and receipts and differ in the date that places an invoice in the period and in the
 * further tables they add. The balance methods only combine the totals, so each fits the function
 * that fills what it uses.
 */
#include "CustomerBalances.h"

#include "data/CompanyKeys.h"
#include "data/DebtorKeys.h"
#include "platform/money/Money.h"

#include <QHash>

#include <cmath>

namespace debtors {

// Positive when credits outweigh debits: credits of 30.00 and debits of 10.00 give 20.00.
double CustomerBalance::notesTotal() const { return money::roundCents(credit - debit); }
// Example: debt 500.00, credit 50.00, debit 20.00, paid 200.00 and written off 30.00 leave 240.00.
double CustomerBalance::dueDateBalance() const { return money::roundCents(debt - credit + debit - (paid + writeOff)); }
// Debit notes and write-offs do not appear here because readEntryDateBalances does not read them.
double CustomerBalance::entryDateBalance() const { return money::roundCents(debt - (paid + credit + refund)); }
// Uses only the two totals that readPaymentBalances fills.
double CustomerBalance::paymentsBalance() const { return money::roundCents(debt - paid); }

namespace {

// Only the first ten characters, the ISO date, are parsed, so a time after them does no harm.
// Empty or unreadable text gives an invalid QDate.
QDate dateOf(const QVariant &raw) { return QDate::fromString(raw.toString().left(10), Qt::ISODate); }

QString numberText(const QVariant &raw)
{
    bool isNumber = false;
    const double n = raw.toDouble(&isNumber);
    // A value stored as a number is shown without decimals, 1045.0 as "1045". A value stored as
    // text keeps its form even if it looks like a number, so "00123" does not lose its zeros.
    if (isNumber && raw.typeId() != QMetaType::QString)
        return QString::number(qint64(std::llround(n)));
    return raw.toString().trimmed();
}

// Rounding after each addition keeps binary fractions from piling up: 0.1 + 0.2 is stored as 0.30,
// not as 0.30000000000000004.
void add(double &sum, double amount) { sum = money::roundCents(sum + amount); }

// The customers being read, by code, and the reads of one table for all of them.
struct Reader {
    // The Reader owns none of what it refers to: the database, the period, the list and the code
    // behind `one` must outlive it. The list must not be reordered or shortened after index(),
    // because byCode holds positions in it.
    const db::Database &db;
    const BalancePeriod &period;
    QList<CustomerBalance> &customers;
    const QString *one;  // a single customer: its rows only
    db::Error *error;
    QHash<QString, int> byCode;

    // Has to run after the customers are read and before the first each(); with an empty hash all
    // rows would be passed over. If two customers share a code, the later one in the list gets the
    // rows.
    void index()
    {
        byCode.clear();
        for (int i = 0; i < customers.size(); ++i)
            byCode.insert(customers[i].cliCode, i);
    }
    // `sql` selects the customer code first; `where` is added after the company condition.
    bool each(const QString &select, const QString &alias, const QString &dateField, const QString &more,
              const std::function<void(const QVariantList &, CustomerBalance &)> &use)
    {
        // The values are bound by position, so each must be added to params in the order its
        // question mark appears: company, customer if there is one, start, end.
        QString sql = select + QStringLiteral(" WHERE %1.COYCODE = ?").arg(alias);
        QVariantList params{data::companyText(period.coyCode)};
        if (one) {
            sql += QStringLiteral(" AND %1.CLICODE = ?").arg(alias);
            params << *one;
        }
        // BETWEEN includes both end dates. `more` is appended as it stands, so it has to begin
        // with a space, and it may hold further conditions before its ORDER BY.
        sql += QStringLiteral(" AND %1.%2 BETWEEN ? AND ?").arg(alias, dateField) + more;
        params << period.start() << period.to;
        const bool ok = db.forEachRow(sql, params, [&](const QVariantList &row) {
            // The code is trimmed here as it was in readCustomers, so padding does not prevent a
            // match. A row whose code is not in the list is passed over.
            const auto it = byCode.constFind(row[0].toString().trimmed());
            if (it != byCode.constEnd())
                use(row, customers[*it]);
            return true;
        });
        // The caller may pass no error object. Amounts added before the failure stay in the
        // customers, so after false the totals may be incomplete.
        if (!ok && error)
            *error = db.lastError();
        return ok;
    }
};

// `order` goes into the SQL as text, so it must be a fixed column name from the code, as the
// callers here pass. A code that does not exist gives an empty list and still true; false means
// the read failed.
bool readCustomers(const db::Database &db, int coyCode, const QString *onlyCode, const QString &order,
                   QList<CustomerBalance> &out, db::Error *error)
{
    out.clear();
    QString sql = QStringLiteral("SELECT C.CLICODE, C.CLIENTCOY, C.FULLNAME FROM CLIENTS C WHERE C.COYCODE = ?");
    QVariantList params{data::companyText(coyCode)};
    if (onlyCode) {
        sql += QStringLiteral(" AND C.CLICODE = ?");
        params << onlyCode->trimmed();
    }
    const bool ok = db.forEachRow(sql + QStringLiteral(" ORDER BY ") + order, params, [&](const QVariantList &r) {
        CustomerBalance c;
        c.cliCode = r[0].toString().trimmed();
        c.clientCoy = r[1].toString().trimmed();
        c.fullName = r[2].toString().trimmed();
        out << c;
        return true;
    });
    if (!ok && error)
        *error = db.lastError();
    return ok;
}

// The invoices of the period by `dateField`, with their header's description and due date.
bool readInvoices(Reader &r, const QString &dateField)
{
    // The left join keeps an invoice that has no header, with an empty description. The due date
    // shown is the one in the DEBTORS row, also when the period is chosen by ENTRYDATE.
    return r.each(QStringLiteral("SELECT D.CLICODE, D.INVOICENO, I.DESC, D.AMOUNT, D.DUEDATE FROM DEBTORS D "
                                 "LEFT JOIN LQINVOICE I ON I.INVCLICOY = D.INVCLILNK"),
                  QStringLiteral("D"), dateField, QStringLiteral(" ORDER BY D.%1, D.ROWID").arg(dateField),
                  [](const QVariantList &row, CustomerBalance &c) {
                      // Set by an invoice only; receipts, notes, write-offs and refunds leave it
                      // alone.
                      c.canPrint = true;
                      BalanceLine l{numberText(row[1]), row[2].toString().trimmed(), money::roundCents(row[3].toDouble()),
                                    dateOf(row[4])};
                      // The line is rounded before it is added, so the total agrees with the lines
                      // shown: two amounts of 10.004 give 10.00 twice and 20.00, not 20.01.
                      add(c.debt, l.amount);
                      c.invoices << l;
                  });
}

// The receipts of the period, with the description of the invoice each pays.
bool readReceipts(Reader &r)
{
    // The description comes from a subquery limited to one row, so a receipt is counted once even
    // if several headers carry its invoice number. The PAYEE condition leaves other kinds of
    // journal rows out.
    return r.each(QStringLiteral("SELECT P.CLICODE, P.INVOICENO, "
                                 "(SELECT I.DESC FROM LQINVOICE I WHERE I.INVOICENO = P.INVOICENO AND I.CLIENTCOY = P.CLIENTCOY "
                                 "LIMIT 1), P.AMOUNT, P.PAY_DATE FROM TRANJOU P"),
                  QStringLiteral("P"), QStringLiteral("PAY_DATE"),
                  QStringLiteral(" AND P.PAYEE = '") + data::kCustomerPayee + QStringLiteral("' ORDER BY P.PAY_DATE, P.ROWID"),
                  [](const QVariantList &row, CustomerBalance &c) {
                      BalanceLine l{numberText(row[1]), row[2].toString().trimmed(), money::roundCents(row[3].toDouble()),
                                    dateOf(row[4])};
                      add(c.paid, l.amount);
                      c.payments << l;
                  });
}

// Credit notes (and with `debits` the debit notes) of the period, signed as they print.
bool readNotes(Reader &r, bool debits)
{
    return r.each(QStringLiteral("SELECT N.CLICODE, N.CRDR, N.INVCODLINE, N.DESC, N.CRDRAMOUNT, N.CRDR_DATE FROM LQNOTES N"),
                  QStringLiteral("N"), QStringLiteral("CRDR_DATE"),
                  (debits ? QStringLiteral(" AND N.CRDR IN ('CR', 'DR')") : QStringLiteral(" AND N.CRDR = 'CR'"))
                      + QStringLiteral(" AND N.CLIENTCOY <> '' ORDER BY N.CRDR_DATE, N.ROWID"),
                  [](const QVariantList &row, CustomerBalance &c) {
                      // The query lets through only CR and DR, so whatever is not CR is a debit
                      // note.
                      const bool isCredit = row[1].toString().trimmed() == QLatin1String("CR");
                      const double amount = money::roundCents(row[4].toDouble());
                      add(isCredit ? c.credit : c.debit, amount);
                      // Only the line carries the sign; both totals add the amount as stored. A
                      // credit of 30.00 and a debit of 10.00 give lines of 30.00 and -10.00,
                      // totals of 30.00 and 10.00, and a notesTotal of 20.00.
                      c.notes << BalanceLine{numberText(row[2]), row[3].toString().trimmed(), isCredit ? amount : -amount,
                                             dateOf(row[5])};
                  });
}

}  // namespace

bool readDueDateBalance(const db::Database &db, const BalancePeriod &period, const QString &cliCode, CustomerBalance &out,
                        db::Error *error)
{
    // A named local because the Reader keeps its address until the last read.
    const QString code = cliCode.trimmed();
    QList<CustomerBalance> customers;
    if (!readCustomers(db, period.coyCode, &code, QStringLiteral("C.FULLNAME"), customers, error))
        return false;
    // An unknown customer is no failure: the result is a blank balance and true.
    if (customers.isEmpty()) {
        out = CustomerBalance{};
        return true;
    }
    Reader r{db, period, customers, &code, error, {}};
    r.index();
    // The chain stops at the first read that fails. Debit notes are asked for because
    // dueDateBalance adds them.
    const bool ok = readInvoices(r, QStringLiteral("DUEDATE")) && readReceipts(r)
                    && r.each(QStringLiteral("SELECT W.CLICODE, W.INVOICENO, W.NARRATIVE, W.AMOUNT, W.ENT_DATE FROM WRITEOFF W"),
                              QStringLiteral("W"), QStringLiteral("ENT_DATE"), QStringLiteral(" ORDER BY W.ENT_DATE, W.ROWID"),
                              [](const QVariantList &row, CustomerBalance &c) {
                                  BalanceLine l{numberText(row[1]), row[2].toString().trimmed(),
                                                money::roundCents(row[3].toDouble()), dateOf(row[4])};
                                  add(c.writeOff, l.amount);
                                  c.writeOffs << l;
                              })
                    && readNotes(r, true);
    // Copied whether or not the reads succeeded, so on false `out` holds what was gathered up to
    // then.
    out = customers.front();
    return ok;
}

bool readEntryDateBalances(const db::Database &db, const BalancePeriod &period, const QString *onlyCode,
                           QList<CustomerBalance> &out, db::Error *error)
{
    if (!readCustomers(db, period.coyCode, onlyCode, QStringLiteral("C.ROWID"), out, error))
        return false;
    if (out.isEmpty())
        return true;
    // A null onlyCode means all customers of the company, in ROWID order. The Reader must then get
    // a null pointer too, not the address of this empty string, or it would filter by an empty
    // code.
    const QString code = onlyCode ? onlyCode->trimmed() : QString();
    Reader r{db, period, out, onlyCode ? &code : nullptr, error, {}};
    r.index();
    // Cash refunds paid to the customer, with the narrative of the refund's first line.
    return readInvoices(r, QStringLiteral("ENTRYDATE")) && readReceipts(r) && readNotes(r, false)
           && r.each(QStringLiteral("SELECT H.CLICODE, H.CHEQUENO, "
                                    "(SELECT L.NARRATIVE FROM LQCHQDET L WHERE L.CHQSUPLNK = H.CHQSUPLNK ORDER BY L.ROWID LIMIT 1), "
                                    "H.AMOUNT, H.CHQDATE FROM LQCHHDR H"),
                     QStringLiteral("H"), QStringLiteral("CHQDATE"), QStringLiteral(" AND H.CLICODE <> '' ORDER BY H.CHQDATE, H.ROWID"),
                     [](const QVariantList &row, CustomerBalance &c) {
                         // Refund lines carry the cheque number where the other lines have an
                         // invoice number.
                         BalanceLine l{numberText(row[1]), row[2].toString().trimmed(), money::roundCents(row[3].toDouble()),
                                       dateOf(row[4])};
                         add(c.refund, l.amount);
                         c.refunds << l;
                     });
}

bool readPaymentBalances(const db::Database &db, const BalancePeriod &period, const QString *onlyCode,
                         QList<CustomerBalance> &out, db::Error *error)
{
    if (!readCustomers(db, period.coyCode, onlyCode, QStringLiteral("C.ROWID"), out, error))
        return false;
    if (out.isEmpty())
        return true;
    const QString code = onlyCode ? onlyCode->trimmed() : QString();
    Reader r{db, period, out, onlyCode ? &code : nullptr, error, {}};
    r.index();
    // Notes, write-offs and refunds are not read, so those totals and lists stay as a new
    // CustomerBalance has them.
    return readInvoices(r, QStringLiteral("DUEDATE")) && readReceipts(r);
}

}  // namespace debtors
