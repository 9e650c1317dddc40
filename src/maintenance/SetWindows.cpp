/*
 * Shared pieces for windows that choose a drive and folder or show where the books are. The
 * pickers start at the current directory; the books' place is read afresh from the alias at each
 * call.
 */
#include "SetWindows.h"

#include "platform/db/Database.h"

#include <QDir>
#include <QGuiApplication>
#include <QVBoxLayout>

namespace maintenance {

DriveAndFolder addDriveAndFolder(ui::Form &form, const QString &driveCaption, const QString &folderCaption,
                                 const std::function<void()> &notReady)
{
    DriveAndFolder lists;
    auto *row = form.addRow();
    auto *drives = new QVBoxLayout;
    auto *folders = new QVBoxLayout;
    row->addLayout(drives);
    row->addLayout(folders, 1);
    lists.driveCaption = form.addLabel(drives, driveCaption, QStringLiteral("Label1"));
    lists.drives = form.add(drives, {}, QStringLiteral("DriveComboBox1"), new ui::DriveList);
    lists.drives->setMinimumWidth(200);
    drives->addStretch();
    lists.folderCaption = form.addLabel(folders, folderCaption, QStringLiteral("Label2"));
    lists.folders = form.add(folders, {}, QStringLiteral("DirectoryListBox1"), new ui::FolderList);
    lists.folders->setMinimumHeight(220);

    ui::FolderList *folderList = lists.folders;
    // The folder list follows the drive even when it is not ready, and notReady runs afterwards.
    // An empty notReady is allowed.
    QObject::connect(lists.drives, &ui::DriveList::driveChosen, &form, [folderList, notReady](const QString &root, bool ready) {
        folderList->showDrive(root);
        if (!ready && notReady)
            notReady();
    });
    // Blocked until the function returns, so that preselecting the current drive neither moves the
    // folder list to the root nor calls notReady.
    const QSignalBlocker quietDrives(lists.drives);
    const QSignalBlocker quietFolders(lists.folders);
    const QString here = QDir::currentPath();
    const int drive = lists.drives->findData(lists.drives->rootOf(here));
    if (drive >= 0)
        lists.drives->setCurrentIndex(drive);
    lists.folders->showFolder(here);
    return lists;
}

QProgressBar *addRunBar(ui::Form &form)
{
    auto *bar = form.add(form.body(), {}, QStringLiteral("ProgressBar1"), new QProgressBar);
    bar->setRange(0, 1000);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

// Gives an empty string after reporting the error, so callers must test for it.
QString booksFolder()
{
    const db::Database books = db::Database::forAlias(QStringLiteral("KDW"));
    if (!books.isOpen()) {
        ui::error(QStringLiteral("The database could not be opened.  ") + db::Database::lastOpenError().text, 1);
        return {};
    }
    return withSeparator(books.dataFolder());
}

QString booksShown()
{
    const db::Database books = db::Database::forAlias(QStringLiteral("KDW"));
    // Books on a server are shown by their server and database: their files are rows there.
    return books.isOpen() && books.isServer() ? books.location() : booksFolder();
}

// cleanPath drops a closing separator except at a root, hence the test: on Windows "D:/Books/"
// gives "D:\Books\" and "D:/" stays "D:\".
QString withSeparator(const QString &folder)
{
    QString shown = QDir::toNativeSeparators(QDir::cleanPath(folder));
    if (!shown.endsWith(QDir::separator()))
        shown += QDir::separator();
    return shown;
}

// Call it only while a wait cursor is set: it leaves one behind, which the caller's own restore
// must remove.
ui::Answer askDuringRun(ui::MsgKind kind, const QString &text, const QList<ui::Answer> &buttons)
{
    QGuiApplication::restoreOverrideCursor();
    const ui::Answer answer = ui::ask(kind, text, buttons);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    return answer;
}

}  // namespace maintenance
