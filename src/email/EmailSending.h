#pragma once

// What the e-mail sender does besides its window: the mail server settings of the
// installation, the standard message texts of the program folder (one per kind of document),
// and the rule for the address a caller keeps after a send.

#include "platform/mail/SmtpClient.h"

#include <QString>

namespace email {

// The mail server settings: KDWCash.ini in the program folder, section EmailOrderForm, keys
// Host, Port (the mode's standard port when missing), Security ("STARTTLS", or "TLS" for
// implicit TLS), User and CAFile (a CA to trust besides the system's). The password is typed
// for each send and kept nowhere.
mail::SmtpSettings loadSmtpSettings();
bool saveSmtpSettings(const mail::SmtpSettings &settings, QString *error);

// The standard text file of a kind of document: "INV" Invoice.txt, "STATE" Statement.txt,
// "QUOTE" Quotes.txt, "ORDER" Orders.txt; an empty kind, "CONREM" (which names no file of its
// own) and any other kind Message.txt.
QString standardTextFileName(const QString &sType);
// Its full path in the program folder.
QString standardTextPath(const QString &sType);

// Reads the kind's standard text; a missing file is created empty first. False, with the
// reason, when the file cannot be read or created.
bool loadStandardText(const QString &sType, QString *text, QString *error);
// Replaces the kind's standard text whole (a failed write leaves the old file as it was).
bool saveStandardText(const QString &sType, const QString &text, QString *error);

// The address a caller stores for the addressee after the sender closes: the trimmed
// recipient when the message was sent to an address other (ignoring case) than the one the
// caller gave, which includes every address typed where the caller gave none; otherwise empty.
QString newAddressToKeep(const QString &sEmailAddress, const QString &recipient, bool sent);

}  // namespace email
