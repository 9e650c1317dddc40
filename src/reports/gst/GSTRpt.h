#pragma once

// The stored GST returns of a company ("G.S.T. Reprints for : " and the company's name): a list
// of their periods in the order they were stored, a navigator, "Reprint" for the selected
// return (TGSTReprintForm) and "Exit". One reprint preview at a time, and the list stays open
// while it is shown. Opened by the reports menu with iCoyCode; returns nothing.

#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QPushButton>

class TGSTRptForm : public ui::Form {
    Q_OBJECT
public:
    explicit TGSTRptForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QPushButton *BitBtn1;  // Reprint
    QPushButton *BitBtn2;  // Exit

    db::Table GSTTable;

    static QString stillActiveText();
    static QString alreadyActiveText();

protected:
    void formShow() override;
    bool formCanClose() override;

private:
    void ReprintClick();
};
