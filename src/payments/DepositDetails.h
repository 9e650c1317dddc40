#pragma once

// The deposit details: the cash-journal lines one bank transaction is made up of (ledger lines
// linked from the pool, receipts deposited into it) with their type and total. "Remove" takes the
// line shown out (removeDepositLine(), DepositLines.h: the line back to the pool, a receipt back
// to the undeposited receipts, the bank transaction's amount and balance following), "Edit" opens
// the line editor TLQCshEditForm on it. The bank transaction window opens it from "Details" with
// the fields below and reads bRemoved, bNewAmt and dTranAmt.

#include "DepositLines.h"

#include "platform/db/PagedQuery.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QPushButton>

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TDepositDetailsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TDepositDetailsForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sBnkTrnLnk;   // the bank transaction's BNKTRNLNK (bank code, account number, reference)
    QString sBnkLinkNo;   // its BANKLINK
    bool bReconciled = false;
    bool bGSTEnabled = false;

    // Results.
    bool bRemoved = false;
    bool bNewAmt = false;
    double dTranAmt = 0.0;

    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QLabel *TotalLabel;          // beside "Total Transactions : "
    QPushButton *DeleteBitBtn;   // Remove
    QPushButton *EditBtn;        // Edit
    QPushButton *ExitBtn;

    db::PagedQuery LinesList;

    // The GST rate of the company, handed to the line editor.
    double gstPercent() const { return m_gstPercent; }
    // The row number of the bank transaction (0 when it was not found).
    qint64 bankRowRecNo() const { return m_bankRecNo; }
    qint64 currentRecNo() const;

protected:
    void formActivate(bool first) override;

private:
    void calculateTrans();
    void DeleteBitBtnClick();
    void EditBtnClick();

    double m_gstPercent = 0.0;
    qint64 m_bankRecNo = 0;
};
