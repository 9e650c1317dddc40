#include "ZEMload.h"

#include "platform/ui/Choosers.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kPathRole = Qt::UserRole;

}  // namespace

TLoadSupplierListFile::TLoadSupplierListFile(QWidget *parent) : ui::Form(parent)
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
    auto *pathRow = addRow();
    Edit1 = addEdit(pathRow, {}, QStringLiteral("Edit1"));
    BrowseBtn = addButton(pathRow, QStringLiteral("&Browse"), QStringLiteral("BrowseBtn"), [this] { BrowseBtnClick(); });
    highlightOnFocus({Edit1});

    auto *buttons = addRow();
    buttons->addStretch();
    ConfirmBtn = addButton(buttons, QStringLiteral("Con&firm"), QStringLiteral("ConfirmBtn"), [this] { ConfirmBtnClick(); });
    ConfirmBtn->setDefault(true);
    CancelBtn = addButton(buttons, QStringLiteral("&Cancel"), QStringLiteral("CancelBtn"), [this] {
        bFileSel = false;
        closeWith(ui::mrCancel);
    });

    connect(DriveComboBox1, &ui::DriveList::driveChosen, DirectoryListBox1, &ui::FolderList::showDrive);
    connect(DirectoryListBox1, &ui::FolderList::folderChosen, this, [this](const QString &folder, bool) {
        listFiles(folder);
        Edit1->setText(QDir::toNativeSeparators(folder));
    });
    const auto takeFile = [this](QListWidgetItem *item) {
        Edit1->setText(QDir::toNativeSeparators(item->data(kPathRole).toString()));
    };
    connect(FileListBox1, &QListWidget::itemClicked, this, takeFile);
    connect(FileListBox1, &QListWidget::itemActivated, this, takeFile);

    // The tree opens at the user's home folder; the path box stays empty until a choice.
    {
        const QSignalBlocker quiet(DirectoryListBox1);
        DirectoryListBox1->showFolder(QDir::homePath());
    }
    listFiles(QDir::homePath());
}

void TLoadSupplierListFile::showFolder(const QString &folder) { DirectoryListBox1->showFolder(folder); }

void TLoadSupplierListFile::listFiles(const QString &folder)
{
    m_folder = folder;
    FileListBox1->clear();
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        auto *item = new QListWidgetItem(file.fileName(), FileListBox1);
        item->setData(kPathRole, file.absoluteFilePath());
    }
}

void TLoadSupplierListFile::BrowseBtnClick()
{
    ui::FileRequest request;
    request.title = windowTitle();
    request.filter = browseFilter();
    request.folder = m_folder;
    const std::optional<QString> chosen = ui::openFile(request);
    if (!chosen)
        return;
    // Kept as chosen: on a file system that tells cases apart the lower-cased path would name
    // another file, or none.
    Edit1->setText(*chosen);
}

void TLoadSupplierListFile::ConfirmBtnClick()
{
    const QString path = Edit1->text().trimmed();
    if (path.isEmpty()) {
        bFileSel = false;
        ui::warning(noFileText());
    } else {
        sFileLoc = path;
        bFileSel = true;
    }
    closeWith(ui::mrOk);
}
