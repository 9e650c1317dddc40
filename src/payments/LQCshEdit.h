#pragma once

// The line editor of the deposit details: one cash-journal line of a bank transaction, its
// account, narrative, date, amount and tax changed in place through saveDepositLine()
// (DepositLines.h). A reconciled transaction keeps every amount, a line in a GST return also its
// date, and a receipt's line keeps what belongs to the receipt. The opener sets the fields below
// and the caption, runs it and reads bAmtChanged.

#include "DepositLines.h"

#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class DateEdit;
class NumberEdit;
}  // namespace ui

class TLQCshEditForm : public ui::Form {
    Q_OBJECT
public:
    explicit TLQCshEditForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    bool bGSTEnabled = false;
    bool bReconciled = false;
    // Result: a save stored a changed amount (true for the rest of the editor's life).
    bool bAmtChanged = false;
    // The line shown in the deposit details, its bank transaction (BNKTRNLNK without the
    // company) and the GST rate the deposit details keep.
    qint64 iLineRecNo = 0;
    QString sBnkTrnLnk;
    double dGSTPercent = 0.0;

    QLineEdit *AcctEdit;        // "Purpose :"
    QPushButton *AcctBtn;       // View/select from account list
    QLabel *AcctLabel;
    QLineEdit *LineNoEdit;      // "Line No. : ", read-only
    ui::DateEdit *DateTimePicker1;
    ui::NumberEdit *AmountEdit;
    ui::NumberEdit *TaxEdit;    // "Tax: "
    QLineEdit *NarrativeEdit;
    QCheckBox *ZeroRatedCheck;
    QLabel *GSTStateLabel;
    QPushButton *EditBtn;       // Edit F2
    QPushButton *SaveBtn;       // Save F4
    QPushButton *CancelBtn;     // Cancel F5
    QPushButton *ExitBtn;

    bool editing() const { return m_editing; }

protected:
    void formActivate(bool first) override;
    bool formCanClose() override;

private:
    QString gstBasis() const;  // the company's, which tells a line in a GST return
    void showLine();
    void lookUpAccount();
    void computeTax();
    void applyState();
    void EditClick();
    void SaveClick();
    void CancelClick();
    void ExitClick();
    void AcctBtnClick();

    bool m_editing = false;
    bool m_displaying = false;
    bool m_accountFound = false;
    bool m_accountGst = false;
    bool m_treatReconciled = false;
    payments::DepositLineLocks m_locks;
};
