#pragma once

// The picker of one supplier's unpaid charge lines: the LQCRDET rows of the company with
// SUPPCOY = sSuppCoy and STATUS "U", in invoice-number order. The opener sets iCoyNo, sSuppCoy
// and the caption. "Pay this one" (BitBtn1) ends with the result OK and returns the line's
// sInvoiceNo, sAcctNo, sInvSupLine and sLineDesc; "Exit" (BitBtn2) ends without OK.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QPushButton>

namespace ui {
class Grid;
}

class TSelectSuppCharges : public ui::Form {
    Q_OBJECT
public:
    explicit TSelectSuppCharges(QWidget *parent = nullptr);

    int iCoyNo = 0;
    QString sSuppCoy;
    // Results.
    QString sInvoiceNo;
    QString sAcctNo;
    QString sInvSupLine;
    QString sLineDesc;

    ui::Grid *DBGrid1;
    QPushButton *BitBtn1;  // Pay this one
    QPushButton *BitBtn2;  // Exit

    db::Query LineQuery;

protected:
    void formShow() override;

private:
    void BitBtn1Click();
};
