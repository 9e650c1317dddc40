#pragma once

// A banded report: page set-up, bands of positioned elements, groups with break values,
// sub-details, rows from a cursor, a query or a list, and hooks. render() lays the pages out
// once, running every hook once in print order; the Document it returns goes to the preview,
// the printer and the exports without laying out again, so running totals never count twice.
//
// A grouped report with a running total (rows ordered by customer; the sums live as long as the
// report, as members of the report's form would):
//
//   report::Report rpt(QStringLiteral("Debtors"));
//   rpt.page() = report::PageSetup::a4Portrait().withMargins(10);
//   rpt.setData(report::rowsOf(debtorsQuery));
//   rpt.pageHeader(8).computed([](const report::Context &c) { return QStringLiteral("Page : %1").arg(c.pageNumber()); })
//       .rightTo(190, 1);
//   report::Group &customer = rpt.addGroup(QStringLiteral("CLICODE"));
//   customer.header(7).field(QStringLiteral("FULLNAME")).at(0, 1).bold();
//   double owing = 0, total = 0;
//   report::Band &line = rpt.detail(5).onBeforePrint([&](const report::Context &c) {
//       owing += c.num(QStringLiteral("AMOUNT")); total += c.num(QStringLiteral("AMOUNT")); return true; });
//   line.field(QStringLiteral("INVOICENO")).at(5, 0);
//   line.field(QStringLiteral("AMOUNT"), QStringLiteral("0.00")).box(150, 0, 40).right();
//   customer.footer(7).computed([&](const report::Context &) { return owing; }, QStringLiteral("#,##0.00")).box(150, 1, 40).right();
//   customer.footer().onAfterPrint([&](const report::Context &) { owing = 0; });
//   rpt.summary(8).computed([&](const report::Context &) { return total; }, QStringLiteral("#,##0.00")).box(150, 1, 40).right();
//   report::Document doc = rpt.render();   // then report::openPreview(std::move(doc), this), exportPdf(...)
//
// Print order on each page: page headers, on the first page the title bands, column headers,
// then the body (group headers, per row its detail bands and sub-details, group footers, after
// the last row the summary), and page footers at the foot of the page. A band that does not fit
// above the page footers starts the next page; one taller than a whole page is cut at the foot.
// A report with rows from a data source that has none prints nothing unless setPrintIfEmpty();
// a report without a data source prints its detail bands once.
//
// Hooks run once each time their band comes to print, after the band has found its page, so a
// total kept in a before-print hook counts the row on the page it prints on (a page footer
// shows the sum of that page). The one exception: a band that a memo stretches past the page's
// foot moves on after its hook has run.

#include "Band.h"
#include "Document.h"
#include "PageSetup.h"
#include "Units.h"

#include <memory>
#include <vector>

namespace report {

class Report {
public:
    explicit Report(QString title = {});
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;
    ~Report();

    // The caption of the preview and the name of the print job.
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    // The name a saved copy is proposed and the kind whose save folder is remembered
    // (Document::saveName, saveKind).
    void setSaveName(const QString &name, const QString &kind = {})
    {
        m_saveName = name;
        m_saveKind = kind;
    }
    // The printer a print from the preview proposes (Document::printerName).
    void setPrinterName(const QString &name) { m_printerName = name; }

    PageSetup &page() { return m_page; }
    const PageSetup &page() const { return m_page; }
    // The font of every text that does not set its own.
    Font &font() { return m_font; }

    void setData(Data rows) { m_data = std::move(rows); }
    void setPrintIfEmpty(bool on) { m_printIfEmpty = on; }
    // A small window naming the page being laid out, shown while render() runs (Progress.h).
    void setShowsProgress(bool on) { m_showsProgress = on; }
    bool showsProgress() const { return m_showsProgress; }
    void setExports(const QList<ExportFormat> &formats, ExportFormat defaultFormat = ExportFormat::Pdf);

    // Runs before the first band is laid out, each time the report renders.
    Report &onBeforePrint(std::function<void()> hook);

    // Bands, printed in the order they are added within their kind. Group and sub-detail bands
    // come from their Group and SubDetail (addBand throws std::invalid_argument for them).
    Band &addBand(BandType type, double height);
    Band &titleBand(double height) { return addBand(BandType::Title, height); }
    Band &pageHeader(double height) { return addBand(BandType::PageHeader, height); }
    Band &columnHeader(double height) { return addBand(BandType::ColumnHeader, height); }
    Band &detail(double height) { return addBand(BandType::Detail, height); }
    Band &summary(double height) { return addBand(BandType::Summary, height); }
    Band &pageFooter(double height) { return addBand(BandType::PageFooter, height); }

    // Groups nest in the order they are added: the first is the outermost.
    Group &addGroup(const QString &field);
    Group &addGroup(std::function<QVariant(const Row &)> breakValue);
    Group &addGroup();  // no break value: header once before the rows, footer once after

    SubDetail &addSubDetail(std::function<Data(const Context &master)> rows);

    // Lays the pages out. Also removes the minimise button from every open preview first, so
    // that no preview can be minimised behind the window that asked for this one.
    Document render() const;

private:
    friend class Layout;

    QString m_title;
    QString m_saveName;
    QString m_saveKind;
    QString m_printerName;
    PageSetup m_page = PageSetup::a4Portrait();
    Font m_font;
    Data m_data;
    bool m_printIfEmpty = false;
    bool m_showsProgress = false;
    QList<ExportFormat> m_exports{ExportFormat::Pdf};
    ExportFormat m_defaultExport = ExportFormat::Pdf;
    std::function<void()> m_before;
    std::vector<std::unique_ptr<Band>> m_bands;
    std::vector<std::unique_ptr<Group>> m_groups;
    std::vector<std::unique_ptr<SubDetail>> m_subDetails;
};

}  // namespace report
