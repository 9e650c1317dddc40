#pragma once

// The books every job-estimate test starts from (on top of the quick-quote fixture's company 1,
// GST 15 % inclusive, its customers SMITH and BROWN and its items):
//
//   workshop   set up through the workshop tables' own routine: employees E1 Eric JONES (rates
//              from 1 January: cost 30, charge 50; from 1 July: cost 35, charge 60, overtime
//              cost 0) and E2 Fay GRAY (inactive, no rates); activities PAINT "Painting" and
//              PREP "Preparation"; plant HOIST (cost 10, charge 25 an hour)
//   suppliers  ACME and BOLT of company 1; PAINT and BRUSH are ACME's, ROLLER is BOLT's, PR100
//              is of PENROCKS, which is no supplier of the company
//   job cards  SMITH-1 (open) and SMITH-2 (closed) of SMITH; BROWN-1 of BROWN
//
// The job link of a job number is data::jobLink(jobNo, 1).

#include "QuotesFixture.h"

#include "jobs/JobEstimates.h"

namespace tvtest {

class EstimatesFixture : public QuotesFixture {
public:
    EstimatesFixture();

    static QString link(const QString &jobNo);
    jobs::EstimateJob job(const QString &jobNo);
    // An estimate of the job, as the window adds it; its number.
    QString addEstimate(const QString &jobNo, const QString &desc = QStringLiteral("Repaint the hull"));
    jobs::LineOwner owner(const QString &quoteNo, const QString &jobNo = QStringLiteral("SMITH-1"),
                          const QString &cliCode = QStringLiteral("SMITH"));
    // One line of each kind with these charges.
    void addLines(const QString &quoteNo, double labour, double materials, double plant,
                  const QString &matCode = QStringLiteral("PAINT"));
    void setRates(int year);
    // The record number of the first row of the table that meets the condition.
    qint64 recNoOf(const QString &table, const QString &condition = QStringLiteral("1 = 1"));
};

}  // namespace tvtest
