// Journal accounts and entries without the windows: the stored sense of an entry, the journal
// number rule (100000 first, one number per unposted journal, never given back, taken inside
// the save so two desktops never share one), JCURRBAL against the sum of the unposted entries
// after every change, and the refusals that write nothing.

#include "Desktops.h"
#include "LedgerFixture.h"
#include "RefusedWrites.h"
#include "TestMain.h"

#include "ledger/JournalPosting.h"
#include "ledger/JournalRecords.h"

#include "platform/money/Money.h"

#include <QTest>

using namespace ledger;
using tvtest::LedgerFixture;
using tvtest::entry;

namespace {

// recNo is the row's ROWID, the value that adding an entry returns. A row that does not exist
// gives an empty map, so comparisons with real values fail without a crash.
QVariantMap entryRow(LedgerFixture &app, qint64 recNo)
{
    return app.rows(QStringLiteral("LQJOUTRAN"), QStringLiteral("ROWID = ?"), {recNo}).value(0);
}

// JTRANNO is read as text and compared as text, while the counter LSTJOUNO and the number handed
// back by a save are integers. The two forms appear side by side in the tests below.
QString numberOf(LedgerFixture &app, qint64 recNo) { return entryRow(app, recNo).value("JTRANNO").toString(); }

}  // namespace

// These tests call the ledger functions directly and judge them by the returned Outcome and by the
// rows left in the tables. Each test starts from a new fixture, so numbers and balances do not
// carry over from one to the next.
class TestJournalRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void entryKeepsItsSignedAmountAccountAndDepartment()
    {
        LedgerFixture app;
        const qint64 debit = app.addEntry(EntrySide::Debit, QStringLiteral("400"), 25.0);
        const qint64 credit = app.addEntry(EntrySide::Credit, QStringLiteral("430"), 25.0);
        QVariantMap d = entryRow(app, debit);
        // The caller gives a positive amount and a side, and the sign is set when the entry is
        // stored: debits negative, credits positive. A plain sum of JAMOUNT is therefore the
        // journal's balance.
        QCOMPARE(d.value("JAMOUNT").toDouble(), -25.0);
        QCOMPARE(d.value("JCRDR").toString(), QStringLiteral("DR"));
        QCOMPARE(d.value("JTYPE").toString(), QStringLiteral("E"));
        // The department comes from the account, not from the caller: 400 belongs to 1-1 and 430,
        // below, to 1-2.
        QCOMPARE(d.value("LINKCODE").toString(), QStringLiteral("1-1"));
        QCOMPARE(d.value("JCODE").toString(), QStringLiteral("ACCRUALS"));
        QCOMPARE(d.value("JCODECOY").toString(), QStringLiteral("ACCRUALS-1"));
        QCOMPARE(d.value("COYCODE").toInt(), 1);
        QCOMPARE(d.value("JPOSTED").toInt(), 0);
        QCOMPARE(d.value("JDATE").toDate(), QDate(2025, 3, 31));
        const QVariantMap c = entryRow(app, credit);
        QCOMPARE(c.value("JAMOUNT").toDouble(), 25.0);
        QCOMPARE(c.value("JCRDR").toString(), QStringLiteral("CR"));
        QCOMPARE(c.value("LINKCODE").toString(), QStringLiteral("1-2"));

        // An edit to an account of another department and type takes its department and type,
        // so the posted line names an account that exists.
        QVERIFY(editJournalEntry(app.database(), 1, QStringLiteral("ACCRUALS"), debit,
                                 entry(EntrySide::Debit, QStringLiteral("900"), 25.0))
                    .ok);
        // The earlier map is a copy of the row as it was, so the row has to be read again after
        // each edit.
        d = entryRow(app, debit);
        QCOMPARE(d.value("JACCTCODE").toString(), QStringLiteral("900"));
        QCOMPARE(d.value("LINKCODE").toString(), QStringLiteral("0"));
        // This edit changes side, account, department and type at once. The amount typed is still
        // 25.00, but it is stored as +25 where it was -25.
        QVERIFY(editJournalEntry(app.database(), 1, QStringLiteral("ACCRUALS"), debit,
                                 entry(EntrySide::Credit, QStringLiteral("200"), 25.0))
                    .ok);
        d = entryRow(app, debit);
        QCOMPARE(d.value("LINKCODE").toString(), QStringLiteral("1-1"));
        QCOMPARE(d.value("JTYPE").toString(), QStringLiteral("I"));
        QCOMPARE(d.value("JAMOUNT").toDouble(), 25.0);
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown account") << "999" << 10.0 << invalidAccountMessage();
        QTest::newRow("no account") << "" << 10.0 << invalidAccountMessage();
        // Account 500 does exist, though for company 2 alone, so a lookup by code without the
        // company would wrongly accept it.
        QTest::newRow("another company's account") << "500" << 10.0 << invalidAccountMessage();
        QTest::newRow("zero") << "400" << 0.0 << zeroAmountMessage();
        // 0.004 is not zero as a number but comes to 0.00 in cents, so it must get the same
        // refusal as zero and leave no entry worth nothing.
        QTest::newRow("less than a cent") << "400" << 0.004 << zeroAmountMessage();
        // A negative amount has its own message, because the side is what tells debit from credit
        // and a minus sign would reverse it.
        QTest::newRow("negative") << "400" << -10.0 << negativeAmountMessage();
        QTest::newRow("beyond the books") << "400" << 1e13 << money::tooLargeText();
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, account);
        QFETCH(double, amount);
        QFETCH(QString, message);
        LedgerFixture app;
        app.insert(QStringLiteral("LQACCDET"), {{"COYCODE", "2"}, {"ACCTCODE", "500"}, {"FULLCODE", "0-500"},
                                                {"LINKCODE", "0"}, {"TYPECODE", "EXP"}});
        // This entry gives the refused edit something to act on and makes the balance 10.00, so a
        // wrongly rewritten balance would show.
        const qint64 kept = app.addEntry(EntrySide::Credit, QStringLiteral("400"), 10.0);
        // Whole rows are kept, not just a count, so an edit that changed a single column before
        // being refused would be noticed.
        const QList<QVariantMap> before = app.rows(QStringLiteral("LQJOUTRAN"));
        const qint64 counter = app.lastJournalNo();

        const Outcome added = addJournalEntry(app.database(), 1, QStringLiteral("ACCRUALS"),
                                              entry(EntrySide::Debit, account, amount));
        QVERIFY(!added.ok);
        QCOMPARE(added.message, message);
        // The edit is given the same bad values as the addition and must give the same message, so
        // both paths have to apply one set of checks.
        const Outcome edited = editJournalEntry(app.database(), 1, QStringLiteral("ACCRUALS"), kept,
                                                entry(EntrySide::Debit, account, amount));
        QCOMPARE(edited.message, message);
        QCOMPARE(app.rows(QStringLiteral("LQJOUTRAN")), before);
        // A refused addition must not use up a journal number. The counter is compared with its
        // value before the two attempts.
        QCOMPARE(app.lastJournalNo(), counter);
        QCOMPARE(app.journalBalance(), 10.0);
    }

    void journalNumbersRunFrom100000AndAreNeverGivenBack()
    {
        LedgerFixture app;
        app.addJournalAccount(QStringLiteral("TAX"), QStringLiteral("900"), QStringLiteral("210"));
        // Zero stands for a company that has numbered no journal yet. The first number is then
        // 100000 and not 1.
        app.setLastJournalNo(0);
        // Proposing reads and reserves nothing: the save that follows gets the same 100000, and
        // the counter moves only with that save.
        QCOMPARE(proposedJournalNumber(app.database(), 1, QStringLiteral("ACCRUALS")), 100000);

        qint64 number = 0;
        // The 0 says that no entry is selected whose number should be kept. The last argument
        // receives the number the save really took, which can differ from the one proposed.
        const Outcome first = addJournalEntry(app.database(), 1, QStringLiteral("ACCRUALS"),
                                              entry(EntrySide::Credit, QStringLiteral("200"), 100.0), 0, &number);
        QVERIFY(first.ok);
        QCOMPARE(number, 100000);
        QCOMPARE(numberOf(app, first.recNo), QStringLiteral("100000"));
        QCOMPARE(app.lastJournalNo(), 100000);
        // A second entry of the unposted journal shares its number; the counter stays.
        const qint64 second = app.addEntry(EntrySide::Debit, QStringLiteral("400"), 100.0);
        QCOMPARE(numberOf(app, second), QStringLiteral("100000"));
        // The counter counts journals, not entries. If each entry took a number, the two sides of
        // one journal could not be matched by it.
        QCOMPARE(app.lastJournalNo(), 100000);
        // Editing an entry of the journal moves nothing.
        QVERIFY(editJournalEntry(app.database(), 1, QStringLiteral("ACCRUALS"), second,
                                 entry(EntrySide::Debit, QStringLiteral("410"), 100.0))
                    .ok);
        QCOMPARE(app.lastJournalNo(), 100000);
        QCOMPARE(numberOf(app, second), QStringLiteral("100000"));

        // Another journal takes the next number; deleting all its entries gives nothing back.
        const qint64 other = app.addEntry(EntrySide::Credit, QStringLiteral("210"), 5.0, QStringLiteral("TAX"));
        QCOMPARE(numberOf(app, other), QStringLiteral("100001"));
        // The journal's sole entry goes, but 100001 stays used and the next TAX entry gets 100002.
        // Handing a number out twice could give two journals the same one.
        QVERIFY(deleteJournalEntry(app.database(), 1, QStringLiteral("TAX"), other).ok);
        QCOMPARE(app.lastJournalNo(), 100001);
        QCOMPARE(numberOf(app, app.addEntry(EntrySide::Credit, QStringLiteral("210"), 5.0, QStringLiteral("TAX"))),
                 QStringLiteral("100002"));

        // Once ACCRUALS is posted its next entry starts a new journal.
        QVERIFY(postJournal(app.database(), 1, QStringLiteral("ACCRUALS")).ok);
        // The posted entries still carry 100000, but they no longer tie ACCRUALS to it. TAX has
        // since taken the counter to 100002, so the next number is 100003.
        QCOMPARE(proposedJournalNumber(app.database(), 1, QStringLiteral("ACCRUALS")), 100003);
        QCOMPARE(numberOf(app, app.addEntry(EntrySide::Credit, QStringLiteral("200"), 1.0)), QStringLiteral("100003"));
        QCOMPARE(app.lastJournalNo(), 100003);
    }

    void counterOnFileGivesTheNextNumber()
    {
        LedgerFixture app;
        // The counter holds the last number used, not the next free one: with 100000 on file the
        // next journal is 100001. Compare the start from 0, which gives 100000.
        app.setLastJournalNo(100000);
        QCOMPARE(numberOf(app, app.addEntry(EntrySide::Credit, QStringLiteral("200"), 1.0)), QStringLiteral("100001"));
        QCOMPARE(app.lastJournalNo(), 100001);
    }

    // A company that has not set up its ledger control record keeps its numbers all the same:
    // the first journal creates the record, with what the ledger control window would propose.
    void journalBeforeTheControlRecordIsSetUp()
    {
        LedgerFixture app;
        // This checks the starting point: the fixture itself makes no control row, so the row
        // found below was made by the first save.
        QCOMPARE(app.count(QStringLiteral("LQJOUCNTR")), 0);
        app.addJournalAccount(QStringLiteral("TAX"));
        QCOMPARE(numberOf(app, app.addEntry(EntrySide::Credit, QStringLiteral("200"), 1.0)), QStringLiteral("100000"));
        // The second journal must update the row that the first one created. Inserting again would
        // leave the company with two counters, which the size check rules out.
        QCOMPARE(numberOf(app, app.addEntry(EntrySide::Credit, QStringLiteral("200"), 1.0, QStringLiteral("TAX"))),
                 QStringLiteral("100001"));
        const QList<QVariantMap> control = app.rows(QStringLiteral("LQJOUCNTR"));
        QCOMPARE(control.size(), 1);
        QCOMPARE(control[0].value("LSTJOUNO").toLongLong(), 100001);
        QCOMPARE(control[0].value("COYCODE").toInt(), 1);
        QCOMPARE(control[0].value("JDESC").toString(), QStringLiteral("Journal control for :  Kauri Traders"));
        QCOMPARE(control[0].value("PER_BEG").toDate(), QDate::currentDate());
        QCOMPARE(control[0].value("PER_END").toDate(), QDate::currentDate().addDays(365));
        // The proposed year starts with today's calendar year, whatever the month: any day in 2026
        // gives 2026/2027.
        QCOMPARE(control[0].value("CURR_YEAR").toString(), QStringLiteral("%1/%2").arg(QDate::currentDate().year())
                                                               .arg(QDate::currentDate().year() + 1));
    }

    // An unposted journal whose entries carry two numbers (written before numbers were taken in
    // the save) keeps the number of the entry the window has selected.
    void selectedEntryGivesItsNumber()
    {
        LedgerFixture app;
        // The rows are written straight to the table because addJournalEntry would give both
        // entries of an unposted journal the same number.
        for (const char *number : {"100004", "100007"})
            app.insert(QStringLiteral("LQJOUTRAN"), {{"COYCODE", 1}, {"JCODE", "ACCRUALS"}, {"JCODECOY", "ACCRUALS-1"},
                                                     {"JTRANNO", number}, {"JCRDR", "CR"}, {"JAMOUNT", 1.0},
                                                     {"JACCTCODE", "200"}, {"LINKCODE", "1-1"}, {"JPOSTED", 0}});
        // The counter is put level with the higher number, so a save that wrongly started a new
        // journal would show as 100008.
        app.setLastJournalNo(100007);
        qint64 number = 0;
        // The fourth argument is the number of the selected entry. It is accepted because an
        // unposted entry of this journal carries it.
        QVERIFY(addJournalEntry(app.database(), 1, QStringLiteral("ACCRUALS"),
                                entry(EntrySide::Debit, QStringLiteral("400"), 1.0), 100007, &number)
                    .ok);
        QCOMPARE(number, 100007);
        // With nothing selected the lower number, 100004, is used, although by now more entries
        // carry 100007.
        QVERIFY(addJournalEntry(app.database(), 1, QStringLiteral("ACCRUALS"),
                                entry(EntrySide::Debit, QStringLiteral("400"), 1.0), 0, &number)
                    .ok);
        QCOMPARE(number, 100004);
        // The proposal follows the same rule as the save, so the number shown before saving is the
        // one the entry gets.
        QCOMPARE(proposedJournalNumber(app.database(), 1, QStringLiteral("ACCRUALS"), 100007), 100007);
        QCOMPARE(app.lastJournalNo(), 100007);
    }

    // Two desktops starting journals at once: each number goes to one journal only. The other
    // desktop saves just before this one's save begins; this one sees its counter.
    void twoDesktopsStartingJournalsTakeTwoNumbers()
    {
        LedgerFixture app;
        app.addJournalAccount(QStringLiteral("TAX"));
        app.setLastJournalNo(0);
        // Both journals are proposed 100000, because neither has been saved. This is the clash
        // that the save has to settle.
        QCOMPARE(proposedJournalNumber(app.database(), 1, QStringLiteral("ACCRUALS")), 100000);
        QCOMPARE(proposedJournalNumber(app.database(), 1, QStringLiteral("TAX")), 100000);
        const db::Database other = tvtest::otherDesktop(app);
        qint64 theirs = 0;
        // The lambda runs just before this desktop's next write, which places the other save after
        // the proposals and ahead of ours. It refers to the locals above, so they have to be
        // declared first and outlive it.
        tvtest::JustBeforeNextWrite race(app.database(), [&] {
            QVERIFY(addJournalEntry(other, 1, QStringLiteral("TAX"), entry(EntrySide::Credit, QStringLiteral("200"), 3.0),
                                    0, &theirs)
                        .ok);
        });
        qint64 ours = 0;
        QVERIFY(addJournalEntry(app.database(), 1, QStringLiteral("ACCRUALS"),
                                entry(EntrySide::Credit, QStringLiteral("200"), 3.0), 0, &ours)
                    .ok);
        // If the hook had not fired, there would have been no race and the numbers would prove
        // nothing.
        QVERIFY(race.ran());
        QCOMPARE(theirs, 100000);
        // Ours is 100001 although 100000 was proposed a moment ago: the save has to read the
        // counter afresh and not trust what was shown.
        QCOMPARE(ours, 100001);
        QCOMPARE(app.lastJournalNo(), 100001);
    }

    // Two desktops adding the first entries of one journal: both entries carry one number.
    void twoDesktopsOnOneJournalShareItsNumber()
    {
        LedgerFixture app;
        // A counter away from its starting value makes the expected number, 100011, come from the
        // counter and not from the first-journal rule.
        app.setLastJournalNo(100010);
        const db::Database other = tvtest::otherDesktop(app);
        tvtest::JustBeforeNextWrite race(app.database(), [&] {
            QVERIFY(addJournalEntry(other, 1, QStringLiteral("ACCRUALS"),
                                    entry(EntrySide::Credit, QStringLiteral("200"), 3.0))
                        .ok);
        });
        qint64 ours = 0;
        // When this save begins, the other desktop's entry is already on file, unposted, under
        // 100011. Our entry must find it and join it instead of taking 100012.
        QVERIFY(addJournalEntry(app.database(), 1, QStringLiteral("ACCRUALS"),
                                entry(EntrySide::Debit, QStringLiteral("400"), 3.0), 0, &ours)
                    .ok);
        QVERIFY(race.ran());
        QCOMPARE(ours, 100011);
        QCOMPARE(app.count(QStringLiteral("LQJOUTRAN"), QStringLiteral("JTRANNO = '100011'")), 2);
        QCOMPARE(app.lastJournalNo(), 100011);
        // And the balance counts the other desktop's entry.
        QCOMPARE(app.journalBalance(), 0.0);
    }

    // JCURRBAL after each change equals the sum of the unposted entries: credit 100.00 and debit
    // 99.60 leave 0.40; an unchanged edit changes nothing; a credit of 50.00 made 80.00 raises the
    // balance by 30.00, a debit of 50.00 made 80.00 lowers it by 30.00; a deletion takes its
    // entry out; posted entries do not count.
    void balanceFollowsTheUnpostedEntries()
    {
        LedgerFixture app;
        // The stored balance and a fresh sum of the entries are both compared with the expected
        // figure, so neither can be wrong unnoticed. QCOMPARE allows doubles a tiny relative
        // difference, but against 0.0 nothing except an exact zero passes, so a leftover fraction
        // of a cent would fail.
        const auto check = [&app](double expected) {
            QCOMPARE(app.journalBalance(), expected);
            QCOMPARE(app.unpostedSum(), expected);
        };
        const QString j = QStringLiteral("ACCRUALS");
        const qint64 credit = app.addEntry(EntrySide::Credit, QStringLiteral("200"), 100.0);
        check(100.0);
        const qint64 debit = app.addEntry(EntrySide::Debit, QStringLiteral("400"), 99.60);
        check(0.40);
        QVERIFY(editJournalEntry(app.database(), 1, j, debit, entry(EntrySide::Debit, QStringLiteral("400"), 99.60)).ok);
        check(0.40);
        // The debit goes from 99.60 to 100.00 and the balance from 0.40 to 0.00: the old amount
        // has to leave the sum before the new one counts.
        QVERIFY(editJournalEntry(app.database(), 1, j, debit, entry(EntrySide::Debit, QStringLiteral("400"), 100.0)).ok);
        check(0.0);

        const qint64 c50 = app.addEntry(EntrySide::Credit, QStringLiteral("200"), 50.0);
        check(50.0);
        QVERIFY(editJournalEntry(app.database(), 1, j, c50, entry(EntrySide::Credit, QStringLiteral("200"), 80.0)).ok);
        check(80.0);
        const qint64 d50 = app.addEntry(EntrySide::Debit, QStringLiteral("400"), 50.0);
        check(30.0);
        QVERIFY(editJournalEntry(app.database(), 1, j, d50, entry(EntrySide::Debit, QStringLiteral("400"), 80.0)).ok);
        // The four entries now stand at +100, -100, +80 and -80.
        check(0.0);
        // A credit turned into a debit takes its old amount out and the new one in.
        QVERIFY(editJournalEntry(app.database(), 1, j, credit, entry(EntrySide::Debit, QStringLiteral("400"), 100.0)).ok);
        check(-200.0);
        // Taking out a debit raises the balance: without its -100 the rest is -100 + 80 - 80 =
        // -100.
        QVERIFY(deleteJournalEntry(app.database(), 1, j, credit).ok);
        check(-100.0);
        // Taking out the credit of 80.00 lowers it again, leaving -100 and -80, which is -180.
        QVERIFY(deleteJournalEntry(app.database(), 1, j, c50).ok);
        check(-180.0);

        // A balance that drifted (written by an older program) is summed afresh at the next save;
        // another desktop's entry counts.
        app.update(QStringLiteral("LQJOURNAL"), QStringLiteral("JCODE = 'ACCRUALS'"), {}, {{"JCURRBAL", 12345.0}});
        // Plain SQL adds the entry without touching JCURRBAL, so the stored balance knows nothing
        // of these 0.25.
        QVERIFY(tvtest::otherDesktop(app).exec(QStringLiteral(
            "INSERT INTO LQJOUTRAN (COYCODE, JCODE, JCODECOY, JTRANNO, JCRDR, JAMOUNT, JACCTCODE, JPOSTED) "
            "VALUES (1, 'ACCRUALS', 'ACCRUALS-1', '100000', 'CR', 0.25, '200', 0)")));
        app.addEntry(EntrySide::Credit, QStringLiteral("200"), 180.0);
        // The entries sum to -180 + 0.25 + 180 = 0.25. Adding the new credit to the stored figure
        // would have given 12345 + 180 = 12525.
        check(0.25);
    }

    void postedEntryIsNeverChangedAgain()
    {
        LedgerFixture app;
        const qint64 credit = app.addEntry(EntrySide::Credit, QStringLiteral("200"), 10.0);
        app.addEntry(EntrySide::Debit, QStringLiteral("400"), 10.0);
        // Posting keeps the rows in LQJOUTRAN, so the entry's record number still finds a row. The
        // refusals below must therefore rest on its being posted, not on its absence.
        QVERIFY(postJournal(app.database(), 1, QStringLiteral("ACCRUALS")).ok);
        const QList<QVariantMap> before = app.rows(QStringLiteral("LQJOUTRAN"));
        // The edit would be valid for an unposted entry: the account exists and 11.00 is an
        // ordinary amount. What stops it is the posting, reported with the same message as an
        // entry that has gone.
        QCOMPARE(editJournalEntry(app.database(), 1, QStringLiteral("ACCRUALS"), credit,
                                  entry(EntrySide::Credit, QStringLiteral("200"), 11.0))
                     .message,
                 entryGoneMessage());
        QCOMPARE(deleteJournalEntry(app.database(), 1, QStringLiteral("ACCRUALS"), credit).message, entryGoneMessage());
        // Nor through another journal's name.
        app.addJournalAccount(QStringLiteral("TAX"));
        QCOMPARE(deleteJournalEntry(app.database(), 1, QStringLiteral("TAX"), credit).message, entryGoneMessage());
        // Comparing whole rows shows that none of the three refused calls altered anything, not
        // even a column the messages say nothing about.
        QCOMPARE(app.rows(QStringLiteral("LQJOUTRAN")), before);
    }

    void failedSaveWritesNothing()
    {
        LedgerFixture app;
        app.setLastJournalNo(0);
        // The write refused is the balance update on the account row, not the entry or the
        // counter. Finding no entry and a counter still at 0 shows that all three belong to one
        // transaction.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("UPDATE OF JCURRBAL"), QStringLiteral("LQJOURNAL"),
                                     QStringLiteral("the disk is full")));
        const Outcome failed = addJournalEntry(app.database(), 1, QStringLiteral("ACCRUALS"),
                                               entry(EntrySide::Credit, QStringLiteral("200"), 10.0));
        QVERIFY(!failed.ok);
        QCOMPARE(failed.message, QStringLiteral("Something went wrong. The record was not saved."));
        // The user's message stays general, while the database's own words travel in the error
        // text, where the cause can be read.
        QVERIFY(failed.error.text.contains(QStringLiteral("the disk is full")));
        QCOMPARE(app.count(QStringLiteral("LQJOUTRAN")), 0);
        QCOMPARE(app.lastJournalNo(), 0);
    }

    // ---- journal accounts

    void journalAccountsPerCompany()
    {
        LedgerFixture app;
        // The spaces round the code are there on purpose: it is stored trimmed, and JCODECOY is
        // built from the trimmed form, YEAREND-1.
        const Outcome added = addJournalAccount(app.database(), 1, {QStringLiteral(" YEAREND "), QStringLiteral("Year end"),
                                                                    QStringLiteral("400"), QStringLiteral("200")});
        QVERIFY(added.ok);
        const QVariantMap row = app.rows(QStringLiteral("LQJOURNAL"), QStringLiteral("ROWID = ?"), {added.recNo}).value(0);
        QCOMPARE(row.value("JCODE").toString(), QStringLiteral("YEAREND"));
        QCOMPARE(row.value("JCODECOY").toString(), QStringLiteral("YEAREND-1"));
        QCOMPARE(row.value("JCURRBAL").toDouble(), 0.0);
        QCOMPARE(row.value("COYCODE").toInt(), 1);
        QCOMPARE(row.value("JDEFDRLNK").toString(), QStringLiteral("400"));
        QCOMPARE(row.value("JDEFCRLNK").toString(), QStringLiteral("200"));

        // The empty braces leave the description and both default accounts blank. That is not why
        // this is refused: the same values are accepted for company 2 below.
        QCOMPARE(addJournalAccount(app.database(), 1, {QStringLiteral("YEAREND"), {}, {}, {}}).message,
                 QStringLiteral("This code is a duplicate of an existing one."));
        // A code of spaces trims to nothing and counts as missing, so it gets the message for an
        // empty code and not the one for a duplicate.
        QCOMPARE(addJournalAccount(app.database(), 1, {QStringLiteral("  "), {}, {}, {}}).message,
                 QStringLiteral("Please enter a unique journal code."));
        const Outcome elsewhere = addJournalAccount(app.database(), 2, {QStringLiteral("YEAREND"), {}, {}, {}});
        QVERIFY(elsewhere.ok);
        QCOMPARE(app.value(QStringLiteral("LQJOURNAL"), QStringLiteral("JCODECOY"), QStringLiteral("ROWID = ?"),
                           {elsewhere.recNo})
                     .toString(),
                 QStringLiteral("YEAREND-2"));

        // An edit keeps the code; another company's row is not this company's to edit.
        QVERIFY(editJournalAccount(app.database(), 1, added.recNo, {QStringLiteral("OTHER"), QStringLiteral("Closing"),
                                                                    QStringLiteral("410"), QStringLiteral("210")})
                    .ok);
        const QVariantMap edited = app.rows(QStringLiteral("LQJOURNAL"), QStringLiteral("ROWID = ?"), {added.recNo}).value(0);
        // The edit passed OTHER as the code and still succeeded. The code is ignored on an edit
        // and the other fields are taken.
        QCOMPARE(edited.value("JCODE").toString(), QStringLiteral("YEAREND"));
        QCOMPARE(edited.value("JDESC").toString(), QStringLiteral("Closing"));
        QCOMPARE(edited.value("JDEFDRLNK").toString(), QStringLiteral("410"));
        // The record number does exist, but it belongs to company 2. Finding the row by number
        // alone would let one company change another's account.
        QVERIFY(!editJournalAccount(app.database(), 1, elsewhere.recNo, {}).ok);
    }

    void journalAccountWithEntriesStays_data()
    {
        QTest::addColumn<bool>("posted");
        QTest::newRow("unposted entries") << false;
        // After posting, no unposted entry is left and the balance is zero, yet the posted lines
        // still name the journal. Checking the balance or the unposted entries alone would let the
        // account go.
        QTest::newRow("only posted entries") << true;
    }
    void journalAccountWithEntriesStays()
    {
        QFETCH(bool, posted);
        LedgerFixture app;
        app.addEntry(EntrySide::Credit, QStringLiteral("200"), 10.0);
        app.addEntry(EntrySide::Debit, QStringLiteral("400"), 10.0);
        if (posted)
            QVERIFY(postJournal(app.database(), 1, QStringLiteral("ACCRUALS")).ok);
        // The result is dereferenced without a test because the fixture always has ACCRUALS for
        // company 1. For a code that is not on file the result tests false, as the last check of
        // this test relies on.
        const qint64 recNo = findJournalAccount(app.database(), 1, QStringLiteral("ACCRUALS"))->recNo;
        const Outcome refused = deleteJournalAccount(app.database(), 1, recNo);
        QCOMPARE(refused.message, QStringLiteral("Could not delete.  This account has transactions."));
        QCOMPARE(app.count(QStringLiteral("LQJOURNAL")), 1);

        // The opposite case: an account without entries can be deleted, so the refusal above
        // depends on the entries and not on deletion in general.
        app.addJournalAccount(QStringLiteral("EMPTY"));
        QVERIFY(deleteJournalAccount(app.database(), 1, findJournalAccount(app.database(), 1, QStringLiteral("EMPTY"))->recNo).ok);
        QVERIFY(!findJournalAccount(app.database(), 1, QStringLiteral("EMPTY")));
    }

    void failedJournalAccountSaveSaysSo()
    {
        LedgerFixture app;
        // The fixture's own account is on file before inserts are refused, so the refusal meets
        // the addition made by this test.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("INSERT"), QStringLiteral("LQJOURNAL"), QStringLiteral("locked")));
        const Outcome failed = addJournalAccount(app.database(), 1, {QStringLiteral("NEW"), {}, {}, {}});
        // A failed account save has its own wording, different from that of a failed entry, and
        // again the cause is kept apart in the error text.
        QCOMPARE(failed.message, QStringLiteral("Journal account not saved. Try again."));
        QVERIFY(failed.error.text.contains(QStringLiteral("locked")));
    }
};

// As the class lives in this .cpp file, its moc output must be included after it; the private
// slots are found by name through that generated data.
TV_TEST_CLASS(TestJournalRecords)

#include "tst_journalrecords.moc"
