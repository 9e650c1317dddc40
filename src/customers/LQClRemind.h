#pragma once

// The phone list "Phone numbers for " and the company's name: the company's customers that have
// their address row, by last name, each with its full name (bold), phone and e-mail, and under it,
// indented, its contacts by last name with their direct dial and e-mail. A customer without
// contacts has its own line only. Opened by the actions centre's "Phone list", which sets
// iCoyCode (the company number as text) and the caption, reads the rows and previews the report.

#include "ContactReports.h"

class TClientReminderForm {
public:
    QString iCoyCode;  // the company number as text
    QString caption = QStringLiteral("Registrations report");

    QString busName;
    QList<customers::ReportCustomer> customers;

    // Reads the company's name, its customers and all their contacts (two statements). False
    // with the engine's reason.
    bool read(const db::Database &db, QString *error = nullptr);
    std::unique_ptr<report::Report> report() const;
};
