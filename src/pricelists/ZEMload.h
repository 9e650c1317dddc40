#pragma once

// The file chooser of the price-list load and update, "Loading supplier's price list": under
// "Load prices from :" the drive list (the mounted volumes), the folder tree of the chosen
// drive, the files of the chosen folder, then the path box, "&Browse", "Con&firm" and "&Cancel"
// that it shares with the customer import's chooser (platform/ui/PathChooser.h). Choosing a
// folder puts its path in the box and lists its files; choosing a file puts the file's full path
// there. F1 opens the load's help topic.

#include "platform/ui/FolderLists.h"
#include "platform/ui/PathChooser.h"

class TLoadSupplierListFile : public ui::PathChooser {
    Q_OBJECT
public:
    explicit TLoadSupplierListFile(QWidget *parent = nullptr);

    ui::DriveList *DriveComboBox1;
    ui::FolderList *DirectoryListBox1;
    QListWidget *FileListBox1;

    // Opens the tree down to a folder, as a user walking it does.
    void showFolder(const QString &folder) { DirectoryListBox1->showFolder(folder); }

    static QString browseFilter() { return QStringLiteral("Text files (*.txt)|*.TXT| Comma delimited (*.csv)|*.CSV"); }
};
