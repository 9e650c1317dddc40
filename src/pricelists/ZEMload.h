#pragma once

// The file chooser of the price-list load and update, "Loading supplier's price list": under
// "Load prices from :" the drive list (the mounted volumes), the folder tree of the chosen
// drive, the files of the chosen folder and a path box. Choosing a folder puts its path in the
// box and lists its files; choosing a file puts the file's full path there; "&Browse" takes a
// path from the desktop's file dialog. "Con&firm" with a path sets bFileSel and sFileLoc (the
// path trimmed); with an empty box it warns "No file selected." - and closes either way.
// "&Cancel" (and Escape) closes with bFileSel false. F1 opens the load's help topic.

#include "platform/ui/FolderLists.h"
#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

class TLoadSupplierListFile : public ui::Form {
    Q_OBJECT
public:
    explicit TLoadSupplierListFile(QWidget *parent = nullptr);

    // Results.
    bool bFileSel = false;
    QString sFileLoc;

    ui::DriveList *DriveComboBox1;
    ui::FolderList *DirectoryListBox1;
    QListWidget *FileListBox1;
    QLineEdit *Edit1;
    QPushButton *BrowseBtn;
    QPushButton *ConfirmBtn;
    QPushButton *CancelBtn;

    // Opens the tree down to a folder, as a user walking it does.
    void showFolder(const QString &folder);

    static QString browseFilter() { return QStringLiteral("Text files (*.txt)|*.TXT| Comma delimited (*.csv)|*.CSV"); }
    static QString noFileText() { return QStringLiteral("No file selected."); }

private:
    void listFiles(const QString &folder);
    void BrowseBtnClick();
    void ConfirmBtnClick();

    QString m_folder;
};
