#pragma once

// The supplier-charge picker: one supplier's charges (CREDITORS rows of the company with
// SUPPCOY = sSuppCoy), with what is still due on each. The opener sets iCoyCode and sSuppCoy
// (company number "-" supplier code) and shows Select (BitBtn1) or hides it to let the user
// look only. After the result OK: sInvSupCoy (the charge's key), sSuppCode and sSuppInv (its
// invoice number).

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QPushButton>

namespace ui {
class Grid;
}

class TSupplierChargesForm : public ui::Form {
    Q_OBJECT
public:
    explicit TSupplierChargesForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sSuppCoy;
    // Results.
    QString sInvSupCoy;
    QString sSuppCode;
    QString sSuppInv;

    ui::Grid *DBGrid1;
    QPushButton *BitBtn1;  // Select
    QPushButton *BitBtn2;  // Exit

    db::Query ChargeQuery;

protected:
    void formShow() override;

private:
    void BitBtn1Click();
};
