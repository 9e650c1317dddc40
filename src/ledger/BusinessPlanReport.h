#pragma once

// The business plan (A4 landscape, previewed as "Budget report"): the income and expense
// budgets within the dialog's dates with their periods and totals and the budgeted revenue
// (BudgetReports.h). The dialog sets the company number as text, the department's link code
// (empty for the whole company) and hands over its dates, choices and budget status.

#include "BudgetReports.h"

#include "platform/db/Database.h"
#include "platform/report/Document.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace report {
class PreviewWindow;
}

class TBusinessPlanReportForm {
public:
    TBusinessPlanReportForm(QWidget *owner, const db::Database &db);

    QString sCoyCode;
    QString sLinkCode;
    QDate dBegin, dEnd;
    bool bAllAccts = false;
    bool bSummary = false;
    QString sBudType = QStringLiteral("ACT");  // "ACT", "TRIAL" or "IN"

    std::optional<report::Document> document(db::Error *error = nullptr) const;
    report::PreviewWindow *preview();
    bool print();

private:
    ledger::BusinessPlanSelection selection() const;
    // The pages, or nothing once the dialog has shown why they could not be read.
    std::optional<report::Document> readDocument() const;

    QPointer<QWidget> m_owner;
    db::Database m_db;
};
