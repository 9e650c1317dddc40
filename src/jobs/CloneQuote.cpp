/*
 * Gathers the dates, description and text option for a clone, passes them to jobs::cloneQuickQuote
 * and shows the outcome. The opener has to set context first, since the company, the quote header
 * and the connection all come from it.
 */
#include "CloneQuote.h"

#include "customers/WaitCursor.h"

#include "platform/ui/Edits.h"

namespace {
// Days from today to the proposed due date: opened on 1 March, the window offers 31 March.
constexpr int kDueDays = 30;
}

TCloneQuoteForm::TCloneQuoteForm(QWidget *parent) : ui::Form(parent)
{
    setHelpContext(1610);
    QFormLayout *fields = addFields();
    BillDateEdit = add(fields, QStringLiteral("Billing date :"), QStringLiteral("BillDateEdit"), new ui::DateEdit);
    BillDateEdit->setMask(ui::longDateMask());
    DueDateEdit = add(fields, QStringLiteral("Date payment due: "), QStringLiteral("DueDateEdit"), new ui::DateEdit);
    DueDateEdit->setMask(ui::longDateMask());
    DescEdit = add(fields, QStringLiteral("Description :"), QStringLiteral("DescEdit"), new QLineEdit);
    DescEdit->setMaxLength(200);
    DescEdit->setMinimumWidth(380);
    TransferCheck = addCheck(body(), QStringLiteral("Transfer text"), QStringLiteral("TransferCheck"));
    auto *buttons = addRow();
    buttons->addStretch();
    CloneBtn = addButton(buttons, QStringLiteral("Clone"), QStringLiteral("CloneBtn"), [this] { CloneBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { closeWith(ui::mrCancel); });
    highlightOnFocus({BillDateEdit, DueDateEdit, DescEdit});
}

void TCloneQuoteForm::formActivate(bool first)
{
    // The dates are set on every activation, so a date typed earlier gives way to the default when
    // the window becomes active again.
    Q_UNUSED(first)
    BillDateEdit->setDate(QDate::currentDate());
    DueDateEdit->setDate(QDate::currentDate().addDays(kDueDays));
}

bool TCloneQuoteForm::CloneBtnClick()
{
    // Without a context there is no quote to clone, and the click ends with no message.
    if (!context)
        return false;
    jobs::CloneQuoteRequest request;
    request.coyCode = context->iCoyCode;
    request.headerRecNo = context->headerRecNo;
    request.billDate = BillDateEdit->date();
    request.dueDate = DueDateEdit->date();
    request.desc = DescEdit->text();
    request.transferText = TransferCheck->isChecked();
    jobs::Outcome cloned;
    {
        // The inner block ends the wait cursor before a message box opens below.
        customers::WaitCursor wait;
        cloned = jobs::cloneQuickQuote(context->db, request);
    }
    if (!cloned) {
        // A refusal says why (already cloned); a failure of the engine says to try again, with
        // its cause under it.
        ui::information(cloned.text(), cloned.beeps);
        // The window stays open with its entries, so the user can correct them and press Clone
        // again.
        return false;
    }
    ui::information(jobs::clonedText());
    closeWith(ui::mrOk);
    return true;
}
