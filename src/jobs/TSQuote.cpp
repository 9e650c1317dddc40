/*
 * Turns an employee, an activity and units into a costed labour line of an estimate. Signals drive
 * the work: a changed employee code loads that employee's rates into m_rates, and changed units
 * price the line from them. The two validity flags set by the look-ups decide whether saveEntry
 * accepts the codes. While m_showing is set, the fields can be filled without the amounts being
 * worked out, and units typed before bRunning is set in formActivate price nothing.
 */
#include "TSQuote.h"

#include "EmpList.h"

#include "platform/db/Table.h"
#include "platform/ui/Edits.h"

#include <QEvent>

namespace {

// The order must match the items of ComboBox1, because the list index is what links them: index 1
// is shown as "Overtime (OT)", is stored as "OT" and is cast to a RateKind in chosenKind.
const QStringList kTypes = {QStringLiteral("NT"), QStringLiteral("OT"), QStringLiteral("DT")};

}  // namespace

TTSQuoteForm::TTSQuoteForm(QWidget *parent) : EstimateLineForm(parent)
{
    setWindowTitle(QStringLiteral("Add/Edit Timesheet entries"));
    resize(620, 330);
    QFormLayout *fields = addFields();
    EmpCodeEdit = codeRow(fields, QStringLiteral("Employee Code"), QStringLiteral("EmpCodeEdit"), 11, EmpSrchBtn,
                          QStringLiteral("EmpSrchBtn"), EmpNameLabel, QStringLiteral("EmpNameLabel"));
    JobCodeEdit = codeRow(fields, QStringLiteral("Activity Code"), QStringLiteral("JobCodeEdit"), 11, JobSrchBtn,
                          QStringLiteral("JobSrchBtn"), JobNameLabel, QStringLiteral("JobNameLabel"));
    DescEdit = addEdit(fields, QStringLiteral("Description"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(200);
    ComboBox1 = addCombo(fields, QStringLiteral("Time type"), QStringLiteral("ComboBox1"),
                         {QStringLiteral("Normal (NT)"), QStringLiteral("Overtime (OT)"), QStringLiteral("Double-time (DT)")});
    UnitsEdit = addNumberEdit(fields, QStringLiteral("Units"), QStringLiteral("UnitsEdit"));
    CostEdit = addNumberEdit(fields, QStringLiteral("Cost"), QStringLiteral("CostEdit"));
    ChargeEdit = addNumberEdit(fields, QStringLiteral("Charge"), QStringLiteral("ChargeEdit"));
    for (ui::NumberEdit *e : {UnitsEdit, CostEdit, ChargeEdit})
        e->limitToAmounts();
    addButtons();
    highlightOnFocus({EmpCodeEdit, JobCodeEdit, DescEdit, UnitsEdit, CostEdit, ChargeEdit});
    // Lets eventFilter see the focus reaching the units.
    UnitsEdit->installEventFilter(this);

    connect(EmpCodeEdit, &QLineEdit::textChanged, this, [this] { FindEmployee(); });
    connect(JobCodeEdit, &QLineEdit::textChanged, this, [this] { FindJobCode(); });
    // m_showing keeps the "00.00" written by clearEntry from pricing a line, and bRunning does the
    // same for changes before the first activation.
    connect(UnitsEdit, &QLineEdit::textChanged, this, [this] {
        if (bRunning && !m_showing)
            CalcEmployeeCharges(false);
    });
    connect(EmpSrchBtn, &QPushButton::clicked, this, [this] {
        TEmpListForm picker(this);
        picker.iCoyCode = iCoyCode;
        // While neither adding nor editing, the list opens for viewing with its select button
        // disabled.
        picker.SelectButton->setEnabled(bAdding || bEditing);
        if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
            EmpCodeEdit->setText(picker.CodeHolder);
    });
    connect(JobSrchBtn, &QPushButton::clicked, this, [this] { pickActivity(JobCodeEdit); });
}

// A combo box without a selection has index -1, which is raised to 0, the normal time entry.
invoicing::RateKind TTSQuoteForm::chosenKind() const { return invoicing::RateKind(std::max(0, ComboBox1->currentIndex())); }

// Decides once, on the first activation, whether the window edits or adds. Editing needs a labour
// table and a line in it; when either is absent the window falls back to adding with cleared
// fields.
void TTSQuoteForm::formActivate(bool first)
{
    if (!first)
        return;
    bRunning = true;
    db::Table *view = context ? context->Labour : nullptr;
    if (bEditing && editedLine(view) != 0) {
        // The codes and units run their look-ups and amounts before the stored amounts show.
        EmpCodeEdit->setText(view->str(QStringLiteral("EMPCODE")).trimmed());
        JobCodeEdit->setText(view->str(QStringLiteral("JOBCODE")).trimmed());
        // The stored description follows the activity code because the activity look-up is also
        // handed DescEdit; the text of the line has to be the one that stays.
        DescEdit->setText(view->str(QStringLiteral("DESCR")));
        UnitsEdit->setText(QString::number(view->num(QStringLiteral("UNITS"))));
        // Setting the units has just priced the line at today's rates. The stored cost and charge
        // go in afterwards, so opening an old line does not reprice it.
        CostEdit->setValue(view->num(QStringLiteral("COSTAMT")));
        ChargeEdit->setValue(view->num(QStringLiteral("CHARAMT")));
        ComboBox1->setCurrentIndex(std::max(0, int(kTypes.indexOf(view->str(QStringLiteral("TTYPE")).trimmed()))));
    } else {
        bEditing = false;
        bAdding = true;
        clearEntry();
        EmpCodeEdit->setFocus();
    }
    setButtons();
}

// Empties the entry for a new line. Each clear can fire a look-up, and FindEmployee returns early
// on an empty code without touching m_rates, so the rates of the last employee are dropped here
// explicitly.
void TTSQuoteForm::clearEntry()
{
    m_showing = true;
    bValidEntry = bValidJob = false;
    EmpCodeEdit->clear();
    JobCodeEdit->clear();
    DescEdit->clear();
    EmpNameLabel->clear();
    JobNameLabel->clear();
    ComboBox1->setCurrentIndex(0);
    for (ui::NumberEdit *e : {UnitsEdit, CostEdit, ChargeEdit})
        e->setText(QStringLiteral("00.00"));
    m_rates.clear();
    m_showing = false;
}

// Runs on each change of the code, so a half-typed code passes through "Not found!" until it is
// complete. An inactive employee still sets bValidEntry.
void TTSQuoteForm::FindEmployee()
{
    const QString code = EmpCodeEdit->text().trimmed();
    if (code.isEmpty()) {
        EmpNameLabel->clear();
        bValidEntry = false;
        setButtons();
        return;
    }
    const auto employee = invoicing::findEmployee(database(), iCoyCode, code);
    bValidEntry = employee.has_value();
    if (employee) {
        EmpNameLabel->setText(employee->active ? employee->fullName : employee->fullName + QStringLiteral(" is inactive."));
        // The rates are replaced before the amounts are worked out again, otherwise the new
        // employee would be priced with the old one's rates.
        m_rates = invoicing::employeeRates(database(), employee->empCoy);
        if (!m_showing && UnitsEdit->value() != 0.0 && !UnitsEdit->text().trimmed().isEmpty())
            CalcEmployeeCharges(true);
    } else {
        EmpNameLabel->setText(notFoundText());
        m_rates.clear();
    }
    setButtons();
}

void TTSQuoteForm::FindJobCode()
{
    bValidJob = showActivity(JobCodeEdit, JobNameLabel, DescEdit);
    setButtons();
}

// Prices the units with the rates in m_rates. Blank or zero units leave the cost and charge as
// they stand, and so does a result that brings a message, was not computed or has no positive
// cost.
void TTSQuoteForm::CalcEmployeeCharges(bool onEmployeeChange)
{
    const double units = UnitsEdit->value();
    if (UnitsEdit->text().trimmed().isEmpty() || units == 0.0)
        return;
    const jobs::LabourAmounts a = jobs::labourAmounts(m_rates, QDate::currentDate(), chosenKind(), units, onEmployeeChange);
    if (!a.message.isEmpty()) {
        ui::information(a.message, a.beeps);
        return;
    }
    if (!a.computed || a.cost <= 0.0)
        return;
    if (onEmployeeChange) {
        CostEdit->setText(QString::number(a.cost));
        ChargeEdit->setText(QString::number(a.charge));
    } else {
        CostEdit->setValue(a.cost);
        ChargeEdit->setValue(a.charge);
    }
}

// Checks the entry, then writes it. With a blank employee, an unknown activity and 5 units, the
// first message is replaced and "Not a valid job code!" is shown.
bool TTSQuoteForm::saveEntry()
{
    // Every check runs; the last that fails gives the message.
    const QString emp = EmpCodeEdit->text().trimmed();
    const QString job = JobCodeEdit->text().trimmed();
    const QString units = UnitsEdit->text().trimmed();
    Msg.clear();
    if (!emp.isEmpty() && !bValidEntry)
        Msg = QStringLiteral("Not a valid employee code!");
    if (emp.isEmpty())
        Msg = QStringLiteral("Must enter an employee code!");
    if (job.isEmpty())
        Msg = QStringLiteral("Must enter a job code!");
    if (!job.isEmpty() && !bValidJob)
        Msg = QStringLiteral("Not a valid job code!");
    if (!units.isEmpty() && UnitsEdit->value() == 0.0)
        Msg = QStringLiteral("Amount must be greater than zero!");
    if (units.isEmpty())
        Msg = QStringLiteral("Must enter an amount!");
    if (!Msg.isEmpty()) {
        ui::warning(Msg);
        return false;
    }
    jobs::LabourLine line;
    line.empCode = emp;
    line.jobCode = job;
    line.descr = DescEdit->text();
    line.units = UnitsEdit->value();
    line.cost = CostEdit->value();
    line.charge = ChargeEdit->value();
    line.ttype = kTypes.value(ComboBox1->currentIndex(), QStringLiteral("NT"));
    // Record number 0 means that no stored line is being changed, the same value formActivate
    // tests for.
    const qint64 recNo = bEditing ? editedLine(context ? context->Labour : nullptr) : 0;
    const jobs::Outcome saved = jobs::saveLabourLine(database(), owner(), recNo, line);
    if (!saved) {
        ui::error(saved.text(), saved.beeps);
        return false;
    }
    entrySaved(saved.recNo);
    return true;
}

bool TTSQuoteForm::eventFilter(QObject *watched, QEvent *event)
{
    // The units are typed once an employee and an activity are entered.
    if (watched == UnitsEdit && event->type() == QEvent::FocusIn && bRunning && (bAdding || bEditing)) {
        // The employee is tested before the activity, so with both blank the focus goes to
        // EmpCodeEdit.
        QLineEdit *missing = EmpCodeEdit->text().trimmed().isEmpty()   ? EmpCodeEdit
                             : JobCodeEdit->text().trimmed().isEmpty() ? JobCodeEdit
                                                                       : nullptr;
        if (missing) {
            ui::beep();
            missing->setFocus();
        }
    }
    // The event is handed on even when the focus was moved, so the base class and the edit still
    // get their focus handling.
    return EstimateLineForm::eventFilter(watched, event);
}
