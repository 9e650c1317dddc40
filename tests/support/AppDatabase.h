#pragma once

// The application's database in a fresh data folder, for every test that needs real tables:
// the application schema is declared and the blank database of a new data folder is opened as
// the shared KDW connection, the one the screens use. Rows are added by field name:
//
//     tvtest::AppDatabase app;
//     app.setCompany({{"BUSNAME", "Acme Ltd"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}});
//     app.insert("LQBNKACT", {{"COYCODE", "1"}, {"ACCTNO", "12-3456"}, {"CURRBAL", 100.0}});
//     QCOMPARE(app.count("LQBNKTR", "BANKACCT = ?", {"12-3456"}), 1);
//
// Values keep the record format's rules (text cut to its width, numbers rounded to their
// decimals). An unknown table or field name throws db::SchemaError; a failed write fails the
// running test at the caller's line. One fixture lives at a time: a new one points KDW at its
// own fresh folder and drops the shared connections of the one before. A run on the server
// engine (ServerBooks.h) keeps the books in a fresh database of the test server instead.

#include "DataFolder.h"

#include "platform/db/DataFiles.h"
#include "platform/db/Database.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <source_location>
#include <utility>

namespace tvtest {

// Field name and value pairs: {{"ACCTNO", "12-3456"}, {"AMOUNT", 12.5}, {"TRANDATE", QDate(2024, 4, 1)}}.
using FieldValues = QList<std::pair<QString, QVariant>>;

class AppDatabase {
public:
    AppDatabase();
    // Runs `prepare` on the fresh data folder before the database is opened, for cases that
    // start from what an older version or an installer left there:
    //     AppDatabase app([](const QString &folder) { /* write an older database file */ });
    explicit AppDatabase(const std::function<void(const QString &dataFolder)> &prepare);
    ~AppDatabase();
    AppDatabase(const AppDatabase &) = delete;
    AppDatabase &operator=(const AppDatabase &) = delete;

    db::Database &database() { return m_db; }
    const DataFolder &folder() const { return m_folder; }
    // The books' data folder: the temporary one, or on the server the name that stands for the
    // folder of the books' files (db::filesFolder); Database::open() takes either.
    QString dataFolder() const { return m_serverBooks.isEmpty() ? m_folder.dataFolder() : db::filesFolder(m_serverBooks); }
    QString programFolder() const { return m_folder.programFolder(); }
    // A path inside the data folder.
    QString dataPath(const QString &name) const;

    // Adds one row; fields not named keep their empty values. Returns the row's record number
    // (0 after a failure, which fails the test).
    qint64 insert(const QString &table, const FieldValues &values,
                  std::source_location where = std::source_location::current());
    // Sets fields of every row that matches `condition` (SQL written by the test, with "?"
    // values; empty for every row). Returns the number of rows changed.
    int update(const QString &table, const QString &condition, const QVariantList &params, const FieldValues &values,
               std::source_location where = std::source_location::current());
    // Sets fields of the company's control row (company 1 is the blank database's row, named
    // "Name" until a test names it; the first-run set-up starts while it is so named).
    void setCompany(const FieldValues &values, int coyCode = 1,
                    std::source_location where = std::source_location::current());

    // Rows that match a condition (every row when empty), in record order.
    int count(const QString &table, const QString &condition = {}, const QVariantList &params = {});
    // A field of the first matching row as the record format reads it; an invalid QVariant
    // when no row matches.
    QVariant value(const QString &table, const QString &field, const QString &condition = {},
                   const QVariantList &params = {});
    // The matching rows with every field, in record order.
    QList<QVariantMap> rows(const QString &table, const QString &condition = {}, const QVariantList &params = {});

    // The names of a table's columns as the database file holds them, in order.
    QStringList columns(const QString &table);

    // Creates a table that a blank database leaves out (another program's table whose presence
    // switches a feature on, such as TIMCODE or HXGLOBAL).
    void createTable(const QString &table, std::source_location where = std::source_location::current());

private:
    DataFolder m_folder;
    QString m_serverBooks;  // the database of the books on the test server, if the run uses one
    db::Database m_db;
};

}  // namespace tvtest
