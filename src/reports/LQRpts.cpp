/*
 * Builds the reports menu and starts the report dialogs modally for the company held in iCoyCode.
 * The constructor creates the buttons and chooses the table's index; the control table is opened
 * on activation, when the companies are counted and the captions written. An opener must therefore
 * set iCoyCode and bFromEnt before the form is shown. A company chosen through ChangeCoyBtnClick()
 * replaces iCoyCode, so dialogs started afterwards get the new number.
 */
#include "LQRpts.h"

#include "ActualIncomeExpenseDia.h"
#include "IncomeExpenseDia.h"
#include "LQTaxAdjDia.h"
#include "BalanceDia.h"
#include "LQTranDia.h"
#include "ProfitandLost.h"
#include "TrialBalance.h"

#include "banking/BankStatementDia.h"
#include "company/ActiveCoy.h"
#include "creditors/AgedCreditors.h"
#include "creditors/SuppRptDia.h"
#include "debtors/ClientAgedDebtors.h"
#include "debtors/DebtReportDia.h"
#include "debtors/PaymentsReportDia.h"
#include "debtors/SelClientStatement.h"
#include "debtors/WriteOffDia.h"
#include "ledger/BudgetsReportDialog.h"
#include "reports/gst/GSTRpt.h"

#include <QFrame>

TLQReportsForm::TLQReportsForm(QWidget *parent)
    : ui::Form(parent), ControlTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQCNTRL"))
{
    // No close box: "Back" closes the menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(760, 440);

    auto *row = addRow();
    auto *left = new QVBoxLayout;
    auto *middle = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    row->addLayout(left);
    // The stretch of 1 gives spare width to the middle column; the button columns at the sides
    // keep their own.
    row->addLayout(middle, 1);
    row->addLayout(right);

    // The lambdas capture the form, not the number: iCoyCode is read at the click, so a value
    // assigned after construction or a changed company is the one used.
    JournalBtn = addButton(left, QStringLiteral("Transactions journal"), QStringLiteral("JournalBtn"),
                           [this] { openDialog<TAllJournalEntries>(); });
    ActVsBudgetBtn = addButton(left, QStringLiteral("Actuals vs budget"), QStringLiteral("ActVsBudgetBtn"),
                               [this] { openDialog<TIncomeExpenseDiaForm>(); });
    BudgetsBtn = addButton(left, QStringLiteral("Budgets"), QStringLiteral("BudgetsBtn"),
                           [this] { openDialog<TBudgetsReportDialogForm>(); });
    ActToDateBtn = addButton(left, QStringLiteral("Actuals to date"), QStringLiteral("ActToDateBtn"),
                             [this] { openDialog<TActualIncomeExpenseDiaForm>(); });
    // This dialog takes the company number as text, so it is converted here instead of going
    // through openDialog(), which assigns the int as it is.
    BankStatementBtn = addButton(left, QStringLiteral("Bank statement"), QStringLiteral("BankStatementBtn"), [this] {
        TBankStatementDiaForm form(this);
        form.iCoyCode = QString::number(iCoyCode);
        ui::runModal(&form);
    });
    ProfitLossBtn = addButton(left, QStringLiteral("Profit and loss"), QStringLiteral("ProfitLossBtn"),
                              [this] { openDialog<TProfitandLostForm>(); });
    BalanceSheetBtn = addButton(left, QStringLiteral("Balance sheet"), QStringLiteral("BalanceSheetBtn"),
                                [this] { openDialog<TBalanceDiaForm>(); });
    left->addStretch();

    auto *top = new QHBoxLayout;
    middle->addLayout(top);
    auto *second = new QVBoxLayout;
    auto *third = new QVBoxLayout;
    top->addLayout(second);
    top->addStretch();
    top->addLayout(third);
    GSTReturnsBtn = addButton(second, QStringLiteral("G.S.T. returns"), QStringLiteral("GSTReturnsBtn"),
                              [this] { openDialog<TGSTRptForm>(); });
    TaxAdjBtn = addButton(second, QStringLiteral("Tax adjustments"), QStringLiteral("TaxAdjBtn"),
                          [this] { openDialog<TTaxAdjJournalEntries>(); });
    AgedCreditorsBtn = addButton(third, QStringLiteral("Aged creditors"), QStringLiteral("AgedCreditorsBtn"),
                                 [this] { openDialog<TAgedCreditorsForm>(); });
    SuppInvoicesBtn = addButton(third, QStringLiteral("Supplier invoices"), QStringLiteral("SuppInvoicesBtn"),
                                [this] { openDialog<TSuppRptDiaForm>(); });

    auto *picture = new QFrame;
    picture->setObjectName(QStringLiteral("Picture"));
    picture->setFrameShape(QFrame::StyledPanel);
    picture->setMinimumHeight(180);
    // The stretches before and after the labels keep them vertically centred in the frame as it
    // grows.
    auto *panels = new QVBoxLayout(picture);
    panels->addStretch();
    TitlePanel = addLabel(panels, QStringLiteral("Financial reports"), QStringLiteral("TitlePanel"));
    CoyPanel = addLabel(panels, {}, QStringLiteral("CoyPanel"));
    HelpLabel = addLabel(panels, QStringLiteral("F1 - Help"), QStringLiteral("HelpLabel"));
    for (QLabel *label : {TitlePanel, CoyPanel, HelpLabel})
        label->setAlignment(Qt::AlignCenter);
    // Scaled from the label's own font so that it follows the form's: 10 points become 15.
    QFont big = TitlePanel->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    TitlePanel->setFont(big);
    CoyPanel->setFont(big);
    panels->addStretch();
    middle->addWidget(picture, 1);

    auto *bottom = new QHBoxLayout;
    middle->addLayout(bottom);
    TrialBalanceBtn = addButton(bottom, QStringLiteral("Trial balance"), QStringLiteral("TrialBalanceBtn"),
                                [this] { openDialog<TTrialBalanceForm>(); });
    bottom->addStretch();
    ChangeCoyBtn = addButton(bottom, QStringLiteral("Change company"), QStringLiteral("ChangeCoyBtn"),
                             [this] { ChangeCoyBtnClick(); });

    BackBtn = addButton(right, QStringLiteral("Back"), QStringLiteral("BackBtn"), [this] { close(); });
    CustPaymentsBtn = addButton(right, QStringLiteral("Customer payments"), QStringLiteral("CustPaymentsBtn"),
                                [this] { openDialog<TPaymentsReportDiaForm>(); });
    CustBalancesBtn = addButton(right, QStringLiteral("Customer balances"), QStringLiteral("CustBalancesBtn"),
                                [this] { openDialog<TDebtReportDiaForm>(); });
    WriteOffsBtn = addButton(right, QStringLiteral("Invoice write offs"), QStringLiteral("WriteOffsBtn"),
                             [this] { openDialog<TWriteOffDiaForm>(); });
    SelStatementsBtn = addButton(right, QStringLiteral("Selected statements"), QStringLiteral("SelStatementsBtn"),
                                 [this] { openDialog<TSelClientStatementDia>(); });
    AgedDebtorsBtn = addButton(right, QStringLiteral("Aged  debtors"), QStringLiteral("AgedDebtorsBtn"),
                               [this] { openDialog<TClientAgedDebtorsForm>(); });
    right->addStretch();

    // Hidden until showCaptions() decides, because the company count is not known before
    // activation.
    ChangeCoyBtn->hide();
    // Set before the table is first opened; findKey() in showCaptions() looks up a company number
    // and relies on this index.
    ControlTable.setIndexName(QStringLiteral("COYCODE"));
}

// D needs a constructor taking the parent and an iCoyCode that accepts an int. The dialog lives on
// the stack, so it is destroyed when the modal run ends, and its result is ignored.
template <typename D>
void TLQReportsForm::openDialog()
{
    D form(this);
    form.iCoyCode = iCoyCode;
    ui::runModal(&form);
}

void TLQReportsForm::formActivate(bool)
{
    // Activation can happen repeatedly, so an open table is kept and only refreshed. After a
    // failed open the count is 0, which hides "Change company", and the next activation tries
    // again.
    if (!ControlTable.isOpen() && !ControlTable.open())
        ui::error(QStringLiteral("The companies could not be read.\n") + ControlTable.lastError().cause(), 1);
    ControlTable.refresh();
    iNoCoys = ControlTable.isOpen() ? ControlTable.recordCount() : 0;
    ControlTable.first();
    showCaptions();
}

void TLQReportsForm::showCaptions()
{
    // Stays empty when the table is closed or has no record for iCoyCode; the window title is then
    // just the prefix and the company panel is blank.
    QString busName;
    if (ControlTable.isOpen() && ControlTable.findKey(iCoyCode))
        busName = ControlTable.str(QStringLiteral("BUSNAME")).trimmed();
    setWindowTitle(QStringLiteral("Reports : ") + busName);
    TitlePanel->setText(QStringLiteral("Financial reports"));
    CoyPanel->setText(busName);
    // With bFromEnt true, a count of 2 shows the button and a count of 1 hides it.
    ChangeCoyBtn->setVisible(bFromEnt && iNoCoys >= 2);
}

void TLQReportsForm::ChangeCoyBtnClick()
{
    TActiveCoyForm form(this);
    // Anything but OK leaves the company and captions as they were.
    if (ui::runModal(&form) != ui::mrOk)
        return;
    iCoyCode = form.iCoyCode;
    showCaptions();
}

// formActivate() tests isOpen(), so showing the menu again reopens the table.
void TLQReportsForm::formClose() { ControlTable.close(); }
