#pragma once

// The journal account picker "Journal accounts listing for :  <company>": the company's journal
// accounts with their current balances, striped. The opener sets iCoyCode; Select closes with
// OK and puts the current account's code in sCode (empty when the company has none); Exit
// closes without a result.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QPushButton>

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TJournalListForm : public ui::Form {
    Q_OBJECT
public:
    explicit TJournalListForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    // Result.
    QString sCode;

    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QPushButton *SelectBtn;
    QPushButton *ExitBtn;

    db::Table JournalTable;

protected:
    void formShow() override;
    void formClose() override;

private:
    void SelectBtnClick();
};
