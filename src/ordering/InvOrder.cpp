/*
 * Takes the supplier's invoice number, dates and ledger account for a stock order and turns them
 * into a supplier invoice through ordering::createOrderInvoice(). Each edit of the number or the
 * account runs its own check, which stores a flag, and updateSave() combines the two flags into
 * the state of the Save button. SaveBtnClick() relies on that state and takes the order's number,
 * amount and GST settings from the shared context, which the opener must set first.
 */
#include "InvOrder.h"

#include "OrderPosting.h"

#include "company/AcctsList.h"
#include "data/CashJournal.h"
#include "platform/ui/Edits.h"

TInvOrderForm::TInvOrderForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Creating invoice for order :  "));
    setBackground(QColor(216, 191, 216));
    auto *fields = addFields();
    InvNoEdit = addEdit(fields, QStringLiteral("Supplier's invoice number : "), QStringLiteral("InvNoEdit"));
    InvNoEdit->setMaxLength(15);
    InvLabel = addLabel(fields, {}, QStringLiteral("InvLabel"));
    ReceivedPicker = addDateEdit(fields, QStringLiteral("Date received :"), QStringLiteral("ReceivedPicker"));
    ReceivedPicker->setMask(QStringLiteral("d mmmm yyyy"));
    DuePicker = addDateEdit(fields, QStringLiteral("Date payment due : "), QStringLiteral("DuePicker"));
    DuePicker->setMask(QStringLiteral("d mmmm yyyy"));
    auto *acctRow = new QHBoxLayout;
    AcctEdit = add(acctRow, {}, QStringLiteral("AcctEdit"), new QLineEdit);
    AcctEdit->setMaxLength(20);
    AcctBtn = addButton(acctRow, QStringLiteral("..."), QStringLiteral("AcctBtn"), [this] { AcctBtnClick(); });
    acctRow->addStretch();
    fields->addRow(QStringLiteral("Journal Account : "), acctRow);
    AcctLabel = addLabel(fields, {}, QStringLiteral("AcctLabel"));
    auto *buttons = addRow();
    buttons->addStretch();
    SaveBtn = addButton(buttons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveBtnClick(); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    // Matches m_invoiceOk, which starts false: Save comes on only after a number has been typed
    // and found unused.
    SaveBtn->setEnabled(false);
    highlightOnFocus({InvNoEdit, ReceivedPicker, DuePicker, AcctEdit});
    connect(InvNoEdit, &QLineEdit::textChanged, this, [this] { checkInvoiceNo(); });
    connect(AcctEdit, &QLineEdit::textChanged, this, [this] { checkAccount(); });
}

// Only the first activation fills in dates, as a later one would overwrite what the user has
// chosen. On 1 June the proposed due date is 21 June.
void TInvOrderForm::formActivate(bool first)
{
    if (!first)
        return;
    ReceivedPicker->setDate(QDate::currentDate());
    DuePicker->setDate(QDate::currentDate().addDays(20));
    InvNoEdit->setFocus();
}

// Runs on every change of the text. An empty number is refused without a database query.
void TInvOrderForm::checkInvoiceNo()
{
    if (!context)
        return;
    const QString typed = InvNoEdit->text().trimmed();
    if (typed.isEmpty()) {
        m_invoiceOk = false;
        updateSave();
        return;
    }
    m_invoiceOk = !ordering::invoiceNumberUsed(context->db, iCoyCode, sSuppCode, typed);
    InvLabel->setText(m_invoiceOk ? QStringLiteral("New invoice.") : ordering::invoiceNumberUsedText());
    updateSave();
}

void TInvOrderForm::checkAccount()
{
    if (!context)
        return;
    const QString code = AcctEdit->text().trimmed();
    // The account is optional, so an empty code counts as valid and does not hold Save back.
    if (code.isEmpty()) {
        AcctLabel->clear();
        m_accountOk = true;
        updateSave();
        return;
    }
    const auto account = data::findLedgerAccount(context->db, iCoyCode, code);
    m_accountOk = account.has_value();
    // Only a missing account blocks Save; the other texts just inform. A domestic account with
    // allocPer 100 reads "is a domestic account.", one with 40 reads "40 percent is domestic.",
    // and for a non-domestic one the percentage is not shown.
    if (!account)
        AcctLabel->setText(QStringLiteral("Cannot find this cash account!"));
    else if (account->domestic && account->allocPer == 100)
        AcctLabel->setText(account->descr + QStringLiteral(" is a domestic account."));
    else if (account->domestic)
        AcctLabel->setText(account->descr + QLatin1Char(' ') + QString::number(account->allocPer)
                           + QStringLiteral(" percent is domestic."));
    else
        AcctLabel->setText(account->descr);
    updateSave();
}

void TInvOrderForm::updateSave() { SaveBtn->setEnabled(m_invoiceOk && m_accountOk); }

// The picked code is put into AcctEdit, whose textChanged signal runs checkAccount(), so it gets
// the same check as a typed one.
void TInvOrderForm::AcctBtnClick()
{
    TAcctsListForm picker(this);
    picker.sTranType = QStringLiteral("EXP");
    picker.iCoyCode = iCoyCode;
    picker.BitBtn1->setEnabled(true);
    if (ui::runModal(&picker) == ui::mrOk)
        AcctEdit->setText(picker.CodeHolder);
}

void TInvOrderForm::SaveBtnClick()
{
    if (!context || !context->order || !SaveBtn->isEnabled())
        return;
    ordering::OrderInvoiceEntry entry;
    entry.coyCode = iCoyCode;
    entry.suppCode = sSuppCode;
    entry.orderNo = context->order->orderNo;
    entry.amount = context->order->amount;
    entry.companyGst = context->bCoyGST;
    entry.supplierGst = context->bGSTEnabled;
    entry.gstPercent = context->dGSTPercent;
    entry.invoiceNo = InvNoEdit->text();
    entry.received = ReceivedPicker->date();
    entry.due = DuePicker->date();
    entry.acctCode = AcctEdit->text();
    const data::Outcome created = ordering::createOrderInvoice(context->db, entry);
    // The number may have been taken since it was typed, so it is checked again; the label and
    // Save then show the present state while the form stays open.
    if (!created) {
        ui::showMessage(created.text(), created.beeps);
        checkInvoiceNo();
        return;
    }
    ui::showMessage(QStringLiteral("Supplier invoice created."));
    closeWith(ui::mrOk);
}
