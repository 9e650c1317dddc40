#pragma once

// The payment of one invoice: a quick receipt for the invoice the opener names. The window
// fills itself once, when it opens, with what the invoice still has due, its GST, the account of
// the last payment saved (LastAcct.ini of the data folder, section LQInvPay, key Account),
// "Payment for  " and the invoice's description, the job the invoice is for, today and "Credit
// Card"; the user confirms or changes them and "Save F2" (or F2) saves the receipt through the
// one receipt routine (ReceiptPosting.h, numbers kept: TRANNO = the receipt number): the
// receipts row, its cash-journal line, the invoice's, customer's and job's paid totals and the
// customer's receipt counter, in one unit. Then the account is remembered and the window closes.
// "Cancel F5", F5 and Escape close it without saving; it has no title-bar buttons.
//
// Two twins share this implementation: TBillInvoicePaymentForm (the invoice window's "Pay", the
// customer operations window's "Pay selected invoice") and TInvoicePaymentForm (the invoice
// list's "Quick Pay", on the list's selected row). They differ in caption, in where the
// invoice's description and job come from, in the label shown when the invoice is not for a job
// and in the amount boxes (the first takes only keys that keep a number); both recompute the tax
// on every change of the amount and refuse an amount or tax that is not a number.

#include "InvoiceGst.h"

#include "platform/db/Database.h"
#include "platform/ui/Form.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVariantMap>

#include <optional>

namespace ui {
class DateEdit;
}

namespace debtors {

class InvoicePaymentForm : public ui::Form {
    Q_OBJECT
public:
    // ---- inputs
    int iCoyCode = 0;
    QString sClientCode;
    QString sInvoiceNo;  // in decimal

    // ---- working values
    double dAmountDue = 0.0;
    bool bGSTEnabled = false;
    double dGSTPercent = 0.0;
    QString sGSTType;
    bool bValidAcct = false;
    int iBranch = 0;
    QString sLinkCode;
    bool bForJob = false;
    QString sJobNo;

    // ---- controls
    QLineEdit *AmountDueEdit;  // "Amount Due :"
    QLineEdit *AmountEdit;     // "Amount  :"
    QLineEdit *TaxEdit;        // "Tax :"
    ui::DateEdit *DateTimePicker1;
    QComboBox *PayMethodCombo;
    QLineEdit *NotesEdit;      // "Notes : "
    QLineEdit *AcctEdit;       // "Account :"
    QPushButton *AcctBtn;
    QLabel *AcctDescLabel;
    QLabel *ClientLabel;       // the customer or the job
    QPushButton *SaveBtn;      // Save F2
    QPushButton *CancelBtn;    // Cancel F5

    // The remembered account of the last payment saved in either window.
    static QString lastAccountFile(const db::Database &db);
    static QString rememberedAccount(const db::Database &db);

    // The GST of an amount of the invoice: its own GST in proportion (InvoiceGst.h), 0 when the
    // company has no GST.
    double gstOf(double amount) const;

protected:
    enum class Twin { Bill, List };
    InvoicePaymentForm(Twin twin, QWidget *parent);

    // ---- the differences of the twins
    virtual db::Database database() const = 0;
    virtual QString captionStart() const = 0;
    // The invoice's description for the notes.
    virtual QString invoiceDescription(const db::Database &db) const = 0;
    // The job number when the invoice is for a job (the job test); empty otherwise.
    virtual QString jobNumber(const std::optional<QVariantMap> &debtor) const = 0;
    // The label when the invoice is not for a job.
    virtual QString labelWithoutJob() const = 0;

    void formActivate(bool first) override;

private:
    void fill();
    void lookUpAccount();
    void amountChanged();
    void saveClick();
    void acctBtnClick();

    bool m_filling = false;
    std::optional<InvoiceGst> m_invoiceGst;
};

}  // namespace debtors
