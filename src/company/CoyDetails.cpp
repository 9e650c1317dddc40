/*
 * Builds the company window and carries a record between its fields and the company rules.
 * showCompany fills the fields from a record and typedCompany gathers them again, while m_mode
 * decides which fields and buttons can be used and whether moving the table changes what is shown.
 * Adding and editing happen in the fields alone: ControlTable stays on its row until Save hands
 * the typed details to saveCompany, after which the table is refreshed and the stored row shown.
 * Code that changes the mode goes through setMode, which keeps the controls in step with it.
 */
#include "CoyDetails.h"

#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Navigator.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>

namespace {

// In the same order as the captions Invoice, Payments and Hybrid of the combo box, since its index
// is the only link between them: index 1 is "P". Change both lists together.
const QStringList kGstTypes{QStringLiteral("I"), QStringLiteral("P"), QStringLiteral("H")};
// The length of this list also tells showCompany where the fixed entries of the combo box end.
const QStringList kOfferedPeriods{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("6")};

}  // namespace

TCoyDetailsForm::TCoyDetailsForm(QWidget *parent)
    : ui::Form(parent), ControlTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQCNTRL"))
{
    setWindowTitle(QStringLiteral("Company details"));
    resize(760, 460);

    auto *top = addRow();
    DBNavigator1 = addNavigator(top, QStringLiteral("DBNavigator1"));
    DBNavigator1->setTable(&ControlTable);
    CoyCodeLabel = addLabel(top, {}, QStringLiteral("CoyCodeLabel"));
    top->setStretch(1, 1);

    auto *columns = addRow();
    QGroupBox *details = addGroup(QStringLiteral("Company"), QStringLiteral("CompanyGroup"), columns);
    auto *f = addFields(boxOf(details));
    BusCodeEdit = addEdit(f, QStringLiteral("Company code :"), QStringLiteral("BusCodeEdit"));
    BusCodeEdit->setMaxLength(10);
    BusNameEdit = addEdit(f, QStringLiteral("Name :"), QStringLiteral("BusNameEdit"));
    BusNameEdit->setMaxLength(45);
    CoyDescEdit = addEdit(f, QStringLiteral("Description :"), QStringLiteral("CoyDescEdit"));
    CoyDescEdit->setMaxLength(100);
    Address1Edit = addEdit(f, QStringLiteral("Address :"), QStringLiteral("Address1Edit"));
    // The further address lines stand under the first, without captions of their own.
    Address2Edit = addEdit(f, QStringLiteral(" "), QStringLiteral("Address2Edit"));
    Address3Edit = addEdit(f, QStringLiteral(" "), QStringLiteral("Address3Edit"));
    for (QLineEdit *e : {Address1Edit, Address2Edit, Address3Edit})
        e->setMaxLength(25);
    PhoneEdit = addEdit(f, QStringLiteral("Phone :"), QStringLiteral("PhoneEdit"));
    FaxEdit = addEdit(f, QStringLiteral("Fax :"), QStringLiteral("FaxEdit"));
    PhoneEdit->setMaxLength(25);
    FaxEdit->setMaxLength(25);
    EmailEdit = addEdit(f, QStringLiteral("E-mail address :"), QStringLiteral("EmailEdit"));
    EmailEdit->setMaxLength(45);
    LastInvEdit = addNumberEdit(f, QStringLiteral("Last invoice number :"), QStringLiteral("LastInvEdit"));
    NoMinutesEdit = addNumberEdit(f, QStringLiteral("Minutes in a charged hour :"), QStringLiteral("NoMinutesEdit"));

    QGroupBox *gst = addGroup(QStringLiteral("GST and options"), QStringLiteral("GSTGroup"), columns);
    auto *g = addFields(boxOf(gst));
    GSTEnabledCheck = addCheck(g, QStringLiteral("Registered for GST"), QStringLiteral("GSTEnabledCheck"));
    GSTNumberEdit = addEdit(g, QStringLiteral("GST number :"), QStringLiteral("GSTNumberEdit"));
    GSTNumberEdit->setMaxLength(18);
    GSTPercentEdit = addNumberEdit(g, QStringLiteral("GST rate (%) :"), QStringLiteral("GSTPercentEdit"));
    GSTTypeCombo = addCombo(g, QStringLiteral("GST basis :"), QStringLiteral("GSTTypeCombo"),
                            {QStringLiteral("Invoice"), QStringLiteral("Payments"), QStringLiteral("Hybrid")});
    GSTPeriodCombo = addCombo(g, QStringLiteral("GST period (months) :"), QStringLiteral("GSTPeriodCombo"), kOfferedPeriods);
    GSTExclCheck = addCheck(g, QStringLiteral("Prices exclude GST"), QStringLiteral("GSTExclCheck"));
    UseTable1Check = addCheck(g, QStringLiteral("Add GST to entered prices"), QStringLiteral("UseTable1Check"));
    UseTable2Check = addCheck(g, QStringLiteral("Auto generate customer codes."), QStringLiteral("UseTable2Check"));
    SchedTabNoEdit = addNumberEdit(g, QStringLiteral("Last customer number :"), QStringLiteral("SchedTabNoEdit"));
    BudgetOnCheck = addCheck(g, QStringLiteral("Fixed price on job cards"), QStringLiteral("BudgetOnCheck"));
    RecAutoCheck = addCheck(g, QStringLiteral("Back up the whole system when closing"), QStringLiteral("RecAutoCheck"));

    body()->addStretch(1);
    auto *buttons = addRow();
    BitBtn1 = addButton(buttons, QStringLiteral("Add F2"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    BitBtn2 = addButton(buttons, QStringLiteral("Edit F3"), QStringLiteral("BitBtn2"), [this] { BitBtn2Click(); });
    BitBtn3 = addButton(buttons, QStringLiteral("Save F4"), QStringLiteral("BitBtn3"), [this] { BitBtn3Click(); });
    BitBtn4 = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("BitBtn4"), [this] { BitBtn4Click(); });
    buttons->addStretch();
    BitBtn5 = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("BitBtn5"), [this] { close(); });

    // setMode switches exactly these widgets on and off. An input left out of the list would stay
    // open to typing while browsing.
    m_fields = {BusCodeEdit,   BusNameEdit,     CoyDescEdit,   Address1Edit,   Address2Edit,  Address3Edit,
                PhoneEdit,     FaxEdit,         EmailEdit,     LastInvEdit,    NoMinutesEdit, GSTEnabledCheck,
                GSTNumberEdit, GSTPercentEdit,  GSTTypeCombo,  GSTPeriodCombo, GSTExclCheck,  UseTable1Check,
                UseTable2Check, SchedTabNoEdit, BudgetOnCheck, RecAutoCheck};
    highlightOnFocus({BusCodeEdit, BusNameEdit, CoyDescEdit, Address1Edit, Address2Edit, Address3Edit, PhoneEdit,
                      FaxEdit, EmailEdit, LastInvEdit, NoMinutesEdit, GSTNumberEdit, GSTPercentEdit, SchedTabNoEdit});
    // The mode is tested at the moment of closing, and the Exit button passes through the same
    // test because it calls close().
    refuseCloseWhile([this] { return m_mode != Mode::Browsing; }, QStringLiteral("Must save or cancel before exiting!"));
    // Moves of the cursor are followed only while browsing. The refresh and search during a save
    // also move it, and must not overwrite the fields before the save is finished.
    connect(&ControlTable, &db::Table::afterScroll, this, [this] {
        if (m_mode == Mode::Browsing && !ControlTable.isEmpty())
            showCompany(company::readCompany(ControlTable));
    });
    // The signal also comes when showCompany sets the box from a record, but only if its state
    // changes, so showCompany calls the update itself as well.
    connect(UseTable2Check, &QCheckBox::toggled, this, [this] { updateCustomerNumber(); });
    setMode(Mode::Browsing);
}

// The index is set before the search because findKey looks the number up in it. When iCoyCode
// matches no company, the first one is shown.
void TCoyDetailsForm::formShow()
{
    ControlTable.setIndexName(QStringLiteral("COYCODE"));
    if (!ControlTable.isOpen())
        ControlTable.open();
    if (!ControlTable.findKey(iCoyCode))
        ControlTable.first();
    if (!ControlTable.isEmpty())
        showCompany(company::readCompany(ControlTable));
    setMode(Mode::Browsing);
    // Has to come last: the edit needs an open table with its row already shown, and an earlier
    // call would be undone by the switch to browsing above. From here on the window cannot be
    // closed until the user saves or cancels.
    if (bSetUp) {
        DBNavigator1->hide();
        BitBtn1->hide();
        BitBtn2Click();
    }
}

void TCoyDetailsForm::setMode(Mode mode)
{
    m_mode = mode;
    const bool browsing = mode == Mode::Browsing;
    for (QWidget *w : m_fields)
        w->setEnabled(!browsing);
    DBNavigator1->setEnabled(browsing);
    ui::RecordButtons{BitBtn1, BitBtn2, BitBtn3, BitBtn4, nullptr}.enable(mode, !ControlTable.isEmpty());
    // The loop above has just enabled the customer number along with the other fields, so this
    // must follow it to disable the number again when automatic codes are off.
    updateCustomerNumber();
}

void TCoyDetailsForm::showCompany(const company::CompanyDetails &d)
{
    CoyCodeLabel->setText(d.coyCode > 0 ? QStringLiteral("Company number : ") + QString::number(d.coyCode)
                                        : QStringLiteral("New company"));
    BusCodeEdit->setText(d.busCode);
    BusNameEdit->setText(d.busName);
    CoyDescEdit->setText(d.coyDesc);
    Address1Edit->setText(d.address1);
    Address2Edit->setText(d.address2);
    Address3Edit->setText(d.address3);
    PhoneEdit->setText(d.phoneNo);
    FaxEdit->setText(d.faxNo);
    EmailEdit->setText(d.sigName);
    LastInvEdit->setValue(d.lastInv, QStringLiteral("0"));
    NoMinutesEdit->setValue(d.noMinutes, QStringLiteral("0"));
    GSTEnabledCheck->setChecked(d.gstEnabled);
    GSTNumberEdit->setText(d.gstNumber);
    GSTPercentEdit->setValue(d.gstPercent, QStringLiteral("0.00"));
    // A code outside the list is not found (-1) and shows as Invoice, and a later save then stores
    // "I". Case and spaces do not matter: " h" finds index 2, Hybrid.
    GSTTypeCombo->setCurrentIndex(std::max(0, int(kGstTypes.indexOf(d.gstType.trimmed().toUpper()))));
    // A period the list does not offer (any of 1 to 12 is valid) is shown as it is.
    const QString period = QString::number(d.gstPeriod);
    // Entries beyond the fixed ones were added for a company shown earlier. After a period of 4
    // the list reads 1, 2, 6, 4; the next company, with a period of 2, first drops the 4 and then
    // selects index 1.
    while (GSTPeriodCombo->count() > kOfferedPeriods.size())
        GSTPeriodCombo->removeItem(GSTPeriodCombo->count() - 1);
    if (GSTPeriodCombo->findText(period) < 0)
        GSTPeriodCombo->addItem(period);
    GSTPeriodCombo->setCurrentIndex(GSTPeriodCombo->findText(period));
    GSTExclCheck->setChecked(d.gstExcl);
    UseTable1Check->setChecked(d.useTable1);
    UseTable2Check->setChecked(d.useTable2);
    SchedTabNoEdit->setValue(d.schedTabNo, QStringLiteral("0"));
    BudgetOnCheck->setChecked(d.budgetOn);
    RecAutoCheck->setChecked(d.recAuto);
    // Needed although the check box has a handler: when the box was off before and stays off, no
    // signal comes, and a number left in the record would remain on show.
    updateCustomerNumber();
}

// Reads the fields as they stand and checks nothing; the rules are applied by saveCompany.
company::CompanyDetails TCoyDetailsForm::typedCompany() const
{
    company::CompanyDetails d;
    // While adding, the cursor still stands on the company shown before, and taking its number
    // would overwrite that company. The 0 makes saveCompany insert a new row.
    d.coyCode = m_mode == Mode::Adding ? 0 : int(ControlTable.integer(QStringLiteral("COYCODE")));
    d.busCode = BusCodeEdit->text();
    d.busName = BusNameEdit->text();
    d.coyDesc = CoyDescEdit->text();
    d.address1 = Address1Edit->text();
    d.address2 = Address2Edit->text();
    d.address3 = Address3Edit->text();
    d.phoneNo = PhoneEdit->text();
    d.faxNo = FaxEdit->text();
    d.sigName = EmailEdit->text();
    // Invoice numbers are whole but held as a double, so a typed fraction is rounded: 1041.6
    // becomes 1042.
    d.lastInv = std::round(LastInvEdit->value());
    d.noMinutes = int(std::lround(NoMinutesEdit->value()));
    d.gstEnabled = GSTEnabledCheck->isChecked();
    d.gstNumber = GSTNumberEdit->text();
    d.gstPercent = GSTPercentEdit->value();
    // With nothing selected the index is -1, and the invoice basis is taken.
    d.gstType = kGstTypes.value(GSTTypeCombo->currentIndex(), QStringLiteral("I"));
    d.gstPeriod = GSTPeriodCombo->currentText().toInt();
    d.gstExcl = GSTExclCheck->isChecked();
    d.useTable1 = UseTable1Check->isChecked();
    d.useTable2 = UseTable2Check->isChecked();
    d.schedTabNo = d.useTable2 ? std::round(SchedTabNoEdit->value()) : 0.0;
    d.budgetOn = BudgetOnCheck->isChecked();
    d.recAuto = RecAutoCheck->isChecked();
    return d;
}

// Unticking the box sets the number to 0 at once, and ticking it again does not bring the old
// number back; Cancel does, by showing the stored row again.
void TCoyDetailsForm::updateCustomerNumber()
{
    SchedTabNoEdit->setEnabled(m_mode != Mode::Browsing && UseTable2Check->isChecked());
    if (!UseTable2Check->isChecked())
        SchedTabNoEdit->setValue(0, QStringLiteral("0"));
}

// No row is created yet, so cancelling leaves nothing to remove. The fields start from the
// defaults of CompanyDetails, such as a rate of 15.00, a period of 2 months and 60 minutes, which
// already pass the save rules.
void TCoyDetailsForm::BitBtn1Click()
{
    setMode(Mode::Adding);
    showCompany(company::CompanyDetails{});
    BusCodeEdit->setFocus();
}

void TCoyDetailsForm::BitBtn2Click()
{
    // There is no row to edit in an empty table. The set-up call from formShow relies on this test
    // as well.
    if (ControlTable.isEmpty())
        return;
    setMode(Mode::Editing);
    BusNameEdit->setFocus();
}

void TCoyDetailsForm::BitBtn3Click()
{
    company::CompanyDetails d = typedCompany();
    QString message;
    // On a refusal the mode and the typed text stay as they are, so the user can correct the entry
    // and save again.
    if (!company::saveCompany(ControlTable.database(), d, &message)) {
        ui::error(message, 1);
        return;
    }
    // saveCompany writes through a cursor of its own, so this table must be read again before the
    // row can be found. For a new company d now holds the number it was given.
    ControlTable.refresh();
    ControlTable.findKey(d.coyCode);
    setMode(Mode::Browsing);
    // Shown explicitly because the moves above took place outside browsing mode, when the scroll
    // handler ignores them. Reading the row back also shows the values as stored, for example with
    // spaces trimmed.
    showCompany(company::readCompany(ControlTable));
}

// The changes exist only in the fields, so showing the cursor's row again discards them. After an
// Add that is the company shown before it.
void TCoyDetailsForm::BitBtn4Click()
{
    setMode(Mode::Browsing);
    if (!ControlTable.isEmpty())
        showCompany(company::readCompany(ControlTable));
}
