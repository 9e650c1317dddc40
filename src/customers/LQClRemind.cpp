/*
 * Builds a two-level phone list: a line for each customer and, beneath it, a line for each of that
 * customer's contacts. read() loads both levels into customers and has to run before report().
 * report() copies them into two parallel containers, and the sub-detail callback uses the customer
 * row's index to pick its contacts.
 */
#include "LQClRemind.h"

#include "data/CompanyName.h"

#include <memory>
#include <vector>

namespace {

constexpr double kContactIndent = 8, kPhoneLeft = 80, kEmailLeft = 120;

}  // namespace

bool TClientReminderForm::read(const db::Database &db, QString *error)
{
    const int coyCode = customers::reportCompany(iCoyCode);
    busName = data::companyName(db, coyCode).value_or(QString());
    return customers::readReportCustomers(db, coyCode, true, customers, error);
}

std::unique_ptr<report::Report> TClientReminderForm::report() const
{
    auto rpt = customers::contactReport(
        caption, QStringLiteral("Phone numbers for ") + busName, {},
        {{QStringLiteral("Name"), 0}, {QStringLiteral("Phone"), kPhoneLeft}, {QStringLiteral("Email"), kEmailLeft}});
    auto rows = std::make_shared<report::ListData>(
        QStringList{QStringLiteral("FULLNAME"), QStringLiteral("PHONENUM"), QStringLiteral("EMAILID")});
    // The callback below holds its own reference, so the contact lists stay alive after report()
    // returns.
    auto contacts = std::make_shared<std::vector<QList<customers::ReportContact>>>();
    for (const customers::ReportCustomer &c : customers) {
        // Both containers must grow together: the contacts of row 0 are looked up at index 0, so
        // skipping a customer in just one would print contacts under the wrong name.
        rows->add({c.fullName, c.phone, c.email});
        contacts->push_back(c.contacts);
    }
    rpt->setData(rows);

    report::Band &line = rpt->detail(5.5);
    line.field(QStringLiteral("FULLNAME")).box(0, 0.5, kPhoneLeft - 2).bold();
    line.field(QStringLiteral("PHONENUM")).box(kPhoneLeft, 0.5, kEmailLeft - kPhoneLeft - 2);
    line.field(QStringLiteral("EMAILID")).box(kEmailLeft, 0.5, 190 - kEmailLeft);

    report::SubDetail &people = rpt->addSubDetail([contacts](const report::Context &master) -> report::Data {
        auto out = std::make_shared<report::ListData>(
            QStringList{QStringLiteral("NAME"), QStringLiteral("DDI"), QStringLiteral("EMAIL")});
        const int at = master.row().index();
        // A row index outside the list gives empty data, so no contact lines are printed for it.
        if (at >= 0 && size_t(at) < contacts->size())
            for (const customers::ReportContact &c : (*contacts)[size_t(at)])
                out->add({c.name(), c.phone, c.email});
        return out;
    });
    report::Band &person = people.detail(5);
    // The indent comes off the width, 80 - 8 - 2 = 70, so phone and e-mail still line up with the
    // customer's.
    person.field(QStringLiteral("NAME")).box(kContactIndent, 0.3, kPhoneLeft - kContactIndent - 2);
    person.field(QStringLiteral("DDI")).box(kPhoneLeft, 0.3, kEmailLeft - kPhoneLeft - 2);
    person.field(QStringLiteral("EMAIL")).box(kEmailLeft, 0.3, 190 - kEmailLeft);
    return rpt;
}
