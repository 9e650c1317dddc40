#include "GetImageFile.h"

#include "platform/ini/Paths.h"
#include "platform/ui/Choosers.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>

namespace {

// Entries of the list: folders carry their path in this role, files too, and a folder is
// marked so that a click on it does not fill the path box.
constexpr int kPathRole = Qt::UserRole;
constexpr int kIsFolderRole = Qt::UserRole + 1;

}  // namespace

QString TGetImageFile::browseFilter()
{
    return QStringLiteral("PNG files (*.png)|*.PNG|Jpeg files(*.jpg)|*.JPG|Bit map files(*.bmp)|*.BMP");
}

QString TGetImageFile::noFileText() { return QStringLiteral("No file selected."); }

TGetImageFile::TGetImageFile(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Finding customer photo file"));
    resize(520, 420);
    auto *pathRow = addRow();
    PathEdit = addEdit(pathRow, QStringLiteral("File :"), QStringLiteral("PathEdit"));
    BrowseBtn = addButton(pathRow, QStringLiteral("Browse"), QStringLiteral("BrowseBtn"), [this] { BrowseBtnClick(); });
    FolderLabel = addLabel(body(), {}, QStringLiteral("FolderLabel"));
    FileListBox1 = add(body(), {}, QStringLiteral("FileListBox1"), new QListWidget);
    auto *buttons = addRow();
    buttons->addStretch();
    ConfirmBtn = addButton(buttons, QStringLiteral("Confirm"), QStringLiteral("ConfirmBtn"), [this] { ConfirmBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] {
        bFileSel = false;
        closeWith(ui::mrCancel);
    });
    connect(FileListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { itemClicked(item); });
    connect(FileListBox1, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { itemActivated(item); });
    setFolder(paths::imagesFolder());
}

void TGetImageFile::setFolder(const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists())
        dir = QDir(QDir::homePath());
    m_folder = dir.absolutePath();
    FolderLabel->setText(QDir::toNativeSeparators(m_folder));
    FileListBox1->clear();
    if (!dir.isRoot()) {
        auto *up = new QListWidgetItem(QStringLiteral("[..]"), FileListBox1);
        up->setData(kPathRole, QFileInfo(m_folder).absolutePath());
        up->setData(kIsFolderRole, true);
    }
    for (const QFileInfo &sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto *item = new QListWidgetItem(QLatin1Char('[') + sub.fileName() + QLatin1Char(']'), FileListBox1);
        item->setData(kPathRole, sub.absoluteFilePath());
        item->setData(kIsFolderRole, true);
    }
    dir.setNameFilters(fileMask().split(QLatin1Char(';')));
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        auto *item = new QListWidgetItem(file.fileName(), FileListBox1);
        item->setData(kPathRole, file.absoluteFilePath());
        item->setData(kIsFolderRole, false);
    }
}

void TGetImageFile::itemClicked(QListWidgetItem *item)
{
    if (item && !item->data(kIsFolderRole).toBool())
        PathEdit->setText(item->data(kPathRole).toString());
}

void TGetImageFile::itemActivated(QListWidgetItem *item)
{
    if (!item)
        return;
    if (item->data(kIsFolderRole).toBool())
        setFolder(item->data(kPathRole).toString());
    else
        PathEdit->setText(item->data(kPathRole).toString());
}

void TGetImageFile::BrowseBtnClick()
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
    PathEdit->setText(*chosen);
    sFile = QFileInfo(*chosen).fileName();
}

void TGetImageFile::ConfirmBtnClick()
{
    const QString path = PathEdit->text().trimmed();
    if (path.isEmpty()) {
        bFileSel = false;
        ui::warning(noFileText());
        return;
    }
    bFileSel = true;
    sFileLoc = path;
    closeWith(ui::mrOk);
}
