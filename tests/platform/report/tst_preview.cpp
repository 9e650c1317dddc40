// The preview window on the offscreen platform: one preview per title, the minimise buttons
// taken away before a report prepares its pages, page navigation and zoom, and printing and
// saving through the injected printer and file choosers.

#include "DataFolder.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Form.h"
#include "platform/ui/WindowOwner.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace report;

namespace {

// A three-page report of numbered lines; `renders` counts its preparations.
void sampleReport(Report &rpt, const QString &title, int *renders)
{
    rpt.setTitle(title);
    rpt.page() = PageSetup::a4Portrait().withMargins(10);
    rpt.setExports({ExportFormat::Pdf, ExportFormat::Csv, ExportFormat::Xlsx});
    auto rows = std::make_shared<ListData>(QStringList{"N"});
    for (int i = 1; i <= 150; ++i)
        rows->add({i});
    rpt.setData(rows);
    rpt.onBeforePrint([renders] { ++*renders; });
    rpt.titleBand(10).text("Sample report").at(0, 0).bold();
    rpt.detail(5).computed([](const Context &c) { return QStringLiteral("Line %1").arg(c.value("N").toInt()); }).at(0, 0);
}

template <class T>
T *child(QWidget *w, const char *name)
{
    T *found = w->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

}  // namespace

class TestPreview : public QObject {
    Q_OBJECT

    tvtest::DataFolder *m_folder = nullptr;
    QStringList m_errors;

private Q_SLOTS:
    void init()
    {
        m_folder = new tvtest::DataFolder;
        m_errors.clear();
        PreviewServices s;
        s.showError = [this](QWidget *, const QString &text) { m_errors << text; };
        setPreviewServices(s);
    }

    void cleanup()
    {
        for (PreviewWindow *w : openPreviews())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setPreviewServices({});
        delete m_folder;
        m_folder = nullptr;
    }

    void onePreviewPerTitle()
    {
        int renders = 0;
        Report debtors;
        sampleReport(debtors, "Debtors", &renders);

        const PreviewOutcome first = preview(debtors);
        QVERIFY(!first.alreadyOpen && first.window);
        QCOMPARE(first.window->windowTitle(), QStringLiteral("Debtors"));
        QVERIFY(first.window->isVisible());
        QVERIFY(previewIsOpen("Debtors"));
        QCOMPARE(renders, 1);

        // The same title again: refused before anything is laid out, so the caller shows its
        // message and no hook runs.
        const PreviewOutcome second = preview(debtors);
        QVERIFY(second.alreadyOpen);
        QVERIFY(!second.window);
        QCOMPARE(renders, 1);
        QVERIFY(!openPreview(debtors.render()));
        QCOMPARE(openPreviews().size(), 1);

        // Another title opens beside it.
        int otherRenders = 0;
        Report statement;
        sampleReport(statement, "Statement", &otherRenders);
        QVERIFY(preview(statement).window);
        QCOMPARE(openPreviews().size(), 2);

        // Once closed, the title can be previewed again.
        QSignalSpy closed(first.window, &PreviewWindow::closed);
        first.window->close();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!previewIsOpen("Debtors"));
        QVERIFY(preview(debtors).window);
    }

    void openPreviewsLoseTheirMinimiseButton()
    {
        int renders = 0;
        Report a, b;
        sampleReport(a, "Trial balance", &renders);
        sampleReport(b, "Cheque report", &renders);
        PreviewWindow *first = preview(a).window;
        QVERIFY(first->hasMinimiseButton());

        PreviewWindow *second = preview(b).window;
        QVERIFY(!first->hasMinimiseButton());
        QVERIFY(first->isVisible());
        QVERIFY(first->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(second->hasMinimiseButton());

        // Any report preparing its pages, for a print or a file, does the same.
        Report c;
        sampleReport(c, "Label", &renders);
        c.render();
        QVERIFY(!second->hasMinimiseButton());
        QVERIFY(second->isVisible());
    }

    void pagesAndZoom()
    {
        int renders = 0;
        Report rpt;
        sampleReport(rpt, "Debtors", &renders);
        PreviewWindow *w = preview(rpt, nullptr, {false, Zoom::Actual}).window;
        QVERIFY(w);
        QCOMPARE(w->document().pageCount(), 3);
        auto *label = child<QLabel>(w, "PageLabel");
        QCOMPARE(label->text(), QStringLiteral("Page 1 of 3"));
        QVERIFY(!child<QToolButton>(w, "PriorButton")->isEnabled());

        child<QToolButton>(w, "NextButton")->click();
        QCOMPARE(w->currentPage(), 2);
        child<QToolButton>(w, "LastButton")->click();
        QCOMPARE(label->text(), QStringLiteral("Page 3 of 3"));
        QVERIFY(!child<QToolButton>(w, "NextButton")->isEnabled());
        QTest::keyClick(w, Qt::Key_Home);
        QCOMPARE(w->currentPage(), 1);

        // At real size an A4 page is 210 mm across the screen.
        const QPixmap shown = child<QLabel>(w, "PageView")->pixmap();
        QVERIFY(std::abs(shown.width() - 210 / 25.4 * w->logicalDpiX()) <= 2);
        w->setZoomFactor(2);
        QVERIFY(std::abs(child<QLabel>(w, "PageView")->pixmap().width() - 2 * 210 / 25.4 * w->logicalDpiX()) <= 2);
        w->resize(600, 500);
        w->setZoom(Zoom::WholePage);
        QVERIFY(child<QLabel>(w, "PageView")->pixmap().height() <= child<QWidget>(w, "PageArea")->height());
    }

    void printsThroughTheChosenPrinter()
    {
        const QString pdf = m_folder->path("printed.pdf");
        PreviewServices s = previewServices();
        int asked = 0;
        s.choosePrinter = [&](QPrinter &printer, QWidget *parent) {
            ++asked;
            if (!parent || parent->windowTitle() != "Debtors")
                return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        setPreviewServices(s);

        int renders = 0;
        Report rpt;
        sampleReport(rpt, "Debtors", &renders);
        PreviewWindow *w = preview(rpt).window;
        child<QToolButton>(w, "PrintButton")->click();
        QCOMPARE(asked, 1);
        QCOMPARE(renders, 1);  // printing from the preview prints the pages it shows
        QVERIFY(QFile::exists(pdf));
        if (readers::have("pdftotext")) {
            const QString text = QString::fromUtf8(readers::run("pdftotext", {pdf, "-"}));
            QVERIFY(text.contains("Sample report"));
            QVERIFY(text.contains("Line 150"));
        }

        // A cancelled choice prints nothing.
        QFile::remove(pdf);
        s.choosePrinter = [](QPrinter &, QWidget *) { return false; };
        setPreviewServices(s);
        QVERIFY(!w->printReport());
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(m_errors.isEmpty());
    }

    void printsStraightWithNoDialog()
    {
        tvtest::ScreenScript script;
        QString pdf = m_folder->path("straight.pdf");
        PreviewServices s = previewServices();
        s.choosePrinter = [&](QPrinter &printer, QWidget *) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return !pdf.isEmpty();
        };
        setPreviewServices(s);
        int renders = 0;
        Report rpt;
        sampleReport(rpt, "Debtors", &renders);
        const Document doc = rpt.render();
        QWidget parent;

        QVERIFY(printStraight(doc, &parent));
        QVERIFY(QFile::exists(pdf));
        QVERIFY(script.texts().isEmpty());
        // A printer that cannot print says why, through the message service.
        pdf = m_folder->path("no/such/folder/straight.pdf");
        QVERIFY(!printStraight(doc, &parent));
        QCOMPARE(script.texts().size(), 1);
        // A cancelled choice prints nothing and says nothing more.
        pdf.clear();
        QVERIFY(!printStraight(doc, &parent));
        QCOMPARE(script.texts().size(), 1);
    }

    void savesInTheFormatsTheReportOffers()
    {
        QString proposed;
        QString target = m_folder->path("sample.pdf");
        PreviewServices s = previewServices();
        s.chooseSaveFile = [&](QWidget *, const QString &suggested, ExportFormat) {
            proposed = suggested;
            return target;
        };
        setPreviewServices(s);

        int renders = 0;
        Report rpt;
        sampleReport(rpt, "Debtors", &renders);
        PreviewWindow *w = preview(rpt).window;
        auto *formats = child<QComboBox>(w, "FormatBox");
        QCOMPARE(formats->count(), 3);
        QCOMPARE(formats->currentText(), exportFormatName(ExportFormat::Pdf));

        // The title and today's date, in the user's documents folder at first; then where the
        // last of its kind was saved.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        child<QToolButton>(w, "SaveButton")->click();
        QCOMPARE(proposed, QDir(documents.isEmpty() ? QDir::homePath() : documents)
                               .filePath(QStringLiteral("Debtors ") + today + QStringLiteral(".pdf")));
        QVERIFY(QFile::exists(target));
        child<QToolButton>(w, "SaveButton")->click();
        QCOMPARE(proposed, m_folder->path(QStringLiteral("Debtors ") + today + QStringLiteral(".pdf")));
        if (readers::have("pdftotext")) {
            const QString text = QString::fromUtf8(readers::run("pdftotext", {target, "-"}));
            QVERIFY(text.contains("Sample report"));
        }

        // Another offered format; one the report does not offer is refused.
        target = m_folder->path("sample");  // no suffix: the format's is added
        formats->setCurrentIndex(formats->findText(exportFormatName(ExportFormat::Csv)));
        child<QToolButton>(w, "SaveButton")->click();
        QVERIFY(QFile::exists(m_folder->path("sample.csv")));
        QVERIFY(!w->saveAs(ExportFormat::Html));

        // A file that cannot be written is reported through the message service.
        target = m_folder->path("missing folder/sample.pdf");
        QVERIFY(!w->saveAs(ExportFormat::Pdf));
        QCOMPARE(m_errors.size(), 1);
        QVERIFY(m_errors.first().contains("missing folder"));
    }

    // A preview saving a file owns the chooser and stays in front of the screen that opened it
    // when the chooser closes (the desktop gives the focus back to that screen).
    void thePreviewStaysInFrontAfterSaving()
    {
        setPreviewServices({});
        tvtest::ScreenScript script;
        ui::Form opener;
        opener.setWindowTitle(QStringLiteral("GST return"));
        tvtest::showForm(opener);
        int renders = 0;
        Report rpt;
        sampleReport(rpt, "Debtors", &renders);
        PreviewWindow *w = preview(rpt, &opener).window;
        QVERIFY(w);
        w->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(w));
        QCOMPARE(ui::dialogOwner(), static_cast<QWidget *>(w));
        opener.activateWindow();  // as the desktop does when the chooser closes
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&opener));
        QCOMPARE(ui::dialogOwner(), static_cast<QWidget *>(&opener));
        script.chooseFile(m_folder->path("kept"));
        QVERIFY(w->saveAs(ExportFormat::Pdf));
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(w));
        w->close();
    }

    void usesTheFrameworksChoosersAndMessages()
    {
        setPreviewServices({});
        tvtest::ScreenScript script;
        int renders = 0;
        Report rpt;
        sampleReport(rpt, "Debtors", &renders);
        PreviewWindow *w = preview(rpt).window;

        script.chooseFile(m_folder->path("chosen"));
        child<QToolButton>(w, "SaveButton")->click();
        QVERIFY(QFile::exists(m_folder->path("chosen.pdf")));
        QCOMPARE(script.fileRequests().size(), 1);
        const ui::FileRequest asked = script.fileRequests().first();
        QCOMPARE(asked.mode, ui::FileRequest::Mode::Save);
        QCOMPARE(asked.fileName, QStringLiteral("Debtors ") + QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(".pdf"));
        QVERIFY(!asked.folder.isEmpty());
        QCOMPARE(asked.filter, QStringLiteral("PDF file (*.pdf)|*.pdf"));
        QCOMPARE(asked.defaultExtension, QStringLiteral("pdf"));

        // A cancelled printer choice prints nothing and says nothing; a printer that cannot
        // print is reported in an error box.
        script.cancelChooser();
        QVERIFY(!w->printReport());
        QVERIFY(script.texts().isEmpty());
        script.choosePrinter("No such printer");
        QVERIFY(!w->printReport());
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages().first().kind, ui::MsgKind::Error);
        QVERIFY(script.lastText().contains("No such printer"));
    }

    void closingActivatesTheOpener()
    {
        setPreviewServices({});
        tvtest::ScreenScript script;
        struct Opener : ui::Form {
            int activations = 0;
            void formActivate(bool) override { ++activations; }
        } opener;
        tvtest::showForm(opener);
        const int before = opener.activations;

        int renders = 0;
        Report rpt;
        sampleReport(rpt, "Trial balance", &renders);
        PreviewWindow *w = preview(rpt, &opener).window;
        QVERIFY(ui::isWindowOpen("Trial balance"));
        w->close();
        QCOMPARE(opener.activations, before + 1);
        QVERIFY(!ui::isWindowOpen("Trial balance"));
    }
};

TV_TEST_CLASS(TestPreview)
#include "tst_preview.moc"
