/*
 * Shows one message for editing and sends it over SMTP. The opener's public fields are copied into
 * the boxes at the first show, and Send builds the message back from those boxes, except for the
 * attachment path. The mail server settings, the standard text and the rule for the address to
 * keep come from the email namespace. A refused or failed send leaves the window open. After a
 * send that worked, bSent and sNewAddr are set before the window closes with OK, so the opener can
 * read them once the modal run ends.
 */
#include "EmailOrder.h"

#include "email/EmailSending.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/mail/SmtpClient.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalRunner.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TEmailOrderForm::TEmailOrderForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Sending emails for : "));
    resize(560, 440);

    QFormLayout *fields = addFields();
    edFrom = addEdit(fields, QStringLiteral("From :"), QStringLiteral("edFrom"));
    edTo = addEdit(fields, QStringLiteral("To :"), QStringLiteral("edTo"));
    edSubject = addEdit(fields, QStringLiteral("Subject :"), QStringLiteral("edSubject"));
    edAttachment = addEdit(fields, QStringLiteral("Attachment :"), QStringLiteral("edAttachment"));
    edAttachment->setReadOnly(true);
    memMessage = addMemo(fields, QStringLiteral("Message :"), QStringLiteral("memMessage"));
    edPassword = addEdit(fields, QStringLiteral("Password :"), QStringLiteral("edPassword"));
    edPassword->setEchoMode(QLineEdit::Password);

    QHBoxLayout *buttons = addRow();
    cbRetain = addCheck(buttons, QStringLiteral("Retain message"), QStringLiteral("cbRetain"));
    cbRetain->hide();
    buttons->addStretch();
    btnSend = addButton(buttons, QStringLiteral("Send"), QStringLiteral("btnSend"), [this] { btnSendClick(); });
    btnCancel = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("btnCancel"), [this] { btnCancelClick(); });
    btnSend->setDefault(true);
}

TEmailOrderForm::~TEmailOrderForm() = default;

void TEmailOrderForm::formShow()
{
    // Loads once per form object. A later show would otherwise write the opener's values over what
    // the user has typed.
    if (m_loaded)
        return;
    m_loaded = true;

    db::Query company(db::Database::forAlias(),
                      QStringLiteral("SELECT BUSNAME, SIGNAME FROM LQCNTRL WHERE COYCODE = :iCoyCode"));
    company.bind(QStringLiteral("iCoyCode"), iCoyCode);
    QString busName, sigName;
    // A failed query is reported but does not stop the form. As with a company that has no row,
    // both names stay empty, so the caption ends at its colon and the sender's box is open for
    // typing.
    if (!company.open()) {
        ui::error(company.lastError().cause());
    } else if (!company.isEmpty()) {
        busName = company.str(QStringLiteral("BUSNAME")).trimmed();
        sigName = company.str(QStringLiteral("SIGNAME")).trimmed();
    }
    setWindowTitle(QStringLiteral("Sending emails for : ") + busName);
    // The company's own address sends; without one the user types it.
    edFrom->setText(sigName);
    edFrom->setReadOnly(!sigName.isEmpty());

    edTo->setText(sEmailAddress.trimmed());
    // The box shows only the file name, so C:/Docs/Quote7.pdf appears as Quote7.pdf. The full path
    // stays in sFileLoc, which is what the send uses.
    edAttachment->setText(sFileLoc.isEmpty() ? QString() : QFileInfo(sFileLoc).fileName());

    if (bUseStandText) {
        QString text, problem;
        // On failure the text comes back empty, so the user still gets a blank body to type in.
        if (!email::loadStandardText(sType, &text, &problem))
            ui::error(problem);
        memMessage->setPlainText(text);
        // The standard text may be edited for this message and kept for the next ones, so the
        // choice is offered to every caller that starts from it.
        cbRetain->setChecked(true);
        cbRetain->show();
    } else {
        memMessage->setPlainText(sText);
    }

    // Focus goes to the first box still needing input: sender, then recipient, then the password,
    // which is never filled in beforehand.
    if (edFrom->text().isEmpty())
        edFrom->setFocus();
    else if (edTo->text().isEmpty())
        edTo->setFocus();
    else
        edPassword->setFocus();
}

void TEmailOrderForm::btnSendClick()
{
    const mail::SmtpSettings settings = email::loadSmtpSettings();
    // The addresses are trimmed here, so a recipient of spaces alone counts as empty in the check
    // below. Subject and body go as typed.
    const mail::Message message{edFrom->text().trimmed(), edTo->text().trimmed(), edSubject->text(),
                                memMessage->toPlainText(), sFileLoc};
    if (message.to.isEmpty()) {
        ui::warning(QStringLiteral("Type the address to send to."));
        edTo->setFocus();
        return;
    }
    if (settings.host.isEmpty()) {
        ui::warning(QStringLiteral("No mail server is set up. Enter it under E-mail settings in System settings."));
        return;
    }
    // A password is asked for only when the settings hold a user name; without one the send goes
    // ahead with the box empty.
    if (!settings.userName.isEmpty() && edPassword->text().isEmpty()) {
        ui::warning(QStringLiteral("Type the password for the mail server."));
        edPassword->setFocus();
        return;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const mail::SendResult result = mail::sendMessage(settings, edPassword->text(), message);
    // The wait cursor is taken off before the result is looked at, so that an error box does not
    // appear under it.
    QApplication::restoreOverrideCursor();
    if (!result.sent) {
        // The window stays open with everything typed, so the user can mend and send again.
        ui::error(QStringLiteral("The message was not sent.  ") + result.reason);
        return;
    }

    bSent = true;
    // The opener's original address is compared with the one actually used, not with the box's
    // first content.
    sNewAddr = email::newAddressToKeep(sEmailAddress, message.to, true);
    edPassword->clear();
    if (cbRetain->isChecked()) {
        QString problem;
        // The message has already gone by now, so a failure to keep the text is only reported and
        // the form still closes with OK.
        if (!email::saveStandardText(sType, message.body, &problem))
            ui::error(problem);
    }
    closeWith(ui::mrOk);
}

void TEmailOrderForm::btnCancelClick()
{
    // Both results are reset, so the opener finds nothing to store after a cancel.
    bSent = false;
    sNewAddr.clear();
    closeWith(ui::mrCancel);
}
