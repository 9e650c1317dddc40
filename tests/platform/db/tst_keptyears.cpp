// Kept totals grouped by year: each row counts in the group of its date's year (1 January),
// rows without a date nowhere, and the sums follow inserts, changes that move a row across a
// year's end, deletes and the fill of an older book, on either engine.

#include "ServerBooks.h"
#include "TestMain.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QTest>

using namespace db;

namespace {

TableDef dayRows()
{
    return TableDef(QStringLiteral("DAYROW"))
        .chr(QStringLiteral("LINK"), 10)
        .num(QStringLiteral("AMOUNT"), 14, 2)
        .date(QStringLiteral("DAY"));
}

const Schema &yearSchema()
{
    static Schema *schema = [] {
        auto *s = new Schema;
        s->add(dayRows());
        KeptGroup year{QStringLiteral("YEARSTART"), QStringLiteral("DAY")};
        year.year = true;
        s->add(TableDef(QStringLiteral("YEARTOTAL"))
                   .chr(QStringLiteral("LINK"), 10)
                   .date(QStringLiteral("YEARSTART"))
                   .dbl(QStringLiteral("AMOUNT"))
                   .keeps({QStringLiteral("DAYROW"), {{QStringLiteral("LINK")}, year},
                           {{QStringLiteral("AMOUNT"), QStringLiteral("AMOUNT")}}, {}}));
        return s;
    }();
    return *schema;
}

const Schema &olderSchema()
{
    static Schema *schema = [] {
        auto *s = new Schema;
        s->add(dayRows());
        return s;
    }();
    return *schema;
}

// "LINK YEAR=AMOUNT" of every group that holds an amount.
QStringList years(const Database &db)
{
    Query q(db, QStringLiteral("SELECT LINK, YEARSTART, AMOUNT FROM YEARTOTAL ORDER BY LINK, YEARSTART"));
    if (!q.open())
        return {QStringLiteral("failed: ") + q.lastError().toString()};
    QStringList out;
    for (; !q.eof(); q.next())
        if (qAbs(q.num(QStringLiteral("AMOUNT"))) >= 0.005)
            out << QStringLiteral("%1 %2=%3")
                       .arg(q.str(QStringLiteral("LINK")), q.date(QStringLiteral("YEARSTART")).toString(Qt::ISODate))
                       .arg(q.num(QStringLiteral("AMOUNT")), 0, 'f', 2);
    return out;
}

}  // namespace

class TestKeptYearTotals : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void followEveryWrite()
    {
        tvtest::FreshBooks books;
        Database db = Database::open(books.location(), yearSchema(), false);
        QVERIFY(db.isOpen());
        QVERIFY(db.exec(QStringLiteral("INSERT INTO DAYROW (LINK, AMOUNT, DAY) VALUES "
                                       "('A', 100.10, '2023-01-01'), ('A', 20, '2023-12-31'), ('A', 5, '2024-01-01'), "
                                       "('B', 7, '2024-06-30'), ('B', 12.34, NULL)")));
        QCOMPARE(years(db), (QStringList{"A 2023-01-01=120.10", "A 2024-01-01=5.00", "B 2024-01-01=7.00"}));
        // Moved across a year's end, to another group, changed, deleted.
        QVERIFY(db.exec(QStringLiteral("UPDATE DAYROW SET DAY = '2024-01-02' WHERE AMOUNT = 20")));
        QVERIFY(db.exec(QStringLiteral("UPDATE DAYROW SET LINK = 'B', DAY = '2022-03-04' WHERE AMOUNT = 5")));
        QVERIFY(db.exec(QStringLiteral("UPDATE DAYROW SET AMOUNT = 8, DAY = '2024-07-01' WHERE AMOUNT = 12.34")));
        QVERIFY(db.exec(QStringLiteral("DELETE FROM DAYROW WHERE AMOUNT = 7")));
        QCOMPARE(years(db), (QStringList{"A 2023-01-01=100.10", "A 2024-01-01=20.00", "B 2022-01-01=5.00", "B 2024-01-01=8.00"}));
    }

    // An older book's rows are counted by year when it first opens with the kept years.
    void anOlderBookIsFilled()
    {
        tvtest::FreshBooks books;
        {
            Database older = Database::open(books.location(), olderSchema(), false);
            QVERIFY(older.isOpen());
            QVERIFY(older.exec(QStringLiteral("INSERT INTO DAYROW (LINK, AMOUNT, DAY) VALUES "
                                              "('A', 1, '2021-05-05'), ('A', 2, '2021-12-31'), ('A', 4, '2022-01-01')")));
        }
        Database db = Database::open(books.location(), yearSchema(), false);
        QVERIFY(db.isOpen());
        QCOMPARE(years(db), (QStringList{"A 2021-01-01=3.00", "A 2022-01-01=4.00"}));
    }
};

TV_TEST_CLASS(TestKeptYearTotals)

#include "tst_keptyears.moc"
