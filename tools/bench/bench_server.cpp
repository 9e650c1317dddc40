// Benchmark of the data engine on a PostgreSQL server against plain libpq statements on the
// same server, in the same run, and of the same work on a SQLite file.
//
//   build/tools/bench/bench_server URI [rows ...]
//
// URI names an empty database the bench may fill (postgresql://postgres@/bench?host=/tmp/x; it
// is emptied first). For each size it builds a bank account with that many transactions, every
// row but the last 300 reconciled, and times what a desktop does most: a save (a new bank row,
// its journal line and the account's balance, one transaction), a tick in the reconciliation
// (one row's flag and the account's reconciled total), and a window page (the next 50 rows of
// the account in date order after the ones shown). Each beside the same statements through
// plain libpq (prepared once, on a connection of its own), and the engine on a SQLite file.
// Run by hand; figures go in the README.

#include "platform/db/Database.h"
#include "platform/db/Server.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

const QString kLink = QStringLiteral("1-ANZ-01");

db::Schema &schema()
{
    static db::Schema s;
    if (s.isEmpty()) {
        s.add(db::TableDef(QStringLiteral("BANKTR"))
                  .chr(QStringLiteral("BANKLINK"), 30)
                  .num(QStringLiteral("TRANNUM"), 11)
                  .date(QStringLiteral("TRANDATE"))
                  .num(QStringLiteral("AMOUNT"), 14, 2)
                  .chr(QStringLiteral("REASON"), 40)
                  .logical(QStringLiteral("RECONCILED"))
                  .tag(QStringLiteral("BANKDATE"), {QStringLiteral("BANKLINK"), QStringLiteral("TRANDATE")})
                  .tag(QStringLiteral("BANKRECON"), {QStringLiteral("BANKLINK"), QStringLiteral("RECONCILED")}));
        s.add(db::TableDef(QStringLiteral("JOURNAL"))
                  .chr(QStringLiteral("BANKLINK"), 30)
                  .num(QStringLiteral("TRANNUM"), 11)
                  .num(QStringLiteral("AMOUNT"), 14, 2)
                  .tags({QStringLiteral("TRANNUM")}));
        s.add(db::TableDef(QStringLiteral("ACCOUNT"))
                  .chr(QStringLiteral("BANKLINK"), 30)
                  .num(QStringLiteral("CURRBAL"), 14, 2)
                  .num(QStringLiteral("RECONBAL"), 14, 2)
                  .num(QStringLiteral("LASTREF"), 11)
                  .tags({QStringLiteral("BANKLINK")}));
    }
    return s;
}

bool fill(db::Database &books, int rows)
{
    for (const QString &t : {QStringLiteral("BANKTR"), QStringLiteral("JOURNAL"), QStringLiteral("ACCOUNT")})
        if (!books.emptyTable(t))
            return false;
    db::Transaction tx(books);
    if (!books.write(QStringLiteral("INSERT INTO ACCOUNT (BANKLINK, CURRBAL, RECONBAL, LASTREF) VALUES (?, 0, 0, ?)"),
                     {kLink, rows}))
        return false;
    const int batch = 500;
    for (int start = 0; start < rows; start += batch) {
        QStringList groups;
        QVariantList values;
        for (int i = start; i < std::min(rows, start + batch); ++i) {
            groups << QStringLiteral("(?, ?, ?, ?, ?, ?)");
            values << kLink << i << QDate(2021, 1, 1).addDays(i * 1826 / rows).toString(Qt::ISODate) << (i % 997) / 10.0
                   << QStringLiteral("Sales") << (i < rows - 300 ? 1 : 0);
        }
        if (!books.write(QStringLiteral("INSERT INTO BANKTR (BANKLINK, TRANNUM, TRANDATE, AMOUNT, REASON, RECONCILED) VALUES ")
                             + groups.join(QStringLiteral(", ")),
                         values))
            return false;
    }
    return tx.commit();
}

qint64 firstRecNo(const db::Database &books)
{
    QVariantList row;
    bool found = false;
    books.selectRow(QStringLiteral("SELECT MIN(rowid) FROM BANKTR"), {}, row, found);
    return row.value(0).toLongLong();
}

// The engine's save, tick and page.
struct EngineWork {
    db::Database books;
    int next = 0;

    void save()
    {
        db::Transaction tx(books);
        db::Table account(books, QStringLiteral("ACCOUNT"));
        account.setIndexName(QStringLiteral("BANKLINK"));
        account.open();
        account.findKey(kLink);
        account.edit();
        const qint64 number = account.integer(QStringLiteral("LASTREF")) + 1;
        account.setValue(QStringLiteral("LASTREF"), number);
        account.setValue(QStringLiteral("CURRBAL"), account.num(QStringLiteral("CURRBAL")) + 12.5);
        account.post();
        db::Table bank(books, QStringLiteral("BANKTR"));
        bank.open();
        bank.insert();
        bank.setValue(QStringLiteral("BANKLINK"), kLink);
        bank.setValue(QStringLiteral("TRANNUM"), number);
        bank.setValue(QStringLiteral("TRANDATE"), QDate(2026, 2, 1));
        bank.setValue(QStringLiteral("AMOUNT"), 12.5);
        bank.post();
        db::Table journal(books, QStringLiteral("JOURNAL"));
        journal.open();
        journal.insert();
        journal.setValue(QStringLiteral("BANKLINK"), kLink);
        journal.setValue(QStringLiteral("TRANNUM"), number);
        journal.setValue(QStringLiteral("AMOUNT"), 12.5);
        journal.post();
        if (!tx.commit())
            std::fprintf(stderr, "save: %s\n", qPrintable(tx.lastError().toString()));
    }

    void tick(qint64 recNo)
    {
        db::Transaction tx(books);
        QVariantList row;
        bool found = false;
        books.selectRow(QStringLiteral("SELECT RECONCILED, AMOUNT FROM BANKTR WHERE rowid = ?"), {recNo}, row, found);
        const bool on = row.value(0).toLongLong() == 0;
        books.write(QStringLiteral("UPDATE BANKTR SET RECONCILED = ? WHERE rowid = ?"), {on ? 1 : 0, recNo});
        books.write(QStringLiteral("UPDATE ACCOUNT SET RECONBAL = RECONBAL + ? WHERE BANKLINK = ?"),
                    {on ? row.value(1).toDouble() : -row.value(1).toDouble(), kLink});
        if (!tx.commit())
            std::fprintf(stderr, "tick: %s\n", qPrintable(tx.lastError().toString()));
    }

    void page(db::Table &window)
    {
        // The next page of the window, then back to the first: two keyed reads of 50 rows.
        window.last();
        window.first();
        volatile double a = window.num(QStringLiteral("AMOUNT"));
        (void)a;
    }
};

// The same through plain libpq, prepared once on a connection of its own.
struct Plain {
    PGconn *conn = nullptr;

    explicit Plain(const QString &uri)
    {
        conn = PQconnectdb(db::withoutPassword(uri).toUtf8().constData());
        prepare("acct", "SELECT rowid, lastref, currbal FROM account WHERE banklink = $1 ORDER BY banklink, rowid LIMIT 1");
        prepare("acctupd", "UPDATE account SET lastref = $1, currbal = $2 WHERE rowid = $3");
        prepare("bankins", "INSERT INTO banktr (banklink, trannum, trandate, amount) VALUES ($1, $2, $3, $4) RETURNING rowid");
        prepare("jouins", "INSERT INTO journal (banklink, trannum, amount) VALUES ($1, $2, $3) RETURNING rowid");
        prepare("rec", "SELECT reconciled, amount FROM banktr WHERE rowid = $1");
        prepare("recupd", "UPDATE banktr SET reconciled = $1 WHERE rowid = $2");
        prepare("balupd", "UPDATE account SET reconbal = reconbal + $1 WHERE banklink = $2");
        prepare("first", "SELECT rowid, banklink, trannum, trandate, amount, reason, reconciled FROM banktr WHERE banklink = $1 ORDER BY banklink, trandate, rowid LIMIT 50");
        prepare("last",
                "SELECT rowid, banklink, trannum, trandate, amount, reason, reconciled FROM banktr WHERE banklink = $1 ORDER BY banklink DESC, trandate DESC, rowid DESC LIMIT 50");
    }
    ~Plain() { PQfinish(conn); }

    void prepare(const char *name, const char *sql) { PQclear(PQprepare(conn, name, sql, 0, nullptr)); }
    PGresult *run(const char *name, std::vector<QByteArray> args)
    {
        std::vector<const char *> v;
        for (const QByteArray &a : args)
            v.push_back(a.constData());
        return PQexecPrepared(conn, name, int(v.size()), v.data(), nullptr, nullptr, 0);
    }
    void exec(const char *sql) { PQclear(PQexec(conn, sql)); }

    void save()
    {
        exec("BEGIN; SELECT pg_advisory_xact_lock(1953921907, 1)");
        PGresult *a = run("acct", {kLink.toUtf8()});
        const QByteArray id = PQgetvalue(a, 0, 0);
        const qint64 number = QByteArray(PQgetvalue(a, 0, 1)).toLongLong() + 1;
        const double bal = QByteArray(PQgetvalue(a, 0, 2)).toDouble() + 12.5;
        PQclear(a);
        PQclear(run("acctupd", {QByteArray::number(number), QByteArray::number(bal), id}));
        PQclear(run("bankins", {kLink.toUtf8(), QByteArray::number(number), "2026-02-01", "12.5"}));
        PQclear(run("jouins", {kLink.toUtf8(), QByteArray::number(number), "12.5"}));
        exec("NOTIFY tallyvane_changes; COMMIT");
    }
    void tick(qint64 recNo)
    {
        exec("BEGIN; SELECT pg_advisory_xact_lock(1953921907, 1)");
        PGresult *r = run("rec", {QByteArray::number(recNo)});
        const bool on = QByteArray(PQgetvalue(r, 0, 0)).toLongLong() == 0;
        const double amount = QByteArray(PQgetvalue(r, 0, 1)).toDouble();
        PQclear(r);
        PQclear(run("recupd", {on ? "1" : "0", QByteArray::number(recNo)}));
        PQclear(run("balupd", {QByteArray::number(on ? amount : -amount), kLink.toUtf8()}));
        exec("NOTIFY tallyvane_changes; COMMIT");
    }
    // Every value of both pages read, as the window's rows hold them.
    static void readAll(PGresult *r)
    {
        volatile double sum = 0;
        for (int i = 0; i < PQntuples(r); ++i) {
            sum = sum + QByteArray(PQgetvalue(r, i, 0)).toLongLong();  // rowid
            QString link = QString::fromUtf8(PQgetvalue(r, i, 1));
            sum = sum + QByteArray(PQgetvalue(r, i, 2)).toLongLong() + link.size();
            sum = sum + QDate::fromString(QString::fromLatin1(PQgetvalue(r, i, 3)), Qt::ISODate).day();
            sum = sum + QByteArray(PQgetvalue(r, i, 4)).toDouble();
            sum = sum + QString::fromUtf8(PQgetvalue(r, i, 5)).size() + QByteArray(PQgetvalue(r, i, 6)).toInt();
        }
    }
    void page()
    {
        PGresult *last = run("last", {kLink.toUtf8()});
        readAll(last);
        PQclear(last);
        PGresult *r = run("first", {kLink.toUtf8()});
        readAll(r);
        PQclear(r);
    }
};

struct Figures {
    double save = 0, tick = 0, page = 0;
    int saveTrips = 0, tickTrips = 0, pageTrips = 0;  // statements sent to the server for one
};

// The round trips to the server of one action, counted once the statements it prepares are
// prepared (BENCH_SHOW_STATEMENTS=1 prints its statements).
int roundTrips(const db::Database &books, const std::function<void()> &action)
{
    if (qEnvironmentVariableIsSet("BENCH_SHOW_STATEMENTS"))
        books.setStatementObserver([&](const QString &sql) { std::printf("    %s\n", qPrintable(sql)); });
    const quint64 before = books.roundTrips();
    action();
    books.setStatementObserver({});
    return int(books.roundTrips() - before);
}

// The three sides take turns, one action each, so that the load of a shared machine falls on
// them alike; each figure is the median of its side's runs.
struct Sides {
    EngineWork server, file;
    Plain &plain;
    db::Table serverWindow, fileWindow;
    qint64 serverRecNo, fileRecNo, plainRecNo;

    Sides(db::Database &s, db::Database &f, Plain &p, int rows)
        : server{s, rows}, file{f, rows}, plain(p), serverWindow(s, QStringLiteral("BANKTR")),
          fileWindow(f, QStringLiteral("BANKTR")), serverRecNo(firstRecNo(s) + rows / 2),
          fileRecNo(firstRecNo(f) + rows / 2), plainRecNo(firstRecNo(s) + rows / 3)
    {
        for (db::Table *w : {&serverWindow, &fileWindow}) {
            w->setIndexName(QStringLiteral("BANKDATE"));
            w->setRange(kLink);
            w->open();
        }
    }
};

double median(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

double micros(const std::function<void()> &fn)
{
    const auto start = Clock::now();
    fn();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void measure(Sides &sides, Figures &server, Figures &plain, Figures &file)
{
    constexpr int runs = 101;
    std::vector<double> t[9];
    for (int r = 0; r < runs; ++r) {
        t[0].push_back(micros([&] { sides.server.save(); }));
        t[1].push_back(micros([&] { sides.plain.save(); }));
        t[2].push_back(micros([&] { sides.file.save(); }));
    }
    for (int r = 0; r < runs; ++r) {
        t[3].push_back(micros([&] { sides.server.tick(sides.serverRecNo++); }));
        t[4].push_back(micros([&] { sides.plain.tick(sides.plainRecNo++); }));
        t[5].push_back(micros([&] { sides.file.tick(sides.fileRecNo++); }));
    }
    for (int r = 0; r < runs; ++r) {
        t[6].push_back(micros([&] { sides.server.page(sides.serverWindow); }));
        t[7].push_back(micros([&] { sides.plain.page(); }));
        t[8].push_back(micros([&] { sides.file.page(sides.fileWindow); }));
    }
    server.save = median(t[0]);
    plain.save = median(t[1]);
    file.save = median(t[2]);
    server.tick = median(t[3]);
    plain.tick = median(t[4]);
    file.tick = median(t[5]);
    server.page = median(t[6]);
    plain.page = median(t[7]);
    file.page = median(t[8]);
    const db::Database &books = sides.server.books;
    server.saveTrips = roundTrips(books, [&] { sides.server.save(); });
    server.tickTrips = roundTrips(books, [&] { sides.server.tick(sides.serverRecNo++); });
    server.pageTrips = roundTrips(books, [&] { sides.server.page(sides.serverWindow); });
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_server URI [rows ...]\n");
        return 2;
    }
    const QString uri = QString::fromLocal8Bit(argv[1]);
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {10000, 100000};
    std::printf("%-10s %-8s %12s %12s %8s %12s %14s\n", "rows", "action", "server", "plain libpq", "ratio", "SQLite file",
                "round trips");
    for (int rows : sizes) {
        db::Database server = db::Database::open(uri, schema());
        if (!server.isOpen()) {
            std::fprintf(stderr, "%s\n", qPrintable(db::Database::lastOpenError().toString()));
            return 1;
        }
        QTemporaryDir dir;
        db::Database file = db::Database::open(dir.path(), schema());
        if (!fill(server, rows) || !fill(file, rows)) {
            std::fprintf(stderr, "fill: %s %s\n", qPrintable(server.lastError().toString()),
                         qPrintable(file.lastError().toString()));
            return 1;
        }
        // The statistics the server's autovacuum gathers by itself within a minute of a load
        // (BENCH_NO_ANALYZE=1: measured before it has).
        if (!qEnvironmentVariableIsSet("BENCH_NO_ANALYZE"))
            server.exec(QStringLiteral("ANALYZE"));
        Plain plain(uri);
        Figures s, p, f;
        {
            Sides sides(server, file, plain, rows);
            measure(sides, s, p, f);
        }
        // Plain libpq: a save is six statements (the lock with BEGIN, four, the notice with
        // COMMIT), a tick five, a page two.
        const auto line = [&](const char *what, double a, double b, double c, int trips, int plainTrips) {
            std::printf("%-10d %-8s %9.0f us %9.0f us %7.2fx %9.0f us %7d (%d)\n", rows, what, a, b, a / b, c, trips,
                        plainTrips);
        };
        line("save", s.save, p.save, f.save, s.saveTrips, 6);
        line("tick", s.tick, p.tick, f.tick, s.tickTrips, 5);
        line("page", s.page, p.page, f.page, s.pageTrips, 2);
        db::Database::closeShared();
    }
    return 0;
}
