#pragma once

// The stock item files of the data folder: the long descriptions (LongDesc.ini) and the
// publishers of a book shop (PubList.txt). Used by the long description dialog and the item
// editor, and later by the stock reports and the inventory export that print long descriptions.
//
// LongDesc.ini keeps one section per item and company, named like the item's key (MATCODE "-"
// company, as Imageloc.ini names its sections), with the keys Coy, StockCode and Desc. Older
// files have one section per item code shared by every company: such a section is read for the
// company its Coy names (a section without Coy counts for any company) and replaced by the
// company's own section when its text is written again, so two companies' items of one code
// keep their own texts. An item code with "/" or "\" is a section name like any other.
//
// PubList.txt holds one publisher per line. Every line with text is read, blank ones are passed
// over. The file is written only when a publisher is added: it is read again and the new one put
// at the top in one step that no other desktop's change of the list comes between, so what
// another desktop adds meanwhile stays.

#include <QString>
#include <QStringList>

namespace stock {

QString longDescFile(const QString &dataFolder);
// The item's long description; empty when it has none.
QString readLongDesc(const QString &dataFolder, const QString &matCode, int coyCode);
// Writes the item's long description under its own section; false (with `error`) when the file
// could not be written, which leaves it as it was.
bool writeLongDesc(const QString &dataFolder, const QString &matCode, int coyCode, const QString &desc,
                   QString *error = nullptr);
// Takes the item's description away (the key Desc of its section).
bool clearLongDesc(const QString &dataFolder, const QString &matCode, int coyCode, QString *error = nullptr);

QString publisherFile(const QString &dataFolder);
// The publishers of the list, in file order; empty when there is no file.
QStringList readPublishers(const QString &dataFolder);
// Puts a publisher at the top of the list unless the list has it already (exactly, case and
// all); false (with `error`) when the file could not be written.
bool addPublisher(const QString &dataFolder, const QString &publisher, QString *error = nullptr);

}  // namespace stock
