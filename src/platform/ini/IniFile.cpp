/*
 * Reads and edits ini files as a list of text lines, so that comments, blank lines and order
 * survive a change. Reads on IniFile load and parse the file at each call. Writes go through
 * change(), which parses the content handed over under the lock, edits its lines and encodes them
 * again. Section and key names are compared without regard to case, and a lookup takes the first
 * match. An IniSnapshot keeps the values of a single load for callers that read many.
 */
#include "IniFile.h"

#include "TextEncodings.h"

#include "platform/db/DataFiles.h"
#include "platform/ui/Format.h"

#include <optional>

namespace ini {

namespace {

// Takes off one matching pair of quotes: "a b" gives a b, while 'a b" stays whole. Spaces inside
// the quotes are kept. The size test stops a lone quote from counting as both ends.
QString unquoted(const QString &value)
{
    const QString v = value.trimmed();
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

// Only a semicolon at the start makes a comment; one after a value is part of the value.
bool isComment(const QString &trimmedLine) { return trimmedLine.startsWith(QLatin1Char(';')); }

// The name of a "[section]" line, or nothing.
std::optional<QString> sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    // Text behind the bracket is ignored, so "[Help] x" names Help. A line with no closing bracket
    // is not a header and does not end the section it stands in.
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
    // The first "=" splits the line: Path=a=b has the key Path and the value a=b. At position 0
    // there is no key, so "=5" is skipped.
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

// The parsed file: its lines without line ends, and whether encode() should try Windows-1252
// first. Line indexes hold only until a line is inserted or removed.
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
        // Blank lines before the next header still belong to this section, which is why inserting
        // a key has to step back over them.
        qsizetype i = header + 1;
        while (i < lines.size() && !sectionName(lines[i]))
            ++i;
        return i;
    }
    // Searches only the first section of that name; a key that stands only in a later repeat is
    // not found.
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

// A missing file gives no lines, so reads fall back to their defaults and a write starts from
// nothing.
IniFile::Content IniFile::parse(const std::optional<QByteArray> &read)
{
    Content c;
    if (!read)
        return c;
    QByteArray bytes = *read;
    // The byte-order mark is taken off so that it cannot stand before the bracket of a header on
    // the first line. encode() does not put it back.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text = decodeText(bytes, &c.cp1252);
    // Pairs go first: replacing the lone CR before them would make two line ends out of each pair.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    c.lines = text.split(QLatin1Char('\n'));
    // "a=1" with a line end splits into "a=1" and an empty piece. If that piece stayed, each write
    // would add a blank line at the end.
    if (!c.lines.isEmpty() && c.lines.back().isEmpty())
        c.lines.removeLast();
    return c;
}

IniFile::Content IniFile::load() const { return parse(db::files::read(m_path)); }

// Line ends come out as CRLF whatever they were before. When toWindows1252 yields nothing, the
// whole file is written as UTF-8.
QByteArray IniFile::encode(const Content &content)
{
    QString text;
    for (const QString &line : content.lines)
        text += line + QLatin1String("\r\n");
    if (content.cp1252)
        if (auto cp = toWindows1252(text))
            return *cp;
    return text.toUtf8();
}

// The edit must work on the Content it is given, not on an earlier load, or it would undo what
// another desktop wrote meanwhile. An edit that returns false hands back nothing to write.
bool IniFile::change(const std::function<bool(Content &)> &edit)
{
    m_error.clear();
    // On a server one transaction under the books' writer lock; on a disk under the file's lock.
    return db::files::update(
        m_path,
        [&](const std::optional<QByteArray> &current) -> std::optional<QByteArray> {
            Content c = parse(current);
            if (!edit(c))
                return std::nullopt;
            return encode(c);
        },
        &m_error);
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Content c = load();
    const qsizetype i = c.keyLine(section, key);
    // A key that is there with no value gives an empty string, not the default.
    return i < 0 ? defaultValue : unquoted(rawValue(c.lines[i]));
}

// $1F and 0x1F both give 31. Empty text, or text with other characters in it such as 12abc, gives
// the default.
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
    // Goes by the number, so 1 and -1 are both true. A word such as "yes" is not a number and
    // gives the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QDate IniFile::readDate(const QString &section, const QString &key, const QDate &defaultValue) const
{
    const QDate d = ui::parseDate(readString(section, key));
    return d.isValid() ? d : defaultValue;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    return change([&](Content &c) {
        const QString k = key.trimmed();
        const qsizetype existing = c.keyLine(section, k);
        if (existing >= 0) {
            const QString line = c.lines[existing];
            // The text before "=" stays as the file has it, with its case and indent. The value
            // goes in as given, without the quotes the old one may have had.
            c.lines[existing] = line.left(line.indexOf(QLatin1Char('='))) + QLatin1Char('=') + value;
            return true;
        }
        const qsizetype header = c.sectionLine(section);
        if (header < 0) {
            // Sets a new section off with one blank line, unless the file is empty or already ends
            // in one.
            if (!c.lines.isEmpty() && !c.lines.back().trimmed().isEmpty())
                c.lines << QString();
            c.lines << QLatin1Char('[') + section.trimmed() + QLatin1Char(']') << k + QLatin1Char('=') + value;
            return true;
        }
        // After the section's last key or comment, before the blank lines that end it.
        qsizetype at = c.sectionEnd(header);
        // The bound keeps the new key below the header when the section holds nothing but blank
        // lines.
        while (at > header + 1 && c.lines[at - 1].trimmed().isEmpty())
            --at;
        c.lines.insert(at, k + QLatin1Char('=') + value);
        return true;
    });
}

// Applies the values in order within a single change, so the file is parsed and encoded once for
// the whole list. A later value for the same key replaces an earlier one.
bool IniFile::writeStrings(const QList<Value> &values)
{
    if (values.isEmpty())
        return true;
    // The file as blocks, so that a value finds its section without a walk of the whole file:
    // the lines before the first section, then each section from its header line on.
    struct Block {
        QStringList lines;
    };
    return change([&](Content &c) {
        // Block 0 takes the lines before the first header and may stay empty. It never enters
        // firstBlock, so the blocks found through it all start with a header line.
        QList<Block> blocks(1);
        QHash<QString, qsizetype> firstBlock;  // lower-case section name -> the first block of that name
        for (const QString &line : c.lines) {
            if (const auto name = sectionName(line)) {
                blocks.append(Block{{line}});
                // A repeated section keeps its own block but is not registered, so values go to
                // the first one, as in sectionLine().
                if (!firstBlock.contains(name->toLower()))
                    firstBlock.insert(name->toLower(), blocks.size() - 1);
            } else {
                blocks.back().lines << line;
            }
        }
        for (const Value &v : values) {
            const QString k = v.key.trimmed();
            const QString name = v.section.trimmed().toLower();
            const auto found = firstBlock.constFind(name);
            if (found == firstBlock.constEnd()) {
                QStringList &last = blocks.back().lines;
                if (!last.isEmpty() && !last.back().trimmed().isEmpty())
                    last << QString();
                blocks.append(Block{{QLatin1Char('[') + v.section.trimmed() + QLatin1Char(']'), k + QLatin1Char('=') + v.value}});
                // Registered at once, so that the next value for the same new section joins this
                // block and does not start another.
                firstBlock.insert(name, blocks.size() - 1);
                continue;
            }
            QStringList &lines = blocks[found.value()].lines;
            qsizetype existing = -1;
            // Starts at 1 to pass over the header.
            for (qsizetype i = 1; i < lines.size() && existing < 0; ++i)
                if (const auto key = keyName(lines[i]); key && sameName(*key, k))
                    existing = i;
            if (existing >= 0) {
                const QString line = lines[existing];
                lines[existing] = line.left(line.indexOf(QLatin1Char('='))) + QLatin1Char('=') + v.value;
                continue;
            }
            // For the lines [A], x=1 and a blank one, at falls from 3 to 2 and the key lands right
            // below x=1.
            qsizetype at = lines.size();
            while (at > 1 && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, k + QLatin1Char('=') + v.value);
        }
        c.lines.clear();
        for (const Block &b : std::as_const(blocks))
            c.lines << b.lines;
        return true;
    });
}

// Stores names in lower case and keeps the first of repeated sections and keys, so a lookup agrees
// with readString() on the same content.
IniSnapshot IniFile::snapshot() const
{
    IniSnapshot snap;
    const Content c = load();
    QHash<QString, QString> *current = nullptr;  // null before the first section and in a repeated one
    for (const QString &line : c.lines) {
        if (const auto name = sectionName(line)) {
            const QString key = name->toLower();
            // Indexing creates the entry, so a section without keys still exists in the snapshot.
            // The pointer is set anew at each header, before a further entry could move the one it
            // points to.
            current = snap.m_values.contains(key) ? nullptr : &snap.m_values[key];
            continue;
        }
        if (!current)
            continue;
        if (const auto key = keyName(line); key && !current->contains(key->toLower()))
            current->insert(key->toLower(), unquoted(rawValue(line)));
    }
    return snap;
}

bool IniSnapshot::sectionExists(const QString &section) const { return m_values.contains(section.trimmed().toLower()); }

QString IniSnapshot::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const auto s = m_values.constFind(section.trimmed().toLower());
    if (s == m_values.constEnd())
        return defaultValue;
    const auto v = s->constFind(key.trimmed().toLower());
    return v == s->constEnd() ? defaultValue : v.value();
}

QDate IniSnapshot::readDate(const QString &section, const QString &key, const QDate &defaultValue) const
{
    const QDate d = ui::parseDate(readString(section, key));
    return d.isValid() ? d : defaultValue;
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
    // The lines come filtered through keyName(), so each has an "=". A repeated key is listed as
    // often as it occurs.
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

// Lists headers in file order, with a repeated section named each time.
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
    return change([&](Content &c) {
        bool changed = false;
        // Searches again from the top because each removal shifts the lines below. Repeats have to
        // go as well, or a second section of that name would become the first and be read in its
        // place.
        for (qsizetype header = c.sectionLine(section); header >= 0; header = c.sectionLine(section)) {
            c.lines.erase(c.lines.begin() + header, c.lines.begin() + c.sectionEnd(header));
            changed = true;
        }
        return changed;
    });
}

bool IniFile::deleteKey(const QString &section, const QString &key)
{
    return change([&](Content &c) {
        const qsizetype i = c.keyLine(section, key);
        // With no such key the edit reports no change, so the file is not rewritten.
        if (i < 0)
            return false;
        c.lines.removeAt(i);
        return true;
    });
}

bool IniFile::ensureExists()
{
    // This check only spares the locked update when the file is there. The one inside the update
    // decides, as the file may appear between the two.
    if (db::files::exists(m_path))
        return true;
    m_error.clear();
    // Made empty unless another desktop made it meanwhile.
    return db::files::update(
        m_path,
        [](const std::optional<QByteArray> &current) -> std::optional<QByteArray> {
            if (current)
                return std::nullopt;
            return QByteArray();
        },
        &m_error);
}

}  // namespace ini
