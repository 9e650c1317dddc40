#pragma once

// The ledger control window "Maintaining ledger control for : <company>": the company's current
// period, current financial year and, kept with the asset register's control record, the loan
// and prepaid tax accounts that the financial reports read. A company without a record sees
// "No ledger control record created." with only New; a company with one, only Edit. Saving
// writes the ledger control record and the depreciation control record together. The opener
// sets iCoyCode.

#include "platform/ui/Form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class DateEdit;
}

class TJournal_Control_Form : public ui::Form {
    Q_OBJECT
public:
    explicit TJournal_Control_Form(QWidget *parent = nullptr);

    int iCoyCode = 0;
    // The window's state: creating the record, or editing it.
    bool bNew = false;
    bool bEditing = false;

    QGroupBox *GroupBox1;  // "  Control set up  "
    QLineEdit *DescEdit;
    QGroupBox *GroupBox2;  // "  Current Period  "
    ui::DateEdit *BegDatePicker;
    ui::DateEdit *EndDatePicker;
    QComboBox *YearCombo;
    QLineEdit *LoanEdit;
    QPushButton *LoanSpeedButton;
    QLabel *LoanDescLabel;
    QLineEdit *TaxEdit;
    QPushButton *TaxSpeedButton;
    QLabel *TaxDescLabel;
    QPushButton *NewBtn;
    QPushButton *EditBtn;
    QPushButton *SaveBtn;
    QPushButton *CancelBtn;
    QPushButton *ExitBtn;

    static QString noRecordTitle();
    static QString loanWarningText();
    static QString taxWarningText();

protected:
    void formShow() override;

private:
    bool changing() const { return bNew || bEditing; }
    void setControls();
    void showControl();
    void accountChanged(QLineEdit *box, QLabel *description, const QString &refusedType, const QString &warning);
    void pickAccount(QLineEdit *box, const QString &tranType);

    void NewBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();

    QString m_busName;
};
