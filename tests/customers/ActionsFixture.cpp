/*
 * Adds actions, reminders and stock items to the rows the base fixture has already stored. The
 * constructor first amends SMITH's address row, then writes actions and contacts whose dates are
 * offsets from the current day, so the data keeps its place around today whenever the tests run.
 * Writes can be made to fail only after construction, since the constructor fills the same tables.
 * A separate helper turns a report into plain lines of text by way of a PDF file and pdftotext.
 */
#include "ActionsFixture.h"
#include "RefusedWrites.h"

#include "Programs.h"

#include "platform/report/Output.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace tvtest {

ActionsFixture::ActionsFixture()
{
    update(QStringLiteral("CLIWIP"), QStringLiteral("CLIENTCOY = ?"), {"SMITH-1"},
           {{"POSTADDR2", "Te Aro"}, {"POSTADDR3", "Wellington"}, {"POSTZONE", "6011"}});
    addAction(1, QStringLiteral("SMITH"), QStringLiteral("HW-100"), QStringLiteral("Hot water cylinder"), -30, 0, false,
              QStringLiteral("WAR"), QStringLiteral("09:00:00"), QStringLiteral("10:30:00"));
    // addAction has no parameters for these fields, so they are set afterwards; the update finds
    // the row by KEYCODE alone, which therefore has to stay unique in the fixture.
    update(QStringLiteral("CLICONTACT"), QStringLiteral("KEYCODE = ?"), {"HW-100"},
           {{"PAID", 25.0}, {"MATCODE", "PUMP1"}, {"ACTCODE", "ALT-1"}, {"REGIDCOY", "ALT-2"}});
    // The one closed action here and the one key code in lower case.
    addAction(1, QStringLiteral("BROWN"), QStringLiteral("hp-200"), QStringLiteral("Heat pump service"), -10, 3, true);
    addAction(1, QStringLiteral("SMITH"), QStringLiteral("BC-300"), QStringLiteral("Boiler check"), -5, 7, false,
              QStringLiteral("WAR"), QStringLiteral("08:15:00"));
    // Finishing at day(-1) puts this action on the first day of the centre's default range; OR-500
    // at day(-2) falls just before it, and LT-900 at day(8) just after its last day.
    addAction(1, QStringLiteral("PAID"), QStringLiteral("WF-400"), QStringLiteral("Water filter"), -20, -1);
    addAction(1, QStringLiteral("SMITH"), QStringLiteral("OR-500"), QStringLiteral("Old registration"), -400, -2);
    addAction(1, QStringLiteral("GONE"), QStringLiteral("GN-600"), QStringLiteral("Orphan action"), -3, 1);
    addAction(1, QStringLiteral("SMITH"), QStringLiteral("OT-700"), QStringLiteral("Other kind"), -1, 0, false,
              QStringLiteral("OTH"));
    addAction(2, QStringLiteral("SMITH"), QStringLiteral("C2-800"), QStringLiteral("Second company"), -1, 0);
    addAction(1, QStringLiteral("BROWN"), QStringLiteral("LT-900"), QStringLiteral("Later on"), -1, 8);

    // Contacts are picked by CONTCODE without customer or company, so a second contact with the
    // same code would be changed too.
    update(QStringLiteral("CONTACTS"), QStringLiteral("CONTCODE = ?"), {"AB-1"},
           {{"BIRTHDAY", day(-1)}, {"NOTES", "Ring about the cylinder"}, {"DDI", "04 111 1111"}});
    update(QStringLiteral("CONTACTS"), QStringLiteral("CONTCODE = ?"), {"GS"},
           {{"BIRTHDAY", today()}, {"NOTES", "Service due"}, {"DDI", "04 222 2222"}});
    addContact(QStringLiteral("BROWN-1"), QStringLiteral("RM"), QStringLiteral("Rita"), QStringLiteral("Moana"));
    update(QStringLiteral("CONTACTS"), QStringLiteral("CONTCODE = ?"), {"RM"}, {{"BIRTHDAY", day(-1)}});
    addContact(QStringLiteral("BROWN-1"), QStringLiteral("NX"), QStringLiteral("Ned"), QStringLiteral("Next"));
    update(QStringLiteral("CONTACTS"), QStringLiteral("CONTCODE = ?"), {"NX"},
           {{"BIRTHDAY", day(1)}, {"NOTES", "Not yet"}});
    addContact(QStringLiteral("SMITH-2"), QStringLiteral("Z2"), QStringLiteral("Zed"), QStringLiteral("Second"));
    update(QStringLiteral("CONTACTS"), QStringLiteral("CONTCODE = ?"), {"Z2"},
           {{"BIRTHDAY", today()}, {"NOTES", "Other company"}});

    insert(QStringLiteral("MATERIALS"), {{"COYCODE", 1}, {"MATCODE", "PUMP1"}, {"MATDESC", "Heat pump 7kW"},
                                         {"MATACTIVE", 1}});
    insert(QStringLiteral("MATERIALS"), {{"COYCODE", 1}, {"MATCODE", "OLD1"}, {"MATDESC", "Old cylinder"},
                                         {"MATACTIVE", 0}});
}

// Writes the row directly, without looking up the customer, which is what lets GONE have an
// action. CLIENTCOY is built from code and company: "SMITH" and 2 give "SMITH-2".
void ActionsFixture::addAction(int coyCode, const QString &cliCode, const QString &keyCode, const QString &reason,
                               int from, int finishes, bool closed, const QString &kind, const QString &beginAct,
                               const QString &finAct)
{
    insert(QStringLiteral("CLICONTACT"),
           {{"COYCODE", coyCode}, {"CLICODE", cliCode}, {"CLIENTCOY", cliCode + "-" + QString::number(coyCode)},
            {"CONCODE", kind}, {"CONDESC", reason}, {"KEYCODE", keyCode}, {"OPENDATE", day(from)},
            {"CONDATE", day(finishes)}, {"CLOSED", closed ? 1 : 0}, {"BEGINACT", beginAct}, {"FINACT", finAct}});
}

// A failing QVERIFY marks the test as failed but returns only from this function, not from the
// case that called it.
void ActionsFixture::failWritesTo(const QString &table, const QString &operation)
{
    QVERIFY(tvtest::refuseWrites(database(), operation, table, QStringLiteral("the disk said no")));
}

// An empty list stands for a failed export, a reader that did not finish or ended with an error,
// and a document without text alike.
QStringList pdfLines(const report::Document &doc)
{
    // The directory and the PDF go when this object does, so the text is read before returning.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    QString error;
    if (!report::exportPdf(doc, file, &error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    QProcess reader;
    // The final "-" sends the text to standard output, and -layout keeps the cells of a table row
    // side by side on one line.
    reader.start(program(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!reader.waitForFinished() || reader.exitCode() != 0)
        return {};
    QStringList lines;
    // Empty lines are dropped and runs of blanks shrink to one, so "  Total    5.00 " becomes
    // "Total 5.00" and column widths do not matter to a comparison.
    for (const QString &line : QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    return lines;
}

}  // namespace tvtest
