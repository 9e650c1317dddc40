#pragma once

// The sale-line picker "Transactions list of asset sales for :  <company>": the company's
// cash-journal lines of the asset-sale account by date. Select gives the line's key in
// sSrchCode and closes with OK; Cancel closes with Cancel. The opener sets iCoyCode and
// sAcctCode.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QPushButton>

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TGetTransForm : public ui::Form {
    Q_OBJECT
public:
    explicit TGetTransForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sAcctCode;
    QString sSrchCode;  // the result

    ui::Grid *TransGrid;
    ui::Navigator *TransNavigator;
    QPushButton *SelectBtn;
    QPushButton *CancelBtn;

    db::Query TransQuery;

protected:
    void formShow() override;

private:
    void SelectBtnClick();
};
