#pragma once

// The line editor of the payment window: adds a line to the open payment, or changes the line
// under the window's cursor. A line names a ledger account, an amount with its tax, a narrative
// and an invoice reference, and may pay one line of a supplier charge (picked from the
// supplier's unpaid charge lines) or, on a client refund, refund one of the client's invoices.
//
// The opener sets `payment` (the open payment, read and written while the editor is open),
// tEditState ("ADD" or "EDIT") and the caption, runs it and reads bSaved. Saving posts the whole
// line through savePaymentLine() (PaymentLinePosting.h). A settled line (reconciled, or in a GST
// return) changes only its narrative, invoice reference and tie.

#include "PaymentLinePosting.h"

#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class NumberEdit;
}

class TChqDetailsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TChqDetailsForm(QWidget *parent = nullptr);

    payments::OpenPayment *payment = nullptr;
    QString tEditState = QStringLiteral("ADD");
    // Result.
    bool bSaved = false;

    QLineEdit *AcctEdit;
    QPushButton *SpeedButton1;      // View/select from account list
    QLabel *AcctLabel;              // the account's description, or why it is not valid
    QLabel *DeptLabel;
    ui::NumberEdit *AmountEdit;
    QLabel *TaxTitle;
    ui::NumberEdit *TaxEdit;
    QCheckBox *AddTaxCheck;         // Add tax
    QLineEdit *NarrativeEdit;
    QLineEdit *InvoiceEdit;         // Invoice Ref
    QPushButton *SpeedButton2;      // Select charges for payment
    QLabel *InvoiceLabel;
    QPushButton *SaveBtn;           // Save F2
    QPushButton *CancelBtn;         // Cancel F5

    // The entered account was found and belongs to the bank account's department.
    bool accountValid() const { return m_accountValid; }
    // The line pays a supplier charge line (or, on a refund, an invoice was picked).
    bool isTied() const { return m_tied; }
    // GST is still enabled for the editor (a department without GST switches it off).
    bool gstEnabled() const { return m_gstEnabled; }
    // The line is settled (its payment reconciled or in a GST return, or the line in a finalised
    // return): its account, amount, tax and "Add tax" are shown read-only.
    bool isSettled() const { return m_settled; }

protected:
    void formShow() override;

private:
    bool adding() const { return tEditState.trimmed().toUpper() != QLatin1String("EDIT"); }
    bool refund() const;
    QString payeeShown() const;
    void AcctChange();
    void AmountChange();
    void arrangeAmounts();
    void AccountPickClick();
    void ChargePickClick();
    void tieToCharge(const QString &acctNo, const QString &invoiceNo, const QString &invSupLine);
    void tieToInvoice(const QString &invoiceNo);
    void SaveBtnClick();

    bool m_accountValid = false;
    bool m_accountGst = false;
    bool m_accountAddsTax = false;
    bool m_gstEnabled = false;
    bool m_settled = false;
    bool m_tied = false;
    QString m_invSupLine;
};
