#pragma once

// The customer balance reports and the customer payments report laid out from what
// CustomerBalances.h computes:
// - TDebtorsBalanceForm "Client Balances/Work-in-progress": one customer by due date;
// - TClientBalancesForm "Client Balances": the customers with invoices entered in the period;
// - TClientPaymentsForm "Client Invoices and Payments": the customers with invoices due in the
//   period.
// A4 portrait, 10 mm margins; a page header with the print date, the company and the page.

#include "CustomerBalances.h"

#include "platform/report/Report.h"

#include <memory>

namespace debtors {

QString paymentsPreviewCaption();  // "Payments"

std::unique_ptr<report::Report> dueDateBalanceReport(const db::Database &db, const BalancePeriod &period,
                                                     const QString &cliCode);
std::unique_ptr<report::Report> entryDateBalanceReport(const db::Database &db, const BalancePeriod &period,
                                                       const QString *onlyCode);
std::unique_ptr<report::Report> paymentsReport(const db::Database &db, const BalancePeriod &period, const QString *onlyCode);

}  // namespace debtors
