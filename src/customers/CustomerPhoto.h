#pragma once

// A customer's photo: CLIENTS.PHOTOLOC holds the full path of the picture; an older location may
// be recorded in Imageloc.ini of the images folder (section = the customer's key, key
// "ImageLoc"), which is read when PHOTOLOC is empty and never written. A picture loaded for a
// customer is copied into the images folder under the customer's own name, so one customer's
// photo never replaces another's that came from a file of the same name.

#include <QString>

#include <optional>

namespace customers {

// The file name of a customer's photo in the images folder: its key, with any character that
// a file name cannot hold written as %XX (so two keys never share a name), and the extension of
// the picture loaded ("SMITH-1.jpg").
QString photoFileName(const QString &clientCoy, const QString &picture);

// The location recorded for the customer in Imageloc.ini of `imagesFolder`; empty when none.
QString recordedPhotoLocation(const QString &imagesFolder, const QString &clientCoy);

// Puts the picture into `imagesFolder` (created with its parents when missing) under the
// customer's name, replacing the customer's earlier photo of that name, unless the picture is
// that very file; returns where it now lies. Nothing, with `message` set, when the picture
// cannot be read as an image or the copy fails; the folder is then as it was.
std::optional<QString> placePhoto(const QString &imagesFolder, const QString &clientCoy, const QString &picture,
                                  QString *message);

// "Could not find the picture  " + location + ". You need to reload!".
QString pictureNotFoundText(const QString &location);

}  // namespace customers
