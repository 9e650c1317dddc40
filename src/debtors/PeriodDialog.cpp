/*
 * Builds and drives a dialog that collects a period and an optional customer, then prints or
 * previews the report a subclass makes from them. The constructor creates the controls and wires
 * their signals; the first activation opens the customer query and sets the starting choices.
 * Typing, the navigator and the picker all write into the code field, and its text change runs the
 * one lookup that sets the customer's name and bValidClient. Both output buttons first check that
 * no preview under the dialog's caption is open, then build a fresh report.
 */
#include "PeriodDialog.h"

#include "customers/ClientList.h"
#include "data/CompanyKeys.h"
#include "data/CompanyName.h"
#include "platform/report/Preview.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Navigator.h"

#include <QFormLayout>

namespace debtors {

PeriodDialog::PeriodDialog(QWidget *parent, const Captions &captions)
    : ui::Form(parent), CustomersList(db::Database::forAlias(QStringLiteral("KDW"))), m_captions(captions),
      m_previewCaption(captions.preview)
{
    setHelpContext(820);
    resize(560, 280);

    FromCheck = addCheck(body(), captions.fromCheck, QStringLiteral("FromCheck"));
    auto *dates = addRow();
    FromLabel = addLabel(dates, {}, QStringLiteral("FromLabel"));
    FromDate = addDateEdit(dates, {}, QStringLiteral("FromDate"));
    FromDate->setMask(ui::longDateMask());
    FromLabel->setBuddy(FromDate);  // its "&T" moves to the date
    ToLabel = addLabel(dates, QStringLiteral("Transactions up to :"), QStringLiteral("ToLabel"));
    ToDate = addDateEdit(dates, {}, QStringLiteral("ToDate"));
    ToDate->setMask(ui::longDateMask());
    dates->addStretch();

    CustomerCheck = addCheck(body(), captions.customerCheck, QStringLiteral("CustomerCheck"));
    auto *customer = addRow();
    CodeLabel = addLabel(customer, QStringLiteral("Customer code"), QStringLiteral("CodeLabel"));
    CliCodeEdit = addEdit(customer, {}, QStringLiteral("CliCodeEdit"));
    CliCodeEdit->setMaxLength(11);
    CliBtn = addButton(customer, QStringLiteral("..."), QStringLiteral("CliBtn"), [this] { CliBtnClick(); });
    CliBtn->setToolTip(QStringLiteral("Select a customer"));
    DBNavigator1 = addNavigator(customer, QStringLiteral("DBNavigator1"));
    // The query has no SQL yet; it is set and opened in formActivate, once the opener has given
    // iCoyCode.
    DBNavigator1->setPagedQuery(&CustomersList);
    CliNameLabel = addLabel(customer, {}, QStringLiteral("CliNameLabel"));
    CliNameLabel->setMinimumWidth(200);
    customer->addStretch();

    body()->addStretch();
    auto *buttons = addRow();
    PrintBtn = addButton(buttons, captions.printButton, QStringLiteral("PrintBtn"), [this] { PrintClick(); });
    PreviewBtn = addButton(buttons, captions.previewButton, QStringLiteral("PreviewBtn"), [this] { PreviewClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("E&xit"), QStringLiteral("ExitBtn"), [this] { close(); });
    // The test runs at each attempt to close, so a preview opened later counts too.
    refuseCloseWhile([this] { return report::previewIsOpen(m_previewCaption); },
                     QStringLiteral("The preview is still active.  Close it."), ui::MsgKind::Warning);

    highlightOnFocus({CliCodeEdit});
    connect(FromCheck, &QCheckBox::toggled, this, [this](bool on) { showFrom(on); });
    connect(CustomerCheck, &QCheckBox::toggled, this, [this](bool on) {
        showCustomerControls(on);
        if (on)
            showNavigatorCustomer();
        else
            bValidClient = false;
    });
    // The lookup hangs on textChanged rather than on an edit by hand, so a code set by the picker
    // or the navigator is checked as well.
    connect(CliCodeEdit, &QLineEdit::textChanged, this, [this] { lookUpCustomer(); });
    connect(DBNavigator1, &ui::Navigator::clicked, this, [this] { showNavigatorCustomer(); });
}

void PeriodDialog::formActivate(bool first)
{
    if (!first)
        return;
    // Without a company name the window title stays as it was.
    if (const auto name = data::companyName(CustomersList.database(), iCoyCode))
        setWindowTitle(captionFor(*name));
    // CLICODE alone may tie, so ROWID completes the order and paging stays stable.
    CustomersList.setSql(QStringLiteral("C.ROWID AS RECNO, C.CLICODE, C.FULLNAME"),
                         QStringLiteral("CLIENTS C WHERE C.COYCODE = :sCoyCode"), QStringLiteral("C.CLICODE, C.ROWID"));
    CustomersList.clearBindings();
    CustomersList.bind(QStringLiteral("sCoyCode"), data::companyText(iCoyCode));
    CustomersList.open();
    ToDate->setDate(QDate::currentDate());
    // A fixed count of days, not a calendar year: on 30 June 2024 it gives 1 July 2023, because 29
    // February lies between.
    FromDate->setDate(QDate::currentDate().addDays(-365));
    // Qt emits toggled only when the state changes, so unticking an unticked box runs no handler;
    // showFrom and showCustomerControls are therefore called directly below.
    FromCheck->setChecked(false);
    CustomerCheck->setChecked(false);
    showFrom(false);
    CliCodeEdit->clear();
    // Must follow the clearing of the code: if that changed the text, the lookup has just written
    // its "Cannot find" message here.
    CliNameLabel->clear();
    bValidClient = false;
    showCustomerControls(false);
}

// Ticking the box puts the date back to 365 days before today, so a date typed before it was
// unticked is not kept.
void PeriodDialog::showFrom(bool on)
{
    FromDate->setVisible(on);
    FromDate->setEnabled(on);
    FromLabel->setVisible(on);
    if (on) {
        FromDate->setDate(QDate::currentDate().addDays(-365));
        FromLabel->setText(m_captions.fromLabel);
    }
    ToLabel->setText(on ? QStringLiteral(" and :") : QStringLiteral("Transactions up to :"));
}

void PeriodDialog::showCustomerControls(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{CodeLabel, CliCodeEdit, CliBtn, DBNavigator1, CliNameLabel})
        w->setVisible(on);
    CliCodeEdit->setEnabled(on);
}

// Copies the code of the navigator's current row into the field; a closed or empty list leaves the
// field as it is.
void PeriodDialog::showNavigatorCustomer()
{
    if (CustomersList.isOpen() && !CustomersList.isEmpty())
        CliCodeEdit->setText(CustomersList.str(QStringLiteral("CLICODE")).trimmed());
}

// Runs on every change of the text and matches the whole code, so while "AB1" is typed, "A" and
// "AB" are looked up too and show the message unless they are codes themselves. A blank code
// counts as not found without a query.
void PeriodDialog::lookUpCustomer()
{
    const QString code = CliCodeEdit->text().trimmed();
    const qint64 found = code.isEmpty() ? 0
                                        : CustomersList.countWhere(QStringLiteral("C.CLICODE = :sCode"),
                                                                   {{QStringLiteral("sCode"), code}});
    bValidClient = found > 0;
    if (!bValidClient) {
        CliNameLabel->setText(QStringLiteral("Cannot find this client."));
        return;
    }
    QString name;
    CustomersList.database().forEachRow(QStringLiteral("SELECT FULLNAME FROM CLIENTS WHERE COYCODE = ? AND CLICODE = ? LIMIT 1"),
                                        {data::companyText(iCoyCode), code}, [&](const QVariantList &r) {
                                            name = r[0].toString().trimmed();
                                            return false;
                                        });
    CliNameLabel->setText(name);
}

BalancePeriod PeriodDialog::period() const
{
    BalancePeriod p;
    p.coyCode = iCoyCode;
    // Unticked, p.from keeps the default of BalancePeriod; the hidden date is not used.
    if (FromCheck->isChecked())
        p.from = FromDate->date();
    p.to = ToDate->date();
    return p;
}

bool PeriodDialog::previewBusy()
{
    if (!report::previewIsOpen(m_previewCaption))
        return false;
    ui::warning(QStringLiteral("The preview is already active.  Reselect it."), 2);
    return true;
}

// Printing is held back by an open preview just as previewing is.
void PeriodDialog::PrintClick()
{
    if (previewBusy())
        return;
    const auto rpt = makeReport();
    report::printStraight(rpt->render(), this);
}

void PeriodDialog::PreviewClick()
{
    if (previewBusy())
        return;
    const auto rpt = makeReport();
    report::openPreview(rpt->render(), this);
}

void PeriodDialog::CliBtnClick()
{
    TClientListForm picker(this);
    picker.iCoyCode = iCoyCode;
    // The code is taken only if the picker was confirmed and a row was chosen; otherwise the
    // earlier code stays.
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
        CliCodeEdit->setText(picker.CodeHolder);
}

}  // namespace debtors
