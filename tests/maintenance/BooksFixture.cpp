#include "BooksFixture.h"

#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

namespace tvtest {

namespace {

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
    return {};
}

}  // namespace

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
    app.setCompany({{"BUSNAME", QStringLiteral("Acme Ltd ") + tag}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}});
    if (journalRows > 0) {
        db::Transaction tx(books);
        for (int i = 0; i < journalRows; ++i)
            QVERIFY(books.write(QStringLiteral("INSERT INTO LQACTTR (COYCODE, ACCTCODE, FULLCODE, AMOUNT, TRANDATE, DESC) "
                                               "VALUES (?, ?, ?, ?, ?, ?)"),
                                {QStringLiteral("1"), QStringLiteral("A%1").arg(i % 90), QStringLiteral("1-0-A%1").arg(i % 90),
                                 (i % 1000) / 10.0, QDate(2024, 4, 1).addDays(i % 365).toString(Qt::ISODate),
                                 QStringLiteral("Journal line %1 %2").arg(i).arg(tag)}));
        QVERIFY(tx.commit());
    }
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeDataFolderFiles(const QString &dataFolder, const QString &tag)
{
    const QDir data(dataFolder);
    const QByteArray t = tag.toUtf8();
    writeBytes(data.filePath(QStringLiteral("InvoiceFormat.ini")),
               "[Letterhead]\r\nName=Acme Ltd " + t + "\r\nAddress1=1 Quay Street\r\n");
    writeBytes(data.filePath(QStringLiteral("InvComments.ini")), "[Comments]\r\n1001=Thank you " + t + "\r\n");
    writeBytes(data.filePath(QStringLiteral("InvTxt1.ini")), "[1001]\r\n3Lines=1\r\n3-0=Line text " + t + "\r\n");
    writeBytes(data.filePath(QStringLiteral("License.txt")), "The agreement.\r\n");
    writeBytes(data.filePath(QStringLiteral("images/Imageloc.ini")), "[1]\r\nLogo=images\\logo.bmp\r\n");
    QImage logo(64, 32, QImage::Format_RGB32);
    logo.fill(tag.isEmpty() ? Qt::white : QColor(tag.size() * 40 % 255, 90, 160));
    QVERIFY(logo.save(data.filePath(QStringLiteral("images/logo.bmp")), "BMP"));
}

QMap<QString, QStringList> tableRows(const db::Database &books)
{
    QMap<QString, QStringList> out;
    for (const QString &table : books.tableNames()) {
        std::vector<QVariantList> rows;
        if (!books.selectRows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table), {}, rows)) {
            QTest::qFail(qPrintable(books.lastError().toString()), __FILE__, __LINE__);
            return out;
        }
        QStringList &list = out[table.toUpper()];
        for (const QVariantList &row : rows) {
            QStringList fields;
            for (const QVariant &v : row)
                fields << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            list << fields.join(QLatin1Char('|'));
        }
    }
    return out;
}

QMap<QString, QString> folderChecksums(const QString &folder)
{
    QMap<QString, QString> out;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("-shm")) || path.endsWith(QLatin1String(".users")))
            continue;
        out.insert(root.relativeFilePath(path),
                   QString::fromLatin1(QCryptographicHash::hash(bytesOf(path), QCryptographicHash::Sha256).toHex()));
    }
    return out;
}

}  // namespace tvtest
