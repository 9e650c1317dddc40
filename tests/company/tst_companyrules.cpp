// The company set-up work outside its windows: the keys of departments and accounts, the save
// rules of the company record, departments and ledger accounts, the account-in-use test and
// the company logo record.

#include "AppDatabase.h"
#include "TestMain.h"

#include "company/ChartOfAccounts.h"
#include "company/CompanyDetails.h"
#include "company/CompanyLogo.h"
#include "data/CompanyKeys.h"
#include "platform/db/DataFiles.h"
#include "platform/ini/IniFile.h"

#include <QFile>
#include <QImage>
#include <QTest>

using tvtest::AppDatabase;

namespace {

// A company with two departments and a few accounts.
void addChart(AppDatabase &app, int coy = 1)
{
    // The company number goes into LQCOY as an integer but into LQACCDET as text, so both coy and
    // c are used. For company 1 the departments get link codes 1-1 (SHOP) and 1-2 (FARM).
    const QString c = QString::number(coy);
    app.insert(QStringLiteral("LQCOY"), {{"COYCODE", coy}, {"BRANCH", 1}, {"LINKCODE", c + "-1"}, {"DEPTCODE", "SHOP"},
                                          {"BUSNAME", "Shop"}});
    app.insert(QStringLiteral("LQCOY"), {{"COYCODE", coy}, {"BRANCH", 2}, {"LINKCODE", c + "-2"}, {"DEPTCODE", "FARM"},
                                          {"BUSNAME", "Farm"}});
    // Account 400 belongs to SHOP, so its full code is the department's link code plus the account
    // code: 1-1-400 for company 1.
    app.insert(QStringLiteral("LQACCDET"), {{"COYCODE", c}, {"ACCTCODE", "400"}, {"LINKCODE", c + "-1"}, {"BRANCH", 1},
                                             {"FULLCODE", c + "-1-400"}, {"TYPECODE", "INC"}});
    // Account 610 is at company level: link code 0, branch 0 and full code 0-610 for any coy. The
    // full code does not name the company, so COYCODE alone ties the row to one.
    app.insert(QStringLiteral("LQACCDET"), {{"COYCODE", c}, {"ACCTCODE", "610"}, {"LINKCODE", "0"}, {"BRANCH", 0},
                                             {"FULLCODE", "0-610"}, {"TYPECODE", "EXP"}});
}

// Fills in the least a save needs, for company 1; an empty dept means company level. The code is
// also put into the description, so a blank code still comes with a description and the refusal is
// about the code.
company::AccountDetails account(const QString &code, const QString &dept = {})
{
    company::AccountDetails a;
    a.coyCode = 1;
    a.acctCode = code;
    a.deptCode = dept;
    a.descr = QStringLiteral("Account ") + code;
    return a;
}

}  // namespace

// The tests call the company functions directly and read the tables back. A save or delete returns
// false when a rule refuses it and puts the reason in the message, which is compared with the
// function that supplies the text, so rewording a message does not break a test. Tests that need
// tables open their own AppDatabase, so no rows carry over from one to the next.
class TestCompanyRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The key functions work on their arguments alone, so no database is opened here.
    void keys()
    {
        QCOMPARE(data::departmentLinkCode(1, 2), QStringLiteral("1-2"));
        QCOMPARE(data::departmentLinkCode(12, 0), QStringLiteral("12-0"));
        // Trailing blanks are dropped from both parts before they are joined; otherwise the key
        // would read "1-2 -400  " and match no stored row.
        QCOMPARE(data::accountFullCode(QStringLiteral("1-2 "), QStringLiteral("400  ")), QStringLiteral("1-2-400"));
        QCOMPARE(data::accountFullCode(data::companyLevelLinkCode(), QStringLiteral("610")), QStringLiteral("0-610"));
        QCOMPARE(data::companyAccountKey(3, QStringLiteral("610")), QStringLiteral("3-610"));
        QCOMPARE(data::domesticFullCode(QStringLiteral("1-1"), QStringLiteral("615")), QStringLiteral("1-1-615"));
        // A blank counterpart code means there is no counterpart, so the key is empty rather than
        // the stub "1-1-".
        QCOMPARE(data::domesticFullCode(QStringLiteral("1-1"), QStringLiteral("  ")), QString());
        // Company level can be written in two ways: a bare 0, or the company's own number with
        // department 0. For company 4 both "0" and "4-0" count, while "3-0" is the company level
        // of another company.
        QVERIFY(data::isCompanyLevelLink(QStringLiteral("0"), 4));
        QVERIFY(data::isCompanyLevelLink(QStringLiteral("4-0"), 4));
        QVERIFY(!data::isCompanyLevelLink(QStringLiteral("4-1"), 4));
        QVERIFY(!data::isCompanyLevelLink(QStringLiteral("3-0"), 4));
    }

    // Each row departs from the good one in the field it tests. An empty message means the save
    // must succeed.
    void companySaveRules_data()
    {
        QTest::addColumn<bool>("gstEnabled");
        QTest::addColumn<double>("gstPercent");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("busCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("good") << true << 15.0 << 60 << 2 << "ACME" << QString();
        // The rate is checked while GST is on; with GST off a rate of 0 passes.
        QTest::newRow("no GST, no rate") << false << 0.0 << 60 << 2 << "ACME" << QString();
        QTest::newRow("GST without a rate") << true << 0.0 << 60 << 2 << "ACME" << company::gstRateText();
        QTest::newRow("GST, negative rate") << true << -15.0 << 60 << 2 << "ACME" << company::gstRateText();
        QTest::newRow("no minutes") << true << 15.0 << 0 << 2 << "ACME" << company::minutesText();
        // The period must lie between 1 and 12: 0 and 13 fall just outside, and 12 is the last
        // value accepted.
        QTest::newRow("period 0") << true << 15.0 << 60 << 0 << "ACME" << company::gstPeriodText();
        QTest::newRow("period 13") << true << 15.0 << 60 << 13 << "ACME" << company::gstPeriodText();
        QTest::newRow("period 12") << true << 15.0 << 60 << 12 << "ACME" << QString();
        // The blank after BETA matters: the codes are compared without trailing blanks, so it
        // still clashes with company 2.
        QTest::newRow("code of company 2") << true << 15.0 << 60 << 2 << "BETA " << company::duplicateCodeText();
        // Company 1 already holds ALPHA, so the duplicate test has to leave out the record being
        // saved, or no company could be saved twice under its own code.
        QTest::newRow("own code") << true << 15.0 << 60 << 2 << "ALPHA" << QString();
    }

    void companySaveRules()
    {
        QFETCH(bool, gstEnabled);
        QFETCH(double, gstPercent);
        QFETCH(int, minutes);
        QFETCH(int, period);
        QFETCH(QString, busCode);
        QFETCH(QString, message);
        AppDatabase app;
        app.setCompany({{"BUSNAME", "Alpha Ltd"}, {"BUSCODE", "ALPHA"}, {"NOMINUTES", 60}, {"GSTPERIOD", 2}});
        app.setCompany({{"BUSNAME", "Beta Ltd"}, {"BUSCODE", "BETA"}}, 2);

        company::CompanyDetails d;
        // A company number that is already set makes this a change to company 1 instead of a new
        // company.
        d.coyCode = 1;
        d.busName = QStringLiteral("Alpha Trading");
        d.busCode = busCode;
        d.gstEnabled = gstEnabled;
        d.gstPercent = gstPercent;
        d.noMinutes = minutes;
        d.gstPeriod = period;
        QString shown;
        // One comparison covers both outcomes: the save succeeds exactly when no message is
        // expected.
        QCOMPARE(company::saveCompany(app.database(), d, &shown), message.isEmpty());
        QCOMPARE(shown, message);
        // A refused save writes nothing.
        QCOMPARE(app.value("LQCNTRL", "BUSNAME", "COYCODE = 1").toString(),
                 message.isEmpty() ? QStringLiteral("Alpha Trading") : QStringLiteral("Alpha Ltd"));
    }

    // The company number is left unset, so saveCompany treats the record as new. It takes the
    // highest number plus one, here 7 + 1 = 8, and writes it back into d; the gap between 1 and 7
    // is not filled.
    void newCompanyTakesNextNumberAndFlagsAreZeroOrOne()
    {
        AppDatabase app;
        app.setCompany({{"BUSNAME", "Gamma"}}, 7);
        company::CompanyDetails d;
        d.busName = QStringLiteral("Delta Ltd");
        d.busCode = QStringLiteral("DELTA");
        d.gstEnabled = true;
        d.gstPercent = 15;
        // The type is given in lower case and must be stored as a capital H.
        d.gstType = QStringLiteral("h");
        // With the second table switched off, the 120 below is stored as 0.
        d.useTable2 = false;
        d.schedTabNo = 120;  // cleared box: not kept
        d.lastInv = 1500;
        QString message;
        QVERIFY2(company::saveCompany(app.database(), d, &message), qPrintable(message));
        QCOMPARE(d.coyCode, 8);
        const QVariantMap row = app.rows("LQCNTRL", "COYCODE = 8").value(0);
        QCOMPARE(row.value("BUSNAME").toString(), QStringLiteral("Delta Ltd"));
        QCOMPARE(row.value("GSTENABLED").toLongLong(), 1);
        QCOMPARE(row.value("GSTTYPE").toString(), QStringLiteral("H"));
        QCOMPARE(row.value("SCHEDTABNO").toDouble(), 0.0);
        QCOMPARE(row.value("LASTINV").toDouble(), 1500.0);
        // The three rows are company 7, the new company 8 and the one a fresh AppDatabase already
        // holds.
        QCOMPARE(app.count("LQCNTRL"), 3);
    }

    // The one record d is added, renamed and deleted in turn. The order matters, because
    // saveDepartment writes the number and link code into d and the later calls rely on them.
    void departmentRules()
    {
        AppDatabase app;
        addChart(app);
        company::DepartmentDetails d;
        d.coyCode = 1;
        d.deptCode = QStringLiteral("CAFE");
        d.busName = QStringLiteral("Cafe");
        QString message;
        QVERIFY2(company::saveDepartment(app.database(), d, &message), qPrintable(message));
        // addChart used numbers 1 and 2, so the next is 3 and the link code becomes 1-3.
        QCOMPARE(d.branch, 3);
        QCOMPARE(d.linkCode, QStringLiteral("1-3"));
        QCOMPARE(app.value("LQCOY", "DEPTCODE", "LINKCODE = '1-3'").toString(), QStringLiteral("CAFE"));

        // The first department of another company is number 1.
        company::DepartmentDetails other;
        other.coyCode = 2;
        other.deptCode = QStringLiteral("CAFE");
        QVERIFY2(company::saveDepartment(app.database(), other, &message), qPrintable(message));
        QCOMPARE(other.linkCode, QStringLiteral("2-1"));

        // This record has no number yet, so both saves below are attempts to add a department: one
        // with a code SHOP already has, one with a code of blanks, which counts as no code.
        company::DepartmentDetails dup;
        dup.coyCode = 1;
        dup.deptCode = QStringLiteral("SHOP");
        QVERIFY(!company::saveDepartment(app.database(), dup, &message));
        QCOMPARE(message, company::duplicateDepartmentText());
        dup.deptCode = QStringLiteral("  ");
        QVERIFY(!company::saveDepartment(app.database(), dup, &message));
        QCOMPARE(message, company::departmentCodeText());

        // Renaming keeps the number and link code.
        d.deptCode = QStringLiteral("CAFE2");
        // d still carries number 3 from the first save, so this changes the existing row. Accounts
        // refer to the link code and not to the department code, so a rename needs no change in
        // them.
        QVERIFY2(company::saveDepartment(app.database(), d, &message), qPrintable(message));
        QCOMPARE(app.value("LQCOY", "DEPTCODE", "LINKCODE = '1-3'").toString(), QStringLiteral("CAFE2"));
        // SHOP, FARM and CAFE2: the rename added no row and neither did the two refused saves.
        QCOMPARE(app.count("LQCOY", "COYCODE = 1"), 3);

        // A department with accounts or bank accounts stays.
        bool found = false;
        // SHOP holds account 400 from addChart, so a ledger account is enough to block its
        // deletion.
        const company::DepartmentDetails shop =
            company::findDepartment(app.database(), 1, QStringLiteral("SHOP"), &found);
        QVERIFY(found);
        QVERIFY(!company::deleteDepartment(app.database(), shop, &message));
        QCOMPARE(message, company::departmentInUseText());
        // The cafe has no ledger accounts, so the refusal that follows comes from the bank account
        // alone.
        app.insert("LQBNKACT", {{"COYCODE", "1"}, {"ACCTNO", "12-3456"}, {"LINKCODE", "1-3"}});
        QVERIFY(!company::deleteDepartment(app.database(), d, &message));
        // Pointing the bank account at SHOP (1-1) leaves nothing on 1-3, and the same delete now
        // goes through.
        app.update("LQBNKACT", {}, {}, {{"LINKCODE", "1-1"}});
        QVERIFY2(company::deleteDepartment(app.database(), d, &message), qPrintable(message));
        QCOMPARE(app.count("LQCOY", "LINKCODE = '1-3'"), 0);
    }

    // The caller gives codes, and saveAccount looks up the departments and works out the link
    // codes, branch and full codes. The account is saved twice to show that the keys are built
    // again when it moves.
    void accountSaveBuildsTheKeys()
    {
        AppDatabase app;
        addChart(app);
        company::AccountDetails a = account(QStringLiteral("615"), QStringLiteral("FARM"));
        a.domestic = true;
        a.allocPer = 30;
        // domDeptCode stays empty, so the counterpart 610 is looked for at company level and its
        // full code becomes 0-610.
        a.domAcct = QStringLiteral("610");  // company level
        a.typeCode = QStringLiteral("EXP");
        a.rptCat = QStringLiteral("O");
        // A record number of 0 means a new account. The save puts the number of the new row here,
        // and passing it in again makes the second save a change to that row.
        qint64 recNo = 0;
        QString message;
        QVERIFY2(company::saveAccount(app.database(), a, &recNo, &message), qPrintable(message));
        QVERIFY(recNo > 0);
        QVariantMap row = app.rows("LQACCDET", "ACCTCODE = '615'").value(0);
        QCOMPARE(row.value("COYCODE").toString(), QStringLiteral("1"));
        // FARM is department 2 of company 1, which gives link code 1-2, branch 2 and full code
        // 1-2-615.
        QCOMPARE(row.value("LINKCODE").toString(), QStringLiteral("1-2"));
        QCOMPARE(row.value("BRANCH").toLongLong(), 2);
        QCOMPARE(row.value("FULLCODE").toString(), QStringLiteral("1-2-615"));
        // This key leaves out the department, so it identifies the account within the company
        // wherever the account sits.
        QCOMPARE(row.value("COYACCT").toString(), QStringLiteral("1-615"));
        QCOMPARE(row.value("DOMLINK").toString(), QStringLiteral("0"));
        QCOMPARE(row.value("DOMDEPT").toString(), QStringLiteral("0"));
        QCOMPARE(row.value("DOMACCT").toString(), QStringLiteral("610"));
        QCOMPARE(row.value("DOMFULLCOD").toString(), QStringLiteral("0-610"));
        QCOMPARE(row.value("ALLOCPER").toLongLong(), 30);
        QCOMPARE(row.value("HASBUDGET").toLongLong(), 0);
        QCOMPARE(row.value("BUDGLINK").toString(), QString());

        // Moved to company level, no longer domestic: the share and counterpart go.
        a.deptCode.clear();
        // allocPer still holds 30 from the first save; the 0 expected below shows that the save
        // drops the share of an account that is not domestic.
        a.domestic = false;
        a.domAcct.clear();
        QVERIFY2(company::saveAccount(app.database(), a, &recNo, &message), qPrintable(message));
        row = app.rows("LQACCDET", "ACCTCODE = '615'").value(0);
        QCOMPARE(row.value("FULLCODE").toString(), QStringLiteral("0-615"));
        QCOMPARE(row.value("BRANCH").toLongLong(), 0);
        QCOMPARE(row.value("ALLOCPER").toLongLong(), 0);
        QCOMPARE(row.value("DOMLINK").toString(), QString());
        QCOMPARE(row.value("DOMFULLCOD").toString(), QString());
        // The two accounts of addChart and this one: the second save added no row.
        QCOMPARE(app.count("LQACCDET"), 3);
    }

    void accountSaveRules_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<bool>("domestic");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("domDept");
        QTest::addColumn<QString>("domAcct");
        QTest::addColumn<QString>("message");
        QTest::newRow("good") << "700" << "SHOP" << false << 0 << "" << "" << QString();
        QTest::newRow("no code") << " " << "" << false << 0 << "" << "" << company::accountCodeText();
        // Account codes are unique within the whole company, not per department: 400 belongs to
        // SHOP and is refused for FARM as well.
        QTest::newRow("code in another department")
            << "400" << "FARM" << false << 0 << "" << "" << company::duplicateAccountText();
        QTest::newRow("code at company level") << "610" << "" << false << 0 << "" << "" << company::duplicateAccountText();
        QTest::newRow("unknown department") << "700" << "NOPE" << false << 0 << "" << ""
                                            << company::departmentNotFoundText();
        // A missing share and a share that is too large have different messages: 0 counts as
        // missing, 101 is out of range, and 100 is still accepted.
        QTest::newRow("domestic without share") << "700" << "" << true << 0 << "" << "" << company::percentageMissingText();
        QTest::newRow("domestic over 100") << "700" << "" << true << 101 << "" << "" << company::percentageRangeText();
        QTest::newRow("domestic 100") << "700" << "" << true << 100 << "" << "" << QString();
        // Account 400 exists in SHOP only, so the same counterpart code is found there and not in
        // FARM in the next row.
        QTest::newRow("counterpart found") << "700" << "" << true << 50 << "SHOP" << "400" << QString();
        QTest::newRow("counterpart in wrong department")
            << "700" << "" << true << 50 << "FARM" << "400" << company::counterpartNotFoundText();
        QTest::newRow("counterpart missing") << "700" << "" << true << 50 << "" << "999"
                                             << company::counterpartNotFoundText();
    }

    void accountSaveRules()
    {
        QFETCH(QString, code);
        QFETCH(QString, dept);
        QFETCH(bool, domestic);
        QFETCH(int, percent);
        QFETCH(QString, domDept);
        QFETCH(QString, domAcct);
        QFETCH(QString, message);
        AppDatabase app;
        addChart(app);
        company::AccountDetails a = account(code, dept);
        a.domestic = domestic;
        a.allocPer = percent;
        a.domDeptCode = domDept;
        a.domAcct = domAcct;
        qint64 recNo = 0;
        QString shown;
        QCOMPARE(company::saveAccount(app.database(), a, &recNo, &shown), message.isEmpty());
        QCOMPARE(shown, message);
        // addChart leaves 2 accounts, so a good save makes 3 and a refused one leaves the count as
        // it was.
        QCOMPARE(app.count("LQACCDET"), message.isEmpty() ? 3 : 2);
    }

    // The tables identify an account in different ways: some rows carry the company and account
    // code, others the full code as well. The rows that must not count are as important as those
    // that must, since too wide a match would lock accounts nobody uses.
    void accountInUse_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<tvtest::FieldValues>("row");
        QTest::addColumn<bool>("inUse");
        QTest::newRow("unused") << QString() << tvtest::FieldValues{} << false;
        QTest::newRow("receipt") << "TRANJOU" << tvtest::FieldValues{{"COYCODE", "1"}, {"ACCTCODE", "400"}} << true;
        QTest::newRow("receipt of another company")
            << "TRANJOU" << tvtest::FieldValues{{"COYCODE", "2"}, {"ACCTCODE", "400"}} << false;
        QTest::newRow("cash-journal line")
            << "LQACTTR" << tvtest::FieldValues{{"COYCODE", "1"}, {"ACCTCODE", "400"}, {"FULLCODE", "1-1-400"}} << true;
        // Same company and account code, but the full code puts the line in department 1-2, so it
        // does not hold account 1-1-400.
        QTest::newRow("line of the same code elsewhere")
            << "LQACTTR" << tvtest::FieldValues{{"COYCODE", "1"}, {"ACCTCODE", "400"}, {"FULLCODE", "1-2-400"}} << false;
        QTest::newRow("payment line") << "LQCHQDET" << tvtest::FieldValues{{"COYCODE", 1}, {"ACCTNO", "400"}} << true;
        QTest::newRow("charge line") << "LQCRDET" << tvtest::FieldValues{{"COYCODE", 1}, {"ACCTNO", "400"}} << true;
        QTest::newRow("budget")
            << "LQBUDCNTR" << tvtest::FieldValues{{"COYCODE", "1"}, {"FULLCODE", "1-1-400"}, {"STATUS", "T"}} << true;
    }

    // One row of data is followed through three effects: the direct answer, a change of the
    // account's key, and its deletion.
    void accountInUse()
    {
        QFETCH(QString, table);
        QFETCH(tvtest::FieldValues, row);
        QFETCH(bool, inUse);
        AppDatabase app;
        addChart(app);
        if (!table.isEmpty())
            app.insert(table, row);
        QCOMPARE(company::accountInUse(app.database(), 1, QStringLiteral("400"), QStringLiteral("1-1-400")), inUse);

        qint64 recNo = 0;
        // The record number found here turns the saves below into changes of account 400 instead
        // of new accounts.
        QVERIFY(company::findAccount(app.database(), 1, QStringLiteral("400"), &recNo));
        // An account in use keeps its code and department; its description may change.
        company::AccountDetails a = account(QStringLiteral("401"), QStringLiteral("SHOP"));
        QString message;
        QCOMPARE(company::saveAccount(app.database(), a, &recNo, &message), !inUse);
        QCOMPARE(message, inUse ? company::accountKeyInUseText() : QString());
        // In use, the record goes back to 400 so that the description is all that changes.
        // Otherwise the first save has already made it 401 and the code stays.
        a.acctCode = inUse ? QStringLiteral("400") : QStringLiteral("401");
        a.descr = QStringLiteral("Sales");
        QVERIFY2(company::saveAccount(app.database(), a, &recNo, &message), qPrintable(message));
        // The pattern finds the account under either code, 1-1-400 or 1-1-401, and passes over
        // 0-610.
        QCOMPARE(app.value("LQACCDET", "DESCR", "FULLCODE LIKE '1-1-%'").toString(), QStringLiteral("Sales"));

        message.clear();
        QCOMPARE(company::deleteAccount(app.database(), recNo, &message), !inUse);
        QCOMPARE(message, inUse ? company::accountInUseText() : QString());
        // Account 610 is left in both cases; 400 stays beside it when it is in use.
        QCOMPARE(app.count("LQACCDET"), inUse ? 2 : 1);
    }

    void logoRecord()
    {
        AppDatabase app;
        // Unequal sides, so that a logo stored with width and height swapped would show up in the
        // size check.
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString png = app.folder().path(QStringLiteral("Our Logo.png"));
        QVERIFY(picture.save(png));

        QString message;
        QVERIFY2(company::loadLogo(2, png, &message), qPrintable(message));
        // The path is recorded per company: loading a logo for company 2 leaves company 1 without
        // one.
        QCOMPARE(company::recordedLogo(2), png);
        QCOMPARE(company::recordedLogo(1), QString());
        // The bitmap is read through db::files, the same way the books keep their files. If it is
        // missing, the empty bytes give a null image and the size check fails.
        const QImage bitmap = QImage::fromData(db::files::read(company::logoBitmapFile()).value_or(QByteArray()), "BMP");
        QCOMPARE(bitmap.size(), QSize(4, 3));
        QCOMPARE(QColor(bitmap.pixel(1, 1)), QColor(Qt::red));
        QVERIFY(company::logoBitmapFile().startsWith(app.dataFolder()));

        // Another section of the file (a customer photo) is left alone.
        ini::IniFile(company::imageLocFile()).writeString(QStringLiteral("SMITH-2"), QStringLiteral("ImageLoc"),
                                                          QStringLiteral("/photos/smith.jpg"));
        QVERIFY(company::clearLogo(2, &message));
        QCOMPARE(company::recordedLogo(2), QString());
        QCOMPARE(ini::IniFile(company::imageLocFile()).readString(QStringLiteral("SMITH-2"), QStringLiteral("ImageLoc")),
                 QStringLiteral("/photos/smith.jpg"));

        // Not a picture: nothing recorded.
        const QString text = app.folder().path(QStringLiteral("notes.png"));
        // The name ends in .png but the content is text, so the refusal has to come from reading
        // the picture and not from the extension.
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        // Closing flushes the text to disk before loadLogo opens the file.
        f.close();
        QVERIFY(!company::loadLogo(2, text, &message));
        QCOMPARE(message, company::pictureUnreadableText());
        QCOMPARE(company::recordedLogo(2), QString());
    }
};

// The class has Q_OBJECT and is declared in a .cpp file, so the moc output must be included here,
// after the class is complete.
TV_TEST_CLASS(TestCompanyRules)
#include "tst_companyrules.moc"
