/*
 * Stores two companies with their customers, contacts, services and notes, and offers helpers that
 * add jobs, contacts and optional tables. Customers are made through the program's own
 * createCustomer and then adjusted by updates; the other rows are inserted directly. Rows are tied
 * together by text keys of the form code-company, such as SMITH-1, so the customers must exist
 * before the updates that look them up. The second company repeats codes of the first, which
 * exposes a query that forgets the company.
 */
#include "JobsFixture.h"
#include "RefusedWrites.h"

#include "customers/CustomerRecords.h"
#include "data/InvoiceKeys.h"

#include <QTest>

namespace tvtest {

namespace {

// The updates in the constructor count on this having made the customer's rows in both CLIENTS and
// CLIWIP, keyed by code and company.
void addCustomer(const db::Database &db, int coyCode, const QString &code, const QString &fname, const QString &lname)
{
    customers::CustomerInput in;
    in.code = code;
    in.fname = fname;
    in.lname = lname;
    const customers::Outcome done = customers::createCustomer(db, coyCode, in);
    QVERIFY2(done.ok, qPrintable(done.text()));
}

}  // namespace

JobsFixture::JobsFixture()
{
    setCompany({{"BUSNAME", "Harbour Workshop"}, {"BUDGETON", 1}});
    insert(QStringLiteral("LQCNTRL"), {{"COYCODE", 2}, {"BUSNAME", "Second Ltd"}});

    addCustomer(database(), 1, QStringLiteral("SMITH"), QStringLiteral("John"), QStringLiteral("SMITH"));
    // Same code as John SMITH, so only the company part of the key (SMITH-1 or SMITH-2) tells the
    // two apart.
    addCustomer(database(), 2, QStringLiteral("SMITH"), QStringLiteral("Mary"), QStringLiteral("SMITH"));
    addCustomer(database(), 1, QStringLiteral("BROWN"), QStringLiteral("Ann"), QStringLiteral("BROWN"));
    update(QStringLiteral("CLIENTS"), QStringLiteral("CLIENTCOY = ?"), {"SMITH-1"}, {{"LASTJOBNO", ""}});
    // CANBILL 0 is what makes BROWN the closed customer.
    update(QStringLiteral("CLIENTS"), QStringLiteral("CLIENTCOY = ?"), {"BROWN-1"}, {{"CANBILL", 0}, {"LASTJOBNO", "19"}});
    update(QStringLiteral("CLIWIP"), QStringLiteral("CLIENTCOY = ?"), {"SMITH-1"},
           {{"ADDRESS1", "1 Main Road"}, {"ADDRESS2", "Te Aro"}, {"ADDRESS3", "Wellington"},
            {"POSTADDR1", "PO Box 9"}, {"POSTADDR2", "Seaview"}, {"POSTADDR3", "Napier"},
            {"PHONENUM", "04 801 2345"}, {"EMAILID", "john@smith.example"}, {"DESCR", "021 555 0101"}});
    update(QStringLiteral("CLIWIP"), QStringLiteral("CLIENTCOY = ?"), {"BROWN-1"},
           {{"POSTADDR1", "PO Box 77"}, {"POSTADDR2", "Taradale"}, {"POSTADDR3", "Napier"}});
    // This contact code has a hyphen of its own, just as the customer keys do.
    addContact(QStringLiteral("SMITH-1"), QStringLiteral("AB-1"), QStringLiteral("Alice"), QStringLiteral("Brown"));
    addContact(QStringLiteral("SMITH-1"), QStringLiteral("GS"), QStringLiteral("Gary"), QStringLiteral("Goldsmith"));

    // The booking reason tests expect SERVICE before WOF, as inserted here. HASMENU 1 is what
    // stops SERVICE from being deleted in the maintenance window, and HASMENU 0 lets WOF go.
    insert(QStringLiteral("HXSERVICE"), {{"COYCODE", 1}, {"SERVCODE", "SERVICE"}, {"SERVDESCR", "Full service"},
                                         {"HASMENU", 1}, {"SERVTYPE", "POS"}});
    insert(QStringLiteral("HXSERVICE"), {{"COYCODE", 1}, {"SERVCODE", "WOF"}, {"SERVDESCR", "Warrant of fitness"},
                                         {"HASMENU", 0}, {"SERVTYPE", "POS"}});
    // LUNCH differs from the reasons above by its type, and OTHER below by its company, so each
    // tests one half of the filter.
    insert(QStringLiteral("HXSERVICE"), {{"COYCODE", 1}, {"SERVCODE", "LUNCH"}, {"SERVDESCR", "Lunch booking"},
                                         {"SERVTYPE", "REST"}});
    insert(QStringLiteral("HXSERVICE"), {{"COYCODE", 2}, {"SERVCODE", "OTHER"}, {"SERVDESCR", "Another company's"},
                                         {"SERVTYPE", "POS"}});

    insert(QStringLiteral("INVNOTES"), {{"COYCODE", 1}, {"DEPTCODE", "JOB"}, {"NOTE", "All work is guaranteed for 90 days."}});
    insert(QStringLiteral("INVNOTES"), {{"COYCODE", 1}, {"DEPTCODE", "JOB"}, {"NOTE", "Parts remain ours until paid."}});
    insert(QStringLiteral("INVNOTES"), {{"COYCODE", 1}, {"DEPTCODE", ""}, {"NOTE", "An invoice note."}});
}

// For tests built directly on this fixture. EstimatesFixture sets up its employees through
// jobs::setUpWorkshopTables instead.
void JobsFixture::installWorkshop()
{
    createTable(QStringLiteral("TIMCODE"));
    createTable(QStringLiteral("JOBTYPE"));
    insert(QStringLiteral("TIMCODE"), {{"COYCODE", 1}, {"EMPCODE", "E1"}, {"EMPCOY", "E1-1"}, {"EMPFULLNA", "Eric JONES"},
                                       {"ACTIVE", 1}});
    insert(QStringLiteral("TIMCODE"), {{"COYCODE", 1}, {"EMPCODE", "E2"}, {"EMPCOY", "E2-1"}, {"EMPFULLNA", "Fay GRAY"},
                                       {"ACTIVE", 0}});
    insert(QStringLiteral("TIMCODE"), {{"COYCODE", 2}, {"EMPCODE", "E9"}, {"EMPCOY", "E9-2"}, {"EMPFULLNA", "Nina OTHER"},
                                       {"ACTIVE", 1}});
    insert(QStringLiteral("JOBTYPE"), {{"COYCODE", 1}, {"TYPECODE", "REPAIR"}, {"TYPEDESC", "Repairs"}});
    insert(QStringLiteral("JOBTYPE"), {{"COYCODE", 1}, {"TYPECODE", "SERVICING"}, {"TYPEDESC", "Servicing"}});
    insert(QStringLiteral("JOBTYPE"), {{"COYCODE", 2}, {"TYPECODE", "OTHER"}, {"TYPEDESC", "Another company's"}});
}

void JobsFixture::installServiceMenu()
{
    createTable(QStringLiteral("HXMENU"));
    for (const char *item : {"Change the oil", "Check the brakes", "Rotate the tyres"})
        insert(QStringLiteral("HXMENU"), {{"COYCODE", 1}, {"SERVCODE", "SERVICE"}, {"MENDESC", item}});
    // Shares the code SERVICE with the three items above, so a menu read by service code alone
    // would return four items.
    insert(QStringLiteral("HXMENU"), {{"COYCODE", 2}, {"SERVCODE", "SERVICE"}, {"MENDESC", "Another company's item"}});
}

// Writes the row directly, without checking that the customer exists. For SMITH, job SMITH-1 and
// company 1, CLIENTCOY becomes SMITH-1, LINKCODE 1-0, and the job runs from 1 to 31 March 2026.
// Here the job number and the customer key happen to read the same, although they are different
// things.
qint64 JobsFixture::addJob(const QString &cliCode, const QString &jobNo, const FieldValues &more, int coyCode)
{
    FieldValues values{{"CLICODE", cliCode},
                       {"JOBNO", jobNo},
                       {"CLIJOBLINK", data::jobLink(jobNo, coyCode)},
                       {"COYCODE", QString::number(coyCode)},
                       {"LINKCODE", QStringLiteral("%1-0").arg(coyCode)},
                       {"CLIENTCOY", QStringLiteral("%1-%2").arg(cliCode).arg(coyCode)},
                       {"JOBOPEN", 1},
                       {"ENABLED", 1},
                       {"STARTDATE", day(0)},
                       {"ENDDATE", day(30)}};
    // The caller's fields come after the defaults so that they can replace them, as JOBOPEN 0 does
    // for a closed job.
    values << more;
    return insert(QStringLiteral("CLIJOBS"), values);
}

void JobsFixture::addContact(const QString &clientCoy, const QString &contCode, const QString &firstName,
                             const QString &lastName)
{
    // The customer code is the part before the first hyphen, SMITH from SMITH-1, so a code with a
    // hyphen inside would be cut short. The company is fixed at 1, so clientCoy must be a key of
    // company 1.
    insert(QStringLiteral("CONTACTS"), {{"CLIENTCOY", clientCoy}, {"CLICODE", clientCoy.section(QLatin1Char('-'), 0, 0)},
                                        {"CONTCODE", contCode}, {"FIRSTNAME", firstName},
                                        {"LASTNAME", lastName}, {"COYCODE", 1}});
}

}  // namespace tvtest

namespace tvtest {

// Rows the test needs in this table must be stored before the call, since the same operation is
// refused to the test's own helpers too.
void JobsFixture::failWritesTo(const QString &table, const QString &operation)
{
    QVERIFY(tvtest::refuseWrites(database(), operation, table, QStringLiteral("the disk said no")));
}

QString JobsFixture::fullName(const QString &clientCoy)
{
    return value(QStringLiteral("CLIENTS"), QStringLiteral("FULLNAME"), QStringLiteral("CLIENTCOY = ?"), {clientCoy})
        .toString()
        .trimmed();
}

}  // namespace tvtest
