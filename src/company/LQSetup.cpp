/*
 * Builds a column of buttons that open maintenance windows for one company. Windows of this
 * subsystem are created and run by the template run, while those of other subsystems are reached
 * through a SetupOpener. Both routes read iCoyCode at the moment of the click, so a company chosen
 * with "Set active company" is the one the other buttons open from then on.
 */
#include "LQSetup.h"

#include "ActiveCompany.h"
#include "ActiveCoy.h"
#include "CoyDetails.h"
#include "CoyLogo.h"
#include "DeptAccts.h"
#include "SetupAreas.h"

namespace {

// Runs a window of this subsystem for the company.
template <typename F>
void run(QWidget *owner, int coyCode)
{
    F form(owner);
    form.iCoyCode = coyCode;
    ui::runModal(&form);
}

// The click handler keeps references to the opener and the company number, not copies, so it sees
// their current values. Both must therefore outlive the button: the openers are function-local
// statics and the number is a member of the form.
QPushButton *external(ui::Form &form, const QString &caption, const QString &name, company::SetupOpener &opener,
                      const int &coyCode)
{
    QPushButton *b = form.addButton(nullptr, caption, name, [&form, &opener, &coyCode] {
        if (opener)
            opener(&form, coyCode);
    });
    // Decided once, while the form is built; an opener emptied later is caught by the test in the
    // click.
    b->setEnabled(bool(opener));
    return b;
}

}  // namespace

TLQSetupForm::TLQSetupForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("System settings"));
    resize(360, 380);
    InvoiceFormatBtn = external(*this, QStringLiteral("Format invoices and statements"), QStringLiteral("InvoiceFormatBtn"),
                                company::invoiceFormatOpener(), iCoyCode);
    CompanyBtn = addButton(nullptr, QStringLiteral("Company details"), QStringLiteral("CompanyBtn"),
                           [this] { run<TCoyDetailsForm>(this, iCoyCode); });
    DeptAcctsBtn = addButton(nullptr, QStringLiteral("Departments and accounts"), QStringLiteral("DeptAcctsBtn"),
                             [this] { run<TDeptAcctsForm>(this, iCoyCode); });
    BankAcctsBtn = external(*this, QStringLiteral("Bank accounts"), QStringLiteral("BankAcctsBtn"),
                            company::bankAccountsOpener(), iCoyCode);
    LogoBtn = addButton(nullptr, QStringLiteral("Company logo"), QStringLiteral("LogoBtn"),
                        [this] { run<TCoyLogoForm>(this, iCoyCode); });
    ActiveCoyBtn = addButton(nullptr, QStringLiteral("Set active company"), QStringLiteral("ActiveCoyBtn"),
                             [this] { ActiveCoyBtnClick(); });
    EmailSettingsBtn = external(*this, QStringLiteral("E-mail settings"), QStringLiteral("EmailSettingsBtn"),
                                company::emailSettingsOpener(), iCoyCode);
    WorkshopBtn = external(*this, QStringLiteral("Workshop staff and plant"), QStringLiteral("WorkshopBtn"),
                           company::workshopTablesOpener(), iCoyCode);
    body()->addStretch();
    ExitBtn = addButton(nullptr, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
}

void TLQSetupForm::ActiveCoyBtnClick()
{
    TActiveCoyForm chooser(this);
    if (ui::runModal(&chooser) != ui::mrOk)
        return;
    iCoyCode = chooser.iCoyCode;
    // iCoyCode has changed by now, so even if remembering fails, this window goes on with the
    // chosen company.
    if (!company::rememberActiveCompany(iCoyCode))
        ui::error(QStringLiteral("The active company could not be remembered."), 1);
}
