#pragma once

// The address list "Address list for " and the company's name: the company's customers that have
// their address row, by last name, each with its full name and its postal address on one line.
// Opened by the actions centre's "Contact addresses", which sets iCoyCode (the company number as
// text) and the caption, reads the rows and previews the report.

#include "ContactReports.h"

class TClientAddressForm {
public:
    QString iCoyCode;  // the company number as text
    QString caption = QStringLiteral("Registrations report");

    QString busName;
    QList<customers::ReportCustomer> customers;

    bool read(const db::Database &db, QString *error = nullptr);
    std::unique_ptr<report::Report> report() const;
};
