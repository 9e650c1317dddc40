#pragma once

// The e-mail sender: one message, with the document the caller has just exported (normally a
// PDF in the program folder) attached, sent by SMTP over TLS to one recipient.
//
// The opener sets the public fields and the subject box `edSubject`, makes "Retain message"
// (`cbRetain`) visible when it wants it offered, runs the window modally, and reads `bSent` and
// `sNewAddr` afterwards. The user types the password for each send; it is kept nowhere.

#include "platform/ui/Form.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TEmailOrderForm : public ui::Form {
    Q_OBJECT
public:
    explicit TEmailOrderForm(QWidget *parent = nullptr);
    ~TEmailOrderForm() override;

    // Set before showing.
    int iCoyCode = 0;          // the company: caption "Sending emails for : " + BUSNAME; SIGNAME sends
    QString sEmailAddress;     // the recipient; may be empty (the user types one)
    QString sType;             // "INV", "STATE", "QUOTE", "ORDER", "CONREM" or empty: the standard text
    bool bUseStandText = false;  // true: the body is the kind's standard text, "Retain message" ticked
    QString sText;             // the body when bUseStandText is false
    QString sFileLoc;          // full path of the file to attach; empty: none

    // Read after it closes.
    bool bSent = false;  // the message was sent
    QString sNewAddr;    // the address to keep for the addressee, or empty (see newAddressToKeep)

    // Controls.
    QLineEdit *edFrom;
    QLineEdit *edTo;
    QLineEdit *edSubject;
    QLineEdit *edAttachment;
    QPlainTextEdit *memMessage;
    QLineEdit *edPassword;
    QCheckBox *cbRetain;
    QPushButton *btnSend;
    QPushButton *btnCancel;

protected:
    void formShow() override;

private:
    void btnSendClick();
    void btnCancelClick();

    bool m_loaded = false;
};
