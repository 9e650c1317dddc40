/*
 * Fills test books with made-up rows, writes the loose files of a data folder, and turns tables
 * and files into plain maps that a test can compare. A tag given by the caller is worked into
 * texts and files, so that two sets of books can be told apart. File contents pass through
 * db::files in both directions, so the same helpers serve a folder on disk and books on a server.
 * Tables and checksums are meant to be taken on two sides, such as before and after an operation.
 * A failed check in a helper ends only that helper, and the caller goes on.
 */
#include "BooksFixture.h"

#include "platform/db/DataFiles.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

namespace tvtest {

namespace {

// Text is the tag followed by the field name, cut to the field's width, or to 40 when no width is
// declared: tag "A", field BUSNAME and width 5 give "ABUSN". The tag comes first so that cutting
// spares it. Only numbers, doubles and dates move with n; Integer and Logical fields hold 1.
QVariant sampleValue(const db::FieldDef &f, const QString &tag, int n)
{
    switch (f.type) {
    case db::FieldType::Char:
    case db::FieldType::Memo:
        return (tag + f.name).left(f.width > 0 ? f.width : 40);
    case db::FieldType::Numeric:
        return f.decimals > 0 ? 12.34 + n : double(7 + n);
    case db::FieldType::Integer:
    case db::FieldType::Logical:
        return 1;
    case db::FieldType::Double:
        return 1.5 + n;
    case db::FieldType::Date:
        return QDate(2024, 5, 6).addDays(n);
    }
    // Reached only by a field type the switch does not name; the value is then an invalid
    // QVariant.
    return {};
}

}  // namespace

// Puts one sample row in each table that exists, apart from the ones skipped below, then adds
// journalRows further lines to LQACTTR when that is above 0.
void fillBooks(AppDatabase &app, const QString &tag, int journalRows)
{
    db::Database &books = app.database();
    for (const db::TableDef *t : books.schema().tables()) {
        // Kept totals are written by the engine alone, as their rows are.
        if (!books.tableExists(t->name()) || t->name() == QLatin1String("LQCNTRL") || t->keptTotals())
            continue;
        FieldValues values;
        for (const db::FieldDef &f : t->fields())
            values.append({f.name, sampleValue(f, tag, 0)});
        app.insert(t->name(), values);
    }
    // Comes after the loop, so that these are the last values written for the company and not the
    // samples.
    app.setCompany({{"BUSNAME", QStringLiteral("Acme Ltd ") + tag}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}});
    if (journalRows > 0) {
        // One transaction holds all the added lines. A failed insert returns from the function
        // before the commit is reached.
        db::Transaction tx(books);
        for (int i = 0; i < journalRows; ++i)
            QVERIFY(books.write(QStringLiteral("INSERT INTO LQACTTR (COYCODE, ACCTCODE, FULLCODE, AMOUNT, TRANDATE, \"DESC\") "
                                               "VALUES (?, ?, ?, ?, ?, ?)"),
                                {QStringLiteral("1"), QStringLiteral("A%1").arg(i % 90), QStringLiteral("1-0-A%1").arg(i % 90),
                                 (i % 1000) / 10.0, QDate(2024, 4, 1).addDays(i % 365).toString(Qt::ISODate),
                                 QStringLiteral("Journal line %1 %2").arg(i).arg(tag)}));
        QVERIFY(tx.commit());
    }
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    // A file of books on a server is a row there (the files layer writes both).
    QString error;
    QVERIFY2(db::files::write(path, bytes, &error), qPrintable(path + QStringLiteral(": ") + error));
}

// A file that cannot be read and an empty file both give empty bytes, so a caller cannot tell them
// apart by this result.
QByteArray bytesOf(const QString &path) { return db::files::read(path).value_or(QByteArray()); }

void writeDataFolderFiles(const QString &dataFolder, const QString &tag)
{
    const QDir data(dataFolder);
    const QByteArray t = tag.toUtf8();
    writeBytes(data.filePath(QStringLiteral("InvoiceFormat.ini")),
               "[Letterhead]\r\nName=Acme Ltd " + t + "\r\nAddress1=1 Quay Street\r\n");
    writeBytes(data.filePath(QStringLiteral("InvComments.ini")), "[Comments]\r\n1001=Thank you " + t + "\r\n");
    writeBytes(data.filePath(QStringLiteral("InvTxt1.ini")), "[1001]\r\n3Lines=1\r\n3-0=Line text " + t + "\r\n");
    // This text and the image list below are the same for every tag; the other files change with
    // it.
    writeBytes(data.filePath(QStringLiteral("License.txt")), "The agreement.\r\n");
    writeBytes(data.filePath(QStringLiteral("images/Imageloc.ini")), "[1]\r\nLogo=images\\logo.bmp\r\n");
    QImage logo(64, 32, QImage::Format_RGB32);
    // No tag gives a white picture. Otherwise the red part comes from the tag's length, 3 x 40 =
    // 120 for three characters, so two tags of equal length give the same picture.
    logo.fill(tag.isEmpty() ? Qt::white : QColor(tag.size() * 40 % 255, 90, 160));
    QByteArray bmp;
    QBuffer buffer(&bmp);
    // The buffer must be open before the image can be saved into it, and the && keeps that order.
    // Encoding in memory lets the picture go through writeBytes like the other files.
    QVERIFY(buffer.open(QIODevice::WriteOnly) && logo.save(&buffer, "BMP"));
    writeBytes(data.filePath(QStringLiteral("images/logo.bmp")), bmp);
}

// Gives each table, under its upper-case name, as a list of rows with the values joined by "|".
QMap<QString, QStringList> tableRows(const db::Database &books)
{
    QMap<QString, QStringList> out;
    for (const QString &table : books.tableNames()) {
        // A table of the schema by its declared fields (the server keeps the record number
        // among the columns too); another program's table as it lies.
        const db::TableDef *def = books.schema().find(table);
        QStringList fields;
        if (def)
            for (const db::FieldDef &f : def->fields())
                if (books.hasColumn(def->name(), f.name))
                    fields << QLatin1Char('"') + f.name + QLatin1Char('"');
        std::vector<QVariantList> rows;
        if (!books.selectRows(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid")
                                  .arg(fields.isEmpty() ? QStringLiteral("*") : fields.join(QStringLiteral(", ")), table),
                              {}, rows)) {
            QTest::qFail(qPrintable(books.lastError().toString()), __FILE__, __LINE__);
            return out;
        }
        // Creates the entry even when there are no rows, so an empty table and an absent one
        // compare as different.
        QStringList &list = out[table.toUpper()];
        for (const QVariantList &row : rows) {
            QStringList fields;
            for (const QVariant &v : row)
                fields << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            // NULL is written as "<null>", so it does not pass for empty text.
            list << fields.join(QLatin1Char('|'));
        }
        // Kept totals are made again from the rows by a copy of the books, under record
        // numbers of their own.
        if (def && def->keptTotals())
            list.sort();
    }
    return out;
}

// Maps each file to the SHA-256 of its contents. On disk the key is the path relative to the
// folder, so a copy in another place can compare equal.
QMap<QString, QString> folderChecksums(const QString &folder)
{
    QMap<QString, QString> out;
    if (db::isServerPath(folder)) {
        for (const QString &name : db::files::all(folder))
            out.insert(name, QString::fromLatin1(QCryptographicHash::hash(bytesOf(QDir(folder).filePath(name)),
                                                                          QCryptographicHash::Sha256)
                                                     .toHex()));
        return out;
    }
    const QDir root(folder);
    // Hidden and system files are asked for as well, since QDirIterator would otherwise pass over
    // them and a change there would go unseen.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // SQLite's "-shm" file is working memory shared between connections, which can change
        // without any change to the data. A "-wal" file is still counted, as it can hold committed
        // rows.
        if (path.endsWith(QLatin1String("-shm")) || path.endsWith(QLatin1String(".users")))
            continue;
        out.insert(root.relativeFilePath(path),
                   QString::fromLatin1(QCryptographicHash::hash(bytesOf(path), QCryptographicHash::Sha256).toHex()));
    }
    return out;
}

}  // namespace tvtest
