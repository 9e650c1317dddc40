#pragma once

// The customer operations window "Customer operations for: " and the company's name: the working
// place for the customers of one company. The user finds a customer - by code, by part of the
// code, by part of the last name, with the customer picker or by stepping through the company's
// customers in the order they were added - and sees what the books hold for it: the debtor row of
// each invoice, the invoice headers with the lines of the selected one, the receipts, the
// write-offs, the customer's stock orders and the billing summary that ends in its balance. From
// here the customer's other tasks open: the register, the invoice window, the invoice document,
// the invoice notes, the e-mail sender, the customer view and the CSV import and export.
//
// Opened with iCoyCode by the main window's "Customer operations" and by the invoice window,
// which hides and disables "Maintain invoices" (MaintInvBtn) so that the two never open each
// other in a circle. No results.
//
// Every activation reads the company's settings and caption again and the company's customers,
// keeping the customer on show; the first one shows the company's first customer. The lists of
// the customer on show are read by its key (CLIENTCOY) and follow it; the figures of the summary
// are sums over its rows (CustomerOperations.h). A customer's receipts are its own (PAYEE "C"),
// never a supplier refund under the same code; "fully paid" is the one owing rule of the invoice
// lists.
//
// The buttons whose dialogs belong to parts of the system not yet built stay disabled; their
// refusals are built (the ...Click routines), so that they only need their dialog.

#include "CustomerOperations.h"

#include "platform/db/PagedQuery.h"
#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TBillClientForm : public ui::Form {
    Q_OBJECT
public:
    explicit TBillClientForm(QWidget *parent = nullptr);
    ~TBillClientForm() override;

    int iCoyCode = 0;
    QString sBusName;
    bool bGSTEnabled = false;
    bool bGSTInclusive = true;
    double dGSTPercent = 0.0;
    bool bValidClient = false;  // the code box holds the code of one of the company's customers
    QString sInvCliCoy;         // the key of the invoice header selected in the invoice list
    bool bTablesOpen = false;   // the invoice lines follow the selection only while it is set

    // The company's customers; the current row is the window's current customer.
    db::PagedQuery ClientsList;
    // The lists of the customer on show.
    db::Table DebtorsTable;
    db::Table WriteOffTable;
    db::Table ReceiptsTable;
    db::Table InvoiceTable;
    db::Table InvDetTable;
    db::Table StkOrderTable;

    // ---- " Current customer  "
    QGroupBox *CurrentGroup;
    QLineEdit *ClientCodeEdit;
    QPushButton *ClientSrchBtn;   // the customer picker
    QLabel *ClientFullNameLabel;
    QLabel *StatusLabel;
    ui::Navigator *ClientNavigator;
    QPushButton *ViewBtn;
    QPushButton *ChangeBtn;

    // ---- "  Search for Customer  "
    QGroupBox *SearchGroup;
    QLineEdit *CodeSrchEdit;      // "Code :"
    QLineEdit *edNameSearch;      // "Last name :"
    QLabel *SearchResultLabel;

    // ---- "  Billing summary for current customer  "
    QGroupBox *SummaryGroup;
    QLabel *InvoicedLabel;
    QLabel *PaidLabel;
    QLabel *WrittenOffLabel;
    QLabel *BalanceLabel;
    QLabel *CreditsLabel;
    QLabel *DebitsLabel;
    QLabel *RefundsLabel;
    QPushButton *EmailBtn;        // "Email customer"

    // ---- the lists
    ui::Grid *DebtorsGrid;
    ui::Grid *InvoiceHeaderGrid;
    ui::Grid *InvoiceDetGrid;
    ui::Grid *PaymentsGrid;
    ui::Grid *WriteOffsGrid;
    ui::Grid *DBGrid1;            // stock orders
    ui::Navigator *DebtorsNavigator;
    ui::Navigator *InvoiceNavigator;
    ui::Navigator *InvoiceDetNavigator;
    ui::Navigator *PaymentsNavigator;
    ui::Navigator *WriteOffsNavigator;
    ui::Navigator *StkOrderNavigator;

    // ---- the button panels
    QWidget *MainPanel;
    QPushButton *ExitBtn;         // "Exit customer operations"
    QPushButton *MaintCustBtn;    // "Maintain customers"
    QPushButton *MaintInvBtn;     // "Maintain invoices"
    QPushButton *ClientPaymentsBtn;  // "Enter client payments"
    QPushButton *PayInvoiceBtn;   // "Pay selected invoice"
    QPushButton *QuotesBtn;       // "Quotes/Estimates"
    QPushButton *ClientOrdersBtn; // "Customer orders"
    QPushButton *CrDrBtn;         // "Credits/debits"
    QPushButton *WriteOffBtn;     // "Write off selected invoice"
    QPushButton *MailLabelsBtn;   // "Mailing labels"
    QPushButton *PrintInvoiceBtn; // "Print selected invoice"
    QPushButton *InvNotesBtn;     // "Invoice notes"
    QPushButton *ImportBtn;       // "Import customers"
    QPushButton *ExportBtn;       // "Export customers"
    QWidget *JobsPanel;
    QPushButton *JobsBtn;         // "Maintain jobs"
    QPushButton *JobQuotesBtn;    // "Jobs quotes/estimates"

    // The key of the customer whose lists are shown; empty before the first.
    QString shownKey() const { return m_shownKey; }
    // The billing summary last worked out (empty before the first customer is shown).
    std::optional<customers::BillingSummary> summary() const { return m_summary; }

    // ---- what the buttons do
    void MaintCustBtnClick();
    void MaintInvBtnClick();
    void ClientPaymentsBtnClick();
    void CrDrBtnClick();
    void PayInvoiceBtnClick();
    void WriteOffBtnClick();
    void PrintInvoiceBtnClick();
    void InvNotesBtnClick();
    void MailLabelsBtnClick();
    void JobsBtnClick();
    void QuotesBtnClick();
    void ClientOrdersBtnClick();
    void ImportBtnClick();
    void ExportBtnClick();
    void ViewBtnClick();
    void ChangeBtnClick();
    void EmailBtnClick();
    void ClientSrchBtnClick();

    // ---- texts
    static QString captionText() { return QStringLiteral("Customer operations for: "); }
    static QString notFoundText() { return QStringLiteral("Not found."); }
    static QString noClientsText() { return QStringLiteral("No Clients set up."); }
    static QString phoneText() { return QStringLiteral("Phone No.: "); }
    static QString tablesFailedText() { return QStringLiteral("Unable to open all tables!"); }
    static QString invoiceTitle() { return QStringLiteral("Client invoice"); }
    static QString invoiceRunningText() { return QStringLiteral("The client invoice is still running.  Close it."); }
    static QString reportRunningText() { return QStringLiteral("The report is already running.  Reselect it."); }
    static QString noInvoicesText() { return QStringLiteral("No invoices for the selected customer."); }
    static QString invalidClientText() { return QStringLiteral("Please display a valid client's records."); }
    static QString noCrDrInvoiceText()
    {
        return QStringLiteral("This client has no invoices.  A credit/debit note cannot be created.");
    }
    static QString crDrPaidText()
    {
        return QStringLiteral("The invoice has been fully paid.  A credit/debit note cannot be created.");
    }
    static QString noInvoiceToPayText() { return QStringLiteral("No invoice to pay!"); }
    static QString fullyPaidText() { return QStringLiteral("The invoice has been fully paid.  No further payment."); }
    static QString noCustomersToWriteOffText() { return QStringLiteral("Write offs are not possible. There are no customers."); }
    static QString noInvoiceToWriteOffText() { return QStringLiteral("No invoice to write off!"); }
    static QString writeOffPaidText() { return QStringLiteral("Write off not possible.  The invoice is fully paid."); }
    static QString noCustomerToViewText() { return QStringLiteral("No customer to view."); }
    static QString noCustomerToEditText()
    {
        return QStringLiteral("Please add a customer (select 'Maintain customers') before attempting to edit any.");
    }

protected:
    void formActivate(bool first) override;
    bool formCanClose() override;
    void formClose() override;

private:
    bool openTables();
    void readCompany();
    void ClientCodeEditChange();
    void findCustomer(const QString &code);
    void DisplayClient(const customers::Customer &customer);
    void displayCurrentAgain();
    void showLists();
    void showSummary();
    void showInvoiceLines();
    void searchChange(bool byCode);
    // The debtor row selected in the invoices list, as the owing rule reads it.
    data::DebtorAmounts selectedDebtor() const;
    QString selectedDebtorInvoiceNo() const;
    QString code() const;

    QString m_shownKey;
    std::optional<customers::BillingSummary> m_summary;
    bool m_opened = false;
};
