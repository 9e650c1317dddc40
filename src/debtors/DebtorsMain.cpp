/*
 * Shows a company's unpaid debtor rows in a paged grid and opens the reports and windows that work
 * on them. The constructor builds the grid and buttons and hands the grid its query; the query
 * gets its SQL and company only on activation, once the opener has set iCoyCode. Later activations
 * refresh the open query instead of building it again. The handlers pass the company on to what
 * they open, and an open preview is recognised by the caption the debtors reports share.
 */
#include "DebtorsMain.h"

#include "AgedDebtReport.h"
#include "AgedDebtorsList.h"
#include "ClientAgedDebtors.h"
#include "OutstandingInvoices.h"
#include "OverdueStatement.h"

#include "data/CompanyKeys.h"
#include "data/CompanyName.h"
#include "data/InvoiceKeys.h"
#include "platform/report/Preview.h"
#include "platform/ui/Grid.h"

TDebtorsMainForm::TDebtorsMainForm(QWidget *parent)
    : ui::Form(parent), DebtorsList(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Outstanding debtors"));
    setHelpContext(630);
    resize(980, 520);

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    const QString amount = QStringLiteral("0.00");
    DBGrid1->addColumn(QStringLiteral("Invoice"), QStringLiteral("INVOICENO")).width(120).minWidth(100).widening();
    DBGrid1->addColumn(QStringLiteral("Customer"), QStringLiteral("FULLNAME")).width(200).minWidth(200).widening();
    DBGrid1->addColumn(QStringLiteral("Date due"), QStringLiteral("DUEDATE"))
        .mask(QStringLiteral("dd mmmm yyyy"))
        .width(100)
        .minWidth(120)
        .widening();
    DBGrid1->addColumn(QStringLiteral("Total due"), QStringLiteral("AMOUNT")).mask(amount).width(80);
    DBGrid1->addColumn(QStringLiteral("Paid "), QStringLiteral("AMTPAID")).mask(amount).width(80);
    DBGrid1->addColumn(QStringLiteral("Credit"), QStringLiteral("TOTCREDIT")).mask(amount).width(80);
    DBGrid1->addColumn(QStringLiteral("Debit"), QStringLiteral("TOTDEBIT")).mask(amount).width(80);
    DBGrid1->addColumn(QStringLiteral("Job card"), QStringLiteral("CLIJOBNO")).width(100).minWidth(100).widening();
    // The query has no SQL at this point; formActivate() supplies it before opening it.
    DBGrid1->setPagedQuery(&DebtorsList);

    auto *buttons = addRow();
    OutstandingBtn = addButton(buttons, QStringLiteral("Outstanding"), QStringLiteral("OutstandingBtn"),
                               [this] { OutstandingClick(); });
    OutstandingBtn->setToolTip(QStringLiteral("Print or preview outstanding invoice report"));
    AgedBtn = addButton(buttons, QStringLiteral("Aged Debtors"), QStringLiteral("AgedBtn"), [this] { AgedClick(); });
    AgedBtn->setToolTip(QStringLiteral("Print or preview aged debtors report"));
    StatementsBtn = addButton(buttons, QStringLiteral("Statements"), QStringLiteral("StatementsBtn"),
                              [this] { StatementsClick(); });
    StatementsBtn->setToolTip(QStringLiteral("Preview aged debtors analysis and print statements."));
    OverdueBtn = addButton(buttons, QStringLiteral("Over due"), QStringLiteral("OverdueBtn"), [this] { OverdueClick(); });
    OverdueBtn->setToolTip(QStringLiteral("Print statement for selected client - unpaid invoices only"));
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    // Given as a test to run rather than a value, because previews open and close during the life
    // of the window.
    refuseCloseWhile([] { return report::previewIsOpen(debtors::debtorsPreviewCaption()); },
                     QStringLiteral("The preview is still active.  Close it."), ui::MsgKind::Warning);
}

void TDebtorsMainForm::formActivate(bool first)
{
    const db::Database db = DebtorsList.database();
    // Without a company name the title set by the constructor stays.
    if (const auto name = data::companyName(db, iCoyCode))
        setWindowTitle(QStringLiteral("Outstanding debtors for : ") + *name);
    // Read afresh, staying on the highlighted row where it is still listed.
    if (!first && DebtorsList.isOpen()) {
        if (!DebtorsList.refresh())
            ui::error(DebtorsList.lastError().cause(), 1);
        return;
    }
    // Still owing by the shared rule: something owing, and not written off.
    const QString from = QStringLiteral("DEBTORS D WHERE D.COYCODE = :sCoyCode AND ") + data::debtorStateSql(QStringLiteral("D"))
                         + QStringLiteral(" = '") + data::debtorStateText(data::DebtorState::Unpaid) + QLatin1Char('\'');
    // Reached on the first activation, and on a later one if the list is not open. The unary plus
    // keeps SQLite from using an index on COYCODE for the name look-up, and LIMIT 1 allows one
    // name for a customer code that is on file twice. A customer not on file gives a null name,
    // yet the invoice is still listed. ROWID settles the order of invoices due on the same day.
    DebtorsList.setSql(QStringLiteral("D.ROWID AS RECNO, D.*, "
                                      "(SELECT C.FULLNAME FROM CLIENTS C WHERE C.CLICODE = D.CLICODE AND +C.COYCODE = D.COYCODE "
                                      "LIMIT 1) AS FULLNAME"),
                       from, QStringLiteral("D.DUEDATE, D.ROWID"));
    DebtorsList.clearBindings();
    DebtorsList.bind(QStringLiteral("sCoyCode"), data::companyText(iCoyCode));
    if (!DebtorsList.open())
        ui::error(DebtorsList.lastError().cause(), 1);
}

// Warns and returns true while a debtors preview is open, so that the calling handler stops before
// it builds anything.
bool TDebtorsMainForm::previewBusy()
{
    if (!report::previewIsOpen(debtors::debtorsPreviewCaption()))
        return false;
    ui::warning(QStringLiteral("The preview is already active.  Reselect it."), 2);
    return true;
}

void TDebtorsMainForm::OutstandingClick()
{
    if (previewBusy())
        return;
    const auto rpt = debtors::outstandingInvoicesReport(DebtorsList.database(), iCoyCode);
    report::openPreview(rpt->render(), this);
}

void TDebtorsMainForm::AgedClick()
{
    TClientAgedDebtorsForm aged(this);
    // The company has to be set before runModal(), which does not return until the window is
    // closed.
    aged.iCoyCode = iCoyCode;
    ui::runModal(&aged);
}

void TDebtorsMainForm::StatementsClick()
{
    if (previewBusy())
        return;
    TAgedDebtorsListForm list(this);
    list.iCoyCode = iCoyCode;
    ui::runModal(&list);
}

void TDebtorsMainForm::OverdueClick()
{
    TOverdueStatementDia overdue(this);
    overdue.iCoyCode = iCoyCode;
    // A field can be read only from a current row, so a closed or empty list gives an empty
    // customer code and the dialog still opens.
    overdue.sClientCode = DebtorsList.isOpen() && !DebtorsList.isEmpty() ? DebtorsList.str(QStringLiteral("CLICODE")).trimmed()
                                                                          : QString();
    ui::runModal(&overdue);
}
