#pragma once

// Where the screens find their files: the program folder (installation settings and window
// positions, KDWCash.ini), the data folder that the alias KDW names (the database, the settings
// and text files of the books), and the images folder inside the data folder (Imageloc.ini,
// the company logo).

#include <QString>

namespace paths {

QString programFolder();
QString dataFolder();
QString imagesFolder();

// A file inside one of the folders.
QString programFile(const QString &name);
QString dataFile(const QString &name);
QString imagesFile(const QString &name);

// The window positions and remembered choices of every screen.
QString kdwCashIni();

}  // namespace paths
