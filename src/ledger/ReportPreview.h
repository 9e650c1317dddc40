#pragma once

// How the ledger's report dialogs show a report: the pages are read first, and when they cannot
// be read the dialog's message is shown with the cause below it and nothing opens. "Preview"
// opens a preview without a minimise button, so it is never minimised behind the dialog that
// asked for it; "Print" goes straight to the printer (platform/report/ReportOutput.h).
//
//     report::PreviewWindow *TLQBudgetRptForm::preview()
//     {
//         auto doc = ledger::readOrShow([this](db::Error *e) { return document(e); },
//                                       QStringLiteral("The budgets could not be read."));
//         return doc ? ledger::showPreview(std::move(*doc), m_owner) : nullptr;
//     }

#include "platform/db/Database.h"
#include "platform/report/Document.h"

#include <functional>
#include <optional>

class QWidget;

namespace report {
class PreviewWindow;
}

namespace ledger {

using DocumentReader = std::function<std::optional<report::Document>(db::Error *)>;

// The pages `read` gives; nothing, after showing `failure` and the cause, when they cannot be read.
std::optional<report::Document> readOrShow(const DocumentReader &read, const QString &failure);

// Opens the preview of `doc` without its minimise button; null when it does not open.
report::PreviewWindow *showPreview(report::Document doc, QWidget *owner);

}  // namespace ledger
