// The job sheet read the way a person reads it: blank, for a customer without jobs, for a job
// with its staff, service items and bar code (scanned off the page), with the standard job
// notes; and the dialog that previews it as "Job sheet" or prints it, read back from the PDF.

#include "JobsFixture.h"
#include "PdfPrinter.h"
#include "Programs.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "customers/ClientList.h"
#include "jobs/JobSheet.h"
#include "jobs/JobSheetRpt.h"

#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using tvtest::JobsFixture;
using tvtest::ScreenScript;

namespace {

report::Document sheetOf(JobsFixture &app, const QString &cliCode, const QString &jobNo, bool notes = false)
{
    TJobSheetRptForm sheet;
    sheet.iCoyCode = 1;
    sheet.sCliCode = cliCode;
    sheet.sJobNo = jobNo;
    sheet.bIncNotes = notes;
    return sheet.build(app.database())->render();
}

QString textOf(const report::Document &doc)
{
    QStringList lines;
    for (const report::Page &page : doc.pages)
        lines << page.lines();
    return lines.join(QLatin1Char('\n'));
}

// What zbarimg reads on a picture, one symbol a line ("EAN-13:9300675024129").
QStringList scan(const QString &png)
{
    QProcess p;
    p.start(tvtest::program("zbarimg"), {"--quiet", png});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

void addServicedJob(JobsFixture &app, int open = 1)
{
    app.addJob(QStringLiteral("SMITH"), QStringLiteral("SMITH-1"),
               {{"DESC", "Replace the timing belt"}, {"CLIJOBNO", "9300675024129"}, {"EMPCODE", "E1"},
                {"CHECKBY", "E2"}, {"TESTBY", "ZZ"}, {"REASON", "SERVICE"}, {"REGIOID", "ABC123"},
                {"LOCATION1", "5 Depot Lane"}, {"LOCATION2", "Petone"}, {"PRIORITY", 2}, {"JOBOPEN", open},
                {"JOBNOTES", "Customer waits"}});
}

}  // namespace

class TestJobSheet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void blankSheet()
    {
        JobsFixture app;
        const report::Document doc = sheetOf(app, {}, {});
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.pageSize, QSizeF(210, 297));
        const QString text = textOf(doc);
        for (const QString &line : {QStringLiteral("Job sheet for Harbour Workshop"), QStringLiteral("Job card :"),
                                    QStringLiteral("Work by : [________]"), QStringLiteral("Checked by : [________]"),
                                    QStringLiteral("Tested by : [________]"), QStringLiteral("Additional information :"),
                                    TJobSheetRptForm::lineBlank(), QStringLiteral("Job description :")})
            QVERIFY2(text.contains(line), qPrintable(text));
        QCOMPARE(text.count(TJobSheetRptForm::lineBlank()), 4);
        QVERIFY(!text.contains(QStringLiteral("Open job")) && !text.contains(QStringLiteral("Closed job")));
        QVERIFY(!text.contains(QStringLiteral("Low")));
        for (const report::PageText *t : doc.page(1).texts())
            QVERIFY(!t->barcodeDigits);
        // The standard notes only when asked for, and only the job notes.
        QVERIFY(!text.contains(QStringLiteral("guaranteed")));
        const QString withNotes = textOf(sheetOf(app, {}, {}, true));
        QVERIFY(withNotes.contains(QStringLiteral("All work is guaranteed for 90 days.")));
        QVERIFY(withNotes.contains(QStringLiteral("Parts remain ours until paid.")));
        QVERIFY(!withNotes.contains(QStringLiteral("An invoice note.")));
    }

    // A customer without jobs prints its own address and no job fields.
    void customerSheet()
    {
        JobsFixture app;
        const QString text = textOf(sheetOf(app, QStringLiteral("SMITH"), {}));
        for (const char *line : {"SMITH", "1 Main Road", "Te Aro", "Wellington", "04 801 2345", "john@smith.example",
                                 "021 555 0101", "Job card :", "Work by : [________]"})
            QVERIFY2(text.contains(QLatin1String(line)), qPrintable(text));
        QVERIFY(text.contains(app.fullName("SMITH-1")));
        QVERIFY(!text.contains(QStringLiteral("PO Box 9")));
    }

    void jobSheet()
    {
        JobsFixture app;
        app.installWorkshop();
        app.installServiceMenu();
        addServicedJob(app);
        const report::Document doc = sheetOf(app, QStringLiteral("SMITH"), QStringLiteral("SMITH-1"));
        const QString text = textOf(doc);
        for (const char *line : {"Open job", "Job card : SMITH-1", "5 Depot Lane", "Petone", "ABC123", "High",
                                 "Standard service :", "SERVICE", "Work by : Eric JONES", "Checked by : Fay GRAY",
                                 "Customer waits", "Replace the timing belt", "01 Mar 2026", "31 Mar 2026"})
            QVERIFY2(text.contains(QLatin1String(line)), qPrintable(text));
        // A code the staff table does not have prints the caption alone.
        QVERIFY(text.contains(QStringLiteral("Tested by :")));
        QVERIFY(!text.contains(QStringLiteral("Tested by : [")));
        // The job's address, not the customer's.
        QVERIFY(!text.contains(QStringLiteral("1 Main Road")));
        // One tick line for each of the service's three items.
        QCOMPARE(text.count(TJobSheetRptForm::tickBox()), 3);
        for (const char *item : {"Change the oil", "Check the brakes", "Rotate the tyres"})
            QVERIFY2(text.contains(QLatin1String(item)), item);
        QVERIFY(!text.contains(QStringLiteral("Another company's item")));

        // The bar code at the top right, as a scanner reads it.
        if (!tvtest::program("zbarimg").isEmpty()) {
            const QTemporaryDir out;
            const QString png = out.filePath(QStringLiteral("sheet.png"));
            QCOMPARE(report::exportPng(doc, png, 300), QStringList{png});
            QCOMPARE(scan(png), QStringList{"EAN-13:9300675024129"});
        }

        // A closed job; and without the point of sale's menus, no tick lines.
        JobsFixture closed;
        closed.installWorkshop();
        addServicedJob(closed, 0);
        const QString closedText = textOf(sheetOf(closed, QStringLiteral("SMITH"), QStringLiteral("SMITH-1")));
        QVERIFY(closedText.contains(QStringLiteral("Closed job")));
        QCOMPARE(closedText.count(TJobSheetRptForm::tickBox()), 0);
    }

    void dialog()
    {
        JobsFixture app;
        app.installWorkshop();
        addServicedJob(app);
        app.addJob(QStringLiteral("SMITH"), QStringLiteral("SMITH-2"), {{"DESC", "Second job"}});
        ScreenScript script;
        const QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("sheet.pdf"));
        tvtest::PdfPrinter printer(pdf);
        TJobSheetForm form;
        form.iCoyCode = 1;
        form.sCliCode = QStringLiteral("SMITH");
        tvtest::showForm(form);
        QVERIFY(form.windowTitle().isEmpty());
        QCOMPARE(form.TypeGroup->itemIndex(), 1);
        QVERIFY(!form.CustomerGroup->isHidden());
        QCOMPARE(form.CliNameLabel->text(), app.fullName("SMITH-1"));
        QCOMPARE(form.JobsGrid->rowCount(), 2);

        // The job on the list's current row is the one previewed.
        form.JobsGrid->setCurrentRow(1);
        form.IncNotesCheck->setChecked(true);
        form.PreviewBtn->click();
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Job sheet"));
        QVERIFY(preview);
        QVERIFY(preview->isMaximized());
        QVERIFY(textOf(preview->document()).contains(QStringLiteral("Job card : SMITH-2")));
        QVERIFY(textOf(preview->document()).contains(QStringLiteral("Parts remain ours until paid.")));
        form.PrintBtn->click();
        form.PreviewBtn->click();
        QCOMPARE(script.texts(), (QStringList{TJobSheetForm::alreadyActiveText(), TJobSheetForm::alreadyActiveText()}));
        QCOMPARE(script.messages().first().beeps, 2);
        preview->close();
        QCoreApplication::processEvents();

        // Printed straight, and read back from the PDF.
        form.JobsGrid->setCurrentRow(0);
        form.IncNotesCheck->setChecked(false);
        form.PrintBtn->click();
        const QString printed = readers::pdfText(pdf);
        QVERIFY2(printed.contains(QStringLiteral("Job sheet for Harbour Workshop")), qPrintable(printed));
        QVERIFY(printed.contains(QStringLiteral("Job card : SMITH-1")));
        QVERIFY(printed.contains(QStringLiteral("Work by : Eric JONES")));
        QVERIFY(!printed.contains(QStringLiteral("guaranteed")));

        // A blank sheet whatever customer is shown.
        form.TypeGroup->setItemIndex(0);
        QVERIFY(form.CustomerGroup->isHidden());
        form.PrintBtn->click();
        const QString blank = readers::pdfText(pdf);
        QVERIFY(blank.contains(QStringLiteral("Work by : [________]")));
        QVERIFY(!blank.contains(QStringLiteral("SMITH-1")));

        // Typed codes, the navigator and the picker.
        form.TypeGroup->setItemIndex(1);
        script.clear();
        form.CliCodeEdit->setText(QStringLiteral("NOBODY"));
        QCOMPARE(form.CliNameLabel->text(), TJobSheetForm::notFoundText());
        QVERIFY(form.JobsGrid->isHidden());
        form.CliCodeEdit->setText(QStringLiteral("BROWN"));
        QCOMPARE(form.CliNameLabel->text(), app.fullName("BROWN-1") + QStringLiteral(" is closed."));
        QCOMPARE(form.JobsGrid->rowCount(), 0);
        form.CliNavigator->press(ui::Navigator::Next);
        QCOMPARE(form.CliCodeEdit->text(), QStringLiteral("SMITH"));
        QCOMPARE(form.JobsGrid->rowCount(), 2);
        script.onDialog<TClientListForm>([](TClientListForm &list) {
            list.bSelected = true;
            list.CodeHolder = QStringLiteral("BROWN");
            list.closeWith(ui::mrOk);
        });
        form.CliPickBtn->click();
        QCOMPARE(form.CliCodeEdit->text(), QStringLiteral("BROWN"));
        QVERIFY(script.texts().isEmpty());
        form.ExitBtn->click();
        QVERIFY(form.isHidden());

        // A company without customers starts blank and says so when a code is typed.
        TJobSheetForm none;
        none.iCoyCode = 3;
        tvtest::showForm(none);
        QCOMPARE(none.TypeGroup->itemIndex(), 0);
        none.CliCodeEdit->setText(QStringLiteral("X"));
        QCOMPARE(script.texts(), QStringList{TJobSheetForm::noCustomersText()});
    }
};

TV_TEST_CLASS(TestJobSheet)

#include "tst_jobsheet.moc"
