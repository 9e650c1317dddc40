/*
 * Decides whether a customer may go and removes its rows table by table. deleteCustomer opens a
 * transaction, finds the customer, runs deletable and then cascade, and commits only when each
 * step succeeded; any earlier return leaves the transaction uncommitted. checkCustomerDeletable
 * runs the same deletable without a transaction, so the answer given beforehand and the one that
 * counts follow the same rules. The statements go through anyRow and run, which bind named
 * parameters and hand back the engine's error, and the job-cost tables are taken from one list.
 */
#include "CustomerDeletion.h"

#include "CustomerRecords.h"

#include "data/CompanyKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <initializer_list>

namespace customers {

namespace {

struct JobCostLedger {
    const char *table;
    const char *billedField;
};
// The flag's column differs by table, so each is paired with its own. For MATLEDG the check in
// deletable reads IFNULL(MATBILLED, 0) = 0: a null or 0 blocks the deletion, a 1 does not. A table
// added here is covered by the check, by the cascade and by hasJobCostEntries alike.
constexpr JobCostLedger kJobCostLedgers[] = {
    {"TSLEDGER", "BILLED"},
    {"MATLEDG", "MATBILLED"},
    {"PLTLEDGER", "BILLED"},
};

// Whether a statement returns a row; false with `error` set when it fails.
bool anyRow(const db::Database &db, const QString &sql, const QVariantMap &params, bool &found, db::Error &error)
{
    db::Query q(db, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bind(it.key(), it.value());
    if (!q.open()) {
        error = q.lastError();
        return false;
    }
    // Written only when the statement ran; after a failure `found` keeps the caller's value, so
    // callers test the return value first.
    found = !q.isEmpty();
    return true;
}

// Runs a statement that returns no rows. Changing no row is a success too, which lets cascade run
// each delete without first looking for rows.
bool run(const db::Database &db, const QString &sql, const QVariantMap &params, db::Error &error)
{
    db::Query q(db, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bind(it.key(), it.value());
    if (q.exec())
        return true;
    error = q.lastError();
    return false;
}

// The parameter name must match the :sClientCoy in the statements that take this map.
QVariantMap keyOnly(const QString &clientCoy) { return {{QStringLiteral("sClientCoy"), clientCoy}}; }

// What keeps a customer on the books; an empty outcome text means nothing does.
Outcome deletable(const db::Database &db, const QString &clientCoy)
{
    db::Error error;
    bool found = false;
    const QVariantMap key = keyOnly(clientCoy);
    // Without the job features the job-cost tables are not looked at, even if they are in the data
    // folder; cascade makes the same test, so it deletes from them only what was checked here.
    if (jobsPresent(db)) {
        for (const JobCostLedger &ledger : kJobCostLedgers) {
            const QString table = QString::fromLatin1(ledger.table);
            // A table that is absent holds nothing against the customer, while a SELECT on it
            // would fail and stop the deletion.
            if (!db.tableExists(table))
                continue;
            // An entry without its billed flag counts as not invoiced.
            if (!anyRow(db,
                        QStringLiteral("SELECT 1 FROM %1 WHERE CLIENTCOY = :sClientCoy AND IFNULL(%2, 0) = 0 LIMIT 1")
                            .arg(table, QString::fromLatin1(ledger.billedField)),
                        key, found, error))
                return Outcome::failed(error, notAllDeletedMessage());
            if (found)
                return Outcome::refused(cannotDeleteMessage(), 1);
        }
    }
    // Invoices with their debtor rows and write-offs, and receipts: what the customer's account
    // and the GST returns are made of.
    for (const char *sql : {"SELECT 1 FROM LQINVOICE WHERE CLIENTCOY = :sClientCoy LIMIT 1",
                            "SELECT 1 FROM DEBTORS WHERE CLIENTCOY = :sClientCoy LIMIT 1",
                            "SELECT 1 FROM WRITEOFF WHERE CLIENTCOY = :sClientCoy LIMIT 1",
                            "SELECT 1 FROM TRANJOU WHERE CLIENTCOY = :sClientCoy AND PAYEE = 'C' LIMIT 1"}) {
        // A failed check ends as a failure and not as "nothing found", so an unreadable table
        // never lets a deletion through.
        if (!anyRow(db, QString::fromLatin1(sql), key, found, error))
            return Outcome::failed(error, notAllDeletedMessage());
        if (found)
            return Outcome::refused(cannotDeleteMessage(), 1);
    }
    return Outcome::done();
}

// The result comes back in `has`; the return value only tells whether the question could be
// answered.
bool hasLedgerAccounts(const db::Database &db, const QString &coyCode, bool &has, db::Error &error)
{
    return anyRow(db, QStringLiteral("SELECT 1 FROM LQACCDET WHERE COYCODE = :sCoyCode LIMIT 1"),
                  {{QStringLiteral("sCoyCode"), coyCode}}, has, error);
}

// The rows of the customer in the order they go; what the checks leave of invoices, debtor
// rows, write-offs and receipts is nothing, and the statements stay so that the cascade stays
// whole should a check ever be eased.
Outcome cascade(const db::Database &db, const Customer &customer)
{
    db::Error error;
    const QVariantMap key = keyOnly(customer.clientCoy);
    // Captures `error` by reference, so it reports what the latest failed statement put there and
    // not the state at this point.
    const auto failed = [&error] { return Outcome::failed(error, notAllDeletedMessage()); };

    bool accounts = false;
    // The journal is touched only for a company with rows in LQACCDET. This is asked by company
    // code, as the accounts belong to the company and not to the customer.
    if (!hasLedgerAccounts(db, customer.coyCode, accounts, error))
        return failed();
    // The company's cash-journal lines keep their amounts and lose the customer's code.
    if (accounts
        && !run(db, cashJournalBlankingSql(),
                {{QStringLiteral("sCliCode"), customer.cliCode}, {QStringLiteral("sCoyCode"), customer.coyCode}}, error))
        return failed();

    if (jobsPresent(db)) {
        if (!run(db, QStringLiteral("DELETE FROM CLIJOBS WHERE CLIENTCOY = :sClientCoy"), key, error))
            return failed();
        for (const JobCostLedger &ledger : kJobCostLedgers) {
            const QString table = QString::fromLatin1(ledger.table);
            // The delete is not attempted on a missing table, and the condition then counts as no
            // failure.
            if (db.tableExists(table)
                && !run(db, QStringLiteral("DELETE FROM %1 WHERE CLIENTCOY = :sClientCoy").arg(table), key, error))
                return failed();
        }
    }

    // INVDETAIL has to go first: its rows are found through LQINVOICE, and once the invoices are
    // gone the subquery would be empty and the details would stay behind. The customer's own
    // CLIENTS row goes last. The first failure ends the loop, and the caller's transaction takes
    // back what was already deleted.
    for (const char *sql : {"DELETE FROM INVDETAIL WHERE INVCLICOY IN "
                            "(SELECT I.INVCLICOY FROM LQINVOICE I WHERE I.CLIENTCOY = :sClientCoy)",
                            "DELETE FROM LQINVOICE WHERE CLIENTCOY = :sClientCoy",
                            "DELETE FROM WRITEOFF WHERE CLIENTCOY = :sClientCoy",
                            "DELETE FROM DEBTORS WHERE CLIENTCOY = :sClientCoy",
                            "DELETE FROM TRANJOU WHERE CLIENTCOY = :sClientCoy AND PAYEE = 'C'",
                            "DELETE FROM CONTACTS WHERE CLIENTCOY = :sClientCoy",
                            "DELETE FROM CLILEDG WHERE CLIENTCOY = :sClientCoy",
                            "DELETE FROM CLIWIP WHERE CLIENTCOY = :sClientCoy",
                            "DELETE FROM CLIENTS WHERE CLIENTCOY = :sClientCoy"})
        if (!run(db, QString::fromLatin1(sql), key, error))
            return failed();
    return Outcome::done();
}

}  // namespace

// The company condition spares lines of another company that carry the same customer code. cascade
// binds both parameters.
QString cashJournalBlankingSql()
{
    // The "+" keeps SQLite on the customer-code tag, which finds the few lines of one customer
    // among a company's many, rather than the company tag.
    return QStringLiteral("UPDATE LQACTTR SET CLIENTCODE = '', CLIJOBNO = '' "
                          "WHERE CLIENTCODE = :sCliCode AND +COYCODE = :sCoyCode");
}

QString cannotDeleteMessage() { return QStringLiteral("Cannot delete the customer. They have invoices, or deposited payments."); }
QString confirmDeletionText(const QString &fullName) { return QStringLiteral("Confirm deletion of client ") + fullName; }
QString notAllDeletedMessage() { return QStringLiteral("Could not delete all customer records!"); }
QString customerDeletedMessage() { return QStringLiteral("Customer deleted."); }

bool jobsPresent(const db::Database &db) { return db.tableExists(QStringLiteral("TIMCODE")); }

// Stops at the first table with an entry. The error is local, so a statement that fails counts as
// no entry here; deletable is the one that reports failures.
bool hasJobCostEntries(const db::Database &db, const QString &clientCoy)
{
    if (!jobsPresent(db))
        return false;
    for (const JobCostLedger &ledger : kJobCostLedgers) {
        const QString table = QString::fromLatin1(ledger.table);
        bool found = false;
        db::Error error;
        if (db.tableExists(table)
            && anyRow(db, QStringLiteral("SELECT 1 FROM %1 WHERE CLIENTCOY = :sClientCoy LIMIT 1").arg(table),
                      keyOnly(clientCoy.trimmed()), found, error)
            && found)
            return true;
    }
    return false;
}

// Looks the customer up first, so an unknown key is refused as not found instead of passing the
// checks for want of rows.
Outcome checkCustomerDeletable(const db::Database &db, const QString &clientCoy)
{
    if (!findCustomer(db, clientCoy))
        return Outcome::refused(notFoundMessage());
    return deletable(db, clientCoy.trimmed());
}

Outcome deleteCustomer(const db::Database &db, const QString &clientCoy)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError(), notAllDeletedMessage());
    // Read inside the transaction, so that the checks and the deletes work on the customer as it
    // is now and with the key as stored, not as passed in.
    const auto customer = findCustomer(db, clientCoy);
    if (!customer)
        return Outcome::refused(notFoundMessage());
    Outcome outcome = deletable(db, customer->clientCoy);
    if (!outcome)
        return outcome;
    outcome = cascade(db, *customer);
    if (!outcome)
        return outcome;  // rolled back with the guard
    // Until this succeeds nothing is final; a failed commit is reported like a failed statement.
    if (!tx.commit())
        return Outcome::failed(tx.lastError(), notAllDeletedMessage());
    return outcome;
}

}  // namespace customers
