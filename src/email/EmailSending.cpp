/*
 * Keeps the mail server settings in an ini file and the standard message texts in one text file
 * per kind of document, and works out which address a caller should store after a send. The
 * functions hold no state between calls: each one reads or writes its file afresh, so a change
 * made by one window is seen at the next load. Functions with an error parameter fill it only when
 * they return false.
 */
#include "EmailSending.h"

#include "platform/ini/IniFile.h"
#include "platform/ini/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace email {

namespace {
// Loading and saving share this section name; changing it would leave settings already stored
// under the old name unread.
const QString settingsSection = QStringLiteral("EmailOrderForm");
}  // namespace

mail::SmtpSettings loadSmtpSettings()
{
    const ini::IniFile file(paths::kdwCashIni());
    mail::SmtpSettings settings;
    settings.host = file.readString(settingsSection, QStringLiteral("Host")).trimmed();
    const QString security = file.readString(settingsSection, QStringLiteral("Security"));
    // Only the word TLS, in any case, selects implicit TLS. A missing key or any other word gives
    // STARTTLS.
    settings.tls = security.compare(QStringLiteral("TLS"), Qt::CaseInsensitive) == 0 ? mail::TlsMode::Implicit
                                                                                      : mail::TlsMode::StartTls;
    // The security mode has to be known first, because the fallback port is the default of that
    // mode.
    settings.port = int(file.readInteger(settingsSection, QStringLiteral("Port"), mail::defaultPort(settings.tls)));
    settings.userName = file.readString(settingsSection, QStringLiteral("User")).trimmed();
    settings.caFile = file.readString(settingsSection, QStringLiteral("CAFile")).trimmed();
    return settings;
}

bool saveSmtpSettings(const mail::SmtpSettings &settings, QString *error)
{
    ini::IniFile file(paths::kdwCashIni());
    // The chain stops at the first write that fails, so the error fetched below belongs to that
    // write.
    const bool ok =
        file.writeString(settingsSection, QStringLiteral("Host"), settings.host.trimmed())
        && file.writeInteger(settingsSection, QStringLiteral("Port"), settings.port)
        && file.writeString(settingsSection, QStringLiteral("Security"),
                            settings.tls == mail::TlsMode::Implicit ? QStringLiteral("TLS") : QStringLiteral("STARTTLS"))
        && file.writeString(settingsSection, QStringLiteral("User"), settings.userName.trimmed())
        && file.writeString(settingsSection, QStringLiteral("CAFile"), settings.caFile.trimmed());
    if (!ok)
        *error = file.lastError();
    return ok;
}

QString standardTextFileName(const QString &sType)
{
    // Spaces and case do not matter: " inv " becomes INV and gives Invoice.txt.
    const QString kind = sType.trimmed().toUpper();
    if (kind == QStringLiteral("INV"))
        return QStringLiteral("Invoice.txt");
    if (kind == QStringLiteral("STATE"))
        return QStringLiteral("Statement.txt");
    if (kind == QStringLiteral("QUOTE"))
        return QStringLiteral("Quotes.txt");
    if (kind == QStringLiteral("ORDER"))
        return QStringLiteral("Orders.txt");
    return QStringLiteral("Message.txt");
}

QString standardTextPath(const QString &sType)
{
    return paths::programFile(standardTextFileName(sType));
}

bool loadStandardText(const QString &sType, QString *text, QString *error)
{
    const QString path = standardTextPath(sType);
    text->clear();
    // A missing file is not an error. Its folder and an empty file are made, and the caller gets
    // an empty text with true, so a first use starts from a blank message.
    if (!QFile::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile created(path);
        if (!created.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("The standard message %1 could not be created: %2").arg(path, created.errorString());
            return false;
        }
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The standard message %1 could not be read: %2").arg(path, file.errorString());
        return false;
    }
    QByteArray bytes = file.readAll();
    // Some editors put a three-byte UTF-8 mark at the start of a file. It is dropped so that it
    // does not become an invisible first character of the message.
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes.remove(0, 3);
    *text = QString::fromUtf8(bytes);
    // Files with Windows line ends are brought to single line feeds, the form the message box
    // hands back when the text is saved.
    text->replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return true;
}

bool saveStandardText(const QString &sType, const QString &text, QString *error)
{
    const QString path = standardTextPath(sType);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place of the old one only at commit, so
    // all three steps must succeed. Any failure leads to the one error message.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        *error = QStringLiteral("The standard message %1 could not be saved: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QString newAddressToKeep(const QString &sEmailAddress, const QString &recipient, bool sent)
{
    // Both sides are trimmed before comparing, so " abc " given and "ABC" typed count as the same
    // address and nothing is returned. A different address comes back trimmed but with its case as
    // typed.
    const QString typed = recipient.trimmed();
    if (!sent || typed.compare(sEmailAddress.trimmed(), Qt::CaseInsensitive) == 0)
        return {};
    return typed;
}

}  // namespace email
