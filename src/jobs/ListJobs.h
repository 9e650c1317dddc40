#pragma once

// The job list: the job cards of the company's customers, or of one customer (sClientCoy), in
// customer code order and, within a customer, in the order the cards were made. Three searches
// - customer code, last name, the job's bar code - each match the typed text anywhere, in any
// case, over every customer of the company; typing in one empties the other two, emptying it
// lists the jobs again. Opened for one customer, "Select" is enabled only on that customer's
// rows; it puts the row's job number in sCliJobNo and closes with OK. Closed cards stand white
// on red.
//
// The list is read a page at a time (one count of the join and the page shown), so a company of
// many customers and jobs opens at once.

#include "platform/db/PagedQuery.h"
#include "platform/ui/Form.h"

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TListJobsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TListJobsForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sClientCoy;  // a customer's key; empty for every job of the company
    QString sCliJobNo;   // the job chosen, read by the caller after OK

    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QLineEdit *CodeSrchEdit;     // "Search Customer Code"
    QLineEdit *NameSrchEdit;     // "Search Last Name"
    QLineEdit *BarCodeSrchEdit;  // "Search bar code :"
    QLabel *ClosedLabel;         // "Job card is closed"
    QPushButton *SelectBtn;      // "Select"
    QPushButton *ExitBtn;        // "Exit"

    db::PagedQuery JobsList;

    enum class Search { None, CustomerCode, LastName, BarCode };
    // The list's parts (its plan is checked by a test): the columns, the FROM part with the
    // conditions, and the order.
    static QString listColumns();
    static QString listFrom(bool oneCustomer, Search search);
    static QString listOrder();

protected:
    void formActivate(bool first) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readList(Search search = Search::None, const QString &typed = {});
    void searchChanged(QLineEdit *box, Search search);
    void rowChanged();
    void SelectBtnClick();

    bool m_clearing = false;
};
