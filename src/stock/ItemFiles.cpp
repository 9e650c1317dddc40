/*
 * Keeps the long descriptions in LongDesc.ini and the publisher list in PubList.txt, opening or
 * reading the file afresh on every call, so nothing is held in memory between calls. The
 * description functions work on the item's own section and then on the older one named by the code
 * alone, which is used only when belongsTo accepts it. Adding a publisher reads the whole list,
 * puts the new name in front and writes all of it back.
 */
#include "ItemFiles.h"

#include "data/StockKeys.h"

#include "platform/db/DataFiles.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/TextEncodings.h"

#include <QDir>

namespace stock {

namespace {

const QString kCoy = QStringLiteral("Coy");
const QString kStockCode = QStringLiteral("StockCode");
const QString kDesc = QStringLiteral("Desc");

// Whether a section holds the long description of this item of this company.
bool belongsTo(const ini::IniFile &file, const QString &section, const QString &matCode, int coyCode)
{
    if (!file.sectionExists(section))
        return false;
    const QString coy = file.readString(section, kCoy).trimmed();
    // A section without StockCode falls back to the code asked for and passes. The check matters
    // where names collide: [ABC-2] is the own section of item ABC in company 2, but also the older
    // section name of an item coded ABC-2, and StockCode=ABC keeps that second item from taking
    // the text.
    const QString code = file.readString(section, kStockCode, matCode).trimmed();
    return (coy.isEmpty() || coy == QString::number(coyCode)) && code.compare(matCode, Qt::CaseInsensitive) == 0;
}

}  // namespace

QString longDescFile(const QString &dataFolder) { return QDir(dataFolder).filePath(QStringLiteral("LongDesc.ini")); }

QString readLongDesc(const QString &dataFolder, const QString &matCode, int coyCode)
{
    const ini::IniFile file(longDescFile(dataFolder));
    const QString code = matCode.trimmed();
    const QString own = data::stockItemKey(code, coyCode);
    // The own section wins even when its Desc has been cleared; the older section is consulted
    // only when no own one belongs to the item.
    if (belongsTo(file, own, code, coyCode))
        return file.readString(own, kDesc);
    if (belongsTo(file, code, code, coyCode))
        return file.readString(code, kDesc);
    return {};
}

bool writeLongDesc(const QString &dataFolder, const QString &matCode, int coyCode, const QString &desc, QString *error)
{
    ini::IniFile file(longDescFile(dataFolder));
    const QString code = matCode.trimmed();
    const QString own = data::stockItemKey(code, coyCode);
    // The new section goes in before the older one is erased, so a failed write still leaves the
    // older text to be read.
    if (!file.writeStrings({{own, kCoy, QString::number(coyCode)}, {own, kStockCode, code}, {own, kDesc, desc}})) {
        if (error)
            *error = file.lastError();
        return false;
    }
    // The older section shared by the code, when it was this company's, is replaced.
    if (code != own && belongsTo(file, code, code, coyCode) && !file.eraseSection(code)) {
        if (error)
            *error = file.lastError();
        return false;
    }
    return true;
}

bool clearLongDesc(const QString &dataFolder, const QString &matCode, int coyCode, QString *error)
{
    ini::IniFile file(longDescFile(dataFolder));
    const QString code = matCode.trimmed();
    // Both sections are cleared, and one that has no Desc is passed over, so an item without a
    // description counts as success. Coy and StockCode stay behind.
    for (const QString &section : {data::stockItemKey(code, coyCode), code}) {
        if (belongsTo(file, section, code, coyCode) && file.valueExists(section, kDesc)
            && !file.deleteKey(section, kDesc)) {
            if (error)
                *error = file.lastError();
            return false;
        }
    }
    return true;
}

QString publisherFile(const QString &dataFolder) { return QDir(dataFolder).filePath(QStringLiteral("PubList.txt")); }

namespace {

// The lines with text of the list, and whether the file was written in Windows-1252 (so that a
// rewrite keeps the older programs' encoding while it can).
QStringList readPublisherLines(const QString &dataFolder, bool *windows1252)
{
    // With no file the caller's flag keeps its value.
    const std::optional<QByteArray> bytes = db::files::read(publisherFile(dataFolder));
    if (!bytes)
        return {};
    QStringList out;
    const QString text = ini::decodeText(*bytes, windows1252);
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        QString entry = line;
        if (entry.endsWith(QLatin1Char('\r')))
            entry.chop(1);
        if (!entry.trimmed().isEmpty())
            out << entry;
    }
    return out;
}

}  // namespace

QStringList readPublishers(const QString &dataFolder) { return readPublisherLines(dataFolder, nullptr); }

bool addPublisher(const QString &dataFolder, const QString &publisher, QString *error)
{
    if (publisher.trimmed().isEmpty())
        return true;
    bool windows1252 = false;
    QStringList list = readPublisherLines(dataFolder, &windows1252);
    // Compared as typed, spaces and case included, since the lines are kept untrimmed too.
    if (list.contains(publisher))
        return true;
    list.prepend(publisher);
    const QString text = list.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    std::optional<QByteArray> bytes;
    if (windows1252)
        bytes = ini::toWindows1252(text);
    // Still empty when the file was not Windows-1252 or the text does not fit that encoding; the
    // whole list then becomes UTF-8.
    if (!bytes)
        bytes = text.toUtf8();
    // Written whole through the files layer (a row of books on a server).
    return db::files::write(publisherFile(dataFolder), *bytes, error);
}

}  // namespace stock
