// Saving the ledger control record without the window: the record and the depreciation control
// row together (created with a counter of 0 and LINKCODE "0", or changed keeping what others
// wrote), a failure that saves neither, and the years the window offers.

#include "LedgerFixture.h"
#include "RefusedWrites.h"
#include "TestMain.h"

#include "ledger/LedgerControl.h"

#include <QTest>

using namespace ledger;
using tvtest::LedgerFixture;

namespace {

// The loan code is padded with spaces on purpose: firstSaveCreatesBothRows expects it stored as
// "210", so the save has to trim it. Nothing here describes the depreciation row, so any text
// expected there is made by the save itself.
LedgerControlInput input(const QString &loan = QStringLiteral(" 210 "), const QString &tax = QStringLiteral("900"))
{
    LedgerControlInput in;
    in.descr = QStringLiteral("Journal control for :  Kauri Traders");
    in.periodBegin = QDate(2025, 4, 1);
    in.periodEnd = QDate(2026, 3, 31);
    in.currentYear = QStringLiteral("2025/2026");
    in.loanCode = loan;
    in.taxCode = tax;
    return in;
}

}  // namespace

// Each test function builds its own LedgerFixture and works on company 1, so no test relies on
// rows that another one saved.
class TestLedgerControl : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstSaveCreatesBothRows()
    {
        LedgerFixture app;
        const Outcome saved = saveLedgerControl(app.database(), 1, input());
        QVERIFY2(saved.ok, qPrintable(saved.text()));
        const QList<QVariantMap> control = app.rows(QStringLiteral("LQJOUCNTR"));
        QCOMPARE(control.size(), 1);
        QCOMPARE(control[0].value("COYCODE").toInt(), 1);
        // The input has no counter field. A new control row starts at 0, and
        // laterSaveKeepsWhatOthersWrote checks that a later save does not put it back there.
        QCOMPARE(control[0].value("LSTJOUNO").toLongLong(), 0);
        QCOMPARE(control[0].value("PER_BEG").toDate(), QDate(2025, 4, 1));
        QCOMPARE(control[0].value("PER_END").toDate(), QDate(2026, 3, 31));
        QCOMPARE(control[0].value("CURR_YEAR").toString(), QStringLiteral("2025/2026"));
        QCOMPARE(control[0].value("JDESC").toString(), QStringLiteral("Journal control for :  Kauri Traders"));
        const QList<QVariantMap> depreciation = app.rows(QStringLiteral("LQDEPCNTR"));
        QCOMPARE(depreciation.size(), 1);
        QCOMPARE(depreciation[0].value("COYCODE").toInt(), 1);
        QCOMPARE(depreciation[0].value("LINKCODE").toString(), QStringLiteral("0"));
        QCOMPARE(depreciation[0].value("DEPDESC").toString(), QStringLiteral("Depreciation control for  Kauri Traders"));
        // " 210 " went in with a space on each side and "210" comes out. The loan code lands in
        // CAPCODE3 and the tax code in CAPCODE4.
        QCOMPARE(depreciation[0].value("CAPCODE3").toString(), QStringLiteral("210"));
        QCOMPARE(depreciation[0].value("CAPCODE4").toString(), QStringLiteral("900"));
        QCOMPARE(depreciation[0].value("FINYRBEG_M").toInt(), 0);
        // The year entered, 2025/2026, goes to the control row only. The column of the same name
        // in the depreciation row stays empty on creation.
        QVERIFY(depreciation[0].value("CURR_YEAR").toString().isEmpty());
        // The same rows are read again through the module's own readers, which proves that save
        // and read agree on the columns.
        QCOMPARE(readLedgerControl(app.database(), 1)->currentYear, QStringLiteral("2025/2026"));
        QCOMPARE(readDepreciationAccounts(app.database(), 1)->loanCode, QStringLiteral("210"));
        // Company 2 has saved nothing, so its read has to come back empty rather than hand over
        // company 1's record.
        QVERIFY(!readLedgerControl(app.database(), 2));
    }

    // A later save changes the rows in place: the counter and the asset register's own fields stay.
    void laterSaveKeepsWhatOthersWrote()
    {
        LedgerFixture app;
        app.setLastJournalNo(100007);
        // The seeded values differ from what a first save writes: LINKCODE is "1-1" and not "0",
        // and DEPDESC has other wording. A save that deleted and recreated the row, or wrote every
        // column, would show up in the checks below.
        app.insert(QStringLiteral("LQDEPCNTR"), {{"COYCODE", 1}, {"DEPDESC", "Asset configuration for: Kauri Traders"},
                                                 {"LINKCODE", "1-1"}, {"CAPCODE1", "400"}, {"CURR_YEAR", "2024/2025"},
                                                 {"CAPCODE3", "OLD"}});
        // The tax code is left blank and the loan code replaces "OLD", so a later save is tried
        // with one code filled in and one empty.
        QVERIFY(saveLedgerControl(app.database(), 1, input(QStringLiteral("210"), QString())).ok);
        QCOMPARE(app.count(QStringLiteral("LQJOUCNTR")), 1);
        QCOMPARE(app.lastJournalNo(), 100007);
        QCOMPARE(app.value(QStringLiteral("LQJOUCNTR"), QStringLiteral("PER_BEG")).toDate(), QDate(2025, 4, 1));
        const QList<QVariantMap> depreciation = app.rows(QStringLiteral("LQDEPCNTR"));
        QCOMPARE(depreciation.size(), 1);
        QCOMPARE(depreciation[0].value("CAPCODE3").toString(), QStringLiteral("210"));
        // A null QString equals an empty one, so this check passes whether the column comes back
        // as NULL or as empty text.
        QCOMPARE(depreciation[0].value("CAPCODE4").toString(), QString());
        QCOMPARE(depreciation[0].value("CAPCODE1").toString(), QStringLiteral("400"));
        QCOMPARE(depreciation[0].value("LINKCODE").toString(), QStringLiteral("1-1"));
        QCOMPARE(depreciation[0].value("DEPDESC").toString(), QStringLiteral("Asset configuration for: Kauri Traders"));
        QCOMPARE(depreciation[0].value("CURR_YEAR").toString(), QStringLiteral("2024/2025"));
    }

    // Either row failing saves neither.
    void failureSavesNeither_data()
    {
        // The column holds the event part of a trigger, which refuseWrites turns into a refusal of
        // just those writes.
        QTest::addColumn<QString>("trigger");
        // Both tables get a turn because one of the two inserts must come second. When that one is
        // refused, the first row is already written, and only undoing it brings both counts to 0.
        QTest::newRow("depreciation row") << "BEFORE INSERT ON LQDEPCNTR";
        QTest::newRow("ledger control row") << "BEFORE INSERT ON LQJOUCNTR";
    }
    void failureSavesNeither()
    {
        QFETCH(QString, trigger);
        LedgerFixture app;
        // The refusal has to be in place before the save, and its text is what the error check
        // below looks for.
        QVERIFY(tvtest::refuseWrites(app.database(), trigger, QStringLiteral("the disk is full")));
        const Outcome failed = saveLedgerControl(app.database(), 1, input());
        QVERIFY(!failed.ok);
        QCOMPARE(failed.message, QStringLiteral("Could not save ledger control record.  Try again."));
        // The message for the user stays general, while the cause given by the database travels
        // separately in error.text.
        QVERIFY(failed.error.text.contains(QStringLiteral("the disk is full")));
        QCOMPARE(app.count(QStringLiteral("LQJOUCNTR")), 0);
        QCOMPARE(app.count(QStringLiteral("LQDEPCNTR")), 0);
    }

    void yearsOffered_data()
    {
        // The date is handed in as data, so the results do not depend on the day the tests run.
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("last");
        // The proposed year follows the calendar year, even in March: 31 March 2026 gives
        // 2026/2027. Only the end of the list depends on 1 April, when one more year, 2027/2028,
        // is offered.
        QTest::newRow("before April") << QDate(2026, 3, 31) << "2026/2027" << "2026/2027";
        QTest::newRow("from April") << QDate(2026, 4, 1) << "2026/2027" << "2027/2028";
        QTest::newRow("in 2017") << QDate(2017, 6, 1) << "2017/2018" << "2018/2019";
        // Guards against a list with a fixed end: in December 2040 it must still reach 2041/2042.
        QTest::newRow("long after 2020") << QDate(2040, 12, 1) << "2040/2041" << "2041/2042";
    }
    void yearsOffered()
    {
        QFETCH(QDate, today);
        QFETCH(QString, proposed);
        QFETCH(QString, last);
        QCOMPARE(proposedYear(today), proposed);
        const QStringList years = currentYearChoices(today);
        QCOMPARE(years.value(0), QStringLiteral("2000/2001"));
        QCOMPARE(years.value(1), QStringLiteral("2001/2002"));
        QCOMPARE(years.last(), last);
        // One choice for each starting year from 2000. With "2027/2028" as the last, the first
        // four characters give 2027, so 2027 - 2000 + 1 = 28 entries.
        QCOMPARE(years.size(), last.left(4).toInt() - 2000 + 1);
        // The proposal must be among the choices, also before April, when it is the very last of
        // them.
        QVERIFY(years.contains(proposed));
    }
};

TV_TEST_CLASS(TestLedgerControl)

#include "tst_ledgercontrol.moc"
