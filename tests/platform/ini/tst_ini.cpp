// Settings files under the private-profile rules, and the folders the screens find them in.

#include "DataFolder.h"
#include "TestMain.h"

#include "platform/ini/IniFile.h"
#include "platform/ini/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole content and closes the file on return, so an IniFile that reads afterwards
// finds finished bytes. It makes no parent folders.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

// The slots share one temporary folder and, through path() without an argument, one file in it,
// Test.ini. Only that file is cleared between tests; others, such as OneByOne.ini, stay until the
// folder goes, so a test that needs a second file to start fresh must write it itself.
class TestIniFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name = QStringLiteral("Test.ini")) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // QtTest calls this before each test function and each data row. The result is ignored because
    // the file is often not there.
    void init() { QFile::remove(path()); }

    void namesMatchWithoutCase()
    {
        writeBytes(path(), "[ChqEntryForm]\r\nLeft=10\r\nTOP=20\r\n");
        ini::IniFile f(path());
        QCOMPARE(f.readInteger(QStringLiteral("chqentryform"), QStringLiteral("left"), -1), 10);
        QCOMPARE(f.readInteger(QStringLiteral("CHQENTRYFORM"), QStringLiteral("Top"), -1), 20);
        QVERIFY(f.sectionExists(QStringLiteral("CHQENTRYFORM")));
        QVERIFY(f.valueExists(QStringLiteral("chqentryform"), QStringLiteral("top")));
        QVERIFY(!f.valueExists(QStringLiteral("chqentryform"), QStringLiteral("Width")));

        // A write keeps the spelling already in the file and adds no second key.
        QVERIFY(f.writeInteger(QStringLiteral("CHQENTRYFORM"), QStringLiteral("top"), 30));
        QCOMPARE(fileBytes(path()), QByteArray("[ChqEntryForm]\r\nLeft=10\r\nTOP=30\r\n"));
    }

    void sectionNamesArePlainText()
    {
        ini::IniFile f(path());
        // The slash is an ordinary character of the name, not a step into a nested group as
        // QSettings would take it.
        QVERIFY(f.writeString(QStringLiteral("ACME/2024 Ltd"), QStringLiteral("Logo"), QStringLiteral("C:\\images\\logo.bmp")));
        QVERIFY(f.writeString(QStringLiteral("ACME"), QStringLiteral("Logo"), QStringLiteral("other")));
        QCOMPARE(f.readSections(), (QStringList{QStringLiteral("ACME/2024 Ltd"), QStringLiteral("ACME")}));
        QCOMPARE(f.readString(QStringLiteral("acme/2024 ltd"), QStringLiteral("logo")), QStringLiteral("C:\\images\\logo.bmp"));
        QCOMPARE(f.readString(QStringLiteral("ACME"), QStringLiteral("Logo")), QStringLiteral("other"));
        QVERIFY(fileBytes(path()).contains("[ACME/2024 Ltd]\r\nLogo=C:\\images\\logo.bmp\r\n"));
    }

    void valuesAreStoredAsWritten_data()
    {
        // "written" goes to writeString and "read" is what must come back. They differ only where
        // reading strips outer blanks or a matching pair of quotes.
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::newRow("equals and semicolon") << "a=b; c" << "a=b; c";
        QTest::newRow("percent and slashes") << "50% off /\\ done" << "50% off /\\ done";
        QTest::newRow("blanks around") << "  padded  " << "padded";
        QTest::newRow("enclosing quotes dropped") << "\"quoted\"" << "quoted";
        QTest::newRow("single quotes dropped") << "'it'" << "it";
        QTest::newRow("inner quotes kept") << "say \"hi\" now" << "say \"hi\" now";
        QTest::newRow("unmatched quote kept") << "\"open" << "\"open";
        QTest::newRow("empty") << "" << "";
        // Windows-1252 has no ā, so this row needs the file in UTF-8, where the letter is the two
        // bytes C4 81.
        QTest::newRow("macron") << "Māori Bay" << "Māori Bay";
    }
    void valuesAreStoredAsWritten()
    {
        QFETCH(QString, written);
        QFETCH(QString, read);
        ini::IniFile f(path());
        QVERIFY(f.writeString(QStringLiteral("S"), QStringLiteral("K"), written));
        // No row expects the text "default", so the "empty" row shows that a key with nothing
        // after its equals sign gives an empty string, not the default.
        QCOMPARE(f.readString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("default")), read);
        // Stripping belongs to the read, not the write: "quoted" goes into the file with both its
        // quotes, 8 bytes after K=, and comes back as 6 letters.
        QVERIFY(fileBytes(path()).contains(QByteArray("K=") + written.toUtf8() + "\r\n"));
    }

    void readsEitherLineEnd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CR LF") << QByteArray("[A]\r\nX=1\r\nY=two\r\n[B]\r\nZ=3\r\n");
        QTest::newRow("LF") << QByteArray("[A]\nX=1\nY=two\n[B]\nZ=3\n");
        // The last line has no line end, so the write in the test must supply one first, or the
        // file would end in Z=3W=4.
        QTest::newRow("mixed, no final end") << QByteArray("[A]\r\nX=1\nY=two\r\n[B]\nZ=3");
        // The three mark bytes must be skipped, or they would count as part of the first line and
        // section A would not be found.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[A]\r\nX=1\r\nY=two\r\n[B]\r\nZ=3\r\n");
    }
    void readsEitherLineEnd()
    {
        QFETCH(QByteArray, bytes);
        writeBytes(path(), bytes);
        ini::IniFile f(path());
        QCOMPARE(f.readInteger(QStringLiteral("A"), QStringLiteral("X")), 1);
        QCOMPARE(f.readString(QStringLiteral("A"), QStringLiteral("Y")), QStringLiteral("two"));
        QCOMPARE(f.readInteger(QStringLiteral("B"), QStringLiteral("Z")), 3);
        QCOMPARE(f.readSection(QStringLiteral("A")), (QStringList{QStringLiteral("X"), QStringLiteral("Y")}));
        // Any write leaves every line ending in CR LF.
        QVERIFY(f.writeString(QStringLiteral("B"), QStringLiteral("W"), QStringLiteral("4")));
        const QByteArray after = fileBytes(path());
        // Each CR LF holds one LF, so equal counts mean that no bare LF is left.
        QCOMPARE(after.count("\r\n"), after.count('\n'));
        QVERIFY(after.endsWith("Z=3\r\nW=4\r\n"));
    }

    void windows1252TextStaysWindows1252()
    {
        // "Café – 5€" in Windows-1252: not valid UTF-8.
        writeBytes(path(), "[Shop]\r\nName=Caf\xE9 \x96 5\x80\r\n");
        ini::IniFile f(path());
        QCOMPARE(f.readString(QStringLiteral("Shop"), QStringLiteral("Name")), QStringLiteral("Café – 5€"));
        // Rotorua is plain ASCII, so nothing forces a change of encoding and the Name line must
        // keep its single bytes E9, 96 and 80.
        QVERIFY(f.writeString(QStringLiteral("Shop"), QStringLiteral("Town"), QStringLiteral("Rotorua")));
        QCOMPARE(fileBytes(path()), QByteArray("[Shop]\r\nName=Caf\xE9 \x96 5\x80\r\nTown=Rotorua\r\n"));
        // Text the code page cannot hold turns the file into UTF-8 rather than losing it.
        QVERIFY(f.writeString(QStringLiteral("Shop"), QStringLiteral("Town"), QStringLiteral("Ōtautahi")));
        QCOMPARE(f.readString(QStringLiteral("Shop"), QStringLiteral("Town")), QStringLiteral("Ōtautahi"));
        // The change to UTF-8 has to take the old lines along: é goes from the byte E9 to C3 A9.
        // Encoding just the new value would leave two encodings in one file.
        QCOMPARE(f.readString(QStringLiteral("Shop"), QStringLiteral("Name")), QStringLiteral("Café – 5€"));
    }

    void typedReadsFallBackToTheDefault_data()
    {
        // The test passes -1, -1.0 and true as defaults, so a -1 in a row marks text that the
        // reader refused. An expected true may be the stored value or the default; only the "zero"
        // row has the stored text override it.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qint64>("integer");
        QTest::addColumn<double>("number");
        QTest::addColumn<bool>("flag");
        QTest::newRow("whole") << "42" << qint64(42) << 42.0 << true;
        QTest::newRow("negative") << " -7 " << qint64(-7) << -7.0 << true;
        QTest::newRow("zero") << "0" << qint64(0) << 0.0 << false;
        // readInteger takes both hex prefixes, here 1 * 16 + 15 = 31, while readFloat refuses them
        // and gives its default.
        QTest::newRow("hex dollar") << "$1F" << qint64(31) << -1.0 << true;
        QTest::newRow("hex 0x") << "0x10" << qint64(16) << -1.0 << true;
        // A fraction is not rounded or cut for readInteger; it falls back to the default.
        QTest::newRow("decimal") << "2.5" << qint64(-1) << 2.5 << true;
        QTest::newRow("trailing text") << "12abc" << qint64(-1) << -1.0 << true;
        QTest::newRow("word") << "True" << qint64(-1) << -1.0 << true;
        // An empty value counts as no number and gives the default, unlike readString, which
        // returns the empty text.
        QTest::newRow("empty") << "" << qint64(-1) << -1.0 << true;
    }
    void typedReadsFallBackToTheDefault()
    {
        QFETCH(QString, stored);
        QFETCH(qint64, integer);
        QFETCH(double, number);
        QFETCH(bool, flag);
        ini::IniFile f(path());
        QVERIFY(f.writeString(QStringLiteral("S"), QStringLiteral("K"), stored));
        QCOMPARE(f.readInteger(QStringLiteral("S"), QStringLiteral("K"), -1), integer);
        QCOMPARE(f.readFloat(QStringLiteral("S"), QStringLiteral("K"), -1.0), number);
        QCOMPARE(f.readBool(QStringLiteral("S"), QStringLiteral("K"), true), flag);
        QCOMPARE(f.readInteger(QStringLiteral("S"), QStringLiteral("Missing"), -1), -1);
    }

    void typedWritesReadBack()
    {
        ini::IniFile f(path());
        QVERIFY(f.writeFloat(QStringLiteral("S"), QStringLiteral("Rate"), 12.5));
        QVERIFY(f.writeBool(QStringLiteral("S"), QStringLiteral("On"), true));
        QVERIFY(f.writeDate(QStringLiteral("S"), QStringLiteral("Last"), QDate(2024, 3, 5)));
        QCOMPARE(f.readString(QStringLiteral("S"), QStringLiteral("Rate")), QStringLiteral("12.5"));
        QCOMPARE(f.readString(QStringLiteral("S"), QStringLiteral("On")), QStringLiteral("1"));
        // The day has no leading zero and the month always has two digits, day first: 5 March 2024
        // is stored as 5/03/2024.
        QCOMPARE(f.readString(QStringLiteral("S"), QStringLiteral("Last")), QStringLiteral("5/03/2024"));
        QCOMPARE(f.readDate(QStringLiteral("S"), QStringLiteral("Last")), QDate(2024, 3, 5));
        // The text "1" stored under On is not a date, so the default comes back.
        QCOMPARE(f.readDate(QStringLiteral("S"), QStringLiteral("On"), QDate(2000, 1, 1)), QDate(2000, 1, 1));
    }

    void sectionsAndKeysComeAndGo()
    {
        // The last header, [one], names the same section as [One] in other case. The note and the
        // blank line inside the first are there to show that reads pass over them and writes keep
        // them.
        writeBytes(path(), "; settings\r\n[One]\r\nA=1\r\n; note\r\nB=2\r\n\r\n[Two]\r\nC=3\r\n[one]\r\nA=shadowed\r\n");
        ini::IniFile f(path());
        QCOMPARE(f.readString(QStringLiteral("One"), QStringLiteral("A")), QStringLiteral("1"));  // the first wins
        QCOMPARE(f.readSectionValues(QStringLiteral("One")), (QStringList{QStringLiteral("A=1"), QStringLiteral("B=2")}));
        // Listing gives each header as it is spelled, duplicates included, though a lookup stops
        // at the first match.
        QCOMPARE(f.readSections(), (QStringList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("one")}));

        // A new key goes after the section's last line, before its blank line.
        QVERIFY(f.writeString(QStringLiteral("ONE"), QStringLiteral("D"), QStringLiteral("4")));
        QVERIFY(fileBytes(path()).startsWith("; settings\r\n[One]\r\nA=1\r\n; note\r\nB=2\r\nD=4\r\n\r\n[Two]"));

        QVERIFY(f.deleteKey(QStringLiteral("one"), QStringLiteral("b")));
        QCOMPARE(f.readSection(QStringLiteral("One")), (QStringList{QStringLiteral("A"), QStringLiteral("D")}));
        // Deleting a key that is not there counts as success.
        QVERIFY(f.deleteKey(QStringLiteral("One"), QStringLiteral("Missing")));

        // Erasing takes out both [One] and [one]. If only the first went, the second would come to
        // light and A would read "shadowed".
        QVERIFY(f.eraseSection(QStringLiteral("ONE")));
        QCOMPARE(f.readSections(), QStringList{QStringLiteral("Two")});
        // The opening comment stands before the first header and belongs to no section, so it
        // outlives the erase; the note inside [One] does not.
        QVERIFY(fileBytes(path()).startsWith("; settings\r\n[Two]\r\nC=3\r\n"));
        QVERIFY(f.readSection(QStringLiteral("One")).isEmpty());
    }

    void missingFileReadsDefaultsAndIsCreatedOnWrite()
    {
        const QString nested = m_dir.filePath(QStringLiteral("new/folder/Settings.ini"));
        ini::IniFile f(nested);
        QCOMPARE(f.readString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("dflt")), QStringLiteral("dflt"));
        QVERIFY(f.readSections().isEmpty());
        // Reading creates nothing, neither the file nor its folders; that is left to ensureExists
        // and the writes.
        QVERIFY(!QFile::exists(nested));
        QVERIFY(f.ensureExists());
        QVERIFY(QFile::exists(nested));
        QVERIFY(f.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")));
        QCOMPARE(fileBytes(nested), QByteArray("[S]\r\nK=v\r\n"));
    }

    // Many values at once: one read gives what each read would, one write leaves the file as
    // the writes one by one would (spelling kept, first of two equal sections, comments and the
    // blank lines that end a section kept, new sections after a blank line).
    void manyValuesInOneReadAndOneWrite()
    {
        const QByteArray start = "; remembered payees\r\n[Corner Dairy]\r\nAccount=400\r\n\r\n"
                                 "[SMITH J]\r\nType=Deposit\r\n; note\r\n\r\n[smith j]\r\nType=Withdrawal\r\n";
        writeBytes(path(), start);
        writeBytes(path(QStringLiteral("OneByOne.ini")), start);
        // The IniFile is a temporary that is gone after this statement, so the snapshot has to
        // answer the reads below without it.
        const ini::IniSnapshot snap = ini::IniFile(path()).snapshot();
        QVERIFY(snap.sectionExists(QStringLiteral("corner dairy")));
        QVERIFY(!snap.sectionExists(QStringLiteral("Power Co")));
        QCOMPARE(snap.readString(QStringLiteral("Smith J"), QStringLiteral("type")), QStringLiteral("Deposit"));
        QCOMPARE(snap.readString(QStringLiteral("Smith J"), QStringLiteral("Account"), QStringLiteral("-")), QStringLiteral("-"));

        // In turn: a present key in other spelling, a new key in a present section, a new key
        // where two headers match, and a new section with two keys. The fifth value must find the
        // section the fourth has just added, or [Power Co] would appear twice.
        const QList<ini::IniFile::Value> values{{QStringLiteral("corner dairy"), QStringLiteral("ACCOUNT"), QStringLiteral("410")},
                                                {QStringLiteral("Corner Dairy"), QStringLiteral("Source"), QStringLiteral("Misc")},
                                                {QStringLiteral("SMITH J"), QStringLiteral("Account"), QStringLiteral("200")},
                                                {QStringLiteral("Power Co"), QStringLiteral("Type"), QStringLiteral("Withdrawal")},
                                                {QStringLiteral("Power Co"), QStringLiteral("Account"), QStringLiteral("420")}};
        ini::IniFile many(path());
        QVERIFY(many.writeStrings(values));
        ini::IniFile oneByOne(path(QStringLiteral("OneByOne.ini")));
        for (const ini::IniFile::Value &v : values)
            QVERIFY(oneByOne.writeString(v.section, v.key, v.value));
        QCOMPARE(fileBytes(path()), fileBytes(path(QStringLiteral("OneByOne.ini"))));
        QCOMPARE(many.readString(QStringLiteral("Power Co"), QStringLiteral("Account")), QStringLiteral("420"));
    }

    void twoHoldersSeeEachOthersWrites()
    {
        // Neither object finds a file at this point, since init() removed it. b must still see
        // what a writes later, so a view of the file taken once at the start would not do.
        ini::IniFile a(path()), b(path());
        QVERIFY(a.writeInteger(QStringLiteral("S"), QStringLiteral("K"), 1));
        QCOMPARE(b.readInteger(QStringLiteral("S"), QStringLiteral("K")), 1);
        QVERIFY(b.writeInteger(QStringLiteral("S"), QStringLiteral("K"), 2));
        // a wrote 1 itself and must now give 2: its own earlier write may not stand in for what
        // the file holds.
        QCOMPARE(a.readInteger(QStringLiteral("S"), QStringLiteral("K")), 2);
    }
};

class TestPaths : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void foldersFollowTheProgramFolderAndTheAlias()
    {
        // The paths functions are not told which folder to use, yet must answer with this object's
        // folders, so it has to be made before the first call.
        tvtest::DataFolder folder;
        QCOMPARE(paths::programFolder(), QDir::cleanPath(folder.programFolder()));
        QCOMPARE(paths::dataFolder(), QDir::cleanPath(folder.dataFolder()));
        QCOMPARE(paths::imagesFolder(), QDir(folder.dataFolder()).filePath(QStringLiteral("images")));
        // KDWCash.ini belongs to the program folder, while LastAcct.ini and the images folder lie
        // under the data folder.
        QCOMPARE(paths::kdwCashIni(), QDir(folder.programFolder()).filePath(QStringLiteral("KDWCash.ini")));
        QCOMPARE(paths::imagesFile(QStringLiteral("Imageloc.ini")),
                 QDir(folder.dataFolder()).filePath(QStringLiteral("images/Imageloc.ini")));
        QCOMPARE(paths::dataFile(QStringLiteral("LastAcct.ini")), QDir(folder.dataFolder()).filePath(QStringLiteral("LastAcct.ini")));
    }
};

// Both classes carry Q_OBJECT inside a .cpp file, so the moc output has to be included here, after
// their definitions.
TV_TEST_CLASS(TestIniFile)
TV_TEST_CLASS(TestPaths)
#include "tst_ini.moc"
