/*
 * Runs the books' statements on a PostgreSQL server through libpq, over a connection that Qt SQL
 * opens, and returns rows, plans and errors in the shapes SQLite gives. Statements with values go
 * through run() and runOnce(), which prepare a text once and keep it; scripts go through simple().
 * Writes run between begin(), which takes a lock shared by all desktops, and commit(), which
 * notifies the others. The first failure in a transaction marks it aborted, and commit() then
 * rolls back. m_stamp moves with writes, transaction ends and notifications, telling readers that
 * earlier rows may be old.
 */
#include "PostgresEngine.h"

#include "Failures.h"
#include "Server.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>

#include <libpq-fe.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace db::detail {

namespace {

// The books' advisory locks: one writer at a time, and the connections that use the books.
constexpr const char *kLockClass = "1953921907";
// Key 1 of the lock class is the writer lock. Being a transaction lock, it is let go by the server
// at COMMIT or ROLLBACK, so nothing here unlocks it. Key 2 is the one startSession() takes shared
// and takeExclusive() takes alone. The class number is written out here and must stay equal to
// kLockClass.
const QString kWriterLock = QStringLiteral("pg_advisory_xact_lock(1953921907, 1)");
// commit() notifies on this channel after a write, startSession() listens on it, and changeStamp()
// counts what arrives. The name has to be the same in every desktop that shares the books.
constexpr const char *kChannel = "tallyvane_changes";

// The server's lock_timeout for a busy timeout: a timeout of none means not waiting at all, as
// on SQLite, where the server's 0 would mean waiting for ever.
int lockTimeoutMs(int busyTimeoutMs) { return busyTimeoutMs > 0 ? busyTimeoutMs : 1; }

// Type oids of the built-in types the engine reads.
enum : Oid {
    // The numbers are the fixed oids of PostgreSQL's own catalogue, the same on each server, so
    // they need no lookup. A type not listed here is read as text by resultValue().
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kNumeric = 1700,
};

int nextConnectionNumber()
{
    // Qt SQL keeps connection names for the whole process, and adding a name a second time
    // replaces the connection that has it. The counter is atomic so that engines opened on
    // different threads still get different names.
    static std::atomic<int> n{0};
    return ++n;
}

bool isNumberType(Oid t) { return t == kInt2 || t == kInt4 || t == kInt8 || t == kFloat4 || t == kFloat8 || t == kNumeric; }

QByteArray shortestText(double v)
{
    // to_chars without a precision writes the shortest text that reads back as the same double, so
    // 0.1 goes as "0.1". That takes at most 24 characters, which is why the result's error code is
    // not looked at.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return QByteArray(buf, int(res.ptr - buf));
}

// A value as text for a parameter of type `type` (0 when the server left it open). A value that
// cannot be one of the parameter's type (a text that is not a number, for a number; a text that
// is not a date, for a date) is sent as NULL: it equals nothing, as in SQLite.
std::optional<QByteArray> parameterText(const QVariant &v, Oid type, int &format)
{
    format = 0;
    // An empty optional becomes a null pointer in runOnce(), which libpq sends as SQL NULL.
    if (v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Bool:
        // "1" and "0" are accepted by the server for a boolean parameter and for a number, so the
        // parameter's type need not be asked here.
        return QByteArray(v.toBool() ? "1" : "0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return QByteArray::number(v.toLongLong());
    case QMetaType::ULongLong:
        return QByteArray::number(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        // The bound 9.0e18 lies under the largest qint64, about 9.22e18, so the cast below cannot
        // overflow. 12.0 is sent as "12", while 12.5, NaN and the infinities fail the test and go
        // as NULL.
        const double d = v.toDouble();
        if (type == kInt2 || type == kInt4 || type == kInt8) {
            // A whole number is sent as one; another equals no whole number.
            if (d == std::floor(d) && std::fabs(d) < 9.0e18)
                return QByteArray::number(qint64(d));
            return std::nullopt;
        }
        return shortestText(d);
    }
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (!d.isValid())
            return std::nullopt;
        return d.toString(Qt::ISODate).toUtf8();
    }
    case QMetaType::QByteArray:
        // Format 1 sends the bytes as they are, with the length from runOnce(), so zero bytes need
        // no escaping. The other values go as text, format 0.
        format = 1;
        return v.toByteArray();
    default:
        break;
    }
    QString s = v.toString();
    if (isNumberType(type)) {
        s = s.trimmed();
        bool ok = false;
        if (type == kInt2 || type == kInt4 || type == kInt8) {
            // The whole number is tried before the double because a double holds 53 bits:
            // "9007199254740993" read as a double would become 9007199254740992. The double then
            // lets "12.0" through as 12; "12.5" and "abc" end as NULL.
            const qint64 n = s.toLongLong(&ok);
            if (ok)
                return QByteArray::number(n);
            const double d = s.toDouble(&ok);
            if (ok && d == std::floor(d) && std::fabs(d) < 9.0e18)
                return QByteArray::number(qint64(d));
            return std::nullopt;
        }
        const double d = s.toDouble(&ok);
        return ok ? std::optional<QByteArray>(shortestText(d)) : std::nullopt;
    }
    if (type == kDate) {
        // The first ten characters are the date in ISO form, so a text that carries a time after
        // its date is still taken as that date.
        const QDate d = QDate::fromString(s.trimmed().left(10), Qt::ISODate);
        return d.isValid() ? std::optional<QByteArray>(d.toString(Qt::ISODate).toUtf8()) : std::nullopt;
    }
    return s.toUtf8();
}

QVariant resultValue(PGresult *r, int row, int col, Oid type)
{
    // PQgetvalue() returns an empty string for a NULL, which could not be told from an empty text
    // afterwards, so NULL is asked for first.
    if (PQgetisnull(r, row, col))
        return {};
    const char *s = PQgetvalue(r, row, col);
    const int len = PQgetlength(r, row, col);
    switch (type) {
    case kBool:
        // The server writes a boolean as "t" or "f". It is handed on as 1 or 0, since SQLite has
        // no boolean type and callers expect a number.
        return qint64(s[0] == 't' ? 1 : 0);
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid: {
        qint64 n = 0;
        std::from_chars(s, s + len, n);
        return n;
    }
    case kFloat4:
    case kFloat8: {
        double d = 0;
        std::from_chars(s, s + len, d);
        return d;
    }
    case kNumeric: {
        // A sum of whole numbers is a whole number, as in SQLite.
        if (!std::memchr(s, '.', size_t(len)) && !std::memchr(s, 'e', size_t(len)) && !std::memchr(s, 'N', size_t(len))) {
            // "1500" becomes the integer 1500, and "1500.00" goes to the double below because of
            // its point. A whole number too large for qint64 makes from_chars report an error and
            // falls to the double as well, losing digits but not its size.
            qint64 n = 0;
            const auto res = std::from_chars(s, s + len, n);
            if (res.ec == std::errc())
                return n;
        }
        double d = 0;
        std::from_chars(s, s + len, d);
        return d;
    }
    case kBytea: {
        size_t n = 0;
        // libpq allocates the decoded buffer, so it goes back through PQfreemem() once its bytes
        // are copied. The copy is made with the length, as a zero byte may stand anywhere in the
        // content.
        unsigned char *b = PQunescapeBytea(reinterpret_cast<const unsigned char *>(s), &n);
        QByteArray out(reinterpret_cast<const char *>(b), qsizetype(n));
        PQfreemem(b);
        return out;
    }
    default:
        // Dates arrive here too: startSession() sets the ISO date style, so they come as
        // year-month-day texts. The text is UTF-8 because the same call sets the client encoding.
        return QString::fromUtf8(s, len);
    }
}

void readRow(PGresult *r, int row, QVariantList &out)
{
    const int n = PQnfields(r);
    // Callers pass the same list for row after row, so it is emptied before it is filled.
    out.clear();
    out.reserve(n);
    for (int c = 0; c < n; ++c)
        out.append(resultValue(r, row, c, PQftype(r, c)));
}

QString quotedOption(const QString &value)
{
    // Backslashes are doubled before the quotes are escaped. The other way round, the backslash
    // put before a quote would itself be doubled and the quote would end the value. it's becomes
    // 'it\'s'.
    QString v = value;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

bool isInsert(const QString &sql)
{
    // write() adds its own RETURNING clause to get the new row number, which must not happen to a
    // statement that has one already.
    const QString s = sql.trimmed();
    return s.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive)
           && !s.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive);
}

// The cause of a failed connection, in words a user can act on.
QString connectFailure(const QString &libpqText, const QString &user, const QString &host, const QString &database)
{
    // The phrases are the English ones of libpq and the server, and the first one found decides
    // the sentence. A text that holds none of them is shown as it came, in the last sentence, so
    // no cause is lost.
    const QString t = libpqText.trimmed();
    const QString server = host.isEmpty() ? QStringLiteral("on this machine") : host;
    if (t.contains(QLatin1String("password authentication failed")) || t.contains(QLatin1String("authentication failed")))
        return QStringLiteral("The database server %1 refused the login of %2: the password is wrong.").arg(server, user);
    if (t.contains(QLatin1String("no password supplied")))
        return QStringLiteral("The database server %1 asks for the password of %2, and none was given.").arg(server, user);
    if (t.contains(QLatin1String("does not support SSL")) || t.contains(QLatin1String("SSL was required")))
        return QStringLiteral("The database server %1 does not offer an encrypted connection, which the alias asks for "
                              "(sslmode); nothing was sent to it unencrypted.")
            .arg(server);
    if (t.contains(QLatin1String("could not translate host name")) || t.contains(QLatin1String("Name or service not known"))
        || t.contains(QLatin1String("nodename nor servname")))
        return QStringLiteral("The database server %1 cannot be found: no machine on the network has that name.").arg(server);
    if (t.contains(QLatin1String("Connection refused")) || t.contains(QLatin1String("No such file or directory")))
        return QStringLiteral("The database server %1 does not answer: PostgreSQL is not running there, or not on that "
                              "port or socket.")
            .arg(server);
    if (t.contains(QLatin1String("timeout expired")) || t.contains(QLatin1String("timed out")))
        return QStringLiteral("The database server %1 does not answer in time.").arg(server);
    if (t.contains(QLatin1String("role \"")) && t.contains(QLatin1String("does not exist")))
        return QStringLiteral("The database server %1 has no role %2.").arg(server, user);
    if (t.contains(QLatin1String("database \"")) && t.contains(QLatin1String("does not exist")))
        return QStringLiteral("The database server %1 has no database %2.").arg(server, database);
    if (t.contains(QLatin1String("permission denied for database")) || t.contains(QLatin1String("CONNECT privilege")))
        return QStringLiteral("The role %1 may not connect to the database %2.").arg(user, database);
    if (t.contains(QLatin1String("pg_hba.conf")))
        return QStringLiteral("The database server %1 does not let %2 connect from this machine.").arg(server, user);
    if (t.contains(QLatin1String("too many connections")) || t.contains(QLatin1String("remaining connection slots")))
        return QStringLiteral("The database server %1 takes no more connections.").arg(server);
    return QStringLiteral("The database server %1 cannot be reached: %2").arg(server, t);
}

}  // namespace

// The rows of a result the server sent whole, turned into values as they are asked for.
class PostgresRows final : public Rows {
public:
    // Takes over the result and clears it in the destructor. The engine is used only in this
    // constructor, to find the schema field behind each column. The rows are already on this side
    // of the connection, so other statements may run while they are being read. Names are put in
    // upper case because the server folds unquoted names to lower case.
    PostgresRows(PostgresEngine &engine, PGresult *result) : m_result(result)
    {
        const int n = PQnfields(result);
        for (int i = 0; i < n; ++i)
            m_columns << Column{QString::fromUtf8(PQfname(result, i)).toUpper(), engine.originOf(result, i)};
        m_rows = PQntuples(result);
    }
    ~PostgresRows() override { PQclear(m_result); }

    const QList<Column> &columns() const override { return m_columns; }

    bool next(QVariantList &row, Error &) override
    {
        if (m_next >= m_rows)
            return false;
        readRow(m_result, m_next++, row);
        return true;
    }

private:
    PGresult *m_result;
    QList<Column> m_columns;
    int m_rows = 0;
    int m_next = 0;
};

PostgresEngine::~PostgresEngine()
{
    // The libpq connection belongs to the Qt driver, which finishes it on close(), so it is only
    // forgotten here. m_qdb is then replaced by an empty object because removeDatabase() wants no
    // QSqlDatabase left that still refers to the connection.
    m_conn = nullptr;
    if (m_qdb.isValid()) {
        m_qdb.close();
        m_qdb = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

std::unique_ptr<PostgresEngine> PostgresEngine::open(const QString &uri, const Schema &schema, Error &error)
{
    std::unique_ptr<PostgresEngine> e(new PostgresEngine);
    e->m_uri = uri.trimmed();
    // The location is what messages and the log show, so it is made from the URI without its
    // password.
    e->m_location = withoutPassword(e->m_uri);
    // Only the address is kept: the schema must outlive the engine and the field pointers that
    // originOf() returns.
    e->m_schema = &schema;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        error = {QStringLiteral("The books are on a database server (%1), and the PostgreSQL driver of Qt SQL is not "
                                "installed.")
                     .arg(e->m_location),
                 {}};
        return nullptr;
    }
    if (!e->connect({}, error))
        return nullptr;
    // This comes before the query on the catalogue, whose pattern 'tallyvane\_%' relies on
    // standard_conforming_strings: the backslash must reach LIKE so that the underscore stands for
    // itself and not for any character.
    if (!e->startSession(error))
        return nullptr;
    // What the database holds: nothing (blank books), the books of this program, or the tables
    // of another program, which are left alone.
    PGresult *r = e->simple(
        QStringLiteral("SELECT current_schema(), "
                       "(SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'v', 'm', 'f') "
                       "AND c.relname NOT LIKE 'tallyvane\\_%'), "
                       "(SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "WHERE n.nspname = current_schema() AND c.relname = 'tallyvane_books')"),
        error);
    if (!r)
        return nullptr;
    // current_schema() is NULL when the search path names no existing schema. Both counts are then
    // 0 as well, so without this test such a database would pass for blank books.
    const bool noSchema = PQgetisnull(r, 0, 0);
    const qint64 tables = QByteArray(PQgetvalue(r, 0, 1)).toLongLong();
    const bool ours = QByteArray(PQgetvalue(r, 0, 2)).toLongLong() > 0;
    PQclear(r);
    if (noSchema) {
        error = {QStringLiteral("The database %1 has no schema to keep the books in (its search_path names none that "
                                "exists).")
                     .arg(e->m_location),
                 {}};
        return nullptr;
    }
    // Twelve tables and no tallyvane_books are refused; twelve with it are taken as books. With a
    // count of 0 the books are blank even if tallyvane_books is there, because names with that
    // prefix are left out of the count.
    if (tables > 0 && !ours) {
        error = {QStringLiteral("The database %1 holds %2 tables of another program, not books of this one. It has "
                                "been left as it is.")
                     .arg(e->m_location)
                     .arg(tables),
                 {}};
        return nullptr;
    }
    e->m_blank = tables == 0;
    return e;
}

bool PostgresEngine::connect(const QString &given, Error &error)
{
    char *message = nullptr;
    PQconninfoOption *options = PQconninfoParse(m_uri.toUtf8().constData(), &message);
    if (!options) {
        error = {QStringLiteral("The connection URI %1 cannot be read: %2")
                     .arg(m_location, QString::fromUtf8(message ? message : "").trimmed()),
                 {}};
        PQfreemem(message);
        return false;
    }
    // Qt SQL takes these five through setters of their own. Whatever else the URI sets, such as
    // sslmode, is passed on as a quoted connect option.
    QString host, database, user, password, port;
    QStringList connectOptions;
    for (PQconninfoOption *o = options; o->keyword; ++o) {
        if (!o->val)
            continue;
        const QString key = QString::fromUtf8(o->keyword);
        const QString value = QString::fromUtf8(o->val);
        if (key == QLatin1String("host"))
            host = value;
        else if (key == QLatin1String("dbname"))
            database = value;
        else if (key == QLatin1String("user"))
            user = value;
        else if (key == QLatin1String("password"))
            password = value;
        else if (key == QLatin1String("port"))
            port = value;
        else
            connectOptions << key + QLatin1Char('=') + quotedOption(value);
    }
    PQconninfoFree(options);
    if (!connectOptions.contains(QLatin1String("application_name"), Qt::CaseInsensitive))
        connectOptions << QStringLiteral("application_name='Tallyvane'");
    // The names are settled here instead of being left to libpq, because the password key and the
    // messages below need them. As with libpq, a missing database name means the one named like
    // the user.
    if (user.isEmpty())
        user = qEnvironmentVariable("PGUSER", qEnvironmentVariable("USER"));
    if (database.isEmpty())
        database = user;
    // A host that begins with a slash is the directory of a local socket, so messages say "on this
    // machine" in place of a path.
    const QString shownHost = host.startsWith(QLatin1Char('/')) ? QString() : host;
    // User, host, port and database all enter the key, so a password remembered for one of them is
    // not tried on another.
    m_passwordKey = user + QLatin1Char('@') + host + QLatin1Char(':') + port + QLatin1Char('/') + database;
    // The password in the URI comes first, then the one given by the caller, then the one
    // remembered under the key. If all are empty the first try goes without one, and the server's
    // answer decides whether to ask.
    if (password.isEmpty())
        password = given;
    if (password.isEmpty())
        password = rememberedPassword(m_passwordKey).value_or(QString());

    for (int attempt = 0;; ++attempt) {
        // A try that failed leaves its connection registered with Qt. It is removed, after m_qdb
        // has let go of it, before the next try takes a new name.
        if (m_qdb.isValid()) {
            m_qdb.close();
            m_qdb = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
        }
        m_connectionName = QStringLiteral("tallyvane-server-%1").arg(nextConnectionNumber());
        m_qdb = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
        if (!host.isEmpty())
            m_qdb.setHostName(host);
        if (!port.isEmpty())
            m_qdb.setPort(port.toInt());
        m_qdb.setDatabaseName(database);
        m_qdb.setUserName(user);
        if (!password.isEmpty())
            m_qdb.setPassword(password);
        m_qdb.setConnectOptions(connectOptions.join(QLatin1Char(';')));
        if (m_qdb.open())
            break;
        const QString text = m_qdb.lastError().databaseText();
        const bool wantsPassword = text.contains(QLatin1String("no password supplied"));
        const bool refused = text.contains(QLatin1String("password authentication failed"));
        // A remembered password that was refused would be tried again by the next connection, so
        // it is dropped at once.
        if (refused)
            forgetPassword(m_passwordKey);
        const PasswordPrompt ask = passwordPrompt();
        // Tries 0 to 4 may ask, so the user gets at most five questions and the sixth refusal is
        // reported. With no prompt set, or on an empty or cancelled answer, the error is reported
        // straight away.
        if ((wantsPassword || refused) && ask && attempt < 5) {
            const QString question =
                refused ? QStringLiteral("The database server %1 refused the password of %2. Password:")
                              .arg(shownHost.isEmpty() ? QStringLiteral("on this machine") : shownHost, user)
                        : QStringLiteral("The database server %1 asks for the password of %2. Password:")
                              .arg(shownHost.isEmpty() ? QStringLiteral("on this machine") : shownHost, user);
            const std::optional<QString> answer = ask(question);
            if (answer && !answer->isEmpty()) {
                password = *answer;
                continue;
            }
        }
        // The driver's text names the server and the role; the password is never in it.
        error = {connectFailure(text, user, shownHost, database), {}, 0, QStringLiteral("08001")};
        // The log gets the driver's own text, while the caller gets the sentence connectFailure()
        // made from it.
        logFailure({text.trimmed(), {}, 0, QStringLiteral("08001")}, m_location);
        return false;
    }
    // The driver hands out its libpq connection as an untyped pointer inside a QVariant. The type
    // name is compared before the cast because the cast itself checks nothing; with any other name
    // m_conn stays null and opening fails below.
    const QVariant h = m_qdb.driver()->handle();
    // Qt names the handle's type after libpq's struct ("pg_conn*" or "PGconn*").
    if (h.isValid() && (qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0))
        m_conn = *static_cast<PGconn *const *>(h.constData());
    if (!m_conn) {
        error = {QStringLiteral("The PostgreSQL driver gives no connection handle."), {}};
        return false;
    }
    // A server that lets the user in by another rule does not look at the password, so only one
    // that the login really used is remembered.
    if (!password.isEmpty() && PQconnectionUsedPassword(m_conn))
        rememberPassword(m_passwordKey, password);
    return true;
}

bool PostgresEngine::startSession(Error &error)
{
    // All of this goes in one round trip, and PQexec() gives back the result of the last
    // statement, so the SELECT for the lock has to stay last. The settings fix the text forms that
    // resultValue() reads. The lock is shared and lasts as long as the session, which is how
    // takeExclusive() elsewhere sees that the books are in use. usable() calls this again after a
    // reconnect, since a new session has none of it.
    PGresult *r = simple(QStringLiteral("SET client_encoding = 'UTF8'; SET datestyle = 'ISO, YMD'; "
                                        "SET standard_conforming_strings = on; SET bytea_output = 'hex'; "
                                        "SET client_min_messages = warning; SET lock_timeout = %1; LISTEN %2; "
                                        "SELECT pg_try_advisory_lock_shared(%3, 2)")
                             .arg(lockTimeoutMs(m_busyTimeoutMs))
                             .arg(QLatin1String(kChannel), QLatin1String(kLockClass)),
                         error);
    if (!r)
        return false;
    const bool shared = PQgetvalue(r, 0, 0)[0] == 't';
    PQclear(r);
    if (!shared) {
        error = {QStringLiteral("The database is in exclusive use by another program."), {}};
        return false;
    }
    return true;
}

Error PostgresEngine::connectionError(const QString &sql) const
{
    const QString text = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    return {text.isEmpty() ? QStringLiteral("The connection to the database server was lost.") : text, sql, 0,
            QStringLiteral("08006")};
}

Error PostgresEngine::resultError(PGresult *result, const QString &sql) const
{
    if (!result)
        return connectionError(sql);
    // A result that libpq made itself, without the server, carries no SQLSTATE. If the connection
    // is down too, the failure is reported as a lost connection; otherwise the state falls back to
    // XX000, internal error.
    const char *state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    const char *primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    QString text = QString::fromUtf8(primary ? primary : PQresultErrorMessage(result)).trimmed();
    if (const char *detail = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL))
        text += QStringLiteral(" (") + QString::fromUtf8(detail).trimmed() + QLatin1Char(')');
    if (!state && PQstatus(m_conn) != CONNECTION_OK)
        return connectionError(sql);
    if (text.isEmpty())
        text = QStringLiteral("The statement failed.");
    return {text, sql, 0, state ? QString::fromLatin1(state) : QStringLiteral("XX000")};
}

void PostgresEngine::failed(const Error &error)
{
    logFailure(error, m_location);
    // Only the first failure of a transaction is kept. The server refuses the steps after it
    // merely because the transaction is broken, so the first one holds the cause that commit()
    // reports.
    if (m_inTransaction && !m_aborted) {
        m_aborted = true;
        m_abortError = error;
    }
}

bool PostgresEngine::usable(Error &error)
{
    if (m_conn && PQstatus(m_conn) == CONNECTION_OK)
        return true;
    if (!m_conn) {
        error = {QStringLiteral("The connection to the database server is closed."), {}, 0, QStringLiteral("08003")};
        return false;
    }
    // No reconnecting inside a transaction: the server undid the earlier steps when the connection
    // went, and a new session would run the remaining ones without them. The transaction is marked
    // aborted, so commit() fails with this error unless an earlier one is already kept.
    if (m_inTransaction) {
        error = connectionError({});
        if (!m_aborted)
            m_abortError = error;
        m_aborted = true;
        return false;
    }
    // Lost between two statements (the server restarted): one try to connect again.
    PQreset(m_conn);
    // The prepared statements ended with the old session, so runOnce() must prepare them again.
    // What was learned by table oid is asked for again as well.
    m_prepared.clear();
    m_origins.clear();
    m_knownTables.clear();
    // Notifications sent while the connection was down did not reach it, so whatever was read
    // before must count as old.
    ++m_stamp;
    if (PQstatus(m_conn) != CONNECTION_OK) {
        error = connectionError({});
        return false;
    }
    return startSession(error);
}

// Neither tests the connection nor records a failure. That suits the clean-up statements sent
// straight through it (ROLLBACK, DEALLOCATE, RESET), whose failure must not mark a transaction as
// aborted.
PGresult *PostgresEngine::exchange(const char *sql)
{
    ++m_roundTrips;
    return PQexec(m_conn, sql);
}

bool PostgresEngine::prepare(Prepared &p, const QString &text, const QString &sql, Error &error)
{
    const QByteArray utf8 = text.toUtf8();
    // Pipeline mode sends the preparation and the question about its values together.
    if (p.params > 0 && PQenterPipelineMode(m_conn)) {
        ++m_roundTrips;
        // The 0 and the null pointer after the text leave the parameter types to the server, which
        // works them out from the statement and returns them in the description.
        const bool sent = PQsendPrepare(m_conn, p.name.constData(), utf8.constData(), 0, nullptr)
                          && PQsendDescribePrepared(m_conn, p.name.constData()) && PQpipelineSync(m_conn);
        Error failure;
        bool prepared = false;
        // The results: the preparation's, the description's, each followed by a null; then the sync.
        for (int step = 0, gaps = 0; sent && step < 3;) {
            PGresult *r = PQgetResult(m_conn);
            // A null closes the results of one command and is passed over. The count of them
            // bounds the loop: after the fourth, or on a lost connection, nothing more is waited
            // for.
            if (!r) {
                if (PQstatus(m_conn) != CONNECTION_OK || ++gaps > 3)
                    break;
                continue;
            }
            const ExecStatusType status = PQresultStatus(r);
            if (status == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                break;
            }
            // Step 0 is the answer to the preparation, step 1 the one to the description. When the
            // preparation fails the description is skipped as aborted, so no types are added and
            // the first error is the one reported.
            if (step == 0) {
                prepared = status == PGRES_COMMAND_OK;
                if (!prepared)
                    failure = resultError(r, sql);
            } else if (step == 1 && status == PGRES_COMMAND_OK) {
                for (int i = 0; i < PQnparams(r); ++i)
                    p.types.push_back(PQparamtype(r, i));
            }
            PQclear(r);
            ++step;
        }
        if (!sent || PQstatus(m_conn) != CONNECTION_OK) {
            // The connection failed under the exchange: the pipeline cannot be left tidily.
            error = connectionError(sql);
            failed(error);
            return false;
        }
        // The pipeline must be left before anything else runs, because PQexec() and the other
        // waiting calls are refused while it is on.
        if (!PQexitPipelineMode(m_conn)) {
            error = connectionError(sql);
            failed(error);
            return false;
        }
        if (!prepared) {
            error = failure.isSet() ? failure : connectionError(sql);
            failed(error);
            return false;
        }
        return true;
    }
    // The plain way, for a statement without values or a connection that would not enter pipeline
    // mode: one round trip to prepare and a second for the types if there are values.
    ++m_roundTrips;
    PGresult *r = PQprepare(m_conn, p.name.constData(), utf8.constData(), 0, nullptr);
    if (!r || PQresultStatus(r) != PGRES_COMMAND_OK) {
        error = resultError(r, sql);
        PQclear(r);
        failed(error);
        return false;
    }
    PQclear(r);
    // A description that fails is not treated as an error. runOnce() fills the missing types with
    // 0, and the values are then sent by their own type alone.
    if (p.params > 0) {
        ++m_roundTrips;
        PGresult *d = PQdescribePrepared(m_conn, p.name.constData());
        if (d && PQresultStatus(d) == PGRES_COMMAND_OK)
            for (int i = 0; i < PQnparams(d); ++i)
                p.types.push_back(PQparamtype(d, i));
        PQclear(d);
    }
    return true;
}

void PostgresEngine::forgetDroppedTables(const QString &sql)
{
    // A table dropped or renamed through this connection is no longer one seen to exist.
    const QStringView head = QStringView(sql).trimmed();
    // The whole set is forgotten instead of picking the table's name out of the statement. That
    // costs no more than one question per table when tableExists() is next asked.
    if (head.startsWith(u"DROP", Qt::CaseInsensitive) || head.startsWith(u"ALTER TABLE", Qt::CaseInsensitive))
        m_tables.clear();
}

PGresult *PostgresEngine::simple(const QString &sql, Error &error)
{
    observe(sql);
    forgetDroppedTables(sql);
    if (!usable(error))
        return nullptr;
    // The text may hold several statements separated by semicolons, which is possible because no
    // values are bound. The result is that of the last one run, and the caller has to clear it.
    PGresult *r = exchange(sql.toUtf8().constData());
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
        return r;
    error = resultError(r, sql);
    PQclear(r);
    failed(error);
    return nullptr;
}

bool PostgresEngine::execScript(const QString &sql, Error &error)
{
    PGresult *r = simple(sql, error);
    PQclear(r);
    if (m_writing)
        ++m_stamp;  // it may have changed rows (kept totals filled again)
    return r != nullptr;
}

PGresult *PostgresEngine::runOnce(const QString &sql, const QVariantList &params, Error &error, bool &stale)
{
    stale = false;
    if (!usable(error))
        return nullptr;
    // After a failed step the server refuses further statements until the rollback. Answering here
    // saves the exchange, and as failed() is not called the log and m_abortError keep the real
    // cause.
    if (m_inTransaction && m_aborted) {
        error = {QStringLiteral("A step of the transaction failed; nothing was saved."), sql, 0, QStringLiteral("25P02")};
        return nullptr;
    }
    // Statements are kept under the text as the caller wrote it, before the placeholders are
    // numbered, so a repeated call needs neither the rewriting nor the preparation.
    auto it = m_prepared.find(sql);
    if (it == m_prepared.end()) {
        Prepared p;
        p.name = "tv" + QByteArray::number(++m_nextStatement);
        const QString text = numberedPlaceholders(sql, &p.params);
        // Prepared, and the types the server gave the values asked for (so that each is sent as
        // one of its type), in one exchange.
        if (!prepare(p, text, sql, error))
            return nullptr;
        // Types the server did not give become 0, so that the loop below can index one for each
        // parameter.
        p.types.resize(size_t(p.params), 0);
        it = m_prepared.insert(sql, p);
    }
    const Prepared &p = it.value();
    const std::vector<Oid> &types = p.types;
    // These buffers own the bytes that the pointers in values refer to, and must live until
    // PQexecPrepared() returns. The vectors get their full size at once, so no later growth moves
    // anything.
    std::vector<QByteArray> storage(size_t(p.params));
    std::vector<const char *> values(size_t(p.params), nullptr);
    std::vector<int> lengths(size_t(p.params), 0), formats(size_t(p.params), 0);
    // A placeholder with no value in params keeps its null pointer and is sent as NULL; surplus
    // values are ignored.
    for (int i = 0; i < p.params && i < params.size(); ++i) {
        const std::optional<QByteArray> text = parameterText(params[i], types[size_t(i)], formats[size_t(i)]);
        if (!text)
            continue;
        storage[size_t(i)] = *text;
        values[size_t(i)] = storage[size_t(i)].constData();
        lengths[size_t(i)] = int(storage[size_t(i)].size());
    }
    ++m_roundTrips;
    // The final 0 asks for the results as text, the form resultValue() parses.
    PGresult *r = PQexecPrepared(m_conn, p.name.constData(), p.params, values.data(), lengths.data(), formats.data(), 0);
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
        return r;
    error = resultError(r, sql);
    PQclear(r);
    // Another desktop changed a table under a prepared statement ("cached plan must not change
    // result type"): outside a transaction it is prepared again once.
    if (error.state == QLatin1String("0A000") && error.text.contains(QLatin1String("cached plan"))) {
        stale = true;
        // The server's statement is dropped before the entry is erased, because the name used here
        // is read through a reference into that entry.
        PQclear(exchange(("DEALLOCATE " + p.name).constData()));
        m_prepared.erase(it);
    }
    failed(error);
    return nullptr;
}

PGresult *PostgresEngine::run(const QString &sql, const QVariantList &params, Error &error)
{
    observe(sql);
    forgetDroppedTables(sql);
    bool stale = false;
    PGresult *r = runOnce(sql, params, error, stale);
    // The second try prepares the statement afresh under a new name. Inside a transaction it could
    // not succeed, since the first failure has already broken the transaction on the server.
    if (!r && stale && !m_inTransaction)
        r = runOnce(sql, params, error, stale);
    return r;
}

namespace {

// "EXPLAIN QUERY PLAN <statement>", SQLite's form of a plan check, read the same on the server:
// the rows SQLite gives (id, parent, notused, detail), the details in SQLite's words.
const QString kExplainQueryPlan = QStringLiteral("EXPLAIN QUERY PLAN ");

bool isPlanCheck(const QString &sql) { return sql.startsWith(kExplainQueryPlan, Qt::CaseInsensitive); }

class PlanRows final : public Rows {
public:
    explicit PlanRows(const QStringList &lines)
    {
        // The columns have no field of the schema behind them, hence the null origin. The names
        // are in upper case like those of PostgresRows, so callers find them the same way.
        for (const char *name : {"ID", "PARENT", "NOTUSED", "DETAIL"})
            m_columns << Column{QString::fromLatin1(name), nullptr};
        for (int i = 0; i < lines.size(); ++i)
            m_rows << QVariantList{qint64(i + 2), qint64(0), qint64(0), lines[i]};
    }
    const QList<Column> &columns() const override { return m_columns; }
    bool next(QVariantList &row, Error &) override
    {
        if (m_next >= m_rows.size())
            return false;
        row = m_rows[m_next++];
        return true;
    }

private:
    QList<Column> m_columns;
    QList<QVariantList> m_rows;
    int m_next = 0;
};

}  // namespace

bool PostgresEngine::select(const QString &sql, const QVariantList &params, const RowFunction &row, Error &error)
{
    // The prefix is cut off and the rest goes to plan(), which puts the server's answer in
    // SQLite's words. plan() calls select() in turn, but with "EXPLAIN EXECUTE", which does not
    // match the prefix, so the calls do not go round in circles.
    if (isPlanCheck(sql)) {
        QStringList lines;
        if (!plan(sql.mid(kExplainQueryPlan.size()), lines, error))
            return false;
        PlanRows rows(lines);
        QVariantList values;
        Error ignored;
        while (rows.next(values, ignored) && row(values)) {
        }
        return true;
    }
    PGresult *r = run(sql, params, error);
    if (!r)
        return false;
    // The whole result has already arrived, so the callback may run statements of its own on this
    // connection. When it returns false the reading stops, and the call still counts as a success.
    const int n = PQntuples(r);
    QVariantList values;
    for (int i = 0; i < n; ++i) {
        readRow(r, i, values);
        if (!row(values))
            break;
    }
    PQclear(r);
    return true;
}

std::unique_ptr<Rows> PostgresEngine::open(const QString &sql, const QVariantList &params, Error &error)
{
    if (isPlanCheck(sql)) {
        QStringList lines;
        if (!plan(sql.mid(kExplainQueryPlan.size()), lines, error))
            return nullptr;
        return std::make_unique<PlanRows>(lines);
    }
    PGresult *r = run(sql, params, error);
    if (!r)
        return nullptr;
    return std::make_unique<PostgresRows>(*this, r);
}

bool PostgresEngine::underWriterLock(const std::function<bool()> &work, Error &error)
{
    // A transaction that is already open is used as it stands, and ending it is left to whoever
    // began it.
    if (m_inTransaction)
        return work();
    if (!begin(error))
        return false;
    // The work has filled in error by now, and rollback() does not touch it, so the caller sees
    // the cause.
    if (!work()) {
        rollback();
        return false;
    }
    return commit(error);
}

bool PostgresEngine::write(const QString &sql, const QVariantList &params, qint64 *lastId, qint64 *changed,
                           Error &error)
{
    // A write outside a transaction is one of its own, with the writer lock as on SQLite.
    if (!m_inTransaction)
        return underWriterLock([&] { return write(sql, params, lastId, changed, error); }, error);
    // RETURNING brings back the new row number in the same exchange as the insert. The lengthened
    // text is prepared and kept as a statement of its own, beside the one without the clause.
    const bool wantId = lastId && isInsert(sql);
    PGresult *r = run(wantId ? sql + QStringLiteral(" RETURNING rowid") : sql, params, error);
    if (!r)
        return false;
    if (wantId && PQntuples(r) > 0)
        *lastId = QByteArray(PQgetvalue(r, 0, 0)).toLongLong();
    // PQcmdTuples() gives the count as text, "3" after "INSERT 0 3". It is empty for a command
    // that has no count, and that reads as 0.
    if (changed)
        *changed = QByteArray(PQcmdTuples(r)).toLongLong();
    PQclear(r);
    // This flag makes commit() notify the other desktops; without it they would go on showing the
    // old rows.
    m_wrote = true;
    ++m_stamp;
    return true;
}

bool PostgresEngine::writeReturning(const QString &sql, const QVariantList &params, QVariantList &row, bool &found,
                                    Error &error)
{
    if (!m_inTransaction)
        return underWriterLock([&] { return writeReturning(sql, params, row, found, error); }, error);
    // A statement that met no row still succeeds, with found left false. If several rows come
    // back, the first alone is handed on.
    found = false;
    PGresult *r = run(sql, params, error);
    if (!r)
        return false;
    if (PQntuples(r) > 0) {
        readRow(r, 0, row);
        found = true;
    }
    PQclear(r);
    m_wrote = true;
    ++m_stamp;
    return true;
}

// Tells whether rows read at a given stamp can be used again without asking the server. If begin()
// set m_writingSince to 8, stamp 7 fails because it was taken before the lock; 8 passes until a
// write or a notification makes the stamp 9. A read transaction does not qualify, since
// beginRead() leaves m_writing false.
bool PostgresEngine::readsStayCurrent(quint64 stamp)
{
    // Every desktop writes under the books' writer lock, which this transaction holds: a row it
    // read since taking it stays as read until this connection writes (which moves the stamp).
    return m_inTransaction && m_writing && !m_aborted && stamp >= m_writingSince && stamp == changeStamp();
}

void PostgresEngine::dropStatements()
{
    // In a failed transaction the server would refuse the command, so it is not sent. Statements
    // left behind do no harm to later ones, because the numbers in their names go on counting and
    // are not used again.
    if (!m_prepared.isEmpty() && m_conn && PQstatus(m_conn) == CONNECTION_OK && !(m_inTransaction && m_aborted))
        PQclear(exchange("DEALLOCATE ALL"));
    m_prepared.clear();
    m_origins.clear();
    m_knownTables.clear();
    m_tables.clear();
}

bool PostgresEngine::begin(Error &error)
{
    // BEGIN and the request for the lock share one round trip. The wait for another writer is
    // bounded by the lock_timeout of the session; when it runs out this returns an error and not a
    // late lock.
    PGresult *r = simple(QStringLiteral("BEGIN; SELECT ") + kWriterLock, error);
    if (!r) {
        // The transaction began but the lock was not had in time: nothing of it stays.
        if (PQtransactionStatus(m_conn) != PQTRANS_IDLE)
            PQclear(exchange("ROLLBACK"));
        return false;
    }
    PQclear(r);
    // The flags are set only once the lock is held. A failure above therefore met m_inTransaction
    // still false, and failed() logged it without marking a transaction as aborted.
    m_inTransaction = true;
    m_writing = true;
    m_aborted = false;
    m_wrote = false;
    // Rows read before the lock was had may be older than what the books hold now.
    m_writingSince = ++m_stamp;
    return true;
}

bool PostgresEngine::commit(Error &error)
{
    if (m_aborted) {
        // The step that failed says why nothing was saved.
        error = m_abortError.isSet() ? m_abortError
                                     : Error{QStringLiteral("A step of the transaction failed; nothing was saved."), {}, 0,
                                             QStringLiteral("25P02")};
        rollback();
        return false;
    }
    // The server delivers a NOTIFY only when its transaction commits, so a rollback announces
    // nothing. This connection listens as well and gets its own message, which moves its stamp
    // once more.
    const QString sql = m_wrote ? QStringLiteral("NOTIFY %1; COMMIT").arg(QLatin1String(kChannel)) : QStringLiteral("COMMIT");
    PGresult *r = simple(sql, error);
    // COMMIT on a transaction the server holds as failed gives no error: it rolls back and answers
    // with the tag "ROLLBACK". Comparing the tag is what tells a real commit from that.
    const bool committed = r && qstrcmp(PQcmdStatus(r), "COMMIT") == 0;
    PQclear(r);
    if (!committed) {
        if (r)
            error = {QStringLiteral("The server rolled the transaction back; nothing was saved."), sql, 0,
                     QStringLiteral("40000")};
        // If NOTIFY fails the COMMIT behind it is not run, and the server still waits in the
        // broken transaction. It is ended here so that the next begin() starts from an idle
        // connection.
        if (m_conn && PQtransactionStatus(m_conn) != PQTRANS_IDLE)
            PQclear(exchange("ROLLBACK"));
    }
    m_inTransaction = false;
    m_writing = false;
    m_aborted = false;
    m_wrote = false;
    // The stamp moves whether the commit worked or not, because after a rollback the rows read
    // inside the transaction are not what the books hold.
    ++m_stamp;
    return committed;
}

void PostgresEngine::rollback()
{
    // With the connection lost there is nothing to send, as the server undoes an unfinished
    // transaction itself. The flags are cleared in any case, so the engine is ready for a new
    // transaction.
    if (m_conn && PQstatus(m_conn) == CONNECTION_OK && PQtransactionStatus(m_conn) != PQTRANS_IDLE)
        PQclear(exchange("ROLLBACK"));
    m_inTransaction = false;
    m_writing = false;
    m_aborted = false;
    m_wrote = false;
    ++m_stamp;
}

bool PostgresEngine::beginRead(Error &error)
{
    // Under REPEATABLE READ the statements of the transaction see one state of the books, whatever
    // others commit meanwhile. The writer lock is not taken, so a long report does not hold up the
    // desktops that write.
    PGresult *r = simple(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ"), error);
    if (!r)
        return false;
    PQclear(r);
    m_inTransaction = true;
    m_writing = false;
    m_aborted = false;
    m_wrote = false;
    return true;
}

void PostgresEngine::endRead()
{
    Error ignored;
    // A read ends with a plain COMMIT as long as m_wrote is false, so the other desktops are not
    // told of anything. An aborted read goes straight to the rollback, without building an error
    // nobody reads.
    if (m_aborted || !commit(ignored))
        rollback();
}

void PostgresEngine::setBusyTimeout(int ms)
{
    // The value is kept as well as sent, because startSession() needs it again for the new session
    // after a reconnect.
    m_busyTimeoutMs = ms;
    Error ignored;
    execScript(QStringLiteral("SET lock_timeout = %1").arg(lockTimeoutMs(ms)), ignored);
}

QStringList PostgresEngine::tableNames()
{
    QStringList out;
    Error ignored;
    // Views are left out, and so are the engine's own tables by their prefix. The "C" collation
    // sorts by character code, so the order does not depend on the server's locale.
    select(QStringLiteral("SELECT upper(c.relname) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                          "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') "
                          "AND c.relname NOT LIKE 'tallyvane\\_%' ORDER BY upper(c.relname) COLLATE \"C\""),
           {},
           [&](const QVariantList &r) {
               out << r.value(0).toString();
               return true;
           },
           ignored);
    return out;
}

bool PostgresEngine::tableExists(const QString &table)
{
    // A table once seen stays (each cursor asks when it opens: one read per table and
    // connection, not one per cursor); one not seen is asked for again, as another desktop
    // may have made it since.
    if (m_tables.contains(table.toUpper()))
        return true;
    bool found = false;
    Error ignored;
    select(QStringLiteral("SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                          "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') AND c.relname = lower(?)"),
           {table},
           [&](const QVariantList &) {
               found = true;
               return false;
           },
           ignored);
    if (found)
        m_tables.insert(table.toUpper());
    return found;
}

QHash<QString, QSet<QString>> PostgresEngine::columns()
{
    QHash<QString, QSet<QString>> out;
    Error ignored;
    // Numbers below 1 are the system columns, such as ctid. A dropped column keeps its entry in
    // the catalogue, marked as dropped, so both conditions are needed to get the columns a
    // statement can name.
    select(QStringLiteral("SELECT upper(c.relname), upper(a.attname) FROM pg_attribute a JOIN pg_class c ON c.oid = "
                          "a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = current_schema() "
                          "AND c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped"),
           {},
           [&](const QVariantList &r) {
               out[r.value(0).toString()].insert(r.value(1).toString());
               return true;
           },
           ignored);
    return out;
}

bool PostgresEngine::hasColumn(const QString &table, const QString &column)
{
    // A read that fails leaves this false, so the caller gets the same answer as for a missing
    // column.
    bool found = false;
    Error ignored;
    select(QStringLiteral("SELECT 1 FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                          "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = current_schema() "
                          "AND c.relname = lower(?) AND a.attname = lower(?) AND a.attnum > 0 AND NOT a.attisdropped"),
           {table, column},
           [&](const QVariantList &) {
               found = true;
               return false;
           },
           ignored);
    return found;
}

QStringList PostgresEngine::indexNames(const QString &table)
{
    QStringList out;
    Error ignored;
    const auto add = [&](const QVariantList &r) {
        out << r.value(0).toString();
        return true;
    };
    // Names are stored in lower case on the server and given out in upper case, as the program
    // writes them. The index of the primary key is left out of the list.
    const QString sql = QStringLiteral("SELECT upper(i.relname) FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
                                       "JOIN pg_class t ON t.oid = x.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace "
                                       "WHERE n.nspname = current_schema() AND NOT x.indisprimary "
                                       "AND t.relname NOT LIKE 'tallyvane\\_%'");
    if (table.isEmpty())
        select(sql, {}, add, ignored);
    else
        select(sql + QStringLiteral(" AND t.relname = lower(?)"), {table}, add, ignored);
    return out;
}

bool PostgresEngine::readVersion(int &version, Error &error)
{
    version = 0;
    bool ours = false;
    if (!select(QStringLiteral("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                               "WHERE n.nspname = current_schema() AND c.relname = 'tallyvane_books'"),
                {},
                [&](const QVariantList &r) {
                    ours = r.value(0).toLongLong() > 0;
                    return false;
                },
                error))
        return false;
    // Without the table the version is 0 and the call succeeds. The catalogue is asked first
    // because reading from a missing table would be an error, and inside a transaction that would
    // break the transaction.
    if (!ours)
        return true;
    return select(QStringLiteral("SELECT max(version) FROM tallyvane_books"), {},
                  [&](const QVariantList &r) {
                      // max() over an empty table gives one row holding NULL, which reads as 0,
                      // the same as no table.
                      version = r.value(0).toInt();
                      return false;
                  },
                  error);
}

bool PostgresEngine::writeVersion(int version, Error &error)
{
    return underWriterLock(
        [&] {
            // Set by hand, because execScript() does not count as a write; without it commit()
            // would send no notification.
            m_wrote = true;
            return execScript(QStringLiteral("CREATE TABLE IF NOT EXISTS tallyvane_books (version integer NOT NULL); "
                                             "DELETE FROM tallyvane_books; INSERT INTO tallyvane_books VALUES (%1)")
                                  .arg(version),
                              error);
        },
        error);
}

quint64 PostgresEngine::changeStamp()
{
    // PQconsumeInput() takes in what has already arrived and does not wait for more, so asking for
    // the stamp costs no round trip. Each notification moves the stamp by one and is then freed,
    // as libpq hands it over to the caller.
    if (m_conn && PQconsumeInput(m_conn))
        while (PGnotify *n = PQnotifies(m_conn)) {
            ++m_stamp;
            PQfreemem(n);
        }
    return m_stamp;
}

bool PostgresEngine::defineFunction(const QString &name, int argCount, const Database::SqlFunction &,
                                    const ServerFunction &server, Error &error)
{
    // The server cannot call the C++ function, so the parameter that carries it stays unnamed and
    // the SQL expression is used. The arguments are declared by type alone, so the expression has
    // to refer to them as $1, $2 and so on.
    const QString &portableBody = server.expression;
    if (portableBody.isEmpty()) {
        error = {QStringLiteral("The function %1 has no form that the database server can run.").arg(name), {}};
        return false;
    }
    // The server keeps the function with the books; it is written again only when its text
    // changed, under the writer lock so that two desktops do not write it at once.
    const QString lower = name.toLower();
    const QString body = QStringLiteral("SELECT CAST((%1) AS %2)")
                             .arg(portableBody, server.text ? QStringLiteral("text") : QStringLiteral("double precision"));
    // The letter at an argument's place decides its type: T is text, and another letter or none is
    // a number. "TN" with three arguments gives text, double precision, double precision.
    QStringList args;
    for (int i = 0; i < argCount; ++i)
        args << ((i < server.arguments.size() && server.arguments.at(i) == QLatin1Char('T')) ? QStringLiteral("text") : QStringLiteral("double precision"));
    const QString result = server.text ? QStringLiteral("text") : QStringLiteral("double precision");
    // This must match, character for character, what the query below builds from the catalogue. So
    // the types are spelled as the server prints them: "float8" in place of "double precision"
    // would differ each time, and the function would be written again by every new connection.
    const QString signature = body + QLatin1Char(' ') + args.join(QStringLiteral(", ")) + QLatin1Char(' ') + result;
    const auto sameAsStored = [&](bool &same) {
        same = false;
        return select(QStringLiteral("SELECT p.prosrc || ' ' || pg_get_function_arguments(p.oid) || ' ' || "
                                     "pg_get_function_result(p.oid) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                     "WHERE n.nspname = current_schema() AND p.proname = ? AND p.pronargs = ?"),
                      {lower, argCount},
                      [&](const QVariantList &r) {
                          same = same || r.value(0).toString() == signature;
                          return true;
                      },
                      error);
    };
    if (m_functions.value(lower) == signature)
        return true;  // this connection made sure of it already
    bool same = false;
    if (!sameAsStored(same))
        return false;
    if (same) {
        m_functions.insert(lower, signature);
        return true;
    }
    return underWriterLock(
        [&] {
            // Asked a second time now that the lock is held, since another desktop may have
            // written the function between the first look and the lock.
            if (!sameAsStored(same))
                return false;
            if (!same) {
                // An older form goes first (whatever its arguments), so that a call finds one only.
                m_wrote = true;
                // A regprocedure printed as text carries the argument types, so DROP FUNCTION hits
                // exactly the form found. The dollar quotes spare doubling the quotes inside the
                // body, which must not contain $tv$ itself. IMMUTABLE promises the planner that
                // the result depends on the arguments alone, so an expression that reads tables or
                // the clock has no place here.
                if (!execScript(QStringLiteral("DO $tvdrop$ DECLARE f regprocedure; BEGIN FOR f IN SELECT p.oid::regprocedure "
                                               "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = "
                                               "current_schema() AND p.proname = '%1' LOOP EXECUTE 'DROP FUNCTION ' || f; END "
                                               "LOOP; END $tvdrop$; CREATE FUNCTION %1(%2) RETURNS %3 LANGUAGE sql IMMUTABLE "
                                               "AS $tv$%4$tv$")
                                    .arg(lower, args.join(QStringLiteral(", ")), result, body),
                                error))
                    return false;
            }
            m_functions.insert(lower, signature);
            return true;
        },
        error);
}

// The table of the data folder's files (DataFiles.h); SQLite's IFNULL(a, b), TOTAL(x) (a sum
// that is 0.0 over no rows), ROUND(x, n) of a double (half away from zero on the decimal the
// double stands for), and its unary plus on a text or a date (which screens write to keep
// SQLite's planner off an index). The server inlines the plus's function into the statement: its
// body is an expression of the value ("|| ''", "+ 0"), not the value itself, so that the server's
// planner too keeps off the index, as the statement says. Their version is kept in the comment of the first function, so that a
// later program can change them.
static const char *kSqliteFormsVersion = "tallyvane server objects 2";

bool PostgresEngine::ensureServerObjects(Error &error)
{
    bool present = false;
    // One lookup stands for the whole set, because the comment it looks for is written in the same
    // transaction as the other objects. Any change to them needs a new kSqliteFormsVersion, or
    // databases that carry the present comment keep the old forms.
    const QString check = QStringLiteral("SELECT 1 FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                         "WHERE n.nspname = current_schema() AND p.proname = 'ifnull' "
                                         "AND obj_description(p.oid, 'pg_proc') = '%1'")
                              .arg(QLatin1String(kSqliteFormsVersion));
    const auto find = [&] {
        return select(check, {},
                      [&](const QVariantList &) {
                          present = true;
                          return false;
                      },
                      error);
    };
    if (!find())
        return false;
    if (present)
        return true;
    return underWriterLock(
        [&] {
            // Another desktop may have made the objects while this one waited for the lock, so the
            // question is put again.
            if (!find())
                return false;
            if (present)
                return true;
            m_wrote = true;
            // The order follows the dependencies: tallyvane_total() before the aggregate built on
            // it, and each tallyvane_same() before its operator. Aggregate and operators are
            // dropped first so that the script can run over an earlier set. round() goes through
            // numeric, which takes the decimal a double stands for: 1.005 to two places gives
            // 1.01, though the double itself lies a little below 1.005.
            return execScript(QStringLiteral(
                "CREATE TABLE IF NOT EXISTS tallyvane_files (name text COLLATE \"C\" NOT NULL, content bytea NOT NULL, "
                "changed timestamp with time zone NOT NULL DEFAULT now()); "
                "CREATE UNIQUE INDEX IF NOT EXISTS tallyvane_files_name ON tallyvane_files ((lower(name))); "
                "CREATE OR REPLACE FUNCTION ifnull(anycompatible, anycompatible) RETURNS anycompatible "
                "LANGUAGE sql IMMUTABLE AS 'SELECT COALESCE($1, $2)'; "
                "CREATE OR REPLACE FUNCTION round(double precision, integer) RETURNS double precision "
                "LANGUAGE sql IMMUTABLE STRICT AS 'SELECT pg_catalog.round($1::numeric, $2)::double precision'; "
                "CREATE OR REPLACE FUNCTION tallyvane_total(double precision, double precision) "
                "RETURNS double precision LANGUAGE sql IMMUTABLE AS 'SELECT $1 + COALESCE($2, 0)'; "
                "DROP AGGREGATE IF EXISTS total(double precision); "
                "CREATE AGGREGATE total(double precision) (SFUNC = tallyvane_total, STYPE = double precision, "
                "INITCOND = '0'); "
                "CREATE OR REPLACE FUNCTION tallyvane_same(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT "
                "AS $tv$SELECT $1 || ''$tv$; "
                "DROP OPERATOR IF EXISTS + (NONE, text); "
                "CREATE OPERATOR + (RIGHTARG = text, FUNCTION = tallyvane_same); "
                "CREATE OR REPLACE FUNCTION tallyvane_same(date) RETURNS date LANGUAGE sql IMMUTABLE STRICT "
                "AS 'SELECT $1 + 0'; "
                "DROP OPERATOR IF EXISTS + (NONE, date); "
                "CREATE OPERATOR + (RIGHTARG = date, FUNCTION = tallyvane_same); "
                "COMMENT ON FUNCTION ifnull(anycompatible, anycompatible) IS '%1'")
                .arg(QLatin1String(kSqliteFormsVersion)),
                error);
        },
        error);
}

bool PostgresEngine::takeExclusive(Error &error)
{
    // A connection just closed leaves the server a moment later: a few tries within a second.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (attempt > 0)
            QThread::msleep(100);
        // This session already holds the lock shared, and a session's own locks do not stand in
        // its way, so the try fails only while another session holds it.
        PGresult *r = simple(QStringLiteral("SELECT pg_try_advisory_lock(%1, 2)").arg(QLatin1String(kLockClass)), error);
        if (!r)
            return false;
        const bool had = PQgetvalue(r, 0, 0)[0] == 't';
        PQclear(r);
        if (had)
            return true;
    }
    error = {QStringLiteral("The database is in use by another program."), {}};
    return false;
}

void PostgresEngine::releaseExclusive()
{
    Error ignored;
    // This gives back the exclusive hold and leaves the shared one from startSession() in place,
    // so the connection still counts as a user of the books.
    execScript(QStringLiteral("SELECT pg_advisory_unlock(%1, 2)").arg(QLatin1String(kLockClass)), ignored);
}

// PostgreSQL refuses VACUUM inside a transaction block, so no transaction may be open here and the
// script must not get a second statement.
bool PostgresEngine::pack(Error &error) { return execScript(QStringLiteral("VACUUM"), error); }

bool PostgresEngine::renumberAfter(const QString &table, Error &error)
{
    // Sets the table's number sequence behind its highest rowid. With a maximum of 41 the next row
    // gets 42. In an empty table max() is NULL, GREATEST() passes over it and gives 1, and the
    // false third argument of setval() means that 1 has not been used, so the next row gets 1.
    const QString name = dialect().name(table);
    return execScript(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'rowid'), "
                                     "GREATEST((SELECT max(rowid) FROM %1), 1), (SELECT max(rowid) FROM %1) IS NOT NULL)")
                          .arg(name),
                      error);
}

// The plan of a statement as SQLite words it. The planner is asked for the plan it makes for
// any value (a generic plan) with reading whole tables and sorting made as dear as it can make
// them, so that a small test book shows the index a large book uses.
bool PostgresEngine::plan(const QString &sql, QStringList &lines, Error &error)
{
    lines.clear();
    int count = 0;
    const QString text = numberedPlaceholders(sql, &count);
    QStringList nulls;
    // EXECUTE wants a value for each placeholder. NULLs will do, because the forced generic plan
    // is made without looking at them.
    for (int i = 0; i < count; ++i)
        nulls << QStringLiteral("NULL");
    // Switching these off makes them dear, not impossible, so a table without a fitting index
    // still shows as a Seq Scan. That is what lets a test notice a missing index on a book of a
    // few rows.
    if (!execScript(QStringLiteral("SET enable_seqscan = off; SET enable_bitmapscan = off; SET enable_sort = off; "
                                   "SET plan_cache_mode = force_generic_plan"),
                    error))
        return false;
    QStringList raw;
    const bool ok = execScript(QStringLiteral("PREPARE tv_plan AS ") + text, error)
                    && select(QStringLiteral("EXPLAIN EXECUTE tv_plan")
                                  + (count ? QLatin1Char('(') + nulls.join(QStringLiteral(", ")) + QLatin1Char(')') : QString()),
                              {},
                              [&](const QVariantList &r) {
                                  raw << r.value(0).toString();
                                  return true;
                              },
                              error);
    // A transaction in the failed state would refuse these commands. Its rollback also takes back
    // the settings made inside it, so nothing is sent then.
    if (m_conn && PQtransactionStatus(m_conn) != PQTRANS_INERROR)
        PQclear(exchange("RESET enable_seqscan; RESET enable_bitmapscan; RESET enable_sort; "
                               "RESET plan_cache_mode; DEALLOCATE tv_plan"));
    if (!ok)
        return false;
    // Takes a scan line apart. "Index Scan using lqbnktr_bankrecon on lqbnktr b" gives the kind,
    // the index, the table and the alias b. Two blanks stand before the cost, so without an alias
    // the last group stays empty.
    static const QRegularExpression scan(QStringLiteral(
        "(Seq Scan|Index Scan|Index Only Scan|Bitmap Heap Scan|Bitmap Index Scan)(?: Backward)?(?: using (\\S+))? on (\\S+)(?: (\\S+))?"));
    // An index's conditions as SQLite words them: "(COYCODE=? AND TRANDATE>?)".
    static const QRegularExpression condition(QStringLiteral("^\\(*(\\w+)\\)*(?:::[\\w ]+)?\\s*(=|<=|>=|<|>)\\s*"));
    // Place in lines of the last index search still waiting for its condition, or -1. The server
    // prints "Index Cond:" on a line below the scan it belongs to.
    int searchLine = -1;
    for (const QString &line : raw) {
        const QString node = line.trimmed().remove(QRegularExpression(QStringLiteral("^->\\s*")));
        if (node.startsWith(QLatin1String("Index Cond: ")) && searchLine >= 0) {
            QStringList parts;
            // "((coycode = $1) AND (trandate >= $2))" splits into two parts, from which the
            // pattern takes the column and the comparison, giving "(COYCODE=? AND TRANDATE>?)". A
            // part the pattern does not know is left out, and so is one on rowid.
            for (const QString &part : node.mid(12).split(QStringLiteral(" AND "))) {
                const auto c = condition.match(part.trimmed());
                if (c.hasMatch() && c.captured(1).toLower() != QLatin1String("rowid"))
                    // SQLite words a range by its side alone: ">=" as ">", "<=" as "<".
                    parts << c.captured(1).toUpper() + c.captured(2).left(1) + QLatin1Char('?');
            }
            if (!parts.isEmpty())
                lines[searchLine] += QStringLiteral(" (") + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
            searchLine = -1;
            continue;
        }
        // An incremental sort orders only the rows of equal leading keys, as SQLite's sort of
        // the right part of an ORDER BY does.
        static const QRegularExpression sort(QStringLiteral("^(Incremental )?Sort\\s+\\("));
        if (const auto sorted = sort.match(node); sorted.hasMatch())
            lines << (sorted.captured(1).isEmpty() ? QStringLiteral("USE TEMP B-TREE FOR ORDER BY")
                                                   : QStringLiteral("USE TEMP B-TREE FOR RIGHT PART OF ORDER BY"));
        const auto m = scan.match(node);
        if (!m.hasMatch())
            continue;
        const QString table = m.captured(3).toUpper();
        const QString alias = m.captured(4).startsWith(QLatin1Char('(')) ? QString() : m.captured(4).toUpper();
        // SQLite names a table read under an alias by the alias alone.
        const QString named = alias.isEmpty() ? table : alias;
        // _pkey is the ending the server gives the index of a primary key by default, and it is
        // worded as SQLite's search by rowid. A bitmap scan has no "using" part, so its second
        // group is empty and it adds no line.
        const QString kind = m.captured(1);
        if (kind == QLatin1String("Seq Scan"))
            lines << QStringLiteral("SCAN ") + named;
        else if (m.captured(2).endsWith(QLatin1String("_pkey")))
            lines << QStringLiteral("SEARCH ") + named + QStringLiteral(" USING INTEGER PRIMARY KEY (rowid=?)");
        else if (!m.captured(2).isEmpty()) {
            lines << QStringLiteral("SEARCH ") + named
                         + (kind == QLatin1String("Index Only Scan") ? QStringLiteral(" USING COVERING INDEX ")
                                                                     : QStringLiteral(" USING INDEX "))
                         + m.captured(2).toUpper();
            searchLine = int(lines.size()) - 1;
        }
    }
    return true;
}

const FieldDef *PostgresEngine::originOf(PGresult *result, int column)
{
    const Oid table = PQftable(result, column);
    const int attnum = PQftablecol(result, column);
    // A computed column, such as a sum, comes from no table and so has no field behind it.
    if (table == InvalidOid || attnum <= 0 || !m_schema)
        return nullptr;
    // The table's oid takes the bits above the lowest 16 and the column number those 16, which is
    // enough because the server keeps that number in two bytes. Table 5, column 3 gives 5 * 65536
    // + 3 = 327683.
    const quint64 key = (quint64(table) << 16) | quint64(attnum);
    auto it = m_origins.constFind(key);
    // The stored pointer may be null: a column of a known table that the schema does not list is
    // remembered as such.
    if (it != m_origins.constEnd())
        return it.value();
    if (m_knownTables.contains(table))
        return nullptr;
    // Noted before the read, so that a table the schema does not know, or a read that fails, is
    // not asked about again for each column of each result.
    m_knownTables.insert(table, true);
    // One read of the catalogue per table and connection.
    Error ignored;
    const QString sql = QStringLiteral("SELECT upper(c.relname), a.attnum, upper(a.attname) FROM pg_class c "
                                       "JOIN pg_attribute a ON a.attrelid = c.oid WHERE c.oid = %1 AND a.attnum > 0 "
                                       "AND NOT a.attisdropped")
                            .arg(table);
    PGresult *r = simple(sql, ignored);
    if (!r)
        return nullptr;
    for (int i = 0; i < PQntuples(r); ++i) {
        const TableDef *t = m_schema->find(QString::fromUtf8(PQgetvalue(r, i, 0)));
        // All rows of this answer describe the same table, so the first one settles that the
        // schema does not have it.
        if (!t)
            break;
        const int f = t->indexOf(QString::fromUtf8(PQgetvalue(r, i, 2)));
        m_origins.insert((quint64(table) << 16) | QByteArray(PQgetvalue(r, i, 1)).toULongLong(),
                         f >= 0 ? &t->fields()[f] : nullptr);
    }
    PQclear(r);
    return m_origins.value(key, nullptr);
}

namespace {

bool isPlainName(QStringView name)
{
    if (name.isEmpty())
        return false;
    // Letters outside ASCII make a name not plain, so numberedPlaceholders() leaves its case as
    // written.
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')) || c.unicode() > 127)
            return false;
    return true;
}

// Whether the text before position `at` ends with the word COLLATE (spaces between).
bool followsCollate(const QString &sql, qsizetype at)
{
    qsizetype i = at;
    while (i > 0 && sql.at(i - 1).isSpace())
        --i;
    static const QLatin1String kCollate("COLLATE");
    const qsizetype start = i - kCollate.size();
    if (start < 0 || QStringView(sql).mid(start, kCollate.size()).compare(kCollate, Qt::CaseInsensitive) != 0)
        return false;
    // The character before must not belong to a word, so a name like MYCOLLATE does not count. The
    // test matters because collation names keep their case: COLLATE "C" turned into "c" would name
    // another collation.
    return start == 0 || !(sql.at(start - 1).isLetterOrNumber() || sql.at(start - 1) == QLatin1Char('_'));
}

}  // namespace

QString numberedPlaceholders(const QString &sql, int *count)
{
    // One pass that skips over quoted text and comments, so a question mark inside them is not
    // taken for a value. SELECT "NAME" FROM T WHERE A = ? AND B = '?' becomes SELECT "name" FROM T
    // WHERE A = $1 AND B = '?'.
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    const qsizetype len = sql.size();
    for (qsizetype i = 0; i < len; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote needs no case of its own: 'it''s' is read as two quoted pieces side
            // by side, both copied unchanged. A quote that is not closed runs to the end of the
            // text.
            const qsizetype close = sql.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? len : close + 1;
            const QStringView quoted = QStringView(sql).mid(i, end - i);
            if (c == QLatin1Char('"') && close > 0 && isPlainName(quoted.mid(1, quoted.size() - 2))
                && !followsCollate(sql, i))
                out += quoted.toString().toLower();
            else
                out += quoted;
            // The loop adds one more, so this stops on the closing quote and goes on right after
            // it.
            i = end - 1;
        } else if (c == QLatin1Char('-') && i + 1 < len && sql.at(i + 1) == QLatin1Char('-')) {
            // Comments are copied whole because an apostrophe in one would otherwise open a quoted
            // text and hide the placeholders after it. The line break is left for the next turn.
            const qsizetype nl = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype end = nl < 0 ? len : nl;
            out += QStringView(sql).mid(i, end - i);
            i = end - 1;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            out += c;
        }
    }
    if (count)
        *count = n;
    return out;
}

QString positionalPlaceholders(const QString &sql, QStringList &names)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype len = sql.size();
    for (qsizetype i = 0; i < len; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype close = sql.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? len : close + 1;
            out += QStringView(sql).mid(i, end - i);
            i = end - 1;
            continue;
        }
        // The two colons of a cast are both passed over: in "A::text" the first is not followed by
        // a letter, and the second has a colon before it. A colon before a digit is no name
        // either.
        if (c == QLatin1Char(':') && i + 1 < len && (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))
            && (i == 0 || sql.at(i - 1) != QLatin1Char(':'))) {
            qsizetype j = i + 1;
            while (j < len && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
                ++j;
            // A name used twice is listed twice, so names and question marks stay in step: "X =
            // :sCode OR Y = :sCode" gives two question marks and the list sCode, sCode.
            names << sql.mid(i + 1, j - i - 1);
            out += QLatin1Char('?');
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

}  // namespace db::detail
