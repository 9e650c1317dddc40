/*
 * Shows one schedule row in radio groups and boxes and writes the changed settings back to it. The
 * form switches between looking and editing through setEditing(), while showKind() decides which
 * boxes the chosen kind and frequency need. A successful Save and a Cancel both end in
 * DisplaySchedule(), which reads the row again, so the screen then shows what the table holds. The
 * opener's cursor is used directly and must stay on the schedule while the form is open.
 */
#include "RecInvDet.h"

#include "RecurringInvoices.h"

#include "platform/db/Transaction.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"

#include <QHBoxLayout>
#include <QRadioButton>

namespace {

// A QSpinBox starts with a range of 0 to 99, so the range has to be set before a value: a number
// of 250 would otherwise be cut to 99.
QSpinBox *spinBox(int from, int to)
{
    auto *spin = new QSpinBox;
    spin->setRange(from, to);
    return spin;
}

}  // namespace

TRecInvDetForm::TRecInvDetForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Recurring invoice schedule"));
    setHelpContext(1770);
    setBackground(ui::colours::darkSeaGreen());

    ActiveCheck = addCheck(body(), QStringLiteral("Active "), QStringLiteral("ActiveCheck"));
    auto *groups = addRow();
    // A label's position is its index, which SaveClick() passes on as settings.kind, so the order
    // has to match the ScheduleSettings values.
    TypeRadio = addRadioGroup(groups, QStringLiteral(" Transaction Type "), QStringLiteral("TypeRadio"),
                              {QStringLiteral("No set end"), QStringLiteral("Set stop Date"),
                               QStringLiteral("Fixed number of invoices")});
    // The index is also the stored frequency: 1 to 3 is the number of weeks between runs, so
    // "Every two weeks" is saved as 2 and steps 14 days. Moving a label would change what is
    // saved.
    FreqRadio = addRadioGroup(groups, QStringLiteral(" Run Frequency "), QStringLiteral("FreqRadio"),
                              {QStringLiteral("Specify which date of month"), QStringLiteral("Weekly"),
                               QStringLiteral("Every two weeks"), QStringLiteral("Every three weeks")});

    DayMonthGroup = addGroup(QStringLiteral(" Which day of which month "), QStringLiteral("DayMonthGroup"));
    auto *dayRow = addRow(boxOf(DayMonthGroup));
    addLabel(dayRow, QStringLiteral("Every  "));
    DaySpin = add(dayRow, {}, QStringLiteral("DaySpin"), spinBox(1, 31));
    addLabel(dayRow, QStringLiteral("day of each "));
    MonthSpin = add(dayRow, {}, QStringLiteral("MonthSpin"), spinBox(1, 12));
    addLabel(dayRow, QStringLiteral("Month(s)"));
    dayRow->addStretch();

    auto *ends = addRow();
    NumberLabel = addLabel(ends, QStringLiteral("Number of invoices : "), QStringLiteral("NumberLabel"));
    NumberSpin = add(ends, {}, QStringLiteral("NumberSpin"), spinBox(1, 99999));
    StopDateLabel = addLabel(ends, QStringLiteral("Stop Date :"), QStringLiteral("StopDateLabel"));
    StopDateEdit = add(ends, {}, QStringLiteral("StopDateEdit"), new ui::DateEdit);
    StopDateEdit->setMask(ui::longDateMask());
    ends->addStretch();

    auto *buttons = addRow();
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    EditBtn = addButton(buttons, QStringLiteral("Edit"), QStringLiteral("EditBtn"), [this] { EditClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { CancelClick(); });
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveClick(); });

    highlightOnFocus({DaySpin, MonthSpin, NumberSpin, StopDateEdit});
    connect(ActiveCheck, &QCheckBox::toggled, this, [this](bool on) { bResetActiveFlag = on; });
    connect(TypeRadio, &ui::RadioGroup::itemIndexChanged, this, [this] { showKind(); });
    // Choosing "Set stop Date" starts the stop date from today.
    connect(TypeRadio->button(invoicing::ScheduleSettings::StopDate), &QAbstractButton::clicked, this,
            [this] { StopDateEdit->setDate(QDate::currentDate()); });
    connect(FreqRadio, &ui::RadioGroup::itemIndexChanged, this, [this] { showKind(); });
}

void TRecInvDetForm::formShow()
{
    bSchedChanged = false;
    setEditing(bNewSched);
    if (bNewSched)
        TypeRadio->setItemIndex(invoicing::ScheduleSettings::NoSetEnd);
    DisplaySchedule();
}

void TRecInvDetForm::setEditing(bool editing)
{
    bEditing = editing;
    bBrowsing = !editing;
    // The element type is spelled out because the pointers are of different classes. DaySpin and
    // MonthSpin need no entry, as Qt disables the children of DayMonthGroup along with it.
    for (QWidget *w : std::initializer_list<QWidget *>{ActiveCheck, TypeRadio, FreqRadio, DayMonthGroup, NumberSpin,
                                                       StopDateEdit})
        w->setEnabled(editing);
    EditBtn->setEnabled(!editing);
    ExitBtn->setEnabled(!editing);
    CancelBtn->setEnabled(editing);
    SaveBtn->setEnabled(editing);
}

void TRecInvDetForm::showKind()
{
    // Hiding a box leaves its value in place; writeScheduleSettings() later stores only the values
    // that the chosen kind and frequency use.
    const int kind = TypeRadio->itemIndex();
    NumberLabel->setVisible(kind == invoicing::ScheduleSettings::FixedNumber);
    NumberSpin->setVisible(kind == invoicing::ScheduleSettings::FixedNumber);
    StopDateLabel->setVisible(kind == invoicing::ScheduleSettings::StopDate);
    StopDateEdit->setVisible(kind == invoicing::ScheduleSettings::StopDate);
    DayMonthGroup->setVisible(FreqRadio->itemIndex() == invoicing::kMonthly);
}

void TRecInvDetForm::DisplaySchedule()
{
    const bool has = ScheduleTable && ScheduleTable->isOpen() && !ScheduleTable->isEmpty();
    const invoicing::RecurringSchedule s = has ? invoicing::scheduleOf(*ScheduleTable) : invoicing::RecurringSchedule{};
    int kind = invoicing::ScheduleSettings::NoSetEnd;
    if (s.type == invoicing::kUntilStopDate)
        kind = invoicing::ScheduleSettings::StopDate;
    else if (s.type == invoicing::kFixedNumber)
        kind = invoicing::ScheduleSettings::FixedNumber;
    TypeRadio->setItemIndex(kind);
    // A stored value outside 1 to 3 is shown as monthly. For a weekly row the day and month boxes
    // keep what they held, since such a row is saved with 0 in both.
    const bool weekly = s.weekly >= 1 && s.weekly <= 3;
    FreqRadio->setItemIndex(weekly ? s.weekly : invoicing::kMonthly);
    if (!weekly) {
        DaySpin->setValue(std::max(1, s.runDay));
        MonthSpin->setValue(std::max(1, s.runMth));
    }
    StopDateEdit->setDate(s.finDate.isValid() ? s.finDate : QDate::currentDate());
    NumberSpin->setValue(std::max(1, s.numTrans));
    ActiveCheck->setChecked(s.active);
    // The toggled signal comes only when the box changes state, so the flag is set here for a row
    // that leaves it as it was.
    bResetActiveFlag = ActiveCheck->isChecked();
    showKind();
}

bool TRecInvDetForm::CheckEntries() const
{
    // A box emptied by the user holds no value (its number is kept only for display).
    const auto filled = [](const QSpinBox *spin) { return spin->hasAcceptableInput() && spin->value() >= 1; };
    if (!filled(DaySpin) || !filled(MonthSpin))
        return false;
    return TypeRadio->itemIndex() != invoicing::ScheduleSettings::FixedNumber || filled(NumberSpin);
}

void TRecInvDetForm::EditClick() { setEditing(true); }

void TRecInvDetForm::SaveClick()
{
    // The stop date is committed first because date() is read further down; a refused date ends
    // the save with the form still editing.
    if (!StopDateEdit->commit())
        return;
    if (!CheckEntries()) {
        ui::error(invalidValuesText(), 1);
        return;
    }
    if (!ScheduleTable || !ScheduleTable->isOpen() || ScheduleTable->isEmpty()) {
        ui::showMessage(notSavedText(), 1);
        return;
    }
    invoicing::ScheduleSettings settings;
    settings.kind = TypeRadio->itemIndex();
    settings.frequency = FreqRadio->itemIndex();
    settings.day = DaySpin->value();
    settings.months = MonthSpin->value();
    settings.number = NumberSpin->value();
    settings.stopDate = StopDateEdit->date();
    settings.active = ActiveCheck->isChecked();

    // Whether the schedule was active is read from the row as stored, inside the save.
    const db::Database db = ScheduleTable->database();
    db::Transaction tx(db);
    // The edit is tried only inside an active transaction. A failed post() is followed by
    // cancel(), so that the opener's cursor is not left with a pending edit.
    bool saved = tx.isActive() && ScheduleTable->edit();
    if (saved) {
        invoicing::writeScheduleSettings(*ScheduleTable, settings, bNewSched);
        saved = ScheduleTable->post();
        if (!saved)
            ScheduleTable->cancel();
    }
    saved = saved && tx.commit();
    if (!saved) {
        ui::showMessage(notSavedText(), 1);
        return;
    }
    bSchedChanged = true;
    setEditing(false);
    DisplaySchedule();
}

void TRecInvDetForm::CancelClick()
{
    // The row of a new schedule is already in the table, so Cancel drops the entries but does not
    // remove the row.
    if (bNewSched)
        ui::showMessage(completeScheduleText(), 1);
    setEditing(false);
    DisplaySchedule();
}

bool TRecInvDetForm::formCanClose()
{
    if (bEditing) {
        ui::error(saveOrCancelText(), 1);
        return false;
    }
    return true;
}
