/*
 * Builds a two-column list of customer names and postal addresses. report() works only on what
 * read() stored in busName and customers, so read() comes first.
 */
#include "LQCliAddr.h"

#include "data/CompanyName.h"

namespace {

constexpr double kAddressLeft = 80;

}  // namespace

bool TClientAddressForm::read(const db::Database &db, QString *error)
{
    const int coyCode = customers::reportCompany(iCoyCode);
    busName = data::companyName(db, coyCode).value_or(QString());
    // This report uses no contacts, hence false where the phone list passes true.
    return customers::readReportCustomers(db, coyCode, false, customers, error);
}

std::unique_ptr<report::Report> TClientAddressForm::report() const
{
    auto rpt = customers::contactReport(caption, QStringLiteral("Address list for ") + busName, {},
                                        {{QStringLiteral("Name"), 0}, {QStringLiteral("Postal Address"), kAddressLeft}});
    auto rows = std::make_shared<report::ListData>(QStringList{QStringLiteral("FULLNAME"), QStringLiteral("ADDRESS")});
    for (const customers::ReportCustomer &c : customers)
        rows->add({c.fullName, c.postalAddress()});
    rpt->setData(rows);
    report::Band &line = rpt->detail(5);
    line.field(QStringLiteral("FULLNAME")).box(0, 0.5, kAddressLeft - 2);
    // The address gets the rest of the line, 190 - 80 = 110.
    line.field(QStringLiteral("ADDRESS")).box(kAddressLeft, 0.5, 190 - kAddressLeft);
    return rpt;
}
