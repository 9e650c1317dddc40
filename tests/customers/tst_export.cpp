// Writing the company's customers to VYCustomers.csv, read back by an RFC 4180 reader: the
// header, CR LF line ends, eleven columns of the customer's own address row (never another
// company's customer of the same code), values with commas, quotes and line breaks, a file of
// that name replaced, and the export dialog with its folder chooser as a user drives them.

#include "CustomerFixture.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "customers/CustomerExport.h"
#include "customers/LQExpCust.h"
#include "pricelists/SetExportDirectory.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using tvtest::CustomerFixture;
using tvtest::ScreenScript;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file, so a missing
// export shows up as a failed comparison of its contents and not as an error here.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes the reader rejects come back as one row with one marker cell. Callers need no check of
// their own: their row counts or cell comparisons then fail, and the marker shows in the output
// why.
QList<QStringList> readCsv(const QString &path)
{
    bool ok = false;
    const QList<QStringList> rows = readers::parseCsv(readAll(path), &ok);
    if (!ok)
        return {{QStringLiteral("<not RFC 4180>")}};
    return rows;
}

// Compared cell by cell with the first parsed row. The order is also the one the numeric indexes
// in the tests count by, from 0: 0 is the full name, 4 the post zone, 5 the first physical address
// line and 8 the phone number.
const QStringList kHeader{"Full Name",          "Postal Address 1",   "Postal Address 2",   "Postal Address 3",
                          "Post Zone",          "Physcial Address 1", "Physical Address 2", "Physical Address 3",
                          "Phone No.",          "Fax Number",         "Email Id"};

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. Each test builds its own CustomerFixture, so its updates do not reach
// the next one. The expected numbers rest on what the fixture holds for company 1: seven
// customers, six of them with an address row.
class TestCustomerExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first column is what the database field holds, the second the exact text expected
    // between the commas, with the enclosing quotes and doubled inner quotes where the value needs
    // them.
    void valuesAsTheFileHoldsThem_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "PO Box 9" << "PO Box 9";
        QTest::newRow("trailing blanks of the field") << "Hamilton   " << "Hamilton";
        QTest::newRow("leading blanks stay") << "  Unit 2" << "  Unit 2";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("a comma") << "12 Main Rd, Hillcrest" << "\"12 Main Rd, Hillcrest\"";
        QTest::newRow("a quote") << "The \"Old\" Mill" << "\"The \"\"Old\"\" Mill\"";
        QTest::newRow("a line break") << "Line one\r\nLine two" << "\"Line one\r\nLine two\"";
    }

    // Puts the value into one address field of Ann BROWN and checks the file twice: as raw bytes,
    // which shows the quoting itself, and through the CSV reader, which shows that the quoting can
    // be undone.
    void valuesAsTheFileHoldsThem()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        CustomerFixture app;
        app.update(QStringLiteral("CLIWIP"), QStringLiteral("CLIENTCOY = ?"), {"BROWN-1"}, {{"ADDRESS1", value}});
        QTemporaryDir dir;
        const QString path = dir.filePath(customers::exportFileName());
        QVERIFY(customers::exportCustomers(app.database(), 1, path).ok);
        // The whole line is spelled out so that a value moved by one column fails too. The
        // placeholder stands in the sixth column: "PO Box 9" has to give "Ann  BROWN,12 Brown
        // Street,,,,PO Box 9,,,07 111 2222,,". The search below puts a line end before it, so a
        // match can only begin at the start of a line.
        const QByteArray line = QStringLiteral("Ann  BROWN,12 Brown Street,,,,%1,,,07 111 2222,,\r\n").arg(written).toUtf8();
        const QByteArray bytes = readAll(path);
        QVERIFY2(bytes.contains("\r\n" + line), bytes.constData());
        // Row 2 is BROWN, after the header and SMITH. The expected cell is worked out from the
        // stored value, not from the written text. Only white space at the end is removed:
        // "Hamilton   " becomes "Hamilton", while "  Unit 2" keeps its two leading blanks.
        QCOMPARE(readCsv(path).value(2).value(5), value.trimmed().isEmpty() ? QString() : QString(value).remove(QRegularExpression(QStringLiteral("\\s+$"))));
    }

    // A name or address a spreadsheet would take for a formula is written as text: with a
    // leading apostrophe, in every column; numbers are not touched.
    void formulasAreWrittenAsText()
    {
        // The full name is a field of CLIENTS and the addresses and phone number are fields of
        // CLIWIP, so two updates are needed to reach all the columns checked here.
        CustomerFixture app;
        app.update(QStringLiteral("CLIENTS"), QStringLiteral("CLIENTCOY = ?"), {"BROWN-1"},
                   {{"FULLNAME", "=HYPERLINK(\"http://evil.example\",\"Click\")"}});
        app.update(QStringLiteral("CLIWIP"), QStringLiteral("CLIENTCOY = ?"), {"BROWN-1"},
                   {{"POSTADDR1", "+1+1"}, {"POSTADDR2", "-2+3"}, {"POSTADDR3", "@SUM(A1)"}, {"POSTZONE", "-3204"},
                    {"PHONENUM", "+64 7 111 2222"}});
        QTemporaryDir dir;
        const QString path = dir.filePath(customers::exportFileName());
        QVERIFY(customers::exportCustomers(app.database(), 1, path).ok);
        const QByteArray bytes = readAll(path);
        // The apostrophe goes in before the CSV quoting, so it stands inside the enclosing quotes
        // of the first value. A leading minus alone does not decide it: "-2+3" gets an apostrophe,
        // but "-3204" is a plain number and stays as it is.
        QVERIFY2(bytes.contains("\r\n\"'=HYPERLINK(\"\"http://evil.example\"\",\"\"Click\"\")\",'+1+1,'-2+3,'@SUM(A1),-3204,"),
                 bytes.constData());
        // Read back, the apostrophe is part of the cell's value. The phone number starts with a
        // plus and has blanks in it, so it counts as text and not as a number.
        const QStringList brown = readCsv(path).value(2);
        QCOMPARE(brown.value(0), QStringLiteral("'=HYPERLINK(\"http://evil.example\",\"Click\")"));
        QCOMPARE(brown.value(4), QStringLiteral("-3204"));
        QCOMPARE(brown.value(8), QStringLiteral("'+64 7 111 2222"));
    }

    void exportsTheCompanysCustomersWithTheirOwnAddresses()
    {
        CustomerFixture app;
        // Company 2's SMITH, added first, carries other addresses under the same code.
        app.update(QStringLiteral("CLIWIP"), QStringLiteral("CLIENTCOY = ?"), {"SMITH-2"},
                   {{"POSTADDR1", "Second company box"}, {"EMAILID", "mary@second.example"}});
        app.update(QStringLiteral("CLIWIP"), QStringLiteral("CLIENTCOY = ?"), {"SMITH-1"},
                   {{"POSTADDR2", "Frankton"}, {"POSTADDR3", "Hamilton"}, {"POSTZONE", "3204"}, {"ADDRESS2", "Hillcrest"},
                    {"ADDRESS3", "Hamilton"}, {"FAXNUM", "07 999"}});
        app.update(QStringLiteral("CLIWIP"), QStringLiteral("CLIENTCOY = ?"), {"BROWN-1"},
                   {{"ADDRESS1", "12 Main Rd, Hillcrest"}, {"ADDRESS2", "The \"Old\" Mill"}});
        // The old file is longer than the new export. If it were overwritten in place without
        // being cut, the remaining x characters would give an extra row and break the row count
        // below. The inner block closes the file before the export opens the same path.
        QTemporaryDir dir;
        const QString path = dir.filePath(customers::exportFileName());
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(5000, 'x'));
        }
        // Collects each number the progress callback receives. It has to count the customers
        // written, one step at a time, so the customer without an address row causes no step and
        // no gap.
        QList<int> steps;
        const customers::ExportResult result =
            customers::exportCustomers(app.database(), 1, path, [&](int written) { steps << written; });
        QVERIFY2(result.ok, qPrintable(result.error));
        // The two counts differ on purpose: the first includes the customer without an address
        // row, the second only the lines written to the file.
        QCOMPARE(result.customers, 7);
        QCOMPARE(result.written, 6);
        QCOMPARE(steps, (QList<int>{1, 2, 3, 4, 5, 6}));

        const QByteArray bytes = readAll(path);
        QVERIFY(bytes.startsWith(customers::exportHeaderLine().toUtf8() + "\r\n"));
        // One header and six customers make seven line ends. Equal counts of CR LF and of LF prove
        // that no line ends in a bare LF. This works only because none of the values used here
        // contains a line break.
        QCOMPARE(bytes.count("\r\n"), 7);
        QCOMPARE(bytes.count('\n'), 7);
        const QList<QStringList> rows = readCsv(path);
        QCOMPARE(rows.size(), 7);
        QCOMPARE(rows.at(0), kHeader);
        for (const QStringList &row : rows)
            QCOMPARE(row.size(), 11);
        QStringList names;
        for (const QStringList &row : rows.mid(1))
            names << row.at(0);
        // In the order they were added; NOADDR has no address row and is left out.
        QCOMPARE(names, (QStringList{"John  SMITH", "Ann  BROWN", "Pat  PAID", "Bill  INVOICED", "Jo  JOBS", "  ACME LTD"}));
        // Box number and e-mail address must be those of company 1. A lookup by customer code
        // alone could return "Second company box" and the other e-mail address from the row of
        // company 2 changed above.
        QCOMPARE(rows.at(1), (QStringList{"John  SMITH", "PO Box 9", "Frankton", "Hamilton", "3204", "1 Main Road",
                                          "Hillcrest", "Hamilton", "06 304 1234", "07 999", "john@smith.example"}));
        QCOMPARE(rows.at(2), (QStringList{"Ann  BROWN", "12 Brown Street", "", "", "", "12 Main Rd, Hillcrest",
                                          "The \"Old\" Mill", "", "07 111 2222", "", ""}));
    }

    void aLargeCompanyIsWrittenWhole()
    {
        // More customers than the export reads at once; every seventh has no address row.
        CustomerFixture app;
        // Numbers 1 to 2345 become the codes K1 to K2345 of company 4, with the company number
        // appended to the key, as in "K8-4".
        QVERIFY(app.database().exec(QStringLiteral(
            "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 2345) "
            "INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY, FULLNAME, CANBILL, OPEN) "
            "SELECT 'K' || I, '4', 'K' || I || '-4', 'Customer ' || I, 1, 1 FROM N")));
        // SUBSTR drops the leading K, so the remainder is taken from the customer's number: K7 and
        // K14 get no address row, K8 does. Of 2345 customers 335 are left out, which leaves 2010
        // lines to write.
        QVERIFY(app.database().exec(QStringLiteral(
            "INSERT INTO CLIWIP (CLICODE, COYCODE, CLIENTCOY, POSTADDR1) "
            "SELECT CLICODE, COYCODE, CLIENTCOY, 'Box ' || CLICODE FROM CLIENTS WHERE COYCODE = '4' "
            "AND CAST(SUBSTR(CLICODE, 2) AS INTEGER) % 7 <> 0")));
        QTemporaryDir dir;
        const QString path = dir.filePath(customers::exportFileName());
        int lastStep = 0;
        const customers::ExportResult result =
            customers::exportCustomers(app.database(), 4, path, [&](int written) { lastStep = written; });
        QVERIFY(result.ok);
        QCOMPARE(result.customers, 2345);
        const QList<QStringList> rows = readCsv(path);
        QStringList expected;
        for (int i = 1; i <= 2345; ++i)
            if (i % 7 != 0)
                expected << QStringLiteral("Customer %1").arg(i);
        QStringList names;
        // Each name must carry the address of the same number: "Customer 8" goes with "Box K8". A
        // slip between two blocks of reading would pair a customer with a neighbour's address even
        // if the number of rows were right.
        for (const QStringList &row : rows.mid(1)) {
            names << row.value(0);
            QCOMPARE(row.value(1), QStringLiteral("Box K") + row.value(0).section(QLatin1Char(' '), 1));
        }
        QCOMPARE(names, expected);
        QCOMPARE(result.written, int(expected.size()));
        QCOMPARE(lastStep, int(expected.size()));
    }

    void aCompanyWithoutCustomersWritesTheHeaderOnly()
    {
        CustomerFixture app;
        QTemporaryDir dir;
        const QString path = dir.filePath(customers::exportFileName());
        // Having nobody to export counts as success, and the file is still created. The header is
        // then compared with a literal as well, because the first comparison takes both sides from
        // the same header function.
        const customers::ExportResult result = customers::exportCustomers(app.database(), 3, path);
        QVERIFY(result.ok);
        QCOMPARE(readAll(path), customers::exportHeaderLine().toUtf8() + "\r\n");
        QCOMPARE(customers::exportHeaderLine(),
                 QStringLiteral("Full Name,Postal Address 1,Postal Address 2,Postal Address 3,Post Zone,Physcial Address 1,"
                                "Physical Address 2,Physical Address 3,Phone No.,Fax Number,Email Id"));
    }

    void theDialogExportsToTheChosenFolder()
    {
        CustomerFixture app;
        QTemporaryDir dir;
        ScreenScript script;
        TExportCustomers form;
        // The company is set before the form is shown, since the progress bar's maximum, checked
        // right after showing, is already that company's seven customers.
        form.iCoyCode = 1;
        form.setWindowTitle(QStringLiteral("Exporting customers of Harbour Traders"));
        tvtest::showForm(form);
        QVERIFY(!form.ExportBtn->isEnabled());
        QVERIFY(!form.ProgressBar1->isVisible());
        QCOMPARE(form.ProgressBar1->maximum(), 7);

        // The chooser cancelled: still nowhere to export to.
        script.onDialog<TSetExportDirectory>([](TSetExportDirectory &chooser) { chooser.CancelBtn->click(); });
        form.LocationBtn->click();
        QVERIFY(!form.ExportBtn->isEnabled());
        QVERIFY(form.destination().isEmpty());

        // The handler is registered before the click that opens the chooser, because the checks
        // after the click already expect the chooser to have been answered.
        script.onDialog<TSetExportDirectory>([&](TSetExportDirectory &chooser) {
            QCOMPARE(chooser.windowTitle(), QStringLiteral("Setting export destination"));
            chooser.showFolder(dir.path());
            QCOMPARE(chooser.DirectoryEdit->text(), QDir::toNativeSeparators(dir.path()));
            chooser.ConfirmBtn->click();
        });
        form.LocationBtn->click();
        // The form keeps the path with Qt's forward slashes and shows it with the separators of
        // the platform, so the two comparisons need different forms of the same path.
        const QString destination = QDir(dir.path()).filePath(QStringLiteral("VYCustomers.csv"));
        QCOMPARE(form.destination(), destination);
        QCOMPARE(form.StatusLabel->text(), TExportCustomers::exportingToText() + QDir::toNativeSeparators(destination));
        QVERIFY(form.ExportBtn->isEnabled());
        QVERIFY(form.ProgressBar1->isVisible());

        form.ExportBtn->click();
        QCOMPARE(form.StatusLabel->text(), TExportCustomers::completeText());
        QCOMPARE(script.beeps(), 1);
        // The bar stops at 6 of 7: its maximum counts the customers, its value the lines written,
        // and one customer has no address row.
        QCOMPARE(form.ProgressBar1->value(), 6);
        QVERIFY(form.LocationBtn->isEnabled());
        QVERIFY(form.ExitBtn->isEnabled());
        QCOMPARE(readCsv(destination).size(), 7);

        // A folder that cannot take the file: the file's error, and the buttons back.
        script.onDialog<TSetExportDirectory>([&](TSetExportDirectory &chooser) {
            chooser.DirectoryEdit->setText(dir.filePath(QStringLiteral("no such folder")));
            chooser.ConfirmBtn->click();
        });
        form.LocationBtn->click();
        form.ExportBtn->click();
        QCOMPARE(script.messages().last().kind, ui::MsgKind::Error);
        QVERIFY2(script.lastText().contains(QStringLiteral("no such folder")), qPrintable(script.lastText()));
        QVERIFY(form.LocationBtn->isEnabled());
        QVERIFY(form.ExitBtn->isEnabled());
        form.close();
    }
};

// The moc output is included after the class because Q_OBJECT is used in a .cpp file, and the
// generated code needs the full class definition before it.
TV_TEST_CLASS(TestCustomerExport)

#include "tst_export.moc"
