/*
 * Builds a printed list of the contacts due on dtDate. read() has to run first: it fills busName
 * and contacts, which report() then turns into list rows and lays out in three columns.
 */
#include "LQClPhone.h"

#include "data/CompanyName.h"

#include "platform/ui/Format.h"

namespace {

constexpr double kPhoneLeft = 75, kEmailLeft = 115;

}  // namespace

bool TClientPhoneForm::read(const db::Database &db, QString *error)
{
    const int coyCode = customers::reportCompany(iCoyCode);
    // A company without a name leaves busName empty and does not fail the read; the result depends
    // on the contacts alone.
    busName = data::companyName(db, coyCode).value_or(QString());
    return customers::readRemindersDue(db, coyCode, dtDate, contacts, error);
}

std::unique_ptr<report::Report> TClientPhoneForm::report() const
{
    auto rpt = customers::contactReport(
        caption, QStringLiteral("Reminder notices for ") + busName,
        QStringLiteral("Due on : ") + ui::formatDate(dtDate, QStringLiteral("d mmmm yyyy")),
        {{QStringLiteral("Name"), 0}, {QStringLiteral("Phone"), kPhoneLeft}, {QStringLiteral("Email"), kEmailLeft}});
    auto rows = std::make_shared<report::ListData>(
        QStringList{QStringLiteral("NAME"), QStringLiteral("DDI"), QStringLiteral("EMAIL"), QStringLiteral("NOTES")});
    for (const customers::ReportContact &c : contacts)
        rows->add({c.name(), c.phone, c.email, c.notes});
    rpt->setData(rows);
    report::Band &line = rpt->detail(10);
    // Name and phone stop 2 short of the next column, so the name is 75 - 2 = 73 wide; the e-mail
    // takes 190 - 115 = 75, up to the right edge.
    line.field(QStringLiteral("NAME")).box(0, 0.5, kPhoneLeft - 2);
    line.field(QStringLiteral("DDI")).box(kPhoneLeft, 0.5, kEmailLeft - kPhoneLeft - 2);
    line.field(QStringLiteral("EMAIL")).box(kEmailLeft, 0.5, 190 - kEmailLeft);
    line.memo(QStringLiteral("NOTES")).box(kEmailLeft, 5, 190 - kEmailLeft).stretch();
    return rpt;
}
