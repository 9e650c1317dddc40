#pragma once

// The requisition list "View/select stock order for : " + the company's name: the company's
// requisitions in date order (number, reason, date, who for), narrowed by "Search by employee :"
// (who for contains the text, in any case). "Select" puts the row's REQNO in CodeHolder and ends
// with OK. The requisition window opens it with iCoyCode.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TRequisitionListForm : public ui::Form {
    Q_OBJECT
public:
    explicit TRequisitionListForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString CodeHolder;

    ui::Grid *DBGrid1;
    QLineEdit *EmpSrchEdit;       // "Search by employee :"
    ui::Navigator *DBNavigator1;
    QPushButton *SelectBtn;
    QPushButton *ExitBtn;

    db::Query ListQuery;

protected:
    void formShow() override;

private:
    void readList(const QString &typed);
    void SelectBtnClick();
};
