#pragma once

// What every printed document of the customer documents shares (the invoice family of
// InvoiceDocument.h, the payment receipt): the owner that asked for it, the caption by which
// the owner recognises its open preview, the save formats its preview offers, and the ways out
// (a maximised preview zoomed to the page, a straight print, a PDF file). A document reads its
// rows through the shared KDW connection in its preparation, which runs again on every output,
// so a second run gives the same pages; then it lays out its bands.
//
// A member gives its page, its preparation and its bands:
//
//     class TPaymentReceipt : public documents::PrintedDocument {
//         bool prepare() override;                      // opens its data sets
//         void layOut(report::Report &rpt) override;    // its rows and bands
//     };

#include "platform/db/Query.h"
#include "platform/report/Document.h"
#include "platform/report/PageSetup.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace report {
class Report;
}

namespace documents {

class PrintedDocument {
public:
    explicit PrintedDocument(QWidget *owner, const QString &caption, const report::PageSetup &page,
                             const QList<report::ExportFormat> &exports);
    virtual ~PrintedDocument();
    PrintedDocument(const PrintedDocument &) = delete;
    PrintedDocument &operator=(const PrintedDocument &) = delete;

    // The title of the preview and of the print job: the opener's way to find its preview.
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    QList<report::ExportFormat> exportFormats() const { return m_exports; }
    const report::PageSetup &pageSetup() const { return m_page; }
    // Whether a progress window names the page being laid out while the pages are built.
    bool showsProgress() const { return m_progress; }

    // The pages: the preparation, then the layout. Nothing when the preparation stopped.
    std::optional<report::Document> render();
    // A maximised preview zoomed to the page; false when nothing was shown (preparation
    // stopped, or a preview of this caption is open).
    bool preview();
    // Straight to the current printer, no dialog.
    bool print();
    // To a PDF file named by the opener; a failure is shown and leaves no file.
    bool exportPdf(const QString &fileName);

protected:
    // Opens the data sets; false when a query failed (its message has been shown).
    virtual bool prepare() = 0;
    // The rows and bands of a report whose page, font and save formats are set.
    virtual void layOut(report::Report &rpt) = 0;

    // The name a saved copy of the document is proposed, and its kind, whose save folder is
    // remembered (report::Document::saveName); empty: the caption and the date.
    virtual QString saveName() const { return {}; }
    virtual QString saveKind() const { return {}; }

    void setExportFormats(const QList<report::ExportFormat> &formats) { m_exports = formats; }
    void setShowsProgress(bool on) { m_progress = on; }
    QWidget *owner() const { return m_owner; }

    // Opens a data set and reads its few rows to the end, so that a document kept open holds no
    // read on the shared connection; a failure shows the engine's message.
    static bool openData(db::Query &query, const QString &sql);
    // A field of a data set's first row, empty when it has none.
    static QString firstStr(const db::Query &query, const QString &field);
    static double firstNum(const db::Query &query, const QString &field);

private:
    QPointer<QWidget> m_owner;
    QString m_caption;
    report::PageSetup m_page;
    QList<report::ExportFormat> m_exports;
    bool m_progress = false;
};

}  // namespace documents
