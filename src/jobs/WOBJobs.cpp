/*
 * Maintains the job cards of a company's customers, one card at a time. ClientsTable holds the
 * customer shown and JobsTable is ranged to that customer's cards; showCustomer and showJob carry
 * their rows into the controls. setMode switches between browsing, when the customer and card can
 * be changed, and adding or editing, when just the card's fields are open. Saving gathers the
 * controls with entry() and contactChange() and passes them to the jobs routines, after which the
 * card is read back from the table. m_stepping and m_filling keep text set by the program from
 * being handled as typing.
 */
#include "WOBJobs.h"

#include "EmpList.h"
#include "JobChangePrinter.h"
#include "JobSheet.h"
#include "ListJobs.h"
#include "ListPOSServices.h"
#include "WorkType.h"

#include "customers/ClientList.h"
#include "customers/ContactList.h"
#include "customers/NewClient.h"
#include "customers/WaitCursor.h"
#include "data/CompanyKeys.h"
#include "data/CompanyName.h"
#include "data/CustomerKeys.h"

#include "platform/db/Query.h"
#include "platform/ui/Navigator.h"

#include <QGridLayout>

using ui::RecordMode;

namespace {

constexpr int kTextWidth = 250;  // DESC and JOBNOTES
// The finish date proposed on a cleared card: a start on 1 March gives 31 March.
constexpr int kPlannedDays = 30;

// Returns the same button it narrows, so the call can be wrapped around addButton in one
// expression.
QPushButton *picker(QPushButton *button)
{
    button->setFixedWidth(32);
    return button;
}

// A control made for the job card's grid, named as the window knows it.
template <typename W>
W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// The name beside a code: the name found, the text for a code not found, nothing for no code.
QString lookUpText(const QString &code, const std::optional<QString> &found, const QString &notFound)
{
    if (code.trimmed().isEmpty())
        return {};
    return found ? *found : notFound;
}

}  // namespace

QString TWOBJobsForm::captionText(const QString &busName)
{
    return QStringLiteral("Maintaining customer job cards for :  ") + busName;
}

QString TWOBJobsForm::noCustomersText()
{
    return QStringLiteral("Cannot create a job card.  Click 'New' to create a customer.");
}

QString TWOBJobsForm::closedCustomerText() { return QStringLiteral("Cannot create new jobs for a closed customer."); }

// Builds the controls, then connects them. The tables are given their indexes but not opened,
// because the company code is set by the opener after construction; formActivate opens them.
TWOBJobsForm::TWOBJobsForm(QWidget *parent)
    : ui::Form(parent),
      ClientsTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("CLIENTS")),
      JobsTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("CLIJOBS"))
{
    setWindowTitle(captionText(QString()));
    setWindowFlag(Qt::WindowCloseButtonHint, false);  // "Exit" closes it, only while browsing
    resize(900, 640);

    // ---- the customer
    CustomerGroup = addGroup(QStringLiteral("  Customer  "), QStringLiteral("CustomerGroup"));
    auto *customerRow = addRow(boxOf(CustomerGroup));
    CliCodeEdit = addEdit(customerRow, QStringLiteral("Code :"), QStringLiteral("CliCodeEdit"));
    CliCodeEdit->setMaxLength(data::kCustomerCodeWidth);
    CliPickBtn = picker(addButton(customerRow, QStringLiteral("..."), QStringLiteral("CliPickBtn"), [this] { CliPickBtnClick(); }));
    CliPickBtn->setToolTip(QStringLiteral("Select a customer"));
    NewCliBtn = addButton(customerRow, QStringLiteral("New"), QStringLiteral("NewCliBtn"), [this] { NewCliBtnClick(); });
    NewCliBtn->setToolTip(QStringLiteral("Create a new customer"));
    CliNavigator = addNavigator(customerRow, QStringLiteral("CliNavigator"));
    CliNavigator->setTable(&ClientsTable);
    CliNameLabel = addLabel(customerRow, {}, QStringLiteral("CliNameLabel"));
    CliNameLabel->setMinimumWidth(300);
    customerRow->addStretch();

    // ---- the job card
    JobGroup = addGroup(QStringLiteral("  Job card  "), QStringLiteral("JobGroup"));
    auto *grid = new QGridLayout;
    boxOf(JobGroup)->addLayout(grid);
    int row = 0;
    // A caption in the first column, the entry and what goes beside it in the next ones.
    const auto caption = [&](const QString &text) { grid->addWidget(new QLabel(text), row, 0); };
    // Builds a whole code row: the edit, its pick button and the label for the name found. The
    // controls are passed by reference to the member pointers, which are still unset when the call
    // is made and are filled here.
    const auto codeRow = [&](const QString &text, const QString &name, QLineEdit *&edit, QPushButton *&pick,
                             const QString &pickName, QLabel *&label, const QString &labelName,
                             std::function<void()> onPick) {
        caption(text);
        auto *line = new QHBoxLayout;
        edit = add(line, {}, name, new QLineEdit);
        pick = picker(addButton(line, QStringLiteral("..."), pickName, std::move(onPick)));
        label = addLabel(line, {}, labelName);
        label->setMinimumWidth(220);
        line->addStretch();
        // The line spans columns 1 to 3, and row moves on here, so the caller must not advance it
        // again.
        grid->addLayout(line, row++, 1, 1, 3);
    };

    caption(QStringLiteral("Code :"));
    JobCodeEdit = named(new QLineEdit, QStringLiteral("JobCodeEdit"));
    JobCodeEdit->setMaxLength(25);  // a longer code is refused with its message on Save
    grid->addWidget(JobCodeEdit, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Work bay :")), row, 2);
    BayNoEdit = named(new ui::NumberEdit, QStringLiteral("BayNoEdit"));
    grid->addWidget(BayNoEdit, row++, 3);
    caption(QStringLiteral("Description :"));
    DescEdit = named(new QLineEdit, QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(kTextWidth);
    grid->addWidget(DescEdit, row++, 1, 1, 3);
    codeRow(QStringLiteral("Staff member:"), QStringLiteral("EmpCodeEdit"), EmpCodeEdit, EmpPickBtn,
            QStringLiteral("EmpPickBtn"), EmpNameLabel, QStringLiteral("EmpNameLabel"), [this] { pickEmployee(EmpCodeEdit); });
    caption(QStringLiteral("Contact :"));
    {
        auto *line = new QHBoxLayout;
        ContactEdit = add(line, {}, QStringLiteral("ContactEdit"), new QLineEdit);
        ContactEdit->setMaxLength(40);
        ContactPickBtn = picker(addButton(line, QStringLiteral("..."), QStringLiteral("ContactPickBtn"),
                                          [this] { ContactPickBtnClick(); }));
        ContactPickBtn->setToolTip(QStringLiteral("Select a contact of this customer"));
        line->addStretch();
        grid->addLayout(line, row++, 1, 1, 3);
    }
    codeRow(QStringLiteral("Job type :"), QStringLiteral("WorkTypeEdit"), WorkTypeEdit, WorkTypePickBtn,
            QStringLiteral("WorkTypePickBtn"), WorkTypeLabel, QStringLiteral("WorkTypeLabel"), [this] { WorkTypePickBtnClick(); });
    caption(QStringLiteral("Delivery address :"));
    // The loop goes over the addresses of the member pointers because the edits do not exist yet.
    // Comparing the address tells which line it is, and the number goes into the object name, such
    // as "Location2Edit".
    for (QLineEdit **line : {&Location1Edit, &Location2Edit, &Location3Edit}) {
        const int n = int(line == &Location1Edit ? 1 : line == &Location2Edit ? 2 : 3);
        *line = named(new QLineEdit, QStringLiteral("Location%1Edit").arg(n));
        (*line)->setMaxLength(40);
        grid->addWidget(*line, row++, 1);
    }
    // The dates and the fixed price beside the delivery address.
    const int datesRow = row - 3;
    // The address lines took grid rows 5, 6 and 7 and left row at 8, so datesRow is 5. The start,
    // the finish and the fixed price stand beside one address line each.
    grid->addWidget(new QLabel(QStringLiteral("Planned start :")), datesRow, 2);
    StartDateEdit = named(new ui::DateEdit, QStringLiteral("StartDateEdit"));
    StartDateEdit->setMask(ui::longDateMask());
    grid->addWidget(StartDateEdit, datesRow, 3);
    grid->addWidget(new QLabel(QStringLiteral("Planned finish :")), datesRow + 1, 2);
    EndDateEdit = named(new ui::DateEdit, QStringLiteral("EndDateEdit"));
    EndDateEdit->setMask(ui::longDateMask());
    grid->addWidget(EndDateEdit, datesRow + 1, 3);
    BudgetLabel = named(new QLabel(QStringLiteral("Fixed price  :")), QStringLiteral("BudgetLabel"));
    grid->addWidget(BudgetLabel, datesRow + 2, 2);
    BudgetEdit = named(new ui::NumberEdit, QStringLiteral("BudgetEdit"));
    BudgetEdit->limitToAmounts();
    grid->addWidget(BudgetEdit, datesRow + 2, 3);

    caption(QStringLiteral("Bar code :"));
    {
        auto *line = new QHBoxLayout;
        BarCodeEdit = add(line, {}, QStringLiteral("BarCodeEdit"), new QLineEdit);
        BarCodeEdit->setMaxLength(25);
        BarCodeBtn = addButton(line, QStringLiteral("Generate bar code"), QStringLiteral("BarCodeBtn"),
                               [this] { BarCodeEdit->setText(jobs::generateBarcode()); });
        line->addStretch();
        // row is not advanced here, because the registration number shares this grid row.
        grid->addLayout(line, row, 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("Registration No.:")), row, 2);
    RegoEdit = named(new QLineEdit, QStringLiteral("RegoEdit"));
    RegoEdit->setMaxLength(25);
    grid->addWidget(RegoEdit, row++, 3);
    codeRow(QStringLiteral("Standard service :"), QStringLiteral("ReasonEdit"), ReasonEdit, ReasonPickBtn,
            QStringLiteral("ReasonPickBtn"), ReasonLabel, QStringLiteral("ReasonLabel"), [this] { ReasonPickBtnClick(); });
    ReasonEdit->setMaxLength(30);
    codeRow(QStringLiteral("Checked by :"), QStringLiteral("CheckByEdit"), CheckByEdit, CheckByPickBtn,
            QStringLiteral("CheckByPickBtn"), CheckByLabel, QStringLiteral("CheckByLabel"), [this] { pickEmployee(CheckByEdit); });
    codeRow(QStringLiteral("Test by :"), QStringLiteral("TestByEdit"), TestByEdit, TestByPickBtn,
            QStringLiteral("TestByPickBtn"), TestByLabel, QStringLiteral("TestByLabel"), [this] { pickEmployee(TestByEdit); });
    // The job type takes up to 20 characters, the three employee codes up to 10.
    for (QLineEdit *code : {EmpCodeEdit, WorkTypeEdit, CheckByEdit, TestByEdit})
        code->setMaxLength(code == WorkTypeEdit ? 20 : 10);
    caption(QStringLiteral("Notes:"));
    NotesMemo = named(new QPlainTextEdit, QStringLiteral("NotesMemo"));
    NotesMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    NotesMemo->setFixedHeight(64);
    grid->addWidget(NotesMemo, row++, 1, 1, 3);
    {
        auto *line = new QHBoxLayout;
        PriorityGroup = addRadioGroup(line, QStringLiteral("  Priority  "), QStringLiteral("PriorityGroup"),
                                      {QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High")});
        PriorityGroup->setColumns(3);
        ClosedCheck = addCheck(line, QStringLiteral("Job is closed"), QStringLiteral("ClosedCheck"));
        line->addStretch();
        grid->addLayout(line, row++, 1, 1, 3);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // The job navigator stands outside the job card group: it steps while browsing.
    auto *jobSteps = addRow();
    addLabel(jobSteps, QStringLiteral("Job cards :"), QStringLiteral("JobStepsLabel"));
    JobNavigator = addNavigator(jobSteps, QStringLiteral("JobNavigator"));
    JobNavigator->setTable(&JobsTable);
    jobSteps->addStretch();
    SearchJobsBtn = addButton(jobSteps, QStringLiteral("Search Jobs"), QStringLiteral("SearchJobsBtn"),
                              [this] { SearchJobsBtnClick(); });
    JobLabelBtn = addButton(jobSteps, QStringLiteral("Job label"), QStringLiteral("JobLabelBtn"), [this] { JobLabelBtnClick(); });
    JobSheetBtn = addButton(jobSteps, QStringLiteral("Job sheet"), QStringLiteral("JobSheetBtn"), [this] { JobSheetBtnClick(); });

    auto *buttons = addRow();
    NewBtn = addButton(buttons, QStringLiteral("New"), QStringLiteral("NewBtn"), [this] { NewBtnClick(); });
    EditBtn = addButton(buttons, QStringLiteral("Edit"), QStringLiteral("EditBtn"), [this] { EditBtnClick(); });
    SaveBtn = addButton(buttons, QStringLiteral("Save "), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { CancelBtnClick(); });
    DeleteBtn = addButton(buttons, QStringLiteral("Delete"), QStringLiteral("DeleteBtn"), [this] { DeleteBtnClick(); });
    DeleteBtn->setToolTip(QStringLiteral("Delete Job and related ledger entries"));
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    highlightOnFocus({CliCodeEdit, JobCodeEdit, DescEdit, EmpCodeEdit, ContactEdit, WorkTypeEdit, Location1Edit,
                      Location2Edit, Location3Edit, BudgetEdit, BarCodeEdit, BayNoEdit, RegoEdit, ReasonEdit,
                      NotesMemo, CheckByEdit, TestByEdit});

    // These indexes fit the keys used later: company and customer code for findKey and the company
    // range, the CLIENTCOY value for the range of job cards.
    ClientsTable.setIndexName(QStringLiteral("COYCLICODE"));
    JobsTable.setIndexName(QStringLiteral("CLIENTCOY"));
    connect(CliCodeEdit, &QLineEdit::textChanged, this, [this] { codeTyped(); });
    // The table already stands on the new customer, so codeTyped is held off while the code is
    // written and showCustomer reads the row directly. Without m_stepping the code would be
    // searched for again and the customer shown twice.
    connect(CliNavigator, &ui::Navigator::clicked, this, [this] {
        m_stepping = true;
        CliCodeEdit->setText(ClientsTable.str(QStringLiteral("CLICODE")).trimmed());
        m_stepping = false;
        showCustomer();
    });
    connect(JobNavigator, &ui::Navigator::clicked, this, [this] { showJob(); });
    // The name beside a code follows what is typed (a card being shown fills them all at once).
    for (QLineEdit *code : {EmpCodeEdit, WorkTypeEdit, ReasonEdit, CheckByEdit, TestByEdit})
        connect(code, &QLineEdit::textChanged, this, [this, code] {
            if (!m_filling)
                showLookUp(code);
        });
    // Emptying the contact forgets a contact picked in this edit.
    connect(ContactEdit, &QLineEdit::textChanged, this, [this] {
        if (ContactEdit->text().trimmed().isEmpty())
            m_newContact.clear();
    });
    // Cuts the notes to the width of the field, so a pasted text of 300 characters keeps its first
    // 250. Setting the text fires this handler once more, but the length is then no longer above
    // the limit and it stops. The cursor goes to the end because setPlainText puts it at the
    // start.
    connect(NotesMemo, &QPlainTextEdit::textChanged, this, [this] {
        if (NotesMemo->toPlainText().size() > kTextWidth) {
            QString text = NotesMemo->toPlainText().left(kTextWidth);
            NotesMemo->setPlainText(text);
            NotesMemo->moveCursor(QTextCursor::End);
        }
    });
    // Comes last because setMode touches controls from all parts of the window.
    setMode(RecordMode::Browsing);
}

void TWOBJobsForm::formActivate(bool first)
{
    // The window is set up once; coming back from a dialog disturbs nothing.
    if (!first)
        return;
    const db::Database db = ClientsTable.database();
    setWindowTitle(captionText(data::companyName(db, iCoyCode).value_or(QString())));
    // The fixed price is in use when BUDGETON is 1. A failed query or an absent control row counts
    // as off, which hides the price and keeps it out of the saved entry.
    db::Query control(db, QStringLiteral("SELECT BUDGETON FROM LQCNTRL WHERE COYCODE = :iCoyCode"));
    control.bind(QStringLiteral("iCoyCode"), iCoyCode);
    m_budgets = control.open() && !control.isEmpty() && control.integer(QStringLiteral("BUDGETON")) == 1;
    // Known before the first card is shown, since the text beside an unknown service code depends
    // on it.
    m_hasServices = jobs::hasServices(db, iCoyCode);
    BudgetLabel->setVisible(m_budgets);
    BudgetEdit->setVisible(m_budgets);
    CliPickBtn->setEnabled(!bFromClient);

    // The range limits both the navigator and the code search to this company.
    ClientsTable.setRange(data::companyText(iCoyCode));
    if (!ClientsTable.open())
        ui::error(ClientsTable.lastError().cause(), 1);
    setMode(RecordMode::Browsing);
    // A customer given by the opener comes first, otherwise the first customer of the company is
    // shown. codeTyped is called directly as well, because setText sends no signal when the text
    // is unchanged.
    if (!sCliCode.trimmed().isEmpty()) {
        CliCodeEdit->setText(sCliCode.trimmed());
        codeTyped();
    } else if (ClientsTable.isOpen() && !ClientsTable.isEmpty()) {
        m_stepping = true;
        CliCodeEdit->setText(ClientsTable.str(QStringLiteral("CLICODE")).trimmed());
        m_stepping = false;
        showCustomer();
    } else {
        showCustomer();
    }
    // The requested card can be sought only now, when the customer's job cards are open. If it is
    // not among them, the card already shown stays.
    if (!sJobCard.trimmed().isEmpty() && hasJob() && JobsTable.locate(QStringLiteral("JOBNO"), sJobCard.trimmed()))
        showJob();
}

// Sets which controls are usable in each mode. The customer group and the job navigator are
// disabled while a card is open for entry, so the rows that SaveBtnClick relies on are not changed
// from there.
void TWOBJobsForm::setMode(RecordMode mode)
{
    m_mode = mode;
    const bool browsing = mode == RecordMode::Browsing;
    CustomerGroup->setEnabled(browsing);
    JobGroup->setEnabled(!browsing);
    JobNavigator->setEnabled(browsing);
    // The job code can be typed for a new card only; an existing card keeps its code while it is
    // edited.
    JobCodeEdit->setEnabled(mode == RecordMode::Adding);
    BarCodeBtn->setVisible(!browsing);
    for (QPushButton *b : {NewBtn, EditBtn, DeleteBtn, ExitBtn, SearchJobsBtn, JobLabelBtn, JobSheetBtn})
        b->setEnabled(browsing);
    SaveBtn->setEnabled(!browsing);
    CancelBtn->setEnabled(!browsing);
    SaveBtn->setDefault(!browsing);
}

// ---- the customer

void TWOBJobsForm::codeTyped()
{
    // Setting the code from the table must not start a search, and before the table is open there
    // is nothing to search.
    if (m_stepping || !ClientsTable.isOpen())
        return;
    const QString code = CliCodeEdit->text().trimmed();
    if (!code.isEmpty() && ClientsTable.findKey(QVariantList{data::companyText(iCoyCode), code})) {
        showCustomer();
        return;
    }
    // ClientsTable may still hold rows, so this flag is what tells NewBtnClick and
    // SearchJobsBtnClick that the typed code stands for no customer.
    m_customerShown = false;
    CliNameLabel->setText(code.isEmpty() ? QString() : clientNotFoundText());
    JobsTable.close();
    clearJob();
}

// Shows the customer ClientsTable stands on and opens its job cards. The caller has to position
// the table first.
void TWOBJobsForm::showCustomer()
{
    m_customerShown = ClientsTable.isOpen() && !ClientsTable.isEmpty();
    // Closed before the check, so that no cards of the previous customer remain when there is no
    // customer to show.
    JobsTable.close();
    if (!m_customerShown) {
        CliNameLabel->clear();
        clearJob();
        return;
    }
    const QString name = ClientsTable.str(QStringLiteral("FULLNAME")).trimmed();
    // CANBILL 0 marks a closed customer. Its cards can still be viewed and edited, but NewBtnClick
    // refuses to add one.
    m_customerClosed = ClientsTable.integer(QStringLiteral("CANBILL")) == 0;
    bCustClosed = m_customerClosed;
    CliNameLabel->setText(m_customerClosed ? name + QStringLiteral(" is closed.") : name);
    JobsTable.setRange(ClientsTable.str(QStringLiteral("CLIENTCOY")).trimmed());
    if (!JobsTable.open())
        ui::error(JobsTable.lastError().cause(), 1);
    showJob();
}

// ---- the job card

void TWOBJobsForm::clearJob()
{
    // While this is set, the cleared codes start no look-ups of their own; showLookUps brings the
    // five labels up to date in one go at the end.
    m_filling = true;
    for (QLineEdit *e : {JobCodeEdit, DescEdit, EmpCodeEdit, ContactEdit, WorkTypeEdit, Location1Edit, Location2Edit,
                         Location3Edit, BarCodeEdit, RegoEdit, ReasonEdit, CheckByEdit, TestByEdit})
        e->clear();
    NotesMemo->clear();
    BudgetEdit->setValue(0.0);
    BayNoEdit->setValue(0, QStringLiteral("0"));
    StartDateEdit->setDate(QDate::currentDate());
    EndDateEdit->setDate(QDate::currentDate().addDays(kPlannedDays));
    PriorityGroup->setItemIndex(0);
    ClosedCheck->setChecked(false);
    // With no old and no new contact, contactChange leaves the link alone, so a new card does not
    // inherit the contact of the card shown before it.
    m_oldContact.clear();
    m_newContact.clear();
    m_filling = false;
    showLookUps();
}

// Fills the controls from the current row of JobsTable, discarding what they held; saving and
// cancelling both use it to return to the stored values.
void TWOBJobsForm::showJob()
{
    if (!hasJob()) {
        clearJob();
        return;
    }
    const db::Table &j = JobsTable;
    m_filling = true;
    JobCodeEdit->setText(j.str(QStringLiteral("JOBNO")).trimmed());
    DescEdit->setText(j.str(QStringLiteral("DESC")).trimmed());
    EmpCodeEdit->setText(j.str(QStringLiteral("EMPCODE")).trimmed());
    WorkTypeEdit->setText(j.str(QStringLiteral("WORKTYPE")).trimmed());
    Location1Edit->setText(j.str(QStringLiteral("LOCATION1")));
    Location2Edit->setText(j.str(QStringLiteral("LOCATION2")));
    Location3Edit->setText(j.str(QStringLiteral("LOCATION3")));
    // With fixed prices off, the hidden edit is held at zero rather than showing a stored amount.
    BudgetEdit->setValue(m_budgets ? j.num(QStringLiteral("BUDGET")) : 0.0);
    StartDateEdit->setDate(j.date(QStringLiteral("STARTDATE")));
    EndDateEdit->setDate(j.date(QStringLiteral("ENDDATE")));
    BarCodeEdit->setText(j.str(QStringLiteral("CLIJOBNO")).trimmed());
    BayNoEdit->setValue(double(j.integer(QStringLiteral("BAYNO"))), QStringLiteral("0"));
    RegoEdit->setText(j.str(QStringLiteral("REGIOID")).trimmed());
    ReasonEdit->setText(j.str(QStringLiteral("REASON")).trimmed());
    NotesMemo->setPlainText(j.str(QStringLiteral("JOBNOTES")));
    CheckByEdit->setText(j.str(QStringLiteral("CHECKBY")).trimmed());
    TestByEdit->setText(j.str(QStringLiteral("TESTBY")).trimmed());
    const qint64 priority = j.integer(QStringLiteral("PRIORITY"));
    // A stored priority outside 0 to 2 is shown as the first choice, so 5 appears as "Low".
    PriorityGroup->setItemIndex(priority >= 0 && priority <= 2 ? int(priority) : 0);
    // The check box is the reverse of the field: JOBOPEN 0 ticks "Job is closed".
    ClosedCheck->setChecked(j.integer(QStringLiteral("JOBOPEN")) == 0);
    m_filling = false;
    // The contact is not a plain field of the card. It is found through a link kept apart from it,
    // so it is read separately.
    showContact();
    showLookUps();
}

// Shows the contact linked to the current card and remembers its code in m_oldContact. Both
// contact codes are emptied first, so a card without a link cannot keep those of the previous
// card. Since a dead link is removed here, merely showing a card can write to the database.
void TWOBJobsForm::showContact()
{
    m_newContact.clear();
    m_oldContact.clear();
    ContactEdit->clear();
    const db::Database db = JobsTable.database();
    const QString clientCoy = JobsTable.str(QStringLiteral("CLIENTCOY")).trimmed();
    const QString jobNo = JobsTable.str(QStringLiteral("JOBNO")).trimmed();
    const QString linked = jobs::linkedContact(db, clientCoy, jobNo);
    if (linked.isEmpty())
        return;
    if (const auto name = jobs::contactName(db, clientCoy, linked)) {
        ContactEdit->setText(*name);
        m_oldContact = linked;
    } else {
        // The contact is gone from the customer's contacts: so is the link.
        jobs::dropContactLink(db, clientCoy, jobNo);
    }
}

// The edit passed in selects the look-up and the label. The last branch serves the three employee
// codes, so a further kind of code needs its own branch before it.
void TWOBJobsForm::showLookUp(QLineEdit *code)
{
    const db::Database db = JobsTable.database();
    const QString text = code->text();
    if (code == WorkTypeEdit) {
        WorkTypeLabel->setText(lookUpText(text, jobs::workTypeName(db, iCoyCode, text), workTypeNotFoundText()));
    } else if (code == ReasonEdit) {
        // When the company has no standard services, a code without a match leaves the label blank
        // instead of reporting it as not found.
        ReasonLabel->setText(lookUpText(text, jobs::serviceName(db, iCoyCode, text),
                                        m_hasServices ? serviceNotFoundText() : QString()));
    } else {
        QLabel *label = code == EmpCodeEdit ? EmpNameLabel : code == CheckByEdit ? CheckByLabel : TestByLabel;
        label->setText(lookUpText(text, jobs::employeeName(db, iCoyCode, text), employeeNotFoundText()));
    }
}

void TWOBJobsForm::showLookUps()
{
    for (QLineEdit *code : {EmpCodeEdit, WorkTypeEdit, ReasonEdit, CheckByEdit, TestByEdit})
        showLookUp(code);
}

// Collects the controls into one value for the save routines. The job number and the bar code are
// trimmed here; the other texts go over as typed.
jobs::JobCardEntry TWOBJobsForm::entry() const
{
    jobs::JobCardEntry e;
    e.jobNo = JobCodeEdit->text().trimmed();
    e.barCode = BarCodeEdit->text().trimmed();
    e.desc = DescEdit->text();
    e.empCode = EmpCodeEdit->text();
    e.checkBy = CheckByEdit->text();
    e.testBy = TestByEdit->text();
    e.contact = ContactEdit->text();
    e.workType = WorkTypeEdit->text();
    e.location1 = Location1Edit->text();
    e.location2 = Location2Edit->text();
    e.location3 = Location3Edit->text();
    // With fixed prices off, the budget member is left untouched, so the zero in the hidden edit
    // is not passed on as an entered price.
    if (m_budgets)
        e.budget = BudgetEdit->value();
    e.starts = StartDateEdit->date();
    e.finishes = EndDateEdit->date();
    // The bay number is rounded to the nearest whole number, so 2.6 is saved as 3.
    e.bayNo = int(std::llround(BayNoEdit->value()));
    e.regoId = RegoEdit->text();
    e.reason = ReasonEdit->text();
    e.notes = NotesMemo->toPlainText();
    // The clamp covers an index of -1, which becomes the first priority.
    e.priority = jobs::Priority(std::clamp(PriorityGroup->itemIndex(), 0, 2));
    e.closed = ClosedCheck->isChecked();
    return e;
}

// Turns the contact edit into one of three instructions for the save. An emptied edit removes the
// old link if there was one, a contact picked from the list is linked, and otherwise the link is
// kept. Text typed over a linked contact therefore leaves the link as it was.
jobs::ContactLink TWOBJobsForm::contactChange() const
{
    if (ContactEdit->text().trimmed().isEmpty())
        return m_oldContact.isEmpty() ? jobs::ContactLink::keep() : jobs::ContactLink::unlink();
    if (!m_newContact.isEmpty())
        return jobs::ContactLink::link(m_newContact);
    return jobs::ContactLink::keep();
}

// ---- the buttons

void TWOBJobsForm::NewBtnClick()
{
    if (!ClientsTable.isOpen() || ClientsTable.isEmpty() || !m_customerShown) {
        ui::information(noCustomersText(), 2);
        return;
    }
    if (m_customerClosed) {
        ui::information(closedCustomerText(), 2);
        return;
    }
    const db::Database db = ClientsTable.database();
    const QString cliCode = ClientsTable.str(QStringLiteral("CLICODE")).trimmed();
    // The proposal is kept until the save, where it is passed along with the entry; the user may
    // have typed a different job code by then.
    m_proposal = jobs::proposeJob(db, iCoyCode, cliCode);
    if (!m_proposal) {
        ui::information(clientNotFoundText(), 1);
        return;
    }
    clearJob();
    setMode(RecordMode::Adding);
    // Filled in after clearJob, which would otherwise wipe the proposed code and the address.
    JobCodeEdit->setText(m_proposal->jobNo);
    const QStringList address = jobs::proposedDeliveryAddress(db, ClientsTable.str(QStringLiteral("CLIENTCOY")));
    // value() gives an empty string beyond the end of the list, so a shorter address leaves the
    // remaining lines blank.
    Location1Edit->setText(address.value(0));
    Location2Edit->setText(address.value(1));
    Location3Edit->setText(address.value(2));
    JobCodeEdit->setFocus();
    // With the code selected, typing replaces the proposed number at once.
    JobCodeEdit->selectAll();
}

void TWOBJobsForm::EditBtnClick()
{
    if (!hasJob()) {
        ui::information(nothingToEditText());
        return;
    }
    setMode(RecordMode::Editing);
    // An edit starts with no picked contact, so a save that does not touch the contact keeps the
    // link.
    m_newContact.clear();
    DescEdit->setFocus();
}

// Saves the entry as a new card or over the current one, depending on the mode. A refusal leaves
// the mode and the typed values as they are, so the entry can be corrected and saved again.
void TWOBJobsForm::SaveBtnClick()
{
    const db::Database db = JobsTable.database();
    const jobs::JobCardEntry e = entry();
    jobs::Outcome saved;
    if (m_mode == RecordMode::Adding)
        saved = jobs::addJobCard(db, iCoyCode, ClientsTable.str(QStringLiteral("CLICODE")).trimmed(),
                                 m_proposal.value_or(jobs::ProposedJob{}), e, contactChange());
    else
        saved = jobs::changeJobCard(db, iCoyCode, JobsTable.recNo(), e, contactChange());
    // The focus returns to the job code for a new card and to the description for an existing one,
    // whose code is disabled.
    if (!saved) {
        ui::information(saved.text(), saved.beeps);
        // A duplicate is refused twice over: what is wrong, and that nothing was saved.
        if (saved.message == jobs::duplicatedMessage())
            ui::information(jobs::saveFailedMessage(), 1);
        (m_mode == RecordMode::Adding ? JobCodeEdit : DescEdit)->setFocus();
        return;
    }
    m_proposal.reset();
    setMode(RecordMode::Browsing);
    // Moves to the saved record, which for a new card is not the row the table stood on. If that
    // fails, the table is refreshed without a given position.
    if (!JobsTable.refreshAt(saved.recNo))
        JobsTable.refresh();
    showJob();
}

// Nothing has been written yet and JobsTable still stands on the card shown before, so showing it
// again undoes the typing. A contact picked meanwhile is forgotten by showContact.
void TWOBJobsForm::CancelBtnClick()
{
    m_proposal.reset();
    setMode(RecordMode::Browsing);
    showJob();
}

// Asks whether the card may be deleted before asking the user to confirm, so nobody confirms a
// deletion that would then be refused.
void TWOBJobsForm::DeleteBtnClick()
{
    if (!hasJob()) {
        ui::information(nothingToDeleteText(), 1);
        return;
    }
    const db::Database db = JobsTable.database();
    const jobs::Outcome deletable =
        jobs::checkJobDeletable(db, iCoyCode, JobsTable.str(QStringLiteral("JOBNO")).trimmed());
    if (!deletable) {
        ui::information(deletable.text(), deletable.beeps);
        return;
    }
    if (!ui::confirm(jobs::confirmDeleteMessage()))
        return;
    jobs::Outcome deleted;
    {
        // The block ends the wait cursor before a failure message can open.
        customers::WaitCursor wait;
        deleted = jobs::deleteJobCard(db, iCoyCode, JobsTable.recNo());
    }
    if (!deleted)
        ui::information(deleted.text(), deleted.beeps);
    // The list is read again after a failure too, so the display matches what is stored.
    JobsTable.refresh();
    showJob();
}

// Creates a customer in its own window and goes to it. Success is read from bSaved, not from the
// result of the dialog.
void TWOBJobsForm::NewCliBtnClick()
{
    TNewClientForm entry(this);
    entry.iCoyCode = iCoyCode;
    entry.bAdding = true;
    entry.sCliCode.clear();
    ui::runModal(&entry);
    if (!entry.bSaved)
        return;
    // The table is refreshed before the search, so that the new customer can be found. codeTyped
    // is also called directly, for the case where the edit already held this code and setText
    // sends no signal.
    ClientsTable.refresh();
    CliCodeEdit->setText(entry.sCliCode.trimmed());
    codeTyped();
}

// Setting the code is enough: the text change runs codeTyped, which finds and shows the customer.
void TWOBJobsForm::CliPickBtnClick()
{
    TClientListForm list(this);
    list.iCoyCode = iCoyCode;
    list.SelectButton->setEnabled(true);
    if (ui::runModal(&list) == ui::mrOk && list.bSelected)
        CliCodeEdit->setText(list.CodeHolder.trimmed());
}

// Shared by the staff member, checked by and test by rows; the edit passed in receives the code,
// and its text change looks up the name.
void TWOBJobsForm::pickEmployee(QLineEdit *edit)
{
    TEmpListForm list(this);
    list.iCoyCode = iCoyCode;
    list.SelectButton->setEnabled(m_mode != RecordMode::Browsing);
    if (ui::runModal(&list) == ui::mrOk && list.bSelected)
        edit->setText(list.CodeHolder);
}

void TWOBJobsForm::WorkTypePickBtnClick()
{
    TWorkTypeForm list(this);
    list.iCoyCode = iCoyCode;
    list.SelectButton->setEnabled(m_mode != RecordMode::Browsing);
    if (ui::runModal(&list) == ui::mrOk && list.bSelected)
        WorkTypeEdit->setText(list.CodeHolder);
}

// Takes the service from sServiceCode whatever the dialog returns; a blank code leaves the entry
// as it was.
void TWOBJobsForm::ReasonPickBtnClick()
{
    TListPOSServicesForm list(this);
    list.iCoyCode = iCoyCode;
    ui::runModal(&list);
    // Asked again once the list has closed, since the answer decides what an unknown code shows.
    // The labels are then renewed explicitly, because an unchanged code sends no signal.
    m_hasServices = jobs::hasServices(JobsTable.database(), iCoyCode);
    if (!list.sServiceCode.trimmed().isEmpty())
        ReasonEdit->setText(list.sServiceCode.trimmed());
    showLookUps();
}

// Picks a contact of the current customer. Leaving the list without a choice changes nothing.
void TWOBJobsForm::ContactPickBtnClick()
{
    const QString cliCode = ClientsTable.str(QStringLiteral("CLICODE")).trimmed();
    TContactListForm list(this);
    list.iCoyCode = iCoyCode;
    list.sCliCode = cliCode;
    list.sClientCoy = data::customerKey(cliCode, iCoyCode);
    list.setWindowTitle(QStringLiteral("Contacts of : ") + CliNameLabel->text());
    list.SelectButton->setEnabled(m_mode != RecordMode::Browsing);
    if (ui::runModal(&list) != ui::mrOk || !list.bSelected || list.CodeHolder.trimmed().isEmpty())
        return;
    // The link is written with the card's save: a card that is cancelled leaves none behind.
    const QString code = list.CodeHolder.trimmed();
    // The text goes in before the code is stored, because the handler of ContactEdit empties
    // m_newContact whenever the text is blank.
    ContactEdit->setText(jobs::contactName(JobsTable.database(), list.sClientCoy, code).value_or(QString()));
    m_newContact = code;
}

// Searches the cards of the customer shown and moves to the one chosen. The choice is located in
// the open JobsTable, so if it is not found there the current card stays on screen.
void TWOBJobsForm::SearchJobsBtnClick()
{
    if (!m_customerShown)
        return;
    TListJobsForm list(this);
    list.iCoyCode = iCoyCode;
    list.sClientCoy = ClientsTable.str(QStringLiteral("CLIENTCOY")).trimmed();
    if (ui::runModal(&list) != ui::mrOk || list.sCliJobNo.trimmed().isEmpty())
        return;
    if (hasJob() && JobsTable.locate(QStringLiteral("JOBNO"), list.sCliJobNo.trimmed()))
        showJob();
}

// The button works only while browsing, when JobCodeEdit holds the code of the card shown, or
// nothing if there is no card.
void TWOBJobsForm::JobLabelBtnClick()
{
    TJobChangePrinterForm labels(this);
    labels.iCoyCode = iCoyCode;
    labels.sJobNo = JobCodeEdit->text().trimmed();
    ui::runModal(&labels);
}

// The customer code is taken as it stands in the edit, so the sheet starts from the text typed
// there, not from the row of ClientsTable.
void TWOBJobsForm::JobSheetBtnClick()
{
    TJobSheetForm sheet(this);
    sheet.iCoyCode = iCoyCode;
    sheet.sCliCode = CliCodeEdit->text().trimmed();
    ui::runModal(&sheet);
}
