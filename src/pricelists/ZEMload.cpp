/*
 * Lays out a drive list, a folder list and a file list above the path box of ui::PathChooser and
 * wires them in one direction. A chosen drive goes to the folder list, and a chosen folder refills
 * the file list and the path box.
 */
#include "ZEMload.h"

#include <QDir>

TLoadSupplierListFile::TLoadSupplierListFile(QWidget *parent) : ui::PathChooser(parent, browseFilter())
{
    setWindowTitle(QStringLiteral("Loading supplier's price list"));
    setHelpContext(410, help::Book::Stock);
    keepNoPlacement();
    resize(600, 440);

    addLabel(body(), QStringLiteral("Load prices from :"), QStringLiteral("LoadFromLabel"));
    DriveComboBox1 = add(body(), {}, QStringLiteral("DriveComboBox1"), new ui::DriveList);
    auto *lists = addRow();
    DirectoryListBox1 = add(lists, {}, QStringLiteral("DirectoryListBox1"), new ui::FolderList);
    FileListBox1 = add(lists, {}, QStringLiteral("FileListBox1"), new QListWidget);
    addPathAndButtons();
    takePathsFrom(FileListBox1);

    connect(DriveComboBox1, &ui::DriveList::driveChosen, DirectoryListBox1, &ui::FolderList::showDrive);
    connect(DirectoryListBox1, &ui::FolderList::folderChosen, this, [this](const QString &folder, bool) {
        listFiles(FileListBox1, folder);
        Edit1->setText(QDir::toNativeSeparators(folder));
    });

    // The tree opens at the user's home folder; the path box stays empty until a choice.
    {
        // With its signals blocked, the list cannot reach the folderChosen handler above, which
        // would write the home path into the box. That handler also lists the files, so the call
        // below does it by hand.
        const QSignalBlocker quiet(DirectoryListBox1);
        DirectoryListBox1->showFolder(QDir::homePath());
    }
    listFiles(FileListBox1, QDir::homePath());
}
