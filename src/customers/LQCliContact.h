#pragma once

// The customer register's contact dialog: adds a contact to the register's current customer
// (bAppending) or changes the register's current contact (bEditing, its record number in
// iContactRecNo). The opener sets iCoyCode and sCliCode (the customer's code); after a save
// iContactRecNo holds the contact saved, which the register's contact list shows.

#include "ContactEntry.h"

class TClientContactForm : public customers::ContactEntryForm {
    Q_OBJECT
public:
    explicit TClientContactForm(QWidget *parent = nullptr);

    bool bEditing = false;
    // The register's current contact (editing); after a save, the contact saved.
    qint64 iContactRecNo = 0;

protected:
    void formShow() override;
    qint64 contactBeingChanged() const override { return iContactRecNo; }
    void contactSaved(qint64 recNo) override { iContactRecNo = recNo; }
};
