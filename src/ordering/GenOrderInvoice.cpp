/*
 * Gathers the dates, description, purchase order and tax choice for invoicing one client order and
 * hands them to ordering::generateOrderInvoice() with the database and GST of the caller's
 * context. formShow() refills the inputs at show; GenerateInvoice() copies them into a request,
 * and on success stores the number in sInvoiceNo and closes with mrOk.
 */
#include "GenOrderInvoice.h"

#include "ClientOrderPosting.h"

#include <QCheckBox>

TGenerateOrderInvoiceForm::TGenerateOrderInvoiceForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Generate invoice for order."));
    setHelpContext(1585, help::Book::Stock);
    auto *fields = addFields();
    BillDatePicker = addDateEdit(fields, QStringLiteral("Billing date :"), QStringLiteral("BillDatePicker"));
    BillDatePicker->setMask(QStringLiteral("d mmmm yyyy"));
    DueDatePicker = addDateEdit(fields, QStringLiteral("Date payment due: "), QStringLiteral("DueDatePicker"));
    DueDatePicker->setMask(QStringLiteral("d mmmm yyyy"));
    DescEdit = addEdit(fields, QStringLiteral("Description :"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(200);
    DescEdit->setMinimumWidth(380);
    OrderNoEdit = addEdit(fields, QStringLiteral("Purchase order :"), QStringLiteral("OrderNoEdit"));
    OrderNoEdit->setMaxLength(20);
    TaxExemptCheck = addCheck(fields, QStringLiteral("Tax exempt"), QStringLiteral("TaxExemptCheck"));
    auto *buttons = addRow();
    buttons->addStretch();
    GenerateBtn = addButton(buttons, QStringLiteral("Generate F2"), QStringLiteral("GenerateBtn"), [this] { GenerateInvoice(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { close(); });
    highlightOnFocus({BillDatePicker, DueDatePicker, DescEdit, OrderNoEdit});
}

// Done at show and not in the constructor, because the description needs sOrdNum, which the opener
// assigns after construction. The due date is counted from today: 10 March proposes 9 April, and
// changing the billing date does not move it.
void TGenerateOrderInvoiceForm::formShow()
{
    const QDate today = QDate::currentDate();
    BillDatePicker->setDate(today);
    DueDatePicker->setDate(today.addDays(30));
    DescEdit->setText(QStringLiteral("Invoice for order number : ") + sOrdNum.trimmed());
    OrderNoEdit->clear();
    TaxExemptCheck->setChecked(false);
}

void TGenerateOrderInvoiceForm::GenerateInvoice()
{
    // The button state also serves as the run-once flag: it goes off after a success, so a
    // repeated call cannot write a second invoice.
    if (!GenerateBtn->isEnabled() || !context)
        return;
    ordering::OrderInvoiceRequest request;
    request.coyCode = iCoyCode;
    request.cliCode = sCliCode;
    request.orderNo = sOrdNum;
    request.billDate = BillDatePicker->date();
    request.dueDate = DueDatePicker->date();
    request.desc = DescEdit->text();
    request.purchaseOrder = OrderNoEdit->text();
    request.taxExempt = TaxExemptCheck->isChecked();
    request.gst = context->gst;
    const ordering::OrderInvoiceResult result = ordering::generateOrderInvoice(context->db, request);
    // Returning from this branch leaves sInvoiceNo and both buttons as they were, so Generate can
    // be pressed again.
    if (!result.outcome) {
        // An order invoiced meanwhile, or without lines, is said as it is; anything else is the
        // generator's own message.
        if (result.outcome.error.isSet())
            ui::showMessage(ordering::invoiceFailedText() + QLatin1Char('\n') + result.outcome.error.cause());
        else
            ui::showMessage(result.outcome.message, result.outcome.beeps);
        return;
    }
    sInvoiceNo = result.invoiceNo;
    // Switched off before the message, so neither button can act once the invoice exists.
    GenerateBtn->setEnabled(false);
    CancelBtn->setEnabled(false);
    ui::showMessage(ordering::invoiceCreatedText(result.invoiceNo));
    closeWith(ui::mrOk);
}
