#pragma once

// The actions centre "Actions management.": the company's actions of one kind (sConCode, "WAR"
// from the company operations window) whose finish date lies between the two dates, all, open
// or closed, found by id code or by description as the user types and sorted by a click on a
// column title, with the customer's name beside each. From the action chosen it opens the
// customer's actions, invoices and record, e-mails the customer, and, with the job features,
// makes a job card of it or lists the customer's job cards (a double click); it also previews
// the three contact reports and opens the due reminders.
//
// Each time the window becomes active (first shown, and whenever a dialog or message it opened
// closes) the filters go back to yesterday .. today + 7 and "All ", and the list is read by start
// date: ascending the very first time, descending ever after. A change of the status or of
// either date, the " Start time" title and the return from "Actions" alternate the list between
// start-date and finish-date order.

#include "ActionRecords.h"

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class DateEdit;
class Grid;
class Navigator;
class RadioGroup;
}  // namespace ui

class TWarrQuForm : public ui::Form {
    Q_OBJECT
public:
    explicit TWarrQuForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sConCode;

    // The list's own state.
    bool bJobSystem = false;   // the job features are present
    bool bDateOrder = false;   // the date-order step's flag
    QString sSortDir;          // "", "DESC" or "ASC": the direction of the next run

    QLineEdit *SerialNoEdit;          // "Search for id code : "
    QLineEdit *edDesc;                // "Action :"
    ui::RadioGroup *StatusRadio;      // " Status  "
    ui::DateEdit *FromDatePicker;     // "Actions between :"
    ui::DateEdit *ToDatePicker;       // "and :"
    QLabel *HintLabel;                // the double-click hint
    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QPushButton *JobCardBtn;          // "Create job card from selected action"
    QPushButton *BackBtn;             // "Back"
    QPushButton *ActionsBtn;          // "Actions"
    QPushButton *InvoicesBtn;         // "Invoices"
    QPushButton *CustomersBtn;        // "Customers"
    QPushButton *RemindersBtn;        // "Reminders"
    QPushButton *PhoneListBtn;        // "Phone list"
    QPushButton *ContactActionsBtn;   // "Contact's actions"
    QPushButton *AddressesBtn;        // "Contact addresses"
    QPushButton *EmailBtn;            // "Email"

    db::Query ActionsQuery;

    // The run that read the list shown.
    const customers::ActionListRun &lastRun() const { return m_run; }
    // The e-mail address of the current action's customer.
    QString currentEmail() const { return m_email; }

    static QString reportCaption();        // "Registrations report"
    static QString reportActiveText();     // "The report is already active.  Reselect it."

protected:
    void formActivate(bool first) override;

private:
    // The current action's fields; empty on an empty list.
    QString current(const QString &field) const;
    void run(customers::ActionTextFilter filter, const QString &orderField);
    void dateOrderStep();
    void titleClick(int column);
    void lookUp();
    bool reportRefused();
    template <typename Report>
    void previewReport();

    void JobCardBtnClick();
    void ActionsBtnClick();
    void InvoicesBtnClick();
    void CustomersBtnClick();
    void ContactActionsBtnClick();
    void EmailBtnClick();
    void listJobs();

    customers::CustomerNames m_names;
    customers::ActionListRun m_run;
    QString m_email;
};
