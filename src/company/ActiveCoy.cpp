/*
 * Keeps three things in step: the code in the box, the row ControlTable stands on and whether Set
 * is enabled. Typing searches the table, and stepping with the navigator writes the row's code
 * back into the box; both end in showFound. SetBtnClick takes the company number from the current
 * row, not from the text, so m_found may be true only while that row is the one shown.
 */
#include "ActiveCoy.h"

#include "platform/ui/Navigator.h"

#include <QFormLayout>
#include <QHBoxLayout>

QString TActiveCoyForm::notFoundText() { return QStringLiteral("Not found."); }

TActiveCoyForm::TActiveCoyForm(QWidget *parent)
    : ui::Form(parent), ControlTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQCNTRL"))
{
    setWindowTitle(QStringLiteral("Set active company."));
    resize(420, 180);
    auto *fields = addFields();
    CoyCodeEdit = addEdit(fields, QStringLiteral("Company code :"), QStringLiteral("CoyCodeEdit"));
    CoyCodeEdit->setMaxLength(10);
    CoyNameLabel = add(fields, QStringLiteral("Company :"), QStringLiteral("CoyNameLabel"), new QLabel);
    DBNavigator1 = addNavigator(body(), QStringLiteral("DBNavigator1"));
    DBNavigator1->setTable(&ControlTable);
    auto *buttons = addRow();
    buttons->addStretch();
    SetBtn = addButton(buttons, QStringLiteral("Set"), QStringLiteral("SetBtn"), [this] { SetBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { close(); });
    highlightOnFocus({CoyCodeEdit});
    // textEdited, unlike textChanged, is not emitted by setText, so filling the box from the table
    // starts no search.
    connect(CoyCodeEdit, &QLineEdit::textEdited, this, [this] { codeTyped(); });
    // Stepping through the companies shows each one's code and name.
    connect(&ControlTable, &db::Table::afterScroll, this, [this] {
        if (m_showingRow || ControlTable.isEmpty())
            return;
        CoyCodeEdit->setText(ControlTable.str(QStringLiteral("BUSCODE")));
        showFound(true);
    });
}

void TActiveCoyForm::formShow()
{
    ControlTable.setIndexName(QStringLiteral("COYCODE"));
    if (!ControlTable.isOpen())
        ControlTable.open();
    ControlTable.first();
    if (ControlTable.isEmpty()) {
        showFound(false);
        return;
    }
    CoyCodeEdit->setText(ControlTable.str(QStringLiteral("BUSCODE")));
    showFound(true);
}

void TActiveCoyForm::showFound(bool found)
{
    m_found = found;
    CoyNameLabel->setText(found ? ControlTable.str(QStringLiteral("BUSNAME")) : notFoundText());
    SetBtn->setEnabled(found);
}

void TActiveCoyForm::codeTyped()
{
    const QString code = CoyCodeEdit->text().trimmed();
    // The search can move the table and so set off afterScroll. The flag stops that handler from
    // overwriting the box while the user types, for example "ab" with a stored "AB" that matches
    // without regard to case.
    m_showingRow = true;
    const bool found = !code.isEmpty() && ControlTable.locate(QStringLiteral("BUSCODE"), code, db::Locate::CaseInsensitive);
    m_showingRow = false;
    showFound(found);
}

void TActiveCoyForm::SetBtnClick()
{
    if (!m_found)
        return;
    iCoyCode = int(ControlTable.integer(QStringLiteral("COYCODE")));
    closeWith(ui::mrOk);
}
