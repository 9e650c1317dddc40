// The application-database fixture that screen tests build on: a fresh blank database per
// fixture, shared with the screens through KDW, rows written and read by field name with the
// record formats' rules.

#include "AppDatabase.h"
#include "TestMain.h"

#include "platform/db/Database.h"
#include "platform/db/Schema.h"

#include <QFileInfo>
#include <QTest>

using tvtest::AppDatabase;

// Each test builds its own AppDatabase as a local, so rows written by one are not seen by another
// and the tests can run in any order. What is written through the fixture is read back through it,
// except where the connection itself is the subject.
class TestAppDatabase : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void screensShareTheFixturesConnection()
    {
        AppDatabase app;
        QVERIFY(app.database().isOpen());
        // Screens find their database by this alias, so it has to give the fixture's own
        // connection; otherwise a screen would miss the rows a test has prepared.
        QVERIFY(db::Database::forAlias(QStringLiteral("KDW")) == app.database());
        // Canonical paths are compared because the same folder can be spelled in two ways, for
        // instance through a symbolic link.
        QCOMPARE(QFileInfo(app.database().dataFolder()).canonicalFilePath(),
                 QFileInfo(app.dataFolder()).canonicalFilePath());
    }

    void everyFixtureStartsBlank()
    {
        // Kept outside the block, since the first fixture is gone by the time the folders are
        // compared.
        QString firstFolder;
        {
            AppDatabase app;
            firstFolder = app.dataFolder();
            app.insert(QStringLiteral("LQSUPP"), {{"COYNO", 1}, {"SUPPCODE", "ACME"}});
            app.setCompany({{"BUSNAME", "Acme Ltd"}});
        }
        AppDatabase app;
        QVERIFY(app.dataFolder() != firstFolder);
        QCOMPARE(app.count(QStringLiteral("LQSUPP")), 0);
        // A blank database already holds one company, named "Name". Reading that name shows that
        // the first fixture's "Acme Ltd" did not carry over.
        QCOMPARE(app.value(QStringLiteral("LQCNTRL"), QStringLiteral("BUSNAME")).toString(), QStringLiteral("Name"));
    }

    void insertsByFieldName()
    {
        AppDatabase app;
        const qint64 recNo = app.insert(QStringLiteral("LQBNKACT"), {{"COYCODE", "1"},
                                                                     {"ACCTNO", "12-3456"},
                                                                     {"DESC", "Cheque account"},
                                                                     {"DEFAULT", 1},
                                                                     {"CURRBAL", 100.5},
                                                                     {"STARTDATE", QDate(2024, 4, 1)}});
        // The insert returns the new row's record number, which is above zero for a stored row.
        QVERIFY(recNo > 0);
        const QList<QVariantMap> rows = app.rows(QStringLiteral("LQBNKACT"), QStringLiteral("ACCTNO = ?"),
                                                 {QStringLiteral("12-3456")});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value(QStringLiteral("DESC")).toString(), QStringLiteral("Cheque account"));
        QCOMPARE(rows[0].value(QStringLiteral("DEFAULT")).toLongLong(), 1);
        QCOMPARE(rows[0].value(QStringLiteral("CURRBAL")).toDouble(), 100.5);
        QCOMPARE(rows[0].value(QStringLiteral("STARTDATE")).toDate(), QDate(2024, 4, 1));
        QCOMPARE(rows[0].value(QStringLiteral("LASTREFNO")).toLongLong(), 0);  // not named: empty
        QCOMPARE(rows[0].value(QStringLiteral("BANKCODE")).toString(), QString());
    }

    // A misspelt table or field throws instead of reading as empty, so a slip in a test cannot
    // pass for a missing value. ACCOUNTNO is such a slip: the field is ACCTNO.
    void unknownNamesAreFaultsOfTheTest()
    {
        AppDatabase app;
        QVERIFY_THROWS_EXCEPTION(db::SchemaError, app.insert(QStringLiteral("LQBNKACT"), {{"ACCOUNTNO", "1"}}));
        QVERIFY_THROWS_EXCEPTION(db::SchemaError, app.count(QStringLiteral("NOSUCHTABLE")));
        QVERIFY_THROWS_EXCEPTION(db::SchemaError,
                                 app.value(QStringLiteral("LQBNKACT"), QStringLiteral("ACCOUNTNO")));
    }

    // The rows are chosen before any is changed, so a change to the condition's own field
    // reaches every matching row.
    void updatesEveryMatchingRow()
    {
        // Three unconfirmed rows for company 1 and one for company 2. The update selects on
        // CONFIRMED = 0 and sets it to 1, so each row stops matching as it is changed; the result
        // must still be 3.
        AppDatabase app;
        for (int n = 1; n <= 3; ++n)
            app.insert(QStringLiteral("LQBNKTR"), {{"COYCODE", 1}, {"TRANNUM", n}, {"CONFIRMED", 0}});
        app.insert(QStringLiteral("LQBNKTR"), {{"COYCODE", 2}, {"TRANNUM", 9}, {"CONFIRMED", 0}});

        QCOMPARE(app.update(QStringLiteral("LQBNKTR"), QStringLiteral("COYCODE = ? AND CONFIRMED = ?"), {1, 0},
                            {{"CONFIRMED", 1}}),
                 3);
        QCOMPARE(app.count(QStringLiteral("LQBNKTR"), QStringLiteral("CONFIRMED = ?"), {1}), 3);
        // Company 2's row keeps a stored 0, which is compared as a number and would differ from
        // the invalid value given when no row matches.
        QCOMPARE(app.value(QStringLiteral("LQBNKTR"), QStringLiteral("CONFIRMED"), QStringLiteral("COYCODE = ?"), {2}),
                 QVariant(qint64(0)));
        // A condition that matches nothing changes nothing and returns 0; it is not an error.
        QCOMPARE(app.update(QStringLiteral("LQBNKTR"), QStringLiteral("COYCODE = ?"), {7}, {{"CONFIRMED", 1}}), 0);
    }

    // Without a number the call changes company 1, which the blank database already has; with 2 it
    // adds a row. Hence two companies in all, not three.
    void setCompanyNamesOrAddsACompany()
    {
        AppDatabase app;
        app.setCompany({{"BUSNAME", "Acme Ltd"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}});
        app.setCompany({{"BUSNAME", "Second Co"}}, 2);
        QCOMPARE(app.count(QStringLiteral("LQCNTRL")), 2);
        QCOMPARE(app.value(QStringLiteral("LQCNTRL"), QStringLiteral("BUSNAME"), QStringLiteral("COYCODE = ?"), {1})
                     .toString(),
                 QStringLiteral("Acme Ltd"));
        QCOMPARE(app.value(QStringLiteral("LQCNTRL"), QStringLiteral("GSTPERCENT"), QStringLiteral("COYCODE = ?"), {1})
                     .toDouble(),
                 15.0);
        QCOMPARE(app.value(QStringLiteral("LQCNTRL"), QStringLiteral("BUSNAME"), QStringLiteral("COYCODE = ?"), {2})
                     .toString(),
                 QStringLiteral("Second Co"));
        // No row for company 3 gives an invalid value, which is how a caller tells a missing row
        // from an empty field.
        QVERIFY(!app.value(QStringLiteral("LQCNTRL"), QStringLiteral("BUSNAME"), QStringLiteral("COYCODE = ?"), {3})
                     .isValid());
    }

    // TIMCODE is left out of a blank database, so a test that needs it has to create it before
    // inserting rows.
    void createsTablesThatSwitchFeaturesOn()
    {
        AppDatabase app;
        QVERIFY(!app.database().tableExists(QStringLiteral("TIMCODE")));
        app.createTable(QStringLiteral("TIMCODE"));
        app.createTable(QStringLiteral("TIMCODE"));  // a second call leaves it as it is
        QVERIFY(app.database().tableExists(QStringLiteral("TIMCODE")));
        app.insert(QStringLiteral("TIMCODE"), {{"COYCODE", 1}, {"EMPCODE", "JB"}, {"EMPCOY", "JB-1"}});
        QCOMPARE(app.count(QStringLiteral("TIMCODE"), QStringLiteral("EMPCOY = ?"), {QStringLiteral("JB-1")}), 1);
    }
};

TV_TEST_CLASS(TestAppDatabase)

#include "tst_appdatabase.moc"
