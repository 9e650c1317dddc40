/*
 * Reads a PDF's text through an external program and saves a preview to a file, reporting failure
 * as an empty string or false.
 */
#include "GstReading.h"

#include "Programs.h"

#include "platform/report/Preview.h"

#include <QFile>
#include <QProcess>

namespace gsttest {

QString pdfText(const QString &pdf)
{
    QProcess reader;
    reader.start(tvtest::program(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!reader.waitForFinished() || reader.exitCode() != 0)
        return {};
    return QString::fromUtf8(reader.readAllStandardOutput()).simplified();
}

bool saveAs(report::PreviewWindow &preview, report::ExportFormat format, const QString &file,
            tvtest::ScreenScript &script)
{
    // The file must be handed to the script first, because saveAs() asks for it while running.
    script.chooseFile(file);
    return preview.saveAs(format) && QFile::exists(file);
}

}  // namespace gsttest
