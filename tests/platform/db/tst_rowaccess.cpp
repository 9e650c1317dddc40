// Row reads and single-row writes by field name: the record format's value rules on the way in,
// upper-case names and row numbers on the way out, and writes that go with the caller's
// transaction.

#include "DataFolder.h"
#include "TestMain.h"

#include "platform/db/Database.h"
#include "platform/db/RowAccess.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"

#include <QTest>

using namespace db;

namespace {

const Schema &rowSchema()
{
    static Schema *schema = [] {
        auto *s = new Schema;
        s->add(TableDef(QStringLiteral("CHARGES"))
                   .chr(QStringLiteral("CODE"), 6)
                   .chr(QStringLiteral("DESC"), 12)
                   .num(QStringLiteral("AMOUNT"), 14, 2)
                   .date(QStringLiteral("DUEDATE"))
                   .logical(QStringLiteral("PAID"))
                   .tags({QStringLiteral("CODE")}));
        return s;
    }();
    return *schema;
}

const QString kByCode = QStringLiteral("SELECT ROWID AS RECNO, * FROM CHARGES WHERE CODE = :sCode");

std::optional<QVariantMap> byCode(const Database &database, const QString &code)
{
    return selectRow(database, kByCode, {{QStringLiteral("sCode"), code}});
}

}  // namespace

class TestRowAccess : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writesByNameWithTheRecordRules()
    {
        tvtest::DataFolder folder;
        Database database = Database::open(folder.dataFolder(), rowSchema(), true);
        QVERIFY(database.isOpen());

        qint64 recNo = 0;
        QVERIFY(insertRow(database, QStringLiteral("charges"),
                          {{QStringLiteral("CODE"), QStringLiteral("RENT   ")},
                           {QStringLiteral("DESC"), QStringLiteral("Office rental, May")},
                           {QStringLiteral("AMOUNT"), 1.005}},
                          &recNo));
        QVERIFY(recNo > 0);
        std::optional<QVariantMap> row = byCode(database, QStringLiteral("RENT"));
        QVERIFY(row);
        QCOMPARE(row->value(QStringLiteral("RECNO")).toLongLong(), recNo);
        QCOMPARE(row->value(QStringLiteral("DESC")).toString(), QStringLiteral("Office renta"));  // cut at 12
        QCOMPARE(row->value(QStringLiteral("AMOUNT")).toDouble(), 1.01);
        QVERIFY(row->value(QStringLiteral("DUEDATE")).toDate().isNull());  // a field not named is empty
        QVERIFY(!row->value(QStringLiteral("PAID")).toBool());

        // An update sets only the fields it names.
        QVERIFY(updateRow(database, QStringLiteral("CHARGES"), recNo,
                          {{QStringLiteral("PAID"), true}, {QStringLiteral("DUEDATE"), QDate(2024, 5, 20)}}));
        row = byCode(database, QStringLiteral("RENT"));
        QVERIFY(row);
        QVERIFY(row->value(QStringLiteral("PAID")).toBool());
        QCOMPARE(row->value(QStringLiteral("DUEDATE")).toDate(), QDate(2024, 5, 20));
        QCOMPARE(row->value(QStringLiteral("AMOUNT")).toDouble(), 1.01);
        QVERIFY(updateRow(database, QStringLiteral("CHARGES"), recNo, {}));  // nothing to set

        // Field names come back upper case whatever the statement calls them.
        QList<QVariantMap> rows;
        QVERIFY(selectRows(database, QStringLiteral("SELECT code AS Code, amount FROM CHARGES"), {}, rows));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].keys(), (QStringList{QStringLiteral("AMOUNT"), QStringLiteral("CODE")}));

        QVERIFY(deleteRow(database, QStringLiteral("CHARGES"), recNo));
        QVERIFY(!byCode(database, QStringLiteral("RENT")));
    }

    void failuresAndTheCallersTransaction()
    {
        tvtest::DataFolder folder;
        Database database = Database::open(folder.dataFolder(), rowSchema(), true);

        // A statement that cannot run is false (and no row), with the engine's error kept.
        QList<QVariantMap> rows{QVariantMap{}};
        QVERIFY(!selectRows(database, QStringLiteral("SELECT * FROM NOSUCH"), {}, rows));
        QVERIFY(rows.isEmpty());
        QVERIFY(database.lastError().isSet());
        QVERIFY(!selectRow(database, QStringLiteral("SELECT * FROM NOSUCH"), {}));
        // A field the record format does not have is a fault of the caller.
        QVERIFY_THROWS_EXCEPTION(SchemaError,
                                 insertRow(database, QStringLiteral("CHARGES"), {{QStringLiteral("AMOUNTX"), 1}}));

        // Writes inside a transaction that is not committed leave nothing behind.
        {
            Transaction tx(database);
            QVERIFY(insertRow(database, QStringLiteral("CHARGES"), {{QStringLiteral("CODE"), QStringLiteral("GONE")}}));
            QVERIFY(byCode(database, QStringLiteral("GONE")));
        }
        QVERIFY(!byCode(database, QStringLiteral("GONE")));
    }
};

TV_TEST_CLASS(TestRowAccess)
#include "tst_rowaccess.moc"
