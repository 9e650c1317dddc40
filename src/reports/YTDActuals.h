#pragma once

// The actuals-to-date report (A4 landscape, "LQActRpt"): twelve months and their total for each account of a run of XTABACT1.
// Created by its dialog with the run key (RunReportForm.h).

#include "RunReportForm.h"

class TYTDActuals : public crosstab::RunReportForm {
public:
    explicit TYTDActuals(QWidget *owner = nullptr, const db::Database &db = db::Database::forAlias(QStringLiteral("KDW")))
        : crosstab::RunReportForm(owner, crosstab::RunKind::Actuals, db)
    {
    }
};
