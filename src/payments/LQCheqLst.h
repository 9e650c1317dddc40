#pragma once

// The payment list picker "Cheques issued by : " and the company's name: the company's payment
// headers in date order, restricted to one bank account (sAcctNo) or, without one, to one
// supplier (sSuppCode). "Go to" moves to the payment whose number is typed in PayNoEdit;
// "Select" (BitBtn1, enabled by the opener) puts the row's TRANNUM into sNoHolder and ends with
// the result OK; "Exit" ends with Cancel.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Grid;
}

class TCoyChequeListForm : public ui::Form {
    Q_OBJECT
public:
    explicit TCoyChequeListForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sAcctNo;
    QString sSuppCode;
    // Result, read after OK.
    QString sNoHolder;

    ui::Grid *DBGrid1;
    QLineEdit *PayNoEdit;
    QPushButton *GoToBtn;  // Go to
    QPushButton *BitBtn1;  // Select
    QPushButton *BitBtn2;  // Exit

    db::Query ChequeQuery;

protected:
    void formShow() override;

private:
    void GoToBtnClick();
    void BitBtn1Click();
};
