#pragma once

// The list of the company's packages and items with option buttons (SUBGROUP "PACKAGE"), by
// code, opened by the stock items window's "Packages" with iCoyCode. "Select" hands the current
// row's code back in sCode and closes; "Exit" leaves sCode empty.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QPushButton>

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TPackagesListForm : public ui::Form {
    Q_OBJECT
public:
    explicit TPackagesListForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    // Result: the MATCODE chosen, empty when left with Exit.
    QString sCode;

    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QPushButton *SelectBtn;  // "Select"
    QPushButton *ExitBtn;    // "Exit"

    db::Query PackagesQuery;

protected:
    void formActivate(bool first) override;

private:
    void SelectBtnClick();
};
