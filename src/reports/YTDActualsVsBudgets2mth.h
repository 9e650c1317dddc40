#pragma once

// The two-month actual-against-budget report (A4 landscape, "LQYTDAVB2"): two months and the year to date of each account of a run of XTAB2MTH.
// Created by its dialog with the run key (RunReportForm.h).

#include "RunReportForm.h"

class TYTDActuals_Vs_Budgets_2mth : public crosstab::RunReportForm {
public:
    explicit TYTDActuals_Vs_Budgets_2mth(QWidget *owner = nullptr, const db::Database &db = db::Database::forAlias(QStringLiteral("KDW")))
        : crosstab::RunReportForm(owner, crosstab::RunKind::TwoMonths, db)
    {
    }
};
