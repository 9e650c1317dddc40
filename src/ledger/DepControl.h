#pragma once

// The asset control window "Maintaining asset configuration for : <company>": the company's
// depreciation control record (description, the register's current financial year, the
// accounts through which assets are bought and sold), and from it the load of the year's
// purchases, the yearly depreciation run, asset maintenance and the schedule reports. A company
// without a record sees "No asset configuration created." with only New. The window sets itself
// up when shown and again when a window opened by one of its buttons closes (never on the
// return from a picker or a message, so a record being entered is kept). The opener sets
// iCoyCode.

#include "ledger/AssetRecords.h"

#include "platform/ui/Form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

class TDepreciation_Control_Form : public ui::Form {
    Q_OBJECT
public:
    explicit TDepreciation_Control_Form(QWidget *parent = nullptr);

    int iCoyCode = 0;
    bool bAdding = false;
    bool bEditing = false;
    bool bEntryValid = false;

    QLineEdit *DescEdit;
    QGroupBox *YearGroup;  // "  Current financial year  "
    QSpinBox *FirstDaySpin;
    QSpinBox *FirstMonthSpin;
    QSpinBox *LastDaySpin;
    QSpinBox *LastMonthSpin;
    QComboBox *YearCombo;
    QGroupBox *CodesGroup;  // "  Journal Capital codes  "
    QLineEdit *PurchaseEdit;
    QPushButton *PurchaseSpeedButton;
    QLabel *PurchaseDescLabel;
    QLineEdit *SaleEdit;
    QPushButton *SaleSpeedButton;
    QLabel *SaleDescLabel;
    QPushButton *ExitBtn;
    QPushButton *NewBtn;
    QPushButton *EditBtn;
    QPushButton *CancelBtn;
    QPushButton *SaveBtn;
    QPushButton *LoadBtn;
    QPushButton *RunBtn;
    QPushButton *MaintainBtn;
    QPushButton *ReportsBtn;

    // The current year's bounds (SetBegEndDates).
    QDate dYearBegins;
    QDate dYearEnds;

    static QString noRecordTitle();

protected:
    void formShow() override;

private:
    bool changing() const { return bAdding || bEditing; }
    void setUp();
    void setControls();
    void showRecord();
    void SetBegEndDates();
    void purchaseCodeChanged();
    void saleCodeChanged();
    void pickAccount(QLineEdit *box);
    void firstMonthChanged();

    void NewBtnClick();
    void EditBtnClick();
    void CancelBtnClick();
    void SaveBtnClick();
    void LoadBtnClick();
    void RunBtnClick();
    void MaintainBtnClick();
    void ReportsBtnClick();

    QString m_busName;
    ledger::DepreciationControl m_control;
    QString m_depCode;
    QString m_linkCode;
    bool m_showing = false;
};
