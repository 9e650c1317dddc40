#include "InvoiceLineTexts.h"

#include "platform/ini/IniFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace invoicing {

InvoiceLineTexts::InvoiceLineTexts(const QString &dataFolder, int coyCode)
    : m_path(QDir(dataFolder).filePath(fileName(coyCode)))
{
}

QString InvoiceLineTexts::fileName(int coyCode) { return QStringLiteral("InvTxt%1.ini").arg(coyCode); }

QString InvoiceLineTexts::countKey(int lineNo) { return QString::number(lineNo) + QStringLiteral("Lines"); }
QString InvoiceLineTexts::textKey(int lineNo, int index)
{
    return QString::number(lineNo) + QLatin1Char('-') + QString::number(index);
}
QString InvoiceLineTexts::olderTextKey(int lineNo, int index)
{
    return QString::number(lineNo) + QLatin1Char('0') + QString::number(index);
}
QString InvoiceLineTexts::singleKey(int lineNo) { return QString::number(lineNo); }

QStringList InvoiceLineTexts::read(const QString &invoiceNo, int lineNo) const { return read(invoiceNo, lineNo, {}); }

QStringList InvoiceLineTexts::read(const QString &invoiceNo, int lineNo, const QList<int> &invoiceLines) const
{
    const ini::IniFile file(m_path);
    const QString section = invoiceNo.trimmed();
    const qint64 count = file.readInteger(section, countKey(lineNo), 0);
    QStringList lines;
    if (count < 0)
        return lines;
    if (count > 0) {
        // The keys the section holds, read once: a count beyond the keys written is damage.
        QSet<QString> present;
        for (const QString &key : file.readSection(section))
            present.insert(key.toLower());
        const bool written = present.contains(textKey(lineNo, 0));
        const auto keyOf = [&](int i) { return written ? textKey(lineNo, i) : olderTextKey(lineNo, i); };
        // The text runs to its last key written, at most kMaxLines lines; a key missing before it
        // is an empty line.
        int end = int(std::min<qint64>(count, kMaxLines));
        while (end > 0 && !present.contains(keyOf(end - 1).toLower()))
            --end;
        for (int i = 0; i < end; ++i)
            lines << (present.contains(keyOf(i).toLower()) ? file.readString(section, keyOf(i)) : QString());
        return lines;
    }
    const QString single = singleKey(lineNo);
    if (!file.valueExists(section, single))
        return lines;
    // Another line's text in the older form: its key starts with that line's number and "0"
    // and ends with an index under its count.
    for (int other : invoiceLines) {
        const QString prefix = QString::number(other) + QLatin1Char('0');
        if (other == lineNo || !single.startsWith(prefix) || single.size() == prefix.size())
            continue;
        const QString index = single.mid(prefix.size());
        if (index.size() > 1 && index.startsWith(QLatin1Char('0')))
            continue;  // indexes are written without leading zeros
        if (file.valueExists(section, textKey(other, 0)))
            continue;  // written in the new form: the older keys are not its
        if (index.toLongLong() < file.readInteger(section, countKey(other), 0))
            return lines;
    }
    lines << file.readString(section, single);
    return lines;
}

QString InvoiceLineTexts::tooManyLinesText(int lines)
{
    return QStringLiteral("A text can have at most %1 lines; this one has %2.").arg(kMaxLines).arg(lines);
}

bool InvoiceLineTexts::write(const QString &invoiceNo, int lineNo, const QStringList &given)
{
    // A break inside a line starts the next line.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    QStringList lines;
    for (const QString &line : given)
        lines << line.split(breaks);
    if (lines.size() > kMaxLines) {
        m_error = tooManyLinesText(int(lines.size()));
        return false;
    }
    ini::IniFile file(m_path);
    const QString section = invoiceNo.trimmed();
    auto failed = [&] {
        m_error = file.lastError();
        return false;
    };
    if (!file.writeInteger(section, countKey(lineNo), lines.size()))
        return failed();
    for (int i = 0; i < lines.size(); ++i)
        if (!file.writeString(section, textKey(lineNo, i), lines.at(i)))
            return failed();
    // Text keys of a longer earlier text: unread, but a later deletion should not meet them.
    const QRegularExpression ownKey(QStringLiteral("^%1-(\\d+)$").arg(lineNo));
    for (const QString &key : file.readSection(section)) {
        const auto match = ownKey.match(key);
        if (match.hasMatch() && match.captured(1).toInt() >= lines.size() && !file.deleteKey(section, key))
            return failed();
    }
    m_error.clear();
    return true;
}

bool InvoiceLineTexts::remove(const QString &invoiceNo, int lineNo, const QList<int> &otherLines, Removed *removed)
{
    ini::IniFile file(m_path);
    const QString section = invoiceNo.trimmed();
    m_error.clear();
    if (removed)
        removed->clear();
    if (!file.sectionExists(section))
        return true;

    // Keys that another line of the invoice reads in the older form.
    QSet<QString> othersKeys;
    for (int other : otherLines) {
        if (other == lineNo)
            continue;
        othersKeys.insert(singleKey(other));
        const qint64 count = std::min<qint64>(file.readInteger(section, countKey(other), 0), kMaxLines);
        for (int i = 0; i < count; ++i)
            othersKeys.insert(olderTextKey(other, i));
    }

    QStringList keys{countKey(lineNo)};
    const qint64 count = std::min<qint64>(file.readInteger(section, countKey(lineNo), 0), kMaxLines);
    for (int i = 0; i < count; ++i)
        keys << olderTextKey(lineNo, i);
    keys << singleKey(lineNo);
    const QRegularExpression ownKey(QStringLiteral("^%1-\\d+$").arg(lineNo));
    QSet<QString> present;
    for (const QString &key : file.readSection(section)) {
        present.insert(key.toLower());
        if (ownKey.match(key).hasMatch())
            keys << key;
    }

    for (const QString &key : std::as_const(keys)) {
        if (othersKeys.contains(key) || !present.contains(key.toLower()))
            continue;
        present.remove(key.toLower());  // a key listed twice is taken out once
        const QString value = file.readString(section, key);
        if (!file.deleteKey(section, key)) {
            m_error = file.lastError();
            return false;
        }
        if (removed)
            removed->append({key, value});
    }
    return true;
}

bool InvoiceLineTexts::restore(const QString &invoiceNo, const Removed &removed)
{
    ini::IniFile file(m_path);
    for (const auto &[key, value] : removed) {
        if (!file.writeString(invoiceNo.trimmed(), key, value)) {
            m_error = file.lastError();
            return false;
        }
    }
    m_error.clear();
    return true;
}

}  // namespace invoicing
