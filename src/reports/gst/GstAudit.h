#pragma once

// What the three GST audit reports share: each lists, section by section, the rows a return of
// the period counts, through the return's own sources (GstReturn.h), so that every section's
// footer is its sources' part of a box and the summary lines are the boxes themselves:
// "Total Income" boxes 5 and 8; "Total Expenses" the expense sections' amounts and boxes 12 and
// 13 (without the manual adjustment); the balance the difference. A report reads; it changes
// nothing.
//
// The reports are documents, not windows: the GST return window creates one, sets the company
// number and its dates, previews it and lets it go.
//
//     TGSTAuditRptForm audit(this);
//     audit.iCoyCode = QStringLiteral("1");
//     audit.dStartDate = from;
//     audit.dEndDate = to;
//     report::PreviewWindow *shown = audit.preview();   // null when it could not be read

#include "GstReturn.h"

#include "platform/report/Report.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace report {
class PreviewWindow;
}

namespace gst {

struct AuditSection {
    QString banner;   // printed once above the first section of its side (the invoice report)
    QString heading;
    QList<Source> sources;
    QString footer;   // the caption beside the section's sums; empty: the sums alone
    bool expense = false;        // counts in "Total Expenses"
    bool printIfEmpty = false;   // heading and footer even without rows
    // The invoice report's column headings, printed under each heading.
    QString refCaption = QStringLiteral("Invoice");
    QString textCaption = QStringLiteral("Description");
    bool gstWithoutMask = false;
};

struct AuditDefinition {
    QString title;  // the preview's caption
    Basis basis = Basis::Payments;
    bool invoiceLayout = false;  // A4 portrait with headings per section; else A4 landscape
    QList<AuditSection> sections;
    QString incomeCaption, expensesCaption, balanceCaption;
};

struct AuditRow {
    int section = 0;
    QString ref, text;
    QDate date;
    double amount = 0.0;
    double gst = 0.0;
};

struct AuditData {
    Company company;
    QDate from, to;
    QList<AuditRow> rows;           // by section, each in date order
    QList<Amounts> sectionSums;     // one per section
    Boxes boxes;                    // of the period, without box 9 and the manual adjustment
    Amounts income, expenses;       // the summary lines
};

// The rows and figures of a report for a company and period; nothing (with `error`) when a
// query fails.
std::optional<AuditData> readAudit(const db::Database &db, const AuditDefinition &definition, int coyCode,
                                   const QDate &from, const QDate &to, db::Error *error = nullptr);

// The report laid out from what was read; exports to text, CSV, Excel and PDF.
std::unique_ptr<report::Report> auditReport(const AuditDefinition &definition, const AuditData &data);

// The part the three report classes share: their public fields, reading, layout and preview
// (maximised, zoomed to fit).
class AuditReportForm {
public:
    AuditReportForm(QWidget *owner, const AuditDefinition &definition);
    virtual ~AuditReportForm();
    AuditReportForm(const AuditReportForm &) = delete;
    AuditReportForm &operator=(const AuditReportForm &) = delete;

    QDate dStartDate;
    QDate dEndDate;

    const AuditDefinition &definition() const { return m_definition; }
    // The laid-out pages; nothing when the rows could not be read (`error` says why).
    std::optional<report::Document> document(db::Error *error = nullptr) const;
    // The preview, or null when a preview of the title is open already or the rows could not be
    // read (the failure is shown).
    report::PreviewWindow *preview();

protected:
    virtual QString companyText() const = 0;

private:
    QPointer<QWidget> m_owner;
    AuditDefinition m_definition;
    db::Database m_db;
};

}  // namespace gst
