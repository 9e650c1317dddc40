#pragma once

// "Reports : " and the company's name: the menu from which every report of the company is
// started. Each report button opens its dialog with the menu's company number, modally; "Back"
// closes the menu (it has no close box). "Change company" shows only when the menu was opened
// from the journal window (bFromEnt, true unless the opener clears it) and the data folder holds
// two or more companies; the company chosen there is the one every later report runs for, while
// the opener's company stays as it was. The menu reads only the company control table.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QPushButton>

class TLQReportsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TLQReportsForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    bool bFromEnt = true;
    int iNoCoys = 0;

    QLabel *TitlePanel;  // "Financial reports"
    QLabel *CoyPanel;    // the company's name
    QLabel *HelpLabel;   // "F1 - Help"
    QPushButton *JournalBtn;        // "Transactions journal"
    QPushButton *ActVsBudgetBtn;    // "Actuals vs budget"
    QPushButton *BudgetsBtn;        // "Budgets"
    QPushButton *ActToDateBtn;      // "Actuals to date"
    QPushButton *BankStatementBtn;  // "Bank statement"
    QPushButton *ProfitLossBtn;     // "Profit and loss"
    QPushButton *BalanceSheetBtn;   // "Balance sheet"
    QPushButton *GSTReturnsBtn;     // "G.S.T. returns"
    QPushButton *TaxAdjBtn;         // "Tax adjustments"
    QPushButton *TrialBalanceBtn;   // "Trial balance"
    QPushButton *AgedCreditorsBtn;  // "Aged creditors"
    QPushButton *SuppInvoicesBtn;   // "Supplier invoices"
    QPushButton *ChangeCoyBtn;      // "Change company"
    QPushButton *BackBtn;           // "Back"
    QPushButton *CustPaymentsBtn;   // "Customer payments"
    QPushButton *CustBalancesBtn;   // "Customer balances"
    QPushButton *WriteOffsBtn;      // "Invoice write offs"
    QPushButton *SelStatementsBtn;  // "Selected statements"
    QPushButton *AgedDebtorsBtn;    // "Aged  debtors"

    db::Table ControlTable;

protected:
    void formActivate(bool first) override;
    void formClose() override;

private:
    void showCaptions();
    void ChangeCoyBtnClick();
    // Opens a report dialog of class D with the menu's company number.
    template <typename D>
    void openDialog();
};
