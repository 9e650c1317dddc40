/*
 * Edits one plant line of an estimate, either a new one or the one current in the context's Plant
 * table. Changes in the code boxes run lookups that set the validity flags, the names and the two
 * rates, and a change of units multiplies those rates into the cost and charge boxes. Saving
 * checks the flags and the units, then passes the boxes' contents to jobs::savePlantLine. Because
 * the boxes react to text set by code as well as to typing, the order in which they are filled
 * matters.
 */
#include "PltQuote.h"

#include "PltList.h"
#include "WorkshopTables.h"

#include "platform/db/Table.h"
#include "platform/ui/Edits.h"

TPltQuoteForm::TPltQuoteForm(QWidget *parent) : EstimateLineForm(parent)
{
    setWindowTitle(QStringLiteral("Add/Edit plant items"));
    resize(640, 300);
    QFormLayout *fields = addFields();
    PltCodeEdit = codeRow(fields, QStringLiteral("Plant item :"), QStringLiteral("PltCodeEdit"), 30, PltSrchBtn,
                          QStringLiteral("PltSrchBtn"), PltNameLabel, QStringLiteral("PltNameLabel"));
    JobCodeEdit = codeRow(fields, QStringLiteral("Activity Code"), QStringLiteral("JobCodeEdit"), 11, JobSrchBtn,
                          QStringLiteral("JobSrchBtn"), JobNameLabel, QStringLiteral("JobNameLabel"));
    DescEdit = addEdit(fields, QStringLiteral("Description"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(200);
    UnitsEdit = addNumberEdit(fields, QStringLiteral("Units"), QStringLiteral("UnitsEdit"));
    CostEdit = addNumberEdit(fields, QStringLiteral("Cost"), QStringLiteral("CostEdit"));
    ChargeEdit = addNumberEdit(fields, QStringLiteral("Charge"), QStringLiteral("ChargeEdit"));
    for (ui::NumberEdit *e : {UnitsEdit, CostEdit, ChargeEdit})
        e->limitToAmounts();
    addButtons();
    highlightOnFocus({PltCodeEdit, JobCodeEdit, DescEdit, UnitsEdit, CostEdit, ChargeEdit});

    connect(PltCodeEdit, &QLineEdit::textChanged, this, [this] { FindPlantItem(); });
    connect(JobCodeEdit, &QLineEdit::textChanged, this, [this] { FindJobCode(); });
    // Units set by code fire this too. bRunning keeps it quiet until the first activation, and
    // m_showing while clearEntry fills in its zeros.
    connect(UnitsEdit, &QLineEdit::textChanged, this, [this] {
        if (bRunning && !m_showing)
            CalcCharges();
    });
    connect(PltSrchBtn, &QPushButton::clicked, this, [this] {
        TPlantListForm picker(this);
        // Set before runModal, since the picker reads the company as it is activated. Outside
        // adding and editing the list can be looked at but not chosen from.
        picker.iCoyCode = iCoyCode;
        picker.SelectButton->setEnabled(bAdding || bEditing);
        if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
            PltCodeEdit->setText(picker.CodeHolder);
    });
    connect(JobSrchBtn, &QPushButton::clicked, this, [this] { pickActivity(JobCodeEdit); });
}

void TPltQuoteForm::formActivate(bool first)
{
    if (!first)
        return;
    bRunning = true;
    db::Table *view = context ? context->Plant : nullptr;
    if (bEditing && editedLine(view) != 0) {
        // The order counts. The plant code comes first so that its rates are looked up, the
        // description follows the activity code, whose lookup is handed DescEdit, and the units
        // come before the amounts, because setting them runs CalcCharges. The stored cost and
        // charge then replace the calculated ones, so a line saved with amounts typed by hand
        // shows them again.
        PltCodeEdit->setText(view->str(QStringLiteral("PLTCODE")).trimmed());
        JobCodeEdit->setText(view->str(QStringLiteral("JOBCODE")).trimmed());
        DescEdit->setText(view->str(QStringLiteral("DESCR")));
        UnitsEdit->setText(QString::number(view->num(QStringLiteral("UNITS"))));
        CostEdit->setValue(view->num(QStringLiteral("COSTAMT")));
        ChargeEdit->setValue(view->num(QStringLiteral("CHARAMT")));
    } else {
        // With no line to edit the form turns to adding, so that saveEntry later passes record
        // number 0.
        bEditing = false;
        bAdding = true;
        clearEntry();
        PltCodeEdit->setFocus();
    }
    setButtons();
}

void TPltQuoteForm::clearEntry()
{
    // Without this flag, resetting the units to 00.00 would run CalcCharges.
    m_showing = true;
    bValidEntry = bValidJob = false;
    PltCodeEdit->clear();
    JobCodeEdit->clear();
    DescEdit->clear();
    PltNameLabel->clear();
    JobNameLabel->clear();
    for (ui::NumberEdit *e : {UnitsEdit, CostEdit, ChargeEdit})
        e->setText(QStringLiteral("00.00"));
    m_showing = false;
}

// Takes over the rates but leaves the amounts alone; they are worked out when the units change.
// setButtons comes last because codesValid answers from the flag set here.
void TPltQuoteForm::FindPlantItem()
{
    const QString code = PltCodeEdit->text().trimmed();
    bValidEntry = false;
    if (code.isEmpty()) {
        PltNameLabel->clear();
    } else if (const auto plant = jobs::findPlantItem(database(), iCoyCode, code)) {
        bValidEntry = true;
        PltNameLabel->setText(plant->desc);
        dCostRate = plant->costRate;
        dCharRate = plant->chargeRate;
    } else {
        // The rates of the last item found stay.
        PltNameLabel->setText(QStringLiteral("Not found!"));
    }
    setButtons();
}

void TPltQuoteForm::FindJobCode()
{
    bValidJob = showActivity(JobCodeEdit, JobNameLabel, DescEdit);
    setButtons();
}

void TPltQuoteForm::CalcCharges()
{
    if (UnitsEdit->text().trimmed().isEmpty()) {
        ui::information(unitsNeededText(), 1);
        return;
    }
    const double units = UnitsEdit->value();
    // Zero units leave the cost and charge as they stand.
    if (units == 0.0)
        return;
    // With 3 units, a cost rate of 12.50 and a charge rate of 20.00, the boxes show 37.50 and
    // 60.00.
    CostEdit->setValue(units * dCostRate);
    ChargeEdit->setValue(units * dCharRate);
}

bool TPltQuoteForm::saveEntry()
{
    const QString plant = PltCodeEdit->text().trimmed();
    const QString job = JobCodeEdit->text().trimmed();
    const QString units = UnitsEdit->text().trimmed();
    Msg.clear();
    // Each failing check overwrites Msg, so one message is shown and the last failure wins: with
    // both the plant and the units empty, the user is told about the units.
    if (!plant.isEmpty() && !bValidEntry)
        Msg = QStringLiteral("Not a valid plant item!");
    if (plant.isEmpty())
        Msg = QStringLiteral("Must enter an plant!");
    if (job.isEmpty())
        Msg = QStringLiteral("Must enter a activity code!");
    if (!job.isEmpty() && !bValidJob)
        Msg = QStringLiteral("Not a valid activity code!");
    if (!units.isEmpty() && UnitsEdit->value() == 0.0)
        Msg = QStringLiteral("Unit amount must be greater than zero!");
    if (units.isEmpty())
        Msg = QStringLiteral("Must enter an unit amount!");
    if (!Msg.isEmpty()) {
        ui::warning(Msg);
        return false;
    }
    jobs::PlantLine line;
    line.pltCode = plant;
    line.jobCode = job;
    line.descr = DescEdit->text();
    line.units = UnitsEdit->value();
    line.cost = CostEdit->value();
    line.charge = ChargeEdit->value();
    // 0 stands for a new line; when editing, the line's own record number is passed.
    const qint64 recNo = bEditing ? editedLine(context ? context->Plant : nullptr) : 0;
    const jobs::Outcome saved = jobs::savePlantLine(database(), owner(), recNo, line);
    if (!saved) {
        ui::error(saved.text(), saved.beeps);
        return false;
    }
    entrySaved(saved.recNo);
    return true;
}
