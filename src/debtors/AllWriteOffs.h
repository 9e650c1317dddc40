#pragma once

// The write-off report "Client Write off Report": the company's write-offs of a date range, for
// every customer or one, grouped by customer in code order and by date within it, with "Total
// this client" under each customer and "Total bad debts written off : " at the end. A4 portrait;
// nothing prints when no write-off qualifies; saved as text, CSV, PDF or Excel. The report
// dialog (WriteOffDia.h) sets the fields, reads the rows and previews or prints it:
//
//     TAllWriteOffsReport rpt(db);
//     rpt.iCoyCode = 1; rpt.StartDate = ...; rpt.EndDate = ...;
//     if (rpt.readRows(&error)) report::openPreview(rpt.report(QStringLiteral("Write offs"))->render(), this);
//
// Every table the rows join is held to the company: the write-offs and the customers alike.

#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

struct WriteOffReportRow {
    QString cliCode;
    QString fullName;
    QString invoiceNo;
    QString narrative;
    QDate date;
    double amount = 0.0;
};

class TAllWriteOffsReport {
public:
    explicit TAllWriteOffsReport(const db::Database &db) : m_db(db) {}

    int iCoyCode = 0;
    // The customer of the selected-customer report; empty with bSelectedClient false.
    QString sCliCode;
    bool bSelectedClient = false;
    QDate StartDate;
    QDate EndDate;

    QList<WriteOffReportRow> rows;
    double dTotal = 0.0;

    static QString title();  // "Client Write off Report"
    QString headingText() const;
    QString rangeText() const;
    // The rows' statement, with its bound values.
    QString rowsSql() const;
    QVariantMap rowsBindings() const;

    // Reads the rows and the total. False with the engine's reason.
    bool readRows(QString *error = nullptr);
    // The report of the rows read, its preview and print job named `caption`.
    std::unique_ptr<report::Report> report(const QString &caption) const;

private:
    db::Database m_db;
};
