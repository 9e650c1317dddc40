/*
 * Edits one invoice line as a general, labour or plant line, each on a tab of its own. The general
 * tab is run by the StockLineEntry base. The other two work as a chain through textChanged: a new
 * code looks up the employee or plant, new units or a new discount work out the charge, and a new
 * charge works out the tax. formActivate prepares the hourly factor and the tabs before anything
 * is entered. SaveDetails goes by the tab shown, and saveJobLine fills one row for either labour
 * or plant.
 */
#include "LQJCInvDetails.h"

#include "RowLookup.h"

#include "jobs/EmpList.h"
#include "jobs/PltList.h"

#include "platform/money/Money.h"

#include <QHBoxLayout>

#include <algorithm>

using invoicing::RateKind;

namespace {

QString amount(double value) { return ui::amountText(value); }

// A code box with its picker button and the name of what it found beside it. A picker that is
// not given its click stays disabled.
QLineEdit *codeRow(ui::Form *form, QFormLayout *fields, const QString &caption, const QString &name,
                   QPushButton *&picker, const QString &pickerName, QLabel *&found, const QString &foundName,
                   std::function<void()> pick = {})
{
    auto *row = new QHBoxLayout;
    QLineEdit *edit = form->addEdit(row, {}, name);
    edit->setMaxLength(20);
    // Tested before the move in the next call, because a std::function that has been moved from no
    // longer tells whether it held a click.
    const bool wired = bool(pick);
    picker = form->addButton(row, QStringLiteral("..."), pickerName, std::move(pick));
    picker->setFixedWidth(32);
    picker->setEnabled(wired);
    found = form->addLabel(row, {}, foundName);
    found->setMinimumWidth(220);
    row->addStretch();
    auto *label = new QLabel(caption);
    // The label is named after its box, so EmpCodeEdit gets EmpCodeEditLabel. Caption and buddy
    // are set here because the box was added to the row without a caption.
    label->setObjectName(name + QStringLiteral("Label"));
    label->setBuddy(edit);
    fields->addRow(label, row);
    return edit;
}

}  // namespace

TLQJCInvoiceDetailsForm::TLQJCInvoiceDetailsForm(QWidget *parent)
    : ui::Form(parent), invoicing::StockLineEntry(Flavour::JobCosting)
{
    setWindowTitle(QStringLiteral("Invoice details maintenance for : "));
    setHelpContext(690, help::Book::Stock);
    setPlacementSection(QStringLiteral("LQJCInvoiceDetailsForm"));
    SaveBtn = new QPushButton(QStringLiteral("Save F2"));

    PageControl1 = addTabs(body(), QStringLiteral("PageControl1"));
    GeneralSheet = addPage(PageControl1, QStringLiteral("General and stock "), QStringLiteral("GeneralSheet"));
    buildDetails(this, boxOf(GeneralSheet), nullptr);

    LabourSheet = addPage(PageControl1, QStringLiteral(" Labour  "), QStringLiteral("LabourSheet"));
    LabourGroup = addGroup({}, QStringLiteral("LabourGroup"), boxOf(LabourSheet));
    auto *labour = addFields(boxOf(LabourGroup));
    EmpCodeEdit = codeRow(this, labour, QStringLiteral("Employee :"), QStringLiteral("EmpCodeEdit"), SpeedButton3,
                          QStringLiteral("SpeedButton3"), EmpNameLabel, QStringLiteral("EmpNameLabel"),
                          [this] { pickEmployee(); });
    ComboBox1 = addCombo(labour, QStringLiteral("Rate :"), QStringLiteral("ComboBox1"),
                         {QStringLiteral("Normal time"), QStringLiteral("Over time"), QStringLiteral("Double time")});
    // The policy has to be set before sizeHint is asked, since the hint depends on it. The width
    // is then capped at what the longest rate name needs, so the layout does not stretch the
    // combo.
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBox1->setMaximumWidth(ComboBox1->sizeHint().width());
    edEmpUnits = addNumberEdit(labour, QStringLiteral("Hours :"), QStringLiteral("edEmpUnits"));
    DescEdit = addEdit(labour, QStringLiteral("Description :"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(200);
    DescEdit->setMinimumWidth(420);
    EdDiscount = addNumberEdit(labour, QStringLiteral("Discount (%) :"), QStringLiteral("EdDiscount"));
    EdChargeAmt = addNumberEdit(labour, QStringLiteral("Charge amount : "), QStringLiteral("EdChargeAmt"));
    EdTax = addNumberEdit(labour, QStringLiteral("Tax : "), QStringLiteral("EdTax"));
    boxOf(LabourSheet)->addStretch();

    PlantSheet = addPage(PageControl1, QStringLiteral(" Plant"), QStringLiteral("PlantSheet"));
    PlantGroup = addGroup({}, QStringLiteral("PlantGroup"), boxOf(PlantSheet));
    auto *plant = addFields(boxOf(PlantGroup));
    EdPlantCode = codeRow(this, plant, QStringLiteral("Code : "), QStringLiteral("EdPlantCode"), SpeedButton1,
                          QStringLiteral("SpeedButton1"), PlantDescLabel, QStringLiteral("PlantDescLabel"),
                          [this] { pickPlant(); });
    EdDesc = addEdit(plant, QStringLiteral("Description :"), QStringLiteral("EdDesc"));
    EdDesc->setMaxLength(200);
    EdDesc->setMinimumWidth(420);
    EdUnits = addNumberEdit(plant, QStringLiteral("Units :"), QStringLiteral("EdUnits"));
    EdPltDiscount = addNumberEdit(plant, QStringLiteral("Discount (%) :"), QStringLiteral("EdPltDiscount"));
    EdPltCharge = addNumberEdit(plant, QStringLiteral("Charge amount :"), QStringLiteral("EdPltCharge"));
    EdPltGSTAmt = addNumberEdit(plant, QStringLiteral("Tax :"), QStringLiteral("EdPltGSTAmt"));
    boxOf(PlantSheet)->addStretch();

    // Charges and taxes are worked out and never typed. Read-only stops the user but not setText,
    // so the handlers below still see each new charge.
    for (ui::NumberEdit *e : {EdChargeAmt, EdTax, EdPltCharge, EdPltGSTAmt}) {
        e->setReadOnly(true);
        e->limitToAmounts();
    }

    auto *buttons = addRow();
    buttons->addStretch();
    add(buttons, {}, QStringLiteral("SaveBtn"), SaveBtn);
    bindKey(Qt::Key_F2, SaveBtn);
    connect(SaveBtn, &QPushButton::clicked, this, [this] {
        if (SaveDetails())
            closeWith(ui::mrOk);
    });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { close(); });

    highlightOnFocus({EmpCodeEdit, ComboBox1, edEmpUnits, DescEdit, EdDiscount, EdPlantCode, EdDesc, EdUnits,
                      EdPltDiscount});

    // From here on, text set by code raises the same handlers as typing. That is how a picked code
    // gets looked up, and also why the order in which showStoredJobLine fills the boxes matters.
    connect(EmpCodeEdit, &QLineEdit::textChanged, this, [this](const QString &code) { employeeChanged(code); });
    connect(edEmpUnits, &QLineEdit::textChanged, this, [this] {
        if (edEmpUnits->value() != 0.0)
            computeLabour();
    });
    // The limit is tested first, so a discount over 100 is reported even while no hours are
    // entered; the charge is worked out only with hours.
    connect(EdDiscount, &QLineEdit::textChanged, this, [this] {
        if (discountAllowed(EdDiscount) && edEmpUnits->value() != 0.0)
            computeLabour();
    });
    // Last link of the labour chain: computeLabour writes the charge, and that change brings the
    // tax up to date. computeLabour therefore does not touch EdTax itself.
    connect(EdChargeAmt, &QLineEdit::textChanged, this, [this] { taxFollowsCharge(EdChargeAmt, EdTax); });

    connect(EdPlantCode, &QLineEdit::textChanged, this, [this](const QString &code) { plantChanged(code); });
    connect(EdUnits, &QLineEdit::textChanged, this, [this] {
        if (EdUnits->value() != 0.0)
            computePlant();
    });
    connect(EdPltDiscount, &QLineEdit::textChanged, this, [this] {
        if (discountAllowed(EdPltDiscount) && EdPltDiscount->value() != 0.0 && EdUnits->value() != 0.0)
            computePlant();
    });
    connect(EdPltCharge, &QLineEdit::textChanged, this, [this] { taxFollowsCharge(EdPltCharge, EdPltGSTAmt); });
}

QString TLQJCInvoiceDetailsForm::minutesNotSetText()
{
    return QStringLiteral("Labour cannot be charged: the company's minutes per charge unit are not set in its "
                          "details.");
}

// ---- opening

void TLQJCInvoiceDetailsForm::formActivate(bool first)
{
    // The opening runs once: a message box closing makes the editor active again, and the entry
    // typed so far stays.
    if (!first)
        return;
    setWindowTitle(readCompany());
    // Without usable minutes the factor becomes 0. m_minutesSet keeps that case apart, so
    // computeLabour refuses with a message instead of working out an hourly rate of 0.
    const std::optional<double> perHour = invoicing::unitsPerHour(company().noMinutes);
    m_minutesSet = perHour.has_value();
    dUnitsPerHour = perHour.value_or(0.0);
    const bool employees = invoicing::companyHasEmployees(context.database, context.iCoyCode);
    resetItem();

    if (adding()) {
        startAdding();
        ComboBox1->setCurrentIndex(0);
        for (QLineEdit *e : {EmpCodeEdit, DescEdit, EdPlantCode, EdDesc})
            e->clear();
        EmpNameLabel->clear();
        PlantDescLabel->clear();
        // These boxes raise their handlers too when their text changes, but at zero hours, units
        // and charge no handler works anything out, so a new line starts without messages.
        for (ui::NumberEdit *e : {edEmpUnits, EdDiscount, EdChargeAmt, EdTax, EdUnits, EdPltDiscount, EdPltCharge,
                                  EdPltGSTAmt})
            e->setText(amount(0.0));
        // The labour tab can be opened for a new line only if the company has employees to charge.
        PageControl1->setTabEnabled(PageControl1->indexOf(LabourSheet), employees);
        openTab(Kind::General);
        MatCodeEdit->setFocus();
        return;
    }

    const Kind kind = kindEdited();
    // All three tabs are closed and then the one of the line's kind is opened again. With the
    // others out of reach, the tab shown at saving is the tab that was loaded, so an edited labour
    // line cannot be saved as a plant line.
    for (QWidget *sheet : {GeneralSheet, LabourSheet, PlantSheet})
        PageControl1->setTabEnabled(PageControl1->indexOf(sheet), false);
    PageControl1->setTabEnabled(PageControl1->indexOf(kind == Kind::General  ? GeneralSheet
                                                      : kind == Kind::Labour ? LabourSheet
                                                                             : PlantSheet),
                                true);
    openTab(kind);
    switch (kind) {
    case Kind::General:
        ContentGroup->setEnabled(!bBilled);
        showStoredLine();
        DetDescEdit->setFocus();
        break;
    case Kind::Labour:
        // A billed line still shows its values, but the whole group is locked. showStoredJobLine
        // can fill it all the same, as setText also works on disabled boxes.
        LabourGroup->setEnabled(!bBilled);
        showStoredJobLine(kind);
        EmpCodeEdit->setFocus();
        break;
    case Kind::Plant:
        PlantGroup->setEnabled(!bBilled);
        showStoredJobLine(kind);
        EdPlantCode->setFocus();
        break;
    }
}

// Chooses the tab for an existing line from sDetType. The codes tested here are "EMP" and "PLT",
// while saveJobLine puts "E" and "P" into the row; "E" in sDetType would open the general tab.
TLQJCInvoiceDetailsForm::Kind TLQJCInvoiceDetailsForm::kindEdited() const
{
    // Lines of other kinds (collected labour) have no tab of their own: they are edited as
    // general lines, which leaves their kind as it is.
    if (sDetType == QLatin1String("EMP"))
        return Kind::Labour;
    if (sDetType == QLatin1String("PLT"))
        return Kind::Plant;
    return Kind::General;
}

// Tells the kind from the page on top, which for a new line is the user's own choice. Whatever is
// not the labour or plant page counts as general.
TLQJCInvoiceDetailsForm::Kind TLQJCInvoiceDetailsForm::kindShown() const
{
    QWidget *page = PageControl1->currentWidget();
    return page == LabourSheet ? Kind::Labour : page == PlantSheet ? Kind::Plant : Kind::General;
}

void TLQJCInvoiceDetailsForm::openTab(Kind kind)
{
    PageControl1->setCurrentWidget(kind == Kind::General  ? GeneralSheet
                                   : kind == Kind::Labour ? LabourSheet
                                                          : PlantSheet);
}

// Fills the labour or plant boxes from the stored line. If the row is no longer there, the boxes
// stay as they are.
void TLQJCInvoiceDetailsForm::showStoredJobLine(Kind kind)
{
    const auto line = invoicing::RowLookup::first(
        context.database, QStringLiteral("INVDETAIL"),
        {QStringLiteral("STOCKNO"), QStringLiteral("LINEDESC"), QStringLiteral("LINEUNITS"),
         QStringLiteral("LINEDISC"), QStringLiteral("LINEAMT"), QStringLiteral("LINEGST"), QStringLiteral("UNITCHAR")},
        QStringLiteral("rowid = ?"), {context.lineRecNo});
    if (!line)
        return;
    const bool gst = bGSTEnabled;
    if (kind == Kind::Labour) {
        // The stored hourly rate stands until today's rate is worked out.
        dHourlyRate = line->num(QStringLiteral("UNITCHAR"));
        // The order of these calls matters. The code comes first and loads the employee; the hours
        // and the discount then make computeLabour write a charge at today's rate. The stored
        // charge is set after them and the stored tax after the charge, so both replace what the
        // handlers worked out. For example, if today's rate gives 120.00 and the line was stored
        // with 100.00, the box ends at 100.00.
        EmpCodeEdit->setText(line->str(QStringLiteral("STOCKNO")).trimmed());
        DescEdit->setText(line->str(QStringLiteral("LINEDESC")));
        ComboBox1->setCurrentIndex(0);
        edEmpUnits->setText(amount(line->num(QStringLiteral("LINEUNITS"))));
        EdDiscount->setText(amount(line->num(QStringLiteral("LINEDISC"))));
        EdChargeAmt->setText(amount(line->num(QStringLiteral("LINEAMT"))));
        EdTax->setText(gst ? amount(line->num(QStringLiteral("LINEGST"))) : QStringLiteral("0"));
        EdTax->setVisible(gst);
        if (QWidget *label = findChild<QWidget *>(QStringLiteral("EdTaxLabel")))
            label->setVisible(gst);
    } else {
        // Same order as for labour: code, units and discount first, as they can work out a new
        // charge, then the stored charge, and last the stored tax, which would otherwise be
        // overwritten by the one following the charge.
        EdPlantCode->setText(line->str(QStringLiteral("STOCKNO")).trimmed());
        EdDesc->setText(line->str(QStringLiteral("LINEDESC")));
        EdUnits->setText(amount(line->num(QStringLiteral("LINEUNITS"))));
        EdPltDiscount->setText(amount(line->num(QStringLiteral("LINEDISC"))));
        EdPltCharge->setText(amount(line->num(QStringLiteral("LINEAMT"))));
        EdPltGSTAmt->setText(amount(line->num(QStringLiteral("LINEGST"))));
    }
}

// Lets the user choose a plant item of this company. Both the OK result and bSelected are needed
// before the code is taken over; otherwise the box keeps its text.
void TLQJCInvoiceDetailsForm::pickPlant()
{
    TPlantListForm picker(this);
    picker.iCoyCode = context.iCoyCode;
    picker.SelectButton->setEnabled(true);
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
        EdPlantCode->setText(picker.CodeHolder);  // looks the plant up
}

// ---- labour

void TLQJCInvoiceDetailsForm::pickEmployee()
{
    TEmpListForm picker(this);
    picker.iCoyCode = context.iCoyCode;
    picker.SelectButton->setEnabled(true);
    if (ui::runModal(&picker) != ui::mrOk || !picker.bSelected)
        return;
    // Choosing the code that is already in the box raises no textChanged, so the employee loaded
    // before stays without a new lookup.
    EmpCodeEdit->setText(picker.CodeHolder);  // looks the employee up
    if (EmpCodeEdit->text().trimmed().isEmpty())
        return;
    // The hours are the next thing to enter, and with the old value selected the first key
    // replaces it.
    edEmpUnits->setFocus();
    edEmpUnits->selectAll();
}

// Looks up a non-empty code and keeps the outcome for later: m_employee and m_rates for
// computeLabour, m_employeeRefusal for saveJobLine. The old employee is dropped before the lookup,
// so after a failed one computeLabour does nothing and saving is refused with the same message.
void TLQJCInvoiceDetailsForm::employeeChanged(const QString &code)
{
    if (code.isEmpty())
        return;
    m_employee.reset();
    m_rates.clear();
    EmpNameLabel->clear();
    const std::optional<invoicing::Employee> found = invoicing::findEmployee(context.database, context.iCoyCode, code);
    if (!found) {
        m_employeeRefusal = QStringLiteral("Could not find the selected employee!");
        ui::showMessage(m_employeeRefusal, 1);
        return;
    }
    // Being inactive matters only for a new line. An existing line whose employee has since become
    // inactive can still be opened, worked out and saved.
    if (adding() && !found->active) {
        m_employeeRefusal = QStringLiteral("Employee  ") + found->fullName + QStringLiteral(" is inactive.");
        ui::showMessage(m_employeeRefusal, 1);
        return;
    }
    m_employeeRefusal.clear();
    m_employee = found;
    EmpNameLabel->setText(found->fullName);
    // The rates are read once for each employee found, so computeLabour can run at every change of
    // hours or discount without reading them again.
    m_rates = invoicing::employeeRates(context.database, found->empCoy);
}

// Works out the hourly rate and the labour charge from the employee's rates, the hours and the
// discount. Each early return leaves both the charge box and dHourlyRate as they were.
void TLQJCInvoiceDetailsForm::computeLabour()
{
    if (!m_employee)
        return;
    if (!m_minutesSet) {
        ui::showMessage(minutesNotSetText());
        return;
    }
    // The rate is the one in force today, whatever the date of the invoice. An employee without
    // rates ends the work silently, while one whose rates have not begun gets a message.
    const invoicing::RateInForce found = invoicing::rateInForce(m_rates, QDate::currentDate());
    if (found.state == invoicing::RateInForce::NoRates)
        return;
    if (found.state == invoicing::RateInForce::NotStarted) {
        ui::showMessage(QStringLiteral("Employee has not started work!"), 1);
        return;
    }
    // The index picks from three rates and three messages. A combo with nothing chosen gives -1,
    // which is taken as 0, normal time.
    const int kind = std::clamp(ComboBox1->currentIndex(), 0, 2);
    if (found.rate.cost[kind] == 0.0) {
        static const char *missing[] = {"Employee does not have a normal time rate entered!",
                                        "Employee does not have an overtime rate entered!",
                                        "Employee does not have a double time rate entered."};
        ui::showMessage(QString::fromLatin1(missing[kind]), 1);
        return;
    }
    // Rates are held per charge unit and hours are entered, hence the factor. With 10 units an
    // hour and a charge of 6.00 a unit the hourly rate is 60.00; 2.5 hours make 150.00, and a
    // discount of 10 % takes off 15.00, leaving 135.00. dHourlyRate itself stays at the rate
    // before discount.
    dHourlyRate = dUnitsPerHour * found.rate.charge[kind];
    double charge = edEmpUnits->value() * dHourlyRate;
    const double d = EdDiscount->value();
    if (d != 0.0)
        charge -= d * charge / 100.0;
    if (money::cents(charge) != 0)
        EdChargeAmt->setText(amount(charge));
}

// ---- plant

void TLQJCInvoiceDetailsForm::plantChanged(const QString &code)
{
    if (code.isEmpty())
        return;
    // Dropped before the lookup, so a code that is not found or is refused leaves no plant:
    // computePlant then does nothing, and saveJobLine repeats the text kept in m_plantRefusal.
    m_plant.reset();
    PlantDescLabel->clear();
    const std::optional<invoicing::Plant> found = invoicing::findPlant(context.database, context.iCoyCode, code);
    if (!found) {
        m_plantRefusal = QStringLiteral("Could not find the selected plant item!");
        ui::showMessage(m_plantRefusal, 1);
        return;
    }
    // As with employees, an inactive item is refused only on a new line.
    if (adding() && !found->active) {
        m_plantRefusal = QStringLiteral("Plant item:  ") + found->desc + QStringLiteral(" is inactive.");
        ui::showMessage(m_plantRefusal, 1);
        return;
    }
    m_plantRefusal.clear();
    m_plant = found;
    PlantDescLabel->setText(found->desc);
}

// Works out the plant charge. The item's rate is already per unit, so no factor is needed: 3 units
// at 50.00 make 150.00, and a discount of 20 % leaves 120.00. Writing the charge box then brings
// the tax up to date.
void TLQJCInvoiceDetailsForm::computePlant()
{
    if (!m_plant)
        return;
    double charge = EdUnits->value() * m_plant->chargeRate;
    const double d = EdPltDiscount->value();
    if (d != 0.0)
        charge -= d * charge / 100.0;
    if (money::cents(charge) != 0)
        EdPltCharge->setText(amount(charge));
}

// ---- both

bool TLQJCInvoiceDetailsForm::discountAllowed(ui::NumberEdit *discount)
{
    if (discount->value() <= 100.0)
        return true;
    ui::showMessage(discountTooHighText(), 1);
    // For labour this raises the discount handler again inside this call, and with hours entered
    // that inner run works out the charge without a discount. The false returned below then keeps
    // the outer run from doing it twice.
    discount->setText(amount(0.0));
    return false;
}

// Serves labour and plant alike with the tax rules of the StockLineEntry base. The charge it
// starts from already has the discount taken off. A zero-rated line or a zero charge works out no
// tax.
void TLQJCInvoiceDetailsForm::taxFollowsCharge(ui::NumberEdit *charge, ui::NumberEdit *tax)
{
    const invoicing::LineTax t = lineTax();
    if (t.zeroRated || charge->value() == 0.0)
        return;
    tax->setText(amount(t.invoiceGst(charge->value())));
}

// ---- saving

bool TLQJCInvoiceDetailsForm::SaveDetails()
{
    // The general tab is saved by the base class; the other two share saveJobLine.
    const Kind kind = kindShown();
    if (kind == Kind::General)
        return saveLine();
    return saveJobLine(kind);
}

// Checks the labour or plant entry and saves it as one invoice line. Each false comes after a
// message and keeps the editor open with the entry in place.
bool TLQJCInvoiceDetailsForm::saveJobLine(Kind kind)
{
    const bool labour = kind == Kind::Labour;
    ui::NumberEdit *charge = labour ? EdChargeAmt : EdPltCharge;
    // Compared in whole cents, so a tiny remainder of floating-point arithmetic does not pass for
    // a charge.
    if (money::cents(charge->value()) == 0) {
        ui::showMessage(labour ? QStringLiteral("There must be a charge amount. Please enter employee hours.")
                               : QStringLiteral("There must be a charge amount. Please enter plant charge units"),
                        1);
        return false;
    }
    // A code that found nothing, or an inactive one on a new line, is not saved.
    const QString &refusal = labour ? m_employeeRefusal : m_plantRefusal;
    // A billed line skips this test, because its code cannot be changed any more and may belong to
    // something no longer found. The refusal text is empty when no code was ever looked up, and
    // then the general message is shown.
    if (!bBilled && (labour ? !m_employee.has_value() : !m_plant.has_value())) {
        ui::showMessage(refusal.isEmpty() ? (labour ? QStringLiteral("Could not find the selected employee!")
                                                    : QStringLiteral("Could not find the selected plant item!"))
                                          : refusal,
                        1);
        return false;
    }
    invoicing::InvoiceLineRow row;
    row.adding = adding();
    row.lineRecNo = context.lineRecNo;
    row.billed = bBilled;
    row.detType = labour ? QStringLiteral("E") : QStringLiteral("P");
    row.desc = labour ? DescEdit->text() : EdDesc->text();
    row.stockNo = labour ? EmpCodeEdit->text().trimmed() : EdPlantCode->text().trimmed();
    row.units = labour ? edEmpUnits->value() : EdUnits->value();
    // m_plant can be empty here only for a billed line, since the test above has turned back the
    // others; the unit and the rate then fall back to an empty text and 0.
    row.unitOfMeasure = labour ? QStringLiteral("Hr") : (m_plant ? m_plant->type : QString());
    // The rate before discount. For labour, showStoredJobLine takes dHourlyRate from UNITCHAR when
    // a line is opened again.
    row.unitChar = labour ? dHourlyRate : (m_plant ? m_plant->chargeRate : 0.0);
    row.lineAmt = charge->value();
    row.writesNetAmt = false;
    row.discount = (labour ? EdDiscount : EdPltDiscount)->value();
    // With GST switched off the line carries no tax, whatever the tax box holds.
    row.lineGst = bGSTEnabled ? (labour ? EdTax : EdPltGSTAmt)->value() : 0.0;
    row.onJob = true;
    row.jobNo = context.orderNo;
    const invoicing::LineSave saved =
        invoicing::saveInvoiceLine(context.database, context.iCoyCode, context.invoiceKey, row);
    // The outcome brings its own text and says whether to beep, so the reason for a failed save
    // reaches the user unchanged.
    if (!saved.outcome) {
        ui::showMessage(saved.outcome.text(), saved.outcome.beeps);
        return false;
    }
    return true;
}
