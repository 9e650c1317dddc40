// The stock item files and the small dialogs that use them: long descriptions in LongDesc.ini
// (one company's item never taking another's text, older shared sections read and replaced,
// codes with "/" and "\"), the long description dialog, and the picture viewer with real PNG,
// JPEG and bitmap files and the older Imageloc.ini locations.

#include "ScreenScript.h"
#include "ServerBooks.h"
#include "StockFixture.h"
#include "TestMain.h"

#include "company/GetImageFile.h"
#include "stock/ItemFiles.h"
#include "stock/ItemPicture.h"
#include "stock/ItemSave.h"
#include "stock/LongDescription.h"

#include "platform/ini/IniFile.h"

#include <QDir>
#include <QTest>

using tvtest::ScreenScript;
using tvtest::StockFixture;

class TestItemFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each text lives in a section named by item code and company, such as HAMMER-1 and HAMMER-2.
    // Writing, reading and clearing for one company must therefore leave the other's text alone.
    void longDescriptionsAreKeptPerCompany()
    {
        StockFixture app;
        const QString folder = app.dataFolder();
        QVERIFY(stock::writeLongDesc(folder, QStringLiteral("HAMMER"), 1, QStringLiteral("Forged steel head")));
        QVERIFY(stock::writeLongDesc(folder, QStringLiteral("HAMMER"), 2, QStringLiteral("Hill Books' hammer")));
        QCOMPARE(stock::readLongDesc(folder, QStringLiteral("HAMMER"), 1), QStringLiteral("Forged steel head"));
        QCOMPARE(stock::readLongDesc(folder, QStringLiteral("HAMMER"), 2), QStringLiteral("Hill Books' hammer"));
        // The file is opened directly, after the writes, to check the stored layout as well. A
        // round trip through the stock functions alone would not notice a changed section name or
        // a missing Coy or StockCode tag.
        const ini::IniFile file(stock::longDescFile(folder));
        QCOMPARE(file.readString(QStringLiteral("HAMMER-1"), QStringLiteral("Coy")), QStringLiteral("1"));
        QCOMPARE(file.readString(QStringLiteral("HAMMER-1"), QStringLiteral("StockCode")), QStringLiteral("HAMMER"));
        // Nothing was written for SAW01, and a missing text reads as an empty string.
        QCOMPARE(stock::readLongDesc(folder, QStringLiteral("SAW01"), 1), QString());
        // Codes with "/" and "\" name their sections as they are.
        QVERIFY(stock::writeLongDesc(folder, QStringLiteral("A/B\\C"), 1, QStringLiteral("Slashed")));
        // The C++ literal stands for A/B\C, five characters; the same code must find the text
        // again.
        QCOMPARE(stock::readLongDesc(folder, QStringLiteral("A/B\\C"), 1), QStringLiteral("Slashed"));
        QVERIFY(stock::clearLongDesc(folder, QStringLiteral("HAMMER"), 1));
        QCOMPARE(stock::readLongDesc(folder, QStringLiteral("HAMMER"), 1), QString());
        QCOMPARE(stock::readLongDesc(folder, QStringLiteral("HAMMER"), 2), QStringLiteral("Hill Books' hammer"));
    }

    // An older section is named by the item code alone, so two companies with the same code meet
    // in it. Its Coy value decides who may read it, and the owner's next write moves the text to a
    // section of the company's own.
    void olderSharedSectionsAreReadForTheirCompanyAndReplaced()
    {
        StockFixture app;
        const QString folder = app.dataFolder();
        // This object is asked again further down, after the stock functions have changed the file
        // on their own, so the test relies on it seeing those changes.
        ini::IniFile file(stock::longDescFile(folder));
        // Written by hand because writeLongDesc makes the newer kind of section, with the company
        // in its name.
        QVERIFY(file.writeStrings({{QStringLiteral("SAW01"), QStringLiteral("Coy"), QStringLiteral("1")},
                                   {QStringLiteral("SAW01"), QStringLiteral("StockCode"), QStringLiteral("SAW01")},
                                   {QStringLiteral("SAW01"), QStringLiteral("Desc"), QStringLiteral("Older text")}}));
        QCOMPARE(stock::readLongDesc(folder, QStringLiteral("SAW01"), 1), QStringLiteral("Older text"));
        QCOMPARE(stock::readLongDesc(folder, QStringLiteral("SAW01"), 2), QString());  // another company's
        // Company 2 writing its own text leaves company 1's.
        QVERIFY(stock::writeLongDesc(folder, QStringLiteral("SAW01"), 2, QStringLiteral("Second company")));
        QCOMPARE(stock::readLongDesc(folder, QStringLiteral("SAW01"), 1), QStringLiteral("Older text"));
        // Company 1 rewriting replaces the older section with its own.
        QVERIFY(stock::writeLongDesc(folder, QStringLiteral("SAW01"), 1, QStringLiteral("Newer text")));
        // If the older section stayed, the file would hold two texts for company 1, "Older text"
        // and "Newer text".
        QVERIFY(!file.sectionExists(QStringLiteral("SAW01")));
        QCOMPARE(stock::readLongDesc(folder, QStringLiteral("SAW01"), 1), QStringLiteral("Newer text"));
        QCOMPARE(stock::readLongDesc(folder, QStringLiteral("SAW01"), 2), QStringLiteral("Second company"));
        // A shared section without Coy counts for the company that reads it.
        QVERIFY(file.writeString(QStringLiteral("PAINTW"), QStringLiteral("Desc"), QStringLiteral("Untagged")));
        QCOMPARE(stock::readLongDesc(folder, QStringLiteral("PAINTW"), 1), QStringLiteral("Untagged"));
    }

    void theLongDescriptionDialog()
    {
        StockFixture app;
        ScreenScript script;
        // The text must be in the file before the dialog is shown, since the dialog is expected to
        // come up with it.
        QVERIFY(stock::writeLongDesc(app.dataFolder(), QStringLiteral("HAMMER"), 1, QStringLiteral("Forged")));
        TLongDescForm dialog;
        dialog.iCoyCode = 1;
        // Company and code together name the section, here HAMMER-1, so both are set before
        // showing.
        dialog.sStockCode = QStringLiteral("HAMMER");
        dialog.setWindowTitle(QStringLiteral("Long description for : Claw hammer"));
        tvtest::showForm(dialog);
        QCOMPARE(dialog.DescMemo->toPlainText(), QStringLiteral("Forged"));
        // The line break typed here comes back as one space: an ini value takes a single line, so
        // the dialog joins the lines before writing.
        dialog.DescMemo->setPlainText(QStringLiteral("Forged steel,\nhickory handle"));
        dialog.AcceptBtn->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(stock::readLongDesc(app.dataFolder(), QStringLiteral("HAMMER"), 1),
                 QStringLiteral("Forged steel, hickory handle"));

        TLongDescForm clear;
        clear.iCoyCode = 1;
        clear.sStockCode = QStringLiteral("HAMMER");
        tvtest::showForm(clear);
        // Clearing takes effect in the file at once, without waiting for Accept, as the read below
        // shows.
        clear.ClearBtn->click();
        QCOMPARE(clear.DescMemo->toPlainText(), QString());
        QCOMPARE(stock::readLongDesc(app.dataFolder(), QStringLiteral("HAMMER"), 1), QString());
        clear.AcceptBtn->click();  // an empty text writes nothing
        // valueExists is asked because readLongDesc gives an empty string both for a missing Desc
        // and for an empty one. The key itself must be absent after Accept.
        QVERIFY(!ini::IniFile(stock::longDescFile(app.dataFolder())).valueExists(QStringLiteral("HAMMER-1"),
                                                                                   QStringLiteral("Desc")));
        QVERIFY(script.messages().isEmpty());
    }

    // Name and format are separate columns so that content and file ending can disagree. The last
    // row holds real PNG data under a .gif name, which leaves the ending as the only reason for
    // showing nothing.
    void thePictureViewerShowsEachKindOfFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("shown");
        QTest::newRow("png") << "a.png" << QByteArray("PNG") << true;
        QTest::newRow("PNG upper case") << "b.PNG" << QByteArray("PNG") << true;
        QTest::newRow("jpeg") << "c.jpeg" << QByteArray("JPEG") << true;
        QTest::newRow("JPG") << "d.JPG" << QByteArray("JPEG") << true;
        QTest::newRow("bmp") << "e.bmp" << QByteArray("BMP") << true;
        QTest::newRow("another ending shows nothing") << "f.gif" << QByteArray("PNG") << false;
    }
    void thePictureViewerShowsEachKindOfFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        StockFixture app;
        ScreenScript script;
        // constData() points into format, which lives until the end of the test function, so the
        // pointer stays valid for the call.
        const QString path = app.writePicture(name, format.constData(), Qt::blue);
        TItemImageForm viewer;
        // With the path given there is nothing to look up, and bNewImage is expected to stay false
        // below.
        viewer.sDataPath = path;
        viewer.sIniLoc = stock::imagesFolderOf(app.database());
        viewer.sMatCodeCoy = QStringLiteral("HAMMER-1");
        tvtest::showForm(viewer);
        QFETCH(bool, shown);
        // isHidden() tells whether the image itself was hidden, whatever the state of the windows
        // around it.
        QCOMPARE(!viewer.Image1->isHidden(), shown);
        // Holds for the .gif row too: an ending that is not shown passes quietly, unlike a file
        // that cannot be read.
        QVERIFY(script.messages().isEmpty());
        QVERIFY(!viewer.bNewImage);
        QCOMPARE(viewer.placementSection(), QStringLiteral("ItemImageForm"));
    }

    // Follows one images folder through its stages: missing, made by the first viewer, then given
    // an Imageloc.ini that the second viewer finds. The third viewer starts from a bad path and is
    // put right with Load, then emptied with Clear.
    void thePictureViewerLooksUpLoadsAndClears()
    {
        StockFixture app;
        ScreenScript script;
        // Neither fresh nor images is made here, so the viewer has to create both levels.
        const QString images = QDir(app.dataFolder()).filePath(QStringLiteral("fresh/images"));
        const QString jpeg = app.writePicture(QStringLiteral("older.jpg"), "JPEG", Qt::red);
        TItemImageForm viewer;
        // sDataPath is left empty on purpose; that sends the viewer to Imageloc.ini with
        // sMatCodeCoy as the section name.
        viewer.sIniLoc = images;
        viewer.sMatCodeCoy = QStringLiteral("HAMMER-1");
        tvtest::showForm(viewer);
        QVERIFY(tvtest::onServer() || QDir(images).exists());  // made when missing (a server's books have no folders)
        QVERIFY(viewer.bNewImage);       // looked up (nothing recorded)
        QCOMPARE(viewer.sDataPath, QString());
        QVERIFY(ini::IniFile(QDir(images).filePath(QStringLiteral("Imageloc.ini")))
                    .writeString(QStringLiteral("HAMMER-1"), QStringLiteral("ImageLoc"), jpeg));
        // A new viewer is used because the look-up belongs to showing the window, and the first
        // one was shown before the location was recorded.
        TItemImageForm recorded;
        recorded.sIniLoc = images;
        recorded.sMatCodeCoy = QStringLiteral("HAMMER-1");
        tvtest::showForm(recorded);
        QCOMPARE(recorded.sDataPath, jpeg);
        QVERIFY(!recorded.Image1->isHidden());

        // A picture that cannot be read: two beeps and the message.
        TItemImageForm missing;
        missing.sDataPath = QStringLiteral("/nowhere/gone.png");
        missing.sIniLoc = images;
        tvtest::showForm(missing);
        // The two blanks after "picture" are part of the expected text, and the path is quoted as
        // it was given.
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Could not find picture  /nowhere/gone.png. You need to reload!")});
        QCOMPARE(script.messages().first().beeps, 2);

        const QString png = app.writePicture(QStringLiteral("new.png"), "PNG", Qt::green);
        // The path is captured by value and typed into the chooser when Load opens it.
        script.onDialog<TGetImageFile>([png](TGetImageFile &chooser) {
            QCOMPARE(chooser.windowTitle(), QStringLiteral("Load stock item picture."));
            chooser.PathEdit->setText(png);
            chooser.ConfirmBtn->click();
        });
        missing.LoadBtn->click();
        QCOMPARE(missing.sDataPath, png);
        // bNewImage is true after a load, as it was after a look-up; it stayed false for a viewer
        // that was handed a readable path.
        QVERIFY(missing.bNewImage && !missing.Image1->isHidden());
        missing.ClearBtn->click();
        QCOMPARE(missing.sDataPath, QString());
        QVERIFY(missing.Image1->isHidden());
    }

    void aPictureLocationTheItemCannotHoldIsRefused()
    {
        StockFixture app;
        // 1 + 120 + 4 gives 125 characters, over the limit of 100 named in the message.
        const QString longPath = QStringLiteral("/") + QString(120, QLatin1Char('p')) + QStringLiteral(".png");
        const data::Outcome set = stock::setItemPicture(app.database(), app.recNoOf(QStringLiteral("HAMMER")), longPath);
        QVERIFY(!set);
        QCOMPARE(set.message, stock::pictureTooLongText(100));
        // The column must still be empty: a path that is too long is refused whole, not cut to
        // fit. QString() compares equal to an empty string as well as to a null one.
        QCOMPARE(app.value("MATERIALS", "IMAGELOC", "MATCODE = 'HAMMER'").toString(), QString());
    }
};

TV_TEST_CLASS(TestItemFiles)
#include "tst_itemfiles.moc"
