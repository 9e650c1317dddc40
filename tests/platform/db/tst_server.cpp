// Books on a PostgreSQL server, on the test server of the run: what only a server has (the
// login, its password, the connection and its losses, the rights of a role, TLS), the files of
// the data folder kept as rows, and the start-up cases of a server database. The cases run in
// the server-engine run (test_platform_db_server) and are skipped on SQLite files.

#include "DataFolder.h"
#include "ServerBooks.h"
#include "TestMain.h"

#include "platform/db/DataFiles.h"
#include "platform/db/Database.h"
#include "platform/db/Failures.h"
#include "platform/db/Locations.h"
#include "platform/db/Server.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

using namespace db;

namespace {

const Schema &serverSchema()
{
    static Schema *schema = [] {
        auto *s = new Schema;
        s->add(TableDef(QStringLiteral("LEDGER"))
                   .chr(QStringLiteral("CODE"), 10)
                   .num(QStringLiteral("AMOUNT"), 14, 2)
                   .date(QStringLiteral("POSTED"))
                   .tags({QStringLiteral("CODE")}));
        return s;
    }();
    return *schema;
}

#define SERVER_ONLY()                                                                                                  \
    if (!tvtest::onServer())                                                                                           \
        QSKIP("books on a server: the server-engine run (TV_TEST_ENGINE=postgresql)");

QString withUser(const QString &uri, const QString &user)
{
    return QString(uri).replace(QLatin1String("postgresql://postgres@"), QStringLiteral("postgresql://%1@").arg(user));
}

QString databaseName(const QString &uri) { return uri.section(QLatin1Char('/'), 3).section(QLatin1Char('?'), 0, 0); }

bool post(Database &database, const QString &code, double amount)
{
    Table t(database, QStringLiteral("LEDGER"));
    if (!t.open())
        return false;
    t.insert();
    t.setValue(QStringLiteral("CODE"), code);
    t.setValue(QStringLiteral("AMOUNT"), amount);
    return t.post();
}

}  // namespace

class TestServerBooks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        setPasswordPrompt({});
        forgetPasswords();
        qunsetenv("PGPASSFILE");
    }

    // The files of the data folder are rows of the books: every desktop reads one copy, a save
    // is one row written in one transaction, and Qt's own file classes find nothing there.
    void keepsDataFolderFilesAsRows()
    {
        SERVER_ONLY();
        tvtest::DataFolder folder;
        tvtest::FreshBooks books;
        Database one = Database::open(books, serverSchema());
        QVERIFY2(one.isOpen(), qPrintable(Database::lastOpenError().toString()));
        const QString dataFolder = one.dataFolder();
        QVERIFY(isServerPath(dataFolder));
        QCOMPARE(booksLocation(dataFolder), one.location());

        ini::IniFile format(dataFolder + QStringLiteral("/InvoiceFormat.ini"));
        QVERIFY2(format.writeString(QStringLiteral("Letterhead"), QStringLiteral("Name"), QStringLiteral("Acme Ltd")),
                 qPrintable(format.lastError()));
        QVERIFY(format.writeString(QStringLiteral("Letterhead"), QStringLiteral("Phone"), QStringLiteral("09 555 0101")));
        QVERIFY(!QFile::exists(format.fileName()));

        // Another desktop: its own connection, the same file.
        Database other = Database::open(books, serverSchema(), false);
        QVERIFY(other.isOpen());
        const std::optional<QByteArray> stored = files::read(other, QStringLiteral("invoiceformat.ini"));
        QVERIFY(stored);
        QVERIFY(stored->contains("Name=Acme Ltd\r\n"));
        QVERIFY(files::write(other, QStringLiteral("InvoiceFormat.ini"), "[Letterhead]\r\nName=Other Ltd\r\n"));
        QCOMPARE(format.readString(QStringLiteral("Letterhead"), QStringLiteral("Name")), QStringLiteral("Other Ltd"));
        QCOMPARE(format.readString(QStringLiteral("Letterhead"), QStringLiteral("Phone")), QString());

        // One row per file, by its name in the folder; binary files keep every byte.
        QByteArray logo(256, '\0');
        for (int i = 0; i < logo.size(); ++i)
            logo[i] = char(i);
        QVERIFY(files::write(dataFolder + QStringLiteral("/images/logo.bmp"), logo));
        QCOMPARE(files::read(dataFolder + QStringLiteral("/images/logo.bmp")), std::optional<QByteArray>(logo));
        QCOMPARE(files::all(dataFolder), QStringList({QStringLiteral("InvoiceFormat.ini"), QStringLiteral("images/logo.bmp")}));
        QCOMPARE(files::names(dataFolder + QStringLiteral("/images")), QStringList{QStringLiteral("logo.bmp")});
        QVERIFY(files::remove(dataFolder + QStringLiteral("/images/logo.bmp")));
        QVERIFY(!files::exists(dataFolder + QStringLiteral("/images/logo.bmp")));
        QCOMPARE(tvtest::TestServer::instance()->adminRows(QStringLiteral("SELECT name FROM tallyvane_files"),
                                                           databaseName(books)),
                 QStringList{QStringLiteral("InvoiceFormat.ini")});

        // The name that stands for the folder opens the same books.
        Database again = Database::open(dataFolder, serverSchema(), false);
        QVERIFY(again.isOpen());
        QCOMPARE(again.location(), one.location());
    }

    // A database without tables gets blank books once, whoever opens it first; one holding the
    // tables of another program, or books of a newer version, is refused and left alone.
    void startsOnlyOnBooksItCanKeep()
    {
        SERVER_ONLY();
        tvtest::DataFolder folder;
        tvtest::TestServer *server = tvtest::TestServer::instance();
        {
            tvtest::FreshBooks books;
            QVERIFY(server->admin(QStringLiteral("CREATE TABLE orders (id integer, note text)"), nullptr, databaseName(books)));
            QVERIFY(!Database::open(books, serverSchema(), false).isOpen());
            QVERIFY2(Database::lastOpenError().text.contains(QStringLiteral("tables of another program")),
                     qPrintable(Database::lastOpenError().text));
            QCOMPARE(server->adminRows(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = 'ledger'"),
                                       databaseName(books)),
                     QStringList{QStringLiteral("0")});
        }
        {
            tvtest::FreshBooks books;
            QVERIFY(Database::open(books, serverSchema(), false).isOpen());
            QVERIFY(server->admin(QStringLiteral("UPDATE tallyvane_books SET version = 99"), nullptr, databaseName(books)));
            QVERIFY(!Database::open(books, serverSchema(), false).isOpen());
            QVERIFY(Database::lastOpenError().text.contains(QStringLiteral("newer version")));
        }
        {
            // An older set of books: the table that lacks a field gets it at the next start.
            tvtest::FreshBooks books;
            QVERIFY(Database::open(books, serverSchema(), false).isOpen());
            QVERIFY(server->admin(QStringLiteral("ALTER TABLE ledger DROP COLUMN posted"), nullptr, databaseName(books)));
            Database upgraded = Database::open(books, serverSchema(), false);
            QVERIFY(upgraded.isOpen());
            QVERIFY(upgraded.hasColumn(QStringLiteral("LEDGER"), QStringLiteral("POSTED")));
        }
    }

    // The password: the URI's, libpq's password file, or asked for once and kept in memory
    // for the other connections of the run; a wrong one is refused with its cause, and none is
    // ever written to the log.
    void asksForThePasswordOnlyWhenNeeded()
    {
        SERVER_ONLY();
        tvtest::DataFolder folder;
        tvtest::TestServer *server = tvtest::TestServer::instance();
        tvtest::FreshBooks books;
        const QString role = tvtest::TestServer::passwordRole();
        QVERIFY(server->admin(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(databaseName(books), role)));
        const QString uri = withUser(books, role);
        const QString password = tvtest::TestServer::rolePassword();

        // No prompt: the server's refusal is the message.
        QVERIFY(!Database::open(uri, serverSchema(), false).isOpen());
        QVERIFY2(Database::lastOpenError().cause().contains(QStringLiteral("asks for the password of %1").arg(role)),
                 qPrintable(Database::lastOpenError().cause()));

        // Asked once; the second connection uses what was given.
        QStringList asked;
        setPasswordPrompt([&](const QString &question) -> std::optional<QString> {
            asked << question;
            return asked.size() == 1 ? QStringLiteral("wrong") : password;
        });
        Database first = Database::open(uri, serverSchema(), false);
        QVERIFY2(first.isOpen(), qPrintable(Database::lastOpenError().toString()));
        QCOMPARE(asked.size(), 2);  // the wrong one was refused, and asked again
        QVERIFY(asked[1].contains(QStringLiteral("refused")));
        Database second = Database::open(uri, serverSchema(), false);
        QVERIFY(second.isOpen());
        QCOMPARE(asked.size(), 2);

        // Given up: refused with its cause.
        forgetPasswords();
        setPasswordPrompt([](const QString &) { return std::optional<QString>(QStringLiteral("still wrong")); });
        QVERIFY(!Database::open(uri, serverSchema(), false).isOpen());
        QVERIFY(Database::lastOpenError().cause().contains(QStringLiteral("the password is wrong")));

        // libpq's password file: nothing is asked.
        setPasswordPrompt([](const QString &) -> std::optional<QString> {
            qFatal("the password file has the password");
            return std::nullopt;
        });
        const QString passFile = folder.path(QStringLiteral("pgpass"));
        QFile pass(passFile);
        QVERIFY(pass.open(QIODevice::WriteOnly));
        pass.write(QStringLiteral("*:*:%1:%2:%3\n").arg(databaseName(books), role, password).toUtf8());
        pass.close();
        pass.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        qputenv("PGPASSFILE", QFile::encodeName(passFile));
        QVERIFY2(Database::open(uri, serverSchema(), false).isOpen(), qPrintable(Database::lastOpenError().toString()));

        // A password in the URI opens the books, and is shown and logged nowhere.
        qunsetenv("PGPASSFILE");
        const QString withPassword = QString(uri).replace(QStringLiteral("%1@").arg(role),
                                                          QStringLiteral("%1:%2@").arg(role, QString(password).replace(QLatin1Char(' '), QLatin1String("%20")).replace(QLatin1Char(';'), QLatin1String("%3B")).replace(QLatin1Char('!'), QLatin1String("%21"))));
        Database inUri = Database::open(withPassword, serverSchema(), false);
        QVERIFY2(inUri.isOpen(), qPrintable(Database::lastOpenError().toString()));
        QVERIFY(!inUri.location().contains(QStringLiteral("Ledger")));
        QVERIFY(!inUri.dataFolder().contains(QStringLiteral("Ledger")));
        QVERIFY(!inUri.write(QStringLiteral("INSERT INTO NOSUCH VALUES (1)"), {}));
        QFile log(failureLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray logged = log.readAll();
        QVERIFY(logged.contains("NOSUCH"));
        QVERIFY(!logged.contains("Ledger-7"));
        QVERIFY(!logged.contains("Ledger%2D7"));
    }

    // What goes wrong between a desktop and its server reaches the window in words.
    void namesWhatWentWrong()
    {
        SERVER_ONLY();
        tvtest::DataFolder folder;
        tvtest::TestServer *server = tvtest::TestServer::instance();

        QVERIFY(!Database::open(QStringLiteral("postgresql://clerk@no-such-host.invalid/acme?connect_timeout=5"),
                                serverSchema(), false)
                     .isOpen());
        QVERIFY2(Database::lastOpenError().cause().contains(QStringLiteral("cannot be found")),
                 qPrintable(Database::lastOpenError().cause()));

        QVERIFY(!Database::open(server->uri(QStringLiteral("no_such_books")), serverSchema(), false).isOpen());
        QVERIFY(Database::lastOpenError().cause().contains(QStringLiteral("has no database no_such_books")));

        QVERIFY(!Database::open(QStringLiteral("postgresql://postgres@/acme?host=%1").arg(folder.path(QStringLiteral("nothing-here"))),
                                serverSchema(), false)
                     .isOpen());
        QVERIFY2(Database::lastOpenError().cause().contains(QStringLiteral("does not answer")),
                 qPrintable(Database::lastOpenError().cause()));

        // The server goes away during work: the post fails whole, and the next reaches it again.
        tvtest::FreshBooks books;
        Database database = Database::open(books, serverSchema(), false);
        QVERIFY(database.isOpen());
        QVERIFY(post(database, QStringLiteral("A"), 1.0));
        {
            Transaction tx(database);
            QVERIFY(post(database, QStringLiteral("B"), 2.0));
            QVERIFY(server->admin(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '%1' "
                                                 "AND pid <> pg_backend_pid()")
                                      .arg(databaseName(books))));
            QThread::msleep(200);
            QVERIFY(!post(database, QStringLiteral("C"), 3.0));
            QVERIFY(!tx.commit());
            QCOMPARE(tx.lastError().cause(), QStringLiteral("The connection to the database server was lost."));
        }
        QVERIFY2(post(database, QStringLiteral("D"), 4.0), qPrintable(database.lastError().toString()));
        Table ledger(database, QStringLiteral("LEDGER"));
        QVERIFY(ledger.open());
        QCOMPARE(ledger.recordCount(), 2);  // A and D: nothing of the lost transaction

        // A role without rights on the books: refused with its cause; one that may read only
        // cannot post, and nothing is half written.
        QVERIFY(server->admin(QStringLiteral("CREATE ROLE tv_reader LOGIN")));
        QVERIFY(!Database::open(withUser(books, QStringLiteral("tv_reader")), serverSchema(), false).isOpen());
        QVERIFY2(Database::lastOpenError().text.contains(QStringLiteral("the role has no right")),
                 qPrintable(Database::lastOpenError().text));
        QVERIFY(server->admin(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO tv_reader"), nullptr,
                              databaseName(books)));
        Database reader = Database::open(withUser(books, QStringLiteral("tv_reader")), serverSchema(), false);
        QVERIFY2(reader.isOpen(), qPrintable(Database::lastOpenError().toString()));
        QVERIFY(!post(reader, QStringLiteral("E"), 5.0));
        QCOMPARE(reader.lastError().cause(), QStringLiteral("The database server refused: the role has no right to do this."));
        QCOMPARE(ledger.recordCount(), 2);
    }

    // sslmode=require: a server that offers no TLS is reported, and nothing is sent to it
    // without TLS (libpq's first message is the request for TLS; a second connection would be
    // a retry in the clear).
    void refusesAServerWithoutTlsWhenTlsIsRequired()
    {
        SERVER_ONLY();
        tvtest::DataFolder folder;
        QTcpServer fake;
        QVERIFY(fake.listen(QHostAddress::LocalHost));
        int connections = 0;
        QByteArray received;
        QObject::connect(&fake, &QTcpServer::newConnection, [&] {
            while (QTcpSocket *s = fake.nextPendingConnection()) {
                ++connections;
                QObject::connect(s, &QTcpSocket::readyRead, s, [s, &received] {
                    received += s->readAll();
                    s->write("N");  // "no TLS here"
                });
            }
        });
        // libpq blocks while it connects: the fake server answers from a thread of its own.
        QThread thread;
        fake.moveToThread(&thread);
        thread.start();
        const QString uri = QStringLiteral("postgresql://clerk@127.0.0.1:%1/acme?sslmode=require&connect_timeout=5")
                                .arg(fake.serverPort());
        QVERIFY(!Database::open(uri, serverSchema(), false).isOpen());
        thread.quit();
        thread.wait();
        QVERIFY2(Database::lastOpenError().cause().contains(QStringLiteral("does not offer an encrypted connection")),
                 qPrintable(Database::lastOpenError().cause()));
        QCOMPARE(connections, 1);
        QCOMPARE(received.size(), 8);  // the TLS request only: no login was sent
    }
};

TV_TEST_CLASS(TestServerBooks)
#include "tst_server.moc"
