#pragma once

// A real mail server on loopback for the e-mail tests (Exim, started by smtp-test-server.sh in
// a temporary folder of its own): STARTTLS, implicit TLS and a plain listener, one test user,
// a certificate of a test CA made at start, and the delivered mail read back from its maildir.

#include "platform/mail/SmtpClient.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tvtest {

// One delivered message: its bytes as the server stored them, and what a MIME reader
// (munpack) takes out of it.
struct ReceivedMail {
    QByteArray raw;

    // The first header of that name in the message's own header block, unfolded; encoded words
    // ("=?UTF-8?B?...?=") are decoded.
    QString header(const QString &name) const;
    // The MIME parts as munpack writes them: attachment file name -> bytes, and text parts
    // without a file name under "part1", "part2", ... (decoded).
    QMap<QString, QByteArray> parts() const;
    // The first text part decoded, its line ends made "\n".
    QString text() const;
};

class SmtpTestServer {
public:
    SmtpTestServer() = default;
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer &) = delete;
    SmtpTestServer &operator=(const SmtpTestServer &) = delete;

    // Starts the server and waits until it listens; false with the reason when it cannot.
    bool start(QString *error);
    void stop();

    static QString user() { return QStringLiteral("tester"); }
    static QString password() { return QStringLiteral("Corr3ct horse, battery!"); }

    int startTlsPort() const { return m_ports[0]; }
    int implicitTlsPort() const { return m_ports[1]; }
    int plainPort() const { return m_ports[2]; }
    QString caFile() const;       // the CA that signed the server's certificate
    QString otherCaFile() const;  // a CA that did not
    QString logText() const;      // the server's main log

    // Settings for this server in a TLS mode, trusting the test CA and logging in as user().
    mail::SmtpSettings settings(mail::TlsMode mode) const;

    // The messages delivered so far, oldest first.
    QList<ReceivedMail> messages() const;
    // Waits (up to a few seconds) until at least `count` messages have been delivered.
    QList<ReceivedMail> waitForMessages(int count) const;
    // Forgets the delivered messages (between cases).
    void clearMessages();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_ports[3] = {0, 0, 0};
};

}  // namespace tvtest
