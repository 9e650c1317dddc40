#pragma once

// The job sheet: an A4 work sheet for the workshop, printed once for the company. Blank (no
// customer, no job), for a customer (its own address), or for one of its jobs: the job's
// delivery address, dates, registration, priority, standard service with a tick line for each
// of the service's items (from the point of sale's service menus, when they are in the data
// folder), the staff names or blanks to fill in, the notes and description, the job's bar code
// and whether it is open. With bIncNotes the company's standard job notes print at the foot.

#include "platform/db/Database.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"

#include <QString>

#include <memory>

class TJobSheetRptForm {
public:
    int iCoyCode = 0;
    QString sCliCode;  // empty: a blank sheet
    QString sJobNo;    // empty: no job
    bool bIncNotes = false;

    // The report, its rows read from the database; titled "Job sheet" for the preview.
    std::unique_ptr<report::Report> build(const db::Database &db) const;
    static report::PreviewOptions previewOptions() { return {true, report::Zoom::WholePage}; }

    static QString previewTitle() { return QStringLiteral("Job sheet"); }
    // What a line of the sheet is filled in by hand on.
    static QString nameBlank() { return QStringLiteral("[________]"); }
    static QString lineBlank();
    static QString tickBox() { return QStringLiteral("[ _______ ]"); }
};
