#pragma once

// Windows of other subsystems that System settings and the first-run set-up open. Each
// subsystem wires its window here (SetupAreas.cpp) when it lands: the opener creates the window
// with `owner` as parent, sets its company number, runs it through ui::runModal and frees it.
// While an opener is empty its button is disabled.

#include <functional>

class QWidget;

namespace company {

using SetupOpener = std::function<void(QWidget *owner, int coyCode)>;

// The bank account maintenance of banking.
SetupOpener &bankAccountsOpener();
// The letterhead settings TInvoiceFormatForm, captioned "Modify invoice and statement headers.".
SetupOpener &invoiceFormatOpener();
// The budget maintenance TBudgetsCalcForm (journals and budgets).
SetupOpener &budgetsOpener();
// The mail server settings of the e-mail sender.
SetupOpener &emailSettingsOpener();
// The workshop's employees, rates, work types, activities and plant (TWorkshopTablesForm of the
// jobs), which sets those tables up on a data folder without them.
SetupOpener &workshopTablesOpener();

}  // namespace company
