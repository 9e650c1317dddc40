// Posting a journal to the cash journal without the windows: each line read back with its
// amounts in the sense of its account (credit and debit, income and expense, GST or not,
// business, partly or wholly private, a company without GST, a department without GST), the
// keys every line carries, and stops that leave no line and no mark.

#include "Desktops.h"
#include "LedgerFixture.h"
#include "RefusedWrites.h"
#include "TestMain.h"

#include "ledger/JournalPosting.h"
#include "ledger/JournalRecords.h"

#include <QTest>

using namespace ledger;
using tvtest::LedgerFixture;
using tvtest::entry;

namespace {

// Returns the single cash journal line of an account. With none or several it returns only a LINES
// count, so AMOUNT reads as 0 and the caller's comparison with 115 or -115 fails.
QVariantMap lineOf(LedgerFixture &app, const QString &acctCode)
{
    const QList<QVariantMap> lines = app.rows(QStringLiteral("LQACTTR"), QStringLiteral("ACCTCODE = ?"), {acctCode});
    if (lines.size() != 1)
        return {{QStringLiteral("LINES"), lines.size()}};
    return lines.first();
}

// Counts marks over all companies and journals, so a mark set on the wrong entry is counted too.
int postedMarks(LedgerFixture &app) { return app.count(QStringLiteral("LQJOUTRAN"), QStringLiteral("JPOSTED = 1")); }

}  // namespace

// The tests share one path: add entries to the ACCRUALS journal of company 1, call postJournal,
// then read the lines in LQACTTR and the JPOSTED marks on the entries. The outcome alone is not
// enough, since a stop must also leave both tables as they were.
class TestJournalPosting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lineTakesTheSenseOfItsAccount_data()
    {
        QTest::addColumn<QString>("side");      // of the entry on the account
        QTest::addColumn<QString>("type");      // INC or EXP
        QTest::addColumn<bool>("gstApplies");
        QTest::addColumn<int>("allocPer");      // private share
        QTest::addColumn<QString>("link");      // the account's department
        QTest::addColumn<bool>("companyGst");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("busAmt");
        QTest::addColumn<double>("gstAmt");
        QTest::addColumn<int>("hasGst");

        // clang-format off
        QTest::newRow("credit to income with GST")   << "CR" << "INC" << true  << 0   << "1-1" << true  <<  115.0 <<  115.0 <<  15.0 << 1;
        // The sign tells whether the entry raises or lowers the account. A debit lowers income, so
        // the line is -115.00, and its GST follows: the amount includes GST at 15 percent, so 115
        // x 15 / 115 = 15, here -15.00.
        QTest::newRow("debit to income with GST")    << "DR" << "INC" << true  << 0   << "1-1" << true  << -115.0 << -115.0 << -15.0 << 1;
        QTest::newRow("debit to expense with GST")   << "DR" << "EXP" << true  << 0   << "1-1" << true  <<  115.0 <<  115.0 <<  15.0 << 1;
        // The mirror of the income case: a credit lowers an expense, so all three amounts turn
        // negative together.
        QTest::newRow("credit to expense with GST")  << "CR" << "EXP" << true  << 0   << "1-1" << true  << -115.0 << -115.0 << -15.0 << 1;
        // Without GST on the account the amount stays 115.00. Nothing is taken off; only GSTAMT
        // and HASGST are 0.
        QTest::newRow("credit to income, no GST")    << "CR" << "INC" << false << 0   << "1-1" << true  <<  115.0 <<  115.0 <<   0.0 << 0;
        QTest::newRow("debit to income, no GST")     << "DR" << "INC" << false << 0   << "1-1" << true  << -115.0 << -115.0 <<   0.0 << 0;
        QTest::newRow("debit to expense, no GST")    << "DR" << "EXP" << false << 0   << "1-1" << true  <<  115.0 <<  115.0 <<   0.0 << 0;
        QTest::newRow("credit to expense, no GST")   << "CR" << "EXP" << false << 0   << "1-1" << true  << -115.0 << -115.0 <<   0.0 << 0;
        // With 40 percent private, the business part is 115 x 0.60 = 69.00. AMOUNT and GSTAMT are
        // not split: GST stays 15.00, worked out on the whole 115.
        QTest::newRow("debit to partly private expense")  << "DR" << "EXP" << true  << 40  << "1-1" << true <<  115.0 <<  69.0 <<  15.0 << 1;
        QTest::newRow("credit to partly private expense") << "CR" << "EXP" << true  << 40  << "1-1" << true << -115.0 << -69.0 << -15.0 << 1;
        // The private share works on income in the same way: 115 x 0.75 = 86.25.
        QTest::newRow("credit to partly private income")  << "CR" << "INC" << false << 25  << "1-1" << true <<  115.0 <<  86.25 <<  0.0 << 0;
        // A wholly private entry still gets its line with the full AMOUNT; only the business part
        // falls to 0.
        QTest::newRow("debit to wholly private expense")  << "DR" << "EXP" << false << 100 << "1-1" << true <<  115.0 <<   0.0 <<   0.0 << 0;
        // Even with no business part, GST is still marked and carried in full, with the sign of
        // the amount.
        QTest::newRow("credit to wholly private expense") << "CR" << "EXP" << true  << 100 << "1-1" << true << -115.0 <<   0.0 << -15.0 << 1;
        // The account's own GST flag is on in these company cases, so it is the company's setting
        // that has to win over it.
        QTest::newRow("company without GST, income")  << "CR" << "INC" << true << 0 << "1-1" << false <<  115.0 <<  115.0 << 0.0 << 0;
        QTest::newRow("company without GST, expense") << "DR" << "EXP" << true << 0 << "1-1" << false <<  115.0 <<  115.0 << 0.0 << 0;
        // Turning GST off does not touch the private split: 115 x 0.60 is still 69.00.
        QTest::newRow("company without GST, private") << "DR" << "EXP" << true << 40 << "1-1" << false << 115.0 <<  69.0 << 0.0 << 0;
        // Here both the account and the company have GST and only department 1-2 lacks it. One
        // "no" among the three is enough for a line without GST.
        QTest::newRow("department without GST")       << "DR" << "EXP" << true << 0 << "1-2" << true  <<  115.0 <<  115.0 << 0.0 << 0;
        // Link "0" names no department, so there is none to refuse GST and the line gets its
        // 15.00.
        QTest::newRow("company-level account")        << "DR" << "EXP" << true << 0 << "0"   << true  <<  115.0 <<  115.0 << 15.0 << 1;
        // clang-format on
    }
    void lineTakesTheSenseOfItsAccount()
    {
        QFETCH(QString, side);
        QFETCH(QString, type);
        QFETCH(bool, gstApplies);
        QFETCH(int, allocPer);
        QFETCH(QString, link);
        QFETCH(bool, companyGst);
        QFETCH(double, amount);
        QFETCH(double, busAmt);
        QFETCH(double, gstAmt);
        QFETCH(int, hasGst);
        LedgerFixture app;
        if (!companyGst)
            // The rate stays on file; a company that is not registered never uses it.
            app.setCompany({{"GSTENABLED", 0}});
        app.addAccount(QStringLiteral("T1"), type, gstApplies, link, allocPer);
        const EntrySide onAccount = side == QLatin1String("CR") ? EntrySide::Credit : EntrySide::Debit;
        // The second entry takes the opposite side for the same amount. Without it the journal
        // would not balance and postJournal would stop before writing any line.
        const EntrySide balancing = onAccount == EntrySide::Credit ? EntrySide::Debit : EntrySide::Credit;
        // The entry is a positive 115.0 in every case. A negative amount on the line can therefore
        // come only from the side and the account type.
        app.addEntry(onAccount, QStringLiteral("T1"), 115.0);
        app.addEntry(balancing, QStringLiteral("900"), 115.0);

        const Outcome posted = postJournal(app.database(), 1, QStringLiteral("ACCRUALS"));
        QVERIFY2(posted.ok, qPrintable(posted.text()));
        const QVariantMap line = lineOf(app, QStringLiteral("T1"));
        QCOMPARE(line.value("AMOUNT").toDouble(), amount);
        // For doubles QCOMPARE allows a difference in proportion to the values, so an expected 0.0
        // is met only by an exact zero. A wholly private line must not leave a rounding remainder
        // here.
        QCOMPARE(line.value("BUSAMT").toDouble(), busAmt);
        QCOMPARE(line.value("GSTAMT").toDouble(), gstAmt);
        QCOMPARE(line.value("HASGST").toInt(), hasGst);
        QCOMPARE(line.value("TRANTYPE").toString(), type == QLatin1String("INC") ? QStringLiteral("I") : QStringLiteral("E"));
        QCOMPARE(line.value("LINKCODE").toString(), link);
        // The full code is the link, a dash and the account: "1-1-T1" in a department, "0-T1" at
        // company level.
        QCOMPARE(line.value("FULLCODE").toString(), link + QStringLiteral("-T1"));
    }

    // Everything else a line carries, for two accounts one with GST and one without.
    void lineKeysAndMarks()
    {
        LedgerFixture app;
        // The last number used is 100041, so this posting must take 100042, and both lines must
        // carry it.
        app.setLastJournalNo(100041);
        // Account 200 has GST and 900 has none. Of 230.00 including GST at 15 percent, 230 x 15 /
        // 115 = 30.00 is GST.
        app.addEntry(EntrySide::Credit, QStringLiteral("200"), 230.0, QStringLiteral("ACCRUALS"), QStringLiteral("Accrued sales"));
        app.addEntry(EntrySide::Debit, QStringLiteral("900"), 230.0, QStringLiteral("ACCRUALS"), QStringLiteral("Suspense"));
        const Outcome posted = postJournal(app.database(), 1, QStringLiteral("ACCRUALS"));
        QVERIFY2(posted.ok, qPrintable(posted.text()));

        const QList<QVariantMap> lines = app.rows(QStringLiteral("LQACTTR"));
        QCOMPARE(lines.size(), 2);
        const QVariantMap &sales = lines[0];
        // Several keys are built from the same parts. SRCHCODE is link, account and journal
        // number, "1-1-200-100042"; REF is "JNL-" and the number.
        const QMap<QString, QVariant> expected{{"TRANNUM", 100042.0}, {"COYCODE", "1"}, {"BRANCH", 0.0},
                                               {"REF", "JNL-100042"}, {"HASBNKACCT", 0.0}, {"BNKLINKNO", "1-1-1"},
                                               {"BNKTRNLNK", "1-1-1"}, {"LINKCODE", "1-1"}, {"LINENO", 0.0},
                                               {"BANKACCT", ""}, {"SRCHCODE", "1-1-200-100042"}, {"TRANTYPE", "I"},
                                               {"GSTTYPE", "N"}, {"ACCTCODE", "200"}, {"FULLCODE", "1-1-200"},
                                               {"DESC", "Accrued sales"}, {"GSTCALC", 0.0}, {"ZERORATED", 0.0},
                                               {"REASON", "JNL"}, {"HASGST", 1.0}, {"AMOUNT", 230.0},
                                               {"BUSAMT", 230.0}, {"GSTAMT", 30.0}};
        // Values are compared as text, so 100042.0 matches the column whether it is read as a
        // whole number or a double. Pairing each with its field name makes a failure say which
        // field was wrong.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(qMakePair(it.key(), sales.value(it.key()).toString()), qMakePair(it.key(), it.value().toString()));
        QCOMPARE(sales.value("TRANDATE").toDate(), QDate(2025, 3, 31));
        QVERIFY(!sales.value("GSTDATE").toDate().isValid());
        // Account 900 sits at company level, so its key starts with "0" where the sales line has
        // "1-1".
        QCOMPARE(lines[1].value("SRCHCODE").toString(), QStringLiteral("0-900-100042"));
        QCOMPARE(lines[1].value("GSTAMT").toDouble(), 0.0);
        QCOMPARE(lines[1].value("AMOUNT").toDouble(), 230.0);
        QCOMPARE(lines[1].value("TRANTYPE").toString(), QStringLiteral("E"));

        QCOMPARE(postedMarks(app), 2);
        QCOMPARE(app.journalBalance(), 0.0);
        QVERIFY(!postJournal(app.database(), 1, QStringLiteral("ACCRUALS")).ok);  // nothing left to post
        // The refused second posting must not have added lines: two entries, two lines, however
        // often it is tried.
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 2);
    }

    void journalOutOfBalanceIsNotPosted_data()
    {
        QTest::addColumn<double>("debit");
        QTest::addColumn<bool>("posts");
        // The gap of 0.40 is small on purpose: it would vanish if the balance were rounded to
        // whole numbers.
        QTest::newRow("credit 100.00, debit 99.60") << 99.60 << false;
        QTest::newRow("credit 100.00, debit 100.00") << 100.0 << true;
        QTest::newRow("no entries") << 0.0 << false;
    }
    void journalOutOfBalanceIsNotPosted()
    {
        QFETCH(double, debit);
        QFETCH(bool, posts);
        LedgerFixture app;
        // A debit of 0 stands for an empty journal, so the credit is left out too. Otherwise the
        // case would test a one-sided journal and get the other message.
        if (debit > 0.0) {
            app.addEntry(EntrySide::Credit, QStringLiteral("200"), 100.0);
            app.addEntry(EntrySide::Debit, QStringLiteral("400"), debit);
        }
        const Outcome outcome = postJournal(app.database(), 1, QStringLiteral("ACCRUALS"));
        QCOMPARE(outcome.ok, posts);
        if (!posts) {
            // The two refusals have separate messages, so an empty journal, whose balance is also
            // 0, must not be taken for one that is ready to post.
            QCOMPARE(outcome.message, debit > 0.0 ? notInBalanceMessage() : nothingToPostMessage());
            QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);
            QCOMPARE(postedMarks(app), 0);
        }
    }

    // An entry another desktop adds after this window saw the journal balanced is never posted
    // out of balance: the balance is read inside the unit that posts.
    void entryAddedOnAnotherDesktopStopsThePosting()
    {
        LedgerFixture app;
        app.addEntry(EntrySide::Credit, QStringLiteral("200"), 100.0);
        app.addEntry(EntrySide::Debit, QStringLiteral("400"), 100.0);
        const db::Database other = tvtest::otherDesktop(app);
        // The entry slips in ahead of the first write postJournal makes, leaving credits of 105.00
        // against debits of 100.00. The object has to stay in scope until the posting has run.
        tvtest::JustBeforeNextWrite race(app.database(), [&] {
            // A failed QVERIFY in here leaves only the lambda; it is recorded, but the test
            // function goes on.
            QVERIFY(addJournalEntry(other, 1, QStringLiteral("ACCRUALS"), entry(EntrySide::Credit, QStringLiteral("200"), 5.0)).ok);
        });
        QCOMPARE(postJournal(app.database(), 1, QStringLiteral("ACCRUALS")).message, notInBalanceMessage());
        QVERIFY(race.ran());
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);
        QCOMPARE(postedMarks(app), 0);
    }

    // Two desktops post the same journal: the second is told the entries were posted, not that
    // the journal is out of balance.
    void journalPostedOnAnotherDesktopSaysSo()
    {
        LedgerFixture app;
        app.addEntry(EntrySide::Credit, QStringLiteral("200"), 100.0);
        app.addEntry(EntrySide::Debit, QStringLiteral("400"), 100.0);
        const db::Database other = tvtest::otherDesktop(app);
        // This time the other desktop posts the whole journal in the gap, so by the first write
        // here no unposted entry is left.
        tvtest::JustBeforeNextWrite race(app.database(), [&] {
            QVERIFY(postJournal(other, 1, QStringLiteral("ACCRUALS")).ok);
        });
        const Outcome second = postJournal(app.database(), 1, QStringLiteral("ACCRUALS"));
        // Confirms that the other posting really took place in between; without it the checks
        // below would prove nothing about two desktops.
        QVERIFY(race.ran());
        QVERIFY(!second.ok);
        QCOMPARE(second.message, nothingToPostMessage());
        // Two lines and two marks belong to one posting. Four lines would mean both desktops had
        // posted the same entries.
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 2);
        QCOMPARE(postedMarks(app), 2);
    }

    // A stop anywhere leaves no line and no mark: the last line cannot be written, the marks
    // cannot be set, an entry's account has gone.
    void stopLeavesNoLineAndNoMark_data()
    {
        // A fault is either the event part of a trigger or a complete statement. The test tells
        // them apart by the leading "BEFORE ".
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        // Account 900 is on the third entry, so the lines for 200 and 210 may already be written
        // when this one is refused, and they have to go again.
        QTest::newRow("last line") << "BEFORE INSERT ON LQACTTR WHEN NEW.ACCTCODE = '900'" << nothingPostedMessage();
        QTest::newRow("marks") << "BEFORE UPDATE OF JPOSTED ON LQJOUTRAN" << journalNotPostedMessage();
        // A refused balance gives the same message as refused marks, while a refused line has its
        // own, so the user's message depends on the step that failed.
        QTest::newRow("balance") << "BEFORE UPDATE OF JCURRBAL ON LQJOURNAL" << journalNotPostedMessage();
        QTest::newRow("account gone") << "DELETE FROM LQACCDET WHERE ACCTCODE = '900'" << accountMissingMessage();
    }
    void stopLeavesNoLineAndNoMark()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        LedgerFixture app;
        // Credits of 60 and 40 balance the debit of 100, so the posting gets past the balance
        // check and reaches the fault.
        app.addEntry(EntrySide::Credit, QStringLiteral("200"), 60.0);
        app.addEntry(EntrySide::Credit, QStringLiteral("210"), 40.0);
        app.addEntry(EntrySide::Debit, QStringLiteral("900"), 100.0);
        // Taken before the fault is set up, as the state to which a stopped posting must return.
        const QList<QVariantMap> entries = app.rows(QStringLiteral("LQJOUTRAN"));
        // The fault goes in only after the entries have been added, so it meets the posting and
        // not the preparation.
        if (fault.startsWith(QLatin1String("BEFORE ")))
            QVERIFY(tvtest::refuseWrites(app.database(), fault, QStringLiteral("the disk is full")));
        else
            QVERIFY(app.database().exec(fault));

        const Outcome stopped = postJournal(app.database(), 1, QStringLiteral("ACCRUALS"));
        QVERIFY(!stopped.ok);
        QCOMPARE(stopped.message, message);
        // A missing account is found by the posting itself and is no refused write, so there is no
        // database text to look for.
        if (message != accountMissingMessage())
            QVERIFY(stopped.error.text.contains(QStringLiteral("the disk is full")));
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);
        // Whole rows are compared, not just the marks, so a journal number or other field left
        // behind on an entry would fail here.
        QCOMPARE(app.rows(QStringLiteral("LQJOUTRAN")), entries);
        QCOMPARE(app.journalBalance(), 0.0);
    }
};

TV_TEST_CLASS(TestJournalPosting)

#include "tst_posting.moc"
