// Every output of a rendered report read back by a real reader: the PDF by pdftotext and
// pdfinfo, PNG pages by Qt's image reader, the CSV by RFC 4180 rules, the HTML and the RTF (via
// unrtf) by xmllint's HTML parser, the .xlsx unpacked with unzip and its sheet XML read, the
// text export by its columns; and what happens when a file cannot be written.

#include "DataFolder.h"
#include "Readers.h"
#include "TestMain.h"

#include "platform/report/Export.h"
#include "platform/report/Report.h"

#include <QFile>
#include <QPrinter>
#include <QTest>

using namespace report;

namespace {

// Exports one sample report in each format and checks what a separate reader gets back from the
// file. agedDebtors() describes the report, init() renders it into m_doc before each test, and the
// tests write that document into the test folder. checkCells() holds the expectations shared by
// the CSV, HTML and RTF tests, while the workbook, PDF, PNG and text tests have their own. A test
// whose command-line reader is not installed is skipped, not failed. The names and amounts in
// agedDebtors() are repeated in the checks, so both have to change together.
const QDate kDue(2017, 2, 10);

// Aged debtors on A4 landscape, two pages: named customers that need quoting, the rest filler.
void agedDebtors(Report &rpt)
{
    rpt.setTitle(QStringLiteral("Debtors"));
    rpt.page() = PageSetup::a4Landscape().withMargins(10);
    // Lists three formats, yet the tests also write HTML, RTF and text from the same document:
    // exportDocument() takes its format from the caller.
    rpt.setExports({ExportFormat::Pdf, ExportFormat::Csv, ExportFormat::Xlsx});
    auto rows = std::make_shared<ListData>(QStringList{"CLIENTDESC", "CURRENT", "AMOUNTDUE", "DUEDATE"});
    rows->add({"ACME Ltd", 1000.0, 1000.0, kDue});
    // The comma here, the quotes in the next name and the accents in the one after each try a
    // different kind of quoting or encoding in the exports.
    rows->add({"Smith, John", 200.0, 234.56, kDue});
    rows->add({"Bob \"The Builder\"", 0.0, 0.0, kDue});
    rows->add({QString::fromUtf8("Café Māori Ltd"), 0.0, 0.0, kDue});
    // 56 fillers make 60 rows of 5 mm, 300 mm in all, while the page has 190 mm between its
    // margins, so the report takes two pages. Their zero amounts leave the total at 1,234.56.
    for (int i = 5; i <= 60; ++i)
        rows->add({QStringLiteral("Filler %1").arg(i, 2, 10, QLatin1Char('0')), 0.0, 0.0, kDue});
    rpt.setData(rows);

    Band &header = rpt.pageHeader(8);
    header.text("Printed on : 15/02/2017").at(0, 0);
    header.computed([](const Context &c) { return QStringLiteral("Page : %1").arg(c.pageNumber()); }).rightTo(277, 0);
    rpt.titleBand(12).text("Aged Debtors Report - to  15 February 2017").centreAcross(2).size(12).bold();
    Band &columns = rpt.columnHeader(7).ruleBottom();
    columns.text("Customer").at(0, 1).bold();
    // Headings end where the figures below them end, 120 + 30 = 150 and 170 + 30 = 200. The tests
    // look up figures by the heading's column, so both have to move together.
    columns.text("Current").rightTo(150, 1).bold();
    columns.text("Due").rightTo(200, 1).bold();
    columns.text("Date").at(210, 1).bold();

    Band &line = rpt.detail(5);
    line.field("CLIENTDESC").box(0, 0, 100);
    line.field("CURRENT", "0.00").box(120, 0, 30).right();
    line.field("AMOUNTDUE", "0.00").box(170, 0, 30).right();
    line.field("DUEDATE", "dd mmmm yyyy").at(210, 0);

    // The total outlives this function in a shared cell that both hooks hold.
    auto total = std::make_shared<double>(0);
    // Adds after each line prints; the summary comes after the last line and so reads the full
    // 1000.00 + 234.56.
    line.onAfterPrint([total](const Context &c) { *total += c.num("AMOUNTDUE"); });
    Band &summary = rpt.summary(20).ruleTop();
    summary.text("Totals").at(0, 1).bold();
    summary.computed([total](const Context &) { return *total; }, "#,##0.00").box(170, 1, 30).right().bold();
    // One text with a line break, there to see that the CSV and the workbook hold it in a single
    // cell.
    summary.text("Figures to\n15 February 2017").at(0, 8);
}

// Finds the first row with a cell equal to the text, not merely containing it. When there is none
// the list is empty, and value() on it gives an empty string, so a later comparison fails instead
// of reading out of range.
QStringList rowWith(const QList<QStringList> &rows, const QString &cell)
{
    for (const QStringList &r : rows)
        if (r.contains(cell))
            return r;
    return {};
}

}  // namespace

class TestReportExports : public QObject {
    Q_OBJECT

    Document m_doc;
    tvtest::DataFolder *m_folder = nullptr;

    QString path(const QString &name) const { return m_folder->path(name); }

    // The checks every table-like export must pass, on its rows as the reader gave them.
    void checkCells(const QList<QStringList> &rows, bool rectangular)
    {
        QVERIFY(!rows.isEmpty());
        const QStringList header = rowWith(rows, "Customer");
        QVERIFY2(!header.isEmpty(), "no column header row");
        // Columns are found by their heading rather than by a fixed number, so one set of checks
        // serves the CSV, HTML and RTF readers.
        const qsizetype customer = header.indexOf("Customer"), current = header.indexOf("Current"),
                        due = header.indexOf("Due"), date = header.indexOf("Date");
        QVERIFY(customer >= 0 && current > customer && due > current && date > due);

        const QStringList smith = rowWith(rows, "Smith, John");
        QCOMPARE(smith.indexOf("Smith, John"), customer);
        QCOMPARE(smith.value(current), QStringLiteral("200.00"));
        QCOMPARE(smith.value(due), QStringLiteral("234.56"));
        QCOMPARE(smith.value(date), QStringLiteral("10 February 2017"));
        QCOMPARE(rowWith(rows, "Bob \"The Builder\"").indexOf("Bob \"The Builder\""), customer);
        QVERIFY(!rowWith(rows, QString::fromUtf8("Café Māori Ltd")).isEmpty());
        QCOMPARE(rowWith(rows, "Totals").value(due), QStringLiteral("1,234.56"));

        // The column header once, although both pages print it; no page header at all.
        int headers = 0;
        for (const QStringList &r : rows) {
            headers += r.contains("Customer") ? 1 : 0;
            for (const QString &c : r)
                QVERIFY2(!c.startsWith("Page :"), "the page header was exported");
            if (rectangular)
                QVERIFY2(r.size() == header.size(), qPrintable(r.join('|')));
        }
        QCOMPARE(headers, 1);
    }

private Q_SLOTS:
    void init()
    {
        m_folder = new tvtest::DataFolder;
        // The Report goes at the end of init() while its document lives on in m_doc, so a Document
        // has to hold all that the exporters need.
        Report rpt;
        agedDebtors(rpt);
        m_doc = rpt.render();
        // Tests below ask for page 2 and for two PNG files, so a change of layout that alters the
        // page count stops here first.
        QCOMPARE(m_doc.pageCount(), 2);
    }

    void cleanup()
    {
        delete m_folder;
        m_folder = nullptr;
    }

    void csvFollowsRfc4180()
    {
        QVERIFY(exportDocument(m_doc, ExportFormat::Csv, path("debtors.csv")));
        QFile f(path("debtors.csv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        bool ok = false;
        const QList<QStringList> rows = readers::parseCsv(f.readAll(), &ok);
        QVERIFY(ok);
        checkCells(rows, true);
        QVERIFY(!rowWith(rows, "Figures to\n15 February 2017").isEmpty());  // a memo stays one field
    }

    void htmlReadsBackAsOneTable()
    {
        if (!readers::have("xmllint"))
            QSKIP("xmllint (libxml2-utils) is not installed");
        QVERIFY(exportDocument(m_doc, ExportFormat::Html, path("debtors.html")));
        QFile f(path("debtors.html"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        bool ok = false;
        const QList<QStringList> rows = readers::htmlTable(f.readAll(), &ok);
        QVERIFY(ok);
        checkCells(rows, true);
    }

    void rtfReadsBackAsOneTable()
    {
        if (!readers::have("unrtf") || !readers::have("xmllint"))
            QSKIP("unrtf or xmllint is not installed");
        QVERIFY(exportDocument(m_doc, ExportFormat::Rtf, path("debtors.rtf")));
        bool ok = false;
        // unrtf turns the file into HTML, which goes through the same table reader as the HTML
        // export; ok is checked after each step because the second call reuses it.
        const QByteArray html = readers::run("unrtf", {"--html", path("debtors.rtf")}, &ok);
        QVERIFY(ok);
        const QList<QStringList> rows = readers::htmlTable(html, &ok);
        QVERIFY(ok);
        // unrtf starts a row's <tr> only after an empty first cell, so rows may read short.
        checkCells(rows, false);
    }

    void xlsxKeepsNumbersAndDates()
    {
        if (!readers::have("unzip"))
            QSKIP("unzip is not installed");
        QVERIFY(exportDocument(m_doc, ExportFormat::Xlsx, path("debtors.xlsx")));
        bool ok = false;
        const readers::Sheet sheet = readers::readXlsx(path("debtors.xlsx"), &ok);
        QVERIFY(ok);

        // Rows and columns as the cells place them.
        QMap<int, QMap<QString, QString>> byRow;  // row -> column letters -> reference
        // The sheet's maps are keyed by cell reference, so a key such as D7 is split into column D
        // and row 7 to find which cells share a row or a column.
        const QRegularExpression split("^([A-Z]+)(\\d+)$");
        for (auto it = sheet.values.cbegin(); it != sheet.values.cend(); ++it) {
            const auto m = split.match(it.key());
            byRow[m.captured(2).toInt()][m.captured(1)] = it.key();
        }
        QList<QStringList> rows;
        QString dueColumn, dateColumn;
        int smithRow = 0, totalsRow = 0;
        for (auto r = byRow.cbegin(); r != byRow.cend(); ++r) {
            for (auto c = r->cbegin(); c != r->cend(); ++c) {
                const QString v = sheet.values[c.value()];
                if (v == "Due")
                    dueColumn = c.key();
                if (v == "Date")
                    dateColumn = c.key();
                if (v == "Smith, John")
                    smithRow = r.key();
                if (v == "Totals")
                    totalsRow = r.key();
            }
        }
        QVERIFY(!dueColumn.isEmpty() && !dateColumn.isEmpty() && smithRow > 0 && totalsRow > smithRow);

        const QString amount = dueColumn + QString::number(smithRow);
        QCOMPARE(sheet.types[amount], QStringLiteral("n"));
        // The value is stored as a number and the two decimals come from the cell's format, so a
        // spreadsheet can still add it up.
        QCOMPARE(sheet.values[amount].toDouble(), 234.56);
        QCOMPARE(sheet.numberFormats[amount], QStringLiteral("0.00"));
        const QString date = dateColumn + QString::number(smithRow);
        QCOMPARE(sheet.types[date], QStringLiteral("n"));
        // Spreadsheets count dates in days: 1 January 2017 is day 42736, and 40 days later is
        // 42776.
        QCOMPARE(sheet.values[date].toDouble(), 42776.0);  // 10 February 2017 as a spreadsheet date
        QCOMPARE(sheet.numberFormats[date], QStringLiteral("dd mmmm yyyy"));
        const QString total = dueColumn + QString::number(totalsRow);
        QCOMPARE(sheet.values[total].toDouble(), 1234.56);
        QCOMPARE(sheet.numberFormats[total], QStringLiteral("#,##0.00"));
        QVERIFY(sheet.values.values().contains(QString::fromUtf8("Café Māori Ltd")));
        QVERIFY(sheet.values.values().contains("Figures to\n15 February 2017"));
    }

    // Texts a spreadsheet would run as formulas are written as text: a leading apostrophe in the
    // CSV, a text cell of the text format in the workbook (never a formula); negative amounts
    // stay numbers in both.
    void formulasAreWrittenAsText()
    {
        // No title or heading bands here, so the first row is row 1 and the cells can be named
        // directly: column A for names, column B for amounts.
        Report rpt;
        rpt.setTitle(QStringLiteral("Names"));
        auto rows = std::make_shared<ListData>(QStringList{"NAME", "AMOUNT"});
        rows->add({"=HYPERLINK(\"http://evil.example\",\"Click\")", -12.5});
        // Starts like a negative number but is text, so it needs the apostrophe; the -12.5 above
        // is a number and goes without. The first character alone does not decide.
        rows->add({"-2+3", 4.0});
        rows->add({"@SUM(A1)", 0.0});
        rows->add({"Plain Ltd", -1.0});
        rpt.setData(rows);
        Band &line = rpt.detail(5);
        line.field("NAME").box(0, 0, 100);
        line.field("AMOUNT", "0.00").box(120, 0, 30).right();
        const Document doc = rpt.render();

        QVERIFY(exportDocument(doc, ExportFormat::Csv, path("names.csv")));
        QFile f(path("names.csv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray csv = f.readAll();
        // Compared byte for byte. The first name has a comma and quotes, so it is enclosed in
        // quotes with the inner ones doubled, and the apostrophe goes inside them; -2+3 needs no
        // quotes.
        QVERIFY2(csv.startsWith("\"'=HYPERLINK(\"\"http://evil.example\"\",\"\"Click\"\")\",-12.50\r\n'-2+3,4.00\r\n"
                                "'@SUM(A1),0.00\r\nPlain Ltd,-1.00\r\n"),
                 csv.constData());

        if (!readers::have("unzip"))
            QSKIP("unzip is not installed");
        QVERIFY(exportDocument(doc, ExportFormat::Xlsx, path("names.xlsx")));
        bool ok = false;
        const readers::Sheet sheet = readers::readXlsx(path("names.xlsx"), &ok);
        QVERIFY(ok);
        QVERIFY(sheet.formulas.isEmpty());
        QCOMPARE(sheet.values["A1"], QStringLiteral("=HYPERLINK(\"http://evil.example\",\"Click\")"));
        // Type s is a shared string and @ is the spreadsheet's text format; together they keep the
        // cell as text, even when someone edits it.
        QCOMPARE(sheet.types["A1"], QStringLiteral("s"));
        QCOMPARE(sheet.numberFormats["A1"], QStringLiteral("@"));
        QCOMPARE(sheet.numberFormats["A2"], QStringLiteral("@"));
        QVERIFY(!sheet.numberFormats.contains("A4"));
        QCOMPARE(sheet.types["B1"], QStringLiteral("n"));
        QCOMPARE(sheet.values["B1"].toDouble(), -12.5);
    }

    void pdfSaysWhatThePagesSay()
    {
        if (!readers::have("pdftotext") || !readers::have("pdfinfo"))
            QSKIP("poppler-utils is not installed");
        QVERIFY(exportDocument(m_doc, ExportFormat::Pdf, path("debtors.pdf")));
        const QString info = QString::fromUtf8(readers::run("pdfinfo", {path("debtors.pdf")}));
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+2\\b")), qPrintable(info));
        QVERIFY2(info.contains("842 x 595 pts"), qPrintable(info));  // A4 landscape, in whole points as Qt writes it
        QVERIFY2(info.contains(QRegularExpression("Title:\\s+Debtors")), qPrintable(info));

        // -f and -l pick one page, the last dash sends the text to standard output, and -layout
        // keeps a row's cells on one line, which the patterns for whole rows need.
        const QString page2 = QString::fromUtf8(readers::run("pdftotext", {"-layout", "-f", "2", "-l", "2", path("debtors.pdf"), "-"}));
        QVERIFY2(page2.contains(QRegularExpression("Page : 2")), qPrintable(page2));
        QVERIFY(page2.contains(QRegularExpression("Totals\\s+1,234\\.56")));
        const QString page1 = QString::fromUtf8(readers::run("pdftotext", {"-layout", "-f", "1", "-l", "1", path("debtors.pdf"), "-"}));
        QVERIFY(page1.contains("Aged Debtors Report - to"));
        QVERIFY(page1.contains(QRegularExpression("Smith, John\\s+200\\.00\\s+234\\.56\\s+10 February 2017")));
        QVERIFY(page1.contains(QString::fromUtf8("Café Māori Ltd")));
        QVERIFY(!page1.contains("Totals"));
    }

    void pdfOfCustomPaper()
    {
        if (!readers::have("pdfinfo"))
            QSKIP("poppler-utils is not installed");
        // A cheque: 180 mm wide, 70 mm long, no margins; and a 29 x 30.5 mm label.
        for (const QSizeF &size : {QSizeF(180, 70), QSizeF(29, 30.5)}) {
            Report cheque(QStringLiteral("Cheque report"));
            cheque.page() = PageSetup::custom(size.width(), size.height());
            // The text box reaches past the 10 mm band, and past the label's 29 mm width; the page
            // must keep the size it was given.
            cheque.detail(10).text("One Thousand dollars and zero cents.").box(21.2, 29.6, 106.1, 13).wrap();
            QVERIFY(exportPdf(cheque.render(), path("paper.pdf")));
            const QString info = QString::fromUtf8(readers::run("pdfinfo", {path("paper.pdf")}));
            // Qt writes the page size in whole points (a point is 0.35 mm).
            const QString expected = QStringLiteral("%1 x %2 pts").arg(qRound(size.width() / 25.4 * 72)).arg(qRound(size.height() / 25.4 * 72));
            // At 72 points to the inch the cheque is expected as 510 x 198 pts and the label as 82
            // x 86 pts.
            QVERIFY2(info.contains(expected), qPrintable(expected + " in " + info));
        }
    }

    void printsThroughTheChosenPrinter()
    {
        if (!readers::have("pdftotext"))
            QSKIP("poppler-utils is not installed");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path("printed.pdf"));
        QString error;
        QVERIFY2(printDocument(m_doc, printer, &error), qPrintable(error));
        const QString text = QString::fromUtf8(readers::run("pdftotext", {"-layout", path("printed.pdf"), "-"}));
        QVERIFY(text.contains(QRegularExpression("Smith, John\\s+200\\.00\\s+234\\.56")));
        QCOMPARE(text.count("Customer"), 2);
        const QString info = QString::fromUtf8(readers::run("pdfinfo", {path("printed.pdf")}));
        // No paper or orientation was set on the printer, so A4 landscape has to come from the
        // document.
        QVERIFY2(info.contains("842 x 595 pts"), qPrintable(info));
    }

    void pngOnePicturePerPage()
    {
        QString error;
        const QStringList files = exportPng(m_doc, path("debtors.png"), 100, &error);
        QCOMPARE(files, (QStringList{path("debtors_1.png"), path("debtors_2.png")}));
        for (const QString &file : files) {
            QImage image(file);
            // 297 / 25.4 x 100 = 1169.3 and 210 / 25.4 x 100 = 826.8, rounded to whole pixels.
            QCOMPARE(image.size(), QSize(1169, 827));  // 297 x 210 mm at 100 to the inch
            // Something is drawn on the white page.
            bool ink = false;
            // Looks at every third pixel both ways and stops at the first dark one, which is
            // enough to tell a drawn page from a blank one.
            for (int y = 0; y < image.height() && !ink; y += 3)
                for (int x = 0; x < image.width() && !ink; x += 3)
                    ink = qGray(image.pixel(x, y)) < 128;
            QVERIFY(ink);
        }
        QVERIFY(!QFile::exists(path("debtors.png")));
    }

    void textKeepsTheColumnsLinedUp()
    {
        QVERIFY(exportDocument(m_doc, ExportFormat::Text, path("debtors.txt")));
        QFile f(path("debtors.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n");
        QString header, smith, totals;
        for (const QString &l : lines) {
            if (l.contains("Customer"))
                header = l;
            if (l.contains("Smith, John"))
                smith = l;
            if (l.contains("Totals"))
                totals = l;
        }
        QVERIFY(!header.isEmpty() && !smith.isEmpty() && !totals.isEmpty());
        // The position just past the heading. Figures are set to the right, so it is their ends
        // that must line up: 234.56 has 6 characters and 1,234.56 has 8.
        const qsizetype dueEnd = header.indexOf("Due") + 3;
        QCOMPARE(smith.indexOf("234.56") + 6, dueEnd);
        QCOMPARE(totals.indexOf("1,234.56") + 8, dueEnd);
        QCOMPARE(smith.indexOf("Smith"), header.indexOf("Customer"));
    }

    void aReportWithoutPagesStillMakesAPdf()
    {
        if (!readers::have("pdfinfo"))
            QSKIP("poppler-utils is not installed");
        Report empty(QStringLiteral("Debtors"));
        empty.setData(std::make_shared<ListData>(QStringList{"X"}));
        const Document doc = empty.render();
        // Without rows or bands nothing is laid out, so there are no pages at all.
        QCOMPARE(doc.pageCount(), 0);
        // The PDF export still writes a single page; PNG makes one file per page, so with none it
        // fails and says why.
        QVERIFY(exportPdf(doc, path("empty.pdf")));
        QVERIFY(QString::fromUtf8(readers::run("pdfinfo", {path("empty.pdf")})).contains(QRegularExpression("Pages:\\s+1\\b")));
        QString error;
        QVERIFY(!exportDocument(doc, ExportFormat::Png, path("empty.png"), &error));
        QVERIFY(!error.isEmpty());
    }

    void unwritableFilesAreReported_data()
    {
        QTest::addColumn<ExportFormat>("format");
        // Takes the formats from the library's own list, so one added there is tested here without
        // a change. newRow() copies its name, so the temporary string may go.
        for (ExportFormat f : allExportFormats())
            QTest::newRow(qPrintable(exportFormatSuffix(f))) << f;
    }

    void unwritableFilesAreReported()
    {
        QFETCH(ExportFormat, format);
        // The folder is never created, and the export is expected to fail rather than make it.
        const QString target = path("no such folder/debtors." + exportFormatSuffix(format));
        QString error;
        QVERIFY(!exportDocument(m_doc, format, target, &error));
        // The suffix is left out of the check, as PNG files have a page number before it.
        QVERIFY2(error.contains("no such folder/debtors"), qPrintable(error));
        QVERIFY(!QFile::exists(target));
    }

    void aFailedExportLeavesTheOldFileWhole()
    {
        // The target's folder vanishes under a save in progress cannot be staged portably; a
        // target that is a folder fails the same way: nothing is replaced, the error names it.
        QDir(m_folder->root()).mkdir("taken.csv");
        QString error;
        QVERIFY(!exportDocument(m_doc, ExportFormat::Csv, path("taken.csv"), &error));
        QVERIFY(QFileInfo(path("taken.csv")).isDir());
        QVERIFY(error.contains("taken.csv"));
    }
};

TV_TEST_CLASS(TestReportExports)
#include "tst_exports.moc"
