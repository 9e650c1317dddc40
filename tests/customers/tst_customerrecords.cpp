// Customer records: the three rows of a customer written together under one key, the code
// rules (typed and normalised, or automatic from the company's counter), refusals that write
// nothing, changes that mend a customer missing a row, and open or closed customers.

#include "AppDatabase.h"
#include "RefusedWrites.h"
#include "TestMain.h"

#include "customers/CustomerRecords.h"

#include <QTest>

using namespace customers;
using tvtest::AppDatabase;

namespace {

// Exercises the customer functions against a real application database and reads the stored rows
// back, so both the returned Outcome and the table contents are checked. Most tests start from the
// input built here, adjust a field or two, pass it to createCustomer or changeCustomer and then
// look at CLIENTS, CLIWIP and CLILEDG. The key ties these rows together: code, hyphen, company
// number. Tests that need a database build their own AppDatabase, so none relies on rows left by
// another. Table-driven tests take their cases from the slot of the same name ending in _data.
CustomerInput smithLtd()
{
    CustomerInput in;
    in.code = QStringLiteral("SMITH");
    in.lname = QStringLiteral("SMITH LTD");
    // The blanks round this address, after the post zone and before the email matter:
    // createWritesAllThreeRows expects them to be gone from the stored row.
    in.address1 = QStringLiteral(" 1 Main Road ");
    in.address2 = QStringLiteral("Greytown");
    in.postAddr1 = QStringLiteral("PO Box 9");
    in.postZone = QStringLiteral("5742 ");
    in.phoneNum = QStringLiteral("06 304 1234");
    in.faxNum = QStringLiteral("06 304 9999");
    in.emailId = QStringLiteral(" office@smith.example ");
    // The leading blank has to survive into the DESCR column, unlike the blanks round the address
    // fields.
    in.mobile = QStringLiteral(" 021 555 123");
    in.notes = QStringLiteral("Gate code 42\nRing first");
    return in;
}

// Company 2 beside the blank database's company 1; SMITH a customer of 1, BROWN of 2.
void smithInOneBrownInTwo(AppDatabase &app)
{
    // Company 2 needs its own control row before a customer is created under it; the blank
    // database brings only company 1.
    app.insert(QStringLiteral("LQCNTRL"), {{"COYCODE", 2}, {"BUSNAME", "Second Ltd"}});
    // A failing QVERIFY returns from this helper only, so the calling test is marked as failed but
    // still runs on with whatever rows exist.
    QVERIFY(createCustomer(app.database(), 1, smithLtd()).ok);
    CustomerInput brown = smithLtd();
    brown.code = QStringLiteral("BROWN");
    QVERIFY(createCustomer(app.database(), 2, brown).ok);
}

// Counts by the full key rather than the code, so SMITH-1 and SMITH-2 are told apart although both
// have the code SMITH.
int rowsOf(AppDatabase &app, const QString &table, const QString &key)
{
    return app.count(table, QStringLiteral("CLIENTCOY = ?"), {key});
}

}  // namespace

// Qt Test runs every private slot as a test, except the _data slots, which it calls first to fill
// the table for their partner. Row counts below are exact, so a row added to a shared setup
// changes the expected numbers too.
class TestCustomerRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void createWritesAllThreeRows()
    {
        AppDatabase app;
        QString key;
        // The last argument receives the key of the new customer, here SMITH and company 1 joined
        // as SMITH-1.
        const Outcome done = createCustomer(app.database(), 1, smithLtd(), CodeScope::Company, &key);
        QVERIFY2(done.ok, qPrintable(done.message + done.error.toString()));
        QCOMPARE(key, QStringLiteral("SMITH-1"));

        // value(0) gives an empty map when there is no row, so a missing customer shows up as a
        // failed comparison and not as an index out of range.
        const QVariantMap c = app.rows(QStringLiteral("CLIENTS")).value(0);
        QCOMPARE(c.value("CLICODE").toString(), QStringLiteral("SMITH"));
        QCOMPARE(c.value("COYCODE").toString(), QStringLiteral("1"));
        QCOMPARE(c.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(c.value("PAYREF").toDouble(), 0.0);
        // QString compares null and empty as equal, so this holds whether the column comes back as
        // NULL or as an empty text.
        QCOMPARE(c.value("FNAME").toString(), QString());
        QCOMPARE(c.value("LNAME").toString(), QStringLiteral("SMITH LTD"));
        // Two blanks stand for the empty first name and initials, so such names sort first.
        QCOMPARE(c.value("FULLNAME").toString(), QStringLiteral("  SMITH LTD"));
        QCOMPARE(c.value("OPENDATE").toDate(), QDate::currentDate());
        QVERIFY(c.value("CLOSEDATE").toDate().isNull());
        // CANBILL carries the open or closed state of a customer; OPEN is also 1 here but stays 1
        // when the customer is closed, as changeKeepsKeyOpeningAndTotals shows.
        QCOMPARE(c.value("CANBILL").toLongLong(), 1);
        QCOMPARE(c.value("OPEN").toLongLong(), 1);
        QCOMPARE(c.value("LASTJOBNO").toString(), QStringLiteral("0"));
        QCOMPARE(c.value("PHOTOLOC").toString(), QString());

        const QVariantMap w = app.rows(QStringLiteral("CLIWIP")).value(0);
        QCOMPARE(w.value("CLICODE").toString(), QStringLiteral("SMITH"));
        QCOMPARE(w.value("COYCODE").toString(), QStringLiteral("1"));
        QCOMPARE(w.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(w.value("ADDRESS1").toString(), QStringLiteral("1 Main Road"));
        QCOMPARE(w.value("ADDRESS2").toString(), QStringLiteral("Greytown"));
        QCOMPARE(w.value("POSTADDR1").toString(), QStringLiteral("PO Box 9"));
        QCOMPARE(w.value("POSTZONE").toString(), QStringLiteral("5742"));
        QCOMPARE(w.value("PHONENUM").toString(), QStringLiteral("06 304 1234"));
        QCOMPARE(w.value("FAXNUM").toString(), QStringLiteral("06 304 9999"));
        QCOMPARE(w.value("EMAILID").toString(), QStringLiteral("office@smith.example"));
        // Mobile and notes are kept as typed (a char field drops only trailing blanks).
        QCOMPARE(w.value("DESCR").toString(), QStringLiteral(" 021 555 123"));
        QCOMPARE(w.value("NOTES").toString(), QStringLiteral("Gate code 42\nRing first"));

        const QVariantMap l = app.rows(QStringLiteral("CLILEDG")).value(0);
        QCOMPARE(l.value("CLICODE").toString(), QStringLiteral("SMITH"));
        QCOMPARE(l.value("COYCODE").toString(), QStringLiteral("1"));
        QCOMPARE(l.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(l.value("YTDBILLED").toDouble(), 0.0);
        QCOMPARE(l.value("YTDPAID").toDouble(), 0.0);
        QVERIFY(l.value("CHARDATE").toDate().isNull());
    }

    // The parts are joined with one blank each and not trimmed. "Ann " with no initials gives its
    // own blank plus the two separators, so three blanks stand before Cole.
    void fullNameIsTheThreeFieldsAsTyped()
    {
        QCOMPARE(fullName(QStringLiteral("Ann"), QStringLiteral("B"), QStringLiteral("Cole")),
                 QStringLiteral("Ann B Cole"));
        QCOMPARE(fullName(QStringLiteral("Ann "), QString(), QStringLiteral("Cole")), QStringLiteral("Ann   Cole"));
        // The parts make 15 + 1 + 5 + 1 + 25 = 47 characters. The result is cut at 45, which
        // leaves 23 of the 25 letters of the last name.
        const QString longName = fullName(QString(15, QLatin1Char('F')), QStringLiteral("IIIII"), QString(25, QLatin1Char('L')));
        QCOMPARE(longName, QString(15, QLatin1Char('F')) + QStringLiteral(" IIIII ") + QString(23, QLatin1Char('L')));
    }

    void codesAreNormalised_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("small letters and a trailing blank") << "ab-1 " << "AB-1";
        QTest::newRow("leading blanks") << "  smith" << "SMITH";
        QTest::newRow("other characters stay") << "o'brien&co" << "O'BRIEN&CO";
        // The accented letter keeps its small form, so an ordinary Unicode upper-casing such as
        // QString::toUpper would break this rule.
        QTest::newRow("only a to z are raised") << QStringLiteral("caf\u00e9") << QStringLiteral("CAF\u00e9");
    }
    void codesAreNormalised()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(normaliseCode(typed), kept);
    }

    // createCustomer normalises the code itself, so callers may pass it as typed: "ab-1 " becomes
    // AB-1 and, for company 2, the key AB-1-2. As a code may contain hyphens, a key cannot be
    // split at its first one.
    void typedCodeIsKeptNormalisedUnderItsCompanyKey()
    {
        AppDatabase app;
        app.insert(QStringLiteral("LQCNTRL"), {{"COYCODE", 2}, {"BUSNAME", "Second Ltd"}});
        CustomerInput in = smithLtd();
        in.code = QStringLiteral("ab-1 ");
        QString key;
        QVERIFY(createCustomer(app.database(), 2, in, CodeScope::Company, &key).ok);
        QCOMPARE(key, QStringLiteral("AB-1-2"));
        QCOMPARE(app.value(QStringLiteral("CLIENTS"), QStringLiteral("CLICODE")).toString(), QStringLiteral("AB-1"));
        QCOMPARE(rowsOf(app, QStringLiteral("CLIWIP"), key), 1);
        QCOMPARE(rowsOf(app, QStringLiteral("CLILEDG"), key), 1);
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("lname");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("message");
        const int company = int(CodeScope::Company), all = int(CodeScope::AllCompanies);
        QTest::newRow("empty code") << "" << "Jones" << company << codeRequiredMessage();
        QTest::newRow("blank code") << "   " << "Jones" << company << codeRequiredMessage();
        QTest::newRow("longer than the address row holds") << "ABCDEFGHIJK" << "Jones" << company
                                                            << codeTooLongMessage();
        // A last name of blanks only counts as missing.
        QTest::newRow("no last name") << "JONES" << "  " << company << lastNameRequiredMessage();
        // The code is normalised before the duplicate check, so "smith " meets the stored SMITH of
        // company 1.
        QTest::newRow("code of the company, typed small") << "smith " << "Jones" << company << duplicateCodeMessage();
        // BROWN belongs to company 2 and is refused for company 1 only because the scope spans all
        // companies.
        QTest::newRow("code of another company, quick entry") << "BROWN" << "Jones" << all << duplicateCodeMessage();
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, code);
        QFETCH(QString, lname);
        QFETCH(int, scope);
        QFETCH(QString, message);
        AppDatabase app;
        // Gives both kinds of clash something to hit: SMITH in the company being written to and
        // BROWN in the other one.
        smithInOneBrownInTwo(app);

        CustomerInput in = smithLtd();
        in.code = code;
        in.lname = lname;
        const Outcome refused = createCustomer(app.database(), 1, in, CodeScope(scope));
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, message);
        // The two rows in each table are SMITH and BROWN from the setup; a third would mean the
        // refused customer was partly written.
        QCOMPARE(app.count(QStringLiteral("CLIENTS")), 2);
        QCOMPARE(app.count(QStringLiteral("CLIWIP")), 2);
        QCOMPARE(app.count(QStringLiteral("CLILEDG")), 2);
    }

    // With the scope limited to the company, a code only has to be unique within it. The company
    // number at the end of the key keeps the two sets of rows apart.
    void sameCodeInTwoCompaniesThroughTheRegister()
    {
        AppDatabase app;
        app.insert(QStringLiteral("LQCNTRL"), {{"COYCODE", 2}, {"BUSNAME", "Second Ltd"}});
        QVERIFY(createCustomer(app.database(), 1, smithLtd()).ok);
        QVERIFY(createCustomer(app.database(), 2, smithLtd(), CodeScope::Company).ok);
        QCOMPARE(rowsOf(app, QStringLiteral("CLIENTS"), QStringLiteral("SMITH-1")), 1);
        QCOMPARE(rowsOf(app, QStringLiteral("CLIENTS"), QStringLiteral("SMITH-2")), 1);
        QCOMPARE(rowsOf(app, QStringLiteral("CLIWIP"), QStringLiteral("SMITH-2")), 1);
        QCOMPARE(rowsOf(app, QStringLiteral("CLILEDG"), QStringLiteral("SMITH-2")), 1);
    }

    // The expected texts are spelled out here instead of taken from the code under test, so a
    // change of wording fails these rows.
    void codeStatusWhileTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("status");
        const int company = int(CodeScope::Company), all = int(CodeScope::AllCompanies);
        QTest::newRow("stored code") << "SMITH" << company << "Duplicate - not acceptable.";
        // This check compares the text as typed, without raising it, so "smith" is reported as
        // unique beside a stored SMITH. createCustomer normalises first and would still refuse it,
        // so the status is a hint and the save decides.
        QTest::newRow("case counts while typing") << "smith" << company << "Unique code - okay";
        QTest::newRow("new code") << "JONES" << company << "Unique code - okay";
        QTest::newRow("blanks only") << "  " << company << "Cannot be blank";
        QTest::newRow("code of another company, register") << "BROWN" << company << "Unique code - okay";
        QTest::newRow("code of another company, quick entry") << "BROWN" << all << "Duplicate - not acceptable.";
    }
    void codeStatusWhileTyping()
    {
        QFETCH(QString, typed);
        QFETCH(int, scope);
        QFETCH(QString, status);
        AppDatabase app;
        smithInOneBrownInTwo(app);
        QCOMPARE(codeStatusText(checkTypedCode(app.database(), 1, typed, CodeScope(scope))), status);
    }

    void automaticCodesUseUpTheCounter()
    {
        AppDatabase app;
        // SCHEDTABNO holds the last number used, not the next free one: from 1024 the first code
        // handed out is 1025.
        app.setCompany({{"BUSNAME", "Acme Ltd"}, {"USETABLE2", 1}, {"SCHEDTABNO", 1024}});
        QVERIFY(usesAutomaticCodes(app.database(), 1));
        // Proposed and written back at once: a cancelled add still uses the number up.
        QCOMPARE(takeAutomaticCode(app.database(), 1), std::optional<QString>(QStringLiteral("1025")));
        // The counter has already moved although no customer has been created, so 1025 is never
        // offered again and numbers may have gaps.
        QCOMPARE(app.value(QStringLiteral("LQCNTRL"), QStringLiteral("SCHEDTABNO")).toLongLong(), 1025);
        const auto next = takeAutomaticCode(app.database(), 1);
        QCOMPARE(next, std::optional<QString>(QStringLiteral("1026")));

        CustomerInput in = smithLtd();
        // Dereferencing is only valid because the comparison above has left the test if next were
        // empty.
        in.code = *next;
        QVERIFY(createCustomer(app.database(), 1, in).ok);
        QCOMPARE(rowsOf(app, QStringLiteral("CLIENTS"), QStringLiteral("1026-1")), 1);
        // A proposed number that is already a code is refused like a typed one.
        app.update(QStringLiteral("LQCNTRL"), {}, {}, {{"SCHEDTABNO", 1025}});
        // With the counter set back to 1025 the next number is again 1026, the code saved just
        // above, so the create must be refused.
        in.code = *takeAutomaticCode(app.database(), 1);
        QCOMPARE(createCustomer(app.database(), 1, in).message, duplicateCodeMessage());
    }

    // Company 7 has no control row. Asking whether it uses automatic codes simply answers no,
    // while taking a code gives an empty optional and fills in the message.
    void automaticCodeWithoutControlRecordIsReported()
    {
        AppDatabase app;
        QVERIFY(!usesAutomaticCodes(app.database(), 7));
        QString message;
        QVERIFY(!takeAutomaticCode(app.database(), 7, &message).has_value());
        QCOMPARE(message, controlNotUpdatedMessage());
    }

    // Each row makes the insert into one of the three tables fail, so whichever comes first or
    // last, the rows written before it must be undone.
    void failedPostIsReportedAndLeavesNoPartOfTheCustomer_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("header") << "CLIENTS";
        QTest::newRow("address row") << "CLIWIP";
        QTest::newRow("ledger row") << "CLILEDG";
    }
    void failedPostIsReportedAndLeavesNoPartOfTheCustomer()
    {
        QFETCH(QString, table);
        AppDatabase app;
        QVERIFY(tvtest::refuseWrites(app.database(), QStringLiteral("INSERT"), table, QStringLiteral("record locked")));
        const Outcome failed = createCustomer(app.database(), 1, smithLtd());
        QVERIFY(!failed.ok);
        QCOMPARE(failed.message, notSavedMessage());
        // The outcome keeps two texts apart: message is the general one that the customer was not
        // saved, error carries what the database reported.
        QVERIFY(failed.error.text.contains(QStringLiteral("record locked")));
        QCOMPARE(app.count(QStringLiteral("CLIENTS")), 0);
        QCOMPARE(app.count(QStringLiteral("CLIWIP")), 0);
        QCOMPARE(app.count(QStringLiteral("CLILEDG")), 0);
    }

    void changeKeepsKeyOpeningAndTotals()
    {
        AppDatabase app;
        QVERIFY(createCustomer(app.database(), 1, smithLtd()).ok);
        // These values differ from what a new customer gets (zero and today's date), so a change
        // that rebuilt the rows instead of updating them would be caught below.
        app.update(QStringLiteral("CLIENTS"), {}, {}, {{"PAYREF", 7}, {"OPENDATE", QDate(2020, 1, 2)}});
        app.update(QStringLiteral("CLILEDG"), {}, {}, {{"YTDBILLED", 315.0}, {"CURRDUE", 115.0}});

        CustomerInput in = smithLtd();
        in.code = QStringLiteral("OTHER");  // a code never changes
        in.fname = QStringLiteral("Jo");
        in.lname = QStringLiteral("Smith");
        in.lastJobNo = QStringLiteral("12");
        in.address1 = QStringLiteral("2 Side Street");
        in.open = false;
        QVERIFY(changeCustomer(app.database(), QStringLiteral("SMITH-1"), in).ok);

        const QVariantMap c = app.rows(QStringLiteral("CLIENTS")).value(0);
        QCOMPARE(c.value("CLICODE").toString(), QStringLiteral("SMITH"));
        QCOMPARE(c.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        // The initials are empty, so the two separating blanks stand side by side between Jo and
        // Smith.
        QCOMPARE(c.value("FULLNAME").toString(), QStringLiteral("Jo  Smith"));
        QCOMPARE(c.value("LASTJOBNO").toString(), QStringLiteral("12"));
        // Setting open to false in the input clears CANBILL and leaves OPEN alone.
        QCOMPARE(c.value("CANBILL").toLongLong(), 0);
        QCOMPARE(c.value("OPEN").toLongLong(), 1);
        QCOMPARE(c.value("PAYREF").toDouble(), 7.0);
        QCOMPARE(c.value("OPENDATE").toDate(), QDate(2020, 1, 2));
        QCOMPARE(app.value(QStringLiteral("CLIWIP"), QStringLiteral("ADDRESS1")).toString(),
                 QStringLiteral("2 Side Street"));
        QCOMPARE(app.value(QStringLiteral("CLILEDG"), QStringLiteral("YTDBILLED")).toDouble(), 315.0);
        QCOMPARE(app.value(QStringLiteral("CLILEDG"), QStringLiteral("CURRDUE")).toDouble(), 115.0);
        // The ledger row exists, so the change must not add a second one; it is only added when
        // missing, as in changeGivesAMissingRowBack.
        QCOMPARE(app.count(QStringLiteral("CLILEDG")), 1);

        // The input is still valid here, so the unknown key alone causes the refusal. The last
        // check turns this round, with a known key and no last name.
        QCOMPARE(changeCustomer(app.database(), QStringLiteral("NOBODY-1"), in).message, notFoundMessage());
        in.lname.clear();
        QCOMPARE(changeCustomer(app.database(), QStringLiteral("SMITH-1"), in).message, lastNameRequiredMessage());
    }

    void changeGivesAMissingRowBack()
    {
        // A customer left by an older program without its address and ledger rows.
        AppDatabase app;
        app.insert(QStringLiteral("CLIENTS"), {{"CLICODE", "OLD"}, {"COYCODE", "1"}, {"CLIENTCOY", "OLD-1"},
                                               {"LNAME", "Old"}, {"CANBILL", 1}, {"OPEN", 1}});
        // findCustomer takes either a code with its company or, as further down, the whole key.
        const auto before = findCustomer(app.database(), QStringLiteral("OLD"), 1);
        QVERIFY(before.has_value());
        QVERIFY(!before->hasAddressRow);
        QVERIFY(!before->hasLedgerRow);
        // Fields of a missing row read as empty, and the two flags tell that apart from a row that
        // is there but blank.
        QCOMPARE(before->address1, QString());

        CustomerInput in = smithLtd();
        in.lname = QStringLiteral("Old");
        QVERIFY(changeCustomer(app.database(), QStringLiteral("OLD-1"), in).ok);
        const auto after = findCustomer(app.database(), QStringLiteral("OLD-1"));
        QVERIFY(after->hasAddressRow);
        QVERIFY(after->hasLedgerRow);
        QCOMPARE(after->address1, QStringLiteral("1 Main Road"));
        // The input still carries the code SMITH, so the rows added must take code and key from
        // the stored customer, not from the input.
        QCOMPARE(app.value(QStringLiteral("CLIWIP"), QStringLiteral("CLICODE")).toString(), QStringLiteral("OLD"));
        QCOMPARE(app.value(QStringLiteral("CLILEDG"), QStringLiteral("CLIENTCOY")).toString(), QStringLiteral("OLD-1"));
    }

    void closingAndReopeningTouchOnlyCanBill()
    {
        AppDatabase app;
        QVERIFY(createCustomer(app.database(), 1, smithLtd()).ok);
        const QVariantMap before = app.rows(QStringLiteral("CLIENTS")).value(0);
        QVERIFY(setCustomerOpen(app.database(), QStringLiteral("SMITH-1"), false).ok);
        auto closed = findCustomer(app.database(), QStringLiteral("SMITH-1"));
        QVERIFY(closed->isClosed());
        // The shown name lacks the two leading blanks that FULLNAME has for this customer, and
        // gains the closing words only while closed.
        QCOMPARE(closed->shownName(), QStringLiteral("SMITH LTD is closed."));
        QVERIFY(setCustomerOpen(app.database(), QStringLiteral("SMITH-1"), true).ok);
        QVariantMap after = app.rows(QStringLiteral("CLIENTS")).value(0);
        // Comparing the whole row catches any column that closing altered and reopening did not
        // put back.
        QCOMPARE(after, before);
        QVERIFY(after.value("CLOSEDATE").toDate().isNull());
    }
};

// Q_OBJECT in a .cpp file needs the generated .moc included after the class, or the test class
// will not link.
TV_TEST_CLASS(TestCustomerRecords)

#include "tst_customerrecords.moc"
