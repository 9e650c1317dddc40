#pragma once

// The books the stock tests start from: two companies ("Harbour Hardware" 1 and "Hill Books" 2),
// two suppliers of company 1 (ACME, BOLTCO) and one of company 2, two stock lines of company 1
// with groups (TOOLS: SAW, HAM; PAINT: INT) and one of company 2 (TOOLS: SAW), and a handful of
// items:
//
//   company 1  HAMMER    Claw hammer            ACME    TOOLS/HAM  25.00  10 on hand, warn at 3
//              SAW01     Panel saw              BOLTCO  TOOLS/SAW  40.00   2 on hand, warn at 5 (red)
//              OLDSAW    Old saw                ACME    TOOLS/SAW  10.00   discontinued
//              DELIVERY  Delivery charge        -       -          15.00   non-stock, 5 on hand
//              TOOLKIT   Tool kit               ACME    TOOLS/HAM  50.00   a package of 2 HAMMER
//              PAINTW    White paint 4L         BOLTCO  PAINT/INT   2.50   3 on hand, with a picture
//   company 2  HAMMER    Company two hammer     ACME2   TOOLS/SAW  30.00   4 on hand
//
// The picture is a real PNG file in the images folder of the books' files.

#include "AppDatabase.h"

#include <QColor>

namespace tvtest {

class StockFixture : public AppDatabase {
public:
    StockFixture();

    static constexpr int coy = 1;
    static constexpr int otherCoy = 2;

    // The path of PAINTW's picture.
    QString picturePath() const;
    // Writes a picture of a kind ("png", "jpg", "bmp") into the data folder; returns its path.
    QString writePicture(const QString &name, const char *format, const QColor &colour) const;

    // MATERIALS row number of an item.
    qint64 recNoOf(const QString &matCode, int coyCode = coy);
    double onHand(const QString &matCode, int coyCode = coy);
    double onOrder(const QString &matCode, int coyCode = coy);
    double sold(const QString &matCode, int coyCode = coy);
};

}  // namespace tvtest
