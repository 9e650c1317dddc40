/*
 * Turns a choice of company or single customer and a date range into a write-off report. Both
 * output buttons go through chosenReport, which either refuses with a message or hands back a
 * report whose rows are read, and the button's handler then renders it. The code field is where
 * the chosen customer is kept: the navigator and the picker write into it, and its change signal
 * refreshes the name beside it. iCoyCode must be set before the first activation, because the
 * customer list is opened there with it.
 */
#include "WriteOffDia.h"

#include "AllWriteOffs.h"
#include "ReceiptPosting.h"
#include "WriteOffPosting.h"

#include "customers/ClientList.h"
#include "data/CompanyKeys.h"
#include "data/CompanyName.h"
#include "data/CustomerKeys.h"
#include "platform/db/Query.h"
#include "platform/report/Preview.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Navigator.h"

// Builds and connects the controls but reads no customers: the company is not known until the
// opener sets iCoyCode, so the navigator gets CustomersList unopened and formActivate opens it.
TWriteOffDiaForm::TWriteOffDiaForm(QWidget *parent)
    : ui::Form(parent), CustomersList(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Client write offs for  "));
    setHelpContext(900);
    move(0, 0);
    resize(460, 250);

    auto *dates = addRow();
    FromDatePicker = addDateEdit(dates, QStringLiteral("Between :"), QStringLiteral("FromDatePicker"));
    FromDatePicker->setMask(ui::longDateMask());
    ToDatePicker = addDateEdit(dates, QStringLiteral("and :"), QStringLiteral("ToDatePicker"));
    ToDatePicker->setMask(ui::longDateMask());
    dates->addStretch();

    SelectedCheck = addCheck(body(), QStringLiteral("Selected customer"), QStringLiteral("SelectedCheck"));
    CustomerPanel = add(body(), {}, QStringLiteral("CustomerPanel"), new QWidget);
    auto *panel = new QVBoxLayout(CustomerPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    auto *customer = addRow(panel);
    CustCodeEdit = addEdit(customer, QStringLiteral("Customer code :"), QStringLiteral("CustCodeEdit"));
    CustCodeEdit->setMaxLength(10);
    CustBtn = addButton(customer, QStringLiteral("..."), QStringLiteral("CustBtn"), [this] { CustBtnClick(); });
    CustBtn->setToolTip(QStringLiteral("Select a customer"));
    CustNameLabel = addLabel(customer, {}, QStringLiteral("CustNameLabel"));
    customer->addStretch();
    DBNavigator1 = addNavigator(panel, QStringLiteral("DBNavigator1"));
    DBNavigator1->setPagedQuery(&CustomersList);

    body()->addStretch();
    auto *buttons = addRow();
    PrintBtn = addButton(buttons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { PrintClick(); });
    PreviewBtn = addButton(buttons, QStringLiteral("Preview"), QStringLiteral("PreviewBtn"), [this] { PreviewClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    highlightOnFocus({CustCodeEdit});
    connect(SelectedCheck, &QCheckBox::toggled, this, [this](bool on) { selectedToggled(on); });
    connect(CustCodeEdit, &QLineEdit::textChanged, this, [this] { lookUpCustomer(); });
    connect(DBNavigator1, &ui::Navigator::clicked, this, [this] { showNavigatorCustomer(); });
    // Hidden by hand, because the box starts unticked and toggled is sent on a change, so
    // selectedToggled has not run yet.
    CustomerPanel->setVisible(false);
}

TWriteOffDiaForm::~TWriteOffDiaForm() = default;

// Later activations keep the user's choices.
void TWriteOffDiaForm::formActivate(bool first)
{
    if (!first)
        return;
    if (const auto name = data::companyName(CustomersList.database(), iCoyCode))
        setWindowTitle(QStringLiteral("Client write offs for  ") + *name);
    // ROWID breaks ties between equal codes, so the order of the rows is fixed. The binding has to
    // be in place before open runs the statement.
    CustomersList.setSql(QStringLiteral("C.ROWID AS RECNO, C.CLICODE, C.FULLNAME, C.CLIENTCOY"),
                         QStringLiteral("CLIENTS C WHERE C.COYCODE = :sCoyCode"), QStringLiteral("C.CLICODE, C.ROWID"));
    CustomersList.clearBindings();
    CustomersList.bind(QStringLiteral("sCoyCode"), data::companyText(iCoyCode));
    CustomersList.open();
    ToDatePicker->setDate(QDate::currentDate());
    // With both ends counted this makes 365 days: from 31 December 2023, 364 days back is 1
    // January 2023.
    FromDatePicker->setDate(QDate::currentDate().addDays(-364));
    SelectedCheck->setChecked(false);
    CustomerPanel->setVisible(false);
}

bool TWriteOffDiaForm::formCanClose()
{
    // The preview is looked up by the caption PreviewClick opens it with, so the two must stay the
    // same.
    if (report::previewIsOpen(previewCaption())) {
        ui::showMessage(QStringLiteral("The preview is still active.  Close it."), 2);
        return false;
    }
    return true;
}

void TWriteOffDiaForm::selectedToggled(bool on)
{
    CustomerPanel->setVisible(on);
    if (on)
        showNavigatorCustomer();
}

void TWriteOffDiaForm::showNavigatorCustomer()
{
    if (CustomersList.isEmpty())
        return;
    // A change of text runs lookUpCustomer, which sets the name by code. The next line then puts
    // in the name from the list's own row, which also covers a code already in the field, where no
    // signal is sent.
    CustCodeEdit->setText(CustomersList.str(QStringLiteral("CLICODE")));
    CustNameLabel->setText(CustomersList.str(QStringLiteral("FULLNAME")));
}

void TWriteOffDiaForm::lookUpCustomer()
{
    const QString code = CustCodeEdit->text().trimmed();
    if (code.isEmpty())
        return;
    // Runs at each change of the text, so a half-typed code can show the not-found text until it
    // is complete.
    const auto customer = debtors::findReceiptCustomer(CustomersList.database(), iCoyCode, code);
    CustNameLabel->setText(customer ? customer->fullName : debtors::clientNotFoundText());
}

bool TWriteOffDiaForm::anyWriteOffs() const
{
    // One bind serves both statements because each calls its placeholder sKey: the customer's key
    // goes against CLIENTCOY, the company's text against COYCODE. One row is enough for the
    // answer, and the two dates take no part in it.
    const bool selected = SelectedCheck->isChecked();
    db::Query q(CustomersList.database(),
                selected ? QStringLiteral("SELECT 1 FROM WRITEOFF WHERE CLIENTCOY = :sKey LIMIT 1")
                         : QStringLiteral("SELECT 1 FROM WRITEOFF WHERE COYCODE = :sKey LIMIT 1"));
    q.bind(QStringLiteral("sKey"), selected ? data::customerKey(CustCodeEdit->text(), iCoyCode) : data::companyText(iCoyCode));
    return q.open() && !q.isEmpty();
}

std::unique_ptr<TAllWriteOffsReport> TWriteOffDiaForm::chosenReport()
{
    if (report::previewIsOpen(previewCaption())) {
        ui::showMessage(QStringLiteral("The preview is already active.  Reselect it."), 2);
        return nullptr;
    }
    if (!anyWriteOffs()) {
        ui::showMessage(QStringLiteral("No write offs entered."));
        return nullptr;
    }
    auto rpt = std::make_unique<TAllWriteOffsReport>(CustomersList.database());
    // The choices are set before readRows, which fetches the rows for them. sCliCode stays empty
    // when the report is for every customer.
    rpt->iCoyCode = iCoyCode;
    rpt->bSelectedClient = SelectedCheck->isChecked();
    rpt->sCliCode = rpt->bSelectedClient ? CustCodeEdit->text() : QString();
    rpt->StartDate = FromDatePicker->date();
    rpt->EndDate = ToDatePicker->date();
    QString error;
    if (!rpt->readRows(&error)) {
        ui::error(error, 1);
        return nullptr;
    }
    return rpt;
}

void TWriteOffDiaForm::PrintClick()
{
    // A null pointer means chosenReport has already told the user why. Otherwise the report lives
    // to the end of the if statement, past its rendering and printing.
    if (const auto rpt = chosenReport())
        report::printStraight(rpt->report(TAllWriteOffsReport::title())->render(), this);
}

void TWriteOffDiaForm::PreviewClick()
{
    if (const auto rpt = chosenReport())
        report::openPreview(rpt->report(previewCaption())->render(), this);
}

void TWriteOffDiaForm::CustBtnClick()
{
    TClientListForm picker(this);
    picker.iCoyCode = iCoyCode;
    // Leaving the picker without a choice keeps the code as it was; a choice reaches
    // lookUpCustomer through the field's change signal.
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
        CustCodeEdit->setText(picker.CodeHolder);
}
