#pragma once

// The booking-reason picker: the company's standard services of type "POS". "Select" puts the
// row's SERVCODE in sServiceCode and closes with OK; "Cancel" closes with it empty; "New
// service" opens the booking reasons and lists them again when they close.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

namespace ui {
class Grid;
}

class TListPOSServicesForm : public ui::Form {
    Q_OBJECT
public:
    explicit TListPOSServicesForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sServiceCode;  // the code chosen; empty when nothing was

    ui::Grid *DBGrid1;
    QPushButton *SelectBtn;      // "Select"
    QPushButton *CancelBtn;      // "Cancel"
    QPushButton *NewServiceBtn;  // "New service"

    db::Table ServiceTable;

protected:
    void formActivate(bool first) override;

private:
    void readList();
    void SelectBtnClick();
    void NewServiceBtnClick();
};
