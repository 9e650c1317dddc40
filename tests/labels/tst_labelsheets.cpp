// The A4 label sheets filled from the company's queue, read back as printed (pdftotext) and as
// a scanner reads them (zbarimg, three symbols to a row), the stock items window's way of
// previewing them and emptying the queue, and the batch selection dialog.

#include "AppDatabase.h"
#include "PdfPrinter.h"
#include "Programs.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "labels/BatchPrint.h"
#include "labels/HXPrntQtyLabels.h"
#include "labels/HXPrntWeighLabels.h"
#include "labels/LabelOpeners.h"
#include "labels/LabelSheet.h"
#include "labels/MatLabs.h"
#include "labels/MatLabsNBC.h"

#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/Colours.h"

#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using tvtest::ScreenScript;

namespace {

// The three codes carry valid EAN-13 check digits, as a scanner reads back no other 13 digits. As
// text they sort PAINT (4006...), HAMMER (9300...), BOOK (9780...), which is neither the order of
// the item codes nor the order the fixture adds them, so a test can tell which order the rows
// follow.
const QString kHammer = QStringLiteral("9300675024129");
const QString kPaint = QStringLiteral("4006381333931");
const QString kBook = QStringLiteral("9780201379624");

// Two companies with queued labels; items with bar codes, one without (queued by its code), one
// with a 12-character bar code.
class SheetFixture : public tvtest::AppDatabase {
public:
    // Company 2 has an item with the code and bar code of company 1's HAMMER but another
    // description and price. A look-up that ignored the company could therefore bring up the wrong
    // item.
    SheetFixture()
    {
        item(1, "HAMMER", kHammer, "Claw hammer", 25.0);
        item(1, "PAINT", kPaint, "Acrylic paint, white, four litres for walls and ceilings", 89.5);
        item(1, "BOOK", kBook, "Design book", 1234.5);
        item(1, "NAILS", "", "Flat head nails", 3.2);
        // The hammer's bar code without its last digit: twelve characters, which is no EAN-13
        // code, so the label prints without a symbol.
        item(1, "SHORT", "930067502412", "Short bar code", 5.0);
        item(2, "HAMMER", kHammer, "Other company's hammer", 1.0);
    }

    // MATCODECOY joins the code and the company, as in "HAMMER-1" and "HAMMER-2", which keeps the
    // two companies' items of one code apart.
    void item(int coy, const QString &code, const QString &bar, const QString &desc, double price)
    {
        insert(QStringLiteral("MATERIALS"), {{"COYCODE", coy}, {"MATCODE", code}, {"MATCODECOY", QStringLiteral("%1-%2").arg(code).arg(coy)},
                                             {"BARCODE", bar}, {"MATDESC", desc}, {"MATPRICE", price}});
    }
    // The queue has no quantity: a row in BARCODES stands for one label, so three labels of an
    // item are three equal rows. The BARCODE field also takes an item code, as for NAILS, which
    // has no bar code to queue.
    void queue(int coy, const QString &code, int labels)
    {
        for (int i = 0; i < labels; ++i)
            insert(QStringLiteral("BARCODES"), {{"COYCODE", coy}, {"BARCODE", code}});
    }
};

// Returns one line per symbol read, such as "EAN-13:9300675024129", sorted so that the order of
// reading does not matter. A picture without a readable symbol gives an empty list, and so does a
// zbarimg that cannot be started, which is why the caller first looks for the program.
QStringList scan(const QString &png)
{
    QProcess p;
    p.start(tvtest::program("zbarimg"), {"--quiet", "-Sean13.enable", png});
    p.waitForFinished(30000);
    QStringList found = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    found.sort();
    return found;
}

// Each row of the sheets as the codes its three positions show ("-" for an empty position).
QStringList shownRows(const labels::SheetRows &rows)
{
    QStringList out;
    for (const labels::SheetRow &row : rows.rows) {
        QStringList codes;
        // A position holds an optional label, and a label may name no item. The outer test comes
        // first because an empty position has no label to ask: "HAMMER ? -" is an item, a queued
        // code without an item, and a free position.
        for (const auto &label : row)
            codes << (label ? (label->found ? label->code : QStringLiteral("?")) : QStringLiteral("-"));
        out << codes.join(' ');
    }
    return out;
}

}  // namespace

class TestLabelSheets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsOfTheQueue_data()
    {
        QTest::addColumn<QStringList>("queued");  // code and count, in the order queued
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("six of one item") << QStringList{kHammer, "6"} << QStringList{"HAMMER HAMMER HAMMER", "HAMMER HAMMER HAMMER"};
        // Four labels need two rows of three; the last row is filled up with two empty positions
        // rather than left short.
        QTest::newRow("four of one item") << QStringList{kHammer, "4"} << QStringList{"HAMMER HAMMER HAMMER", "HAMMER - -"};
        QTest::newRow("A A B") << QStringList{kPaint, "2", kHammer, "1"} << QStringList{"PAINT PAINT HAMMER"};
        QTest::newRow("queued later, listed in code order")
            << QStringList{kBook, "2", kPaint, "1", kHammer, "1"} << QStringList{"PAINT HAMMER BOOK", "BOOK - -"};
        // The rows follow the queued codes as text, where digits come before letters: two 9300...,
        // one 9780..., then the three NAILS.
        QTest::newRow("an item queued by its code among bar codes")
            << QStringList{kHammer, "2", "NAILS", "3", kBook, "1"} << QStringList{"HAMMER HAMMER BOOK", "NAILS NAILS NAILS"};
        // A code that names no item keeps its position on the sheet instead of being dropped, so
        // the labels after it do not move up.
        QTest::newRow("a code of no item") << QStringList{"GONE", "1", kHammer, "1"} << QStringList{"HAMMER ? -"};
        QTest::newRow("empty queue") << QStringList{} << QStringList{};
    }
    void rowsOfTheQueue()
    {
        QFETCH(QStringList, queued);
        QFETCH(QStringList, rows);
        SheetFixture app;
        // The list alternates code and count, so the loop goes in steps of two and an empty list
        // queues nothing.
        for (int i = 0; i + 1 < queued.size(); i += 2)
            app.queue(1, queued.at(i), queued.at(i + 1).toInt());
        // Labels of another company that must not turn up in company 1's rows; for the empty queue
        // they show that the company is what selects.
        app.queue(2, kHammer, 2);
        // Started after the queue is filled, so that the fixture's own inserts are not among the
        // statements examined.
        tvtest::StatementLog log(app.database());
        const labels::SheetRows got = labels::sheetRows(app.database(), 1);
        QVERIFY(got.error.isEmpty());
        QCOMPARE(shownRows(got), rows);
        // The queue is read through its tag, each item looked up once by its tags.
        const QStringList statements = log.take();
        for (const QString &sql : statements) {
            const QString plan = tvtest::queryPlan(app.database(), sql).join(' ');
            QVERIFY2(plan.contains("USING INDEX") || plan.contains("USING COVERING INDEX"), qPrintable(sql + " : " + plan));
        }
        // The bound goes by different codes, not by labels: one read of the queue and at most two
        // look-ups for each of up to three codes, seven in all.
        QVERIFY(statements.size() <= 1 + 2 * 3);
    }

    void sheets_data()
    {
        QTest::addColumn<bool>("symbols");
        QTest::addColumn<QSizeF>("paper");
        QTest::addColumn<int>("rowsPerSheet");
        // Rows are 26.99 mm high: 11 of them take 296.89 mm of the 323 mm paper, and 10 take
        // 269.90 mm of the 297 mm paper.
        QTest::newRow("TMaterialsLabelForm") << true << QSizeF(220, 323) << 11;
        QTest::newRow("TMaterialsLabelNoBCForm") << false << QSizeF(220, 297) << 10;
    }
    void sheets()
    {
        QFETCH(bool, symbols);
        QFETCH(QSizeF, paper);
        QFETCH(int, rowsPerSheet);
        SheetFixture app;
        // Six labels of five items, queued out of order: they fill two rows as PAINT HAMMER BOOK
        // and BOOK NAILS SHORT.
        app.queue(1, kHammer, 1);
        app.queue(1, "NAILS", 1);
        app.queue(1, kPaint, 1);
        app.queue(1, "SHORT", 1);
        app.queue(1, kBook, 2);
        std::unique_ptr<labels::LabelSheet> sheet;
        if (symbols)
            sheet = std::make_unique<TMaterialsLabelForm>();
        else
            sheet = std::make_unique<TMaterialsLabelNoBCForm>();
        QCOMPARE(sheet->design().symbols, symbols);
        sheet->iCoyCode = 1;
        const std::unique_ptr<report::Report> rpt = sheet->build(app.database());
        QCOMPARE(rpt->title(), QStringLiteral("Horizontal Labels"));
        report::Document doc = rpt->render();
        QCOMPARE(doc.pageSize, paper);
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.defaultExport, report::ExportFormat::Pdf);
        QCOMPARE(doc.exports.size(), 4);
        // In code order: 4006..., 9300..., 9780... (twice), then NAILS and SHORT by their codes.
        QStringList texts;
        // The digits under the symbols are set apart from the other texts, so the positions
        // checked below are the same for the sheet with symbols and the one without.
        QStringList digits;
        for (const report::PageText *t : doc.page(1).texts()) {
            if (t->barcodeDigits)
                digits << t->text();
            else
                texts << t->text().simplified();
        }
        // The description wraps in its fixed box: what does not fit is cut.
        QCOMPARE(texts.at(0), QStringLiteral("PAINT"));
        // A label gives three texts in the order code, description, price, so label n, counted
        // from zero, starts at 3 * n. The third label is BOOK at 6 with its price at 8, and its
        // second copy starts at 9.
        QVERIFY(texts.at(1).startsWith(QStringLiteral("Acrylic paint, white,")));
        QCOMPARE(texts.at(2), QStringLiteral("$89.50"));
        QCOMPARE(texts.at(3), QStringLiteral("HAMMER"));
        QCOMPARE(texts.at(6), QStringLiteral("BOOK"));
        QCOMPARE(texts.at(8), QStringLiteral("$1234.50"));
        QCOMPARE(texts.at(9), QStringLiteral("BOOK"));
        QCOMPARE(texts.at(12), QStringLiteral("NAILS"));
        QCOMPARE(texts.at(15), QStringLiteral("SHORT"));
        // Six labels of three texts each; more would mean that an empty position or another
        // company's label had been drawn.
        QCOMPARE(texts.size(), 18);
        // Only the bar codes EAN-13 takes have symbols: none for NAILS and SHORT.
        QCOMPARE(digits.join(QString()).size(), symbols ? 4 * 13 : 0);
        // The texts of every label lie inside its column of the sheet.
        for (const report::PageText *t : doc.page(1).texts())
            for (const QRectF &r : t->lineRects)
                QVERIFY2(r.right() <= paper.width() && r.bottom() <= paper.height(),
                         qPrintable(QStringLiteral("%1 %2 %3").arg(t->text()).arg(r.right()).arg(r.bottom())));

        const QTemporaryDir out;
        if (symbols && !tvtest::program("zbarimg").isEmpty()) {
            // Each position of the first two rows scanned on its own, at the printer's resolution.
            const QImage page = report::renderPage(doc.page(1), 300);
            // Turns millimetres into picture dots: at 300 dots to the inch, one millimetre is
            // about 11.8 dots.
            const double dots = 300 / 25.4;
            const QList<double> lefts{4.2, 76.2, 149.8};
            QStringList found;
            for (int row = 0; row < 2; ++row)
                for (int column = 0; column < 3; ++column) {
                    // Cuts out a single symbol with some white around it. In the first row the
                    // middle cut runs from 80.2 to 114.2 mm across and from 26.5 to 41 mm down,
                    // clear of the next cut, which starts at 153.8 mm. A code found here therefore
                    // belongs to this position.
                    const QRectF mm(7 + lefts.at(column) - 3, 15 + row * 26.99 + 11.5, 34, 14.5);
                    const QString png = out.filePath(QStringLiteral("label%1%2.png").arg(row).arg(column));
                    QVERIFY(page.copy(QRectF(mm.topLeft() * dots, mm.size() * dots).toRect()).save(png));
                    found << scan(png).join(',');
                }
            // The last two positions are NAILS and SHORT, which are labels without a symbol, so
            // nothing may be read there.
            QCOMPARE(found, (QStringList{"EAN-13:" + kPaint, "EAN-13:" + kHammer, "EAN-13:" + kBook, "EAN-13:" + kBook,
                                         "", ""}));
        }
        const QString pdf = out.filePath("sheet.pdf");
        tvtest::PdfPrinter printer(pdf);
        QVERIFY(report::printOn(doc, QString()));
        // Line breaks and runs of spaces become single spaces, so a text that wraps on the label
        // can still be found.
        const QString printed = readers::pdfText(pdf).simplified();
        for (const char *text : {"PAINT", "$89.50", "HAMMER", "$25.00", "Design book", "$1234.50", "NAILS", "$3.20", "Short bar code"})
            QVERIFY2(printed.contains(QLatin1String(text)), qPrintable(printed));

        // A full queue: rows of 26.99 mm, as many to a sheet as the sheet holds.
        app.queue(1, kHammer, 3 * rowsPerSheet);
        // The same sheet object is built again and reads the queue afresh. The six labels from
        // before are still queued, as building and printing do not empty it: 6 + 33 labels make 13
        // rows for sheets of 11, and 6 + 30 make 12 rows for sheets of 10, so both need two pages.
        doc = sheet->build(app.database())->render();
        QCOMPARE(doc.pageCount(), 2);
        int codesOnFirst = 0;
        // Size 11 marks the item code, which a label shows once, so counting these texts counts
        // the labels.
        for (const report::PageText *t : doc.page(1).texts())
            if (t->font.size == 11.0)
                ++codesOnFirst;
        QCOMPARE(codesOnFirst, 3 * rowsPerSheet);
    }

    // Follows the queue through a preview: it has to last while the window is open and go when the
    // window closes, for the previewed company alone.
    void previewEmptiesTheQueue()
    {
        SheetFixture app;
        app.queue(1, kHammer, 4);
        app.queue(2, kHammer, 3);
        ScreenScript script;
        report::PreviewWindow *preview = labels::openLabelSheet(nullptr, 1, true);
        QVERIFY(preview);
        // The caption may sit on the window or just on its document, so the document's title is
        // taken when the window has none.
        QCOMPARE(preview->windowTitle().isEmpty() ? preview->document().title : preview->windowTitle(), QStringLiteral("Label"));
        QVERIFY(preview->isMaximized());
        QCOMPARE(preview->document().pageCount(), 1);
        QVERIFY(ui::isWindowOpen(QStringLiteral("Label")));
        // A second sheet while the first is previewed is refused; the queue stays meanwhile.
        QVERIFY(!labels::openLabelSheet(nullptr, 1, false));
        QCOMPARE(script.texts(), QStringList{"The preview is already active.  Reselect it."});
        QCOMPARE(script.messages().first().beeps, 2);
        QCOMPARE(app.count("BARCODES", "COYCODE = 1"), 4);
        // Closed without printing: the company's queue is gone, the other company's stays.
        preview->close();
        // Lets work that the close has put off run before the queue is counted.
        QCoreApplication::processEvents();
        QCOMPARE(app.count("BARCODES", "COYCODE = 1"), 0);
        QCOMPARE(app.count("BARCODES", "COYCODE = 2"), 3);
        // An empty queue previews an empty sheet report.
        preview = labels::openLabelSheet(nullptr, 1, false);
        QVERIFY(preview);
        // With no labels the report has no page at all, not a blank one, and the preview window
        // still opens.
        QCOMPARE(preview->document().pageCount(), 0);
        preview->close();
        QCoreApplication::processEvents();
    }

    void batchDialog()
    {
        // Declared before the form, so it is destroyed after it and the database is there for as
        // long as the form is.
        SheetFixture app;
        ScreenScript script;
        const QTemporaryDir out;
        const QString pdf = out.filePath("batches.pdf");
        tvtest::PdfPrinter printer(pdf);
        TBatchPrintForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Select batches to print"));
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!form.keepsPlacement());
        QCOMPARE(form.palette().color(QPalette::Window), ui::colours::wheat());
        QCOMPARE(form.DateTimePicker1->date(), QDate::currentDate());
        QCOMPARE(form.DateTimePicker2->date(), QDate::currentDate().addDays(30));
        QCOMPARE(form.DateTimePicker1->mask(), ui::longDateMask());
        QCOMPARE(form.Button1->text(), QStringLiteral("Exit"));
        QCOMPARE(form.Button2->text(), QStringLiteral("Preview"));
        QCOMPARE(form.Button3->text(), QStringLiteral("Print"));

        // Moves the start date away from its default, so that the reset after the preview can be
        // seen.
        form.DateTimePicker1->setDate(QDate::currentDate().addDays(-60));
        form.Button2->click();
        report::PreviewWindow *preview = report::findPreview(TBatchPrintForm::previewCaption());
        QVERIFY(preview);
        // Four attempts while the preview is open: Preview, Print, Exit and Escape. The first two
        // are told to reselect the preview, the last two to close it, and the form stays open
        // throughout.
        form.Button2->click();
        form.Button3->click();
        form.Button1->click();
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        QCOMPARE(script.texts(), (QStringList{"The preview is already active.  Reselect it.",
                                              "The preview is already active.  Reselect it.",
                                              "The preview is still active.  Close it.",
                                              "The preview is still active.  Close it."}));
        QCOMPARE(script.messages().first().beeps, 2);
        // The refused Print must have sent nothing to the printer, so the file is still missing;
        // it appears after the second Print below.
        QVERIFY(!QFile::exists(pdf));
        // Closing the preview sets the range afresh.
        preview->close();
        QCoreApplication::processEvents();
        QCOMPARE(form.DateTimePicker1->date(), QDate::currentDate());
        QCOMPARE(form.DateTimePicker2->date(), QDate::currentDate().addDays(30));
        form.Button3->click();
        QVERIFY(QFile::exists(pdf));
        QVERIFY(!report::previewIsOpen(TBatchPrintForm::previewCaption()));
        form.Button1->click();
        QVERIFY(form.isHidden());
    }

    void openers()
    {
        SheetFixture app;
        ScreenScript script;
        script.setPrinters({"QL-570"}, QStringLiteral("QL-570"));
        QStringList opened;
        // The handlers are set before the dialogs are opened, because they run inside the opening
        // calls: the list they fill is compared straight after those calls, and closing the dialog
        // is what lets a call return.
        script.onDialog<TPrintQuantityLabelsForm>([&](TPrintQuantityLabelsForm &f) {
            // The box is expected to show HAMMER, the item stored first, although BOOK comes first
            // by code and PAINT by bar code.
            opened << f.windowTitle() << QString::number(f.iCoyCode) << f.edMatCode->text();
            f.BitBtn1->click();
        });
        script.onDialog<TPrintWeightLabelsForm>([&](TPrintWeightLabelsForm &f) {
            opened << f.windowTitle() << QString::number(f.iCoyCode);
            f.BitBtn1->click();
        });
        script.onDialog<TBatchPrintForm>([&](TBatchPrintForm &f) {
            opened << f.windowTitle() << QString::number(f.iCoyCode);
            f.Button1->click();
        });
        labels::openQuantityLabels(nullptr, 1);
        // Opened on another company than the other two dialogs, so a fixed company number in an
        // opener would show.
        labels::openWeightLabels(nullptr, 2);
        labels::openBatchReport(nullptr, 1);
        QCOMPARE(opened, (QStringList{"Set up contents of quantity labels - select printer to use and label type.", "1",
                                      "HAMMER", "Set up contents of weight labels - select printer to use and label type.",
                                      "2", "Select batches to print", "1"}));
    }
};

TV_TEST_CLASS(TestLabelSheets)

#include "tst_labelsheets.moc"
