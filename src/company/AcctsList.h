#pragma once

// The ledger-account picker "View/Select Ledger Accounts": every account of the company, in
// account-code order (a click on a column title reverses it). The opener sets iCoyCode and
// sTranType ("EXP", "INC" or "BOTH"; the list shows every account whatever it says) and
// enables or disables Select (BitBtn1); after the result OK, CodeHolder holds the account code.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QPushButton>

namespace ui {
class Grid;
}

class TAcctsListForm : public ui::Form {
    Q_OBJECT
public:
    explicit TAcctsListForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sTranType;
    // Results.
    bool bSelected = false;
    QString CodeHolder;

    ui::Grid *DBGrid1;
    QPushButton *BitBtn1;  // Select
    QPushButton *BitBtn2;  // Close

    db::Query AcctQuery;

    static QString noAccountsText();

protected:
    void formShow() override;

private:
    void openList();
    void BitBtn1Click();

    bool m_ascending = true;
};
