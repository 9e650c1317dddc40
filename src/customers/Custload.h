#pragma once

// The file chooser of the customer import, "Select CSV file to load from": a drive box, the
// folders of the folder shown (a double click opens one; ".." goes up), the folder's files and a
// box with the chosen path. Opening a folder puts its path in the box and lists its files; a
// click on a file puts the file's full path there. The path box, "Browse", "Confirm" and
// "Cancel" are those of every import's chooser (platform/ui/PathChooser.h).

#include "platform/ui/PathChooser.h"

#include <QComboBox>

class TLoadCustomerFile : public ui::PathChooser {
    Q_OBJECT
public:
    explicit TLoadCustomerFile(QWidget *parent = nullptr);

    QComboBox *DriveComboBox1;
    QListWidget *DirectoryListBox1;
    QListWidget *FileListBox1;

    // The folder whose folders and files are listed.
    QString folder() const { return m_folder; }
    // Opens a folder as a double click in the folder list does.
    void openFolder(const QString &folder);

    static QString browseFilter() { return QStringLiteral("Comma delimited (*.csv)|*.CSV"); }

private:
    void listFolder(const QString &folder);

    QString m_folder;
};
