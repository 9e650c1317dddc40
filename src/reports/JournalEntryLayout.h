#pragma once

// The pages of the journal-entry reports and of their tax-adjustment twins, laid out from what
// JournalEntries.h read (A4 landscape, 10 mm margins). A twin prints its counterpart's lines,
// titles and totals and adds the business column ("Business Amount") where its counterpart
// has none.

#include "JournalEntries.h"

#include "platform/report/Report.h"

#include <memory>

namespace journal {

struct Heading {
    QString text;
    double x = 0;        // its left edge, or its right edge when `right`
    bool right = false;  // over an amount column
};

struct ReportLook {
    QString title;
    QString identifier;        // at the right of the title; empty: none
    QString pageCaption;       // "Page No:" or "Page :"
    QList<Heading> headings;   // left to right
    QString lineDateMask;
    // Where the business column prints (section reports: per section; line lists: lines and
    // the closing line).
    bool businessIncome = false;
    bool businessExpense = false;
    bool businessNet = false;
    bool printIfEmpty = true;
};

ReportLook lookOf(ReportKind kind, bool taxAdjustment);

// `title` is the preview's caption.
std::unique_ptr<report::Report> sectionReport(ReportKind kind, bool taxAdjustment, const ReportSelection &selection,
                                              const SectionReportData &data, const QString &title);
std::unique_ptr<report::Report> lineListReport(ReportKind kind, bool taxAdjustment, const ReportSelection &selection,
                                               const LineListData &data, const QString &title);

}  // namespace journal
