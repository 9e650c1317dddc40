#pragma once

// The entry panel and the save that the three customer dialogs share: the register's customer
// dialog TViewClients, the quick customer entry TNewClientForm and the customer operations
// window's customer view TOpsViewClientForm. Each is this form with its differences set (where
// a new code must be unique, whether the code shows while editing, the "Open" or "Closed" box,
// three captions) and the customer it shows; the rows are written by the customer routines.
//
// The opener sets iCoyCode and exactly one of bAdding, bEditing and bBrowsing (the dialogs that
// offer the mode), and the customer to show; bSaved tells it that a customer was saved.
//
// - Adding: with automatic codes the company's next number is taken (and committed) at once
//   and the code is hidden; otherwise the code is typed, its status shown as it changes, and
//   leaving it puts it in upper case and enables the last name and "Save". A new customer is
//   always saved open.
// - Editing: the customer's header and address; the code never changes.
// - Browsing: the same, nothing can be changed; only "Close".
// Refusals and failed posts keep the dialog open with everything typed.

#include "CustomerRecords.h"

#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace customers {

// How one dialog of the family differs from the others.
struct CustomerDialogKind {
    CodeScope scope = CodeScope::Company;
    // The code stays in sight (disabled) while editing, unless codes are automatic.
    bool codeShownWhileEditing = false;
    // With automatic codes the status still shows the check of the proposed code.
    bool statusWithAutomaticCodes = false;
    // "Closed" (ticked: the customer is closed) instead of "Open" (ticked: open).
    bool closedBox = false;
    QString initialsCaption = QStringLiteral("Middle");
    QString altPhoneCaption = QStringLiteral("Alt. phone:");
    QString mobileCaption = QStringLiteral("Mobile:");
    bool compulsoryNote = true;
};

class CustomerEntryForm : public ui::Form {
    Q_OBJECT
public:
    int iCoyCode = 0;
    bool bAdding = false;
    bool bEditing = false;
    bool bBrowsing = false;
    // Result.
    bool bSaved = false;

    QWidget *EntryPanel;
    QLineEdit *CodeEdit;
    QLabel *DuplicateLabel;  // the code's status
    QLineEdit *FirstNameEdit;
    QLineEdit *MiddleEdit;   // INITIALS
    QLineEdit *LastNameEdit;
    QLineEdit *LastJobEdit;
    QLineEdit *Address1Edit;
    QLineEdit *Address2Edit;
    QLineEdit *Address3Edit;
    QLineEdit *Postal1Edit;
    QLineEdit *Postal2Edit;
    QLineEdit *Postal3Edit;
    QLineEdit *PostCodeEdit;
    QLineEdit *PhoneEdit;
    QLineEdit *AltPhoneEdit;  // FAXNUM
    QLineEdit *EmailEdit;
    QLineEdit *MobileEdit;    // CLIWIP.DESCR
    QPlainTextEdit *NotesMemo;
    QCheckBox *OpenCheck;     // "Open" or "Closed"
    QLabel *CompulsoryLabel;
    QPushButton *SaveBtn;
    QPushButton *CancelBtn;
    QPushButton *CloseBtn;

    const CustomerDialogKind &kind() const { return m_kind; }
    // Whether the dialog found the customer it was asked to show (edit and view mode).
    bool hasCustomer() const { return m_customer.has_value(); }

protected:
    CustomerEntryForm(const CustomerDialogKind &kind, QWidget *parent);

    // The key of the customer shown while editing or browsing.
    virtual QString customerKey() const = 0;
    // After a save, with the code saved.
    virtual void customerSaved(const QString &code) { Q_UNUSED(code) }

    void formShow() override;

private:
    void prepareAdding();
    void showCustomer();
    void CodeEditChange();
    void CodeEditExit();
    void FirstNameEditExit();
    void SaveBtnClick();
    CustomerInput input() const;
    void setCodeRowVisible(bool visible);

    CustomerDialogKind m_kind;
    QFormLayout *m_codeFields = nullptr;
    std::optional<Customer> m_customer;
    bool m_automatic = false;
};

}  // namespace customers
