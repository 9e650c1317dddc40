#include "RefusedWrites.h"

#include "platform/db/Query.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <utility>

namespace tvtest {

namespace {

const QString kPrefix = QStringLiteral("tv_refuse_");

// One trigger per table and event: tv_refuse_lqbnkact_update_of_currbal.
QString triggerName(const QString &event, const QString &table)
{
    QString words = event.simplified().toLower();
    words.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("_"));
    return kPrefix + table.toLower() + QLatin1Char('_') + words;
}

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

bool run(db::Database &db, const QString &sql)
{
    if (db.exec(sql))
        return true;
    qWarning("refused writes: %s: %s", qPrintable(sql), qPrintable(db.lastError().text));
    return false;
}

// The refusals of one table (every table when empty): trigger name and table.
QList<std::pair<QString, QString>> refusalsOf(db::Database &db, const QString &table)
{
    QString sql = db.isServer() ? QStringLiteral("SELECT t.tgname AS NAME, c.relname AS TBL FROM pg_trigger t "
                                                 "JOIN pg_class c ON c.oid = t.tgrelid WHERE NOT t.tgisinternal")
                                : QStringLiteral("SELECT name AS NAME, tbl_name AS TBL FROM sqlite_master "
                                                 "WHERE type = 'trigger'");
    if (!table.isEmpty())
        sql += db.isServer() ? QStringLiteral(" AND c.relname = :tbl") : QStringLiteral(" AND lower(tbl_name) = :tbl");
    db::Query q(db, sql);
    if (!table.isEmpty())
        q.bind(QStringLiteral("tbl"), table.toLower());
    QList<std::pair<QString, QString>> found;
    if (!q.open())
        return found;
    for (; !q.eof(); q.next())
        if (q.str(QStringLiteral("NAME")).startsWith(kPrefix))
            found.append({q.str(QStringLiteral("NAME")), q.str(QStringLiteral("TBL"))});
    return found;
}

bool drop(db::Database &db, const QString &name, const QString &table)
{
    if (!db.isServer())
        return run(db, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(name));
    return run(db, QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(name, table))
        && run(db, QStringLiteral("DROP FUNCTION IF EXISTS %1()").arg(name));
}

}  // namespace

bool refuseWrites(db::Database &db, const QString &event, const QString &table, const QString &message,
                  const QString &condition)
{
    const QString name = triggerName(event, table);
    if (!drop(db, name, table))
        return false;
    if (!db.isServer()) {
        const QString when = condition.isEmpty() ? QString() : QStringLiteral(" WHEN ") + condition;
        return run(db, QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3%4 BEGIN SELECT RAISE(ABORT, %5); END")
                           .arg(name, event, table, when, quoted(message)));
    }
    // A trigger's WHEN cannot read other rows on the server: the condition is the function's.
    const QString raise =
        QStringLiteral("RAISE EXCEPTION %1;").arg(quoted(QString(message).replace(QLatin1Char('%'), QStringLiteral("%%"))));
    const QString body = condition.isEmpty() ? raise : QStringLiteral("IF %1 THEN %2 END IF;").arg(condition, raise);
    return run(db, QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $body$ BEGIN %2 "
                                  "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $body$")
                       .arg(name, body))
        && run(db, QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                       .arg(name, event, table));
}

bool refuseWrites(db::Database &db, const QString &trigger, const QString &message)
{
    static const QRegularExpression head(
        QStringLiteral("^\\s*BEFORE\\s+(INSERT|UPDATE(?:\\s+OF\\s+\\w+)?|DELETE)\\s+ON\\s+(\\w+)(?:\\s+WHEN\\s+(.+))?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = head.match(trigger);
    if (!m.hasMatch()) {
        qWarning("refused writes: not the head of a trigger: %s", qPrintable(trigger));
        return false;
    }
    return refuseWrites(db, m.captured(1), m.captured(2), message, m.captured(3).trimmed());
}

bool alsoWrite(db::Database &db, const QString &event, const QString &table, const QString &statement)
{
    const QString name = triggerName(event, table) + QStringLiteral("_also");
    if (!drop(db, name, table))
        return false;
    if (!db.isServer())
        return run(db, QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN %4; END").arg(name, event, table, statement));
    return run(db, QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $body$ BEGIN %2; "
                                  "RETURN NULL; END $body$")
                       .arg(name, statement))
        && run(db, QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                       .arg(name, event, table));
}

bool allowWrites(db::Database &db, const QString &table)
{
    bool ok = true;
    for (const auto &[name, onTable] : refusalsOf(db, table))
        ok = drop(db, name, onTable) && ok;
    return ok;
}

}  // namespace tvtest
