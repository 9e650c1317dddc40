#pragma once

// Sending one e-mail by SMTP over TLS: a plain-text body and at most one attached file, as a
// MIME multipart message built and sent by libcurl with OpenSSL.
//
// The connection is always encrypted: implicit TLS (normally port 465) or STARTTLS (normally
// port 587), where a server that does not offer STARTTLS is refused rather than spoken to in the
// clear. The server's certificate and host name are always verified, against the system's
// certificate store and, when the settings name one, a local CA file (a company's own server).
//
// The password is handed to libcurl for the login and nothing else: it is never stored, logged
// or put into a reason. Header fields that could carry a line break (addresses, subject, the
// attachment's file name) are refused when they hold one, so that outside text cannot add
// headers or recipients.

#include <QString>

namespace mail {

enum class TlsMode {
    StartTls,  // plain connection upgraded by STARTTLS before anything else is sent
    Implicit,  // TLS from the first byte (SMTPS)
};

struct SmtpSettings {
    QString host;
    int port = 587;
    TlsMode tls = TlsMode::StartTls;
    QString userName;  // empty: the server is used without logging in
    QString caFile;    // PEM file of a CA trusted besides the system's; empty: the system's only
    int timeoutSeconds = 60;  // a server that answers nothing for this long is given up
};

struct Message {
    QString from;            // the sender's address
    QString to;              // one recipient's address
    QString subject;
    QString body;            // lines end in "\n" or "\r\n"
    QString attachmentPath;  // full path of the file to attach; empty: none
};

struct SendResult {
    bool sent = false;
    // Why it was not sent: the server's reply when the server refused (e.g. "535 Incorrect
    // authentication data"), otherwise what failed on the way (connection, certificate, file).
    QString reason;
};

// The standard port of a TLS mode: 587 for STARTTLS, 465 for implicit TLS.
int defaultPort(TlsMode mode);

// True for a bare address "local@domain" with nothing that could end or extend a header or an
// SMTP command (no blanks, line breaks, angle brackets, commas or quotes).
bool isPlainAddress(const QString &address);

// What is wrong with the settings (server name, port, user name, CA file); empty when nothing.
QString checkSettings(const SmtpSettings &settings);
// What is wrong with the settings or the message before anything is sent; empty when nothing.
QString checkMessage(const SmtpSettings &settings, const Message &message);

// Sends the message; the password is used for the login only.
SendResult sendMessage(const SmtpSettings &settings, const QString &password, const Message &message);

}  // namespace mail
