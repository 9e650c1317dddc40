#pragma once

// The window "Entering assets for  <company> where no transaction record exists.": an asset
// bought before the register's current financial year, entered by hand with the cheque or
// transaction number of its purchase, saved at once with its schedule for every past year.
// The opener sets iCoyCode.

#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class DateEdit;
class NumberEdit;
class RadioGroup;
}  // namespace ui

class TNewAssetForm : public ui::Form {
    Q_OBJECT
public:
    explicit TNewAssetForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QDate dYearBegins;  // the current year's first day
    QString sSrchCode;  // the key of the asset saved

    QGroupBox *AssetGroup;  // "  Asset purchased prior to current year  "
    QLabel *PriorLabel;
    QLineEdit *DescEdit;
    ui::NumberEdit *PriceEdit;
    ui::DateEdit *PurDatePicker;
    ui::NumberEdit *RateEdit;
    ui::RadioGroup *MethodGroup;  // "  Depreciation method  "
    QCheckBox *InventoryCheck;    // "Link to inventory"
    QWidget *InventoryPanel;
    QLineEdit *MatCodeEdit;
    QPushButton *MatSpeedButton;
    QLabel *MatDescLabel;
    ui::NumberEdit *DomEdit;
    QLineEdit *ChequeEdit;
    QLabel *ChequeLabel;
    QPushButton *SaveBtn;
    QPushButton *CancelBtn;

protected:
    void formShow() override;

private:
    void chequeChanged();
    void matCodeChanged();
    void priceLeft();
    void SaveBtnClick();

    bool m_hasControl = false;
};
