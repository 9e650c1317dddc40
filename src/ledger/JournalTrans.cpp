/*
 * Runs the window where a company's end-of-period journal entries are added, edited, deleted and
 * posted, one journal account at a time. The text in CodeEdit drives it: a change there reloads
 * m_journal, then both entry lists, then the balance and entry fields, then the buttons, in that
 * order because each step reads what the one before left. m_mode decides whether the fields mirror
 * the current unposted row or hold what the user types. The ledger routines do the writing, and
 * the window then rereads the account and lists instead of adjusting its own figures.
 */
#include "JournalTrans.h"

#include "AccountBox.h"
#include "DepControl.h"
#include "JournalControl.h"
#include "JournalList.h"
#include "JournalPosting.h"
#include "Journals.h"
#include "LedgerControl.h"

#include "company/AcctsList.h"
#include "payments/LQCashTran.h"
#include "reports/LQRpts.h"
#include "data/CashJournal.h"
#include "data/CompanyName.h"

#include "platform/money/Money.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/StatusBar.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include <cmath>

using ledger::Outcome;

namespace {

const QString kLongDate = QStringLiteral("dd mmmm yyyy");
// RECNO names the row that Edit and Delete act on, and JTRANNO is read by NewBtnClick; neither has
// a grid column, but dropping one here would break those buttons.
const QString kEntryColumns = QStringLiteral("ROWID AS RECNO, JACCTCODE, JDESC, JDATE, JAMOUNT, JCRDR, JTRANNO");

QString modeText(ui::RecordMode mode)
{
    switch (mode) {
    case ui::RecordMode::Adding:
        return QStringLiteral("Adding journal adjustments.");
    case ui::RecordMode::Editing:
        return QStringLiteral("Editing journal adjustments.");
    case ui::RecordMode::Browsing:
        break;
    }
    return QStringLiteral("Browsing journal adjustments.");
}

void addEntryColumns(ui::Grid *grid, bool withSide)
{
    grid->addColumn(QStringLiteral("Ledger Account"), QStringLiteral("JACCTCODE")).width(110);
    grid->addColumn(QStringLiteral("Description"), QStringLiteral("JDESC")).width(300).minWidth(200).widening();
    if (withSide)
        grid->addColumn(QStringLiteral("Credit/Debit"), QStringLiteral("JCRDR")).width(90);
    grid->addColumn(QStringLiteral("Date"), QStringLiteral("JDATE")).mask(kLongDate).width(130);
    grid->addColumn(QStringLiteral("Amount"), QStringLiteral("JAMOUNT")).mask(QStringLiteral("0.00")).width(100);
}

}  // namespace

QString TJournalTransForm::tablesFailedText() { return QStringLiteral("Could not open all tables.  Failed on : "); }
QString TJournalTransForm::exitRefusedText() { return TJournalsForm::exitRefusedText(); }
// The balance keeps its sign: credits of 100.00 against debits of 150.00 give -50.00, so a
// negative figure means the debits are the larger side.
QString TJournalTransForm::balanceText(double balance)
{
    return QStringLiteral("Current balance is: ") + ui::amountText(balance)
           + QStringLiteral(".  Credits and debits must balance to post.");
}

// openTables checks these in this order and names the first one missing. Only LQJOURNAL is opened
// as a table here; the others are reached through the lists and the ledger routines.
QStringList TJournalTransForm::tableNames()
{
    return {QStringLiteral("LQCNTRL"),   QStringLiteral("LQJOURNAL"), QStringLiteral("LQJOUTRAN"),
            QStringLiteral("LQJOUCNTR"), QStringLiteral("LQACCDET"),  QStringLiteral("LQACTTR")};
}

// Both lists take their database from JournalTable, so the class must declare it before them:
// members are initialised in order of declaration, whatever the order written here.
TJournalTransForm::TJournalTransForm(QWidget *parent)
    : ui::Form(parent),
      JournalTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQJOURNAL")),
      UnpostedList(JournalTable.database()),
      PostedList(JournalTable.database())
{
    setWindowTitle(QStringLiteral("Journal end-of-period adjustments for:  "));
    resize(900, 720);

    auto *areas = addRow();
    // Each area window lives on the stack of its lambda and gets the company before runArea shows
    // it. That works because runArea returns only once the window has closed.
    CashTranBtn = addButton(areas, QStringLiteral("Journal transactions"), QStringLiteral("CashTranBtn"), [this] {
        TLQCashTranForm form(this);
        form.iCoyCode = iCoyCode;
        runArea(form);
    });
    ReportsBtn = addButton(areas, QStringLiteral("Financial  reports"), QStringLiteral("ReportsBtn"), [this] {
        TLQReportsForm form(this);
        form.iCoyCode = iCoyCode;  // bFromEnt stays true: the menu may change the company
        runArea(form);
    });
    AssetsBtn = addButton(areas, QStringLiteral("Assets register"), QStringLiteral("AssetsBtn"), [this] {
        TDepreciation_Control_Form form(this);
        form.iCoyCode = iCoyCode;
        runArea(form);
    });
    JournalsBtn = addButton(areas, QStringLiteral("Maintain journals"), QStringLiteral("JournalsBtn"), [this] {
        TJournalsForm form(this);
        form.iCoyCode = iCoyCode;
        runArea(form);
    });
    ControlBtn = addButton(areas, QStringLiteral("Ledger control"), QStringLiteral("ControlBtn"), [this] {
        TJournal_Control_Form form(this);
        form.iCoyCode = iCoyCode;
        runArea(form);
    });
    areas->addStretch();

    auto *top = addRow();
    GroupBox1 = addGroup(QStringLiteral("  Active journal account  "), QStringLiteral("GroupBox1"), top);
    auto *codeRow = addRow(boxOf(GroupBox1));
    CodeEdit = addEdit(codeRow, QStringLiteral("Code :"), QStringLiteral("CodeEdit"));
    CodeEdit->setMaxLength(25);
    JournalSpeedButton = addButton(codeRow, QStringLiteral("..."), QStringLiteral("JournalSpeedButton"),
                                   [this] { JournalSpeedButtonClick(); });
    JournalNavigator = addNavigator(codeRow, QStringLiteral("JournalNavigator"));
    // The navigator moves JournalTable itself. The clicked handler below then copies the new row's
    // code into CodeEdit, and that change of text reloads the rest of the window.
    JournalNavigator->setTable(&JournalTable);
    codeRow->addStretch();
    JDescLabel = addLabel(boxOf(GroupBox1), {}, QStringLiteral("JDescLabel"));
    BalanceLabel = addLabel(boxOf(GroupBox1), {}, QStringLiteral("BalanceLabel"));
    GroupBox2 = addGroup(QStringLiteral("  Current period is  "), QStringLiteral("GroupBox2"), top);
    PeriodLabel = addLabel(boxOf(GroupBox2), {}, QStringLiteral("PeriodLabel"));
    boxOf(GroupBox2)->addStretch();
    top->setStretchFactor(GroupBox1, 3);
    top->setStretchFactor(GroupBox2, 2);

    UnpostedLabel = addLabel(body(), QStringLiteral("Journal entries to post.  If balanced click  \"Post\" to post to the ledgers."),
                             QStringLiteral("UnpostedLabel"));
    UnpostedGrid = addGrid(body(), QStringLiteral("UnpostedGrid"));
    // Each entry shows its side: a debit's amount is stored negated.
    addEntryColumns(UnpostedGrid, true);
    // The grid and the navigator under it share UnpostedList, so they share one current row. That
    // row is the one shown in the entry fields and the one that Edit and Delete work on.
    UnpostedGrid->setPagedQuery(&UnpostedList);
    auto *underUnposted = addRow();
    UnpostedNavigator = addNavigator(underUnposted, QStringLiteral("UnpostedNavigator"));
    UnpostedNavigator->setPagedQuery(&UnpostedList);
    underUnposted->addStretch();
    PostedLabel = addLabel(body(), QStringLiteral("Posted Entries"), QStringLiteral("PostedLabel"));
    PostedGrid = addGrid(body(), QStringLiteral("PostedGrid"));
    addEntryColumns(PostedGrid, true);
    PostedGrid->setPagedQuery(&PostedList);

    auto *buttons = addRow();
    NewBtn = addButton(buttons, QStringLiteral("New"), QStringLiteral("NewBtn"), [this] { NewBtnClick(); });
    EditBtn = addButton(buttons, QStringLiteral("Edit"), QStringLiteral("EditBtn"), [this] { EditBtnClick(); });
    DeleteBtn = addButton(buttons, QStringLiteral("Delete"), QStringLiteral("DeleteBtn"), [this] { DeleteBtnClick(); });
    PostBtn = addButton(buttons, QStringLiteral("Post"), QStringLiteral("PostBtn"), [this] { PostBtnClick(); });
    PostBtn->setToolTip(QStringLiteral("Post the journal entries to the ledger"));
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    EntryPanel = addGroup(QStringLiteral("  Maintain journal adjustment entry "), QStringLiteral("EntryPanel"));
    auto *entryRow = addRow(boxOf(EntryPanel));
    // Credit and Debit are used as item indexes, so these two captions must stay in the order of
    // those constants; swapping them would save each entry with the opposite side.
    TypeGroup = addRadioGroup(entryRow, {}, QStringLiteral("TypeGroup"), {QStringLiteral("Credit"), QStringLiteral("Debit")});
    TypeGroup->setTitle(QStringLiteral("  Type  "));
    TypeGroup->setItemIndex(Credit);
    auto *fields = addFields(entryRow);
    const ledger::AccountBox account = ledger::addAccountBox(*this, fields, QStringLiteral("For Account :"),
                                                             QStringLiteral("AcctEdit"), QStringLiteral("AcctSpeedButton"),
                                                             QStringLiteral("AcctDescLabel"), [this] { AcctSpeedButtonClick(); });
    AcctEdit = account.edit;
    AcctSpeedButton = account.picker;
    AcctDescLabel = account.description;
    DescEdit = addEdit(fields, QStringLiteral("Description :"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(200);
    DatePicker = addDateEdit(fields, QStringLiteral("Date :"), QStringLiteral("DatePicker"));
    DatePicker->setMask(QStringLiteral("d mmmm yyyy"));
    AmountEdit = addNumberEdit(fields, QStringLiteral("Amount : "), QStringLiteral("AmountEdit"));
    AmountEdit->limitToAmounts();
    AmountEdit->setValue(0.0);
    auto *entryButtons = new QVBoxLayout;
    entryRow->addLayout(entryButtons);
    SaveBtn = addButton(entryButtons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(entryButtons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { CancelBtnClick(); });
    entryButtons->addStretch();

    statusBar()->addPanel();
    highlightOnFocus({CodeEdit, AcctEdit, DescEdit, DatePicker, AmountEdit});
    // Disabling ExitBtn does not cover the other ways to close a window, so closing as such is
    // refused while an entry is being added or edited.
    refuseCloseWhile([this] { return m_mode != Mode::Browsing; }, exitRefusedText());

    // The handlers are connected after all controls exist. lookUpAccount, for one, uses SaveBtn,
    // which is created after the account box, and the starting values set above must not set it
    // off.
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { journalCodeChanged(); });
    connect(JournalNavigator, &ui::Navigator::clicked, this, [this] {
        if (JournalTable.isOpen() && !JournalTable.isEmpty())
            CodeEdit->setText(JournalTable.str(QStringLiteral("JCODE")));
    });
    // Rereading or scrolling the list fills the entry fields only while browsing; otherwise it
    // would overwrite what the user has typed.
    connect(&UnpostedList, &db::PagedQuery::afterScroll, this, [this] {
        if (m_mode == Mode::Browsing)
            showEntry();
    });
    connect(AcctEdit, &QLineEdit::textChanged, this, [this] { lookUpAccount(); });
    connect(TypeGroup, &ui::RadioGroup::itemIndexChanged, this, [this](int item) { typeChosen(item); });
    setControls();
}

// The first load waits until the window is shown, because iCoyCode is set by the opener after
// construction and everything setUp reads depends on it.
void TJournalTransForm::formShow() { setUp(); }

// The buttons that lead here are enabled only while browsing, so the full reload afterwards cannot
// discard a half-typed entry.
void TJournalTransForm::runArea(ui::Form &area)
{
    ui::runModal(&area);
    // What the window showed may have changed there: journal accounts, the period.
    setUp();
}

bool TJournalTransForm::openTables()
{
    const db::Database db = JournalTable.database();
    for (const QString &name : tableNames()) {
        if (!db.tableExists(name)) {
            ui::error(tablesFailedText() + name);
            return false;
        }
    }
    setWindowTitle(QStringLiteral("Journal end-of-period adjustments for:  ")
                   + data::companyName(db, iCoyCode).value_or(QString()));
    // The range limits JournalTable to this company's accounts. The searches by JCODE and the
    // navigator rely on it, since another company may use the same code.
    JournalTable.setIndexName(QStringLiteral("COYCODE"));
    JournalTable.setRange(iCoyCode);
    if (!JournalTable.open()) {
        ui::error(tablesFailedText() + JournalTable.tableName());
        return false;
    }
    return true;
}

// Brings the window to a known state, both on opening and after another area was visited. It
// returns to browsing, drops the proposed journal number and rebuilds everything shown from the
// database.
void TJournalTransForm::setUp()
{
    m_mode = Mode::Browsing;
    iNewJourNo = 0;
    // The code is copied first because both paths below reset m_journal, and it is needed
    // afterwards to find the same account again.
    const QString shown = m_journal ? m_journal->code : QString();
    m_tablesOpen = openTables();
    if (!m_tablesOpen) {
        {
            const QSignalBlocker quiet(CodeEdit);
            CodeEdit->clear();
        }
        PeriodLabel->clear();
        // With m_journal empty, readLists closes both lists, showAccount blanks the labels and
        // fields, and setControls leaves New and Post disabled.
        m_journal.reset();
        readLists();
        showAccount();
        setControls();
        return;
    }
    // The account shown before stays the active one while it exists.
    if (shown.isEmpty() || !JournalTable.locate(QStringLiteral("JCODE"), shown))
        JournalTable.first();
    {
        const QSignalBlocker quiet(CodeEdit);
        CodeEdit->setText(JournalTable.isEmpty() ? QString() : JournalTable.str(QStringLiteral("JCODE")));
    }
    // Called directly because the signal was blocked. Relying on textChanged would not do: setting
    // the same code again emits nothing, and the balance and lists would stay as they were before
    // the visit to another window.
    journalCodeChanged();
    showPeriod();
    setControls();
}

void TJournalTransForm::showPeriod()
{
    const auto control = ledger::readLedgerControl(JournalTable.database(), iCoyCode);
    if (!control) {
        PeriodLabel->clear();
        return;
    }
    const QString mask = QStringLiteral("d mmmm yyyy");
    PeriodLabel->setText(QStringLiteral("From :  ") + ui::formatDate(control->periodBegin, mask) + QStringLiteral(" to :")
                         + QStringLiteral(" ") + ui::formatDate(control->periodEnd, mask));
}

// Runs at each change of CodeEdit, so a code being typed passes through states that match no
// account. Those leave m_journal empty, which closes the lists and disables New until the code
// matches.
void TJournalTransForm::journalCodeChanged()
{
    const QString code = CodeEdit->text().trimmed();
    m_journal.reset();
    if (code.isEmpty()) {
        JDescLabel->clear();
    } else if (m_tablesOpen && JournalTable.locate(QStringLiteral("JCODE"), code)) {
        m_journal = ledger::findJournalAccount(JournalTable.database(), iCoyCode, code);
    }
    readLists();
    showAccount();
    // This has to follow showAccount, which clears JDescLabel when there is no account and would
    // wipe the message.
    if (!code.isEmpty() && !m_journal)
        JDescLabel->setText(QStringLiteral("Could not find this journal account code"));
    setControls();
}

// Reopens both lists for m_journal, or closes them when there is none. A non-zero unpostedRecNo
// makes that entry the current unposted row; with 0 the list stays where it opens.
void TJournalTransForm::readLists(qint64 unpostedRecNo)
{
    if (!m_journal) {
        UnpostedList.close();
        PostedList.close();
        return;
    }
    const auto open = [this](db::PagedQuery &list, const QString &where) {
        list.setSql(kEntryColumns, QStringLiteral("LQJOUTRAN WHERE ") + where, QStringLiteral("ROWID"));
        list.bind(QStringLiteral("iCoyCode"), iCoyCode);
        list.bind(QStringLiteral("sJCodeCoy"), m_journal->codeCoy);
        list.open();
    };
    open(PostedList, ledger::postedEntriesWhere());
    open(UnpostedList, ledger::unpostedEntriesWhere());
    // Positions count from 0, so the number of rows with a smaller ROWID is the row's own
    // position. With unposted rows 4, 7 and 9, entry 7 has one row before it and stands at
    // position 1. This holds only while the list is ordered by ROWID.
    if (unpostedRecNo)
        UnpostedList.moveTo(UnpostedList.countWhere(QStringLiteral("ROWID < :iRecNo"),
                                                    {{QStringLiteral("iRecNo"), unpostedRecNo}}));
}

// Expects readLists to have run, since it tells a balanced journal from an empty one by
// UnpostedList. Callers follow it with setControls, because m_balanced decides whether Post is
// enabled.
void TJournalTransForm::showAccount()
{
    m_balanced = false;
    m_runningBalance = 0.0;
    if (!m_journal) {
        JDescLabel->clear();
        BalanceLabel->clear();
        showEntry();
        return;
    }
    JDescLabel->setText(m_journal->descr + QStringLiteral("."));
    const double balance = money::roundCents(m_journal->balance);
    if (!ledger::isZeroBalance(balance)) {
        m_runningBalance = balance;
        // A balance other than zero leaves m_balanced false, so Post stays disabled until the
        // entries add up to 0.00.
        BalanceLabel->setText(balanceText(balance));
    } else if (UnpostedList.isEmpty()) {
        // A zero balance without entries is not treated as balanced: there is nothing to post. A
        // credit of 150.00 and a debit of 150.00 also give zero, but reach the last branch and
        // enable Post.
        BalanceLabel->setText(QStringLiteral("No current journal entries."));
    } else {
        BalanceLabel->setText(QStringLiteral("Account is in balance."));
        m_balanced = true;
    }
    showEntry();
}

// Copies the current unposted row into the entry fields, or resets them when there is none.
// Setting AcctEdit also runs lookUpAccount, which refreshes the account description and
// m_validAccount.
void TJournalTransForm::showEntry()
{
    const QSignalBlocker quiet(TypeGroup);
    if (!UnpostedList.isOpen() || UnpostedList.isEmpty()) {
        TypeGroup->setItemIndex(Credit);
        AcctEdit->clear();
        DescEdit->clear();
        DatePicker->setDate(QDate::currentDate());
        AmountEdit->setValue(0.0);
        return;
    }
    TypeGroup->setItemIndex(UnpostedList.str(QStringLiteral("JCRDR")).trimmed() == QLatin1String("CR") ? Credit : Debit);
    // The sign is dropped because the type already carries it: a stored -75.00 appears as Debit
    // 75.00. Saving expects the amount in that form and applies the sign again.
    AmountEdit->setValue(std::fabs(UnpostedList.num(QStringLiteral("JAMOUNT"))));
    AcctEdit->setText(UnpostedList.str(QStringLiteral("JACCTCODE")));
    DescEdit->setText(UnpostedList.str(QStringLiteral("JDESC")));
    DatePicker->setDate(UnpostedList.value(QStringLiteral("JDATE")).toDate());
}

// Derives the state of the buttons and panels from m_mode, m_journal, m_balanced and
// m_validAccount, so it must run after any of these change. Locking the account box and the
// unposted list during an entry keeps the journal and row being edited from changing underneath
// it.
void TJournalTransForm::setControls()
{
    const bool browsing = m_mode == Mode::Browsing;
    EntryPanel->setVisible(!browsing);
    NewBtn->setEnabled(browsing && m_journal.has_value());
    EditBtn->setEnabled(browsing);
    DeleteBtn->setEnabled(browsing);
    PostBtn->setEnabled(browsing && m_balanced);
    ExitBtn->setEnabled(browsing);
    GroupBox1->setEnabled(browsing);
    UnpostedGrid->setEnabled(browsing);
    UnpostedNavigator->setEnabled(browsing);
    JournalsBtn->setEnabled(browsing);
    ControlBtn->setEnabled(browsing);
    CashTranBtn->setEnabled(browsing);
    ReportsBtn->setEnabled(browsing);
    AssetsBtn->setEnabled(browsing);
    SaveBtn->setEnabled(!browsing && m_validAccount);
    CancelBtn->setEnabled(!browsing);
    statusBar()->setText(0, modeText(m_mode));
}

// Runs whenever the account box changes, whether by typing, the picker, a default account or
// showEntry. It sets m_validAccount, without which an entry cannot be saved.
void TJournalTransForm::lookUpAccount()
{
    const QString code = AcctEdit->text().trimmed();
    m_validAccount = false;
    if (code.isEmpty()) {
        AcctDescLabel->clear();
    } else if (const auto account = data::findLedgerAccount(JournalTable.database(), iCoyCode, code)) {
        // The description follows the account while it is the one proposed; one the user typed
        // stays.
        if (m_mode == Mode::Adding && (DescEdit->text().trimmed().isEmpty() || DescEdit->text() == m_proposedDesc)) {
            // Remembering the proposal lets a later account replace it: "Journal adjustment. Rent"
            // becomes "Journal adjustment. Repairs" when the account changes, while a text the
            // user altered no longer matches and is kept. An unknown code in between leaves the
            // proposal in place.
            m_proposedDesc = QStringLiteral("Journal adjustment. ") + account->descr;
            DescEdit->setText(m_proposedDesc);
        }
        AcctDescLabel->setText(account->descr);
        m_validAccount = true;
    } else {
        AcctDescLabel->setText(QStringLiteral("Account code not found."));
    }
    SaveBtn->setEnabled(m_mode != Mode::Browsing && m_validAccount);
}

// Choosing a side puts the journal's default account for it in the box, replacing the account
// there, also when editing. The change runs lookUpAccount, so a side with no default leaves the
// box empty and Save disabled.
void TJournalTransForm::typeChosen(int item)
{
    if (m_mode == Mode::Browsing || !m_journal)
        return;
    AcctEdit->setText(item == Debit ? m_journal->defaultDebit : m_journal->defaultCredit);
    // The default is selected in the box, so that typing there replaces it.
    AcctEdit->selectAll();
}

ledger::JournalEntryInput TJournalTransForm::entryInput() const
{
    ledger::JournalEntryInput in;
    in.side = TypeGroup->itemIndex() == Debit ? ledger::EntrySide::Debit : ledger::EntrySide::Credit;
    in.acctCode = AcctEdit->text();
    in.descr = DescEdit->text();
    in.date = DatePicker->date();
    in.amount = AmountEdit->value();
    return in;
}

void TJournalTransForm::NewBtnClick()
{
    if (!m_journal)
        return;
    m_mode = Mode::Adding;
    {
        // Blocked so that returning to Credit does not run typeChosen, which would fill in the
        // default credit account; a new entry starts with an empty account box.
        const QSignalBlocker quiet(TypeGroup);
        TypeGroup->setItemIndex(Credit);
    }
    AcctEdit->clear();
    DescEdit->clear();
    m_proposedDesc.clear();
    DatePicker->setDate(QDate::currentDate());
    AmountEdit->setValue(0.0);
    // The text becomes 0 when it is blank or not a number, which stands for no selected journal
    // number.
    const qint64 selected = UnpostedList.isEmpty() ? 0 : UnpostedList.str(QStringLiteral("JTRANNO")).trimmed().toLongLong();
    // Only a proposal, handed to addJournalEntry as the preferred number. If unposted entries
    // carry 100004, the new one joins them. If there are none and the counter is 100004, 100005 is
    // proposed, but no entry carries it yet, so the save takes the counter as it then stands, + 1.
    iNewJourNo = ledger::proposedJournalNumber(JournalTable.database(), iCoyCode, m_journal->code, selected);
    setControls();
    AcctEdit->setFocus();
}

// The fields need no loading here, since showEntry has kept them in step with the current row
// while browsing.
void TJournalTransForm::EditBtnClick()
{
    if (!m_journal || UnpostedList.isEmpty()) {
        ui::information(QStringLiteral("Nothing to edit."));
        return;
    }
    m_mode = Mode::Editing;
    // The entry's own account counts as valid until its box changes; from then on lookUpAccount
    // decides. It is set before setControls, which enables Save from it.
    m_validAccount = true;
    setControls();
    AcctEdit->setFocus();
}

void TJournalTransForm::SaveBtnClick()
{
    if (!m_validAccount) {
        ui::warning(ledger::invalidAccountMessage());
        return;
    }
    if (AmountEdit->text().trimmed().isEmpty())
        return;
    // Compared in cents, so an amount such as 0.004, which is not zero as a double, is still
    // refused as a zero amount.
    if (money::cents(AmountEdit->value()) == 0) {
        ui::warning(ledger::zeroAmountMessage());
        return;
    }
    const db::Database db = JournalTable.database();
    qint64 number = 0;
    // An edit goes to the current row of UnpostedList. The grid and navigator are disabled in this
    // mode, so that is still the row whose values were loaded into the fields.
    const Outcome outcome =
        m_mode == Mode::Adding
            ? ledger::addJournalEntry(db, iCoyCode, m_journal->code, entryInput(), iNewJourNo, &number)
            : ledger::editJournalEntry(db, iCoyCode, m_journal->code,
                                       UnpostedList.value(QStringLiteral("RECNO")).toLongLong(), entryInput());
    if (!outcome) {
        // The entry stays as typed, to be put right or cancelled.
        if (outcome.error.isSet())
            ui::error(outcome.text());
        else
            ui::warning(outcome.message);
        return;
    }
    if (m_mode == Mode::Adding)
        iNewJourNo = number;
    // Browsing is restored before the reload so that showEntry and the scroll handler may fill the
    // fields from the saved row again.
    m_mode = Mode::Browsing;
    // The save rewrote JCURRBAL, so the copy in m_journal is out of date. If the account is no
    // longer found, m_journal becomes empty and the lists close.
    m_journal = ledger::findJournalAccount(db, iCoyCode, m_journal->code);
    readLists(outcome.recNo);
    showAccount();
    setControls();
}

void TJournalTransForm::CancelBtnClick()
{
    // The mode changes first: refilling the account box runs lookUpAccount, which while adding
    // could still propose a description.
    m_mode = Mode::Browsing;
    showEntry();
    setControls();
}

void TJournalTransForm::DeleteBtnClick()
{
    if (!m_journal || UnpostedList.isEmpty()) {
        ui::information(QStringLiteral("Nothing to delete."));
        return;
    }
    if (!ui::confirm(QStringLiteral("Confirm you wish to delete this journal entry?")))
        return;
    const db::Database db = JournalTable.database();
    // Taken before the deletion so that the selection can stay at the same place in the reloaded
    // list.
    const int position = UnpostedList.position();
    const Outcome outcome = ledger::deleteJournalEntry(db, iCoyCode, m_journal->code,
                                                       UnpostedList.value(QStringLiteral("RECNO")).toLongLong());
    if (!outcome) {
        if (outcome.error.isSet())
            ui::error(outcome.text());
        else
            ui::warning(outcome.message);
    }
    // Reread after a refusal or failure too, as the entry may have been posted or deleted from
    // another desktop and the list on screen be out of date.
    m_journal = ledger::findJournalAccount(db, iCoyCode, m_journal->code);
    readLists();
    if (!UnpostedList.isEmpty())
        UnpostedList.moveTo(std::min(position, UnpostedList.recordCount() - 1));
    showAccount();
    setControls();
}

// Posts the whole journal, not just the selected entry. The button is enabled by the balance last
// read, so the account and both lists are reread whatever the outcome.
void TJournalTransForm::PostBtnClick()
{
    if (!m_journal || !ui::confirm(ledger::confirmPostingText()))
        return;
    const db::Database db = JournalTable.database();
    const Outcome outcome = ledger::postJournal(db, iCoyCode, m_journal->code);
    if (!outcome) {
        ui::error(outcome.text());
        // For a missing ledger account, a second message makes clear that none of the journal's
        // entries were posted.
        if (outcome.message == ledger::accountMissingMessage())
            ui::error(ledger::nothingPostedMessage());
    } else {
        ui::information(ledger::journalPostedMessage());
    }
    m_journal = ledger::findJournalAccount(db, iCoyCode, m_journal->code);
    readLists();
    showAccount();
    setControls();
}

void TJournalTransForm::JournalSpeedButtonClick()
{
    TJournalListForm picker(this);
    picker.iCoyCode = iCoyCode;
    // Setting the code is enough to switch accounts, as the change of text runs
    // journalCodeChanged. Leaving the picker without a choice keeps the current account.
    if (ui::runModal(&picker) == ui::mrOk)
        CodeEdit->setText(picker.sCode);
}

void TJournalTransForm::AcctSpeedButtonClick()
{
    TAcctsListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.sTranType = QStringLiteral("BOTH");
    picker.BitBtn1->setEnabled(m_mode != Mode::Browsing);
    // A chosen code is taken only while an entry is open, and goes through lookUpAccount like a
    // typed one.
    if (ui::runModal(&picker) == ui::mrOk && m_mode != Mode::Browsing)
        AcctEdit->setText(picker.CodeHolder);
}
