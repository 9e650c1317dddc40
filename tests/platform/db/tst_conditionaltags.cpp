// Tags that hold only the rows meeting a condition: both engines make them from the one
// declaration, a statement stating the condition (as TableDef::conditionOn writes it) reads
// through the tag and one that does not state it cannot, the condition sorts the rows as the
// declaration says (sums a double does not hold exactly, half a cent), and the tag keeps its
// condition through an index rebuild, when an older book lacking it gets it, and in a copy of
// the books to the server.

#include "ServerBooks.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "platform/db/BooksCopy.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace db;

namespace {

// Dues of accounts, and a tag of those still owing to the cent.
const Schema &duesSchema()
{
    static Schema *schema = [] {
        auto *s = new Schema;
        s->add(TableDef(QStringLiteral("DUES"))
                   .chr(QStringLiteral("ACCOUNT"), 10)
                   .chr(QStringLiteral("KEY"), 10)
                   .dbl(QStringLiteral("AMOUNT"))
                   .dbl(QStringLiteral("PAID"))
                   .date(QStringLiteral("DAY"))
                   .tags({QStringLiteral("ACCOUNT"), QStringLiteral("KEY")})
                   .tag(QStringLiteral("OWING"), {QStringLiteral("ACCOUNT"), QStringLiteral("DAY")},
                        QStringLiteral("ROUND(IFNULL(AMOUNT, 0) - IFNULL(PAID, 0), 2) <> 0")));
        return s;
    }();
    return *schema;
}

struct Due {
    const char *key;
    double amount, paid;
    bool owing;
};
const Due kDues[] = {
    {"OPEN", 10.00, 0, true},              // nothing paid
    {"PAID", 10.00, 10.00, false},         // settled
    {"PART", 0.30, 0.29, true},            // a cent left
    {"OVER", -5.00, 0, true},              // owed back
    {"SUMPAID", 0.30, 0.1 + 0.2, false},   // settled by a sum a double does not hold exactly
    {"SUMOWED", 0.1 + 0.2, 0.30, false},   // the same the other way
    {"HALF", 100.005, 100.00, false},      // half a cent left, which rounds to nothing
    {"NONE", 0, 0, false},                 // of no amount
};

void addDues(const Database &db)
{
    for (const Due &d : kDues)
        QVERIFY2(db.exec(QStringLiteral("INSERT INTO DUES (ACCOUNT, KEY, AMOUNT, PAID, DAY) VALUES ('A1', :sKey, :fAmount, "
                                        ":fPaid, :dDay)"),
                         {{QStringLiteral("sKey"), QString::fromLatin1(d.key)},
                          {QStringLiteral("fAmount"), d.amount},
                          {QStringLiteral("fPaid"), d.paid},
                          {QStringLiteral("dDay"), QDate(2024, 5, 1)}}),
                 qPrintable(db.lastError().toString()));
}

QString owingSql(const Database &db)
{
    return QStringLiteral("SELECT D.KEY FROM DUES D WHERE D.ACCOUNT = :sAccount AND D.DAY <= :dDay AND %1")
        .arg(db.schema().table(QStringLiteral("DUES")).conditionOn(QStringLiteral("OWING"), QStringLiteral("D")));
}

// The tag is there with its condition: the read stating it goes through the tag and finds the
// dues owing; the same read without it cannot use the tag.
void checkTag(const Database &db, const char *when)
{
    const QString stated = owingSql(db);
    const QString all = tvtest::queryPlan(db, stated).join(QLatin1String(" | "));
    QVERIFY2(all.contains(QLatin1String("DUES_OWING")), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(when), all)));
    const QString bare = QStringLiteral("SELECT D.KEY FROM DUES D WHERE D.ACCOUNT = :sAccount AND D.DAY <= :dDay");
    const QString bareAll = tvtest::queryPlan(db, bare).join(QLatin1String(" | "));
    QVERIFY2(!bareAll.contains(QLatin1String("DUES_OWING")),
             qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(when), bareAll)));
    Query q(db, stated);
    q.bind(QStringLiteral("sAccount"), QStringLiteral("A1"));
    q.bind(QStringLiteral("dDay"), QDate(2024, 5, 31));
    QVERIFY2(q.open(), qPrintable(q.lastError().toString()));
    QStringList read, want;
    for (; !q.eof(); q.next())
        read << q.str(QStringLiteral("KEY"));
    read.sort();
    for (const Due &d : kDues)
        if (d.owing)
            want << QString::fromLatin1(d.key);
    want.sort();
    QCOMPARE(read, want);
}

}  // namespace

class TestConditionalTags : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keptWithTheirCondition()
    {
        tvtest::FreshBooks books;
        Database db = Database::open(books.location(), duesSchema(), false);
        QVERIFY2(db.isOpen(), qPrintable(Database::lastOpenError().toString()));
        addDues(db);
        checkTag(db, "made");
        QVERIFY(db.rebuildTags(QStringLiteral("DUES")));
        checkTag(db, "rebuilt");
        QVERIFY(db.exec(QStringLiteral("DROP INDEX %1").arg(db.dialect().name(QStringLiteral("DUES_OWING")))));
        QVERIFY(!db.indexNames(QStringLiteral("DUES")).contains(QStringLiteral("DUES_OWING")));
        QVERIFY(db.addMissingTags());
        checkTag(db, "added to an older book");
    }

    void conditionNamesTheTablesFields()
    {
        const TableDef &dues = duesSchema().table(QStringLiteral("DUES"));
        QCOMPARE(dues.conditionOn(QStringLiteral("owing"), QStringLiteral("D")),
                 QStringLiteral("ROUND(IFNULL(D.AMOUNT, 0) - IFNULL(D.PAID, 0), 2) <> 0"));
        QVERIFY_THROWS_EXCEPTION(SchemaError, dues.conditionOn(QStringLiteral("KEY"), QStringLiteral("D")));
        QVERIFY_THROWS_EXCEPTION(SchemaError, dues.conditionOn(QStringLiteral("NOSUCH"), QStringLiteral("D")));
    }

    void copiedToTheServerWithTheirCondition()
    {
        if (!tvtest::onServer())
            QSKIP("the copy to a server: the server-engine run (TV_TEST_ENGINE=postgresql)");
        QTemporaryDir scratch;
        Database sqlite = Database::open(QDir(scratch.path()).filePath(QStringLiteral("dues")), duesSchema(), false);
        QVERIFY2(sqlite.isOpen(), qPrintable(Database::lastOpenError().toString()));
        addDues(sqlite);
        tvtest::FreshBooks books;
        Database server = Database::open(books.location(), duesSchema(), false);
        QVERIFY2(server.isOpen(), qPrintable(Database::lastOpenError().toString()));
        // Made by the copy itself.
        QVERIFY(server.exec(QStringLiteral("DROP TABLE %1").arg(server.dialect().name(QStringLiteral("DUES")))));
        Error error;
        QVERIFY2(copyBooks(sqlite, server, {}, nullptr, &error), qPrintable(error.toString()));
        checkTag(server, "copied");
    }
};

TV_TEST_CLASS(TestConditionalTags)

#include "tst_conditionaltags.moc"
