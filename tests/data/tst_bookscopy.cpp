// Moving books between engines: a data folder with every table of the application filled (and
// files beside the tables) copied to the test server and back, each side compared row by row,
// through the routines and through the books copy tool. Server-engine run only.

#include "AppDatabase.h"
#include "ServerBooks.h"
#include "TestMain.h"

#include "data/ApplicationSchema.h"
#include "platform/db/BooksCopy.h"
#include "platform/db/DataFiles.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// A value of the field's type for the n-th row: texts as long as the field takes (some with
// letters outside ASCII, one empty), amounts with cents, whole numbers, dates (one empty),
// flags; the value the record format keeps.
QVariant valueFor(const db::FieldDef &f, int n)
{
    switch (f.type) {
    case db::FieldType::Char: {
        if (n == 2)
            return QString();
        const QString text = QStringLiteral("%1 Māori café %2 ").arg(f.name).arg(n).repeated(8);
        return f.width > 0 ? text.left(f.width) : text;
    }
    case db::FieldType::Memo:
        return QStringLiteral("Line one of %1\r\nline two, row %2").arg(f.name).arg(n);
    case db::FieldType::Numeric:
        return f.decimals == 0 ? QVariant(qint64(n * 7 + 1)) : QVariant(1234.56 * n - 0.01);
    case db::FieldType::Integer:
        return qint64(n * 1000003);
    case db::FieldType::Double:
        return 0.1 * n + 1.0 / 3.0;
    case db::FieldType::Date:
        return n == 1 ? QDate() : QDate(2024, 2, 29).addDays(n * 40);
    case db::FieldType::Logical:
        return n % 2;
    }
    return {};
}

// Every table of the schema (those kept out of blank books made too) with three rows, the
// middle one deleted so that record numbers have a gap, and files beside them.
void fillEveryTable(const db::Database &database)
{
    db::Database books = database;
    QByteArray logo;
    for (int i = 0; i < 300; ++i)
        logo += char(i % 256);
    db::Transaction tx(books);
    QVERIFY(tx.isActive());
    for (const db::TableDef *t : books.schema().tables()) {
        if (t->fields().isEmpty() || t->keptTotals())
            continue;  // declared for another program, with no field of its own, or kept by the engine
        if (!books.tableExists(t->name()))
            QVERIFY2(books.createTable(t->name()), qPrintable(books.lastError().toString()));
        QVERIFY(books.emptyTable(t->name()));
        db::Table table(books, t->name());
        QVERIFY(table.open());
        qint64 second = 0;
        for (int n = 1; n <= 4; ++n) {
            table.insert();
            for (const db::FieldDef &f : t->fields())
                table.setValue(f.name, valueFor(f, n));
            QVERIFY2(table.post(), qPrintable(t->name() + QLatin1Char(' ') + table.lastError().toString()));
            if (n == 2)
                second = table.recNo();
        }
        QVERIFY(table.gotoRecNo(second) && table.remove());
    }
    QVERIFY(tx.commit());
    QVERIFY(db::files::write(books, QStringLiteral("InvoiceFormat.ini"), "[Letterhead]\r\nName=Acme Ltd\r\n"));
    QVERIFY(db::files::write(books, QStringLiteral("InvTxt1.ini"), "[Lines]\r\n3-0=Labour: Māori carving\r\n"));
    QVERIFY(db::files::write(books, QStringLiteral("images/logo.bmp"), logo));
}

// Each kept table's groups with their sums to the cent, "GROUP|...=SUM|...", the groups whose
// sums are all nought left out (a group whose rows went keeps its row).
QStringList keptTotals(const db::Database &books)
{
    QStringList out;
    for (const db::TableDef *t : books.schema().tables()) {
        if (!t->keptTotals())
            continue;
        QStringList groups, sums;
        for (const db::KeptGroup &g : t->keptTotals()->groups)
            groups << g.field;
        for (const db::KeptSum &s : t->keptTotals()->sums)
            sums << s.field;
        std::vector<QVariantList> rows;
        if (!books.selectRows(QStringLiteral("SELECT %1 FROM %2").arg((groups + sums).join(QStringLiteral(", ")), t->name()),
                              {}, rows))
            return {QStringLiteral("failed: ") + books.lastError().toString()};
        QStringList lines;
        for (const QVariantList &r : rows) {
            QStringList g, v;
            bool nought = true;
            for (int i = 0; i < groups.size(); ++i)
                g << r.value(i).toString();
            for (int i = 0; i < sums.size(); ++i) {
                const double x = r.value(int(groups.size()) + i).toDouble();
                nought = nought && std::abs(x) < 0.005;
                v << QString::number(x, 'f', 2);
            }
            if (!nought)
                lines << t->name() + QLatin1Char(' ') + g.join(QLatin1Char('|')) + QLatin1Char('=') + v.join(QLatin1Char('|'));
        }
        lines.sort();
        out << lines;
    }
    return out;
}

int keptTables(const db::Database &books)
{
    int n = 0;
    for (const db::TableDef *t : books.schema().tables())
        n += t->keptTotals() && books.tableExists(t->name()) ? 1 : 0;
    return n;
}

QString describe(const QList<db::Difference> &differences)
{
    QStringList lines;
    for (const db::Difference &d : differences)
        lines << d.table + QStringLiteral(": ") + d.what;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

class TestBooksCopy : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void copiesEveryTableToTheServerAndBack()
    {
        if (!tvtest::onServer())
            QSKIP("the copy to a server: the server-engine run (TV_TEST_ENGINE=postgresql)");
        data::declareApplicationSchema();
        QTemporaryDir scratch;
        tvtest::DataFolder folder;
        const QString original = QDir(scratch.path()).filePath(QStringLiteral("original"));
        const QString back = QDir(scratch.path()).filePath(QStringLiteral("back"));
        db::Database sqlite = db::Database::open(original, db::Schema::application(), false);
        QVERIFY2(sqlite.isOpen(), qPrintable(db::Database::lastOpenError().toString()));
        fillEveryTable(sqlite);

        // Into an empty server database: blank books made by the opening, replaced whole.
        tvtest::FreshBooks books;
        db::Database server = db::Database::open(books, db::Schema::application(), false);
        QVERIFY2(server.isOpen(), qPrintable(db::Database::lastOpenError().toString()));
        QVERIFY(server.madeBlank());
        db::CopyReport report;
        db::Error error;
        QVERIFY2(db::copyBooks(sqlite, server, {}, &report, &error), qPrintable(error.toString()));
        // Filled by the copy: no longer blank books, which a second copy would write over.
        QVERIFY(!server.madeBlank());
        // Kept totals are not copied: the server fills them from the copied rows.
        QVERIFY(keptTables(sqlite) > 0);
        QCOMPARE(report.tables, int(sqlite.tableNames().size()) - keptTables(sqlite));
        QCOMPARE(report.rows, qint64(3) * report.tables);
        QCOMPARE(report.files, 4);  // the three written here and the agreement of the blank books
        QList<db::Difference> left = db::compareBooks(sqlite, server, 100, &error);
        QVERIFY2(left.isEmpty() && !error.isSet(), qPrintable(describe(left) + error.text));
        const QStringList totals = keptTotals(sqlite);
        QVERIFY(!totals.isEmpty());
        QCOMPARE(keptTotals(server), totals);
        // ... and keeps them as rows are posted there.
        QVERIFY(server.exec(QStringLiteral("UPDATE LQBNKTR SET AMOUNT = AMOUNT + 1")));
        QVERIFY(sqlite.exec(QStringLiteral("UPDATE LQBNKTR SET AMOUNT = AMOUNT + 1")));
        QCOMPARE(keptTotals(server), keptTotals(sqlite));
        QVERIFY(server.exec(QStringLiteral("UPDATE LQBNKTR SET AMOUNT = AMOUNT - 1")));
        QVERIFY(sqlite.exec(QStringLiteral("UPDATE LQBNKTR SET AMOUNT = AMOUNT - 1")));

        // New rows on the server are numbered after the copied ones.
        {
            db::Table t(server, QStringLiteral("LQCNTRL"));
            QVERIFY(t.open());
            t.last();
            const qint64 highest = t.recNo();
            t.insert();
            t.setValue(QStringLiteral("BUSNAME"), QStringLiteral("Added"));
            QVERIFY(t.post());
            QVERIFY(t.recNo() > highest);
            QVERIFY(t.remove());
        }

        // Books that hold rows (opened again: not made blank by that opening) are not written
        // over by mistake; a refused copy writes nothing.
        const db::Database full = db::Database::open(books, db::Schema::application(), false);
        QVERIFY(!db::copyBooks(sqlite, full, {}, nullptr, &error));
        QVERIFY(error.text.contains(QStringLiteral("already hold rows")));
        error = {};

        // And back, into a new data folder: the same books as the first.
        db::Database again = db::Database::open(back, db::Schema::application(), false);
        QVERIFY(again.isOpen() && again.madeBlank());
        QVERIFY2(db::copyBooks(server, again, {}, &report, &error), qPrintable(error.toString()));
        left = db::compareBooks(sqlite, again, 100, &error);
        QVERIFY2(left.isEmpty() && !error.isSet(), qPrintable(describe(left) + error.text));
        QCOMPARE(keptTotals(again), totals);
        QCOMPARE(db::files::read(again, QStringLiteral("images/logo.bmp")), db::files::read(sqlite, QStringLiteral("images/logo.bmp")));

        // A change on one side is found, by table, row and field.
        db::Table changed(again, QStringLiteral("LQBNKTR"));
        QVERIFY(changed.open());
        QVERIFY(changed.edit());
        changed.setValue(QStringLiteral("AMOUNT"), 0.02);
        QVERIFY(changed.post());
        left = db::compareBooks(sqlite, again);
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.front().table, QStringLiteral("LQBNKTR"));
        QCOMPARE(left.front().field, QStringLiteral("AMOUNT"));
    }

    // The tool itself: a data folder into an empty database, then the comparison it prints.
    void theToolCopiesAndCompares()
    {
        if (!tvtest::onServer())
            QSKIP("the copy to a server: the server-engine run (TV_TEST_ENGINE=postgresql)");
        tvtest::AppDatabase app;  // a server's blank books as KDW: the tool copies a folder beside them
        QTemporaryDir scratch;
        const QString folder = QDir(scratch.path()).filePath(QStringLiteral("books"));
        {
            db::Database sqlite = db::Database::open(folder, db::Schema::application(), false);
            QVERIFY(sqlite.isOpen());
            fillEveryTable(sqlite);
        }
        tvtest::FreshBooks books;
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(scratch.path()).filePath(QStringLiteral("config")));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(TV_BOOKS_TOOL), {QStringLiteral("copy"), folder, books.location()});
        QVERIFY(tool.waitForFinished(120000));
        const QString out = QString::fromUtf8(tool.readAll());
        QVERIFY2(tool.exitCode() == 0, qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("The books are the same, row by row and file by file.")), qPrintable(out));

        // A second copy into the same database is refused: it holds the books now.
        tool.start(QStringLiteral(TV_BOOKS_TOOL), {QStringLiteral("copy"), folder, books.location()});
        QVERIFY(tool.waitForFinished(120000));
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY(QString::fromUtf8(tool.readAll()).contains(QStringLiteral("Nothing was written")));
    }
};

TV_TEST_CLASS(TestBooksCopy)
#include "tst_bookscopy.moc"
