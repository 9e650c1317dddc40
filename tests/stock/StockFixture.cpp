/*
 * Fills a test database with a small, fixed set of books and gives the tests short ways to read it
 * back. The constructor inserts companies and suppliers, then stock lines and groups, then the
 * items through addItem, and last writes the picture file that PAINTW's row already names. HAMMER
 * is an item code in both companies, so the item look-ups match on COYCODE as well as MATCODE.
 * They query the database at each call and keep no copy, so they show what a window has just
 * saved.
 */
#include "StockFixture.h"

#include "BooksFiles.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

namespace tvtest {

namespace {

// Builds the row from defaults, then lets more override or extend them: a column already in the
// list gets its new value in place, another one is appended. OLDSAW's MATACTIVE 0 replaces the
// default 1 this way, so the insert names no column twice. Cost and buying price default to half
// the price, 12.50 for HAMMER at 25.00.
void addItem(AppDatabase &app, int coy, const QString &code, const QString &desc, const QString &supp,
             const QString &line, const QString &group, double price, double onHand, const FieldValues &more = {})
{
    FieldValues values{{"COYCODE", coy},         {"MATCODE", code},   {"MATCODECOY", code + "-" + QString::number(coy)},
                       {"MATDESC", desc},        {"SUPPCODE", supp},  {"STKLINE", line},
                       {"STKGROUP", group},      {"MATPRICE", price}, {"NOITEMS", onHand},
                       {"MATACTIVE", 1},         {"MATCOST", price / 2}, {"MATBUY", price / 2},
                       {"UNITS", "EA"}};
    for (const auto &pair : more) {
        bool replaced = false;
        for (auto &v : values)
            if (v.first == pair.first) {
                v.second = pair.second;
                replaced = true;
            }
        if (!replaced)
            values << pair;
    }
    app.insert(QStringLiteral("MATERIALS"), values);
}

}  // namespace

StockFixture::StockFixture()
{
    setCompany({{"BUSNAME", "Harbour Hardware"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}});
    insert("LQCNTRL", {{"COYCODE", 2}, {"BUSNAME", "Hill Books"}});
    // Supplier keys put the company first (1-ACME), while the keys of stock lines and items put it
    // last (TOOLS-1, HAMMER-1).
    insert("LQSUPP", {{"COYNO", 1}, {"SUPPCODE", "ACME"}, {"SUPPCOY", "1-ACME"}, {"BUSNAME", "Acme Supplies"}});
    insert("LQSUPP", {{"COYNO", 1}, {"SUPPCODE", "BOLTCO"}, {"SUPPCOY", "1-BOLTCO"}, {"BUSNAME", "Bolt Company"}});
    insert("LQSUPP", {{"COYNO", 2}, {"SUPPCODE", "ACME2"}, {"SUPPCOY", "2-ACME2"}, {"BUSNAME", "Acme Two"}});

    insert("STKLINE", {{"COYCODE", 1}, {"CNTRLCODE", "TOOLS"}, {"STKCOY", "TOOLS-1"}, {"STKDESC", "Hand tools"}});
    insert("STKLINE", {{"COYCODE", 1}, {"CNTRLCODE", "PAINT"}, {"STKCOY", "PAINT-1"}, {"STKDESC", "Paints"}});
    insert("STKLINE", {{"COYCODE", 2}, {"CNTRLCODE", "TOOLS"}, {"STKCOY", "TOOLS-2"}, {"STKDESC", "Tools of Hill Books"}});
    insert("STCKGRP", {{"COYCODE", 1}, {"CNTRLCODE", "TOOLS"}, {"STKCOY", "TOOLS-1"}, {"STKGRP", "SAW"},
                       {"GRPDESC", "Saws"}, {"STKSUBGRP", "YES"}});
    insert("STCKGRP", {{"COYCODE", 1}, {"CNTRLCODE", "TOOLS"}, {"STKCOY", "TOOLS-1"}, {"STKGRP", "HAM"},
                       {"GRPDESC", "Hammers"}, {"STKSUBGRP", "YES"}});
    insert("STCKGRP", {{"COYCODE", 1}, {"CNTRLCODE", "PAINT"}, {"STKCOY", "PAINT-1"}, {"STKGRP", "INT"},
                       {"GRPDESC", "Interior"}, {"STKSUBGRP", "NO"}});
    insert("STCKGRP", {{"COYCODE", 2}, {"CNTRLCODE", "TOOLS"}, {"STKCOY", "TOOLS-2"}, {"STKGRP", "SAW"},
                       {"GRPDESC", "Saws of Hill Books"}});

    addItem(*this, 1, "HAMMER", "Claw hammer", "ACME", "TOOLS", "HAM", 25.0, 10.0,
            {{"BARCODE", "9400000000017"}, {"ITEMWARN", 3.0}, {"SRCHNAME", "CLAW"}, {"BUSCODE", "AC-HAM"}});
    addItem(*this, 1, "SAW01", "Panel saw", "BOLTCO", "TOOLS", "SAW", 40.0, 2.0,
            {{"BARCODE", "9400000000024"}, {"ITEMWARN", 5.0}, {"SRCHNAME", "PANEL"}});
    addItem(*this, 1, "OLDSAW", "Old saw", "ACME", "TOOLS", "SAW", 10.0, 1.0, {{"MATACTIVE", 0}});
    addItem(*this, 1, "DELIVERY", "Delivery charge", "", "", "", 15.0, 5.0, {{"NONSTOCK", 1}});
    addItem(*this, 1, "TOOLKIT", "Tool kit", "ACME", "TOOLS", "HAM", 50.0, 4.0, {{"SUBGROUP", "PACKAGE"}});
    // The line agrees with the package's own figures: 2 HAMMER at 25.00 make the price of 50.00,
    // and 2 at a cost of 12.50 make the cost of 25.00.
    insert("STKITEMS", {{"COYCODE", 1}, {"STKCODE", "TOOLKIT"}, {"ITEMCODE", "HAMMER"}, {"ITEMCOY", "PACKAGE"},
                        {"EDITION", "PACK"}, {"ITEMSTKD", 2.0}, {"ITEMPRICE", 50.0}, {"ITEMBUY", 25.0}, {"SOLD", 1}});
    addItem(*this, 1, "PAINTW", "White paint 4L", "BOLTCO", "PAINT", "INT", 2.5, 3.0,
            {{"IMAGELOC", picturePath()}});
    addItem(*this, 2, "HAMMER", "Company two hammer", "ACME2", "TOOLS", "SAW", 30.0, 4.0);
    writePicture(QStringLiteral("paint.png"), "PNG", Qt::white);
}

QString StockFixture::picturePath() const { return QDir(dataFolder()).filePath(QStringLiteral("images/paint.png")); }

// Draws a 40 by 30 picture of one colour, encodes it in memory and hands the bytes to
// writeBooksFile. The format argument decides the encoding, not the extension in name, so the two
// have to agree.
QString StockFixture::writePicture(const QString &name, const char *format, const QColor &colour) const
{
    const QString path = QDir(dataFolder()).filePath(QStringLiteral("images/") + name);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    writeBooksFile(path, buffer.data());
    return path;
}

// Gives 0 when the company has no such item; row numbers that SQLite hands out itself start at 1.
qint64 StockFixture::recNoOf(const QString &matCode, int coyCode)
{
    QVariantList row;
    bool found = false;
    database().selectRow(QStringLiteral("SELECT rowid FROM MATERIALS WHERE COYCODE = ? AND MATCODE = ?"),
                         {coyCode, matCode}, row, found);
    return found ? row.value(0).toLongLong() : 0;
}

double StockFixture::onHand(const QString &matCode, int coyCode)
{
    return value("MATERIALS", "NOITEMS", "COYCODE = ? AND MATCODE = ?", {coyCode, matCode}).toDouble();
}

// Reads ITEMSTOCK, not NOITEMS. The fixture does not set that column, and a NULL reads as 0.0.
double StockFixture::onOrder(const QString &matCode, int coyCode)
{
    return value("MATERIALS", "ITEMSTOCK", "COYCODE = ? AND MATCODE = ?", {coyCode, matCode}).toDouble();
}

double StockFixture::sold(const QString &matCode, int coyCode)
{
    return value("MATERIALS", "ITEMSOLD", "COYCODE = ? AND MATCODE = ?", {coyCode, matCode}).toDouble();
}

}  // namespace tvtest
