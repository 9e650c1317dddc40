#pragma once

// What the sixteen journal-entry report forms share (the eight reports and their eight
// tax-adjustment twins): the report selection, reading it on the opening dialog's connection,
// the pages, the preview and the straight print. A report form is a document, not a window:
// the dialog creates one, gives it the selection, previews or prints it and lets it go.
//
//     TSummaryJournalEntriesReport summary(this);
//     summary.selection = selection;        // built from the dialog
//     summary.setTitle(QStringLiteral("Audit report"));
//     report::PreviewWindow *shown = summary.preview();   // null when it could not be read

#include "JournalEntries.h"

#include "platform/report/Document.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace report {
class PreviewWindow;
}

namespace journal {

class JournalReportForm {
public:
    JournalReportForm(QWidget *owner, ReportKind kind, bool taxAdjustment);
    virtual ~JournalReportForm();
    JournalReportForm(const JournalReportForm &) = delete;
    JournalReportForm &operator=(const JournalReportForm &) = delete;

    ReportSelection selection;

    ReportKind kind() const { return m_kind; }
    bool isTaxAdjustment() const { return m_taxAdjustment; }
    // The preview's caption.
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    // The laid-out pages; nothing when the lines could not be read (`error` says why).
    std::optional<report::Document> document(db::Error *error = nullptr) const;
    // The preview, maximised; null when the lines could not be read (the failure is shown) or a
    // preview of the title is open.
    report::PreviewWindow *preview();
    // Prints on the current printer without a preview; false when it could not.
    bool print();

private:
    QPointer<QWidget> m_owner;
    ReportKind m_kind;
    bool m_taxAdjustment;
    QString m_title = QStringLiteral("Audit report");
    db::Database m_db;
};

}  // namespace journal
