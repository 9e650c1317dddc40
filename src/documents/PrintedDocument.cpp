/*
 * Runs the path that every printed document shares: render() calls the member's prepare(), sets up
 * a new report, lets layOut() add the bands and builds the pages. The preview, the print and the
 * PDF each begin with a render() of their own, so only what the document object itself holds
 * carries over between outputs. When the preparation stops, they return false and add no message.
 */
#include "PrintedDocument.h"

#include "platform/report/ReportOutput.h"

#include "platform/report/Export.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/Messages.h"

namespace documents {

PrintedDocument::PrintedDocument(QWidget *owner, const QString &caption, const report::PageSetup &page,
                                 const QList<report::ExportFormat> &exports)
    : m_owner(owner), m_caption(caption), m_page(page), m_exports(exports)
{
}

PrintedDocument::~PrintedDocument() = default;

bool PrintedDocument::openData(db::Query &query, const QString &sql)
{
    query.setSql(sql);
    if (!query.open()) {
        ui::error(query.lastError().text);
        return false;
    }
    // The count is not used; the call is made because counting reads the rows to the end.
    query.recordCount();
    return true;
}

QString PrintedDocument::firstStr(const db::Query &query, const QString &field)
{
    return query.isOpen() && query.hasRow(0) ? query.valueAt(0, field).toString() : QString();
}

double PrintedDocument::firstNum(const db::Query &query, const QString &field)
{
    return query.isOpen() && query.hasRow(0) ? query.valueAt(0, field).toDouble() : 0.0;
}

std::optional<report::Document> PrintedDocument::render()
{
    if (!prepare())
        return std::nullopt;
    report::Report rpt(m_caption);
    rpt.page() = m_page;
    rpt.setExports(m_exports, report::ExportFormat::Pdf);
    rpt.setShowsProgress(m_progress);
    // Asked after prepare(), so a member can make the name from the data just read.
    rpt.setSaveName(saveName(), saveKind());
    layOut(rpt);
    return rpt.render();
}

bool PrintedDocument::preview()
{
    std::optional<report::Document> doc = render();
    if (!doc)
        return false;
    // The pages are moved into the preview, so doc must not be used after this.
    return report::openPreview(std::move(*doc), m_owner, {true, report::Zoom::WholePage}) != nullptr;
}

bool PrintedDocument::print()
{
    const std::optional<report::Document> doc = render();
    return doc && report::printStraight(*doc, m_owner);
}

bool PrintedDocument::exportPdf(const QString &fileName)
{
    const std::optional<report::Document> doc = render();
    if (!doc)
        return false;
    QString error;
    if (!report::exportPdf(*doc, fileName, &error)) {
        ui::error(error, 1);
        return false;
    }
    return true;
}

}  // namespace documents
