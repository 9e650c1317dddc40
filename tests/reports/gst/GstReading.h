#pragma once

// Reading the GST documents back as other programs read them: a PDF through pdftotext, a preview
// saved in one of its formats through the real save button's chooser.

#include "ScreenScript.h"

#include "platform/report/Document.h"

#include <QString>

namespace report {
class PreviewWindow;
}

namespace gsttest {

// What pdftotext reads from the file, blanks and line ends made single blanks.
QString pdfText(const QString &pdf);

// Saves what the preview shows as `format` into `file` (chosen through the script's chooser).
bool saveAs(report::PreviewWindow &preview, report::ExportFormat format, const QString &file,
            tvtest::ScreenScript &script);

}  // namespace gsttest
