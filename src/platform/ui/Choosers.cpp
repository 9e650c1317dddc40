/*
 * Lets screens ask for a file, a folder or a printer without knowing whether the desktop's dialogs
 * or a replacement service answers. The free functions complete the request, pass it to the
 * service that chooserService() picks at that moment, and hand the answer back through returned(),
 * which runs once the chooser has closed. The desktop service rewrites the system's filter text
 * for Qt with qtFilters(). The state shared between calls is the pointer behind installed(), and
 * nothing here deletes the service it points to.
 */
#include "Choosers.h"

#include "Form.h"
#include "WindowOwner.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace ui {

namespace {

// Gives each pattern as written, in lower case and in upper case, since a file system may tell
// them apart: "*.Png;*.bmp" becomes "*.Png *.png *.PNG *.bmp *.BMP". "*.*" turns into "*", because
// as a plain wildcard it would miss names without a dot.
QString patternsOf(const QString &systemPatterns)
{
    QStringList out;
    for (QString p : systemPatterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        p = p.trimmed();
        if (p == QLatin1String("*.*") || p == QLatin1String("*")) {
            out << QStringLiteral("*");
            continue;
        }
        for (const QString &variant : {p, p.toLower(), p.toUpper()})
            if (!out.contains(variant))
                out << variant;
    }
    // The branch for "*" adds without looking, so "*.*;*" has left it in the list twice.
    out.removeDuplicates();
    return out.join(QLatin1Char(' '));
}

class DesktopChoosers : public ChooserService {
public:
    std::optional<QString> chooseFile(const FileRequest &r) override
    {
        QFileDialog dialog(dialogOwner(), r.title, r.folder);
        const QStringList filters = qtFilters(r.filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // filterIndex counts from 1 and the list from 0, so 2 picks the second entry; 0 or
            // less falls back to the first.
            dialog.selectNameFilter(filters.value(std::max(0, r.filterIndex - 1)));
        }
        switch (r.mode) {
        case FileRequest::Mode::Open:
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
            break;
        case FileRequest::Mode::Save:
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setDefaultSuffix(r.defaultExtension);
            break;
        case FileRequest::Mode::Folder:
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly);
            break;
        }
        if (!r.fileName.isEmpty())
            dialog.selectFile(r.fileName);
        // Like the message service, the chooser runs the desktop's own modal loop.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    std::optional<QString> choosePrinter(const PrinterRequest &r) override
    {
        QPrinter printer;
        if (!r.printer.isEmpty())
            printer.setPrinterName(r.printer);
        QPrintDialog dialog(&printer, dialogOwner());
        if (!r.title.isEmpty())
            dialog.setWindowTitle(r.title);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // Only the name leaves this method; the QPrinter and whatever else the dialog set on it
        // end here.
        return printer.printerName();
    }
};

// Returns a reference to the pointer so that installChooserService() can assign through it. Null
// means that the desktop service answers.
ChooserService *&installed()
{
    static ChooserService *service = nullptr;
    return service;
}

// The argument is worked out before the call, so the activation is raised after the chooser has
// closed, for a cancelled choice as well as for a made one.
template <typename T>
T returned(T value)
{
    raiseActivationOf(currentForm());
    return value;
}

}  // namespace

ChooserService::~ChooserService() = default;

QStringList ChooserService::printerNames() { return QPrinterInfo::availablePrinterNames(); }

QString ChooserService::defaultPrinterName() { return QPrinterInfo::defaultPrinterName(); }

QStringList printerNames() { return chooserService()->printerNames(); }

QString defaultPrinterName() { return chooserService()->defaultPrinterName(); }

ChooserService *chooserService()
{
    static DesktopChoosers desktop;
    return installed() ? installed() : &desktop;
}

ChooserService *installChooserService(ChooserService *service)
{
    // The earlier pointer goes back to the caller, who can install it again afterwards; it is null
    // when the desktop service was in use, and installing null returns to that service.
    ChooserService *previous = installed();
    installed() = service;
    return previous;
}

std::optional<QString> openFile(FileRequest request)
{
    request.mode = FileRequest::Mode::Open;
    return returned(chooserService()->chooseFile(request));
}

std::optional<QString> saveFile(FileRequest request)
{
    request.mode = FileRequest::Mode::Save;
    auto chosen = chooserService()->chooseFile(request);
    // Completed here too, so that a replacement service which returns the bare name typed gives
    // the same result as the desktop dialog with its default suffix.
    if (chosen)
        chosen = withDefaultExtension(*chosen, request.defaultExtension);
    return returned(chosen);
}

std::optional<QString> chooseFolder(const QString &title, const QString &folder)
{
    FileRequest request;
    request.mode = FileRequest::Mode::Folder;
    request.title = title;
    request.folder = folder;
    return returned(chooserService()->chooseFile(request));
}

std::optional<QString> choosePrinter(const PrinterRequest &request)
{
    return returned(chooserService()->choosePrinter(request));
}

QStringList qtFilters(const QString &systemFilter)
{
    // A description's own "(*.png)" is dropped: the dialog shows the patterns it matches.
    static const QRegularExpression ownPatterns(QStringLiteral("\\s*\\([^()]*\\*[^()]*\\)\\s*$"));
    const QStringList parts = systemFilter.split(QLatin1Char('|'));
    QStringList out;
    // Description and patterns come in pairs; a last piece without a partner is ignored. "PNG
    // files (*.png)|*.PNG" gives "PNG files (*.PNG *.png)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i);
        description.remove(ownPatterns);
        description = description.trimmed();
        const QString patterns = patternsOf(parts.at(i + 1));
        if (patterns.isEmpty())
            continue;
        // Without a description the patterns serve as the label, so the entry still has something
        // to show.
        out << (description.isEmpty() ? patterns : description) + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out;
}

QString withDefaultExtension(const QString &path, const QString &extension)
{
    if (extension.isEmpty() || path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    // The extension may be given with or without its dot: ".csv" and "csv" both make "report.csv".
    QString ext = extension;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    return path + QLatin1Char('.') + ext;
}

}  // namespace ui
