#pragma once

// "Maintaining customer": the customer of the invoice window's current invoice, its names, last
// job card number, closed flag, physical and postal addresses, telephone numbers, e-mail address
// and notes, opened by the window's "Change". The code is not shown and never changes.
//
// The window sets context (its customer), bAdding false, bEditing true and bBrowsing false, runs
// it and reads bSaved. Save writes the customer's header and address row in one unit through the
// customer records routine (customers/CustomerRecords.h); a failure is shown and the dialog stays
// open with the entries.

#include "InvoiceContext.h"

#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TInvoiceChangeClientForm : public ui::Form {
    Q_OBJECT
public:
    explicit TInvoiceChangeClientForm(QWidget *parent = nullptr);

    invoicing::InvoiceContext context;
    bool bEditing = false;
    bool bBrowsing = false;
    bool bAdding = false;
    bool bSaved = false;  // out: the customer was saved

    QLabel *CodeLabel;
    QLineEdit *CodeEdit;
    QLabel *CodeNoteLabel;
    QLineEdit *FNameEdit;
    QLineEdit *InitialsEdit;
    QLineEdit *LNameEdit;
    QLineEdit *LastJobEdit;
    QCheckBox *ClosedCheck;
    QLineEdit *Address1Edit;
    QLineEdit *Address2Edit;
    QLineEdit *Address3Edit;
    QLineEdit *PostAddr1Edit;
    QLineEdit *PostAddr2Edit;
    QLineEdit *PostAddr3Edit;
    QLineEdit *PostZoneEdit;
    QLineEdit *PhoneEdit;
    QLineEdit *AltPhoneEdit;
    QLineEdit *MobileEdit;
    QLineEdit *EmailEdit;
    QPlainTextEdit *NotesMemo;
    QPushButton *SaveBtn;
    QPushButton *CancelBtn;
    QPushButton *CloseBtn;

    // Checks, then the header and the address row in one unit; false when nothing was written.
    bool SaveClient();

protected:
    void formActivate(bool first) override;
};
