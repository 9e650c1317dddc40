/*
 * Builds the widgets through the form it is given and returns plain pointers to them, leaving each
 * window to copy them into its own fields. Saving and deleting share one pattern: a callback does
 * the database work and supplies the text of a refusal, and the code here shows that text and
 * brings the table back in step with the database.
 */
#include "BankingScreens.h"

#include "AccountChoice.h"

#include "platform/db/Table.h"
#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace banking {

void AccountRow::show(const std::optional<BankAccount> &account, bool withBalance) const
{
    BankCodeEdit->setText(account ? account->bankCode : QString());
    AcctNoEdit->setText(account ? account->acctNo : QString());
    BankAcctLabel->setText(!account ? QString() : withBalance ? accountSummary(*account) : account->desc);
}

AccountRow addAccountRow(ui::Form &form, std::function<void()> pick)
{
    AccountRow r;
    auto *row = form.addRow();
    row->addWidget(new QLabel(QStringLiteral("Bank account :")));
    r.BankCodeEdit = form.add(row, {}, QStringLiteral("BankCodeEdit"), new QLineEdit);
    r.BankCodeEdit->setReadOnly(true);
    r.BankCodeEdit->setMaximumWidth(70);
    r.AcctNoEdit = form.add(row, {}, QStringLiteral("AcctNoEdit"), new QLineEdit);
    r.AcctNoEdit->setReadOnly(true);
    r.AcctNoEdit->setMaxLength(30);
    r.AcctSelBtn = form.addButton(row, QStringLiteral("..."), QStringLiteral("AcctSelBtn"), std::move(pick));
    r.BankAcctLabel = form.addLabel(row, {}, QStringLiteral("BankAcctLabel"));
    row->addStretch();
    return r;
}

RecordButtons addRecordButtons(ui::Form &form, QBoxLayout *row, std::function<void()> add, std::function<void()> edit,
                               std::function<void()> save, std::function<void()> cancel, std::function<void()> remove)
{
    RecordButtons b;
    b.AddBtn = form.addButton(row, QStringLiteral("Add F2"), QStringLiteral("AddBtn"), std::move(add));
    b.EditBtn = form.addButton(row, QStringLiteral("Edit F3"), QStringLiteral("EditBtn"), std::move(edit));
    b.SaveBtn = form.addButton(row, QStringLiteral("Save F4"), QStringLiteral("SaveBtn"), std::move(save));
    b.CancelBtn = form.addButton(row, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), std::move(cancel));
    b.DeleteBtn = form.addButton(row, QStringLiteral("Delete F6"), QStringLiteral("DeleteBtn"), std::move(remove));
    return b;
}

bool saveRecord(db::Table &table, qint64 recNo, const std::function<bool(qint64 *, QString *)> &save)
{
    QString message;
    // `recNo` is a local copy that the callback may write to: for an added row 0 goes in and, say,
    // 57 comes out, and 57 is then the row moved to. On a refusal the table is neither read again
    // nor moved.
    if (!save(&recNo, &message)) {
        ui::error(message, 1);
        return false;
    }
    table.refresh();
    // The move follows the refresh so that it looks among rows that include one just added.
    table.gotoRecNo(recNo);
    return true;
}

bool deleteRecord(db::Table &table, const std::function<bool(qint64, QString *)> &remove)
{
    // An empty table returns before the question is asked, as it has no current row to delete.
    if (table.isEmpty() || !ui::confirm(QStringLiteral("Delete record?")))
        return false;
    QString message;
    const bool deleted = remove(table.recNo(), &message);
    if (!deleted)
        ui::error(message, 1);
    // Runs after a refusal too, so the table shows what the database holds whether or not the row
    // went.
    table.refresh();
    return deleted;
}

}  // namespace banking
