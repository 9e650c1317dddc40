/*
 * Binds five windows of other subsystems to openers that the set-up windows can call without
 * knowing the form classes. Each accessor returns a reference to its own function-local static,
 * built on the first call, so callers share one opener and an assignment through the reference
 * reaches them all.
 */
#include "SetupAreas.h"

#include "banking/LQBankAcct.h"
#include "documents/InvFormat.h"
#include "email/EmailSettings.h"
#include "jobs/WorkshopTablesForm.h"
#include "ledger/BudgetsCalc.h"
#include "platform/ui/ModalRunner.h"

namespace company {

SetupOpener &bankAccountsOpener()
{
    // The form lives on the stack and is destroyed when the lambda returns, so the company number
    // must be set before runModal.
    static SetupOpener opener = [](QWidget *owner, int coyCode) {
        TLQBankAcctForm form(owner);
        form.iCoyCode = coyCode;
        ui::runModal(&form);
    };
    return opener;
}

SetupOpener &invoiceFormatOpener()
{
    static SetupOpener opener = [](QWidget *owner, int coyCode) {
        TInvoiceFormatForm form(owner);
        form.setWindowTitle(QStringLiteral("Modify invoice and statement headers."));
        form.iCoyCode = coyCode;
        ui::runModal(&form);
    };
    return opener;
}

SetupOpener &budgetsOpener()
{
    static SetupOpener opener = [](QWidget *owner, int coyCode) {
        TBudgetsCalcForm form(owner);
        form.iCoyCode = coyCode;
        ui::runModal(&form);
    };
    return opener;
}

SetupOpener &emailSettingsOpener()
{
    // The mail server belongs to the installation, not to a company.
    static SetupOpener opener = [](QWidget *owner, int) {
        TEmailSettingsForm form(owner);
        ui::runModal(&form);
    };
    return opener;
}

SetupOpener &workshopTablesOpener()
{
    static SetupOpener opener = [](QWidget *owner, int coyCode) {
        TWorkshopTablesForm form(owner);
        form.iCoyCode = coyCode;
        ui::runModal(&form);
    };
    return opener;
}

}  // namespace company
