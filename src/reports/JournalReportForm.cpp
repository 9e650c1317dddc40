/*
 * Reads the selected journal lines, lays them out as a document and hands it to the preview or the
 * printer. Both outputs go through readOrShow(), which calls document() and shows a failed read,
 * so neither reports one itself. The lines are read afresh for each output.
 */
#include "JournalReportForm.h"

#include "JournalEntryLayout.h"

#include "platform/report/ReportOutput.h"

#include "platform/report/Preview.h"
#include "platform/ui/Messages.h"

namespace journal {

JournalReportForm::JournalReportForm(QWidget *owner, ReportKind kind, bool taxAdjustment)
    : m_owner(owner), m_kind(kind), m_taxAdjustment(taxAdjustment), m_db(db::Database::forAlias(QStringLiteral("KDW")))
{
}

JournalReportForm::~JournalReportForm() = default;

std::optional<report::Document> JournalReportForm::document(db::Error *error) const
{
    if (isSectionReport(m_kind)) {
        const auto data = readSectionReport(m_db, m_kind, selection, error);
        if (!data)
            return std::nullopt;
        return sectionReport(m_kind, m_taxAdjustment, selection, *data, m_title)->render();
    }
    const auto data = readLineList(m_db, m_kind, selection, error);
    if (!data)
        return std::nullopt;
    return lineListReport(m_kind, m_taxAdjustment, selection, *data, m_title)->render();
}

namespace {

std::optional<report::Document> readOrShow(const JournalReportForm &form)
{
    db::Error error;
    auto doc = form.document(&error);
    if (!doc)
        ui::error(QStringLiteral("The journal entries could not be read.\n") + error.cause(), 1);
    return doc;
}

}  // namespace

report::PreviewWindow *JournalReportForm::preview()
{
    // Tested before the read, so asking again for an open title runs no query. The title alone is
    // compared, so two forms that keep the same title cannot both have a preview open.
    if (report::previewIsOpen(m_title))
        return nullptr;
    auto doc = readOrShow(*this);
    if (!doc)
        return nullptr;
    report::PreviewWindow *shown = report::openPreview(std::move(*doc), m_owner, {true, report::Zoom::WholePage});
    if (shown)
        shown->removeMinimiseButton();  // never minimised behind the dialog that asked for it
    return shown;
}

bool JournalReportForm::print()
{
    auto doc = readOrShow(*this);
    // A failed read has already been shown; it gives false here without reaching the printer.
    return doc && report::printStraight(*doc, m_owner);
}

}  // namespace journal
