#pragma once

// The bank-account picker "View/Select Bank Accounts": the company's bank accounts in the
// table's own order. The opener sets sCoyCode (the company number as text) and bUseBankLink
// and enables or disables Select (BitBtn1); after the result OK, CodeHolder holds the chosen
// account's number (ACCTNO), or its BANKLINK when bUseBankLink is set, and sBankCode its bank
// code.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QPushButton>

namespace ui {
class Grid;
}

class TAcctSelForm : public ui::Form {
    Q_OBJECT
public:
    explicit TAcctSelForm(QWidget *parent = nullptr);

    QString sCoyCode;
    bool bUseBankLink = false;
    // Results.
    bool bSelected = false;
    QString CodeHolder;
    QString sBankCode;

    ui::Grid *DBGrid1;
    QPushButton *BitBtn1;  // Select
    QPushButton *BitBtn2;  // Close

    db::Query BankActQuery;

    static QString noAccountsText();

protected:
    void formShow() override;

private:
    void BitBtn1Click();
};
