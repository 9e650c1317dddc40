/*
 * Shows a rendered document one page at a time in its own window, where it can be zoomed, printed
 * or saved. A change of page or zoom ends in refresh(), which draws the page anew and sets the
 * buttons to match. The open windows stand in one shared list, which the free functions search by
 * title so that openPreview() does not open a second window for the same title. Choosers and error
 * messages go through one shared set of services, and the window falls back on the framework's
 * dialogs where a service is not set. Printing and saving keep the same order: choose, come back
 * to the front, write, then tell the user of a failure.
 */
#include "Preview.h"

#include "Export.h"
#include "Report.h"
#include "Units.h"

#include "platform/ini/IniFile.h"
#include "platform/ini/Paths.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QStandardPaths>
#include <QFileInfo>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace report {

namespace {

// Made on first use, so it does not depend on the order in which static objects are built. An
// empty entry means the fallback is used.
PreviewServices &services()
{
    static PreviewServices s;
    return s;
}

// The list does not own the windows: each adds itself in its constructor and takes itself out when
// closed or destroyed.
QList<PreviewWindow *> &registry()
{
    static QList<PreviewWindow *> windows;
    return windows;
}

// Qt::CustomizeWindowHint switches off the default title bar hints, so the buttons are just those
// named here and one can be taken away later.
constexpr Qt::WindowFlags kPreviewFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                          | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                                          | Qt::WindowCloseButtonHint;

struct ZoomChoice {
    const char *text;
    Zoom zoom;
    double factor;  // for Zoom::Actual
};
// The order counts: buildControls() preselects entries 0, 1 and 4 by position, and a choice in
// ZoomBox is looked up here by its index.
constexpr ZoomChoice kZoomChoices[] = {
    {"Whole page", Zoom::WholePage, 0}, {"Page width", Zoom::PageWidth, 0}, {"50%", Zoom::Actual, 0.5},
    {"75%", Zoom::Actual, 0.75},        {"100%", Zoom::Actual, 1.0},        {"150%", Zoom::Actual, 1.5},
    {"200%", Zoom::Actual, 2.0},
};

QToolButton *toolButton(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// "Bill 4/7: May" becomes "Bill 4_7_ May". Trimming comes last, and a name with nothing left
// becomes "Report".
QString safeFileName(QString name)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : name)
        if (forbidden.contains(c))
            c = QLatin1Char('_');
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("Report") : name;
}

void tellUser(QWidget *parent, const QString &text)
{
    if (services().showError)
        services().showError(parent, text);
    else
        ui::error(text);
}

// The framework's printer chooser: the printer it names prints the report.
std::optional<QString> frameworkPrinter(QPrinter &printer, const QString &title, const QString &proposed)
{
    ui::PrinterRequest request;
    request.title = title;
    // Without a proposed name the chooser starts from the printer the QPrinter already has.
    request.printer = proposed.isEmpty() ? printer.printerName() : proposed;
    const std::optional<QString> chosen = ui::choosePrinter(request);
    if (chosen)
        printer.setPrinterName(*chosen);
    // The name is returned as well as set, because the printer may not keep it and printReport()
    // still needs it for its message. Empty when the user cancels.
    return chosen;
}

// The framework's file chooser, saving in one format; `suggested` is the path proposed.
QString frameworkSaveFile(const QString &suggested, ExportFormat format)
{
    const QString suffix = exportFormatSuffix(format);
    const QFileInfo proposed(suggested);
    ui::FileRequest request;
    request.mode = ui::FileRequest::Mode::Save;
    request.title = QStringLiteral("Save the report as");
    // Both places marked %2 take the suffix: for "pdf" the filter ends in "(*.pdf)|*.pdf".
    request.filter = QStringLiteral("%1 (*.%2)|*.%2").arg(exportFormatName(format), suffix);
    request.folder = proposed.absolutePath();
    request.fileName = proposed.fileName();
    request.defaultExtension = suffix;
    // Cancelling gives an empty string, which saveAs() takes as no file chosen.
    return ui::saveFile(request).value_or(QString());
}

// Where a saved copy of a kind of document goes: the folder the last one of the kind was saved
// in (KDWCash.ini, [SaveFolders]), else the user's documents folder.
const QString kSaveFolders = QStringLiteral("SaveFolders");

// Used both to read and to write the remembered folder, so the two agree on the key.
QString saveKindOf(const Document &doc) { return safeFileName(doc.saveKind.isEmpty() ? doc.title : doc.saveKind); }

QString saveFolder(const Document &doc)
{
    const QString kept = ini::IniFile(paths::kdwCashIni()).readString(kSaveFolders, saveKindOf(doc));
    // A folder that has since been deleted or cannot be reached is passed over, not proposed.
    if (!kept.isEmpty() && QFileInfo(kept).isDir())
        return kept;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

}  // namespace

// Replaces the whole set at once: a service left empty in s goes back to its fallback.
void setPreviewServices(const PreviewServices &s) { services() = s; }
const PreviewServices &previewServices() { return services(); }

PreviewWindow::PreviewWindow(Document doc, const PreviewOptions &options, QWidget *parent)
    : QWidget(parent, kPreviewFlags), m_doc(std::move(doc)), m_zoom(options.zoom)
{
    setObjectName(QStringLiteral("PreviewWindow"));
    // Qt deletes the window after it closes, so a pointer kept by a caller is valid only until
    // then.
    setAttribute(Qt::WA_DeleteOnClose);
    // Read from m_doc because doc has been moved from by now.
    setWindowTitle(m_doc.title);
    registry().append(this);
    buildControls();
    // Pages count from 1, and 0 stands for a document without pages. The controls must exist
    // before refresh() below, which sets their state.
    m_page = m_doc.pageCount() > 0 ? 1 : 0;
    m_fitting = m_zoom != Zoom::Actual;
    refresh();
}

// Catches a window destroyed without being closed, for instance along with its parent; after a
// normal close there is nothing left to remove.
PreviewWindow::~PreviewWindow() { registry().removeAll(this); }

void PreviewWindow::buildControls()
{
    FirstButton = toolButton(this, "FirstButton", QStringLiteral("|<"), QStringLiteral("First page"));
    PriorButton = toolButton(this, "PriorButton", QStringLiteral("<"), QStringLiteral("Previous page"));
    NextButton = toolButton(this, "NextButton", QStringLiteral(">"), QStringLiteral("Next page"));
    LastButton = toolButton(this, "LastButton", QStringLiteral(">|"), QStringLiteral("Last page"));
    PageLabel = new QLabel(this);
    PageLabel->setObjectName(QStringLiteral("PageLabel"));

    ZoomBox = new QComboBox(this);
    ZoomBox->setObjectName(QStringLiteral("ZoomBox"));
    for (const ZoomChoice &z : kZoomChoices)
        ZoomBox->addItem(QString::fromLatin1(z.text));
    ZoomBox->setCurrentIndex(m_zoom == Zoom::WholePage ? 0 : m_zoom == Zoom::PageWidth ? 1 : 4);

    PrintButton = toolButton(this, "PrintButton", QStringLiteral("Print"), QStringLiteral("Print the report"));
    FormatBox = new QComboBox(this);
    FormatBox->setObjectName(QStringLiteral("FormatBox"));
    // The format itself is stored with each entry, so Save does not depend on the order of the
    // list.
    for (ExportFormat f : m_doc.exports)
        FormatBox->addItem(exportFormatName(f), int(f));
    // findData() gives -1 when the default is not among the formats, and the first one is taken.
    // With no formats at all the box stays without a selection, which the Save handler checks.
    FormatBox->setCurrentIndex(std::max(0, FormatBox->findData(int(m_doc.defaultExport))));
    SaveButton = toolButton(this, "SaveButton", QStringLiteral("Save"), QStringLiteral("Save the report to a file"));
    CloseButton = toolButton(this, "CloseButton", QStringLiteral("Close"), QStringLiteral("Close the preview"));

    // Made without a parent because setWidget() below hands it to the scroll area, which then owns
    // it.
    PageView = new QLabel;
    PageView->setObjectName(QStringLiteral("PageView"));
    PageView->setAlignment(Qt::AlignCenter);
    PageArea = new QScrollArea(this);
    PageArea->setObjectName(QStringLiteral("PageArea"));
    PageArea->setAlignment(Qt::AlignCenter);
    PageArea->setBackgroundRole(QPalette::Dark);
    PageArea->setWidget(PageView);
    // The label grows to fill the view, which centres a small page; a page larger than the view
    // gets scroll bars.
    PageArea->setWidgetResizable(true);

    auto *bar = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{FirstButton, PriorButton, PageLabel, NextButton, LastButton,
                                                       ZoomBox, PrintButton, FormatBox, SaveButton})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(CloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(bar);
    layout->addWidget(PageArea, 1);

    connect(FirstButton, &QToolButton::clicked, this, [this] { showPage(1); });
    connect(PriorButton, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(NextButton, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(LastButton, &QToolButton::clicked, this, [this] { showPage(m_doc.pageCount()); });
    // activated comes only from the user's choice, so setting the index from code does not change
    // the zoom.
    connect(ZoomBox, &QComboBox::activated, this, [this](int index) {
        const ZoomChoice &z = kZoomChoices[std::clamp(index, 0, int(std::size(kZoomChoices)) - 1)];
        if (z.zoom == Zoom::Actual)
            setZoomFactor(z.factor);
        else
            setZoom(z.zoom);
    });
    connect(PrintButton, &QToolButton::clicked, this, [this] { printReport(); });
    connect(SaveButton, &QToolButton::clicked, this, [this] {
        if (FormatBox->currentIndex() >= 0)
            saveAs(ExportFormat(FormatBox->currentData().toInt()));
    });
    connect(CloseButton, &QToolButton::clicked, this, &QWidget::close);
}

void PreviewWindow::showPage(int number)
{
    // Must come before the clamp, whose upper limit may not be below its lower one, as it would be
    // with no pages.
    if (m_doc.pageCount() == 0)
        return;
    // The buttons and keys just add or subtract 1 and rely on this: in a document of 3 pages, 4
    // becomes 3 and 0 becomes 1.
    m_page = std::clamp(number, 1, m_doc.pageCount());
    refresh();
}

void PreviewWindow::setZoom(Zoom zoom)
{
    m_zoom = zoom;
    m_fitting = zoom != Zoom::Actual;
    // Zoom::Actual alone means 100%; other fixed sizes come through setZoomFactor().
    if (!m_fitting)
        m_factor = 1;
    refresh();
}

void PreviewWindow::setZoomFactor(double factor)
{
    m_zoom = Zoom::Actual;
    m_fitting = false;
    // Bounds the size of the image drawn: a factor of 20 becomes 8, and 0 becomes 0.1.
    m_factor = std::clamp(factor, 0.1, 8.0);
    refresh();
}

double PreviewWindow::fitFactor(Zoom zoom) const
{
    // The current page's own size counts, since pages may differ; without pages the document's
    // size stands in.
    const QSizeF mm = m_page > 0 ? m_doc.page(m_page).size() : m_doc.pageSize;
    const double screenDpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const QSizeF atActual = mm / kMmPerInch * screenDpi;
    const QSize room = PageArea->viewport()->size() - QSize(8, 8);
    // Avoids dividing by zero for a page without size or a view not yet laid out.
    if (atActual.isEmpty() || room.isEmpty())
        return 1;
    // A4 at 96 dpi is about 794 by 1123 pixels. With room for 1000 by 700, the width gives 1.26
    // and the height 0.62; Zoom::WholePage takes the smaller.
    const double byWidth = room.width() / atActual.width();
    if (zoom == Zoom::PageWidth)
        return byWidth;
    return std::min(byWidth, room.height() / atActual.height());
}

void PreviewWindow::refresh()
{
    const int pages = m_doc.pageCount();
    PageLabel->setText(pages > 0 ? QStringLiteral("Page %1 of %2").arg(m_page).arg(pages) : QStringLiteral("No pages"));
    FirstButton->setEnabled(m_page > 1);
    PriorButton->setEnabled(m_page > 1);
    NextButton->setEnabled(m_page < pages);
    LastButton->setEnabled(m_page < pages);
    PrintButton->setEnabled(pages > 0);
    SaveButton->setEnabled(FormatBox->count() > 0);

    // Worked out again each time, because the window or the page shown may have another size than
    // before.
    if (m_fitting)
        m_factor = fitFactor(m_zoom);
    if (m_page == 0) {
        PageView->clear();
        return;
    }
    const double screenDpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    // The page is drawn afresh at the zoomed resolution, not stretched, so text stays sharp: 200%
    // on a 96 dpi screen is drawn at 192 dpi. The lower limit of 10 dpi keeps a very small window
    // from asking for next to nothing.
    const QImage image = renderPage(m_doc.page(m_page), std::max(10.0, screenDpi * m_factor));
    PageView->setPixmap(QPixmap::fromImage(image));
}

bool PreviewWindow::printReport()
{
    if (m_doc.pageCount() == 0)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    std::optional<QString> chosen;
    // chosen is filled only on the framework's path; after a chooser from the services it stays
    // empty, and the error text below is left alone.
    const bool picked = services().choosePrinter ? services().choosePrinter(printer, this)
                                                 : bool(chosen = frameworkPrinter(printer, m_doc.title, m_doc.printerName));
    // Done before looking at the answer, because a cancelled chooser moves the focus too.
    comeToFront();
    if (!picked)
        return false;
    QString error;
    if (!printDocument(m_doc, printer, &error)) {
        // A printer that is not installed (any more) leaves the printer without a name.
        if (chosen && printer.printerName().isEmpty())
            error = QStringLiteral("The printer %1 could not start printing.").arg(*chosen);
        tellUser(this, error);
        return false;
    }
    return true;
}

// Prints without a preview. A namedPrinter service has the first say, then a choosePrinter
// service; with neither, the name is used directly, and an empty name leaves Qt's default printer.
bool printOn(const Document &doc, const QString &printerName, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    if (services().namedPrinter) {
        if (!services().namedPrinter(printer, printerName, parent))
            return false;
    } else if (services().choosePrinter) {
        if (!services().choosePrinter(printer, parent))
            return false;
    } else if (!printerName.isEmpty() && printer.printerName() != printerName) {
        // QPrinter does not take on the name of a printer that is not installed, so a name that
        // differs after setPrinterName() shows the printer is missing.
        tellUser(parent, QStringLiteral("The printer %1 could not start printing.").arg(printerName));
        return false;
    }
    QString error;
    if (!printDocument(doc, printer, &error)) {
        tellUser(parent, error);
        return false;
    }
    return true;
}

bool PreviewWindow::saveAs(ExportFormat format)
{
    // Holds for calls from code too, not just for FormatBox: a format the document does not list
    // is refused without a message.
    if (!m_doc.exports.contains(format))
        return false;
    // The document's own name (an invoice's number; else its title and today's date) in the
    // folder the last document of its kind was saved in.
    const QString name = m_doc.saveName.isEmpty()
                             ? m_doc.title + QLatin1Char(' ') + QDate::currentDate().toString(Qt::ISODate)
                             : m_doc.saveName;
    // Only the name is cleaned, not the folder, whose separators must stay: "12/A" becomes "12_A"
    // inside the folder.
    const QString suggested =
        QDir(saveFolder(m_doc)).filePath(safeFileName(name) + QLatin1Char('.') + exportFormatSuffix(format));
    QString fileName = services().chooseSaveFile ? services().chooseSaveFile(this, suggested, format)
                                                 : frameworkSaveFile(suggested, format);
    comeToFront();
    if (fileName.isEmpty())
        return false;
    // A suffix the user typed is kept; only a bare name gets the format's own.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QLatin1Char('.') + exportFormatSuffix(format);
    QString error;
    if (!exportDocument(m_doc, format, fileName, &error)) {
        tellUser(this, error);
        return false;
    }
    // Remembered only after the export succeeded, so a folder that could not be written to is not
    // proposed next time.
    ini::IniFile(paths::kdwCashIni()).writeString(kSaveFolders, saveKindOf(m_doc), QFileInfo(fileName).absolutePath());
    return true;
}

void PreviewWindow::comeToFront()
{
    // The chooser's closing gives the desktop's focus back to the screen that opened the
    // preview; the preview the user was working in stays in front of it.
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

bool PreviewWindow::hasMinimiseButton() const { return windowFlags().testFlag(Qt::WindowMinimizeButtonHint); }

void PreviewWindow::removeMinimiseButton()
{
    // Leaves early so that a window already without the button is not hidden and shown for
    // nothing.
    if (!hasMinimiseButton())
        return;
    // Changing the flags of a shown window hides it: show it again as it was.
    const bool wasVisible = isVisible();
    const Qt::WindowStates state = windowState();
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
    if (wasVisible) {
        // A maximised window comes back maximised, while a minimised one comes back open.
        setWindowState(state & ~Qt::WindowMinimized);
        show();
    }
}

void PreviewWindow::closeEvent(QCloseEvent *event)
{
    // The base class goes first, since the event's answer is read right after it.
    QWidget::closeEvent(event);
    if (event->isAccepted() && !m_closed) {
        // Makes closed() go out once even if close() is called again before the window is deleted.
        m_closed = true;
        // Taken out here and not left to the destructor, which runs later: whoever handles
        // closed() can open a preview with the same title at once.
        registry().removeAll(this);
        Q_EMIT closed();
        // The screen that asked for the preview becomes active again, as after a dialog.
        ui::raiseActivationOf(parentWidget());
    }
}

void PreviewWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A fixed zoom does not depend on the window's size, so the page is not drawn again.
    if (m_fitting)
        refresh();
}

void PreviewWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(m_page + 1);
        break;
    case Qt::Key_PageUp:
        showPage(m_page - 1);
        break;
    case Qt::Key_Home:
        showPage(1);
        break;
    case Qt::Key_End:
        showPage(m_doc.pageCount());
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Marks the key as handled so that it does not go on to the parent; other keys have left
    // through the default branch.
    event->accept();
}

// Returns a copy, so a caller may close windows while going through it.
QList<PreviewWindow *> openPreviews() { return registry(); }

PreviewWindow *findPreview(const QString &title)
{
    // The title must match exactly, capitals included; the constructor took it from the document.
    for (PreviewWindow *w : registry())
        if (w->windowTitle() == title)
            return w;
    return nullptr;
}

bool previewIsOpen(const QString &title) { return findPreview(title) != nullptr; }

void removeMinimiseButtons()
{
    // Goes through the list itself, which stays unchanged because windows are hidden and shown
    // again here but not closed.
    for (PreviewWindow *w : registry())
        w->removeMinimiseButton();
}

PreviewWindow *openPreview(Document doc, QWidget *parent, const PreviewOptions &options)
{
    // A null result means a window with this title is already open; it is neither raised nor given
    // the new document.
    if (previewIsOpen(doc.title))
        return nullptr;
    auto *window = new PreviewWindow(std::move(doc), options, parent);
    if (options.maximised)
        window->showMaximized();
    else
        window->show();
    return window;
}

PreviewOutcome preview(const Report &report, QWidget *parent, const PreviewOptions &options)
{
    // Asked before render(), so a report already on screen is not worked out a second time. The
    // first value of the result tells the caller that this was the case.
    if (previewIsOpen(report.title()))
        return {true, nullptr};
    return {false, openPreview(report.render(), parent, options)};
}

}  // namespace report
