#pragma once

// The company logo: Imageloc.ini in the images folder of the data folder holds, in the section
// named by the company number, the key Logo with the full path of the picture loaded for the
// company. Documents print images/logo.bmp of the data folder whenever that key is set, so
// loading a logo also writes the picture there as a bitmap.

#include <QString>

namespace company {

QString imageLocFile();
QString logoBitmapFile();

// The recorded picture path; empty when the company has no logo.
QString recordedLogo(int coyCode);

// Writes the picture as images/logo.bmp and records its path (creating the folder and the
// file as needed). False with the message to show when the picture cannot be read or written;
// the record is then unchanged.
bool loadLogo(int coyCode, const QString &picturePath, QString *message);
// Removes the company's Logo key.
bool clearLogo(int coyCode, QString *message);

QString pictureUnreadableText();

}  // namespace company
