/*
 * Edits five workshop tables on one tabbed window, keeping the table cursor, the entry fields
 * under each grid and a remembered record number in step. A cursor move raises afterScroll, whose
 * handler copies the row into the fields and its record number into m_emp, m_rate, m_type,
 * m_activity or m_plant; 0 there means the fields describe a row not yet added. Save hands that
 * number and the fields to a jobs routine, and saved() then puts the table on the row written. The
 * employee cursor also drives the rates, as showEmployee() reopens RateTable for the employee it
 * lands on. iCoyCode has to be set before the first activation, since the company ranges are set
 * only then.
 */
#include "WorkshopTablesForm.h"

#include "WorkshopTables.h"

#include "data/CompanyName.h"
#include "data/JobKeys.h"

#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"

#include <QGridLayout>

namespace {

const QString kMoney = QStringLiteral("0.00");

}  // namespace

// Only names the tables and builds the widgets; nothing is opened here, because iCoyCode is still
// 0 and the tables may not exist yet. formActivate() does the rest.
TWorkshopTablesForm::TWorkshopTablesForm(QWidget *parent)
    : ui::Form(parent),
      EmpTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("TIMCODE")),
      RateTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("EMPRATES")),
      TypeTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("JOBTYPE")),
      ActivityTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("JOBCODE")),
      PlantTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("ZEMPLANT"))
{
    // A provisional title: the company name is added on first activation, once iCoyCode is known.
    setWindowTitle(QStringLiteral("Workshop staff, activities and plant"));
    setPlacementSection(QStringLiteral("WorkshopTablesForm"));
    resize(760, 620);
    PageControl1 = addTabs(body(), QStringLiteral("PageControl1"));
    // The tabs take the spare height, so the Exit row below keeps its own.
    body()->setStretchFactor(PageControl1, 1);

    // ---- employees and their rates
    QVBoxLayout *emp = boxOf(addPage(PageControl1, QStringLiteral("Employees"), QStringLiteral("EmployeesSheet")));
    EmpGrid = addGrid(emp, QStringLiteral("EmpGrid"));
    EmpGrid->addColumn(QStringLiteral("Code"), QStringLiteral("EMPCODE")).width(100);
    EmpGrid->addColumn(QStringLiteral("Name"), QStringLiteral("EMPFULLNA")).width(260).minWidth(200).widening();
    EmpGrid->addComputed(QStringLiteral("Active"), [](const ui::RowView &row) {
        return row.integer(QStringLiteral("ACTIVE")) != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    }).width(60);
    EmpGrid->setTable(&EmpTable);
    auto *empFields = new QGridLayout;
    emp->addLayout(empFields);
    // Places a label at col and its edit at col + 1, so callers step through the columns in twos:
    // 0 and 2. The width is the number of characters that can be typed, not a size on screen. The
    // widgets are made without a parent and get one from the layout, which is already attached to
    // its page.
    auto edit = [this](QGridLayout *grid, int row, int col, const QString &caption, const QString &name, int width) {
        grid->addWidget(new QLabel(caption), row, col);
        auto *e = new QLineEdit;
        e->setObjectName(name);
        e->setMaxLength(width);
        grid->addWidget(e, row, col + 1);
        return e;
    };
    EmpCodeEdit = edit(empFields, 0, 0, QStringLiteral("Code :"), QStringLiteral("EmpCodeEdit"), 20);
    FullNameEdit = edit(empFields, 0, 2, QStringLiteral("Name shown :"), QStringLiteral("FullNameEdit"), 45);
    FirstNameEdit = edit(empFields, 1, 0, QStringLiteral("First name :"), QStringLiteral("FirstNameEdit"), 15);
    InitialsEdit = edit(empFields, 1, 2, QStringLiteral("Initials :"), QStringLiteral("InitialsEdit"), 10);
    LastNameEdit = edit(empFields, 2, 0, QStringLiteral("Last name :"), QStringLiteral("LastNameEdit"), 25);
    ActiveCheck = new QCheckBox(QStringLiteral("Active"));
    ActiveCheck->setObjectName(QStringLiteral("ActiveCheck"));
    empFields->addWidget(ActiveCheck, 2, 3);
    auto *empButtons = addRow(emp);
    // m_emp = 0 is what turns the next Save into an add. The table cursor does not move, so the
    // rates below still belong to the employee selected in the grid.
    NewEmpBtn = addButton(empButtons, QStringLiteral("New"), QStringLiteral("NewEmpBtn"), [this] {
        m_emp = 0;
        for (QLineEdit *e : {EmpCodeEdit, FirstNameEdit, InitialsEdit, LastNameEdit, FullNameEdit})
            e->clear();
        ActiveCheck->setChecked(true);
        EmpCodeEdit->setFocus();
    });
    SaveEmpBtn = addButton(empButtons, QStringLiteral("Save"), QStringLiteral("SaveEmpBtn"), [this] {
        // Filled by position, in the member order of EmployeeEntry: code, first name, initials,
        // last name, full name, active. The first five are all strings, so reordering that struct
        // would swap values here without a compile error.
        jobs::EmployeeEntry e{EmpCodeEdit->text(), FirstNameEdit->text(), InitialsEdit->text(), LastNameEdit->text(),
                              FullNameEdit->text(), ActiveCheck->isChecked()};
        saved(EmpTable, jobs::saveEmployee(EmpTable.database(), iCoyCode, m_emp, e));
    });
    DeleteEmpBtn = addButton(empButtons, QStringLiteral("Delete"), QStringLiteral("DeleteEmpBtn"), [this] {
        removeRow(EmpTable, [this](qint64 recNo) { return jobs::deleteEmployee(EmpTable.database(), iCoyCode, recNo); });
    });
    empButtons->addStretch();

    QGroupBox *rates = addGroup(QStringLiteral("  Rates of the employee, each in force from its date  "),
                                QStringLiteral("RatesGroup"), emp);
    RateGrid = addGrid(boxOf(rates), QStringLiteral("RateGrid"));
    RateGrid->addColumn(QStringLiteral("From"), QStringLiteral("STARTDATE")).mask(QStringLiteral("dd mmm yyyy")).width(100);
    // Paired with rateTitles by index, cost before charge for each kind: n = 3 gives OTCHARGE
    // under "OT charge". Change both lists together, and the loop bound with them.
    const char *rateFields[6] = {"COSTRATE", "CHRATE", "OTCOST", "OTCHARGE", "DTCOST", "DTCHARGE"};
    const QStringList rateTitles = {QStringLiteral("Cost"), QStringLiteral("Charge"), QStringLiteral("OT cost"),
                                    QStringLiteral("OT charge"), QStringLiteral("DT cost"), QStringLiteral("DT charge")};
    for (int n = 0; n < 6; ++n)
        RateGrid->addColumn(rateTitles.at(n), QString::fromLatin1(rateFields[n])).mask(kMoney).width(80);
    // The grid is bound once; showEmployee() closes and reopens the table beneath it for each
    // employee.
    RateGrid->setTable(&RateTable);
    RateGrid->setFixedHeight(120);
    auto *rateFieldsGrid = new QGridLayout;
    boxOf(rates)->addLayout(rateFieldsGrid);
    rateFieldsGrid->addWidget(new QLabel(QStringLiteral("From :")), 0, 0);
    StartDateEdit = new ui::DateEdit;
    StartDateEdit->setObjectName(QStringLiteral("StartDateEdit"));
    rateFieldsGrid->addWidget(StartDateEdit, 0, 1);
    const QStringList kinds = {QStringLiteral("Normal"), QStringLiteral("Overtime"), QStringLiteral("Double time")};
    // k is the kind of rate: 0 normal, 1 overtime, 2 double time. The same index is used in
    // RateEntry and in showRate(), so the order must agree in all three. Row 0 holds the date,
    // hence k + 1: double time sits in row 3 as CostEdit2 and ChargeEdit2.
    for (int k = 0; k < 3; ++k) {
        rateFieldsGrid->addWidget(new QLabel(kinds.at(k) + QStringLiteral(" cost / charge :")), k + 1, 0);
        CostEdit[k] = new ui::NumberEdit;
        CostEdit[k]->setObjectName(QStringLiteral("CostEdit%1").arg(k));
        ChargeEdit[k] = new ui::NumberEdit;
        ChargeEdit[k]->setObjectName(QStringLiteral("ChargeEdit%1").arg(k));
        rateFieldsGrid->addWidget(CostEdit[k], k + 1, 1);
        rateFieldsGrid->addWidget(ChargeEdit[k], k + 1, 2);
    }
    // The empty column 3 takes the spare width, which keeps the edits together on the left.
    rateFieldsGrid->setColumnStretch(3, 1);
    auto *rateButtons = addRow(boxOf(rates));
    // Today is only a suggestion. An employee has at most one rate row per start date, so if one
    // already starts today the date must be changed before saving.
    NewRateBtn = addButton(rateButtons, QStringLiteral("New rates"), QStringLiteral("NewRateBtn"), [this] {
        m_rate = 0;
        StartDateEdit->setDate(QDate::currentDate());
        for (int k = 0; k < 3; ++k) {
            CostEdit[k]->setValue(0.0);
            ChargeEdit[k]->setValue(0.0);
        }
    });
    SaveRateBtn = addButton(rateButtons, QStringLiteral("Save rates"), QStringLiteral("SaveRateBtn"), [this] {
        // A rate row is stored under an employee's code, so without an employee row there is
        // nothing to attach it to and the click does nothing.
        if (!EmpTable.isOpen() || EmpTable.isEmpty())
            return;
        jobs::RateEntry r;
        r.start = StartDateEdit->date();
        for (int k = 0; k < 3; ++k) {
            r.cost[k] = CostEdit[k]->value();
            r.charge[k] = ChargeEdit[k]->value();
        }
        // The code comes from the selected row and not from EmpCodeEdit, so a code typed but not
        // yet saved cannot send the rates to another employee.
        saved(RateTable, jobs::saveEmployeeRate(RateTable.database(), iCoyCode, EmpTable.str(QStringLiteral("EMPCODE")),
                                                m_rate, r));
    });
    DeleteRateBtn = addButton(rateButtons, QStringLiteral("Delete rates"), QStringLiteral("DeleteRateBtn"), [this] {
        // Unlike the other deletes this one takes no company; the record number alone names the
        // row.
        removeRow(RateTable, [this](qint64 recNo) { return jobs::deleteEmployeeRate(RateTable.database(), recNo); });
    });
    rateButtons->addStretch();

    // ---- work types and activities
    auto codedPage = [&](const QString &caption, const QString &page, ui::Grid *&grid, const QString &gridName,
                         db::Table &table, const QString &codeField, const QString &descField, QLineEdit *&code,
                         QLineEdit *&desc, int codeWidth, int descWidth) {
        // The grid, code and desc parameters are references to the form's pointers, so this call
        // is what sets those members. The table must be one of the form's own, as the grid keeps
        // working with its address after the constructor ends.
        QVBoxLayout *box = boxOf(addPage(PageControl1, caption, page));
        grid = addGrid(box, gridName);
        grid->addColumn(QStringLiteral("Code"), codeField).width(120);
        grid->addColumn(QStringLiteral("Description"), descField).width(300).minWidth(200).widening();
        grid->setTable(&table);
        auto *fields = new QGridLayout;
        box->addLayout(fields);
        // Object names are built from the page name: page "Type" gives "TypeCodeEdit" and
        // "TypeDescEdit", matching the member names.
        code = edit(fields, 0, 0, QStringLiteral("Code :"), page + QStringLiteral("CodeEdit"), codeWidth);
        desc = edit(fields, 0, 2, QStringLiteral("Description :"), page + QStringLiteral("DescEdit"), descWidth);
        // The row is returned without a stretch, so the caller can add its buttons first and close
        // the row with the stretch.
        return addRow(box);
    };
    // The last two arguments are the typing limits: 20 characters for the code and 100 for the
    // description.
    QHBoxLayout *typeButtons = codedPage(QStringLiteral("Work types"), QStringLiteral("Type"), TypeGrid, QStringLiteral("TypeGrid"),
                                         TypeTable, QStringLiteral("TYPECODE"), QStringLiteral("TYPEDESC"), TypeCodeEdit,
                                         TypeDescEdit, 20, 100);
    NewTypeBtn = addButton(typeButtons, QStringLiteral("New"), QStringLiteral("NewTypeBtn"), [this] {
        m_type = 0;
        TypeCodeEdit->clear();
        TypeDescEdit->clear();
        TypeCodeEdit->setFocus();
    });
    SaveTypeBtn = addButton(typeButtons, QStringLiteral("Save"), QStringLiteral("SaveTypeBtn"), [this] {
        // The braces build a CodeEntry, code first and description second.
        saved(TypeTable, jobs::saveWorkType(TypeTable.database(), iCoyCode, m_type, {TypeCodeEdit->text(), TypeDescEdit->text()}));
    });
    DeleteTypeBtn = addButton(typeButtons, QStringLiteral("Delete"), QStringLiteral("DeleteTypeBtn"), [this] {
        removeRow(TypeTable, [this](qint64 recNo) { return jobs::deleteWorkType(TypeTable.database(), iCoyCode, recNo); });
    });
    typeButtons->addStretch();
    // Same page layout as the work types, with much shorter limits: 5 characters for the code and
    // 25 for the description.
    QHBoxLayout *actButtons = codedPage(QStringLiteral("Activities"), QStringLiteral("Act"), ActivityGrid,
                                        QStringLiteral("ActivityGrid"), ActivityTable, QStringLiteral("JOBCODE"),
                                        QStringLiteral("JOBDESC"), ActCodeEdit, ActDescEdit, 5, 25);
    NewActBtn = addButton(actButtons, QStringLiteral("New"), QStringLiteral("NewActBtn"), [this] {
        m_activity = 0;
        ActCodeEdit->clear();
        ActDescEdit->clear();
        ActCodeEdit->setFocus();
    });
    SaveActBtn = addButton(actButtons, QStringLiteral("Save"), QStringLiteral("SaveActBtn"), [this] {
        saved(ActivityTable,
              jobs::saveActivity(ActivityTable.database(), iCoyCode, m_activity, {ActCodeEdit->text(), ActDescEdit->text()}));
    });
    DeleteActBtn = addButton(actButtons, QStringLiteral("Delete"), QStringLiteral("DeleteActBtn"), [this] {
        removeRow(ActivityTable, [this](qint64 recNo) { return jobs::deleteActivity(ActivityTable.database(), iCoyCode, recNo); });
    });
    actButtons->addStretch();

    // ---- plant
    QVBoxLayout *plant = boxOf(addPage(PageControl1, QStringLiteral("Plant"), QStringLiteral("PlantSheet")));
    PlantGrid = addGrid(plant, QStringLiteral("PlantGrid"));
    PlantGrid->addColumn(QStringLiteral("Code"), QStringLiteral("PLTCODE")).width(120);
    PlantGrid->addColumn(QStringLiteral("Description"), QStringLiteral("PLTDESC")).width(250).minWidth(150).widening();
    PlantGrid->addColumn(QStringLiteral("Cost"), QStringLiteral("COSTRATE")).mask(kMoney).width(80);
    PlantGrid->addColumn(QStringLiteral("Charge"), QStringLiteral("CHARGERATE")).mask(kMoney).width(80);
    // Shows the stored status as it is, whereas the check box below is ticked only for "A".
    PlantGrid->addColumn(QStringLiteral("Status"), QStringLiteral("STATUS")).width(60);
    PlantGrid->setTable(&PlantTable);
    auto *plantFields = new QGridLayout;
    plant->addLayout(plantFields);
    PltCodeEdit = edit(plantFields, 0, 0, QStringLiteral("Code :"), QStringLiteral("PltCodeEdit"), 30);
    PltDescEdit = edit(plantFields, 0, 2, QStringLiteral("Description :"), QStringLiteral("PltDescEdit"), 250);
    plantFields->addWidget(new QLabel(QStringLiteral("Cost rate :")), 1, 0);
    PltCostEdit = new ui::NumberEdit;
    PltCostEdit->setObjectName(QStringLiteral("PltCostEdit"));
    plantFields->addWidget(PltCostEdit, 1, 1);
    plantFields->addWidget(new QLabel(QStringLiteral("Charge rate :")), 1, 2);
    PltChargeEdit = new ui::NumberEdit;
    PltChargeEdit->setObjectName(QStringLiteral("PltChargeEdit"));
    plantFields->addWidget(PltChargeEdit, 1, 3);
    PltSuppEdit = edit(plantFields, 2, 0, QStringLiteral("Supplier :"), QStringLiteral("PltSuppEdit"), 10);
    PltTypeEdit = edit(plantFields, 2, 2, QStringLiteral("Charged by :"), QStringLiteral("PltTypeEdit"), 10);
    PltActiveCheck = new QCheckBox(QStringLiteral("Active"));
    PltActiveCheck->setObjectName(QStringLiteral("PltActiveCheck"));
    plantFields->addWidget(PltActiveCheck, 3, 1);
    auto *plantButtons = addRow(plant);
    NewPltBtn = addButton(plantButtons, QStringLiteral("New"), QStringLiteral("NewPltBtn"), [this] {
        m_plant = 0;
        for (QLineEdit *e : {PltCodeEdit, PltDescEdit, PltSuppEdit, PltTypeEdit})
            e->clear();
        PltCostEdit->setValue(0.0);
        PltChargeEdit->setValue(0.0);
        PltActiveCheck->setChecked(true);
        PltCodeEdit->setFocus();
    });
    SavePltBtn = addButton(plantButtons, QStringLiteral("Save"), QStringLiteral("SavePltBtn"), [this] {
        // Filled by position in the member order of PlantEntry, where active comes before type.
        // Cost and charge are both doubles, so the compiler would not notice them swapped.
        jobs::PlantEntry p{PltCodeEdit->text(), PltDescEdit->text(), PltCostEdit->value(), PltChargeEdit->value(),
                           PltSuppEdit->text(), PltActiveCheck->isChecked(), PltTypeEdit->text()};
        saved(PlantTable, jobs::savePlant(PlantTable.database(), iCoyCode, m_plant, p));
    });
    DeletePltBtn = addButton(plantButtons, QStringLiteral("Delete"), QStringLiteral("DeletePltBtn"), [this] {
        removeRow(PlantTable, [this](qint64 recNo) { return jobs::deletePlant(PlantTable.database(), iCoyCode, recNo); });
    });
    plantButtons->addStretch();

    auto *bottom = addRow();
    bottom->addStretch();
    ExitBtn = addButton(bottom, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    highlightOnFocus({EmpCodeEdit, FirstNameEdit, InitialsEdit, LastNameEdit, FullNameEdit, StartDateEdit, TypeCodeEdit,
                      TypeDescEdit, ActCodeEdit, ActDescEdit, PltCodeEdit, PltDescEdit, PltSuppEdit, PltTypeEdit,
                      PltCostEdit, PltChargeEdit});

    // The ranges set later are keys of these indexes: the company number for the four company
    // tables, and for the rates a key joined from employee code and company.
    for (db::Table *t : {&EmpTable, &TypeTable, &ActivityTable})
        t->setIndexName(QStringLiteral("COYCODE"));
    PlantTable.setIndexName(QStringLiteral("COYCODE"));
    RateTable.setIndexName(QStringLiteral("EMPCOY"));
    // Connected last, because the handlers write into edits that must exist by then. A move in
    // EmpTable leads to showEmployee(), which reopens RateTable and ends in showRate().
    connect(&EmpTable, &db::Table::afterScroll, this, [this] { showEmployee(); });
    connect(&RateTable, &db::Table::afterScroll, this, [this] { showRate(); });
    connect(&TypeTable, &db::Table::afterScroll, this,
            [this] { showCoded(TypeTable, TypeCodeEdit, TypeDescEdit, QStringLiteral("TYPEDESC")); });
    connect(&ActivityTable, &db::Table::afterScroll, this,
            [this] { showCoded(ActivityTable, ActCodeEdit, ActDescEdit, QStringLiteral("JOBDESC")); });
    connect(&PlantTable, &db::Table::afterScroll, this, [this] { showPlant(); });
}

TWorkshopTablesForm::~TWorkshopTablesForm() = default;

// Runs its work once per window. Later activations return at once, so returning to the window
// neither reloads the tables nor disturbs a half-typed entry.
void TWorkshopTablesForm::formActivate(bool first)
{
    if (!first)
        return;
    const db::Database db = EmpTable.database();
    // An unknown company leaves the name blank and does not stop the window.
    setWindowTitle(QStringLiteral("Workshop staff, activities and plant for : ") + data::companyName(db, iCoyCode).value_or(QString()));
    // One absent table is enough: with four present and ZEMPLANT lacking, the question is still
    // asked, and the set-up creates only what is lacking.
    bool missing = false;
    for (const QString &table : jobs::workshopTableNames())
        missing = missing || !db.tableExists(table);
    if (missing) {
        // Declining closes the window before any table has been opened; the return keeps
        // openTables() from running on a folder without them.
        if (!ui::confirm(setUpQuestion())) {
            close();
            return;
        }
        const data::Outcome set = jobs::setUpWorkshopTables(db);
        if (!set) {
            ui::error(set.text(), 1);
            close();
            return;
        }
    }
    // Reached only when every table was found or the set-up succeeded.
    openTables();
}

// RateTable is left out on purpose: its range depends on the current employee, so showEmployee()
// opens it.
void TWorkshopTablesForm::openTables()
{
    for (db::Table *t : {&EmpTable, &TypeTable, &ActivityTable, &PlantTable}) {
        // The range goes on before the open, so that the first row seen is already one of this
        // company.
        t->setRange(iCoyCode);
        // A table that fails to open is reported and the loop carries on. The show routines treat
        // a closed table as an empty one, so the other tabs still fill.
        if (!t->open())
            ui::error(t->lastError().cause(), 1);
    }
    // Called directly so that the fields and record numbers are also set for a table that is empty
    // or did not open.
    showEmployee();
    showCoded(TypeTable, TypeCodeEdit, TypeDescEdit, QStringLiteral("TYPEDESC"));
    showCoded(ActivityTable, ActCodeEdit, ActDescEdit, QStringLiteral("JOBDESC"));
    showPlant();
}

// Fills the employee fields from the cursor row, or blanks them when there is none, then moves the
// rates over to the same employee.
void TWorkshopTablesForm::showEmployee()
{
    const bool has = EmpTable.isOpen() && !EmpTable.isEmpty();
    // With no row the number is 0, so typing into the blank fields and saving adds the first
    // employee.
    m_emp = has ? EmpTable.recNo() : 0;
    EmpCodeEdit->setText(has ? EmpTable.str(QStringLiteral("EMPCODE")).trimmed() : QString());
    FirstNameEdit->setText(has ? EmpTable.str(QStringLiteral("EMPFNAME")).trimmed() : QString());
    InitialsEdit->setText(has ? EmpTable.str(QStringLiteral("EMPINIT")).trimmed() : QString());
    LastNameEdit->setText(has ? EmpTable.str(QStringLiteral("EMPLNAME")).trimmed() : QString());
    FullNameEdit->setText(has ? EmpTable.str(QStringLiteral("EMPFULLNA")).trimmed() : QString());
    // Without a row the box is ticked, the same default that New and EmployeeEntry use.
    ActiveCheck->setChecked(!has || EmpTable.integer(QStringLiteral("ACTIVE")) != 0);
    // Closed even when no employee is left; otherwise the rates of the previous one would stay in
    // the grid.
    RateTable.close();
    if (has) {
        // The code is trimmed before it goes into the key, so blanks around the stored value do
        // not become part of it.
        RateTable.setRange(data::ledgerCodeKey(EmpTable.str(QStringLiteral("EMPCODE")).trimmed(), iCoyCode));
        if (!RateTable.open())
            ui::error(RateTable.lastError().cause(), 1);
    }
    // Needed in every case: with RateTable closed or empty it clears the rate fields and sets
    // m_rate to 0.
    showRate();
}

void TWorkshopTablesForm::showRate()
{
    const bool has = RateTable.isOpen() && !RateTable.isEmpty();
    m_rate = has ? RateTable.recNo() : 0;
    // Without a row the date is null, not today; only "New rates" proposes today's date.
    StartDateEdit->setDate(has ? RateTable.date(QStringLiteral("STARTDATE")) : QDate());
    // Both lists follow the index order of CostEdit and ChargeEdit, so k = 1 reads OTCOST and
    // OTCHARGE.
    const char *cost[3] = {"COSTRATE", "OTCOST", "DTCOST"};
    const char *charge[3] = {"CHRATE", "OTCHARGE", "DTCHARGE"};
    for (int k = 0; k < 3; ++k) {
        CostEdit[k]->setValue(has ? RateTable.num(QString::fromLatin1(cost[k])) : 0.0);
        ChargeEdit[k]->setValue(has ? RateTable.num(QString::fromLatin1(charge[k])) : 0.0);
    }
}

// Shared by the work types and the activities. The table's address decides which record number is
// set and which code column is read; the description column is passed in by the caller.
void TWorkshopTablesForm::showCoded(db::Table &table, QLineEdit *code, QLineEdit *desc, const QString &descField)
{
    const bool has = table.isOpen() && !table.isEmpty();
    (&table == &TypeTable ? m_type : m_activity) = has ? table.recNo() : 0;
    // Anything other than TypeTable counts as the activities, so a third coded table would need
    // its own case here and in the line above.
    const QString codeField = &table == &TypeTable ? QStringLiteral("TYPECODE") : QStringLiteral("JOBCODE");
    code->setText(has ? table.str(codeField).trimmed() : QString());
    desc->setText(has ? table.str(descField).trimmed() : QString());
}

// The plant counterpart of showEmployee(), without a dependent table: no row means blank fields,
// zero rates and m_plant = 0.
void TWorkshopTablesForm::showPlant()
{
    const bool has = PlantTable.isOpen() && !PlantTable.isEmpty();
    m_plant = has ? PlantTable.recNo() : 0;
    PltCodeEdit->setText(has ? PlantTable.str(QStringLiteral("PLTCODE")).trimmed() : QString());
    PltDescEdit->setText(has ? PlantTable.str(QStringLiteral("PLTDESC")).trimmed() : QString());
    PltSuppEdit->setText(has ? PlantTable.str(QStringLiteral("SUPPCODE")).trimmed() : QString());
    PltTypeEdit->setText(has ? PlantTable.str(QStringLiteral("TYPE")).trimmed() : QString());
    PltCostEdit->setValue(has ? PlantTable.num(QStringLiteral("COSTRATE")) : 0.0);
    PltChargeEdit->setValue(has ? PlantTable.num(QStringLiteral("CHARGERATE")) : 0.0);
    // A row is active only when its status is exactly "A" after trimming; with no row the box is
    // ticked, ready for a new item.
    PltActiveCheck->setChecked(!has || PlantTable.str(QStringLiteral("STATUS")).trimmed() == QStringLiteral("A"));
}

// Common end of the Save buttons. The write has already been tried when this is called; the
// outcome only decides what is shown.
void TWorkshopTablesForm::saved(db::Table &table, const data::Outcome &outcome)
{
    // On a refusal the table and the fields are left alone, so the user can correct the entry and
    // save again under the same record number.
    if (!outcome) {
        ui::information(outcome.text(), outcome.beeps);
        return;
    }
    // For an added row outcome.recNo is the number it was given, so the list lands on the new row.
    // When that row cannot be reached, a plain refresh still brings the list up to date.
    if (!table.refreshAt(outcome.recNo))
        table.refresh();
}

// Common body of the Delete buttons; the caller supplies only the routine that deletes by record
// number.
void TWorkshopTablesForm::removeRow(db::Table &table, const std::function<data::Outcome(qint64 recNo)> &remove)
{
    // The order matters: the question is put only when there is a row to delete.
    if (!table.isOpen() || table.isEmpty() || !ui::confirm(confirmDeleteText()))
        return;
    // Takes the row under the table cursor, not the remembered number, so after New, which sets
    // that number to 0, Delete still applies to the row selected in the grid.
    const data::Outcome removed = remove(table.recNo());
    if (!removed)
        ui::information(removed.text(), removed.beeps);
    // Runs after a refusal as well, so the list is read again either way.
    table.refresh();
}

// Covers RateTable too, which openTables() does not list. It also runs when the window closes
// before anything was opened, as after a declined set-up.
void TWorkshopTablesForm::formClose()
{
    for (db::Table *t : {&EmpTable, &RateTable, &TypeTable, &ActivityTable, &PlantTable})
        t->close();
}
