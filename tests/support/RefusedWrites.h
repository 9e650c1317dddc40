#pragma once

// A table that refuses writes, as a full disk, a damaged page or another desktop's lock would,
// for the cases that check a post is cancelled whole. Each engine gets its own trigger (SQLite's
// RAISE(ABORT), a PostgreSQL trigger function), so the same case runs on both:
//
//     QVERIFY(tvtest::refuseWrites(app.database(), "INSERT", "LQACTTR", "the disk is full"));
//     QVERIFY(tvtest::refuseWrites(app.database(), "UPDATE OF CURRBAL", "LQBNKACT", "locked"));
//     QVERIFY(tvtest::refuseWrites(app.database(), "DELETE", "LQCHQDET", "in use", "OLD.LINENO = 3"));
//     QVERIFY(tvtest::refuseWrites(app.database(), "BEFORE UPDATE ON LQNOTES", "locked"));
//     ...
//     QVERIFY(tvtest::allowWrites(app.database(), "LQACTTR"));

#include "platform/db/Database.h"

#include <QString>

namespace tvtest {

// Makes each row that `event` ("INSERT", "UPDATE", "DELETE" or "UPDATE OF <field>") writes to
// `table` fail its statement with `message`; `condition` (SQL on NEW or OLD fields) limits the
// refusal to the rows it holds for. A second refusal of the same event and table replaces the
// first. False (with the engine's text in the test log) when the engine refuses the trigger.
bool refuseWrites(db::Database &db, const QString &event, const QString &table, const QString &message,
                  const QString &condition = {});

// The same, with the refusal written as the head of a SQLite trigger, for tables of cases:
// "BEFORE UPDATE ON LQACTTR WHEN NEW.ACCTCODE = '410'".
bool refuseWrites(db::Database &db, const QString &trigger, const QString &message);

// Takes away every refusal of `table`, or of every table when `table` is empty (and every
// alsoWrite of it).
bool allowWrites(db::Database &db, const QString &table = {});

// Another desktop's save landing in the middle of this one: after each row that `event`
// ("INSERT", "UPDATE", "DELETE") writes to `table`, `statement` (one SQL statement that reads
// the same on both engines) runs in the same transaction, through each engine's own trigger.
//     QVERIFY(tvtest::alsoWrite(app.database(), "UPDATE", "LQCNTRL", "UPDATE LQINVRECTR SET LASTINVNO = '999'"));
bool alsoWrite(db::Database &db, const QString &event, const QString &table, const QString &statement);

}  // namespace tvtest
