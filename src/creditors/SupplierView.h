#pragma once

// The supplier picker: the company's suppliers (LQSUPP rows with COYNO = iCoyNo) in code
// order. The opener sets iCoyNo and the caption ("View/Select Suppliers for : " and the
// company's name, or "View Suppliers for : " to look only) and allows or forbids the choice;
// "Select" (BitBtn3) puts the row's SUPPCODE into sSelCode and ends with the result OK. Openers
// read sSelCode only after OK.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QPushButton>

namespace ui {
class Grid;
}

class TSupplierViewForm : public ui::Form {
    Q_OBJECT
public:
    explicit TSupplierViewForm(QWidget *parent = nullptr);

    int iCoyNo = 0;
    // Result.
    QString sSelCode;

    // Callers either show or hide Select, or enable or disable it: this does both at once.
    void allowSelect(bool allowed);

    ui::Grid *DBGrid1;
    QPushButton *BitBtn3;  // Select
    QPushButton *BitBtn2;  // Exit

    db::Query SuppQuery;

protected:
    void formShow() override;

private:
    void BitBtn3Click();
};
