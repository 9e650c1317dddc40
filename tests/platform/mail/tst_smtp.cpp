// Sending mail through a real server on loopback (Exim, started by the fixture): what arrives
// (headers, body, the attachment's bytes), the server's reason on a refused login, certificate
// checks, STARTTLS that may not be skipped, and header fields that cannot carry a line break.

#include "SmtpTestServer.h"
#include "TestMain.h"

#include "platform/mail/SmtpClient.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using mail::TlsMode;

// Sends messages with mail::sendMessage to a local server and compares what was delivered, or the
// reason returned, with what the case expects. One SmtpTestServer is started before the first test
// and shared by the rest; its messages are cleared before each row, so counts start from nothing.
// Tests take working settings from the server and a working message from message(), then change
// what the case is about. Most refusals end with expectOnlySentinelDelivered, which shows that the
// refused message did not get through.
Q_DECLARE_METATYPE(mail::TlsMode)

namespace {

// Bytes a PDF writer could produce: a PDF header, then every byte value, twice.
QByteArray pdfLikeBytes()
{
    // This literal must hold no zero byte, since the QByteArray constructor stops at the first
    // one; zero comes in through the loop, which appends single characters.
    QByteArray bytes("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    for (int round = 0; round < 2; ++round)
        for (int b = 0; b < 256; ++b)
            bytes.append(static_cast<char>(b));
    // A dot alone on a line ends the message in SMTP, so an attachment passed on unencoded would
    // be cut off here.
    bytes.append("\r\n.\r\n%%EOF\n");
    return bytes;
}

// WriteOnly truncates, so rows can write invoice.pdf again. The QFile closes as the function
// returns, which hands the bytes to the file system before the sender opens the path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

}  // namespace

// Qt Test runs the private slots, a _data slot supplying the rows for its namesake; the helpers
// above them are ordinary members and are not run as tests.
class TestSmtpSending : public QObject {
    Q_OBJECT

    tvtest::SmtpTestServer server;
    // One folder for the whole run, removed with the object. Tests that need an absent file use a
    // name nothing here writes, such as not-written.pdf.
    QTemporaryDir files;

    // A message the server accepts, returned by value so that a test can spoil one field. An empty
    // `attachment` stands for text alone.
    mail::Message message(const QString &attachment = {}) const
    {
        return {QStringLiteral("accounts@acme.co.nz"), QStringLiteral("customer@example.net"),
                QStringLiteral("Invoice."), QStringLiteral("Please find attached.\n"), attachment};
    }

    // A message that gets through, and then the proof of what got through before it: the server
    // delivers each accepted message in order, so anything a refused send let in shows up first.
    void expectOnlySentinelDelivered()
    {
        // The sentinel goes out with fresh settings, so it gets through whatever the calling test
        // changed in its own copy. QVERIFY and QCOMPARE return from this helper alone, not from
        // the test, so callers make it their last step.
        mail::Message sentinel = message();
        sentinel.subject = QStringLiteral("Sentinel");
        const mail::SendResult result =
            mail::sendMessage(server.settings(TlsMode::StartTls), tvtest::SmtpTestServer::password(), sentinel);
        QVERIFY2(result.sent, qPrintable(result.reason));
        const QList<tvtest::ReceivedMail> mails = server.waitForMessages(1);
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails.first().header(QStringLiteral("Subject")), QStringLiteral("Sentinel"));
    }

private Q_SLOTS:
    // Runs once before the other slots; if the server does not start, Qt Test runs none of the
    // tests and the error text says why.
    void initTestCase()
    {
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
    }

    // Qt Test calls this before each row, not just before each function. Without it, mail from an
    // earlier row could satisfy waitForMessages(1) and upset the counts.
    void init() { server.clearMessages(); }

    void sendsMessageWithAttachment_data()
    {
        QTest::addColumn<TlsMode>("mode");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::newRow("STARTTLS, plain text")
            << TlsMode::StartTls << QStringLiteral("Invoice.")
            << QStringLiteral("Dear customer,\n\nPlease find attached your invoice.\n\nRegards\n");
        // The non-ASCII subject must travel as encoded words. The body holds what transport tends
        // to alter: a leading dot, which SMTP doubles; `From ` at a line start, which mbox files
        // escape; an equals sign and trailing blanks, which quoted-printable must encode; and 200
        // characters in a row, over that encoding's line limit of 76.
        QTest::newRow("implicit TLS, text that needs encoding")
            << TlsMode::Implicit
            << QStringLiteral("Statement for Māori Arts & Crafts – December, with a subject long enough to need several words")
            << QStringLiteral(".A line that starts with a dot\nFrom the start of a line\nTē tēnā koe, $ 1,234.50 = "
                              "total\ntrailing blanks   \n")
                   + QString(200, QLatin1Char('x')) + QStringLiteral("\n");
        QTest::newRow("Windows line ends") << TlsMode::StartTls << QStringLiteral("Order confirmation")
                                           << QStringLiteral("Line one\r\nLine two\r\n");
    }

    void sendsMessageWithAttachment()
    {
        QFETCH(TlsMode, mode);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        const QByteArray pdf = pdfLikeBytes();
        mail::Message m = message(writeFile(files, QStringLiteral("invoice.pdf"), pdf));
        m.subject = subject;
        m.body = body;

        const mail::SendResult result = mail::sendMessage(server.settings(mode), tvtest::SmtpTestServer::password(), m);
        QVERIFY2(result.sent, qPrintable(result.reason));
        QVERIFY(result.reason.isEmpty());

        const QList<tvtest::ReceivedMail> mails = server.waitForMessages(1);
        QCOMPARE(mails.size(), 1);
        const tvtest::ReceivedMail &mail = mails.first();
        QCOMPARE(mail.header(QStringLiteral("From")), QStringLiteral("accounts@acme.co.nz"));
        QCOMPARE(mail.header(QStringLiteral("To")), QStringLiteral("customer@example.net"));
        // Exim writes Envelope-to and Return-path at delivery from the RCPT and MAIL commands, so
        // these two check the envelope, while From and To above check the headers.
        QCOMPARE(mail.header(QStringLiteral("Envelope-to")), QStringLiteral("customer@example.net"));
        QCOMPARE(mail.header(QStringLiteral("Return-path")), QStringLiteral("<accounts@acme.co.nz>"));
        QCOMPARE(mail.header(QStringLiteral("Subject")), subject);
        QVERIFY(mail.header(QStringLiteral("Content-Type")).startsWith(QStringLiteral("multipart/mixed")));
        QVERIFY(mail.header(QStringLiteral("Message-ID")).endsWith(QStringLiteral("@acme.co.nz>")));
        const QDateTime date = QDateTime::fromString(mail.header(QStringLiteral("Date")), Qt::RFC2822Date);
        QVERIFY2(date.isValid(), qPrintable(mail.header(QStringLiteral("Date"))));
        QVERIFY(qAbs(date.secsTo(QDateTime::currentDateTime())) < 600);

        const QMap<QString, QByteArray> parts = mail.parts();
        // QMap keys come out sorted, so this says nothing about the order of parts in the message.
        // The text has no file name and is listed as part1.
        QCOMPARE(parts.keys(), QStringList({QStringLiteral("invoice.pdf"), QStringLiteral("part1")}));
        QCOMPARE(parts.value(QStringLiteral("invoice.pdf")), pdf);
        // The received text has bare line feeds, so a body written with CR LF is expected back
        // with LF, neither doubled nor lost.
        QString expected = body;
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(mail.text(), expected);
        QVERIFY(mail.raw.contains("Content-Type: application/pdf"));
        QVERIFY(mail.raw.contains("Content-Type: text/plain; charset=UTF-8"));
    }

    void sendsTextWithoutAttachment()
    {
        const mail::SendResult result = mail::sendMessage(server.settings(TlsMode::Implicit),
                                                          tvtest::SmtpTestServer::password(), message());
        QVERIFY2(result.sent, qPrintable(result.reason));
        const QList<tvtest::ReceivedMail> mails = server.waitForMessages(1);
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails.first().parts().keys(), QStringList({QStringLiteral("part1")}));
        QCOMPARE(mails.first().text(), QStringLiteral("Please find attached.\n"));
    }

    void wrongPasswordGivesTheServersReason_data()
    {
        QTest::addColumn<TlsMode>("mode");
        QTest::addColumn<QString>("user");
        QTest::newRow("STARTTLS") << TlsMode::StartTls << tvtest::SmtpTestServer::user();
        QTest::newRow("implicit TLS") << TlsMode::Implicit << tvtest::SmtpTestServer::user();
        // An unknown user must get the same reason as a wrong password; the test compares one text
        // for the three rows.
        QTest::newRow("unknown user") << TlsMode::StartTls << QStringLiteral("nobody-here");
    }

    void wrongPasswordGivesTheServersReason()
    {
        QFETCH(TlsMode, mode);
        QFETCH(QString, user);
        mail::SmtpSettings settings = server.settings(mode);
        settings.userName = user;
        const QString wrong = QStringLiteral("Corr3ct horse, battery?");
        const mail::SendResult result = mail::sendMessage(settings, wrong, message());
        QVERIFY(!result.sent);
        QCOMPARE(result.reason, QStringLiteral("535 Incorrect authentication data"));
        QVERIFY(!result.reason.contains(wrong));
        expectOnlySentinelDelivered();
    }

    void certificateIsVerified_data()
    {
        QTest::addColumn<TlsMode>("mode");
        QTest::addColumn<QString>("caFile");  // "test", "other" or empty
        QTest::addColumn<bool>("sent");
        // Two modes by three choices of CA give six rows. The test CA is not in the system store,
        // so an empty caFile must fail just as another CA does.
        for (TlsMode mode : {TlsMode::StartTls, TlsMode::Implicit}) {
            const char *name = mode == TlsMode::StartTls ? "STARTTLS" : "implicit TLS";
            QTest::addRow("%s, system store only", name) << mode << QString() << false;
            QTest::addRow("%s, another CA", name) << mode << QStringLiteral("other") << false;
            QTest::addRow("%s, the server's CA", name) << mode << QStringLiteral("test") << true;
        }
    }

    void certificateIsVerified()
    {
        QFETCH(TlsMode, mode);
        QFETCH(QString, caFile);
        QFETCH(bool, sent);
        mail::SmtpSettings settings = server.settings(mode);
        settings.caFile = caFile == QStringLiteral("test")    ? server.caFile()
                          : caFile == QStringLiteral("other") ? server.otherCaFile()
                                                              : QString();
        const mail::SendResult result = mail::sendMessage(settings, tvtest::SmtpTestServer::password(), message());
        QCOMPARE(result.sent, sent);
        if (sent) {
            QCOMPARE(server.waitForMessages(1).size(), 1);
        } else {
            // The reason must name the certificate, so that a send that failed for another cause,
            // such as a refused login, does not count as a working check.
            QVERIFY2(result.reason.contains(QStringLiteral("certificate")), qPrintable(result.reason));
            expectOnlySentinelDelivered();
        }
    }

    void hostNameIsVerified()
    {
        // The certificate names localhost only: the same server by its address must be refused
        // even with its CA trusted.
        mail::SmtpSettings settings = server.settings(TlsMode::Implicit);
        // Port, login and CA stay as they were, so the name is the one thing left to refuse.
        settings.host = QStringLiteral("127.0.0.1");
        const mail::SendResult result = mail::sendMessage(settings, tvtest::SmtpTestServer::password(), message());
        QVERIFY(!result.sent);
        QVERIFY2(result.reason.contains(QStringLiteral("host name")), qPrintable(result.reason));
        expectOnlySentinelDelivered();
    }

    void unreadableCaFileIsRefused()
    {
        mail::SmtpSettings settings = server.settings(TlsMode::StartTls);
        settings.caFile = files.filePath(QStringLiteral("missing-ca.crt"));
        const mail::SendResult result = mail::sendMessage(settings, tvtest::SmtpTestServer::password(), message());
        QVERIFY(!result.sent);
        // The unreadable file must be reported as such, with its path; going on with the system
        // store instead would end in a certificate error.
        QCOMPARE(result.reason, QStringLiteral("The CA file %1 cannot be read.").arg(settings.caFile));
    }

    void startTlsCannotBeSkipped()
    {
        // This listener offers no STARTTLS but takes the login in the clear: a client that fell
        // back to plain text would get its message delivered.
        mail::SmtpSettings settings = server.settings(TlsMode::StartTls);
        // The mode stays StartTls and the port alone changes, so the client meets a server that
        // does not announce the command it needs.
        settings.port = server.plainPort();
        const mail::SendResult result = mail::sendMessage(settings, tvtest::SmtpTestServer::password(), message());
        QVERIFY(!result.sent);
        QVERIFY2(result.reason.contains(QStringLiteral("STARTTLS")), qPrintable(result.reason));
        expectOnlySentinelDelivered();
    }

    void unreachableServerIsReported()
    {
        mail::SmtpSettings settings = server.settings(TlsMode::StartTls);
        settings.port = 1;  // nothing listens on port 1 of loopback
        const mail::SendResult result = mail::sendMessage(settings, tvtest::SmtpTestServer::password(), message());
        QVERIFY(!result.sent);
        QVERIFY2(result.reason.contains(QStringLiteral("connect"), Qt::CaseInsensitive), qPrintable(result.reason));
    }

    void lineBreaksInHeaderFieldsAreRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reason");
        // Written into a header as it stands, this would end the field and start a Bcc line of its
        // own.
        const QString bcc = QStringLiteral("\r\nBcc: victim@example.org");
        QTest::newRow("recipient, CR LF") << QStringLiteral("to") << QStringLiteral("customer@example.net") + bcc
                                          << QStringLiteral("The recipient's address is not valid.");
        QTest::newRow("recipient, LF") << QStringLiteral("to") << QStringLiteral("customer@example.net\nX-A: 1")
                                       << QStringLiteral("The recipient's address is not valid.");
        QTest::newRow("sender") << QStringLiteral("from") << QStringLiteral("accounts@acme.co.nz") + bcc
                                << QStringLiteral("The sender's address is not valid.");
        QTest::newRow("subject, CR LF") << QStringLiteral("subject") << QStringLiteral("Invoice.") + bcc
                                        << QStringLiteral("The subject cannot hold a line break.");
        // A lone CR and a lone LF have their own rows, since a check for the pair would let them
        // through.
        QTest::newRow("subject, CR") << QStringLiteral("subject") << QStringLiteral("Invoice.\rBcc: v@example.org")
                                     << QStringLiteral("The subject cannot hold a line break.");
        // The file is really written under this name, which Linux file systems allow, so the
        // refusal is about the name and not about a file that cannot be found.
        QTest::newRow("attachment name") << QStringLiteral("file") << QStringLiteral("invoice\r\nBcc: v@example.org.pdf")
                                         << QStringLiteral("The attached file's name cannot hold a line break.");
    }

    void lineBreaksInHeaderFieldsAreRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, reason);
        mail::Message m = message();
        if (field == QStringLiteral("to"))
            m.to = value;
        else if (field == QStringLiteral("from"))
            m.from = value;
        else if (field == QStringLiteral("subject"))
            m.subject = value;
        else
            m.attachmentPath = writeFile(files, value, pdfLikeBytes());
        const mail::SendResult result = mail::sendMessage(server.settings(TlsMode::StartTls),
                                                          tvtest::SmtpTestServer::password(), m);
        QVERIFY(!result.sent);
        QCOMPARE(result.reason, reason);
        expectOnlySentinelDelivered();
    }

    void missingAttachmentIsRefused()
    {
        const mail::Message m = message(files.filePath(QStringLiteral("not-written.pdf")));
        const mail::SendResult result = mail::sendMessage(server.settings(TlsMode::StartTls),
                                                          tvtest::SmtpTestServer::password(), m);
        QVERIFY(!result.sent);
        QCOMPARE(result.reason, QStringLiteral("The file to attach was not found: ") + m.attachmentPath);
        expectOnlySentinelDelivered();
    }

    // An accepted address is a bare local part and domain around a single @; a display name,
    // brackets, blanks or a second recipient make it false.
    void plainAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("plain");
        QTest::newRow("simple") << QStringLiteral("accounts@acme.co.nz") << true;
        QTest::newRow("dots and plus") << QStringLiteral("first.last+orders@mail.example.com") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("no at") << QStringLiteral("accounts.acme.co.nz") << false;
        QTest::newRow("no local part") << QStringLiteral("@acme.co.nz") << false;
        QTest::newRow("no domain") << QStringLiteral("accounts@") << false;
        QTest::newRow("two ats") << QStringLiteral("a@b@acme.co.nz") << false;
        QTest::newRow("blank") << QStringLiteral("ac counts@acme.co.nz") << false;
        QTest::newRow("angle brackets") << QStringLiteral("<accounts@acme.co.nz>") << false;
        QTest::newRow("two recipients") << QStringLiteral("a@acme.co.nz,b@acme.co.nz") << false;
        QTest::newRow("name and address") << QStringLiteral("\"Acme\" a@acme.co.nz") << false;
        QTest::newRow("domain starts with a dot") << QStringLiteral("a@.acme.co.nz") << false;
        QTest::newRow("domain ends with a dot") << QStringLiteral("a@acme.co.nz.") << false;
        // The tab is not trimmed off first: it makes the address invalid even at the end.
        QTest::newRow("tab") << QStringLiteral("a@acme.co.nz\t") << false;
    }

    void plainAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, plain);
        QCOMPARE(mail::isPlainAddress(address), plain);
    }
};

// As a Q_OBJECT class in a .cpp file, the class needs moc's output included below it.
TV_TEST_CLASS(TestSmtpSending)
#include "tst_smtp.moc"
