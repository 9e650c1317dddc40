#include "IniFile.h"

#include "platform/ui/Format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>

namespace ini {

namespace {

// The characters of Windows-1252 at 0x80..0x9F; the rest of the code page is Latin-1.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromCp1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return out;
}

std::optional<QByteArray> toCp1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += char(u);
            continue;
        }
        int found = -1;
        for (int i = 0; i < 32; ++i)
            if (kCp1252High[i] == u)
                found = i;
        if (found < 0)
            return std::nullopt;
        out += char(0x80 + found);
    }
    return out;
}

QString unquoted(const QString &value)
{
    const QString v = value.trimmed();
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

bool isComment(const QString &trimmedLine) { return trimmedLine.startsWith(QLatin1Char(';')); }

// The name of a "[section]" line, or nothing.
std::optional<QString> sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

// The key of a "key=value" line, or nothing.
std::optional<QString> keyName(const QString &line)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || isComment(t) || t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return std::nullopt;
    return t.left(eq).trimmed();
}

QString rawValue(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1);
}

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

struct IniFile::Content {
    QStringList lines;
    bool cp1252 = false;

    // The line index of the first matching section header, or -1.
    qsizetype sectionLine(const QString &section) const
    {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (const auto name = sectionName(lines[i]); name && sameName(*name, section))
                return i;
        return -1;
    }
    // One past the last line of the section that starts at `header`.
    qsizetype sectionEnd(qsizetype header) const
    {
        qsizetype i = header + 1;
        while (i < lines.size() && !sectionName(lines[i]))
            ++i;
        return i;
    }
    qsizetype keyLine(const QString &section, const QString &key) const
    {
        const qsizetype header = sectionLine(section);
        if (header < 0)
            return -1;
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i)
            if (const auto k = keyName(lines[i]); k && sameName(*k, key))
                return i;
        return -1;
    }
};

IniFile::IniFile(const QString &path) : m_path(path) {}

IniFile::Content IniFile::load() const
{
    Content c;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return c;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        text = fromCp1252(bytes);
        c.cp1252 = true;
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    c.lines = text.split(QLatin1Char('\n'));
    if (!c.lines.isEmpty() && c.lines.back().isEmpty())
        c.lines.removeLast();
    return c;
}

bool IniFile::save(const Content &content)
{
    m_error.clear();
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath())) {
        m_error = QStringLiteral("Cannot create the folder %1").arg(info.absolutePath());
        return false;
    }
    QString text;
    for (const QString &line : content.lines)
        text += line + QLatin1String("\r\n");
    QByteArray bytes;
    if (content.cp1252) {
        if (auto cp = toCp1252(text))
            bytes = *cp;
        else
            bytes = text.toUtf8();
    } else {
        bytes = text.toUtf8();
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_error = QStringLiteral("Cannot write %1: %2").arg(m_path, file.errorString());
        return false;
    }
    return true;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Content c = load();
    const qsizetype i = c.keyLine(section, key);
    return i < 0 ? defaultValue : unquoted(rawValue(c.lines[i]));
}

qint64 IniFile::readInteger(const QString &section, const QString &key, qint64 defaultValue) const
{
    const QString s = readString(section, key).trimmed();
    bool ok = false;
    qint64 v = 0;
    if (s.startsWith(QLatin1Char('$')))
        v = s.mid(1).toLongLong(&ok, 16);
    else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = s.mid(2).toLongLong(&ok, 16);
    else
        v = s.toLongLong(&ok, 10);
    return ok ? v : defaultValue;
}

double IniFile::readFloat(const QString &section, const QString &key, double defaultValue) const
{
    const auto v = ui::parseNumber(readString(section, key));
    return v ? *v : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QDate IniFile::readDate(const QString &section, const QString &key, const QDate &defaultValue) const
{
    const QDate d = ui::parseDate(readString(section, key));
    return d.isValid() ? d : defaultValue;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    Content c = load();
    const QString k = key.trimmed();
    const qsizetype existing = c.keyLine(section, k);
    if (existing >= 0) {
        const QString line = c.lines[existing];
        c.lines[existing] = line.left(line.indexOf(QLatin1Char('='))) + QLatin1Char('=') + value;
        return save(c);
    }
    const qsizetype header = c.sectionLine(section);
    if (header < 0) {
        if (!c.lines.isEmpty() && !c.lines.back().trimmed().isEmpty())
            c.lines << QString();
        c.lines << QLatin1Char('[') + section.trimmed() + QLatin1Char(']') << k + QLatin1Char('=') + value;
        return save(c);
    }
    // After the section's last key or comment, before the blank lines that end it.
    qsizetype at = c.sectionEnd(header);
    while (at > header + 1 && c.lines[at - 1].trimmed().isEmpty())
        --at;
    c.lines.insert(at, k + QLatin1Char('=') + value);
    return save(c);
}

bool IniFile::writeInteger(const QString &section, const QString &key, qint64 value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeFloat(const QString &section, const QString &key, double value)
{
    return writeString(section, key, ui::numberText(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::writeDate(const QString &section, const QString &key, const QDate &value)
{
    return writeString(section, key, ui::formatDate(value, ui::shortDateMask()));
}

QStringList IniFile::readSection(const QString &section) const
{
    QStringList keys;
    for (const QString &line : readSectionValues(section))
        keys << line.left(line.indexOf(QLatin1Char('='))).trimmed();
    return keys;
}

QStringList IniFile::readSectionValues(const QString &section) const
{
    const Content c = load();
    QStringList out;
    const qsizetype header = c.sectionLine(section);
    if (header < 0)
        return out;
    const qsizetype end = c.sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i)
        if (keyName(c.lines[i]))
            out << c.lines[i].trimmed();
    return out;
}

QStringList IniFile::readSections() const
{
    const Content c = load();
    QStringList out;
    for (const QString &line : c.lines)
        if (const auto name = sectionName(line))
            out << *name;
    return out;
}

bool IniFile::sectionExists(const QString &section) const { return load().sectionLine(section) >= 0; }

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return load().keyLine(section, key) >= 0;
}

bool IniFile::eraseSection(const QString &section)
{
    Content c = load();
    bool changed = false;
    for (qsizetype header = c.sectionLine(section); header >= 0; header = c.sectionLine(section)) {
        c.lines.erase(c.lines.begin() + header, c.lines.begin() + c.sectionEnd(header));
        changed = true;
    }
    return changed ? save(c) : true;
}

bool IniFile::deleteKey(const QString &section, const QString &key)
{
    Content c = load();
    const qsizetype i = c.keyLine(section, key);
    if (i < 0)
        return true;
    c.lines.removeAt(i);
    return save(c);
}

bool IniFile::ensureExists()
{
    if (QFileInfo::exists(m_path))
        return true;
    return save(Content{});
}

}  // namespace ini
