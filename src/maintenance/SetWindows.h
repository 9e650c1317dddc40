#pragma once

// What the backup and restore windows share: the drive list and folder list side by side under
// their captions, the progress bar, the data folder of their connection, folders written as the
// windows show them, and questions asked in the middle of a run.

#include "platform/ui/FolderLists.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QProgressBar>

#include <functional>

namespace maintenance {

struct DriveAndFolder {
    QLabel *driveCaption = nullptr;
    ui::DriveList *drives = nullptr;
    QLabel *folderCaption = nullptr;
    ui::FolderList *folders = nullptr;
};

// The lists show the current folder at first (without telling the window). Choosing a drive
// shows its folders, and calls `notReady` when the drive does not answer.
DriveAndFolder addDriveAndFolder(ui::Form &form, const QString &driveCaption, const QString &folderCaption,
                                 const std::function<void()> &notReady);

// The bar of a run: a thousand steps, no text.
QProgressBar *addRunBar(ui::Form &form);

// The data folder of the window's connection, with a separator at its end; empty after the
// error is shown when the books cannot be opened.
QString booksFolder();
// The books as the backup and restore windows show them: the data folder as booksFolder()
// gives it, or for books on a server their location (the server's URI without a password).
QString booksShown();

// A folder as the windows show and keep it: the desktop's separators, one at the end.
QString withSeparator(const QString &folder);

// A question asked while a run shows the hourglass: the ordinary cursor while it waits.
ui::Answer askDuringRun(ui::MsgKind kind, const QString &text, const QList<ui::Answer> &buttons);

}  // namespace maintenance
