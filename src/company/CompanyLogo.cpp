/*
 * Turns a chosen picture into the bitmap that documents print, and keeps the path of the original
 * in an ini file under the company number. Loading goes from reading to converting to writing the
 * bitmap, and records the path last; clearing removes only the recorded path and leaves the bitmap
 * file where it is.
 */
#include "CompanyLogo.h"

#include "platform/db/DataFiles.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/Paths.h"

#include <QBuffer>
#include <QImage>

namespace company {

namespace {

const QString kLogoKey = QStringLiteral("Logo");

QString section(int coyCode) { return QString::number(coyCode); }

}  // namespace

QString pictureUnreadableText() { return QStringLiteral("The picture could not be read."); }

QString imageLocFile() { return paths::imagesFile(QStringLiteral("Imageloc.ini")); }
QString logoBitmapFile() { return paths::imagesFile(QStringLiteral("logo.bmp")); }

QString recordedLogo(int coyCode) { return ini::IniFile(imageLocFile()).readString(section(coyCode), kLogoKey); }

bool loadLogo(int coyCode, const QString &picturePath, QString *message)
{
    const QImage picture(picturePath);
    if (picture.isNull()) {
        *message = pictureUnreadableText();
        return false;
    }
    // The picture is converted in memory first, so one that cannot be turned into a bitmap leaves
    // the existing logo file as it was.
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    QString why;
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "BMP")
        || !db::files::write(logoBitmapFile(), bitmap, &why)) {
        *message = QStringLiteral("The logo could not be saved: ") + why;
        return false;
    }
    // Recorded last because a set key tells documents to print the bitmap, which must have been
    // written by then.
    ini::IniFile locations(imageLocFile());
    if (!locations.writeString(section(coyCode), kLogoKey, picturePath)) {
        *message = QStringLiteral("The logo could not be saved: ") + locations.lastError();
        return false;
    }
    return true;
}

bool clearLogo(int coyCode, QString *message)
{
    ini::IniFile locations(imageLocFile());
    // A company without a logo counts as cleared, and the ini file is not written.
    if (!locations.valueExists(section(coyCode), kLogoKey))
        return true;
    if (!locations.deleteKey(section(coyCode), kLogoKey)) {
        *message = QStringLiteral("The logo could not be cleared: ") + locations.lastError();
        return false;
    }
    return true;
}

}  // namespace company
