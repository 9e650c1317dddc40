/*
 * Edits the stored mail server settings: they are loaded into the boxes at the first show, and
 * Save gathers them again, has them checked and writes them. The security list and the port are
 * linked, since choosing another mode may replace the port. Both directions rely on the list's
 * order, STARTTLS at 0 and TLS at 1. Anything that fails on Save keeps the window open with the
 * entries as they are.
 */
#include "EmailSettings.h"

#include "email/EmailSending.h"
#include "platform/mail/SmtpClient.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalRunner.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

// The index must match the order of the entries given to cbSecurity. Everything but 1, including
// the -1 of a list with no selection, means STARTTLS.
mail::TlsMode modeAt(int index) { return index == 1 ? mail::TlsMode::Implicit : mail::TlsMode::StartTls; }

}  // namespace

TEmailSettingsForm::TEmailSettingsForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("E-mail settings"));

    QFormLayout *fields = addFields();
    edHost = addEdit(fields, QStringLiteral("Mail server :"), QStringLiteral("edHost"));
    cbSecurity = addCombo(fields, QStringLiteral("Security :"), QStringLiteral("cbSecurity"),
                          {QStringLiteral("STARTTLS"), QStringLiteral("TLS")});
    edPort = addNumberEdit(fields, QStringLiteral("Port :"), QStringLiteral("edPort"));
    edUser = addEdit(fields, QStringLiteral("User name :"), QStringLiteral("edUser"));
    // The box and its Browse button share one row, so they are laid out together first and then
    // added as a single field.
    QHBoxLayout *caRow = new QHBoxLayout;
    edCAFile = addEdit(caRow, {}, QStringLiteral("edCAFile"));
    btnBrowse = addButton(caRow, QStringLiteral("Browse"), QStringLiteral("btnBrowse"), [this] { btnBrowseClick(); });
    fields->addRow(QStringLiteral("CA file :"), caRow);

    QHBoxLayout *buttons = addRow();
    buttons->addStretch();
    btnSave = addButton(buttons, QStringLiteral("Save"), QStringLiteral("btnSave"), [this] { btnSaveClick(); });
    btnCancel = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("btnCancel"), [this] { close(); });

    // Connected last, once edPort exists, because the handler reads and writes the port box.
    connect(cbSecurity, &QComboBox::currentIndexChanged, this, &TEmailSettingsForm::cbSecurityChange);
}

TEmailSettingsForm::~TEmailSettingsForm() = default;

void TEmailSettingsForm::formShow()
{
    // A second show keeps what the user has entered instead of reading the file again.
    if (m_loaded)
        return;
    m_loaded = true;
    const mail::SmtpSettings settings = email::loadSmtpSettings();
    edHost->setText(settings.host);
    {
        // Setting the index would fire cbSecurityChange, which would judge the port box before the
        // stored port is in it. The blocker lasts to the end of this block, so later changes by
        // the user do get through.
        const QSignalBlocker quiet(cbSecurity);
        cbSecurity->setCurrentIndex(settings.tls == mail::TlsMode::Implicit ? 1 : 0);
    }
    edPort->setValue(settings.port, QStringLiteral("0"));
    edUser->setText(settings.userName);
    edCAFile->setText(settings.caFile);
}

void TEmailSettingsForm::cbSecurityChange(int index)
{
    // The standard port follows the mode; a port of the server's own is kept.
    const mail::TlsMode mode = modeAt(index);
    const mail::TlsMode other = mode == mail::TlsMode::Implicit ? mail::TlsMode::StartTls : mail::TlsMode::Implicit;
    // With 2525 typed, a change of mode leaves 2525 alone, unless that is the other mode's
    // default. An empty box, or one still holding the other mode's default, takes the default of
    // the new mode.
    if (edPort->text().trimmed().isEmpty() || int(edPort->value()) == mail::defaultPort(other))
        edPort->setValue(mail::defaultPort(mode), QStringLiteral("0"));
}

void TEmailSettingsForm::btnBrowseClick()
{
    ui::FileRequest request;
    request.title = QStringLiteral("CA file");
    request.filter = QStringLiteral("Certificates (*.pem;*.crt)|*.pem;*.crt|All files (*.*)|*.*");
    request.fileName = edCAFile->text();
    // No path comes back when the user picks nothing, and the box then keeps its text.
    if (const std::optional<QString> path = ui::openFile(request))
        edCAFile->setText(*path);
}

void TEmailSettingsForm::btnSaveClick()
{
    mail::SmtpSettings settings;
    settings.host = edHost->text().trimmed();
    settings.tls = modeAt(cbSecurity->currentIndex());
    const double port = edPort->value();
    // A port with a fraction is not cut down to a whole number: 25.5 becomes 0, not 25, and goes
    // to the check below in that form.
    settings.port = port == std::floor(port) ? int(port) : 0;
    settings.userName = edUser->text().trimmed();
    settings.caFile = edCAFile->text().trimmed();
    // The check runs before anything is written, so settings it objects to never reach the file.
    if (const QString problem = mail::checkSettings(settings); !problem.isEmpty()) {
        ui::error(problem);
        return;
    }
    QString problem;
    if (!email::saveSmtpSettings(settings, &problem)) {
        ui::error(QStringLiteral("The e-mail settings were not saved.  ") + problem);
        return;
    }
    // Set only after the write has succeeded, so an opener reading bSaved can tell a save from a
    // cancel.
    bSaved = true;
    closeWith(ui::mrOk);
}
