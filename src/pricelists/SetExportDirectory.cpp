/*
 * Lets the user choose an export folder from a drive list, a folder tree or a text box. The tree
 * reads a folder's children only when it is opened, and picking a folder copies its path to the
 * box. Confirm takes the text of the box, not the tree's selection, and leaves it in sFileLoc with
 * bFileSel set. Callers should go by bFileSel, as an empty box also closes the form with mrOk.
 */
#include "SetExportDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>

namespace {

// Each tree item carries its full path and a flag that says whether its subfolders have been read.
constexpr int kPathRole = Qt::UserRole;
constexpr int kFilledRole = Qt::UserRole + 1;

// The drives of the machine as the list shows them ("C:\" on Windows, "/" elsewhere).
QStringList driveRoots()
{
    QStringList roots;
    for (const QFileInfo &drive : QDir::drives())
        roots << drive.absolutePath();
    if (roots.isEmpty())
        roots << QDir::rootPath();
    return roots;
}

// The root of the drive a folder lies on.
QString rootOf(const QString &folder)
{
    // The longest matching root wins, so a root that lies inside another is preferred. The root is
    // returned as driveRoots() spells it, which lets findData() and the comparison in showFolder()
    // match it.
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString best;
    for (const QString &root : driveRoots())
        if (absolute.startsWith(root, Qt::CaseInsensitive) && root.size() > best.size())
            best = root;
    return best.isEmpty() ? QDir::rootPath() : best;
}

}  // namespace

TSetExportDirectory::TSetExportDirectory(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Setting export destination"));
    keepNoPlacement();
    resize(460, 420);

    addLabel(body(), QStringLiteral("Export destination :"), QStringLiteral("DestinationLabel"));
    DriveComboBox1 = addCombo(body(), {}, QStringLiteral("DriveComboBox1"));
    for (const QString &root : driveRoots())
        DriveComboBox1->addItem(QDir::toNativeSeparators(root), root);
    DirectoryTree = add(body(), {}, QStringLiteral("DirectoryTree"), new QTreeWidget);
    DirectoryTree->setHeaderHidden(true);
    DirectoryTree->setColumnCount(1);
    DirectoryEdit = addEdit(body(), {}, QStringLiteral("DirectoryEdit"));
    highlightOnFocus({DirectoryEdit});

    auto *buttons = addRow();
    buttons->addStretch();
    ConfirmBtn = addButton(buttons, QStringLiteral("Con&firm"), QStringLiteral("ConfirmBtn"), [this] { ConfirmBtnClick(); });
    ConfirmBtn->setDefault(true);
    CancelBtn = addButton(buttons, QStringLiteral("&Cancel"), QStringLiteral("CancelBtn"), [this] {
        bFileSel = false;
        closeWith(ui::mrCancel);
    });

    // Expanding by hand and by code both end in fillChildren(), which does its work once per item.
    connect(DirectoryTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { fillChildren(item); });
    connect(DirectoryTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            DirectoryEdit->setText(QDir::toNativeSeparators(item->data(0, kPathRole).toString()));
    });
    // The activated signal comes only from the user's choice, so setting the index in code doesn't
    // rebuild the tree.
    connect(DriveComboBox1, &QComboBox::activated, this,
            [this](int index) { showDrive(DriveComboBox1->itemData(index).toString()); });

    // The tree opens at the user's home folder; the box stays empty until a folder is chosen.
    const QString home = QDir::homePath();
    const int drive = DriveComboBox1->findData(rootOf(home));
    DriveComboBox1->setCurrentIndex(drive < 0 ? 0 : drive);
    // Blocks the tree's signals until the constructor ends; otherwise selecting the home folder
    // would put its path in the box. Expansion signals are blocked too, which is why showFolder()
    // fills each folder itself.
    const QSignalBlocker quiet(DirectoryTree);
    showFolder(home);
}

void TSetExportDirectory::showDrive(const QString &root)
{
    DirectoryTree->clear();
    QTreeWidgetItem *top = addFolder(nullptr, root, QDir::toNativeSeparators(root));
    fillChildren(top);
    top->setExpanded(true);
    DirectoryTree->setCurrentItem(top);
}

QTreeWidgetItem *TSetExportDirectory::addFolder(QTreeWidgetItem *parent, const QString &path, const QString &name)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(DirectoryTree);
    item->setText(0, name);
    item->setData(0, kPathRole, path);
    item->setData(0, kFilledRole, false);
    // Folders show they can be opened; their own folders are read when they are.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

void TSetExportDirectory::fillChildren(QTreeWidgetItem *item)
{
    if (!item || item->data(0, kFilledRole).toBool())
        return;
    // Set before the reading, so a folder is listed once. Subfolders made later appear only after
    // showDrive() has rebuilt the tree.
    item->setData(0, kFilledRole, true);
    const QDir dir(item->data(0, kPathRole).toString());
    const QFileInfoList subs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &sub : subs)
        addFolder(item, sub.absoluteFilePath(), sub.fileName());
    // Takes away the opening mark once the folder is known to have no subfolders.
    if (subs.isEmpty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TSetExportDirectory::showFolder(const QString &folder)
{
    const QString target = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString root = rootOf(target);
    // The tree holds one drive at a time, so it is rebuilt only when the folder lies on another
    // one.
    if (DirectoryTree->topLevelItemCount() == 0
        || DirectoryTree->topLevelItem(0)->data(0, kPathRole).toString() != root) {
        const int drive = DriveComboBox1->findData(root);
        if (drive >= 0)
            DriveComboBox1->setCurrentIndex(drive);
        showDrive(root);
    }
    QTreeWidgetItem *item = DirectoryTree->topLevelItem(0);
    // With root "/" and target "/home/work" the steps are "home" and "work", each looked for among
    // the children of the one before.
    const QStringList steps = target.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &step : steps) {
        fillChildren(item);
        item->setExpanded(true);
        QTreeWidgetItem *next = nullptr;
        for (int i = 0; i < item->childCount() && !next; ++i)
            if (item->child(i)->text(0) == step)
                next = item->child(i);
        // A step that isn't listed, such as a hidden folder, ends the walk, and the deepest folder
        // found is selected.
        if (!next)
            break;
        item = next;
    }
    DirectoryTree->setCurrentItem(item);
    DirectoryTree->scrollToItem(item);
}

QString TSetExportDirectory::currentFolder() const
{
    const QTreeWidgetItem *item = DirectoryTree->currentItem();
    return item ? item->data(0, kPathRole).toString() : QString();
}

void TSetExportDirectory::ConfirmBtnClick()
{
    // A typed path is taken as it stands, without a check that the folder exists.
    const QString folder = DirectoryEdit->text().trimmed();
    if (folder.isEmpty()) {
        bFileSel = false;
        ui::warning(noFolderText());
    } else {
        sFileLoc = folder;
        bFileSel = true;
    }
    closeWith(ui::mrOk);
}
