#pragma once

// Recurring bank transactions of a company: the entries listed, added, changed and deleted one
// at a time, and "Run due", which posts every run that has fallen due (RecurringRuns.h). The
// opener sets iCoyCode.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class DateEdit;
class Grid;
class NumberEdit;
class RadioGroup;
}  // namespace ui

class TLQRecTranForm : public ui::Form {
    Q_OBJECT
public:
    explicit TLQRecTranForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    ui::Grid *DBGrid1;
    QLineEdit *TranCodeEdit;
    QLineEdit *DescEdit;
    QLineEdit *BankCodeEdit;
    QLineEdit *AcctNoEdit;
    QPushButton *AcctSelBtn;   // the bank-account picker
    QLineEdit *AcctCodeEdit;
    QPushButton *AcctBtn;      // the ledger-account picker
    QLabel *AcctLabel;
    ui::RadioGroup *TypeRadio;  // "Deposit", "Withdrawal"
    ui::NumberEdit *AmountEdit;
    QLineEdit *SuppCodeEdit;
    QPushButton *SuppBtn;      // the supplier picker
    QLineEdit *ClientCodeEdit;
    QPushButton *ClientBtn;    // the customer picker
    QComboBox *FrequencyCombo;
    ui::DateEdit *NextDateEdit;
    QCheckBox *ActiveCheck;
    QPushButton *AddBtn;       // Add F2
    QPushButton *EditBtn;      // Edit F3
    QPushButton *SaveBtn;      // Save F4
    QPushButton *CancelBtn;    // Cancel F5
    QPushButton *DeleteBtn;    // Delete F6
    QPushButton *RunDueBtn;    // "Run due"
    QPushButton *ExitBtn;

    db::Table RecTrTable;

    using Mode = ui::RecordMode;
    Mode mode() const { return m_mode; }

protected:
    void formShow() override;

private:
    void setMode(Mode mode);
    void showEntry();
    void showAccount();
    void AddClick();
    void EditClick();
    void SaveClick();
    void CancelClick();
    void DeleteClick();
    void RunDueClick();
    void AcctSelBtnClick();
    void AcctBtnClick();
    void SuppBtnClick();
    void ClientBtnClick();

    Mode m_mode = Mode::Browsing;
    QString m_busName;
    QString m_bankLink;  // of the entry being shown or entered
};
