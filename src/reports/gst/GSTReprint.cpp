/*
 * Reprints stored returns for a chosen period: document() formats the dates and has
 * gst::returnPages build the pages, and preview() shows the result or reports why it could not be
 * read.
 */
#include "GSTReprint.h"

#include "GstPeriods.h"
#include "GstReturnPage.h"

#include "platform/report/Preview.h"
#include "platform/ui/Format.h"
#include "platform/ui/Messages.h"

TGSTReprintForm::TGSTReprintForm(QWidget *owner)
    : m_owner(owner), m_db(db::Database::forAlias(QStringLiteral("KDW")))
{
}

QString TGSTReprintForm::title() { return QStringLiteral("GST reprint"); }

std::optional<report::Document> TGSTReprintForm::document(db::Error *error) const
{
    // Worked out afresh from the end date, so the caller supplies only the two period dates.
    const QDate due = gst::dueDate(dEndDate);
    gst::ReturnPageTexts texts;
    texts.monthLine = ui::formatDate(dEndDate, QStringLiteral("mmmm yyyy"));
    texts.fromDate = ui::formatDate(dBegDate, QStringLiteral("d mmmm yyyy"));
    texts.toDate = ui::formatDate(dEndDate, QStringLiteral("d mmmm yyyy"));
    texts.dueLine = ui::formatDate(due, QStringLiteral("d mmmm yyyy"));
    texts.slipDue = ui::formatDate(due, QStringLiteral("d mmm yyyy"));
    // No worked-out boxes are passed, so a reprint has only stored figures to show.
    auto rpt = gst::returnPages(m_db, iCoyCode, dBegDate, dEndDate, texts, std::nullopt, error);
    if (!rpt)
        return std::nullopt;
    rpt->setTitle(title());
    rpt->setExports({report::ExportFormat::Text, report::ExportFormat::Csv, report::ExportFormat::Pdf},
                    report::ExportFormat::Pdf);
    return rpt->render();
}

// Returns null both when a reprint is already open, without a message, and when reading fails,
// after one. The open check comes first to avoid a needless read.
report::PreviewWindow *TGSTReprintForm::preview()
{
    if (report::previewIsOpen(title()))
        return nullptr;
    db::Error error;
    auto doc = document(&error);
    if (!doc) {
        ui::error(QStringLiteral("The stored returns could not be read.\n") + error.cause(), 1);
        return nullptr;
    }
    report::PreviewWindow *shown = report::openPreview(std::move(*doc), m_owner, {true, report::Zoom::WholePage});
    if (shown)
        shown->removeMinimiseButton();  // never minimised behind the window that asked for it
    return shown;
}
