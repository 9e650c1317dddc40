#pragma once

// What the three contact reports of the actions centre read and how they are headed: the
// reminder notices due today (LQClPhone.h), the phone list of the company's customers with their
// contacts (LQClRemind.h) and the address list (LQCliAddr.h). Each is an A4 portrait report
// headed with the company's name, its column headings bold over a rule.
//
// The phone list reads the contacts of every customer of the company with one statement, in each
// customer's own order by last name, rather than one statement per customer.

#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace customers {

struct ReportContact {
    QString firstName, lastName;
    QString phone;  // DDI
    QString email;
    QString notes;

    QString name() const { return firstName + QStringLiteral(" ") + lastName; }
};

struct ReportCustomer {
    QString clientCoy;
    QString fullName;
    QString phone;  // PHONENUM
    QString email;  // EMAILID
    QString postAddr1, postAddr2, postAddr3, postZone;
    QList<ReportContact> contacts;  // the phone list only

    // The postal address on one line: the three lines and the post code, a blank between each.
    QString postalAddress() const;
};

// The company number a report was given as text ("1").
int reportCompany(const QString &coyText);

// The company's customers that have their address row, by last name (then code); the one value
// is the company number as text.
QString reportCustomersSql();
// Every contact of the company's customers, each customer's by last name.
QString reportContactsSql();
// The company's contacts whose reminder date is exactly the day, by last name.
QString remindersDueSql();

bool readReportCustomers(const db::Database &db, int coyCode, bool withContacts, QList<ReportCustomer> &customers,
                         QString *error = nullptr);
bool readRemindersDue(const db::Database &db, int coyCode, const QDate &day, QList<ReportContact> &contacts,
                      QString *error = nullptr);

// A contact report with its page, exports and heading band: `heading` bold at the left and, when
// given, `right` bold at the right; then the column headings at their left edges (mm), bold
// with a rule beneath, on every page.
std::unique_ptr<report::Report> contactReport(const QString &caption, const QString &heading, const QString &right,
                                              const QList<QPair<QString, double>> &columns);

}  // namespace customers
