/*
 * Shows the contacts whose reminders are due and hands the selected one to the customer register
 * or the e-mail sender. Grid, navigator and buttons share the current row of RemindersQuery, which
 * readReminders fills. It runs at each activation and again after the register closes, so iCoyCode
 * must be set before the window is shown.
 */
#include "LQReminder.h"

#include "LQCLient1.h"

#include "email/EmailOrder.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QLineEdit>

TReminderForm::TReminderForm(QWidget *parent)
    : ui::Form(parent), RemindersQuery(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Contact's reminders to action."));
    setWindowFlag(Qt::WindowCloseButtonHint, false);  // "Exit" closes it
    setHelpContext(595);
    resize(980, 460);

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Contact code"), QStringLiteral("CONTCODE")).width(90);
    DBGrid1->addColumn(QStringLiteral("First name"), QStringLiteral("FIRSTNAME")).width(110);
    DBGrid1->addColumn(QStringLiteral("Last name"), QStringLiteral("LASTNAME")).width(120);
    DBGrid1->addColumn(QStringLiteral("Notes"), QStringLiteral("NOTES")).width(250).minWidth(250).widening();
    DBGrid1->addColumn(QStringLiteral("Email"), QStringLiteral("EMAIL")).width(160);
    DBGrid1->addColumn(QStringLiteral("Phone"), QStringLiteral("DDI")).width(100);
    DBGrid1->addColumn(QStringLiteral("Due date"), QStringLiteral("BIRTHDAY")).mask(QStringLiteral("dd mmm yyyy")).width(90);
    DBGrid1->setQuery(&RemindersQuery);
    // Rows of an odd record number (the first, the third, ...) on sky blue.
    DBGrid1->setRowBackground(
        [](const ui::RowView &row) { return row.position() % 2 == 0 ? ui::colours::skyBlue() : QColor(); });

    auto *under = addRow();
    DBNavigator1 = addNavigator(under, QStringLiteral("DBNavigator1"));
    DBNavigator1->setQuery(&RemindersQuery);
    under->addStretch();
    ContactBtn = addButton(under, QStringLiteral("Contact"), QStringLiteral("ContactBtn"), [this] { ContactBtnClick(); });
    ContactBtn->setToolTip(QStringLiteral("Maintain customer records - including email addresses"));
    EmailBtn = addButton(under, QStringLiteral("Email"), QStringLiteral("EmailBtn"), [this] { EmailBtnClick(); });
    EmailBtn->setToolTip(QStringLiteral("Email message to selected client"));
    ExitBtn = addButton(under, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
}

// The date limit is inclusive: on 10 March a reminder for the 9th or the 10th is listed, one for
// the 11th is not. Rows whose date or notes are NULL drop out, as a comparison with NULL is never
// true. CONTCODE and then rowid settle the order of reminders due on the same day, so that it
// stays the same from one reading to the next.
QString TReminderForm::remindersSql()
{
    return QStringLiteral("SELECT * FROM CONTACTS WHERE COYCODE = :iCoyCode AND BIRTHDAY <= :BDay AND NOTES <> :sNotes "
                          "ORDER BY BIRTHDAY, CONTCODE, rowid");
}

void TReminderForm::formActivate(bool first)
{
    Q_UNUSED(first)
    readReminders();
}

// The day is taken afresh at each reading, so a window left open past midnight picks up the new
// day's reminders when it is next activated.
void TReminderForm::readReminders()
{
    RemindersQuery.setSql(remindersSql());
    RemindersQuery.bind(QStringLiteral("iCoyCode"), iCoyCode);
    RemindersQuery.bind(QStringLiteral("BDay"), QDate::currentDate());
    // An empty text, not a null one: a null binds as NULL, and "NOTES <> NULL" holds for no row.
    RemindersQuery.bind(QStringLiteral("sNotes"), QString(QLatin1String("")));
    if (!RemindersQuery.open())
        ui::error(RemindersQuery.lastError().cause(), 1);
}

// On an empty list the register still opens, with an empty customer code. The list is read again
// afterwards because the register may have changed what it shows.
void TReminderForm::ContactBtnClick()
{
    TCustomerForm customers(this);
    customers.bFromJob = false;
    customers.bFromClList = false;
    customers.sCliCode = RemindersQuery.isEmpty() ? QString() : RemindersQuery.str(QStringLiteral("CLICODE"));
    customers.iCoyCode = iCoyCode;
    ui::runModal(&customers);
    readReminders();
}

// Without a current row the sender opens with an empty address and message, but with the same
// subject. The row is read into the sender's own fields before it runs.
void TReminderForm::EmailBtnClick()
{
    const bool any = !RemindersQuery.isEmpty();
    TEmailOrderForm sender(this);
    sender.iCoyCode = iCoyCode;
    sender.sEmailAddress = any ? RemindersQuery.str(QStringLiteral("EMAIL")) : QString();
    sender.sFileLoc.clear();
    sender.sType = QStringLiteral("CONREM");
    sender.edSubject->setText(QStringLiteral("Reminder notice."));
    sender.sText = any ? RemindersQuery.str(QStringLiteral("NOTES")) : QString();
    sender.bUseStandText = false;
    ui::runModal(&sender);
}
