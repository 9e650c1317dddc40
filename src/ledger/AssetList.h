#pragma once

// The asset picker "All assets for :  <company>" (iPooled not 0) or "Unpooled asset list for :
// <company>" (iPooled 0, the assets not depreciated in a pool): the company's assets by purchase
// date with their price and current value. Select gives the asset's key in sPoolCode and closes
// with OK; Exit closes without one. The opener sets iCoyCode and iPooled.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QPushButton>

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TAssetListForm : public ui::Form {
    Q_OBJECT
public:
    explicit TAssetListForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    int iPooled = 0;
    QString sPoolCode;  // the result

    ui::Grid *AssetGrid;
    ui::Navigator *AssetNavigator;
    QPushButton *SelectBtn;
    QPushButton *ExitBtn;

    db::Query AssetQuery;

protected:
    void formShow() override;

private:
    void SelectBtnClick();
};
