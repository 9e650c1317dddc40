#pragma once

// The contact picker's new-contact dialog: adds a contact to the picker's customer. The picker
// sets iCoyCode, sCliCode and bAppending, and reads its list again when the dialog closes.

#include "ContactEntry.h"

class TNewContactForm : public customers::ContactEntryForm {
    Q_OBJECT
public:
    explicit TNewContactForm(QWidget *parent = nullptr);

protected:
    void formShow() override;
};
