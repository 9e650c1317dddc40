#pragma once

// What the banking windows share on screen: the row that shows the bank account a window works
// on (bank code, account number, the picker's button and a label), and the Add, Edit, Save,
// Cancel and Delete buttons of the windows that keep one table, with what follows a save and a
// delete.

#include "BankAccounts.h"

#include <QString>

#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Table;
}
namespace ui {
class Form;
}

namespace banking {

struct AccountRow {
    QLineEdit *BankCodeEdit = nullptr;
    QLineEdit *AcctNoEdit = nullptr;
    QPushButton *AcctSelBtn = nullptr;
    QLabel *BankAcctLabel = nullptr;

    // Shows the account (or nothing); the label holds its description, with its balance when
    // asked.
    void show(const std::optional<BankAccount> &account, bool withBalance = true) const;
};

// "Bank account :" with the two read-only boxes, the picker's button ("...") and the label, as
// a row of the form's body; `pick` runs when the button is pressed.
AccountRow addAccountRow(ui::Form &form, std::function<void()> pick);

// The five record buttons of a banking maintenance screen, enabled by ui::RecordButtons.
struct RecordButtons {
    QPushButton *AddBtn = nullptr;     // Add F2
    QPushButton *EditBtn = nullptr;    // Edit F3
    QPushButton *SaveBtn = nullptr;    // Save F4
    QPushButton *CancelBtn = nullptr;  // Cancel F5
    QPushButton *DeleteBtn = nullptr;  // Delete F6
};

RecordButtons addRecordButtons(ui::Form &form, QBoxLayout *row, std::function<void()> add, std::function<void()> edit,
                               std::function<void()> save, std::function<void()> cancel, std::function<void()> remove);

// Saves through `save` (a new row when `recNo` is 0, which then holds the row saved): a refusal
// is shown and false returned; otherwise the table is read again and moved to the saved row.
bool saveRecord(db::Table &table, qint64 recNo, const std::function<bool(qint64 *recNo, QString *message)> &save);
// Asks "Delete record?", deletes the current row through `remove` (a refusal is shown) and
// reads the table again. False when nothing was deleted.
bool deleteRecord(db::Table &table, const std::function<bool(qint64 recNo, QString *message)> &remove);

}  // namespace banking
