#pragma once

// The company's budget report (A4 portrait, previewed as "Budget report"): the budgets of the
// company by report type, or every budget of one account, each with its periods against the
// account's actual figures (BudgetReports.h). The dialog sets the company number as text, the
// account's key for a single budget (empty otherwise) and the report type.
//
//     TLQBudgetRptForm rpt(this, db);
//     rpt.sCoyCode = QString::number(iCoyCode);
//     rpt.sFullCode = chosenFullCode;
//     rpt.iReportType = ReportTypeGroup->itemIndex();
//     rpt.preview();

#include "BudgetReports.h"

#include "platform/db/Database.h"
#include "platform/report/Document.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace report {
class PreviewWindow;
}

class TLQBudgetRptForm {
public:
    TLQBudgetRptForm(QWidget *owner, const db::Database &db);
    virtual ~TLQBudgetRptForm() = default;

    QString sCoyCode;
    QString sFullCode;
    int iReportType = 0;  // 0 active, 1 trial, 2 inactive, 3 all

    // The pages; nothing (with `error`) when the budgets cannot be read.
    std::optional<report::Document> document(db::Error *error = nullptr) const;
    // The preview; null when the budgets cannot be read (shown).
    report::PreviewWindow *preview();
    // Prints on the printer chosen through the framework.
    bool print();

protected:
    virtual ledger::BudgetReportSelection selection() const;
    virtual QString departmentName() const { return {}; }

    QPointer<QWidget> m_owner;
    db::Database m_db;

private:
    // The pages, or nothing once the dialog has shown why they could not be read.
    std::optional<report::Document> readDocument() const;
};
