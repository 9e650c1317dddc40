// The aged creditors dialog: the run previewed as the aged creditors report (read as a person
// reads it), one preview at a time, printed straight to the printer, the work table emptied
// after each.

#include "CreditorFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "creditors/AgedCreditors.h"
#include "creditors/SupplierOps.h"
#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"

#include <QPrinter>
#include <QProcess>

#include "Programs.h"
#include <QTemporaryDir>
#include <QTest>

using tvtest::CreditorFixture;
using tvtest::ScreenScript;

namespace {

// Gives each ageing column one charge when the run is dated 15 June 2024: C1 is current, M1 falls
// under 30 days with 50 less 20 paid, B1 under 60 days, and OLD under 90 days and over.
void addCharges(CreditorFixture &app)
{
    app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("C1"), QDate(2024, 6, 3), 100.0);
    app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("M1"), QDate(2024, 5, 10), 50.0, {{"AMTPAID", 20.0}});
    app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("OLD"), QDate(2023, 12, 1), 1234.5);
    app.addChargeRow(QStringLiteral("BOLT"), QStringLiteral("B1"), QDate(2024, 4, 2), 40.0);
}

// Stands in for the printer for as long as it lives.
struct PdfPrinter {
    // Replaces the choice of printer with one that writes a PDF to the given file and reports
    // success without asking. The file name is captured by value because the function is kept
    // after the constructor returns.
    explicit PdfPrinter(const QString &file)
    {
        report::PreviewServices services;
        services.choosePrinter = [file](QPrinter &printer, QWidget *) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return true;
        };
        report::setPreviewServices(services);
    }
    // The services are shared by the whole program, so the defaults are put back for the tests
    // that follow.
    ~PdfPrinter() { report::setPreviewServices({}); }
};

}  // namespace

class TestAgedWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Follows one preview from opening to closing. While it is open, a second preview and closing
    // the dialog are both refused. Closing the preview empties the work table and frees the
    // dialog.
    void previewShowsTheRunThenEmptiesIt()
    {
        CreditorFixture app;
        addCharges(app);
        ScreenScript script;
        TAgedCreditorsForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Aged Creditors Analysis Report"));
        QCOMPARE(form.DateTimePicker1->date(), QDate::currentDate());
        // The picker starts at today's date, but the charges have fixed due dates, so the run date
        // is fixed too.
        form.DateTimePicker1->setDate(QDate(2024, 6, 15));
        form.BitBtn2->click();

        // The preview does not block: the click returns while its window stays open, and the
        // window is found by its name.
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Creditors"));
        QVERIFY(preview);
        QCOMPARE(preview->document().pageSize, QSizeF(297, 210));  // A4 landscape
        const report::Page &page = preview->document().page(1);
        QVERIFY(page.says(QStringLiteral("Aged Creditors Report - to  15 June 2024")));
        QVERIFY(page.says(QStringLiteral("Kauri Traders")));
        QVERIFY(page.says(QStringLiteral("Supplier Current 30 days 60 days 90 Days + Due")));
        // The total is the sum across the row: 100.00 + 30.00 + 0.00 + 1234.50 = 1364.50.
        QVERIFY(page.says(QStringLiteral("ACME Acme Supplies Limited 100.00 30.00 0.00 1234.50 1364.50")));
        QVERIFY(page.says(QStringLiteral("BOLT Bolt Hardware 0.00 0.00 40.00 0.00 40.00")));
        QVERIFY(page.says(QStringLiteral("Totals 100.00 30.00 40.00 1234.50 1404.50")));
        // Four charges make two work rows, one for each supplier, which stay while the preview is
        // open.
        QCOMPARE(app.count(QStringLiteral("WOBDEBT")), 2);

        form.BitBtn2->click();
        QVERIFY(!form.close());
        QCOMPARE(script.texts(), (QStringList{"The preview is already active.  Reselect it.",
                                              "The preview is still active.  Close it."}));
        QCOMPARE(script.messages().front().beeps, 2);

        preview->close();
        QCOMPARE(app.count(QStringLiteral("WOBDEBT")), 0);
        QVERIFY(form.close());
    }

    // Prints without a preview, then reads the text back out of the PDF.
    void printGoesStraightToThePrinter()
    {
        CreditorFixture app;
        addCharges(app);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("aged.pdf"));
        // Has to exist before the print button is pressed and lasts until the test ends.
        PdfPrinter printer(pdf);
        ScreenScript script;
        TAgedCreditorsForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        form.DateTimePicker1->setDate(QDate(2024, 6, 15));
        form.BitBtn1->click();
        QVERIFY(script.texts().isEmpty());
        // No preview holds the run here, so the work table is already empty when the click
        // returns.
        QCOMPARE(app.count(QStringLiteral("WOBDEBT")), 0);
        QProcess text;
        // The dash makes pdftotext write to standard output, which is read once the process has
        // finished.
        text.start(tvtest::program(QStringLiteral("pdftotext")), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        // The reader gives one blank for the title's two.
        const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        QVERIFY2(printed.contains(QStringLiteral("Aged Creditors Report - to 15 June 2024")), qPrintable(printed));
        QVERIFY(printed.contains(QStringLiteral("Bolt Hardware")));
        QVERIFY(form.close());
    }

    // The supplier window passes its company on and runs the dialog modally, so the handler must
    // close it with BitBtn3 before the click on AgedBtn can return.
    void controlCentreOpensIt()
    {
        CreditorFixture app;
        ScreenScript script;
        script.onDialog<TAgedCreditorsForm>([](TAgedCreditorsForm &aged) {
            QCOMPARE(aged.iCoyCode, 1);
            aged.BitBtn3->click();
        });
        TSupplierOpsForm centre;
        centre.iCoyCode = 1;
        tvtest::showForm(centre);
        centre.AgedBtn->click();
        QCOMPARE(script.dialogsRun(), QStringList{QStringLiteral("TAgedCreditorsForm")});
        QVERIFY(centre.close());
    }
};

TV_TEST_CLASS(TestAgedWindow)
#include "tst_agedwindow.moc"
