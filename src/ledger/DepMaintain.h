#pragma once

// The asset maintenance window "Maintain assets of <company>": the company's assets one at a
// time (in the order they were added) with the schedule of each. Edit completes or corrects an
// asset (description, method, rate, stock link, current value while it has no schedule,
// domestic share) and records its disposal from a sale line picked in TGetTransForm; Delete
// takes the asset with its schedule; New enters an asset bought before the current year
// (TNewAssetForm). The opener sets iCoyCode.

#include "AssetRegister.h"

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Grid;
class Navigator;
class NumberEdit;
class RadioGroup;
}  // namespace ui

class TDepMaintainForm : public ui::Form {
    Q_OBJECT
public:
    explicit TDepMaintainForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    bool bEditing = false;
    bool bDisposalChanged = false;
    QString sSaleLine;  // the key of the sale line picked in this edit

    QGroupBox *AssetGroup;  // "  Current Asset  "
    QLineEdit *DescEdit;
    QLabel *PriceLabel;
    QLabel *DateLabel;
    ui::RadioGroup *MethodGroup;  // "  Depreciation method  "
    ui::NumberEdit *RateEdit;
    QCheckBox *InventoryCheck;  // "Link to inventory"
    QWidget *InventoryPanel;
    QLineEdit *MatCodeEdit;
    QPushButton *MatSpeedButton;
    QLabel *MatDescLabel;
    ui::NumberEdit *ValueEdit;
    ui::NumberEdit *DomEdit;
    QCheckBox *DisposedCheck;  // "Item disposed of"
    QWidget *DisposalPanel;
    QLineEdit *DisPriceEdit;
    QLineEdit *DisDateEdit;
    ui::Navigator *AssetNavigator;
    QPushButton *ExitBtn;
    QPushButton *EditBtn;
    QPushButton *CancelBtn;
    QPushButton *SaveBtn;
    QPushButton *DeleteBtn;
    QPushButton *NewBtn;
    QGroupBox *ScheduleGroup;  // "  Depreciation schedule for this item  "
    ui::Grid *ScheduleGrid;
    ui::Navigator *ScheduleNavigator;

    db::Query AssetQuery;
    db::Query DetailQuery;

protected:
    void formShow() override;

private:
    void openAssets(qint64 atRecNo = 0, bool atLast = false);
    void showAsset();
    void setControls();
    void disposedClicked();
    void matCodeChanged();

    void EditBtnClick();
    void CancelBtnClick();
    void SaveBtnClick();
    void DeleteBtnClick();
    void NewBtnClick();

    QDate m_disDate;
};
