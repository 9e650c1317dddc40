#pragma once

// The client order window: a company's client orders (one customer's, or every customer's), one
// at a time, the order above and its lines below. Orders are added (their number taken from the
// stock order counter at once), edited, placed, closed and deleted; lines are added and edited in
// the "Maintain details" panel (F10, F11) and deleted (F12), each with its stock effect. The
// order is invoiced ("Invoice", once), printed on A4 or on 80 mm receipt paper and e-mailed as a
// PDF. While it is open it is the working context (ClientOrderContext) of the invoice generator.
//
// Openers set iCoyCode, sCliCode (empty: every customer's orders) and bInventory (the stock
// items window clears it, being the inventory itself), or call openClientOrders().

#include "ClientOrderContext.h"

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;

class TClientOrderForm : public ui::Form {
    Q_OBJECT
public:
    explicit TClientOrderForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sCliCode;
    bool bInventory = true;  // "Inventory" allowed

    bool bBrowsing = true;
    bool bAdding = false;
    bool bEditing = false;
    bool bLine = false;            // the line panel is the one being added or edited
    bool bCustomerClosed = false;  // the customer shown has CANBILL 0
    bool bInvoiced = false;
    double dPrevTotal = 0.0;       // the line total when the line edit began
    double dPrevProvided = 0.0;    // the line's provided when the line edit began
    double dBuyPrice = 0.0;

    // The order panel "  Order  ".
    QGroupBox *OrderGroup;
    QLineEdit *OrdNoEdit;          // "Number :"
    QLineEdit *DescEdit;           // "Description :"
    ui::DateEdit *OrdDatePicker;   // "Date :"
    QLineEdit *OrdValueEdit;       // "Value:"
    QLineEdit *CliCodeEdit;        // "Customer code :"
    QPushButton *CliBtn;           // the customer picker
    QLabel *CliLabel;              // the customer's name, or a message
    QPushButton *NewCliBtn;        // "New" / "Change"
    QLineEdit *Addr1Edit, *Addr2Edit, *Addr3Edit, *ZoneEdit;  // "Address :"
    ui::DateEdit *DeliveryPicker;  // "Planned delivery :"
    QCheckBox *ClosedCheck;        // "Closed"
    QCheckBox *PlacedCheck;        // "Placed"
    QCheckBox *InvoicedCheck;      // "Invoiced "
    ui::Navigator *DBNavigator1;   // the orders

    // The line panel "  Maintain details".
    QGroupBox *DetailsGroup;
    QLineEdit *ItemCodeEdit;       // "Item code :"
    QPushButton *ItemBtn;          // the item picker
    QLineEdit *LineDescEdit;       // "Description :"
    ui::NumberEdit *PriceEdit;     // "Price per unit : "
    ui::NumberEdit *QtyOrderedEdit;  // "Qty. Ordered :"
    QLineEdit *TotalEdit;          // "Total :"
    ui::NumberEdit *QtyProvEdit;   // "Qty. Provided :"
    QLineEdit *TotalProvEdit;      // "Total provided :"
    QLineEdit *CurrentAmtEdit;     // "Current amount :"
    QPushButton *SaveLineBtn;      // "Save"
    QPushButton *CancelLineBtn;    // "Cancel"

    ui::Grid *DBGrid1;             // the lines

    QPushButton *AddBtn, *EditBtn, *SaveBtn, *CancelBtn, *DeleteBtn;
    QPushButton *AddLineBtn, *EditLineBtn, *DeleteLineBtn;
    QPushButton *SearchBtn, *PrintA4Btn, *Print80Btn, *EmailBtn, *InvoiceBtn, *InventoryBtn, *ExitBtn;

    db::Table OrderTable;
    db::Table LineTable;

    ClientOrderContext &context() { return m_context; }
    const std::optional<ordering::OrderHeader> &shownOrder() const { return m_context.order; }

protected:
    void formActivate(bool first) override;
    bool formCanClose() override;

private:
    void openTables();
    void showOrderNumber(const QString &orderNo);
    void displayOrder();
    void clearOrder();
    void readLines();
    void showLine();
    void lookUpCustomer();
    void setMode(bool browsing, bool adding, bool editing, bool line);
    void showStatus();
    void reopenAt(qint64 recNo);
    void reportOutcome(const data::Outcome &outcome);
    bool previewOpen() const;

    void itemCodeChanged();
    void orderedChanged();
    void providedChanged();

    void AddBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void AddLineClick();
    void EditLineClick();
    void DeleteLineClick();
    void SaveLineClick();
    void CancelLineClick();
    void SearchClick();
    void PrintClick(bool receipt);
    void EmailClick();
    void InvoiceClick();
    void InventoryClick();
    void CliBtnClick();
    void NewCliClick();
    void ItemBtnClick();
    void ExitClick();

    ClientOrderContext m_context;
    bool m_tablesOpen = false;
};

// Opens the client order window modally over `owner` for a company: one customer's orders
// (empty: every customer's); `inventoryAllowed` false keeps "Inventory" disabled.
void openClientOrders(QWidget *owner, int coyCode, const QString &cliCode = {}, bool inventoryAllowed = true);
