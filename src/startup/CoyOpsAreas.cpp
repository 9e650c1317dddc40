/*
 * Holds the list that turns each button of the company operations window into the window it opens,
 * and the separate opener for the backup. Each opener builds its form on the stack with the main
 * window as parent, fills in the parameters, and runs it modally, so the form is gone again before
 * control returns to the main window. The main window builds its buttons from this list and later
 * finds an area by its position, so the order here is both the order on screen and the link
 * between button and action.
 */
#include "CoyOpsAreas.h"

#include "LQCoyOps.h"

#include "banking/BankGraph.h"
#include "banking/LQBankTran.h"
#include "banking/LQBankTransView.h"
#include "banking/LQRecTran.h"
#include "company/LQSetup.h"
#include "payments/LQCashTran.h"
#include "payments/LQChqEnt.h"
#include "creditors/SupplierOps.h"
#include "customers/LQInv.h"
#include "customers/LQWarQu.h"
#include "invoicing/LQBillInv.h"
#include "ledger/BudgetsCalc.h"
#include "ledger/JournalTrans.h"
#include "maintenance/LQArchiv.h"
#include "maintenance/LQTools.h"
#include "platform/ui/ModalRunner.h"
#include "reports/LQRpts.h"
#include "reports/gst/GSTCalc.h"
#include "stock/Materials.h"

namespace startup {

namespace {

// Shared by the three graph buttons, which differ only in the graph number. The dates are read
// from the pickers at the moment of the click, so a graph covers the same period as the summary
// then on screen.
void openGraph(TLQCoyOpsForm &w, int graph)
{
    TBankGraphForm form(&w);
    form.iCoyCode = w.iCoyCode;
    form.iGraph = graph;
    form.dFrom = w.FromDatePicker->date();
    form.dTo = w.ToDatePicker->date();
    ui::runModal(&form);
}

}  // namespace

// The list is built on the first call, and later calls return the same one. It is handed out by
// reference and can be changed, but the buttons are created once from its size and captions, so
// entries added after the main window is built get no button.
QList<CoyOpsArea> &coyOpsAreas()
{
    static QList<CoyOpsArea> areas{
        {QStringLiteral("System settings"), QStringLiteral("SetupBtn"),
         [](TLQCoyOpsForm &w) {
             // As a local object the form is destroyed when the opener returns, which also removes
             // it from its parent. Parameters have to be set before runModal, since that call
             // returns only once the window is closed.
             TLQSetupForm form(&w);
             form.iCoyCode = w.iCoyCode;
             ui::runModal(&form);
         }},
        {QStringLiteral("Banking"), QStringLiteral("BankingBtn"),
         [](TLQCoyOpsForm &w) {
             TLQBankTransViewForm form(&w);
             form.iCoyCode = w.iCoyCode;
             ui::runModal(&form);
         }},
        {QStringLiteral("Customer invoices"), QStringLiteral("InvoicesBtn"),
         [](TLQCoyOpsForm &w) {
             TBillingForm form(&w);
             form.iCoyCode = w.iCoyCode;
             // Both are emptied so that the form is given a company but no particular customer or
             // invoice.
             form.sClientCode.clear();
             form.sInvNum.clear();
             ui::runModal(&form);
         }},
        {QStringLiteral("Customer operations"), QStringLiteral("CustomerOpsBtn"),
         [](TLQCoyOpsForm &w) {
             TBillClientForm form(&w);
             form.iCoyCode = w.iCoyCode;
             ui::runModal(&form);
         }},
        {QStringLiteral("Stock Management"), QStringLiteral("StockBtn"),
         [](TLQCoyOpsForm &w) {
             TMaterialsForm form(&w);
             form.iCoyCode = w.iCoyCode;
             form.bfrmCash = true;
             ui::runModal(&form);
         }},
        {QStringLiteral("Actions center"), QStringLiteral("ActionsBtn"),
         [](TLQCoyOpsForm &w) {
             TWarrQuForm form(&w);
             form.iCoyCode = w.iCoyCode;
             // This window takes a code besides the company number, so it must be set here as
             // well.
             form.sConCode = QStringLiteral("WAR");
             ui::runModal(&form);
         }},
        {QStringLiteral("Supplier operations"), QStringLiteral("SupplierOpsBtn"),
         [](TLQCoyOpsForm &w) {
             TSupplierOpsForm form(&w);
             form.iCoyCode = w.iCoyCode;
             ui::runModal(&form);
         }},
        {QStringLiteral("Reports"), QStringLiteral("ReportsBtn"),
         [](TLQCoyOpsForm &w) {
             TLQReportsForm form(&w);
             form.iCoyCode = w.iCoyCode;
             form.bFromEnt = false;
             ui::runModal(&form);
         }},
        {QStringLiteral("Balance sheet"), QStringLiteral("BalanceSheetBtn"),
         [](TLQCoyOpsForm &w) {
             TJournalTransForm form(&w);
             form.iCoyCode = w.iCoyCode;
             ui::runModal(&form);
         }},
        // While the menu is open the main window holds no table: the maintenance windows need
        // the books to themselves.
        {QStringLiteral("Tools (back up, restore)"), QStringLiteral("ToolsBtn"),
         [](TLQCoyOpsForm &w) {
             // This entry ends with true for closesTables, which the other entries leave at false.
             // The main window therefore drops its cursors before this opener is called, and the
             // opener must not count on them.
             TLQToolsForm form(&w);
             form.iCoyCode = w.iCoyCode;
             ui::runModal(&form);
         },
         true},
        {QStringLiteral("Cash  transactions"), QStringLiteral("CashTransBtn"),
         [](TLQCoyOpsForm &w) {
             TLQCashTranForm form(&w);
             form.iCoyCode = w.iCoyCode;
             ui::runModal(&form);
         }},
        {QStringLiteral("G.S.T. returns"), QStringLiteral("GSTReturnsBtn"),
         [](TLQCoyOpsForm &w) {
             TGSTCalcForm form(&w);
             form.iCoyCode = w.iCoyCode;
             ui::runModal(&form);
         }},
        {QStringLiteral("Budget maintenance"), QStringLiteral("BudgetsBtn"),
         [](TLQCoyOpsForm &w) {
             TBudgetsCalcForm form(&w);
             form.iCoyCode = w.iCoyCode;
             ui::runModal(&form);
         }},
        {QStringLiteral("Recurring transactions"), QStringLiteral("RecurringBtn"),
         [](TLQCoyOpsForm &w) {
             TLQRecTranForm form(&w);
             form.iCoyCode = w.iCoyCode;
             ui::runModal(&form);
         }},
        {QStringLiteral("Pay suppliers"), QStringLiteral("PaySuppliersBtn"),
         [](TLQCoyOpsForm &w) {
             TChqEntryForm form(&w);
             // This form takes the company number as text, so company 3 is passed as "3".
             form.sActCoy = QString::number(w.iCoyCode);
             form.bExportTotal = false;
             ui::runModal(&form);
         }},
        {QStringLiteral("Bank transactions"), QStringLiteral("BankTransBtn"),
         [](TLQCoyOpsForm &w) {
             TLQBankTranForm form(&w);
             form.iCoyCode = w.iCoyCode;
             ui::runModal(&form);
         }},
        // The three graphs with the company number and the summary's dates.
        {QStringLiteral("Display"), QStringLiteral("DisplayGraphBtn"),
         [](TLQCoyOpsForm &w) { openGraph(w, TBankGraphForm::Display); }},
        {QStringLiteral("Trans source"), QStringLiteral("TransSourceGraphBtn"),
         [](TLQCoyOpsForm &w) { openGraph(w, TBankGraphForm::TransSource); }},
        {QStringLiteral("Ledger trans"), QStringLiteral("LedgerTransGraphBtn"),
         [](TLQCoyOpsForm &w) { openGraph(w, TBankGraphForm::LedgerTrans); }},
    };
    return areas;
}

// Returned by reference so that the opener can be replaced or emptied. The main window tests it
// for content before asking its question.
AreaOpener &backupOpener()
{
    static AreaOpener opener = [](TLQCoyOpsForm &w) {
        // Unlike most of the areas, this form is given no company number. It runs while the main
        // window is closing, after that window has let go of its tables.
        TLQArchiveForm form(&w);
        ui::runModal(&form);
    };
    return opener;
}

}  // namespace startup
