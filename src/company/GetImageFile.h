#pragma once

// The picture file chooser: a path box, a list of the folders and PNG, JPEG and bitmap files
// of the folder shown (a double click opens a folder; a click on a file puts its full path in
// the box), and "Browse" for the desktop's file dialog. "Confirm" with a path sets bFileSel and
// sFileLoc (the path trimmed) and closes; with an empty box it warns and stays. "Cancel"
// closes with bFileSel false. sFile is the file's name, set only through "Browse". The opener
// may set the caption.

#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

class TGetImageFile : public ui::Form {
    Q_OBJECT
public:
    explicit TGetImageFile(QWidget *parent = nullptr);

    // Results.
    bool bFileSel = false;
    QString sFileLoc;
    QString sFile;

    QLineEdit *PathEdit;
    QLabel *FolderLabel;
    QListWidget *FileListBox1;
    QPushButton *BrowseBtn;
    QPushButton *ConfirmBtn;
    QPushButton *CancelBtn;

    // The folder the list shows.
    QString folder() const { return m_folder; }
    void setFolder(const QString &folder);

    static QString fileMask() { return QStringLiteral("*.png;*.jpg;*.bmp"); }
    static QString browseFilter();
    static QString noFileText();

private:
    void itemClicked(QListWidgetItem *item);
    void itemActivated(QListWidgetItem *item);
    void BrowseBtnClick();
    void ConfirmBtnClick();

    QString m_folder;
};
