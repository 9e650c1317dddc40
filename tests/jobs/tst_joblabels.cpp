// The job label dialog and its six label layouts: the printer families and sizes, the printer
// list with the default printer's text, labels printed on the printer "Select F2" chose or else
// on the default one, the preview guard, and every layout read back - its texts from the PDF,
// its EAN-13 scanned off a picture at printer resolution (the turned 36 x 89 label included),
// with and without a bar code.

#include "JobsFixture.h"
#include "PdfPrinter.h"
#include "Programs.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "jobs/JobChangePrinter.h"

#include "platform/report/Output.h"
#include "platform/report/Preview.h"

#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using labels::LabelSize;
using tvtest::JobsFixture;
using tvtest::ScreenScript;

// Drives the label dialog as a user would, by key and click, against a scripted printer list and a
// printer that writes a PDF and records the printer names it was given. One test follows a single
// form through choosing, printing, previewing and leaving, so its steps depend on their order. The
// other takes each label size through preview, picture and PDF for a job with a bar code and one
// without, then builds layouts directly for jobs that must not be found. The declaration here lets
// LabelSize be a column in a Qt Test data table.
Q_DECLARE_METATYPE(labels::LabelSize)

namespace {

const QStringList kPrinters{"Office laser", "QL-570", "LP 2824"};

// Returns one entry per code zbarimg finds, such as EAN-13:9300675024129. Dropping empty parts
// removes the entry after the final newline and makes a picture without a code give an empty list.
// A program that cannot be started gives an empty list too, so the caller looks for it first.
QStringList scan(const QString &png)
{
    QProcess p;
    p.start(tvtest::program("zbarimg"), {"--quiet", png});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

void open(TJobChangePrinterForm &form, const QString &jobNo = QStringLiteral("SMITH-1"))
{
    form.iCoyCode = 1;
    form.sJobNo = jobNo;
    tvtest::showForm(form);
}

// Family numbers follow the order of the items in PrinterGroup: 0 is Brother, 1 is Zebra, and
// anything else falls to Dymo. The group returned still belongs to the form.
ui::RadioGroup *sizes(const TJobChangePrinterForm &form, int family)
{
    return family == 0 ? form.BrotherGroup : family == 1 ? form.ZebraGroup : form.DymoGroup;
}

}  // namespace

class TestJobLabels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dialog()
    {
        JobsFixture app;
        app.addJob(QStringLiteral("SMITH"), QStringLiteral("SMITH-1"), {{"DESC", "Timing belt"}, {"CLIJOBNO", "9300675024129"}});
        ScreenScript script;
        script.setPrinters(kPrinters, QStringLiteral("QL-570"));
        const QTemporaryDir out;
        tvtest::PdfPrinter printer(out.filePath(QStringLiteral("label.pdf")));
        TJobChangePrinterForm form;
        open(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Select printer to print project label(s)"));
        // Without a close button in the title bar, leaving goes through Exit or Escape, and an
        // open preview can hold both back.
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(form.PrinterGroup->items(), (QStringList{"Brother QL-series", "Zebra LP-series", "Dymo - 400 series"}));
        QCOMPARE(form.BrotherGroup->items(), (QStringList{"29mm * 30.5mm (DK-22210)", "62mm * 30.5mm (DK-22205)"}));
        QCOMPARE(form.ZebraGroup->items(), (QStringList{"40mm * 28mm (L11384)", "61mm * 36mm (L10005)"}));
        QCOMPARE(form.DymoGroup->items(), (QStringList{"# 11354 (32 * 57mm)", "# 99012 (36 * 89mm)"}));
        QCOMPARE(form.PrinterGroup->itemIndex(), 0);
        for (int f = 0; f < 3; ++f)
            QCOMPARE(sizes(form, f)->itemIndex(), 0);
        QVERIFY(!form.BrotherGroup->isHidden() && form.ZebraGroup->isHidden() && form.DymoGroup->isHidden());
        form.PrinterGroup->setItemIndex(2);
        QVERIFY(form.BrotherGroup->isHidden() && !form.DymoGroup->isHidden());
        // Each group keeps its own index, so the Dymo group still stands at 0 and yields its first
        // size.
        QCOMPARE(form.chosenSize(), LabelSize::Dymo11354);
        form.PrinterGroup->setItemIndex(0);

        // The printers, with the default one shown and named.
        QCOMPARE(form.ComboBox1->count(), 3);
        QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("QL-570"));
        QCOMPARE(form.Label1->text(), QStringLiteral("Current default printer is : QL-570"));
        // Without a choice the label goes to the default printer, not the first of the list.
        QTest::keyClick(&form, Qt::Key_F7);
        QCOMPARE(printer.printersNamed(), QStringList{"QL-570"});
        form.ComboBox1->setCurrentIndex(2);
        form.PrintBtn->click();  // choosing in the list is not selecting
        QTest::keyClick(&form, Qt::Key_F2);
        QCOMPARE(form.Label1->text(), QStringLiteral("Current printer is:  LP 2824"));
        QTest::keyClick(&form, Qt::Key_F7);
        // One name per label: F7 before any selection, the click after only moving the list, then
        // F7 after F2 had selected LP 2824.
        QCOMPARE(printer.printersNamed(), (QStringList{"QL-570", "QL-570", "LP 2824"}));

        // While the preview is open: no second label and no leaving.
        QTest::keyClick(&form, Qt::Key_F8);
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Label"));
        QVERIFY(preview);
        form.PrintBtn->click();
        form.PreviewBtn->click();
        form.ExitBtn->click();
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        // One message per refused attempt, in the order tried: Print and Preview give the
        // already-active text, Exit and Escape the still-active one.
        QCOMPARE(script.texts(), (QStringList{TJobChangePrinterForm::alreadyActiveText(),
                                              TJobChangePrinterForm::alreadyActiveText(),
                                              TJobChangePrinterForm::stillActiveText(),
                                              TJobChangePrinterForm::stillActiveText()}));
        QCOMPARE(script.messages().first().beeps, 2);
        preview->close();
        // Lets work queued by the closing preview run before Exit is tried.
        QCoreApplication::processEvents();
        // Leaving returns the labels to the default printer.
        form.ExitBtn->click();
        // The form is hidden, not destroyed, so its printer choice can still be read after
        // leaving.
        QVERIFY(form.isHidden());
        QCOMPARE(form.printerChoice().printer(), QStringLiteral("QL-570"));

        // No default printer: the status says so and labels go to the first printer listed.
        script.setPrinters(kPrinters);
        TJobChangePrinterForm none;
        open(none);
        QCOMPARE(none.Label1->text(), QStringLiteral("No default printer set."));
        QCOMPARE(none.ComboBox1->currentIndex(), 0);
        none.PrintBtn->click();
        // The list still holds the three earlier prints, so the last entry is the one this form
        // made.
        QCOMPARE(printer.printersNamed().last(), QStringLiteral("Office laser"));
    }

    void layouts_data()
    {
        // The first two columns are the radio buttons to press; the others are what the dialog and
        // the rendered page must then show.
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("size");
        QTest::addColumn<LabelSize>("stock");
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<int>("turned");
        QTest::addColumn<double>("numberSize");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("Brother 29 x 30.5") << 0 << 0 << LabelSize::BrotherQL29x30 << QSizeF(29.0, 30.5) << 0 << 9.0 << false;
        QTest::newRow("Brother 62 x 30.5") << 0 << 1 << LabelSize::BrotherQL62x30 << QSizeF(62.0, 30.5) << 0 << 10.0 << false;
        QTest::newRow("Zebra 40 x 28") << 1 << 0 << LabelSize::ZebraLP40x28 << QSizeF(40.0, 28.0) << 0 << 8.0 << false;
        QTest::newRow("Zebra 61 x 36") << 1 << 1 << LabelSize::ZebraLP61x36 << QSizeF(61.0, 36.0) << 0 << 12.0 << false;
        // The page lies on its side, wider than it is high, so the texts need no turning.
        QTest::newRow("Dymo 32 x 57") << 2 << 0 << LabelSize::Dymo11354 << QSizeF(59.0, 36.8) << 0 << 12.0 << true;
        // The page stands upright, so the texts are turned by 270 degrees to run along its 90.8
        // side.
        QTest::newRow("Dymo 36 x 89") << 2 << 1 << LabelSize::Dymo99012 << QSizeF(38.1, 90.8) << 270 << 10.0 << false;
    }

    void layouts()
    {
        QFETCH(int, family);
        QFETCH(int, size);
        QFETCH(LabelSize, stock);
        QFETCH(QSizeF, page);
        QFETCH(int, turned);
        QFETCH(double, numberSize);
        QFETCH(bool, maximised);
        JobsFixture app;
        app.addJob(QStringLiteral("SMITH"), QStringLiteral("SMITH-1"), {{"DESC", "Timing belt"}, {"CLIJOBNO", "9300675024129"}});
        app.addJob(QStringLiteral("SMITH"), QStringLiteral("SMITH-2"), {{"DESC", "No bar code yet"}});
        ScreenScript script;
        script.setPrinters(kPrinters, QStringLiteral("QL-570"));
        const QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("label.pdf"));
        tvtest::PdfPrinter printer(pdf);

        for (const QString &jobNo : {QStringLiteral("SMITH-1"), QStringLiteral("SMITH-2")}) {
            const bool withBarcode = jobNo == QLatin1String("SMITH-1");
            TJobChangePrinterForm form;
            open(form, jobNo);
            form.PrinterGroup->setItemIndex(family);
            sizes(form, family)->button(size)->click();
            QCOMPARE(form.chosenSize(), stock);

            QTest::keyClick(&form, Qt::Key_F8);
            report::PreviewWindow *preview = report::findPreview(QStringLiteral("Label"));
            QVERIFY(preview);
            QCOMPARE(preview->isMaximized(), maximised);
            // Kept as a value because the picture is made from it after the preview has closed.
            const report::Document doc = preview->document();
            QCOMPARE(doc.pageCount(), 1);
            QCOMPARE(doc.pageSize, page);
            QStringList texts, digits;
            // Joining the lines makes a description that wraps on a narrow label compare equal to
            // the stored text.
            for (const report::PageText *t : doc.page(1).texts()) {
                (t->barcodeDigits ? digits : texts) << t->lines.join(' ');
                QCOMPARE(t->rotation, turned);
                if (t->lines.value(0) == jobNo) {
                    QCOMPARE(t->font.size, numberSize);
                    QVERIFY(t->font.bold);
                }
            }
            QCOMPARE(texts.value(0), jobNo);
            QCOMPARE(texts.value(1), withBarcode ? QStringLiteral("Timing belt") : QStringLiteral("No bar code yet"));
            // The thirteen digits are printed in groups of 1, 6 and 6, each as a text of its own.
            QCOMPARE(digits, withBarcode ? (QStringList{"9", "300675", "024129"}) : QStringList{});
            // The preview has to be closed before the print further down, since the dialog refuses
            // to print while one is open.
            preview->close();
            QCoreApplication::processEvents();

            // The bar code as a scanner reads it off a picture at printer resolution.
            if (!tvtest::program("zbarimg").isEmpty()) {
                const QString png = out.filePath(QStringLiteral("label.png"));
                QCOMPARE(report::exportPng(doc, png, 600), QStringList{png});
                QCOMPARE(scan(png), withBarcode ? QStringList{"EAN-13:9300675024129"} : QStringList{});
            }
            // Printed, and read back from the PDF.
            form.PrintBtn->click();
            const QString text = readers::pdfText(pdf);
            QVERIFY2(text.contains(jobNo), qPrintable(text));
            QVERIFY2(text.contains(withBarcode ? QStringLiteral("Timing belt") : QStringLiteral("No bar code yet")),
                     qPrintable(text));
            // Both jobs print to the same path, so finding no 024129 after the second also shows
            // that the first label is gone from the file.
            QCOMPARE(text.contains(QStringLiteral("024129")), withBarcode);
        }

        // A job that is not on file prints nothing.
        std::unique_ptr<jobs::JobLabelLayout> layout = TJobChangePrinterForm::layoutFor(stock);
        layout->iCoyCode = 1;
        layout->sJobNo = QStringLiteral("SMITH-9");
        const report::Document nothing = layout->build(app.database(), true)->render();
        // Either result counts as nothing: no page at all, or a first page without texts.
        QVERIFY(nothing.pageCount() == 0 || nothing.page(1).texts().empty());
        // Nor does a job of another company.
        layout->iCoyCode = 2;
        // SMITH-1 was found above under company 1, so an empty result here comes from the company
        // alone.
        layout->sJobNo = QStringLiteral("SMITH-1");
        const report::Document other = layout->build(app.database(), true)->render();
        QVERIFY(other.pageCount() == 0 || other.page(1).texts().empty());
    }
};

TV_TEST_CLASS(TestJobLabels)

#include "tst_joblabels.moc"
