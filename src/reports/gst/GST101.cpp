/*
 * Builds the GST return for one period from the stored returns and shows it in a preview. The
 * company, the three dates and the draft setting have to be in place before document() or
 * preview() is called, as both work from them.
 */
#include "GST101.h"

#include "GstReturnPage.h"

#include "platform/report/Preview.h"
#include "platform/ui/Format.h"
#include "platform/ui/Messages.h"

TGST101Form::TGST101Form(QWidget *owner) : m_owner(owner), m_db(db::Database::forAlias(QStringLiteral("KDW"))) {}

QString TGST101Form::title() { return QStringLiteral("GST return"); }

std::optional<report::Document> TGST101Form::document(db::Error *error) const
{
    gst::ReturnPageTexts texts;
    // The month line is taken from the end date, so a period over two months is headed by its
    // later one.
    texts.monthLine = ui::formatDate(dEndDate, QStringLiteral("mmmm yyyy"));
    texts.fromDate = ui::formatDate(dStartDate, QStringLiteral("d mm yyyy"));
    texts.toDate = ui::formatDate(dEndDate, QStringLiteral("d mm yyyy"));
    texts.dueLine = ui::formatDate(dDueDate, QStringLiteral("d mmmm yyyy"));
    texts.slipDue = ui::formatDate(dDueDate, QStringLiteral("d mmm yyyy"));
    auto rpt = gst::returnPages(m_db, iCoyNo, dStartDate, dEndDate, texts, draft, error);
    if (!rpt)
        return std::nullopt;
    rpt->setTitle(title());
    // Saved, the return is named by its period.
    rpt->setSaveName(QStringLiteral("GST return ") + dStartDate.toString(Qt::ISODate) + QStringLiteral(" to ")
                         + dEndDate.toString(Qt::ISODate),
                     QStringLiteral("GST return"));
    rpt->setExports({report::ExportFormat::Pdf}, report::ExportFormat::Pdf);
    return rpt->render();
}

report::PreviewWindow *TGST101Form::preview()
{
    // The title names no period, so an open return for one period keeps that of another from
    // opening.
    if (report::previewIsOpen(title()))
        return nullptr;
    db::Error error;
    auto doc = document(&error);
    if (!doc) {
        ui::error(QStringLiteral("The stored returns could not be read.\n") + error.cause(), 1);
        return nullptr;
    }
    report::PreviewWindow *shown = report::openPreview(std::move(*doc), m_owner, {false, report::Zoom::WholePage});
    if (shown)
        shown->removeMinimiseButton();  // never minimised behind the window that asked for it
    return shown;
}
