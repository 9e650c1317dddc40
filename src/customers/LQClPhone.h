#pragma once

// The reminder notices "Reminder notices for " and the company's name, due on today's date: the
// company's contacts whose reminder date (BIRTHDAY) is exactly today, with or without notes, by
// last name - each with the name, direct dial and e-mail, and its notes on a second line under
// the e-mail. Opened by the actions centre's "Reminders", which sets iCoyCode (the company
// number as text) and the caption, reads the rows and previews the report.

#include "ContactReports.h"

class TClientPhoneForm {
public:
    QString iCoyCode;  // the company number as text
    QString caption = QStringLiteral("Registrations report");
    QDate dtDate = QDate::currentDate();

    QString busName;
    QList<customers::ReportContact> contacts;

    // Reads the company's name and the contacts due. False with the engine's reason.
    bool read(const db::Database &db, QString *error = nullptr);
    std::unique_ptr<report::Report> report() const;
};
