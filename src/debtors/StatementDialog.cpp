/*
 * Runs the shared part of a statement window: choosing a customer, then printing, previewing or
 * e-mailing that customer's statement. The navigator, the picker and typing all end in the code
 * edit, whose change signal looks the customer up and refreshes m_customer and bHasInvoices. The
 * three output buttons first pass roadOpen, then have the derived class build the statement from
 * the controls. The opener must set iCoyCode before the first activation, which opens the customer
 * list.
 */
#include "StatementDialog.h"

#include "customers/ClientList.h"
#include "customers/CustomerOperations.h"
#include "data/CompanyKeys.h"
#include "data/CompanyName.h"
#include "email/EmailOrder.h"
#include "platform/ini/Paths.h"
#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Navigator.h"

namespace debtors {

StatementDialog::StatementDialog(QWidget *parent, const QString &codeCaption, const QString &dateCaption)
    : ui::Form(parent), CustomersList(db::Database::forAlias(QStringLiteral("KDW")))
{
    setHelpContext(910);
    resize(520, 300);

    auto *customer = addRow();
    CliCodeEdit = addEdit(customer, codeCaption, QStringLiteral("CliCodeEdit"));
    CliCodeEdit->setMaxLength(11);
    CliBtn = addButton(customer, QStringLiteral("..."), QStringLiteral("CliBtn"), [this] { CliBtnClick(); });
    CliBtn->setToolTip(QStringLiteral("Select a customer"));
    CliNameLabel = addLabel(customer, {}, QStringLiteral("CliNameLabel"));
    CliNameLabel->setMinimumWidth(220);
    customer->addStretch();
    DBNavigator1 = addNavigator(body(), QStringLiteral("DBNavigator1"));
    DBNavigator1->setPagedQuery(&CustomersList);

    // A nested layout holds the place above the date row, so rows added to it after this
    // constructor still appear there.
    m_options = new QVBoxLayout;
    body()->addLayout(m_options);
    auto *slip = addFields(m_options);
    SlipCombo = addCombo(slip, QStringLiteral("Include payment slip :"), QStringLiteral("SlipCombo"),
                         {QStringLiteral("Yes"), QStringLiteral("No")});
    auto *date = addRow();
    DateLabel = addLabel(date, dateCaption, QStringLiteral("DateLabel"));
    DatePicker = addDateEdit(date, {}, QStringLiteral("DatePicker"));
    DatePicker->setMask(ui::longDateMask());
    date->addStretch();
    NotesCheck = addCheck(body(), QStringLiteral("Include notes"), QStringLiteral("NotesCheck"));
    LetterHeadCheck = addCheck(body(), QStringLiteral("Leave letterhead clear"), QStringLiteral("LetterHeadCheck"));

    body()->addStretch();
    auto *buttons = addRow();
    EmailBtn = addButton(buttons, QStringLiteral("Email"), QStringLiteral("EmailBtn"), [this] { EmailClick(); });
    PrintBtn = addButton(buttons, QStringLiteral("&Print"), QStringLiteral("PrintBtn"), [this] { PrintClick(); });
    PreviewBtn = addButton(buttons, QStringLiteral("Pre&View"), QStringLiteral("PreviewBtn"), [this] { PreviewClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("E&xit"), QStringLiteral("ExitBtn"), [this] { close(); });

    highlightOnFocus({CliCodeEdit});
    connect(CliCodeEdit, &QLineEdit::textChanged, this, [this] { lookUpCustomer(); });
    connect(DBNavigator1, &ui::Navigator::clicked, this, [this] { showNavigatorCustomer(); });
}

StatementDialog::~StatementDialog() = default;

// The company-dependent setup waits for the first activation because iCoyCode is not yet set in
// the constructor, and captionFor and resetOptions could not reach the derived class from there.
// Later activations only restore the colour, so the user's choices stay.
void StatementDialog::formActivate(bool first)
{
    setBackground(QColor(143, 188, 143));
    if (!first)
        return;
    if (const auto name = data::companyName(CustomersList.database(), iCoyCode))
        setWindowTitle(captionFor(*name));
    // ROWID settles the order between equal codes, which keeps the navigator's paging steady.
    CustomersList.setSql(QStringLiteral("C.ROWID AS RECNO, C.CLICODE, C.FULLNAME, C.CLIENTCOY"),
                         QStringLiteral("CLIENTS C WHERE C.COYCODE = :sCoyCode"), QStringLiteral("C.CLICODE, C.ROWID"));
    CustomersList.clearBindings();
    CustomersList.bind(QStringLiteral("sCoyCode"), data::companyText(iCoyCode));
    CustomersList.open();
    SlipCombo->setCurrentIndex(0);
    DatePicker->setDate(QDate::currentDate());
    resetOptions();
    if (!sClientCode.isEmpty())
        CliCodeEdit->setText(sClientCode);
    else
        showNavigatorCustomer();
    // Setting the edit to the text it already holds emits no signal, for instance when the list is
    // empty and the code blank, so the lookup is also called directly.
    lookUpCustomer();
}

bool StatementDialog::formCanClose()
{
    // The preview is recognised by its caption, so this must be the same text that PreviewClick
    // gives the statement.
    if (report::previewIsOpen(previewCaption())) {
        ui::showMessage(QStringLiteral("The preview is still active.  Close it."), 2);
        return false;
    }
    return true;
}

void StatementDialog::showNavigatorCustomer()
{
    if (!CustomersList.isEmpty())
        CliCodeEdit->setText(CustomersList.str(QStringLiteral("CLICODE")).trimmed());
}

// Runs at each change of the code: typing SMITH looks up S, SM, SMI, SMIT and SMITH, and the label
// shows the not-found text for those that match no customer.
void StatementDialog::lookUpCustomer()
{
    StatementCustomer found;
    if (!readStatementCustomer(CustomersList.database(), iCoyCode, CliCodeEdit->text(), found) || !found.found) {
        CliNameLabel->setText(notFoundText());
        return;  // the invoice test of the customer found last stands
    }
    m_customer = found;
    CliNameLabel->setText(nameText(found));
    bHasInvoices = hasInvoices(found);
}

// Gate for all three outputs, true when the caller may go on. The open preview is tested first, so
// its message wins when both reasons apply; the caller supplies the wording for a customer without
// invoices.
bool StatementDialog::roadOpen(const QString &noInvoices)
{
    if (report::previewIsOpen(previewCaption())) {
        ui::showMessage(QStringLiteral("The preview is already active.  Reselect it."), 2);
        return false;
    }
    if (!bHasInvoices) {
        ui::showMessage(noInvoices);
        return false;
    }
    return true;
}

void StatementDialog::PrintClick()
{
    if (!roadOpen(QStringLiteral("No invoices to print.")))
        return;
    const auto st = makeStatement();
    st->setCaption(previewCaption());
    st->print();
}

void StatementDialog::PreviewClick()
{
    if (!roadOpen(QStringLiteral("This client has no invoices.")))
        return;
    // The preview keeps its pages; the statement itself goes once they are laid out.
    const auto st = makeStatement();
    st->setCaption(previewCaption());
    st->preview();
}

void StatementDialog::EmailClick()
{
    if (!roadOpen(QStringLiteral("No over due debt to remind about.")))
        return;
    // The file name is fixed, so each e-mailed statement is exported to the same path. When the
    // export fails, no e-mail form opens.
    const QString pdf = paths::programFile(QStringLiteral("statement.pdf"));
    const auto st = makeStatement();
    if (!st->exportPdf(pdf))
        return;
    // The copy holds the addressee the form was opened for, so the new address is stored under
    // that customer's CLIENTCOY whatever m_customer holds afterwards.
    const StatementCustomer addressee = m_customer;
    TEmailOrderForm sender(this);
    sender.iCoyCode = iCoyCode;
    sender.sEmailAddress = addressee.emailId;
    sender.sFileLoc = pdf;
    prepareSender(sender);
    ui::runModal(&sender);
    // An empty sNewAddr means there is no address to keep, and the customer's record stays
    // untouched.
    if (sender.sNewAddr.isEmpty())
        return;
    const customers::Outcome kept = customers::keepEmailAddress(CustomersList.database(), addressee.clientCoy, sender.sNewAddr);
    // The address in memory follows only a successful save; the next e-mail from this window then
    // starts with the new one.
    if (!kept)
        ui::error(kept.text(), 1);
    else
        m_customer.emailId = sender.sNewAddr;
}

void StatementDialog::CliBtnClick()
{
    TClientListForm picker(this);
    picker.iCoyCode = iCoyCode;
    // Setting the text is enough, as the edit's change signal does the lookup; a cancelled picker
    // leaves the current customer.
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
        CliCodeEdit->setText(picker.CodeHolder);
}

}  // namespace debtors
