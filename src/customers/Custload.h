#pragma once

// The file chooser of the customer import, "Select CSV file to load from": a drive box, the
// folders of the folder shown (a double click opens one; ".." goes up), the folder's files and a
// box with the chosen path. Opening a folder puts its path in the box and lists its files; a
// click on a file puts the file's full path there; "Browse" takes a path from the desktop's file
// dialog. "Confirm" with a path sets bFileSel and sFileLoc (the path trimmed); with an empty box
// it warns "No file selected." - and closes either way. "Cancel" closes with bFileSel false.

#include "platform/ui/Form.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

class TLoadCustomerFile : public ui::Form {
    Q_OBJECT
public:
    explicit TLoadCustomerFile(QWidget *parent = nullptr);

    // Results.
    bool bFileSel = false;
    QString sFileLoc;

    QComboBox *DriveComboBox1;
    QListWidget *DirectoryListBox1;
    QListWidget *FileListBox1;
    QLineEdit *Edit1;
    QPushButton *BrowseBtn;
    QPushButton *ConfirmBtn;
    QPushButton *CancelBtn;

    // The folder whose folders and files are listed.
    QString folder() const { return m_folder; }
    // Opens a folder as a double click in the folder list does.
    void openFolder(const QString &folder);

    static QString browseFilter() { return QStringLiteral("Comma delimited (*.csv)|*.CSV"); }
    static QString noFileText() { return QStringLiteral("No file selected."); }

private:
    void listFolder(const QString &folder);
    void BrowseBtnClick();
    void ConfirmBtnClick();

    QString m_folder;
};
