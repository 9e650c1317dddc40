// The job card routines without the window: the number a new card proposes and the counter it
// advances only once saved, the refusals of a save, the contact link, an edit that keeps the
// number, and the deletion checked against every table a job's number reaches, with what goes
// with the job in one unit.

#include "JobsFixture.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "data/JobKeys.h"
#include "jobs/JobCards.h"
#include "jobs/ListJobs.h"

#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"

#include <QTest>

using tvtest::JobsFixture;

namespace {

// Supplies one filled card, so a test changes just the field it is about. The bar code is not set
// here; tests that need one set it themselves. Some values are stored in another form than typed:
// newCardFieldByField expects the registration abc123 back as ABC123 and the High priority back as
// 2, so changing a value here means changing the expected row there too.
jobs::JobCardEntry entryFor(const QString &jobNo)
{
    jobs::JobCardEntry e;
    e.jobNo = jobNo;
    e.desc = QStringLiteral("Replace the timing belt");
    e.empCode = QStringLiteral("E1");
    e.checkBy = QStringLiteral("E2");
    e.testBy = QStringLiteral("E1");
    e.contact = QStringLiteral("Alice Brown");
    e.workType = QStringLiteral("REPAIR");
    e.location1 = QStringLiteral("1 Main Road");
    e.location2 = QStringLiteral("Te Aro");
    e.location3 = QStringLiteral("Wellington");
    e.budget = 450.5;
    e.starts = JobsFixture::day(0);
    e.finishes = JobsFixture::day(30);
    e.bayNo = 3;
    e.regoId = QStringLiteral("abc123");
    e.reason = QStringLiteral("SERVICE");
    e.notes = QStringLiteral("Customer waits");
    e.priority = jobs::Priority::High;
    return e;
}

// Runs the two steps of a new card, proposal then save, for company 1. The number saved is the one
// in the entry, which may differ from the proposed one; the proposal goes along for its sequence.
// An unknown customer has no proposal to dereference, so it comes back as a refusal whose text
// matches none of the expected messages in saveRefusals.
jobs::Outcome addFor(JobsFixture &app, const QString &cliCode, const jobs::JobCardEntry &e,
                     const jobs::ContactLink &link = {})
{
    const auto proposal = jobs::proposeJob(app.database(), 1, cliCode);
    if (!proposal)
        return jobs::Outcome::refused(QStringLiteral("no such customer"));
    return jobs::addJobCard(app.database(), 1, cliCode, *proposal, e, link);
}

// Reads the card's rowid, the record number that changeJobCard and deleteJobCard take. A failed
// query and a missing card both give 0. The search is by number alone, without the company, so use
// it where just one card carries that number.
qint64 recNoOf(JobsFixture &app, const QString &jobNo)
{
    db::Query q(app.database(), QStringLiteral("SELECT rowid AS RECNO FROM CLIJOBS WHERE JOBNO = :j"));
    q.bind(QStringLiteral("j"), jobNo);
    return q.open() && !q.isEmpty() ? q.integer(QStringLiteral("RECNO")) : 0;
}

// Reads a customer's counter as text, since it may hold letters such as DZ; a counter not yet set
// reads as a blank string. The key is the customer's code and the company: SMITH-1 here means
// customer SMITH in company 1, although the first job number proposed for SMITH is spelled the
// same.
QString lastJobNo(JobsFixture &app, const QString &clientCoy)
{
    return app.value(QStringLiteral("CLIENTS"), QStringLiteral("LASTJOBNO"), QStringLiteral("CLIENTCOY = ?"), {clientCoy})
        .toString();
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot it is named after. A test builds its own JobsFixture, once per data row, so it sets
// up the cards it needs itself and no slot relies on what an earlier one wrote.
class TestJobCards : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Follows one card from proposal to stored row and link, then turns to how the next number is
    // found. The order matters: the counter must be read while it is still blank, and the later
    // proposals build on the card saved first.
    void newCardFieldByField()
    {
        JobsFixture app;
        const auto proposal = jobs::proposeJob(app.database(), 1, QStringLiteral("SMITH"));
        QVERIFY(proposal);
        QCOMPARE(proposal->jobNo, QStringLiteral("SMITH-1"));
        QCOMPARE(proposal->sequence, QStringLiteral("1"));
        QCOMPARE(jobs::proposeJob(app.database(), 1, QStringLiteral("BROWN"))->jobNo, QStringLiteral("BROWN-20"));
        QVERIFY(!jobs::proposeJob(app.database(), 1, QStringLiteral("NOBODY")));
        // Three proposals have been asked for by now, yet the counter is still blank. A proposal
        // is just a reading, so a user who opens a new card and gives up uses no number.
        QCOMPARE(lastJobNo(app, "SMITH-1"), QString());

        const jobs::Outcome saved = jobs::addJobCard(app.database(), 1, QStringLiteral("SMITH"), *proposal,
                                                     entryFor(proposal->jobNo), jobs::ContactLink::link("AB-1"));
        QVERIFY2(saved.ok, qPrintable(saved.text()));
        QCOMPARE(lastJobNo(app, "SMITH-1"), QStringLiteral("1"));
        const QList<QVariantMap> rows = app.rows(QStringLiteral("CLIJOBS"));
        QCOMPARE(rows.size(), 1);
        const QVariantMap &job = rows.first();
        // The link columns are built from the number and the company: LINKCODE is 1-0 for company
        // 1, and CLIJOBLINK is the job number followed by it, SMITH-1 and 1-0 giving SMITH-1-1-0.
        // CLIENTCOY joins the customer's code and the company. CLIJOBNO holds the bar code, blank
        // here because the entry has none.
        const QVariantMap expected{
            {"CLICODE", "SMITH"}, {"JOBNO", "SMITH-1"}, {"CLIJOBLINK", "SMITH-1-1-0"}, {"CLIJOBNO", ""},
            {"COYCODE", "1"}, {"LINKCODE", "1-0"}, {"CLIENTCOY", "SMITH-1"}, {"EMPCODE", "E1"},
            {"CONTACT", "Alice Brown"}, {"WORKTYPE", "REPAIR"}, {"DESC", "Replace the timing belt"},
            {"LOCATION1", "1 Main Road"}, {"LOCATION2", "Te Aro"}, {"LOCATION3", "Wellington"}, {"BUDGET", 450.5},
            {"ENABLED", 1}, {"INVOICED", 0}, {"STARTDATE", JobsFixture::day(0)}, {"ENDDATE", JobsFixture::day(30)},
            {"PRIORITY", 2}, {"BAYNO", 3}, {"JOBOPEN", 1}, {"REGIOID", "ABC123"}, {"REASON", "SERVICE"},
            {"JOBNOTES", "Customer waits"}, {"TESTBY", "E1"}, {"CHECKBY", "E2"}};
        // Checking column by column lets a failure name the column and show the value found, which
        // a comparison of whole rows would not. Columns outside the expected map are not compared
        // here.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(job.value(it.key()) == it.value(),
                     qPrintable(it.key() + QStringLiteral(": ") + job.value(it.key()).toString()));
        for (const QString &total : data::newJobCardTotals())
            QCOMPARE(job.value(total).toDouble(), 0.0);
        // The outcome carries the rowid of the row just written, so a caller can go straight to
        // the new card without searching for its number.
        QCOMPARE(saved.recNo, recNoOf(app, QStringLiteral("SMITH-1")));

        // The contact link is written with the card.
        const QList<QVariantMap> links = app.rows(QStringLiteral("LQINVCON"));
        QCOMPARE(links.size(), 1);
        QCOMPARE(links.first().value("CLICODE").toString(), QStringLiteral("SMITH"));
        QCOMPARE(links.first().value("INVCLIENT").toString(), QStringLiteral("SMITH-1-SMITH"));
        QCOMPARE(links.first().value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(links.first().value("COYCODE").toInt(), 1);
        QCOMPARE(links.first().value("INVNUM").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(links.first().value("CONCODE").toString(), QStringLiteral("AB-1"));

        // The next card proposes the next number; "19" proposes "20", "DZ" "EA".
        QCOMPARE(jobs::proposeJob(app.database(), 1, QStringLiteral("SMITH"))->jobNo, QStringLiteral("SMITH-2"));
        // The counter is text that counts in letters as well as digits. After DZ the last letter
        // wraps to A and carries into the one before it, D becoming E, just as 19 carries to 20.
        app.update(QStringLiteral("CLIENTS"), "CLIENTCOY = ?", {"SMITH-1"}, {{"LASTJOBNO", "DZ"}});
        QCOMPARE(jobs::proposeJob(app.database(), 1, QStringLiteral("SMITH"))->jobNo, QStringLiteral("SMITH-EA"));
        // Numbers cards of the company carry are passed over; another company's do not count.
        app.addJob(QStringLiteral("SMITH"), QStringLiteral("SMITH-EA"));
        app.addJob(QStringLiteral("BROWN"), QStringLiteral("SMITH-EB"));
        app.addJob(QStringLiteral("SMITH"), QStringLiteral("SMITH-EC"), {}, 2);
        // From DZ the first candidate is EA, which a SMITH card has. EB is taken as well, by
        // BROWN, because a number is used up for the whole company and not just for its customer.
        // EC exists in company 2 alone, so it is free here and is proposed.
        const auto passed = jobs::proposeJob(app.database(), 1, QStringLiteral("SMITH"));
        QCOMPARE(passed->jobNo, QStringLiteral("SMITH-EC"));
        // The proposal remembers the counter as it was read, DZ, and not the last number passed
        // over, EB. The save below still moves the counter from DZ straight to EC, the sequence
        // that was proposed.
        QCOMPARE(passed->lastJobNo, QStringLiteral("DZ"));
        QVERIFY(jobs::addJobCard(app.database(), 1, "SMITH", *passed, entryFor(passed->jobNo), {}).ok);
        QCOMPARE(lastJobNo(app, "SMITH-1"), QStringLiteral("EC"));
    }

    // The customer's counter takes the proposed sequence once the card is saved, even when the
    // number was typed over, never on a refusal or an edit, and never back past a number another
    // desktop took meanwhile.
    void counterRules()
    {
        JobsFixture app;
        auto proposal = jobs::proposeJob(app.database(), 1, QStringLiteral("SMITH"));
        // The proposal was SMITH-1 with sequence 1, but the card is saved as SMITH-X. The counter
        // takes the 1 all the same, so the next proposal is SMITH-2 and a typed number such as X
        // does not get into the counter.
        QVERIFY(jobs::addJobCard(app.database(), 1, "SMITH", *proposal, entryFor("SMITH-X"), {}).ok);
        QCOMPARE(lastJobNo(app, "SMITH-1"), QStringLiteral("1"));

        proposal = jobs::proposeJob(app.database(), 1, QStringLiteral("SMITH"));
        QCOMPARE(proposal->jobNo, QStringLiteral("SMITH-2"));
        // SMITH-X is already in use, so the save is refused and the counter stays at 1. The same
        // proposal, still holding sequence 2, is used again below, as it would be when a user
        // corrects the number and saves once more.
        QVERIFY(!jobs::addJobCard(app.database(), 1, "SMITH", *proposal, entryFor("SMITH-X"), {}).ok);
        QCOMPARE(lastJobNo(app, "SMITH-1"), QStringLiteral("1"));

        // Another desktop takes 2 to 4 while this card is typed.
        app.update(QStringLiteral("CLIENTS"), "CLIENTCOY = ?", {"SMITH-1"}, {{"LASTJOBNO", "4"}});
        // The proposal says 2 but the stored counter has moved on to 4. The card is saved under
        // its typed number and the counter stays at 4; writing 2 back would have the numbers 3 and
        // 4 proposed a second time.
        QVERIFY(jobs::addJobCard(app.database(), 1, "SMITH", *proposal, entryFor("SMITH-2B"), {}).ok);
        QCOMPARE(lastJobNo(app, "SMITH-1"), QStringLiteral("4"));

        const qint64 recNo = recNoOf(app, QStringLiteral("SMITH-X"));
        // The number in the entry is given a value that must not reach the table. An edit finds
        // its card by record number, so the description changes while JOBNO stays SMITH-X and the
        // counter stays at 4.
        jobs::JobCardEntry changed = entryFor(QStringLiteral("IGNORED"));
        changed.desc = QStringLiteral("Changed");
        QVERIFY(jobs::changeJobCard(app.database(), 1, recNo, changed, {}).ok);
        QCOMPARE(lastJobNo(app, "SMITH-1"), QStringLiteral("4"));
        QCOMPARE(app.value("CLIJOBS", "DESC", "rowid = ?", {recNo}).toString(), QStringLiteral("Changed"));
        QCOMPARE(app.value("CLIJOBS", "JOBNO", "rowid = ?", {recNo}).toString(), QStringLiteral("SMITH-X"));
    }

    // A blank refusal means that the save is expected to succeed; saveRefusals derives the
    // outcome, the number of cards and the counter from that one column. The cards the rows clash
    // with are added there, so the two slots have to be changed together.
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("cliCode");
        QTest::addColumn<QString>("jobNo");
        QTest::addColumn<QString>("barCode");
        QTest::addColumn<QString>("refusal");
        const QString tooLong = jobs::jobCodeTooLongMessage();
        const QString duplicated = jobs::duplicatedMessage();
        // The limit is 20 characters, and this pair stands on either side of it: SMITH- is 6
        // characters, and the 14 that follow make 20, which saves, while one more makes 21, which
        // is refused.
        QTest::newRow("20 characters") << "SMITH" << "SMITH-123456789ABCDE" << "" << "";
        QTest::newRow("21 characters") << "SMITH" << "SMITH-123456789ABCDEF" << "" << tooLong;
        // Two spaces count as no number at all, and a missing number is refused with the same
        // message as a duplicate.
        QTest::newRow("empty") << "SMITH" << "  " << "" << duplicated;
        QTest::newRow("another customer's number") << "SMITH" << "BROWN-3" << "" << duplicated;
        QTest::newRow("the same number in another company") << "SMITH" << "OTHER-1" << "" << "";
        // The two duplicate rules reach differently far. A job number must be unique among all
        // cards of the company, whichever customer has it, while a bar code must be unique just
        // among the customer's own cards. So SMITH is refused the code on SMITH-5 but may use the
        // one on BROWN-3.
        QTest::newRow("the customer's bar code") << "SMITH" << "SMITH-9" << "9300675024129" << duplicated;
        QTest::newRow("another customer's bar code") << "SMITH" << "SMITH-9" << "9780306406102" << "";
    }

    void saveRefusals()
    {
        QFETCH(QString, cliCode);
        QFETCH(QString, jobNo);
        QFETCH(QString, barCode);
        QFETCH(QString, refusal);
        JobsFixture app;
        // These three cards are what the data rows run into: SMITH's own bar code, BROWN's number
        // and bar code, and a number that exists in company 2 alone.
        app.addJob(QStringLiteral("SMITH"), QStringLiteral("SMITH-5"), {{"CLIJOBNO", "9300675024129"}});
        app.addJob(QStringLiteral("BROWN"), QStringLiteral("BROWN-3"), {{"CLIJOBNO", "9780306406102"}});
        app.addJob(QStringLiteral("SMITH"), QStringLiteral("OTHER-1"), {}, 2);
        const int before = app.count(QStringLiteral("CLIJOBS"));
        jobs::JobCardEntry e = entryFor(jobNo);
        e.barCode = barCode;
        const jobs::Outcome saved = addFor(app, cliCode, e);
        QCOMPARE(saved.message, refusal);
        QCOMPARE(saved.ok, refusal.isEmpty());
        // A refusal must leave no trace: no extra card and a counter that is still blank. A
        // success adds one card and moves the counter to 1, whatever number was typed, because 1
        // was the sequence proposed.
        QCOMPARE(app.count(QStringLiteral("CLIJOBS")), before + (refusal.isEmpty() ? 1 : 0));
        QCOMPARE(lastJobNo(app, "SMITH-1"), refusal.isEmpty() ? QStringLiteral("1") : QString());
        if (!refusal.isEmpty())
            QCOMPARE(saved.beeps, 1);
    }

    // An edit keeps the number, the links and the customer; a bar code changed to one another
    // card of the customer has is refused; without fixed prices the stored price stays.
    void edits()
    {
        JobsFixture app;
        // The price of 980 and the paid amount of 12.50 differ from what the entry holds, so the
        // test can tell a column the edit writes from one it leaves alone. After the first edit of
        // this card the price is 450.5 and the paid amount is still 12.5.
        const qint64 five = app.addJob(QStringLiteral("SMITH"), QStringLiteral("SMITH-5"),
                                       {{"CLIJOBNO", "9300675024129"}, {"BUDGET", 980.0}, {"YTDPAID", 12.5}});
        const qint64 six = app.addJob(QStringLiteral("SMITH"), QStringLiteral("SMITH-6"));
        jobs::JobCardEntry e = entryFor(QStringLiteral("BROWN-1"));
        e.barCode = QStringLiteral("9300675024129");
        // SMITH-5 holds this bar code, so SMITH-6 may not take it. The whole edit is refused,
        // which is why the price of SMITH-6 is still 0 further down although the entry carried
        // 450.5.
        QCOMPARE(jobs::changeJobCard(app.database(), 1, six, e, {}).message, jobs::duplicatedMessage());
        // Its own bar code saves again.
        QVERIFY(jobs::changeJobCard(app.database(), 1, five, e, {}).ok);
        // A budget without a value means that the price is not being edited, which differs from a
        // price of zero. Saving then leaves the stored BUDGET as it is.
        e.budget.reset();
        e.barCode.clear();
        QVERIFY(jobs::changeJobCard(app.database(), 1, six, e, {}).ok);
        const QVariantMap row = app.rows(QStringLiteral("CLIJOBS"), QStringLiteral("rowid = ?"), {five}).first();
        QCOMPARE(row.value("JOBNO").toString(), QStringLiteral("SMITH-5"));
        QCOMPARE(row.value("CLIJOBLINK").toString(), QStringLiteral("SMITH-5-1-0"));
        QCOMPARE(row.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(row.value("BUDGET").toDouble(), 450.5);
        QCOMPARE(row.value("YTDPAID").toDouble(), 12.5);
        QCOMPARE(app.value("CLIJOBS", "BUDGET", "rowid = ?", {six}).toDouble(), 0.0);
        // The price is set back to 980 because the earlier edit left 450.5, the same figure the
        // entry began with. With 980 in the row, a price that survives the save can only be the
        // stored one.
        app.update(QStringLiteral("CLIJOBS"), "rowid = ?", {five}, {{"BUDGET", 980.0}});
        QVERIFY(jobs::changeJobCard(app.database(), 1, five, e, {}).ok);
        QCOMPARE(app.value("CLIJOBS", "BUDGET", "rowid = ?", {five}).toDouble(), 980.0);
        // A card of another company is not this company's to change.
        const qint64 other = app.addJob(QStringLiteral("SMITH"), QStringLiteral("SMITH-1"), {}, 2);
        QCOMPARE(jobs::changeJobCard(app.database(), 1, other, e, {}).message, jobs::jobGoneMessage());
    }

    // Takes one card through the states of its contact link: none, AB-1, GS in its place, kept,
    // dropped by a blank code, linked again and dropped by unlink. There is at most one row for
    // the job throughout, so linking replaces the row and does not add a second.
    void contactLink()
    {
        JobsFixture app;
        const qint64 job = app.addJob(QStringLiteral("SMITH"), QStringLiteral("SMITH-5"));
        // A lambda and not a stored list, because the rows have to be read afresh after every
        // save.
        const auto links = [&app] { return app.rows(QStringLiteral("LQINVCON"), QStringLiteral("INVNUM = ?"), {"SMITH-5"}); };
        jobs::JobCardEntry e = entryFor(QStringLiteral("SMITH-5"));
        QVERIFY(jobs::changeJobCard(app.database(), 1, job, e, jobs::ContactLink::link("AB-1")).ok);
        QCOMPARE(links().size(), 1);
        QCOMPARE(jobs::linkedContact(app.database(), "SMITH-1", "SMITH-5"), QStringLiteral("AB-1"));
        QCOMPARE(jobs::contactName(app.database(), "SMITH-1", "AB-1"), std::optional<QString>("Alice Brown"));
        QVERIFY(jobs::changeJobCard(app.database(), 1, job, e, jobs::ContactLink::link("GS")).ok);
        QCOMPARE(links().size(), 1);
        QCOMPARE(links().first().value("CONCODE").toString(), QStringLiteral("GS"));
        QVERIFY(jobs::changeJobCard(app.database(), 1, job, e, jobs::ContactLink::keep()).ok);
        QCOMPARE(links().size(), 1);
        QVERIFY(jobs::changeJobCard(app.database(), 1, job, e, jobs::ContactLink::link(" ")).ok);
        QVERIFY(links().isEmpty());  // never a row without a contact
        QVERIFY(jobs::changeJobCard(app.database(), 1, job, e, jobs::ContactLink::link("GS")).ok);
        QVERIFY(jobs::changeJobCard(app.database(), 1, job, e, jobs::ContactLink::unlink()).ok);
        QVERIFY(links().isEmpty());
        // A link to a contact that is gone is dropped when the card is shown.
        QVERIFY(jobs::changeJobCard(app.database(), 1, job, e, jobs::ContactLink::link("XX")).ok);
        QVERIFY(!jobs::contactName(app.database(), "SMITH-1", "XX"));
        QVERIFY(jobs::dropContactLink(app.database(), "SMITH-1", "SMITH-5").ok);
        QVERIFY(links().isEmpty());
    }

    void lookUps()
    {
        JobsFixture app;
        // The lookups must cope with a company that has no workshop tables yet and answer that
        // nothing was found. This has to run before installWorkshop, which creates them.
        QVERIFY(!jobs::employeeName(app.database(), 1, QStringLiteral("E1")));  // no staff table yet
        app.installWorkshop();
        QCOMPARE(jobs::employeeName(app.database(), 1, QStringLiteral("E1")), std::optional<QString>("Eric JONES"));
        QVERIFY(!jobs::employeeName(app.database(), 1, QStringLiteral("E9")));  // another company's
        QCOMPARE(jobs::workTypeName(app.database(), 1, QStringLiteral("REPAIR")), std::optional<QString>("Repairs"));
        QVERIFY(!jobs::workTypeName(app.database(), 1, QStringLiteral("OTHER")));
        QCOMPARE(jobs::serviceName(app.database(), 1, QStringLiteral("LUNCH")), std::optional<QString>("Lunch booking"));
        QVERIFY(!jobs::serviceName(app.database(), 1, QStringLiteral("OTHER")));
        QVERIFY(jobs::hasServices(app.database(), 2));
        QVERIFY(!jobs::hasServices(app.database(), 3));
        // The street address when it has a first line, else the postal one, else blanks.
        QCOMPARE(jobs::proposedDeliveryAddress(app.database(), "SMITH-1"),
                 (QStringList{"1 Main Road", "Te Aro", "Wellington"}));
        QCOMPARE(jobs::proposedDeliveryAddress(app.database(), "BROWN-1"), (QStringList{"PO Box 77", "Taradale", "Napier"}));
        // An unknown customer still gives three entries, all blank, so the result has the same
        // shape as a real address and can fill the three location lines without a check of its
        // length.
        QCOMPARE(jobs::proposedDeliveryAddress(app.database(), "NOBODY-1"), (QStringList{"", "", ""}));
    }

    // Every table that carries a job's number keeps the job: the books (closing the job retires
    // it) and the job-cost entries not yet invoiced. The job's number is found as the posting
    // wrote it, cut to the column; rows of another company with that number do not count.
    void deletionChecks_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("jobField");
        // The company column does not have the same type in every table, so the value travels as a
        // variant: text in the invoices, a real number in the invoice lines, an integer in the
        // ledgers. The flag column names the field that marks an entry as billed, and it is blank
        // for the books, which have no such way out.
        QTest::addColumn<QVariant>("coyCode");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("refusal");
        const QString books = jobs::inTheBooksMessage();
        const QString unbilled = jobs::unbilledEntriesMessage();
        QTest::newRow("invoice") << "LQINVOICE" << "CLIJOBNO" << QVariant("1") << "" << books;
        QTest::newRow("invoice line") << "INVDETAIL" << "CLIJOBNO" << QVariant(1.0) << "" << books;
        QTest::newRow("debtor row") << "DEBTORS" << "CLIJOBNO" << QVariant("1") << "" << books;
        QTest::newRow("receipt") << "TRANJOU" << "CLIJOBNO" << QVariant("1") << "" << books;
        QTest::newRow("write-off") << "WRITEOFF" << "CLIJOBNO" << QVariant("1") << "" << books;
        QTest::newRow("credit or debit note") << "LQNOTES" << "CLIJOBNO" << QVariant("1") << "" << books;
        QTest::newRow("unbilled time") << "TSLEDGER" << "JOBNO" << QVariant(1) << "BILLED" << unbilled;
        QTest::newRow("unbilled materials") << "MATLEDG" << "CLIJOBNO" << QVariant(1) << "MATBILLED" << unbilled;
        QTest::newRow("unbilled plant") << "PLTLEDGER" << "JOBNO" << QVariant(1) << "BILLED" << unbilled;
    }

    void deletionChecks()
    {
        QFETCH(QString, table);
        QFETCH(QString, jobField);
        QFETCH(QVariant, coyCode);
        QFETCH(QString, flag);
        QFETCH(QString, refusal);
        JobsFixture app;
        // A number longer than the narrowest CLIJOBNO column (the write-offs keep ten characters).
        const QString jobNo = QStringLiteral("SMITH-1234567");
        const qint64 job = app.addJob(QStringLiteral("SMITH"), jobNo);
        tvtest::FieldValues row{{jobField, jobNo}, {"COYCODE", coyCode}};
        if (!flag.isEmpty())
            row << std::pair<QString, QVariant>(flag, 0);
        app.insert(table, row);
        // The same number in another company, and a billed entry, keep nothing.
        app.insert(table, {{jobField, jobNo}, {"COYCODE", coyCode.typeId() == QMetaType::QString ? QVariant("2") : QVariant(2)}});

        const jobs::Outcome check = jobs::checkJobDeletable(app.database(), 1, jobNo);
        QCOMPARE(check.message, refusal);
        QCOMPARE(check.beeps, 1);
        // The deletion makes the same check itself and gives the same refusal, so it does not
        // depend on the caller having asked first. The card and both rows of the table are still
        // there afterwards.
        const jobs::Outcome deleted = jobs::deleteJobCard(app.database(), 1, job);
        QCOMPARE(deleted.message, refusal);
        QCOMPARE(app.count(QStringLiteral("CLIJOBS")), 1);
        QCOMPARE(app.count(table), 2);

        // Once the entry is invoiced (the books' rows stay), the job goes.
        if (!flag.isEmpty()) {
            app.update(table, QStringLiteral("%1 = 0").arg(flag), {}, {{flag, 1}});
            QVERIFY(jobs::deleteJobCard(app.database(), 1, job).ok);
            QCOMPARE(app.count(QStringLiteral("CLIJOBS")), 0);
            QCOMPARE(app.count(table), 1);  // the other company's
        }
    }

    void deletionCascade()
    {
        JobsFixture app;
        const qint64 job = app.addJob(QStringLiteral("SMITH"), QStringLiteral("SMITH-5"));
        app.addJob(QStringLiteral("SMITH"), QStringLiteral("SMITH-6"));
        app.update(QStringLiteral("CLIENTS"), "CLIENTCOY = ?", {"SMITH-1"}, {{"LASTJOBNO", "6"}});
        // Both jobs get the same set of rows, so whatever is left must belong to SMITH-6. A job
        // has one entry in each ledger, marked billed because an open one would refuse the
        // deletion, two estimates with one line in each of the three line tables, and one contact
        // link.
        for (const char *jobNo : {"SMITH-5", "SMITH-6"}) {
            const QString link = data::jobLink(QString::fromLatin1(jobNo), 1);
            app.insert(QStringLiteral("TSLEDGER"), {{"COYCODE", 1}, {"JOBNO", jobNo}, {"LNKCLIJOB", link}, {"BILLED", 1}});
            app.insert(QStringLiteral("MATLEDG"), {{"COYCODE", 1}, {"CLIJOBNO", jobNo}, {"LNKCLIJOB", link}, {"MATBILLED", 1}});
            app.insert(QStringLiteral("PLTLEDGER"), {{"COYCODE", 1}, {"JOBNO", jobNo}, {"LNKCLIJOB", link}, {"BILLED", 1}});
            for (int n : {1, 2}) {
                const QString quoteNo = data::estimateNumber(link, n);
                app.insert(QStringLiteral("VYQUOTES"), {{"COYCODE", 1}, {"CLICODE", "SMITH"}, {"JOBNO", jobNo},
                                                        {"CLIJOBLINK", link}, {"QUOTENO", quoteNo}});
                for (const char *lines : {"TSQUOTE", "MATQUOTE", "PLTQOTE"})
                    app.insert(QString::fromLatin1(lines), {{"COYCODE", 1}, {"QUOTENO", quoteNo}, {"JOBNO", jobNo}});
            }
            app.insert(QStringLiteral("LQINVCON"), {{"COYCODE", 1}, {"CLIENTCOY", "SMITH-1"}, {"INVNUM", jobNo},
                                                    {"CONCODE", "AB-1"}});
        }
        // An invoice's own contact row is not the job's.
        app.insert(QStringLiteral("LQINVCON"), {{"COYCODE", 1}, {"CLIENTCOY", "SMITH-1"}, {"INVNUM", "1001"}, {"CONCODE", "GS"}});

        QVERIFY(jobs::deleteJobCard(app.database(), 1, job).ok);
        QCOMPARE(app.count(QStringLiteral("CLIJOBS")), 1);
        for (const char *t : {"TSLEDGER", "MATLEDG", "PLTLEDGER"})
            QCOMPARE(app.count(QString::fromLatin1(t)), 1);
        QCOMPARE(app.count(QStringLiteral("VYQUOTES")), 2);
        for (const char *t : {"TSQUOTE", "MATQUOTE", "PLTQOTE"})
            QCOMPARE(app.count(QString::fromLatin1(t), QStringLiteral("JOBNO = ?"), {"SMITH-6"}), 2);
        for (const char *t : {"VYQUOTES", "TSQUOTE", "MATQUOTE", "PLTQOTE"})
            QCOMPARE(app.count(QString::fromLatin1(t), QStringLiteral("JOBNO = ?"), {"SMITH-5"}), 0);
        QCOMPARE(app.count(QStringLiteral("LQINVCON"), QStringLiteral("INVNUM = ?"), {"SMITH-5"}), 0);
        // Two links remain: the one of SMITH-6 and the one of invoice 1001. The table serves jobs
        // and invoices alike, with INVNUM telling them apart.
        QCOMPARE(app.count(QStringLiteral("LQINVCON")), 2);
        // The counter is not turned back by a deletion, so it stays at 6.
        QCOMPARE(lastJobNo(app, "SMITH-1"), QStringLiteral("6"));
        // A card that is gone is said so.
        QCOMPARE(jobs::deleteJobCard(app.database(), 1, job).message, jobs::jobGoneMessage());

        // A card without a number or link (made by another program) goes alone: rows without a
        // job number are no job's.
        const qint64 bare = app.insert(QStringLiteral("CLIJOBS"), {{"CLICODE", "SMITH"}, {"COYCODE", "1"},
                                                                   {"CLIENTCOY", "SMITH-1"}});
        app.insert(QStringLiteral("TSLEDGER"), {{"COYCODE", 1}, {"JOBNO", ""}, {"BILLED", 1}});
        app.insert(QStringLiteral("VYQUOTES"), {{"COYCODE", 1}, {"CLIJOBLINK", ""}, {"QUOTENO", "/1"}});
        app.insert(QStringLiteral("INVDETAIL"), {{"COYCODE", 1}, {"CLIJOBNO", ""}});
        QVERIFY(jobs::checkJobDeletable(app.database(), 1, QString()).ok);
        QVERIFY(jobs::deleteJobCard(app.database(), 1, bare).ok);
        QCOMPARE(app.count(QStringLiteral("CLIJOBS")), 1);
        // Two ledger rows are left, that of SMITH-6 and the blank one; the three estimates below
        // are the two of SMITH-6 and the blank one.
        QCOMPARE(app.count(QStringLiteral("TSLEDGER")), 2);
        QCOMPARE(app.count(QStringLiteral("VYQUOTES")), 3);
    }

    // Each check of a deletion finds the job's rows by its tag, whatever the size of the books.
    void deletionPlans()
    {
        JobsFixture app;
        // The tables come from the same list the check uses, so a table added there is tested here
        // too and needs an index named after it with _CLIJOBNO at the end.
        for (const QString &table : jobs::bookTables()) {
            const QStringList plan = tvtest::queryPlan(app.database(), jobs::bookCheckSql(table));
            QVERIFY2(tvtest::usesTag(app.database(), plan, table + QStringLiteral("_CLIJOBNO")), qPrintable(plan.join(' ')));
        }
        for (const QString &table : jobs::ledgerTables()) {
            const QStringList plan = tvtest::queryPlan(app.database(), jobs::unbilledCheckSql(table));
            // The materials ledger keeps the job's number in CLIJOBNO, while the time and plant
            // ledgers keep it in JOBNO, so the tag to expect differs.
            const QString tag = table == QLatin1String("MATLEDG") ? QStringLiteral("_CLIJOBNO") : QStringLiteral("_JOBNO");
            QVERIFY2(tvtest::usesTag(app.database(), plan, table + tag), qPrintable(plan.join(' ')));
        }
    }

    // The job list reads the company's customers by their code tag and each one's cards by its
    // key, in the list's order, with nothing sorted; one customer's by its key alone (its few
    // cards sorted).
    void jobListPlans()
    {
        JobsFixture app;
        db::PagedQuery list(app.database());
        using Search = TListJobsForm::Search;
        // The first value says whether the list is limited to one customer, the second which
        // search is active. The plan expected for one customer with a last name search is the
        // company-wide one, because a search looks beyond that customer.
        for (const auto &[one, search] : {std::pair{false, Search::None}, std::pair{true, Search::None},
                                          std::pair{false, Search::CustomerCode}, std::pair{true, Search::LastName},
                                          std::pair{false, Search::BarCode}}) {
            list.setSql(TListJobsForm::listColumns(), TListJobsForm::listFrom(one, search), TListJobsForm::listOrder());
            const QStringList lines = tvtest::queryPlan(app.database(), list.pageSql());
            const QString plan = lines.join(' ');
            QVERIFY2(tvtest::usesTag(app.database(), lines, QStringLiteral("CLIJOBS_CLIENTCOY")), qPrintable(plan));
            QVERIFY2(tvtest::usesTag(app.database(), lines,
                                     one && search == Search::None ? QStringLiteral("CLIENTS_CLIENTCOY")
                                                                   : QStringLiteral("CLIENTS_COYCLICODE")),
                     qPrintable(plan));
            // The server's planner sorts the few rows it expects of a test book's empty tables
            // rather than walk them in a tag's order: a grown book's statistics settle that.
            if ((!one || search != Search::None) && !app.database().isServer())
                QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
        }
    }
};

TV_TEST_CLASS(TestJobCards)

#include "tst_jobcards.moc"
