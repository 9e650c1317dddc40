// The start-up column upgrades: the list the company operations window runs, each missing
// column added once with its record format's type, and a message for each column that cannot
// be added while the others still are; the index tags an older file lacks.

#include "AppDatabase.h"
#include "TestMain.h"

#include "data/StartupUpgrades.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QTest>

using tvtest::AppDatabase;

namespace {

// Makes the blank database look like one written before the upgrades existed.
void dropUpgradeColumns(db::Database &database)
{
    for (const data::ColumnUpgrade &u : data::startupColumnUpgrades())
        QVERIFY2(database.exec(QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN \"%2\"").arg(u.table, u.column.name)),
                 qPrintable(database.lastError().toString()));
}

}  // namespace

class TestStartupUpgrades : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsTheUpgradesInOrder()
    {
        struct Expected {
            const char *table, *column, *format, *message;
        };
        const Expected expected[] = {
            {"CLIENTS", "PHOTOLOC", "char(250)",
             "New customer photo field could not be created.  Contact Corvane Systems."},
            {"CLICONTACT", "BEGINACT", "char(25)",
             "Actions begin time field could not be created.  Contact Corvane Systems."},
            {"CLICONTACT", "FINACT", "char(25)",
             "Contacts finish time field could not be created.  Contact Corvane Systems."},
            {"MATERIALS", "DISCLIMIT", "double",
             "Stock Item discount limit field could not be created.  Contact Corvane Systems."},
            {"MATERIALS", "NONSTOCK", "integer",
             "Stock Item non-stock field could not be created.  Contact Corvane Systems."},
            {"MATERIALS", "PROMPT", "integer", "Stock Item prompt field could not be created.  Contact Corvane Systems."},
            {"MATERIALS", "NOLOYALTY", "integer",
             "Stock Item no loyalty field could not be created.  Contact Corvane Systems."},
            {"ORDDETAIL", "EXPDATE", "date",
             "Order line expiry date field could not be created.  Contact Corvane Systems."},
            {"ORDDETAIL", "BATCHID", "char(25)",
             "Order line batch field could not be created.  Contact Corvane Systems."},
            {"ORDDETAIL", "MANDATE", "date",
             "Order line manufacture date field could not be created.  Contact Corvane Systems."},
            {"LQACTTR", "INVSUPLINE", "char(30)",
             "Cash journal charge line field could not be created.  Contact Corvane Systems."},
        };
        const QList<data::ColumnUpgrade> &list = data::startupColumnUpgrades();
        QCOMPARE(list.size(), qsizetype(std::size(expected)));
        for (qsizetype i = 0; i < list.size(); ++i) {
            QCOMPARE(list[i].table, QLatin1String(expected[i].table));
            QCOMPARE(list[i].column.name, QLatin1String(expected[i].column));
            QCOMPARE(list[i].column.formatText(), QLatin1String(expected[i].format));
            QCOMPARE(list[i].failureMessage, QLatin1String(expected[i].message));
        }
    }

    void currentDatabaseNeedsNothing()
    {
        AppDatabase app;
        const QStringList before = app.columns(QStringLiteral("MATERIALS"));
        QCOMPARE(data::runStartupColumnUpgrades(app.database()), QStringList());
        QCOMPARE(app.columns(QStringLiteral("MATERIALS")), before);
    }

    void addsEachMissingColumnOnce()
    {
        AppDatabase app;
        app.insert(QStringLiteral("CLIENTS"), {{"CLICODE", "SMITH"}, {"COYCODE", "1"}, {"CLIENTCOY", "SMITH-1"}});
        app.insert(QStringLiteral("ORDDETAIL"), {{"ORDNOCOY", "1235-1"}, {"LINEUNITS", 2.0}});
        dropUpgradeColumns(app.database());
        for (const data::ColumnUpgrade &u : data::startupColumnUpgrades())
            QVERIFY(!app.database().hasColumn(u.table, u.column.name));

        QCOMPARE(data::runStartupColumnUpgrades(app.database()), QStringList());
        for (const data::ColumnUpgrade &u : data::startupColumnUpgrades())
            QVERIFY2(app.database().hasColumn(u.table, u.column.name), qPrintable(u.column.name));
        // An upgraded order-line table ends in the order the upgrades ran.
        QCOMPARE(app.columns(QStringLiteral("ORDDETAIL")).mid(15),
                 (QStringList{"EXPDATE", "BATCHID", "MANDATE"}));

        const QStringList clients = app.columns(QStringLiteral("CLIENTS"));
        QCOMPARE(data::runStartupColumnUpgrades(app.database()), QStringList());
        QCOMPARE(app.columns(QStringLiteral("CLIENTS")), clients);

        // Rows written before the upgrade are kept, with the new columns empty, and the new
        // columns take values.
        QCOMPARE(app.value(QStringLiteral("CLIENTS"), QStringLiteral("PHOTOLOC"), QStringLiteral("CLIENTCOY = ?"),
                           {QStringLiteral("SMITH-1")}),
                 QVariant(QString()));
        QCOMPARE(app.update(QStringLiteral("ORDDETAIL"), QStringLiteral("ORDNOCOY = ?"), {QStringLiteral("1235-1")},
                            {{"BATCHID", "B-77"}, {"EXPDATE", QDate(2025, 6, 30)}}),
                 1);
        QCOMPARE(app.value(QStringLiteral("ORDDETAIL"), QStringLiteral("EXPDATE")), QVariant(QDate(2025, 6, 30)));
        QCOMPARE(app.value(QStringLiteral("ORDDETAIL"), QStringLiteral("LINEUNITS")).toDouble(), 2.0);
    }

    void reportsEachColumnThatCannotBeAdded()
    {
        AppDatabase app;
        dropUpgradeColumns(app.database());
        QVERIFY(app.database().exec(QStringLiteral("DROP TABLE MATERIALS")));

        const QStringList failures = data::runStartupColumnUpgrades(app.database());
        QCOMPARE(failures,
                 (QStringList{"Stock Item discount limit field could not be created.  Contact Corvane Systems.",
                              "Stock Item non-stock field could not be created.  Contact Corvane Systems.",
                              "Stock Item prompt field could not be created.  Contact Corvane Systems.",
                              "Stock Item no loyalty field could not be created.  Contact Corvane Systems."}));
        QVERIFY(app.database().hasColumn(QStringLiteral("CLIENTS"), QStringLiteral("PHOTOLOC")));
        QVERIFY(app.database().hasColumn(QStringLiteral("CLICONTACT"), QStringLiteral("FINACT")));
        QVERIFY(app.database().hasColumn(QStringLiteral("ORDDETAIL"), QStringLiteral("MANDATE")));
    }

    // A data folder written before the GST return's tags existed gets them at start-up, and a
    // second start changes nothing.
    void addsTheTagsAnOlderFileLacks()
    {
        AppDatabase app;
        db::Database &database = app.database();
        const QStringList dropped{QStringLiteral("LQACTTR_ACCTLINES"), QStringLiteral("WRITEOFF_COYWRDATE")};
        for (const QString &index : dropped)
            QVERIFY(database.exec(QStringLiteral("DROP INDEX \"%1\"").arg(index)));
        auto count = [&] {
            db::Query q(database, QStringLiteral("SELECT COUNT(*) AS N FROM sqlite_master WHERE type = 'index' "
                                                 "AND name IN (:sFirst, :sSecond)"));
            q.bind(QStringLiteral("sFirst"), dropped[0]);
            q.bind(QStringLiteral("sSecond"), dropped[1]);
            return q.open() ? q.integer(QStringLiteral("N")) : -1;
        };
        QCOMPARE(count(), 0);
        QVERIFY(database.addMissingTags());
        QCOMPARE(count(), 2);
        QVERIFY(database.addMissingTags());
        QCOMPARE(count(), 2);
    }
};

TV_TEST_CLASS(TestStartupUpgrades)

#include "tst_upgrades.moc"
