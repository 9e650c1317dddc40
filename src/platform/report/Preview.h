#pragma once

// The preview window of a rendered report: page navigation, zoom, print and save buttons, the
// report's title as its caption. One preview per title: a title that is already previewed is
// refused, so that the window asking can show its own message ("The preview is already active.
// Reselect it.") and can refuse to close while its preview is open ("The preview is still
// active.  Close it."):
//
//   if (report::previewIsOpen(QStringLiteral("Debtors"))) { ...show the message...; return; }
//   report::PreviewOutcome shown = report::preview(agedDebtors, this);
//   connect(shown.window, &report::PreviewWindow::closed, this, [this] { emptyWorkTable(); });
//
// The printer and the file to save to are chosen through the screen framework's chooser
// service, failures shown through its message service, and the screen that opened the preview
// becomes active again when it closes. PreviewServices can stand in for the choosers (a test
// that prints to a PDF printer).

#include "Document.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolButton;

namespace report {

class Report;

// Each one left unset is the framework's (ui::choosePrinter, ui::saveFile, ui::error).
struct PreviewServices {
    // Sets up the printer (which one, copies); false when the user cancelled.
    std::function<bool(QPrinter &printer, QWidget *parent)> choosePrinter;
    // The file to save to, proposing `suggestedName` (a path: the document's own name in the
    // folder its kind was last saved in); empty when the user cancelled.
    std::function<QString(QWidget *parent, const QString &suggestedName, ExportFormat format)> chooseSaveFile;
    // Tells the user that printing or saving failed.
    std::function<void(QWidget *parent, const QString &text)> showError;
    // Sets up the printer of a straight print to a named printer (printOn), told the name asked
    // for; unset, choosePrinter stands in when it is set.
    std::function<bool(QPrinter &printer, const QString &printerName, QWidget *parent)> namedPrinter;
};
void setPreviewServices(const PreviewServices &services);
const PreviewServices &previewServices();

enum class Zoom { WholePage, PageWidth, Actual };

struct PreviewOptions {
    bool maximised = true;
    Zoom zoom = Zoom::WholePage;
};

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    PreviewWindow(Document doc, const PreviewOptions &options = {}, QWidget *parent = nullptr);
    ~PreviewWindow() override;

    const Document &document() const { return m_doc; }
    int currentPage() const { return m_page; }  // 1-based; 0 when the report has no page
    void showPage(int number);
    void setZoom(Zoom zoom);
    void setZoomFactor(double factor);  // 1 = the page's real size on the screen
    double zoomFactor() const { return m_factor; }

    // Print through the printer chooser; save in a format the report offers through the file
    // chooser. False when cancelled or failed (the failure is shown).
    bool printReport();
    bool saveAs(ExportFormat format);

    // Raises the preview over the screen that opened it (after a chooser closed).
    void comeToFront();

    bool hasMinimiseButton() const;
    void removeMinimiseButton();

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void refresh();
    double fitFactor(Zoom zoom) const;

    Document m_doc;
    int m_page = 0;
    Zoom m_zoom = Zoom::WholePage;
    bool m_fitting = true;
    double m_factor = 1;
    bool m_closed = false;

    QToolButton *FirstButton = nullptr;
    QToolButton *PriorButton = nullptr;
    QToolButton *NextButton = nullptr;
    QToolButton *LastButton = nullptr;
    QLabel *PageLabel = nullptr;
    QComboBox *ZoomBox = nullptr;
    QToolButton *PrintButton = nullptr;
    QComboBox *FormatBox = nullptr;
    QToolButton *SaveButton = nullptr;
    QToolButton *CloseButton = nullptr;
    QScrollArea *PageArea = nullptr;
    QLabel *PageView = nullptr;
};

// The previews open now, and whether one of them has this caption.
QList<PreviewWindow *> openPreviews();
bool previewIsOpen(const QString &title);
PreviewWindow *findPreview(const QString &title);

// Before a report prints or previews, no open preview may be minimised behind the window that
// asked for it: every open preview loses its minimise button (Report::render does this).
void removeMinimiseButtons();

// Shows a preview of a rendered report; nullptr when a preview of its title is open already.
PreviewWindow *openPreview(Document doc, QWidget *parent = nullptr, const PreviewOptions &options = {});

struct PreviewOutcome {
    bool alreadyOpen = false;
    PreviewWindow *window = nullptr;
};
// Prints straight on the printer named, without asking (the label windows print on the printer
// they show; empty: the default printer). False after telling the user of a failure.
bool printOn(const Document &doc, const QString &printerName, QWidget *parent = nullptr);

// Renders and previews a report, unless a preview of its title is open: then nothing is
// rendered and the caller is told, to show its message.
PreviewOutcome preview(const Report &report, QWidget *parent = nullptr, const PreviewOptions &options = {});

}  // namespace report
