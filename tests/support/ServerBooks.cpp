#include "ServerBooks.h"

#include "Programs.h"

#include "data/ApplicationSchema.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <libpq-fe.h>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace tvtest {

namespace {

std::unique_ptr<TestServer> &theServer()
{
    static std::unique_ptr<TestServer> server;
    return server;
}

QStringList &madeDatabases()
{
    static QStringList names;
    return names;
}

QString databaseOf(const QString &uri)
{
    const qsizetype slash = uri.indexOf(QLatin1Char('/'), uri.indexOf(QLatin1String("://")) + 3);
    QString rest = uri.mid(slash + 1);
    return rest.left(rest.indexOf(QLatin1Char('?')));
}

QString quotedLiteral(const QString &s) { return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''); }

void stopAtExit()
{
    if (theServer())
        theServer()->stop();
}

}  // namespace

bool onServer()
{
    static const bool server = qEnvironmentVariable("TV_TEST_ENGINE").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
    return server;
}

TestServer *TestServer::instance(QString *error)
{
    if (!theServer()) {
        std::unique_ptr<TestServer> s(new TestServer);
        QString why;
        if (!s->start(&why)) {
            if (error)
                *error = why;
            qWarning("the test database server did not start: %s", qPrintable(why));
            return nullptr;
        }
        theServer() = std::move(s);
        std::atexit(&stopAtExit);
    }
    return theServer().get();
}

QString TestServer::uri(const QString &database, const QString &user) const
{
    return QStringLiteral("postgresql://%1@/%2?host=%3").arg(user, database, m_socketFolder);
}

// Runs a program of the server, as the postgres account when this process is root (the child
// gives up root before it runs the program).
static bool runServerProgram(const QString &program, const QStringList &args, bool asPostgres, QString *output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    if (asPostgres) {
        const passwd *pw = ::getpwnam("postgres");
        const uid_t uid = pw ? pw->pw_uid : 0;
        const gid_t gid = pw ? pw->pw_gid : 0;
        p.setChildProcessModifier([uid, gid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(127);
        });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), QString::fromLocal8Bit(pw ? pw->pw_dir : "/"));
        p.setProcessEnvironment(env);
    }
    p.start(program, args);
    const bool finished = p.waitForFinished(120000);
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool TestServer::start(QString *error)
{
    const QString initdb = tvtest::program(QStringLiteral("initdb"));
    const QString pgCtl = tvtest::program(QStringLiteral("pg_ctl"));
    if (initdb.isEmpty() || pgCtl.isEmpty()) {
        *error = QStringLiteral("initdb and pg_ctl are not installed (the postgresql package)");
        return false;
    }
    m_asPostgres = ::geteuid() == 0;
    // Servers of runs that ended without stopping theirs (a crash, a timeout) go first.
    for (const QString &stale : QDir::temp().entryList({QStringLiteral("tv-pg-*")}, QDir::Dirs)) {
        const QString folder = QDir::temp().filePath(stale);
        QFile owner(QDir(folder).filePath(QStringLiteral("owner.pid")));
        if (!owner.open(QIODevice::ReadOnly))
            continue;
        const pid_t pid = pid_t(owner.readAll().trimmed().toLongLong());
        if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        runServerProgram(pgCtl, {QStringLiteral("-D"), QDir(folder).filePath(QStringLiteral("data")), QStringLiteral("-m"),
                                 QStringLiteral("immediate"), QStringLiteral("stop")},
                         m_asPostgres, nullptr);
        QDir(folder).removeRecursively();
    }
    // A folder the server's account owns; the socket lives in it, so only this run reaches it.
    QByteArray pattern = QDir::temp().filePath(QStringLiteral("tv-pg-XXXXXX")).toLocal8Bit();
    if (!::mkdtemp(pattern.data())) {
        *error = QStringLiteral("no scratch folder");
        return false;
    }
    m_root = QString::fromLocal8Bit(pattern);
    m_socketFolder = m_root;
    if (m_asPostgres) {
        const passwd *pw = ::getpwnam("postgres");
        if (!pw) {
            *error = QStringLiteral("the tests run as root and there is no postgres account to run the server");
            return false;
        }
        if (::chown(pattern.constData(), pw->pw_uid, pw->pw_gid) != 0) {
            *error = QStringLiteral("the scratch folder cannot be given to postgres");
            return false;
        }
    }
    {
        QFile owner(QDir(m_root).filePath(QStringLiteral("owner.pid")));
        if (owner.open(QIODevice::WriteOnly))
            owner.write(QByteArray::number(qint64(::getpid())));
    }
    const QString data = QDir(m_root).filePath(QStringLiteral("data"));
    QString out;
    if (!runServerProgram(initdb,
                          {QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-U"),
                           QStringLiteral("postgres"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                           QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync"), QStringLiteral("--no-instructions")},
                          m_asPostgres, &out)) {
        *error = QStringLiteral("initdb failed: ") + out;
        return false;
    }
    // The password role logs in with its password only; everyone else on the socket is trusted.
    const QString hba = QStringLiteral("local all %1 scram-sha-256\nlocal all all trust\n").arg(passwordRole());
    QFile hbaFile(QDir(data).filePath(QStringLiteral("pg_hba.conf")));
    if (!hbaFile.open(QIODevice::WriteOnly | QIODevice::Truncate) || hbaFile.write(hba.toUtf8()) < 0) {
        *error = QStringLiteral("pg_hba.conf cannot be written");
        return false;
    }
    hbaFile.close();
    const QString options = QStringLiteral("-c listen_addresses='' -c unix_socket_directories='%1' -c fsync=off "
                                           "-c synchronous_commit=off -c full_page_writes=off -c autovacuum=off "
                                           "-c max_connections=60 -c shared_buffers=32MB -c log_min_messages=warning")
                                .arg(m_socketFolder);
    if (!runServerProgram(pgCtl,
                          {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-l"),
                           QDir(m_root).filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-t"),
                           QStringLiteral("60"), QStringLiteral("start")},
                          m_asPostgres, &out)) {
        QFile log(QDir(m_root).filePath(QStringLiteral("server.log")));
        log.open(QIODevice::ReadOnly);
        *error = QStringLiteral("the server did not start: ") + out + QString::fromLocal8Bit(log.readAll());
        return false;
    }
    m_binFolder = QFileInfo(pgCtl).absolutePath();
    m_running = true;
    QString why;
    if (!admin(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2").arg(passwordRole(), quotedLiteral(rolePassword())), &why)) {
        *error = why;
        return false;
    }
    return true;
}

void TestServer::stop()
{
    if (!m_running)
        return;
    m_running = false;
    db::Database::closeShared();
    runServerProgram(tvtest::program(QStringLiteral("pg_ctl")),
                     {QStringLiteral("-D"), QDir(m_root).filePath(QStringLiteral("data")), QStringLiteral("-m"),
                      QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
                     m_asPostgres, nullptr);
    QDir(m_root).removeRecursively();
}

bool TestServer::admin(const QString &sql, QString *error, const QString &database)
{
    const QByteArray conninfo =
        QStringLiteral("host='%1' dbname='%2' user=postgres").arg(m_socketFolder, database).toUtf8();
    PGconn *conn = PQconnectdb(conninfo.constData());
    bool ok = PQstatus(conn) == CONNECTION_OK;
    if (ok) {
        PGresult *r = PQexec(conn, sql.toUtf8().constData());
        const ExecStatusType s = PQresultStatus(r);
        ok = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
        if (!ok && error)
            *error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
    } else if (error) {
        *error = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    }
    PQfinish(conn);
    return ok;
}

QStringList TestServer::adminRows(const QString &sql, const QString &database)
{
    QStringList out;
    const QByteArray conninfo =
        QStringLiteral("host='%1' dbname='%2' user=postgres").arg(m_socketFolder, database).toUtf8();
    PGconn *conn = PQconnectdb(conninfo.constData());
    if (PQstatus(conn) == CONNECTION_OK) {
        PGresult *r = PQexec(conn, sql.toUtf8().constData());
        if (PQresultStatus(r) == PGRES_TUPLES_OK)
            for (int i = 0; i < PQntuples(r); ++i) {
                QStringList values;
                for (int c = 0; c < PQnfields(r); ++c)
                    values << QString::fromUtf8(PQgetvalue(r, i, c));
                out << values.join(QLatin1Char('|'));
            }
        PQclear(r);
    }
    PQfinish(conn);
    return out;
}

QString TestServer::createDatabase(const QString &prefix)
{
    const QString name = QStringLiteral("%1_%2").arg(prefix).arg(++m_next);
    QString why;
    if (!admin(QStringLiteral("CREATE DATABASE %1").arg(name), &why))
        qFatal("a test database cannot be made: %s", qPrintable(why));
    madeDatabases() << name;
    return uri(name);
}

QString TestServer::createBlankBooks()
{
    if (!m_templateMade) {
        QString why;
        if (!admin(QStringLiteral("CREATE DATABASE tv_blank"), &why))
            qFatal("the blank books cannot be made: %s", qPrintable(why));
        data::declareApplicationSchema();
        {
            db::Database blank = db::Database::open(uri(QStringLiteral("tv_blank")), db::Schema::application(), false);
            if (!blank.isOpen())
                qFatal("the blank books cannot be made: %s", qPrintable(db::Database::lastOpenError().text));
        }
        m_templateMade = true;
    }
    const QString name = QStringLiteral("books_%1").arg(++m_next);
    QString why;
    // The connection that made the blank books leaves the server a moment after it closed.
    bool made = false;
    for (int attempt = 0; attempt < 100 && !made; ++attempt) {
        made = admin(QStringLiteral("CREATE DATABASE %1 TEMPLATE tv_blank").arg(name), &why);
        if (!made && why.contains(QLatin1String("being accessed by other users")))
            QThread::msleep(50);
        else
            break;
    }
    if (!made)
        qFatal("a test database cannot be made: %s", qPrintable(why));
    madeDatabases() << name;
    return uri(name);
}

void TestServer::dropDatabase(const QString &uri)
{
    const QString name = databaseOf(uri);
    if (!madeDatabases().removeOne(name))
        return;
    QString why;
    if (!admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name), &why))
        qWarning("a test database cannot be dropped: %s", qPrintable(why));
}

FreshBooks::FreshBooks()
{
    if (!onServer()) {
        QTemporaryDir dir;
        dir.setAutoRemove(false);
        m_folder = dir.path();
        m_location = QDir(m_folder).filePath(QStringLiteral("data"));
        return;
    }
    TestServer *server = TestServer::instance();
    if (!server)
        qFatal("the tests run on the server engine and the test server cannot start");
    m_location = server->createDatabase();
}

FreshBooks::~FreshBooks()
{
    db::Database::closeShared();
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
    else if (TestServer *server = TestServer::instance())
        server->dropDatabase(m_location);
}

}  // namespace tvtest
