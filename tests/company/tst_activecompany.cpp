// Which company the company operations window shows: the one last set, or the first.

#include "AppDatabase.h"
#include "TestMain.h"

#include "company/ActiveCompany.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/Paths.h"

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
        QCOMPARE(company::activeCompany(app.database()), 1);
        QVERIFY(company::rememberActiveCompany(2));
        QCOMPARE(ini::IniFile(paths::kdwCashIni()).readString("LQCoyOpsForm", "ActiveCoy"), QStringLiteral("2"));
        QCOMPARE(company::activeCompany(app.database()), 2);
        // A remembered company that is gone falls back to the first.
        QVERIFY(company::rememberActiveCompany(5));
        QCOMPARE(company::activeCompany(app.database()), 1);
    }
};

TV_TEST_CLASS(TestActiveCompany)
#include "tst_activecompany.moc"
