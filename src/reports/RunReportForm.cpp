/*
 * Reads the rows of one cross-tab run by its key and turns them into a document, which is then
 * previewed or printed. sKeyCode has to be set first, and each call of document() reads the run
 * again. Preview and print both go through readOrShow, so a failed read shows the same message in
 * either.
 */
#include "RunReportForm.h"

#include "platform/report/ReportOutput.h"

#include "platform/report/Preview.h"
#include "platform/ui/Messages.h"

namespace crosstab {

RunReportForm::RunReportForm(QWidget *owner, RunKind kind, const db::Database &db)
    : m_owner(owner), m_kind(kind), m_db(db)
{
}

QString RunReportForm::previewTitle() const
{
    // Every kind but Actuals shares one title, so an open one-month preview also keeps a two-month
    // one from opening.
    return m_kind == RunKind::Actuals ? actualsPreviewTitle() : budgetPreviewTitle();
}

std::optional<report::Document> RunReportForm::document(db::Error *error) const
{
    RunData data;
    if (!readRun(m_db, m_kind, sKeyCode, data)) {
        if (error)
            *error = m_db.lastError();
        return std::nullopt;
    }
    return runReport(m_kind, data, QDate::currentDate())->render();
}

namespace {

std::optional<report::Document> readOrShow(const RunReportForm &form)
{
    db::Error error;
    auto doc = form.document(&error);
    if (!doc)
        ui::error(QStringLiteral("The report could not be read.\n") + error.cause(), 1);
    return doc;
}

}  // namespace

report::PreviewWindow *RunReportForm::preview()
{
    if (report::previewIsOpen(previewTitle()))
        return nullptr;
    auto doc = readOrShow(*this);
    if (!doc)
        return nullptr;
    report::PreviewWindow *shown = report::openPreview(std::move(*doc), m_owner, {true, report::Zoom::WholePage});
    if (shown)
        shown->removeMinimiseButton();  // never minimised behind the dialog that asked for it
    return shown;
}

bool RunReportForm::print()
{
    // An open preview does not hold a print back, as it does a second preview.
    auto doc = readOrShow(*this);
    return doc && report::printStraight(*doc, m_owner);
}

}  // namespace crosstab
