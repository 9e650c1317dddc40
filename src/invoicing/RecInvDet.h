#pragma once

// The schedule of one recurring invoice: its kind (no set end, until a stop date, a fixed number
// of invoices), its frequency (a day of every so many months, or every one, two or three weeks)
// and whether it is active. Opened by the recurring invoice set-up only, on the schedule row its
// list stands on (ScheduleTable), with bNewSched for a schedule just added and the caption. A new
// schedule opens for editing; an existing one opens to look at, with Edit. Save writes the row
// (writeScheduleSettings) and sets bSchedChanged.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace ui {
class DateEdit;
class RadioGroup;
}  // namespace ui

class TRecInvDetForm : public ui::Form {
    Q_OBJECT
public:
    explicit TRecInvDetForm(QWidget *parent = nullptr);

    // Set by the opener.
    bool bNewSched = false;
    db::Table *ScheduleTable = nullptr;  // the set-up's cursor, on the schedule to show
    // Result.
    bool bSchedChanged = false;

    bool bBrowsing = true;
    bool bEditing = false;
    bool bResetActiveFlag = false;  // always the state of the Active box

    QCheckBox *ActiveCheck;          // "Active "
    ui::RadioGroup *TypeRadio;       // " Transaction Type "
    ui::RadioGroup *FreqRadio;       // " Run Frequency "
    QGroupBox *DayMonthGroup;        // " Which day of which month "
    QSpinBox *DaySpin;
    QSpinBox *MonthSpin;
    QLabel *NumberLabel;
    QSpinBox *NumberSpin;            // "Number of invoices : "
    QLabel *StopDateLabel;
    ui::DateEdit *StopDateEdit;      // "Stop Date :"
    QPushButton *ExitBtn;
    QPushButton *EditBtn;
    QPushButton *CancelBtn;
    QPushButton *SaveBtn;

    // Whether the day, the months and (for a fixed number) the number are filled in.
    bool CheckEntries() const;

    static QString invalidValuesText() { return QStringLiteral("Must enter valid values to save!"); }
    static QString completeScheduleText() { return QStringLiteral("Must complete the schedule, or delete entry!"); }
    static QString saveOrCancelText() { return QStringLiteral("Save or cancel before exiting!"); }
    static QString notSavedText() { return QStringLiteral("The schedule could not be saved.  Try again."); }

protected:
    void formShow() override;
    bool formCanClose() override;

private:
    void setEditing(bool editing);
    void showKind();
    void DisplaySchedule();
    void EditClick();
    void SaveClick();
    void CancelClick();
};
