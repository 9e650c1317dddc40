#pragma once

// Saving a rendered report in any of the formats a preview offers.

#include "CellExport.h"
#include "Output.h"

namespace report {

// PNG writes one file per page (see exportPng). False with a message when nothing was written.
bool exportDocument(const Document &doc, ExportFormat format, const QString &fileName, QString *error = nullptr);

}  // namespace report
