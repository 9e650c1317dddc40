// Customer photos: real PNG, JPEG and bitmap files placed in the images folder under each
// customer's own name, the photo dialog's Load, Clear and Exit, and the round trip through the
// older location in Imageloc.ini.

#include "BooksFiles.h"
#include "CustomerFixture.h"
#include "ScreenScript.h"
#include "ServerBooks.h"
#include "TestMain.h"

#include "company/GetImageFile.h"
#include "customers/CustImage.h"
#include "customers/CustomerPhoto.h"
#include "customers/LQCLient1.h"

#include "platform/ini/IniFile.h"
#include "platform/ini/Paths.h"
#include "platform/ui/Grid.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

using tvtest::CustomerFixture;
using tvtest::ScreenScript;

namespace {

// A picture of one colour, written in the format its name says: a file of the desktop (where a
// user's camera or scanner leaves it), or a file of the books.
QString writePicture(const QString &path, const QColor &colour, const QSize &size = {12, 8})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QByteArray suffix = QFileInfo(path).suffix().toLatin1();
    if (!image.save(&buffer, suffix.constData()) || !tvtest::writeBooksFile(path, buffer.data()))
        return {};
    return path;
}

// The colour of a picture placed among the books' files.
QColor colourOf(const QString &path) { return QImage::fromData(tvtest::readBooksFile(path)).pixelColor(0, 0); }

void answerChooser(ScreenScript &script, const QString &picture)
{
    script.onDialog<TGetImageFile>([picture](TGetImageFile &chooser) {
        chooser.PathEdit->setText(picture);
        chooser.ConfirmBtn->click();
    });
}

}  // namespace

class TestCustomerPhoto : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fileNamesAreTheCustomersOwn_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("name");
        QTest::newRow("png") << "SMITH-1" << "/home/me/photo.png" << "SMITH-1.png";
        QTest::newRow("extension kept as it is") << "SMITH-1" << "C:/Pictures/Photo.JPG" << "SMITH-1.JPG";
        QTest::newRow("no extension") << "SMITH-1" << "/tmp/photo" << "SMITH-1";
        QTest::newRow("a slash in the code") << "A/B-2" << "/tmp/x.bmp" << "A%2FB-2.bmp";
        QTest::newRow("dots and blanks") << "../AB C-1" << "/tmp/x.png" << "..%2FAB%20C-1.png";
    }
    void fileNamesAreTheCustomersOwn()
    {
        QFETCH(QString, key);
        QFETCH(QString, picture);
        QFETCH(QString, name);
        QCOMPARE(customers::photoFileName(key, picture), name);
    }

    // Two customers' photos from files of the same name never replace one another; the images
    // folder is made with its parents; a picture already in place is not copied.
    void picturesArePlacedUnderTheCustomersName_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("png") << "png";
        QTest::newRow("jpeg") << "jpg";
        QTest::newRow("bitmap") << "bmp";
    }
    void picturesArePlacedUnderTheCustomersName()
    {
        QFETCH(QString, suffix);
        CustomerFixture app;
        const QString images = app.dataPath(QStringLiteral("deep/er/images"));
        const QString red = writePicture(app.folder().path(QStringLiteral("a/photo.") + suffix), Qt::red);
        const QString blue = writePicture(app.folder().path(QStringLiteral("b/photo.") + suffix), Qt::blue);
        QVERIFY(!red.isEmpty() && !blue.isEmpty());
        QString message;
        const auto smith = customers::placePhoto(images, QStringLiteral("SMITH-1"), red, &message);
        const auto brown = customers::placePhoto(images, QStringLiteral("BROWN-1"), blue, &message);
        QVERIFY2(smith && brown, qPrintable(message));
        QCOMPARE(*smith, QDir(images).filePath(QStringLiteral("SMITH-1.") + suffix));
        QCOMPARE(*brown, QDir(images).filePath(QStringLiteral("BROWN-1.") + suffix));
        QCOMPARE(colourOf(*smith).red() > 200, true);
        QCOMPARE(colourOf(*brown).blue() > 200, true);

        // A new photo of the same customer replaces its own.
        const auto again = customers::placePhoto(images, QStringLiteral("SMITH-1"), blue, &message);
        QCOMPARE(*again, *smith);
        QVERIFY(colourOf(*smith).blue() > 200);
        QCOMPARE(tvtest::booksFileNames(images).size(), 2);
        // The customer's own file is not copied onto itself.
        QCOMPARE(*customers::placePhoto(images, QStringLiteral("SMITH-1"), *smith, &message), *smith);
        QVERIFY(colourOf(*smith).blue() > 200);
    }

    void somethingThatIsNoPictureIsRefused()
    {
        CustomerFixture app;
        const QString text = app.folder().path(QStringLiteral("notes.png"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        QString message;
        QVERIFY(!customers::placePhoto(app.dataPath(QStringLiteral("images")), QStringLiteral("SMITH-1"), text, &message));
        QCOMPARE(message, QStringLiteral("Could not find the picture  ") + text + QStringLiteral(". You need to reload!"));
        QVERIFY(!tvtest::booksFileExists(app.dataPath(QStringLiteral("images/SMITH-1.png"))));
    }

    void dialogLoadsShowsAndClears()
    {
        CustomerFixture app;
        const QString images = paths::imagesFolder();
        const QString picture = writePicture(app.folder().path(QStringLiteral("camera/photo.jpg")), Qt::green, {40, 30});
        ScreenScript script;
        answerChooser(script, picture);
        TCustomerImageForm form;
        form.sDataPath = images;
        form.sCliCodeCoy = QStringLiteral("SMITH-1");
        tvtest::showForm(form);
        QVERIFY(tvtest::onServer() || QDir(images).exists());  // a server's books have no folders of their own
        QVERIFY(form.Image1->isHidden());
        QVERIFY(!form.bImageAlloc);
        form.LoadBtn->click();
        QVERIFY(form.bImageAlloc);
        QCOMPARE(form.sImageLoc, QDir(images).filePath(QStringLiteral("SMITH-1.jpg")));
        QVERIFY(tvtest::booksFileExists(form.sImageLoc));
        QVERIFY(!form.Image1->isHidden());
        QCOMPARE(form.Image1->pixmap().size(), QSize(40, 30));  // at its own size

        // A chooser cancelled changes nothing.
        script.onDialog<TGetImageFile>([](TGetImageFile &chooser) { chooser.CancelBtn->click(); });
        form.LoadBtn->click();
        QCOMPARE(form.sImageLoc, QDir(images).filePath(QStringLiteral("SMITH-1.jpg")));

        form.ClearBtn->click();
        QVERIFY(form.bImageAlloc);
        QCOMPARE(form.sImageLoc, QString());
        QVERIFY(!form.isVisible());
        QVERIFY(script.texts().isEmpty());
    }

    void aPictureThatIsGoneIsReported()
    {
        CustomerFixture app;
        const QString gone = app.dataPath(QStringLiteral("moved/photo.png"));
        app.update(QStringLiteral("CLIENTS"), QStringLiteral("CLIENTCOY = ?"), {"SMITH-1"}, {{"PHOTOLOC", gone}});
        ScreenScript script;
        TCustomerImageForm form;
        form.sDataPath = paths::imagesFolder();
        form.sCliCodeCoy = QStringLiteral("SMITH-1");
        tvtest::showForm(form);
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Could not find the picture  ") + gone
                                             + QStringLiteral(". You need to reload!")});
        QCOMPARE(script.messages().value(0).beeps, 1);
        QVERIFY(form.Image1->isHidden());
        form.ExitBtn->click();
        QVERIFY(!form.bImageAlloc);
    }

    // The register shows the photo the dialog placed among the books' files (on a server, a row
    // of theirs).
    void theRegisterShowsThePlacedPhoto()
    {
        CustomerFixture app;
        const QString placed = writePicture(QDir(paths::imagesFolder()).filePath(QStringLiteral("SMITH-1.png")), Qt::red);
        QVERIFY(!placed.isEmpty());
        app.update(QStringLiteral("CLIENTS"), QStringLiteral("CLIENTCOY = ?"), {"SMITH-1"}, {{"PHOTOLOC", placed}});
        TCustomerForm form;
        form.iCoyCode = 1;
        form.sCliCode = QStringLiteral("SMITH");
        tvtest::showForm(form);
        QVERIFY(!form.Image1->isHidden());
        QCOMPARE(form.Image1->pixmap().toImage().pixelColor(0, 0).red() > 200, true);
    }

    // The register's "Photo": the older location in Imageloc.ini is stored in PHOTOLOC; cleared,
    // it comes back from Imageloc.ini the next time, which is never written.
    void roundTripThroughImageloc()
    {
        CustomerFixture app;
        const QString picture = writePicture(app.folder().path(QStringLiteral("old/smith.bmp")), Qt::yellow);
        ini::IniFile locations(QDir(paths::imagesFolder()).filePath(QStringLiteral("Imageloc.ini")));
        QVERIFY(locations.writeString(QStringLiteral("SMITH-1"), QStringLiteral("ImageLoc"), picture));
        const QByteArray iniBefore = tvtest::readBooksFile(locations.fileName());
        ScreenScript script;
        script.onEveryDialog<TCustomerImageForm>([](TCustomerImageForm &photo) { photo.ExitBtn->click(); });
        TCustomerForm form;
        form.iCoyCode = 1;
        form.sCliCode = QStringLiteral("SMITH");
        tvtest::showForm(form);
        const auto photoLoc = [&] {
            return app.value(QStringLiteral("CLIENTS"), QStringLiteral("PHOTOLOC"), QStringLiteral("CLIENTCOY = 'SMITH-1'")).toString();
        };
        QVERIFY(form.Image1->isHidden());
        form.PhotoBtn->click();
        QCOMPARE(photoLoc(), picture);
        QVERIFY(!form.Image1->isHidden());  // the register shows it

        // Cleared: PHOTOLOC is emptied, and the next opening takes Imageloc.ini's again.
        script.onDialog<TCustomerImageForm>([](TCustomerImageForm &photo) { photo.ClearBtn->click(); });
        form.PhotoBtn->click();
        QCOMPARE(photoLoc(), QString());
        QVERIFY(form.Image1->isHidden());
        form.PhotoBtn->click();
        QCOMPARE(photoLoc(), picture);
        QCOMPARE(tvtest::readBooksFile(locations.fileName()), iniBefore);
        QVERIFY(script.texts().isEmpty());
    }
};

TV_TEST_CLASS(TestCustomerPhoto)

#include "tst_photo.moc"
