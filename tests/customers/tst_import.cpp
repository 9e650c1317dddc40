// Loading customers from comma-separated files written by the test: a line split into its 14
// positions, the customer rows a line gives, whole files (their encodings, line ends, an empty
// line ending them, a line that cannot be saved ending them with nothing of it left behind),
// and the import dialog with its file chooser as a user drives them.

#include "CustomerFixture.h"
#include "RefusedWrites.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "customers/CustomerImport.h"
#include "customers/Custload.h"
#include "customers/LQCustImport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using tvtest::CustomerFixture;
using tvtest::ScreenScript;

namespace {

// Gives the path of the new file, or an empty string if it cannot be opened or takes fewer bytes
// than asked. The bytes are written as they are, with no text mode, so the tests control line ends
// and encoding exactly.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// Builds the expected result of a split from the filled positions alone; the others stay empty.
// Positions count from 1, so {14, "Smith"} sets index 13. They must lie between 1 and
// kImportPositions, as nothing here checks them.
QStringList positions(std::initializer_list<std::pair<int, QString>> filled)
{
    QStringList values(customers::kImportPositions);
    for (const auto &[position, value] : filled)
        values[position - 1] = value;
    return values;
}

// The codes of one company in the order the fixture returns its rows. COYCODE is compared as text,
// hence the conversion of the number. Tests on company 1 skip the first seven entries, which are
// the customers the fixture starts with.
QStringList codesOf(CustomerFixture &app, int coy)
{
    QStringList out;
    for (const QVariantMap &row : app.rows(QStringLiteral("CLIENTS"), QStringLiteral("COYCODE = ?"), {QString::number(coy)}))
        out << row.value(QStringLiteral("CLICODE")).toString();
    return out;
}

// The rows of a key in each of the three tables.
QList<int> threeRows(CustomerFixture &app, const QString &key)
{
    // The order is header row, address row, ledger row. {1, 1, 1} is a customer saved whole and
    // once, {0, 0, 0} one that left nothing behind; any other result means a customer saved in
    // part or twice.
    return {app.rowsOf(QStringLiteral("CLIENTS"), key), app.rowsOf(QStringLiteral("CLIWIP"), key),
            app.rowsOf(QStringLiteral("CLILEDG"), key)};
}

}  // namespace

// The tests climb from the inside out: splitting a line, saving the rows of one line, importing a
// file, and the dialogs on top. When several fail together, the earliest is the best place to
// start. Each test has its own fixture, in which company 1 has seven customers and company 3 has
// none. Keys are the code, a hyphen and the company number, as in "A01-1".
class TestCustomerImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void splitsALineIntoItsPositions_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("fourteen values")
            << "a01,Ann,B,Smith,1 Main Rd,Hillcrest,Hamilton,07 856 1234,07 856 9999,ann@smith.nz,PO Box 5,Frankton,Hamilton,3204"
            << QStringList{"a01",         "Ann",          "B",        "Smith",     "1 Main Rd", "Hillcrest", "Hamilton",
                           "07 856 1234", "07 856 9999", "ann@smith.nz", "PO Box 5", "Frankton", "Hamilton", "3204"};
        // Whatever follows the last comma goes to position 14, however few values the line has.
        // Here position 1 is "b02" and "Smith" is taken as the post code, not as a name.
        QTest::newRow("a code and a name: the name is the post code")
            << "b02,Smith" << positions({{1, "b02"}, {14, "Smith"}});
        // The first five values fill positions 1 to 5, the empty third one included, and the sixth
        // goes to position 14 because it is the last.
        QTest::newRow("five commas") << "c03,Cy,,Jones,12 High St,Te Awamutu"
                                     << positions({{1, "c03"}, {2, "Cy"}, {4, "Jones"}, {5, "12 High St"}, {14, "Te Awamutu"}});
        // Splitting stops at the thirteenth comma, so "9010,Box 7,," arrives in position 14 with
        // its commas.
        QTest::newRow("more than thirteen commas: the post code takes the rest")
            << "d04,,,Dee,,,,,,,,,,9010,Box 7,," << positions({{1, "d04"}, {4, "Dee"}, {14, "9010,Box 7,,"}});
        // With no comma at all the whole line is the last value, and position 1, the code, stays
        // empty.
        QTest::newRow("no comma") << "plain text" << positions({{14, "plain text"}});
        QTest::newRow("thirteen commas, nothing after the last") << "e05,,,,,,,,,,,,," << positions({{1, "e05"}});
        // Blanks survive inside and outside quotes at this stage; trimming is left to the step
        // that makes the rows.
        QTest::newRow("quoted values lose their quotes; blanks belong to the values")
            << "\"f06\", Fay ,\"F\",Ford,,,,,,,,,,\" 3110 \"" << positions({{1, "f06"}, {2, " Fay "}, {3, "F"},
                                                                             {4, "Ford"}, {14, " 3110 "}});
        // Commas and a line feed inside quotes do not end a value, and a doubled quote stands for
        // one: "Flat ""B""" is read as Flat "B".
        QTest::newRow("commas, quotes and a line break inside quotes, as the export writes them")
            << "g07,,,\"Smith, Jones\",\"1 Main Rd, Hillcrest\",\"Flat \"\"B\"\"\nRear\",,,,,,,,3204"
            << positions({{1, "g07"}, {4, "Smith, Jones"}, {5, "1 Main Rd, Hillcrest"}, {6, "Flat \"B\"\nRear"}, {14, "3204"}});
        // A quote opens a quoted value only at its start. In O"Neill it comes later, so the commas
        // after it still separate values.
        QTest::newRow("a quote inside a value is part of it") << "h08,,,O\"Neill,,,,,,,,,,"
                                                              << positions({{1, "h08"}, {4, "O\"Neill"}});
    }

    void splitsALineIntoItsPositions()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, values);
        QCOMPARE(customers::splitImportLine(line), values);
    }

    // The two maps name only the fields a case is about; fields not listed are not compared. The
    // key is the one the rows must be found under, with the code already in capitals.
    void theRowsALineGives_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariantMap>("header");
        QTest::addColumn<QVariantMap>("address");
        QTest::newRow("code, names and post code")
            << "a01,Ann,B,Smith,,,,,,,,,,9010" << "A01-1"
            << QVariantMap{{"CLICODE", "A01"}, {"COYCODE", "1"}, {"FNAME", "Ann"}, {"INITIALS", "B"}, {"LNAME", "Smith"},
                           {"FULLNAME", "Ann B Smith"}, {"CANBILL", 1}, {"OPEN", 1}, {"OPENDATE", QDate::currentDate()}}
            << QVariantMap{{"CLICODE", "A01"}, {"COYCODE", "1"}, {"ADDRESS1", ""}, {"POSTZONE", "9010"}, {"EMAILID", ""}};
        // The full name is first name, initials and last name joined by single blanks, so empty
        // initials leave two blanks between the names.
        QTest::newRow("every position")
            << "b02,Bo,,Brown,1 Main Rd,Hillcrest,Hamilton,07 856 1234,07 856 9999,bo@brown.nz,PO Box 5,Frankton,Hamilton,3204"
            << "B02-1" << QVariantMap{{"FULLNAME", "Bo  Brown"}, {"INITIALS", ""}}
            << QVariantMap{{"ADDRESS1", "1 Main Rd"}, {"ADDRESS2", "Hillcrest"}, {"ADDRESS3", "Hamilton"},
                           {"PHONENUM", "07 856 1234"}, {"FAXNUM", "07 856 9999"}, {"EMAILID", "bo@brown.nz"},
                           {"POSTADDR1", "PO Box 5"}, {"POSTADDR2", "Frankton"}, {"POSTADDR3", "Hamilton"},
                           {"POSTZONE", "3204"}};
        // "Cole" is the last value and therefore the post code. The three empty name parts must
        // give an empty full name, not the two blanks that joined them.
        QTest::newRow("a code and a name only")
            << "c03,Cole" << "C03-1" << QVariantMap{{"LNAME", ""}, {"FNAME", ""}, {"FULLNAME", ""}}
            << QVariantMap{{"POSTZONE", "Cole"}};
        // The full name is joined from the values before they are trimmed: " Di ", "D" and " Dunn
        // " give " Di  D  Dunn" once the blank at the end is dropped.
        QTest::newRow("quoted values read, leading blanks kept, trailing blanks dropped")
            << "\"d04\", Di ,D, Dunn ,,,,,,,,,,\"9010\"" << "D04-1"
            << QVariantMap{{"CLICODE", "D04"}, {"FNAME", " Di"}, {"LNAME", " Dunn"}, {"FULLNAME", " Di  D  Dunn"}}
            << QVariantMap{{"POSTZONE", "9010"}};
        // The code has exactly ten characters and fits. First name, initials, last name and post
        // code are cut to 15, 5, 25 and 10 characters. The full name is joined from the uncut
        // parts and only then cut to 45, so it still holds "Jonathan" whole although the first
        // name field does not.
        QTest::newRow("values but the code cut to their widths")
            << "abcdefghij,Bartholomew-Jonathan,ABCDEFG,Featherstonehaugh-Cholmondeley,,,,,,,,,,123456789012"
            << "ABCDEFGHIJ-1"
            << QVariantMap{{"CLICODE", "ABCDEFGHIJ"}, {"FNAME", "Bartholomew-Jon"}, {"INITIALS", "ABCDE"},
                           {"LNAME", "Featherstonehaugh-Cholmon"},
                           {"FULLNAME", "Bartholomew-Jonathan ABCDEFG Featherstonehaug"}}
            << QVariantMap{{"CLICODE", "ABCDEFGHIJ"}, {"POSTZONE", "1234567890"}};
        // The x is raised but the é is not, so the key keeps a small é. The code has a hyphen of
        // its own, so a key cannot be split at its first hyphen.
        QTest::newRow("only the letters a to z are raised") << "é1-x,Zoë,,Ngāti,,,,,,,,,,"
                                                             << "é1-X-1" << QVariantMap{{"FULLNAME", "Zoë  Ngāti"}}
                                                             << QVariantMap{{"CLICODE", "é1-X"}};
        QTest::newRow("more than thirteen commas") << "e05,,,Eve,,,,,,,,,,90,10,x" << "E05-1" << QVariantMap{}
                                                   << QVariantMap{{"POSTZONE", "90,10,x"}};
    }

    void theRowsALineGives()
    {
        QFETCH(QString, line);
        QFETCH(QString, key);
        QFETCH(QVariantMap, header);
        QFETCH(QVariantMap, address);
        CustomerFixture app;
        const customers::Outcome imported = customers::importLine(app.database(), 1, line);
        QVERIFY2(imported, qPrintable(imported.text()));
        // Each line has to create one row in each of the three tables before single fields are
        // worth comparing.
        QCOMPARE(threeRows(app, key), (QList<int>{1, 1, 1}));
        const QVariantMap client = app.rows(QStringLiteral("CLIENTS"), QStringLiteral("CLIENTCOY = ?"), {key}).value(0);
        for (auto it = header.cbegin(); it != header.cend(); ++it)
            QCOMPARE(client.value(it.key()), it.value());
        const QVariantMap wip = app.rows(QStringLiteral("CLIWIP"), QStringLiteral("CLIENTCOY = ?"), {key}).value(0);
        for (auto it = address.cbegin(); it != address.cend(); ++it)
            QCOMPARE(wip.value(it.key()), it.value());
        // The ledger row must carry the code as it was stored, in capitals, not as it was typed in
        // the line.
        QCOMPARE(app.value(QStringLiteral("CLILEDG"), QStringLiteral("CLICODE"), QStringLiteral("CLIENTCOY = ?"), {key}),
                 client.value(QStringLiteral("CLICODE")));
    }

    void linesThatCannotBeSaved_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        // The line says "smith", but codes are raised before they are compared, so it meets the
        // fixture's SMITH of company 1.
        QTest::newRow("a code the company has") << "smith,Sam,,Smith,,,,,,,,,,"
                                                << customers::duplicateCodeMessage();
        QTest::newRow("no code") << ",Nobody,,Nemo,,,,,,,,,," << customers::codeRequiredMessage();
        QTest::newRow("blanks for a code") << "   ,Nobody,,Nemo,,,,,,,,,," << customers::codeRequiredMessage();
        // Cutting it would make two codes that begin alike one customer's.
        QTest::newRow("a code longer than a code may be") << "abcdefghijk,Long,,Code,,,,,,,,,,"
                                                          << customers::codeTooLongMessage();
    }

    void linesThatCannotBeSaved()
    {
        QFETCH(QString, line);
        QFETCH(QString, message);
        CustomerFixture app;
        const int before = app.count(QStringLiteral("CLIENTS"));
        const customers::Outcome imported = customers::importLine(app.database(), 1, line);
        QVERIFY(!imported);
        QCOMPARE(imported.message, message);
        // A refused line adds no customer, and SMITH, whose code one of the cases repeats, still
        // has exactly one row in each table.
        QCOMPARE(app.count(QStringLiteral("CLIENTS")), before);
        QCOMPARE(threeRows(app, QStringLiteral("SMITH-1")), (QList<int>{1, 1, 1}));
    }

    void importsAFileUpToItsFirstEmptyLine()
    {
        CustomerFixture app;
        QTemporaryDir dir;
        // UTF-8 with CR LF line ends; the lines after the empty one are not read.
        const QString path = writeFile(dir, QStringLiteral("customers.csv"),
                                       QStringLiteral("t1,Tāne,,Ngata,,,,,,,,,,3010\r\n"
                                                      "t2,Aroha,,Wīremu,,,,,,,,,,3011\r\n"
                                                      "\r\n"
                                                      "t3,Not,,Read,,,,,,,,,,3012\r\n")
                                           .toUtf8());
        const customers::ImportResult result = customers::importFile(app.database(), 1, path);
        QVERIFY(result.fileError.isEmpty());
        QCOMPARE(result.counter, 2);
        QVERIFY(result.lastImported);
        QCOMPARE(customers::importedText(result.counter), QStringLiteral("2 customers imported."));
        // The first seven codes belong to the fixture's customers, so only the new ones remain, in
        // the order of the file.
        QCOMPARE(codesOf(app, 1).mid(7), (QStringList{"T1", "T2"}));
        QCOMPARE(app.value(QStringLiteral("CLIENTS"), QStringLiteral("FULLNAME"), QStringLiteral("CLIENTCOY = ?"), {"T2-1"}),
                 QVariant("Aroha  Wīremu"));
        QCOMPARE(app.value(QStringLiteral("CLIWIP"), QStringLiteral("POSTZONE"), QStringLiteral("CLIENTCOY = ?"), {"T1-1"}),
                 QVariant("3010"));

        // A header line is a customer named by its first heading.
        const QString headed = writeFile(dir, QStringLiteral("headed.csv"),
                                         "Code,First,Initials,Last,A1,A2,A3,Phone,Fax,Email,P1,P2,P3,Zone\nh1,,,Hill,,,,,,,,,,\n");
        const customers::ImportResult withHeader = customers::importFile(app.database(), 1, headed);
        // Nothing recognises headings: the first line is saved under the code CODE with the last
        // name "Last", and is counted together with h1.
        QCOMPARE(withHeader.counter, 2);
        QVERIFY(withHeader.lastImported);
        QCOMPARE(app.value(QStringLiteral("CLIENTS"), QStringLiteral("LNAME"), QStringLiteral("CLIENTCOY = ?"), {"CODE-1"}),
                 QVariant("Last"));
    }

    void readsOlderFilesAsWindows1252()
    {
        CustomerFixture app;
        QTemporaryDir dir;
        // In Windows-1252 the bytes E9, FC and 80 are é, ü and the euro sign; as they stand here
        // they are not valid UTF-8. The literals are split after \xe9 and \x80 because a hex
        // escape takes in all hex digits that follow, and would otherwise swallow the "e" and the
        // "1".
        const QString path = writeFile(dir, QStringLiteral("old.csv"), QByteArray("r1,Ren\xe9" "e,,M\xfcller,,,,,,,,,,\x80" "1\n"));
        const customers::ImportResult result = customers::importFile(app.database(), 1, path);
        QVERIFY(result.lastImported);
        QCOMPARE(app.value(QStringLiteral("CLIENTS"), QStringLiteral("FULLNAME"), QStringLiteral("CLIENTCOY = ?"), {"R1-1"}),
                 QVariant(QStringLiteral("Renée  Müller")));
        QCOMPARE(app.value(QStringLiteral("CLIWIP"), QStringLiteral("POSTZONE"), QStringLiteral("CLIENTCOY = ?"), {"R1-1"}),
                 QVariant(QStringLiteral("€1")));
    }

    // The message names the line that ended the import and why, and counts what came before.
    void theFailureSaysWhichLineAndWhy_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("imported");
        // The message adapts to the number saved before the failure: one customer "was" imported,
        // two "were", and with none it says that no customer was.
        QTest::newRow("no code on line 2") << QByteArray("m1,,,One,,,,,,,,,,\r\n,,,No code,,,,,,,,,,\r\nm3,,,Three,,,,,,,,,,\r\n")
                                           << "Line 2 was not imported: Client code required! The 1 customer before it was imported."
                                           << QStringList{"M1"};
        // Both codes have eleven characters, and cut to ten both would be "branch0001". The first
        // is refused already, so nothing is saved.
        QTest::newRow("two long codes that begin alike")
            << QByteArray("branch0001a,,,A,,,,,,,,,,\nbranch0001b,,,B,,,,,,,,,,\n")
            << "Line 1 was not imported: A client code may have at most 10 characters. No customer was imported."
            << QStringList{};
        // A quoted value over two lines: the line after it is line 4 of the file.
        QTest::newRow("line numbers count the lines of the file")
            << QByteArray("q1,,,\"Two\nLines\",,,,,,,,,,\nq2,,,Two,,,,,,,,,,\nQ1,,,Again,,,,,,,,,,\n")
            << "Line 4 was not imported: Duplicate Client Code! The 2 customers before it were imported."
            << QStringList{"Q1", "Q2"};
        // The open quote runs on to the end of the file and takes u3 with it. The line named is
        // the one on which the value began, not the one where the file ended.
        QTest::newRow("a quote never closed")
            << QByteArray("u1,,,One,,,,,,,,,,\nu2,,,\"Open,,,,,,,,,,\nu3,,,Three,,,,,,,,,,\n")
            << "Line 2 was not imported: Its quoted value has no closing quote. The 1 customer before it was imported."
            << QStringList{"U1"};
        // One byte that is not UTF-8 in a UTF-8 file: the file stays UTF-8 and that line is named.
        QTest::newRow("a damaged line of a UTF-8 file")
            << (QStringLiteral("w1,Tāne,,Ngata,,,,,,,,,,\n").toUtf8() + QByteArray("w2,Ren\xe9,,Bad,,,,,,,,,,\n")
                + QStringLiteral("w3,Aroha,,Wīremu,,,,,,,,,,\n").toUtf8())
            << "Line 2 was not imported: " + customers::damagedLineReason() + " The 1 customer before it was imported."
            << QStringList{"W1"};
    }

    void theFailureSaysWhichLineAndWhy()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(QStringList, imported);
        CustomerFixture app;
        QTemporaryDir dir;
        const customers::ImportResult result =
            customers::importFile(app.database(), 3, writeFile(dir, QStringLiteral("failing.csv"), bytes));
        QVERIFY(!result.lastImported);
        QCOMPARE(customers::importFailedText(result), message);
        // Company 3 starts without customers, so this list is exactly what the file added.
        QCOMPARE(codesOf(app, 3), imported);
        // Tāne with its ā intact shows that the file was read as UTF-8 up to the damaged line.
        // Read as Windows-1252, the two bytes of the ā would have become two other characters.
        if (!imported.isEmpty() && imported.first() == QLatin1String("W1"))
            QCOMPARE(app.value(QStringLiteral("CLIENTS"), QStringLiteral("FNAME"), QStringLiteral("CLIENTCOY = ?"), {"W1-3"}),
                     QVariant(QStringLiteral("Tāne")));
    }

    void theFirstLineThatFailsEndsTheImport()
    {
        CustomerFixture app;
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("dup.csv"),
                                       "n1,,,New One,,,,,,,,,,\nn2,,,New Two,,,,,,,,,,\nBROWN,,,Second Brown,,,,,,,,,,\n"
                                       "n4,,,New Four,,,,,,,,,,\n");
        const customers::ImportResult result = customers::importFile(app.database(), 1, path);
        // The counter includes the line that failed: n1, n2 and BROWN make 3, while only two
        // customers were saved. The number imported is therefore one less whenever lastImported is
        // false.
        QCOMPARE(result.counter, 3);
        QVERIFY(!result.lastImported);
        QCOMPARE(result.failure.message, customers::duplicateCodeMessage());
        QCOMPARE(codesOf(app, 1).mid(7), (QStringList{"N1", "N2"}));
        // The customer already there keeps its single set of rows and its own last name; "Second
        // Brown" must not overwrite it.
        QCOMPARE(threeRows(app, QStringLiteral("BROWN-1")), (QList<int>{1, 1, 1}));
        QCOMPARE(app.value(QStringLiteral("CLIENTS"), QStringLiteral("LNAME"), QStringLiteral("CLIENTCOY = ?"), {"BROWN-1"}),
                 QVariant("BROWN"));

        // The same file again stops at its first line; another company takes the same codes.
        const customers::ImportResult again = customers::importFile(app.database(), 1, path);
        QCOMPARE(again.counter, 1);
        QVERIFY(!again.lastImported);
        QCOMPARE(app.count(QStringLiteral("CLIENTS"), QStringLiteral("CLIENTCOY = ?"), {"N1-1"}), 1);
        // Codes need to be unique only within a company, so all four lines, BROWN included, go in.
        // SMITH stands first in the list because company 2 has that customer from the fixture.
        const customers::ImportResult elsewhere = customers::importFile(app.database(), 2, path);
        QCOMPARE(elsewhere.counter, 4);
        QVERIFY(elsewhere.lastImported);
        QCOMPARE(codesOf(app, 2), (QStringList{"SMITH", "N1", "N2", "BROWN", "N4"}));
    }

    void aFailingLineLeavesNoneOfItsRows()
    {
        CustomerFixture app;
        // The engine refuses the ledger row of one customer, after its header and address rows.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("INSERT"), QStringLiteral("CLILEDG"),
                                     QStringLiteral("ledger refused"), QStringLiteral("NEW.CLICODE = 'BAD'")));
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("bad.csv"), "g1,,,Good,,,,,,,,,,\nbad,,,Bad,,,,,,,,,,\ng3,,,Three,,,,,,,,,,\n");
        const customers::ImportResult result = customers::importFile(app.database(), 1, path);
        QCOMPARE(result.counter, 2);
        QVERIFY(!result.lastImported);
        // A failure of the engine carries an error with its text, which must come through so that
        // the cause can be seen. The lines that are refused by a rule are checked by their message
        // instead.
        QVERIFY(result.failure.error.isSet());
        QVERIFY2(result.failure.error.text.contains(QStringLiteral("ledger refused")), qPrintable(result.failure.error.text));
        // Undoing the failed line must not reach back to the customer before it: G1 stays whole,
        // BAD leaves no row in any table, and g3 is not tried.
        QCOMPARE(threeRows(app, QStringLiteral("G1-1")), (QList<int>{1, 1, 1}));
        QCOMPARE(threeRows(app, QStringLiteral("BAD-1")), (QList<int>{0, 0, 0}));
        QCOMPARE(threeRows(app, QStringLiteral("G3-1")), (QList<int>{0, 0, 0}));
    }

    // Lines are saved in batches, but where a batch begins or ends must not show in the result.
    // The cases put the failure inside the first batch, on the first line of the second, and
    // later, for a refused code and for an engine error.
    void aLongFileStopsAtItsFailingLine_data()
    {
        QTest::addColumn<int>("failing");   // the line that cannot be saved, counted from 1
        QTest::addColumn<bool>("refused");  // refused (a duplicate code), else the engine fails it
        QTest::newRow("a duplicate in the first batch") << 17 << true;
        QTest::newRow("a duplicate after the first batch") << 301 << true;
        QTest::newRow("the first line of a batch refused") << int(customers::kImportBatchLines) + 1 << true;
        QTest::newRow("the engine fails a line after the first batch") << 250 << false;
    }

    void aLongFileStopsAtItsFailingLine()
    {
        QFETCH(int, failing);
        QFETCH(bool, refused);
        CustomerFixture app;
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("INSERT"), QStringLiteral("CLIWIP"),
                                     QStringLiteral("address refused"), QStringLiteral("NEW.CLICODE = 'BAD'")));
        QByteArray text;
        for (int i = 1; i <= 450; ++i) {
            const QByteArray code = i == failing ? (refused ? QByteArray("L5") : QByteArray("BAD")) : "L" + QByteArray::number(i);
            text += code + ",,,Line " + QByteArray::number(i) + ",,,,,,,,,,\n";
        }
        QTemporaryDir dir;
        const customers::ImportResult result =
            customers::importFile(app.database(), 1, writeFile(dir, QStringLiteral("long.csv"), text));
        QCOMPARE(result.counter, failing);
        QVERIFY(!result.lastImported);
        // A refused code gives its own message; a failure of the engine gives the general one
        // saying that nothing was saved.
        QCOMPARE(result.failure.message, refused ? customers::duplicateCodeMessage() : data::notSavedMessage());
        QCOMPARE(app.count(QStringLiteral("CLIENTS"), QStringLiteral("COYCODE = '1'")), 7 + failing - 1);
        QCOMPARE(app.count(QStringLiteral("CLIWIP"), QStringLiteral("COYCODE = '1'")), 6 + failing - 1);
        QCOMPARE(app.count(QStringLiteral("CLILEDG"), QStringLiteral("COYCODE = '1'")), 7 + failing - 1);
        // Looks at both sides of the failure: the line just before it is stored, the one just
        // after it is not, even if both were read in the same batch.
        QCOMPARE(app.count(QStringLiteral("CLIENTS"), QStringLiteral("CLIENTCOY = ?"), {QStringLiteral("L%1-1").arg(failing - 1)}), 1);
        QCOMPARE(app.count(QStringLiteral("CLIENTS"), QStringLiteral("CLIENTCOY = ?"), {QStringLiteral("L%1-1").arg(failing + 1)}), 0);
        QCOMPARE(threeRows(app, QStringLiteral("BAD-1")), (QList<int>{0, 0, 0}));
        QCOMPARE(app.value(QStringLiteral("CLIENTS"), QStringLiteral("LNAME"), QStringLiteral("CLIENTCOY = ?"), {"L5-1"}),
                 QVariant("Line 5"));
    }

    void filesThatGiveNothing()
    {
        CustomerFixture app;
        QTemporaryDir dir;
        // Either there are no bytes at all, or the first line is empty and hides the customer
        // after it. Both count 0 lines and are told apart from a file that cannot be read by the
        // empty fileError.
        for (const QByteArray &bytes : {QByteArray(), QByteArray("\r\nx1,,,X,,,,,,,,,,\r\n")}) {
            const customers::ImportResult result =
                customers::importFile(app.database(), 1, writeFile(dir, QStringLiteral("empty.csv"), bytes));
            QCOMPARE(result.counter, 0);
            QVERIFY(!result.lastImported);
            QVERIFY(result.fileError.isEmpty());
            QCOMPARE(customers::importFailedText(result),
                     QStringLiteral("Nothing was imported: the file is empty or its first line is empty."));
        }
        // A file that does not exist sets fileError. None of the three attempts may change the
        // seven customers of company 1.
        const customers::ImportResult missing = customers::importFile(app.database(), 1, dir.filePath(QStringLiteral("none.csv")));
        QVERIFY(!missing.fileError.isEmpty());
        QCOMPARE(app.count(QStringLiteral("CLIENTS"), QStringLiteral("COYCODE = ?"), {"1"}), 7);
    }

    void theDialogAsksFirstWhenTheCompanyHasCustomers()
    {
        CustomerFixture app;
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("Two.csv"), "k1,,,Kay,,,,,,,,,,\nk2,,,Kit,,,,,,,,,,\n");

        // No: nothing can be imported, whatever file is chosen.
        {
            // The block ends the first script and form before the second pair is made, so answers
            // and messages of the two runs do not mix.
            ScreenScript script;
            // The answer is given before the form is shown, because the question comes up while it
            // opens: its message is already there right after showForm.
            script.answer(TImportCustomerForm::existQuestion(), ui::Answer::No);
            TImportCustomerForm form;
            form.iCoyCode = 1;
            tvtest::showForm(form);
            QCOMPARE(form.windowTitle(), QStringLiteral("Import customer file - CSV format"));
            QCOMPARE(form.helpContext(), 1760);
            QCOMPARE(script.messages().first().beeps, 1);
            QCOMPARE(form.StatusLabel->text(), QString());
            QVERIFY(!form.ImportBtn->isEnabled());
            // Choosing a file after answering No must not bring the import back: the button stays
            // disabled and the status line stays empty.
            script.onDialog<TLoadCustomerFile>([&](TLoadCustomerFile &chooser) {
                chooser.Edit1->setText(path);
                chooser.ConfirmBtn->click();
            });
            form.FindFileBtn->click();
            QVERIFY(!form.ImportBtn->isEnabled());
            QCOMPARE(form.StatusLabel->text(), QString());
            form.close();
        }

        // Yes: the file chosen, imported, counted.
        ScreenScript script;
        script.answer(TImportCustomerForm::existQuestion(), ui::Answer::Yes);
        TImportCustomerForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.StatusLabel->text(), TImportCustomerForm::noFileText());
        QVERIFY(!form.ImportBtn->isEnabled());
        script.onDialog<TLoadCustomerFile>([&](TLoadCustomerFile &chooser) {
            QCOMPARE(chooser.windowTitle(), QStringLiteral("Select CSV file to load from"));
            chooser.openFolder(dir.path());
            QCOMPARE(chooser.Edit1->text(), QDir::toNativeSeparators(dir.path()));
            QListWidgetItem *file = chooser.FileListBox1->findItems(QStringLiteral("Two.csv"), Qt::MatchExactly).value(0);
            QVERIFY(file);
            chooser.FileListBox1->setCurrentItem(file);
            // Setting the current item does not emit itemClicked, so the signal is sent by hand to
            // stand for the user's click. The edit then changes from the folder to the full path
            // of the file.
            Q_EMIT chooser.FileListBox1->itemClicked(file);
            QCOMPARE(chooser.Edit1->text(), QDir::toNativeSeparators(path));
            chooser.ConfirmBtn->click();
        });
        form.FindFileBtn->click();
        QCOMPARE(form.StatusLabel->text(), TImportCustomerForm::importingFromText() + QDir::toNativeSeparators(path));
        QVERIFY(form.ImportBtn->isEnabled());
        form.ImportBtn->click();
        QCOMPARE(form.StatusLabel->text(), QStringLiteral("2 customers imported."));
        QCOMPARE(codesOf(app, 1).mid(7), (QStringList{"K1", "K2"}));

        // The same file again fails at its first line, and says so.
        form.ImportBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Line 1 was not imported: Duplicate Client Code! No customer was imported."));
        QCOMPARE(app.count(QStringLiteral("CLIENTS"), QStringLiteral("CLIENTCOY = ?"), {"K1-1"}), 1);

        // A chooser left empty warns, closes, and leaves nothing to import.
        script.onDialog<TLoadCustomerFile>([](TLoadCustomerFile &chooser) { chooser.ConfirmBtn->click(); });
        form.FindFileBtn->click();
        QCOMPARE(script.lastText(), TLoadCustomerFile::noFileText());
        QCOMPARE(script.messages().last().kind, ui::MsgKind::Warning);
        QVERIFY(!form.ImportBtn->isEnabled());
        QCOMPARE(form.StatusLabel->text(), TImportCustomerForm::noFileText());

        // A file gone by the time it is imported: the file's error, nothing imported.
        const QString gone = dir.filePath(QStringLiteral("gone.csv"));
        // The chooser accepts the typed path although no such file was made; the error appears
        // only when the import tries to read it, and names the path.
        script.onDialog<TLoadCustomerFile>([&](TLoadCustomerFile &chooser) {
            chooser.Edit1->setText(gone);
            chooser.ConfirmBtn->click();
        });
        form.FindFileBtn->click();
        form.ImportBtn->click();
        QCOMPARE(script.messages().last().kind, ui::MsgKind::Error);
        QVERIFY2(script.lastText().contains(QDir::toNativeSeparators(gone)), qPrintable(script.lastText()));
        form.close();
    }

    void aCompanyWithoutCustomersIsNotAsked()
    {
        CustomerFixture app;
        // Company 3 has no customers, so there is nothing to ask about: no message appears, and
        // the form goes straight to waiting for a file.
        app.insert(QStringLiteral("LQCNTRL"), {{"COYCODE", 3}, {"BUSNAME", "Empty Ltd"}});
        ScreenScript script;
        TImportCustomerForm form;
        form.iCoyCode = 3;
        tvtest::showForm(form);
        QVERIFY(script.texts().isEmpty());
        QCOMPARE(form.StatusLabel->text(), TImportCustomerForm::noFileText());
        // Cancelling the chooser leaves the form with no file, so there is still nothing to
        // import.
        script.onDialog<TLoadCustomerFile>([](TLoadCustomerFile &chooser) { chooser.CancelBtn->click(); });
        form.FindFileBtn->click();
        QVERIFY(!form.ImportBtn->isEnabled());
        form.close();
    }

    void theChoosersBrowseKeepsThePathAsChosen()
    {
        ScreenScript script;
        TLoadCustomerFile chooser;
        tvtest::showForm(chooser);
        QCOMPARE(chooser.helpContext(), 410);
        QVERIFY(chooser.Edit1->text().isEmpty());
        // The reply of the file dialog is prepared before the click. The path need not exist,
        // since only its text is passed on, with capitals and slashes unchanged.
        script.chooseFile(QStringLiteral("/data/Imports/Customers.CSV"));
        chooser.BrowseBtn->click();
        QCOMPARE(script.fileRequests().first().filter, QStringLiteral("Comma delimited (*.csv)|*.CSV"));
        QCOMPARE(chooser.Edit1->text(), QStringLiteral("/data/Imports/Customers.CSV"));
        chooser.ConfirmBtn->click();
        // The caller reads the result from these two members after the chooser has closed: whether
        // a file was selected, and its path.
        QVERIFY(chooser.bFileSel);
        QCOMPARE(chooser.sFileLoc, QStringLiteral("/data/Imports/Customers.CSV"));

        // Cancel counts even when a path has been typed: the chooser closes with bFileSel false.
        TLoadCustomerFile cancelled;
        tvtest::showForm(cancelled);
        cancelled.Edit1->setText(QStringLiteral("/tmp/x.csv"));
        cancelled.CancelBtn->click();
        QVERIFY(!cancelled.bFileSel);
        QVERIFY(!cancelled.isVisible());
    }
};

TV_TEST_CLASS(TestCustomerImport)

#include "tst_import.moc"
