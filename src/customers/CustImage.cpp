/*
 * Shows a customer's photo at its full size and lets the user load another or clear it. formShow
 * works from sDataPath and sCliCodeCoy, so both must be set before the form is shown. The result
 * stays in two members: bImageAlloc tells whether a location was assigned here, and sImageLoc
 * holds it, empty after a clear.
 */
#include "CustImage.h"

#include "CustomerPhoto.h"
#include "CustomerRecords.h"

#include "company/GetImageFile.h"
#include "platform/db/DataFiles.h"

#include <QDir>
#include <QImageReader>
#include <QPixmap>

TCustomerImageForm::TCustomerImageForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Customer photo"));
    setHelpContext(10);
    resize(420, 420);
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ImageArea = add(body(), {}, QStringLiteral("ImageArea"), new QScrollArea);
    ImageArea->setWidget(Image1);
    // The label keeps the size showPicture gives it, so a picture larger than the window scrolls
    // instead of being fitted.
    ImageArea->setWidgetResizable(false);
    auto *buttons = addRow();
    LoadBtn = addButton(buttons, QStringLiteral("Load"), QStringLiteral("LoadBtn"), [this] { LoadBtnClick(); });
    ClearBtn = addButton(buttons, QStringLiteral("Clear"), QStringLiteral("ClearBtn"), [this] { ClearBtnClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
}

void TCustomerImageForm::formShow()
{
    // A photo found through the customer's own record leaves the flag false and sImageLoc empty,
    // which stands for no change.
    bImageAlloc = false;
    sImageLoc.clear();
    Image1->clear();
    Image1->hide();
    QString location;
    if (const auto customer = customers::findCustomer(db::Database::forAlias(), sCliCodeCoy))
        location = customer->photoLoc.trimmed();
    // Only a path on disk needs its folder made; mkpath also succeeds when the folder already
    // exists.
    if (!db::isServerPath(sDataPath))
        QDir().mkpath(sDataPath);
    if (location.isEmpty()) {
        location = customers::recordedPhotoLocation(sDataPath, sCliCodeCoy);
        if (!location.isEmpty()) {
            // A photo found this way is not in the customer's record, so it is handed on as an
            // assignment, just as if it had been loaded.
            sImageLoc = location;
            bImageAlloc = true;
        }
    }
    // A customer with no location at all gets an empty window and no message.
    if (!location.isEmpty() && !showPicture(location))
        ui::showMessage(customers::pictureNotFoundText(location), 1);
}

bool TCustomerImageForm::showPicture(const QString &location)
{
    // A photo placed in the images folder of books on a server is a row of theirs.
    QImage picture;
    if (db::isServerPath(location)) {
        // A missing row becomes empty data and so a null picture, which takes the same way out
        // below as a file that cannot be decoded.
        picture = QImage::fromData(db::files::read(location).value_or(QByteArray()));
    } else {
        QImageReader reader(location);
        picture = reader.read();
    }
    if (picture.isNull()) {
        // The previous picture is removed, so a failed load never leaves another photo on view.
        Image1->clear();
        Image1->hide();
        return false;
    }
    Image1->setPixmap(QPixmap::fromImage(picture));
    Image1->resize(picture.size());
    Image1->show();
    return true;
}

void TCustomerImageForm::LoadBtnClick()
{
    TGetImageFile chooser(this);
    chooser.setWindowTitle(QStringLiteral("Load customer photo."));
    ui::runModal(&chooser);
    // Leaving the chooser without a file changes neither the picture nor the result.
    if (!chooser.bFileSel || chooser.sFileLoc.trimmed().isEmpty())
        return;
    QString message;
    const auto placed = customers::placePhoto(sDataPath, sCliCodeCoy, chooser.sFileLoc.trimmed(), &message);
    if (!placed) {
        ui::showMessage(message, 1);
        return;
    }
    // The location kept is the one placePhoto returned, not the path the user chose.
    sImageLoc = *placed;
    bImageAlloc = true;
    if (!showPicture(sImageLoc))
        ui::showMessage(customers::pictureNotFoundText(sImageLoc), 1);
}

void TCustomerImageForm::ClearBtnClick()
{
    // True with an empty location means the photo was cleared, unlike false with an empty
    // location, which means untouched.
    bImageAlloc = true;
    sImageLoc.clear();
    Image1->clear();
    Image1->hide();
    close();
}
