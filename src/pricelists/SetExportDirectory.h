#pragma once

// The export folder chooser "Setting export destination", shared by the inventory export and
// the customer export: a drive list, a tree of the drive's folders and a box holding the folder
// (empty at first, replaced by the tree's current folder whenever that changes; the user may
// also type one). "Confirm" with a folder sets bFileSel and sFileLoc (the folder, trimmed, with
// no separator added) and closes; with an empty box it warns "No folder selected." and closes
// all the same. "Cancel" (and Escape) closes with bFileSel false. Nothing is set by the opener.

#include "platform/ui/Form.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

class TSetExportDirectory : public ui::Form {
    Q_OBJECT
public:
    explicit TSetExportDirectory(QWidget *parent = nullptr);

    // Results.
    bool bFileSel = false;
    QString sFileLoc;

    QComboBox *DriveComboBox1;
    QTreeWidget *DirectoryTree;
    QLineEdit *DirectoryEdit;
    QPushButton *ConfirmBtn;
    QPushButton *CancelBtn;

    // Shows the tree opened down to a folder and makes it the current one, as a user walking the
    // tree does (the box takes it).
    void showFolder(const QString &folder);
    // The folder of the tree's current entry; empty when there is none.
    QString currentFolder() const;

    static QString noFolderText() { return QStringLiteral("No folder selected."); }

private:
    void showDrive(const QString &root);
    QTreeWidgetItem *addFolder(QTreeWidgetItem *parent, const QString &path, const QString &name);
    void fillChildren(QTreeWidgetItem *item);
    void ConfirmBtnClick();
};
