#pragma once

// The order list: every stock order of a company (supplier and client orders alike) in one of
// three orders, with incremental searches by supplier and customer code. The supplier order
// window ("Find", list type "SUPP") and the client order window ("CLIENT") open it with Select
// allowed and show the order chosen: CodeHolder holds its ORDERNO when the list ends with OK.

#include "platform/db/PagedQuery.h"
#include "platform/ui/Form.h"

class TStockListForm : public ui::Form {
    Q_OBJECT
public:
    explicit TStockListForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sListType = QStringLiteral("SUPP");
    // Result.
    QString CodeHolder;

    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    ui::RadioGroup *RadioGroup1;  // " Set order "
    QLineEdit *SuppSrchEdit;      // "Search by supplier code :"
    QLineEdit *CliSrchEdit;       // "Search by client code : "
    QPushButton *SelectBtn;       // "Select"
    QPushButton *ExitBtn;         // "Exit"

    db::PagedQuery OrdersList;

protected:
    void formActivate(bool first) override;

private:
    void relist();
    void SelectBtnClick();
};
