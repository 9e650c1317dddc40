#pragma once

// The payment window "Cheque/Payment entry for : " and the company's name: pays a registered
// supplier, a miscellaneous payee or (refund) a customer by cheque, electronic transfer or cash
// from one bank account of the company, and lists the payment's lines.
//
// Ways of opening (set the fields, run it through ui::runModal):
// - Enter payments: sActCoy; the window shows the company's most recently added payment.
//   bHdrSaved tells afterwards whether the last header save went through.
// - Open payment: sActCoy and sRefNo (a payment's TRANNUM); the company's first payment when
//   no payment has that number.
// - Opening-balance cheques: sActCoy, bExportTotal, sBankCode, sBankAcct and the title. "Exit"
//   gives way to "Update Balance" (ExportBtn: result OK, ChequeTotal the total of the account's
//   payments) and "Cancel".
//
// A new payment reserves the next cheque and reference numbers of its bank account as soon as
// the account is chosen (PaymentNumbering.h); the header is saved as one unit with its counters
// and bank transaction (PaymentHeader.h), and a changed number reaches the payment's lines and
// rows in that unit. "Delete F6" deletes the payment with everything it posted
// (PaymentChanges.h). The editor of the payment's lines receives the open payment
// (OpenPayment.h). "Cheques report" opens the cheque report dialog (LQChqDia.h) and "Refund"
// previews the refund note of the current line (LQRefund.h).

#include "OpenPayment.h"
#include "PaymentHeader.h"

#include "banking/BankAccounts.h"
#include "data/CashJournal.h"

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>

#include <optional>

namespace ui {
class DateEdit;
class Grid;
class Navigator;
class RadioGroup;
}  // namespace ui

class TChqEntryForm : public ui::Form {
    Q_OBJECT
public:
    explicit TChqEntryForm(QWidget *parent = nullptr);
    ~TChqEntryForm() override;

    // Set by the opener.
    QString sActCoy;
    QString sRefNo;
    bool bExportTotal = false;
    QString sBankCode;
    QString sBankAcct;
    // Results.
    bool bHdrSaved = false;
    double ChequeTotal = 0.0;

    // The header.
    QLineEdit *ChequeNoEdit;
    QLabel *ChkTransLabel;           // warning line of the number
    ui::DateEdit *DateTimePicker1;
    QLabel *PayeeTitleLabel;         // "Supplier :" or "Client : "
    QLineEdit *SupplierEdit;
    QPushButton *SpeedButton2;       // View/select from supplier list
    QLabel *SupplierLabel;
    QLineEdit *BankCodeEdit;
    QLineEdit *AcctNoEdit;
    QPushButton *SpeedButton1;       // View/select from bank account list
    QLabel *BankAcctLabel;
    ui::RadioGroup *RadioGroup1;     // Cheque, Electronic Transfer, Cash
    QCheckBox *CheckBox2;            // Client Refund
    QLineEdit *AmountEdit;
    QLineEdit *TaxEdit;
    QLabel *Label18;                 // reconciliation state
    QPushButton *SpeedButton3;       // Click to select an existing cheque
    ui::Navigator *DBNavigator1;     // headers

    // The lines.
    QGroupBox *LinesGroup;
    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator2;

    QPushButton *AddBtn;             // Add F2
    QPushButton *EditBtn;            // Edit F3
    QPushButton *SaveBtn;            // Save F4
    QPushButton *CancelBtn;          // Cancel F5
    QPushButton *DeleteBtn;          // Delete F6
    QPushButton *AddLineBtn;         // Add F10
    QPushButton *EditLineBtn;        // Edit F11
    QPushButton *DeleteLineBtn;      // Delete F12
    QPushButton *ListInvoicesBtn;    // List Invoices
    QPushButton *ChequesReportBtn;   // Cheques report
    QPushButton *RefundBtn;          // Refund
    QPushButton *ExitBtn;            // Exit
    QPushButton *ExportBtn;          // Update Balance (opening-balance mode)
    QPushButton *ExportCancelBtn;    // Cancel (opening-balance mode)

    db::Table ChqHdrTable;           // the company's payments, by COYCODE
    db::Table ChqDetTable;           // the shown payment's lines, by CHQBNKCOY

    using Mode = ui::RecordMode;
    Mode mode() const { return m_mode; }
    // The header may be saved: its bank account was found and its number is free.
    bool validEntry() const { return m_accountValid && m_numberValid; }
    // The shown payment is reconciled or presented, or its GST has been calculated.
    bool isReconciled() const { return m_reconciled; }
    // The running total of opening-balance mode.
    double openingBalanceTotal() const { return m_grandTotal; }
    // The payee as the window worked it out from SupplierEdit and CheckBox2.
    const payments::Payee &payee() const { return m_payee; }

    // The open payment for the line editor, and taking back what it changed.
    payments::OpenPayment openPayment();
    void lineEditorClosed(const payments::OpenPayment &payment, bool saved);

    // "Refund": previews the refund note (LQRefund.h) of the current line's invoice, unless one is
    // open already or the line names no invoice.
    void RefundClick();
    static QString refundNoteRunningText();
    static QString refundNeedsInvoiceText();

    // Work on the lines that saving an edited header leads to, in the save's unit: a new number
    // reaches the lines, their cash-journal rows and the bank transaction, and the lines and
    // their rows follow the header's date and payee (payments::paymentFollowers()).
    payments::HeaderFollowers followers;

    static QString mustSaveOrCancelText();

protected:
    void formShow() override;
    // Leaving a payment that has no lines asks whether to delete it.
    bool formCanClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct LineFacts {
        bool gstApplies = false;
        int businessPercent = 100;
        bool hasCounterpart = false;
        bool paysChargeLine = false;
    };

    void openTables();
    void setMode(Mode mode);
    void updateSave();
    void showPayment();
    void initialiseNewPayment();
    bool showPaymentNumbered(const QString &number);
    void readLineFacts();
    int coy() const;
    payments::PayType payType() const;

    void BankCodeChange();
    void AcctNoChange();
    void resolveAccount();
    void ChequeNoChange();
    void ChequeNoExit();
    void TypeChange();
    void SupplierChange();
    void RefundBoxClick();
    void setTextAndCheck(QLineEdit *edit, const QString &text, void (TChqEntryForm::*check)());

    void AddBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void ExitBtnClick();
    void ExportBtnClick();
    void SelectChequeClick();
    void BankAccountPickClick();
    void PayeePickClick();
    void ListInvoicesClick();
    void DeleteBtnClick();
    void ChequesReportClick();
    void showPaymentAfterDeletion(int position);
    void AddLineClick();
    void EditLineClick();
    void DeleteLineClick();
    void runLineEditor(bool adding);

    bool m_linesDetached = false;
    Mode m_mode = Mode::Browsing;
    bool m_displaying = false;
    bool m_inNumberExit = false;
    bool m_accountValid = false;
    bool m_numberValid = false;
    bool m_reconciled = false;
    bool m_payeeChanged = false;
    QString m_bankCode;                        // the bank code as found in the bank names
    std::optional<banking::BankAccount> m_account;
    int m_department = 0;
    data::CompanyGst m_gst;
    QString m_busName;
    payments::Payee m_payee;
    LineFacts m_line;
    double m_grandTotal = 0.0;
    qint64 m_editRecNo = 0;
    qint64 m_editNumber = 0;
    // The numbers reserved for the new payment, per account chosen while it is being added.
    QMap<QString, payments::Reservation> m_reservations;
};
