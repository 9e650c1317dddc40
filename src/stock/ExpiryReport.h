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

#include "platform/db/Database.h"
#include "platform/report/Data.h"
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

    // Reads the lines of the range; false with the engine's error in lastError().
    bool open(const db::Database &db);
    QString lastError() const { return m_error; }
    int lineCount() const { return m_lines ? m_lines->rowCount() : 0; }
    // The report of the lines read; it keeps them, so it may outlive this object.
    std::unique_ptr<report::Report> report() const;

private:
    std::shared_ptr<report::ListData> m_lines;
    QString m_error;
};
