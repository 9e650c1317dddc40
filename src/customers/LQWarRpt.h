#pragma once

// The action report (A4 portrait, previewed as "Registrations report"): the company's actions of
// one kind whose finish date falls in a range, both ends included, for every customer or one, all
// of them or only the open or only the closed ones, in finish-date order. A heading with the
// customer's code and name stands over each run of one customer's rows, so a customer whose rows
// another's interrupt is headed again.
//
// The action report dialog (LQWarRptD.h) sets the fields, reads the rows and previews or prints:
//
//     TWarrantyReportForm rpt;
//     rpt.iCoyCode = 1; rpt.sConCode = "WAR"; rpt.sStatus = "OPEN";
//     rpt.bSelectedCustomer = true; rpt.sCliCode = "SMITH"; rpt.dFrom = ...; rpt.dTo = ...;
//     if (!rpt.readRows(db, &error)) ...;
//     report::openPreview(rpt.report()->render(), this);

#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

struct WarrantyReportRow {
    QString cliCode;
    QString fullName;  // of the row's customer key; empty when the customer is gone
    QString matCode;
    QString reason;    // CONDESC
    QDate starts;      // OPENDATE
    QDate finishes;    // CONDATE
    QString finishTime;  // FINACT
};

class TWarrantyReportForm {
public:
    int iCoyCode = 0;
    QString sConCode;  // the kind of action; empty: every kind
    QString sStatus = QStringLiteral("ALL");  // "ALL", "OPEN" or "CLOSED"
    // From the dialog.
    bool bSelectedCustomer = false;
    QString sCliCode;  // the code typed in the dialog (with bSelectedCustomer)
    QDate dFrom, dTo;
    // The preview's caption.
    QString caption = title();

    QList<WarrantyReportRow> rows;

    static QString title();  // "Registrations report"

    // The statement of the rows, with its values.
    QString rowsSql() const;
    QVariantMap rowsParams() const;
    // Reads the rows and their customers' names. False with the engine's reason.
    bool readRows(const db::Database &db, QString *error = nullptr);
    // The report of the rows read.
    std::unique_ptr<report::Report> report() const;
};
