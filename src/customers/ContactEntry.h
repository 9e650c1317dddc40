#pragma once

// What the two contact dialogs share: their layout, the code entry with its status, and the
// save. The register's contact dialog TClientContactForm adds a contact to the register's
// current customer or changes the register's current contact; the picker's TNewContactForm
// only adds. The opener sets iCoyCode and sCliCode (the customer).
//
// Adding: the code is looked up as it is typed; leaving it puts it in capitals and enables the
// last name and "Save F2". Saving refuses a blank code, an empty last name and a code the
// customer's contacts already have; a failed post is reported with the engine's text and the
// dialog stays open with everything typed. "Cancel F5" closes at once; the title bar has no
// close button.

#include "ContactRecords.h"

#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace customers {

class ContactEntryForm : public ui::Form {
    Q_OBJECT
public:
    int iCoyCode = 0;
    QString sCliCode;
    bool bAppending = false;

    QLineEdit *ContactCodeEdit;
    QLabel *DuplicateLabel;
    QLineEdit *FirstNameEdit;
    QLineEdit *LastNameEdit;
    QLineEdit *RoleEdit;
    QLineEdit *Address1Edit;
    QLineEdit *Address2Edit;
    QLineEdit *Address3Edit;
    QLineEdit *Postal1Edit;
    QLineEdit *Postal2Edit;
    QLineEdit *Postal3Edit;
    QLineEdit *Edit2;        // post code
    QLineEdit *PhoneEdit;    // DDI
    QLineEdit *FaxEdit;      // mobile
    QLineEdit *EMailEdit;
    QPlainTextEdit *Memo1;   // notes
    ui::DateEdit *DateTimePicker1;  // the reminder date
    QPushButton *SaveBtn;    // "Save F2"
    QPushButton *CancelBtn;  // "Cancel F5"

    // The customer's key.
    QString clientCoy() const;

protected:
    explicit ContactEntryForm(QWidget *parent);

    // Empties every box for a new contact, the reminder date today.
    void prepareAdding();
    // Shows a contact being changed; its code cannot be changed.
    void showContact(const Contact &contact);
    // Editing: the contact changed. Nothing when adding.
    virtual qint64 contactBeingChanged() const { return 0; }
    // After a save, with the contact's record number.
    virtual void contactSaved(qint64 recNo) { Q_UNUSED(recNo) }

private:
    void ContactCodeEditChange();
    void ContactCodeEditExit();
    void SaveBtnClick();
    ContactInput input() const;
};

}  // namespace customers
