/*
 * Works out the file name of a customer's photo, looks up an older recorded location, and copies a
 * chosen picture into the images folder. placePhoto takes one of two paths: through db::files when
 * either path is on a server, otherwise through Qt's own file calls. Both check that the picture
 * reads as an image before anything is written, and both report failure through the message.
 */
#include "CustomerPhoto.h"

#include "platform/db/DataFiles.h"
#include "platform/ini/IniFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

namespace customers {

QString photoFileName(const QString &clientCoy, const QString &picture)
{
    // Letters, digits and "-._~" stay as they are, so the key "A/B-1" gives "A%2FB-1".
    const QString base = QString::fromLatin1(QUrl::toPercentEncoding(clientCoy.trimmed()));
    const QString suffix = QFileInfo(picture).suffix();
    // Only the part after the last dot counts: "me.old.jpg" gives "jpg".
    return suffix.isEmpty() ? base : base + QLatin1Char('.') + suffix;
}

QString recordedPhotoLocation(const QString &imagesFolder, const QString &clientCoy)
{
    return ini::IniFile(QDir(imagesFolder).filePath(QStringLiteral("Imageloc.ini")))
        .readString(clientCoy.trimmed(), QStringLiteral("ImageLoc"));
}

QString pictureNotFoundText(const QString &location)
{
    return QStringLiteral("Could not find the picture  ") + location + QStringLiteral(". You need to reload!");
}

std::optional<QString> placePhoto(const QString &imagesFolder, const QString &clientCoy, const QString &picture,
                                  QString *message)
{
    if (db::isServerPath(imagesFolder) || db::isServerPath(picture)) {
        // Books on a server: the photo is a file of theirs, written whole in one step; the
        // picture is a file of the desktop or one of theirs (the chooser lists their images).
        const QString destination = imagesFolder + QLatin1Char('/') + photoFileName(clientCoy, picture);
        const std::optional<QByteArray> bytes = db::files::read(picture);
        QBuffer buffer;
        // Bytes that could not be read become an empty buffer here, and the test below reports
        // both cases with the same text.
        buffer.setData(bytes.value_or(QByteArray()));
        if (!bytes || !QImageReader(&buffer).canRead()) {
            *message = pictureNotFoundText(picture);
            return std::nullopt;
        }
        // The customer's own photo was picked again, so nothing is written. The paths are compared
        // as cleaned text, ignoring case.
        if (QDir::cleanPath(picture).compare(QDir::cleanPath(destination), Qt::CaseInsensitive) == 0)
            return destination;
        QString why;
        if (!db::files::write(destination, *bytes, &why)) {
            *message = QStringLiteral("The picture could not be copied to ") + destination + QLatin1Char('.');
            return std::nullopt;
        }
        return destination;
    }
    if (!QImageReader(picture).canRead()) {
        *message = pictureNotFoundText(picture);
        return std::nullopt;
    }
    if (!QDir().mkpath(imagesFolder)) {
        *message = QStringLiteral("The images folder ") + QDir::toNativeSeparators(imagesFolder)
                   + QStringLiteral(" could not be created.");
        return std::nullopt;
    }
    const QString destination = QDir(imagesFolder).filePath(photoFileName(clientCoy, picture));
    const QFileInfo source(picture), target(destination);
    // Canonical paths resolve links and relative parts, so another spelling of the same file is
    // recognised too.
    if (target.exists() && source.canonicalFilePath() == target.canonicalFilePath())
        return destination;

    // Copied beside the old photo first, so that a failed copy leaves the old one in place.
    const QString partial = destination + QStringLiteral(".part");
    // QFile::copy does not overwrite, so a leftover partial file would make it fail.
    QFile::remove(partial);
    if (!QFile::copy(picture, partial)) {
        *message = QStringLiteral("The picture could not be copied to ") + QDir::toNativeSeparators(destination)
                   + QLatin1Char('.');
        return std::nullopt;
    }
    // QFile::rename does not replace an existing file either, so the old photo has to go first.
    QFile::remove(destination);
    if (!QFile::rename(partial, destination)) {
        QFile::remove(partial);
        *message = QStringLiteral("The picture could not be copied to ") + QDir::toNativeSeparators(destination)
                   + QLatin1Char('.');
        return std::nullopt;
    }
    return destination;
}

}  // namespace customers
