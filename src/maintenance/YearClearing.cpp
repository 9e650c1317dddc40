/*
 * Deletes the transactions dated from one day to another, both included, by running a fixed list
 * of steps inside a single database transaction. A step reports success as a bool, and the first
 * false ends the run; leaving run() without a commit undoes the work. Steps that need only dates
 * go through range(), while invoices and supplier charges are read first, judged by what is owing,
 * and then deleted one by one. The steps and the names from clearingStepNames() are matched by
 * position.
 */
#include "YearClearing.h"

#include "creditors/CreditorRecords.h"
#include "data/InvoiceKeys.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"

#include <QSet>

#include <functional>
#include <vector>

namespace maintenance {

namespace {

// The lines of a bank transaction: the company's cash-journal rows whose BNKLINKNO is the
// transaction's BNKTRNLNK (the cash journal holds its company as text).
const QString kOfBankTransaction = QStringLiteral(
    "B.BNKTRNLNK = LQACTTR.BNKLINKNO AND B.COYCODE = CAST(LQACTTR.COYCODE AS INTEGER)");

// Serves one run: it keeps a reference to the database, so it must not outlive the one it was
// given.
class Clearing {
public:
    Clearing(const db::Database &db, const QDate &from, const QDate &to) : m_db(db), m_from(from), m_to(to) {}

    ClearingOutcome run()
    {
        ClearingOutcome out;
        // A range that ends before it starts clears nothing and still counts as a success. Equal
        // dates clear that one day.
        if (m_from > m_to)
            return out;
        db::Transaction tx(m_db);
        if (!tx.isActive()) {
            out.ok = false;
            out.failedStep = clearingStepNames().first();
            out.error = tx.lastError();
            return out;
        }
        // steps[i] is reported as names[i], so a step added, removed or moved here needs the same
        // change in clearingStepNames().
        const QStringList &names = clearingStepNames();
        const std::vector<std::function<bool()>> steps{
            [&] { return bankTransactions(); },
            [&] { return range(QStringLiteral("DELETE FROM LQACTTR WHERE TRANDATE BETWEEN ? AND ? AND NOT EXISTS "
                                              "(SELECT 1 FROM LQBNKTR B WHERE ")
                               + kOfBankTransaction + QLatin1Char(')')); },
            [&] {
                // The lines go first because they are found through their headers' dates; with the
                // headers gone, the inner SELECT would find nothing.
                return range(QStringLiteral("DELETE FROM LQCHQDET WHERE CHQBNKCOY IN (SELECT H.CHQBNKCOY FROM LQCHHDR H "
                                            "WHERE H.CHQDATE BETWEEN ? AND ?)"))
                       && range(QStringLiteral("DELETE FROM LQCHHDR WHERE CHQDATE BETWEEN ? AND ?"));
            },
            [&] { return range(QStringLiteral("DELETE FROM LQCHQDET WHERE CHQDATE BETWEEN ? AND ? AND NOT EXISTS "
                                              "(SELECT 1 FROM LQCHHDR H WHERE H.CHQBNKCOY = LQCHQDET.CHQBNKCOY)")); },
            [&] { return range(QStringLiteral("DELETE FROM DEBTORS WHERE ENTRYDATE BETWEEN ? AND ? AND NOT EXISTS "
                                              "(SELECT 1 FROM LQINVOICE I WHERE I.INVCLICOY = DEBTORS.INVCLILNK)")); },
            [&] { return invoices(out.keptInvoices); },
            [&] { return charges(out.keptCharges); },
            [&] { return range(QStringLiteral("DELETE FROM TRANJOU WHERE PAY_DATE BETWEEN ? AND ?")); },
            [&] { return range(QStringLiteral("DELETE FROM LQNOTES WHERE CRDR_DATE BETWEEN ? AND ?")); },
            [&] { return range(QStringLiteral("DELETE FROM WRITEOFF WHERE ENT_DATE BETWEEN ? AND ?")); },
            [&] { return range(QStringLiteral("DELETE FROM TSLEDGER WHERE ENTRYDATE BETWEEN ? AND ?")); },
            [&] { return range(QStringLiteral("DELETE FROM PLTLEDGER WHERE ENTRYDATE BETWEEN ? AND ?")); },
            [&] { return range(QStringLiteral("DELETE FROM MATLEDG WHERE MATDATE BETWEEN ? AND ?")); },
        };
        // The steps from index 10 on are the timesheet, plant and materials ledgers. Without
        // TIMCODE the loop stops before them and goes on to the commit, so a step that must run in
        // all books belongs before index 10.
        const bool jobs = m_db.tableExists(QStringLiteral("TIMCODE"));
        for (size_t i = 0; i < steps.size(); ++i) {
            if (i >= 10 && !jobs)
                break;
            if (!steps[i]()) {
                out.ok = false;
                out.failedStep = names.at(qsizetype(i));
                out.error = m_db.lastError();
                return out;  // rolled back: every step before it is taken back
            }
        }
        // A failed commit belongs to no single step and is reported under the last name. The kept
        // counts may be filled even when ok is false.
        if (!tx.commit()) {
            out.ok = false;
            out.failedStep = names.last();
            out.error = tx.lastError();
        }
        return out;
    }

private:
    // Binds the two dates in order, so the statement must have exactly two placeholders, start
    // before end.
    bool range(const QString &sql) { return m_db.write(sql, {m_from, m_to}); }

    // A bank transaction of the range with its cash-journal lines.
    bool bankTransactions()
    {
        // The IN picks lines by link number alone, and the EXISTS then asks for the same company
        // too, so a line of another company with the same number stays. The lines must go before
        // LQBNKTR, since both conditions read their dates from it.
        return m_db.write(QStringLiteral("DELETE FROM LQACTTR WHERE BNKLINKNO IN (SELECT B.BNKTRNLNK FROM LQBNKTR B WHERE "
                                         "B.TRANDATE BETWEEN ? AND ?) AND EXISTS (SELECT 1 FROM LQBNKTR B WHERE ")
                              + kOfBankTransaction + QStringLiteral(" AND B.TRANDATE BETWEEN ? AND ?)"),
                          {m_from, m_to, m_from, m_to})
               && range(QStringLiteral("DELETE FROM LQBNKTR WHERE TRANDATE BETWEEN ? AND ?"));
    }

    // An invoice of the range with its lines and its debtor row, unless it still owes.
    bool invoices(int &kept)
    {
        struct Invoice {
            qint64 recNo = 0;
            QString key;
            bool owes = false;
        };
        std::vector<Invoice> found;
        // Maps an invoice's ROWID to its place in found, because the join returns an invoice once
        // for each debtor row it has.
        QHash<qint64, size_t> at;
        const bool read = m_db.forEachRow(
            QStringLiteral("SELECT I.ROWID, I.INVCLICOY, D.AMOUNT, D.TOTDEBIT, D.AMTPAID, D.TOTCREDIT, D.WROFF, D.REFUND "
                           "FROM LQINVOICE I LEFT JOIN DEBTORS D ON D.INVCLILNK = I.INVCLICOY "
                           "WHERE I.INVDATE BETWEEN ? AND ?"),
            {m_from, m_to}, [&](const QVariantList &v) {
                const qint64 recNo = v.value(0).toLongLong();
                auto it = at.constFind(recNo);
                if (it == at.constEnd()) {
                    it = at.insert(recNo, found.size());
                    found.push_back(Invoice{recNo, v.value(1).toString(), false});
                }
                // An invoice without a debtor row has a null AMOUNT here; it keeps owes = false
                // and is deleted.
                if (!v.value(2).isNull()) {
                    const data::DebtorAmounts d{v.value(2).toDouble(), v.value(3).toDouble(), v.value(4).toDouble(),
                                                v.value(5).toDouble(), v.value(6).toDouble(), v.value(7).toDouble()};
                    // One owing row is enough to keep the invoice, and a later settled row does
                    // not reset the flag. Comparing cents keeps a tiny floating-point remainder
                    // from counting as a debt.
                    if (money::cents(data::amountOwing(d)) != 0)
                        found[*it].owes = true;
                }
                return true;
            });
        if (!read)
            return false;
        // Deleting waits until the read has ended, so the tables are not changed under the rows
        // still being fetched.
        for (const Invoice &i : found) {
            if (i.owes) {
                ++kept;
                continue;
            }
            if (!m_db.write(QStringLiteral("DELETE FROM INVDETAIL WHERE INVCLICOY = ?"), {i.key})
                || !m_db.write(QStringLiteral("DELETE FROM DEBTORS WHERE INVCLILNK = ?"), {i.key})
                || !m_db.write(QStringLiteral("DELETE FROM LQINVOICE WHERE ROWID = ?"), {i.recNo}))
                return false;
        }
        return true;
    }

    // A supplier charge of the range with its lines, unless it is not settled.
    bool charges(int &kept)
    {
        std::vector<std::pair<qint64, QString>> settled;
        const bool read = m_db.forEachRow(
            QStringLiteral("SELECT ROWID, INVSUPCOY, AMOUNT, TOTCREDIT, TOTDEBIT, AMTPAID FROM CREDITORS "
                           "WHERE ENTRYDATE BETWEEN ? AND ?"),
            {m_from, m_to}, [&](const QVariantList &v) {
                const double due = creditors::chargeAmountDue(v.value(2).toDouble(), v.value(3).toDouble(),
                                                              v.value(4).toDouble(), v.value(5).toDouble());
                // Charges still due are only counted; just the settled ones are remembered for
                // deletion.
                if (money::cents(due) != 0)
                    ++kept;
                else
                    settled.emplace_back(v.value(0).toLongLong(), v.value(1).toString());
                return true;
            });
        if (!read)
            return false;
        // The lines are found by the charge's key and the charge by its ROWID, both noted during
        // the read.
        for (const auto &[recNo, key] : settled)
            if (!m_db.write(QStringLiteral("DELETE FROM LQCRDET WHERE INVSUPCOY = ?"), {key})
                || !m_db.write(QStringLiteral("DELETE FROM CREDITORS WHERE ROWID = ?"), {recNo}))
                return false;
        return true;
    }

    const db::Database &m_db;
    const QDate m_from;
    const QDate m_to;
};

}  // namespace

const QStringList &clearingStepNames()
{
    // Built once and returned by reference. The first name also stands for a transaction that
    // could not start, and the last for a failed commit.
    static const QStringList names{
        QStringLiteral("Bank Transactions"),  QStringLiteral("Journal"),          QStringLiteral("Cheques"),
        QStringLiteral("Cheque Details"),     QStringLiteral("Debtors records"),  QStringLiteral("Invoices"),
        QStringLiteral("Supplier charges"),   QStringLiteral("Payments"),         QStringLiteral("Credit/Debit Notes"),
        QStringLiteral("Write offs"),         QStringLiteral("Timesheet ledger"), QStringLiteral("Plant Ledger"),
        QStringLiteral("Materials Ledger")};
    return names;
}

ClearingOutcome clearTransactions(const db::Database &db, const QDate &from, const QDate &to)
{
    return Clearing(db, from, to).run();
}

}  // namespace maintenance
