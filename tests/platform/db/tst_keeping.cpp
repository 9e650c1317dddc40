// What the engine keeps for the planner and for the screens: kept totals that follow every
// write of their rows (cursor posts, SQL of any writer, changes of group, deletes, rollbacks),
// are filled when an older book first opens and again by an index rebuild; and the planner
// statistics a book gets on opening and closing.

#include "DataFolder.h"
#include "ServerBooks.h"
#include "TestMain.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QMap>
#include <QTest>

#include <cmath>

using namespace db;

namespace {

TableDef bankRows()
{
    return TableDef(QStringLiteral("BANKROW"))
        .chr(QStringLiteral("LINK"), 10)
        .num(QStringLiteral("AMOUNT"), 14, 2)
        .logical(QStringLiteral("TICKED"))
        .date(QStringLiteral("DAY"))
        .tags({QStringLiteral("LINK")});
}

// Bank rows with two kinds of kept totals: each account's ticked amount, and each account's
// months (the amount and the rows that have one).
const Schema &keepingSchema()
{
    static Schema *schema = [] {
        auto *s = new Schema;
        s->add(bankRows());
        s->add(TableDef(QStringLiteral("TICKEDTOTAL"))
                   .chr(QStringLiteral("LINK"), 10)
                   .dbl(QStringLiteral("AMOUNT"))
                   .keeps({QStringLiteral("BANKROW"), {{QStringLiteral("LINK")}},
                           {{QStringLiteral("AMOUNT"), QStringLiteral("AMOUNT")}}, QStringLiteral("TICKED = 1")}));
        s->add(TableDef(QStringLiteral("MONTHTOTAL"))
                   .chr(QStringLiteral("LINK"), 10)
                   .date(QStringLiteral("MONTH"))
                   .dbl(QStringLiteral("AMOUNT"))
                   .dbl(QStringLiteral("ROWS"))
                   .keeps({QStringLiteral("BANKROW"),
                           {{QStringLiteral("LINK")}, {QStringLiteral("MONTH"), QStringLiteral("DAY"), true}},
                           {{QStringLiteral("AMOUNT"), QStringLiteral("AMOUNT")},
                            {QStringLiteral("ROWS"), QStringLiteral("CASE WHEN ROUND(AMOUNT, 2) <> 0 THEN 1 ELSE 0 END")}},
                           {}}));
        return s;
    }();
    return *schema;
}

// The same bank rows, kept by an older program that had no totals.
const Schema &olderSchema()
{
    static Schema *schema = [] {
        auto *s = new Schema;
        s->add(bankRows());
        return s;
    }();
    return *schema;
}

// The totals as kept, and as the rows give them, each "LINK=AMOUNT" or "LINK MONTH=AMOUNT/ROWS"
// for every group that is not empty (in cents: what the screens show).
QString cents(double amount) { return QString::number(amount, 'f', 2); }
bool nonZero(double amount) { return std::abs(amount) >= 0.005; }

QStringList kept(const Database &db)
{
    QStringList out;
    Query ticked(db, QStringLiteral("SELECT LINK, AMOUNT FROM TICKEDTOTAL ORDER BY LINK"));
    if (!ticked.open())
        return {QStringLiteral("failed: ") + ticked.lastError().toString()};
    for (; !ticked.eof(); ticked.next())
        if (nonZero(ticked.num(QStringLiteral("AMOUNT"))))
            out << ticked.str(QStringLiteral("LINK")) + QLatin1Char('=') + cents(ticked.num(QStringLiteral("AMOUNT")));
    Query months(db, QStringLiteral("SELECT LINK, MONTH, AMOUNT, ROWS FROM MONTHTOTAL ORDER BY LINK, MONTH"));
    if (!months.open())
        return {QStringLiteral("failed: ") + months.lastError().toString()};
    for (; !months.eof(); months.next()) {
        const double amount = months.num(QStringLiteral("AMOUNT"));
        const int n = int(std::lround(months.num(QStringLiteral("ROWS"))));
        if (n != 0 || nonZero(amount))
            out << QStringLiteral("%1 %2=%3/%4")
                       .arg(months.str(QStringLiteral("LINK")), months.date(QStringLiteral("MONTH")).toString(Qt::ISODate),
                            cents(amount))
                       .arg(n);
    }
    return out;
}

QStringList summed(const Database &db)
{
    QMap<QString, double> ticked;
    QMap<std::pair<QString, QDate>, std::pair<double, int>> months;
    Query q(db, QStringLiteral("SELECT LINK, AMOUNT, TICKED, DAY FROM BANKROW"));
    if (!q.open())
        return {QStringLiteral("failed: ") + q.lastError().toString()};
    for (; !q.eof(); q.next()) {
        const QString link = q.str(QStringLiteral("LINK"));
        const double amount = q.num(QStringLiteral("AMOUNT"));
        if (q.integer(QStringLiteral("TICKED")) == 1)
            ticked[link] += amount;
        const QDate day = q.date(QStringLiteral("DAY"));
        if (day.isValid()) {
            auto &m = months[{link, QDate(day.year(), day.month(), 1)}];
            m.first += amount;
            m.second += nonZero(amount) ? 1 : 0;
        }
    }
    QStringList out;
    for (auto it = ticked.cbegin(); it != ticked.cend(); ++it)
        if (nonZero(it.value()))
            out << it.key() + QLatin1Char('=') + cents(it.value());
    for (auto it = months.cbegin(); it != months.cend(); ++it)
        if (it.value().second != 0 || nonZero(it.value().first))
            out << QStringLiteral("%1 %2=%3/%4")
                       .arg(it.key().first, it.key().second.toString(Qt::ISODate), cents(it.value().first))
                       .arg(it.value().second);
    return out;
}

void addRow(Table &t, const QString &link, double amount, bool ticked, const QDate &day)
{
    t.insert();
    t.setValue(QStringLiteral("LINK"), link);
    t.setValue(QStringLiteral("AMOUNT"), amount);
    t.setValue(QStringLiteral("TICKED"), ticked ? 1 : 0);
    t.setValue(QStringLiteral("DAY"), day);
    QVERIFY2(t.post(), qPrintable(t.lastError().toString()));
}

int statisticsRows(const Database &db)
{
    if (!db.tableExists(QStringLiteral("sqlite_stat1")))
        return -1;
    QVariantList row;
    bool found = false;
    db.selectRow(QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1"), {}, row, found);
    return row.value(0).toInt();
}

}  // namespace

class TestKeptTotals : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void followEveryWrite()
    {
        tvtest::FreshBooks books;
        Database db = Database::open(books.location(), keepingSchema(), false);
        QVERIFY(db.isOpen());
        Table rows(db, QStringLiteral("BANKROW"));
        QVERIFY(rows.open());
        addRow(rows, QStringLiteral("A"), 100.10, true, QDate(2024, 5, 3));
        addRow(rows, QStringLiteral("A"), -40.05, true, QDate(2024, 5, 31));
        addRow(rows, QStringLiteral("A"), 7.00, false, QDate(2024, 6, 1));
        addRow(rows, QStringLiteral("B"), 0.001, true, QDate(2024, 6, 2));  // no amount to the cent
        addRow(rows, QStringLiteral("B"), 12.34, true, QDate());           // no day: no month
        QCOMPARE(kept(db), (QStringList{"A=60.05", "B=12.34", "A 2024-05-01=60.05/2", "A 2024-06-01=7.00/1"}));
        QCOMPARE(kept(db), summed(db));

        // Any writer's SQL: a tick, a changed amount, a row moved to another account and month,
        // a row deleted.
        QVERIFY(db.exec(QStringLiteral("UPDATE BANKROW SET TICKED = 1 WHERE AMOUNT = 7")));
        QVERIFY(db.exec(QStringLiteral("UPDATE BANKROW SET AMOUNT = -50 WHERE AMOUNT = -40.05")));
        QVERIFY(db.exec(QStringLiteral("UPDATE BANKROW SET LINK = 'B', DAY = '2024-07-09' WHERE AMOUNT = 100.1")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO BANKROW (LINK, AMOUNT, TICKED, DAY) VALUES ('C', 5, 1, '2024-07-10')")));
        QVERIFY(db.exec(QStringLiteral("DELETE FROM BANKROW WHERE AMOUNT = 12.34")));
        QCOMPARE(kept(db), summed(db));
        QCOMPARE(kept(db), (QStringList{"A=-43.00", "B=100.10", "C=5.00", "A 2024-05-01=-50.00/1", "A 2024-06-01=7.00/1",
                                        "B 2024-07-01=100.10/1", "C 2024-07-01=5.00/1"}));

        // A cursor's edit and delete, and a unit that rolls back.
        rows.refresh();
        QVERIFY(rows.locate(QStringLiteral("LINK"), QStringLiteral("C")) && rows.edit());
        rows.setValue(QStringLiteral("AMOUNT"), 6.5);
        QVERIFY(rows.post());
        {
            Transaction tx(db);
            QVERIFY(rows.locate(QStringLiteral("LINK"), QStringLiteral("B")) && rows.remove());
            QVERIFY(db.exec(QStringLiteral("UPDATE BANKROW SET TICKED = 0")));
        }
        QCOMPARE(kept(db), summed(db));
        QCOMPARE(kept(db).first(), QStringLiteral("A=-43.00"));
        QVERIFY(db.emptyTable(QStringLiteral("BANKROW")));
        QCOMPARE(kept(db), QStringList());
    }

    // An older book gets its totals on its first opening; an index rebuild fills them again
    // from the rows; a program that keeps them otherwise makes them again.
    void filledWhenMadeAndRebuilt()
    {
        tvtest::FreshBooks books;
        {
            Database older = Database::open(books.location(), olderSchema(), false);
            Table rows(older, QStringLiteral("BANKROW"));
            QVERIFY(rows.open());
            addRow(rows, QStringLiteral("A"), 10.0, true, QDate(2024, 1, 5));
            addRow(rows, QStringLiteral("A"), 2.5, false, QDate(2024, 2, 5));
            addRow(rows, QStringLiteral("B"), 1.25, true, QDate(2024, 2, 6));
        }
        Database db = Database::open(books.location(), keepingSchema(), false);
        QVERIFY(db.isOpen());
        QCOMPARE(kept(db), (QStringList{"A=10.00", "B=1.25", "A 2024-01-01=10.00/1", "A 2024-02-01=2.50/1",
                                        "B 2024-02-01=1.25/1"}));
        QVERIFY(db.exec(QStringLiteral("UPDATE TICKEDTOTAL SET AMOUNT = 999")));
        // Books that keep them as declared are opened as they are: nothing is made or filled.
        db = Database();
        db = Database::open(books.location(), keepingSchema(), false);
        QCOMPARE(kept(db).first(), QStringLiteral("A=999.00"));
        QVERIFY(db.rebuildTags(QStringLiteral("BANKROW")));
        QCOMPARE(kept(db), summed(db));
        // The keeping table's own rebuild keeps its groups unique: posts still move them.
        QVERIFY(db.rebuildTags(QStringLiteral("TICKEDTOTAL")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO BANKROW (LINK, AMOUNT, TICKED) VALUES ('A', 1, 1)")));
        QCOMPARE(kept(db), summed(db));

        QVERIFY(db.exec(db.isServer() ? QStringLiteral("DROP TRIGGER monthtotal_on_delete ON bankrow")
                                      : QStringLiteral("DROP TRIGGER MONTHTOTAL_ON_DELETE")));
        QVERIFY(db.exec(QStringLiteral("UPDATE MONTHTOTAL SET ROWS = 0")));
        db = Database();
        db = Database::open(books.location(), keepingSchema(), false);
        QVERIFY(db.exec(QStringLiteral("DELETE FROM BANKROW WHERE LINK = 'B'")));
        QCOMPARE(kept(db), summed(db));
    }
};

class TestStatistics : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A blank book is not analysed; a book never analysed is, when it opens; a table used
    // while it has no statistics is analysed when the book closes.
    void gatheredOnOpeningAndClosing()
    {
        if (tvtest::onServer())
            QSKIP("a server analyses its own tables");
        tvtest::DataFolder folder;
        {
            Database db = Database::open(folder.dataFolder(), olderSchema(), false);
            QCOMPARE(statisticsRows(db), -1);
            QVERIFY(db.exec(QStringLiteral("INSERT INTO BANKROW (LINK, AMOUNT) VALUES ('A', 1), ('A', 2), ('B', 3)")));
        }
        {
            Database db = Database::open(folder.dataFolder(), olderSchema(), false);
            QVERIFY(statisticsRows(db) > 0);
            QVERIFY(db.exec(QStringLiteral("DELETE FROM sqlite_stat1")));
            QVERIFY(db.exec(QStringLiteral("ANALYZE sqlite_master")));  // reloads the planner's view
            Query q(db, QStringLiteral("SELECT COUNT(*) AS N FROM BANKROW WHERE LINK = 'A'"));
            QVERIFY(q.open());
            QCOMPARE(q.integer(QStringLiteral("N")), 2);
            QCOMPARE(statisticsRows(db), 0);
        }
        Database db = Database::open(folder.dataFolder(), olderSchema(), false);
        QVERIFY(statisticsRows(db) > 0);
    }

    // Another desktop saving holds the file: the book opens at once, without statistics, and
    // gets them another time.
    void leftForLaterWhileAnotherDesktopWrites()
    {
        if (tvtest::onServer())
            QSKIP("a server analyses its own tables");
        tvtest::DataFolder folder;
        {
            Database db = Database::open(folder.dataFolder(), olderSchema(), false);
            QVERIFY(db.exec(QStringLiteral("INSERT INTO BANKROW (LINK, AMOUNT) VALUES ('A', 1), ('B', 3)")));
        }
        Database writer = Database::open(folder.dataFolder(), olderSchema(), false);
        QVERIFY(writer.exec(QStringLiteral("DROP TABLE IF EXISTS sqlite_stat1")));
        {
            Transaction tx(writer);
            QVERIFY(tx.isActive());
            Database reader = Database::open(folder.dataFolder(), olderSchema(), false);
            QVERIFY(reader.isOpen());
            QCOMPARE(statisticsRows(reader), -1);
        }
        Database later = Database::open(folder.dataFolder(), olderSchema(), false);
        QVERIFY(statisticsRows(later) > 0);
    }
};

TV_TEST_CLASS(TestKeptTotals)
TV_TEST_CLASS(TestStatistics)
#include "tst_keeping.moc"
