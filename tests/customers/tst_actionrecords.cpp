// The routines of the actions area without their windows: the job-number successor, a job card
// made from an action with the customer's last number (one unit, both or neither), the checks of
// a saved action, and the look-ups and address kept beside the actions centre.

#include "ActionsFixture.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "customers/ActionRecords.h"
#include "customers/ContactReports.h"
#include "customers/LQReminder.h"
#include "customers/LQWarRpt.h"
#include "customers/LQWarrant.h"
#include "data/InvoiceKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QTest>

using tvtest::ActionsFixture;

namespace {

// The plan's lines, as SQLite explains them.
QStringList planOf(const db::Database &db, const QString &sql, const QVariantMap &params)
{
    // A QVariantMap is sorted by key, so values() follows the names and not the order in which
    // they were written. Names "1", "2", "3" give positions, but "10" would sort before "2", and
    // capitals sort before small letters.
    if (sql.contains(QLatin1Char('?'))) {  // positional values, in the order of their names
        QStringList out;
        // The description is the last column SQLite returns for a query plan; the named branch
        // below reads the same column as "detail". EXPLAIN QUERY PLAN does not run the statement,
        // so the tables need not hold matching rows.
        if (!db.forEachRow(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params.values(), [&](const QVariantList &row) {
                out << row.last().toString();
                return true;
            }))
            return {QStringLiteral("failed: ") + db.lastError().toString()};
        return out;
    }
    // Without a question mark the values are bound by name, so the map's order has no effect.
    db::Query q(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bind(it.key(), it.value());
    // A statement that cannot be prepared or opened gives one "failed:" line instead of an empty
    // plan, so the failing test prints the database's error.
    if (!q.open())
        return {QStringLiteral("failed: ") + q.lastError().toString()};
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.str(QStringLiteral("detail"));
    return out;
}

}  // namespace

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once for each
// row. Cases that touch the database build their own ActionsFixture, so changed numbers and
// refused writes do not carry over to the next run. Q_OBJECT in a .cpp file needs the .moc include
// at the end.
class TestActionRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The last character is raised first, and a carry moves left: 9 turns to 0 and Z to A, each
    // raising its neighbour, so "1Z" gives "2A". When the carry runs off the front, the text grows
    // by a "1" after digits and by an "A" after letters: "99" gives "100", "ZZ" gives "AAA".
    void jobNumberSuccessor_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("next");
        // An empty, blank or "0" last number leads to the same first card, 1.
        QTest::newRow("none yet") << "" << "1";
        QTest::newRow("blanks") << "   " << "1";
        QTest::newRow("a new customer's 0") << "0" << "1";
        QTest::newRow("8") << "8" << "9";
        QTest::newRow("9 carries") << "9" << "10";
        QTest::newRow("19 carries") << "19" << "20";
        QTest::newRow("99 carries twice") << "99" << "100";
        QTest::newRow("109 carries once") << "109" << "110";
        QTest::newRow("199") << "199" << "200";
        QTest::newRow("B") << "B" << "C";
        QTest::newRow("Z") << "Z" << "AA";
        QTest::newRow("AZ") << "AZ" << "BA";
        QTest::newRow("DZ") << "DZ" << "EA";
        QTest::newRow("EZ") << "EZ" << "FA";
        QTest::newRow("ZZ") << "ZZ" << "AAA";
        QTest::newRow("lower case taken in upper case") << "az" << "BA";
        QTest::newRow("letters then digits") << "A9" << "B0";
        QTest::newRow("digits then letters") << "1Z" << "2A";
        // Any other character moves to the next character code and ends the carry: "-" becomes
        // ".". In "-9" below, the 9 turns to 0 and the carry makes the "-" a ".", giving ".0".
        QTest::newRow("other last character, no carry") << "7-" << "7.";
        QTest::newRow("carry stops at another character") << "-9" << ".0";
    }

    void jobNumberSuccessor()
    {
        QFETCH(QString, last);
        QFETCH(QString, next);
        QCOMPARE(data::nextJobSequence(last), next);
    }

    // Follows one card from the action to the stored row, then checks how later cards are numbered
    // when a number is taken and when the other company has the same customer code.
    void jobCardFromAnActionFieldByField()
    {
        ActionsFixture app;
        // With 19 the successor has to carry, so the expected 20 also shows that the number comes
        // from the customer's record and does not start at 1.
        app.update(QStringLiteral("CLIENTS"), QStringLiteral("CLIENTCOY = ?"), {"SMITH-1"}, {{"LASTJOBNO", "19"}});
        app.update(QStringLiteral("CLIWIP"), QStringLiteral("CLIENTCOY = ?"), {"SMITH-1"}, {{"POSTADDR2", "Te Aro"}});
        QString jobNo;
        const customers::Outcome made = customers::createJobCardFromAction(
            app.database(), 1, {QStringLiteral("SMITH"), QStringLiteral("Hot water cylinder"), QStringLiteral("hw-100"),
                                ActionsFixture::day(5)},
            &jobNo);
        QVERIFY2(made.ok, qPrintable(made.text()));
        QCOMPARE(jobNo, QStringLiteral("SMITH-20"));
        QCOMPARE(made.message, QStringLiteral("Job card # SMITH-20 has been created with low priority."));
        // One beep goes with success; the refusals tested further down give two.
        QCOMPARE(made.beeps, 1);
        QCOMPARE(app.value("CLIENTS", "LASTJOBNO", "CLIENTCOY = ?", {"SMITH-1"}).toString(), QStringLiteral("20"));

        const QList<QVariantMap> rows = app.rows(QStringLiteral("CLIJOBS"), QStringLiteral("CLIENTCOY = ?"), {"SMITH-1"});
        QCOMPARE(rows.size(), 1);
        const QVariantMap &job = rows.first();
        // CLIJOBLINK is JOBNO followed by LINKCODE, "SMITH-20" and "1-0", where the 1 is the
        // company. REGIOID holds the action's key in capitals, although "hw-100" was passed in.
        // The three locations come from the customer's POSTADDR1 to POSTADDR3, STARTDATE is today
        // and ENDDATE is the date given with the action.
        const QVariantMap expected{
            {"JOBNO", "SMITH-20"}, {"COYCODE", "1"}, {"INVOICED", 0}, {"LINKCODE", "1-0"},
            {"CLIJOBLINK", "SMITH-20-1-0"}, {"CLIENTCOY", "SMITH-1"}, {"CLICODE", "SMITH"}, {"CLIJOBNO", ""},
            {"DESC", "Hot water cylinder"}, {"JOBOPEN", 1}, {"ENABLED", 1}, {"EMPCODE", ""}, {"PRIORITY", 0},
            {"REGIOID", "HW-100"}, {"BAYNO", 0}, {"OPEN", 1}, {"CONTACT", ""}, {"WORKTYPE", ""},
            {"LOCATION1", "PO Box 9"}, {"LOCATION2", "Te Aro"}, {"LOCATION3", "Wellington"}, {"BUDGET", 0.0},
            {"STARTDATE", ActionsFixture::today()}, {"ENDDATE", ActionsFixture::day(5)}};
        // QVERIFY2 is used so that a failure names the field and shows the stored value, which a
        // plain comparison inside a loop would not tell.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(job.value(it.key()) == it.value(),
                     qPrintable(it.key() + QStringLiteral(": ") + job.value(it.key()).toString()));
        for (const char *total : {"TOTALCHARG", "TOTALWROFF", "TOTALCOST", "TOTALBILL", "TOTALDEBIT", "TOTALCRED",
                                  "TOTALGST", "CURRDUE", "UNCHTIME", "UNCHDISB", "C_TSCHARG", "C_DISCHARG", "ACTTIMCHA",
                                  "ACTDISCHA", "YTDDISCOST", "YTDBILLED", "YTDPAID", "LYRBILLED", "C_TSCOST",
                                  "C_DISCOST", "YTDTSCOST", "YTDTSCHA", "WITHHELD", "C_WROFF", "LYTIMCHA", "LYTIMCOST",
                                  "LYDISCHA", "LYRWROFF", "LYRPAID"})
            QCOMPARE(job.value(QLatin1String(total)).toDouble(), 0.0);

        // The next card takes the next number; a number a card already carries is passed over.
        app.insert(QStringLiteral("CLIJOBS"), {{"CLICODE", "SMITH"}, {"COYCODE", "1"}, {"CLIENTCOY", "SMITH-1"},
                                               {"JOBNO", "SMITH-21"}, {"CLIJOBLINK", "SMITH-21-1-0"}});
        // LASTJOBNO stands at 20, so 21 is tried first, found on the inserted card and skipped.
        // The customer's record must then move to 22, the number really used, and not to 21.
        QVERIFY(customers::createJobCardFromAction(app.database(), 1, {"SMITH", "Second", "", ActionsFixture::today()},
                                                   &jobNo));
        QCOMPARE(jobNo, QStringLiteral("SMITH-22"));
        QCOMPARE(app.value("CLIENTS", "LASTJOBNO", "CLIENTCOY = ?", {"SMITH-1"}).toString(), QStringLiteral("22"));
        // The same code in the other company numbers its own cards.
        QVERIFY(customers::createJobCardFromAction(app.database(), 2, {"SMITH", "Other", "", ActionsFixture::today()},
                                                   &jobNo));
        // Company 2's SMITH has no card yet and starts at 1, whatever company 1 has reached. The
        // same JOBNO can therefore occur in both companies; CLIJOBLINK, here ending in "2-0",
        // tells them apart.
        QCOMPARE(jobNo, QStringLiteral("SMITH-1"));
        QCOMPARE(app.value("CLIJOBS", "CLIJOBLINK", "CLIENTCOY = ?", {"SMITH-2"}).toString(), QStringLiteral("SMITH-1-2-0"));
    }

    // Creating a card takes two writes, a new row in CLIJOBS and the raised LASTJOBNO in CLIENTS.
    // Each row of this table refuses one of them, and the other must then leave no trace.
    void jobCardIsWrittenWithItsNumberOrNotAtAll_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("operation");
        QTest::newRow("the card cannot be posted") << "CLIJOBS" << "INSERT";
        QTest::newRow("the customer's last number cannot be posted") << "CLIENTS" << "UPDATE";
    }

    void jobCardIsWrittenWithItsNumberOrNotAtAll()
    {
        QFETCH(QString, failing);
        QFETCH(QString, operation);
        ActionsFixture app;
        // The refusal is set after the fixture is built, because its constructor creates customers
        // and a job card in these same tables.
        app.failWritesTo(failing, operation);
        const int jobsBefore = app.count(QStringLiteral("CLIJOBS"));
        // A marker value: after a failure the caller's variable must be as it was, so no number of
        // a card that does not exist can be shown.
        QString jobNo = QStringLiteral("untouched");
        const customers::Outcome made = customers::createJobCardFromAction(
            app.database(), 1, {"SMITH", "Hot water cylinder", "HW-100", ActionsFixture::today()}, &jobNo);
        QVERIFY(!made.ok);
        QCOMPARE(made.message, QStringLiteral("Could not create a new job card."));
        QCOMPARE(made.beeps, 2);
        // The message is a general one; the cause reported by the database has to be kept in error
        // beside it.
        QVERIFY(made.error.isSet());
        QCOMPARE(jobNo, QStringLiteral("untouched"));
        // Together these two checks prove the undo. With CLIENTS refusing, a card left behind
        // would raise the count; with CLIJOBS refusing, a number already posted would show as 1
        // instead of 0.
        QCOMPARE(app.count(QStringLiteral("CLIJOBS")), jobsBefore);
        QCOMPARE(app.value("CLIENTS", "LASTJOBNO", "CLIENTCOY = ?", {"SMITH-1"}).toString(), QStringLiteral("0"));
    }

    // Covers the refusals that come from the data and not from a failed write: no such customer, a
    // customer of the other company, and a number that has grown too long. None of them may leave
    // a card behind.
    void jobCardRefusals()
    {
        ActionsFixture app;
        // An action of a customer that is gone (or of none) finds no customer record.
        for (const QString &code : {QStringLiteral("GONE"), QString()}) {
            const customers::Outcome made =
                customers::createJobCardFromAction(app.database(), 1, {code, "Orphan", "", ActionsFixture::today()});
            QVERIFY(!made.ok);
            QCOMPARE(made.message, QStringLiteral("Could not find the client record. Please check that") + code
                                       + QStringLiteral(" is a valid client code."));
            QCOMPARE(made.beeps, 2);
        }
        // A customer of the other company is not one of this company's.
        app.addCustomer(2, QStringLiteral("ONLY2"), QStringLiteral("Olga"), QStringLiteral("TWO"));
        // The code exists, but only as "ONLY2-2", so looking it up for company 1 must fail.
        QVERIFY(!customers::createJobCardFromAction(app.database(), 1, {"ONLY2", "x", "", ActionsFixture::today()}));
        // A number that no longer fits LASTJOBNO would be cut and name two cards.
        app.update(QStringLiteral("CLIENTS"), QStringLiteral("CLIENTCOY = ?"), {"SMITH-1"}, {{"LASTJOBNO", "9999999999"}});
        // Ten nines carry all the way through, so the successor is 1 followed by ten zeros, eleven
        // characters. The refusal uses the same message as a failed write.
        const customers::Outcome tooLong =
            customers::createJobCardFromAction(app.database(), 1, {"SMITH", "x", "", ActionsFixture::today()});
        QVERIFY(!tooLong.ok);
        QCOMPARE(tooLong.message, QStringLiteral("Could not create a new job card."));
        QCOMPARE(app.count(QStringLiteral("CLIJOBS"), QStringLiteral("CLIENTCOY = ?"), {"SMITH-1"}), 0);
        QCOMPARE(app.count(QStringLiteral("CLIJOBS")), 1);  // the fixture's own card of JOBS
    }

    // An empty message means the action is accepted. A missing reason gives two beeps, while a bad
    // time gives its message without a beep, and start and finish each have a message of their
    // own.
    void actionChecks_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("finish");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("beeps");
        const QString fine;
        const QString start = customers::startTimeMessage();
        const QString finish = customers::finishTimeMessage();
        QTest::newRow("good") << "Service" << "09:30:00" << "23:59:59" << fine << 0;
        QTest::newRow("midnight") << "Service" << "00:00:00" << "00:00:00" << fine << 0;
        // The separators alone count as no time, just like an empty text. As soon as a digit is
        // typed the time must be complete, so "1::" and "12:3:" are refused below.
        QTest::newRow("times left empty") << "Service" << "::" << "" << fine << 0;
        QTest::newRow("no reason") << "" << "12:00:00" << "12:00:00" << customers::reasonRequiredMessage() << 2;
        QTest::newRow("blank reason") << "   " << "12:00:00" << "12:00:00" << customers::reasonRequiredMessage() << 2;
        // Hours end at 23, so midnight is written 00:00:00 and 24:00:00 is not accepted.
        QTest::newRow("hour 24") << "Service" << "24:00:00" << "12:00:00" << start << 0;
        QTest::newRow("minute 60") << "Service" << "12:60:00" << "12:00:00" << start << 0;
        QTest::newRow("second 99") << "Service" << "12:00:00" << "12:00:99" << finish << 0;
        QTest::newRow("half typed") << "Service" << "12:3:" << "12:00:00" << start << 0;
        QTest::newRow("finish half typed") << "Service" << "12:00:00" << "1::" << finish << 0;
    }

    void actionChecks()
    {
        QFETCH(QString, reason);
        QFETCH(QString, start);
        QFETCH(QString, finish);
        QFETCH(QString, message);
        QFETCH(int, beeps);
        // Only the three fields under test are filled; the others keep the defaults of
        // ActionInput, which the check has to accept for the good rows to pass.
        customers::ActionInput in;
        in.reason = reason;
        in.startTime = start;
        in.finishTime = finish;
        const customers::Outcome checked = customers::checkAction(in);
        // The expected ok is taken from the message column, so the table cannot ask for a success
        // that comes with a message.
        QCOMPARE(checked.ok, message.isEmpty());
        QCOMPARE(checked.message, message);
        QCOMPARE(checked.beeps, beeps);
    }

    // The reads that follow the user (every run of the centre's list, the look-ups beside each
    // action, the reminders, the action report) search their tag and never scan a table.
    void frequentReadsUseTheirTags_data()
    {
        // The index column holds the text that usesTag is asked to find in the plan. Where it
        // includes "(CLIENTCOY=?)", the plan must also show a search by equality on that column,
        // not merely some use of the tag.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<QString>("index");
        const QDate from = ActionsFixture::day(-1), to = ActionsFixture::day(7);
        // The four runs differ in sort field, status and text filter, yet all are expected on the
        // same tag. Sorting by OPENDATE or CLICODE must not draw the statement away from the
        // search by company and finish date.
        for (const auto &[name, order, status, filter] :
             std::initializer_list<std::tuple<const char *, const char *, customers::ActionStatus,
                                              customers::ActionTextFilter>>{
                 {"centre by start date", "OPENDATE", customers::ActionStatus::All, customers::ActionTextFilter::None},
                 {"centre by finish date, open", "CONDATE", customers::ActionStatus::OpenOnly,
                  customers::ActionTextFilter::None},
                 {"centre id search by name", "CLICODE", customers::ActionStatus::All,
                  customers::ActionTextFilter::IdCode},
                 {"centre description search", "CONDATE", customers::ActionStatus::ClosedOnly,
                  customers::ActionTextFilter::Description}}) {
            customers::ActionListRun run;
            run.coyCode = 1;
            run.from = from;
            run.to = to;
            run.orderField = QLatin1String(order);
            run.status = status;
            run.filter = filter;
            // The text is set for every run, including those whose filter is None.
            run.text = QStringLiteral("hw");
            const customers::ActionListStatement s = customers::actionListStatement(run);
            QTest::newRow(name) << s.sql << s.params << "CLICONTACT_COYCONDATE";
        }
        QTest::newRow("a customer's name") << customers::customerNameSql() << QVariantMap{{"sClientCoy", "SMITH-1"}}
                                           << "CLIENTS_CLIENTCOY (CLIENTCOY=?)";
        QTest::newRow("a customer's e-mail") << customers::customerEmailSql() << QVariantMap{{"sClientCoy", "SMITH-1"}}
                                             << "CLIWIP_CLIENTCOY (CLIENTCOY=?)";
        // A pattern that begins with % gives an index no starting point in the name, so the search
        // has to narrow by company instead.
        QTest::newRow("first customer by name") << TWarrantyForm::nameSearchSql()
                                                << QVariantMap{{"sCoyCode", "1"}, {"sFullName", "%SMI%"}}
                                                << "CLIENTS_COYFULLNAM";
        // The values only fill the parameters, since the plan is explained and not run; that the
        // date is a week ahead makes no difference here.
        QTest::newRow("reminders due by today")
            << TReminderForm::remindersSql() << QVariantMap{{"iCoyCode", 1}, {"BDay", to}, {"sNotes", "x"}}
            << "CONTACTS_COYREMDATE";
        QTest::newRow("reminders due today") << customers::remindersDueSql()
                                             << QVariantMap{{"iCoyCode", 1}, {"dtDate", to}} << "CONTACTS_COYREMDATE";
        QTest::newRow("a customer's contacts for the phone list")
            << customers::reportContactsSql() << QVariantMap{{"1", "1"}} << "CONTACTS_CLI";
        QTest::newRow("the phone list's customers")
            << customers::reportCustomersSql() << QVariantMap{{"1", "1"}} << "CLIENTS_COYLNAME";
        // The form is filled by hand as its window would be. Both rowsSql() and rowsParams() are
        // read from these fields, so all of them are set before the first call, and no field may
        // change between the two calls for one row.
        TWarrantyReportForm rpt;
        rpt.iCoyCode = 1;
        rpt.sConCode = QStringLiteral("WAR");
        rpt.sStatus = QStringLiteral("OPEN");
        rpt.bSelectedCustomer = true;
        rpt.sCliCode = QStringLiteral("SMITH");
        rpt.dFrom = from;
        rpt.dTo = to;
        // Only the start of the tag's name is given, so more than one tag of CLICONTACT may serve
        // the report of a single customer.
        QTest::newRow("action report of one customer") << rpt.rowsSql() << rpt.rowsParams() << "CLICONTACT_";
        // This flag is all that changes between the two reports; sCliCode keeps its value. Without
        // a customer to search by, the report has to use the tag on company and finish date.
        rpt.bSelectedCustomer = false;
        QTest::newRow("action report") << rpt.rowsSql() << rpt.rowsParams() << "CLICONTACT_COYCONDATE";
    }

    void frequentReadsUseTheirTags()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantMap, params);
        QFETCH(QString, index);
        ActionsFixture app;
        const QStringList plan = planOf(app.database(), sql, params);
        // On a failure the whole plan is printed, one step to a line, so the scan or the wrong tag
        // can be read from the test output.
        QVERIFY2(tvtest::usesTag(app.database(), plan, index), qPrintable(plan.join(QLatin1Char('\n'))));
    }

    // Goes through the name look-up with its memory first, then the e-mail kept in the address
    // row. The order matters at the end, where updates of CLIWIP are made to fail for the rest of
    // the case.
    void customerLookUpsAndTheKeptAddress()
    {
        ActionsFixture app;
        customers::CustomerNames names(app.database(), 1);
        // The two blanks belong to the stored FULLNAME; the base fixture writes "No  ADDRESS" in
        // the same form.
        QCOMPARE(names.name(QStringLiteral("SMITH")), QStringLiteral("John  SMITH"));
        QCOMPARE(names.name(QStringLiteral("GONE")), QString());
        // Both companies have a SMITH, so a name remembered for company 1 must not answer once the
        // company has changed.
        names.setCompany(2);
        QCOMPARE(names.name(QStringLiteral("SMITH")), QStringLiteral("Mary  SMITH"));
        // Kept until forgotten.
        app.update(QStringLiteral("CLIENTS"), QStringLiteral("CLIENTCOY = ?"), {"SMITH-2"}, {{"FULLNAME", "Mary Jones"}});
        // The table already says Mary Jones, but the remembered name is still given. Code that
        // changes a customer's name has to call forget() before the new one is seen.
        QCOMPARE(names.name(QStringLiteral("SMITH")), QStringLiteral("Mary  SMITH"));
        names.forget();
        QCOMPARE(names.name(QStringLiteral("SMITH")), QStringLiteral("Mary Jones"));

        QCOMPARE(customers::customerEmail(app.database(), 1, QStringLiteral("SMITH")), QStringLiteral("john@smith.example"));
        QCOMPARE(customers::customerEmail(app.database(), 1, QStringLiteral("NOADDR")), QString());
        // The blanks around the address are cut off before it is stored, as the next check shows.
        QVERIFY(customers::keepCustomerEmail(app.database(), 1, QStringLiteral("SMITH"), QStringLiteral(" j@new.example ")));
        QCOMPARE(customers::customerEmail(app.database(), 1, QStringLiteral("SMITH")), QStringLiteral("j@new.example"));
        // Company 2's SMITH still has no address, so the write reached only the row of the company
        // named.
        QCOMPARE(customers::customerEmail(app.database(), 2, QStringLiteral("SMITH")), QString());
        // No customer, or one without an address row: nothing to keep it in.
        QVERIFY(customers::keepCustomerEmail(app.database(), 1, QString(), QStringLiteral("x@y.example")));
        QVERIFY(customers::keepCustomerEmail(app.database(), 1, QStringLiteral("NOADDR"), QStringLiteral("x@y.example")));
        // Both calls above report success although nothing was stored; this count shows that they
        // neither created an address row nor wrote into another customer's.
        QCOMPARE(app.count(QStringLiteral("CLIWIP"), QStringLiteral("EMAILID = ?"), {"x@y.example"}), 0);
        app.failWritesTo(QStringLiteral("CLIWIP"), QStringLiteral("UPDATE"));
        const customers::Outcome failed =
            customers::keepCustomerEmail(app.database(), 1, QStringLiteral("SMITH"), QStringLiteral("z@z.example"));
        QVERIFY(!failed.ok);
        // Only the beginning is compared, because the text may go on with the database's own
        // error.
        QVERIFY(failed.text().startsWith(data::notSavedMessage()));
    }
};

TV_TEST_CLASS(TestActionRecords)

#include "tst_actionrecords.moc"
