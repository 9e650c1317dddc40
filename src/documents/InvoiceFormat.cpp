/*
 * Keeps the look of the invoice letterhead in a settings file in the data folder, and reads the
 * country and tax label from a second file there. Reading turns damaged sizes and styles into
 * plain empty values, so a document can fall back on its own design. Writing builds a complete
 * copy in a temporary folder before it touches the real file. The word converters translate
 * between the file's spelling and the report types in both directions.
 */
#include "InvoiceFormat.h"

#include "platform/db/DataFiles.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QTemporaryDir>

namespace documents {

namespace {

const QString kCoyName = QStringLiteral("COYNAME");
const QString kDesc = QStringLiteral("DESC");
const QString kAddr = QStringLiteral("ADDR");
const QString kLogo = QStringLiteral("LOGO");
const QString kPos = QStringLiteral("POS");
const QString kSize = QStringLiteral("size");
const QString kStyle = QStringLiteral("style");
const QString kLogoLoc = QStringLiteral("LogoLoc");
const QString kLogoPos = QStringLiteral("LogoPos");

// A size outside the dialog's list reads as none (the text keeps its own size): a file edited by
// hand or damaged must not print a company name of 99999 points, or of -40.
int sizeRead(qint64 stored) { return stored >= kSmallestSize && stored <= kLargestSize ? int(stored) : 0; }

// The style letters the file names, each once and in the order the dialog writes them; any other
// letter is dropped.
QString styleRead(const QString &stored)
{
    // Upper-casing first lets a hand-typed "uxb" come out as "BU", the order and case styleOf
    // accepts.
    const QString upper = stored.toUpper();
    return styleWord({upper.contains(QLatin1Char('B')), upper.contains(QLatin1Char('I')), upper.contains(QLatin1Char('U'))});
}

LetterheadText readText(const ini::IniFile &file, const QString &section, bool withSize)
{
    LetterheadText t;
    t.pos = file.readString(section, kPos);
    // ADDR is read and written without a size. Both sides must pass the same flag, or a stored
    // size would be ignored or a needless key written.
    if (withSize)
        t.size = sizeRead(file.readInteger(section, kSize, 0));
    t.style = styleRead(file.readString(section, kStyle));
    return t;
}

bool writeText(ini::IniFile &file, const QString &section, const LetterheadText &t, bool withSize)
{
    // The chain stops at the first key that fails, so the caller sees false with the later keys
    // unwritten.
    return file.writeString(section, kPos, t.pos) && (!withSize || file.writeInteger(section, kSize, t.size))
           && file.writeString(section, kStyle, t.style);
}

}  // namespace

std::optional<int> InvoiceFormat::logoLeft() const
{
    bool ok = false;
    // Text that is not a whole number, including an empty one, converts to 0 with ok false.
    // Testing ok keeps that apart from a real "0", which is a valid place at the left edge.
    const int left = logoPos.trimmed().toInt(&ok);
    // A place off the page reads as none: the logo keeps its own.
    return ok && left >= 0 && left <= kLargestLogoLeft ? std::optional<int>(left) : std::nullopt;
}

// The folder may end in "/" or not; the joined path is the same.
QString invoiceFormatFile(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("InvoiceFormat.ini"));
}

InvoiceFormat readInvoiceFormat(const QString &dataFolder)
{
    const ini::IniFile file(invoiceFormatFile(dataFolder));
    InvoiceFormat f;
    f.coyName = readText(file, kCoyName, true);
    f.desc = readText(file, kDesc, true);
    f.addr = readText(file, kAddr, false);
    f.logoLoc = file.readString(kLogo, kLogoLoc);
    f.logoPos = file.readString(kLogo, kLogoPos);
    return f;
}

// The error pointer is dereferenced on every failure path, so it must not be null. On success it
// is left untouched.
bool writeInvoiceFormat(const QString &dataFolder, const InvoiceFormat &format, QString *error)
{
    // The keys are written one by one into a copy, which then replaces the file in one step:
    // a failure on the way leaves the settings every document reads as they were.
    const QString target = invoiceFormatFile(dataFolder);
    // The folder and the copy inside it are deleted when this object goes out of scope, on every
    // return path.
    const QTemporaryDir work;
    if (!work.isValid()) {
        *error = QStringLiteral("Cannot write %1: %2").arg(target, work.errorString());
        return false;
    }
    const QString copy = work.filePath(QStringLiteral("InvoiceFormat.ini"));
    // Starting from the present file keeps whatever keys this function does not write. With no
    // file yet, the copy starts out empty.
    if (db::files::exists(target) && !db::files::copy(target, copy)) {
        *error = QStringLiteral("Cannot read %1").arg(target);
        return false;
    }
    ini::IniFile file(copy);
    bool written = writeText(file, kCoyName, format.coyName, true) && writeText(file, kDesc, format.desc, true)
                   && writeText(file, kAddr, format.addr, false);
    // An empty logoPos skips both logo keys, so the LogoLoc and LogoPos already in the file stay,
    // even if format.logoLoc differs.
    if (written && !format.logoPos.isEmpty())
        written = file.writeString(kLogo, kLogoLoc, format.logoLoc) && file.writeString(kLogo, kLogoPos, format.logoPos);
    if (!written) {
        *error = file.lastError();
        return false;
    }
    QString why;
    if (!db::files::copy(copy, target, &why)) {
        *error = why.isEmpty() ? QStringLiteral("Cannot write %1").arg(target) : why;
        return false;
    }
    return true;
}

// The match is exact: "Center" gives Centre, while "center" or an empty word gives no value.
std::optional<report::Align> alignOf(const QString &pos)
{
    if (pos == QLatin1String("Center"))
        return report::Align::Centre;
    if (pos == QLatin1String("Left"))
        return report::Align::Left;
    if (pos == QLatin1String("Right"))
        return report::Align::Right;
    return std::nullopt;
}

QString posWord(report::Align align)
{
    switch (align) {
    case report::Align::Centre:
        return QStringLiteral("Center");
    case report::Align::Left:
        return QStringLiteral("Left");
    case report::Align::Right:
        return QStringLiteral("Right");
    }
    // Reached only by a value outside the three named ones.
    return {};
}

// Only these seven spellings count, so "IB" gives no value. An empty style gives none either,
// which means plain text and an unset style look alike to the caller.
std::optional<TextStyle> styleOf(const QString &style)
{
    static const QStringList words{QStringLiteral("B"),  QStringLiteral("I"),  QStringLiteral("U"),  QStringLiteral("BI"),
                                   QStringLiteral("BU"), QStringLiteral("IU"), QStringLiteral("BIU")};
    if (!words.contains(style))
        return std::nullopt;
    return TextStyle{style.contains(QLatin1Char('B')), style.contains(QLatin1Char('I')),
                     style.contains(QLatin1Char('U'))};
}

// Letters are added in the fixed order B, I, U, which styleOf relies on: bold with underline gives
// "BU".
QString styleWord(const TextStyle &style)
{
    QString word;
    if (style.bold)
        word += QLatin1Char('B');
    if (style.italic)
        word += QLatin1Char('I');
    if (style.underline)
        word += QLatin1Char('U');
    return word;
}

QString logoNotFoundText(const QString &path)
{
    return QStringLiteral("Could not find logo  ") + QDir::toNativeSeparators(path) + QStringLiteral(".") + QLatin1Char(' ')
           + QStringLiteral("You need to reload!");
}

QString intSettingsFile(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("IntSettings.ini"));
}

// Without the file, the label is returned as constructed.
TaxLabel readTaxLabel(const QString &dataFolder, TaxLabelVariant variant)
{
    TaxLabel label;
    const QString path = intSettingsFile(dataFolder);
    if (!db::files::exists(path))
        return label;
    const ini::IniFile file(path);
    label.country = file.readString(QStringLiteral("Country"), QStringLiteral("Country"));
    // The variant only chooses which entry fills taxType; the country is read the same way for
    // both.
    if (variant == TaxLabelVariant::TaxType) {
        label.taxType = file.readString(QStringLiteral("TaxType"), QStringLiteral("TaxType"));
    } else {
        label.taxType = file.readString(QStringLiteral("TaxLabel"), QStringLiteral("Label"));
    }
    return label;
}

}  // namespace documents
