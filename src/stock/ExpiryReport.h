#pragma once

// The expiry report of received stock batches (A4 portrait): the company's order lines whose
// batch expires between two dates, both included, whatever the state of their order, by expiry
// date: "Order #", "Batch No.", "Expires on", "Stock Code", under the title "Batches expiring
// between " and the two dates, with "Page #" and the number at the foot. Its caption is "Stock
// item expiry report - by batch" until its opener names it (the batch report dialog: "Batch
// report").
//
//   TExpiryReport rpt;
//   rpt.iCoyCode = 1; rpt.dtStart = ...; rpt.dtStop = ...;
//   if (rpt.open(db)) report::openPreview(rpt.report()->render(), this);

#include "platform/db/Query.h"
#include "platform/report/Report.h"

#include <QDateTime>

#include <memory>

class TExpiryReport {
public:
    TExpiryReport();
    ~TExpiryReport();
    TExpiryReport(const TExpiryReport &) = delete;
    TExpiryReport &operator=(const TExpiryReport &) = delete;

    int iCoyCode = 0;
    QDateTime dtStart;  // the first moment of the range
    QDateTime dtStop;   // the last moment of the range
    QString caption = designCaption();

    static QString designCaption() { return QStringLiteral("Stock item expiry report - by batch"); }

    bool open(const db::Database &db);
    const db::Query &lines() const { return *m_lines; }
    std::unique_ptr<report::Report> report() const;

private:
    std::unique_ptr<db::Query> m_lines;
};
