#include "Desktops.h"

#include "AppDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace tvtest {

db::Database otherDesktop(AppDatabase &app)
{
    return db::Database::open(app.database().dataFolder(), app.database().schema(), false);
}

JustBeforeNextWrite::JustBeforeNextWrite(const db::Database &db, std::function<void()> other)
    : m_db(db), m_other(std::move(other))
{
    // Called as each statement of the connection starts, before it takes any lock.
    m_db.setStatementObserver([this](const QString &sql) {
        if (!m_ran && sql.startsWith(QLatin1String("BEGIN")) && !sql.startsWith(QLatin1String("BEGIN ISOLATION"))) {
            m_ran = true;
            m_other();
        }
    });
}

JustBeforeNextWrite::~JustBeforeNextWrite() { m_db.setStatementObserver({}); }

KilledAtCommit::KilledAtCommit(const db::Database &db, std::function<void()> look) : m_db(db), m_look(std::move(look))
{
    if (m_db.handle())
        sqlite3_commit_hook(m_db.handle(), &KilledAtCommit::onCommit, this);
    else if (m_db.isServer())
        m_db.setStatementObserver([this](const QString &sql) { onServerStatement(sql); });
}

KilledAtCommit::~KilledAtCommit()
{
    if (m_db.handle())
        sqlite3_commit_hook(m_db.handle(), nullptr, nullptr);
    else if (m_db.isServer())
        m_db.setStatementObserver({});
}

// Told of each statement as the engine is about to send it: a write transaction begins with
// "BEGIN" (a read snapshot with "BEGIN ISOLATION ...") and ends with a statement ending in
// "COMMIT". At that commit the connection's server process ends itself, its transaction open.
void KilledAtCommit::onServerStatement(const QString &sql)
{
    if (sql.startsWith(QLatin1String("BEGIN ISOLATION"))) {
        m_writing = false;
    } else if (sql.startsWith(QLatin1String("BEGIN"))) {
        m_writing = true;
    } else if (m_writing && sql.endsWith(QLatin1String("COMMIT"))) {
        m_writing = false;
        if (m_ran)
            return;
        m_ran = true;
        m_look();
        // (This statement comes here too, and matches nothing above.)
        QVariantList row;
        bool found = false;
        m_db.selectRow(QStringLiteral("SELECT pg_terminate_backend(pg_backend_pid())"), {}, row, found);
    }
}

// Called as a transaction is about to commit; not 0 turns the commit into a rollback.
int KilledAtCommit::onCommit(void *self)
{
    auto *kill = static_cast<KilledAtCommit *>(self);
    if (kill->m_ran)
        return 0;
    kill->m_ran = true;
    kill->m_look();
    return 1;
}

QStringList runDesktopsAtOnce(const char *name, int count, const QString &books)
{
    QStringList failures;
    std::vector<std::unique_ptr<QProcess>> desktops;
    for (int d = 1; d <= count; ++d) {
        auto desktop = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TV_TEST_DESKTOP"), QString::fromLatin1(name));
        env.insert(QStringLiteral("TV_TEST_BOOKS"), books);
        env.insert(QStringLiteral("TV_TEST_DESKTOP_NO"), QString::number(d));
        desktop->setProcessEnvironment(env);
        desktop->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        desktop->start(QCoreApplication::applicationFilePath(), {});
        if (!desktop->waitForStarted())
            failures << QStringLiteral("desktop %1 did not start").arg(d);
        desktops.push_back(std::move(desktop));
    }
    // Every desktop says "ready" once it has opened what it needs; then all are let go at once.
    std::vector<QByteArray> said(desktops.size());
    for (size_t i = 0; i < desktops.size(); ++i)
        for (int wait = 0; wait < 600 && !said[i].contains("ready") && desktops[i]->state() == QProcess::Running; ++wait) {
            desktops[i]->waitForReadyRead(100);
            said[i] += desktops[i]->readAllStandardOutput();
        }
    for (auto &desktop : desktops) {
        desktop->write("go\n");
        desktop->waitForBytesWritten(5000);
    }
    for (size_t i = 0; i < desktops.size(); ++i) {
        QProcess &desktop = *desktops[i];
        if (!desktop.waitForFinished(240000)) {
            desktop.kill();
            desktop.waitForFinished(5000);
            failures << QStringLiteral("desktop %1 did not finish").arg(i + 1);
            continue;
        }
        said[i] += desktop.readAllStandardOutput();
        if (desktop.exitStatus() != QProcess::NormalExit || desktop.exitCode() != 0)
            failures << QStringLiteral("desktop %1 ended with %2: %3")
                            .arg(i + 1)
                            .arg(desktop.exitCode())
                            .arg(QString::fromUtf8(said[i]).trimmed());
    }
    return failures;
}

void startTogether()
{
    std::printf("ready\n");
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return;
}

int desktopNumber() { return qEnvironmentVariableIntValue("TV_TEST_DESKTOP_NO"); }

}  // namespace tvtest
