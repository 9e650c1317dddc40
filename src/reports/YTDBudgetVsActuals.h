#pragma once

// The one-month actual-against-budget report (A4 landscape, "LQYTDAVB1"): the month and the year to date of each account of a run of XTAB1MTH.
// Created by its dialog with the run key (RunReportForm.h).

#include "RunReportForm.h"

class TYTDBudget_Vs_ActualsForm : public crosstab::RunReportForm {
public:
    explicit TYTDBudget_Vs_ActualsForm(QWidget *owner = nullptr, const db::Database &db = db::Database::forAlias(QStringLiteral("KDW")))
        : crosstab::RunReportForm(owner, crosstab::RunKind::OneMonth, db)
    {
    }
};
