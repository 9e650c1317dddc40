#pragma once

// The customer register: the company's customers in code order (descending at first), found
// by code or name as the user types, with the current customer's photo and contacts and the
// commands on the current customer: add ("Add F2"), view, change (a double click), delete
// ("Delete F6"), photo, and its contacts ("Add F10", a double click, "Delete F12"). The opener
// sets iCoyCode and may set sCliCode (a customer to show first); the customer picker sets
// bFromClList, which disables "Customer List" so the two never open each other in a loop.
//
// The list is read a page at a time; the current customer's rows are read by its key whenever
// the current row changes. "Add F2" reads everything again when the dialog closes; the F2 key
// keeps the list's order.

#include "CustomerLists.h"
#include "CustomerRecords.h"

#include "platform/db/PagedQuery.h"
#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Grid;
}

class TCustomerForm : public ui::Form {
    Q_OBJECT
public:
    explicit TCustomerForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sCliCode;
    bool bFromClList = false;
    bool bFromJob = false;  // set by some openers; the register does not use it

    ui::Grid *DBGrid1;            // customers
    QLineEdit *CodeSrchEdit;      // "Code"
    QLineEdit *NameSrchEdit;      // "Last/company Name"
    QPushButton *ClientListBtn;   // "Customer List"
    QPushButton *AddBtn;          // "Add F2"
    QPushButton *ViewBtn;         // "View details"
    QPushButton *DeleteBtn;       // "Delete F6"
    QPushButton *JobsBtn;         // "Jobs F7"
    QPushButton *LoyaltyBtn;      // "Sales/Loyalty"
    QPushButton *PhotoBtn;        // "Photo"
    QPushButton *ExitBtn;         // "Exit"
    QLabel *Image1;               // the current customer's photo
    QLabel *ClosedLabel;          // "Customer is closed"
    QGroupBox *ContactsGroup;
    ui::Grid *DBGrid2;            // the current customer's contacts
    QPushButton *AddContactBtn;   // "Add F10"
    QPushButton *DeleteContactBtn;  // "Delete F12"

    db::PagedQuery ClientsList;
    db::Table ContactsTable;

    // The current customer's key; empty on an empty list.
    QString currentKey() const;
    bool jobsPresent() const { return m_jobsPresent; }
    // The order the list is in.
    const customers::ListOrder &order() const { return m_order; }

protected:
    void formActivate(bool first) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openTables();
    void readList(customers::RegisterColumn column, bool ascending);
    void bringInStep();
    void titleClick(int column, bool ascending);
    void CodeSrchChange();
    void NameSrchChange();
    void ClientListBtnClick();
    void AddBtnClick();
    void addCustomer(bool fromButton);
    void LoyaltyBtnClick();
    void ViewBtnClick();
    void editCustomer();
    void DeleteBtnClick();
    void PhotoBtnClick();
    void JobsBtnClick();
    void AddContactBtnClick();
    void editContact();
    void deleteContact(bool fromKey);

    customers::ListOrder m_order;
    // The direction of the next re-read: every title click flips it.
    bool m_ascending = false;
    bool m_tablesOpen = false;
    bool m_jobsPresent = false;
};
