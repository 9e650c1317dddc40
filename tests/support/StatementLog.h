#pragma once

// The statements a connection runs while the log lives, by their text as the program wrote them,
// and what SQLite's planner makes of a statement: how the cost of a read can be checked without
// timing it.
//
//     tvtest::StatementLog log(app.database());
//     banking::reconciledBalance(app.database(), link);
//     for (const QString &sql : log.take())
//         QVERIFY(tvtest::queryPlan(app.database(), sql).join(' ').contains("LQBNKTR_BANKRECON"));

#include "platform/db/Database.h"

#include <QStringList>

namespace tvtest {

class StatementLog {
public:
    explicit StatementLog(const db::Database &database);
    ~StatementLog();
    StatementLog(const StatementLog &) = delete;
    StatementLog &operator=(const StatementLog &) = delete;

    // What was run since the log began or was last taken.
    QStringList take();

private:
    db::Database m_db;
    QStringList m_statements;
};

// The lines of the statement's plan in SQLite's words, on either engine (db::queryPlan; its
// values left unbound), e.g. "SEARCH LQBNKTR USING INDEX LQBNKTR_BANKDATE (BANKLINK=?)". The
// plan is the one a book without planner statistics gets (a young book, or one analysed before
// a table grew): on an SQLite file that holds statistics the answer is one line saying so, so
// that no plan test passes on statistics the program cannot count on.
QStringList queryPlan(const db::Database &database, const QString &sql);

// Whether `plan` (queryPlan's lines) reads through the tag `index` ("MATERIALS_ITEMCODES", or the
// beginning of a name: "MATERIALS_" for any tag of the table) and walks no whole table. On SQLite the tag itself is checked: its planner without statistics
// picks what a grown book gets. On the server only the second half holds: on a test book's
// empty tables every index that narrows the read costs the planner the same, and which of them
// it takes is a guess that a grown book's statistics settle, so the check there is that the
// read goes through an index at all.
bool usesTag(const db::Database &database, const QStringList &plan, const QString &index);

// The plan lines of `statements` that walk a whole table ("SCAN LQACTTR") or a whole company
// (a search of a tag whose only constraint is the company: "(COYCODE=?)"), each after its
// statement: what a read or a save of one customer, one document or one row must never do.
// The company's own set-up (its control row, departments, ledger and bank accounts) does not
// grow with the books, and is read by the company; so is a total the engine keeps per company
// (RECEIPTTOTAL, DEBTORTOTAL), one row a company. Statements without a plan (PRAGMA,
// BEGIN ...) are left out. On the server only whole-table walks are reported: on a test book's
// empty tables a tag led by the company costs its planner the same as the tag that narrows the
// read to the row (the tie usesTag describes), so a company-only search there is a guess.
QStringList companyWalks(const db::Database &database, const QStringList &statements);

}  // namespace tvtest
