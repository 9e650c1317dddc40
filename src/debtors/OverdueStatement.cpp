/*
 * Fits the shared statement dialog to overdue statements by overriding its hooks for captions, the
 * invoice check, the document and the e-mail. makeStatement copies the controls as they stand when
 * it is called into a new document, which the caller then owns.
 */
#include "OverdueStatement.h"

#include "email/EmailOrder.h"
#include "platform/ui/Edits.h"

TOverdueStatementDia::TOverdueStatementDia(QWidget *parent)
    : StatementDialog(parent, QStringLiteral("Client :"), QStringLiteral("Invoices due before :"))
{
    setWindowTitle(QStringLiteral("Generate overdue invoice(s) statement"));
}

QString TOverdueStatementDia::captionFor(const QString &busName) const
{
    return QStringLiteral("Customer statements for  ") + busName;
}

QString TOverdueStatementDia::nameText(const debtors::StatementCustomer &c) const
{
    return c.closed ? c.fullName + QStringLiteral(" is closed.") : c.fullName;
}

bool TOverdueStatementDia::hasInvoices(const debtors::StatementCustomer &c) const
{
    // The cut-off is the date in the picker at the moment of the call.
    return debtors::hasOutstandingInvoice(CustomersList.database(), iCoyCode, c.cliCode, DatePicker->date());
}

std::unique_ptr<debtors::StatementDocument> TOverdueStatementDia::makeStatement() const
{
    // The document takes a non-const pointer to the dialog, which this const method can pass only
    // through the cast.
    auto st = std::make_unique<debtors::TOverDueInvStatement>(const_cast<TOverdueStatementDia *>(this));
    st->iCoyCode = QString::number(iCoyCode);
    st->sCliCode = CliCodeEdit->text();
    st->dtDateTo = DatePicker->date();
    // The text must match exactly; another choice leaves the slip out.
    st->bInclSlip = SlipCombo->currentText() == QLatin1String("Yes");
    st->bInclNotes = NotesCheck->isChecked();
    st->bLetterHead = LetterHeadCheck->isChecked();
    return st;
}

// No type, subject or text: the message starts empty.
void TOverdueStatementDia::prepareSender(TEmailOrderForm &sender) const
{
    sender.sType.clear();
    sender.bUseStandText = false;
    sender.sText.clear();
}
