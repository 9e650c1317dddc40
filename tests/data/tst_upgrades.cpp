// The start-up column upgrades: the list the company operations window runs, each missing
// column added once with its record format's type, and a message for each column that cannot
// be added while the others still are; the index tags an older file lacks.

#include "AppDatabase.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "data/StartupUpgrades.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QTest>

#include <algorithm>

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

    // DEBTORS.CLIJOBNO holds a whole job number now. A row the old width of ten cut takes the
    // whole number of the customer's job card its job link names; a row whose number was not
    // cut, whose card cannot be found or whose card's number does not begin with what the row
    // holds is left as it is, and a second start changes nothing.
    void widensTheDebtorsJobNumber()
    {
        const QList<data::WidthUpgrade> &widened = data::startupWidthUpgrades();
        QCOMPARE(widened.size(), qsizetype(1));
        QCOMPARE(widened[0].table, QStringLiteral("DEBTORS"));
        QCOMPARE(widened[0].column.name, QStringLiteral("CLIJOBNO"));
        QCOMPARE(widened[0].column.formatText(), QStringLiteral("char(20)"));
        QCOMPARE(widened[0].oldWidth, 10);

        AppDatabase app;
        auto job = [&](const char *cliCode, const char *jobNo, const char *link) {
            const QString clientCoy = QString::fromLatin1(cliCode) + QStringLiteral("-1");
            app.insert(QStringLiteral("CLIJOBS"), {{"COYCODE", "1"}, {"CLICODE", cliCode}, {"CLIENTCOY", clientCoy},
                                                    {"JOBNO", jobNo}, {"CLIJOBLINK", link}});
        };
        auto debtor = [&](int invoiceNo, const char *cliCode, const char *jobNo, const char *link) {
            app.insert(QStringLiteral("DEBTORS"), {{"COYCODE", "1"}, {"CLICODE", cliCode}, {"INVOICENO", invoiceNo},
                                                    {"CLIENTCOY", QString::fromLatin1(cliCode) + QStringLiteral("-1")},
                                                    {"CLIJOBNO", jobNo}, {"CLIJOBLINK", link}});
        };
        job("WELLINGTON", "WELLINGTON-12", "WELLINGTON-12-1-0");
        job("WELLINGTON", "WELLINGTON-3", "WELLINGTON-3-1-0");
        job("AUCKLANDER", "OTHER-NUMBER", "AUCKLANDER-1-1-0");
        debtor(1, "WELLINGTON", "WELLINGTON", "WELLINGTON-12-1-0");  // cut: restored
        debtor(2, "WELLINGTON", "WELLINGTON", "WELLINGTON-3-1-0");   // cut: restored to its own job
        debtor(3, "WELLINGTON", "WELLINGTON", "GONE-1-0");           // its card is gone
        debtor(4, "AUCKLANDER", "AUCKLANDER", "AUCKLANDER-1-1-0");   // the card's number is another
        debtor(5, "SMITH", "SMITH-1", "");                           // not cut
        debtor(6, "SMITH", "", "");                                  // not a job invoice
        // The WELLINGTON card of another customer with the same link is not this customer's.
        app.insert(QStringLiteral("CLIJOBS"), {{"COYCODE", "2"}, {"CLIENTCOY", "WELLINGTON-2"},
                                                {"JOBNO", "WELLINGTON-99"}, {"CLIJOBLINK", "GONE-1-0"}});
        auto jobNumbers = [&] {
            QStringList out;
            for (const QVariantMap &row : app.rows(QStringLiteral("DEBTORS")))
                out << row.value(QStringLiteral("CLIJOBNO")).toString();
            return out;
        };
        const QStringList restored{"WELLINGTON-12", "WELLINGTON-3", "WELLINGTON", "AUCKLANDER", "SMITH-1", ""};
        QCOMPARE(data::runStartupColumnUpgrades(app.database()), QStringList());
        QCOMPARE(jobNumbers(), restored);
        QCOMPARE(data::runStartupColumnUpgrades(app.database()), QStringList());
        QCOMPARE(jobNumbers(), restored);

        // A start with nothing to mend reads only the rows as long as the old width, through
        // their tag, and writes nothing.
        {
            tvtest::StatementLog log(app.database());
            QCOMPARE(data::runStartupColumnUpgrades(app.database()), QStringList());
            bool looked = false;
            for (const QString &sql : log.take()) {
                if (!sql.contains(QLatin1String("CLIJOBNO")))
                    continue;
                QVERIFY2(!sql.startsWith(QLatin1String("UPDATE")), qPrintable(sql));
                looked = true;
                QVERIFY2(tvtest::usesTag(app.database(), tvtest::queryPlan(app.database(), sql), QStringLiteral("DEBTORS_CUTJOBNO")),
                         qPrintable(sql + QLatin1Char('\n') + tvtest::queryPlan(app.database(), sql).join(QLatin1Char('\n'))));
            }
            QVERIFY(looked);
        }

        // A whole job number of up to twenty characters is kept as written.
        app.update(QStringLiteral("DEBTORS"), QStringLiteral("INVOICENO = 6"), {}, {{"CLIJOBNO", "WELLINGTON-12345678"}});
        QCOMPARE(jobNumbers().last(), QStringLiteral("WELLINGTON-12345678"));

        // A table that cannot be mended says so.
        QVERIFY(app.database().exec(QStringLiteral("DROP TABLE CLIJOBS")));
        QCOMPARE(data::runStartupColumnUpgrades(app.database()),
                 QStringList{QStringLiteral("Debtors job number field could not be widened.  Contact Corvane Systems.")});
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
            const QStringList names = database.indexNames({});  // every table's
            return int(std::count_if(dropped.begin(), dropped.end(), [&](const QString &n) { return names.contains(n); }));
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
