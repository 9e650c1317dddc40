#pragma once

// The customer picker: the company's customers (those with both their header and their address
// row), by last name from Z to A at first, searched by last name, first name, postal address or
// phone as the user types, ordered by a click on a column title. The opener sets iCoyCode and
// may hide or disable SelectButton (choosing allowed) and MaintainBtn (the customer register);
// "Select" sets bSelected and puts the current customer's code in CodeHolder. Openers read
// CodeHolder only when bSelected is set.
//
// The list is read afresh each time the picker becomes active, so customers added, changed or
// deleted in the register show at once.

#include "CustomerLists.h"

#include "platform/db/PagedQuery.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TClientListForm : public ui::Form {
    Q_OBJECT
public:
    explicit TClientListForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    // Results.
    bool bSelected = false;
    QString CodeHolder;

    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QLineEdit *LNameSrchEdit;   // "Last, or company, name"
    QLineEdit *FNameSrchEdit;   // "First name"
    QLineEdit *AddrSrchEdit;    // "Postal address "
    QLineEdit *PhoneSrchEdit;   // "Pnone number"
    QPushButton *MaintainBtn;   // "Maintain clients"
    QPushButton *SelectButton;  // "Select"
    QPushButton *CancelBtn;     // "Cancel"
    QLabel *ClosedLabel;

    db::PagedQuery ClientsList;

protected:
    void formActivate(bool first) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openList();
    void readAll();
    void search(customers::PickerColumn column, QLineEdit *field);
    void titleClick(int column, bool ascending);
    void SelectButtonClick();
    void MaintainBtnClick();

    bool m_ascending = false;
};

namespace customers {

// Opens the picker on the company's customers with choosing allowed; the chosen customer's code,
// or an empty text when the user chose none.
QString pickCustomerCode(QWidget *parent, int coyCode);

}  // namespace customers
