#pragma once

// File, folder and printer choices, through one service that tests replace (like the message
// service). Filters are written in the system's form, description and patterns separated by
// "|": "PNG files (*.png)|*.PNG|Jpeg files(*.jpg)|*.JPG"; patterns match without regard to case
// and "*.*" matches every file, as the screens expect.
//
//     ui::FileRequest request;
//     request.title = QStringLiteral("Finding customer photo file");
//     request.filter = QStringLiteral("PNG files (*.png)|*.PNG|Bit map files(*.bmp)|*.BMP");
//     if (const auto file = ui::openFile(request)) PathEdit->setText(file->toLower());

#include <QString>
#include <QStringList>

#include <optional>

namespace ui {

struct FileRequest {
    enum class Mode { Open, Save, Folder };
    Mode mode = Mode::Open;
    QString title;
    QString filter;             // the system's form, see above
    int filterIndex = 1;        // the filter chosen at first, counted from 1
    QString folder;             // where the chooser starts
    QString fileName;           // the name proposed
    QString defaultExtension;   // added to a saved name typed without one ("csv")
};

struct PrinterRequest {
    QString title;
    QString printer;  // the printer chosen at first; empty for the default
};

class ChooserService {
public:
    virtual ~ChooserService();
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> chooseFile(const FileRequest &request) = 0;
    // The chosen printer's name, or nothing when the user cancelled.
    virtual std::optional<QString> choosePrinter(const PrinterRequest &request) = 0;
    // The printers installed on the machine, in the desktop's order, and the default one (empty
    // when none is set), as the label windows list them.
    virtual QStringList printerNames();
    virtual QString defaultPrinterName();
};

ChooserService *chooserService();
ChooserService *installChooserService(ChooserService *service);

std::optional<QString> openFile(FileRequest request);
std::optional<QString> saveFile(FileRequest request);
std::optional<QString> chooseFolder(const QString &title, const QString &folder = {});
std::optional<QString> choosePrinter(const PrinterRequest &request = {});
QStringList printerNames();
QString defaultPrinterName();

// A filter in the system's form as the desktop file dialog writes it: one entry per
// description, "PNG files (*.png *.PNG)", "*.*" becoming "*".
QStringList qtFilters(const QString &systemFilter);
// The extension a saved file gets when it was typed without one: the request's default
// extension, else nothing. "report" -> "report.csv"; "report.txt" stays.
QString withDefaultExtension(const QString &path, const QString &extension);

}  // namespace ui
