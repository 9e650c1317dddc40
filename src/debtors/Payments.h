#pragma once

// The customer receipts window "Customer payments for :  ": money received against one invoice,
// either a customer's payment of one of its invoices or a supplier's refund against one of its
// charges. The company's receipts are listed in the order they were entered, with the payer's
// name and the invoice's amount, deposited ones yellow, and "Total Payments :" under them; the
// receipt details sit on the "  Maintain payment " panel, shown while a receipt is added or
// edited. "Add F2", "Edit F3", "Save F4", "Cancel F5" and "Delete F6" keep the receipt with all
// it touches through one routine (ReceiptPosting.h; an edited payment is renumbered), "Deposit
// Alt + F2" banks it through the deposit dialog, "Receipt" previews its payment receipt. The
// keys act whatever the state of the buttons, within their own conditions (F2 without Alt only;
// F3, F6 and Alt+F2 never on a credit-note redemption). The opener sets iCoyCode.

#include "debtors/ReceiptPosting.h"

#include "platform/db/PagedQuery.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class DateEdit;
class Grid;
class NumberEdit;
class RadioGroup;
}  // namespace ui

class TPaymentsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TPaymentsForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    // ---- state
    bool bBrowsing = true, bAppending = false, bEditing = false;
    bool bValidEntry = false;
    bool bCanEdit = true;
    bool bCanEditRec = true;
    bool bCanDelete = true;
    bool bCashTranExists = false;
    bool bForJob = false;
    bool bGSTApplies = false;
    bool bGSTEnabled = false;
    bool bCrRed = false;
    double dGSTPercent = 0.0;
    double fCurrentAmount = 0.0;
    double fGrandTotal = 0.0;
    double dBusPercent = 0.0;
    double dBusAmount = 0.0;
    int iBranch = 0;
    qint64 iPayRef = 0;
    QString sLinkCode;
    QString sGSTType;
    QString sOldSrchCode;

    // ---- controls
    QLineEdit *SrchInvEdit;  // "Search for invoice :"
    QLabel *SrchLabel;
    ui::Grid *DBGrid1;
    QLabel *TotalLabel;      // "Total Payments :"
    QLabel *DepositedLegend;
    QPushButton *AddBtn;      // Add F2
    QPushButton *EditBtn;     // Edit F3
    QPushButton *DeleteBtn;   // Delete F6
    QPushButton *DepositBtn;  // Deposit Alt + F2
    QPushButton *ReceiptBtn;  // Receipt
    QPushButton *ExitBtn;
    QPushButton *NewAcctBtn;  // New account
    QPushButton *UnpaidBtn;   // Unpaid invoice  list
    QPushButton *CustListBtn; // Customer list
    QPushButton *PayListBtn;  // Payments by  customer

    QGroupBox *DetailsPanel;  // "  Maintain payment "
    ui::RadioGroup *TypeGroup;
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
    QLineEdit *AcctEdit;
    QPushButton *AcctBtn;
    QLabel *AcctDescLabel;
    ui::DateEdit *DateTimePicker1;
    QLabel *AmountCaption;
    ui::NumberEdit *AmountEdit;
    QLabel *TaxCaption;
    ui::NumberEdit *TaxEdit;
    QComboBox *PayMethodCombo;
    QLineEdit *NarrEdit;
    QCheckBox *ZeroRatedCheck;
    QGroupBox *JobGroup;  // "  Payment is for job   "
    QLineEdit *JobEdit;
    QLabel *JobDescLabel;
    QLabel *DepositStateLabel;
    QLabel *GSTStateLabel;
    QPushButton *SaveBtn;    // Save F4
    QPushButton *CancelBtn;  // Cancel F5

    db::PagedQuery PaymentsList;

    bool tablesOpen() const { return m_tablesOpen; }
    // The row number of the receipt shown; 0 when there is none.
    qint64 currentRecNo() const;

    static QString tablesFailedText() { return QStringLiteral("Unable to open all tables!  Something wrong with connection?"); }

protected:
    void formShow() override;
    void formActivate(bool first) override;
    bool formCanClose() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum Type { CustomerPayment = 0, SupplierRefund = 1 };
    bool isRefund() const;
    void openTables();
    void setMode(ui::RecordMode mode);
    void applyState();
    void setValidEntry(bool valid);
    void showLabels(bool redemption);
    void clearReceipt();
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
    void ReceiptClick();
    void ExitClick();
    void NewAcctClick();
    void UnpaidClick();
    void CustListClick();
    void PayListClick();
    void PayerBtnClick();
    void InvoiceBtnClick();
    void AcctBtnClick();

    ui::RecordMode m_mode = ui::RecordMode::Browsing;
    bool m_tablesOpen = false;
    bool m_displaying = false;
    QString m_busName;
    QString m_jobLink;  // CLIJOBLINK of the job card the invoice is for
};
