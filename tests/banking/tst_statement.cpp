// The bank statement: balances worked out against rows before, inside and after the range, the
// report as a reader sees it, and its dialog's one preview and straight print.

#include "BankingFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "banking/BankStatement.h"
#include "banking/BankStatementDia.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/Edits.h"

#include <QPrinter>
#include <QProcess>

#include "Programs.h"
#include <QTemporaryDir>
#include <QTest>

using namespace bankingtest;

namespace {

// Seeds one row for each way a statement can pick wrongly: before the range, after it, another
// company, another account. With the 100.00 start, the rows of company 1 on this account run
// 140.00, 2140.00, 2135.00, 884.75 and, after May, 1883.75, and the tests below use these figures.
void addRows(tvtest::AppDatabase &app)
{
    // Amounts are signed, money out being below zero. The link is the same on every row, the other
    // account's included, so the account text alone tells that row apart.
    auto row = [&](int coy, const QString &acct, QDate date, qint64 num, const char *type, double amount, const char *reason) {
        app.insert(QStringLiteral("LQBNKTR"), {{"COYCODE", coy}, {"BANKACCT", acct}, {"BANKLINK", kAnzLink},
                                                {"TRANDATE", date}, {"TRANNUM", num}, {"TRANTYPE", type},
                                                {"AMOUNT", amount}, {"REASON", reason}});
    };
    row(1, kAnzAcct, QDate(2024, 3, 31), 5, "DEP", 40.0, "Before the range");
    // Rows go in out of date order, and number 7 before number 6 of the same day, so that a
    // statement in insertion order fails.
    row(1, kAnzAcct, QDate(2024, 4, 10), 7, "WD", -1250.25, "Rent");
    row(1, kAnzAcct, QDate(2024, 4, 2), 9, "DEP", 2000.0, "Sales");
    row(1, kAnzAcct, QDate(2024, 4, 10), 6, "FEES", -5.0, "Fees");
    row(1, kAnzAcct, QDate(2024, 5, 1), 10, "DEP", 999.0, "After the range");
    row(2, kAnzAcct, QDate(2024, 4, 5), 1, "DEP", 777.0, "Another company");
    row(1, kAsbAcct, QDate(2024, 4, 5), 1, "DEP", 555.0, "Another account");
}

// Sends printing to a PDF file for as long as the object lives. The services are set globally, so
// the destructor puts empty ones back and later tests do not inherit the file.
struct PdfPrinter {
    explicit PdfPrinter(const QString &file)
    {
        report::PreviewServices services;
        // The file name is captured by value because the callback runs after the constructor has
        // returned.
        services.choosePrinter = [file](QPrinter &printer, QWidget *) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return true;
        };
        report::setPreviewServices(services);
    }
    ~PdfPrinter() { report::setPreviewServices({}); }
};

}  // namespace

class TestBankStatement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void balancesOfTheRange()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        addRows(app);
        const banking::BankStatement s =
            banking::computeBankStatement(app.database(), 1, kAnzAcct, QDate(2024, 4, 1), QDate(2024, 4, 30));
        QCOMPARE(s.opening, 140.0);  // 100.00 at the start and 40.00 before the range
        // Of the seven rows, the two outside April and the two of another company or account must
        // be gone.
        QCOMPARE(s.rows.size(), 3);
        QCOMPARE(s.rows[0].tranNum, 9);
        QCOMPARE(s.rows[1].tranNum, 6);  // same day: by number
        QCOMPARE(s.rows[2].tranNum, 7);
        QCOMPARE(s.rows[0].deposit, 2000.0);
        // The stored amount is -1250.25; the statement keeps it without its sign in a column of
        // its own.
        QCOMPARE(s.rows[2].withdrawal, 1250.25);
        // 140.00 + 2000.00 - 5.00 - 1250.25 = 884.75, also the closing balance as this is the last
        // row.
        QCOMPARE(s.rows[2].balance, 884.75);
        QCOMPARE(s.closing, 884.75);

        const report::Document doc = banking::bankStatementReport(s)->render();
        QCOMPARE(doc.title, QStringLiteral("Bank statement"));
        QCOMPARE(doc.pageSize, QSizeF(210, 297));
        QCOMPARE(doc.exports, report::allExportFormats());
        const report::Page &page = doc.page(1);
        QVERIFY(page.says(QStringLiteral("Harbour Traders")));
        QVERIFY(page.says(QStringLiteral("Account : ") + kAnzAcct + QStringLiteral("  Cheque account")));
        QVERIFY(page.says(QStringLiteral("From 01 Apr 2024 to 30 Apr 2024")));
        QVERIFY(page.says(QStringLiteral("Opening balance 140.00")));
        QVERIFY(page.says(QStringLiteral("Date Number Type Narrative Deposits Withdrawals Balance")));
        QVERIFY(page.says(QStringLiteral("02 Apr 2024 9 DEP Sales 2,000.00 2,140.00")));
        QVERIFY(page.says(QStringLiteral("10 Apr 2024 7 WD Rent 1,250.25 884.75")));
        QVERIFY(page.says(QStringLiteral("Closing balance 884.75")));
        QVERIFY(!page.says(QStringLiteral("After the range")));
        // One word covers both foreign rows, whose narratives start with it.
        QVERIFY(!page.says(QStringLiteral("Another")));
    }

    // The opening balance of a range that starts inside a month: the months before it, then
    // that month's rows before the first day; a row moved to another month or deleted moves
    // the openings after it.
    void openingOfARangeInsideAMonth_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<double>("opening");
        QTest::addColumn<double>("movedOut");  // the opening once the row before the range moves past it
        QTest::newRow("first of the month") << QDate(2024, 4, 1) << 140.0 << 100.0;
        QTest::newRow("after a day's row") << QDate(2024, 4, 3) << 2140.0 << 2100.0;
        // Both rows of 10 April belong to the range, so neither may count towards its opening.
        QTest::newRow("on the day of two rows") << QDate(2024, 4, 10) << 2140.0 << 2100.0;
        QTest::newRow("after them") << QDate(2024, 4, 11) << 884.75 << 844.75;
        QTest::newRow("a month later") << QDate(2024, 5, 2) << 1883.75 << 1843.75;
        // Nothing precedes this date, so moving the row changes nothing and both openings are the
        // starting 100.00.
        QTest::newRow("before every row") << QDate(2024, 1, 15) << 100.0 << 100.0;
    }
    void openingOfARangeInsideAMonth()
    {
        QFETCH(QDate, from);
        QFETCH(double, opening);
        QFETCH(double, movedOut);
        tvtest::AppDatabase app;
        seedCompany(app);
        addRows(app);
        // The end of the range has no bearing on the opening; forty days merely give a valid one.
        QCOMPARE(banking::computeBankStatement(app.database(), 1, kAnzAcct, from, from.addDays(40)).opening, opening);

        // The row before the range moves into it, and then goes.
        app.update("LQBNKTR", "TRANNUM = ?", {5}, {{"TRANDATE", QDate(2024, 12, 1)}});
        QCOMPARE(banking::computeBankStatement(app.database(), 1, kAnzAcct, from, from.addDays(40)).opening, movedOut);
        // From 2 December the moved row counts again, with all the others before it: 844.75 +
        // 999.00 + 40.00 = 1883.75.
        QCOMPARE(banking::computeBankStatement(app.database(), 1, kAnzAcct, QDate(2024, 12, 2), QDate(2024, 12, 31)).opening,
                 1883.75);
        // Deleted by plain SQL, so the opening must follow the table itself. The 40.00 goes:
        // 1883.75 becomes 1843.75.
        QVERIFY(app.database().exec(QStringLiteral("DELETE FROM LQBNKTR WHERE TRANNUM = 5")));
        QCOMPARE(banking::computeBankStatement(app.database(), 1, kAnzAcct, QDate(2024, 12, 2), QDate(2024, 12, 31)).opening,
                 1843.75);
    }

    void dialogPreviewsOnceAndPrints()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        addRows(app);
        // Collects the messages the form shows, and is declared first so that it outlives the
        // form.
        tvtest::ScreenScript script;
        TBankStatementDiaForm form;
        // The company is set before the form is shown, because the checks straight after expect
        // the account and dates filled in.
        form.iCoyCode = QStringLiteral("1");
        tvtest::showForm(form);
        QCOMPARE(form.AcctNoEdit->text(), kAnzAcct);
        QCOMPARE(form.ToDateEdit->date(), QDate::currentDate());
        QCOMPARE(form.FromDateEdit->date().month(), 4);
        QCOMPARE(form.FromDateEdit->date().day(), 1);
        form.FromDateEdit->setDate(QDate(2024, 4, 1));
        form.ToDateEdit->setDate(QDate(2024, 4, 30));

        QTest::keyClick(&form, Qt::Key_F8);
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Bank statement"));
        QVERIFY(preview);
        QVERIFY(preview->document().page(1).says(QStringLiteral("Closing balance 884.75")));
        // With the preview open, a second preview and closing the form are both refused, each with
        // its own message, in this order.
        form.PreviewBtn->click();
        QVERIFY(!form.close());
        QCOMPARE(script.texts(), (QStringList{"The preview is already active.  Reselect it.",
                                              "The preview is still active.  Close it."}));
        preview->close();

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("statement.pdf"));
        // Must stay alive until the F7 print below is done; it takes the place of choosing a
        // printer.
        PdfPrinter printer(pdf);
        QTest::keyClick(&form, Qt::Key_F7);
        QProcess text;
        // The dash makes pdftotext write to standard output. A program that does not start fails
        // at waitForFinished.
        text.start(tvtest::program(QStringLiteral("pdftotext")), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        // Runs of spaces and line breaks become single spaces. Label and figure are looked for
        // separately, as extraction may set them apart.
        const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        QVERIFY2(printed.contains(QStringLiteral("Closing balance")), qPrintable(printed));
        QVERIFY(printed.contains(QStringLiteral("884.75")));
        // The same close that was refused above succeeds once the preview is gone.
        QVERIFY(form.close());
    }
};

TV_TEST_CLASS(TestBankStatement)
#include "tst_statement.moc"
