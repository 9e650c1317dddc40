/*
 * Edits the rows of the actions table handed over in the context, through boxes that are not bound
 * to it. showAction copies the current row into the boxes; on saving, gathered collects them,
 * checkAction judges them and writeAction puts them into a row opened by insert or edit, which
 * post then stores. m_mode decides which buttons work, whether the window may close and whether a
 * typed item code is looked up, so it is set before the boxes are refilled. The context must be
 * filled before the first activation, which reads it.
 */
#include "LQWarMain.h"

#include "stock/ItemPickers.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Navigator.h"

#include <QFormLayout>

namespace {

// The 24-hour mask of the time boxes: two digits in each place.
const QString kTimeMask = QStringLiteral("99:99:99");

}  // namespace

TWarrMainForm::TWarrMainForm(QWidget *parent) : ui::Form(parent)
{
    setWindowFlag(Qt::WindowCloseButtonHint, false);  // "Back" closes it
    setHelpContext(1740);

    MaintainGroup = addGroup(QStringLiteral("  Maintain actions  "), QStringLiteral("MaintainGroup"));
    QFormLayout *fields = addFields(boxOf(MaintainGroup));
    auto *item = new QHBoxLayout;
    ItemCodeEdit = addEdit(item, {}, QStringLiteral("ItemCodeEdit"));
    ItemCodeEdit->setMaxLength(25);
    // The stock item picker (by line and group when the company has stock lines), choosing only
    // while an action is added or edited.
    ItemListBtn = addButton(item, QStringLiteral("..."), QStringLiteral("ItemListBtn"), [this] {
        // Whether a choice counts is settled before the picker opens, and the same answer is given
        // to the picker and used on its result.
        const bool choosing = m_mode != ui::RecordMode::Browsing;
        const stock::PickedItem picked = stock::pickStockItem(this, iCoycode, choosing);
        // Setting the text fires textChanged, so a picked item goes through ItemCodeChange and
        // brings its description just as a typed code does.
        if (picked.bSelected && choosing)
            ItemCodeEdit->setText(picked.CodeHolder);
    });
    ItemListBtn->setToolTip(QStringLiteral("Select a stock item"));
    item->addStretch();
    fields->addRow(QStringLiteral("Stock Code (optional) :"), item);
    DescEdit = addEdit(fields, QStringLiteral("Reason :"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(150);
    DescEdit->setMinimumWidth(420);
    SerialEdit = addEdit(fields, QStringLiteral("Main Id/Serial No/Regio No.:"), QStringLiteral("SerialEdit"));
    SerialEdit->setMaxLength(25);
    auto *ids = new QHBoxLayout;
    ActCodeEdit = addEdit(ids, {}, QStringLiteral("ActCodeEdit"));
    RegIDEdit = addEdit(ids, {}, QStringLiteral("RegIDEdit"));
    ActCodeEdit->setMaxLength(25);
    RegIDEdit->setMaxLength(25);
    ids->addStretch();
    fields->addRow(QStringLiteral("Alternate Ids :"), ids);
    StartDatePicker = addDateEdit(fields, QStringLiteral("Starts :"), QStringLiteral("StartDatePicker"));
    FinishDatePicker = addDateEdit(fields, QStringLiteral("Finishes :"), QStringLiteral("FinishDatePicker"));
    for (ui::DateEdit *picker : {StartDatePicker, FinishDatePicker})
        picker->setMask(ui::longDateMask());
    edStartHr = addEdit(fields, QStringLiteral("Start time (24hr) :"), QStringLiteral("edStartHr"));
    FinHrEdit = addEdit(fields, QStringLiteral("Finish time (24hr) :"), QStringLiteral("FinHrEdit"));
    for (QLineEdit *time : {edStartHr, FinHrEdit}) {
        // The mask only forces digits into place: "45:00:00" fits it although it is no time of
        // day. The range is therefore left to checkAction when saving.
        time->setInputMask(kTimeMask);
        time->setMaximumWidth(time->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 24);
    }
    DepositEdit = addNumberEdit(fields, QStringLiteral("Payment :"), QStringLiteral("DepositEdit"));
    DepositEdit->limitToAmounts();
    ClosedCheck = addCheck(fields, QStringLiteral("Closed"), QStringLiteral("ClosedCheck"));
    highlightOnFocus({ItemCodeEdit, DescEdit, SerialEdit, ActCodeEdit, RegIDEdit, StartDatePicker, FinishDatePicker,
                      DepositEdit});

    auto *buttons = addRow();
    DBNavigator1 = addNavigator(buttons, QStringLiteral("DBNavigator1"));
    // The boxes do not follow the table by themselves, so each click on the navigator has to load
    // the row it moved to.
    connect(DBNavigator1, &ui::Navigator::clicked, this, [this] { showAction(); });
    NewBtn = addButton(buttons, QStringLiteral("New F2"), QStringLiteral("NewBtn"), [this] { NewBtnClick(); });
    EditBtn = addButton(buttons, QStringLiteral("Edit F3"), QStringLiteral("EditBtn"), [this] { EditBtnClick(); });
    SaveBtn = addButton(buttons, QStringLiteral("Save F4"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { CancelBtnClick(); });
    DeleteBtn = addButton(buttons, QStringLiteral("Delete F6"), QStringLiteral("DeleteBtn"), [this] { DeleteBtnClick(); });
    buttons->addStretch();
    BackBtn = addButton(buttons, QStringLiteral("Back"), QStringLiteral("BackBtn"), [this] { close(); });

    connect(ItemCodeEdit, &QLineEdit::textChanged, this, [this] { ItemCodeChange(); });
}

QString TWarrMainForm::noActionsText() { return QStringLiteral("No actions to edit."); }
QString TWarrMainForm::discontinuedText() { return QStringLiteral("This item has been discontinued!"); }
QString TWarrMainForm::defaultTime() { return QStringLiteral("12:00:00"); }

// Only the first activation sets the window up. Doing it again, for instance when the item picker
// closes and this window becomes active, would go back to browsing and replace what the user has
// typed.
void TWarrMainForm::formActivate(bool first)
{
    if (!first)
        return;
    DBNavigator1->setTable(context.actions);
    m_mode = ui::RecordMode::Browsing;
    showAction();
    setButtons();
}

bool TWarrMainForm::formCanClose()
{
    // The editor is left only while browsing: "Back" is disabled while an action is added or
    // edited, and Escape does nothing then.
    return m_mode == ui::RecordMode::Browsing;
}

// Makes the controls match m_mode, and must be called after each change of it. Browsing and
// changing are exact opposites here: moving, starting an edit, deleting and leaving work in the
// one, the boxes, Save and Cancel in the other.
void TWarrMainForm::setButtons()
{
    const bool browsing = m_mode == ui::RecordMode::Browsing;
    DBNavigator1->setEnabled(browsing);
    for (QPushButton *button : {NewBtn, EditBtn, DeleteBtn, BackBtn})
        button->setEnabled(browsing);
    SaveBtn->setEnabled(!browsing);
    CancelBtn->setEnabled(!browsing);
    MaintainGroup->setEnabled(!browsing);
    // The focus comes last because a disabled box cannot take it, and the group holding this one
    // has only just been enabled.
    if (!browsing)
        ItemCodeEdit->setFocus();
}

// Loads the current row into the boxes; without a table, or with a closed or empty one, the boxes
// show the defaults of a new action instead. It leaves m_mode alone, and callers have it at
// Browsing, so that filling the item code starts no look-up.
void TWarrMainForm::showAction()
{
    const db::Table *actions = context.actions;
    if (!actions || !actions->isOpen() || actions->isEmpty()) {
        clearForNew();
        return;
    }
    ItemCodeEdit->setText(actions->str(QStringLiteral("MATCODE")));
    DescEdit->setText(actions->str(QStringLiteral("CONDESC")));
    SerialEdit->setText(actions->str(QStringLiteral("KEYCODE")));
    ActCodeEdit->setText(actions->str(QStringLiteral("ACTCODE")));
    RegIDEdit->setText(actions->str(QStringLiteral("REGIDCOY")));
    StartDatePicker->setDate(actions->date(QStringLiteral("OPENDATE")));
    FinishDatePicker->setDate(actions->date(QStringLiteral("CONDATE")));
    DepositEdit->setValue(actions->num(QStringLiteral("PAID")));
    edStartHr->setText(actions->str(QStringLiteral("BEGINACT")));
    const QString finish = actions->str(QStringLiteral("FINACT"));
    // A row stored without a finish time shows 12:00:00, and that time is written if the row is
    // then edited and saved. The start time is shown as it is stored.
    FinHrEdit->setText(finish.trimmed().isEmpty() ? defaultTime() : finish);
    ClosedCheck->setChecked(actions->integer(QStringLiteral("CLOSED")) == 1);
}

// Fills the boxes only and touches no row. Starting on 1 March, the finish date becomes 31 March.
void TWarrMainForm::clearForNew()
{
    for (QLineEdit *box : {ItemCodeEdit, DescEdit, SerialEdit, ActCodeEdit, RegIDEdit})
        box->clear();
    const QDate today = QDate::currentDate();
    StartDatePicker->setDate(today);
    FinishDatePicker->setDate(today.addDays(30));
    edStartHr->setText(defaultTime());
    FinHrEdit->setText(defaultTime());
    DepositEdit->setValue(0.0);
    ClosedCheck->setChecked(false);
}

// Takes the boxes as they stand, without trimming or checking, so that checkAction and writeAction
// work on the same values.
customers::ActionInput TWarrMainForm::gathered() const
{
    customers::ActionInput in;
    in.matCode = ItemCodeEdit->text();
    in.reason = DescEdit->text();
    in.keyCode = SerialEdit->text();
    in.actCode = ActCodeEdit->text();
    in.regIdCoy = RegIDEdit->text();
    in.starts = StartDatePicker->date();
    in.finishes = FinishDatePicker->date();
    in.startTime = edStartHr->text();
    in.finishTime = FinHrEdit->text();
    in.payment = DepositEdit->value();
    in.closed = ClosedCheck->isChecked();
    return in;
}

// Runs at every change of the item code, so typing AB12 looks up A, AB, AB1 and AB12 in turn. Each
// exact match replaces the reason, including one typed by hand; a code that is not found leaves
// it, so if only AB1 exists its description stays. The test on m_mode keeps the look-up and its
// message away while showAction loads a row.
void TWarrMainForm::ItemCodeChange()
{
    const QString code = ItemCodeEdit->text();
    if (code.isEmpty() || m_mode == ui::RecordMode::Browsing)
        return;
    db::Query item(db::Database::forAlias(QStringLiteral("KDW")),
                   QStringLiteral("SELECT MATDESC, MATACTIVE FROM MATERIALS WHERE COYCODE = :iCoyCode "
                                  "AND MATCODE = :sMatCode LIMIT 1"));
    item.bind(QStringLiteral("iCoyCode"), iCoycode);
    item.bind(QStringLiteral("sMatCode"), code);
    // The item code is optional and free text, so an unknown code is no error, and a failed read
    // is treated the same way.
    if (!item.open() || item.isEmpty())
        return;
    DescEdit->setText(item.str(QStringLiteral("MATDESC")));
    if (item.integer(QStringLiteral("MATACTIVE")) == 0)
        ui::showMessage(discontinuedText(), 1);
}

// The mode is set first, as setButtons reads it. No row is inserted yet: that waits for Save,
// which is why Cancel has nothing to undo in the table.
void TWarrMainForm::NewBtnClick()
{
    m_mode = ui::RecordMode::Adding;
    clearForNew();
    setButtons();
}

// The boxes already hold the current row, since showAction runs after each move, save, cancel and
// delete, so they are only opened for typing here.
void TWarrMainForm::EditBtnClick()
{
    if (!context.actions || context.actions->isEmpty()) {
        ui::showMessage(noActionsText(), 1);
        return;
    }
    m_mode = ui::RecordMode::Editing;
    setButtons();
}

// The input is checked before the table is touched, so a refusal leaves no row half changed. On
// any failure the method returns before m_mode changes, and the boxes stay open with their
// contents for another try.
void TWarrMainForm::SaveBtnClick()
{
    const customers::ActionInput input = gathered();
    const customers::Outcome checked = customers::checkAction(input);
    if (!checked) {
        ui::showMessage(checked.message, checked.beeps);
        return;
    }
    db::Table &actions = *context.actions;
    if (m_mode == ui::RecordMode::Adding) {
        actions.insert();
    } else if (!actions.edit()) {
        ui::error(customers::actionNotSavedMessage() + QLatin1Char('\n') + actions.lastError().cause());
        return;
    }
    // The row must already be in its insert or edit state here. The customer's code and key come
    // from the context, not from a box, which ties a new action to the customer the opener chose.
    customers::writeAction(actions, iCoycode, context.cliCode, context.clientCoy, input);
    if (!actions.post()) {
        // The error is copied before cancel, which is another call on the same table. Cancel takes
        // the row out of its insert or edit state, so that the next Save can begin again with
        // insert or edit.
        const db::Error error = actions.lastError();
        actions.cancel();
        ui::error(customers::actionNotSavedMessage() + QLatin1Char('\n') + error.cause());
        return;
    }
    m_mode = ui::RecordMode::Browsing;
    setButtons();
    showAction();
}

// Reloading the current row is the whole undo, as nothing typed has reached the table; after an
// abandoned new action the row shown before comes back.
void TWarrMainForm::CancelBtnClick()
{
    m_mode = ui::RecordMode::Browsing;
    setButtons();
    showAction();
}

void TWarrMainForm::DeleteBtnClick()
{
    db::Table *actions = context.actions;
    if (!actions || actions->isEmpty())
        return;
    if (!actions->remove())
        ui::error(QStringLiteral("The action was not deleted.") + QLatin1Char('\n') + actions->lastError().cause());
    // Runs after a failure too: the boxes then show the row still there, and otherwise the row the
    // cursor moved to, or the defaults once the list is empty.
    showAction();
}
