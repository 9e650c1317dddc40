/*
 * Lists a company's actions under a choice of filters and opens other windows, reports and a job
 * card from the current row. Every filter change ends in run, which gathers the controls into
 * m_run and has readActionList open ActionsQuery; its afterScroll then makes lookUp fetch the
 * address of the current customer. The buttons read the row through current, which gives an empty
 * text when there is none. Two settings outlive a run and shape the next: sSortDir, the direction,
 * and bDateOrder, which date field orders the list.
 */
#include "LQWarQu.h"

#include "CliSelList.h"
#include "LQCLient1.h"
#include "LQCliAddr.h"
#include "LQClPhone.h"
#include "LQClRemind.h"
#include "LQReminder.h"
#include "LQWarrant.h"

#include "email/EmailOrder.h"
#include "invoicing/LQBillInv.h"

#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QSignalBlocker>

using customers::ActionTextFilter;

namespace {

// The columns of the list, in order.
enum Column { NameColumn, ActionColumn, IdCodeColumn, FromColumn, StartTimeColumn, DueColumn, TimeColumn, PaymentColumn };

const QString kListDate = QStringLiteral("d mmm yyyy");

}  // namespace

// The signals are connected at the end, once all the controls exist, because run reads every
// filter whichever one has changed. The names start with company 0 as the opener has not set
// iCoyCode yet; formActivate gives them the real one.
TWarrQuForm::TWarrQuForm(QWidget *parent)
    : ui::Form(parent),
      ActionsQuery(db::Database::forAlias(QStringLiteral("KDW"))),
      m_names(db::Database::forAlias(QStringLiteral("KDW")), 0)
{
    setWindowTitle(QStringLiteral("Actions management."));
    setWindowFlag(Qt::WindowCloseButtonHint, false);  // "Back" closes it
    setHelpContext(1750);
    resize(1040, 620);

    auto *filters = addRow();
    auto *searches = addFields(filters);
    SerialNoEdit = addEdit(searches, QStringLiteral("Search for id code : "), QStringLiteral("SerialNoEdit"));
    SerialNoEdit->setMaxLength(25);
    edDesc = addEdit(searches, QStringLiteral("Action :"), QStringLiteral("edDesc"));
    edDesc->setMaxLength(40);
    StatusRadio = addRadioGroup(filters, QStringLiteral(" Status  "), QStringLiteral("StatusRadio"),
                                {QStringLiteral("All "), QStringLiteral("Open only"), QStringLiteral("Closed only")});
    auto *dates = addFields(filters);
    FromDatePicker = addDateEdit(dates, QStringLiteral("Actions between :"), QStringLiteral("FromDatePicker"));
    ToDatePicker = addDateEdit(dates, QStringLiteral("and :"), QStringLiteral("ToDatePicker"));
    for (ui::DateEdit *picker : {FromDatePicker, ToDatePicker})
        picker->setMask(ui::longDateMask());
    filters->addStretch();
    highlightOnFocus({SerialNoEdit, edDesc, FromDatePicker, ToDatePicker});

    HintLabel = addLabel(body(), QStringLiteral("Double-click/tap to list jobs of the current customer"),
                         QStringLiteral("HintLabel"));

    // The columns must be added in the order of the Column enum, because titleClick knows them by
    // index alone: "Id Code" is the third, index 2, and " Start time" the fifth, index 4. A column
    // put in between needs its place in the enum too.
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addComputed(QStringLiteral("Name"),
                         [this](const ui::RowView &row) { return m_names.name(row.str(QStringLiteral("CLICODE"))); })
        .width(170);
    DBGrid1->addColumn(QStringLiteral("Action"), QStringLiteral("CONDESC")).width(300).minWidth(300).widening();
    DBGrid1->addColumn(QStringLiteral("Id Code"), QStringLiteral("KEYCODE")).width(100).minWidth(100).widening();
    DBGrid1->addColumn(QStringLiteral("From"), QStringLiteral("OPENDATE")).mask(kListDate).width(85);
    DBGrid1->addColumn(QStringLiteral(" Start time"), QStringLiteral("BEGINACT")).width(70);
    DBGrid1->addColumn(QStringLiteral("Expires/Due "), QStringLiteral("CONDATE")).mask(kListDate).width(90);
    DBGrid1->addColumn(QStringLiteral("Time"), QStringLiteral("FINACT")).width(65);
    DBGrid1->addColumn(QStringLiteral("Payment"), QStringLiteral("PAID")).mask(QStringLiteral("0.00")).width(75);
    DBGrid1->setQuery(&ActionsQuery);
    DBGrid1->onTitleClick([this](int column, bool) { titleClick(column); });
    connect(DBGrid1, &ui::Grid::rowDoubleClicked, this, [this] { listJobs(); });

    auto *under = addRow();
    DBNavigator1 = addNavigator(under, QStringLiteral("DBNavigator1"));
    DBNavigator1->setQuery(&ActionsQuery);
    under->addStretch();
    JobCardBtn = addButton(under, QStringLiteral("Create job card from selected action"), QStringLiteral("JobCardBtn"),
                           [this] { JobCardBtnClick(); });
    BackBtn = addButton(under, QStringLiteral("Back"), QStringLiteral("BackBtn"), [this] { close(); });

    auto *buttons = addRow();
    ActionsBtn = addButton(buttons, QStringLiteral("Actions"), QStringLiteral("ActionsBtn"), [this] { ActionsBtnClick(); });
    InvoicesBtn = addButton(buttons, QStringLiteral("Invoices"), QStringLiteral("InvoicesBtn"), [this] { InvoicesBtnClick(); });
    CustomersBtn = addButton(buttons, QStringLiteral("Customers"), QStringLiteral("CustomersBtn"),
                             [this] { CustomersBtnClick(); });
    RemindersBtn = addButton(buttons, QStringLiteral("Reminders"), QStringLiteral("RemindersBtn"),
                             [this] { previewReport<TClientPhoneForm>(); });
    PhoneListBtn = addButton(buttons, QStringLiteral("Phone list"), QStringLiteral("PhoneListBtn"),
                             [this] { previewReport<TClientReminderForm>(); });
    ContactActionsBtn = addButton(buttons, QStringLiteral("Contact's actions"), QStringLiteral("ContactActionsBtn"),
                                  [this] { ContactActionsBtnClick(); });
    AddressesBtn = addButton(buttons, QStringLiteral("Contact addresses"), QStringLiteral("AddressesBtn"),
                             [this] { previewReport<TClientAddressForm>(); });
    EmailBtn = addButton(buttons, QStringLiteral("Email"), QStringLiteral("EmailBtn"), [this] { EmailBtnClick(); });
    buttons->addStretch();

    // The two boxes do not combine. Typing in one searches by that text alone, whatever the other
    // holds, because run takes only the text of the filter it is given.
    connect(SerialNoEdit, &QLineEdit::textChanged, this, [this] { run(ActionTextFilter::IdCode, QStringLiteral("CONDATE")); });
    connect(edDesc, &QLineEdit::textChanged, this, [this] { run(ActionTextFilter::Description, QStringLiteral("CONDATE")); });
    connect(StatusRadio, &ui::RadioGroup::itemIndexChanged, this, [this] { dateOrderStep(); });
    connect(FromDatePicker, &ui::DateEdit::dateChanged, this, [this] { dateOrderStep(); });
    connect(ToDatePicker, &ui::DateEdit::dateChanged, this, [this] { dateOrderStep(); });
    // The look-ups follow the current action.
    connect(&ActionsQuery, &db::Query::afterScroll, this, [this] { lookUp(); });
}

QString TWarrQuForm::reportCaption() { return QStringLiteral("Registrations report"); }
QString TWarrQuForm::reportActiveText() { return QStringLiteral("The report is already active.  Reselect it."); }

// Runs at every activation, not just the first, so coming back to the window also resets the
// status and the dates. The two search boxes keep their text, but this run does not apply it.
void TWarrQuForm::formActivate(bool first)
{
    Q_UNUSED(first)
    bDateOrder = false;
    // The job functions depend on whether the database has the TIMCODE table; without it the
    // button and the hint are hidden and a double-click does nothing.
    bJobSystem = ActionsQuery.database().tableExists(QStringLiteral("TIMCODE"));
    if (bJobSystem)
        setBackground(QColor(255, 228, 181));
    JobCardBtn->setVisible(bJobSystem);
    HintLabel->setVisible(bJobSystem);
    {
        // The filters go back to their defaults without running the list for each change.
        const QSignalBlocker from(FromDatePicker), to(ToDatePicker), status(StatusRadio);
        // On 10 March the dates run from 9 March to 17 March.
        const QDate today = QDate::currentDate();
        FromDatePicker->setDate(today.addDays(-1));
        ToDatePicker->setDate(today.addDays(7));
        StatusRadio->setItemIndex(0);
    }
    // The company has to be set before the list is read, as the grid asks for a name for each row
    // it draws. Dropping the names kept lets a customer renamed in the meantime show the new name.
    m_names.setCompany(iCoyCode);
    m_names.forget();
    run(ActionTextFilter::None, QStringLiteral("OPENDATE"));
    // Set after the run, so the list just read used the direction left from before. A first title
    // click then turns DESC into ASC.
    sSortDir = QStringLiteral("DESC");
    setWindowTitle(QStringLiteral("Actions management."));
}

// Lets the buttons work without testing for a row themselves: on a closed or empty list they pass
// on an empty text.
QString TWarrQuForm::current(const QString &field) const
{
    return ActionsQuery.isOpen() && !ActionsQuery.isEmpty() ? ActionsQuery.str(field) : QString();
}

// The one place where the list is read. The status, both dates and the direction always come from
// the window's present state; only the text filter and the order field are the caller's.
void TWarrQuForm::run(ActionTextFilter filter, const QString &orderField)
{
    m_run.coyCode = iCoyCode;
    m_run.conCode = sConCode;
    m_run.filter = filter;
    m_run.text = filter == ActionTextFilter::IdCode        ? SerialNoEdit->text()
                 : filter == ActionTextFilter::Description ? edDesc->text()
                                                           : QString();
    // The cast relies on ActionStatus having its values in the order of the radio texts, all,
    // open, closed. The bounds turn an index of -1, with no button chosen, into 0, which is all.
    m_run.status = customers::ActionStatus(qBound(0, StatusRadio->itemIndex(), 2));
    m_run.from = FromDatePicker->date();
    m_run.to = ToDatePicker->date();
    m_run.orderField = orderField;
    m_run.descending = sSortDir == QLatin1String("DESC");
    // Opening the list moves to its first row, whose look-ups follow (afterScroll).
    if (!customers::readActionList(ActionsQuery, m_run)) {
        // Without this the address of the customer shown before would stay and be offered to the
        // e-mail sender.
        m_email.clear();
        ui::error(ActionsQuery.lastError().cause(), 1);
    }
}

// The flag is turned before it is used. formActivate leaves it false, so the first step orders by
// OPENDATE, the second by CONDATE, and so on. Status, dates, the start time title and the return
// from the actions window all share this one flag, and each step drops the text filter.
void TWarrQuForm::dateOrderStep()
{
    bDateOrder = !bDateOrder;
    run(ActionTextFilter::None, bDateOrder ? QStringLiteral("OPENDATE") : QStringLiteral("CONDATE"));
}

// The direction is turned before the run because run reads it: from DESC the first click gives ASC
// and the second DESC again. The name, action and id code titles keep the text of the id code box
// as a filter, while the start time title reads without one.
void TWarrQuForm::titleClick(int column)
{
    // Goes over all the columns so that the title made bold by an earlier click goes back to
    // normal.
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        DBGrid1->column(c).boldTitle(c == column && (c == NameColumn || c == IdCodeColumn || c == StartTimeColumn));
    sSortDir = sSortDir == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
    switch (column) {
    case NameColumn:
        run(ActionTextFilter::IdCode, QStringLiteral("CLICODE"));
        break;
    case ActionColumn:
        run(ActionTextFilter::IdCode, QStringLiteral("CONDESC"));
        break;
    case IdCodeColumn:
        run(ActionTextFilter::IdCode, QStringLiteral("KEYCODE"));
        break;
    case StartTimeColumn:
        dateOrderStep();
        break;
    default:
        break;  // the direction is left for the next run
    }
}

// Keeps m_email in step with the current row, so that EmailBtnClick needs no read of its own. It
// is also called after the customer register closes, where the row may be the same but the address
// new.
void TWarrQuForm::lookUp()
{
    // The name of every row shown comes from the names kept; the address is read afresh.
    m_email = customers::customerEmail(ActionsQuery.database(), iCoyCode, current(QStringLiteral("CLICODE")));
}

// The reports share one caption, and the open preview is found by it, so a preview of any one of
// them holds back the others too.
bool TWarrQuForm::reportRefused()
{
    if (!report::previewIsOpen(reportCaption()))
        return false;
    ui::showMessage(reportActiveText(), 2);
    return true;
}

// Works for a report class that has iCoyCode as text, a caption, read and report. The data is read
// before a preview opens, so a failed read gives a message and no empty preview.
template <typename Report>
void TWarrQuForm::previewReport()
{
    if (reportRefused())
        return;
    Report rpt;
    rpt.iCoyCode = QString::number(iCoyCode);
    rpt.caption = reportCaption();
    QString error;
    if (!rpt.read(ActionsQuery.database(), &error)) {
        ui::error(error, 1);
        return;
    }
    report::openPreview(rpt.report()->render(), this);
}

void TWarrQuForm::JobCardBtnClick()
{
    // The values go in by position: customer code, description, id code, due date. The first three
    // are all texts, so the compiler would not notice two of them changing places.
    const customers::ActionForJob action{current(QStringLiteral("CLICODE")), current(QStringLiteral("CONDESC")),
                                         current(QStringLiteral("KEYCODE")),
                                         ActionsQuery.isOpen() && !ActionsQuery.isEmpty()
                                             ? ActionsQuery.date(QStringLiteral("CONDATE"))
                                             : QDate()};
    // Nothing is checked here, and without a current row the fields are empty and the date is
    // null. The outcome's text is shown whether or not a card was made.
    const customers::Outcome made = customers::createJobCardFromAction(ActionsQuery.database(), iCoyCode, action);
    ui::showMessage(made.text(), made.beeps);
}

void TWarrQuForm::ActionsBtnClick()
{
    TWarrantyForm actions(this);
    actions.iCoyCode = iCoyCode;
    actions.sCliCode = current(QStringLiteral("CLICODE"));
    ui::runModal(&actions);
    // Reads the list again, as actions may have been added, changed or deleted in that window;
    // being a step, it also switches the date field that orders the list.
    dateOrderStep();
}

void TWarrQuForm::InvoicesBtnClick()
{
    TBillingForm invoices(this);
    invoices.iCoyCode = iCoyCode;
    invoices.sClientCode = current(QStringLiteral("CLICODE"));
    invoices.sInvNum.clear();
    ui::runModal(&invoices);
}

void TWarrQuForm::CustomersBtnClick()
{
    TCustomerForm customers(this);
    customers.bFromJob = false;
    customers.bFromClList = false;
    customers.sCliCode = current(QStringLiteral("CLICODE"));
    customers.iCoyCode = iCoyCode;
    ui::runModal(&customers);
    // The register may have changed a name or an address. The kept names are dropped first, then
    // the address is read again, and the repaint makes the grid ask for the names anew, since the
    // name column is computed as it is drawn.
    m_names.forget();
    lookUp();
    DBGrid1->viewport()->update();
}

void TWarrQuForm::ContactActionsBtnClick()
{
    TReminderForm reminders(this);
    reminders.iCoyCode = iCoyCode;
    reminders.setWindowTitle(QStringLiteral("Contact's reminders to action."));
    ui::runModal(&reminders);
}

void TWarrQuForm::EmailBtnClick()
{
    // The list is read again when the sender closes: the customer is the one chosen now.
    const QString cliCode = current(QStringLiteral("CLICODE"));
    TEmailOrderForm sender(this);
    sender.iCoyCode = iCoyCode;
    sender.sEmailAddress = m_email;
    sender.sFileLoc.clear();
    // The id code follows the colon directly: AB12 gives "Reminder notice:AB12".
    sender.edSubject->setText(QStringLiteral("Reminder notice:") + current(QStringLiteral("KEYCODE")));
    sender.bUseStandText = true;
    ui::runModal(&sender);
    // An address is stored only when the sender hands one back; it goes to the customer noted
    // before the sender opened, not to the row that is current by now.
    if (sender.sNewAddr.isEmpty())
        return;
    const customers::Outcome kept =
        customers::keepCustomerEmail(ActionsQuery.database(), iCoyCode, cliCode, sender.sNewAddr);
    if (!kept)
        ui::error(kept.text(), 1);
}

// The double-click stays connected without the job system, so the test has to be made here. The
// jobs are chosen by the customer's key, CLIENTCOY, where the other windows opened from here take
// the code, CLICODE.
void TWarrQuForm::listJobs()
{
    if (!bJobSystem)
        return;
    TSelectedJobsForm jobs(this);
    jobs.iCoyCode = iCoyCode;
    jobs.sClientCoy = current(QStringLiteral("CLIENTCOY"));
    ui::runModal(&jobs);
}
