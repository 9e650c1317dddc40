#pragma once

// A drive list and a folder list that work together, as the windows that copy to or from a
// chosen drive and folder use them (the backup and restore of the whole system, a copy of
// exported files to a drive):
// - the drive list holds the machine's mounted volumes (files::mountedVolumes(), which tests
//   replace); choosing one shows its folders in the folder list;
// - the folder list is the tree of one drive's folders, read as the user opens them; choosing
//   a folder tells folderChosen with whether it can be read.
//
//     connect(FolderList, &ui::FolderList::folderChosen, this, [this](const QString &folder, bool readable) {...});
//     connect(DriveList, &ui::DriveList::driveChosen, FolderList, &ui::FolderList::showDrive);

#include <QComboBox>
#include <QTreeWidget>

namespace ui {

class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget *parent = nullptr);

    // Reads the volumes again.
    void refresh();
    // The root of the chosen drive.
    QString currentRoot() const;
    // Chooses the drive that holds a path, as the user would (driveChosen follows).
    void chooseDriveOf(const QString &path);
    // The root of the drive that holds a path, among the listed ones; empty when none does.
    QString rootOf(const QString &path) const;

Q_SIGNALS:
    // A drive was chosen; `ready` is false when it does not answer.
    void driveChosen(const QString &root, bool ready);
};

class FolderList : public QTreeWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget *parent = nullptr);

    // Shows the folders of a drive, its root the current folder (folderChosen follows).
    void showDrive(const QString &root);
    // Opens the tree down to a folder and makes it the current one, as a user walking the tree
    // does (folderChosen follows); a folder of another drive shows that drive first.
    void showFolder(const QString &folder);
    // The current folder, "/"-separated; empty when there is none.
    QString currentFolder() const;

Q_SIGNALS:
    void folderChosen(const QString &folder, bool readable);

private:
    QTreeWidgetItem *addFolder(QTreeWidgetItem *parent, const QString &path, const QString &name);
    void fillChildren(QTreeWidgetItem *item);
    QString m_root;
};

}  // namespace ui
