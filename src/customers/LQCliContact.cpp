/*
 * Sets up the contact dialog when it is shown: it puts the customer's name in the title, then
 * either readies the fields for a new contact or loads the one numbered iContactRecNo.
 */
#include "LQCliContact.h"

#include "CustomerRecords.h"

TClientContactForm::TClientContactForm(QWidget *parent) : customers::ContactEntryForm(parent)
{
    setPlacementSection(QStringLiteral("ContactForm"));
}

void TClientContactForm::formShow()
{
    const db::Database db = db::Database::forAlias();
    const auto customer = customers::findCustomer(db, clientCoy());
    setWindowTitle(QStringLiteral("Contacts maintenance for : ") + (customer ? customer->fullName : QString()));
    if (bAppending) {
        prepareAdding();
        return;
    }
    const auto contact = customers::findContact(db, iContactRecNo);
    // The contact may be gone, or the number may belong to another customer; either way the fields
    // stay unfilled and Save is off.
    if (!contact || contact->clientCoy != clientCoy()) {
        // Nothing of another customer's contact is shown or changed.
        SaveBtn->setEnabled(false);
        ui::warning(QStringLiteral("This contact is no longer on file."));
        return;
    }
    showContact(*contact);
    FirstNameEdit->setFocus();
}
