#pragma once

// The receipt invoice picker "Client Invoices": one customer of the company at a time (moved
// through in the order they were entered, found by code with "Search" or the customer picker),
// every debtor row of that customer with its balance ("Total Due"), settled ones too, and the
// customer's job cards; the job box follows the job of the debtor row shown. The opener sets
// iCoyCode. Select ends with the result OK and sets sAcctNo (the debtor row's ledger account),
// sInvoiceNum, sClientCode and sJobNum (the job card of the selected debtor row, empty when the
// invoice is for no job); Exit ends with no result. The results are cleared when it opens.

#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TClientReceiptsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TClientReceiptsForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    // Results.
    QString sAcctNo;
    QString sInvoiceNum;
    QString sClientCode;
    QString sJobNum;

    QLineEdit *ClientCodeEdit;  // "Client Code"
    QPushButton *ClientBtn;     // the customer picker
    QLabel *ClientNameLabel;
    ui::Navigator *ClientNavigator;
    QPushButton *SearchBtn;
    QGroupBox *JobGroup;        // "  Job cards    "
    QLineEdit *JobCodeEdit;     // "Code :"
    QLineEdit *JobDescEdit;     // "Descr :"
    ui::Navigator *JobNavigator;
    ui::Grid *DebtorGrid;
    ui::Navigator *DebtorNavigator;
    QPushButton *SelectBtn;
    QPushButton *ExitBtn;

    db::PagedQuery ClientsList;
    db::Query DebtorsQuery;
    db::Query JobsQuery;

    static QString noClientsText() { return QStringLiteral("No clients set up for this company."); }
    static QString notFoundText() { return QStringLiteral("Not found."); }

protected:
    void formActivate(bool first) override;

private:
    void showClient();
    void showJob();
    void followDebtorRow();
    void SearchBtnClick();
    void ClientBtnClick();
    void SelectBtnClick();

    QString m_clientCoy;
};
