#pragma once

// The bank names window "Banks": the banks on file (LQBKHDR), added, changed and deleted one at
// a time. A bank used by an account keeps its code and is not deleted.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Grid;
}

class TLQBankNamesForm : public ui::Form {
    Q_OBJECT
public:
    explicit TLQBankNamesForm(QWidget *parent = nullptr);

    ui::Grid *DBGrid1;
    QLineEdit *BankCodeEdit;
    QLineEdit *BankNameEdit;
    QPushButton *AddBtn;     // Add F2
    QPushButton *EditBtn;    // Edit F3
    QPushButton *SaveBtn;    // Save F4
    QPushButton *CancelBtn;  // Cancel F5
    QPushButton *DeleteBtn;  // Delete F6
    QPushButton *ExitBtn;

    db::Table BankTable;

    using Mode = ui::RecordMode;
    Mode mode() const { return m_mode; }

protected:
    void formShow() override;

private:
    void setMode(Mode mode);
    void showBank();
    void AddClick();
    void EditClick();
    void SaveClick();
    void CancelClick();
    void DeleteClick();

    Mode m_mode = Mode::Browsing;
};
