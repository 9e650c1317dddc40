/*
 * Finds, reads and shows the picture of a stock item. When the form opens it takes the location in
 * sDataPath or, if that is blank, looks one up in the ini file, and showPicture() then draws
 * whatever sDataPath names. Load and Clear change sDataPath and set bNewImage, which together are
 * the answer to the opener; the form itself stores nothing in the item's record.
 */
#include "ItemPicture.h"

#include "company/GetImageFile.h"

#include "platform/db/DataFiles.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

namespace stock {

QString imagesFolderOf(const db::Database &db) { return QDir(db.dataFolder()).filePath(QStringLiteral("images")); }

QString recordedPictureLocation(const QString &imagesFolder, const QString &matCodeCoy)
{
    return ini::IniFile(QDir(imagesFolder).filePath(QStringLiteral("Imageloc.ini")))
        .readString(matCodeCoy, QStringLiteral("ImageLoc"))
        .trimmed();
}

QImage readItemPicture(const QString &path)
{
    // The ending only decides whether the file is tried at all. Since the reader is told below to
    // go by content, a PNG image saved as "hammer.jpg" is still read.
    const QString suffix = QFileInfo(path).suffix().toLower();
    QByteArray format;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        format = "jpeg";
    else if (suffix == QLatin1String("bmp"))
        format = "bmp";
    else if (suffix == QLatin1String("png"))
        format = "png";
    else
        return {};
    // Through the files layer: a picture among the files of books on a server is a row of theirs.
    const std::optional<QByteArray> bytes = db::files::read(path);
    if (!bytes)
        return {};
    QBuffer buffer;
    buffer.setData(*bytes);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

QString pictureNotFoundText(const QString &path)
{
    return QStringLiteral("Could not find picture  ") + path + QStringLiteral(".") + QStringLiteral(" ")
           + QStringLiteral("You need to reload!");
}

}  // namespace stock

TItemImageForm::TItemImageForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Picture of stock item"));
    resize(480, 460);
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ImageArea = add(body(), {}, QStringLiteral("ImageArea"), new QScrollArea);
    ImageArea->setWidget(Image1);
    // The scroll area leaves the label's size alone, so showPicture() must resize the label to the
    // picture for large ones to scroll.
    ImageArea->setWidgetResizable(false);
    auto *buttons = addRow();
    LoadBtn = addButton(buttons, QStringLiteral("Load"), QStringLiteral("LoadBtn"), [this] { LoadBtnClick(); });
    ClearBtn = addButton(buttons, QStringLiteral("Clear"), QStringLiteral("ClearBtn"), [this] { ClearBtnClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
}

void TItemImageForm::formShow()
{
    bNewImage = false;
    Image1->clear();
    Image1->hide();
    if (sDataPath.trimmed().isEmpty()) {
        // Only a folder on disk is created; a server path is left as it is.
        if (!db::isServerPath(sIniLoc))
            QDir().mkpath(sIniLoc);
        sDataPath = stock::recordedPictureLocation(sIniLoc, sMatCodeCoy);
        // Set even when the look-up finds nothing, so the flag means that sDataPath no longer
        // comes from the opener, not that a picture exists.
        bNewImage = true;
    }
    showPicture();
}

void TItemImageForm::showPicture()
{
    // The old picture goes first, so an early return below leaves an empty area rather than the
    // previous item's picture.
    Image1->clear();
    Image1->hide();
    const QString path = sDataPath.trimmed();
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    static const QStringList kPictures{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp"),
                                       QStringLiteral("png")};
    // These endings must match those readItemPicture() accepts: one listed only here would bring
    // up the not-found message for a file that exists.
    if (!kPictures.contains(suffix))
        return;  // another kind of file shows no picture
    const QImage picture = stock::readItemPicture(path);
    if (picture.isNull()) {
        ui::showMessage(stock::pictureNotFoundText(path), 2);
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(picture));
    Image1->resize(picture.size());
    Image1->show();
}

void TItemImageForm::LoadBtnClick()
{
    TGetImageFile chooser(this);
    chooser.setWindowTitle(QStringLiteral("Load stock item picture."));
    ui::runModal(&chooser);
    // Cancelling the chooser keeps the present picture, location and flag.
    if (!chooser.bFileSel || chooser.sFileLoc.trimmed().isEmpty())
        return;
    sDataPath = chooser.sFileLoc.trimmed();
    bNewImage = true;
    showPicture();
}

// An empty sDataPath with bNewImage set tells the opener that the picture was taken away, as
// opposed to never changed.
void TItemImageForm::ClearBtnClick()
{
    sDataPath.clear();
    bNewImage = true;
    Image1->clear();
    Image1->hide();
}
