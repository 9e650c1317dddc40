#pragma once

// The department picker: the company's departments in code order. The opener sets iCoyCode and
// enables or disables Select (BitBtn1); after the result OK, CodeHolder holds the department
// code (DEPTCODE) and sLinkCode its link code.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QPushButton>

namespace ui {
class Grid;
}

class TDeptViewForm : public ui::Form {
    Q_OBJECT
public:
    explicit TDeptViewForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    // Results.
    bool bSelected = false;
    QString CodeHolder;
    QString sLinkCode;

    ui::Grid *DBGrid1;
    QPushButton *BitBtn1;  // Select
    QPushButton *BitBtn2;  // Close

    db::Query DeptQuery;

    static QString noDepartmentsText();

protected:
    void formShow() override;

private:
    void BitBtn1Click();
};
