#include "SetupAreas.h"

#include "banking/LQBankAcct.h"
#include "platform/ui/ModalRunner.h"

namespace company {

SetupOpener &bankAccountsOpener()
{
    static SetupOpener opener = [](QWidget *owner, int coyCode) {
        TLQBankAcctForm form(owner);
        form.iCoyCode = coyCode;
        ui::runModal(&form);
    };
    return opener;
}

SetupOpener &invoiceFormatOpener()
{
    // TInvoiceFormatForm form(owner); form.setWindowTitle("Modify invoice and statement headers.");
    // form.iCoyCode = coyCode; ui::runModal(&form);
    static SetupOpener opener;
    return opener;
}

SetupOpener &budgetsOpener()
{
    static SetupOpener opener;
    return opener;
}

SetupOpener &emailSettingsOpener()
{
    static SetupOpener opener;
    return opener;
}

}  // namespace company
