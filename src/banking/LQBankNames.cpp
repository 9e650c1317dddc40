#include "LQBankNames.h"

#include "BankSetup.h"

#include "platform/ui/Grid.h"

#include <QFormLayout>
#include <QHBoxLayout>

TLQBankNamesForm::TLQBankNamesForm(QWidget *parent)
    : ui::Form(parent), BankTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQBKHDR"))
{
    setWindowTitle(QStringLiteral("Banks"));
    resize(480, 380);
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Bank code"), QStringLiteral("BANKCODE")).width(90);
    DBGrid1->addColumn(QStringLiteral("Bank name"), QStringLiteral("BANKNAME")).width(250).minWidth(250).widening();
    DBGrid1->setTable(&BankTable);

    auto *fields = addFields();
    BankCodeEdit = addEdit(fields, QStringLiteral("Bank code :"), QStringLiteral("BankCodeEdit"));
    BankCodeEdit->setMaxLength(10);
    BankNameEdit = addEdit(fields, QStringLiteral("Bank name :"), QStringLiteral("BankNameEdit"));
    BankNameEdit->setMaxLength(50);

    auto *buttons = addRow();
    AddBtn = addButton(buttons, QStringLiteral("Add F2"), QStringLiteral("AddBtn"), [this] { AddClick(); });
    EditBtn = addButton(buttons, QStringLiteral("Edit F3"), QStringLiteral("EditBtn"), [this] { EditClick(); });
    SaveBtn = addButton(buttons, QStringLiteral("Save F4"), QStringLiteral("SaveBtn"), [this] { SaveClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { CancelClick(); });
    DeleteBtn = addButton(buttons, QStringLiteral("Delete F6"), QStringLiteral("DeleteBtn"), [this] { DeleteClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    highlightOnFocus({BankCodeEdit, BankNameEdit});
    refuseCloseWhile([this] { return m_mode != Mode::Browsing; }, QStringLiteral("Must save or cancel before exiting!"));
    connect(&BankTable, &db::Table::afterScroll, this, [this] {
        if (m_mode == Mode::Browsing)
            showBank();
    });
}

void TLQBankNamesForm::formShow()
{
    BankTable.setIndexName(QStringLiteral("BANKCODE"));
    BankTable.open();
    BankTable.first();
    setMode(Mode::Browsing);
    showBank();
}

void TLQBankNamesForm::setMode(Mode mode)
{
    m_mode = mode;
    const bool browsing = mode == Mode::Browsing;
    const bool hasRow = !BankTable.isEmpty();
    AddBtn->setEnabled(browsing);
    EditBtn->setEnabled(browsing && hasRow);
    DeleteBtn->setEnabled(browsing && hasRow);
    SaveBtn->setEnabled(!browsing);
    CancelBtn->setEnabled(!browsing);
    ExitBtn->setEnabled(browsing);
    DBGrid1->setEnabled(browsing);
    BankCodeEdit->setEnabled(!browsing);
    BankNameEdit->setEnabled(!browsing);
}

void TLQBankNamesForm::showBank()
{
    BankCodeEdit->setText(BankTable.str(QStringLiteral("BANKCODE")));
    BankNameEdit->setText(BankTable.str(QStringLiteral("BANKNAME")));
}

void TLQBankNamesForm::AddClick()
{
    setMode(Mode::Adding);
    BankCodeEdit->clear();
    BankNameEdit->clear();
    BankCodeEdit->setFocus();
}

void TLQBankNamesForm::EditClick()
{
    if (BankTable.isEmpty())
        return;
    setMode(Mode::Editing);
    BankNameEdit->setFocus();
}

void TLQBankNamesForm::SaveClick()
{
    qint64 recNo = m_mode == Mode::Editing ? BankTable.recNo() : 0;
    QString message;
    if (!banking::saveBankName(BankTable.database(), BankCodeEdit->text(), BankNameEdit->text(), &recNo, &message)) {
        ui::error(message, 1);
        return;
    }
    BankTable.refresh();
    BankTable.gotoRecNo(recNo);
    setMode(Mode::Browsing);
    showBank();
}

void TLQBankNamesForm::CancelClick()
{
    setMode(Mode::Browsing);
    showBank();
}

void TLQBankNamesForm::DeleteClick()
{
    if (BankTable.isEmpty() || !ui::confirm(QStringLiteral("Delete record?")))
        return;
    QString message;
    if (!banking::deleteBankName(BankTable.database(), BankTable.recNo(), &message))
        ui::error(message, 1);
    BankTable.refresh();
    setMode(Mode::Browsing);
    showBank();
}
