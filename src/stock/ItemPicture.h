#pragma once

// The picture of a stock item "Picture of stock item:  " + its code: shown from the item's
// picture file (JPEG, bitmap or PNG), "Load" to choose another through the picture chooser,
// "Clear" to take it away, "Exit". Opened by the stock items window and the item pickers (which
// read nothing back), and by the item editor's picture tab through the same rules.
//
//   in   sDataPath    the item's IMAGELOC, or empty
//        sIniLoc      the images folder of the data folder
//        sMatCodeCoy  the item's key, MATCODE "-" company
//   out  bNewImage    the location was looked up, loaded or cleared
//        sDataPath    the location to store in IMAGELOC
//
// An item with no IMAGELOC may have an older location in Imageloc.ini of the images folder
// (section = the item's key, key ImageLoc), which is read then and never written here; the
// images folder is made when missing. A file that cannot be shown: two beeps and "Could not find
// picture  " + path + ". You need to reload!".

#include "platform/ui/Form.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <optional>

namespace db {
class Database;
}

namespace stock {

// The images folder of a data folder's database.
QString imagesFolderOf(const db::Database &db);
// The older location recorded for an item in Imageloc.ini of the images folder; empty when none.
QString recordedPictureLocation(const QString &imagesFolder, const QString &matCodeCoy);
// The picture of a file, by its ending: ".jpg", ".jpeg" and ".bmp" as pictures, ".png" through
// a PNG image (in any case); a null image for another ending or a file that cannot be read.
QImage readItemPicture(const QString &path);
QString pictureNotFoundText(const QString &path);
// Where a picture chosen for an item lies among the books' files: one that is a file of theirs
// already stays where it is; one from elsewhere on the desktop's disk is copied into the items
// folder of their images folder under the item's key ("images/items/HAMMER-1.jpg"), so that
// every desktop of the books shows it (for books on a server, the disk of one desktop is no
// other's). Nothing, with `message` (and `beeps`), when the picture cannot be shown or copied:
// the books' files are then as they were.
std::optional<QString> placeItemPicture(const db::Database &db, const QString &matCodeCoy, const QString &picture,
                                        QString *message, int *beeps = nullptr);

}  // namespace stock

class TItemImageForm : public ui::Form {
    Q_OBJECT
public:
    explicit TItemImageForm(QWidget *parent = nullptr);

    QString sDataPath;
    QString sIniLoc;
    QString sMatCodeCoy;
    // Result.
    bool bNewImage = false;

    QScrollArea *ImageArea;
    QLabel *Image1;
    QPushButton *LoadBtn;   // "Load"
    QPushButton *ClearBtn;  // "Clear"
    QPushButton *ExitBtn;   // "Exit"

    static QString imagesFolder(const db::Database &db) { return stock::imagesFolderOf(db); }

protected:
    void formShow() override;

private:
    void showPicture();
    void LoadBtnClick();
    void ClearBtnClick();
};
