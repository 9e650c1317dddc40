/*
 * Runs a mail server through a bash script as a child process and reads its deliveries back from
 * the disk. start() picks three loopback ports, hands them to the script and polls until they
 * answer; settings() then builds a client configuration from those ports, so it is of use only
 * after a successful start(). Deliveries are not cached: messages() reads the maildir afresh on
 * each call, and ReceivedMail parses its raw bytes each time it is asked. The script's files live
 * in m_dir, which goes with the object after the destructor has stopped the process.
 */
#include "SmtpTestServer.h"

#include "Programs.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tvtest {

namespace {

int loopbackSocket()
{
    return ::socket(AF_INET, SOCK_STREAM, 0);
}

sockaddr_in loopbackAddress(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Ports nobody listens on now: bound together on port 0, so that they differ, then let go.
bool pickFreePorts(int *ports, int count)
{
    std::vector<int> sockets;
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        const int fd = loopbackSocket();
        sockaddr_in address = loopbackAddress(0);
        socklen_t length = sizeof address;
        // getsockname writes the port the kernel chose over the 0 that was asked for.
        ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
             && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0;
        // Kept even when bind failed, so that the closing loop below releases it too.
        if (fd >= 0)
            sockets.push_back(fd);
        if (ok)
            ports[i] = ntohs(address.sin_port);
    }
    for (int fd : sockets)
        ::close(fd);
    return ok;
}

bool accepts(int port)
{
    const int fd = loopbackSocket();
    if (fd < 0)
        return false;
    const sockaddr_in address = loopbackAddress(port);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

QString decodeEncodedWords(QString value)
{
    // White space between two adjacent encoded words is no part of the text: "=?UTF-8?Q?a?=
    // =?UTF-8?Q?b?=" reads "ab".
    static const QRegularExpression between(QStringLiteral("\\?=\\s+=\\?"));
    value.replace(between, QStringLiteral("?==?"));
    // Words in a charset not written "UTF-8" do not match and stay in the result as they came.
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?([BbQq])\\?([^?]*)\\?="));
    QString result;
    qsizetype from = 0;
    for (auto it = word.globalMatch(value); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += value.mid(from, m.capturedStart() - from);
        QByteArray text = m.captured(2).toLatin1();
        if (m.captured(1).compare(QStringLiteral("B"), Qt::CaseInsensitive) == 0) {
            text = QByteArray::fromBase64(text);
        } else {
            // Underscores turn into spaces before the escapes are decoded; the other way round an
            // escaped underscore would be lost. "a_b=5Fc" gives "a b_c".
            text.replace('_', ' ');
            text = QByteArray::fromPercentEncoding(text, '=');
        }
        result += QString::fromUtf8(text);
        from = m.capturedEnd();
    }
    return result + value.mid(from);
}

// Maildir names begin "seconds.Mmicroseconds": the order of delivery.
std::pair<qint64, qint64> deliveryOrder(const QString &name)
{
    // The two numbers are compared as numbers, since text order would put "M1000" before "M52". A
    // name without the stamp gives {0, 0} and sorts first.
    static const QRegularExpression stamp(QStringLiteral("^(\\d+)\\.M(\\d+)"));
    const QRegularExpressionMatch m = stamp.match(name);
    return {m.captured(1).toLongLong(), m.captured(2).toLongLong()};
}

}  // namespace

QString ReceivedMail::header(const QString &name) const
{
    // With one kind of line end the first empty line marks the end of the headers, so a body line
    // that looks like a header is never found.
    QByteArray text = raw;
    text.replace("\r\n", "\n");
    const qsizetype end = text.indexOf("\n\n");
    const QString head = QString::fromUtf8(end < 0 ? text : text.left(end));
    QStringList fields;
    for (const QString &line : head.split(QLatin1Char('\n'))) {
        // Folded lines are joined before decoding, so that encoded words split over lines end up
        // with only a space between them, which decodeEncodedWords drops.
        if ((line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'))) && !fields.isEmpty())
            fields.last() += QLatin1Char(' ') + line.trimmed();
        else
            fields << line;
    }
    for (const QString &field : fields) {
        const qsizetype colon = field.indexOf(QLatin1Char(':'));
        if (colon > 0 && field.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return decodeEncodedWords(field.mid(colon + 1).trimmed());
    }
    return {};
}

QMap<QString, QByteArray> ReceivedMail::parts() const
{
    QMap<QString, QByteArray> result;
    // The folder is deleted on return, so the parts are read into memory first.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("message.eml")));
    if (!file.open(QIODevice::WriteOnly))
        return result;
    file.write(raw);
    // Closing flushes the bytes, which munpack reads from the file by its name.
    file.close();
    const QString out = dir.filePath(QStringLiteral("parts"));
    QDir().mkpath(out);
    QProcess munpack;
    munpack.start(tvtest::program(QStringLiteral("munpack")), {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("-C"), out,
                                              file.fileName()});
    // Also false when munpack cannot be started; the caller then gets an empty map.
    if (!munpack.waitForFinished(30000))
        return result;
    for (const QFileInfo &info : QDir(out).entryInfoList(QDir::Files)) {
        QFile part(info.filePath());
        if (part.open(QIODevice::ReadOnly))
            result.insert(info.fileName(), part.readAll());
    }
    return result;
}

QString ReceivedMail::text() const
{
    QByteArray body = parts().value(QStringLiteral("part1"));
    body.replace("\r\n", "\n");
    return QString::fromUtf8(body);
}

SmtpTestServer::~SmtpTestServer() { stop(); }

// `error` must point to a string: it is written without a check on each path that fails.
bool SmtpTestServer::start(QString *error)
{
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder for the mail server");
        return false;
    }
    // A port taken between choosing and binding makes Exim stop at once: choose again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!pickFreePorts(m_ports, 3)) {
            *error = QStringLiteral("no free loopback ports");
            return false;
        }
        // What the script prints on either stream can then be read back as the reason for a
        // failure.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(tvtest::program(QStringLiteral("bash")),
                        {QStringLiteral(TV_SMTP_TEST_SERVER_SCRIPT), m_dir.path(), QString::number(m_ports[0]),
                         QString::number(m_ports[1]), QString::number(m_ports[2]), user()});
        if (!m_process.waitForStarted(10000)) {
            *error = QStringLiteral("cannot run smtp-test-server.sh: ") + m_process.errorString();
            return false;
        }
        // The password goes in as one line on standard input, not among the arguments, which a
        // process listing shows. Closing the channel then gives the script its end of input.
        m_process.write(password().toUtf8() + '\n');
        m_process.closeWriteChannel();

        // waitForFinished is the pause between two polls. It returns early when the script exits,
        // and it keeps state() current without an event loop.
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running
               && !(accepts(m_ports[0]) && accepts(m_ports[1]) && accepts(m_ports[2])))
            m_process.waitForFinished(100);
        if (m_process.state() == QProcess::Running && accepts(m_ports[0]))
            return true;
        *error = QString::fromLocal8Bit(m_process.readAll()).trimmed() + QLatin1Char('\n') + logText();
        // The process has to be gone before the next attempt can start it again on new ports.
        stop();
        // Only a port clash is worth another attempt; any other failure would come back the same.
        if (!error->contains(QStringLiteral("in use")))
            break;
    }
    // The text holds at least the newline put between output and log, hence the trim before the
    // test.
    if (error->trimmed().isEmpty())
        *error = QStringLiteral("the mail server did not start");
    return false;
}

// Returns at once when nothing runs, so the destructor may follow an explicit call. The script
// gets ten seconds to end on the terminate request before it is killed.
void SmtpTestServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString SmtpTestServer::caFile() const { return m_dir.filePath(QStringLiteral("ca.crt")); }
QString SmtpTestServer::otherCaFile() const { return m_dir.filePath(QStringLiteral("other-ca.crt")); }

QString SmtpTestServer::logText() const
{
    QFile log(m_dir.filePath(QStringLiteral("log/mainlog")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

mail::SmtpSettings SmtpTestServer::settings(mail::TlsMode mode) const
{
    mail::SmtpSettings s;
    s.host = QStringLiteral("localhost");
    // Any mode but Implicit gets the STARTTLS port; a test of the plain listener has to set
    // plainPort() itself. The password is not among these settings either, so the caller takes it
    // from password().
    s.port = mode == mail::TlsMode::Implicit ? implicitTlsPort() : startTlsPort();
    s.tls = mode;
    s.userName = user();
    s.caFile = caFile();
    s.timeoutSeconds = 60;
    return s;
}

QList<ReceivedMail> SmtpTestServer::messages() const
{
    // A folder that does not exist yet lists as empty, so a server without deliveries gives an
    // empty list. Both folders are gathered before sorting, which keeps the order right across
    // them.
    QFileInfoList files;
    for (const QString &folder : {QStringLiteral("maildir/new"), QStringLiteral("maildir/cur")})
        files += QDir(m_dir.filePath(folder)).entryInfoList(QDir::Files);
    std::sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return deliveryOrder(a.fileName()) < deliveryOrder(b.fileName());
    });
    QList<ReceivedMail> result;
    for (const QFileInfo &info : files) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            result.append(ReceivedMail{file.readAll()});
    }
    return result;
}

// On a timeout the result is shorter than `count`, so callers check its size. It can also be
// longer, as whatever has arrived is returned.
QList<ReceivedMail> SmtpTestServer::waitForMessages(int count) const
{
    // The server delivers in a process of its own just after it has accepted the message.
    const QDeadlineTimer deadline(15000);
    QList<ReceivedMail> found = messages();
    while (found.size() < count && !deadline.hasExpired()) {
        QThread::msleep(50);
        found = messages();
    }
    return found;
}

// A message accepted but not yet delivered is not caught here and turns up afterwards; wait for
// the expected messages before clearing.
void SmtpTestServer::clearMessages()
{
    for (const QString &folder : {QStringLiteral("maildir/new"), QStringLiteral("maildir/cur")})
        for (const QFileInfo &info : QDir(m_dir.filePath(folder)).entryInfoList(QDir::Files))
            QFile::remove(info.filePath());
}

}  // namespace tvtest
