#pragma once

// The replenishment rules of a supplier's items, "Selected supplier replenishment rules": the
// items (description, warn level, order level) with a navigator, the rules of the selected one
// ("Auto replenish on", "Minimum stock level :", "Maximum order level :") and "Apply to all
// items". "Save" saves the selected item's rules and stays, or with "Apply to all items" every
// item's, all or none, and closes. The replenishment window sets iCoyNo, sSuppCode and
// sSuppLine (its supplier line, shown in the heading).

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

namespace ui {
class Grid;
class Navigator;
class NumberEdit;
}  // namespace ui

class TSupplierReplenishForm : public ui::Form {
    Q_OBJECT
public:
    explicit TSupplierReplenishForm(QWidget *parent = nullptr);

    int iCoyNo = 0;
    QString sSuppCode;
    QString sSuppLine;

    QLabel *HeadingLabel;          // "Setting replenishment rules for: " + the supplier line
    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QCheckBox *AutoCheck;          // "Auto replenish on"
    ui::NumberEdit *MinEdit;       // "Minimum stock level :"
    ui::NumberEdit *MaxEdit;       // "Maximum order level :"
    QCheckBox *AllCheck;           // "Apply to all items"
    QPushButton *SaveBtn;
    QPushButton *CancelBtn;

    db::Table ItemsTable;

protected:
    void formShow() override;

private:
    void DisplayRules();
    void SaveBtnClick();

    qint64 m_shownRecNo = 0;
};
