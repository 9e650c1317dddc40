/*
 * Collects the report's filters and, on Preview or Print, copies them into a fresh
 * TWarrantyReportForm, reads its rows and renders it. The code edit and the current row of
 * ClientsList follow each other: moving the list writes the code, and a changed code moves the
 * list and updates the name label. The opener must set iCoyCode before the form is first
 * activated, because the customer list is read then. Previews are recognised by the report's
 * title, which both the start of a report and the closing of the dialog check.
 */
#include "LQWarRptD.h"

#include "ClientList.h"
#include "CustomerLists.h"
#include "LQWarRpt.h"

#include "data/CompanyName.h"
#include "platform/report/ReportOutput.h"

#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Navigator.h"

namespace {

// Reading the list and searching it for a code both use this one order, so change it here for
// both.
const customers::ListOrder kCodeOrder = customers::registerOrder(customers::RegisterColumn::Code, true);

// Indexed by the radio group's item, so the order must match "All", "Open only", "Closed only"
// below. The words are the ones the report compares with.
const QStringList kStatuses{QStringLiteral("ALL"), QStringLiteral("OPEN"), QStringLiteral("CLOSED")};

}  // namespace

TWarrantyDiagForm::TWarrantyDiagForm(QWidget *parent)
    : ui::Form(parent), ClientsList(db::Database::forAlias(QStringLiteral("KDW")))
{
    setHelpContext(1600);

    auto *dates = addRow();
    FromDatePicker = addDateEdit(dates, QStringLiteral("Expires between "), QStringLiteral("FromDatePicker"));
    ToDatePicker = addDateEdit(dates, QStringLiteral("and :"), QStringLiteral("ToDatePicker"));
    for (ui::DateEdit *picker : {FromDatePicker, ToDatePicker})
        picker->setMask(ui::longDateMask());
    dates->addStretch();

    CustomerBox = addCheck(body(), QStringLiteral("For selected customer"), QStringLiteral("CustomerBox"));
    CustomerGroup = addGroup(QStringLiteral("  Active customer    "), QStringLiteral("CustomerGroup"));
    auto *code = addRow(boxOf(CustomerGroup));
    CliCodeEdit = addEdit(code, QStringLiteral("Code :"), QStringLiteral("CliCodeEdit"));
    CliCodeEdit->setMaxLength(10);
    ClientListBtn = addButton(code, QStringLiteral("..."), QStringLiteral("ClientListBtn"), [this] { ClientListBtnClick(); });
    ClientListBtn->setToolTip(QStringLiteral("List/select customers"));
    NameLabel = addLabel(code, {}, QStringLiteral("NameLabel"));
    code->addStretch();
    auto *walk = addRow(boxOf(CustomerGroup));
    DBNavigator1 = addNavigator(walk, QStringLiteral("DBNavigator1"));
    walk->addStretch();
    // The navigator moves ClientsList itself, so the handler below finds the new row already
    // current. Setting the edit then fires textChanged, and CliCodeChange() fills in the name.
    DBNavigator1->setPagedQuery(&ClientsList);
    connect(DBNavigator1, &ui::Navigator::clicked, this,
            [this] { CliCodeEdit->setText(ClientsList.str(QStringLiteral("CLICODE"))); });
    CustomerGroup->hide();
    highlightOnFocus({FromDatePicker, ToDatePicker, CliCodeEdit});

    StatusRadio = addRadioGroup(body(), QStringLiteral("  Status  "), QStringLiteral("StatusRadio"),
                                {QStringLiteral("All"), QStringLiteral("Open only"), QStringLiteral("Closed only")});
    StatusRadio->setColumns(3);

    auto *buttons = addRow();
    PreviewBtn = addButton(buttons, QStringLiteral("Preview"), QStringLiteral("PreviewBtn"), [this] { PreviewBtnClick(); });
    PrintBtn = addButton(buttons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { PrintBtnClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    connect(CustomerBox, &QCheckBox::toggled, this, [this] { showCustomerGroup(); });
    connect(CliCodeEdit, &QLineEdit::textChanged, this, [this] { CliCodeChange(); });
}

TWarrantyDiagForm::~TWarrantyDiagForm() = default;

QString TWarrantyDiagForm::alreadyRunningText() { return QStringLiteral("The report is already running.  Reselect it."); }
QString TWarrantyDiagForm::stillRunningText() { return QStringLiteral("The actions report is still running.  Close it."); }
QString TWarrantyDiagForm::notFoundText() { return QStringLiteral("Could not find this client code."); }

// Defaults are set on the first activation only, so dates, status and check box survive a return
// from another window.
void TWarrantyDiagForm::formActivate(bool first)
{
    if (first) {
        customers::readRegisterList(ClientsList, iCoyCode, kCodeOrder);
        // A caption set by the opener is kept; an unknown company leaves the name part blank.
        if (windowTitle().isEmpty())
            setWindowTitle(QStringLiteral("Registration reports for :  ")
                           + data::companyName(ClientsList.database(), iCoyCode).value_or(QString()));
        CustomerBox->setChecked(false);
        StatusRadio->setItemIndex(0);
        const QDate today = QDate::currentDate();
        // Opened on 20 March, the range runs from 5 March to 4 April.
        FromDatePicker->setDate(today.addDays(-15));
        ToDatePicker->setDate(today.addDays(15));
    }
    // Called directly because unchecking a box that is already unchecked emits no toggled signal.
    showCustomerGroup();
}

void TWarrantyDiagForm::showCustomerGroup()
{
    const bool selected = CustomerBox->isChecked();
    CustomerGroup->setVisible(selected);
    // The list's current row replaces whatever the edit holds. Unticking leaves the text in place,
    // and the report ignores it while the box is off.
    if (selected)
        CliCodeEdit->setText(ClientsList.str(QStringLiteral("CLICODE")));
}

void TWarrantyDiagForm::CliCodeChange()
{
    const QString code = CliCodeEdit->text().trimmed();
    // An empty code starts no search, so the list stays on its row.
    if (code.isEmpty())
        return;
    // The move alone is not enough: if "SMI" lands on "SMITH", the second test still reports the
    // code as not found.
    if (!customers::moveToCustomer(ClientsList, iCoyCode, kCodeOrder, code)
        || ClientsList.str(QStringLiteral("CLICODE")) != code) {
        NameLabel->setText(notFoundText());
        return;
    }
    const QString name = ClientsList.str(QStringLiteral("FULLNAME"));
    // A customer whose CANBILL is not 1 is only marked as closed in the label; the code stays
    // usable for the report.
    NameLabel->setText(ClientsList.integer(QStringLiteral("CANBILL")) != 1
                           ? name + QStringLiteral(" ") + QStringLiteral("is closed.")
                           : name);
}

void TWarrantyDiagForm::ClientListBtnClick()
{
    TClientListForm picker(this);
    picker.iCoyCode = iCoyCode;
    picker.SelectButton->show();
    ui::runModal(&picker);
    // Leaving the picker without a selection keeps the present code. A new one goes through
    // CliCodeChange() like typed text.
    if (picker.bSelected)
        CliCodeEdit->setText(picker.CodeHolder);
}

bool TWarrantyDiagForm::formCanClose()
{
    if (report::previewIsOpen(TWarrantyReportForm::title())) {
        ui::showMessage(stillRunningText(), 2);
        return false;
    }
    return true;
}

// Shared by Preview and Print, so an open preview refuses printing too. Null means the user has
// already seen a message, and the callers just stop.
std::unique_ptr<TWarrantyReportForm> TWarrantyDiagForm::chosenReport()
{
    if (report::previewIsOpen(TWarrantyReportForm::title())) {
        ui::showMessage(alreadyRunningText(), 2);
        return nullptr;
    }
    auto rpt = std::make_unique<TWarrantyReportForm>();
    rpt->iCoyCode = iCoyCode;
    rpt->sConCode = QStringLiteral("WAR");
    // An index outside the list, such as -1 for no selection, falls back to "ALL".
    rpt->sStatus = kStatuses.value(StatusRadio->itemIndex(), kStatuses.first());
    rpt->bSelectedCustomer = CustomerBox->isChecked();
    rpt->sCliCode = CliCodeEdit->text().trimmed();
    rpt->dFrom = FromDatePicker->date();
    rpt->dTo = ToDatePicker->date();
    // Must stay equal to title(), since previewIsOpen() is asked for that text.
    rpt->caption = TWarrantyReportForm::title();
    QString error;
    if (!rpt->readRows(ClientsList.database(), &error)) {
        ui::error(error, 1);
        return nullptr;
    }
    return rpt;
}

void TWarrantyDiagForm::PreviewBtnClick()
{
    // The preview receives the rendered result; the form and its rows are freed when this handler
    // ends.
    if (const auto rpt = chosenReport())
        report::openPreview(rpt->report()->render(), this);
}

void TWarrantyDiagForm::PrintBtnClick()
{
    // The same report goes to the printer without opening a preview, so it does not block closing
    // the dialog afterwards.
    if (const auto rpt = chosenReport())
        report::printStraight(rpt->report()->render(), this);
}
