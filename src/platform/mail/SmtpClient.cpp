/*
 * Sends one mail message through libcurl over an encrypted connection. sendMessage first runs
 * checkMessage, which runs checkSettings, so bad input is turned down before any connection is
 * made. It then sets up the connection, the envelope, the headers and the MIME parts on one curl
 * handle and blocks until the transfer ends. While it runs, traceServer collects the server's
 * replies, from which a failed send takes its reason. The header lines are put together from plain
 * strings, so they rely on the checks having refused control characters.
 */
#include "SmtpClient.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUuid>

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace mail {

namespace {

// libcurl's global set-up has to come before the first handle. With call_once, threads that send
// at the same moment wait until the one set-up is done.
void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A character that must not appear in a header field: line breaks and the other controls.
bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

// A line break inside a header value would end the field and turn the rest of the value into
// further header lines. A tab is a control too, so a subject holding one is refused.
bool hasControl(const QString &text)
{
    for (QChar c : text)
        if (isControl(c))
            return true;
    return false;
}

// Accepts a name or IPv4 address made of letters, digits, dots and hyphens, or an IPv6 address in
// square brackets. Characters such as "/", "@" or a bare ":" would change how the URL built in
// sendMessage is split up.
bool isValidHost(const QString &host)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    static const QRegularExpression ipv6(QStringLiteral("^\\[[0-9A-Fa-f:.]+\\]$"));
    return name.match(host).hasMatch() || ipv6.match(host).hasMatch();
}

// The name this machine gives in EHLO; servers want a domain-like word.
QString ehloName()
{
    const QString name = QSysInfo::machineHostName();
    // A machine name such as MY_PC fails on its underscore, and then localhost is given instead.
    return isValidHost(name) && !name.startsWith(QLatin1Char('[')) ? name : QStringLiteral("localhost");
}

// "Sat, 26 Dec 2026 17:47:40 +1300", in English whatever the locale.
QByteArray rfc5322Date(const QDateTime &now)
{
    // Qt counts the days of the week from Monday as 1 to Sunday as 7, so the table starts with
    // Monday and is read at the day less one.
    static const char *const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = now.date();
    const QTime t = now.time();
    const int offsetMinutes = now.offsetFromUtc() / 60;
    // The sign is written separately, as dividing a negative offset would put a minus into both
    // hours and minutes. An offset of -210 minutes gives 210, then 3 and 30, and prints as -0330.
    const int absolute = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    return QStringLiteral("%1, %2 %3 %4 %5:%6:%7 %8%9%10")
        .arg(QLatin1String(days[d.dayOfWeek() - 1]))
        .arg(d.day())
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.year())
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1Char(offsetMinutes < 0 ? '-' : '+'))
        .arg(absolute / 60, 2, 10, QLatin1Char('0'))
        .arg(absolute % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

// A subject of printable ASCII goes as it is; anything else as UTF-8 encoded words, each cut
// on a character boundary so that no word holds half a character.
QByteArray encodedSubject(const QString &subject)
{
    bool plain = true;
    for (QChar c : subject)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            plain = false;
    if (plain)
        return subject.toLatin1();

    constexpr int bytesPerWord = 45;  // 60 base64 characters: a word of 72, within the limit of 75
    QList<QByteArray> words;
    QByteArray current;
    for (int i = 0; i < subject.size();) {
        // A character outside the basic plane is two QChars, a surrogate pair, and must be
        // converted as one to give valid UTF-8.
        const int length = subject.at(i).isHighSurrogate() && i + 1 < subject.size() ? 2 : 1;
        const QByteArray character = subject.mid(i, length).toUtf8();
        // The word is closed before a character that would not fit. Thirty "é" of 2 bytes each
        // fill the first word with 22 (44 bytes), as the next would make 46; the second word takes
        // the other 8.
        if (current.size() + character.size() > bytesPerWord) {
            words << current;
            current.clear();
        }
        current += character;
        i += length;
    }
    if (!current.isEmpty())
        words << current;
    QByteArray result;
    // Mail readers drop the blank between two neighbouring encoded words, so the pieces join up
    // again without a gap.
    for (const QByteArray &word : words) {
        if (!result.isEmpty())
            result += ' ';
        result += "=?UTF-8?B?" + word.toBase64() + "?=";
    }
    return result;
}

// Mail lines end in CR LF whatever the editor gave.
QByteArray crlfBody(QString body)
{
    // CR LF must be folded first; otherwise its CR would become a second line break. "a\r\nb\rc"
    // turns into "a\nb\nc" and then into "a\r\nb\r\nc".
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    body.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return body.toUtf8();
}

// Only the ending of the name is looked at, in either case; the file itself is not opened.
QByteArray mimeTypeOf(const QString &path)
{
    return path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? QByteArrayLiteral("application/pdf")
                                                                       : QByteArrayLiteral("application/octet-stream");
}

// What the server said, kept from libcurl's protocol trace. Only the server's replies are kept:
// the lines sent to the server (which carry the login) are never looked at.
struct ServerReplies {
    QByteArray text;

    // The last reply with an error code (4xx or 5xx), continuation lines joined: "535 Incorrect
    // authentication data".
    QString lastError() const
    {
        QStringList current;
        QString last;
        // A reply line is a three-digit code, then "-" when more lines follow or a blank on the
        // last one, then the text from position 4. A later success does not clear an error already
        // found: after 250, 535 and 221 the result is still the 535 reply.
        for (const QByteArray &raw : text.split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.size() < 3)
                continue;
            current << line.mid(4).trimmed();
            if (line.size() > 3 && line.at(3) == QLatin1Char('-'))
                continue;  // more lines of this reply follow
            if (line.startsWith(QLatin1Char('4')) || line.startsWith(QLatin1Char('5')))
                last = (line.left(3) + QLatin1Char(' ') + current.join(QLatin1Char(' '))).simplified();
            current.clear();
        }
        return last;
    }
};

int traceServer(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    // The data has no closing zero, so its length must be passed on. The return value must be 0,
    // as libcurl requires of this callback.
    if (type == CURLINFO_HEADER_IN)
        static_cast<ServerReplies *>(user)->text.append(data, static_cast<qsizetype>(size));
    return 0;
}

// Owns what one send hands to libcurl, so that every early return frees it.
struct CurlSend {
    CURL *curl = nullptr;
    curl_mime *mime = nullptr;
    curl_slist *headers = nullptr;
    curl_slist *recipients = nullptr;

    // The list and MIME functions accept null, so a send given up halfway frees just the parts it
    // had made.
    ~CurlSend()
    {
        curl_slist_free_all(recipients);
        curl_slist_free_all(headers);
        curl_mime_free(mime);  // frees the parts and the headers handed to them
        if (curl)
            curl_easy_cleanup(curl);
    }
};

}  // namespace

// 465 is the port where TLS starts with the connection; 587 is the submission port, where STARTTLS
// switches it on.
int defaultPort(TlsMode mode) { return mode == TlsMode::Implicit ? 465 : 587; }

bool isPlainAddress(const QString &address)
{
    static const QString forbidden = QStringLiteral("<>()[],;:\"\\ \t");
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // There must be exactly one "@", with text on both sides of it.
    if (at <= 0 || at != address.lastIndexOf(QLatin1Char('@')) || at == address.size() - 1)
        return false;
    // Brackets and blanks are refused, so a display name with the address in angle brackets does
    // not pass; sendMessage adds the brackets itself. Refusing the comma and semicolon keeps the
    // field to a single address.
    for (QChar c : address)
        if (isControl(c) || forbidden.contains(c))
            return false;
    const QString domain = address.mid(at + 1);
    return !domain.startsWith(QLatin1Char('.')) && !domain.endsWith(QLatin1Char('.'));
}

// Gives the first problem found as text for the user, or an empty string when there is none. An
// empty user name passes and means sending without a login.
QString checkSettings(const SmtpSettings &settings)
{
    if (settings.host.trimmed().isEmpty())
        return QStringLiteral("No mail server is set up.");
    if (!isValidHost(settings.host.trimmed()))
        return QStringLiteral("The mail server's name is not valid.");
    if (settings.port < 1 || settings.port > 65535)
        return QStringLiteral("The mail server's port is not valid.");
    if (hasControl(settings.userName))
        return QStringLiteral("The mail server's user name is not valid.");
    if (!settings.caFile.isEmpty() && !(QFileInfo(settings.caFile).isFile() && QFileInfo(settings.caFile).isReadable()))
        return QStringLiteral("The CA file %1 cannot be read.").arg(settings.caFile);
    return {};
}

// The body is not checked, as line breaks belong in it and it travels as an encoded MIME part, not
// in a header. An empty attachment path means no attachment.
QString checkMessage(const SmtpSettings &settings, const Message &message)
{
    if (const QString problem = checkSettings(settings); !problem.isEmpty())
        return problem;
    if (!isPlainAddress(message.from))
        return QStringLiteral("The sender's address is not valid.");
    if (!isPlainAddress(message.to))
        return QStringLiteral("The recipient's address is not valid.");
    if (hasControl(message.subject))
        return QStringLiteral("The subject cannot hold a line break.");
    if (!message.attachmentPath.isEmpty()) {
        const QFileInfo file(message.attachmentPath);
        if (hasControl(file.fileName()))
            return QStringLiteral("The attached file's name cannot hold a line break.");
        if (!file.isFile() || !file.isReadable())
            return QStringLiteral("The file to attach was not found: %1").arg(message.attachmentPath);
    }
    return {};
}

SendResult sendMessage(const SmtpSettings &settings, const QString &password, const Message &message)
{
    if (const QString problem = checkMessage(settings, message); !problem.isEmpty())
        return {false, problem};

    initialiseCurlOnce();
    CurlSend send;
    send.curl = curl_easy_init();
    if (!send.curl)
        return {false, QStringLiteral("The mail connection could not be set up.")};
    CURL *curl = send.curl;

    // For SMTP, libcurl takes the path of the URL as the name to give in EHLO. "smtps" starts TLS
    // at once, while "smtp" connects in plain text and is then raised by STARTTLS.
    const QByteArray url = QStringLiteral("%1://%2:%3/%4")
                               .arg(settings.tls == TlsMode::Implicit ? QStringLiteral("smtps") : QStringLiteral("smtp"),
                                    settings.host.trimmed())
                               .arg(settings.port)
                               .arg(ehloName())
                               .toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // A large attachment on a slow line may take long; a connection that stalls is given up.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Together with the limit above, this gives up once the speed stays below one byte a second
    // for timeoutSeconds. There is no limit on the total time.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(settings.timeoutSeconds));

    // Encrypted or nothing: STARTTLS must succeed before the login, and the certificate and the
    // host name are checked whatever the settings say.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // This is the lowest version accepted; newer ones may still be agreed on.
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host connected to.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without a CA file, libcurl keeps its default set of authorities.
    const QByteArray caFile = QFile::encodeName(settings.caFile);
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());

    // These two are not const, so that they can be overwritten after the transfer. libcurl makes
    // its own copies of the option strings.
    QByteArray user = settings.userName.toUtf8();
    QByteArray secret = password.toUtf8();
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, secret.constData());
    }

    ServerReplies replies;
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, traceServer);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &replies);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);  // feeds traceServer only; nothing is printed
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const QByteArray from = message.from.toUtf8();
    const QByteArray to = message.to.toUtf8();
    // The envelope addresses decide where the mail goes and where bounces return; the From and To
    // headers below are only what the reader sees.
    const QByteArray envelopeFrom = '<' + from + '>';
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, envelopeFrom.constData());
    send.recipients = curl_slist_append(send.recipients, ('<' + to + '>').constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, send.recipients);

    // checkMessage has made sure of exactly one "@", so what follows it is the domain. The random
    // UUID before it keeps the Message-ID different for each send.
    const QByteArray domain = from.mid(from.indexOf('@') + 1);
    const QByteArray messageId = QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' + domain;
    // curl_slist_append copies each string, so the temporaries may go. libcurl adds the MIME
    // headers itself.
    for (const QByteArray &header :
         {"Date: " + rfc5322Date(QDateTime::currentDateTime()), "From: " + from, "To: " + to,
          "Subject: " + encodedSubject(message.subject), "Message-ID: <" + messageId + '>'})
        send.headers = curl_slist_append(send.headers, header.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, send.headers);

    send.mime = curl_mime_init(curl);
    // The text part comes first, so that mail readers show it as the body with the attachment
    // after it.
    curl_mimepart *text = curl_mime_addpart(send.mime);
    const QByteArray body = crlfBody(message.body);
    curl_mime_data(text, body.constData(), static_cast<size_t>(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    // Quoted-printable keeps the lines short and in ASCII, so the text also passes servers that do
    // not take 8-bit mail.
    curl_mime_encoder(text, "quoted-printable");
    if (!message.attachmentPath.isEmpty()) {
        const QFileInfo file(message.attachmentPath);
        curl_mimepart *attached = curl_mime_addpart(send.mime);
        // The contents are read during the transfer, so a file removed after the check makes the
        // send itself fail.
        curl_mime_filedata(attached, QFile::encodeName(file.absoluteFilePath()).constData());
        // Must follow curl_mime_filedata, which sets a name of its own from the path; this
        // replaces it with the name in UTF-8.
        curl_mime_filename(attached, file.fileName().toUtf8().constData());
        curl_mime_type(attached, mimeTypeOf(file.fileName()).constData());
        curl_mime_encoder(attached, "base64");
    }
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, send.mime);

    const CURLcode code = curl_easy_perform(curl);

    // The copies of the login this function made go now; libcurl frees its own.
    secret.fill('\0');
    user.fill('\0');

    if (code == CURLE_OK)
        return {true, {}};
    // The server's own words say most, such as why a login was refused. Without an error reply,
    // for instance when the host was not found, libcurl's detailed message is used, and last the
    // general text for its code, so the reason is not left blank.
    QString reason = replies.lastError();
    if (reason.isEmpty())
        reason = QString::fromUtf8(errorText).trimmed();
    if (reason.isEmpty())
        reason = QString::fromUtf8(curl_easy_strerror(code));
    return {false, reason};
}

}  // namespace mail
