/*
 * Keeps a small maintenance window over the LQBKHDR table that is in one of three modes: browsing,
 * adding or editing. The grid and the two edits follow one table cursor, and while browsing a
 * scroll copies the current row into the edits. Saving and deleting hand the database work to the
 * banking helpers through callbacks that report a record number or a message. The window opens its
 * table in formShow, and setMode must run after that because it asks the table whether it has a
 * row.
 */
#include "LQBankNames.h"

#include "BankSetup.h"
#include "BankingScreens.h"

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
    const banking::RecordButtons record = banking::addRecordButtons(
        *this, buttons, [this] { AddClick(); }, [this] { EditClick(); }, [this] { SaveClick(); },
        [this] { CancelClick(); }, [this] { DeleteClick(); });
    AddBtn = record.AddBtn;
    EditBtn = record.EditBtn;
    SaveBtn = record.SaveBtn;
    CancelBtn = record.CancelBtn;
    DeleteBtn = record.DeleteBtn;
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    highlightOnFocus({BankCodeEdit, BankNameEdit});
    refuseCloseWhile([this] { return m_mode != Mode::Browsing; }, QStringLiteral("Must save or cancel before exiting!"));
    // The mode test keeps a scroll from overwriting a code or name that is still being typed.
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
    ui::RecordButtons{AddBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn}.enable(mode, hasRow);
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
    // The mode changes first, because the edits are disabled while browsing and a disabled widget
    // cannot take the focus.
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
    // Record number 0 stands for a new bank; an edit passes the number of the current row. When
    // the save does not go through, the mode and the typed text stay as they are, so the user can
    // correct them or cancel.
    const bool saved = banking::saveRecord(BankTable, m_mode == Mode::Editing ? BankTable.recNo() : 0,
                                           [this](qint64 *recNo, QString *message) {
        return banking::saveBankName(BankTable.database(), BankCodeEdit->text(), BankNameEdit->text(), recNo, message);
    });
    if (!saved)
        return;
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
    // The window goes back to browsing whether or not the row was deleted. setMode then asks the
    // table again for a row, which matters when the last bank has gone.
    banking::deleteRecord(BankTable, [this](qint64 recNo, QString *message) {
        return banking::deleteBankName(BankTable.database(), recNo, message);
    });
    setMode(Mode::Browsing);
    showBank();
}
