/*
 * Fills the dialog from the address stored for the invoice when it is first activated, and writes
 * the four entries back on acceptance. Invoice number, company and folder must be set before the
 * form is shown, because both the read and the write are keyed by them.
 */
#include "LQTempAddr.h"

#include "InvoicePosting.h"

#include <QLayout>

TTempAddressForm::TTempAddressForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Enter temporary/delivery address"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setHelpContext(605);
    keepNoPlacement();
    auto *fields = addFields();
    Edit1 = addEdit(fields, QStringLiteral("Street :"), QStringLiteral("Edit1"));
    Edit2 = addEdit(fields, QStringLiteral("Suburb/location :"), QStringLiteral("Edit2"));
    Edit3 = addEdit(fields, QStringLiteral("City/town :"), QStringLiteral("Edit3"));
    Edit4 = addEdit(fields, QStringLiteral("Post zone :"), QStringLiteral("Edit4"));
    for (QLineEdit *e : {Edit1, Edit2, Edit3})
        e->setMinimumWidth(300);
    Edit4->setMaxLength(10);
    auto *buttons = addRow();
    buttons->addStretch();
    AcceptBtn = addButton(buttons, QStringLiteral("Accept"), QStringLiteral("AcceptBtn"), [this] { AcceptClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { close(); });
    AcceptBtn->setDefault(true);
    highlightOnFocus({Edit1, Edit2, Edit3, Edit4});
}

invoicing::DeliveryAddress TTempAddressForm::address() const
{
    // The list fills DeliveryAddress by position, so its order has to stay street, suburb, city,
    // post zone.
    return {Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text()};
}

void TTempAddressForm::formActivate(bool first)
{
    // Later activations, such as coming back from another window, must not load the stored address
    // over what the user has typed.
    if (!first)
        return;
    bAccepted = false;
    const invoicing::DeliveryAddress stored = invoicing::readDeliveryAddress(sDataFolder, sInvNo, iCoyCode);
    // An address without its street is not offered at all.
    if (!stored.street.isEmpty()) {
        Edit1->setText(stored.street);
        Edit2->setText(stored.suburb);
        Edit3->setText(stored.city);
        Edit4->setText(stored.postZone);
    }
    Edit1->setFocus();
}

void TTempAddressForm::AcceptClick()
{
    if (Edit1->text().isEmpty()) {
        ui::showMessage(noStreetText(), 1);
        Edit1->setFocus();
        return;
    }
    // The write comes before bAccepted is set, so a failed one leaves the dialog open with its
    // entries and bAccepted still false.
    if (!invoicing::writeDeliveryAddress(sDataFolder, sInvNo, iCoyCode, address())) {
        ui::error(invoicing::textsNotRemovedText());
        return;
    }
    bAccepted = true;
    closeWith(ui::mrOk);
}
