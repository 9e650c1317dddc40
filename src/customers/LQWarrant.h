#pragma once

// The customer actions window "Registrations for: " and the company's name: one customer at a
// time, chosen by code ("Code :"), by name ("Search by name"), with the customer picker or with
// the navigator over the company's customers in code order, with the customer's actions of kind
// "WAR" and its invoices. "Maintain actions" opens the action editor on the customer and its
// actions, "Report" the action report dialog, "New customer" the quick customer entry,
// "Maintain customers" the customer register.
//
// A code that no customer of the company has shows "Client code not found." and both lists stay
// on the customer shown before. Each time the window becomes active again (a dialog it opened
// closes) it returns to the opener's customer, sCliCode, when one was given.
//
// The opener sets iCoyCode and sCliCode (may be empty: the company's first customer).

#include "platform/db/PagedQuery.h"
#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TWarrantyForm : public ui::Form {
    Q_OBJECT
public:
    explicit TWarrantyForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sCliCode;

    QLineEdit *ClientCodeEdit;      // "Code :"
    QPushButton *ClientListBtn;     // the customer picker
    QLabel *NameLabel;
    ui::Navigator *ClientNavigator; // the company's customers
    QLineEdit *NameSrchEdit;        // "Search by name"
    QPushButton *MaintainBtn;       // "Maintain actions"
    QPushButton *ReportBtn;         // "Report"
    QPushButton *NewClientBtn;      // "New customer"
    QPushButton *CustomersBtn;      // "Maintain customers"
    QPushButton *BackBtn;           // "Back"
    ui::Grid *ActionsGrid;          // the customer's actions
    ui::Navigator *ActionsNavigator;
    ui::Grid *InvoicesGrid;         // the customer's invoices
    ui::Navigator *InvoicesNavigator;

    db::PagedQuery ClientsList;  // the company's customers; its current row is the customer shown
    db::Table ActionsTable;      // the customer's actions of kind "WAR"
    db::Table InvoicesTable;     // the customer's invoices

    // The customer shown: its code, key and full name (empty on a company without customers).
    QString currentCode() const;
    QString currentKey() const;

    static QString notFoundText();  // "Client code not found."
    // The first customer of the company whose full name holds the text (:sCoyCode, :sFullName).
    static QString nameSearchSql();

protected:
    void formActivate(bool first) override;

private:
    void openTables();
    void readLists();
    void ClientCodeChange();
    void NameSrchChange();
    void ClientListBtnClick();
    void MaintainBtnClick();
    void ReportBtnClick();
    void NewClientBtnClick();
    void CustomersBtnClick();

    bool m_tablesOpen = false;
};
