/*
 * Shows and maintains journal accounts through one set of boxes fed from the current row of
 * JournalTable. While browsing, a table scroll refills the boxes; New and Edit turn the list off
 * and hand the boxes to the user. Save passes their text to the ledger routines, then reads the
 * table again and returns to the saved row. m_mode decides which of these states is in force and
 * m_accountsAcceptable whether Save is offered; setMode applies both to the controls.
 */
#include "Journals.h"

#include "AccountBox.h"
#include "JournalRecords.h"

#include "company/AcctsList.h"
#include "data/CashJournal.h"
#include "data/CompanyName.h"

#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QFormLayout>

using ledger::Outcome;

QString TJournalsForm::exitRefusedText() { return QStringLiteral("To exit complete the entry, or cancel."); }

TJournalsForm::TJournalsForm(QWidget *parent)
    : ui::Form(parent), JournalTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQJOURNAL"))
{
    setWindowTitle(QStringLiteral("Journal accounts maintenance for:  "));
    resize(860, 560);

    GroupBox1 = addGroup(QStringLiteral("  Journal Account  "), QStringLiteral("GroupBox1"));
    auto *fields = addFields(boxOf(GroupBox1));
    CodeEdit = addEdit(fields, QStringLiteral("Code :"), QStringLiteral("CodeEdit"));
    CodeEdit->setMaxLength(25);
    DescEdit = addEdit(fields, QStringLiteral("Description :"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(150);
    BalanceLabel = addLabel(fields, QStringLiteral("Current balance :"), QStringLiteral("BalanceLabel"));
    // The picker's action reads DrAcctEdit when it is pressed: the member is assigned only after
    // addAccountBox returns, so its value here is not yet set. The credit box works the same way.
    const ledger::AccountBox debit = ledger::addAccountBox(*this, fields, QStringLiteral("Default Dr acct  :"),
                                                           QStringLiteral("DrAcctEdit"), QStringLiteral("DrSpeedButton"),
                                                           QStringLiteral("DrDescLabel"), [this] { pickAccount(DrAcctEdit); });
    DrAcctEdit = debit.edit;
    DrSpeedButton = debit.picker;
    DrDescLabel = debit.description;
    const ledger::AccountBox credit = ledger::addAccountBox(*this, fields, QStringLiteral("Default Cr acct :"),
                                                            QStringLiteral("CrAcctEdit"), QStringLiteral("CrSpeedButton"),
                                                            QStringLiteral("CrDescLabel"), [this] { pickAccount(CrAcctEdit); });
    CrAcctEdit = credit.edit;
    CrSpeedButton = credit.picker;
    CrDescLabel = credit.description;

    auto *buttons = addRow();
    NewBtn = addButton(buttons, QStringLiteral("New "), QStringLiteral("NewBtn"), [this] { NewBtnClick(); });
    EditBtn = addButton(buttons, QStringLiteral("Edit"), QStringLiteral("EditBtn"), [this] { EditBtnClick(); });
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { CancelBtnClick(); });
    DeleteBtn = addButton(buttons, QStringLiteral("Delete"), QStringLiteral("DeleteBtn"), [this] { DeleteBtnClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Code"), QStringLiteral("JCODE")).width(70).minWidth(70).widening();
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("JDESC")).width(350).minWidth(350).widening();
    DBGrid1->addColumn(QStringLiteral("Default Dr Acct"), QStringLiteral("JDEFDRLNK")).width(50).minWidth(50).widening();
    DBGrid1->addColumn(QStringLiteral("Default Cr Acct"), QStringLiteral("JDEFCRLNK")).width(50).minWidth(50).widening();
    DBGrid1->addColumn(QStringLiteral("Current Bal."), QStringLiteral("JCURRBAL")).mask(QStringLiteral("0.00")).width(90);
    DBGrid1->setTable(&JournalTable);
    auto *underList = addRow();
    DBNavigator1 = addNavigator(underList, QStringLiteral("DBNavigator1"));
    DBNavigator1->setTable(&JournalTable);
    underList->addStretch();

    highlightOnFocus({CodeEdit, DescEdit, DrAcctEdit, CrAcctEdit});
    refuseCloseWhile([this] { return m_mode != Mode::Browsing; }, exitRefusedText());
    connect(&JournalTable, &db::Table::afterScroll, this, [this] {
        if (m_mode == Mode::Browsing)
            showJournal();
    });
    connect(DrAcctEdit, &QLineEdit::textChanged, this, [this] {
        accountChanged(DrAcctEdit, DrDescLabel, CrAcctEdit,
                       QStringLiteral("Credit account is a different type to debit account. Proceed?"));
    });
    connect(CrAcctEdit, &QLineEdit::textChanged, this, [this] {
        accountChanged(CrAcctEdit, CrDescLabel, DrAcctEdit,
                       QStringLiteral("Credit account is different type to debit account.  Proceed?"));
    });
    setMode(Mode::Browsing);
}

// The company is known only once the opener has set iCoyCode, so the title and range are set here,
// not in the constructor. The table is opened before setMode, which reads whether there is a row.
void TJournalsForm::formShow()
{
    setWindowTitle(QStringLiteral("Journal accounts maintenance for:  ")
                   + data::companyName(JournalTable.database(), iCoyCode).value_or(QString()));
    JournalTable.setIndexName(QStringLiteral("COYCODE"));
    JournalTable.setRange(iCoyCode);
    JournalTable.open();
    setMode(Mode::Browsing);
    showJournal();
}

void TJournalsForm::setMode(Mode mode)
{
    m_mode = mode;
    const bool browsing = mode == Mode::Browsing;
    const bool hasRow = JournalTable.isOpen() && !JournalTable.isEmpty();
    ui::RecordButtons{NewBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn}.enable(mode, hasRow);
    // Must follow the button group's own setting of Save, which it overrides, so that an entry
    // whose account types were declined stays unsaveable.
    SaveBtn->setEnabled(!browsing && m_accountsAcceptable);
    ExitBtn->setEnabled(browsing);
    GroupBox1->setEnabled(!browsing);
    // The code can be typed only for a new account. Enabling the group above does not undo this: a
    // box disabled on its own stays disabled inside an enabled group.
    CodeEdit->setEnabled(mode == Mode::Adding);
    DBGrid1->setEnabled(browsing);
    DBNavigator1->setEnabled(browsing);
}

void TJournalsForm::clearJournal()
{
    for (QLineEdit *box : {CodeEdit, DescEdit, DrAcctEdit, CrAcctEdit})
        box->clear();
    for (QLabel *line : {BalanceLabel, DrDescLabel, CrDescLabel})
        line->clear();
}

// Called in browsing mode, where filling the account boxes makes accountChanged show their
// descriptions but return before comparing the types, so moving through the list raises no
// question.
void TJournalsForm::showJournal()
{
    if (!JournalTable.isOpen() || JournalTable.isEmpty()) {
        clearJournal();
        return;
    }
    CodeEdit->setText(JournalTable.str(QStringLiteral("JCODE")));
    DescEdit->setText(JournalTable.str(QStringLiteral("JDESC")));
    DrAcctEdit->setText(JournalTable.str(QStringLiteral("JDEFDRLNK")));
    CrAcctEdit->setText(JournalTable.str(QStringLiteral("JDEFCRLNK")));
    const double balance = JournalTable.num(QStringLiteral("JCURRBAL"));
    BalanceLabel->setText(ledger::isZeroBalance(balance)
                              ? QStringLiteral("Current balance is zero.  All journal adjustments have been posted.")
                              : QStringLiteral("Current balance is: ") + ui::amountText(balance) + QStringLiteral(".")
                                    + QStringLiteral("There are entries to post."));
}

// Looks up the account, shows its description and, during an add or edit, compares its type with
// the opposite account's. An empty or unknown code ends it early and leaves m_accountsAcceptable
// as it was.
void TJournalsForm::accountChanged(QLineEdit *changed, QLabel *description, QLineEdit *other, const QString &question)
{
    if (changed->text().trimmed().isEmpty())
        return;
    const db::Database db = JournalTable.database();
    const auto account = data::findLedgerAccount(db, iCoyCode, changed->text());
    if (!account)
        return;  // the code stays as typed
    description->setText(account->descr);
    if (m_mode == Mode::Browsing || other->text().trimmed().isEmpty())
        return;
    const auto opposite = data::findLedgerAccount(db, iCoyCode, other->text());
    // Outer spaces and case are ignored, so types "A " and "a" agree, while "A" and "B" raise the
    // question. An opposite code that is not found has no type to differ from and counts as
    // acceptable.
    if (opposite && opposite->typeCode.trimmed().compare(account->typeCode.trimmed(), Qt::CaseInsensitive) != 0)
        m_accountsAcceptable = ui::confirm(question, 1);
    else
        m_accountsAcceptable = true;
    SaveBtn->setEnabled(m_accountsAcceptable);
}

// The chosen code goes in through setText, so it passes the same lookup and type check as a typed
// one. The box changes only on OK during an add or edit.
void TJournalsForm::pickAccount(QLineEdit *box)
{
    TAcctsListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.sTranType = QStringLiteral("BOTH");
    picker.BitBtn1->setEnabled(m_mode != Mode::Browsing);
    if (ui::runModal(&picker) == ui::mrOk && m_mode != Mode::Browsing)
        box->setText(picker.CodeHolder);
}

void TJournalsForm::NewBtnClick()
{
    // Set before setMode, which reads it for Save, so that a question declined in an earlier entry
    // does not carry over. accountChanged returns at once for the boxes clearJournal empties.
    m_accountsAcceptable = true;
    setMode(Mode::Adding);
    clearJournal();
    CodeEdit->setFocus();
}

void TJournalsForm::EditBtnClick()
{
    if (!JournalTable.isOpen() || JournalTable.isEmpty())
        return;
    m_accountsAcceptable = true;
    setMode(Mode::Editing);
    DescEdit->setFocus();
}

void TJournalsForm::SaveBtnClick()
{
    if (CodeEdit->text().trimmed().isEmpty()) {
        ui::warning(ledger::emptyJournalCodeMessage());
        return;
    }
    const ledger::JournalAccountInput input{CodeEdit->text(), DescEdit->text(), DrAcctEdit->text(), CrAcctEdit->text()};
    const db::Database db = JournalTable.database();
    // An edit is addressed by the table's current record number, still the row Edit was pressed on
    // because the grid and navigator are disabled until the entry ends.
    const Outcome outcome = m_mode == Mode::Adding ? ledger::addJournalAccount(db, iCoyCode, input)
                                                   : ledger::editJournalAccount(db, iCoyCode, JournalTable.recNo(), input);
    if (!outcome) {
        if (outcome.message == ledger::duplicateJournalCodeMessage())
            ui::warning(outcome.message);
        else
            ui::error(outcome.text());
        return;
    }
    // Only the mode itself changes here, so that a scroll during the refresh or the move is
    // handled as browsing. setMode waits until the table has been read again, so that a first
    // account counts as a row for Edit and Delete.
    m_mode = Mode::Browsing;
    JournalTable.refresh();
    JournalTable.gotoRecNo(outcome.recNo);
    setMode(Mode::Browsing);
    showJournal();
}

// Browsing mode comes first, so that putting the stored accounts back in the boxes cannot raise
// the type question.
void TJournalsForm::CancelBtnClick()
{
    setMode(Mode::Browsing);
    showJournal();
}

void TJournalsForm::DeleteBtnClick()
{
    if (!JournalTable.isOpen() || JournalTable.isEmpty())
        return;
    if (!ui::confirm(QStringLiteral("Confirm you wish to delete this journal account.")))
        return;
    const Outcome outcome = ledger::deleteJournalAccount(JournalTable.database(), iCoyCode, JournalTable.recNo());
    if (!outcome) {
        if (outcome.error.isSet())
            ui::error(outcome.text());
        else
            ui::warning(outcome.message);
    }
    // The list is read again whether or not the delete went through. The old position is held to
    // the last row: deleting at position 4 of five rows leaves four, and min(4, 3) moves to 3.
    const int position = JournalTable.position();
    JournalTable.refresh();
    if (JournalTable.recordCount() > 0)
        JournalTable.moveTo(std::min(position, JournalTable.recordCount() - 1));
    setMode(Mode::Browsing);
    showJournal();
}
