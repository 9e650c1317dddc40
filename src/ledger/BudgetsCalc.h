#pragma once

// The budget maintenance window "Maintaining Budgets for : <company>": one ledger account of
// the company at a time with the statistics of its transactions, its budgets and the periods of
// the budget shown. "New" creates a budget by flat rate, split percent, set amount or manual
// entry over monthly, quarterly, six-monthly or twelve-month periods; "Edit" changes a budget's
// description and status; the period group changes one period's amount; "Delete" removes a
// budget at once. "Print Budgets" and "Business Plan" open the budget report dialog and the
// business plan dialog; the window sets itself up again when either closes, never on the return
// from the account picker or a message, so a budget being added or edited is kept. The opener
// sets iCoyCode.
//
// The keys, the active-budget rule and the writes are the routines of BudgetRecords.h, the
// arithmetic that of BudgetCalc.h; the window gathers the inputs and shows the outcome.

#include "BudgetRecords.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace ui {
class DateEdit;
class Grid;
class Navigator;
class NumberEdit;
class RadioGroup;
}  // namespace ui

class TBudgetsCalcForm : public ui::Form {
    Q_OBJECT
public:
    explicit TBudgetsCalcForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    enum class Mode { Browsing, Adding, EditingHeader, EditingPeriod };
    Mode mode() const { return m_mode; }

    // The window's state.
    bool bValidEntry = false;   // the typed code passed its test
    bool bCanEdit = false;      // the account has a budget (also bCanEditDet)
    bool bCanEditDet = false;
    bool bHasHistory = false;
    bool bWasActive = false;    // the budget shown was active when shown
    bool bHasDomestic = false;
    double dBusPercent = 100;
    qint64 iLastBudNo = 0;
    QString sLinkCode;
    double dTotalBudget = 0;
    double dTotalBusBudget = 0;

    // " Account Statistics  "
    QGroupBox *StatsGroup;
    QLabel *AcctCodeLabel;
    QLabel *AcctDescLabel;
    QLabel *AcctStatusLabel;
    QLabel *AcctTypeLabel;
    QLabel *DeptLabel;
    ui::DateEdit *PrevFromPicker;
    ui::DateEdit *PrevToPicker;
    ui::DateEdit *CurrFromPicker;
    ui::DateEdit *CurrToPicker;
    QLabel *TranTotalLabel;
    QLabel *AvgToDateLabel;
    QLabel *PrevTotalLabel;
    QLabel *PrevAvgLabel;
    QPushButton *RenewBtn;
    QPushButton *AcctSpeedButton;
    ui::Navigator *AcctNavigator;

    // "  Existing Budgets   "
    QGroupBox *BudgetsGroup;
    ui::Grid *BudgetGrid;
    QLineEdit *CodeEdit;
    QLineEdit *DescEdit;
    ui::DateEdit *StartPicker;
    ui::DateEdit *FinishPicker;
    QLabel *TotalCaptionLabel;  // "Total budget :"
    QLabel *TotalLabel;
    ui::Navigator *BudgetNavigator;

    // Criteria panel
    QGroupBox *CriteriaPanel;
    ui::RadioGroup *StatusGroup;
    ui::RadioGroup *CriteriaGroup;
    ui::RadioGroup *PeriodsGroup;
    ui::RadioGroup *BasisGroup;
    QLabel *AmountLabel;
    ui::NumberEdit *AmountEdit;
    QWidget *SplitPanel;
    ui::DateEdit *Split1FromPicker;
    ui::DateEdit *Split1ToPicker;
    ui::NumberEdit *Percent2Edit;
    ui::DateEdit *Split2FromPicker;
    ui::DateEdit *Split2ToPicker;
    QCheckBox *CurrentYearCheck;

    // "  Budget Details  "
    QGroupBox *DetailsGroup;
    ui::Grid *PeriodGrid;
    ui::DateEdit *PerFromPicker;
    ui::DateEdit *PerToPicker;
    ui::NumberEdit *PerAmountEdit;
    QPushButton *PerEditBtn;
    QPushButton *PerCancelBtn;
    QPushButton *PerSaveBtn;
    ui::Navigator *PeriodNavigator;

    QPushButton *NewBtn;
    QPushButton *EditBtn;
    QPushButton *CancelBtn;
    QPushButton *SaveBtn;
    QPushButton *DeleteBtn;
    QPushButton *PrintBtn;
    QPushButton *PlanBtn;
    QPushButton *ExitBtn;

    db::Table AcctTable;
    db::Query BudgetQuery;
    db::Query PeriodQuery;

    enum { Trial = 0, Active = 1, Inactive = 2 };
    enum { FlatRate = 0, SplitPercent = 1, SetAmount = 2, ManualEntry = 3 };
    enum { Monthly = 0, Quarterly = 1, SixMonthly = 2, TwelveMonths = 3 };
    enum { Actuals = 0, Average = 1 };

    const ledger::Statistics &statistics() const { return m_stats; }

    static QString noAccountsText();
    static QString inactiveQuestion();
    static QString noHistoryText();
    static QString noCurrentYearText();
    static QString monthlyOnlyText();
    static QString confirmActualsText();
    static QString noPercentText();
    static QString noSecondPercentText();
    static QString saveWithoutHistoryText();
    static QString cannotEditText();
    static QString exitRefusedText();

protected:
    void formShow() override;

private:
    void setUp();
    void showNoAccount();
    void displayAccount();
    void computeStats();
    void historyTest();
    void displayBudget();
    void showPeriod();
    void openPeriods(const ledger::BudgetHeader &header);
    void setNewDefaults();
    void setControls();
    void showCriterionFields();
    void codeChanged();
    void statusChosen();
    void criterionChosen();
    void currentYearTicked();
    void startChanged();
    void split1FromChanged();
    void pickAccount();
    void runDialog(ui::Form &dialog);
    bool saveAdding(ledger::Basis basis);
    void saveEditing();
    void backToBrowsing(qint64 budgetRecNo);
    std::optional<ledger::BudgetHeader> currentHeader() const;

    void NewBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void PerEditBtnClick();
    void PerSaveBtnClick();
    void PerCancelBtnClick();

    Mode m_mode = Mode::Browsing;
    bool m_statusOk = true;
    bool m_displaying = false;
    std::optional<ledger::BudgetAccount> m_account;
    ledger::Statistics m_stats;
    QString m_busName;
};
