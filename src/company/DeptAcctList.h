#pragma once

// The ledger-account picker of one account type. The opener sets iCoycode, sTypeCode ("BOTH"
// for any type, else "INC" or "EXP": only accounts of that type are listed), sLinkCode (a
// department link code the list does not use) and the caption. Select refuses an account of
// another type and stays open; otherwise the result is OK with CodeHolder = the account code.
// "New" adds an account through the ledger-account editor and lists it.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QPushButton>

namespace ui {
class Grid;
}

class TDeptAcctListForm : public ui::Form {
    Q_OBJECT
public:
    explicit TDeptAcctListForm(QWidget *parent = nullptr);

    int iCoycode = 0;
    QString sTypeCode = QStringLiteral("BOTH");
    QString sLinkCode;
    // Results.
    bool bSelected = false;
    QString CodeHolder;

    ui::Grid *DBGrid1;
    QPushButton *BitBtn1;  // Select
    QPushButton *BitBtn3;  // New
    QPushButton *BitBtn2;  // Close

    db::Query AcctQuery;

    static QString noAccountsText();
    static QString typeMismatchText();

protected:
    void formShow() override;

private:
    void openList();
    void BitBtn1Click();
    void BitBtn3Click();

    bool m_emptyDisabledSelect = false;
};
