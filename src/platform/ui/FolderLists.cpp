/*
 * Fills a combo box with the mounted volumes and shows one volume's folders as a lazily read tree.
 * Both lists keep cleaned, "/"-separated paths as item data, and every lookup compares those, not
 * the captions. A drive chosen in the combo box is announced with its root; showDrive then
 * rebuilds the tree from that root, and each newly current item is announced in turn. showFolder
 * goes the other way: it finds the volume for a path, then walks down one name at a time, reading
 * each level as it goes.
 */
#include "FolderLists.h"

#include "platform/files/Volumes.h"

#include <QDir>
#include <QFileInfo>

namespace ui {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kFilledRole = Qt::UserRole + 1;

QString cleanAbsolute(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// The slash keeps "/mnt/usb2" from counting as inside "/mnt/usb"; a root such as "/" already ends
// in one and gets no second.
bool lies(const QString &path, const QString &root)
{
    return path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

}  // namespace

DriveList::DriveList(QWidget *parent) : QComboBox(parent)
{
    refresh();
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QString root = itemData(index).toString();
        Q_EMIT driveChosen(root, files::volumeAnswers(root));
    });
}

void DriveList::refresh()
{
    // Clearing and refilling moves the current index, which listeners must not take for a choice.
    const QSignalBlocker quiet(this);
    const QString chosen = currentRoot();
    clear();
    for (const files::Volume &v : files::mountedVolumes())
        addItem(v.caption(), QDir::cleanPath(v.root));
    // A volume that has gone gives -1, and the first one is selected instead.
    const int again = findData(chosen);
    setCurrentIndex(again >= 0 ? again : 0);
}

QString DriveList::currentRoot() const { return currentData().toString(); }

QString DriveList::rootOf(const QString &path) const
{
    const QString target = cleanAbsolute(path);
    QString best;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemData(i).toString();
        // Roots can nest: "/media/x/a" lies in both "/" and "/media/x", and the longer root wins.
        if (lies(target, root) && root.size() > best.size())
            best = root;
    }
    return best;
}

void DriveList::chooseDriveOf(const QString &path)
{
    const int index = findData(rootOf(path));
    if (index < 0)
        return;
    setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for the user's choices, so it is
    // sent by hand to reach the constructor's handler.
    Q_EMIT activated(index);
}

FolderList::FolderList(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { fillChildren(item); });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (!item)
            return;
        const QString path = item->data(0, kPathRole).toString();
        const QFileInfo info(path);
        // Listing a folder needs the read right, and entering it the execute right.
        Q_EMIT folderChosen(path, info.isDir() && info.isReadable() && info.isExecutable());
    });
}

void FolderList::showDrive(const QString &root)
{
    m_root = QDir::cleanPath(root);
    clear();
    QTreeWidgetItem *top = addFolder(nullptr, m_root, QDir::toNativeSeparators(m_root));
    // Filled directly, since showFolder calls this with signals blocked and itemExpanded would not
    // arrive.
    fillChildren(top);
    top->setExpanded(true);
    setCurrentItem(top);
}

QTreeWidgetItem *FolderList::addFolder(QTreeWidgetItem *parent, const QString &path, const QString &name)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, name);
    item->setData(0, kPathRole, path);
    item->setData(0, kFilledRole, false);
    // Folders show they can be opened; their own folders are read when they are.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

void FolderList::fillChildren(QTreeWidgetItem *item)
{
    if (!item || item->data(0, kFilledRole).toBool())
        return;
    // Each folder is read once; later changes on disk appear only after showDrive rebuilds the
    // tree.
    item->setData(0, kFilledRole, true);
    const QDir dir(item->data(0, kPathRole).toString());
    const QFileInfoList subs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &sub : subs)
        addFolder(item, QDir::cleanPath(sub.absoluteFilePath()), sub.fileName());
    if (subs.isEmpty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void FolderList::showFolder(const QString &folder)
{
    const QString target = cleanAbsolute(folder);
    if (m_root.isEmpty() || !lies(target, m_root) || topLevelItemCount() == 0) {
        // The deepest mounted volume that holds it.
        QString root = QDir::rootPath();
        for (const files::Volume &v : files::mountedVolumes()) {
            const QString r = QDir::cleanPath(v.root);
            if (lies(target, r) && r.size() > root.size())
                root = r;
        }
        // Keeps the drive's root from being announced before the folder asked for.
        const QSignalBlocker quiet(this);
        showDrive(root);
    }
    QTreeWidgetItem *item = topLevelItem(0);
    // With root "/mnt/usb", "/mnt/usb/a/b" leaves "/a/b", giving the steps "a" and "b".
    const QString rest = target.mid(m_root.size());
    for (const QString &step : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        fillChildren(item);
        item->setExpanded(true);
        QTreeWidgetItem *next = nullptr;
        for (int i = 0; i < item->childCount() && !next; ++i)
            if (item->child(i)->text(0) == step)
                next = item->child(i);
        // A step not listed ends the walk, and the deepest folder found becomes current.
        if (!next)
            break;
        item = next;
    }
    // No change signal comes when the item is already current, as when the target is the root just
    // shown.
    if (currentItem() == item) {
        // Chosen again: the window still hears of it.
        const QFileInfo info(currentFolder());
        Q_EMIT folderChosen(currentFolder(), info.isDir() && info.isReadable() && info.isExecutable());
    } else {
        setCurrentItem(item);
    }
    scrollToItem(item);
}

QString FolderList::currentFolder() const
{
    const QTreeWidgetItem *item = currentItem();
    return item ? item->data(0, kPathRole).toString() : QString();
}

}  // namespace ui
