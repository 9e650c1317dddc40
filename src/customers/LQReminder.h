#pragma once

// The due contact reminders "Contact's reminders to action.": the company's contacts whose
// reminder date (BIRTHDAY) is today or earlier and who carry notes, the oldest first, read again
// each time the window becomes active. "Contact" opens the customer register on the contact's
// customer; "Email" opens the e-mail sender with the contact's address, the subject
// "Reminder notice." and the contact's notes as the message. The opener sets iCoyCode and the
// caption.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QPushButton>

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TReminderForm : public ui::Form {
    Q_OBJECT
public:
    explicit TReminderForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QPushButton *ContactBtn;  // "Contact"
    QPushButton *EmailBtn;    // "Email"
    QPushButton *ExitBtn;     // "Exit"

    db::Query RemindersQuery;

    // The statement of the list (:iCoyCode, :BDay, :sNotes).
    static QString remindersSql();

protected:
    void formActivate(bool first) override;

private:
    void readReminders();
    void ContactBtnClick();
    void EmailBtnClick();
};
