#pragma once

// The job estimates window "Maintain quotes/estimates for :  ": the estimates of one customer's
// job cards. The customer is typed, picked or added; its job cards are listed, and the selected
// card's estimates are stepped through with the navigator, the one shown being the active
// estimate. The Summary tab shows its totals per kind of line and adds, edits and deletes
// estimate headers (TAddEditQuotesForm), writes the total into the card's budget, copies or
// transfers the estimate (TTransQuoteForm), posts it to the job ledgers, builds stock orders from
// its materials and opens the print dialog (TQuoteDiaForm). The Labour, Materials and Plant items
// tabs list its lines and open their editors (TTSQuoteForm, TDisQuoteForm, TPltQuoteForm).
//
// The window closes through Exit only. The opener sets iCoyCode.

#include "EstimateContext.h"

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class EstimateLineForm;

class TClientQuoteForm : public ui::Form {
    Q_OBJECT
public:
    explicit TClientQuoteForm(QWidget *parent = nullptr);
    ~TClientQuoteForm() override;

    int iCoyCode = 0;

    // Window state.
    bool bIsClosed = false;
    QString sClientCoy;
    QString sLnkCliJob;
    bool bCardClosed = false;
    double dQuote = 0.0;
    bool bTablesOpen = false;
    bool bCanClose = false;

    QPushButton *ExitBtn;          // "Exit"
    // The customer box.
    QLineEdit *Edit1;              // the customer code
    QPushButton *CliSrchBtn;       // the customer picker
    QLabel *CliNameLabel;
    QPushButton *JobCardsBtn;      // "Job Cards"
    QPushButton *NewCliBtn;        // "New customer"
    ui::Grid *JobGrid;
    // The tabs.
    QTabWidget *PageControl1;
    QWidget *SummarySheet, *LabourSheet, *MaterialsSheet, *PlantSheet;
    QLineEdit *Edit5;              // "Quote :" + QUOTENO
    QLabel *QuoteDescLabel;
    QLabel *LabourLabel, *MaterialsLabel, *PlantLabel, *TotalLabel;
    ui::Navigator *QuoteNavigator;
    QPushButton *NewQuoteBtn, *EditQuoteBtn, *DeleteQuoteBtn, *UpdateBtn, *CopyBtn, *TransferBtn, *LedgerBtn, *OrderBtn,
        *PrintBtn;
    ui::Grid *LabourGrid, *MaterialsGrid, *PlantGrid;
    QPushButton *NewTSBtn, *EditTSBtn, *DeleteTSBtn;
    QPushButton *NewDisBtn, *EditDisBtn, *DeleteDisBtn;
    QPushButton *NewPltBtn, *EditPltBtn, *DeletePltBtn;

    db::Table JobsTable;       // the customer's job cards
    db::Table QuotesTable;     // the selected job card's estimates
    db::Table LabourTable;     // the active estimate's lines
    db::Table MaterialsTable;
    db::Table PlantTable;

    // The context lent to the child dialogs, as the window shows it now.
    EstimateContext &context();

    bool hasQuote() const;
    QString activeQuoteNo() const;

    // The steps the buttons run, public so that tests can call them.
    void GetClient();
    void LinkJobQuotes();
    void DisplayTotals();
    void NewQuote();
    void EditQuote();
    void DeleteQuote();
    void UpdateEstimate();
    void CopyToClient(bool transfer);
    void PostToLedgers();
    void BuildStockOrder();
    void PrintQuote();
    void ChangeTSQuote(bool adding);
    void ChangeDisQuote(bool adding);
    void ChangePltQuote(bool adding);
    void DeleteLine(db::Table &lines);

    static QString noJobCardText() { return QStringLiteral("You must create at least one job card."); }
    static QString closedCustomerText()
    {
        return QStringLiteral("This customer has been closed. You must reopen them to add a quote.");
    }
    static QString closedCardText()
    {
        return QStringLiteral("The selected job card has been closed. Reopen it to create a quote.");
    }
    static QString createQuoteFirstText() { return QStringLiteral("You must create the quote first."); }
    static QString closedForLabourText()
    {
        return QStringLiteral("This customer record is closed.  You need to reopen it to add to the quote.");
    }
    static QString plantQuoteFirstText() { return QStringLiteral("Please create a quote/estimate first."); }
    static QString noPlantToEditText() { return QStringLiteral("No plant entries to edit!"); }
    static QString nothingToCopyText() { return QStringLiteral("No entries to copy!"); }
    static QString nothingToTransferText() { return QStringLiteral("No entries to transfer!"); }
    static QString confirmLedgersText() { return QStringLiteral("Copy quote/estimate to job ledgers?"); }
    static QString confirmOrdersText() { return QStringLiteral("Generate orders from this quote/estimate?"); }

protected:
    void formActivate(bool first) override;
    bool formCanClose() override;
    void formClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openTables();
    void showLines(bool shown);
    // Runs a line editor on the active estimate and shows the lines it wrote.
    void runLineEditor(EstimateLineForm &editor, bool adding, const QString &clientCode, const QString &caption,
                       db::Table &lines);
    jobs::LineOwner lineOwner() const;

    EstimateContext m_context;
    bool m_linking = false;
    QString m_customerName;
    bool m_gstEnabled = false;
    double m_gstPercent = 0.0;
    bool m_hasStockLines = false;
};
