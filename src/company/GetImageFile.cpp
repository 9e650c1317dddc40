/*
 * Lets the user pick a picture by walking folders in a list, by typing a path or through the file
 * dialog. These ways all end in the text of PathEdit, and Confirm takes its result from there
 * alone. setFolder() rebuilds the list for each folder opened and handles both local folders and
 * server paths, which follow different rules for their parent and their top level.
 */
#include "GetImageFile.h"

#include "platform/db/DataFiles.h"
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
    // Starts in the images folder, so the list is filled before the form is shown.
    setFolder(paths::imagesFolder());
}

void TGetImageFile::setFolder(const QString &folder)
{
    // The images of books on a server are files of the books (db::files), listed from there.
    const bool served = db::isServerPath(folder);
    QDir dir(folder);
    // A missing local folder is replaced by the home folder. A server path is not tested this way,
    // since QDir looks at the local file system.
    if (!served && !dir.exists())
        dir = QDir(QDir::homePath());
    m_folder = served ? QDir::cleanPath(folder) : dir.absolutePath();
    FolderLabel->setText(served ? m_folder : QDir::toNativeSeparators(m_folder));
    // This deletes the old items, including the one whose activation may have led here; the folder
    // name survives because itemActivated() passes a copy of the text.
    FileListBox1->clear();
    const auto add = [this](const QString &text, const QString &path, bool isFolder) {
        auto *item = new QListWidgetItem(text, FileListBox1);
        item->setData(kPathRole, path);
        item->setData(kIsFolderRole, isFolder);
    };
    // A server's books end at their data folder (":books:/1"): nothing lies above it.
    const bool top = served ? m_folder.count(QLatin1Char('/')) <= 1 : dir.isRoot();
    if (!top)
        add(QStringLiteral("[..]"),
            served ? m_folder.section(QLatin1Char('/'), 0, -2) : QFileInfo(m_folder).absolutePath(), true);
    // A root folder such as "/" already ends in a slash, and adding another would give paths like
    // "//name".
    const QString inside = m_folder.endsWith(QLatin1Char('/')) ? m_folder : m_folder + QLatin1Char('/');
    QStringList subs = db::files::folders(m_folder);
    subs.sort(Qt::CaseInsensitive);
    for (const QString &sub : subs)
        add(QLatin1Char('[') + sub + QLatin1Char(']'), inside + sub, true);
    QStringList files;
    const QStringList masks = fileMask().split(QLatin1Char(';'));
    // QDir::match ignores case, so "Photo.JPG" fits "*.jpg". The break keeps a name that fits
    // several masks from being listed twice.
    for (const QString &name : db::files::names(m_folder))
        for (const QString &mask : masks)
            if (QDir::match(mask, name)) {
                files << name;
                break;
            }
    files.sort(Qt::CaseInsensitive);
    for (const QString &name : files)
        add(name, inside + name, false);
}

void TGetImageFile::itemClicked(QListWidgetItem *item)
{
    // A folder leaves the path box untouched, so a file picked earlier stays there while the user
    // moves about.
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
    // Cancelling the dialog leaves the path box as it was.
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
    // Any text other than blanks is accepted; whether the file exists is not tested here, so the
    // opener has to deal with a path that cannot be read.
    if (path.isEmpty()) {
        bFileSel = false;
        ui::warning(noFileText());
        return;
    }
    bFileSel = true;
    sFileLoc = path;
    closeWith(ui::mrOk);
}
