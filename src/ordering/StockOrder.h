#pragma once

// The supplier order window: a company's orders to its suppliers (one supplier's, or every
// supplier's; client orders are left out), one at a time, the header above and its lines below.
// Orders are added (their number taken from the company's counter at once), edited, placed,
// closed and deleted; lines are added, edited and deleted in the line editor (F10, F11, F12) or
// copied from point-of-sale sales; the order is received in full ("Fullfilled") or line by line
// ("Selected"), raised as a supplier charge ("Invoice"), paid, printed and e-mailed. While it is
// open it is the working context (StockOrderContext) of the windows it opens.
//
// Openers set iCoyCode, sSuppCode (empty: every supplier), sStkOrder (the order to show first;
// empty or not in the list: the first) and bInventory (the stock items window clears it, being
// the inventory itself), or call openStockOrders().

#include "OrderRecords.h"
#include "StockOrderContext.h"

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;

class TStockOrderForm : public ui::Form {
    Q_OBJECT
public:
    explicit TStockOrderForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sSuppCode;
    QString sStkOrder;
    bool bInventory = true;  // "Inventory" allowed

    bool bBrowsing = true;
    bool bAdding = false;
    bool bEditing = false;
    bool bInvoiced = false;
    double dGSTPercent = 0.0;
    bool bCoyGST = false;
    bool bAddGST = false;
    bool bGSTEnabled = false;
    bool bClSh = false;

    // The header group "  Order  ".
    QGroupBox *OrderGroup;
    QLineEdit *OrdNoEdit;        // "Number :"
    QLineEdit *DescEdit;         // "Description :"
    QLineEdit *SuppCodeEdit;     // "Supplier Code :"
    QPushButton *SuppBtn;        // the supplier picker
    QLabel *SuppLabel;           // the supplier's name
    ui::DateEdit *OrdDatePicker; // "Order Date :"
    QLineEdit *OrdValueEdit;     // "Order value:"
    QCheckBox *ClientCheck;      // "Client order"
    QCheckBox *PlacedCheck;      // "Placed"
    QCheckBox *ClosedCheck;      // "Closed"
    QCheckBox *InvoicedCheck;    // "Invoice created"
    QLabel *CliCodeCaption;      // "Client Code :"
    QLineEdit *CliCodeEdit;
    QPushButton *CliBtn;         // the customer picker
    QLabel *CliLabel;            // the customer's name
    ui::Navigator *DBNavigator1; // the orders
    // The lines.
    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator2;
    // Buttons.
    QPushButton *FindBtn, *AddBtn, *EditBtn, *SaveBtn, *CancelBtn, *DeleteBtn, *PrintBtn, *ExitBtn;
    QGroupBox *DetailsGroup;     // "  Details  "
    QPushButton *AddLineBtn;     // "Add F10"
    QPushButton *EditLineBtn;    // "Edit F11"
    QPushButton *DeleteLineBtn;  // "Delete F12"
    QPushButton *FromSalesBtn;   // "From sales"
    QPushButton *BatchBtn;       // "Batch details"
    QGroupBox *OperationsGroup;  // "  Operations  "
    QPushButton *ChargesBtn, *PayBtn, *InvoiceBtn, *EmailBtn, *InventoryBtn, *LabelsBtn, *BarLabelsBtn;
    QGroupBox *FullGroup;        // "  Fullfillment  "
    QPushButton *FullBtn;        // "Fullfilled"
    QPushButton *SelectedBtn;    // "Selected"

    db::Table OrderTable;
    db::Table LineTable;

    // The context handed to the windows this one opens.
    StockOrderContext &context() { return m_context; }
    // The order shown (none while the list is empty or an order is being added).
    const std::optional<ordering::OrderHeader> &shownOrder() const { return m_context.order; }

protected:
    void formActivate(bool first) override;

private:
    void openTables();
    void showOrder(const QString &orderNo);
    void displayOrder();
    void clearHeader();
    void readLines();
    void lookUpSupplier();
    void lookUpCustomer();
    void refreshInvoiced();
    void setMode(bool browsing, bool adding, bool editing);
    void showOrderValue(double value);
    void reopenAt(qint64 recNo);
    void reportOutcome(const data::Outcome &outcome);

    void FindBtnClick();
    void AddBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void PrintBtnClick();
    void AddLineClick();
    void EditLineClick();
    void DeleteLineClick();
    void FromSalesClick();
    void BatchClick();
    void ChargesClick();
    void PayClick();
    void InvoiceClick();
    void EmailClick();
    void InventoryClick();
    void LabelsClick(bool barCodes);
    void FullClick();
    void SelectedClick();
    void SuppBtnClick();
    void CliBtnClick();

    StockOrderContext m_context;
    bool m_tablesOpen = false;
    bool m_supplierFound = false;
    bool m_supplierLooked = false;
};

// Opens the supplier order window modally over `owner` for a company: one supplier's orders
// (empty: every supplier's), showing `stkOrder` first; `inventoryAllowed` false keeps
// "Inventory" disabled (the stock items window, which is the inventory).
void openStockOrders(QWidget *owner, int coyCode, const QString &suppCode = {}, const QString &stkOrder = {},
                     bool inventoryAllowed = true);
