#pragma once

// The invoice window "Invoicing for: " and the company's name: one customer at a time with that
// customer's invoices - the header of the current invoice, its lines, its totals and what is
// still owing. Invoices are numbered, added, edited and saved here with their addressee and
// comment; lines are added and edited through the line editors and deleted here; whole invoices
// are deleted here.
//
// Opened with iCoyCode, sClientCode (the customer to show; empty for the company's first one)
// and sInvNum (an invoice to show; empty for the customer's first), by the main window's
// "Customer invoices", the customer operations window's "Maintain invoices" (which hides
// "Customer operations", AdvSmoothButton7) and the actions centre's "Invoices". No results.
//
// While it is open it is the working context of the dialogs it opens (invoiceContext()). The
// posting is done by the routines of InvoicePosting.h, each one unit of work; a new header's
// number is taken from the company's counter at Add and committed at once (never given back).
//
// The window re-reads the company's settings and the invoice it shows each time it becomes the
// active window again while browsing - except while its own pickers are open or an invoice is
// being deleted - and keeps the entries of a header being added or edited.

#include "InvoiceContext.h"
#include "InvoiceDocuments.h"
#include "InvoicePosting.h"

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <optional>

namespace ui {
class DateEdit;
class Grid;
class Navigator;
}  // namespace ui

class TBillingForm : public ui::Form {
    Q_OBJECT
public:
    explicit TBillingForm(QWidget *parent = nullptr);
    ~TBillingForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    QString sClientCode;
    QString sInvNum;
    QString sJobDesc;  // a new header's description when not empty
    QString sItemId;   // with job costing, a new header's ACCTNO when it is not a job invoice

    // ---- state
    bool bBrowsing = true;
    bool bAdding = false;
    bool bEditing = false;
    QString sCliCode;          // the customer shown
    QString sClientCoy;
    bool bCustClosed = false;
    bool bCrNote = false;      // a credit coupon is shown
    bool bIsJob = false;       // a job invoice is shown
    bool bPayments = false;    // the invoice shown has payments, credits, write-offs or refunds
    bool bAllPaid = false;     // nothing is owing on it
    bool bAddTax = false;
    bool bAutoNo = false;
    bool bClSh = false;
    int iAccess = 0;
    bool bJCinst = false;      // job costing: TIMCODE is present and the company has job cards
    bool bPOSInst = false;     // HXGLOBAL is present
    bool bPenrocksInst = false;
    bool bRecurringInst = false;
    bool bTablesOpen = false;  // the activation refresh may run

    db::Database AdsConnection1;
    db::Table LQCntrlTable;    // the company's control row
    db::Table LQInvoiceTable;  // the headers of the customer shown, in stored order
    db::Table InvDetTable;     // the lines of the invoice shown, in stored order

    // ---- " Invoice  "
    QGroupBox *InvoiceGroup;
    QLabel *InvNoLabel;
    QLineEdit *InvNoEdit;
    QLabel *InvDateLabel;
    ui::DateEdit *InvDatePicker;
    QLabel *DueDateLabel;
    ui::DateEdit *DueDatePicker;
    QLabel *OrderNoLabel;
    QLineEdit *Edit2;              // the order number; the job card of a job invoice
    QPushButton *JobPickBtn;       // the customer's jobs
    QLineEdit *DescEdit;
    QLineEdit *ContactEdit;        // "Who for :"
    QPushButton *ContactPickBtn;
    QPushButton *InvPickBtn;       // View/Search/select all invoices
    QCheckBox *CheckBox1;          // "Zero rated supplies"
    QCheckBox *ForCurrCheck;       // "Foreign currency set"
    QLabel *AddressMemo;           // the customer's postal address, four lines
    QLabel *StatusLabel;           // "Credit coupon."
    QLabel *RedeemedLabel;         // "Redeemed to date : "
    QLabel *OwingLabel;            // what is owing
    ui::Navigator *InvNavigator;
    QPushButton *AddBtn;           // Add F2
    QPushButton *EditBtn;          // Edit F3
    QPushButton *SaveBtn;          // Save F4
    QPushButton *CancelBtn;        // Cancel F5
    QPushButton *DeleteBtn;        // Delete (F6)
    QPushButton *UpdateLabourBtn;
    QPushButton *MailLabelBtn;

    // ---- "  Customer  " and "  Find customer   "
    QGroupBox *CustomerGroup;
    QLabel *CustomerLabel;
    QPushButton *CustFirstBtn;
    QPushButton *CustPriorBtn;
    QPushButton *CustNextBtn;
    QPushButton *CustLastBtn;
    QPushButton *CustPickBtn;      // Select from client list
    QPushButton *NewCustBtn;
    QPushButton *ChangeCustBtn;
    QGroupBox *FindGroup;
    QLineEdit *CodeSrchEdit;
    QLineEdit *NameSrchEdit;

    // ---- "  Comment  "
    QLineEdit *CommentEdit;
    QCheckBox *RetainCheck;

    // ---- the lines and "  Maintain Details  "
    ui::Grid *DBGrid1;
    QGroupBox *DetailsGroup;
    QPushButton *AddLineBtn;       // Add F10
    QPushButton *EditLineBtn;      // Edit F11
    QPushButton *DeleteLineBtn;    // Delete (F12)
    QPushButton *TextBtn;

    // ---- "  Print controls  ", the other buttons and the side panel
    QGroupBox *PrintGroup;
    QPushButton *InvoiceBtn;       // "Invoice" ("Print" on a credit coupon)
    QPushButton *ServiceBtn;
    QPushButton *JobInvoiceBtn;
    QPushButton *ForeignInvoiceBtn;
    QPushButton *DeliveryBtn;
    QCheckBox *IncPhNoCheck;
    QCheckBox *IncNotesCheck;
    QCheckBox *LetterheadCheck;
    QCheckBox *IncTextCheck;
    QCheckBox *TempAddrCheck;
    QCheckBox *UseContactCheck;
    QCheckBox *NoDiscCheck;
    QCheckBox *ExclTaxTotCheck;
    QCheckBox *NoStockCodeCheck;
    QPushButton *ForCurrBtn;
    QPushButton *PayBtn;
    QPushButton *CloneBtn;
    QPushButton *EmailBtn;
    QPushButton *InvNotesBtn;
    QPushButton *DebtorsBtn;
    QPushButton *RecurringBtn;
    QPushButton *StatementsBtn;
    QPushButton *UnpaidBtn;
    QPushButton *InvOpsBtn;        // "Invoice operations"
    QPushButton *AdvSmoothButton7; // "Customer operations"
    QPushButton *MaintCustBtn;     // "Maintain customers"

    // ---- totals
    QLabel *TotalLabel;
    QLineEdit *TotalEdit;          // "Total due : "
    QLineEdit *GSTEdit;            // "Total tax :"
    QLineEdit *ExclEdit;           // "Total excl. tax. :"
    QPushButton *ExitBtn;

    // What the window's child dialogs work on.
    invoicing::InvoiceContext invoiceContext();

    // The line editor "Add F10" and "Edit F11" open, called after the refusals with the editor to
    // open: TLQInvoiceDetailsForm, or TLQJCInvoiceDetailsForm for a job invoice (openLineEditor);
    // tests put a stand-in in its place. Afterwards the window shows the header's totals and
    // brings the debtor row up to date.
    std::function<void(const invoicing::LineEditorRequest &)> lineEditor;
    void setLineEditor(std::function<void(const invoicing::LineEditorRequest &)> editor);
    void openLineEditor(const invoicing::LineEditorRequest &request);

    // "Text": the text of the current line (TInvTextForm).
    void TextClick();
    // The delivery address a document of the invoice prints in place of the customer's: asked
    // for (TTempAddressForm) while "Insert manual delivery address" is ticked; nothing when the
    // box is not ticked or the address was not accepted.
    std::optional<invoicing::DeliveryAddress> manualDeliveryAddress();

    // ---- documents, e-mail, clone and payment
    // The print controls and the invoice shown, as the documents take them.
    invoicing::PrintControls printControls() const;
    invoicing::ShownInvoice shownInvoice() const;
    // The document a button chooses now, with its values (no delivery address asked for).
    invoicing::DocumentChoice documentChoice(invoicing::DocumentButton button,
                                             const std::optional<invoicing::DeliveryAddress> &address = std::nullopt) const;
    // The document the last button or e-mail produced.
    std::optional<invoicing::DocumentChoice> lastDocument;
    // Whether a window titled "Preview" is open.
    static bool GetHandle();
    void PrintBitBtnClick();  // "Invoice" ("Print" on a credit coupon)
    void Button1Click();      // "Service"
    void BitBtn3Click();      // "Job invoice"
    void BitBtn10Click();     // "Foreign invoice"
    void BitBtn2Click();      // "Delivery docket"
    void BitBtn1Click();      // "Email"
    void CloneInvoice();      // "Clone"
    void PayClick();          // "Pay"
    void ChangeClientClick(); // "Change"
    void ForCurrClick();      // "Foreign currency"

    // ---- routines
    void FindClient(const QString &code);
    void DisplayClient();
    void DisplayHeader();
    void InitialiseFields();
    void AddHeader();
    void EditHeader();
    void SaveInvoiceHeader();
    void CancelHeader();
    void FindJob(const QString &text);
    void FindContact();
    // The contact picker's choice becomes the invoice's addressee.
    void chooseContact(const QString &contCode);
    void UpDateComment();
    void DeleteComment();
    void UpDateDebtorDisplay();
    void AddDetails();
    void EditDetails();
    void DeleteDetailLine();
    void DeleteInvoice();
    void UpdateLabour();
    void moveCustomer(invoicing::Move move);

    // The contact chosen since the invoice was shown, and the one it had.
    QString newContact() const { return m_newContact; }
    QString previousContact() const { return m_previousContact; }
    std::optional<invoicing::InvoiceHeader> currentHeader() const;

    // Texts of the window.
    static QString couldNotOpenText() { return QStringLiteral("Could not open all tables."); }
    static QString customerClosedText() { return QStringLiteral("This customer is closed. No more invoices may be added."); }
    static QString noCustomerText() { return QStringLiteral("Create a customer before attempting to create an invoice."); }
    static QString noInvoiceToEditText() { return QStringLiteral("No invoice to edit.  Click Add to create one."); }
    static QString couponNotEditedText() { return QStringLiteral("Credit coupon!  You may not modify this."); }
    static QString previewActiveText() { return QStringLiteral("An invoice preview is still active.  Close it."); }
    static QString cannotExitText() { return QStringLiteral("Cannot exit...cancel or save first!"); }
    static QString noHeaderText() { return QStringLiteral("You cannot add details until you have created the invoice header!"); }
    static QString closedNoAddText() { return QStringLiteral("You cannot add to an invoice when the customer has been closed."); }
    static QString jobLedgerNoAddText() { return QStringLiteral("This invoice cannot be added to.  It was created from Job Costing ledger entries."); }
    static QString paymentsNoAddText() { return invoicing::paymentsNoAddText(); }
    static QString noLineToEditText() { return QStringLiteral("Please click Add (F10) to create a new line."); }
    static QString jobLedgerNoEditText() { return QStringLiteral("This invoice was created from job ledgers.  Cannot edit!"); }
    static QString nothingToDeleteText() { return QStringLiteral("Nothing to delete."); }
    static QString confirmDeleteText() { return QStringLiteral("Confirm you wish to delete this invoice."); }
    static QString noLineForTextText() { return QStringLiteral("Please create at least one detail line to associate text with."); }
    static QString previewAlreadyActiveText() { return QStringLiteral("The preview is already active.  Reselect it."); }
    static QString noInvoiceToEmailText() { return QStringLiteral("No invoice to email!"); }
    static QString noInvoiceToPayText() { return QStringLiteral("No invoice to pay!"); }
    static QString nothingToPayText() { return QStringLiteral("There is nothing to pay.  The invoice is not complete."); }
    static QString addCustomerFirstText()
    {
        return QStringLiteral("Please add a customer (select 'Maintain customers') before attempting to edit any.");
    }

protected:
    void formShow() override;
    void formActivate(bool first) override;
    bool formCanClose() override;
    void formClose() override;

private:
    enum class Mode { Browsing, Adding, Editing };
    bool OpenTables();
    void GetCompany();
    void refreshSettings();
    void setMode(Mode mode);
    void applyMode();
    void enable(QWidget *widget, bool on);
    void showCustomer(qint64 recNo);
    void showInvoiceNumbered(const QString &number);
    void showTotals(double total, double gst);
    void reloadHeaders(const QString &keepKey);
    void setHeaderEditable(bool editable);
    void showInvoiceLabels(bool coupon);
    void afterLineEditor();
    void showOutcome(const invoicing::Outcome &outcome);
    void InvPickClick();
    void InvOpsClick();
    void CustomerOpsClick();
    void CustPickClick();
    void NewCustClick();
    void ContactPickClick();
    void JobPickClick();
    void MailLabelClick();
    void InvNotesClick();
    void MaintCustClick();
    void RetainClick();
    void ContactEdited(const QString &text);
    QString invoiceKeyShown() const;
    void runDocument(invoicing::DocumentButton button);
    // The delivery address step of the document buttons and the e-mail road.
    std::optional<invoicing::DeliveryAddress> deliveryStep(invoicing::DocumentButton button);

    Mode m_mode = Mode::Browsing;
    bool m_tablesOpened = false;
    bool m_displaying = false;
    invoicing::InvoiceCompany m_company;
    std::optional<invoicing::InvoiceCustomer> m_customer;
    std::optional<invoicing::InvoiceHeader> m_header;  // the header shown
    std::optional<invoicing::CustomerJob> m_job;  // the job found for the order number
    bool m_customerHasJobs = false;
    QString m_previousContact;
    QString m_newContact;
};
