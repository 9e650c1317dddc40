#pragma once

// Customer receipts to deposit: the bank transaction window opens this dialog while it adds or
// changes a deposit, to put received money into it. It lists the company's undeposited receipts
// (ReceiptDeposits.h); receipts are added, changed and deleted here through the one receipt
// routine (debtors/ReceiptPosting.h; an edit keeps the receipt's number), a customer's payment of
// one of its invoices or a supplier's refund against one of its charges. "Deposit Alt + F2" puts
// the receipt shown into the deposit and adds its amount and GST to the running totals;
// "Finished" (and closing the window) ends with OK when something was deposited, so that the
// opener writes the deposit's bank row with "Total to Deposit : " and dTotalGST.

#include "ReceiptDeposits.h"

#include "platform/db/PagedQuery.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>

namespace ui {
class DateEdit;
class Grid;
class NumberEdit;
class RadioGroup;
}  // namespace ui

class TLQClientPaytoDepositForm : public ui::Form {
    Q_OBJECT
public:
    explicit TLQClientPaytoDepositForm(QWidget *parent = nullptr);

    // Parameters.
    int iCoyCode = 0;
    QString sAcctNo;     // the bank account receiving the deposit
    QString sBnkLinkNo;  // that account's BANKLINK
    QString sBnkTrnLnk;  // the deposit's key: bank code, account number, reference number, company
    QString sTranNum;    // the deposit's reference number

    // Results: the modal result, the figure of TotalDepositLabel, and:
    double dTotalGST = 0.0;
    // What was deposited since the dialog opened (receipt rows and their cash-journal lines), so
    // that an opener that cannot save the deposit gives them back.
    QList<qint64> depositedReceipts;
    QList<qint64> depositedLines;

    // ---- state
    bool bValidEntry = false;
    bool bUpdated = false;  // something was deposited since the dialog opened
    bool bCrRed = false;    // the receipt shown is a credit redemption
    bool bGSTCalc = false;
    bool bCanDelete = true;
    bool bForJob = false;
    bool bGSTEnabled = false;
    bool bGSTApplies = false;
    bool bGSTOn = false;    // GST is on for the receipt (company and department)
    double dGSTPercent = 0.0;
    QString sGSTType;
    double dBusPercent = 0.0;
    double dBusAmount = 0.0;
    QString sLinkCode;
    int iBranch = 0;
    qint64 iPayRef = 0;
    double fCurrentAmount = 0.0;  // the amount before an edit
    QString sOldCode;             // the payer before an edit
    QString sOldSrchCode;         // the receipt key before an edit
    double dTotalDeposit = 0.0;

    // ---- controls
    QLineEdit *SrchInvEdit;        // "Search for invoice :"
    QLabel *SrchLabel;
    ui::Grid *DBGrid1;
    QLabel *TotalLabel;            // "Total Payments :"
    QLabel *TotalDepositCaption;   // "Total to Deposit : "
    QLabel *TotalDepositLabel;
    QPushButton *AddBtn;           // Add F2
    QPushButton *EditBtn;          // Edit F3
    QPushButton *DeleteBtn;        // Delete F6
    QPushButton *DepositBtn;       // Deposit Alt + F2
    QPushButton *FinishedBtn;      // Finished

    QGroupBox *DetailsPanel;       // "  Maintain payments"
    ui::RadioGroup *TypeGroup;     // "  Type  "
    QLabel *PayerCaption;
    QLineEdit *PayerEdit;
    QPushButton *PayerBtn;
    QLabel *PayerNameLabel;
    QLabel *InvoiceCaption;
    QLineEdit *InvoiceEdit;
    QPushButton *InvoiceBtn;
    QLabel *InvDescLabel;
    QLabel *AmountDueCaption;
    QLineEdit *AmountDueEdit;
    QLabel *AmountCaption;
    ui::NumberEdit *AmountEdit;
    QLabel *TaxCaption;
    ui::NumberEdit *TaxEdit;
    ui::DateEdit *DateTimePicker1;
    QComboBox *PayMethodCombo;
    QLineEdit *AcctEdit;
    QPushButton *AcctBtn;
    QLabel *AcctDescLabel;
    QLabel *DeptLabel;             // beside "For department :"
    QLineEdit *NotesEdit;          // "Notes : "
    QCheckBox *ZeroRatedCheck;     // "Zero rated supplies"
    QGroupBox *JobGroup;           // "  Payment for job  "
    QLineEdit *JobEdit;
    QLabel *JobDescLabel;
    QLabel *GSTStateLabel;
    QPushButton *SaveBtn;          // Save F4
    QPushButton *CancelBtn;        // Cancel F5

    db::PagedQuery ReceiptsList;

    ui::RecordMode mode() const { return m_mode; }
    // The row number of the receipt shown; 0 when there is none.
    qint64 currentRecNo() const;
    bool tablesOpen() const { return m_tablesOpen; }

    // The entries of the pay-method list, in the order of the receipts' codes.
    static QStringList payMethodNames();
    static QString tablesFailedText() { return QStringLiteral("Unable to open all tables!"); }

protected:
    void formShow() override;
    void formActivate(bool first) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    enum Type { ClientInvoice = 0, SupplierRefund = 1 };
    bool isRefund() const;
    bool shownIsDeposited() const;
    int closingResult() const { return bUpdated ? ui::mrOk : ui::mrCancel; }
    void setMode(ui::RecordMode mode);
    void applyState();
    void setValid(bool valid);
    void showLabels(bool redemption);
    void clearEntries();
    void displayReceipt();
    void computeTotal();
    void refreshAt(qint64 recNo);

    void lookUpPayer();
    void lookUpInvoice();
    void lookUpAccount();
    void amountChanged();
    void computeTax();
    void payMethodChosen();
    void searchChanged();

    void AddClick();
    void EditClick();
    void SaveClick();
    void CancelClick();
    void DeleteClick();
    void DepositClick();
    void FinishedClick();
    void PayerBtnClick();
    void InvoiceBtnClick();
    void AcctBtnClick();

    ui::RecordMode m_mode = ui::RecordMode::Browsing;
    bool m_tablesOpen = false;
    bool m_displaying = false;
    QString m_busName;
    QString m_jobNo;
};
