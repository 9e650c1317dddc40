#pragma once

// The engine a test run uses, and a private PostgreSQL server for the runs on the server
// engine.
//
// TV_TEST_ENGINE=postgresql (CTest's "<folder>_server" entries) runs a test executable against
// a PostgreSQL server of its own: initdb into a scratch folder, the server listening on a
// socket in that folder only (no TCP port), run as the `postgres` system account when the tests
// run as root (PostgreSQL refuses root), stopped when the executable ends. Every data-folder
// fixture then gets a fresh database of its own on that server instead of a SQLite file, cloned
// from blank books made once, so the same cases run on both engines.
//
//     if (tvtest::onServer()) ...                   // the run's engine
//     tvtest::FreshBooks books;                     // an empty folder or an empty database
//     db::Database db = db::Database::open(books.location(), schema);

#include <QString>
#include <QStringList>

namespace tvtest {

// Whether this run keeps its books on the server (TV_TEST_ENGINE=postgresql).
bool onServer();

class TestServer {
public:
    // The server of this process, started on first use; null (with the reason in `error`) when
    // it cannot start.
    static TestServer *instance(QString *error = nullptr);

    // The socket folder, and a connection URI of a database on it for `user`.
    QString socketFolder() const { return m_socketFolder; }
    QString uri(const QString &database, const QString &user = QStringLiteral("postgres")) const;

    // Runs statements as the server's superuser (on `database`); false with the server's text.
    bool admin(const QString &sql, QString *error = nullptr, const QString &database = QStringLiteral("postgres"));
    // The rows of a query as the superuser, each row's values joined by "|".
    QStringList adminRows(const QString &sql, const QString &database = QStringLiteral("postgres"));

    // A new empty database; its URI.
    QString createDatabase(const QString &prefix = QStringLiteral("books"));
    // A new database holding the blank books of the application schema (made once, cloned).
    QString createBlankBooks();
    // Drops a database made here, ending the connections still on it.
    void dropDatabase(const QString &uri);

    // A role that logs in with a password only (the server asks for it), and its password.
    static QString passwordRole() { return QStringLiteral("tv_clerk"); }
    static QString rolePassword() { return QStringLiteral("Ledger-7 stays; put!"); }

    // Stops the server (the process's end does it too).
    void stop();

private:
    TestServer() = default;
    bool start(QString *error);

    QString m_root;          // scratch folder (data folder and socket)
    QString m_socketFolder;
    QString m_binFolder;
    bool m_asPostgres = false;
    bool m_running = false;
    bool m_templateMade = false;
    int m_next = 0;
};

// Fresh, empty books for one case: a new data folder, or on the server a new empty database,
// dropped when the object goes.
class FreshBooks {
public:
    FreshBooks();
    ~FreshBooks();
    FreshBooks(const FreshBooks &) = delete;
    FreshBooks &operator=(const FreshBooks &) = delete;

    // Opens with db::Database::open.
    QString location() const { return m_location; }
    operator QString() const { return m_location; }

private:
    QString m_location;
    QString m_folder;  // the temporary folder of SQLite books
};

}  // namespace tvtest
