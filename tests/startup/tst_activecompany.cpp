// Which company the company operations window shows: the one last set, or the first.

#include "AppDatabase.h"
#include "TestMain.h"

#include "platform/ini/IniFile.h"
#include "platform/ini/Paths.h"
#include "startup/ActiveCompany.h"

#include <QTest>

using tvtest::AppDatabase;

class TestActiveCompany : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lastSetOrTheFirst()
    {
        AppDatabase app;
        app.setCompany({{"BUSNAME", "Alpha"}});
        app.setCompany({{"BUSNAME", "Beta"}}, 2);
        QCOMPARE(startup::activeCompany(app.database()), 1);
        QVERIFY(startup::rememberActiveCompany(2));
        QCOMPARE(ini::IniFile(paths::kdwCashIni()).readString("LQCoyOpsForm", "ActiveCoy"), QStringLiteral("2"));
        QCOMPARE(startup::activeCompany(app.database()), 2);
        // A remembered company that is gone falls back to the first.
        QVERIFY(startup::rememberActiveCompany(5));
        QCOMPARE(startup::activeCompany(app.database()), 1);
    }
};

TV_TEST_CLASS(TestActiveCompany)
#include "tst_activecompany.moc"
