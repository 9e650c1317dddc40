/*
 * Lets the user walk through drives and folders to a CSV file. Each move goes through listFolder,
 * which settles m_folder first and refills both lists from it; openFolder then also writes the
 * path to the box. Folder items carry their absolute path under kPathRole, so the handlers open
 * that path and not the name shown.
 */
#include "Custload.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kPathRole = Qt::UserRole;

}  // namespace

TLoadCustomerFile::TLoadCustomerFile(QWidget *parent) : ui::PathChooser(parent, browseFilter())
{
    setWindowTitle(QStringLiteral("Select CSV file to load from"));
    setHelpContext(410);
    keepNoPlacement();
    resize(560, 420);

    DriveComboBox1 = addCombo(body(), {}, QStringLiteral("DriveComboBox1"));
    for (const QFileInfo &drive : QDir::drives())
        DriveComboBox1->addItem(QDir::toNativeSeparators(drive.absolutePath()), drive.absolutePath());
    auto *lists = addRow();
    DirectoryListBox1 = add(lists, {}, QStringLiteral("DirectoryListBox1"), new QListWidget);
    FileListBox1 = add(lists, {}, QStringLiteral("FileListBox1"), new QListWidget);
    addPathAndButtons();
    takePathsFrom(FileListBox1);

    connect(DriveComboBox1, &QComboBox::activated, this,
            [this](int index) { openFolder(DriveComboBox1->itemData(index).toString()); });
    connect(DirectoryListBox1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { openFolder(item->data(kPathRole).toString()); });

    // The lists open at the user's home folder; the path box stays empty until a choice.
    listFolder(QDir::homePath());
}

void TLoadCustomerFile::listFolder(const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists())
        dir = QDir(QDir::homePath());
    m_folder = dir.absolutePath();
    // setCurrentIndex does not emit activated, which only a user's choice does, so this cannot
    // start another listing.
    for (int i = 0; i < DriveComboBox1->count(); ++i)
        if (m_folder.startsWith(DriveComboBox1->itemData(i).toString(), Qt::CaseInsensitive))
            DriveComboBox1->setCurrentIndex(i);

    // Clearing deletes the item that was activated; its path was copied into a QString before
    // openFolder was called.
    DirectoryListBox1->clear();
    if (!dir.isRoot()) {
        auto *up = new QListWidgetItem(QStringLiteral(".."), DirectoryListBox1);
        // For /data/in this gives /data, the parent.
        up->setData(kPathRole, QFileInfo(m_folder).absolutePath());
    }
    for (const QFileInfo &sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto *item = new QListWidgetItem(sub.fileName(), DirectoryListBox1);
        item->setData(kPathRole, sub.absoluteFilePath());
    }
    listFiles(FileListBox1, m_folder);
}

void TLoadCustomerFile::openFolder(const QString &folder)
{
    listFolder(folder);
    // Takes m_folder and not the argument, because listFolder replaces a folder that does not
    // exist by the home folder.
    Edit1->setText(QDir::toNativeSeparators(m_folder));
}
