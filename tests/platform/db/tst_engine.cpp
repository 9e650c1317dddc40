// The data engine's contract on a small schema of its own: value rules, tags and ranges,
// searches, navigation, edits, queries, schema upkeep, transactions and several connections.
// The same cases run on both engines (TV_TEST_ENGINE=postgresql: books on the test server).

#include "DataFolder.h"
#include "ServerBooks.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "platform/db/Database.h"
#include "platform/db/Locations.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"
#include "platform/db/Snapshot.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace db;

namespace {

// A cash-journal-like table, a header/line pair and a table kept out of blank databases.
const Schema &testSchema()
{
    // Built on first use and never deleted, so every connection gets the same schema object and
    // none can outlive it at program end.
    static Schema *schema = [] {
        auto *s = new Schema;
        // The widths and decimals here decide what the value checks expect: ten characters for
        // ACCTCODE, three for COYCODE, two decimals for AMOUNT. The four single tags and COYACCT
        // make five indexes.
        s->add(TableDef(QStringLiteral("JOURNAL"))
                   .chr(QStringLiteral("ACCTCODE"), 10)
                   .chr(QStringLiteral("COYCODE"), 3)
                   .chr(QStringLiteral("DESC"), 20)
                   .num(QStringLiteral("AMOUNT"), 14, 2)
                   .num(QStringLiteral("TRANNUM"), 11)
                   .dbl(QStringLiteral("RATE"))
                   .integer(QStringLiteral("LINES"))
                   .date(QStringLiteral("TRANDATE"))
                   .logical(QStringLiteral("POSTED"))
                   .memo(QStringLiteral("NOTES"))
                   .tags({QStringLiteral("ACCTCODE"), QStringLiteral("COYCODE"), QStringLiteral("TRANDATE"),
                          QStringLiteral("TRANNUM")})
                   .tag(QStringLiteral("COYACCT"), {QStringLiteral("COYCODE"), QStringLiteral("ACCTCODE")}));
        // HEADER and LINE share the KEY field, which the master link and the transaction cases use
        // to tie them together.
        s->add(TableDef(QStringLiteral("HEADER")).chr(QStringLiteral("KEY"), 10).tags({QStringLiteral("KEY")}));
        s->add(TableDef(QStringLiteral("LINE"))
                   .chr(QStringLiteral("KEY"), 10)
                   .num(QStringLiteral("LINENO"), 3)
                   .tags({QStringLiteral("KEY")}));
        // This table stays absent after opening until a case creates it by name.
        s->add(TableDef(QStringLiteral("FEATURE")).chr(QStringLiteral("CODE"), 5).notInBlankDatabase());
        return s;
    }();
    return *schema;
}

// Shared opening returns the folder's one connection; passing false gives a separate one, which
// the cases use as another desktop.
Database openTest(const QString &folder, bool shared = true) { return Database::open(folder, testSchema(), shared); }

// A case's program folder, and its books: the data folder, or a fresh database on the server.
struct Books {
    // Declared before the connection in every case, so that it is destroyed after it and the books
    // are still there while the connection closes.
    tvtest::DataFolder folder;
    tvtest::FreshBooks server;
    // Initialised from the two members above it, so it has to stay last.
    QString location = tvtest::onServer() ? server.location() : folder.dataFolder();
};

// Goes through a cursor's insert and post, and so leaves the new row current when it falls within
// the cursor's range and filter. Without a date the field is set to a null date.
void addRow(Table &t, const QString &acct, const QString &coy, double amount, const QDate &date = {},
            qint64 tranNum = 0)
{
    t.insert();
    t.setValue(QStringLiteral("ACCTCODE"), acct);
    t.setValue(QStringLiteral("COYCODE"), coy);
    t.setValue(QStringLiteral("AMOUNT"), amount);
    t.setValue(QStringLiteral("TRANDATE"), date);
    t.setValue(QStringLiteral("TRANNUM"), tranNum);
    QVERIFY2(t.post(), qPrintable(t.lastError().toString()));
}

// Walks the cursor itself, so the caller's current row is lost and the cursor ends at eof.
QStringList column(Table &t, const QString &field)
{
    QStringList out;
    for (t.first(); !t.eof(); t.next())
        out << t.str(field);
    return out;
}

// Rows for the paging cases: A0000, A0001, ... in three companies, on dates that repeat (so
// that rows share keys), every seventh without a date.
void addNumberedRows(Database &database, int rows)
{
    // One transaction for all the rows spares a commit for each, and the guard rolls them back if
    // the open fails.
    Transaction tx(database);
    Table t(database, QStringLiteral("JOURNAL"));
    QVERIFY(t.open());
    // The number settles every field. Row 100 is A0100, company 1, dated 11 January, and row 10
    // falls on the same date. Rows 0, 7, 14 and so on have no date.
    for (int i = 0; i < rows; ++i)
        addRow(t, QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0')), QString::number(i % 3), i,
               i % 7 == 0 ? QDate() : QDate(2026, 1, 1).addDays(i * 37 % 90), i);
    QVERIFY(tx.commit());
}

}  // namespace

class TestEngine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundsHalfAwayFromZero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        // Held in binary, 2.675 is slightly less than it looks, so plain scaling could round it
        // down; the contract goes by the decimal as written.
        QTest::newRow("2.675") << 2.675 << 2 << 2.68;
        QTest::newRow("-2.675") << -2.675 << 2 << -2.68;
        QTest::newRow("0.005") << 0.005 << 2 << 0.01;
        // A half goes away from zero on both sides, so the negative result mirrors the positive
        // one.
        QTest::newRow("-0.005") << -0.005 << 2 << -0.01;
        QTest::newRow("1.005") << 1.005 << 2 << 1.01;
        QTest::newRow("0.004") << 0.004 << 2 << 0.0;
        // Rounded once from the full value; rounding first to 0.005 would wrongly lead to 0.01.
        QTest::newRow("0.0049") << 0.0049 << 2 << 0.0;
        QTest::newRow("9.995") << 9.995 << 2 << 10.0;
        QTest::newRow("99.5 whole") << 99.5 << 0 << 100.0;
        QTest::newRow("-0.5 whole") << -0.5 << 0 << -1.0;
        // The binary sum is a little over 0.3, and rounding must give the plain 0.3 back.
        QTest::newRow("0.1+0.2") << (0.1 + 0.2) << 2 << 0.3;
        // Fifteen significant digits are about as many as a double holds, so this tries the
        // rounding near that limit.
        QTest::newRow("big") << 123456789012.345 << 2 << 123456789012.35;
        QTest::newRow("tiny") << 1e-12 << 2 << 0.0;
        QTest::newRow("exact") << 12.5 << 2 << 12.5;
        // The tax content of 115.00 at 15%: 115 divided by 7.6667 is 15.
        QTest::newRow("gst content") << (115.0 / (100.0 / 15.0 + 1.0)) << 2 << 15.0;
    }
    void roundsHalfAwayFromZero()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        // Doubles are compared with a small relative tolerance, except that an expected zero must
        // be met exactly.
        QCOMPARE(roundDecimal(value, decimals), expected);
    }

    void storesValuesByRecordFormat()
    {
        Books books;
        Database database = openTest(books.location);
        QVERIFY2(database.isOpen(), qPrintable(Database::lastOpenError().toString()));
        Table t(database, QStringLiteral("JOURNAL"));
        QVERIFY(t.open());
        t.insert();
        // Eighteen characters go into a field of ten, so two blanks and eight letters are kept.
        t.setValue(QStringLiteral("ACCTCODE"), QStringLiteral("  ABCDEFGHIJKLMNOP"));  // leading blanks count
        // Trailing blanks do not count in a character field, so this reads back as a plain 1.
        t.setValue(QStringLiteral("COYCODE"), QStringLiteral("1   "));
        // The cut at twenty characters drops the x, and the two blanks left at the end then go
        // too, leaving eighteen characters.
        t.setValue(QStringLiteral("DESC"), QStringLiteral("cut here at twenty  x"));
        t.setValue(QStringLiteral("AMOUNT"), 2.675);
        // The field has no decimals, so 41.6 is stored as 42.
        t.setValue(QStringLiteral("TRANNUM"), 41.6);
        t.setValue(QStringLiteral("RATE"), 0.123456789);
        // Text is accepted for a whole-number field and read back as a number.
        t.setValue(QStringLiteral("LINES"), QStringLiteral("7"));
        t.setValue(QStringLiteral("TRANDATE"), QDate(2026, 4, 1));
        t.setValue(QStringLiteral("POSTED"), true);
        // A memo is the exception among the text fields: its trailing blanks are kept.
        t.setValue(QStringLiteral("NOTES"), QStringLiteral("memo keeps   "));
        QVERIFY(t.post());

        // Reads through a query and not through the cursor, so that the checks are on what was
        // stored.
        Query q(database, QStringLiteral("SELECT * FROM JOURNAL"));
        QVERIFY(q.open());
        QCOMPARE(q.str(QStringLiteral("ACCTCODE")), QStringLiteral("  ABCDEFGH"));
        QCOMPARE(q.str(QStringLiteral("COYCODE")), QStringLiteral("1"));
        QCOMPARE(q.str(QStringLiteral("DESC")), QStringLiteral("cut here at twenty"));
        QCOMPARE(q.num(QStringLiteral("AMOUNT")), 2.68);
        QCOMPARE(q.integer(QStringLiteral("TRANNUM")), 42);
        QCOMPARE(q.num(QStringLiteral("RATE")), 0.123456789);
        QCOMPARE(q.integer(QStringLiteral("LINES")), 7);
        QCOMPARE(q.value(QStringLiteral("TRANDATE")).toDate(), QDate(2026, 4, 1));
        QVERIFY(q.flag(QStringLiteral("POSTED")));
        QCOMPARE(q.str(QStringLiteral("NOTES")), QStringLiteral("memo keeps   "));

        // A row written with nothing set reads every field as its type's empty value, and an
        // empty date is stored as NULL.
        t.insert();
        QVERIFY(t.post());
        QCOMPARE(t.value(QStringLiteral("ACCTCODE")), QVariant(QString()));
        QCOMPARE(t.num(QStringLiteral("AMOUNT")), 0.0);
        QVERIFY(t.date(QStringLiteral("TRANDATE")).isNull());
        // DESC is also an SQL keyword, so the statement reaches the field through the table's
        // alias.
        Query nulls(database, QStringLiteral("SELECT COUNT(*) AS N FROM JOURNAL J WHERE J.TRANDATE IS NULL AND J.DESC = ''"));
        QVERIFY(nulls.open());
        QCOMPARE(nulls.integer(QStringLiteral("N")), 1);

        // Whole numbers beyond a double's 15 digits stay exact (16-digit reference numbers).
        t.edit();
        // This is 2 to the power of 53 plus 1, the first whole number a double cannot hold;
        // passing through one would give a value ending in 992.
        t.setValue(QStringLiteral("LINES"), Q_INT64_C(9007199254740993));
        QVERIFY(t.post());
        QCOMPARE(t.integer(QStringLiteral("LINES")), Q_INT64_C(9007199254740993));
        t.edit();
        // The same must hold when a long number arrives as text.
        t.setValue(QStringLiteral("LINES"), QStringLiteral("1234567890123457"));
        QVERIFY(t.post());
        Query big(database, QStringLiteral("SELECT LINES FROM JOURNAL WHERE LINES > 1000"));
        QVERIFY(big.open());
        QCOMPARE(big.value(QStringLiteral("LINES")).toLongLong(), Q_INT64_C(1234567890123457));
    }

    void unknownNamesThrow()
    {
        Books books;
        Database database = openTest(books.location);
        // A name the schema does not know is a mistake in the program, so it throws, where a
        // failing statement returns false.
        QVERIFY_THROWS_EXCEPTION(SchemaError, Table(database, QStringLiteral("NOSUCH")));
        // The old file ending is dropped as well, so this opens JOURNAL.
        Table t(database, QStringLiteral("journal.dbf"));  // names match without regard to case
        QCOMPARE(t.tableName(), QStringLiteral("JOURNAL"));
        QVERIFY(t.open());
        QVERIFY_THROWS_EXCEPTION(SchemaError, t.value(QStringLiteral("AMOUNTX")));
        // DESC is a field of the table but not one of its tags, and only a tag can set the order.
        QVERIFY_THROWS_EXCEPTION(SchemaError, t.setIndexName(QStringLiteral("DESC")));
        // A value can be set only after insert() or edit(); in browse state there is no buffer to
        // write to.
        QVERIFY_THROWS_EXCEPTION(StateError, t.setValue(QStringLiteral("AMOUNT"), 1));
        Query q(database, QStringLiteral("SELECT ACCTCODE FROM Journal"));
        QVERIFY(q.open());
        // AMOUNT exists in the table, but a query offers only the fields it selected.
        QVERIFY_THROWS_EXCEPTION(SchemaError, q.value(QStringLiteral("AMOUNT")));
        Query unbound(database, QStringLiteral("SELECT * FROM JOURNAL WHERE COYCODE = :sCoy"));
        // A parameter without a value throws before the statement is run, so it cannot pass for an
        // empty result.
        QVERIFY_THROWS_EXCEPTION(StateError, unbound.open());
    }

    void ordersByTagAndRange()
    {
        Books books;
        Database database = openTest(books.location);
        Table t(database, QStringLiteral("JOURNAL"));
        QVERIFY(t.open());
        // The rows go in matching neither the account nor the company order, so each check below
        // can tell the orders apart.
        addRow(t, QStringLiteral("400"), QStringLiteral("1"), 10);
        addRow(t, QStringLiteral("200"), QStringLiteral("2"), 20);
        addRow(t, QStringLiteral("300"), QStringLiteral("1"), 30);
        addRow(t, QStringLiteral("100"), QStringLiteral("1"), 40);
        addRow(t, QStringLiteral("300"), QStringLiteral("2"), 50);

        // Without a tag the rows come in the order they were written.
        QCOMPARE(column(t, QStringLiteral("ACCTCODE")), (QStringList{"400", "200", "300", "100", "300"}));
        t.setIndexName(QStringLiteral("ACCTCODE"));
        QCOMPARE(column(t, QStringLiteral("ACCTCODE")), (QStringList{"100", "200", "300", "300", "400"}));

        t.setIndexName(QStringLiteral("COYCODE"));
        // The blanks at the end of the key are ignored. Rows with equal keys keep their record
        // order, here 400, 300, 100.
        t.setRange(QStringLiteral("1  "));
        QCOMPARE(t.recordCount(), 3);
        QCOMPARE(column(t, QStringLiteral("ACCTCODE")), (QStringList{"400", "300", "100"}));

        t.setIndexName(QStringLiteral("COYACCT"));
        // Giving only the first field of a compound tag takes in all of company 2, still sorted by
        // account within it.
        t.setRange(QStringLiteral("2"));
        QCOMPARE(column(t, QStringLiteral("ACCTCODE")), (QStringList{"200", "300"}));

        t.setIndexName(QStringLiteral("ACCTCODE"));
        // Both ends belong to the range, so 200 and the two rows of 300 are all in it.
        t.setRange(QStringLiteral("200"), QStringLiteral("300"));
        QCOMPARE(column(t, QStringLiteral("AMOUNT")), (QStringList{"20", "30", "50"}));
        // An empty start leaves the range open below; accounts 100 and 200 remain.
        t.setRange(QVariant(), QStringLiteral("200"));
        QCOMPARE(t.recordCount(), 2);
        t.cancelRange();
        QCOMPARE(t.recordCount(), 5);

        // A row posted inside the range takes its place in tag order; one outside stays out.
        t.setRange(QStringLiteral("200"), QStringLiteral("300"));
        addRow(t, QStringLiteral("250"), QStringLiteral("1"), 60);
        // Positions count from 0 within the range, so 250 stands just after 200.
        QCOMPARE(t.position(), 1);
        addRow(t, QStringLiteral("999"), QStringLiteral("1"), 70);
        // The post of 999 succeeds, but a walk through the range does not meet the row.
        QCOMPARE(column(t, QStringLiteral("ACCTCODE")), (QStringList{"200", "250", "300", "300"}));

        // Editing the key moves the row; moving it out of the range drops it from the cursor.
        QVERIFY(t.findKey(QStringLiteral("200")));
        QVERIFY(t.edit());
        t.setValue(QStringLiteral("ACCTCODE"), QStringLiteral("299"));
        QVERIFY(t.post());
        QCOMPARE(column(t, QStringLiteral("ACCTCODE")), (QStringList{"250", "299", "300", "300"}));
        QVERIFY(t.findKey(QStringLiteral("250")));
        QVERIFY(t.edit());
        t.setValue(QStringLiteral("ACCTCODE"), QStringLiteral("500"));
        QVERIFY(t.post());
        // With 250 gone to 500, the range holds 299 and the two rows of 300.
        QCOMPARE(t.recordCount(), 3);

        // The filter works on top of the range. Amounts 20, 30 and 50 are in it and only 50
        // passes; the rows of 60 and 70 lie outside the range.
        t.setFilter(QStringLiteral("AMOUNT > ?"), {40});
        QCOMPARE(column(t, QStringLiteral("AMOUNT")), (QStringList{"50"}));
    }

    void findsAndLocates()
    {
        Books books;
        Database database = openTest(books.location);
        Table t(database, QStringLiteral("JOURNAL"));
        QVERIFY(t.open());
        // Upper and lower case are mixed on purpose, as the order and the searches below depend on
        // them.
        addRow(t, QStringLiteral("Bank"), QStringLiteral("1"), 1, QDate(2026, 1, 10));
        addRow(t, QStringLiteral("bankfees"), QStringLiteral("1"), 2, QDate(2026, 2, 10));
        addRow(t, QStringLiteral("Sales"), QStringLiteral("1"), 3, QDate(2026, 3, 10));
        t.setIndexName(QStringLiteral("ACCTCODE"));

        QVERIFY(t.findKey(QStringLiteral("Sales")));
        QCOMPARE(t.num(QStringLiteral("AMOUNT")), 3.0);
        QCOMPARE(t.position(), 1);  // text orders by its bytes: "Bank", "Sales", "bankfees"
        QVERIFY(!t.findKey(QStringLiteral("Sal")));  // exact, not a prefix
        QCOMPARE(t.num(QStringLiteral("AMOUNT")), 3.0);  // stays put
        QVERIFY(!t.findKey(QStringLiteral("sales")));
        // Goes to the first key not below the one given. Lower case sorts after upper case, so
        // that is Sales and not bankfees.
        t.findNearest(QStringLiteral("C"));
        QCOMPARE(t.str(QStringLiteral("ACCTCODE")), QStringLiteral("Sales"));
        // No key is as high as this one, so the cursor ends at eof.
        t.findNearest(QStringLiteral("zzz"));
        QVERIFY(t.eof());

        t.setIndexName(QStringLiteral("TRANDATE"));
        // The search uses the current tag, so the key must be a date once the tag is TRANDATE;
        // next() then follows the date order.
        QVERIFY(t.findKey(QDate(2026, 2, 10)));
        QCOMPARE(t.str(QStringLiteral("ACCTCODE")), QStringLiteral("bankfees"));
        t.next();
        QCOMPARE(t.str(QStringLiteral("ACCTCODE")), QStringLiteral("Sales"));

        // Locating compares case exactly unless told otherwise, and it leaves the tag alone.
        QVERIFY(!t.locate(QStringLiteral("ACCTCODE"), QStringLiteral("sales")));
        QVERIFY(t.locate(QStringLiteral("ACCTCODE"), QStringLiteral("sales"), Locate::CaseInsensitive));
        QCOMPARE(t.num(QStringLiteral("AMOUNT")), 3.0);
        // A beginning is enough here, but case still counts, so this finds Bank and not bankfees.
        QVERIFY(t.locate(QStringLiteral("ACCTCODE"), QStringLiteral("Ban"), Locate::Partial));
        QCOMPARE(t.num(QStringLiteral("AMOUNT")), 1.0);
        QVERIFY(t.locate(QStringLiteral("ACCTCODE"), QStringLiteral("BANKF"), Locate::Partial | Locate::CaseInsensitive));
        QCOMPARE(t.num(QStringLiteral("AMOUNT")), 2.0);
        // AMOUNT has no tag, which locating does not need, and the whole number 3 matches the
        // stored 3.00.
        QVERIFY(t.locate(QStringLiteral("AMOUNT"), 3));
        QCOMPARE(t.str(QStringLiteral("ACCTCODE")), QStringLiteral("Sales"));
        // The quotes are part of the value looked for, so this finds no row where spliced text
        // would have matched them all.
        QVERIFY(!t.locate(QStringLiteral("ACCTCODE"), QStringLiteral("x' OR '1'='1")));
    }

    void navigatesLikeADataSet()
    {
        Books books;
        Database database = openTest(books.location);
        Table t(database, QStringLiteral("JOURNAL"));
        QVERIFY(t.open());
        // An empty cursor is at both ends at once and has position -1; moving or reading does no
        // harm and gives empty values.
        QVERIFY(t.eof() && t.bof() && t.isEmpty());
        QCOMPARE(t.position(), -1);
        t.next();
        QVERIFY(t.eof());
        QCOMPARE(t.str(QStringLiteral("ACCTCODE")), QString());

        addRow(t, QStringLiteral("A"), QStringLiteral("1"), 1);
        addRow(t, QStringLiteral("B"), QStringLiteral("1"), 2);
        t.first();
        QVERIFY(t.bof() && !t.eof());
        t.prior();
        QVERIFY(t.bof());
        QCOMPARE(t.str(QStringLiteral("ACCTCODE")), QStringLiteral("A"));
        t.next();
        // Arriving on the last row does not set eof. Only the next step past it does, which lets a
        // loop handle the last row before it ends.
        QVERIFY(!t.bof() && !t.eof());
        t.next();
        QVERIFY(t.eof());
        QCOMPARE(t.str(QStringLiteral("ACCTCODE")), QStringLiteral("B"));  // stays on the last row
        t.last();
        // Unlike stepping onto the last row, last() sets eof at once.
        QVERIFY(t.eof());
        // The record number belongs to the row and not to its place, so it finds B again after the
        // cursor has moved.
        const qint64 b = t.recNo();
        t.first();
        QVERIFY(t.gotoRecNo(b));
        QCOMPARE(t.str(QStringLiteral("ACCTCODE")), QStringLiteral("B"));
        // Reads a row by its position, counted from 0.
        QCOMPARE(t.valueAt(0, QStringLiteral("ACCTCODE")).toString(), QStringLiteral("A"));

        // Deleting moves to the row that followed; deleting the last moves back.
        t.first();
        QVERIFY(t.remove());
        QCOMPARE(t.str(QStringLiteral("ACCTCODE")), QStringLiteral("B"));
        QVERIFY(t.remove());
        QVERIFY(t.isEmpty() && t.eof() && t.bof());
    }

    // Paging: a walk from either end or from a key found past the first page meets every row
    // of the range once, in tag order, also when another program inserts or deletes rows ahead
    // of the walk between two pages; a row inserted behind the walk is not met.
    void pagesFollowTheKeys_data()
    {
        QTest::addColumn<int>("rows");
        // An empty tag means record order.
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QVariantList>("range");  // none, or {from, to}
        QTest::addColumn<QString>("start");       // "first", "last" or an account to find
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("meanwhile");   // what another connection does after the start
        const QVariantList none;
        QTest::newRow("empty table") << 0 << "ACCTCODE" << none << "first" << true << "";
        QTest::newRow("empty table from the end") << 0 << "ACCTCODE" << none << "last" << false << "";
        QTest::newRow("one page") << 10 << "ACCTCODE" << none << "first" << true << "";
        // A page is 50 rows, as the case on loaded rows below shows, so 120 rows take two full
        // pages and a short one.
        QTest::newRow("three pages forward") << 120 << "ACCTCODE" << none << "first" << true << "";
        QTest::newRow("three pages backward") << 120 << "ACCTCODE" << none << "last" << false << "";
        QTest::newRow("record order") << 120 << "" << none << "first" << true << "";
        QTest::newRow("inserted ahead") << 120 << "ACCTCODE" << none << "first" << true << "insert A9999";
        QTest::newRow("deleted ahead") << 120 << "ACCTCODE" << none << "first" << true << "delete A0110";
        // A0000a sorts between A0000 and A0001, within the first page already read, so a forward
        // walk must not meet it.
        QTest::newRow("inserted among the rows held") << 120 << "ACCTCODE" << none << "first" << true << "insert A0000a";
        // The same row lies ahead of a walk that starts from the end, so here it must be met.
        QTest::newRow("inserted ahead, backward") << 120 << "ACCTCODE" << none << "last" << false << "insert A0000a";
        QTest::newRow("deleted ahead, backward") << 120 << "ACCTCODE" << none << "last" << false << "delete A0003";
        QTest::newRow("key past the page, forward") << 120 << "ACCTCODE" << none << "A0100" << true << "";
        QTest::newRow("key past the page, backward") << 120 << "ACCTCODE" << none << "A0100" << false << "";
        // Many rows share a date and some have none, so a page can end in the middle of equal keys
        // and the next must go on without repeating or skipping.
        QTest::newRow("shared keys and empty dates") << 120 << "TRANDATE" << none << "first" << true << "";
        QTest::newRow("shared keys and empty dates, backward") << 120 << "TRANDATE" << none << "last" << false << "";
        QTest::newRow("empty date found, backward") << 120 << "TRANDATE" << none << "A0014" << false << "";
        // Each end is a list of values, one per field of the compound tag: company 2 from A0010 to
        // A0090.
        QTest::newRow("compound tag in a range")
            << 120 << "COYACCT" << QVariantList{QVariantList{"2", "A0010"}, QVariantList{"2", "A0090"}} << "first"
            << true << "";
        QTest::newRow("compound tag in a range, backward")
            << 120 << "COYACCT" << QVariantList{QVariantList{"2", "A0010"}, QVariantList{"2", "A0090"}} << "last"
            << false << "";
        QTest::newRow("one company of a compound tag")
            << 120 << "COYACCT" << QVariantList{QVariantList{"1"}, QVariantList{"1"}} << "last" << false << "";
        // Enough rows that the cursor has to let go of earlier pages on the way, and the row
        // deleted lies far ahead.
        QTest::newRow("longer than the rows held") << 2600 << "ACCTCODE" << none << "first" << true << "delete A2500";
    }
    void pagesFollowTheKeys()
    {
        QFETCH(int, rows);
        QFETCH(QString, tag);
        QFETCH(QVariantList, range);
        QFETCH(QString, start);
        QFETCH(bool, forward);
        QFETCH(QString, meanwhile);
        Books books;
        Database database = openTest(books.location);
        // The rows are committed before the second connection opens, so both start from the same
        // books.
        addNumberedRows(database, rows);
        Database other = openTest(books.location, false);

        Table t(database, QStringLiteral("JOURNAL"));
        // Tag and range are set before opening, so that the first page is already read in the
        // right order.
        t.setIndexName(tag);
        if (!range.isEmpty())
            t.setRange(range[0], range[1]);
        QVERIFY(t.open());
        if (start == QLatin1String("first"))
            t.first();
        else if (start == QLatin1String("last"))
            t.last();
        else
            QVERIFY(t.locate(QStringLiteral("ACCTCODE"), start));
        // The start is noted before the other connection changes anything, since the position is
        // later compared with the unchanged rows.
        const QString startAcct = t.str(QStringLiteral("ACCTCODE"));
        const int startPosition = t.position();
        QVERIFY(t.loadedCount() <= Table::kPageRows);

        // A row inserted among the rows already read is not met; one beyond them is.
        QString behind;
        if (meanwhile.startsWith(QLatin1String("insert"))) {
            // Skips the word and its blank, seven characters for insert as for delete.
            const QString acct = meanwhile.mid(7);
            QVERIFY(other.exec(QStringLiteral("INSERT INTO JOURNAL (ACCTCODE, COYCODE, TRANNUM) VALUES (:a, '0', 9999)"),
                               {{QStringLiteral("a"), acct}}));
            // The far end of what is held in the direction of the walk: the last row going
            // forward, the first going backward.
            const QString heldEnd =
                t.loadedValue(forward ? t.loadedCount() - 1 : 0, QStringLiteral("ACCTCODE")).toString();
            // A row on the near side of that end falls among rows already read. Forward, A0000a is
            // below A0049, so it is taken out of the expected rows.
            if (forward ? acct < heldEnd : acct > heldEnd)
                behind = acct;
        } else if (meanwhile.startsWith(QLatin1String("delete"))) {
            QVERIFY(other.exec(QStringLiteral("DELETE FROM JOURNAL WHERE ACCTCODE = :a"),
                               {{QStringLiteral("a"), meanwhile.mid(7)}}));
        }

        QStringList walked;
        // Takes the current row before moving. A step past the end sets the flag without changing
        // the row, so the last row is taken once.
        while (!t.isEmpty()) {
            walked << t.str(QStringLiteral("ACCTCODE"));
            QVERIFY(t.loadedCount() <= Table::kMostLoaded);
            if (forward)
                t.next();
            else
                t.prior();
            if (forward ? t.eof() : t.bof())
                break;
        }

        // What SQLite gives for the same range and order, as it is now.
        QStringList conditions;
        if (!range.isEmpty()) {
            // The expected rows come from a plain condition written separately from the cursor's
            // own way of reading a range.
            const QVariantList from = range[0].toList(), to = range[1].toList();
            conditions << QStringLiteral("COYCODE = '%1'").arg(from[0].toString());
            if (from.size() > 1)
                conditions << QStringLiteral("ACCTCODE BETWEEN '%1' AND '%2'").arg(from[1].toString(), to[1].toString());
        }
        // The record number ends every order, so that rows with equal keys have one fixed sequence
        // on both sides of the comparison.
        const QString order = tag == QLatin1String("COYACCT") ? QStringLiteral("COYCODE, ACCTCODE, rowid")
                              : tag.isEmpty()                ? QStringLiteral("rowid")
                                                             : tag + QStringLiteral(", rowid");
        Query all(other, QStringLiteral("SELECT ACCTCODE FROM JOURNAL")
                             + (conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")))
                             + QStringLiteral(" ORDER BY ") + order);
        QVERIFY(all.open());
        QStringList expected;
        for (; !all.eof(); all.next())
            expected << all.str(QStringLiteral("ACCTCODE"));
        // With no row behind the walk this is an empty string and removes nothing, as every
        // account has a name.
        expected.removeAll(behind);
        // A backward walk is the exact reverse, the record order among equal keys included.
        if (!forward)
            std::reverse(expected.begin(), expected.end());
        // Accounts differ from row to row, so the starting account marks the place even where the
        // tag's keys are shared. An empty table starts at 0.
        const int from = startAcct.isEmpty() ? 0 : int(expected.indexOf(startAcct));
        QVERIFY(from >= 0);
        QCOMPARE(walked, expected.mid(from));
        // The position always counts from the front of the range. Backward from A0100 the reversed
        // list has it at 19, and 120 - 1 - 19 gives 100.
        if (meanwhile.isEmpty() && !walked.isEmpty())
            QCOMPARE(startPosition, forward ? from : int(expected.size()) - 1 - from);
    }

    // Routines open a cursor to post one row or change the row a key or a number finds: that
    // costs the statements SQLite needs for it, whatever the table holds, and never a read of
    // the table.
    void postingReadsOnlyWhatItWrites_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("insert into a cursor just opened") << "insert";
        QTest::newRow("insert into a range") << "insert in range";
        QTest::newRow("edit the row a record number finds") << "edit by number";
        QTest::newRow("edit the row a key finds") << "edit by key";
        QTest::newRow("delete the row a key finds") << "delete by key";
        QTest::newRow("read the first row of a range") << "first of range";
    }
    void postingReadsOnlyWhatItWrites()
    {
        QFETCH(QString, action);
        Books books;
        Database database = openTest(books.location);
        // So many rows that any read of the whole table would stand out among the statements.
        addNumberedRows(database, 3000);
        const qint64 recNo = 1500;

        // The log starts after the rows are in, so it holds only what the cursor's action costs.
        tvtest::StatementLog log(database);
        Table t(database, QStringLiteral("JOURNAL"));
        // Set before opening, so that the range is part of the first thing the cursor reads.
        if (action == QLatin1String("insert in range") || action == QLatin1String("first of range")) {
            t.setIndexName(QStringLiteral("COYCODE"));
            t.setRange(QStringLiteral("1"));
        }
        QVERIFY(t.open());
        if (action.startsWith(QLatin1String("insert"))) {
            t.insert();
            t.setValue(QStringLiteral("ACCTCODE"), QStringLiteral("NEW"));
            t.setValue(QStringLiteral("COYCODE"), QStringLiteral("1"));
            QVERIFY(t.post());
            // Reading a field after the post must also come cheaply; any statement it needed would
            // be counted.
            QCOMPARE(t.str(QStringLiteral("ACCTCODE")), QStringLiteral("NEW"));
        } else if (action == QLatin1String("edit by number") || action == QLatin1String("edit by key")) {
            if (action == QLatin1String("edit by number")) {
                QVERIFY(t.gotoRecNo(recNo));
            } else {
                t.setIndexName(QStringLiteral("ACCTCODE"));
                QVERIFY(t.findKey(QStringLiteral("A1499")));
            }
            QVERIFY(t.edit());
            t.setValue(QStringLiteral("DESC"), QStringLiteral("changed"));
            QVERIFY(t.post());
            QCOMPARE(t.str(QStringLiteral("DESC")), QStringLiteral("changed"));
        } else if (action == QLatin1String("delete by key")) {
            t.setIndexName(QStringLiteral("ACCTCODE"));
            QVERIFY(t.findKey(QStringLiteral("A1499")));
            QVERIFY(t.remove());
            QCOMPARE(t.str(QStringLiteral("ACCTCODE")), QStringLiteral("A1500"));  // the row that followed
        } else {
            // Company 1 holds every row whose number leaves 1 when divided by 3, so its first is
            // A0001.
            QCOMPARE(t.str(QStringLiteral("ACCTCODE")), QStringLiteral("A0001"));
        }
        QStringList statements;
        for (const QString &sql : log.take())  // a server's write has a transaction of its own
            if (!sql.startsWith(QLatin1String("BEGIN")) && !sql.contains(QLatin1String("COMMIT")))
                statements << sql;
        // The same small bound holds for all the actions and does not depend on the number of
        // rows.
        QVERIFY2(statements.size() <= 5, qPrintable(statements.join(QLatin1Char('\n'))));
        // Every read must ask for one record number or set a limit. Look-ups in the engine's own
        // catalogue are let off, as they do not read the table.
        for (const QString &sql : statements)
            if (sql.startsWith(QLatin1String("SELECT")) && !sql.contains(QLatin1String("sqlite_master"))
                && !sql.contains(QLatin1String("pg_class")))
                QVERIFY2(sql.contains(QLatin1String("rowid = ?")) || sql.contains(QLatin1String("LIMIT")), qPrintable(sql));
    }

    // What a cursor holds after it writes is what the books hold: a row written inside its range
    // and filter becomes the current row with its stored values, one outside them is not held;
    // an edit starts from the stored row, also when it was read before the transaction began
    // and another desktop changed it since, or when this connection changed it by a statement.
    void writtenRowsAreHeldAsStored()
    {
        Books books;
        Database database = openTest(books.location);
        Database other = openTest(books.location, false);
        QVERIFY(other.isOpen());
        Table t(database, QStringLiteral("JOURNAL"));
        // The range on company 1 and the filter on amounts over 50 together decide which of the
        // rows written below the cursor may hold.
        t.setIndexName(QStringLiteral("COYCODE"));
        t.setRange(QStringLiteral("1"));
        t.setFilter(QStringLiteral("AMOUNT > ?"), {50});
        QVERIFY(t.open());
        {
            Transaction tx(database);
            addRow(t, QStringLiteral("A"), QStringLiteral("1"), 60.004);
            QCOMPARE(t.str(QStringLiteral("ACCTCODE")), QStringLiteral("A"));
            QCOMPARE(t.num(QStringLiteral("AMOUNT")), 60.0);  // as stored: two decimals
            addRow(t, QStringLiteral("B"), QStringLiteral("2"), 70);   // another company
            addRow(t, QStringLiteral("C"), QStringLiteral("1"), 10);   // not past the filter
            QCOMPARE(column(t, QStringLiteral("ACCTCODE")), QStringList{QStringLiteral("A")});
            // The tag is the company, so the key 1 finds row A, the only one of that company past
            // the filter.
            QVERIFY(t.findKey(QStringLiteral("1")));
            QVERIFY(t.edit());
            t.setValue(QStringLiteral("AMOUNT"), 20);  // out of the filter now
            QVERIFY(t.post());
            // The row is still in the table but fails the filter after the post, so the cursor
            // holds nothing.
            QVERIFY(t.isEmpty());
            QVERIFY(tx.commit());
        }
        t.cancelRange();
        t.clearFilter();
        t.setIndexName(QStringLiteral("ACCTCODE"));
        // With range and filter gone, all three rows are there in account order, A with its new
        // amount of 20.
        QCOMPARE(column(t, QStringLiteral("AMOUNT")), (QStringList{QStringLiteral("20"), QStringLiteral("70"), QStringLiteral("10")}));

        // Read before the transaction; another desktop changes it; the edit inside sees that.
        QVERIFY(t.findKey(QStringLiteral("A")));
        // Written by the other connection and committed at once, while the cursor still holds 20.
        QVERIFY(other.exec(QStringLiteral("UPDATE JOURNAL SET AMOUNT = 33 WHERE ACCTCODE = 'A'")));
        {
            Transaction tx(database);
            // Reads the row again inside the transaction, where the writer lock keeps other
            // desktops from changing it until the commit.
            QVERIFY(t.edit());
            QCOMPARE(t.num(QStringLiteral("AMOUNT")), 33.0);
            t.setValue(QStringLiteral("DESC"), QStringLiteral("first"));
            QVERIFY(t.post());
            // Changed by a statement of this connection after the cursor read it.
            QVERIFY(database.exec(QStringLiteral("UPDATE JOURNAL SET AMOUNT = 44 WHERE ACCTCODE = 'A'")));
            QVERIFY(t.edit());
            QCOMPARE(t.num(QStringLiteral("AMOUNT")), 44.0);
            // The edit starts with both changes, the cursor's own text and the statement's amount,
            // so posting loses neither.
            QCOMPARE(t.str(QStringLiteral("DESC")), QStringLiteral("first"));
            t.setValue(QStringLiteral("DESC"), QStringLiteral("second"));
            QVERIFY(t.post());
            QVERIFY(tx.commit());
        }
        QVariantList row;
        bool found = false;
        // Read through the other connection, so this is what was committed and not what the cursor
        // holds.
        QVERIFY(other.selectRow(QStringLiteral("SELECT AMOUNT, \"DESC\" FROM JOURNAL WHERE ACCTCODE = 'A'"), {}, row, found));
        QCOMPARE(row, (QVariantList{44.0, QStringLiteral("second")}));
    }

    // On a server every exchange is a round trip over the network: a cursor's insert and an
    // edit of the row a key finds, each in a transaction, are the begin with the writer lock,
    // the key's read, the write returning the stored row, and the commit with its notice. A
    // statement's first use on the connection adds one (prepared, its value types learnt).
    void savesInAFewRoundTrips()
    {
        if (!tvtest::onServer())
            QSKIP("round trips to a server: the server-engine run (TV_TEST_ENGINE=postgresql)");
        Books books;
        // A connection of its own has prepared nothing yet, which the higher counts for first use
        // depend on.
        Database database = openTest(books.location, false);
        // Builds a new cursor each time, as a routine would, and opening it must not cost a read
        // of the range.
        const auto insert = [&](const QString &acct) {
            Transaction tx(database);
            Table t(database, QStringLiteral("JOURNAL"));
            t.setIndexName(QStringLiteral("COYCODE"));
            t.setRange(QStringLiteral("1"));
            QVERIFY(t.open());
            addRow(t, acct, QStringLiteral("1"), 12.5);
            QCOMPARE(t.str(QStringLiteral("ACCTCODE")), acct);
            QVERIFY(tx.commit());
        };
        // The new amount is worked out from the one edit() gives, so the value read has to be the
        // stored one.
        const auto edit = [&](const QString &acct, double amount) {
            Transaction tx(database);
            Table t(database, QStringLiteral("JOURNAL"));
            t.setIndexName(QStringLiteral("ACCTCODE"));
            QVERIFY(t.open());
            QVERIFY(t.findKey(acct));
            QVERIFY(t.edit());
            t.setValue(QStringLiteral("AMOUNT"), t.num(QStringLiteral("AMOUNT")) + amount);
            QVERIFY(t.post());
            QCOMPARE(t.num(QStringLiteral("AMOUNT")), 12.5 + amount);
            QVERIFY(tx.commit());
        };
        // Gives the difference of the connection's running count, so that opening the books is
        // left out.
        const auto tripsOf = [&](const std::function<void()> &work) {
            const quint64 before = database.roundTrips();
            work();
            return int(database.roundTrips() - before);
        };
        // The first: the table's look-up and the insert, each prepared first.
        QCOMPARE(tripsOf([&] { insert(QStringLiteral("A")); }), 6);
        // What remains is the begin, the insert returning its row, and the commit; the table is
        // not looked up again.
        QCOMPARE(tripsOf([&] { insert(QStringLiteral("B")); }), 3);
        QCOMPARE(tripsOf([&] { edit(QStringLiteral("A"), 1); }), 6);  // the key's read and the update prepared
        // One more than an insert, for the read of the key: begin, read, update, commit.
        QCOMPARE(tripsOf([&] { edit(QStringLiteral("B"), 2); }), 4);
    }

    // A list sees the page it holds: extending either end tells how many rows came, the current
    // row keeps its place, and the rows held never grow past their bound.
    void loadedRowsGrowAtTheirEnds()
    {
        Books books;
        Database database = openTest(books.location);
        addNumberedRows(database, 1200);
        Table t(database, QStringLiteral("JOURNAL"));
        t.setIndexName(QStringLiteral("ACCTCODE"));
        QVERIFY(t.open());
        // Attached after opening, so the first signal caught is that of the first page added.
        QSignalSpy loaded(&t, &Table::rowsLoaded);
        QSignalSpy unloaded(&t, &Table::rowsUnloaded);
        t.last();
        // Going to the end reads the last page alone, A1150 to A1199, without the rows between.
        QCOMPARE(t.loadedCount(), Table::kPageRows);
        QVERIFY(t.loadedToEnd() && !t.loadedFromStart());
        QCOMPARE(t.loadedIndex(), Table::kPageRows - 1);
        QCOMPARE(t.loadMore(Table::Direction::Forward), 0);  // nothing after the last row
        QCOMPARE(t.loadMore(Table::Direction::Backward), Table::kPageRows);
        // The signal gives how many rows came and where they were put, here 50 at the front.
        QCOMPARE(loaded.takeFirst(), (QVariantList{Table::kPageRows, 0}));
        // The rows put in front push the current one from index 49 to 99, while it remains A1199.
        QCOMPARE(t.loadedIndex(), 2 * Table::kPageRows - 1);
        QCOMPARE(t.str(QStringLiteral("ACCTCODE")), QStringLiteral("A1199"));
        QCOMPARE(t.loadedValue(0, QStringLiteral("ACCTCODE")).toString(), QStringLiteral("A1100"));
        // Moving up through the rows, as a list's user does at its top.
        while (t.loadMore(Table::Direction::Backward) > 0) {
            // Keeps the current row at the end that grows, so that the rows let go are those at
            // the far end.
            QVERIFY(t.moveToLoaded(0));
            QVERIFY(t.loadedCount() <= Table::kMostLoaded);
        }
        // The walk covers 1200 rows under a fixed bound, so pages must have been dropped at the
        // end.
        QVERIFY(!unloaded.isEmpty());  // the far end was let go
        QVERIFY(t.loadedFromStart());
        QVERIFY(!t.loadedToEnd());
        QCOMPARE(t.str(QStringLiteral("ACCTCODE")), QStringLiteral("A0000"));
        QVERIFY(!t.hasRowBefore() && t.hasRowAfter());
        t.last();  // one read: the last page
        QCOMPARE(t.str(QStringLiteral("ACCTCODE")), QStringLiteral("A1199"));
        QVERIFY(t.hasRowBefore() && !t.hasRowAfter());
        t.first();
        // Reads a row far outside the page held; the next check shows that the current row has not
        // moved.
        QCOMPARE(t.valueAt(1150, QStringLiteral("ACCTCODE")).toString(), QStringLiteral("A1150"));  // a report's read
        QCOMPARE(t.str(QStringLiteral("ACCTCODE")), QStringLiteral("A0000"));
    }

    void editsPostAndCancel()
    {
        Books books;
        Database database = openTest(books.location);
        Table t(database, QStringLiteral("JOURNAL"));
        QVERIFY(t.open());
        QSignalSpy states(&t, &Table::stateChanged);
        addRow(t, QStringLiteral("A"), QStringLiteral("1"), 10);
        // One change into insert and one back to browse at the least.
        QVERIFY(states.count() >= 2);

        QVERIFY(t.edit());
        QCOMPARE(t.state(), Table::State::Edit);
        t.setValue(QStringLiteral("AMOUNT"), 99.999);
        QCOMPARE(t.num(QStringLiteral("AMOUNT")), 100.0);  // the buffer reads as it will be stored
        t.cancel();
        QCOMPARE(t.state(), Table::State::Browse);
        QCOMPARE(t.num(QStringLiteral("AMOUNT")), 10.0);

        t.insert();
        t.setValue(QStringLiteral("ACCTCODE"), QStringLiteral("B"));
        t.cancel();
        // A cancelled insert never reached the table, so the count is still the one row.
        QCOMPARE(t.recordCount(), 1);

        // Moving while editing posts the edit first, as a data set does.
        addRow(t, QStringLiteral("B"), QStringLiteral("1"), 20);
        t.first();
        QVERIFY(t.edit());
        t.setValue(QStringLiteral("DESC"), QStringLiteral("changed"));
        // No post() is called here; the move stores the edit, and the query below reads it back
        // from the table.
        t.next();
        QCOMPARE(t.state(), Table::State::Browse);
        Query q(database, QStringLiteral("SELECT J.DESC FROM JOURNAL J WHERE J.ACCTCODE = :a"));
        q.bind(QStringLiteral("a"), QStringLiteral("A"));
        QVERIFY(q.open());
        QCOMPARE(q.str(QStringLiteral("DESC")), QStringLiteral("changed"));

        // Another writer's change is seen by edit(), which starts from the stored row.
        t.first();
        QVERIFY(database.exec(QStringLiteral("UPDATE JOURNAL SET AMOUNT = 77 WHERE ACCTCODE = 'A'")));
        QVERIFY(t.edit());
        // The cursor had read 10, so 77 shows that edit() read the row again.
        QCOMPARE(t.num(QStringLiteral("AMOUNT")), 77.0);
        t.cancel();
    }

    void queriesBindAndWriteBack()
    {
        Books books;
        Database database = openTest(books.location);
        Table t(database, QStringLiteral("JOURNAL"));
        QVERIFY(t.open());
        addRow(t, QStringLiteral("100"), QStringLiteral("1"), 10.10, QDate(2026, 1, 1));
        addRow(t, QStringLiteral("100"), QStringLiteral("1"), 20.20, QDate(2026, 2, 1));
        addRow(t, QStringLiteral("200"), QStringLiteral("1"), 30.30, QDate(2026, 3, 1));
        addRow(t, QStringLiteral("100"), QStringLiteral("2"), 40.40, QDate(2026, 4, 1));

        // The company parameter stands in the statement twice and is bound once.
        Query sum(database, QStringLiteral("SELECT ACCTCODE, SUM(AMOUNT) AS TOTAL FROM JOURNAL "
                                           "WHERE COYCODE = :sCoy AND TRANDATE >= :dFrom AND (:sCoy <> '') "
                                           "GROUP BY ACCTCODE ORDER BY ACCTCODE"));
        // A parameter's name may be given with or without its colon, and the trailing blank in the
        // value does not keep it from matching.
        sum.bind(QStringLiteral(":sCoy"), QStringLiteral("1 "));
        sum.bind(QStringLiteral("dFrom"), QDate(2026, 1, 15));
        QVERIFY2(sum.open(), qPrintable(sum.lastError().toString()));
        // Company 1 from 15 January leaves 20.20 for account 100 and 30.30 for account 200; the
        // row of 10.10 is too early.
        QCOMPARE(sum.recordCount(), 2);
        QCOMPARE(sum.num(QStringLiteral("TOTAL")), 20.2);
        sum.next();
        QCOMPARE(sum.str(QStringLiteral("ACCTCODE")), QStringLiteral("200"));
        QCOMPARE(sum.num(QStringLiteral("total")), 30.3);

        // Re-run with a new value; text that looks like SQL is only ever a value.
        sum.bind(QStringLiteral("sCoy"), QStringLiteral("1' OR '1'='1"));
        // The date bound before still holds, so only the changed parameter has to be bound again.
        QVERIFY(sum.open());
        QVERIFY(sum.isEmpty());

        Query live(database, QStringLiteral("SELECT J.ACCTCODE, J.AMOUNT, J.TRANDATE FROM JOURNAL J "
                                            "WHERE J.ACCTCODE = :a ORDER BY J.TRANDATE"));
        // Names the table, and its alias in the statement, that edits to the query's rows are
        // written to.
        live.setLive(QStringLiteral("JOURNAL"), QStringLiteral("J"));
        live.bind(QStringLiteral("a"), QStringLiteral("100"));
        QVERIFY2(live.open(), qPrintable(live.lastError().toString()));
        QCOMPARE(live.fieldNames(), (QStringList{"ACCTCODE", "AMOUNT", "TRANDATE"}));
        // A field taken straight from the table keeps its type, so the date comes back as a date
        // and not as text.
        QCOMPARE(live.value(QStringLiteral("TRANDATE")), QVariant(QDate(2026, 1, 1)));
        QVERIFY(live.edit());
        live.setValue(QStringLiteral("AMOUNT"), 11.115);
        // The live table's other fields can be written too, although the query does not read them.
        live.setValue(QStringLiteral("DESC"), QStringLiteral("a field not selected"));
        QVERIFY(live.post());
        // Rounded to the field's two decimals: 11.115 becomes 11.12.
        QCOMPARE(live.num(QStringLiteral("AMOUNT")), 11.12);
        live.next();
        QVERIFY(live.remove());
        // Account 100 had three rows, and the one of February has been removed.
        QCOMPARE(live.recordCount(), 2);

        Query check(database, QStringLiteral("SELECT J.DESC, J.AMOUNT FROM JOURNAL J WHERE J.TRANDATE = :d"));
        check.bind(QStringLiteral("d"), QDate(2026, 1, 1));
        QVERIFY(check.open());
        QCOMPARE(check.num(QStringLiteral("AMOUNT")), 11.12);
        QCOMPARE(check.str(QStringLiteral("DESC")), QStringLiteral("a field not selected"));
        check.bind(QStringLiteral("d"), QDate(2026, 2, 1));
        QVERIFY(check.open());
        QVERIFY(check.isEmpty());

        Query update(database, QStringLiteral("UPDATE JOURNAL SET POSTED = 1 WHERE COYCODE = :c"));
        update.bind(QStringLiteral("c"), QStringLiteral("1"));
        QVERIFY(update.exec());
        // Of company 1's three rows one was deleted above, so two are changed.
        QCOMPARE(update.rowsAffected(), 2);

        Query bad(database, QStringLiteral("SELECT NOSUCH FROM JOURNAL"));
        // A statement the engine refuses returns false and leaves the message and the statement
        // itself in lastError().
        QVERIFY(!bad.open());
        QVERIFY(bad.lastError().text.contains(QStringLiteral("NOSUCH"), Qt::CaseInsensitive));
        QCOMPARE(bad.lastError().sql, QStringLiteral("SELECT NOSUCH FROM JOURNAL"));
    }

    // A long list read by pages: the rows are counted once, any position is read by its page,
    // the values keep their record format, and a row's place is a count.
    void pagedListReadsOnlyThePagesShown()
    {
        Books books;
        Database database = openTest(books.location);
        {
            Transaction tx(database);
            Table t(database, QStringLiteral("JOURNAL"));
            QVERIFY(t.open());
            for (int i = 0; i < 250; ++i)
                addRow(t, QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("1"), i + 0.5,
                       QDate(2026, 1, 1).addDays(i));
            // A row of another company, which neither the count nor any page may take in.
            addRow(t, QStringLiteral("A999"), QStringLiteral("2"), 1.0);
            QVERIFY(tx.commit());
        }
        PagedQuery list(database);
        // Fields, source with its condition, and order are given as three separate parts, so the
        // list can also count without reading rows.
        list.setSql(QStringLiteral("J.ACCTCODE, J.AMOUNT, J.TRANDATE"), QStringLiteral("JOURNAL J WHERE J.COYCODE = :sCoy"),
                    QStringLiteral("J.ACCTCODE DESC"));
        list.bind(QStringLiteral("sCoy"), QStringLiteral("1"));
        QSignalSpy scrolled(&list, &PagedQuery::afterScroll);
        QVERIFY2(list.open(), qPrintable(list.lastError().toString()));
        QCOMPARE(list.recordCount(), 250);
        QCOMPARE(list.position(), 0);
        QVERIFY(list.bof());
        QCOMPARE(list.str(QStringLiteral("ACCTCODE")), QStringLiteral("A249"));
        // Jumps forward and back and touches the first and last positions. The order is
        // descending, so position 100 holds A149.
        for (const int pos : {99, 100, 249, 0, 150})
            QCOMPARE(list.valueAt(pos, QStringLiteral("ACCTCODE")).toString(),
                     QStringLiteral("A%1").arg(249 - pos, 3, 10, QLatin1Char('0')));
        QCOMPARE(list.valueAt(100, QStringLiteral("AMOUNT")), QVariant(149.5));
        QCOMPARE(list.valueAt(100, QStringLiteral("TRANDATE")), QVariant(QDate(2026, 1, 1).addDays(149)));
        // One past the last position gives an invalid value and not an error.
        QVERIFY(!list.valueAt(250, QStringLiteral("ACCTCODE")).isValid());
        QVERIFY(list.hasField(QStringLiteral("amount")));

        // A row's place: the rows before it in the order.
        const int place = list.countWhere(QStringLiteral("J.ACCTCODE > :sKey"), {{QStringLiteral("sKey"), "A042"}});
        // The extra condition is added to the list's own. A043 to A249 are 207 rows, which makes
        // 207 the place of A042; A999 is another company's.
        QCOMPARE(place, 207);
        QVERIFY(list.moveTo(place));
        QCOMPARE(list.str(QStringLiteral("ACCTCODE")), QStringLiteral("A042"));
        QVERIFY(!list.moveTo(250));
        list.last();
        QVERIFY(list.eof());
        QCOMPARE(list.str(QStringLiteral("ACCTCODE")), QStringLiteral("A000"));
        list.next();
        // A step past the end leaves the position on the last row.
        QCOMPARE(list.position(), 249);
        QVERIFY(scrolled.count() >= 3);

        // Another writer's row shows after a refresh, which keeps the place.
        Table t(database, QStringLiteral("JOURNAL"));
        QVERIFY(t.open());
        addRow(t, QStringLiteral("A500"), QStringLiteral("1"), 2.0);
        QVERIFY(list.refresh());
        QCOMPARE(list.recordCount(), 251);
        // The place kept is the position and not the row: A500 now comes first, so position 249
        // holds A001 where it held A000.
        QCOMPARE(list.position(), 249);
        QCOMPARE(list.valueAt(0, QStringLiteral("ACCTCODE")).toString(), QStringLiteral("A500"));

        list.setSql(QStringLiteral("J.ACCTCODE"), QStringLiteral("JOURNAL J WHERE J.COYCODE = :sCoy"),
                    QStringLiteral("J.ACCTCODE"));
        // A new statement gets its values bound again. No row matches, so the list is at both ends
        // with position -1.
        list.bind(QStringLiteral("sCoy"), QStringLiteral("9"));
        QVERIFY(list.open());
        QVERIFY(list.isEmpty());
        QCOMPARE(list.position(), -1);
        QVERIFY(list.eof() && list.bof());
        QVERIFY(!list.value(QStringLiteral("ACCTCODE")).isValid());

        list.setSql(QStringLiteral("NOSUCH"), QStringLiteral("JOURNAL J WHERE J.NOSUCH = 1"), QStringLiteral("1"));
        QVERIFY(!list.open());
        QVERIFY(list.lastError().text.contains(QStringLiteral("NOSUCH"), Qt::CaseInsensitive));
    }

    // A list opened without counting reads its first page only; a far row is known from its
    // page, the count is made when the last row is asked for, and a list shorter than a page
    // knows its count from that page.
    void pagedListLeftUncountedCountsOnlyWhenAsked()
    {
        // Uses a data folder directly and not the Books helper, so this case runs on a file in
        // either run.
        tvtest::DataFolder folder;
        Database database = openTest(folder.dataFolder());
        {
            Transaction tx(database);
            Table t(database, QStringLiteral("JOURNAL"));
            QVERIFY(t.open());
            for (int i = 0; i < 250; ++i)
                addRow(t, QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("1"), i);
            QVERIFY(tx.commit());
        }
        // Finds the counting statements by their text, so the case can tell a count from the read
        // of a page.
        auto counts = [](const QStringList &statements) {
            return int(std::count_if(statements.begin(), statements.end(),
                                     [](const QString &sql) { return sql.contains(QStringLiteral("COUNT(*)")); }));
        };
        tvtest::StatementLog log(database);
        PagedQuery list(database);
        list.setSql(QStringLiteral("J.ACCTCODE"), QStringLiteral("JOURNAL J WHERE J.COYCODE = :sCoy"), QStringLiteral("J.ACCTCODE"));
        // Has to be set before opening, as opening is what would make the count.
        list.setCountOnOpen(false);
        list.bind(QStringLiteral("sCoy"), QStringLiteral("1"));
        QVERIFY(list.open());
        QCOMPARE(list.str(QStringLiteral("ACCTCODE")), QStringLiteral("A000"));
        // Answered from the first page, without a statement: the log below holds just one.
        QVERIFY(list.hasRow(99) && !list.isEmpty());
        QCOMPARE(log.take().size(), 1);  // the first page
        QVERIFY(list.moveTo(204));
        QCOMPARE(list.str(QStringLiteral("ACCTCODE")), QStringLiteral("A204"));
        QVERIFY(!list.hasRow(250) && !list.moveTo(250));  // the short last page ends the list
        QCOMPARE(counts(log.take()), 0);
        // The short page ended at row 249, so the count of 250 was already known.
        QCOMPARE(list.recordCount(), 250);
        list.last();
        QCOMPARE(list.str(QStringLiteral("ACCTCODE")), QStringLiteral("A249"));
        QVERIFY(list.eof());
        // Counted once, by the page that ended the list: no statement counted the rows.
        QCOMPARE(counts(log.take()), 0);

        // A list whose end no page has shown counts when asked for its last row.
        QVERIFY(list.refresh());
        QCOMPARE(list.position(), 249);
        // Empties the log, so that the statements of the refresh are not counted with those that
        // follow.
        log.take();
        // Opening again forgets the count and the end, so going to the last row now costs one
        // counting statement.
        QVERIFY(list.open());
        list.last();
        QCOMPARE(list.str(QStringLiteral("ACCTCODE")), QStringLiteral("A249"));
        QCOMPARE(counts(log.take()), 1);

        list.bind(QStringLiteral("sCoy"), QStringLiteral("9"));
        QVERIFY(list.open());
        QVERIFY(list.isEmpty());
        QCOMPARE(list.position(), -1);
        // An empty first page already proves that the count is 0.
        QCOMPARE(list.recordCount(), 0);
        QCOMPARE(counts(log.take()), 0);
    }

    void programFunctionsServeSql()
    {
        Books books;
        Database database = openTest(books.location);
        Table t(database, QStringLiteral("JOURNAL"));
        QVERIFY(t.open());
        addRow(t, QStringLiteral("100"), QStringLiteral("1"), 10.10);
        addRow(t, QStringLiteral("200"), QStringLiteral("1"), 0.0);
        addRow(t, QStringLiteral("300"), QStringLiteral("1"), -5.0);

        QVariantList seen;
        // Defines the function twice over: as program code, and as a server expression for the
        // same rule. Zero gives NULL, which the query's condition uses to drop a row.
        QVERIFY(database.defineFunction(
            QStringLiteral("SENSE"), 2,
            [&seen](const QVariantList &args) -> QVariant {
                seen << args;
                const double v = args.value(0).toDouble();
                if (v == 0.0)
                    return QVariant();
                return v > 0 ? QStringLiteral("plus") : QStringLiteral("minus");
            },
            {QStringLiteral("CASE WHEN $1 = 0 THEN NULL WHEN $1 > 0 AND $2 IS NOT NULL THEN 'plus' ELSE 'minus' END"),
             true, QStringLiteral("NT")}));
        Query q(database, QStringLiteral("SELECT ACCTCODE, SENSE(AMOUNT, :sTag) AS S FROM JOURNAL "
                                         "WHERE SENSE(AMOUNT, :sTag) IS NOT NULL ORDER BY ACCTCODE"));
        q.bind(QStringLiteral("sTag"), QStringLiteral("x"));
        QVERIFY2(q.open(), qPrintable(q.lastError().toString()));
        // The rows of 10.10 and -5.00 remain; the one of 0.00 gave NULL.
        QCOMPARE(q.recordCount(), 2);
        QCOMPARE(q.str(QStringLiteral("S")), QStringLiteral("plus"));
        q.next();
        QCOMPARE(q.str(QStringLiteral("ACCTCODE")), QStringLiteral("300"));
        QCOMPARE(q.str(QStringLiteral("S")), QStringLiteral("minus"));
        // The server runs the function's own form of the rule; SQLite calls the program.
        QCOMPARE(seen.contains(QVariant(QStringLiteral("x"))), !database.isServer());

        // A second definition replaces the first; whole-number results stay whole.
        QVERIFY(database.defineFunction(
            QStringLiteral("SENSE"), 2, [](const QVariantList &) -> QVariant { return qint64(7); },
            {QStringLiteral("CAST(7 AS INTEGER)"), false, QStringLiteral("NT")}));
        QVERIFY(q.open());
        // The same query run again uses the new definition. Its result is never NULL, so the row
        // of 0.00 is back.
        QCOMPARE(q.recordCount(), 3);
        QCOMPARE(q.integer(QStringLiteral("S")), 7);
        // Without a form for the server the function cannot be used there.
        QCOMPARE(database.defineFunction(QStringLiteral("OTHER"), 1, [](const QVariantList &) { return QVariant(1); }),
                 !database.isServer());
    }

    // The schema's functions are defined when a connection opens, on every connection, so a
    // query may call them while another query of the connection is still reading; defining a
    // name while a statement runs is what SQLite refuses.
    void schemaFunctionsComeWithTheConnection()
    {
        // Static, so that the schema and the function it holds live longer than the connections
        // opened with it.
        static Schema *withFunctions = [] {
            auto *s = new Schema;
            s->add(TableDef(QStringLiteral("JOURNAL")).num(QStringLiteral("AMOUNT"), 14, 2));
            s->addFunction(QStringLiteral("twice"), 1,
                           [](const QVariantList &a) -> QVariant { return 2 * a.value(0).toDouble(); });
            return s;
        }();
        // Function names are compared without regard to case, so a second definition under other
        // letters is refused.
        QVERIFY_THROWS_EXCEPTION(SchemaError, withFunctions->addFunction(QStringLiteral("TWICE"), 1, nullptr));
        tvtest::DataFolder folder;
        // The second pass opens a connection of its own, which must have the function without any
        // help from the first.
        for (const bool shared : {true, false}) {
            Database database = Database::open(folder.dataFolder(), *withFunctions, shared);
            QVERIFY(database.isOpen());
            // Inserted on the first pass only; the second reads the same two rows from the file.
            if (shared)
                QVERIFY(database.exec(QStringLiteral("INSERT INTO JOURNAL (AMOUNT) VALUES (1.25), (2.5)")));
            Query open(database, QStringLiteral("SELECT TWICE(AMOUNT) AS T FROM JOURNAL ORDER BY AMOUNT"));
            QVERIFY2(open.open(), qPrintable(open.lastError().toString()));
            QCOMPARE(open.num(QStringLiteral("T")), 2.5);
            // Another desktop's kind of work: a second read while the first is still on its row.
            Query second(database, QStringLiteral("SELECT TOTAL(TWICE(AMOUNT)) AS T FROM JOURNAL"));
            QVERIFY2(second.open(), qPrintable(second.lastError().toString()));
            // Twice 1.25 and twice 2.50 together make 7.50.
            QCOMPARE(second.num(QStringLiteral("T")), 7.5);
        }
    }

    void detailFollowsMaster()
    {
        Books books;
        Database database = openTest(books.location);
        Table header(database, QStringLiteral("HEADER"));
        Table line(database, QStringLiteral("LINE"));
        QVERIFY(header.open() && line.open());
        for (const QString &k : {QStringLiteral("H1"), QStringLiteral("H2")}) {
            header.insert();
            header.setValue(QStringLiteral("KEY"), k);
            QVERIFY(header.post());
        }
        for (int i = 1; i <= 3; ++i) {
            line.insert();
            line.setValue(QStringLiteral("KEY"), i < 3 ? QStringLiteral("H1") : QStringLiteral("H2"));
            line.setValue(QStringLiteral("LINENO"), i);
            QVERIFY(line.post());
        }
        line.setIndexName(QStringLiteral("KEY"));
        header.setIndexName(QStringLiteral("KEY"));
        // From here on the line cursor holds only the rows of the header's current key, and moving
        // the header is enough to change them.
        line.setMasterLink(&header, QStringLiteral("KEY"));
        header.first();
        QCOMPARE(line.recordCount(), 2);
        header.next();
        QCOMPARE(line.recordCount(), 1);
        QCOMPARE(line.integer(QStringLiteral("LINENO")), 3);
        // Removing H2, the last row, moves back to H1, and the second call removes that. Without a
        // master row the detail shows nothing.
        header.remove();
        header.remove();
        QVERIFY(line.isEmpty());
    }

    void upgradesSchemaInPlace()
    {
        Books books;
        {
            // The connection is closed at the end of this block, so that the opening after it
            // meets the changed books afresh.
            Database database = openTest(books.location, false);
            QVERIFY(database.tableExists(QStringLiteral("journal")));
            QVERIFY(!database.tableExists(QStringLiteral("FEATURE")));  // kept out of blank databases
            // Takes a column away to stand for older books that never had it.
            QVERIFY(database.exec(QStringLiteral("ALTER TABLE JOURNAL DROP COLUMN NOTES")));
            QVERIFY(!database.hasColumn(QStringLiteral("JOURNAL"), QStringLiteral("notes")));
            const FieldDef notes = testSchema().table(QStringLiteral("JOURNAL")).fieldDef(QStringLiteral("NOTES"));
            QVERIFY(database.addColumn(QStringLiteral("JOURNAL"), notes));
            QVERIFY(database.hasColumn(QStringLiteral("JOURNAL"), QStringLiteral("NOTES")));
            QVERIFY(database.addColumn(QStringLiteral("JOURNAL"), notes));  // a second time changes nothing
            // This column and the LINE table are left missing on purpose, for the next opening to
            // put back.
            QVERIFY(database.exec(QStringLiteral("ALTER TABLE JOURNAL DROP COLUMN RATE")));
            QVERIFY(database.exec(QStringLiteral("DROP TABLE LINE")));
        }
        // Opening an older file adds what it lacks.
        Database database = openTest(books.location, false);
        QVERIFY(database.hasColumn(QStringLiteral("JOURNAL"), QStringLiteral("RATE")));
        QVERIFY(database.tableExists(QStringLiteral("LINE")));

        QVERIFY(database.exec(QStringLiteral("DROP INDEX JOURNAL_ACCTCODE")));
        QVERIFY(database.rebuildTags(QStringLiteral("JOURNAL")));
        // Four single tags and the compound one. The dropped index is back and the others are not
        // doubled.
        QCOMPARE(database.indexNames(QStringLiteral("journal")).size(), 5);
        QVERIFY(database.indexNames(QStringLiteral("JOURNAL")).contains(QStringLiteral("JOURNAL_ACCTCODE")));
        // Fails while the table does not exist; the name being in the schema is not enough.
        QVERIFY(!database.rebuildTags(QStringLiteral("FEATURE")));
        QVERIFY(database.createTable(QStringLiteral("FEATURE")));
        QVERIFY(database.tableExists(QStringLiteral("FEATURE")));
    }

    void transactionsCommitWholeOrNothing()
    {
        Books books;
        Database database = openTest(books.location);
        Table header(database, QStringLiteral("HEADER"));
        Table line(database, QStringLiteral("LINE"));
        QVERIFY(header.open() && line.open());

        {
            Transaction tx(database);
            QVERIFY(tx.isActive());
            header.insert();
            header.setValue(QStringLiteral("KEY"), QStringLiteral("H1"));
            QVERIFY(header.post());
            {
                Transaction inner(database);  // joins; not committed: the whole unit fails
                line.insert();
                line.setValue(QStringLiteral("KEY"), QStringLiteral("H1"));
                QVERIFY(line.post());
            }
            // The inner guard ended without a commit, which spoils the unit it had joined, so the
            // outer commit must refuse.
            QVERIFY(!tx.commit());
        }
        QCOMPARE(header.recordCount(), 0);  // the cursors notice the rollback
        QCOMPARE(line.recordCount(), 0);
        QVERIFY(!database.inTransaction());

        {
            Transaction tx(database);
            header.insert();
            header.setValue(QStringLiteral("KEY"), QStringLiteral("H2"));
            QVERIFY(header.post());
            // An early return: the guard rolls back.
        }
        header.refresh();
        QCOMPARE(header.recordCount(), 0);

        {
            Transaction tx(database);
            header.insert();
            header.setValue(QStringLiteral("KEY"), QStringLiteral("H3"));
            QVERIFY(header.post());
            // Joins the transaction already open. Its commit only agrees to the unit; the outer
            // commit is what stores it.
            Transaction inner(database);
            line.insert();
            line.setValue(QStringLiteral("KEY"), QStringLiteral("H3"));
            QVERIFY(line.post());
            QVERIFY(inner.commit());
            QVERIFY(tx.commit());
        }
        // A separate connection sees only what was committed: the line of H3, and not the one of
        // H1 that was rolled back.
        Database other = openTest(books.location, false);
        Table seen(other, QStringLiteral("LINE"));
        QVERIFY(seen.open());
        QCOMPARE(seen.recordCount(), 1);
    }

    void connectionsShareAndLock()
    {
        Books books;
        Database one = openTest(books.location);
        // Opening the same books as shared a second time gives the same connection, which
        // comparing the two shows.
        QVERIFY(openTest(books.location) == one);  // the shared connection of the folder
        Database two = openTest(books.location, false);
        QVERIFY(!(two == one));

        Table a(one, QStringLiteral("HEADER"));
        // Held by a pointer so that it can be let go midway: a cursor keeps its connection in use,
        // and exclusive use below needs that ended.
        auto other = std::make_unique<Table>(two, QStringLiteral("HEADER"));
        Table &b = *other;
        QVERIFY(a.open() && b.open());
        QVERIFY(b.isEmpty());  // b has read the table
        a.insert();
        a.setValue(QStringLiteral("KEY"), QStringLiteral("K1"));
        QVERIFY(a.post());
        QVERIFY(b.isEmpty());  // what b holds stays until it reads again...
        QCOMPARE(b.recordCount(), 1);  // ...while a count is taken when asked
        QVERIFY(b.refresh());
        QVERIFY(!b.isEmpty());
        QCOMPARE(b.str(QStringLiteral("KEY")), QStringLiteral("K1"));

        // While one program holds the write lock, another's post fails cleanly after the busy
        // timeout and stays in insert for the screen to cancel; reading still works.
        one.setBusyTimeout(100);
        {
            // Begins on the second connection, so b, a cursor of that connection, can write while
            // a is kept out.
            Transaction hold(two);
            QVERIFY(hold.isActive());
            b.insert();
            b.setValue(QStringLiteral("KEY"), QStringLiteral("K2"));
            QVERIFY(b.post());
            a.insert();
            a.setValue(QStringLiteral("KEY"), QStringLiteral("K3"));
            QVERIFY(!a.post());
            QCOMPARE(a.lastError().cause(), QStringLiteral("Another desktop is saving; try again."));
            // The values typed are still in the buffer, so the user could post again; here they
            // are given up with cancel().
            QCOMPARE(a.state(), Table::State::Insert);
            a.cancel();
            // Reading is not held up by the other's open transaction and shows the last committed
            // rows.
            QVERIFY(a.refresh());
            QCOMPARE(a.recordCount(), 1);  // the uncommitted row is not seen
            QVERIFY(hold.commit());
        }
        QVERIFY(a.refresh());
        // K1 and K2; K3 was cancelled and never stored.
        QCOMPARE(a.recordCount(), 2);

        // Exclusive use fails while another connection has the database open.
        QVERIFY(!one.tryExclusive());
        QVERIFY(one.lastError().text.contains(QStringLiteral("in use")));
        // After this b refers to nothing and must not be used.
        other.reset();  // the last user of the second connection
        // Drops the last handle, so that the second connection really closes.
        two = Database();
        // Exclusive use lasts as long as this object. Until it is released every other opening
        // fails.
        auto exclusive = one.tryExclusive();
        QVERIFY(exclusive);
        Database third = openTest(books.location, false);
        QVERIFY(!third.isOpen());
        exclusive.reset();
        third = openTest(books.location, false);
        QVERIFY(third.isOpen());
    }

    void backsUpRestoresAndPacks()
    {
        Books books;
        Database database = openTest(books.location);
        Table t(database, QStringLiteral("JOURNAL"));
        QVERIFY(t.open());
        for (int i = 0; i < 50; ++i)
            addRow(t, QString::number(i), QStringLiteral("1"), i);
        const QString backup = books.folder.path(QStringLiteral("backup.db"));
        // On a server the case ends within this branch, after emptying and packing, as there is no
        // file to restore from.
        if (database.isServer()) {
            // Books on a server are copied by the books copy tool; the file forms say so.
            QVERIFY(!database.backupTo(backup));
            QVERIFY(database.lastError().text.contains(QStringLiteral("copy tool")));
            QVERIFY(!QFile::exists(backup));
            QVERIFY(database.emptyTable(QStringLiteral("JOURNAL")));
            QVERIFY2(database.pack(), qPrintable(database.lastError().toString()));
            QVERIFY(t.refresh());
            QCOMPARE(t.recordCount(), 0);
            return;
        }
        QVERIFY(database.backupTo(backup));
        // The copy is complete in its one file, with no log beside it that would have to travel
        // along.
        QVERIFY(!QFile::exists(backup + QStringLiteral("-wal")));

        // Emptied first, so that the fifty rows seen after the restore can only come from the
        // copy.
        QVERIFY(database.emptyTable(QStringLiteral("JOURNAL")));
        QVERIFY(t.refresh());
        QCOMPARE(t.recordCount(), 0);
        QVERIFY(database.pack());

        QVERIFY2(database.restoreFrom(backup), qPrintable(database.lastError().toString()));
        QCOMPARE(t.recordCount(), 50);  // the cursor knows its rows are stale
        // A missing copy makes the restore fail and say so.
        QVERIFY(!database.restoreFrom(books.folder.path(QStringLiteral("missing.db"))));

        // Just being open, without reading anything, is enough to keep the restore from its
        // exclusive use.
        Database other = openTest(books.location, false);
        QVERIFY(!database.restoreFrom(backup));  // needs exclusive use
    }

    // The copy is one snapshot: another program posting between its steps changes the books,
    // not the copy; a restore holds exclusive use for its caller and is whole or not at all.
    void backupIsOneSnapshotAndRestoreIsWhole()
    {
        tvtest::DataFolder folder;
        Database database = openTest(folder.dataFolder());
        {
            Transaction tx(database);
            Table t(database, QStringLiteral("JOURNAL"));
            QVERIFY(t.open());
            for (int i = 0; i < 3000; ++i) {
                addRow(t, QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("1"), i,
                       QDate(2024, 1, 1), i);
                // Rows of some size, so that the copy takes several steps.
                QVERIFY(database.write(QStringLiteral("UPDATE JOURNAL SET NOTES = ? WHERE TRANNUM = ?"),
                                       {QString(400, QLatin1Char('n')), i}));
            }
            QVERIFY(tx.commit());
        }
        // This second connection does the posting while the copy is being made.
        Database other = openTest(folder.dataFolder(), false);
        const QString copy = folder.path(QStringLiteral("copy.db"));
        int steps = 0;
        qint64 lastDone = 0, lastTotal = 0;
        // The copy calls this function between its steps with the amount done and the total, which
        // gives the case its chance to write in the middle.
        QVERIFY2(database.backupTo(copy,
                                   [&](qint64 done, qint64 total) {
                                       ++steps;
                                       lastDone = done;
                                       lastTotal = total;
                                       // Another desktop posts between the copy's steps.
                                       QVERIFY(other.write(QStringLiteral("INSERT INTO JOURNAL (ACCTCODE) VALUES (?)"),
                                                           {QStringLiteral("LATE%1").arg(steps)}));
                                   }),
                 qPrintable(database.lastError().toString()));
        // With a single step nothing would have been posted during the copy, and the case would
        // show nothing.
        QVERIFY(steps > 1);
        QCOMPARE(lastDone, lastTotal);
        const SnapshotCheck check = checkSnapshot(copy);
        QVERIFY2(check.problem.isEmpty(), qPrintable(check.problem));
        // FEATURE is not in the list, as it is kept out of blank databases.
        QCOMPARE(check.tables, (QStringList{"HEADER", "JOURNAL", "LINE"}));
        QCOMPARE(check.schemaVersion, testSchema().version());
        // The first name is the database file itself. From each of the others only the ending is
        // taken and put after the copy's name, to show that no such file lies beside it.
        for (const QString &engine : Database::engineFiles().mid(1))
            QVERIFY2(!QFileInfo::exists(copy + engine.mid(Database::fileName().size())), qPrintable(engine));
        // The books hold the late rows; the copy, put back below, the 3000 as they stood when it began.
        QVariantList row;
        bool found = false;
        QVERIFY(database.selectRow(QStringLiteral("SELECT COUNT(*) FROM JOURNAL"), {}, row, found));
        // One late row was posted at each step and all of them are in the books.
        QCOMPARE(row.value(0).toInt(), 3000 + steps);

        // A restore run under exclusive use its caller holds leaves it held.
        other = Database();
        // Taken here and not by the restore, to show that a restore works within it and does not
        // give it up.
        auto held = database.tryExclusive();
        QVERIFY(held);
        QVERIFY2(database.restoreFrom(copy), qPrintable(database.lastError().toString()));
        QVERIFY(database.selectRow(QStringLiteral("SELECT COUNT(*) FROM JOURNAL"), {}, row, found));
        // The 3000 rows from the start of the copy: the late rows were in the books but not in the
        // snapshot.
        QCOMPARE(row.value(0).toInt(), 3000);
        QVERIFY(!openTest(folder.dataFolder(), false).isOpen());
        held.reset();
        QVERIFY(openTest(folder.dataFolder(), false).isOpen());

        // A copy that breaks off part way is put back not at all.
        QVERIFY(database.write(QStringLiteral("DELETE FROM JOURNAL WHERE TRANNUM >= 10"), {}));
        // Ten rows are left as a mark, so that it shows if the broken copy changed anything.
        const QString cut = folder.path(QStringLiteral("cut.db"));
        {
            // The files close at the end of this block, so that the half copy is fully written
            // before the restore reads it.
            QFile from(copy);
            QVERIFY(from.open(QIODevice::ReadOnly));
            QFile to(cut);
            QVERIFY(to.open(QIODevice::WriteOnly));
            to.write(from.read(from.size() / 2));
        }
        QVERIFY(!database.restoreFrom(cut));
        QVERIFY(database.selectRow(QStringLiteral("SELECT COUNT(*) FROM JOURNAL"), {}, row, found));
        // The ten rows are still there, so the failed restore touched nothing.
        QCOMPARE(row.value(0).toInt(), 10);
        QVERIFY(!checkSnapshot(cut).problem.isEmpty());

        // Packing gives the room of the log back as well.
        QVERIFY(database.pack());
        // A log that is gone counts as well as an empty one, since the size of a missing file is
        // given as 0.
        QCOMPARE(QFileInfo(database.filePath() + QStringLiteral("-wal")).size(), 0);
    }

    void snapshotsThatCannotStandIn()
    {
        tvtest::DataFolder folder;
        Database database = openTest(folder.dataFolder());
        Table t(database, QStringLiteral("JOURNAL"));
        QVERIFY(t.open());
        // Enough rows that the table's content reaches past the first page of the file.
        for (int i = 0; i < 200; ++i)
            addRow(t, QStringLiteral("A%1").arg(i), QStringLiteral("1"), i);
        const QString copy = folder.path(QStringLiteral("copy.db"));
        QVERIFY(database.backupTo(copy));
        QFile f(copy);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The bytes of the whole copy are kept, so that damaged versions can be made from them.
        const QByteArray whole = f.readAll();
        f.close();
        // Writes the bytes under the name in the case's folder and returns the full path; the file
        // is closed on return and ready to be checked.
        const auto write = [&](const QString &name, const QByteArray &bytes) {
            QFile out(folder.path(name));
            if (out.open(QIODevice::WriteOnly))
                out.write(bytes);
            return folder.path(name);
        };
        QCOMPARE(checkSnapshot(folder.path(QStringLiteral("none.db"))).problem, QStringLiteral("it is missing"));
        QCOMPARE(checkSnapshot(write(QStringLiteral("text.db"), "not a database at all")).problem,
                 QStringLiteral("it is not a database"));
        // The bytes of a page of the table changed, past the header page.
        QByteArray changed = whole;
        // Turns every byte from 4096 up to 8192, leaving the start of the file whole, so it still
        // looks like a database and only a check of its content finds the damage.
        for (qsizetype i = 4096; i < 2 * 4096; ++i)
            changed[i] = char(changed[i] ^ 0x5a);
        const QString problem = checkSnapshot(write(QStringLiteral("changed.db"), changed)).problem;
        // Only the beginning is compared, as the text in the brackets is the detail of the damage
        // found.
        QVERIFY2(problem.startsWith(QStringLiteral("it is damaged (")), qPrintable(problem));
        // Nothing is written beside a snapshot that is checked.
        const QStringList before = QDir(folder.root()).entryList(QDir::Files);
        QCOMPARE(checkSnapshot(copy).problem, QString());
        // The same list of files before and after shows that the check left no companion file
        // behind.
        QCOMPARE(QDir(folder.root()).entryList(QDir::Files), before);
    }

    void blankDatabaseHook()
    {
        Books books;
        // Static, as the hook is registered for this one schema object; it is filled only the
        // first time through.
        static Schema hooked;
        if (hooked.isEmpty())
            hooked.add(TableDef(QStringLiteral("CONTROL")).chr(QStringLiteral("BUSNAME"), 45));
        int runs = 0;
        bool fail = true;
        // Runs when blank books are made, before the opening returns. It captures local variables,
        // so it is taken off again at the end of the case.
        Database::setBlankDatabaseHook(hooked, [&](Database &database, Error &error) {
            ++runs;
            if (fail) {
                // This text is what lastOpenError() gives when the opening fails because of the
                // hook.
                error = {QStringLiteral("seed failed"), {}};
                return false;
            }
            return database.exec(QStringLiteral("INSERT INTO CONTROL (BUSNAME) VALUES ('Name')"));
        });
        // Neither place holds any tables yet, so the opening has to make blank books.
        const QString dir = tvtest::onServer() ? books.server.location() : books.folder.path(QStringLiteral("new"));
        QVERIFY(!Database::open(dir, hooked).isOpen());
        QCOMPARE(Database::lastOpenError().text, QStringLiteral("seed failed"));
        // The database's name is cut out of the location: what follows the third slash, up to the
        // question mark. On a file the check is simply that none is left.
        if (tvtest::onServer()) {
            // Nothing of the blank books stays: the next opening makes them again.
            QVERIFY(tvtest::TestServer::instance()
                        ->adminRows(QStringLiteral("SELECT relname FROM pg_class WHERE relname = 'control'"),
                                    dir.section(QLatin1Char('/'), 3).section(QLatin1Char('?'), 0, 0))
                        .isEmpty());
        } else {
            QVERIFY(!QFile::exists(QDir(dir).filePath(Database::fileName())));
        }

        // The hook reads this variable by reference, so the next opening runs the same hook and
        // succeeds.
        fail = false;
        Database database = Database::open(dir, hooked);
        QVERIFY2(database.isOpen(), qPrintable(Database::lastOpenError().toString()));
        Table control(database, QStringLiteral("CONTROL"));
        QVERIFY(control.open());
        QCOMPARE(control.str(QStringLiteral("BUSNAME")), QStringLiteral("Name"));
        // Both the shared connection and this case's handle must go, or the next opening would
        // return the connection already open.
        Database::closeShared();
        database = Database();
        QVERIFY(Database::open(dir, hooked).isOpen());
        // One failed run and one that worked; the third opening found the books in place.
        QCOMPARE(runs, 2);  // an existing database is not seeded again
        Database::setBlankDatabaseHook(hooked, nullptr);
    }

    void resolvesAliases()
    {
        Books books;
        // An empty folder takes the setting away. With no Aliases.ini written yet, the default
        // folder is what remains.
        setAliasFolder(QStringLiteral("KDW"), {});
        QCOMPARE(aliasFolder(QStringLiteral("KDW")), defaultDataFolder());
        QFile file(QDir(books.folder.programFolder()).filePath(QStringLiteral("Aliases.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The same name under another section is passed over. Section and alias match without
        // regard to case, and the blanks around the value are dropped.
        file.write("[Other]\r\nKDW=/nowhere\r\n[aliases]\r\nkdw = /srv/books/acme \r\n");
        file.close();
        QCOMPARE(aliasFolder(QStringLiteral("KDW")), QStringLiteral("/srv/books/acme"));
        // A folder set by the program goes before the one in the file.
        setAliasFolder(QStringLiteral("kdw"), books.folder.dataFolder());
        QCOMPARE(aliasFolder(QStringLiteral("KDW")), books.folder.dataFolder());
        QVERIFY(!aliasLocation(QStringLiteral("KDW")).server);

        // A server's connection URI names books on that server, as it stands.
        setAliasFolder(QStringLiteral("KDW"), {});
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The remark after the semicolon is not part of the value, while the equals sign inside
        // the URI is.
        file.write("[Aliases]\r\nKDW=postgresql://clerk@books-pc:5432/acme?sslmode=require ; the office server\r\n");
        file.close();
        const AliasLocation server = aliasLocation(QStringLiteral("KDW"));
        // Both marks are set: the location is a server's, and the alias was named and not filled
        // in by the default.
        QVERIFY(server.server && server.named);
        QCOMPARE(server.folder, QStringLiteral("postgresql://clerk@books-pc:5432/acme?sslmode=require"));
    }
};

TV_TEST_CLASS(TestEngine)
#include "tst_engine.moc"
