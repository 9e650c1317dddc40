// The program's one CSV reader and writer: records as RFC 4180 reads them (quotes, breaks,
// line numbers), a file's bytes decoded with its damaged lines named, and values written so that
// a spreadsheet takes none of them for a formula.

#include "TestMain.h"

#include "platform/text/Csv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the path written, or an empty string when the file cannot be opened or takes fewer bytes
// than it was given. The name is fixed, so a second call with the same directory replaces the
// first file: read one result before asking for the next.
QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("file.csv"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

}  // namespace

class TestCsv : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recordsFollowRfc4180()
    {
        const QList<text::CsvRecord> records =
            text::parseCsv(QStringLiteral("a,\"b,c\",\"d\"\"e\"\r\n\r\n  \"x\r\ny\",z\nlast,O\"Neill"));
        QCOMPARE(records.size(), 4);
        QCOMPARE(records[0].fields, (QStringList{"a", "b,c", "d\"e"}));
        QCOMPARE(records[0].lineNo, 1);
        QCOMPARE(records[0].lastLineNo, 1);
        // The empty line is not skipped: it gives a record with one empty field, so a caller sees
        // it and the count stays at 4.
        QCOMPARE(records[1].fields, QStringList{QString()});
        // A break inside quotes is "\n" whatever the file's line ends; the record spans lines 3-4.
        QCOMPARE(records[2].fields, (QStringList{"x\ny", "z"}));
        QCOMPARE(records[2].lineNo, 3);
        QCOMPARE(records[2].lastLineNo, 4);
        // A quote inside a field that did not start with one is an ordinary character, and the end
        // of the text closes the last record.
        QCOMPARE(records[3].fields, (QStringList{"last", "O\"Neill"}));
        QCOMPARE(records[3].lineNo, 5);

        int unclosed = -1;
        const QList<text::CsvRecord> open = text::parseCsv(QStringLiteral("a,b\n\"c,d\ne,f\n"), &unclosed);
        QCOMPARE(unclosed, 2);
        QCOMPARE(open.size(), 1);
        QCOMPARE(text::parseCsv(QStringLiteral("\"\"")).value(0).fields, QStringList{QString()});
    }

    // UTF-8 stays UTF-8 when a stray byte is in it, and the byte's line is named; a file with no
    // UTF-8 at all is a Windows code page's.
    void decodingNamesDamagedLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("windows1252");
        QTest::addColumn<QList<int>>("damaged");
        QTest::newRow("UTF-8") << QStringLiteral("Tāne\r\nZoë\r\n").toUtf8() << QStringLiteral("Tāne\r\nZoë\r\n") << false
                               << QList<int>{};
        QTest::newRow("UTF-8 with one bad byte on line 3")
            << (QStringLiteral("Tāne\nok\n").toUtf8() + QByteArray("Ren\xe9\nZo\xc3\xab\n"))
            << QStringLiteral("Tāne\nok\nRen\uFFFD\nZoë\n") << false << QList<int>{3};
        // E2 82 is the start of a three-byte sequence. Each of the two bytes gets its own U+FFFD,
        // but their line is listed once.
        QTest::newRow("a cut sequence at the end") << QByteArray("caf\xc3\xa9\nx\xe2\x82") << QStringLiteral("café\nx\uFFFD\uFFFD")
                                                  << false << QList<int>{2};
        // The literals are split because a hex escape swallows every hex digit after it: "\xe9e"
        // would be read as one escape.
        QTest::newRow("Windows-1252") << QByteArray("Ren\xe9" "e\n\x80" "5\n") << QStringLiteral("Renée\n€5\n") << true
                                      << QList<int>{};
        // Apart from the mark this text has no valid multi-byte sequence, so it is the mark that
        // keeps it from being read as Windows-1252. The mark itself is not part of the text.
        QTest::newRow("marked UTF-8 with a bad byte") << QByteArray("\xEF\xBB\xBFRen\xe9\n") << QStringLiteral("Ren\uFFFD\n")
                                                      << false << QList<int>{1};
        // The length is given because the bytes hold zeros, where a plain C string would end.
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFEZ\0o\0\xEB\0", 8) << QStringLiteral("Zoë") << false << QList<int>{};
    }

    void decodingNamesDamagedLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, windows1252);
        QFETCH(QList<int>, damaged);
        const text::DecodedText decoded = text::decodeText(bytes);
        QCOMPARE(decoded.text, text);
        QCOMPARE(decoded.windows1252, windows1252);
        QCOMPARE(decoded.damagedLines, damaged);
    }

    void readsFiles()
    {
        QTemporaryDir dir;
        const text::CsvFile file =
            text::readCsvFile(writeFile(dir, QByteArray("a,\"two\nlines\"\nb,Ren\xe9\n") + QStringLiteral("c,Zoë\n").toUtf8()),
                              1024);
        // A damaged line does not fail the file: every record is returned, and isDamaged picks out
        // those to refuse.
        QCOMPARE(file.error, QString());
        QCOMPARE(file.records.size(), 3);
        QVERIFY(!file.isDamaged(file.records[0]));
        QVERIFY(file.isDamaged(file.records[1]));
        QCOMPARE(file.records[1].lineNo, 3);
        QCOMPARE(file.records[2].fields.value(1), QStringLiteral("Zoë"));
        QCOMPARE(text::damagedLineText(3), QStringLiteral("Line 3 is damaged: it holds characters that are not UTF-8 text."));

        // 2048 bytes against a limit of 1024: the file is refused as a whole, not cut at the
        // limit.
        const text::CsvFile large = text::readCsvFile(writeFile(dir, QByteArray(2048, 'x')), 1024);
        QVERIFY(large.error.contains(QStringLiteral("too large")));
        QVERIFY(large.records.isEmpty());
        QVERIFY(text::readCsvFile(dir.filePath(QStringLiteral("none.csv")), 1024).error.startsWith(QStringLiteral("Cannot open")));
        // An unclosed quote is different from the size limit: the error is set, yet the record
        // before the quote is still returned.
        const text::CsvFile open = text::readCsvFile(writeFile(dir, "a\n\"b\nc\n"), 1024);
        QCOMPARE(open.unclosedQuoteLine, 2);
        QCOMPARE(open.records.size(), 1);
        QVERIFY(open.error.contains(QStringLiteral("line 2")));
    }

    void fieldsAreWrittenSafely_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "Ann Smith" << "Ann Smith";
        QTest::newRow("a comma") << "1 Main Rd, Hillcrest" << "\"1 Main Rd, Hillcrest\"";
        QTest::newRow("quotes and a break") << "Flat \"B\"\nRear" << "\"Flat \"\"B\"\"\nRear\"";
        // Both rules apply here: the apostrophe goes in front of the value, then the whole is
        // quoted and its inner quotes doubled.
        QTest::newRow("a formula") << "=HYPERLINK(\"http://x\",\"y\")" << "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"";
        QTest::newRow("plus") << "+64 9 555 1234" << "'+64 9 555 1234";
        // It starts like a negative number but is a sum, so it is guarded, while -12.50 and -15%
        // below are numbers as a whole and are not.
        QTest::newRow("minus") << "-2+3" << "'-2+3";
        QTest::newRow("at") << "@SUM(A1)" << "'@SUM(A1)";
        QTest::newRow("tab") << "\tx" << "'\tx";
        QTest::newRow("carriage return") << "\rx" << "\"'\rx\"";
        QTest::newRow("a negative number stays a number") << "-12.50" << "-12.50";
        QTest::newRow("a signed number with thousands") << "+1,234.50" << "\"+1,234.50\"";
        QTest::newRow("a percentage") << "-15%" << "-15%";
        QTest::newRow("a formula sign later on") << "A=B" << "A=B";
        QTest::newRow("empty") << "" << "";
    }

    void fieldsAreWrittenSafely()
    {
        QFETCH(QString, value);
        QFETCH(QString, field);
        QCOMPARE(text::csvField(value), field);
        // What a reader gets back is the value, with the apostrophe when it was guarded (a lone
        // carriage return inside quotes reads as a line break).
        if (value.contains(QLatin1Char('\r')))
            return;
        // The second field shows that the first ended where it should: a comma or quote written
        // badly would shift or swallow "next".
        const QList<text::CsvRecord> back = text::parseCsv(text::csvLine({value, QStringLiteral("next")}));
        QCOMPARE(back.value(0).fields.value(0), text::formulaSafe(value));
        QCOMPARE(back.value(0).fields.value(1), QStringLiteral("next"));
    }
};

TV_TEST_CLASS(TestCsv)
#include "tst_csv.moc"
